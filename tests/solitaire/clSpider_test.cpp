// The Spider game classes without a window: tile records follow the display places through
// moves, deals and undo, and the mouse deals, fans out, drags and corrects drops on crafted
// positions.
#include "SeaTowersSpiderTestSupport.h"
#include "support/FakeShell.h"
#include "SolitaireDisplaySupport.h"

#include "framework/clTilePiece.h"
#include "games/solitaire/spider/clSpider.h"
#include "platform/Animation.h"
#include "shell/clSettings.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace solitairetest;

namespace {

// Each tile record stands where the rules and the plain layout put it, with its side.
void ExpectTilesAtTheirPlaces(clSpider& game)
{
    // An ASSERT inside the lambda returns from the lambda only: a tile that fails leaves its own
    // remaining checks out, and the walk goes on with the next tile.
    const clSpiderRules& board = game.Board();
    const auto expect = [&](u16 tile, const clMove& place) {
        double column = 0, row = 0, level = 0;
        ASSERT_TRUE(clSpiderRules::BoardPosition(place, &column, &row, &level));
        const clTilePiece* piece = game.Tile(tile);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->present) << "tile " << tile;
        EXPECT_EQ(piece->faceDown, board.IsFaceDown(tile)) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->column, column) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->row, row) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->layer, level) << "tile " << tile;
    };
    // Counts the tiles found in columns, reserve and foundations. Compared with the game's tile
    // count at the end, it shows a tile that stands in none of them or was counted twice.
    u32 placed = 0;
    clColumnPlace laid[clSpiderRules::kEntries];
    for (u32 column = 0; column < clSpiderRules::kColumns; ++column) {
        // The layout is asked for with no place opened, so the check does not fit a column while
        // one of its stacks is fanned out.
        const u32 count = board.LayoutOf(column, kNoOpenEntry, laid);
        for (u32 e = 0; e < count; ++e, ++placed) {
            expect(board.ColumnAt(column, e), Tableau(column, laid[e].row, laid[e].level));
            // PlaceAt takes level, column, row, while Tableau takes column, row, level.
            EXPECT_EQ(game.PlaceAt(laid[e].level, column, laid[e].row), board.ColumnAt(column, e));
        }
    }
    // The whole reserve shares one place, so each of its tiles is expected at the same column, row
    // and layer.
    for (u32 e = 0; e < board.ReserveCount(); ++e, ++placed)
        expect(board.ReserveAt(e), SpiderReserve(0));
    for (u32 f = 0; f < clSpiderRules::kFoundations; ++f) {
        for (u32 slot = 0; slot < clSpiderRules::kSlots; ++slot) {
            // A foundation may be partly filled or empty. Each slot is looked at by itself, and
            // kNoTile is neither checked nor counted.
            if (board.FoundationAt(f, slot) != kNoTile) {
                expect(board.FoundationAt(f, slot), Foundation(f, slot));
                ++placed;
            }
        }
    }
    EXPECT_EQ(placed, game.info.tileCount);
}

// The variant is also the index into the key and reserve tables of the test that calls this; any
// number but 1 and 2 gives the base game.
std::unique_ptr<clSpider> Make(u32 variant)
{
    switch (variant) {
    case 1:
        return std::make_unique<clShortSpider>();
    case 2:
        return std::make_unique<clLongSpider>();
    default:
        return std::make_unique<clSpider>();
    }
}

class clSpiderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The settings are global and outlive a test, so they are set again before each one. Tests
        // that need animation or no automatic play change them after this.
        gSettings.gameNumber = 1000;
        gSettings.autoSave = false;
        gSettings.climbMode = false;
        gSettings.animation = false;
        gSettings.autoPlay = true;
        auto shell = tilvora::test::InstallBareFakeShell();
        clSolitaireHooks hooks;
        shell->setStatusText = [this](const char* text) { status = text; };
        // Only the text of pane 2 is kept, since that is where the tests expect the reserve count.
        shell->setPaneText = [this](u32 pane, const char* text) {
            if (pane == 2)
                reservePane = text;
        };
        shell->showMessage = [this](const char* text) { messages.push_back(text); };
        SetSolitaireHooks(hooks);
    }
    void TearDown() override
    {
        // The shell callbacks hold a pointer to this fixture, so they are uninstalled before its
        // strings and message list are destroyed.
        SetSolitaireHooks({});
        SetShellServices(nullptr);
    }

    std::string status;
    std::string reservePane;
    std::vector<std::string> messages;
};

