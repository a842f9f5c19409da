// The factory the game list calls for the FreeCell family's entries.
#pragma once

#include "library/core/clTypes.h"

class clGame;

// Variant 0 is FreeCell and 1 Long FreeCell. Null for a variant not built yet or a game that
// could not start; the caller owns the game and makes it current.
clGame* CreateFreeCellGame(u32 variant);
