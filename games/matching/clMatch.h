// The tile-matching game: one layout's board dealt with 144 tiles (or more sets), pairs of free
// matching tiles taken until the board is empty, with Find Match, shuffles, a history with undo,
// redo, Multiple Undo and a snapshot, the autosave, saved games and the results of each deal.
#pragma once

#include "framework/clDealGame.h"
#include "framework/clGameHooks.h"
#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "framework/clTilePiece.h"
#include "library/core/clTypes.h"

#include <functional>
#include <memory>
#include <vector>

class clBulkUndo;
class clDiscard;
class clLayout;
class clMatch;
class clStatistics;
class clTimer;

// What only the matching game asks of the layers above, beside the shell services: its options
// sheet, the Multiple Undo window, its menus. A missing entry does nothing.
struct clMatchDialogs : clGameChoices {
    // Menu, toolbar and touch-bar states.
    struct MenuState : clGameMenuState {
        bool discards = false;
        bool winnable = false;
        bool shuffle = false;
    };

    std::function<void()> options;
    // Runs the loaded multiple-undo window; without it the window runs modally.
    std::function<bool(clBulkUndo& window)> bulkUndo;
    std::function<void(const MenuState& state)> updateMenus;
    // The family's menu bar with its help menu, and the tile-set menu and tile set it plays with.
    std::function<void()> installMenus;
};

void SetMatchDialogs(clMatchDialogs dialogs);
const clMatchDialogs& MatchDialogs();

class clMatch : public clDealGame {
public:
    clMatch();
    ~clMatch() override;

    bool Initialize() override;
    void Terminate() override;
    void Save() override;
    void Undo() override;
    void Redo() override;
    void Snapshot() override;
    void UndoSnap() override;
    void BulkUndo() override;
    void Rules() override;
    void Hint() override;
    void Accept() override;
    void Shuffle() override;
    void Pause() override;
    bool IsPaused() override { return paused; }
    void Options() override;
    void Statistics() override;
    clReportSubject ReportSubject() override;
    void ShowDiscards() override;
    void Favorites() override;
    void Winnable() override;
    void GameSaving() override;
    void MouseDown(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;
    void MouseMoved(const clPoint* point) override;
    void KeyDown(signed char key) override;
    void WindowDidUpdate() override;
    void Refresh() override;
    void UpdateTitle() override;

    void SetupInterface();
    void StartDeal();
    void GenerateWinnable();
    // The board brought to the history's cursor; without recount the counts of the faces taken
    // stay as they are (they are right when only shuffles were taken back).
    void RebuildBoard(bool recount = true);
    void UndoStep(const clMoveStep* step);
    void RedoStep(const clMoveStep* step);
    void CheckFinished();
    void ShadeTiles();
    // Sets every tile's shade and highlight; the tiles whose picture they change.
    std::vector<clTilePiece*> UpdateShades();
    void UpdateMenus();

    void ResumeGame();
    // Reads, checks and takes over a saved game; a refused file, or a game in progress the
    // player keeps, leaves the game as it was.
    bool LoadGame(const char* path, clLoadFor purpose = clLoadFor::kResume) { return ReadSavedGame(path, purpose); }
    using clDealGame::SaveAutosave;
    void SaveGameAs();
    void LoadGameSettings();
    void SaveGameSettings();
    // Pair steps and shuffle markers before the history's cursor.
    void CountSteps(u32* pairs, u32* shuffles) const;
    // Whether leaving the deal now resigns it.
    bool IsUnderWay() const override;

    std::unique_ptr<clTimer> clock;
    std::unique_ptr<clLayout> board;
    std::unique_ptr<clMoveList> moves;
    std::unique_ptr<clStatistics> statistics;
    clTilePiece* selected = nullptr;
    clTilePiece* hint = nullptr;
    clTilePiece* hover = nullptr;
    std::unique_ptr<clMoveList> snapshot;
    std::unique_ptr<clMoveList> hintList;
    bool paused = true;
    bool finished = false;
    std::unique_ptr<clDiscard> discards;
    u32 removed[kFaceCount] = {};
    // The overlay colours changed: the next shading redraws every tile, not only those whose
    // shade or highlight changed.
    bool recoloured = true;

protected:
    clDealSettings DealSettings() const override;
    const char* GameKey() const override { return Name(); }
    const char* GameName() const override { return Name(); }
    bool HasHistory() const override { return moves != nullptr; }
    bool HasMoves() const override { return moves && moves->count > 0; }
    bool IsDealOver() const override { return finished; }
    clTimer* DealClock() const override { return clock.get(); }
    void AbandonDeal() override { FinishLoss(true, false); }
    void ForgetDeal() override;
    void DealChosen(u32 number) override;
    void DealAgain() override { StartDeal(); }
    u32 DrawDeal() override;
    void StartClimb() override;
    void ShowResumed() override { ResumeGame(); }
    bool WriteGame(const char* path) const override;
    std::optional<clHistoryStamp> HistoryStamp() const override
    {
        return moves ? std::optional(StampHistory(*moves, snapshot.get())) : std::nullopt;
    }
    void StoreDealNumber(u32 number) override;
    void CheckDealEnd() override { CheckFinished(); }
    const char* WonResult(clResult* result) override;
    void LostResult(clResult* result, bool resigned) override;
    void RecordResult(clResult& result) override;
    u32 ClimbLevelsPlayed() const override;
    void BeforeDealEnd() override;
    void ShowDealEnd() override;
    void AfterDealEnd() override;
    void SetStuck(bool stuck) override;
    void DrawBoard() override;
    clGameChoices::Choice ShowStuckSheet(bool shuffle, bool fromHere) override;
    clGameSizes SavedGameSizes() const override;
    bool ReplaySaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList>& fileSnapshot) override;
    bool AdoptChecked(const clSavedGame& record, clCheckedFile& checked) override;
    void RestorePosition() override;
    void TakeSaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList> fileSnapshot) override;
    void SwitchPlayerSettings(const char* player) override;

private:
    const char* Name() const;
    void DealBoard(bool show);
    void TakePair(clTilePiece* first, clTilePiece* second);
    void ClearSelection(bool redraw);
    void PutBack(clTilePiece* tile);
    // The selection and the hint drawn again after a redraw that cleared every highlight.
    void ShowHeld();
    // An undone pair: both tiles present and shown again, their faces' counts lowered.
    void PutBackPair(u32 first, u32 second);
    // The count of each face taken, from the history before its cursor.
    void CountRemoved();
    void SendCounts();
    void ResetColours();
    bool WriteRecord(const char* path) const;

    // The board stands at the position a file's steps replayed to, not at the game's own.
    bool fBoardReplayed = false;
};

// A matching game of a kind of the game list (0, 8 or 9: the layout games); initialised, or null
// when the kind is none of those or the game cannot start.
std::unique_ptr<clMatch> CreateMatchGame(u32 kind, u32 variant);
