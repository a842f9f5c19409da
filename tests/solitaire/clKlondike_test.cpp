// The Klondike game classes without a window, on a display of plain pictures with animation off:
// every tile record stands where the rules and the column layout hold it after deals, moves,
// undos and replays; the stock, the mouse and the panes behave as a player meets them.
#include "FakeDisplay.h"
#include "support/FakeShell.h"
#include "KlondikeTestSupport.h"

#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "games/solitaire/clSolitaireHooks.h"
#include "games/solitaire/klondike/clKlondike.h"
#include "shell/clSettings.h"

#include <map>
#include <memory>
#include <string>

using namespace solitairetest;

namespace {

std::unique_ptr<clKlondike> Make(u32 variant)
{
    return std::unique_ptr<clKlondike>(dynamic_cast<clKlondike*>(NewKlondikeGame(variant)));
}

// Each tile record is present, on its side, exactly at the board position of its place, the
// columns laid out without an open stack.
void ExpectTilesAtTheirPlaces(clKlondike& game)
{
    clKlondikeRules& board = game.Board();
    u32 placed = 0;
    const auto check = [&](u16 tile, const clMove& place) {
        ++placed;
        double column = 0, row = 0, layer = 0;
        ASSERT_TRUE(board.BoardPosition(place, &column, &row, &layer));
        const clTilePiece* piece = game.Tile(tile);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->present);
        EXPECT_EQ(piece->faceDown, board.IsFaceDown(tile)) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->column, column) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->row, row) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->layer, layer) << "tile " << tile;
        i32 x = 0, y = 0, level = 0;
        game.tileView->TilePosition(*piece, &x, &y, &level);
        EXPECT_FALSE(piece->sprite.DiffersFrom(x, y, level)) << "the sprite of tile " << tile;
    };
    for (u32 i = 0; i < board.piles.StockCount(); ++i)
        check(board.piles.StockAt(i), Stock(i));
    for (u32 i = 0; i < board.piles.WasteCount(); ++i)
        check(board.piles.WasteAt(i), Waste(i));
    for (u32 pile = 0; pile < 12; ++pile) {
        for (u32 level = 0; level < board.foundations.Height(pile); ++level)
            check(board.foundations.At(pile, level), Foundation(pile, level));
    }
    for (u32 column = 0; column < 12; ++column) {
        clColumnPlace layout[24];
        const u32 count = board.LayoutOf(column, kNoOpenEntry, layout);
        for (u32 e = 0; e < count; ++e)
            check(board.ColumnAt(column, e), Tableau(column, layout[e].row, layout[e].level));
    }
    EXPECT_EQ(placed, game.info.tileCount);
}

void ExpectTopTwoWasteSprites(clKlondike& game)
{
    const u32 waste = game.Board().piles.WasteCount();
    for (u32 i = 0; i < waste; ++i)
        EXPECT_EQ(game.IsWasteSpriteVisible(i), i + 2 >= waste) << "waste entry " << i << " of " << waste;
}

