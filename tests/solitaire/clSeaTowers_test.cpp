// The Sea Towers game classes without a window: tile records follow the position, and the mouse
// drags, drops, corrects and click-moves through the rules on crafted positions.
#include "SeaTowersSpiderTestSupport.h"
#include "SolitaireDisplaySupport.h"

#include "games/solitaire/seatowers/clSeaTowers.h"
#include "shell/clSettings.h"

#include <memory>

using namespace solitairetest;

namespace {

// Each tile record is present exactly where the rules hold it, at its place's board position.
void ExpectTilesAtTheirPlaces(clSeaTowers& game, u32 expected = 0)
{
    // Walks the places and asks the rules which tile each one holds, then checks that tile's
    // display record against the place.
    const clSeaTowersRules& board = game.Board();
    u32 placed = 0;
    const auto check = [&](const clMove& place) {
        const u16 tile = board.TileAt(place);
        // Empty places are skipped without an error, so a tile missing from the position shows up
        // only in the total checked at the end.
        if (tile == kNoTile)
            return;
        ++placed;
        double column = 0, row = 0, layer = 0;
        // A failed ASSERT in here leaves only the lambda; the loops below still go on to the next
        // place.
        ASSERT_TRUE(clSeaTowersRules::BoardPosition(place, &column, &row, &layer));
        const clTilePiece* piece = game.Tile(tile);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->present);
        EXPECT_EQ(piece->face, board.faces[tile]);
        EXPECT_DOUBLE_EQ(piece->column, column) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->row, row) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->layer, layer) << "tile " << tile;
    };
    for (u32 cell = 0; cell < board.CellCount(); ++cell)
        check(FreeCell(cell));
    for (u32 pile = 0; pile < 12; ++pile) {
        for (u32 level = 0; level < 11; ++level)
            check(Foundation(pile, level));
    }
    for (u32 pile = 0; pile < 16; ++pile) {
        for (u32 place = 0; place < board.MaxPileLength(); ++place)
            check(Pile(pile, place));
    }
    // An expected count of 0 stands for the whole tile set. Tests on a crafted position pass the
    // number of tiles they laid, because the other records belong to no place there.
    EXPECT_EQ(placed, expected ? expected : game.info.tileCount);
}

// The numbering must match the order of the keys in the test below; 0 reaches the default case and
// gives the plain game.
std::unique_ptr<clSeaTowers> Make(u32 variant)
{
    switch (variant) {
    case 1:
        return std::make_unique<clSeaBreeze>();
    case 2:
        return std::make_unique<clSeaWinds>();
    case 3:
        return std::make_unique<clSeaLevel>();
    case 4:
        return std::make_unique<clSeaCell>();
    default:
        return std::make_unique<clSeaTowers>();
    }
}

class clSeaTowersTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The settings are global and outlive a test, so each test sets the ones it depends on
        // before the game is initialized.
        gSettings.gameNumber = 1000;
        gSettings.autoSave = false;
        gSettings.climbMode = false;
        gSettings.animation = false;
        gSettings.autoPlay = true;
    }
};

TEST_F(clSeaTowersTest, EveryGameKeepsItsTilesAtTheirPlacesThroughHintsAndUndo)
{
    const char* const keys[] = { "seatowers", "seabreeze", "seawinds", "sealevel", "seacell" };
    for (u32 variant = 0; variant < 5; ++variant) {
        auto game = Make(variant);
        EXPECT_STREQ(game->Key(), keys[variant]);
        ASSERT_TRUE(game->Initialize());
        ExpectTilesAtTheirPlaces(*game);
        for (int i = 0; i < 12; ++i)
            game->Hint();
        // At least 7 recorded moves guarantee that each of the five undos below has something to
        // take back.
        ASSERT_GT(game->Moves().count, 6u) << keys[variant];
        ExpectTilesAtTheirPlaces(*game);
        for (int i = 0; i < 5; ++i)
            game->Undo();
        ExpectTilesAtTheirPlaces(*game);
        game->Terminate();
    }
}

