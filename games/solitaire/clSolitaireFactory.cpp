// The factory of the FreeCell family.
#include "games/solitaire/clSolitaireFactory.h"

#include "games/solitaire/freecell/clFreeCell.h"

#include <memory>

namespace {

std::unique_ptr<clGame> NewFreeCell(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clFreeCell>();
    case 1:
        return std::make_unique<clLongFreeCell>();
    default:
        // Variants 2 to 6 (the Sea Towers games) follow with their own classes.
        return nullptr;
    }
}

} // namespace

clGame* CreateFreeCellGame(u32 variant)
{
    std::unique_ptr<clGame> game = NewFreeCell(variant);
    if (!game || !game->Initialize())
        return nullptr;
    return game.release();
}

clGame* NewFreeCellGame(u32 variant)
{
    return NewFreeCell(variant).release();
}