// A deal from the reserve, then hints; undo deals again and
// replays, and every tile goes back to its place and side.
TEST_F(clSpiderTest, EveryGameKeepsItsTilesAtTheirPlacesThroughDealsAndUndo)
{
    // Both tables are indexed by the variant and must stay in the order Make uses.
    const char* const keys[] = { "spider", "shortspider", "longspider" };
    const u32 reserves[] = { 60, 36, 72 };
    for (u32 variant = 0; variant < 3; ++variant) {
        auto game = Make(variant);
        EXPECT_STREQ(game->Key(), keys[variant]);
        ASSERT_TRUE(game->Initialize());
        EXPECT_EQ(game->Board().ReserveCount(), reserves[variant]);
        EXPECT_EQ(reservePane, " reserve: " + std::to_string(reserves[variant]));
        ExpectTilesAtTheirPlaces(*game);
        // With the reserve full and no column empty, Accept deals one tile to each of the twelve
        // columns: 60 becomes 48, 36 becomes 24 and 72 becomes 60.
        ASSERT_TRUE(game->CanAccept());
        game->Accept();
        EXPECT_EQ(game->Board().ReserveCount(), reserves[variant] - 12) << keys[variant];
        // How many hints lead to a move is not checked, only that the records still agree with the
        // board afterwards.
        for (int i = 0; i < 12; ++i)
            game->Hint();
        ExpectTilesAtTheirPlaces(*game);
        for (int i = 0; i < 8; ++i)
            game->Undo();
        ExpectTilesAtTheirPlaces(*game);
        // The expected number is read from the board, because the hints and undos may have changed
        // the reserve as well.
        EXPECT_EQ(reservePane, " reserve: " + std::to_string(game->Board().ReserveCount()));
        game->Terminate();
    }
}

// An undo moves the tiles that leave their places and no others: the reserve and the foundations
// it left as they were are not moved on the spot, which would draw them in every frame.
TEST_F(clSpiderTest, AnUndoMovesOnlyTheTilesThatLeaveTheirPlaces)
{
    // The test holds the clock and never advances it, so an animation the undo starts is still on
    // its layer when the loop looks for it.
    const platform::ManualClockScope clock(100);
    FakeDisplay display;
    // SetUp turned animation off. The test recognises a moved tile by its animation, so both the
    // display and the settings have to allow it.
    display.animation = true;
    gSettings.animation = true;
    gSettings.undoAnimation = true;
    gSettings.autoPlay = false;
    clSpider game;
    ASSERT_TRUE(game.Initialize());
    game.Hint();
    ASSERT_EQ(game.Moves().cursor, 1u);
    // Clears the animations left by the hint; otherwise they would be taken for ones started by
    // the undo. The positions are recorded only after this.
    StopAllAnimations();
    std::vector<std::pair<i32, i32>> before;
    for (u16 t = 0; t < game.info.tileCount; ++t)
        before.emplace_back(game.Tile(t)->sprite.x, game.Tile(t)->sprite.y);

    game.Undo();
    u32 moving = 0;
    for (u16 t = 0; t < game.info.tileCount; ++t) {
        const clSprite& sprite = game.Tile(t)->sprite;
        const bool moved = sprite.layer && sprite.layer->AnimationForKey("animate");
        // The sprite's x and y hold the new place as soon as Undo returns, while the animation is
        // still under way. A tile must therefore have both a new position and an animation, or
        // neither.
        const bool left = before[t] != std::make_pair(sprite.x, sprite.y);
        EXPECT_EQ(moved, left) << "tile " << t;
        moving += moved;
    }
    // An undo that moved nothing would pass the comparison above, with both sides false for every
    // tile.
    EXPECT_GE(moving, 1u);
    // The first loop would accept a reserve tile that was both shifted and animated, so the
    // reserve is checked again for having no animation at all.
    for (u32 e = 0; e < game.Board().ReserveCount(); ++e)
        EXPECT_FALSE(game.Tile(game.Board().ReserveAt(e))->sprite.layer->AnimationForKey("animate"));
    ExpectTilesAtTheirPlaces(game);
    StopAllAnimations();
    game.Terminate();
}

