// The Waterfall game classes without a window, animation off: the layers at their cells and
// levels, a stacked place hit at its top tile, a group taken through the layers by clicks and
// brought back by undo, the hint, the stuck sheets, shading, and the autosave resumed through its
// verified steps, also in the dump tool.
#include "games/puzzle/clPuzzleFactory.h"
#include "games/puzzle/wallpairs/clWallPairs.h"
#include "games/puzzle/waterfall/clWaterfall.h"
#include "puzzle/WallPicture.h"

#include "DumpTool.h"
#include "PuzzleGameTest.h"

#include "framework/clTileView.h"
#include "library/core/clDataFile.h"

#include <cstring>
#include <map>
#include <string>

namespace {

using namespace puzzletest;
using namespace tilvora::test;

class clWaterfallTest : public PuzzleGameTest {
protected:
    void SetUp() override
    {
        PuzzleGameTest::SetUp();
        for (const clWallVariant& variant : kWaterfallVariants)
            DeleteAutosave(variant.key);
        clPuzzleHub hub = PuzzleHub();
        shell->setPaneText = [this](u32 pane, const char* text) { panes[pane] = text; };
        SetPuzzleHub(hub);
    }

    // Variant 0 is Waterfall, 1 Cumberland.
    std::unique_ptr<clWaterfall> Create(u32 variant)
    {
        clGame* game = nullptr;
        EXPECT_TRUE(CreateWallGame(3 + variant, &game));
        return std::unique_ptr<clWaterfall>(static_cast<clWaterfall*>(game));
    }

