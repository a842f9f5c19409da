// The Crazy Quilt game classes without a window: every tile record stands at its place, upright or
// turned, after deals, moves, undo and redo; the stock is dealt and turned by clicks; turned
// tiles are hit and dragged at two tile sizes; refused picks and clicks change nothing.
#include "CrazyQuiltTestSupport.h"
#include "support/FakeShell.h"
#include "FakeDisplay.h"

#include "framework/clTilePiece.h"
#include "platform/Animation.h"
#include "framework/clTileView.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "games/solitaire/crazyquilt/clCrazyQuilt.h"
#include "shell/clSettings.h"

#include <map>

using namespace solitairetest;

namespace {

using Rules = clCrazyQuiltRules;

// Each tile record is present exactly where the rules hold it, face down only on the stock and
// turned only on the quilt's turned places; of the waste only the two top tiles show.
void ExpectTilesAtTheirPlaces(clCrazyQuilt& game)
{
    const Rules& board = game.Board();
    u32 placed = 0;
    const auto check = [&](const clMove& place) {
        const u16 tile = board.TileAt(place);
        if (tile == kNoTile)
            return;
        ++placed;
        double column = 0, row = 0, layer = 0;
        ASSERT_TRUE(board.BoardPosition(place, &column, &row, &layer));
        const clTilePiece* piece = game.Tile(tile);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->present);
        EXPECT_EQ(piece->face, board.faces[tile]);
        EXPECT_DOUBLE_EQ(piece->column, column) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->row, row) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->layer, layer) << "tile " << tile;
        EXPECT_EQ(piece->faceDown, place.kind == clMove::kStock) << "tile " << tile;
        EXPECT_EQ(piece->rotated, place.kind == clMove::kCell && Rules::IsTurnedPlace(place.b, place.c));
        if (place.kind == clMove::kWaste && piece->shown && piece->sprite.Layer()) {
            const bool shown = place.d + 2 >= board.piles.WasteCount();
            EXPECT_EQ(piece->sprite.Layer()->Opacity() > 0, shown) << "waste " << place.d;
        }
    };
    for (u32 entry = 0; entry < board.piles.StockCount(); ++entry)
        check(QuiltStock(entry));
    for (u32 entry = 0; entry < board.piles.WasteCount(); ++entry)
        check(QuiltWaste(entry));
    for (u32 pile = 0; pile < 12; ++pile) {
        for (u32 level = 0; level < 9; ++level)
            check(QuiltFoundation(pile, level));
    }
    for (u32 column = 0; column < 8; ++column) {
        for (u32 row = 0; row < 8; ++row)
            check(Quilt(column, row));
    }
    EXPECT_EQ(placed, 108u);
}

