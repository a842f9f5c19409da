// The Pelmanism game classes without a window, animation off: the tiles face down at their cells,
// attempts turned by clicks at tile centres with "quick" off and on, a found pair taken by the
// next click, undo and redo of a pending match, the last pair and the victory, keep toggled in a
// running game, and the autosave resumed.
#include "games/puzzle/clPuzzleFactory.h"
#include "games/puzzle/pelmanism/clPelmanism.h"

#include "DumpTool.h"
#include "PuzzleGameTest.h"

#include "framework/clResult.h"
#include "framework/clStatistics.h"
#include "framework/clTileView.h"
#include "framework/clTimer.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace puzzletest;

class clPelmanismTest : public PuzzleGameTest {
protected:
    void SetUp() override
    {
        PuzzleGameTest::SetUp();
        for (const clPelmanismVariant& variant : kPelmanismVariants)
            DeleteAutosave(variant.key);
        clPuzzleHub hub = PuzzleHub();
        shell->endDialog = [this](clDealGame&, const char* title, u32*) {
            endTitles.push_back(title);
            return clPuzzleHub::kClosed;
        };
        SetPuzzleHub(hub);
        gSettings.quick = false;
    }

    std::unique_ptr<clPelmanism> Create(u32 variant)
    {
        clGame* game = nullptr;
        EXPECT_TRUE(CreatePelmanismGame(variant, &game));
        return std::unique_ptr<clPelmanism>(static_cast<clPelmanism*>(game));
    }

    std::vector<std::string> endTitles;
};

// The centre of the tile's cell, also once the tile has been taken.
void ClickTile(clPelmanism& game, u32 id)
{
    clTilePiece probe;
    probe.present = true;
    probe.SetPosition(game.tiles[id].column, game.tiles[id].row, 0);
    clRect rect;
    ASSERT_TRUE(game.tileView->TileRect(probe, &rect)) << id;
    const clPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    game.MouseDown(&centre);
}

// Two untaken tiles that match, and with `matching` false two that do not.
std::pair<u32, u32> FindTiles(const clPelmanism& game, bool matching)
{
    const clPelmanismBoard& board = game.board;
    for (u32 a = 0; a < board.tileCount; ++a) {
        for (u32 b = a + 1; b < board.tileCount; ++b) {
            if (board.IsUntaken(a) && board.IsUntaken(b)
                && clPelmanismBoard::FacesMatch(board.faces[a], board.faces[b]) == matching)
                return { a, b };
        }
    }
    ADD_FAILURE() << "no such tiles";
    return { 0, 0 };
}

TEST_F(clPelmanismTest, EveryVariantLaysItsTilesFaceDownAtTheirCells)
{
    const struct {
        const char* name;
        u32 columns, rows;
    } cases[] = { { "Pelmanism", 12, 6 }, { "Big Pelmanism", 16, 9 }, { "Small Pelmanism", 9, 4 },
        { "Pelmanism Pairs", 12, 6 } };
    for (u32 variant = 0; variant < kPelmanismVariantCount; ++variant) {
        SCOPED_TRACE(cases[variant].name);
        auto game = Create(variant);
        ASSERT_TRUE(game);
        EXPECT_STREQ(game->name, cases[variant].name);
        EXPECT_EQ(game->boardWidth, cases[variant].columns);
        EXPECT_EQ(game->boardHeight, cases[variant].rows);
        EXPECT_EQ(game->tileCount, cases[variant].columns * cases[variant].rows);
        for (u32 id = 0; id < game->tileCount; ++id) {
            const clTilePiece& tile = game->tiles[id];
            EXPECT_TRUE(tile.shown && tile.faceDown) << id;
            EXPECT_EQ(tile.face, game->board.faces[id]);
            EXPECT_DOUBLE_EQ(tile.column, double(id / cases[variant].rows));
            EXPECT_DOUBLE_EQ(tile.row, double(id % cases[variant].rows));
            clRect rect;
            ASSERT_TRUE(game->tileView->TileRect(tile, &rect));
            EXPECT_EQ(game->HitTile(clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2)), id);
            // The 2-pixel rim belongs to no tile: neighbours touch there.
            EXPECT_EQ(game->HitTile(clPoint(rect.left + 1, rect.top + 1)), kPelmanismNoTile);
        }
        game->Terminate();
    }
    clGame* none = nullptr;
    EXPECT_FALSE(CreatePelmanismGame(4, &none));
    EXPECT_EQ(none, nullptr);
}

