// The Waterfall games: the Wall in two or three layers, drawn with the tile set's level offset;
// groups reach through the layers, and the tiles of emptied cells drop from above before they fall.
#pragma once

#include "games/puzzle/wall/clWall.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"

class clWaterfall : public clWall {
public:
    clWaterfall()
        : clWaterfall(0)
    {
    }

protected:
    explicit clWaterfall(u32 variant);
};

class clCumberland : public clWaterfall {
public:
    clCumberland()
        : clWaterfall(1)
    {
    }
};
