// The Waterfall games on the puzzle base: a Wall of more levels, whose play works through them.
#include "games/puzzle/waterfall/clWaterfall.h"

clWaterfall::clWaterfall(u32 variant)
    : clWall(std::make_unique<clWaterfallBoard>(
        kWaterfallVariants[variant < kWaterfallVariantCount ? variant : 0]))
{
}