    std::map<u32, std::string> panes;
};

clPoint CentreOf(clWaterfall& game, const clWallCell& cell)
{
    const u16 id = game.board.TileAt(cell.column, cell.row, cell.level);
    EXPECT_NE(id, kWallNoTile);
    clRect rect;
    EXPECT_TRUE(game.tileView->TileRect(game.tiles[id], &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Every tile of every layer is shown at its cell and level with its face and the picture of its
// tint and mark, the top tile of each place is hit at its centre, and removed tiles are off the
// field.
void ExpectLayersAtTheirCells(clWaterfall& game)
{
    const clWallBoard& board = game.board;
    u32 shown = 0;
    for (u32 level = 0; level < board.levels; ++level) {
        for (u32 column = 0; column < board.columns; ++column) {
            for (u32 row = 0; row < board.rows; ++row) {
                const u16 id = board.TileAt(column, row, level);
                if (id == kWallNoTile)
                    continue;
                ++shown;
                const clTilePiece& tile = game.tiles[id];
                EXPECT_TRUE(tile.shown) << id;
                EXPECT_EQ(tile.face, board.tileFaces[id]);
                EXPECT_DOUBLE_EQ(tile.column, double(column));
                EXPECT_DOUBLE_EQ(tile.row, double(row));
                EXPECT_DOUBLE_EQ(tile.layer, double(level));
                if (level + 1 < board.levels && board.TileAt(column, row, level + 1) != kWallNoTile)
                    continue;
                clWallCell hit = { 99, 99, 99 };
                EXPECT_TRUE(game.HitTest(CentreOf(game, { column, row, level }), &hit));
                EXPECT_EQ(hit.column, column);
                EXPECT_EQ(hit.row, row);
                EXPECT_EQ(hit.level, level) << "a stacked place is hit at its top tile";
            }
        }
    }
    EXPECT_EQ(shown, board.TilesLeft());
    u32 onField = 0;
    for (u32 id = 0; id < board.tileCount; ++id)
        onField += game.tiles[id].shown;
    EXPECT_EQ(onField, shown);
    ExpectComposedPictures(*game.tileView, game.tiles, game.tileCount);
}

TEST_F(clWaterfallTest, BothGamesShowTheirLayers)
{
    const struct {
        const char* name;
        u32 levels;
        const char* tiles;
    } cases[] = { { "Waterfall", 2, " tiles: 192" }, { "Cumberland", 3, " tiles: 288" } };
    for (u32 variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(cases[variant].name);
        panes.clear();
        auto game = Create(variant);
        ASSERT_TRUE(game);
        EXPECT_STREQ(game->name, cases[variant].name);
        EXPECT_EQ(game->boardDepth, cases[variant].levels);
        EXPECT_EQ(panes[1], cases[variant].tiles);
        EXPECT_EQ(panes[2], " score: 0");
        ExpectLayersAtTheirCells(*game);
        game->Terminate();
    }
}

// The top tile of a place whose group reaches the layer beneath: a click selects the group,
// a second removes it, undo and redo give back each position tile for tile.
TEST_F(clWaterfallTest, ClicksTakeAGroupThroughTheLayersAndUndoBringsItBack)
{
    auto game = Create(0);
    ASSERT_TRUE(game);
    clWallBoard& board = game->board;
    const WallPicture dealt = Picture(board);
    clWallCell top = { 0, 0, 1 };
    bool found = false;
    for (u32 column = 0; column < 12 && !found; ++column) {
        for (u32 row = 0; row < 8 && !found; ++row) {
            const u16 upper = board.TileAt(column, row, 1);
            const u16 lower = board.TileAt(column, row, 0);
            if (board.tileFaces[upper] == board.tileFaces[lower]) {
                top = { column, row, 1 };
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);
    const u32 size = board.GroupSize(top.column, top.row, 1);
    board.ClearMarks();

    const clPoint at = CentreOf(*game, top);
    game->MouseDown(&at);
    ASSERT_TRUE(game->CanAccept());
    EXPECT_TRUE(game->tiles[board.TileAt(top.column, top.row, 0)].inverted)
        << "the covered tile is in the group";
    game->MouseDown(&at);
    EXPECT_EQ(game->moves->count, 1u);
    EXPECT_EQ(board.score, i32(size));
    EXPECT_EQ(panes[1], " tiles: " + std::to_string(192 - size));
    EXPECT_FALSE(game->CanAccept());
    const WallPicture taken = Picture(board);
    ExpectLayersAtTheirCells(*game);

    game->Undo();
    EXPECT_EQ(Picture(board), dealt);
    ExpectLayersAtTheirCells(*game);
    game->Redo();
    EXPECT_EQ(Picture(board), taken);
    ExpectLayersAtTheirCells(*game);

    // The hint selects the largest group first in the search order; Accept takes it.
    clWallCell best;
    u32 largest = 0;
    ASSERT_TRUE(board.Hint(&best, &largest));
    sounds.clear();
    game->Hint();
    EXPECT_TRUE(Played("select"));
    ASSERT_TRUE(game->CanAccept());
    u32 column = 99, row = 99, level = 99;
    game->play.selection.GetFields(&column, &row, &level);
    EXPECT_EQ(column, best.column);
    EXPECT_EQ(row, best.row);
    EXPECT_EQ(level, best.level);
    game->Accept();
    EXPECT_EQ(board.score, i32(size + largest));
    ExpectLayersAtTheirCells(*game);
    game->Terminate();
}

// The bottom rows of both layers painted: with a face down to one tile the sheet offers no shuffle.
TEST_F(clWaterfallTest, StuckPositionsOfferTheShuffleOnlyWhenItCanHelp)
{
    auto game = Create(0);
    ASSERT_TRUE(game);
    clWallBoard& board = game->board;
    auto paint = [&](const char* lower, const char* upper) {
        WallPicture layers(2, std::vector<std::string>(8, std::string(12, '.')));
        layers[0][7] = std::string(lower) + std::string(12 - std::strlen(lower), '.');
        layers[1][7] = std::string(upper) + std::string(12 - std::strlen(upper), '.');
        Paint(board, layers);
        game->play.SyncTiles();
        game->BuildBoard();
    };
    const struct {
        const char* what;
        const char* lower;
        const char* upper;
        std::vector<bool> sheets;
    } cases[] = {
        { "a face with one tile over both layers", "AB", "BC", { false } },
        { "every face twice, no group", "ABA", "BAB", { true } },
        { "a group left", "AB", "A.", {} },
    };
    for (const auto& c : cases) {
        paint(c.lower, c.upper);
        stuckSheets.clear();
        game->UpdateStatus();
        EXPECT_EQ(stuckSheets, c.sheets) << c.what;
    }

    paint("A", "");
    sounds.clear();
    game->Shuffle();
    EXPECT_TRUE(Played("error")) << "a single tile cannot shuffle into a group";
    EXPECT_EQ(game->moves->count, 0u);

    paint("ABA", "BAB");
    game->Shuffle();
    EXPECT_EQ(game->moves->count, 1u);
    EXPECT_EQ(board.shuffles, 1u);
    EXPECT_FALSE(board.NoGroups());
    ExpectLayersAtTheirCells(*game);
    game->Terminate();
}

TEST_F(clWaterfallTest, ShadingOffRemovesEveryTintAtOnce)
{
    auto game = Create(1);
    ASSERT_TRUE(game);
    auto tinted = [&] {
        u32 count = 0;
        for (u32 id = 0; id < game->tileCount; ++id)
            count += game->tiles[id].highlight != 0;
        return count;
    };
    EXPECT_EQ(tinted(), 288u);
    gSettings.gameShading = false;
    game->Refresh();
    EXPECT_EQ(tinted(), 0u);
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);
    gSettings.gameShading = true;
    game->Refresh();
    EXPECT_EQ(tinted(), 288u);
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);
    EXPECT_EQ(game->tiles[7].highlight, game->board.ColourIndex(7));
    game->Terminate();
}

TEST_F(clWaterfallTest, TheAutosaveResumesThroughItsVerifiedSteps)
{
    WallPicture played;
    {
        auto game = Create(1);
        ASSERT_TRUE(game);
        game->Hint();
        game->Accept();
        game->Shuffle();
        game->Hint();
        game->Accept();
        ASSERT_EQ(game->moves->count, 3u);
        played = Picture(game->board);
        game->Terminate();
    }
    {
        auto game = Create(1);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->moves->count, 3u);
        EXPECT_EQ(Picture(game->board), played);
        EXPECT_EQ(game->board.shuffles, 1u);
        ExpectLayersAtTheirCells(*game);
        game->Terminate();
    }
    // A removal from a fourth layer does not fit: the stored number is dealt afresh.
    clMoveList bad;
    const clMoveStep step = Removal(0, 7, 3);
    bad.Push(&step);
    ASSERT_TRUE(WriteSavedGame("cumberland.vozk", { .name = "Cumberland", .number = 1234 }, bad));
    auto game = Create(1);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->moves->count, 0u);
    EXPECT_EQ(game->board.TilesLeft(), 288u);
    game->Terminate();
}

// The tool deals as the rules do, and replays a save with an undo in it (Cumberland, then Wall
// Pairs in the autosave of its game) to the position the game shows.
TEST_F(clWaterfallTest, TheDumpToolDealsAndReplaysTheWallType)
{
    const DumpRun dealt = RunDumpTool({ "--game", "Cumberland", "--deal", "500000" });
    clWaterfallBoard board(kWaterfallVariants[1]);
    board.Deal(500000, 0);
    EXPECT_EQ(dealt.status, 0);
    EXPECT_EQ(dealt.out, board.Dump());

    for (u32 variant : { 4u, 5u }) {
        clGame* created = nullptr;
        ASSERT_TRUE(CreateWallGame(variant, &created));
        std::unique_ptr<clPuzzle> game(static_cast<clPuzzle*>(created));
        game->Hint();
        game->Accept();
        game->Hint();
        game->Accept();
        game->Undo();
        game->Shuffle();
        const std::string shown = variant == 4 ? static_cast<clWaterfall&>(*game).board.Dump()
                                               : static_cast<clWallPairs&>(*game).pairs.Dump();
        ASSERT_EQ(game->moves->count, 2u);
        const DumpRun replayed = ReplayAutosave(*game);
        EXPECT_EQ(replayed.status, 0) << game->key;
        EXPECT_EQ(replayed.out, shown);
    }

    clMoveList bad;
    const clMoveStep step = Removal(0, 7, 3);
    bad.Push(&step);
    ASSERT_TRUE(WriteSavedGame("cumberland.vozk", { .name = "Cumberland", .number = 1234 }, bad));
    char path[1024];
    ASSERT_TRUE(clDataFile::ResolvePath(path, sizeof path, "cumberland.vozk", gSettings.player));
    EXPECT_EQ(RunDumpTool({ "--replay", path }).status, 1);
}

} // namespace
