// The puzzle games' check of a saved game before the game in play is let go: every puzzle game of
// the table replays its files on a board of its own, and deals with the tile set its start would
// put up, not the one the game in play shows.
#include "../framework/TileSetFixture.h"

#include "framework/clGameTable.h"
#include "framework/clSavedGame.h"
#include "games/factories/clGameFactories.h"
#include "games/puzzle/stones/clStonesBoard.h"
#include "library/core/clFolder.h"
#include "shell/clGameFactory.h"
#include "shell/clSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

bool IsPuzzle(u32 kind)
{
    return kind == kKindWall || kind == kKindPelmanism || kind == kKindFourRivers || kind == kKindStones;
}

class SavedGameChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetLayoutCatalogue(nullptr);
        BuildGameTable();
        SetGameFactories(GameFactoryTable());
    }

    std::string Write(const char* file, const char* game, u32 number, const clMoveList& moves)
    {
        const std::string path = (dir.path() + "/" + file).toStdString();
        EXPECT_TRUE(WriteSavedGame(path.c_str(), { .name = game, .number = number }, moves));
        return path;
    }

    // What the named game's check says of a file of its own with the steps.
    const char* Check(const char* game, u32 number, const clMoveList& moves)
    {
        return CheckSavedGameRules(game, Write("file.vozk", game, number, moves).c_str());
    }

    QTemporaryDir dir;
};

// A name of the table that no board knows would start its game behind a refusal again.
TEST_F(SavedGameChecksTest, EveryPuzzleGameReplaysItsFilesBeforeItStarts)
{
    clMoveList pair;
    pair.PushPair(0, 0);
    u32 puzzles = 0;
    for (const clGameInfo& info : gGameTable) {
        if (!IsPuzzle(info.kind))
            continue;
        ++puzzles;
        const std::string name = info.name.GetText();
        SCOPED_TRACE(name);
        EXPECT_EQ(Check(name.c_str(), 7, clMoveList()), nullptr);
        EXPECT_STREQ(Check(name.c_str(), 7, pair), kSavedGameRefusedText);
        EXPECT_STREQ(Check(name.c_str(), 0, clMoveList()), kSavedGameNoDealText);
        EXPECT_STREQ(Check(name.c_str(), 2147483647, clMoveList()), kSavedGameNoDealText);
    }
    EXPECT_EQ(puzzles, 23u);
}

// Stones placed on deal 7 of the short tile set: there a face drawn again on the full set puts
// other stones in the stock.
clMoveList PlacedOnShortSet()
{
    clStonesBoard board(kStonesVariants[0]);
    board.Deal(7, kStonesShortTileSet);
    clMoveList moves;
    u32 columns[kStonesMaxColumns * kStonesMaxRows], rows[kStonesMaxColumns * kStonesMaxRows];
    for (u32 n = 0; n < 12 && board.Placements(columns, rows) > 0; ++n) {
        const clMoveStep step = board.Placement(columns[0], rows[0]);
        moves.Push(&step);
        board.ApplyMove(&step);
    }
    return moves;
}

// A matching game in play shows the normal set; the Stones game that is handed a file will put up
// the player's abstract one and deal with it.
TEST_F(SavedGameChecksTest, APuzzleFileIsReplayedWithThePlayersAbstractTileSet)
{
    for (const auto& [file, type] : { std::pair { "normal.tiles", 1u }, std::pair { "short.tiles", 3u } }) {
        tilvora::test::TileSetFile set;
        set.withType = true;
        set.type = type;
        set.description = file;
        set.tiles.push_back(tilvora::test::TileChunk {}.Bytes());
        ASSERT_TRUE(set.Write((dir.path() + "/" + file).toStdString()));
    }
    clFolder folder;
    ASSERT_TRUE(folder.Initialize(dir.path().toUtf8().constData()));
    gSettings.ScanTileSets();
    ASSERT_EQ(gSettings.GetTileSetCount(), 2u);
    gSettings.SetTilesFile("normal.tiles");

    const clMoveList moves = PlacedOnShortSet();
    clStonesBoard board(kStonesVariants[0]);
    ASSERT_TRUE(board.Verify(7, kStonesShortTileSet, moves));
    ASSERT_FALSE(board.Verify(7, 1, moves)) << "the full set deals other stones";
    const char* name = kStonesVariants[0].name;
    const struct {
        const char* abstract;
        const char* refusal;
    } cases[] = {
        { "short.tiles", nullptr },
        { "SHORT.TILES", nullptr },
        { "normal.tiles", kSavedGameRefusedText },
        { "gone.tiles", kSavedGameRefusedText },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.abstract);
        std::snprintf(gSettings.abstract, sizeof gSettings.abstract, "%s", c.abstract);
        EXPECT_STREQ(Check(name, 7, moves), c.refusal);
    }
}

} // namespace
