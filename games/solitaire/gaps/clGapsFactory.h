// The factory the game list calls for the Gaps family's entries.
#pragma once

#include "library/core/clTypes.h"

class clGame;

// Variants 0 to 6: RudUdize Gaps, RudUdize Montana, Simple Gaps, Valet Parking, Free Parking,
// Slide Gaps and Compulsive Gaps. Null for another variant or a game that could not start; the
// caller owns the game and makes it current.
clGame* CreateGapsGame(u32 variant);
// The game list's factory row: a new game of the variant, not yet initialised (the list's start
// initialises it); null for another variant. The caller owns it.
clGame* NewGapsGame(u32 variant);
