// The deals of the grid puzzle games as the position dumps of their rules, for golden files and
// for scripts that play a deal as a player who knows it would.
#pragma once

#include "library/core/clTypes.h"

#include <string>

// The dump of the deal when the name is a puzzle game's (as the game list names it); false for
// every other name. Stones deals use the full tile set (42 faces).
bool DumpPuzzleDeal(const char* name, u32 deal, std::string* text);