// Crafted positions on the game's own board, drawn by a display without a window.
class SpiderMouse : public clSpiderTest {
protected:
    void SetUp() override
    {
        // The base comes first, since it installs the shell and settings that Initialize runs
        // with. Initialize then deals a full game, which gives the tiles and the view that the
        // crafted positions reuse.
        clSpiderTest::SetUp();
        gSettings.autoPlay = false;
        ASSERT_TRUE(game.Initialize());
        // Empties the dealt board piece by piece. The tile faces stay as dealt until Lay
        // overwrites them, starting with tile 0.
        clSpiderRules& board = game.Board();
        for (auto& column : board.columns)
            std::fill(std::begin(column), std::end(column), kNoTile);
        std::fill(std::begin(board.counts), std::end(board.counts), 0u);
        std::fill(std::begin(board.faceDown), std::end(board.faceDown), false);
        for (auto& foundation : board.foundations)
            std::fill(std::begin(foundation), std::end(foundation), kNoTile);
        board.reserveCount = 0;
    }
    void TearDown() override
    {
        // The game ends while the shell and hooks are still installed, as the base takes them
        // away.
        game.Terminate();
        clSpiderTest::TearDown();
    }

    // Takes the next unused tile number and gives that tile a face and a side. The tile is on the
    // board only once the caller stores the number in a column or the reserve.
    u16 Lay(u32 face, bool down = false)
    {
        game.Board().faces[next] = face;
        game.Board().faceDown[next] = down;
        return next++;
    }
    // Lays a tile on top of a column: with two tiles there, the new one becomes entry 2. There is
    // no bounds check, so callers must stop at kEntries.
    u16 Put(u32 column, u32 face, bool down = false)
    {
        clSpiderRules& board = game.Board();
        return board.columns[column][board.counts[column]++] = Lay(face, down);
    }
    // All these tiles get the same face, as the tests using them look only at how many are dealt.
    void Reserve(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            game.Board().reserve[game.Board().reserveCount++] = Lay(Suit(4, 2), true);
    }
    clPoint At(const clMove& place)
    {
        double column = 0, row = 0, level = 0;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(clSpiderRules::BoardPosition(place, &column, &row, &level));
        return CentreAt(*game.tileView, column, row, level);
    }
    // Entries count from 0 at the bottom of the column. The point comes from the layout with
    // nothing opened, so it may lie on a stacked level.
    clPoint AtEntry(u32 column, u32 entry)
    {
        clColumnPlace laid[clSpiderRules::kEntries];
        game.Board().LayoutOf(column, kNoOpenEntry, laid);
        return At(Tableau(column, laid[entry].row, laid[entry].level));
    }
    void Click(const clPoint& point)
    {
        game.MouseDown(&point);
        game.MouseUp(&point);
    }

    // Declared before the game, so the display is built first and destroyed last.
    FakeDisplay display;
    clSpider game;
    u16 next = 0;
};

TEST_F(SpiderMouse, TheReserveDealsOnlyOnceAnEmptyColumnCannotBeFilled)
{
    // Column 0 is empty and column 1 holds two tiles. Its upper one could fill the gap, which is
    // why the deal is refused.
    clSpiderRules& board = game.Board();
    Put(1, Suit(3, 1));
    Put(1, Suit(2, 1));
    for (u32 column = 2; column < 12; ++column)
        Put(column, Suit(7, 2));
    Reserve(12);
    // The helpers write straight to the board; BuildBoard brings the tile records in line with it
    // before the mouse is used.
    game.BuildBoard();
    const clPoint reserve = At(SpiderReserve(0));

    game.MouseDown(&reserve);
    EXPECT_EQ(board.ReserveCount(), 12u);
    EXPECT_EQ(status, " cannot deal from reserve when columns are empty");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "All tableau piles must be filled prior to a deal.");

    // Every column at most one tile: the deal goes ahead, a right click on the reserve too.
    board.columns[1][--board.counts[1]] = kNoTile;
    game.BuildBoard();
    game.RightMouseDown(&reserve);
    EXPECT_EQ(board.ReserveCount(), 0u);
    // The deal reaches both ends of the row: column 0 goes from none to one tile, column 11 from
    // one to two.
    EXPECT_EQ(board.ColumnCount(0), 1u);
    EXPECT_EQ(board.ColumnCount(11), 2u);
    EXPECT_EQ(game.Moves().count, 1u);
    EXPECT_EQ(reservePane, " reserve: 0");

    // An empty reserve, and a column at its 80th tile, refuse without the message.
    game.MouseDown(&reserve);
    Reserve(12);
    // Column 2 has two tiles after the deal, so 78 more bring it to 80 and leave no room for
    // another.
    while (board.ColumnCount(2) < clSpiderRules::kEntries)
        Put(2, Suit(5, 3));
    game.BuildBoard();
    game.MouseDown(&reserve);
    EXPECT_EQ(board.ReserveCount(), 12u);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(game.Moves().count, 1u);
}

