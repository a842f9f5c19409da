// The Waterfall games on the puzzle base; the shared Wall-type play does the work in layers.
#include "games/puzzle/waterfall/clWaterfall.h"

clWaterfall::clWaterfall(u32 variant)
    : board(kWaterfallVariants[variant < kWaterfallVariantCount ? variant : 0])
    , play(*this, board)
{
}

bool clWaterfall::Initialize()
{
    clWallPlay::SetTints();
    return clPuzzle::Initialize();
}
