// The factory table: which class a game-table entry's kind and variant make. The game classes
// live above the shell, so the games layer installs the table at start-up (and the preview
// generator and tests install their own).
#pragma once

#include "library/core/clTypes.h"

#include <memory>
#include <vector>

class clGame;

struct clGameFactory {
    u32 kind;
    u32 variants; // variants 0 .. variants - 1
    // A new game that has not been initialised; null when the class is not there yet. May throw.
    clGame* (*create)(u32 variant);
    // Thrown (and caught) when the new game's Initialize answers false.
    const char* location;
};

void SetGameFactories(std::vector<clGameFactory> table);
const clGameFactory* FindGameFactory(u32 kind);

// Creates and initialises the game of the kind and variant. A variant outside the row, a
// missing row, a failed or throwing construction and a failing Initialize all answer null,
// with the object (if any) deleted.
std::unique_ptr<clGame> CreateGame(u32 kind, u32 variant);