clPoint CentreOf(const clCrazyQuilt& game, const clMove& place)
{
    clRect rect;
    EXPECT_TRUE(game.PlaceRect(place, &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

class clCrazyQuiltTest : public testing::Test {
protected:
    void SetUp() override
    {
        gSettings.gameNumber = 1000;
        gSettings.autoSave = false;
        gSettings.climbMode = false;
        gSettings.animation = false;
        gSettings.dealAnimation = false;
        gSettings.autoPlay = true;
        auto shell = tilvora::test::InstallBareFakeShell();
        clSolitaireHooks hooks;
        shell->setPaneText = [this](u32 pane, const char* text) { panes[pane] = text; };
        SetSolitaireHooks(hooks);
    }
    void TearDown() override
    {
        SetSolitaireHooks({});
        SetShellServices(nullptr);
    }

    void Click(clCrazyQuilt& game, const clMove& place)
    {
        const clPoint point = CentreOf(game, place);
        game.MouseDown(&point);
        game.MouseUp(&point);
    }

    std::map<u32, std::string> panes;
};

TEST_F(clCrazyQuiltTest, TilesFollowEveryMoveUndoAndRedo)
{
    FakeDisplay display;
    for (u32 variant : { 0u, 3u }) {
        std::unique_ptr<clGame> made(NewCrazyQuiltGame(variant));
        auto* game = dynamic_cast<clCrazyQuilt*>(made.get());
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->Initialize());
        ExpectTilesAtTheirPlaces(*game);
        for (int i = 0; i < 60; ++i)
            game->Hint();
        ASSERT_GE(game->Moves().count, 40u) << variant;
        ExpectTilesAtTheirPlaces(*game);
        for (int i = 0; i < 12; ++i)
            game->Undo();
        ExpectTilesAtTheirPlaces(*game);
        for (int i = 0; i < 5; ++i)
            game->Redo();
        ExpectTilesAtTheirPlaces(*game);
        game->Terminate();
    }
}

// Clicks on the stock deal it out; on the empty stock they turn the waste over once.
TEST_F(clCrazyQuiltTest, StockClicksDealAndTurnTheWasteOnce)
{
    FakeDisplay display;
    clCrazyQuilt game;
    ASSERT_TRUE(game.Initialize());
    EXPECT_EQ(panes[4], " redeals: 1 ");
    Click(game, QuiltWaste(0));
    EXPECT_EQ(game.Board().piles.WasteCount(), 1u) << "a click on the empty waste deals too";
    while (game.Board().piles.StockCount() > 0)
        Click(game, QuiltStock(0));
    EXPECT_EQ(panes[2], " stock: 0");
    EXPECT_EQ(panes[3], " waste: 32");
    const u16 bottom = game.Board().piles.WasteAt(0);
    Click(game, QuiltStock(0));
    EXPECT_EQ(game.Board().piles.StockCount(), 32u);
    EXPECT_EQ(game.Board().piles.StockTop(), bottom);
    EXPECT_EQ(panes[4], " redeals: 0 ");
    ExpectTilesAtTheirPlaces(game);
    while (game.CanAccept())
        game.Accept();
    EXPECT_EQ(game.Moves().count, 65u);
    Click(game, QuiltStock(0));
    EXPECT_EQ(game.Moves().count, 65u) << "no second redeal";
    for (int i = 0; i < 33; ++i)
        game.Undo();
    EXPECT_EQ(game.Board().redeals, 0u);
    EXPECT_EQ(game.Board().piles.WasteCount(), 32u);
    EXPECT_EQ(game.Board().piles.WasteAt(0), bottom);
    EXPECT_EQ(panes[4], " redeals: 1 ");
    ExpectTilesAtTheirPlaces(game);
    game.Terminate();

    clIndianCarpet carpet;
    ASSERT_TRUE(carpet.Initialize());
    EXPECT_EQ(panes[4], " no redeals");
    while (carpet.CanAccept())
        carpet.Accept();
    Click(carpet, QuiltStock(0));
    EXPECT_EQ(carpet.Moves().count, 32u);
    EXPECT_EQ(carpet.Board().piles.StockCount(), 0u);
    carpet.Terminate();
}

// Deal 1000 with the turned tile at column 0, row 1 made a 2 of suit 1: dropped on the 9 of
// suit 1, it goes to the 1 of suit 1 on foundation 0.
TEST_F(clCrazyQuiltTest, TurnedTilesArePickedAndDroppedAtTwoTileSizes)
{
    for (clFakeTileSize size : { clFakeTileSize { 40, 50 }, clFakeTileSize { 26, 34 } }) {
        FakeDisplay display(size);
        clCrazyQuilt game;
        ASSERT_TRUE(game.Initialize());
        Rules& board = game.Board();
        for (u32 column = 0; column < 8; ++column) {
            for (u32 row = 0; row < 8; ++row) {
                clMove hit;
                EXPECT_EQ(game.HitTest(CentreOf(game, Quilt(column, row)), &hit), board.QuiltAt(column, row));
                EXPECT_EQ(hit, Quilt(column, row)) << size.width << ": " << column << ',' << row;
            }
        }
        const u16 turned = board.QuiltAt(0, 1);
        board.faces[turned] = Suit(2, 1);
        game.BuildBoard();
        const clPoint press = CentreOf(game, Quilt(0, 1));
        game.MouseDown(&press);
        const clPoint drop = CentreOf(game, QuiltFoundation(2, 1));
        game.MouseDragged(&drop);
        EXPECT_EQ(board.QuiltAt(0, 1), kNoTile) << "lifted while dragged";
        game.MouseUp(&drop);
        EXPECT_EQ(board.FoundationAt(0, 1), turned);
        EXPECT_FALSE(game.Tile(turned)->rotated) << "upright on the foundation";
        ASSERT_EQ(game.Moves().count, 1u);
        game.Undo();
        EXPECT_EQ(board.QuiltAt(0, 1), turned);
        EXPECT_TRUE(game.Tile(turned)->rotated);
        game.Terminate();
    }
}

// A tile held by both narrow ends, a foundation tile, a tile with nowhere to go and a paused
// game's stock stay put.
TEST_F(clCrazyQuiltTest, RefusedPicksAndClicksChangeNothing)
{
    FakeDisplay display;
    clCrazyQuilt game;
    ASSERT_TRUE(game.Initialize());
    const std::string dealt = DumpPosition(game.GameRules());
    const clPoint inner = CentreOf(game, Quilt(3, 3));
    const clPoint foundation = CentreOf(game, QuiltFoundation(11, 0));
    const clPoint waste = CentreOf(game, QuiltWaste(0));
    game.MouseDown(&inner);
    game.MouseDragged(&waste);
    game.MouseUp(&waste);
    game.RightMouseDown(&inner);
    game.MouseDown(&foundation);
    game.MouseUp(&waste);
    game.RightMouseDown(&foundation);
    game.Pause();
    const clPoint stock = CentreOf(game, QuiltStock(0));
    game.MouseDown(&stock);
    game.RightMouseDown(&stock);
    game.Accept();
    game.Pause();
    EXPECT_EQ(DumpPosition(game.GameRules()), dealt);
    EXPECT_EQ(game.Moves().count, 0u);

    // A right click sends a free tile onto the waste when no foundation takes it.
    Rules& board = game.Board();
    Click(game, QuiltStock(0));
    const u16 top = board.piles.WasteTop();
    const u32 rank = RankOf(board.faces[top]);
    const u16 corner = board.QuiltAt(0, 0);
    board.faces[corner] = Suit(rank == 5 ? 6 : 5, SuitOf(board.faces[top]));
    board.faces[top] = Suit(rank == 5 ? 5 : (rank < 5 ? 4 : 6), SuitOf(board.faces[top]));
    game.BuildBoard();
    const clPoint corner00 = CentreOf(game, Quilt(0, 0));
    game.RightMouseDown(&corner00);
    EXPECT_EQ(board.piles.WasteTop(), corner);
    EXPECT_EQ(board.piles.WasteCount(), 2u);

    // The waste's top lifted by a drag and dropped where nothing takes it comes back on top.
    const clPoint wasteTop = CentreOf(game, QuiltWaste(1));
    game.MouseDown(&wasteTop);
    game.MouseDragged(&foundation);
    EXPECT_EQ(board.piles.WasteCount(), 1u) << "lifted while dragged";
    game.MouseUp(&foundation);
    EXPECT_EQ(board.piles.WasteCount(), 2u);
    EXPECT_EQ(board.piles.WasteTop(), corner);
    EXPECT_EQ(game.Moves().count, 2u);
    game.Terminate();
}

} // namespace
