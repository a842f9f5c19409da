// The Wall Pairs game class without a window, animation off: the panes of a deal, a pick moved
// and a pair taken by clicks, right clicks through a tile's partners, hints in turn, undo and
// redo dropping the picks, the stuck sheet's shuffle, and saved steps checked by the pair rule.
#include "games/puzzle/clPuzzleFactory.h"
#include "games/puzzle/wallpairs/clWallPairs.h"
#include "puzzle/WallPicture.h"

#include "PuzzleGameTest.h"

#include "framework/clTileView.h"

#include <map>
#include <string>

namespace {

using namespace puzzletest;
using namespace tilvora::test;

class clWallPairsTest : public PuzzleGameTest {
protected:
    void SetUp() override
    {
        PuzzleGameTest::SetUp();
        DeleteAutosave("wallpairs");
        clPuzzleHub hub = PuzzleHub();
        shell->setPaneText = [this](u32 pane, const char* text) { panes[pane] = text; };
        SetPuzzleHub(hub);
    }

    std::unique_ptr<clWallPairs> Create()
    {
        clGame* game = nullptr;
        EXPECT_TRUE(CreateWallGame(5, &game));
        return std::unique_ptr<clWallPairs>(static_cast<clWallPairs*>(game));
    }

    // A painted wall the game shows and lists, the rows from the top.
    static void Show(clWallPairs& game, const std::vector<std::string>& rows)
    {
        Paint(game.board, { rows });
        game.pairs.ClearPicks();
        game.pairs.pairCursor = 0;
        game.pairs.BuildPairList();
        game.play.SyncTiles();
        game.BuildBoard();
    }

