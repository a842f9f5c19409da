// The rules of the Gaps family over its position: a grid of rows with a few empty cells, the
// gaps, each filled by the tile that continues its neighbour, and redeals of the tiles not yet
// in order.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clFaces.h"
#include "games/solitaire/common/clSolitaireRules.h"
#include "library/core/clRandom.h"

#include <vector>

// What sets one game of the family apart.
struct clGapsVariant {
    enum class Fill { kLeft, kLeftOrRight, kSuit };
    enum class Redeal { kOneGapPerRow, kWithGaps, kSlide, kSlideAfterRanks };

    clSolitaireInfo info;
    u32 gridColumns;
    u32 gridRows;
    u32 redealsAllowed;
    Fill fill;
    Redeal redeal;
};

extern const clGapsVariant kGapsVariant;
extern const clGapsVariant kMontanaVariant;
extern const clGapsVariant kSimpleGapsVariant;
extern const clGapsVariant kValetParkingVariant;
extern const clGapsVariant kFreeParkingVariant;
extern const clGapsVariant kSlideGapsVariant;
extern const clGapsVariant kCompulsiveGapsVariant;

class clGapsRules : public clSolitaireRules {
public:
    static constexpr u32 kMaxColumns = 15;
    static constexpr u32 kMaxRows = 10;
    // The face that marks a gap tile: it never lies on the grid.
    static constexpr u32 kGapFace = 30;

    explicit clGapsRules(const clGapsVariant& variant);

    void ShuffleDeck() override;
    void DealTiles() override;
    bool IsLegal(const clMoveStep& step) const override;
    void ApplyMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;
    bool FindHint(clMoveStep* step) const override;
    void ListMoves(std::vector<clMoveStep>& out) const override;
    bool UndoesByRebuild(const clMoveStep&) const override { return true; }
    u32 Score() const override;
    void DumpPiles(std::string& out) const override;

    const clGapsVariant& Variant() const { return variant; }
    u32 GridColumns() const { return variant.gridColumns; }
    u32 GridRows() const { return variant.gridRows; }
    // Also within the array, whatever a variant says.
    bool IsGridCell(u32 column, u32 row) const
    {
        return column < variant.gridColumns && row < variant.gridRows && column < kMaxColumns
            && row < kMaxRows;
    }
    // kNoTile for a gap or a cell off the grid.
    u16 TileAt(u32 column, u32 row) const { return IsGridCell(column, row) ? grid[column][row] : kNoTile; }
    bool CanRedeal() const { return redeals < variant.redealsAllowed; }

    // May `tile` fill the gap at `to` by the game's fill rule?
    bool CanFillGap(u32 tile, const clMove& to) const;
    // Tiles in order from column 0: a dragon, a suit's run 1 to 9, then four flowers or seasons.
    u32 CountOrdered(u32 row) const;
    // The tile continues its left neighbour where it lies (the left rule without the gap test).
    bool IsInPlace(u32 tile, u32 column, u32 row) const;
    // The first gap, column by column, that accepts the tile from `from`; left in the step.
    bool FindGapFor(clMoveStep* step, u32 tile, const clMove& from) const;
    // A refused drop: the first cell of the drop row, from column 0 on, that takes the tile.
    bool TrySameRow(clMoveStep* step) const;

    static clMove CellPlace(u32 column, u32 row);
    static clMoveStep RedealStep(u32 redealsBefore);

    u16 grid[kMaxColumns][kMaxRows];

private:
    struct Saved {
        u16 grid[kMaxColumns][kMaxRows];
        clRandom random;
    };

    // The step (tile, from, to) when IsLegal accepts it.
    bool TryTarget(clMoveStep* step, u32 tile, const clMove& from, const clMove& to) const;
    bool FillsLeft(u32 face, u32 column, u32 row) const;
    bool FillsRight(u32 face, u32 column, u32 row) const;
    bool FillsSuit(u32 face, u32 column, u32 row) const;
    u32 FaceAt(u32 column, u32 row) const;
    u32 CountRankPrefix(u32 row) const;
    u32 CompulsiveRowScore(u32 row) const;
    void Redeal();
    void RedealOneGapPerRow();
    void RedealWithGaps();
    void Slide(bool byRanks);

    const clGapsVariant& variant;
    // The redeals draw from the generator as the deck shuffle left it, so a draw elsewhere
    // between moves cannot change what a redeal lays out.
    clRandom redealRandom;
    // The grid and generator before each redeal of the deal, for its take-back.
    std::vector<Saved> beforeRedeals;
};
