// The FreeCell game classes without a window: every tile record stands at its place after a
// deal, a move, an undo and a replay, with animation off.
#include "SolitaireTestSupport.h"

#include "framework/clTilePiece.h"
#include "games/solitaire/freecell/clFreeCell.h"
#include "shell/clSettings.h"

using namespace solitairetest;

namespace {

// Each tile record is present exactly where the rules hold it, at its place's board position.
void ExpectTilesAtTheirPlaces(clFreeCell& game)
{
    clFreeCellRules& board = game.Board();
    u32 placed = 0;
    const auto check = [&](const clMove& place) {
        const u16 tile = board.TileAt(place);
        if (tile == kNoTile)
            return;
        ++placed;
        double column = 0, row = 0, layer = 0;
        ASSERT_TRUE(clFreeCellRules::BoardPosition(place, &column, &row, &layer));
        const clTilePiece* piece = game.Tile(tile);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->present);
        EXPECT_EQ(piece->face, board.faces[tile]);
        EXPECT_DOUBLE_EQ(piece->column, column) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->row, row) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->layer, layer) << "tile " << tile;
    };
    for (u32 cell = 0; cell < 4; ++cell)
        check(FreeCell(cell));
    for (u32 level = 0; level < 12; ++level) {
        for (u32 pile = 0; pile < 12; ++pile)
            check(Foundation(pile, level));
        for (u32 column = 0; column < 16; ++column) {
            for (u32 row = 0; row < board.Rows(); ++row)
                check(Tableau(column, row, level));
        }
    }
    EXPECT_EQ(placed, game.info.tileCount);
}

class clFreeCellTest : public testing::Test {
protected:
    void SetUp() override
    {
        gSettings.gameNumber = 1000;
        gSettings.autoSave = false;
        gSettings.climbMode = false;
        gSettings.animation = false;
        gSettings.autoPlay = true;
    }
};

TEST_F(clFreeCellTest, TilesFollowEveryMoveUndoAndReplay)
{
    clFreeCell game;
    ASSERT_TRUE(game.Initialize());
    ExpectTilesAtTheirPlaces(game);
    for (int i = 0; i < 15; ++i)
        game.Hint();
    ASSERT_GT(game.Moves().count, 15u);
    ExpectTilesAtTheirPlaces(game);
    for (int i = 0; i < 6; ++i)
        game.Undo();
    ExpectTilesAtTheirPlaces(game);
    game.Snapshot();
    game.Redo();
    game.UndoSnap();
    ExpectTilesAtTheirPlaces(game);
    game.Terminate();
}

TEST_F(clFreeCellTest, LongFreeCellDealsNineRowsAndSwitchingAutoPlayPlaysNothing)
{
    clLongFreeCell game;
    ASSERT_TRUE(game.Initialize());
    EXPECT_EQ(game.Board().Rows(), 9u);
    EXPECT_EQ(game.info.tileCount, 144u);
    ExpectTilesAtTheirPlaces(game);
    game.AutoPlay();
    EXPECT_FALSE(gSettings.autoPlay);
    game.Hint();
    const u32 count = game.Moves().count;
    game.AutoPlay();
    EXPECT_TRUE(gSettings.autoPlay);
    EXPECT_EQ(game.Moves().count, count);
    game.Terminate();
}

} // namespace
