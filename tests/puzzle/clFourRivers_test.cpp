// The Four Rivers game classes without a window, animation off: tiles at their cells, pairs picked
// by clicks at tile centres, the error sound for a pair that does not join, undo and redo, the
// refused shuffle, and a saved game resumed through its verification.
#include "games/puzzle/clPuzzleFactory.h"
#include "games/puzzle/fourrivers/clFourRivers.h"

#include "DumpTool.h"
#include "PuzzleGameTest.h"

#include "framework/clTileView.h"
#include "framework/clTimer.h"

#include <cstring>
#include <string>

namespace {

using namespace puzzletest;

class clFourRiversTest : public PuzzleGameTest {
protected:
    void SetUp() override
    {
        PuzzleGameTest::SetUp();
        for (const clRiversVariant& variant : kRiversVariants)
            DeleteAutosave(variant.key);
    }

    std::unique_ptr<clFourRivers> Create(u32 variant)
    {
        clGame* game = nullptr;
        EXPECT_TRUE(CreateFourRiversGame(variant, &game));
        return std::unique_ptr<clFourRivers>(static_cast<clFourRivers*>(game));
    }
};

clPoint CentreOf(clFourRivers& game, u32 id)
{
    clRect rect;
    EXPECT_TRUE(game.tileView->TileRect(game.tiles[id], &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void Click(clFourRivers& game, u32 a, u32 b)
{
    const clPoint first = CentreOf(game, a);
    game.MouseDown(&first);
    const clPoint second = CentreOf(game, b);
    game.MouseDown(&second);
}

// Every tile in the board's grid is shown at its cell's board position and is hit there; nothing
// else stands on the field.
void ExpectTilesAtTheirCells(clFourRivers& game)
{
    const clRiversBoard& board = game.board;
    u32 shown = 0;
    for (u32 id = 0; id < board.tileCount; ++id) {
        const clTilePiece& tile = game.tiles[id];
        if (!board.OnBoard(id)) {
            EXPECT_FALSE(tile.shown) << "removed tile " << id;
            continue;
        }
        ++shown;
        const clRiversCell& cell = board.cells[id];
        EXPECT_TRUE(tile.shown) << id;
        EXPECT_EQ(tile.face, board.faces[id]);
        EXPECT_DOUBLE_EQ(tile.column, cell.column + 1.0);
        EXPECT_DOUBLE_EQ(tile.row, cell.row + 1.0);
        EXPECT_DOUBLE_EQ(tile.layer, double(cell.layer));
        if (!board.IsCovered(id)) {
            EXPECT_EQ(game.HitTile(CentreOf(game, id)), id);
        }
    }
    EXPECT_EQ(shown, board.TilesLeft());
}

// A pair the rules join, and a tile that joins the first of them no way.
bool FindPairAndMisfit(clFourRivers& game, u32* a, u32* b, u32* misfit)
{
    clRiversBoard& board = game.board;
    if (board.matchCount == 0 || !board.matches[0].GetPair(a, b))
        return false;
    for (u32 id = 0; id < board.tileCount; ++id) {
        if (id != *a && board.OnBoard(id) && !board.IsCovered(id) && !board.CanMatch(*a, id)) {
            *misfit = id;
            return true;
        }
    }
    return false;
}

TEST_F(clFourRiversTest, EveryVariantShowsItsDealAtTheCells)
{
    const char* names[] = { "Four Rivers", "Shisen-Sho", "Two Rivers", "Four Square", "River Deep",
        "Three Deep", "Four Deep" };
    for (u32 variant = 0; variant < kRiversVariantCount; ++variant) {
        SCOPED_TRACE(names[variant]);
        auto game = Create(variant);
        ASSERT_TRUE(game);
        EXPECT_STREQ(game->name, names[variant]);
        EXPECT_EQ(game->tileCount, kRiversVariants[variant].tileCount);
        EXPECT_EQ(game->AdjacentConnects(), variant == 1);
        ExpectTilesAtTheirCells(*game);
        EXPECT_GT(game->board.matchCount, 0u);
        game->Terminate();
    }
    clGame* none = reinterpret_cast<clGame*>(1);
    EXPECT_FALSE(CreateFourRiversGame(7, &none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(clFourRiversTest, ClicksRemoveAJoinedPairAndRefuseAMisfit)
{
    auto game = Create(3);
    ASSERT_TRUE(game);
    u32 a, b, misfit;
    ASSERT_TRUE(FindPairAndMisfit(*game, &a, &b, &misfit));

    sounds.clear();
    Click(*game, a, misfit);
    EXPECT_TRUE(Played("error")) << "a pair that does not join";
    EXPECT_EQ(game->moves->count, 0u);
    EXPECT_TRUE(game->board.OnBoard(a));
    EXPECT_EQ(game->hintFirst, misfit) << "the second tile stands picked";
    game->ClearSelection();

    Click(*game, a, b);
    EXPECT_EQ(game->moves->count, 1u);
    EXPECT_FALSE(game->board.OnBoard(a));
    EXPECT_FALSE(game->board.OnBoard(b));
    EXPECT_FALSE(game->CanAccept());
    ExpectTilesAtTheirCells(*game);

    game->Undo();
    EXPECT_EQ(game->moves->cursor, 0u);
    EXPECT_TRUE(game->board.OnBoard(a));
    ExpectTilesAtTheirCells(*game);
    game->Redo();
    EXPECT_FALSE(game->board.OnBoard(b));
    EXPECT_EQ(game->board.score, 2u);
    ExpectTilesAtTheirCells(*game);
    game->Terminate();
}

TEST_F(clFourRiversTest, HintShowsAPairThatAcceptRemoves)
{
    auto game = Create(2);
    ASSERT_TRUE(game);
    game->Hint();
    ASSERT_TRUE(game->CanAccept());
    const u32 first = game->hintFirst;
    EXPECT_TRUE(game->tiles[first].inverted);
    EXPECT_NE(game->pathSprites[0].CurrentImage(), nullptr) << "the path is drawn";

    // A right click beside every tile hints; on a tile it shows one of its partners.
    game->ClearSelection();
    const clPoint beside(1, 1);
    game->RightMouseDown(&beside);
    EXPECT_TRUE(game->CanAccept());
    const clPoint onFirst = CentreOf(*game, first);
    game->RightMouseDown(&onFirst);
    EXPECT_EQ(game->hintFirst, first);
    ASSERT_NE(game->hintSecond, clFourRivers::kNone);
    EXPECT_TRUE(game->board.CanMatch(first, game->hintSecond));
    // Clicking a tile of the shown pair removes it.
    const clPoint at = CentreOf(*game, first);
    game->MouseDown(&at);
    EXPECT_FALSE(game->board.OnBoard(first));
    EXPECT_EQ(game->moves->count, 1u);
    game->Terminate();
}

// Two tiles left on different layers of River Deep can never join, whatever their faces.
TEST_F(clFourRiversTest, ShuffleIsRefusedWhenNoPairCouldEverJoin)
{
    auto game = Create(4);
    ASSERT_TRUE(game);
    clRiversBoard& board = game->board;
    std::memset(board.grid, kRiversNoTile, sizeof board.grid);
    board.cells[0] = { 0, 0, 0 };
    board.cells[1] = { 5, 3, 1 };
    board.grid[0][0][0] = 0;
    board.grid[1][5][3] = 1;
    board.faces[1] = board.faces[0];
    board.CountMatches();
    ASSERT_EQ(board.matchCount, 0u);

    sounds.clear();
    game->Shuffle();
    EXPECT_TRUE(Played("error"));
    EXPECT_TRUE(Played("stuck")) << "the stuck sheet comes with its sound";
    EXPECT_EQ(game->moves->count, 0u);
    EXPECT_EQ(board.shuffles, 0u);
    EXPECT_EQ(stuckSheets, std::vector<bool> { false }) << "the stuck sheet without the shuffle";
    game->Terminate();
}

TEST_F(clFourRiversTest, AShuffleIsAStepThatUndoesAndRedoes)
{
    auto game = Create(3);
    ASSERT_TRUE(game);
    u32 faces[kRiversMaxTiles];
    std::memcpy(faces, game->board.faces, sizeof faces);
    game->Shuffle();
    ASSERT_EQ(game->moves->count, 1u);
    EXPECT_EQ(game->board.shuffles, 1u);
    EXPECT_GT(game->board.matchCount, 0u);
    ExpectTilesAtTheirCells(*game);
    game->Undo();
    EXPECT_EQ(std::memcmp(faces, game->board.faces, sizeof faces), 0);
    ExpectTilesAtTheirCells(*game);
    game->Terminate();
}

TEST_F(clFourRiversTest, TheAutosaveResumesThroughItsVerifiedSteps)
{
    u32 faces[kRiversMaxTiles];
    u32 left = 0;
    {
        auto game = Create(3);
        ASSERT_TRUE(game);
        game->Hint();
        game->Accept();
        game->Shuffle();
        game->Hint();
        game->Accept();
        ASSERT_EQ(game->moves->count, 3u);
        std::memcpy(faces, game->board.faces, sizeof faces);
        left = game->board.TilesLeft();
        game->timer->tenths = 55;
        game->Terminate();
    }
    {
        auto game = Create(3);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->moves->count, 3u);
        EXPECT_EQ(game->board.TilesLeft(), left);
        EXPECT_EQ(std::memcmp(faces, game->board.faces, sizeof faces), 0) << "the shuffle replayed";
        EXPECT_TRUE(game->started);
        ExpectTilesAtTheirCells(*game);
        game->Terminate();
    }
    // A step that does not fit the deal is refused: the stored number is dealt afresh.
    clMoveList bad;
    bad.PushPair(0, 0);
    ASSERT_TRUE(WriteSavedGame("foursquare.vozk", { .name = "Four Square", .number = 1234 }, bad));
    auto game = Create(3);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->moves->count, 0u);
    EXPECT_EQ(game->board.TilesLeft(), 48u);
    EXPECT_FALSE(game->started);
    game->Terminate();
}

// The dump tool replays the game's autosave by the rules to the position the game shows.
TEST_F(clFourRiversTest, TheDumpToolReplaysTheAutosave)
{
    auto game = Create(0);
    ASSERT_TRUE(game);
    for (int pair = 0; pair < 3; ++pair) {
        game->Hint();
        game->Accept();
    }
    game->Undo();
    ASSERT_EQ(game->moves->count, 3u);
    ASSERT_EQ(game->moves->cursor, 2u);
    const std::string shown = game->board.Dump();
    const tilvora::test::DumpRun replayed = ReplayAutosave(*game);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, shown);
}

} // namespace

namespace {

// What a rebuild gives: the dump with its counters, and the shuffles' generator.
std::string PositionOf(const clRiversBoard& board)
{
    return board.Dump() + "random " + std::to_string(board.shuffleRandom.GetCurrent());
}

std::string FromDeal(u32 variant, u32 number, const clMoveList& moves)
{
    clRiversBoard board(kRiversVariants[variant]);
    board.Deal(number);
    board.RebuildTo(number, moves);
    return PositionOf(board);
}

} // namespace

// Undo and redo in a long history of shuffles and pairs come back from the positions the board
// kept along the way; each must be the position the steps give replayed from the deal, also
// after the history took another line, and on a board that kept them while checking a file.
TEST_F(clFourRiversTest, UndoAndRedoInALongHistoryGiveThePositionsReplayedFromTheDeal)
{
    for (const u32 variant : { 0u, 3u }) {
        SCOPED_TRACE(kRiversVariants[variant].name);
        auto game = Create(variant);
        ASSERT_TRUE(game);
        game->board.checkpoints.SetInterval(8);
        const u32 number = gSettings.gameNumber;
        for (const u32 shuffles : { 19u, 13u, 5u }) {
            for (u32 n = 0; n < shuffles; ++n)
                game->Shuffle();
            game->Hint();
            game->Accept();
        }
        const u32 count = game->moves->count;
        ASSERT_EQ(count, 40u);
        ASSERT_GE(game->board.checkpoints.Count(), 4u);
        const auto expect = [&](const char* what) {
            EXPECT_EQ(PositionOf(game->board), FromDeal(variant, number, *game->moves))
                << what << " to " << game->moves->cursor;
        };
        while (game->moves->cursor > 0) {
            game->Undo();
            expect("undone");
        }
        for (const u32 cursor : { 1u, 9u, 20u, 33u, count }) {
            while (game->moves->cursor < cursor)
                game->Redo();
            expect("redone");
        }
        // Another line of play from step 17: a pair, then shuffles.
        while (game->moves->cursor > 17)
            game->Undo();
        game->Hint();
        game->Accept();
        for (u32 n = 0; n < 4; ++n)
            game->Shuffle();
        ASSERT_EQ(game->moves->count, 22u);
        while (game->moves->cursor > 12) {
            game->Undo();
            expect("undone after the new line");
        }

        // A board that checked a file keeps its positions for the undo that follows.
        clRiversBoard checked(kRiversVariants[variant]);
        checked.checkpoints.SetInterval(8);
        clMoveList history = *game->moves;
        history.Seek(history.count);
        ASSERT_TRUE(checked.Verify(number, history));
        while (history.Undo()) {
            checked.RewindTo(number, history);
            EXPECT_EQ(PositionOf(checked), FromDeal(variant, number, history)) << "checked, to " << history.cursor;
        }
        game->Terminate();
    }
}
