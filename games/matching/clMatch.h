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

// The end-of-game dialogs, the sheets and the panels the game opens, installed by the layers above.
// A missing entry answers as if the dialog was closed or cancelled; without `ask` the interface hub
// asks.
struct clMatchDialogs : clGameHooks<clMatch> {
    // Menu, toolbar and touch-bar states.
    struct MenuState : clGameMenuState {
        bool discards = false;
        bool winnable = false;
        bool shuffle = false;
    };

    // "Victory", "Complete" or "Loss"; falling tiles only for a victory.
    std::function<Choice(const char* title, u32* number)> endDialog;
    std::function<Choice(bool allowShuffle)> stuckSheet;
    std::function<void()> options;
    // Runs the loaded multiple-undo window; without it the window runs modally.
    std::function<bool(clBulkUndo& window)> bulkUndo;
    std::function<void(const MenuState& state)> updateMenus;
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
    void ShowDiscards() override;
    void Favorites() override;
    void Winnable() override;
    void GameSaving() override;
    void MouseDown(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;
    void MouseMoved(const clPoint* point) override;
    void KeyDown(signed char key) override;
    void WindowDidUpdate() override;
    void SelectPlayer(const char* player) override;
    void Refresh() override;
    void UpdateTitle() override;

    void SetupInterface();
    void StartDeal();
    void GenerateWinnable();
    void RebuildBoard();
    void UndoStep(const clMoveStep* step);
    void RedoStep(const clMoveStep* step);
    void CheckFinished();
    void ShadeTiles();
    // Sets every tile's shade and highlight; the tiles whose picture they change.
    std::vector<clTilePiece*> UpdateShades();
    void UpdateMenus();

    void ResumeGame();
    void SaveAutosave();
    // Reads, checks and takes over a saved game; a refused file, or a game in progress the
    // player keeps, leaves the game as it was.
    bool LoadGame(const char* path, clLoadFor purpose = clLoadFor::kResume);
    // Checks the history against the rules on a fresh deal of the current number.
    bool VerifyMoves();
    void SaveGameAs();
    void FinishVictory();
    void FinishLoss(bool lost, bool resigned);
    void ShowStuck();
    void LoadGameSettings();
    void SaveGameSettings();
    // Pair steps and shuffle markers before the history's cursor.
    void CountSteps(u32* pairs, u32* shuffles) const;
    // Whether leaving the deal now resigns it.
    bool IsUnderWay() const;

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
    bool started = false;
    bool finished = false;
    std::unique_ptr<clDiscard> discards;
    u32 removed[kFaceCount] = {};
    // Why the last LoadGame refused its file (null when it read it).
    const char* refusal = nullptr;
    // The overlay colours changed: the next shading redraws every tile, not only those whose
    // shade or highlight changed.
    bool recoloured = true;

private:
    const char* Name() const;
    void ChooseDeal(u32 number);
    // The shared deal commands, with this game's resign rule and dealing.
    clDealCommands DealCommands() override;
    void DealBoard(bool show);
    void TakePair(clTilePiece* first, clTilePiece* second);
    void ClearSelection(bool redraw);
    void PutBack(clTilePiece* tile);
    // An undone pair: both tiles present and shown again, their faces' counts lowered.
    void PutBackPair(u32 first, u32 second);
    void SendCounts();
    void RunEndDialog(const char* title);
    void ResumeOrDeal();
    void ResetColours();
    bool Ask(const char* question) const;
    bool WriteRecord(const char* path) const;
    // The end of a won deal, recorded or not: history, snapshot and autosave go.
    void CloseWonDeal();

    // Set while a saved game is put on the board: a won one was recorded when it was played.
    bool fResumingSaved = false;
};

// A matching game of a kind of the game list (0, 8 or 9: the layout games); initialised, or null
// when the kind is none of those or the game cannot start.
std::unique_ptr<clMatch> CreateMatchGame(u32 kind, u32 variant);
