// The Waterfall games: the Wall in two or three layers, drawn with the tile set's level offset;
// groups reach through the layers, and the tiles of emptied cells drop from above before they fall.
#pragma once

#include "framework/clTilePiece.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/wall/clWallPlay.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"

class clWaterfall : public clPuzzle {
public:
    clWaterfall()
        : clWaterfall(0)
    {
    }
    ~clWaterfall() override = default;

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

    // The cell of the tile at the point, the top layer first; false beside every tile.
    bool HitTest(const clPoint& point, clWallCell* cell) const { return play.HitTest(point, cell); }

    clWaterfallBoard board;
    clWallPlay play;
    clTilePiece (&tiles)[kWallMaxTiles] = play.tiles;

protected:
    explicit clWaterfall(u32 variant);
};

class clCumberland : public clWaterfall {
public:
    clCumberland()
        : clWaterfall(1)
    {
    }
};
