// The installed hooks of the solitaire games.
#include "games/solitaire/clSolitaireHooks.h"

namespace {

clSolitaireHooks& Hooks()
{
    static clSolitaireHooks hooks;
    return hooks;
}

} // namespace

void SetSolitaireHooks(clSolitaireHooks hooks)
{
    Hooks() = std::move(hooks);
}

const clSolitaireHooks& SolitaireHooks()
{
    return Hooks();
}
