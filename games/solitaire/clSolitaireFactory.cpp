// The factories of the solitaire families.
#include "games/solitaire/clSolitaireFactory.h"

#include "games/solitaire/crazyquilt/clCrazyQuilt.h"
#include "games/solitaire/freecell/clFreeCell.h"
#include "games/solitaire/klondike/clKlondike.h"
#include "games/solitaire/pyramid/clPyramid.h"
#include "games/solitaire/seatowers/clSeaTowers.h"
#include "games/solitaire/spider/clSpider.h"

#include <memory>

namespace {

std::unique_ptr<clGame> NewFreeCell(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clFreeCell>();
    case 1:
        return std::make_unique<clLongFreeCell>();
    case 2:
        return std::make_unique<clSeaTowers>();
    case 3:
        return std::make_unique<clSeaBreeze>();
    case 4:
        return std::make_unique<clSeaWinds>();
    case 5:
        return std::make_unique<clSeaLevel>();
    case 6:
        return std::make_unique<clSeaCell>();
    default:
        return nullptr;
    }
}

std::unique_ptr<clGame> NewKlondike(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clKlondike>();
    case 1:
        return std::make_unique<clStrictKlondike>();
    case 2:
        return std::make_unique<clKlondikeDealThree>();
    case 3:
        return std::make_unique<clKlondikeGoldRush>();
    case 4:
        return std::make_unique<clLongKlondike>();
    case 5:
        return std::make_unique<clLooseKlondike>();
    case 6:
        return std::make_unique<clFreeKlondike>();
    default:
        return nullptr;
    }
}

std::unique_ptr<clGame> NewCrazyQuilt(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clCrazyQuilt>();
    case 1:
        return std::make_unique<clIndianCarpet>();
    case 2:
        return std::make_unique<clJapaneseRug>();
    case 3:
        return std::make_unique<clCarPark>();
    default:
        return nullptr;
    }
}

std::unique_ptr<clGame> NewSpider(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clSpider>();
    case 1:
        return std::make_unique<clShortSpider>();
    case 2:
        return std::make_unique<clLongSpider>();
    default:
        return nullptr;
    }
}

std::unique_ptr<clGame> NewPyramid(u32 variant)
{
    switch (variant) {
    case 0:
        return std::make_unique<clPyramid>();
    case 1:
        return std::make_unique<clPyramidComplete>();
    case 2:
        return std::make_unique<clContinuousPyramid>();
    case 3:
        return std::make_unique<clEasyPyramid>();
    default:
        return nullptr;
    }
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
    return Started(NewFreeCell(variant));
}

clGame* NewFreeCellGame(u32 variant)
{
    return NewFreeCell(variant).release();
}

clGame* CreateKlondikeGame(u32 variant)
{
    return Started(NewKlondike(variant));
}

clGame* NewKlondikeGame(u32 variant)
{
    return NewKlondike(variant).release();
}

clGame* CreateCrazyQuiltGame(u32 variant)
{
    return Started(NewCrazyQuilt(variant));
}

clGame* NewCrazyQuiltGame(u32 variant)
{
    return NewCrazyQuilt(variant).release();
}

clGame* CreateSpiderGame(u32 variant)
{
    return Started(NewSpider(variant));
}

clGame* NewSpiderGame(u32 variant)
{
    return NewSpider(variant).release();
}

clGame* CreatePyramidGame(u32 variant)
{
    return Started(NewPyramid(variant));
}

clGame* NewPyramidGame(u32 variant)
{
    return NewPyramid(variant).release();
}
