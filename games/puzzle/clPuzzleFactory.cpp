// The puzzle factories: a game that does not initialise is discarded here.
#include "games/puzzle/clPuzzleFactory.h"

#include "games/puzzle/fourrivers/clFourRivers.h"
#include "games/puzzle/pelmanism/clPelmanism.h"
#include "games/puzzle/stones/clStones.h"
#include "games/puzzle/wall/clWall.h"
#include "games/puzzle/wallpairs/clWallPairs.h"
#include "games/puzzle/waterfall/clWaterfall.h"

#include <memory>
#include <span>

namespace {

template <class Game> std::unique_ptr<clPuzzle> Make()
{
    return std::make_unique<Game>();
}

using Maker = std::unique_ptr<clPuzzle> (*)();

// Each family's games in variant order: a new variant is one entry here and its row in the game
// table (framework/clGameTable.cpp), with its help page.
constexpr Maker kFourRivers[] = { Make<clFourRivers>, Make<clShisenSho>, Make<clTwoRivers>, Make<clFourSquare>,
    Make<clRiverDeep>, Make<clThreeDeep>, Make<clFourDeep> };
constexpr Maker kWall[] = { Make<clWall>, Make<clHardWall>, Make<clEasyWall>, Make<clWaterfall>,
    Make<clCumberland>, Make<clWallPairs> };
constexpr Maker kPelmanism[]
    = { Make<clPelmanism>, Make<clBigPelmanism>, Make<clSmallPelmanism>, Make<clPelmanismPairs> };
constexpr Maker kStones[] = { Make<clStones>, Make<clLooseStones>, Make<clFreeStones>, Make<clThrowingStones>,
    Make<clSmallStones>, Make<clTinyPebbles> };

std::span<const Maker> Makers(u32 kind)
{
    switch (kind) {
    case kFourRiversKind:
        return kFourRivers;
    case kWallKind:
        return kWall;
    case kPelmanismKind:
        return kPelmanism;
    case kStonesKind:
        return kStones;
    default:
        return {};
    }
}

std::unique_ptr<clPuzzle> NewVariant(u32 kind, u32 variant)
{
    const std::span<const Maker> makers = Makers(kind);
    return variant < makers.size() ? makers[variant]() : nullptr;
}

bool Hand(std::unique_ptr<clPuzzle> created, clGame** game)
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

u32 PuzzleVariantCount(u32 kind)
{
    return u32(Makers(kind).size());
}

bool CreateFourRiversGame(u32 variant, clGame** game)
{
    return Hand(NewVariant(kFourRiversKind, variant), game);
}

bool CreateWallGame(u32 variant, clGame** game)
{
    return Hand(NewVariant(kWallKind, variant), game);
}

bool CreatePelmanismGame(u32 variant, clGame** game)
{
    return Hand(NewVariant(kPelmanismKind, variant), game);
}

bool CreateStonesGame(u32 variant, clGame** game)
{
    return Hand(NewVariant(kStonesKind, variant), game);
}

clGame* NewFourRiversGame(u32 variant)
{
    return NewVariant(kFourRiversKind, variant).release();
}

clGame* NewWallGame(u32 variant)
{
    return NewVariant(kWallKind, variant).release();
}

clGame* NewPelmanismGame(u32 variant)
{
    return NewVariant(kPelmanismKind, variant).release();
}

clGame* NewStonesGame(u32 variant)
{
    return NewVariant(kStonesKind, variant).release();
}
