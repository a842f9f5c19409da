// The Stones games: the stones of the rules drawn through the tile view, the stock in piles above
// the grid with its top stone face up, placements by click, and face-down markers on the cells
// where the current stone fits.
#pragma once

#include "framework/clTilePiece.h"
#include "games/puzzle/clCheckedBoard.h"
#include "games/puzzle/clDrawnTiles.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/stones/clStonesBoard.h"

constexpr u32 kStonesMaxMarkers = kStonesMaxColumns * kStonesMaxRows;

// Every game of the family is this class on a row of kStonesVariants.
class clStones : public clPuzzle {
public:
    explicit clStones(const clStonesVariant& variant);
    ~clStones() override = default;

    bool Initialize() override;
    void Hint() override;
    void Options() override;
    void MouseDown(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;

    void Deal() override;
    bool VerifyMoves() override;
    void TakeChecked() override;
    void DropChecked() override;
    void ShowPosition() override;
    void AnimateDeal() override;
    void BuildBoard() override;
    void ShowTiles() override;
    void HideTiles() override;
    void DrawMarkers() override;
    void ApplyMove(const clMoveStep* step) override;
    void UndoMove(const clMoveStep* step) override;
    void RedoMove(const clMoveStep* step) override;
    void UpdateStatus() override;
    i32 GetScore(u32* second) override;

    // The empty cell whose stone rectangle holds the point, from the last column and row.
    bool HitEmptyCell(const clPoint& point, u32* column, u32* row) const;
    void ShowPlacements();
    void HideMarkers();
    void CountStatus();

    // Board positions: the grid stands two rows below the stock's piles.
    static constexpr u32 kGridTop = 2;
    void CellPosition(clTilePiece& tile, u32 column, u32 row) const;
    void SlotPosition(clTilePiece& tile, u32 slot) const;

    clStonesBoard board;
    clTilePiece tiles[kStonesMaxStones];
    clTilePiece markers[kStonesMaxMarkers];
    u32 markerCount = 0;
    bool markersShown = false;

private:
    // The stone records follow the board: on the grid face up, in the stock face down but the
    // current stone.
    void SyncTiles();
    // Stones not yet on the field are shown; those away from their places slide there.
    void PlaceStones();
    // The markers of the placements count as off the field, as the tiles do on a fresh drawing.
    void ClearMarkersShown();
    template <class Visit> void ForEachStone(Visit visit);

    clDrawnTiles<kStonesMaxStones> fDrawn;
    clCheckedBoard<clStonesBoard> fChecked;
};
