// Every game of the solitaire table end to end: its deals pinned by the golden dumps of
// fixtures/solitaire/deals, its won fixture (fixtures/solitaire/won) replaying to victory and back
// to the deal, and hint playouts whose every undo equals a replay. A row added to the table is
// tested here by itself; the family tests add what only their family has.
#include "CrazyQuiltTestSupport.h"
#include "KlondikeTestSupport.h"
#include "SeaTowersSpiderTestSupport.h"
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

std::vector<const char*> AllKeys()
{
    std::vector<const char*> keys;
    for (const clSolitaireRulesEntry& entry : SolitaireRulesTable())
        keys.push_back(entry.info->key);
    return keys;
}

std::string KeyName(const testing::TestParamInfo<const char*>& info)
{
    return info.param;
}

class SolitaireTableGame : public testing::TestWithParam<const char*> { };

TEST_P(SolitaireTableGame, DealsMatchTheGoldenDumps)
{
    for (u32 number : { 1u, 1000u, 2147483646u, 2147483647u }) {
        auto rules = MakeRules(GetParam());
        ASSERT_TRUE(rules);
        DealNumber(*rules, number);
        const QString name = QString("solitaire/deals/%1_%2.txt").arg(GetParam()).arg(number);
        EXPECT_EQ(DumpPosition(*rules), ReadWholeFile(FixturePath(name)).toStdString()) << number;
    }
}

// The saved game is read by the framework's reader and verified as the game will.
TEST_P(SolitaireTableGame, WonStepListReplaysToVictory)
{
    clMoveList moves;
    u32 number = 0;
    auto rules = ReplayWonFixture(GetParam(), &moves, &number);
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->Score(), rules->Info().tileCount);
    EXPECT_EQ(moves.cursor, moves.count);

    ExpectUndoneToTheDeal(GetParam(), *rules, moves, number);
}

INSTANTIATE_TEST_SUITE_P(Games, SolitaireTableGame, testing::ValuesIn(AllKeys()), KeyName);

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

// How far a family's hint playout goes and the fewest steps it makes; a Spider game deals from
// the reserve when the hint has nothing. Crazy Quilt plays until the hint has nothing left.
struct Playout {
    u32 limit;
    u32 atLeast;
};

Playout PlayoutOf(const clSolitaireRules& rules)
{
    if (dynamic_cast<const clKlondikeRules*>(&rules))
        return { 300, 31 };
    if (dynamic_cast<const clFreeCellRules*>(&rules))
        return { 250, 21 };
    if (dynamic_cast<const clCrazyQuiltRules*>(&rules))
        return { 1000, 0 };
    return { 200, 11 };
}

clMoveList PlayHintsAndDeals(clSolitaireRules& rules, u32 number, u32 limit)
{
    auto* spider = dynamic_cast<clSpiderRules*>(&rules);
    if (!spider)
        return PlayHints(rules, number, limit);
    return PlayHints(rules, number, limit,
        [spider](clMoveStep* step) { return spider->BuildReserveDeal(step) && spider->IsLegal(*step); });
}

class SolitaireHintPlayout : public testing::TestWithParam<const char*> { };

// Every step of the playout passes IsLegal and its exact take-back (PlayHints); the list
// verifies and rebuilds to the same position, and every undo the game makes, by rebuilding or
// not, equals dealing again and replaying to the cursor.
TEST_P(SolitaireHintPlayout, ReplaysAndEveryUndoEqualsAReplay)
{
    for (u32 number : { 1u, 1000u, 2147483646u }) {
        auto rules = MakeRules(GetParam());
        ASSERT_TRUE(rules);
        const Playout playout = PlayoutOf(*rules);
        clMoveList moves = PlayHintsAndDeals(*rules, number, playout.limit);
        EXPECT_GE(moves.count, playout.atLeast) << number;
        const std::string played = DumpPosition(*rules);

        auto rebuilt = MakeRules(GetParam());
        RebuildToCursor(*rebuilt, number, moves);
        EXPECT_EQ(DumpPosition(*rebuilt), played) << number;
        ExpectEveryUndoEqualsAReplay(GetParam(), number, moves, played);
    }
}

// Pyramid and Gaps play out in their own tests: the stock counts down with the score there, and
// Gaps redeals when the hint has nothing.
INSTANTIATE_TEST_SUITE_P(Games, SolitaireHintPlayout,
    testing::ValuesIn(
        KeysOf<clFreeCellRules, clKlondikeRules, clSeaTowersRules, clSpiderRules, clCrazyQuiltRules>()),
    KeyName);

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
