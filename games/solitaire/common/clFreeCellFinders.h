// The move finders FreeCell and Sea Towers share: both play onto twelve grouped foundations and a
// row of free cells, and differ only in how their tableau takes a tile. Every candidate goes
// through the rules' IsLegal.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clFoundationGroups.h"
#include "games/solitaire/common/clSolitaireRules.h"

#include <functional>

class clFreeCellFinders {
public:
    clFreeCellFinders(
        const clSolitaireRules& newRules, const clFoundationGroups& newFoundations, u32 newCellCount)
        : rules(newRules)
        , foundations(newFoundations)
        , cellCount(newCellCount)
    {
    }

    // The finders build the step from the tile, its place and a candidate destination and stop
    // at the first one IsLegal accepts, leaving it in the step.
    bool TryPlace(clMoveStep* step, u32 tile, const clMove& source, const clMove& to) const;
    // The next level of foundations 0 to 11, in order.
    bool FindFoundationMove(clMoveStep* step, u32 tile, const clMove& source) const;
    // Free cells 0 to cellCount - 1, in order.
    bool FindCellMove(clMoveStep* step, u32 tile, const clMove& source) const;
    // The family's tableau finder: the tile from its place to the given column.
    using TryColumn = std::function<bool(clMoveStep* step, u32 tile, const clMove& source, u32 column)>;
    // A refused drop: any foundation for one aimed at a foundation, any free cell for one aimed at
    // a free cell, and for one aimed at a tableau place its column, then the column left and the
    // column right of it (columns 0 to columns - 1).
    bool RetryDrop(clMoveStep* step, u32 columns, const TryColumn& tryColumn) const;

private:
    const clSolitaireRules& rules;
    const clFoundationGroups& foundations;
    u32 cellCount;
};
