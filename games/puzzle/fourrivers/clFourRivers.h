// The Four Rivers games: a board of the rules drawn through the tile view, picked pair by pair
// with the mouse, with hints, the path of a shown pair and shuffles.
#pragma once

#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "games/puzzle/clCheckedBoard.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"

#include <memory>

namespace platform {
class Timer;
}

// Every game of the family is this class on a row of kRiversVariants.
class clFourRivers : public clPuzzle {
public:
    explicit clFourRivers(const clRiversVariant& variant);
    ~clFourRivers() override;

    void Hint() override;
    void Accept() override;
    void Shuffle() override;
    void Options() override;
    void MouseDown(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;
    // A pair whose path is still shown goes now.
    bool EndPendingInput() override;

    bool IsWinnable() override { return true; }
    bool CanAccept() override { return hintFirst != kNone && hintSecond != kNone; }
    void Deal() override;
    bool VerifyMoves() override;
    void TakeChecked() override;
    void DropChecked() override;
    void ShowPosition() override;
    void AnimateDeal() override;
    void BuildBoard() override;
    void ShowTiles() override;
    void HideTiles() override;
    void DrawMarkers() override { }
    void ApplyMove(const clMoveStep* step) override;
    void UndoMove(const clMoveStep* step) override;
    void RedoMove(const clMoveStep* step) override;
    void UpdateStatus() override;
    i32 GetScore(u32* second) override;
    void TakePendingMove() override;

    virtual bool AdjacentConnects() { return board.AdjacentConnects(); }

    // The tile standing at the point, topmost first; kNone beside every tile.
    u32 HitTile(const clPoint& point) const;
    void ShowHint(u32 index);
    void ClearSelection();
    void DrawPath();
    // With animation on, the matched pair's path stands for a moment before the pair goes: true
    // when the pair now waits for the timer (or the next input) to be taken.
    bool ShowPathBriefly();
    bool PairPending() const { return pairPending; }
    static constexpr i32 kPathMilliseconds = 300;
    void RemovePair(u32 a, u32 b, bool display);

    static constexpr u32 kNone = 0xFFFFFFFFu;

    clRiversBoard board;
    clTilePiece tiles[kRiversMaxTiles];
    u32 hintFirst = kNone;
    u32 hintSecond = kNone;
    u32 hintIndex = 0;
    clSprite pathSprites[3];

private:
    // The tile records follow the board: faces, board positions, and the selection cleared.
    void SyncTiles();
    void RebuildBoard();
    void Select(u32 id, bool selected);
    void Unselect();
    void RemovePath();
    void ShowPair(u32 first, u32 second);
    void CancelPendingPair();
    template <class Visit> void ForEachOnBoard(Visit visit);

    // The pair matched by a click waits here while its path shows; the timer goes with the game.
    std::unique_ptr<platform::Timer> pathTimer;
    bool pairPending = false;
    clCheckedBoard<clRiversBoard> fChecked;
};
