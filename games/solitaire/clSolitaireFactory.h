// The factories the game list calls for the solitaire families' entries. Which class each
// variant is comes from the solitaire table's rows (clSolitaireRulesTable.cpp).
#pragma once

#include "library/core/clTypes.h"

class clGame;

// FreeCell kind: 0 FreeCell, 1 Long FreeCell, 2 Sea Towers, 3 Sea Breeze, 4 Sea Winds, 5 Sea
// Level, 6 Sea Cell. Null for another variant or a game that could not start; the caller owns
// the game and makes it current.
clGame* CreateFreeCellGame(u32 variant);
// The game list's factory row: a new game of the variant, not yet initialised (the list's start
// initialises it); null for another variant. The caller owns it.
clGame* NewFreeCellGame(u32 variant);

// Variants 0 to 6 are "RudUdize Klondike", Strict, Deal Three, Gold Rush, Long, Loose and Free
// Klondike, as CreateFreeCellGame and NewFreeCellGame.
clGame* CreateKlondikeGame(u32 variant);
clGame* NewKlondikeGame(u32 variant);
// Variant 0 is Crazy Quilt, 1 Indian Carpet, 2 Japanese Rug and 3 Car Park; as for FreeCell, the
// first starts the game and the second hands it over unstarted.
clGame* CreateCrazyQuiltGame(u32 variant);
clGame* NewCrazyQuiltGame(u32 variant);
// Spider kind: 0 RudUdize Spider, 1 Short Spider, 2 Long Spider; as the FreeCell pair.
clGame* CreateSpiderGame(u32 variant);
clGame* NewSpiderGame(u32 variant);

// Variants 0 to 6: RudUdize Gaps, RudUdize Montana, Simple Gaps, Valet Parking, Free Parking,
// Slide Gaps and Compulsive Gaps; as the FreeCell pair.
clGame* CreateGapsGame(u32 variant);
clGame* NewGapsGame(u32 variant);

// Variants 0-3: Pyramid of Wild Dragons, Pyramid Complete, Continuous Pyramid, Easy Pyramid; as
// the FreeCell pair, started or left unstarted for the game list.
clGame* CreatePyramidGame(u32 variant);
clGame* NewPyramidGame(u32 variant);
