// The winnable generator, checked by the rules themselves: its pairs, taken off in the reverse of
// the order it laid them, are free and match at every step.
#include "matching/BoardTestSupport.h"

#include "games/matching/clLayout.h"
#include "games/matching/clLayoutDump.h"
#include "library/core/clRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace tilvora::test;

namespace {

// Takes the laid pairs off in reverse; the first pair the rules refuse is the failure.
testing::AssertionResult ClearsInReverse(clLayout& board)
{
    const u32 laid = clLayout::LaidCount();
    if (laid % 2 != 0 || laid != PresentCount(board))
        return testing::AssertionFailure() << laid << " laid, " << PresentCount(board) << " present";
    for (u32 k = laid / 2; k-- > 0;) {
        clTilePiece* a = board.GetTile(clLayout::Laid(2 * k));
        clTilePiece* b = board.GetTile(clLayout::Laid(2 * k + 1));
        if (!a || !b || a == b || !board.IsFree(a) || !board.IsFree(b) || a->MatchClass() != b->MatchClass())
            return testing::AssertionFailure() << "pair " << k << " cannot be taken";
        a->present = b->present = false;
    }
    return board.IsEmpty() ? testing::AssertionSuccess() : testing::AssertionFailure() << "tiles are left";
}

TEST(WinnableTest, PairsOfTwoHundredDealsPassTheRules)
{
    for (const ShippedLayout& layout : ShippedLayouts()) {
        auto board = ShippedBoard(layout);
        for (u32 seed = 1; seed <= 200; ++seed) {
            ASSERT_TRUE(DealNumber(*board, seed, true)) << layout.title << " " << seed;
            EXPECT_EQ(PresentCount(*board), board->count) << layout.title << " " << seed;
            ASSERT_TRUE(ClearsInReverse(*board)) << layout.title << " " << seed;
        }
    }
}

TEST(WinnableTest, BrickRowsStayFast)
{
    // Without memoised row tests a single pass over this board branches 2^20 ways.
    auto board = LoadBoard(FixturePath("matching/brick.layout").toStdString());
    ASSERT_EQ(board->count, 110u);
    EXPECT_EQ(board->CollectPlaceable(), 110u);
    for (u32 seed = 1; seed <= 20; ++seed) {
        ASSERT_TRUE(DealNumber(*board, seed, true)) << seed;
        ASSERT_TRUE(ClearsInReverse(*board)) << seed;
    }
}

TEST(WinnableTest, OddCountKeepsTheHundredthAttempt)
{
    auto board = MakeBoard({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } });
    gRandom.Seed(1);
    EXPECT_TRUE(board->GenerateWinnable(true));
    EXPECT_EQ(clLayout::DeadEnds(), 100u);
    EXPECT_EQ(PresentCount(*board), 2u);
    EXPECT_TRUE(ClearsInReverse(*board));
}

TEST(WinnableTest, AGeneratorThatStandsStillGivesUpForAPlainDeal)
{
    // Overlapping tiles where a pair can be laid so that no tile fits after its first one. Deal
    // 2147483647 repeats that one attempt for ever; other deals find a way after a few.
    auto board = MakeBoard(
        { { 4, 1, 0 }, { 2.5, 0, 0.5 }, { 3, 0.25, 0 }, { 3, 0, 0 }, { 2.5, 0.25, 0 }, { 3.5, 0, 0.5 } });
    EXPECT_TRUE(DealNumber(*board, 7, true));
    EXPECT_GT(clLayout::DeadEnds(), 0u);

    EXPECT_FALSE(DealNumber(*board, 2147483647, true));
    EXPECT_EQ(clLayout::DeadEnds(), clLayout::kMaxDeadEnds);
    const std::string dealt = DumpBoard(*board, "Test", 2147483647, false);
    EXPECT_EQ(PresentCount(*board), 6u);
    DealNumber(*board, 2147483647, false);
    EXPECT_EQ(dealt, DumpBoard(*board, "Test", 2147483647, false)) << "the plain deal of the number";
}

} // namespace

namespace {

TEST(WinnableTest, RandomLayoutsAlwaysEndInADeal)
{
    // Small layouts of every shape the editor can make (overlaps, half units, bare upper tiles):
    // every deal ends, plain or winnable, with pairs of one class only.
    clRandom shapes;
    shapes.Seed(4242);
    for (u32 trial = 0; trial < 300; ++trial) {
        std::vector<clLayoutPosition> positions;
        const u32 n = 2 * u32(shapes.Next(1, 9));
        while (positions.size() < n) {
            const clLayoutPosition p { 0.5 * shapes.Next(0, 10), 0.25 * shapes.Next(0, 8),
                0.5 * shapes.Next(0, 3) };
            if (std::none_of(positions.begin(), positions.end(), [&](const clLayoutPosition& q) {
                    return q.column == p.column && q.row == p.row && q.level == p.level;
                }))
                positions.push_back(p);
        }
        auto board = MakeBoard(positions);
        for (u32 deal : { trial + 1, 2147483647u }) {
            for (bool winnable : { false, true }) {
                const bool made = DealNumber(*board, deal, winnable);
                std::array<u32, kMatchClassCount> perClass {};
                for (u32 i = 0; i < board->count; ++i) {
                    if (board->GetTile(i)->present)
                        ++perClass[board->GetTile(i)->MatchClass()];
                }
                for (u32 c = 0; c < kMatchClassCount; ++c)
                    ASSERT_EQ(perClass[c] % 2, 0u) << trial << " " << deal << " class " << c;
                EXPECT_EQ(PresentCount(*board), board->count) << trial << " " << deal << " every tile";
                if (made) {
                    EXPECT_EQ(clLayout::LaidCount(), PresentCount(*board)) << trial << " " << deal;
                }
            }
        }
    }
}

} // namespace

namespace {

// Deal 2147483647 leaves the generator standing still; a winnable generator that cannot lay every
// tile there gives up, and the deal is the plain one, said not to be winnable.
TEST(WinnableTest, EveryDealOfEveryLayoutPlacesEveryTileAndReplays)
{
    std::vector<std::pair<std::string, std::unique_ptr<clLayout>>> boards;
    for (const ShippedLayout& layout : ShippedLayouts())
        boards.emplace_back(layout.title, ShippedBoard(layout));
    boards.emplace_back("Brick", LoadBoard(FixturePath("matching/brick.layout").toStdString()));
    for (auto& [title, board] : boards) {
        ASSERT_NE(board, nullptr) << title;
        for (u32 deal : { 1u, 500000u, 2147483647u }) {
            for (bool winnable : { false, true }) {
                SCOPED_TRACE(
                    testing::Message() << title << " " << deal << (winnable ? " winnable" : " plain"));
                const bool made = DealNumber(*board, deal, winnable);
                EXPECT_EQ(PresentCount(*board), board->count & ~1u);
                const std::string dealt = DumpBoard(*board, title.c_str(), deal, made);
                if (made) {
                    EXPECT_TRUE(ClearsInReverse(*board));
                }
                EXPECT_EQ(DealNumber(*board, deal, winnable), made);
                EXPECT_EQ(DumpBoard(*board, title.c_str(), deal, made), dealt) << "the deal replays";
            }
        }
    }
}

} // namespace
