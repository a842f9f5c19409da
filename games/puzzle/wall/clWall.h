// The Wall games: a wall of the rules drawn through the tile view, groups picked with the mouse,
// tinted faces, falling tiles and closing columns.
#pragma once

#include "framework/clMoveList.h"
#include "framework/clTilePiece.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/wall/clWallBoard.h"

class clWall : public clPuzzle {
public:
    clWall()
        : clWall(0)
    {
    }
    ~clWall() override = default;

    bool Initialize() override;
    void Hint() override;
    void Accept() override;
    void Shuffle() override;
    void Options() override;
    void MouseDown(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;
    void Refresh() override;

    bool CanAccept() override { return selection.kind != clMove::kEmpty; }
    void Deal() override;
    bool VerifyMoves() override;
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

    // The cell of the tile at the point; false beside every tile.
    bool HitTest(const clPoint& point, u32* column, u32* row) const;
    void ClearSelection();

    clWallBoard board;
    clTilePiece tiles[kWallMaxTiles];
    bool tileShading = true;
    clMove selection;

protected:
    explicit clWall(u32 variant);

private:
    // The tile records follow the board: faces, tints, cells and group marks.
    void SyncTiles();
    // Tiles not yet on the field are shown; those away from their cells slide there.
    void PlaceTiles();
    void RemoveAt(u32 column, u32 row);
    void Select(u32 column, u32 row);
    static i32 TileSetType();
    template <class Visit> void ForEachOnBoard(Visit visit);
};

class clHardWall : public clWall {
public:
    clHardWall()
        : clWall(1)
    {
    }
};

class clEasyWall : public clWall {
public:
    clEasyWall()
        : clWall(2)
    {
    }
};
