// The puzzle factories: a game that does not initialise is discarded here.
#include "games/puzzle/clPuzzleFactory.h"

#include "games/puzzle/fourrivers/clFourRivers.h"

#include <memory>

namespace {

std::unique_ptr<clFourRivers> NewFourRivers(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clFourRivers>();
    case 1:
        return std::make_unique<clShisenSho>();
    case 2:
        return std::make_unique<clTwoRivers>();
    case 3:
        return std::make_unique<clFourSquare>();
    case 4:
        return std::make_unique<clRiverDeep>();
    case 5:
        return std::make_unique<clThreeDeep>();
    case 6:
        return std::make_unique<clFourDeep>();
    default:
        return nullptr;
    }
}

} // namespace

bool CreateFourRiversGame(u32 variant, clGame** game)
{
    if (!game)
        return false;
    *game = nullptr;
    std::unique_ptr<clFourRivers> created = NewFourRivers(variant);
    if (!created || !created->Initialize())
        return false;
    *game = created.release();
    return true;
}