// The click after a failed attempt turns it back; with "quick" the same click turns a tile too.
TEST_F(clPelmanismTest, TheClickAfterAFailedAttemptTurnsItBackAndQuickGoesOn)
{
    for (bool quick : { false, true }) {
        SCOPED_TRACE(quick ? "quick" : "not quick");
        auto game = Create(0);
        ASSERT_TRUE(game);
        gSettings.quick = quick;
        const auto [a, b] = FindTiles(*game, false);
        u32 other = 0;
        while (other == a || other == b)
            ++other;
        sounds.clear();
        ClickTile(*game, a);
        ClickTile(*game, a);
        EXPECT_TRUE(Played("error")) << "the tile already turned";
        ClickTile(*game, b);
        EXPECT_FALSE(game->tiles[a].faceDown || game->tiles[b].faceDown);
        EXPECT_EQ(game->moves->count, 0u);

        ClickTile(*game, other);
        EXPECT_TRUE(game->tiles[a].faceDown && game->tiles[b].faceDown);
        EXPECT_EQ(game->tiles[other].faceDown, !quick);
        EXPECT_EQ(game->board.firstTurned, quick ? other : kPelmanismNoTile);
        game->Terminate();
    }
}

TEST_F(clPelmanismTest, AFoundPairIsTakenByTheNextClickAndItsUndoKeepsTheScore)
{
    auto game = Create(0);
    ASSERT_TRUE(game);
    const auto [a, b] = FindTiles(*game, true);
    ClickTile(*game, a);
    ClickTile(*game, b);
    EXPECT_EQ(game->moves->count, 1u) << "the pair is on the list at once";
    EXPECT_EQ(game->board.matched, 0u);
    EXPECT_TRUE(game->tiles[a].present && !game->tiles[a].faceDown);

    // Undo while the pair is shown only turns it face down; Redo takes it.
    game->Undo();
    EXPECT_EQ(game->board.matched, 0u);
    EXPECT_TRUE(game->tiles[a].faceDown && game->tiles[b].faceDown);
    EXPECT_TRUE(game->tiles[a].shown && game->tiles[b].shown);
    game->Redo();
    EXPECT_EQ(game->board.matched, 2u);
    EXPECT_FALSE(game->tiles[a].present || game->tiles[b].present);
    game->Undo();
    EXPECT_EQ(game->board.matched, 0u);
    EXPECT_TRUE(game->tiles[a].present && game->tiles[a].faceDown);

    // Redo from the menu while a tile is turned turns that tile back, or it would stay up for ever.
    u32 other = 0;
    while (other == a || other == b)
        ++other;
    ClickTile(*game, other);
    ASSERT_FALSE(game->tiles[other].faceDown);
    game->Redo();
    EXPECT_EQ(game->board.matched, 2u);
    EXPECT_TRUE(game->tiles[other].faceDown);
    EXPECT_TRUE(game->board.faceDown[other]);
    sounds.clear();
    ClickTile(*game, other);
    EXPECT_FALSE(Played("error"));
    EXPECT_FALSE(game->tiles[other].faceDown);
    game->Terminate();
}

TEST_F(clPelmanismTest, TheLastPairIsTakenAndTheGameWonByTheClickAfterIt)
{
    auto game = Create(2);
    ASSERT_TRUE(game);
    game->timer->tenths = 40;
    while (game->board.TilesLeft() > 2) {
        const auto [a, b] = FindTiles(*game, true);
        ClickTile(*game, a);
        ClickTile(*game, b);
        ClickTile(*game, a);
    }
    const auto [a, b] = FindTiles(*game, true);
    ClickTile(*game, a);
    ClickTile(*game, b);
    EXPECT_TRUE(endTitles.empty()) << "found, not yet taken";
    EXPECT_EQ(game->board.TilesLeft(), 2u);
    ClickTile(*game, a);
    ASSERT_EQ(endTitles.size(), 1u);
    EXPECT_EQ(endTitles[0], "Victory");
    const clResultHistory& all = game->statistics->History(clStatistics::kAll);
    EXPECT_EQ(all.last.result, u32(clResult::kWin));
    EXPECT_EQ(all.last.score, 36);
    game->Terminate();
}

