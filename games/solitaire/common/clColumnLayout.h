// Where the tiles of a fanned column show: face-down tiles pile in short stacks, the face-up run
// spreads one tile a row while the rest still fits, and piles up when it does not. The open entry
// (a stack the player pressed) and the tile below it always end their rows.
#pragma once

#include "library/core/clTypes.h"

#include <span>

struct clColumnLayoutRule {
    u32 rows = 9; // display rows a column has
    u32 levels = 4; // tiles a stack may hold
    bool firstFaceUpAlone = true; // the first face-up tile always ends its row
};

struct clColumnPlace {
    u32 row = 0;
    u32 level = 0;
};

// No entry is open.
constexpr u32 kNoOpenEntry = 0xFFFFFFFF;

// faceDown[i] tells entry i's side, for the column's tiles from entry 0 up to its first gap;
// out[i] receives entry i's place (out must be as long as faceDown).
void LayoutColumn(std::span<const bool> faceDown, u32 openEntry, const clColumnLayoutRule& rule,
    std::span<clColumnPlace> out);
