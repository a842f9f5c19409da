// The factory table and the one start every factory shares.
#include "shell/clGameFactory.h"

#include "framework/clGame.h"
#include "framework/clGameTable.h"

#include <algorithm>

namespace {

// A function-local static is built on first use, so the table exists even if it is installed
// during static initialisation.
std::vector<clGameFactory>& Table()
{
    static std::vector<clGameFactory> table;
    return table;
}

} // namespace

void SetGameFactories(std::vector<clGameFactory> table)
{
    Table() = std::move(table);
}

const clGameFactory* FindGameFactory(u32 kind)
{
    const auto& table = Table();
    const auto row = std::find_if(table.begin(), table.end(), [kind](const clGameFactory& f) { return f.kind == kind; });
    // The first row of a kind wins. The pointer leads into the table, so it dangles once
    // SetGameFactories installs another.
    return row == table.end() ? nullptr : &*row;
}

std::unique_ptr<clGame> CreateGame(u32 kind, u32 variant)
{
    const clGameFactory* factory = FindGameFactory(kind);
    if (!factory || !factory->create || variant >= factory->variants)
        return nullptr;
    std::unique_ptr<clGame> game;
    try {
        // Owned before Initialize runs, so each failing way out below deletes the game.
        game.reset(factory->create(variant));
        if (!game)
            return nullptr;
        // Thrown only to reach the handler just below, where a refusal ends the same way as an
        // exception from the constructor.
        if (!game->Initialize())
            throw factory->location;
    } catch (...) {
        // The game's own Initialize has shown whatever the player needs to see.
        return nullptr;
    }
    return game;
}

const char* CheckSavedGameRules(const char* game, const char* path, clCheckedFile* checked)
{
    const clGameInfo* entry = FindGameInfo(game);
    // A name the game table does not have also ends in null, the same answer as for an accepted
    // file, so null does not prove that a check ran.
    const clGameFactory* factory = entry ? FindGameFactory(entry->kind) : nullptr;
    return factory && factory->checkSavedGame ? factory->checkSavedGame(game, path, checked) : nullptr;
}
