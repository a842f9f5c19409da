// The factories of the solitaire families: each starts the game of the solitaire table's row
// for its kind and the variant.
#include "games/solitaire/clSolitaireFactory.h"

#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/crazyquilt/clCrazyQuilt.h"
#include "games/solitaire/freecell/clFreeCell.h"
#include "games/solitaire/gaps/clGaps.h"
#include "games/solitaire/klondike/clKlondike.h"
#include "games/solitaire/pyramid/clPyramid.h"
#include "games/solitaire/seatowers/clSeaTowers.h"
#include "games/solitaire/spider/clSpider.h"

#include <memory>

// Turns a kind and a variant into a game object through the solitaire table: each kind has a pair
// of functions that find the row, call its class maker and hand the caller a raw pointer it owns.
// The Create function of a pair also runs Initialize and answers null when that fails; the New
// function leaves Initialize to its caller. The makers are instantiated explicitly below, because
// the table's header declares this template without a body and its rows can only link to instances
// made here.
template <class Game> std::unique_ptr<clGame> MakeSolitaireGame()
{
    return std::make_unique<Game>();
}

// The class of every row; a row whose class is missing here has no maker, and the table test
// finds it.
template std::unique_ptr<clGame> MakeSolitaireGame<clFreeCell>();
template std::unique_ptr<clGame> MakeSolitaireGame<clLongFreeCell>();
template std::unique_ptr<clGame> MakeSolitaireGame<clKlondike>();
template std::unique_ptr<clGame> MakeSolitaireGame<clStrictKlondike>();
template std::unique_ptr<clGame> MakeSolitaireGame<clKlondikeDealThree>();
template std::unique_ptr<clGame> MakeSolitaireGame<clKlondikeGoldRush>();
template std::unique_ptr<clGame> MakeSolitaireGame<clLongKlondike>();
template std::unique_ptr<clGame> MakeSolitaireGame<clLooseKlondike>();
template std::unique_ptr<clGame> MakeSolitaireGame<clFreeKlondike>();
template std::unique_ptr<clGame> MakeSolitaireGame<clSeaTowers>();
template std::unique_ptr<clGame> MakeSolitaireGame<clSeaBreeze>();
template std::unique_ptr<clGame> MakeSolitaireGame<clSeaWinds>();
template std::unique_ptr<clGame> MakeSolitaireGame<clSeaLevel>();
template std::unique_ptr<clGame> MakeSolitaireGame<clSeaCell>();
template std::unique_ptr<clGame> MakeSolitaireGame<clSpider>();
template std::unique_ptr<clGame> MakeSolitaireGame<clShortSpider>();
template std::unique_ptr<clGame> MakeSolitaireGame<clLongSpider>();
template std::unique_ptr<clGame> MakeSolitaireGame<clGaps>();
template std::unique_ptr<clGame> MakeSolitaireGame<clMontana>();
template std::unique_ptr<clGame> MakeSolitaireGame<clSimpleGaps>();
template std::unique_ptr<clGame> MakeSolitaireGame<clValetParking>();
template std::unique_ptr<clGame> MakeSolitaireGame<clFreeParking>();
template std::unique_ptr<clGame> MakeSolitaireGame<clSlideGaps>();
template std::unique_ptr<clGame> MakeSolitaireGame<clCompulsiveGaps>();
template std::unique_ptr<clGame> MakeSolitaireGame<clCrazyQuilt>();
template std::unique_ptr<clGame> MakeSolitaireGame<clIndianCarpet>();
template std::unique_ptr<clGame> MakeSolitaireGame<clJapaneseRug>();
template std::unique_ptr<clGame> MakeSolitaireGame<clCarPark>();
template std::unique_ptr<clGame> MakeSolitaireGame<clPyramid>();
template std::unique_ptr<clGame> MakeSolitaireGame<clPyramidComplete>();
template std::unique_ptr<clGame> MakeSolitaireGame<clContinuousPyramid>();
template std::unique_ptr<clGame> MakeSolitaireGame<clEasyPyramid>();

namespace {

// Null has two sources: no row for the pair, such as kKindPyramid with variant 4 when its rows end
// at 3, or a row without a class maker.
std::unique_ptr<clGame> NewOfKind(u32 kind, u32 variant)
{
    const clSolitaireRulesEntry* row = FindSolitaireGame(kind, variant);
    // The rows refer to their makers weakly, so the pointer can be null even in a found row and is
    // tested before the call.
    return row && row->game ? row->game() : nullptr;
}

// Takes the game over: when Initialize fails, the unique_ptr destroys the game on return, so the
// caller gets null and has nothing to free.
clGame* Started(std::unique_ptr<clGame> game)
{
    if (!game || !game->Initialize())
        return nullptr;
    // Ownership is given up only here, after Initialize has succeeded.
    return game.release();
}

} // namespace

// The kind covers two families: variants 0 and 1 are free-cell classes, while 2 to 6 find the Sea
// Towers rows, which carry the same kind.
clGame* CreateFreeCellGame(u32 variant)
{
    return Started(NewOfKind(kKindFreeCell, variant));
}

clGame* NewFreeCellGame(u32 variant)
{
    // release() empties the temporary before it is destroyed, so the game outlives this statement;
    // on an empty pointer it simply gives null.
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
    // A variant past the last row, here 7 or more, reaches Started as an empty pointer and comes
    // back as null without Initialize being called.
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
