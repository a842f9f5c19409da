// The board's rules on small boards made by the layout writer: extent, which tiles are free, the
// pairs that can be taken, whether a shuffle can offer one, and where the generator may lay a tile.
#include "matching/BoardTestSupport.h"

#include "games/matching/clLayout.h"
#include "library/core/clRandom.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tilvora::test;

namespace {

// The example of the layout file's documentation: a row of three and one tile on the middle.
const std::vector<clLayoutPosition> kFourTiles = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 1, 0, 1 } };

std::vector<std::pair<u32, u32>> Pairs(const clMoveList* list)
{
    std::vector<std::pair<u32, u32>> pairs;
    for (u32 n = 0; list && n < list->count; ++n) {
        u32 a = 0, b = 0;
        EXPECT_TRUE(list->StepAt(n)->GetPair(&a, &b));
        pairs.emplace_back(a, b);
    }
    return pairs;
}

TEST(BoardRulesTest, ExtentAndRecentring)
{
    auto empty = MakeBoard({});
    EXPECT_EQ(empty->count, 0u);
    EXPECT_EQ(empty->width * empty->height * empty->depth, 1u);
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_TRUE(empty->NoMoves());
    EXPECT_TRUE(empty->IsLost());

    // 3.5 x 2 x 0 between the extremes: the slack of half a column is split on both sides.
    auto board = MakeBoard({ { 0, 0, 0 }, { 3.5, 2, 0 } });
    EXPECT_EQ(board->width, 5u);
    EXPECT_EQ(board->height, 3u);
    EXPECT_EQ(board->depth, 1u);
    EXPECT_EQ(board->GetTile(0)->column, 0.25);
    EXPECT_EQ(board->GetTile(0)->row, 0);
    EXPECT_EQ(board->GetTile(1)->column, 3.75);
}

TEST(BoardRulesTest, SideTilesAndTilesAbove)
{
    // Two tiles of one column half a row apart, and one half a level above them both (the writer
    // puts it between them: it lies directly above the lower one).
    auto board = MakeBoard({ { 0, 0, 0 }, { 0, 0.5, 0 }, { 0, 0, 0.5 } });
    std::vector<clTilePiece*> bottom;
    clTilePiece* top = nullptr;
    for (u32 i = 0; i < 3; ++i) {
        clTilePiece* tile = board->GetTile(i);
        tile->present = true;
        if (tile->layer > 0.5) // recentred: the levels are 0.25 and 0.75
            top = tile;
        else
            bottom.push_back(tile);
    }
    ASSERT_TRUE(top);
    ASSERT_EQ(bottom.size(), 2u);
    top->present = false;
    for (clTilePiece* tile : bottom)
        EXPECT_FALSE(board->IsBlocked(tile)) << "a side tile of the same column counts as right";
    top->present = true;
    for (clTilePiece* tile : bottom)
        EXPECT_TRUE(board->IsBlocked(tile)) << "half a level higher lies on it";
    EXPECT_FALSE(board->IsBlocked(top));
    EXPECT_FALSE(board->IsBlocked(nullptr));
    top->present = false;
    EXPECT_FALSE(board->IsBlocked(top)) << "an absent tile is never blocked";
}

TEST(BoardRulesTest, MatchClassesDecideTheEnd)
{
    // Two tiles far apart: both always free.
    auto board = MakeBoard({ { 0, 0, 0 }, { 5, 0, 0 } });
    struct Case {
        u32 a, b;
        bool noMoves;
    };
    const Case cases[] = {
        { 34, 37, false }, // two flowers
        { 38, 41, false }, // two seasons
        { 34, 38, true }, // a flower and a season
        { 5, 5, false },
        { 5, 6, true },
    };
    for (const Case& c : cases) {
        SetFaces(*board, { c.a, c.b });
        EXPECT_EQ(board->NoMoves(), c.noMoves) << c.a << " " << c.b;
        EXPECT_FALSE(board->IsLost()) << "two free tiles are never a loss";
        u32 tiles = 0, matches = 0;
        board->CountTiles(&tiles, &matches);
        EXPECT_EQ(tiles, 2u);
        EXPECT_EQ(matches, c.noMoves ? 0u : 1u);
    }
    SetFaces(*board, { 5 });
    EXPECT_TRUE(board->IsLost());
    EXPECT_FALSE(board->IsEmpty());
}

