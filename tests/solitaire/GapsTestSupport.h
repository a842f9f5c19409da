// Where the mouse goes on a Gaps play field in the tests.
#pragma once

#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "games/solitaire/gaps/clGaps.h"

#include <gtest/gtest.h>

namespace solitairetest {

// The centre of the rectangle a tile has (or would have) in a cell.
inline clPoint CellCentre(clGaps& game, u32 column, u32 row)
{
    clTilePiece scratch;
    scratch.present = true;
    game.CellPosition(&scratch, column, row);
    clRect rect;
    EXPECT_TRUE(game.tileView->TileRect(scratch, &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

} // namespace solitairetest
