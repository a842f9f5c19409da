// The base of every solitaire game: the deal-number commands, the move cycle with hints and
// automatic moves, undo and redo, snapshots, saving, pause and the end of a deal, over a
// family's rules (clSolitaireRules) held in a session. Families add the drawing and the mouse.
#pragma once

#include "framework/clDealGame.h"
#include "framework/clSavedGame.h"
#include "games/solitaire/clSolitaireHooks.h"
#include "games/solitaire/common/clFaces.h"
#include "games/solitaire/common/clSolitaireSession.h"

#include <functional>
#include <memory>

enum class clClickResult;
struct clMouseHooks;
class clStatistics;
class clTilePiece;
class clTileView;
class clTimer;

class clSolitaire : public clDealGame {
public:
    explicit clSolitaire(clSolitaireSession::Factory make);
    // The game of that key in the solitaire rules table.
    explicit clSolitaire(const char* key);
    ~clSolitaire() override;

    bool Initialize() override;
    void Terminate() override;
    void Save() override;
    void Undo() override;
    void Redo() override;
    void Snapshot() override;
    void UndoSnap() override;
    void Rules() override;
    void Hint() override;
    void AutoMove() override;
    void Pause() override;
    bool IsPaused() override { return paused; }
    void Options() override;
    void Statistics() override;
    clReportSubject ReportSubject() override;
    void Favorites() override;
    void GameSaving() override;
    void AutoPlay() override;
    void KeyDown(signed char key) override;
    void Refresh() override;
    void UpdateTitle() override;
    // A held tile goes back where it was picked up and is shown there; its drag is over.
    bool EndPendingInput() override;

    // The family's part, in slot order. The rules themselves (deck, deal, legality, apply, the
    // finders) are the session's clSolitaireRules.
    virtual void BuildMenus();
    virtual void RemoveMenus();
    virtual bool CanAutoMove();
    virtual bool CanAccept() { return false; }
    virtual void AddStatusFields() { }
    virtual void AnimateDeal() { BuildBoard(); }
    virtual void BuildBoard() { }
    // The faces of the tiles ForEachDrawnTile visits, shown or hidden.
    virtual void ShowTiles();
    virtual void HideTiles();
    virtual void DrawMarkers() { }
    // Every tile record takes the present flag, the side and the board position of its place.
    virtual void PlaceTiles() { }
    // Applies a step to the position and shows it; the history is the caller's.
    virtual void DoMove(const clMoveStep& step);
    // Takes a step back and shows it; the history's cursor is already before it.
    virtual void UndoMove(const clMoveStep& step);
    // Writes the score pane and answers the score.
    virtual u32 UpdateScore();
    // The held tiles, taken out of their places for the drag, go back into them (`lifted` ends).
    virtual void PutBack() { lifted = false; }

    // The end of every move a player makes: the step was pushed and shown.
    void AfterMove();
    // Pushes a legal step, shows it and ends the move; false (nothing changed) for an illegal one.
    bool PlayMove(const clMoveStep& step);
    void UpdateMenus();
    void CheckVictory();
    void SaveGameSettings();

    clSolitaireRules& GameRules() { return session->Rules(); }
    clMoveList& Moves() { return session->Moves(); }
    u32 DealNumber() const;
    // The tile record of a tile number; null without records or past the deck.
    clTilePiece* Tile(u16 tile) const;
    const char* SolitaireName() const { return info.name; }
    const char* Key() const { return info.key; }

