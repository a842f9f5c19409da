// The puzzle factories: a game that does not initialise is discarded here.
#include "games/puzzle/clPuzzleFactory.h"

#include "framework/clGameTable.h"
#include "games/puzzle/fourrivers/clFourRivers.h"
#include "games/puzzle/pelmanism/clPelmanism.h"
#include "games/puzzle/stones/clStones.h"
#include "games/puzzle/wall/clWall.h"
#include "games/puzzle/wallpairs/clWallPairs.h"
#include "games/puzzle/waterfall/clWaterfall.h"

#include <cstring>
#include <iterator>
#include <memory>

namespace {

// The game of the name on a row of the variants, or null when no row has that name.
template <class Game, const auto& variants> std::unique_ptr<clPuzzle> MakeNamed(const char* name)
{
    for (const auto& variant : variants) {
        if (std::strcmp(variant.name, name) == 0)
            return std::make_unique<Game>(variant);
    }
    return nullptr;
}

// The rows of one game class. A variant is one row of its family's table: its number comes from
// the game table's row of the same name, so nothing here follows the order of either table.
struct clPuzzleFamily {
    u32 kind;
    u32 games;
    std::unique_ptr<clPuzzle> (*make)(const char* name);
};

template <class Game, const auto& variants> constexpr clPuzzleFamily Family(u32 kind)
{
    return { kind, u32(std::size(variants)), MakeNamed<Game, variants> };
}

constexpr clPuzzleFamily kFamilies[] = {
    Family<clFourRivers, kRiversVariants>(kFourRiversKind),
    Family<clWall, kWallVariants>(kWallKind),
    Family<clWaterfall, kWaterfallVariants>(kWallKind),
    Family<clWallPairs, kWallPairsVariants>(kWallKind),
    Family<clPelmanism, kPelmanismVariants>(kPelmanismKind),
    Family<clStones, kStonesVariants>(kStonesKind),
};

// Null for a variant the game table does not have, or one whose name no family plays: a bad
// variant is never turned into another game.
std::unique_ptr<clPuzzle> NewVariant(u32 kind, u32 variant)
{
    const clGameDef* def = FindGameDef(kind, variant);
    if (!def)
        return nullptr;
    for (const clPuzzleFamily& family : kFamilies) {
        if (family.kind != kind)
            continue;
        if (std::unique_ptr<clPuzzle> game = family.make(def->name))
            return game;
    }
    return nullptr;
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
    u32 count = 0;
    for (const clPuzzleFamily& family : kFamilies)
        count += family.kind == kind ? family.games : 0;
    return count;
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
