// The Stones game classes without a window, animation off: the first stones on the grid and the
// stock in piles with its top stone face up, placements by click (on the cell or a neighbour
// that takes the stone), the markers of a right click, undo of a placement and of the last one,
// the victory, a stuck game resigned, and the picture every stone shows as stones are placed,
// the game paused and a placement undone.
#include "games/puzzle/clPuzzleFactory.h"
#include "games/puzzle/stones/clStones.h"

#include "DumpTool.h"
#include "PuzzleGameTest.h"
#include "support/TestEnvironment.h"

#include "framework/clResult.h"
#include "framework/clStatistics.h"
#include "framework/clTileView.h"
#include "framework/clTimer.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace puzzletest;

class clStonesTest : public PuzzleGameTest {
protected:
    void SetUp() override
    {
        PuzzleGameTest::SetUp();
        for (const clStonesVariant& variant : kStonesVariants)
            DeleteAutosave(variant.key);
        clPuzzleHub hub = PuzzleHub();
        shell->setPaneText = [this](u32 pane, const char* text) { panes[pane] = text; };
        shell->endDialog = [this](clDealGame&, const char* title, u32*) {
            endTitles.push_back(title);
            return clPuzzleHub::kClosed;
        };
        shell->stuckSheet = [this](bool allowShuffle, const char*) {
            stuckSheets.push_back(allowShuffle);
            return stuckChoice;
        };
        SetPuzzleHub(hub);
    }

    std::unique_ptr<clStones> Create(u32 variant)
    {
        clGame* game = nullptr;
        EXPECT_TRUE(CreateStonesGame(variant, &game));
        return std::unique_ptr<clStones>(static_cast<clStones*>(game));
    }

    std::map<u32, std::string> panes;
    std::vector<std::string> endTitles;
    clPuzzleHub::Choice stuckChoice = clPuzzleHub::kHandled;
};

