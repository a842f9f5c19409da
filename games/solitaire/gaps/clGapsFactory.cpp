// The factory of the Gaps family.
#include "games/solitaire/gaps/clGapsFactory.h"

#include "games/solitaire/gaps/clGaps.h"

#include <memory>

namespace {

// Maps a variant number to a new game held by a unique_ptr, which both public functions build on:
// one also initialises the game and lets the pointer delete it on failure.
std::unique_ptr<clGame> NewGaps(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clGaps>();
    case 1:
        return std::make_unique<clMontana>();
    case 2:
        return std::make_unique<clSimpleGaps>();
    case 3:
        return std::make_unique<clValetParking>();
    case 4:
        return std::make_unique<clFreeParking>();
    case 5:
        return std::make_unique<clSlideGaps>();
    case 6:
        return std::make_unique<clCompulsiveGaps>();
    default:
        return nullptr;
    }
}

} // namespace

clGame* CreateGapsGame(u32 variant)
{
    std::unique_ptr<clGame> game = NewGaps(variant);
    if (!game || !game->Initialize())
        return nullptr;
    return game.release();
}

clGame* NewGapsGame(u32 variant)
{
    // An unknown variant gives an empty pointer, and release then returns null.
    return NewGaps(variant).release();
}