// Crafted positions on the game's own board, drawn by a display without a window.
class SeaTowersMouse : public clSeaTowersTest {
protected:
    void SetUp() override
    {
        // The base class turns autoPlay on, so it has to run first. With autoPlay off, only the
        // mouse moves tiles and the exact move counts below hold.
        clSeaTowersTest::SetUp();
        gSettings.autoPlay = false;
        ASSERT_TRUE(game.Initialize());
        clSeaTowersRules& board = game.Board();
        for (auto& pile : board.piles)
            std::fill(std::begin(pile), std::end(pile), kNoTile);
        std::fill(std::begin(board.cells), std::end(board.cells), kNoTile);
        board.foundations.Clear();
    }
    void TearDown() override { game.Terminate(); }

    // Gives the next unused tile number this face but puts it nowhere; the caller must store it in
    // a pile, a cell or a foundation. Numbers run from 0, so next is also the count of tiles laid.
    u16 Lay(u32 face)
    {
        game.Board().faces[next] = face;
        return next++;
    }
    // Adds on top of what the pile already holds, and returns the number of the first tile added,
    // not of the top one.
    u16 LayPile(u32 pile, std::initializer_list<u32> faces)
    {
        const u16 first = next;
        u32 place = game.Board().PileLength(pile);
        for (u32 face : faces)
            game.Board().piles[pile][place++] = Lay(face);
        return first;
    }
    clPoint At(const clMove& place)
    {
        double column = 0, row = 0, layer = 0;
        EXPECT_TRUE(clSeaTowersRules::BoardPosition(place, &column, &row, &layer));
        return CentreAt(*game.tileView, column, row, layer);
    }
    // Press and release share one point with no drag between them, which makes this a plain click.
    void Click(const clMove& place)
    {
        const clPoint point = At(place);
        game.MouseDown(&point);
        game.MouseUp(&point);
    }

    // Members are built in this order and destroyed in reverse, so the display exists before the
    // game and outlives it.
    FakeDisplay display;
    clSeaTowers game;
    u16 next = 0;
};

// A wind with its 9 to 1 fills pile 0; with three empty piles and six empty cells the run may go
// into an empty pile (7 x 2 tiles).
TEST_F(SeaTowersMouse, ARunOfTenIsCarriedWholeAndPutBackOrMovedIntact)
{
    // These ten tiles get the numbers 0 to 9 from the bottom up, so in an intact run the tile
    // number equals its place.
    LayPile(0, { Wind(1), Suit(9, 1), Suit(8, 1), Suit(7, 1), Suit(6, 1), Suit(5, 1), Suit(4, 1),
                   Suit(3, 1), Suit(2, 1), Suit(1, 1) });
    // Piles 1 to 12 get one tile each, which leaves 13, 14 and 15 empty.
    for (u32 pile = 1; pile < 13; ++pile)
        LayPile(pile, { Suit(5, 3) });
    // The position was written straight into the rules, so the tile records have to be rebuilt
    // before the mouse can find them.
    game.BuildBoard();
    clSeaTowersRules& board = game.Board();

    // Pressing the bottom tile picks up everything lying on it. The point stays valid for the
    // second press because the run returns to the same places.
    const clPoint press = At(Pile(0, 0));
    game.MouseDown(&press);
    EXPECT_TRUE(game.IsLifted());
    EXPECT_EQ(game.Carried().size(), 10u);
    EXPECT_EQ(board.PileLength(0), 0u) << "the run is out of its pile while dragged";
    // A press during the drag puts the run back first.
    const clPoint nowhere(1, 1);
    game.MouseDown(&nowhere);
    EXPECT_FALSE(game.IsLifted());
    EXPECT_EQ(board.PileLength(0), 10u);

    game.MouseDown(&press);
    const clPoint target = At(Pile(14, 0));
    game.MouseDragged(&target);
    game.MouseUp(&target);
    ASSERT_EQ(board.PileLength(14), 10u);
    EXPECT_EQ(board.PileLength(0), 0u);
    for (u32 place = 0; place < 10; ++place)
        EXPECT_EQ(board.PileAt(14, place), place);
    // The whole run counts as one move, and putting it back earlier recorded none; a single undo
    // therefore returns all ten tiles.
    EXPECT_EQ(game.Moves().count, 1u);
    game.Undo();
    EXPECT_EQ(board.PileLength(0), 10u);
    // Here next is 22: the run of 10 and the 12 single tiles.
    ExpectTilesAtTheirPlaces(game, next);
}

