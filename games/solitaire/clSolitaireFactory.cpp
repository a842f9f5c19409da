// The factories of the solitaire families: each starts the game of the solitaire table's row
// for its kind and the variant.
#include "games/solitaire/clSolitaireFactory.h"

#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "games/solitaire/clSolitaireRulesTable.h"

#include <memory>

namespace {

std::unique_ptr<clGame> NewOfKind(u32 kind, u32 variant)
{
    const clSolitaireRulesEntry* row = FindSolitaireGame(kind, variant);
    return row ? row->game() : nullptr;
}

clGame* Started(std::unique_ptr<clGame> game)
{
    if (!game || !game->Initialize())
        return nullptr;
    return game.release();
}

} // namespace

clGame* CreateFreeCellGame(u32 variant)
{
    return Started(NewOfKind(kKindFreeCell, variant));
}

clGame* NewFreeCellGame(u32 variant)
{
    return NewOfKind(kKindFreeCell, variant).release();
}

clGame* CreateKlondikeGame(u32 variant)
{
    return Started(NewOfKind(kKindKlondike, variant));
}

clGame* NewKlondikeGame(u32 variant)
{
    return NewOfKind(kKindKlondike, variant).release();
}

clGame* CreateCrazyQuiltGame(u32 variant)
{
    return Started(NewOfKind(kKindCrazyQuilt, variant));
}

clGame* NewCrazyQuiltGame(u32 variant)
{
    return NewOfKind(kKindCrazyQuilt, variant).release();
}

clGame* CreateSpiderGame(u32 variant)
{
    return Started(NewOfKind(kKindSpider, variant));
}

clGame* NewSpiderGame(u32 variant)
{
    return NewOfKind(kKindSpider, variant).release();
}

clGame* CreateGapsGame(u32 variant)
{
    return Started(NewOfKind(kKindGaps, variant));
}

clGame* NewGapsGame(u32 variant)
{
    return NewOfKind(kKindGaps, variant).release();
}

clGame* CreatePyramidGame(u32 variant)
{
    return Started(NewOfKind(kKindPyramid, variant));
}

clGame* NewPyramidGame(u32 variant)
{
    return NewOfKind(kKindPyramid, variant).release();
}
