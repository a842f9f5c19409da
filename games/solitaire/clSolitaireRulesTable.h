// The one table of the solitaire games: a row per game says which kind and variant of the game
// table it is, its name and key (the info), how its rules are made and which class plays it.
// The factories start games from these rows; a test holds them against the game table.
#pragma once

#include "games/solitaire/common/clSolitaireRules.h"

#include <memory>
#include <span>

class clGame;

struct clSolitaireRulesEntry {
    u32 kind; // the game table's kind (kKindKlondike...) and the variant within it
    u32 variant;
    const clSolitaireInfo* info;
    std::unique_ptr<clSolitaireRules> (*make)();
    std::unique_ptr<clGame> (*game)(); // not yet initialised
};

std::span<const clSolitaireRulesEntry> SolitaireRulesTable();

// A row's class maker, made for every row's class with the factories (clSolitaireFactory.cpp),
// which start the games. The rows refer to it weakly, so that a program of the rules alone (the
// fuzzers, tilvora_solitaire) does not link every game class with the table; in such a program a
// row's `game` is null.
template <class Game> [[gnu::weak]] std::unique_ptr<clGame> MakeSolitaireGame();

// By the game key, or by the game name without regard to case (the name saved games hold); null
// when no row matches.
const clSolitaireRulesEntry* FindSolitaireRules(const char* keyOrName);
// The row of the game table's kind and variant; null when no row is that game.
const clSolitaireRulesEntry* FindSolitaireGame(u32 kind, u32 variant);
// How many variants the kind has: its rows are variants 0 to the count - 1.
u32 SolitaireVariantCount(u32 kind);
