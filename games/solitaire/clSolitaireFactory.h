// The factories the game list calls for the solitaire families' entries.
#pragma once

#include "library/core/clTypes.h"

class clGame;

// Variant 0 is FreeCell and 1 Long FreeCell. Null for a variant not built yet or a game that
// could not start; the caller owns the game and makes it current.
clGame* CreateFreeCellGame(u32 variant);
// The game list's factory row: a new game of the variant, not yet initialised (the list's start
// initialises it); null for a variant not built yet. The caller owns it.
clGame* NewFreeCellGame(u32 variant);

// Variant 0 is Crazy Quilt, 1 Indian Carpet, 2 Japanese Rug and 3 Car Park; as for FreeCell, the
// first starts the game and the second hands it over unstarted.
clGame* CreateCrazyQuiltGame(u32 variant);
clGame* NewCrazyQuiltGame(u32 variant);

// Variants 0-3: Pyramid of Wild Dragons, Pyramid Complete, Continuous Pyramid, Easy Pyramid; as
// the FreeCell pair, started or left unstarted for the game list.
clGame* CreatePyramidGame(u32 variant);
clGame* NewPyramidGame(u32 variant);
