// The move finders of the two free-cell families over their foundations and free cells.
#include "games/solitaire/common/clFreeCellFinders.h"

// Looks for a destination for one tile by writing candidates into the caller's step until IsLegal
// accepts one. A failed search can leave a refused candidate there, so callers must go by the
// return value.
bool clFreeCellFinders::TryPlace(clMoveStep* step, u32 tile, const clMove& source, const clMove& to) const
{
    step->SetMove(tile, &source, &to);
    return rules.IsLegal(*step);
}

bool clFreeCellFinders::FindFoundationMove(clMoveStep* step, u32 tile, const clMove& source) const
{
    return rules.FindGroupedFoundationMove(foundations, step, tile, source);
}

bool clFreeCellFinders::FindCellMove(clMoveStep* step, u32 tile, const clMove& source) const
{
    for (u32 cell = 0; cell < cellCount; ++cell) {
        clMove to;
        to.SetFreeCell(cell);
        if (TryPlace(step, tile, source, to))
            return true;
    }
    return false;
}

bool clFreeCellFinders::RetryDrop(clMoveStep* step, u32 columns, const TryColumn& tryColumn) const
{
    // Tile and source are copied out first, because each attempt overwrites the step they come
    // from.
    const u32 tile = step->index;
    const clMove source = step->from;
    u32 column = 0, row = 0, level = 0;
    switch (step->to.kind) {
    case clMove::kFoundation:
        return FindFoundationMove(step, tile, source);
    case clMove::kCell:
        step->to.GetCell(&column, &row, &level);
        // A drop aimed at column 3 tries 3, 2, then 4. The guards keep column - 1 from wrapping
        // below 0 and the right neighbour within the tableau.
        return tryColumn(step, tile, source, column)
            || (column > 0 && tryColumn(step, tile, source, column - 1))
            || (column + 1 < columns && tryColumn(step, tile, source, column + 1));
    case clMove::kFreeCell:
        return FindCellMove(step, tile, source);
    default:
        return false;
    }
}
