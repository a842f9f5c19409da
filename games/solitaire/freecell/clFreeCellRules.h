// The rules of the FreeCell family over its position: twelve grouped foundations, four free cells
// and a tableau of sixteen columns whose tiles stack in up to twelve levels.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clCarriedMoves.h"
#include "games/solitaire/common/clFaces.h"
#include "games/solitaire/common/clFoundationGroups.h"
#include "games/solitaire/common/clFreeCellFinders.h"
#include "games/solitaire/common/clRotation.h"
#include "games/solitaire/common/clSolitaireRules.h"
#include "games/solitaire/common/clSuccession.h"

// What sets Long FreeCell apart from the head game.
struct clFreeCellVariant {
    clSolitaireInfo info;
    u32 rows; // row places per tableau column
    bool seasons; // seasons in the deck: an empty column takes a season, a season a wind
};

extern const clFreeCellVariant kFreeCellVariant;
extern const clFreeCellVariant kLongFreeCellVariant;

class clFreeCellRules : public clSolitaireRules {
public:
    static constexpr u32 kLevels = 12;
    static constexpr u32 kColumns = 16;
    static constexpr u32 kMaxRows = 9;
    static constexpr u32 kCells = 4;
    // A run holds at most one tile more than there are free cells.
    static constexpr u32 kMaxRun = kCells + 1;

    explicit clFreeCellRules(const clFreeCellVariant& variant);

    void ShuffleDeck() override;
    void DealTiles() override;
    bool IsLegal(const clMoveStep& step) const override;
    void ApplyMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;
    bool FindAutoMove(clMoveStep* step) const override;
    bool FindHint(clMoveStep* step) const override;
    void ListMoves(std::vector<clMoveStep>& out) const override;
    u64 PositionKey() const override;
    i64 SearchValue() const override;
    u32 Score() const override { return foundations.Count(); }
    void DumpPiles(std::string& out) const override;

    u32 Rows() const { return variant.rows; }
    bool IsTableauPlace(u32 level, u32 column, u32 row) const
    {
        return level < kLevels && column < kColumns && row < variant.rows;
    }
    // kNoTile for an empty place or one off the board.
    u16 TableauAt(u32 level, u32 column, u32 row) const;
    u16 CellAt(u32 cell) const { return cell < kCells ? freeCells[cell] : kNoTile; }
    u16 TileAt(const clMove& place) const;
    // The highest occupied level at (column, row), or -1 when the level-0 place is empty.
    int TopLevel(u32 column, u32 row) const;
    bool IsCovered(u32 level, u32 column, u32 row) const;
    // The tile and the tiles directly below it at its level, up to an empty place or the last row.
    u32 RunLength(u32 level, u32 column, u32 row) const;
    u32 EmptyCells() const;

    bool CanPickUpRun(u32 level, u32 column, u32 row) const;
    // May `lower` directly follow `upper` down a column?
    bool CanStack(u16 lower, u16 upper) const;
    bool CanPlaceOnTableau(u16 tile, const clMove& to, u32 count) const;
    bool CanPlaceOnFoundation(u16 tile, const clMove& to, u32 count) const;
    // An uncovered tableau tile whose run may be picked up, or a free-cell tile.
    bool CanPick(const clMove& from) const;

    // Like the shared finders, it leaves the first place IsLegal accepts in the step.
    bool TryColumn(clMoveStep* step, u32 tile, const clMove& source, u32 column) const;
    // The click move: a foundation, the columns from `nextColumn` on, a free cell.
    bool FindAutoDestination(clMoveStep* step, u32 tile, const clMove& source, clRotation& nextColumn) const;
    // A refused drop: the foundations, the column aimed at and its neighbours, or the free cells.
    bool RetryDrop(clMoveStep* step) const;

    static clMove TableauPlace(u32 column, u32 row, u32 level);
    static clMove FoundationPlace(u32 pile, u32 level);
    static clMove CellPlace(u32 cell);

    // Where a tile at the place stands on the board, in tile units.
    static bool BoardPosition(const clMove& place, double* column, double* row, double* layer);

    u16 tableau[kLevels][kColumns][kMaxRows];
    clFoundationGroups foundations { kLevels };
    u16 freeCells[kCells];

private:
    struct Carried {
        u16 tiles[kMaxRun];
        u32 count = 0;
    };

    bool IsTableauHead(u16 tile) const;
    bool IsInOrder(u32 column, u32 row, int level) const;
    // The tile at `from`, with its run when it lies on the tableau; none when `from` is empty or
    // off the board.
    Carried Lift(const clMove& from) const;
    bool CanReceive(const clMove& to, u32 count) const;
    void Remove(const clMove& from, const Carried& carried);
    void Place(const clMove& to, const Carried& carried);
    friend struct clCarriedMoves<clFreeCellRules>;
    template <class Visit> bool ForTopTiles(bool lastRowFirst, bool skipInOrder, Visit&& visit) const;

    const clFreeCellVariant& variant;
    clSuccession succession;
    clFoundationRule foundationRule;
    clFreeCellFinders finders { *this, foundations, kCells };
};
