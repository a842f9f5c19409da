// The fixed description of one solitaire game.
#pragma once

#include "library/core/clTypes.h"

struct clSolitaireInfo {
    const char* name = nullptr; // display name; also names the game in saved files
    const char* key = nullptr; // autosave, results logs and help topic
    u32 tileCount = 0; // a score of this many is a victory
    u32 columns = 0; // board extent in tile units
    u32 rows = 0;
    u32 levels = 0;
    u32 displayFlag = 0;
};