TEST(BoardRulesTest, PairListsInClassAndPositionOrder)
{
    // Three lone tiles, then a row of three whose middle is blocked.
    auto board
        = MakeBoard({ { 0, 0, 0 }, { 3, 0, 0 }, { 6, 0, 0 }, { 9, 0, 0 }, { 10, 0, 0 }, { 11, 0, 0 } });
    SetFaces(*board, { 7, 7, 9, 7, 7, 2 });
    ASSERT_TRUE(board->IsBlocked(board->GetTile(4)));
    using P = std::pair<u32, u32>;
    const auto all = board->FindAllMatches();
    EXPECT_EQ(Pairs(all.get()), (std::vector<P> { { 0, 1 }, { 0, 3 }, { 1, 3 } }));
    EXPECT_EQ(all->cursor, all->count);

    // The tile asked about need not be free itself.
    EXPECT_EQ(Pairs(board->FindMatchesFor(board->GetTile(4)).get()),
        (std::vector<P> { { 4, 0 }, { 4, 1 }, { 4, 3 } }));
    EXPECT_EQ(board->FindMatchesFor(board->GetTile(2)), nullptr);
    EXPECT_EQ(board->FindMatchesFor(nullptr), nullptr);
    u32 matches = 0;
    board->CountTiles(nullptr, &matches);
    EXPECT_EQ(matches, 3u);

    SetFaces(*board, { 7, 8, 9, 10, 7, 11 });
    EXPECT_EQ(board->FindAllMatches(), nullptr);
}

TEST(BoardRulesTest, WhetherAShuffleCanOfferAPair)
{
    struct Case {
        const char* what;
        std::vector<clLayoutPosition> positions;
        std::vector<u32> faces;
        bool canOffer;
    };
    const Case cases[] = {
        { "an empty board", { { 0, 0, 0 } }, {}, false },
        { "a single tile", { { 0, 0, 0 } }, { 3 }, false },
        { "a pair stacked", { { 0, 0, 0 }, { 0, 0, 1 } }, { 3, 3 }, false },
        { "two free tiles of two classes", { { 0, 0, 0 }, { 1, 0, 0 } }, { 3, 4 }, false },
        { "free tiles without a pair, a pair in the row", { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } },
            { 3, 3, 4 }, true },
        { "a flower and a season free, a second flower under the season",
            { { 0, 0, 0 }, { 5, 0, 0 }, { 5, 0, 1 } }, { 34, 35, 38 }, true },
    };
    for (const Case& c : cases) {
        auto board = MakeBoard(c.positions);
        SetFaces(*board, c.faces);
        EXPECT_EQ(board->CanPairBecomeFree(), c.canOffer) << c.what;
        gRandom.Seed(99);
        EXPECT_EQ(board->ShuffleUntilPair(), c.canOffer) << c.what;
        if (!c.canOffer)
            EXPECT_EQ(gRandom.GetCurrent(), 99u) << c.what << ": a refused shuffle draws nothing";
        else
            EXPECT_FALSE(board->NoMoves()) << c.what;
    }
}

TEST(BoardRulesTest, PlacementOfTheGenerator)
{
    auto board = MakeBoard(kFourTiles);
    const auto placeable = [&] {
        std::vector<bool> can;
        for (u32 i = 0; i < 5; ++i)
            can.push_back(CanPlace(*board, i));
        return can;
    };
    EXPECT_EQ(placeable(), (std::vector<bool> { true, true, true, false, false }))
        << "the top needs its support";
    board->GetTile(1)->present = true;
    EXPECT_EQ(placeable(), (std::vector<bool> { true, false, true, true, false }));

    // With only the left end laid, the right end's row is not clear through the absent middle.
    board->GetTile(1)->present = false;
    board->GetTile(0)->present = true;
    EXPECT_FALSE(IsLeftClear(*board, 2));
    EXPECT_TRUE(IsRightClear(*board, 2));
    EXPECT_EQ(placeable(), (std::vector<bool> { false, true, false, false, false }));
    EXPECT_EQ(board->CollectPlaceable(), 1u);
    EXPECT_EQ(clLayout::Candidate(0), 1u);
}

TEST(BoardRulesTest, ListWalksStopAtTheCount)
{
    // The reader refuses such lists; a board changed in memory must not read past its records.
    auto board = MakeBoard(kFourTiles);
    SetFaces(*board, { 1, 1, 1, 1 });
    board->neighbours[0][0] = 600;
    board->covered[2][0] = 600;
    board->covered[2][1] = 1;
    EXPECT_FALSE(board->IsBlocked(board->GetTile(0)));
    SetFaces(*board, {});
    EXPECT_TRUE(CanPlace(*board, 2)) << "the walk ends before the entry past the count";
    EXPECT_TRUE(IsLeftClear(*board, 2));
}

} // namespace
