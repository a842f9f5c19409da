// The factory of the FreeCell family.
#include "games/solitaire/clSolitaireFactory.h"

#include "games/solitaire/freecell/clFreeCell.h"

#include <memory>

namespace {

template <class Game> clGame* Start()
{
    auto game = std::make_unique<Game>();
    if (!game->Initialize())
        return nullptr;
    return game.release();
}

} // namespace

clGame* CreateFreeCellGame(u32 variant)
{
    switch (variant) {
    case 0:
        return Start<clFreeCell>();
    case 1:
        return Start<clLongFreeCell>();
    default:
        // Variants 2 to 6 (the Sea Towers games) follow with their own classes.
        return nullptr;
    }
}
