// The Wall games: a wall of the rules drawn through the tile view, groups picked with the mouse,
// tinted faces, falling tiles and closing columns.
#pragma once

#include "framework/clMoveList.h"
#include "framework/clTilePiece.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/wall/clWallBoard.h"
#include "games/puzzle/wall/clWallPlay.h"

#include <memory>

// The one-level walls are this class on a row of kWallVariants.
class clWall : public clPuzzle {
public:
    explicit clWall(const clWallVariant& variant);
    ~clWall() override = default;

    bool Initialize() override;
    void Hint() override { play.Hint(); }
    void Accept() override { play.Accept(); }
    void Shuffle() override { play.Shuffle(); }
    void Options() override { play.Options(); }
    void MouseDown(const clPoint* point) override { play.MouseDown(point); }
    void RightMouseDown(const clPoint* point) override { play.RightMouseDown(point); }
    void Refresh() override { play.Refresh(); }

    bool CanAccept() override { return play.CanAccept(); }
    void Deal() override { play.Deal(); }
    bool VerifyMoves() override { return play.VerifyMoves(); }
    void TakeChecked() override { play.TakeChecked(); }
    void DropChecked() override { play.DropChecked(); }
    void ShowPosition() override { play.ShowPosition(); }
    void AnimateDeal() override { play.AnimateDeal(); }
    void BuildBoard() override { play.BuildBoard(); }
    void ShowTiles() override { play.ShowTiles(); }
    void HideTiles() override { play.HideTiles(); }
    void DrawMarkers() override { }
    void ApplyMove(const clMoveStep* step) override { board.ApplyMove(step); }
    void UndoMove(const clMoveStep* step) override { play.UndoMove(step); }
    void RedoMove(const clMoveStep* step) override { play.RedoMove(step); }
    void UpdateStatus() override { play.UpdateStatus(); }
    i32 GetScore(u32* second) override { return play.GetScore(second); }

    // The cell of the tile at the point, the top level first; false beside every tile.
    bool HitTest(const clPoint& point, clWallCell* cell) const { return play.HitTest(point, cell); }
    void ClearSelection() { play.ClearSelection(); }

protected:
    // A game of the type with a board of its own (Waterfall's levels, Wall Pairs' rules), which the
    // game owns from here on.
    explicit clWall(std::unique_ptr<clWallBoard> rules);

private:
    std::unique_ptr<clWallBoard> fBoard;

public:
    clWallBoard& board;
    clWallPlay play;
    clTilePiece (&tiles)[kWallMaxTiles] = play.tiles;
};
