// Which tile may follow which down a column: the order the card-solitaire families build in,
// wind, 9, 8, ..., 1, dragon, with a flower or season above the wind where a family has them.
#pragma once

#include "library/core/clTypes.h"

struct clSuccession {
    enum class Suits : u8 { kOther, kSame, kAny };

    // A suit tile of rank r takes a suit tile of rank r - 1 of this suit relation.
    Suits suits = Suits::kOther;
    bool flowerTakesWind = false;
    bool seasonTakesWind = false;

    // May the tile `lower` lie directly after `upper`? A dragon ends every run.
    bool Follows(u32 upper, u32 lower) const;
};
