// The face table, the plain deal and the shuffles: what each draws from gRandom, and that no loop
// of shuffles runs forever.
#include "matching/BoardTestSupport.h"

#include "games/matching/clLayout.h"
#include "library/core/clRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tilvora::test;

namespace {

// A seeded generator moved on by n draws, to compare gRandom's state with.
u32 StateAfter(u32 seed, u32 draws)
{
    clRandom reference;
    reference.Seed(seed);
    for (u32 i = 0; i < draws; ++i)
        reference.Next();
    return reference.GetCurrent();
}

std::vector<u32> Template()
{
    std::vector<u32> set;
    for (u32 face = 0; face < 34; ++face)
        set.insert(set.end(), 4, face);
    for (u32 face = 34; face < 42; ++face)
        set.push_back(face);
    return set;
}

TEST(FaceTableTest, EightyDrawsPerCopyInUse)
{
    clLayout board;
    ASSERT_TRUE(board.Initialize());
    const std::vector<u32> set = Template();
    struct Case {
        u32 count;
        u32 shuffledCopies;
    };
    for (const Case& c : { Case { 0, 0 }, Case { 1, 1 }, Case { 144, 1 }, Case { 145, 2 }, Case { 200, 2 },
             Case { 576, 4 } }) {
        board.count = c.count;
        gRandom.Seed(7);
        board.BuildFaceTable();
        EXPECT_EQ(gRandom.GetCurrent(), StateAfter(7, 80 * c.shuffledCopies)) << c.count;
        for (u32 k = 0; k < 4; ++k) {
            const std::vector<u32> copy(gFaceTable + 144 * k, gFaceTable + 144 * (k + 1));
            if (k >= c.shuffledCopies) {
                EXPECT_EQ(copy, set) << c.count << ": copy " << k << " stays in template order";
                continue;
            }
            EXPECT_NE(copy, set);
            EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), set.begin()));
            for (u32 m = 0; m < 72; ++m)
                EXPECT_EQ(FaceMatchClass(copy[2 * m]), FaceMatchClass(copy[2 * m + 1])) << "pair " << m;
        }
    }
}

TEST(DealTest, OddCountLeavesTheLastPositionEmpty)
{
    auto board = MakeBoard({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } });
    // As an earlier winnable deal, which lays any count - 1 positions, may leave it.
    board->GetTile(2)->present = true;
    board->GetTile(0)->highlight = 2;
    gRandom.Seed(3);
    board->Deal();
    EXPECT_TRUE(board->GetTile(0)->present);
    EXPECT_TRUE(board->GetTile(1)->present);
    EXPECT_FALSE(board->GetTile(2)->present);
    EXPECT_EQ(board->GetTile(0)->highlight, 0u);
    EXPECT_EQ(board->GetTile(0)->face, gFaceTable[0]);
    EXPECT_EQ(board->GetTile(1)->face, gFaceTable[1]);
}

TEST(DealTest, ShuffleMovesOnlyThePresentFaces)
{
    auto board = MakeBoard({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 4, 0, 0 } });
    board->shuffleRandom.Seed(5);
    board->Shuffle();
    EXPECT_EQ(board->shuffleRandom.GetCurrent(), 5u) << "no present tile, no draw";

    SetFaces(*board, { 10, 11, 12, 13, 14 });
    board->GetTile(2)->present = false;
    std::vector<u32> before;
    for (u32 i = 0; i < 5; ++i)
        before.push_back(board->GetTile(i)->face);
    board->Shuffle();
    EXPECT_EQ(board->shuffleRandom.GetCurrent(), StateAfter(5, 4)) << "one draw per present tile";
    std::vector<u32> after;
    for (u32 i = 0; i < 5; ++i)
        after.push_back(board->GetTile(i)->face);
    EXPECT_EQ(after[2], 12u);
    EXPECT_FALSE(board->GetTile(2)->present);
    EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), before.begin()));
}

TEST(DealTest, ShufflesStopWhereTheGeneratorStandsStill)
{
    // Deal 2147483647 seeds the one value the generator maps onto itself: every shuffle of this row
    // only exchanges its two middle faces, so the free ends never match.
    auto board = MakeBoard({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } });
    SetFaces(*board, { 3, 3, 5, 5 });
    board->shuffleRandom.Seed(2147483647);
    EXPECT_TRUE(board->ShuffleUntilPair());
    EXPECT_TRUE(board->NoMoves());
    EXPECT_EQ(board->GetTile(0)->face, 3u);
    EXPECT_EQ(board->GetTile(3)->face, 5u);
}

// A run of shuffles (a replayed history's) finds the present and free tiles once: it must give
// the faces and the generator state of the same shuffles made one by one, each repeated while no
// pair is free. A row whose two ends alone are free repeats often; a tile taken out stays out.
TEST(DealTest, ARunOfShufflesIsTheShufflesOneByOne)
{
    std::vector<clLayoutPosition> row;
    for (int i = 0; i < 12; ++i)
        row.push_back({ double(i), 0, 0 });
    auto run = MakeBoard(row);
    auto single = MakeBoard(row);
    for (clLayout* board : { run.get(), single.get() }) {
        SetFaces(*board, { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5 });
        board->GetTile(5)->present = false;
        board->GetTile(6)->present = false;
        board->shuffleRandom.Seed(77);
    }
    ASSERT_TRUE(run->ShuffleUntilPair(40));
    for (int k = 0; k < 40; ++k) {
        u32 shuffles = 0;
        do
            single->Shuffle();
        while (single->NoMoves() && ++shuffles < clLayout::kMaxShuffles);
    }
    for (u32 i = 0; i < 12; ++i) {
        EXPECT_EQ(run->GetTile(i)->face, single->GetTile(i)->face) << i;
        EXPECT_EQ(run->GetTile(i)->present, single->GetTile(i)->present) << i;
    }
    EXPECT_EQ(run->shuffleRandom.GetCurrent(), single->shuffleRandom.GetCurrent());
    EXPECT_FALSE(run->NoMoves());
}

TEST(DealTest, APlainDealWithoutAPossiblePairShufflesOnce)
{
    auto board = MakeBoard({ { 0, 0, 0 }, { 0, 0, 1 } });
    gRandom.Seed(11);
    DealPlain(*board);
    EXPECT_EQ(PresentCount(*board), 2u);
    // The deal's draws from gRandom, the shuffle's from the copy the deal left.
    EXPECT_EQ(gRandom.GetCurrent(), StateAfter(11, 80));
    EXPECT_EQ(board->shuffleRandom.GetCurrent(), StateAfter(11, 80 + 2));

    // A deal that can offer a pair shuffles until it does.
    auto row = MakeBoard({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } });
    for (u32 seed = 1; seed <= 50; ++seed) {
        EXPECT_FALSE(DealNumber(*row, seed, false));
        EXPECT_FALSE(row->NoMoves()) << seed;
    }
}

} // namespace
