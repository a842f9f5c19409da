// The explicit table of the solitaire games whose rules stand alone: each row makes one game's
// rules. A family adds its games here, one row each.
#pragma once

#include "games/solitaire/common/clSolitaireRules.h"

#include <memory>
#include <span>

struct clSolitaireRulesEntry {
    const clSolitaireInfo* info;
    std::unique_ptr<clSolitaireRules> (*make)();
};

std::span<const clSolitaireRulesEntry> SolitaireRulesTable();

// By the game key, or by the game name without regard to case (the name saved games hold); null
// when no row matches.
const clSolitaireRulesEntry* FindSolitaireRules(const char* keyOrName);
