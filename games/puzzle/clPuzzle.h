// The base of the grid puzzle games: the clock, the move history with undo, redo and one snapshot,
// the choice of the next deal, pause, the autosave and its verified replay, and the end of a game.
// A family supplies the board, the rules and the drawing through the puzzle operations.
#pragma once

#include "framework/clDealGame.h"
#include "framework/clGameHooks.h"
#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "library/core/clTypes.h"

#include <functional>
#include <memory>

class clPuzzle;
class clStatistics;
class clTilePictures;
class clTileView;
class clTilePiece;
class clTimer;

// What only the puzzle base asks of the layers above, beside the shell services: its menus and
// bars, the display before and after the first deal, and the seed of its deals. A missing call
// does nothing.
struct clPuzzleHub : clGameChoices {
    // Menus and bars: the base hands over what each item shows.
    using MenuState = clGameMenuState;
    std::function<void(const MenuState& state)> updateMenus;
    // The family's menu bar with its help menu and status panes.
    std::function<void()> installMenus;
    // The display: board extent and background before the first deal, attached after it.
    std::function<void(u32 width, u32 height, u32 depth)> prepareDisplay;
    std::function<void()> attachDisplay;
    std::function<u32()> randomSeed; // rand() in the program; tests fix it
};

void SetPuzzleHub(clPuzzleHub hub);
const clPuzzleHub& PuzzleHub();

class clPuzzle : public clDealGame {
public:
    clPuzzle();
    ~clPuzzle() override;

    bool Initialize() override;
    void Terminate() override;
    void Save() override;
    void Undo() override;
    void Redo() override;
    void Snapshot() override;
    void UndoSnap() override;
    void Rules() override;
    void Statistics() override;
    clReportSubject ReportSubject() override;
    void Pause() override;
    bool IsPaused() override { return paused; }
    void Favorites() override;
    void GameSaving() override;
    void KeyDown(signed char key) override;
    void Refresh() override;
    void UpdateTitle() override;

    // The puzzle operations, in slot order.
    virtual bool IsWinnable() { return false; }
    virtual bool CanAccept() { return false; }
    virtual void Deal() = 0;
    // The history of `moves` checked from the deal of the game's number on a scratch board of the
    // family; the live board stays as it is, and the board checked waits for TakeChecked.
    virtual bool VerifyMoves() = 0;
    // The board the last check played takes the live one's place: a file taken in is not replayed
    // again. DropChecked lets it go.
    virtual void TakeChecked() = 0;
    virtual void DropChecked() = 0;
    // The board a check before the game's start played on a file handed over, taken as
    // VerifyMoves' board; false when the family replays the file itself.
    virtual bool AdoptBoard(clCheckedFile&) { return false; }
    // The live board drawn as a deal draws it, without dealing or replaying it.
    virtual void ShowPosition() = 0;
    virtual void AnimateDeal() { BuildBoard(); }
    virtual void BuildBoard() = 0;
    virtual void ShowTiles() = 0;
    virtual void HideTiles() = 0;
    virtual void DrawMarkers() = 0;
    virtual void ApplyMove(const clMoveStep* step) = 0;
    virtual void UndoMove(const clMoveStep* step) = 0;
    virtual void RedoMove(const clMoveStep* step) = 0;
    virtual void UpdateStatus() = 0;
    virtual i32 GetScore(u32* second) = 0;
    // A move the last input left waiting goes into the history, undrawn: the game is closing.
    virtual void TakePendingMove() { }