TEST_F(SeaTowersMouse, APlainClickTriesTheNeighbourPilesAndTheFirstEmptyCell)
{
    LayPile(3, { Suit(6, 2) });
    const u16 five = LayPile(4, { Suit(5, 2) });
    const u16 inCell = Lay(Suit(8, 3));
    clSeaTowersRules& board = game.Board();
    // Cells 0 and 1 stay empty below the occupied cell 2, so a click has a lower cell to move the
    // tile to.
    board.cells[2] = inCell;
    const u16 onFoundation = Lay(Dragon(1));
    board.foundations.Put(0, 0, onFoundation);
    game.BuildBoard();

    // Pile 5 on the right is empty, yet the five goes left onto the six in pile 3.
    Click(Pile(4, 0));
    EXPECT_EQ(board.PileAt(3, 1), five) << "left neighbour before anything else";
    Click(FreeCell(2));
    EXPECT_EQ(board.CellAt(0), inCell) << "the lowest empty cell";
    EXPECT_EQ(game.Moves().count, 2u);

    // A foundation tile is never taken; a right click on the felt does nothing.
    const clPoint dragon = At(Foundation(0, 0));
    game.MouseDown(&dragon);
    EXPECT_FALSE(game.IsLifted());
    game.RightMouseDown(&dragon);
    // Pile 10 holds nothing, so its sixth place is bare felt.
    const clPoint felt = At(Pile(10, 5));
    game.RightMouseDown(&felt);
    EXPECT_EQ(game.Moves().count, 2u);
    EXPECT_EQ(board.foundations.At(0, 0), onFoundation);
}

// The click move tries the piles from the one that took the last tile; a tile that fits nowhere
// stays.
TEST_F(SeaTowersMouse, TheClickMoveGoesOnFromThePileThatTookTheLastTile)
{
    // Both sixes could take the five, so only the starting pile of the search decides between 2
    // and 7.
    LayPile(2, { Suit(6, 2) });
    LayPile(7, { Suit(6, 2) });
    LayPile(9, { Suit(1, 3) });
    const u16 first = LayPile(9, { Suit(5, 2) });
    // Filling the other 13 piles and then all six cells leaves no empty place that would take any
    // tile.
    for (u32 pile = 0; pile < 16; ++pile) {
        if (game.Board().PileLength(pile) == 0)
            LayPile(pile, { Suit(1, 3) });
    }
    for (u32 cell = 0; cell < 6; ++cell)
        game.Board().cells[cell] = Lay(Suit(7, 3));
    // Pile 11 already holds a filler tile, so the four lands at place 1.
    const u16 stuck = LayPile(11, { Suit(4, 1) });
    game.BuildBoard();
    // The search starts at pile 5: piles 5 and 6 hold ones and refuse, and 7 takes the five. A
    // start at 0 would have found pile 2 first.
    gNextPile.start = 5;

    const clPoint five = At(Pile(9, 1));
    game.RightMouseDown(&five);
    EXPECT_EQ(game.Board().PileAt(7, 1), first);
    EXPECT_EQ(gNextPile.start, 7u);

    const clPoint four = At(Pile(11, 1));
    // The five now on top of pile 7 is of another suit, so it does not take the four.
    game.RightMouseDown(&four);
    EXPECT_EQ(game.Board().PileAt(11, 1), stuck);
    EXPECT_EQ(game.Moves().count, 1u);
    ExpectTilesAtTheirPlaces(game, next);
}

} // namespace
