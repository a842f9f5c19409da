// The factory table: which class a game-table entry's kind and variant make. The game classes
// live above the shell, so the games layer installs the table at start-up (and the preview
// generator and tests install their own).
#pragma once

#include "library/core/clTypes.h"

#include <memory>
#include <vector>

class clCheckedFile;
class clGame;

struct clGameFactory {
    u32 kind;
    u32 variants; // variants 0 .. variants - 1
    // A new game that has not been initialised; null when the class is not there yet. May throw.
    clGame* (*create)(u32 variant);
    // Thrown (and caught) when the new game's Initialize answers false.
    const char* location;
    // Reads a saved game of the named game of this kind by that game's own rules, holding nothing
    // of the game in play: null when the game would take it, else the sentence that says why
    // not. Without one the game alone judges its files, once it has started. A file it takes is
    // kept in *checked (when given): its steps and the board they played, for the game's start.
    const char* (*checkSavedGame)(const char* game, const char* path, clCheckedFile* checked) = nullptr;
};

void SetGameFactories(std::vector<clGameFactory> table);
const clGameFactory* FindGameFactory(u32 kind);

// Creates and initialises the game of the kind and variant. A variant outside the row, a
// missing row, a failed or throwing construction and a failing Initialize all answer null,
// with the object (if any) deleted.
std::unique_ptr<clGame> CreateGame(u32 kind, u32 variant);

// Why the game of that name (as the game table names it) would refuse the saved game; null when
// it would take it, and for a game whose row has no check. A file it takes is kept in *checked
// (when given) for the game's own reading.
const char* CheckSavedGameRules(const char* game, const char* path, clCheckedFile* checked = nullptr);
