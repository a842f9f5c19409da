// The Waterfall games are the Wall in layers: the Wall board's grid functions take the level count,
// so a Waterfall position is a Wall board of two or three levels. Its deal draws the same numbers
// in the same order as a one-level wall of as many tiles.
#pragma once

#include "games/puzzle/wall/clWallBoard.h"

using clWaterfallBoard = clWallBoard;

// Waterfall (variant 3 of the Wall type) and Cumberland (variant 4), in table order.
constexpr u32 kWaterfallVariantCount = 2;
extern const clWallVariant kWaterfallVariants[kWaterfallVariantCount];
