// The puzzle factories: a game that does not initialise is discarded here.
#include "games/puzzle/clPuzzleFactory.h"

#include "games/puzzle/fourrivers/clFourRivers.h"
#include "games/puzzle/pelmanism/clPelmanism.h"
#include "games/puzzle/stones/clStones.h"
#include "games/puzzle/wall/clWall.h"
#include "games/puzzle/wallpairs/clWallPairs.h"
#include "games/puzzle/waterfall/clWaterfall.h"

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

std::unique_ptr<clPuzzle> NewWall(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clWall>();
    case 1:
        return std::make_unique<clHardWall>();
    case 2:
        return std::make_unique<clEasyWall>();
    case 3:
        return std::make_unique<clWaterfall>();
    case 4:
        return std::make_unique<clCumberland>();
    case 5:
        return std::make_unique<clWallPairs>();
    default:
        return nullptr;
    }
}

std::unique_ptr<clPelmanism> NewPelmanism(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clPelmanism>();
    case 1:
        return std::make_unique<clBigPelmanism>();
    case 2:
        return std::make_unique<clSmallPelmanism>();
    case 3:
        return std::make_unique<clPelmanismPairs>();
    default:
        return nullptr;
    }
}

std::unique_ptr<clStones> NewStones(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clStones>();
    case 1:
        return std::make_unique<clLooseStones>();
    case 2:
        return std::make_unique<clFreeStones>();
    case 3:
        return std::make_unique<clThrowingStones>();
    case 4:
        return std::make_unique<clSmallStones>();
    case 5:
        return std::make_unique<clTinyPebbles>();
    default:
        return nullptr;
    }
}

template <class Game> bool Hand(std::unique_ptr<Game> created, clGame** game)
{
    if (!game)
        return false;
    *game = nullptr;
    if (!created || !created->Initialize())
        return false;
    *game = created.release();
    return true;
}

} // namespace

bool CreateFourRiversGame(u32 variant, clGame** game)
{
    return Hand(NewFourRivers(variant), game);
}

bool CreateWallGame(u32 variant, clGame** game)
{
    return Hand(NewWall(variant), game);
}

bool CreatePelmanismGame(u32 variant, clGame** game)
{
    return Hand(NewPelmanism(variant), game);
}

bool CreateStonesGame(u32 variant, clGame** game)
{
    return Hand(NewStones(variant), game);
}

clGame* NewFourRiversGame(u32 variant)
{
    return NewFourRivers(variant).release();
}

clGame* NewWallGame(u32 variant)
{
    return NewWall(variant).release();
}

clGame* NewPelmanismGame(u32 variant)
{
    return NewPelmanism(variant).release();
}

clGame* NewStonesGame(u32 variant)
{
    return NewStones(variant).release();
}
