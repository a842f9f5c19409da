// The Waterfall games on the puzzle base; the shared Wall-type play does the work in layers.
#include "games/puzzle/waterfall/clWaterfall.h"

clWaterfall::clWaterfall(u32 variant)
    : board(kWaterfallVariants[variant < kWaterfallVariantCount ? variant : 0])
    , play(*this, board)
{
    const clWallVariant& v = *board.variant;
    name = v.name;
    key = v.key;
    boardWidth = v.columns;
    boardHeight = v.rows;
    boardDepth = v.levels;
    tileCount = board.tileCount;
}

bool clWaterfall::Initialize()
{
    clWallPlay::SetTints();
    return clPuzzle::Initialize();
}
