// A game whose deals run through one deal session: New, Select, Next, Previous, Restart, Open…, a
// file handed over, the autosave, the reading of a saved game, the end of a deal (its record, its
// sound, the end dialog and the stuck sheet, and what their answers do) and the change of player
// are written once here. A family
// overrides the hooks below: how its deal is drawn, dealt, replayed and recorded, and which
// windows of the shell it asks.
#pragma once

#include "framework/clCheckedFile.h"
#include "framework/clDealSettings.h"
#include "framework/clGame.h"
#include "framework/clGameHooks.h"
#include "framework/clSavedGame.h"
#include "framework/clShellServices.h"

#include <memory>
#include <optional>
#include <string>

class clResult;
class clTimer;

class clDealGame : public clGame {
public:
    void New() final;
    void Select() final;
    // In climb mode the current game is always left and recorded: it counts as started.
    void Next() final;
    void Previous() final;
    // Deals the same number again, after the question unless the deal is over or "confirm" is
    // off: the autosave goes and the game counts as started. A climb level still open keeps its
    // time; one that has its result is not played again: the next level is dealt from 0.
    void Restart() final;
    // Open… and a file handed over: the file replaces the game as New would; after the panel the
    // game on screen goes on.
    void Open() final;
    void OpenFile(const char* path) final;
    // The same with the file's checked reading: its steps and played board are taken, not read and
    // replayed again.
    void OpenCheckedFile(const char* path, clCheckedFile& checked) final;
    // The old player's game kept when it was touched and their settings stored, then the new
    // player's settings, their autosave resumed or their deal dealt.
    void SelectPlayer(const char* player) final;
    // The game in play given up as New gives it up, without a new deal; false when the player
    // keeps it.
    bool GiveUp() final;
    // What the end dialog and the Statistics window show of the game.
    virtual clReportSubject ReportSubject() = 0;
    // The climb begun again from its first level once its results are cleared: the level in play
    // is left by the resign rule, without the question, and its autosave goes.
    void RestartClimb();

    // The end of a won deal: the clock stopped, the result recorded with its sound (a won game
    // opened again records nothing, nor does a win on a clock that never ran or on a climb level
    // that has its result), the deal ended, then the end dialog and what its answer does.
    void FinishVictory();
    // A deal lost or resigned: recorded when it had a move (in climb mode: while its level has no
    // result yet), the deal ended, then, when asked for and recorded, the loss dialog.
    void FinishLoss(bool resigned, bool showDialog);
    // No move is left: the clock paused, the stuck sound, the field sized and the board drawn
    // under the sheet, then the sheet. Undo, Restart (without its question) or a Shuffle offered
    // go on with the game (kHandled goes on as it is), anything else resigns it. Shuffle is offered when the position
    // allows one (fromHere: it is this position, not the game, that forbids it) and never in
    // climb mode. Waits while the end checks are held.
    void ShowStuck(bool shuffleAllowed, bool fromHere);

    // Dealt again since its start, or resumed: leaving it now resigns it.
    bool started = false;
    // Why the last reading refused its file (null when it read it, or handed it to its game).
    const char* refusal = nullptr;

protected:
    // The resign rule: a game in progress is recorded as left, after the question when "prompt"
    // is on (never from an end dialog's buttons); false when the player keeps the game.
    bool Resign();
    // A deal won or left: its history forgotten, no longer started, its autosave gone.
    void EndDeal();
    // OK or Cancel on the dialog of a finished game: back to the list with the next deal stored
    // and the clock at zero.
    void LeaveForList();
    // Whether the game is kept for next time: the Game Saving setting, and always in climb mode.
    bool Saving() const;
    // Whether the deal holds anything to keep: a move, a start, or a climb level.
    bool IsTouched() const;
    // Writes the autosave when saving is on; a file that could not be written is told (the old one
    // stands), so the player does not believe the game kept.
    void SaveAutosave();
    void DeleteAutosave();
    // At a start: the autosave is resumed when saving is on and it reads back and verifies, else
    // the stored deal is dealt, else a climb starts at its first level, else New.
    void ResumeOrDeal();
    // The one reader of saved games, the mirror of WriteSavedGame: the header checked (the game's
    // name, a number that is a deal), the steps held to the family's sizes and replayed, the clock
    // clamped; over a game in play the file takes its place only once that game is resigned. A
    // refused file, or a game the player keeps, leaves the game as it was.
    // With a checked reading of that file (see clCheckedFile), its header and steps stand for the
    // file's, and the family takes its played board where it can.
    bool ReadSavedGame(
        const char* path, clLoadFor purpose = clLoadFor::kResume, clCheckedFile* checked = nullptr);
    // The dialog of a finished game, then what its answer does: its deal buttons deal here, OK and
    // Cancel leave for the list.
    void RunEndDialog(const char* title);
    void RunDealChoice(clGameChoices::Choice choice, u32 number);

    // While a game sets up its window, an end of the deal found (a stuck or lost position, a deal
    // over at once) waits until the board is shown: ShowBoardAndCheck runs the check held.
    void HoldEndChecks();
    void ShowBoardAndCheck();
    // In a family's end check: true when it must wait (it runs again once the board is shown).
    bool EndCheckHeld();

