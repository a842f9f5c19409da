// The Waterfall games are the Wall in layers: the Wall board's grid functions take the level count,
// so a Waterfall position is a Wall board of two or three levels. Its deal draws the same numbers
// in the same order as a one-level wall of as many tiles.
#pragma once

#include "games/puzzle/wall/clWallBoard.h"

#include <iterator>

using clWaterfallBoard = clWallBoard;

inline constexpr clWallVariant kWaterfallVariants[] = {
    { .name = "Waterfall", .key = "waterfall", .columns = 12, .rows = 8, .levels = 2, .faceCount = 4 },
    { .name = "Cumberland", .key = "cumberland", .columns = 12, .rows = 8, .levels = 3, .faceCount = 4 },
};
constexpr u32 kWaterfallVariantCount = u32(std::size(kWaterfallVariants));
