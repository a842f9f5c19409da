// The Crazy Quilt games of the solitaire table: hint playouts that spend the stock and the
// redeal, and crafted steps refused at their number. Their golden deals, won games and the undo
// of every playout step are checked with every game's (SolitaireGolden_test).
#include "CrazyQuiltTestSupport.h"

#include "SolitaireReplaySupport.h"
#include "games/solitaire/clSolitaireRulesTable.h"

using namespace solitairetest;

namespace {

const clCrazyQuiltRules& Quilted(const clSolitaireRules& rules)
{
    return static_cast<const clCrazyQuiltRules&>(rules);
}

class CrazyQuiltFamily : public testing::TestWithParam<const char*> { };

// The hint plays until it has nothing left, the redeal included: the stock is spent and the
// redeal used up. (Its every step and undo are checked with every game's, SolitaireGolden_test.)
TEST_P(CrazyQuiltFamily, HintPlayoutsRunToTheEndOfTheStock)
{
    for (u32 number : { 1u, 1000u, 2147483646u }) {
        auto rules = MakeRules(GetParam());
        ASSERT_TRUE(rules);
        PlayHints(*rules, number, 1000);
        clMoveStep none;
        EXPECT_FALSE(rules->FindHint(&none)) << number << ": the playout ran to its end";
        EXPECT_EQ(Quilted(*rules).piles.StockCount(), 0u);
        EXPECT_EQ(rules->redeals, Quilted(*rules).Variant().redealLimit) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, CrazyQuiltFamily, testing::ValuesIn(KeysOf<clCrazyQuiltRules>()));

void ExpectRefusedAfter(const char* key, u32 number, const clMoveList& played, u32 at, const clMoveStep& bad,
    const char* what)
{
    clMoveList moves = played;
    moves.Seek(at);
    moves.Push(&bad);
    moves.Push(played.StepAt(0));
    auto verified = MakeRules(key);
    const clVerifyResult result = VerifySteps(*verified, number, moves);
    EXPECT_FALSE(result.accepted) << key << ": " << what;
    EXPECT_EQ(result.refusedStep, at + 1) << key << ": " << what;
}

// Found in a hint playout of deal 1000: the redeal, a waste deeper than one tile, and the end
// after the redeal was spent.
TEST(CrazyQuiltVerify, CraftedStepsAreRefusedAtTheirNumber)
{
    for (const char* key : { "crazyquilt", "japaneserug", "carpark" }) {
        auto rules = MakeRules(key);
        const clMoveList played = PlayHints(*rules, 1000, 1000);
        u32 redealAt = played.count;
        for (u32 i = 0; i < played.count; ++i) {
            const clMoveStep& step = *played.StepAt(i);
            if (step.from.kind == clMove::kWaste && step.to.kind == clMove::kStock)
                redealAt = i;
        }
        ASSERT_LT(redealAt, played.count) << key;
        const clMoveStep& redeal = *played.StepAt(redealAt);
        clMoveStep farStock = redeal;
        farStock.to.SetStock(200);
        ExpectRefusedAfter(key, 1000, played, redealAt, farStock, "a redeal to stock 200");

        // The end of the playout: the stock is spent after the redeal.
        const auto& end = Quilted(*rules);
        ASSERT_GT(end.piles.WasteCount(), 1u) << key;
        const u32 waste = end.piles.WasteCount();
        ExpectRefusedAfter(key, 1000, played, played.count,
            Step(end.piles.WasteTop(), QuiltWaste(waste), QuiltStock(0)), "a second redeal");
        for (u32 pile = 0; pile < 12; ++pile) {
            if (end.FoundationHeight(pile) < 9) {
                const clMoveStep under = Step(end.piles.WasteAt(0), QuiltWaste(0), QuiltFoundation(pile, end.FoundationHeight(pile)));
                ExpectRefusedAfter(key, 1000, played, played.count, under, "a waste tile under the top");
                break;
            }
        }
    }
}

} // namespace