    // Set while a saved game is put on the board: a won one was recorded when it was played.
    bool resumingSaved = false;
    // Set while a start, or a change of player, resumes the autosave or deals.
    bool atStart = false;
    // Set while Undo or Redo runs: they wait for animations or run a dialog from inside, where
    // the event loop can deliver the same command again, which is then ignored.
    bool undoing = false;
    bool redoing = false;

    // --- What the family supplies.
    virtual clDealSettings DealSettings() const = 0;
    // The key that names the autosave and the name saved games carry.
    virtual const char* GameKey() const = 0;
    virtual const char* GameName() const = 0;
    // Whether the game has its history yet: before, the commands do nothing.
    virtual bool HasHistory() const = 0;
    virtual bool HasMoves() const = 0;
    virtual bool IsUnderWay() const = 0;
    // A finished deal restarts without the question.
    virtual bool IsDealOver() const { return false; }
    virtual clTimer* DealClock() const = 0;
    // Records the game in progress as left (EndDeal is the family's to call).
    virtual void AbandonDeal() = 0;
    // Forgets the deal's history and snapshot (EndDeal does the rest).
    virtual void ForgetDeal() = 0;
    // Sets the deal number (and what goes with it) and deals; deals the deal on screen again.
    virtual void DealChosen(u32 number) = 0;
    virtual void DealAgain() = 0;
    // New's random deal.
    virtual u32 DrawDeal() = 0;
    // A climb from its first level, its results cleared.
    virtual void StartClimb() = 0;
    // Shows a game read and goes on with it.
    virtual void ShowResumed() = 0;
    virtual bool WriteGame(const char* path) const = 0;
    // The histories WriteGame writes, to tell an autosave that would be written again unchanged;
    // none (the default) has every autosave written.
    virtual std::optional<clHistoryStamp> HistoryStamp() const { return std::nullopt; }
    // Keeps a deal number for the next start without dealing it.
    virtual void StoreDealNumber(u32 number) = 0;
    // Runs the end checks of the position on the board: victory, loss, stuck.
    virtual void CheckDealEnd() = 0;

    // The end of a deal: the result of the position won (answering the dialog's title, "Victory"
    // or "Complete") or lost; the result kept in the game's results (its sound is played here);
    // the climb levels played so far.
    virtual const char* WonResult(clResult* result) = 0;
    virtual void LostResult(clResult* result, bool resigned) = 0;
    virtual void RecordResult(clResult& result) = 0;
    virtual u32 ClimbLevelsPlayed() const = 0;
    // Around an end shown: before it, once its animations are over, and once the deal is ended.
    virtual void BeforeDealEnd() { }
    virtual void ShowDealEnd() { }
    virtual void AfterDealEnd() { }
    // The stuck sheet: the family's state while it is up (stuck) and once the game goes on; the
    // board drawn afresh under it; the sheet itself (kResign when it cannot be shown).
    virtual void SetStuck(bool) { }
    virtual void DrawBoard() { }
    virtual clGameChoices::Choice ShowStuckSheet(bool, bool) { return clGameChoices::kResign; }

    // Saved games: what the family's history can hold; the steps of a file replayed on its deal
    // (false: a step cannot be played); the game's own position back after a file was refused or
    // kept; the file's deal, history and snapshot taken into the game.
    virtual clGameSizes SavedGameSizes() const = 0;
    virtual bool ReplaySaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList>& fileSnapshot) = 0;
    // In place of ReplaySaved for a checked reading: the board it played put where ReplaySaved
    // leaves its own; false when the family holds no board of that kind (the steps are then
    // replayed).
    virtual bool AdoptChecked(const clSavedGame&, clCheckedFile&) { return false; }
    virtual void RestorePosition() = 0;
    // Before a game in play is resigned for a file: a family whose result reads the board puts
    // its own position back first.
    virtual void PrepareResignForFile() { }
    virtual void TakeSaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList> snapshot) = 0;

    // The change of player: the old player's settings stored, the new player's loaded and the
    // board drawn afresh for them; after the new game is on the board.
    virtual void SwitchPlayerSettings(const char* player) = 0;
    virtual void AfterPlayerSwitch() { }

    // The shell's end dialog over this game (a family may count what it shows).
    virtual clGameChoices::Choice ShowEndDialog(const char* title, u32* number);

private:
    // Resigns, then deals the number, which is taken only once the game is left.
    template <class Number> void Choose(Number number);
    // The end sound of a result: victory, complete, or loss for a loss or a resignation.
    static void PlayEndSound(const clResult& result);
    void Record(clResult& result);

    bool fEndDialogOpen = false;
    bool fHoldEndChecks = false;
    bool fEndCheckWaits = false;
    bool fWaitingCheckResumes = false;
    // What the autosave read or last written holds: its file, the deal and the histories. The
    // clock is left out, so a game resumed and closed with no step taken keeps its file as it was.
    struct Autosaved {
        std::string file;
        std::string player;
        u32 number = 0;
        clHistoryStamp histories;
        bool operator==(const Autosaved&) const = default;
    };
    std::optional<Autosaved> CurrentAutosave(const std::string& file) const;
    std::optional<Autosaved> fAutosaved;
};