// A plain click moves a group to its left neighbour, else wherever the right click finds a
// place; a drag moves it to the column it is dropped on; a mixed-suit pair never moves whole.
TEST_F(SpiderMouse, APlainClickTriesTheNeighboursAndADragTheColumnAimedAt)
{
    // Every column starts with a one, on which nothing laid here can be built. Only the sixes in
    // columns 3 and 6 and the seven in column 8 can take a tile.
    clSpiderRules& board = game.Board();
    for (u32 column = 0; column < 12; ++column)
        Put(column, Suit(1, 3));
    const u16 six = Put(3, Suit(6, 2));
    const u16 five = Put(4, Suit(5, 1));
    Put(6, Suit(6, 3));
    Put(8, Suit(7, 1));
    game.BuildBoard();

    // The five's left neighbour, column 3, ends in a six, so the five lands there as entry 2.
    Click(AtEntry(4, 1));
    ASSERT_EQ(board.ColumnAt(3, 2), five);
    EXPECT_EQ(board.ColumnCount(4), 1u);
    Click(AtEntry(3, 1));
    EXPECT_EQ(board.ColumnAt(3, 1), six) << "6b 5a is built but does not move as one";
    EXPECT_EQ(game.Moves().count, 1u);

    // The point is worked out before the press, while the five is still in its place.
    const clPoint press = AtEntry(3, 2);
    game.MouseDown(&press);
    EXPECT_EQ(game.PlaceAt(0, 3, 2), kNoTile) << "the dragged group leaves its places";
    // The drop is aimed at the top tile of column 6, not at the free place after it.
    const clPoint target = AtEntry(6, 1);
    game.MouseDragged(&target);
    game.MouseUp(&target);
    EXPECT_EQ(board.ColumnAt(6, 2), five);
    // With the five gone, the 6b is the top of column 3 again and can move by itself in the next
    // click.
    EXPECT_EQ(board.ColumnCount(3), 2u);

    // Neither neighbour takes the 6b; the search finds the 7a.
    Click(AtEntry(3, 1));
    EXPECT_EQ(board.ColumnAt(8, 2), six);
    EXPECT_EQ(game.Moves().count, 3u);
}

// A press on a stacked place opens it without picking anything up; entry 79 never moves.
TEST_F(SpiderMouse, AStackedPlaceFansOutAndTheEightiethTileStays)
{
    clSpiderRules& board = game.Board();
    // The ranks run 9 down to 1 twice, then 9 and 8, all in one suit and face up.
    for (u32 e = 0; e < 20; ++e)
        Put(0, Suit(9 - e % 9, 1));
    for (u32 column = 1; column < 12; ++column)
        Put(column, Suit(1, 3));
    game.BuildBoard();
    ASSERT_NE(game.PlaceAt(1, 0, 0), kNoTile) << "twenty face-up tiles stack";

    // The press is aimed at level 1 of row 0, the second tile of the stack, not at its bottom
    // tile.
    const clPoint stack = At(Tableau(0, 0, 1));
    game.MouseDown(&stack);
    game.MouseUp(&stack);
    EXPECT_EQ(game.PlaceAt(0, 0, 0), board.ColumnAt(0, 0));
    EXPECT_EQ(game.PlaceAt(1, 0, 0), kNoTile) << "the place's bottom tile stands alone";
    EXPECT_EQ(game.Moves().count, 0u);
    game.BuildBoard();

    // Fills the column from 20 to 79 tiles, so the five laid next becomes entry 79.
    while (board.ColumnCount(0) < clSpiderRules::kEntries - 1)
        Put(0, Suit(7, 1));
    const u16 last = Put(0, Suit(5, 2));
    // A six of the five's own suit gives the right click a fitting target, so the five stays only
    // because of its entry number.
    Put(5, Suit(6, 2));
    game.BuildBoard();
    const clPoint top = AtEntry(0, clSpiderRules::kEntries - 1);
    game.RightMouseDown(&top);
    EXPECT_EQ(board.ColumnAt(0, clSpiderRules::kEntries - 1), last);
    EXPECT_EQ(game.Moves().count, 0u);
}

} // namespace
