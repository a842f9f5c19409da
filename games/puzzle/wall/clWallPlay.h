// What the games of the Wall type share on the screen and under the mouse: the tile records that
// follow a wall of any level count, their drawing, the hit test from the top level down, and the
// play of groups (select, remove, hint, shuffle, undo and redo). The Wall games, the layered
// Waterfall games among them, own one and hand their puzzle operations to it; Wall Pairs uses its
// drawing.
#pragma once

#include "framework/clMoveList.h"
#include "framework/clTilePiece.h"
#include "games/puzzle/clCheckedBoard.h"
#include "games/puzzle/clDrawnTiles.h"
#include "games/puzzle/clTilePictures.h"
#include "games/puzzle/wall/clWallBoard.h"
#include "library/core/clGeometry.h"

class clPuzzle;

class clWallPlay {
public:
    // Names the game and gives it the board's extent from the board's variant.
    clWallPlay(clPuzzle& game, clWallBoard& board);

    // The shading option on and the five tints set, as every game of the type starts.
    static void SetTints();

    // The tile records follow the board: faces, tints, cells and group marks.
    void SyncTiles();
    void BuildBoard();
    void AnimateDeal();
    void ShowTiles();
    void HideTiles();
    // Tiles not yet on the field are shown; those away from their cells slide there.
    void PlaceTiles();
    // The records follow the board and are drawn, animated for a fresh deal; hidden while paused.
    void ShowDeal();
    // Recolours the records when the shading option changed since they were last coloured.
    void RefreshShading();
    // The cell of the tile at the point, the top level first; false beside every tile.
    bool HitTest(const clPoint& point, clWallCell* cell) const;
    // The sprites of the marked tiles leave the field at once.
    void HideMarked();

    // The group play of the Wall and Waterfall games.
    void Deal();
    // On a scratch copy of the board: the games whose board is of another type check on their own.
    bool VerifyMoves();
    void TakeChecked() { fChecked.TakeInto(board); }
    // A board of this game played before its start, dealt with the tile set it deals with.
    bool AdoptBoard(clCheckedFile& checked);
    void DropChecked() { fChecked.Drop(); }
    // The records follow the board as it stands and are drawn, the picks dropped.
    void ShowPosition();
    void RedoMove(const clMoveStep* step);
    void UndoMove(const clMoveStep* step);
    void UpdateStatus();
    void MouseDown(const clPoint* point);
    void RightMouseDown(const clPoint* point);
    void Hint();
    void Accept();
    void Shuffle();
    void Options();
    void Refresh();
    void ClearSelection();
    bool CanAccept() const { return selection.kind != clMove::kEmpty; }
    i32 GetScore(u32* second) const;

    clPuzzle& game;
    clWallBoard& board;
    clTilePiece tiles[kWallMaxTiles];
    // One picture per face, tint and mark, shared by the records.
    clTilePictures pictures;
    // The shading option with which the records were last coloured.
    bool tileShading = true;
    clMove selection;

private:
    void Select(const clWallCell& cell);
    void RemoveAt(const clWallCell& cell);
    template <class Visit> void ForEachOnBoard(Visit visit);

    clDrawnTiles<kWallMaxTiles> fDrawn;
    clCheckedBoard<clWallBoard> fChecked;
};
