// The two layered games of the Wall type.
#include "games/puzzle/waterfall/clWaterfallBoard.h"

const clWallVariant kWaterfallVariants[kWaterfallVariantCount] = {
    { "Waterfall", "waterfall", 12, 8, 2, 4 },
    { "Cumberland", "cumberland", 12, 8, 3, 4 },
};
