// The puzzle games in the dump tool: the position of a deal, or the position a saved game's steps
// leave once the game's own rules have checked them.
#pragma once

#include "library/core/clTypes.h"

#include <string>

// False when the name (as the game list names it) is no puzzle game.
bool DumpPuzzleDeal(const char* name, u32 deal, std::string* text);

// False when the file names no puzzle game (or cannot be read at all). Otherwise the
// status is 0 with the position in the text, or 1 with the reason.
bool ReplayPuzzleFile(const char* path, int* status, std::string* text);