    void StartDeal();
    // Reads, checks and takes over a saved game; a refused file, or a game in progress the
    // player keeps, leaves the game as it was.
    bool LoadGame(const char* path, clLoadFor purpose = clLoadFor::kResume) { return ReadSavedGame(path, purpose); }
    // The game as a saved-game file: Save As and the autosave.
    bool WriteRecord(const char* path) const;
    void AutoSave() { SaveAutosave(); }
    using clDealGame::DeleteAutosave;
    void SaveGameAs();
    void LoadGameSettings();
    void SaveGameSettings();
    void BuildMenus();
    void UpdateMenus();
    // The tile shown where the source is and moved to its own place; with pictures, the tile shows
    // the shared picture of its look.
    void AnimateFrom(clTilePiece* source, clTilePiece* tile, u32 frames, clTilePictures* pictures = nullptr);
    static void ClearShown(clTilePiece* tiles, u32 count);
    // Each record numbered with its index, which names its tile to the view and in the moves.
    static void NumberTiles(clTilePiece* tiles, u32 count);
    // The field emptied of the records and drawn afresh with its background and markers, ready for
    // the tiles; false without a view.
    bool ClearField(clTilePiece* tiles, u32 count);
    // A dealt board drawn, animated when it is fresh and the player wants that; hidden while paused.
    void ShowDealt(bool fresh);
    // The undo sound of a step, the shuffle's for a shuffle marker; false without a step.
    static bool PlayUndoSound(const clMoveStep* step);
    // The type of the player's tile set, which some deals depend on; 0 without one.
    static i32 TileSetType();

    const char* name = nullptr;
    const char* key = nullptr;
    u32 boardWidth = 0;
    u32 boardHeight = 0;
    u32 boardDepth = 0;
    std::unique_ptr<clTileView> tileView;
    std::unique_ptr<clMoveList> moves;
    std::unique_ptr<clTimer> timer;
    std::unique_ptr<clStatistics> statistics;
    std::unique_ptr<clMoveList> snapshot;
    bool paused = true;
    bool finished = false;
    u32 tileCount = 0;
    // How many end and stuck sheets this game has shown: a step that brought one up is told by
    // the count it changed.
    u32 endSheets = 0;

protected:
    clDealSettings DealSettings() const override;
    const char* GameKey() const override { return key; }
    const char* GameName() const override { return name ? name : ""; }
    bool HasHistory() const override { return moves != nullptr; }
    bool HasMoves() const override { return moves && moves->count > 0; }
    bool IsUnderWay() const override { return started || (!finished && moves->count > 0); }
    bool IsDealOver() const override { return finished; }
    clTimer* DealClock() const override { return timer.get(); }
    void AbandonDeal() override { FinishLoss(false, false); }
    void ForgetDeal() override;
    void DealChosen(u32 number) override;
    void DealAgain() override { StartDeal(); }
    u32 DrawDeal() override;
    void StartClimb() override;
    void ShowResumed() override;
    bool WriteGame(const char* path) const override { return WriteRecord(path); }
    std::optional<clHistoryStamp> HistoryStamp() const override
    {
        return moves ? std::optional(StampHistory(*moves, snapshot.get())) : std::nullopt;
    }
    void StoreDealNumber(u32 number) override;
    void CheckDealEnd() override { UpdateStatus(); }
    const char* WonResult(clResult* result) override;
    void LostResult(clResult* result, bool resigned) override;
    void RecordResult(clResult& result) override;
    u32 ClimbLevelsPlayed() const override;
    void AfterDealEnd() override;
    void SetStuck(bool stuck) override { finished = stuck; }
    void DrawBoard() override { Refresh(); }
    clGameChoices::Choice ShowStuckSheet(bool shuffle, bool fromHere) override;
    clGameSizes SavedGameSizes() const override;
    bool ReplaySaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList>& fileSnapshot) override;
    bool AdoptChecked(const clSavedGame& record, clCheckedFile& checked) override;
    void RestorePosition() override { DropChecked(); }
    void TakeSaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList> fileSnapshot) override;
    void SwitchPlayerSettings(const char* player) override;
    void AfterPlayerSwitch() override;
    clGameChoices::Choice ShowEndDialog(const char* title, u32* number) override;

private:
    // The live board holds the position of a file taken in: its showing deals nothing.
    bool fCheckedTaken = false;
};
