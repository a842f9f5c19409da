// Deals pinned by golden dumps, won step lists that replay to a won position, hint-driven
// playouts that replay to the same position, and crafted steps refused at their number.
#include "SolitaireTestSupport.h"

#include "SolitaireReplaySupport.h"
#include "framework/clSavedGame.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace solitairetest;
using tilvora::test::FixturePath;
using tilvora::test::ReadWholeFile;

namespace {

struct GoldenDeal {
    const char* key;
    u32 number;
};

class SolitaireGoldenDeal : public testing::TestWithParam<GoldenDeal> { };

TEST_P(SolitaireGoldenDeal, DumpMatchesTheFixture)
{
    const GoldenDeal deal = GetParam();
    auto rules = MakeRules(deal.key);
    ASSERT_TRUE(rules);
    DealNumber(*rules, deal.number);
    const QString name = QString("solitaire/deals/%1_%2.txt").arg(deal.key).arg(deal.number);
    EXPECT_EQ(DumpPosition(*rules), ReadWholeFile(FixturePath(name)).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Deals, SolitaireGoldenDeal,
    testing::Values(GoldenDeal { "freecell", 1 }, GoldenDeal { "freecell", 1000 },
        GoldenDeal { "freecell", 2147483646 }, GoldenDeal { "freecell", 2147483647 },
        GoldenDeal { "longfreecell", 1 }, GoldenDeal { "longfreecell", 1000 },
        GoldenDeal { "longfreecell", 2147483646 }, GoldenDeal { "longfreecell", 2147483647 }),
    [](const testing::TestParamInfo<GoldenDeal>& info) {
        return std::string(info.param.key) + "_" + std::to_string(info.param.number);
    });

// Deal 2147483647 leaves the generator standing still: every game still deals its whole deck,
// the same arrangement every time.
TEST(SolitaireStillGenerator, EveryGameDealsItsWholeDeckAndReplays)
{
    for (const clSolitaireRulesEntry& entry : SolitaireRulesTable()) {
        SCOPED_TRACE(entry.info->key);
        auto still = entry.make();
        auto moving = entry.make();
        DealNumber(*moving, 1);
        DealNumber(*still, 2147483647);
        std::vector<u32> dealt = still->faces;
        std::vector<u32> deck = moving->faces;
        std::sort(dealt.begin(), dealt.end());
        std::sort(deck.begin(), deck.end());
        EXPECT_FALSE(deck.empty());
        EXPECT_EQ(dealt, deck) << "every tile of the deck";
        const std::string position = DumpPosition(*still);
        DealNumber(*still, 2147483647);
        EXPECT_EQ(DumpPosition(*still), position);
    }
}

class SolitaireGame : public testing::TestWithParam<const char*> { };

// The saved game is read by the framework's reader and verified as the game will.
TEST_P(SolitaireGame, WonStepListReplaysToVictory)
{
    clMoveList moves;
    u32 number = 0;
    auto rules = ReplayWonFixture(GetParam(), &moves, &number);
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->Score(), rules->Info().tileCount);
    EXPECT_EQ(moves.cursor, moves.count);

    ExpectUndoneToTheDeal(GetParam(), *rules, moves, number);
}

TEST_P(SolitaireGame, HintPlayoutsReplayToTheSameDump)
{
    for (u32 number : { 1u, 1000u, 2147483646u }) {
        auto rules = MakeRules(GetParam());
        ASSERT_TRUE(rules);
        clMoveList moves = PlayHints(*rules, number, 250);
        EXPECT_GT(moves.count, 20u) << number;
        const std::string played = DumpPosition(*rules);

        auto verified = MakeRules(GetParam());
        const clVerifyResult result = VerifySteps(*verified, number, moves);
        ASSERT_TRUE(result.accepted) << number << " refused at step " << result.refusedStep;
        EXPECT_EQ(DumpPosition(*verified), played) << number;
        RebuildToCursor(*verified, number, moves);
        EXPECT_EQ(DumpPosition(*verified), played) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, SolitaireGame, testing::Values("freecell", "longfreecell"));

// A crafted step after a stretch of legal play is refused at its own number, and nothing before
// it is lost.
TEST(SolitaireVerify, CraftedStepsAreRefusedAtTheirNumber)
{
    clFreeCellRules rules(kFreeCellVariant);
    const clMoveList played = PlayHints(rules, 1, 40);
    ASSERT_GE(played.count, 40u);

    // A tile lying under another on the next level, as the tool finds after some play.
    clMove covered;
    for (u32 row = 0; row < 8 && covered.kind == clMove::kEmpty; ++row) {
        for (u32 column = 0; column < 16 && covered.kind == clMove::kEmpty; ++column) {
            if (rules.TopLevel(column, row) >= 1 && rules.TableauAt(0, column, row + 1) == kNoTile)
                covered = Tableau(column, row, 0);
        }
    }
    u32 emptyCell = 0;
    while (emptyCell < 4 && rules.CellAt(emptyCell) != kNoTile)
        ++emptyCell;

    std::vector<clMoveStep> crafted = {
        Step(0, Tableau(0, 7, 12), FreeCell(emptyCell % 4)), // level 12
        Step(rules.TableauAt(0, 0, 0), Tableau(0, 0, 0), FreeCell(4)), // cell 4
        Step(132, Tableau(0, 0, 0), FreeCell(emptyCell % 4)), // tile 132
    };
    if (covered.kind != clMove::kEmpty && emptyCell < 4)
        crafted.push_back(Step(rules.TileAt(covered), covered, FreeCell(emptyCell)));
    else
        ADD_FAILURE() << "no covered tile with an empty cell after the playout";

    for (const clMoveStep& bad : crafted) {
        clMoveList moves = played;
        moves.Push(&bad);
        const clMoveStep* first = played.StepAt(0);
        moves.Push(first);
        clFreeCellRules verified(kFreeCellVariant);
        const clVerifyResult result = VerifySteps(verified, 1, moves);
        EXPECT_FALSE(result.accepted);
        EXPECT_EQ(result.refusedStep, played.count + 1) << "to kind " << bad.to.kind;
        EXPECT_EQ(moves.count, played.count + 2);
    }
}

} // namespace
