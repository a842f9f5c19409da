// The Waterfall games: the Wall in two or three layers, drawn with the tile set's level offset;
// groups reach through the layers, and the tiles of emptied cells drop from above before they fall.
#pragma once

#include "games/puzzle/wall/clWall.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"

// Waterfall and Cumberland are this class on a row of kWaterfallVariants.
class clWaterfall : public clWall {
public:
    explicit clWaterfall(const clWallVariant& variant);
};
