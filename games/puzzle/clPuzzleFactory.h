// The factories the game list calls to create a grid puzzle game of a family.
#pragma once

#include "library/core/clTypes.h"

class clGame;

constexpr u32 kWallKind = 10;
constexpr u32 kPelmanismKind = 11;
constexpr u32 kFourRiversKind = 12;
constexpr u32 kStonesKind = 13;

// How many games a puzzle kind has: its variants are 0 to the count less one.
u32 PuzzleVariantCount(u32 kind);

// Creates and initialises the game of the game table's row of the kind and variant into *game;
// false with *game null for a variant the table does not have, a row whose name no family plays,
// or a game that fails to initialise. The Four Rivers type: Four Rivers, Shisen-Sho, Two Rivers,
// Four Square, River Deep, Three Deep and Four Deep.
bool CreateFourRiversGame(u32 variant, clGame** game);

// The same for the Wall type: Great Wall, Hard Wall, Easy Wall, Waterfall, Cumberland and Wall Pairs.
bool CreateWallGame(u32 variant, clGame** game);

// Pelmanism, Big Pelmanism, Small Pelmanism and Pelmanism Pairs.
bool CreatePelmanismGame(u32 variant, clGame** game);

// RudUdize Stones, Loose Stones, Free Stones, Throwing Stones, Small Stones and Tiny Pebbles.
bool CreateStonesGame(u32 variant, clGame** game);

// The game list's factory rows: a new game of the variant, not yet initialised (the list's start
// initialises it); null for an unknown variant. The caller owns it.
clGame* NewFourRiversGame(u32 variant);
clGame* NewWallGame(u32 variant);
clGame* NewPelmanismGame(u32 variant);
clGame* NewStonesGame(u32 variant);
