// A small depth-first search for a won step list of a deal, over a family's listed moves, with
// the automatic moves played after each move as AutoPlay would.
#pragma once

#include "library/core/clTypes.h"

class clMoveList;
class clSolitaireRules;

struct clSolveLimits {
    u32 nodes = 500000;
    u32 depth = 2000;
};

// Deals the number and searches; on success `moves` holds the steps, cursor at the end.
bool SolveDeal(clSolitaireRules& rules, u32 number, clMoveList& moves, const clSolveLimits& limits);