    std::map<u32, std::string> panes;
};

clPoint CentreOf(clWallPairs& game, u16 id)
{
    clRect rect;
    EXPECT_TRUE(game.tileView->TileRect(game.tiles[id], &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void Click(clWallPairs& game, u16 id)
{
    const clPoint at = CentreOf(game, id);
    game.MouseDown(&at);
}

void RightClick(clWallPairs& game, u16 id)
{
    const clPoint at = CentreOf(game, id);
    game.RightMouseDown(&at);
}

// Exactly the picks are drawn inverted, and every tile on the wall stands at its cell.
void ExpectShown(clWallPairs& game)
{
    const clWallBoard& board = game.board;
    for (u32 column = 0; column < board.columns; ++column) {
        for (u32 row = 0; row < board.rows; ++row) {
            const u16 id = board.TileAt(column, row);
            if (id == kWallNoTile)
                continue;
            const clTilePiece& tile = game.tiles[id];
            EXPECT_TRUE(tile.shown) << id;
            EXPECT_DOUBLE_EQ(tile.column, double(column));
            EXPECT_DOUBLE_EQ(tile.row, double(row));
            EXPECT_EQ(tile.inverted, game.pairs.IsPicked(id)) << id;
            EXPECT_EQ(game.TileAt(CentreOf(game, id)), id);
        }
    }
}

const std::vector<std::string> kWall = {
    // Tile 13 (row 1, column 1) pairs with 1 above, 12 to its left and 25 below.
    "CADBDABCDABC",
    "AACCBDCDBCDA",
    "DABBCCDADBAB",
    "BCDCDADBCBDC",
    "CBCACBCDADCD",
    "ADBDCDADBCBA",
    "BABCADBCDABD",
    "DCACBCBDADCB",
};

TEST_F(clWallPairsTest, ADealShowsItsScoreAndMatches)
{
    auto game = Create();
    ASSERT_TRUE(game);
    EXPECT_STREQ(game->name, "Wall Pairs");
    EXPECT_EQ(game->tileCount, 96u);
    EXPECT_EQ(panes[1], " score: 0");
    EXPECT_EQ(panes[2], " matches: " + std::to_string(game->pairs.pairCount));
    EXPECT_GT(game->pairs.pairCount, 0u);
    ExpectShown(*game);
    game->Terminate();
}

// On the deal: a listed pair (a, b) and a tile c of another pair that is no neighbour of a.
TEST_F(clWallPairsTest, ClicksMoveAPickAndTakeAPair)
{
    auto game = Create();
    ASSERT_TRUE(game);
    clWallPairsBoard& pairs = game->pairs;
    const u16 a = u16(pairs.pairs[0].first), b = u16(pairs.pairs[0].second);
    u16 c = kWallNoTile, lone = kWallNoTile;
    for (u32 n = 0; n < pairs.pairCount && c == kWallNoTile; ++n) {
        const u16 other = u16(pairs.pairs[n].first);
        clMoveStep step;
        step.SetPair(a, other);
        if (other != a && other != b && !pairs.IsLegalMove(&step))
            c = other;
    }
    for (u16 id = 0; id < 96 && lone == kWallNoTile; ++id) {
        const u32 cursor = pairs.pairCursor;
        if (pairs.FindPartner(id) == kWallNoTile)
            lone = id;
        pairs.pairCursor = cursor;
    }
    ASSERT_NE(c, kWallNoTile);
    ASSERT_NE(lone, kWallNoTile);
    const WallPicture dealt = Picture(game->board);

    sounds.clear();
    Click(*game, lone);
    EXPECT_TRUE(Played("error")) << "a tile of no pair";
    EXPECT_EQ(pairs.firstPick, kWallNoTile);
    Click(*game, a);
    EXPECT_EQ(pairs.firstPick, a);
    Click(*game, c);
    EXPECT_EQ(pairs.firstPick, c) << "not a partner: the pick moves";
    ExpectShown(*game);
    EXPECT_FALSE(game->CanAccept());
    Click(*game, a);
    Click(*game, b);
    EXPECT_EQ(game->moves->count, 1u);
    EXPECT_EQ(game->board.score, 2);
    EXPECT_EQ(panes[1], " score: 2");
    EXPECT_EQ(panes[2], " matches: " + std::to_string(pairs.pairCount));
    EXPECT_EQ(game->board.TilesLeft(), 94u);
    const WallPicture taken = Picture(game->board);
    ExpectShown(*game);

    game->Undo();
    EXPECT_EQ(Picture(game->board), dealt);
    EXPECT_EQ(game->board.score, 0);
    ExpectShown(*game);
    game->Hint();
    ASSERT_TRUE(game->CanAccept());
    game->Redo();
    EXPECT_FALSE(game->CanAccept()) << "a redo drops the picks";
    EXPECT_EQ(Picture(game->board), taken);
    ExpectShown(*game);
    game->Terminate();
}

TEST_F(clWallPairsTest, RightClicksAndHintsShowPairsInTurn)
{
    auto game = Create();
    ASSERT_TRUE(game);
    Show(*game, kWall);
    std::vector<u16> partners;
    for (int n = 0; n < 4; ++n) {
        RightClick(*game, 13);
        EXPECT_EQ(game->pairs.firstPick, 13);
        partners.push_back(game->pairs.secondPick);
        ExpectShown(*game);
    }
    EXPECT_EQ(partners, (std::vector<u16> { 1, 12, 25, 1 }));
    EXPECT_TRUE(game->CanAccept());

    // Hints walk the list and start again after the last.
    game->pairs.pairCursor = 0;
    std::vector<u16> firsts;
    for (u32 n = 0; n <= game->pairs.pairCount; ++n) {
        game->Hint();
        firsts.push_back(game->pairs.firstPick);
    }
    EXPECT_EQ(firsts.front(), u16(game->pairs.pairs[0].first));
    EXPECT_EQ(firsts.back(), firsts.front());
    EXPECT_EQ(firsts[1], u16(game->pairs.pairs[1].first));
    ExpectShown(*game);
    // A third tile while a hinted pair is shown leaves Accept off.
    Click(*game, 26);
    EXPECT_FALSE(game->CanAccept());
    EXPECT_EQ(game->pairs.firstPick, 26);

    // A left click on a tile of a right-clicked pair takes it.
    RightClick(*game, 13);
    const u16 partner = game->pairs.secondPick;
    Click(*game, partner);
    EXPECT_EQ(game->moves->count, 1u);
    EXPECT_EQ(game->board.score, 2);
    ExpectShown(*game);
    game->Terminate();
}

TEST_F(clWallPairsTest, AStuckWallOffersTheShuffleWhichYieldsAPair)
{
    auto game = Create();
    ASSERT_TRUE(game);
    std::vector<std::string> rows(8, std::string(12, '.'));
    rows[6] = "ABAB........";
    rows[7] = "BABA........";
    Show(*game, rows);
    stuckSheets.clear();
    game->UpdateStatus();
    EXPECT_EQ(stuckSheets, std::vector<bool> { true });
    sounds.clear();
    game->Hint();
    EXPECT_TRUE(Played("warning"));
    game->Shuffle();
    EXPECT_EQ(game->board.shuffles, 1u);
    EXPECT_FALSE(game->pairs.NoPairs());
    ExpectShown(*game);

    rows[6] = std::string(12, '.');
    rows[7] = "A...........";
    Show(*game, rows);
    sounds.clear();
    const u32 steps = game->moves->count;
    game->Shuffle();
    EXPECT_TRUE(Played("error")) << "a single tile never shuffles into a pair";
    EXPECT_EQ(game->moves->count, steps);
    game->Terminate();
}

TEST_F(clWallPairsTest, SavedStepsResumeOnlyWhenTheyFitThePairRule)
{
    u32 left = 0;
    {
        auto game = Create();
        ASSERT_TRUE(game);
        game->Hint();
        game->Accept();
        game->Shuffle();
        game->Hint();
        game->Accept();
        ASSERT_EQ(game->moves->count, 3u);
        left = game->board.TilesLeft();
        game->Terminate();
    }
    {
        auto game = Create();
        ASSERT_TRUE(game);
        EXPECT_EQ(game->moves->count, 3u);
        EXPECT_EQ(game->board.TilesLeft(), left);
        EXPECT_EQ(game->board.shuffles, 1u);
        ExpectShown(*game);
        game->Terminate();
    }
    // Ids past the 96 tiles are refused: the stored number is dealt afresh.
    clMoveList bad;
    bad.PushPair(150, 151);
    ASSERT_TRUE(WriteSavedGame("wallpairs.vozk", { .name = "Wall Pairs", .number = 1234 }, bad));
    auto game = Create();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->moves->count, 0u);
    EXPECT_EQ(game->board.TilesLeft(), 96u);
    game->Terminate();
}

} // namespace
