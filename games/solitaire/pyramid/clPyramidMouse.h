// Where the mouse is on the Pyramid play field, over the position and the rectangle a tile has at
// each place: the tile under a press and the place a drop aims at. The game class hands in the
// rectangles from its tile view.
#pragma once

#include "games/solitaire/common/clMouseCycle.h"
#include "games/solitaire/pyramid/clPyramidRules.h"
#include "library/core/clGeometry.h"

#include <functional>

class clPyramidMouse {
public:
    // The face rectangle, in play-field pixels, of a tile standing at the place.
    using PlaceRect = std::function<bool(const clMove& place, clRect* rect)>;

    clPyramidMouse(const clPyramidRules& rules, PlaceRect placeRect);

    // The first tile whose rectangle, shrunk by 2 pixels, holds the point: the pyramid from level
    // 4 down, columns and rows from 8 down; then the hand, then the stock's top.
    u16 HitTest(const clPoint& point, clMove* place) const;
    // The pyramid place a drop aims at (the first empty level of the column hit), else a hand
    // place; false beside them all.
    bool FindDropTarget(const clPoint& point, clMove* place) const;

    // Tested with the whole rectangle a tile would have there.
    bool IsOnPyramidPlace(const clPoint& point, u32 column, u32 row, u32 level) const;
    bool IsOnHandPlace(const clPoint& point, u32 place) const;

private:
    bool IsIn(const clPoint& point, const clMove& place, i32 inset) const;

    const clPyramidRules& rules;
    PlaceRect placeRect;
};

// The family's part of the mouse cycle: only hand tiles are picked; the drop retry and the click
// placement are the rules'. The rules must outlive the hooks.
clMouseHooks PyramidMouseHooks(const clPyramidRules& rules);