// Keep on: a taken pair stays face up and darkened and cannot be clicked; switching keep off in
// the running game takes it off the board, and on again brings it back.
TEST_F(clPelmanismTest, KeepLeavesTakenPairsDarkenedAndRefreshAppliesItsChange)
{
    auto game = Create(0);
    ASSERT_TRUE(game);
    gSettings.gameShading = true;
    game->Refresh();
    const auto [a, b] = FindTiles(*game, true);
    ClickTile(*game, a);
    ClickTile(*game, b);
    ClickTile(*game, a);
    ASSERT_EQ(game->board.matched, 2u);
    for (u32 id : { a, b }) {
        const clTilePiece& tile = game->tiles[id];
        EXPECT_TRUE(tile.present && tile.shown && !tile.faceDown) << id;
        EXPECT_EQ(tile.highlight, 1u);
    }
    sounds.clear();
    ClickTile(*game, b);
    EXPECT_TRUE(Played("error"));
    EXPECT_EQ(game->board.firstTurned, kPelmanismNoTile);

    gSettings.gameShading = false;
    game->Refresh();
    EXPECT_FALSE(game->tiles[a].shown || game->tiles[b].shown);
    gSettings.gameShading = true;
    game->Refresh();
    EXPECT_TRUE(game->tiles[a].shown && game->tiles[b].shown);
    EXPECT_EQ(game->tiles[b].highlight, 1u);
    game->Undo();
    EXPECT_EQ(game->tiles[b].highlight, 0u);
    EXPECT_TRUE(game->tiles[b].faceDown);
    game->Terminate();
}

TEST_F(clPelmanismTest, TheAutosaveResumesWithItsPairsTaken)
{
    u32 a = 0, b = 0;
    {
        auto game = Create(3);
        ASSERT_TRUE(game);
        std::tie(a, b) = FindTiles(*game, true);
        ClickTile(*game, a);
        ClickTile(*game, b);
        ClickTile(*game, a);
        ASSERT_EQ(game->board.matched, 2u);
        game->timer->tenths = 30;
        game->Terminate();
    }
    {
        auto game = Create(3);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->board.matched, 2u);
        EXPECT_FALSE(game->tiles[a].present || game->tiles[b].present);
        EXPECT_FALSE(game->tiles[a].shown);
        game->Terminate();
    }
    // A save that takes the same pair twice would count past the tiles: refused, dealt afresh.
    clMoveList twice;
    twice.PushPair(a, b);
    twice.PushPair(a, b);
    ASSERT_TRUE(WriteSavedGame("pelmanismpairs.vozk", { .name = "Pelmanism Pairs", .number = 1234 }, twice));
    auto game = Create(3);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->moves->count, 0u);
    EXPECT_EQ(game->board.matched, 0u);
    EXPECT_TRUE(game->tiles[a].present);
    game->Terminate();
}

// The dump tool replays the game's autosave (a pair found, then a failed attempt on show) by the
// rules to the position the game shows when it opens the file.
TEST_F(clPelmanismTest, TheDumpToolReplaysTheAutosave)
{
    auto game = Create(0);
    ASSERT_TRUE(game);
    const auto [a, b] = FindTiles(*game, true);
    ClickTile(*game, a);
    ClickTile(*game, b);
    const auto [c, d] = FindTiles(*game, false);
    ClickTile(*game, c);
    ClickTile(*game, d);
    ASSERT_EQ(game->moves->count, 1u);
    const tilvora::test::DumpRun replayed = ReplayAutosave(*game);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    // The attempt on show is no step: the game opened again shows the pair taken, as the tool does.
    auto again = Create(0);
    ASSERT_TRUE(again);
    // The tool knows no player's options: taken pairs leave the board.
    gSettings.gameShading = false;
    again->Refresh();
    EXPECT_EQ(again->board.matched, 2u);
    EXPECT_EQ(replayed.out, again->board.Dump());
    again->Terminate();
}

} // namespace