    clSolitaireInfo info;
    const clSolitaireInfo* descriptor = nullptr;
    std::unique_ptr<clTileView> tileView;
    std::unique_ptr<clTilePiece[]> tiles;
    std::unique_ptr<clSolitaireSession> session;
    clPoint lastPoint;
    std::unique_ptr<clTimer> timer;
    std::unique_ptr<clStatistics> statistics;
    bool paused = true;

protected:
    // Places the tiles and shows the background with its markers; false without a tile view.
    bool BeginRedraw();
    // BeginRedraw, then every tile ForEachDrawnTile visits shown; false without a tile view.
    bool RedrawTiles();
    // The family's tiles on the board in drawing order (a null for an empty place is passed over
    // by the view); none by default.
    virtual void ForEachDrawnTile(const std::function<void(clTilePiece*)>&) { }
    // The rectangle a present tile would have at the board position; false without a tile view.
    bool TileRectAt(double column, double row, double layer, clRect* rect) const;
    void StartDeal();
    // The position of the history at its cursor dealt again and shown.
    void Replay();
    // The session's position drawn (a fresh one with the deal animation) and its end checked.
    void ShowPosition();
    // A position taken from a file, or the one on screen, shown and played on.
    void ResumeGame();
    u32 ClimbGames() const;
    void LoadGameSettings();
    void SetStatusText(const char* text);
    // The options sheet, with or without the AutoPlay box, then the menus.
    void RunOptions(bool autoPlayBox);
    // Flips AutoPlay and keeps it in the game's preferences; automatic moves follow the next move.
    void FlipAutoPlay();
    void ShowMessage(const char* text);
    void HideMenuItem(const char* menu, const char* item, bool hidden);
    // The shared menus, for a family that has no use for Accept or for the automatic moves: hidden
    // (AutoPlay greyed) while one of its games plays, and as the base left them when it leaves.
    static void HideAcceptItem(bool hidden);
    static void HideAutoMoveItems(bool hidden);
    // Every tile record absent, with its number and face; the family then places the dealt ones.
    void ResetTileRecords();
    // A legal step from the mouse: the tile sound, the move (its faces shown again where
    // `showFaces`), the history, AfterMove.
    void CommitStep(const clMoveStep& step, bool showFaces);
    // A drop the family's hooks judge: a legal step through CommitStep (true), else the press
    // point judged again as a click (false). `to` is null with no place under the point.
    bool CommitDrop(
        const clMouseHooks& hooks, u16 tile, const clMove& from, const clMove* to, bool showFaces);
    // A click the family's hooks judge (`tile` kNoTile: nothing under the point): the warning
    // sound, a legal step through CommitStep, or for a tile with nowhere to go the error sound,
    // the family sliding it back on the answer kSlideBack.
    clClickResult CommitClick(const clMouseHooks& hooks, u16 tile, const clMove& place, bool showFaces);
    // Ends the view's drag and hands out the held tile, the drag forgotten; false (nothing done)
    // with no drag or no point.
    bool EndTileDrag(const clPoint* point, u16* tile);
    // The view's drag of `tile` alone, or where `asStack` of the run it heads as one stack.
    void BeginTileDrag(u16 tile, const std::vector<u16>& run, bool asStack);
    // Does the point lie in the rectangle a tile at the board position has, shrunk by `inset`
    // pixels on every side? Half-open: the left and top edges are inside. False without a view.
    bool IsInTileAt(const clPoint& point, double column, double row, double layer, i32 inset) const;
    // Shows the tile and slides it in from the board position.
    void AnimateFrom(clTilePiece* tile, double column, double row, double layer, u32 frames);

    // The mouse's drag: the tile held (kNoTile: none), the place it was picked up from, and
    // whether the family has taken it out of its places for the drag.
    u16 dragTile = kNoTile;
    clMove dragOrigin;
    bool lifted = false;

    clDealSettings DealSettings() const override;
    const char* GameKey() const override { return info.key; }
    const char* GameName() const override { return info.name; }
    bool HasHistory() const override { return descriptor != nullptr; }
    bool HasMoves() const override { return session->Moves().count > 0; }
    bool IsUnderWay() const override { return started || HasMoves(); }
    clTimer* DealClock() const override { return timer.get(); }
    void AbandonDeal() override { FinishLoss(true, false); }
    void ForgetDeal() override { session->ForgetHistory(); }
    void DealChosen(u32 number) override;
    void DealAgain() override { StartDeal(); }
    u32 DrawDeal() override;
    // Climb mode from its first level, the climb results cleared.
    void StartClimb() override;
    void ShowResumed() override { ResumeGame(); }
    bool WriteGame(const char* path) const override;
    std::optional<clHistoryStamp> HistoryStamp() const override
    {
        return StampHistory(session->Moves(), session->Snapshot());
    }
    void StoreDealNumber(u32 number) override;
    void CheckDealEnd() override { CheckVictory(); }
    const char* WonResult(clResult* result) override;
    void LostResult(clResult* result, bool resigned) override;
    void RecordResult(clResult& result) override;
    u32 ClimbLevelsPlayed() const override { return ClimbGames(); }
    clGameSizes SavedGameSizes() const override;
    bool ReplaySaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList>& fileSnapshot) override;
    bool AdoptChecked(const clSavedGame& record, clCheckedFile& checked) override;
    void RestorePosition() override { session->DropChecked(); }
    void TakeSaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList> fileSnapshot) override;
    void SwitchPlayerSettings(const char* player) override;
    void AfterPlayerSwitch() override;

private:
    // The deal is drawn with its animation: not at a start, nor for a position rebuilt.
    bool AnimatesDeal() const;
};