clPoint CellCentre(clStones& game, u32 column, u32 row)
{
    clTilePiece probe;
    probe.present = true;
    game.CellPosition(probe, column, row);
    clRect rect;
    EXPECT_TRUE(game.tileView->TileRect(probe, &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void ClickCell(clStones& game, u32 column, u32 row)
{
    const clPoint at = CellCentre(game, column, row);
    game.MouseDown(&at);
}

// The stones stand where the board has them: the grid face up, the stock in its piles face down
// but the current stone.
void ExpectStonesInPlace(clStones& game)
{
    const clStonesBoard& board = game.board;
    for (u32 column = 0; column < board.gridColumns; ++column) {
        for (u32 row = 0; row < board.gridRows; ++row) {
            const u8 id = board.grid[column][row];
            if (id == kStonesNone)
                continue;
            const clTilePiece& tile = game.tiles[id];
            EXPECT_TRUE(tile.shown && !tile.faceDown) << int(id);
            EXPECT_EQ(tile.highlight, board.colours[id]);
            EXPECT_DOUBLE_EQ(tile.column, double(column));
            EXPECT_DOUBLE_EQ(tile.row, double(row + 2));
        }
    }
    for (u32 slot = 0; slot < board.stoneCount; ++slot) {
        const u8 id = board.stock[slot];
        if (id == kStonesNone)
            continue;
        const clTilePiece& tile = game.tiles[id];
        EXPECT_TRUE(tile.shown) << int(id);
        EXPECT_EQ(tile.faceDown, id != board.currentStone) << int(id);
        EXPECT_DOUBLE_EQ(tile.column, double(slot / board.pileDepth) + 0.5);
        EXPECT_DOUBLE_EQ(tile.row, 0.0);
        EXPECT_DOUBLE_EQ(tile.layer, double(slot % board.pileDepth));
    }
}

TEST_F(clStonesTest, EveryVariantStartsWithItsFirstStonesAndTheStock)
{
    const struct {
        const char* name;
        u32 stones;
        const char* score;
    } cases[] = { { "RudUdize Stones", 72, " score: 6" }, { "Loose Stones", 72, " score: 6" },
        { "Free Stones", 72, " score: 6" }, { "Throwing Stones", 72, " score: 6" },
        { "Small Stones", 50, " score: 5" }, { "Tiny Pebbles", 32, " score: 4" } };
    for (u32 variant = 0; variant < kStonesVariantCount; ++variant) {
        SCOPED_TRACE(cases[variant].name);
        auto game = Create(variant);
        ASSERT_TRUE(game);
        EXPECT_STREQ(game->name, cases[variant].name);
        EXPECT_EQ(game->tileCount, cases[variant].stones);
        EXPECT_EQ(panes[1], cases[variant].score);
        EXPECT_EQ(panes[2], " moves: " + std::to_string(game->board.placeCount));
        EXPECT_EQ(game->board.stockIndex, cases[variant].stones - game->board.groupCount - 1);
        ExpectStonesInPlace(*game);
        // Every cell is outlined.
        EXPECT_EQ(clTileView::MarkerCount(), game->board.gridColumns * game->board.gridRows);
        game->Terminate();
    }
    clGame* none = nullptr;
    EXPECT_FALSE(CreateStonesGame(6, &none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(clStonesTest, AClickPlacesTheStoneOnItsCellOrOnANeighbourThatTakesIt)
{
    auto game = Create(0);
    ASSERT_TRUE(game);
    clStonesBoard& board = game->board;
    // Cells that take the current stone, a refusing one beside one of them, and one with no
    // taker around it.
    u32 takeColumn = 0, takeRow = 0, besideColumn = 0, besideRow = 0, farColumn = 0, farRow = 0;
    bool beside = false, far = false;
    for (u32 column = 0; column < board.gridColumns; ++column) {
        for (u32 row = 0; row < board.gridRows; ++row) {
            if (board.grid[column][row] != kStonesNone
                || board.CanPlaceStone(board.currentStone, column, row))
                continue;
            clMoveStep step = board.Placement(column, row);
            if (board.FindNearbyPlace(&step)) {
                if (!beside) {
                    u32 level;
                    step.to.GetCell(&takeColumn, &takeRow, &level);
                    besideColumn = column;
                    besideRow = row;
                }
                beside = true;
            } else if (!far) {
                farColumn = column;
                farRow = row;
                far = true;
            }
        }
    }
    ASSERT_TRUE(beside && far);

    sounds.clear();
    ClickCell(*game, farColumn, farRow);
    EXPECT_TRUE(Played("error"));
    EXPECT_EQ(game->moves->count, 0u);

    const u8 stone = board.currentStone;
    const u8 next = board.stock[board.stockIndex - 1];
    ClickCell(*game, besideColumn, besideRow);
    ASSERT_EQ(game->moves->count, 1u);
    EXPECT_EQ(board.grid[takeColumn][takeRow], stone);
    EXPECT_EQ(board.currentStone, next);
    EXPECT_EQ(panes[1], " score: 7");
    ExpectStonesInPlace(*game);

    // Undo: the stone back on its pile face up as the current one, the next face down again.
    game->Undo();
    EXPECT_EQ(board.currentStone, stone);
    EXPECT_EQ(board.grid[takeColumn][takeRow], kStonesNone);
    EXPECT_TRUE(game->tiles[next].faceDown);
    ExpectStonesInPlace(*game);
    game->Redo();
    EXPECT_EQ(board.grid[takeColumn][takeRow], stone);
    ExpectStonesInPlace(*game);
    game->Terminate();
}

TEST_F(clStonesTest, ARightClickMarksTheCellsThatTakeTheStone)
{
    auto game = Create(2);
    ASSERT_TRUE(game);
    const clPoint nowhere(2, 2);
    game->RightMouseDown(&nowhere);
    ASSERT_TRUE(game->markersShown);
    ASSERT_EQ(game->markerCount, game->board.placeCount);
    ASSERT_GT(game->markerCount, 0u);
    for (u32 k = 0; k < game->markerCount; ++k) {
        const clTilePiece& marker = game->markers[k];
        EXPECT_TRUE(marker.shown && marker.faceDown);
        EXPECT_TRUE(
            game->board.CanPlaceStone(game->board.currentStone, u32(marker.column), u32(marker.row) - 2));
    }
    // A pause takes them off the field and its end brings them back; Hint while paused refuses.
    game->Pause();
    EXPECT_FALSE(game->markers[0].shown);
    sounds.clear();
    game->Hint();
    EXPECT_TRUE(Played("error"));
    game->Pause();
    EXPECT_TRUE(game->markers[0].shown);

    // A click on a marked cell places the stone there and the markers go.
    const u32 column = u32(game->markers[0].column), row = u32(game->markers[0].row) - 2;
    const u8 stone = game->board.currentStone;
    ClickCell(*game, column, row);
    EXPECT_EQ(game->board.grid[column][row], stone);
    EXPECT_FALSE(game->markersShown);
    EXPECT_FALSE(game->markers[0].shown);

    // A click beside every cell only hides them.
    game->Hint();
    ASSERT_TRUE(game->markersShown);
    game->MouseDown(&nowhere);
    EXPECT_FALSE(game->markersShown);
    EXPECT_EQ(game->moves->count, 1u);
    game->Terminate();
}

// The pinned win of Tiny Pebbles up to its last placement, replayed as a resumed game would.
TEST_F(clStonesTest, TheLastPlacementUndoesAndWins)
{
    const std::string text
        = tilvora::test::ReadWholeFile(tilvora::test::FixturePath("puzzle/tinypebbles_win.steps"))
              .toStdString();
    ASSERT_FALSE(text.empty());
    std::istringstream in(text);
    std::string word;
    u32 deal = 0;
    in >> word >> deal;
    auto game = Create(5);
    ASSERT_TRUE(game);
    gSettings.gameNumber = deal;
    game->StartDeal();
    u32 id, slot, column, row;
    while (in >> word >> id >> slot >> column >> row) {
        clMove from, to;
        from.SetStock(slot);
        to.SetCell(column, row, 0);
        clMoveStep step;
        step.SetMove(id, &from, &to);
        game->moves->Push(&step);
    }
    ASSERT_EQ(game->moves->count, 28u);
    game->Deal();
    game->UpdateStatus();
    EXPECT_EQ(game->board.currentStone, kStonesNone);
    EXPECT_EQ(game->board.score, 32u);

    // The last stone comes back from its cell as the current stone at slot 0.
    game->Undo();
    ASSERT_EQ(game->board.currentStone, id);
    EXPECT_EQ(game->board.stockIndex, 0u);
    EXPECT_EQ(game->board.grid[column][row], kStonesNone);
    ExpectStonesInPlace(*game);
    EXPECT_FALSE(game->tiles[id].faceDown);

    // A saved game with one more placement after the last stone is refused: that step would put
    // a stone of the grid into a second cell.
    {
        clMoveList extra = *game->moves;
        extra.Redo();
        clMove from, to;
        from.SetStock(0);
        to.SetCell(column == 0 ? 1 : 0, row, 0);
        clMoveStep step;
        step.SetMove(id, &from, &to);
        extra.Push(&step);
        gSettings.gameNumber = deal;
        clMoveList kept = *game->moves;
        *game->moves = extra;
        EXPECT_FALSE(game->VerifyMoves());
        *game->moves = kept;
        game->Deal();
    }

    game->timer->tenths = 90;
    ClickCell(*game, column, row);
    ASSERT_EQ(endTitles.size(), 1u);
    EXPECT_EQ(endTitles[0], "Victory");
    EXPECT_EQ(game->statistics->History(clStatistics::kAll).last.score, 32);
    game->Terminate();
}

// Placing the first cell that takes each stone until none does: the stuck sheet without a
// shuffle, and its Resign records the loss.
TEST_F(clStonesTest, AStuckGameOffersNoShuffleAndResignRecordsTheLoss)
{
    stuckChoice = clPuzzleHub::kResign;
    auto game = Create(0);
    ASSERT_TRUE(game);
    game->timer->tenths = 20;
    for (u32 n = 0; n < 72 && stuckSheets.empty() && endTitles.empty(); ++n) {
        u32 columns[kStonesMaxMarkers], rows[kStonesMaxMarkers];
        ASSERT_GT(game->board.Placements(columns, rows), 0u);
        ClickCell(*game, columns[0], rows[0]);
    }
    ASSERT_EQ(stuckSheets.size(), 1u) << "deal 1234 plays into a dead end this way";
    EXPECT_FALSE(stuckSheets[0]);
    ASSERT_EQ(endTitles.size(), 1u);
    EXPECT_EQ(endTitles[0], "Loss");
    EXPECT_EQ(game->statistics->History(clStatistics::kAll).last.result, u32(clResult::kLoss));

    // A new deal in the middle of a game resigns it: a second loss, without a dialog.
    game->StartDeal();
    game->timer->tenths = 20;
    u32 columns[kStonesMaxMarkers], rows[kStonesMaxMarkers];
    ASSERT_GT(game->board.Placements(columns, rows), 0u);
    ClickCell(*game, columns[0], rows[0]);
    ASSERT_EQ(game->moves->count, 1u);
    game->New();
    EXPECT_EQ(game->statistics->History(clStatistics::kAll).played, 2u);
    EXPECT_EQ(game->statistics->History(clStatistics::kAll).last.result, u32(clResult::kLoss));
    EXPECT_EQ(endTitles.size(), 1u);
    EXPECT_EQ(game->moves->count, 0u);
    game->Terminate();
}

// A placement draws again only the stone that turns face up; a pause and an undo leave none
// showing a picture it no longer has.
TEST_F(clStonesTest, EveryStoneShowsItsPictureAndOnlyTheTurnedOneIsDrawnAgain)
{
    clImage face, back, blank;
    for (auto [image, colour] :
        { std::pair { &face, 0xFF3060A0u }, { &back, 0xFF20A040u }, { &blank, 0xFFE0E0E0u } }) {
        image->CreateImage(44, 54);
        image->Fill(colour);
    }
    pictureOf = [&](clTilePicture kind, u32) {
        if (kind == clTilePicture::Back || kind == clTilePicture::RotatedBack)
            return &back;
        return kind == clTilePicture::Blank || kind == clTilePicture::RotatedBlank ? &blank : &face;
    };
    auto game = Create(0);
    ASSERT_TRUE(game);
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);

    game->Hint();
    ASSERT_GT(game->markerCount, 0u);
    const clTilePiece& cell = game->markers[0];
    std::vector<const clImage*> before;
    std::vector<bool> wasDown;
    for (const clTilePiece& tile : game->tiles) {
        before.push_back(tile.sprite.CurrentImage());
        wasDown.push_back(tile.faceDown);
    }
    ClickCell(*game, u32(cell.column), u32(cell.row) - clStones::kGridTop);
    ASSERT_EQ(game->moves->cursor, 1u);
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);
    u32 redrawn = 0;
    for (u32 id = 0; id < game->board.stoneCount; ++id) {
        const bool drawn = game->tiles[id].sprite.CurrentImage() != before[id];
        EXPECT_EQ(drawn, wasDown[id] && !game->tiles[id].faceDown) << id;
        redrawn += drawn;
    }
    EXPECT_EQ(redrawn, 1u);

    game->Pause();
    for (u32 id = 0; id < game->board.stoneCount; ++id) {
        if (game->tiles[id].present && !game->tiles[id].faceDown) {
            EXPECT_TRUE(game->tiles[id].sprite.layer->Contents() == *blank.GetCGImage()) << id;
        }
    }
    game->Pause();
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);
    game->Undo();
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);
    game->Terminate();
}

// The dump tool replays the game's autosave by the rules to the position the game shows.
TEST_F(clStonesTest, TheDumpToolReplaysTheAutosave)
{
    auto game = Create(0);
    ASSERT_TRUE(game);
    for (int stone = 0; stone < 3; ++stone) {
        u32 columns[kStonesMaxMarkers], rows[kStonesMaxMarkers];
        ASSERT_GT(game->board.Placements(columns, rows), 0u);
        ClickCell(*game, columns[0], rows[0]);
    }
    ASSERT_EQ(game->moves->count, 3u);
    const std::string shown = game->board.Dump();
    const tilvora::test::DumpRun replayed = ReplayAutosave(*game);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, shown);
}

} // namespace
