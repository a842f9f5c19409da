// The fake display of the solitaire game tests and where a tile stands on it.
#pragma once

#include "FakeDisplay.h"

#include "framework/clTilePiece.h"
#include "framework/clTileView.h"

#include <gtest/gtest.h>

namespace solitairetest {

// The centre of the rectangle a tile has (or would have) at a board position.
inline clPoint CentreAt(const clTileView& view, double column, double row, double layer)
{
    clTilePiece scratch;
    scratch.present = true;
    scratch.SetPosition(column, row, layer);
    clRect rect;
    EXPECT_TRUE(view.TileRect(scratch, &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

} // namespace solitairetest
