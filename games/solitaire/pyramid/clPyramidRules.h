// The rules of the Pyramid family over its position: a hand of nine tiles refilled from a stock,
// placed one by one into a stepped pyramid of up to five levels on a 9 x 9 grid, each pairing
// with the tile below it or with an uncovered neighbour.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clFaces.h"
#include "games/solitaire/common/clSolitaireRules.h"

#include <vector>

// What sets one game of the family apart.
struct clPyramidVariant {
    enum class Pair { kOneWay, kBothWays };
    enum class Support { kCross, kLevelsComplete };

    clSolitaireInfo info;
    Pair pair;
    Support support;
    // Full squares of 9, 7, 5, 3 and 1 (165 places) rather than the cornerless 144.
    bool fullSquares;
};

extern const clPyramidVariant kPyramidVariant;
extern const clPyramidVariant kPyramidCompleteVariant;
extern const clPyramidVariant kContinuousPyramidVariant;
extern const clPyramidVariant kEasyPyramidVariant;

class clPyramidRules : public clSolitaireRules {
public:
    static constexpr u32 kGrid = 9;
    static constexpr u32 kLevels = 5;
    static constexpr u32 kHand = 9;
    static constexpr u32 kCentre = 4;
    // Markers 0-80 are the bottom places (9 column + row); 81 marks the stock.
    static constexpr u32 kStockMarker = kGrid * kGrid;

    explicit clPyramidRules(const clPyramidVariant& variant);

    void ShuffleDeck() override;
    void DealTiles() override;
    bool IsLegal(const clMoveStep& step) const override;
    void ApplyMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;
    bool FindHint(clMoveStep* step) const override;
    void ListMoves(std::vector<clMoveStep>& out) const override;
    u32 Score() const override { return PyramidCount(); }
    void DumpPiles(std::string& out) const override;

    const clPyramidVariant& Variant() const { return variant; }

    // The places of the shape, and the pair and support rules of the variant.
    void BuildShape();
    bool CanPair(u16 tile, u16 neighbour) const;
    bool IsSupported(u32 column, u32 row, u32 level) const;
    // May `tile` go to the pyramid place (column, row, level)?
    bool CanPlace(u16 tile, u32 column, u32 row, u32 level) const;

    static bool IsInGrid(u32 column, u32 row, u32 level)
    {
        return column < kGrid && row < kGrid && level < kLevels;
    }
    bool IsShapePlace(u32 column, u32 row, u32 level) const
    {
        return IsInGrid(column, row, level) && shape[column][row][level] != 0;
    }
    // kNoTile for an empty place or one off the grid.
    u16 PyramidAt(u32 column, u32 row, u32 level) const
    {
        return IsInGrid(column, row, level) ? pyramid[column][row][level] : kNoTile;
    }
    u16 HandAt(u32 place) const { return place < kHand ? hand[place] : kNoTile; }
    u32 StockCount() const { return stockCount; }
    u16 StockAt(u32 entry) const { return entry < stockCount ? stock[entry] : kNoTile; }
    u16 TileAt(const clMove& place) const;
    bool IsOpen(u32 column, u32 row) const
    {
        return column < kGrid && row < kGrid && openPlaces[column][row];
    }
    // A tile closed in on every side and from above shows its back.
    bool IsClosed(u32 column, u32 row, u32 level) const;
    u32 PyramidCount() const;
    // The lowest empty level at (column, row); kLevels when all five hold tiles.
    u32 FirstEmptyLevel(u32 column, u32 row) const;

    // The click placement: columns 0-8, rows 0-8, each at its first empty level; the first
    // legal place is left in the step.
    bool FindPlace(clMoveStep* step, u32 tile, const clMove& from) const;
    // A refused drop on a pyramid place: the 3 x 3 places around it, columns outer, rows inner.
    bool RetryDrop(clMoveStep* step) const;

    // The bottom places next to a placed bottom tile, and the centre while it is empty; also for
    // a position laid out by hand.
    void RebuildOpenPlaces();

    static clMove HandPlace(u32 place);
    static clMove PyramidPlace(u32 column, u32 row, u32 level);
    // Where a tile at the place stands on the board, in tile units; false off the board.
    bool BoardPosition(const clMove& place, double* column, double* row, double* layer) const;

    u16 pyramid[kGrid][kGrid][kLevels];
    u8 shape[kGrid][kGrid][kLevels];
    u8 openPlaces[kGrid][kGrid];
    u16 hand[kHand];
    u16 stock[144];
    u32 stockCount = 0;

private:
    bool CanPairOneWay(u32 face, u32 neighbour) const;
    bool CanPairBothWays(u32 face, u32 neighbour) const;
    bool TryAt(clMoveStep* step, u32 tile, const clMove& from, u32 column, u32 row) const;

    const clPyramidVariant& variant;
};
