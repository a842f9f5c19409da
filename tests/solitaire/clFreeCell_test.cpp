// The FreeCell game classes without a window: every tile record stands at its place after a
// deal, a move, an undo and a replay, with animation off.
#include "SolitaireDisplaySupport.h"
#include "SolitaireTestSupport.h"

#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "games/solitaire/freecell/clFreeCell.h"
#include "library/core/clImage.h"
#include "shell/clSettings.h"

using namespace solitairetest;

namespace {

// Each tile record is present exactly where the rules hold it, at its place's board position.
void ExpectTilesAtTheirPlaces(clFreeCell& game, u32 expected = 0)
{
    clFreeCellRules& board = game.Board();
    // Counts the occupied places, so that a tile the board has lost or holds twice shows up as a
    // wrong total at the end.
    u32 placed = 0;
    const auto check = [&](const clMove& place) {
        const u16 tile = board.TileAt(place);
        if (tile == kNoTile)
            return;
        ++placed;
        double column = 0, row = 0, layer = 0;
        // A failed ASSERT leaves only this lambda, so the remaining places are still checked; the
        // tile has already been counted by then.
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
    // With expected left at 0 the whole deal must be on the board; a crafted position passes its
    // own number of tiles.
    EXPECT_EQ(placed, expected ? expected : game.info.tileCount);
}

// The settings are global and are not put back afterwards, so SetUp gives each test the same start
// whatever the one before it changed.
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
    // More moves than the 15 hints must be on record, so the check below also covers moves that
    // came on top of one per hint.
    ASSERT_GT(game.Moves().count, 15u);
    ExpectTilesAtTheirPlaces(game);
    for (int i = 0; i < 6; ++i)
        game.Undo();
    ExpectTilesAtTheirPlaces(game);
    // The redo takes the game past the snapshot before UndoSnap is called; the tiles are then
    // compared with the board as it stands, not with a saved position.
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
    // SetUp left the setting on, so this first call switches it off and the second one switches it
    // on again.
    game.AutoPlay();
    EXPECT_FALSE(gSettings.autoPlay);
    game.Hint();
    // Taken after the hint, so that only moves added by switching auto play back on could change
    // it.
    const u32 count = game.Moves().count;
    game.AutoPlay();
    EXPECT_TRUE(gSettings.autoPlay);
    EXPECT_EQ(game.Moves().count, count);
    game.Terminate();
}

// The centre of the rectangle a tile has (or would have) at a place.
clPoint CentreOf(clFreeCell& game, const clMove& place)
{
    double column = 0, row = 0, layer = 0;
    EXPECT_TRUE(clFreeCellRules::BoardPosition(place, &column, &row, &layer));
    // A scratch piece stands in for a tile, so an empty place, such as the target of a drop, can
    // be aimed at too.
    clTilePiece scratch;
    scratch.present = true;
    scratch.SetPosition(column, row, layer);
    clRect rect;
    EXPECT_TRUE(game.tileView->TileRect(scratch, &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// A crafted position on the game's own board: W1 in cell 0; W2 and 9a heading column 3.
TEST_F(clFreeCellTest, DragAndClickMoveTilesThroughTheRules)
{
    FakeDisplay display;
    clFreeCell game;
    ASSERT_TRUE(game.Initialize());
    clFreeCellRules& board = game.Board();
    // The array is indexed by level, column, row, as is TableauAt, while Tableau() takes column,
    // row, level: tableau[0][3][1] is Tableau(3, 1, 0).
    for (auto& level : board.tableau) {
        for (auto& column : level)
            std::fill(std::begin(column), std::end(column), kNoTile);
    }
    std::fill(std::begin(board.freeCells), std::end(board.freeCells), kNoTile);
    board.faces[0] = Wind(1);
    board.faces[1] = Wind(2);
    board.faces[2] = Suit(9, 1);
    board.freeCells[0] = 0;
    board.tableau[0][3][0] = 1;
    board.tableau[0][3][1] = 2;
    // The arrays were changed directly, so the tile records have to be brought in line before the
    // mouse is used.
    game.BuildBoard();
    // This is static and outlasts a single game, so the test sets its starting value itself.
    clFreeCell::nextColumn.start = 0;

    const clPoint press = CentreOf(game, FreeCell(0));
    game.MouseDown(&press);
    // The drop aims at row 2 of the empty column 7, yet the tile must land at row 0.
    const clPoint target = CentreOf(game, Tableau(7, 2, 0));
    game.MouseDragged(&target);
    EXPECT_EQ(board.CellAt(0), kNoTile) << "lifted while dragged";
    game.MouseUp(&target);
    EXPECT_EQ(board.TableauAt(0, 7, 0), 0) << "an empty column takes the wind at its head";
    EXPECT_EQ(game.Moves().count, 1u);

    // From column 5 on, the first column to take the 9a is 7 (its own would, on level 1).
    clFreeCell::nextColumn.start = 5;
    const clPoint nine = CentreOf(game, Tableau(3, 1, 0));
    game.RightMouseDown(&nine);
    EXPECT_EQ(board.TableauAt(0, 7, 1), 2) << "the click move puts the 9a on the wind";
    EXPECT_EQ(clFreeCell::nextColumn.start, 7u);
    // Only the three crafted tiles are on the board, not the full deal.
    ExpectTilesAtTheirPlaces(game, 3);

    const clPoint nothing(2, 2);
    game.RightMouseDown(&nothing);
    // Still the drag and the right click: a click that hits no tile records nothing.
    EXPECT_EQ(game.Moves().count, 2u);
    game.Undo();
    game.Undo();
    // The 0 is tile number 0, the wind back in its cell; an empty cell would give kNoTile.
    EXPECT_EQ(board.CellAt(0), 0);
    EXPECT_EQ(board.TableauAt(0, 3, 1), 2);
    game.Terminate();
}

} // namespace
