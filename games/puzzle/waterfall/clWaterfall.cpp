// The Waterfall games on the puzzle base: a Wall of more levels, whose play works through them.
#include "games/puzzle/waterfall/clWaterfall.h"

clWaterfall::clWaterfall(const clWallVariant& variant)
    : clWall(std::make_unique<clWaterfallBoard>(variant))
{
}
