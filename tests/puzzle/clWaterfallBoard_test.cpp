// Waterfall rules over layered pictures: the drop through the layers before the fall, groups
// across layers and under covers, columns closing through every layer, the hint's layer order,
// and deals that draw as a wall of as many tiles.
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"
#include "puzzle/WallPicture.h"

#include "library/core/clRandom.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tilvora::test;

namespace {

// Plays single moves on small boards painted from letter pictures, then compares legality, score
// and the resulting picture with the expected ones. A WallPicture lists the layers from level 0
// up, each as rows from top to bottom with one character per column and a dot for an empty cell,
// so 4, 3, 2 here means two layers of three rows of four. The later tests work on numbered deals
// instead: how tiles are numbered and drawn, and which removals Verify accepts for a deal.
const clWallVariant kTwoLayers = { "Two Layers", "twolayers", 4, 3, 2, 5 };
const clWallVariant kThreeLayers = { "Three Layers", "threelayers", 4, 3, 3, 5 };

TEST(clWaterfallBoardTest, RemovalsDropThroughTheLayersThenFallAndCloseUp)
{
    struct Case {
        const char* what;
        const clWallVariant* variant;
        WallPicture before;
        clWallCell cell;
        // 0 marks a move that must be refused, since a group needs two tiles; score and picture
        // must then stay as they were.
        u32 removed;
        WallPicture after;
    };
    // In the first case both A go, D drops from level 1 into the bottom cell of level 0, and only
    // then does B fall, coming to rest on D. Were the fall first, B would land at the bottom with
    // D still over it on level 1.
    const Case cases[] = {
        { "the upper tile drops into the emptied cell before the column falls", &kTwoLayers,
            { { "B...", "A...", "AC.." }, { "....", "....", "D..." } }, { 0, 2, 0 }, 2,
            { { "....", "B...", "DC.." }, { "....", "....", "...." } } },
        { "a tile and the one above it form a group with no neighbour in their layer", &kTwoLayers,
            { { "....", "C...", "AB.." }, { "....", "....", "AC.." } }, { 0, 2, 1 }, 2,
            { { "....", "....", "CB.." }, { "....", "....", ".C.." } } },
        { "a group reaches a covered tile; what covered it drops", &kTwoLayers,
            { { "....", "....", "AAB." }, { "....", "....", "AC.." } }, { 0, 2, 1 }, 3,
            { { "....", "....", "CB.." }, { "....", "....", "...." } } },
        { "a column emptied in every layer closes up with all its layers", &kThreeLayers,
            { { "....", "....", "BADE" }, { "....", "....", "CAE." }, { "....", "....", "DA.." } },
            { 1, 2, 2 }, 3,
            { { "....", "....", "BDE." }, { "....", "....", "CE.." }, { "....", "....", "D..." } } },
        { "a diagonal through the layers is no group", &kTwoLayers,
            { { "....", "....", "AB.." }, { "....", "....", "BA.." } }, { 0, 2, 0 }, 0,
            { { "....", "....", "AB.." }, { "....", "....", "BA.." } } },
    };
    for (const Case& c : cases) {
        clWaterfallBoard board(*c.variant);
        Paint(board, c.before);
        const clMoveStep step = Removal(c.cell.column, c.cell.row, c.cell.level);
        EXPECT_EQ(board.IsLegalMove(&step), c.removed >= 2) << c.what;
        if (c.removed >= 2)
            board.ApplyMove(&step);
        EXPECT_EQ(board.score, i32(c.removed)) << c.what;
        EXPECT_EQ(Picture(board), c.after) << c.what;
    }
}

TEST(clWaterfallBoardTest, HintGoesLayerByLayer)
{
    clWaterfallBoard board(kTwoLayers);
    // Two groups of two: B in the last column of level 0, C in the first column of level 1.
    Paint(board, { { "...B", "...B", "ADAE" }, { "....", "C...", "C..." } });
    clWallCell cell;
    u32 size = 0;
    ASSERT_TRUE(board.Hint(&cell, &size));
    EXPECT_EQ(size, 2u);
    // The groups are equal in size, so the search order decides: level 0 is gone through before
    // level 1, and B wins from column 3 although C stands in column 0.
    EXPECT_EQ(cell.level, 0u);
    EXPECT_EQ(cell.column, 3u);
    EXPECT_EQ(cell.row, 0u);
}

TEST(clWaterfallBoardTest, ShufflesNeedTwoTilesAndNoLoneFaceInAllLayers)
{
    clWaterfallBoard board(kTwoLayers);
    clMoveStep marker;
    // A marker step is how a shuffle is written in the move list.
    marker.SetMarker();
    const struct {
        const char* what;
        WallPicture layers;
        bool shuffle;
    } cases[] = {
        { "one tile of a face over all layers", { { "....", "....", "AB.." }, { "....", "....", "BC.." } },
            false },
        { "a single tile", { { "....", "....", "A..." }, { "....", "....", "...." } }, false },
        { "every face twice, no group", { { "....", "....", "ABA." }, { "....", "....", "BAB." } }, true },
    };
    for (const auto& c : cases) {
        Paint(board, c.layers);
        EXPECT_EQ(board.IsLegalMove(&marker), c.shuffle) << c.what;
        // Applied even when the rules refuse it: the count must then stay 0 and the board without
        // a group, while an accepted shuffle has to produce one.
        board.ApplyMove(&marker);
        EXPECT_EQ(board.shuffles, c.shuffle ? 1u : 0u) << c.what;
        EXPECT_EQ(board.NoGroups(), !c.shuffle) << c.what;
        // The cases share one board, so the count is cleared for the next.
        board.shuffles = 0;
    }
}

TEST(clWaterfallBoardTest, DealsFillEveryLayerAndDrawAsAWallOfAsManyTiles)
{
    const clWallVariant wallOf192 = { "Wall of 192", "wall192", 16, 12, 1, 4 };
    for (const clWallVariant& variant : kWaterfallVariants) {
        clWaterfallBoard board(variant);
        for (u32 deal : { 1u, 77u, 500000u }) {
            board.Deal(deal, 0);
            EXPECT_EQ(board.TilesLeft(), variant.columns * variant.rows * variant.levels);
            // Ids run by level, then column, then row, with 12 columns of 8 rows: on two levels
            // this is (12 + 5) * 8 + 3 = 139, on three (24 + 5) * 8 + 3 = 235.
            EXPECT_EQ(board.TileAt(5, 3, variant.levels - 1), u16(((variant.levels - 1) * 12 + 5) * 8 + 3));
            for (u32 k = 0; k < board.faceCount; ++k) {
                u32 count = 0;
                for (u32 id = 0; id < board.tileCount; ++id)
                    count += board.tileFaces[id] == board.faces[k] ? 1 : 0;
                // A face with a single tile would rule out shuffling from the start.
                EXPECT_GE(count, 2u) << variant.key;
            }
        }
    }
    clWaterfallBoard waterfall(kWaterfallVariants[0]);
    clWallBoard wall(wallOf192);
    for (u32 deal : { 1u, 500000u, kLastDeal }) {
        waterfall.Deal(deal, 0);
        // Both boards draw from the one global generator, so its state is read before the wall's
        // deal moves it on.
        const u32 after = gRandom.GetCurrent();
        wall.Deal(deal, 0);
        EXPECT_EQ(gRandom.GetCurrent(), after) << deal;
        EXPECT_EQ(std::memcmp(waterfall.tileFaces, wall.tileFaces, sizeof wall.tileFaces), 0) << deal;
    }
}

TEST(clWaterfallBoardTest, VerificationKnowsTheLevels)
{
    clWaterfallBoard board(kWaterfallVariants[1]);
    board.Deal(500000, 0);
    clWallCell cell;
    ASSERT_TRUE(board.Hint(&cell, nullptr));
    auto withStep = [](const clMoveStep& step) {
        clMoveList moves;
        moves.Push(&step);
        return moves;
    };
    EXPECT_TRUE(board.Verify(500000, 0, withStep(Removal(cell.column, cell.row, cell.level))));
    // Three layers are levels 0 to 2, and the columns run from 0 to 11, so 3 here and 12 below are
    // each the first value out of range.
    EXPECT_FALSE(board.Verify(500000, 0, withStep(Removal(cell.column, cell.row, 3)))) << "no fourth layer";
    EXPECT_FALSE(board.Verify(500000, 0, withStep(Removal(12, cell.row, cell.level))));
}

} // namespace
