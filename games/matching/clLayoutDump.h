// A board as text: a line "# name number winnable", then "id face column row level" for every
// present tile. Golden deals and bug reports use it.
#pragma once

#include "library/core/clTypes.h"

#include <string>

class clLayout;

std::string DumpBoard(const clLayout& board, const char* name, u32 number, bool winnable);