// The centre of the rectangle a tile has (or would have) at a place.
clPoint CentreOf(clKlondike& game, const clMove& place)
{
    double column = 0, row = 0, layer = 0;
    EXPECT_TRUE(game.Board().BoardPosition(place, &column, &row, &layer));
    clTilePiece scratch;
    scratch.present = true;
    scratch.SetPosition(column, row, layer);
    clRect rect;
    EXPECT_TRUE(game.tileView->TileRect(scratch, &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The display place a column entry shows at.
clMove Shown(clKlondike& game, u32 column, u32 entry)
{
    clMove place;
    EXPECT_TRUE(game.Field().PlaceOf(column, entry, &place));
    return place;
}

class clKlondikeTest : public testing::Test {
protected:
    void SetUp() override
    {
        gSettings.gameNumber = 1000;
        gSettings.autoSave = false;
        gSettings.climbMode = false;
        gSettings.animation = false;
        gSettings.undoAnimation = false;
        gSettings.dealAnimation = false;
        gSettings.autoPlay = true;
        gNextColumn.start = 0;
    }

    // Empties the dealt position: the test lays the tiles it names, the rest go to the stock.
    static void Clear(clKlondikeRules& board)
    {
        for (auto& column : board.columns)
            std::fill(std::begin(column), std::end(column), kNoTile);
        std::fill(std::begin(board.counts), std::end(board.counts), 0u);
        board.foundations.Clear();
        board.piles.Clear();
    }
    static void Lay(clKlondikeRules& board, u32 column, u16 tile, u32 face, bool down)
    {
        board.faces[tile] = face;
        board.faceDown[tile] = down;
        board.columns[column][board.counts[column]++] = tile;
    }
    static void StockTheRest(clKlondikeRules& board, u16 from)
    {
        u16 rest[144];
        u32 count = 0;
        for (u32 tile = from; tile < board.faces.size(); ++tile) {
            board.faceDown[tile] = true;
            rest[count++] = u16(tile);
        }
        board.piles.FillStock(rest, count);
    }

    FakeDisplay display;
};

TEST_F(clKlondikeTest, EveryGameKeepsItsTilesAtTheirPlacesThroughMovesUndosAndReplays)
{
    for (u32 variant = 0; variant < 7; ++variant) {
        SCOPED_TRACE(variant);
        std::unique_ptr<clKlondike> game = Make(variant);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->Initialize());
        ExpectTilesAtTheirPlaces(*game);
        for (int i = 0; i < 40; ++i) {
            game->Hint();
            ExpectTopTwoWasteSprites(*game);
        }
        ASSERT_GT(game->Moves().count, 20u);
        ExpectTilesAtTheirPlaces(*game);
        for (int i = 0; i < 12; ++i)
            game->Undo();
        ExpectTilesAtTheirPlaces(*game);
        ExpectTopTwoWasteSprites(*game);
        game->Snapshot();
        game->Redo();
        game->Redo();
        game->UndoSnap();
        ExpectTilesAtTheirPlaces(*game);
        game->Terminate();
    }
}

// Stock clicks, Return, a right click on the stock and a press on the empty waste all deal.
TEST_F(clKlondikeTest, ThePlayerDealsFromTheStockInFourWays)
{
    clKlondike game;
    ASSERT_TRUE(game.Initialize());
    gSettings.autoPlay = false;
    const clStockWaste& piles = game.Board().piles;
    const clPoint stock = CentreOf(game, Stock(0));
    game.MouseDown(&stock);
    EXPECT_EQ(piles.WasteCount(), 1u);
    game.KeyDown(13);
    game.KeyDown(3);
    EXPECT_EQ(piles.WasteCount(), 3u) << "Return and Enter deal";
    game.RightMouseDown(&stock);
    EXPECT_EQ(piles.WasteCount(), 4u);
    EXPECT_EQ(game.Moves().count, 4u);
    ExpectTopTwoWasteSprites(game);
    for (int i = 0; i < 4; ++i)
        game.Undo();
    EXPECT_EQ(piles.WasteCount(), 0u);
    EXPECT_EQ(piles.StockCount(), 54u);
    const clPoint waste = CentreOf(game, Waste(0));
    game.MouseDown(&waste);
    EXPECT_EQ(piles.WasteCount(), 1u) << "a press on the empty waste deals";
    ExpectTilesAtTheirPlaces(game);
    game.Terminate();
}

// Strict has no redeal: the empty stock refuses a click and Return, and no move is recorded.
TEST_F(clKlondikeTest, TheEmptyStockOfStrictKlondikeRefusesARedeal)
{
    clStrictKlondike game;
    ASSERT_TRUE(game.Initialize());
    gSettings.autoPlay = false;
    while (game.Board().piles.StockCount() > 0)
        game.Accept();
    const u32 count = game.Moves().count;
    EXPECT_EQ(count, 54u);
    EXPECT_FALSE(game.CanAccept());
    const clPoint stock = CentreOf(game, Stock(0));
    game.MouseDown(&stock);
    game.KeyDown(13);
    EXPECT_EQ(game.Moves().count, count);
    EXPECT_EQ(game.StockMarker(), 15u);
    game.Terminate();
}

TEST_F(clKlondikeTest, GoldRushPanesAndStockMarkerFollowTheRedealsAndTheirUndo)
{
    gSettings.gameNumber = 1;
    std::map<u32, std::string> panes;
    auto shell = tilvora::test::InstallBareFakeShell();
    clSolitaireHooks hooks;
    shell->setPaneText = [&panes](u32 pane, const char* text) { panes[pane] = text; };
    SetSolitaireHooks(hooks);
    clKlondikeGoldRush game;
    ASSERT_TRUE(game.Initialize());
    gSettings.autoPlay = false;
    struct Pass {
        u32 deals;
        const char* pane;
        u32 marker;
    };
    const Pass passes[] = { { 18, " redeals: 2 ", 14 }, { 27, " redeals: 1 ", 14 }, { 54, " redeals: 0 ", 15 } };
    for (const Pass& pass : passes) {
        EXPECT_EQ(panes[4], pass.pane);
        EXPECT_EQ(game.StockMarker(), pass.marker);
        const u32 before = game.Moves().count;
        while (game.Board().piles.StockCount() > 0)
            game.KeyDown(13);
        EXPECT_EQ(game.Moves().count - before, pass.deals);
        EXPECT_EQ(panes[2], " stock: 0");
        EXPECT_EQ(panes[3], " waste: 54");
        game.KeyDown(13);
    }
    EXPECT_EQ(game.Board().piles.StockCount(), 0u) << "no third redeal";
    EXPECT_FALSE(game.CanAccept());
    for (u32 i = 0; i < 55; ++i)
        game.Undo();
    EXPECT_EQ(panes[4], " redeals: 1 ");
    EXPECT_EQ(game.StockMarker(), 14u);
    EXPECT_EQ(panes[2], " stock: 0");
    ExpectTilesAtTheirPlaces(game);
    game.Terminate();
    SetSolitaireHooks({});
    SetShellServices(nullptr);
}

// Column 5 holds 2 face-down tiles under a run of 10 that cannot spread over the rows left. A
// fresh deal gives it 6 tiles, so a stack left open there would show in the rebuilt column.
class clKlondikeStackTest : public clKlondikeTest {
protected:
    void SetUp() override
    {
        clKlondikeTest::SetUp();
        ASSERT_TRUE(game.Initialize());
        clKlondikeRules& board = game.Board();
        Clear(board);
        u16 tile = 0;
        for (u32 i = 0; i < 2; ++i)
            Lay(board, 5, tile++, Dragon(1), true);
        Lay(board, 5, tile++, Wind(1), false);
        for (u32 rank = 9; rank >= 1; --rank)
            Lay(board, 5, tile++, Suit(rank, rank % 2 ? 1 : 2), false);
        StockTheRest(board, tile);
        board.TakeChangedColumns();
        game.BuildBoard();
    }
    void TearDown() override { game.Terminate(); }

    clKlondike game;
};

TEST_F(clKlondikeStackTest, APressOnAStackOpensItAndARebuildingUndoLaysEveryColumnOutAgain)
{
    const clKlondikeRules& board = game.Board();
    clMove top = Shown(game, 5, 2);
    for (u32 e = 3; e < 12; ++e) {
        if (Shown(game, 5, e).d > top.d)
            top = Shown(game, 5, e);
    }
    ASSERT_GT(top.d, 0u) << "part of the run lies on a stack";
    const u32 bottom = game.Field().EntryAt(Tableau(5, top.c, 0));
    ASSERT_GE(bottom, 2u);
    const clMove above = Shown(game, 5, bottom + 1);
    EXPECT_EQ(above.c, top.c) << "the tile above the stack's bottom lies on it";
    const clPoint press = CentreOf(game, top);
    game.MouseDown(&press);
    game.MouseUp(&press);
    EXPECT_EQ(game.Moves().count, 0u) << "the press opened the stack instead";
    EXPECT_EQ(Shown(game, 5, bottom), Tableau(5, top.c, 0)) << "the stack's bottom keeps its place";
    const clMove moved = Shown(game, 5, bottom + 1);
    EXPECT_EQ(moved.c, top.c + 1) << "the tiles above it move down a row";
    EXPECT_DOUBLE_EQ(game.Tile(board.ColumnAt(5, bottom + 1))->row, moved.c + 0.5);

    // A column step taken back deals again: column 5 is laid out anew, not only the step's.
    const clMoveStep step = Step(board.ColumnAt(5, 11), Column(5, 11), Column(6, 0));
    game.Moves().Push(&step);
    game.Undo();
    ExpectTilesAtTheirPlaces(game);
}

// W1 heads column 2; column 6 holds the 9c face down under the run 9a 8b. Column 8 is face down
// under a lone 1c.
class clKlondikeMouseTest : public clKlondikeTest {
protected:
    void SetUp() override
    {
        clKlondikeTest::SetUp();
        ASSERT_TRUE(game.Initialize());
        clKlondikeRules& board = game.Board();
        Clear(board);
        Lay(board, 2, 0, Wind(1), false);
        Lay(board, 6, 1, Suit(9, 3), true);
        Lay(board, 6, 2, Suit(9, 1), false);
        Lay(board, 6, 3, Suit(8, 2), false);
        Lay(board, 8, 4, Dragon(2), true);
        Lay(board, 8, 5, Suit(1, 3), false);
        StockTheRest(board, 6);
        board.TakeChangedColumns();
        game.BuildBoard();
    }
    void TearDown() override { game.Terminate(); }

    clKlondike game;
};

TEST_F(clKlondikeMouseTest, ADropBesideItsColumnLandsAndAPlainClickMovesTheTile)
{
    const clKlondikeRules& board = game.Board();
    const clPoint nine = CentreOf(game, Shown(game, 6, 1));
    game.MouseDown(&nine);
    const clPoint beside = CentreOf(game, Tableau(3, 4, 0));
    game.MouseDragged(&beside);
    game.MouseUp(&beside);
    ASSERT_EQ(board.ColumnCount(2), 3u) << "the empty column 3 refuses; its neighbour 2 takes the run";
    EXPECT_EQ(board.ColumnAt(2, 1), 2);
    EXPECT_EQ(board.ColumnAt(2, 2), 3);
    EXPECT_FALSE(board.IsFaceDown(1)) << "the tile under the run turned face up";
    EXPECT_FALSE(game.Tile(1)->faceDown);
    EXPECT_EQ(game.Moves().count, 1u);

    // A press and release on the 8b aims at its own column and its neighbours, which refuse;
    // the click move then finds the 9c in column 6.
    const clPoint eight = CentreOf(game, Shown(game, 2, 2));
    game.MouseDown(&eight);
    game.MouseUp(&eight);
    ASSERT_EQ(board.ColumnCount(6), 2u);
    EXPECT_EQ(board.ColumnAt(6, 1), 3);
    EXPECT_EQ(gNextColumn.start, 6u);
    EXPECT_EQ(game.Moves().count, 2u);

    // The lone 1c right-clicked has nowhere to go, a face-down tile no move at all.
    const clPoint one = CentreOf(game, Shown(game, 8, 1));
    game.RightMouseDown(&one);
    const clPoint down = CentreOf(game, Shown(game, 8, 0));
    game.MouseDown(&down);
    game.MouseUp(&one);
    EXPECT_EQ(game.Moves().count, 2u);
    EXPECT_EQ(board.ColumnCount(8), 2u);
    ExpectTilesAtTheirPlaces(game);
}

} // namespace
