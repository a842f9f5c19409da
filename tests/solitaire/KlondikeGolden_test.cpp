// The Klondike games of the solitaire table: the stock after a deal, and crafted steps refused
// at their number. Their golden deals, won games and hint playouts are checked with every game's
// (SolitaireGolden_test).
#include "KlondikeTestSupport.h"

#include "SolitaireReplaySupport.h"
#include "games/solitaire/clSolitaireRulesTable.h"

using namespace solitairetest;

namespace {

class KlondikeFamily : public testing::TestWithParam<const char*> { };

// The deals themselves are pinned with every game's (SolitaireGolden_test); here the stock holds
// what the twelve columns do not.
TEST_P(KlondikeFamily, DealsLeaveTheStockWhatTheColumnsDoNotHold)
{
    for (u32 number : { 1u, 1000u, 2147483646u, 2147483647u }) {
        auto rules = MakeRules(GetParam());
        ASSERT_TRUE(rules);
        DealNumber(*rules, number);
        const auto& klondike = static_cast<const clKlondikeRules&>(*rules);
        EXPECT_EQ(klondike.piles.StockCount(), rules->Info().tileCount - 78) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, KlondikeFamily, testing::ValuesIn(KeysOf<clKlondikeRules>()));

void ExpectRefusedAfter(
    const char* key, u32 number, const clMoveList& played, const clMoveStep& bad, const char* what)
{
    clMoveList moves = played;
    moves.Push(&bad);
    moves.Push(played.StepAt(0));
    auto verified = MakeRules(key);
    const clVerifyResult result = VerifySteps(*verified, number, moves);
    EXPECT_FALSE(result.accepted) << key << ": " << what;
    EXPECT_EQ(result.refusedStep, played.count + 1) << key << ": " << what;
}

TEST(KlondikeVerify, CraftedStepsAreRefusedAtTheirNumber)
{
    for (const char* key : { "klondike", "strictklondike", "klondikegoldrush" }) {
        auto rules = MakeRules(key);
        const clMoveList played = PlayHints(*rules, 1000, 40);
        ASSERT_GE(played.count, 40u);
        const auto& at = static_cast<const clKlondikeRules&>(*rules);
        const u32 stock = at.piles.StockCount();
        const u32 waste = at.piles.WasteCount();
        ASSERT_GT(stock, 1u) << key;
        ExpectRefusedAfter(
            key, 1000, played, Step(at.piles.StockTop(), Stock(stock - 1), Waste(144)), "waste 144");
        ExpectRefusedAfter(
            key, 1000, played, Step(at.piles.StockAt(0), Stock(0), Waste(waste)), "not the top");
        if (waste > 0) {
            ExpectRefusedAfter(
                key, 1000, played, Step(at.piles.WasteTop(), Waste(waste), Stock(0)), "stock not empty");
        }
        for (u32 column = 0; column < 12; ++column) {
            if (at.ColumnCount(column) > 1 && at.IsFaceDown(at.ColumnAt(column, 0))) {
                const clMove to = Column((column + 1) % 12, at.ColumnCount((column + 1) % 12));
                ExpectRefusedAfter(
                    key, 1000, played, Step(at.ColumnAt(column, 0), Column(column, 0), to), "face down");
                break;
            }
        }
    }
}

// Strict refuses any redeal; Gold Rush a third one. Both are met by dealing the stock out.
TEST(KlondikeVerify, RedealsBeyondTheLimitAreRefused)
{
    struct Case {
        const char* key;
        u32 allowed;
    };
    for (const Case c : { Case { "strictklondike", 0 }, Case { "klondikegoldrush", 2 } }) {
        auto rules = MakeRules(c.key);
        auto& at = static_cast<clKlondikeRules&>(*rules);
        DealNumber(at, 1);
        clMoveList moves;
        clMoveStep step;
        while (at.BuildStockMove(&step)) {
            moves.Push(&step);
            at.ApplyMove(step);
        }
        EXPECT_EQ(at.redeals, c.allowed) << c.key;
        ExpectRefusedAfter(
            c.key, 1, moves, Step(at.piles.WasteTop(), Waste(54), Stock(0)), "one redeal more");
    }
}

} // namespace
