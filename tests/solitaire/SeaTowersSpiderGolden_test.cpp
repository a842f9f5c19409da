// The Sea Towers and Spider games of the solitaire table: deals that score nothing, and crafted
// steps refused at their number. Their golden deals, won games and hint playouts are checked with
// every game's (SolitaireGolden_test).
#include "SeaTowersSpiderTestSupport.h"

#include "SolitaireReplaySupport.h"
#include "framework/clSavedGame.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "support/TestEnvironment.h"

using namespace solitairetest;
using tilvora::test::FixturePath;

namespace {

class SeaTowersSpiderFamily : public testing::TestWithParam<const char*> { };

// The deals themselves are pinned with every game's (SolitaireGolden_test); here nothing scores
// before the first move.
TEST_P(SeaTowersSpiderFamily, DealsScoreNothing)
{
    for (u32 number : { 1u, 1000u, 2147483646u, 2147483647u }) {
        auto rules = MakeRules(GetParam());
        ASSERT_TRUE(rules);
        DealNumber(*rules, number);
        EXPECT_EQ(rules->Score(), 0u) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, SeaTowersSpiderFamily, testing::ValuesIn(KeysOf<clSeaTowersRules, clSpiderRules>()));

// The bad step follows the played ones, and a good-looking step after it: the refusal names the
// bad step's number.
void ExpectRefusedAfter(
    const char* key, u32 number, const clMoveList& played, const clMoveStep& bad, const char* what)
{
    clMoveList moves = played;
    moves.Push(&bad);
    moves.Push(&bad);
    auto verified = MakeRules(key);
    const clVerifyResult result = VerifySteps(*verified, number, moves);
    EXPECT_FALSE(result.accepted) << key << ": " << what;
    EXPECT_EQ(result.refusedStep, played.count + 1) << key << ": " << what;
}

TEST(SpiderVerify, CraftedStepsAreRefusedAtTheirNumber)
{
    for (const char* key : { "spider", "shortspider", "longspider" }) {
        auto rules = MakeRules(key);
        auto& at = static_cast<clSpiderRules&>(*rules);
        DealNumber(at, 1000);
        clMoveList played;
        clMoveStep deal;
        while (at.ReserveCount() > 12 && at.BuildReserveDeal(&deal)) {
            ASSERT_TRUE(at.IsLegal(deal)) << key;
            played.Push(&deal);
            at.ApplyMove(deal);
        }
        ASSERT_EQ(at.ReserveCount(), 12u) << key;
        const u16 last = at.ReserveAt(11);
        const clMove to = SpiderColumnEntry(0, 0);
        for (u32 count : { 11u, 13u, 24u }) {
            const clMove from = SpiderReserve(count);
            clMoveStep bad;
            bad.SetMove(count <= 12 ? at.ReserveAt(count - 1) : last, &from, &to);
            ExpectRefusedAfter(key, 1000, played, bad, "a reserve count not the reserve's size");
        }
        ExpectRefusedAfter(
            key, 1000, played, Step(at.ReserveAt(0), SpiderReserve(12), to), "not the last tile");
        ExpectRefusedAfter(
            key, 1000, played, Step(last, SpiderReserve(12), SpiderColumnEntry(3, 7)), "another target");
        const u32 target = at.ColumnCount(1);
        ExpectRefusedAfter(key, 1000, played,
            Step(at.ColumnAt(0, 0), SpiderColumnEntry(0, 0), SpiderColumnEntry(1, target)),
            "a face-down source");
        // The reserve deal itself is fine there.
        clMoveList good = played;
        ASSERT_TRUE(at.BuildReserveDeal(&deal));
        good.Push(&deal);
        auto verified = MakeRules(key);
        EXPECT_TRUE(VerifySteps(*verified, 1000, good).accepted) << key;
    }
}

TEST(SeaTowersVerify, CraftedStepsAreRefusedAtTheirNumber)
{
    // Sea Cell has four free cells: the fifth is no place.
    auto cell = MakeRules("seacell");
    DealNumber(*cell, 1);
    const auto& seaCell = static_cast<const clSeaTowersRules&>(*cell);
    const clMoveStep toCell4 = Step(seaCell.PileAt(1, 7), Pile(1, 7), FreeCell(4));
    ExpectRefusedAfter("seacell", 1, clMoveList(), toCell4, "free cell 4");
    ExpectRefusedAfter(
        "seacell", 1, clMoveList(), Step(seaCell.PileAt(1, 6), Pile(1, 7), FreeCell(3)), "another tile");
}

// Along the won game, the first ordered run longer than the room allows, offered to a pile that
// would take its head: refused at its number.
TEST(SeaTowersVerify, ARunOverTheLimitIsRefusedAtItsNumber)
{
    const QString name = FixturePath("solitaire/won/seatowers.vozk");
    clMoveList won;
    clSavedGame saved;
    saved.moves = &won;
    ASSERT_TRUE(saved.Load(name.toStdString().c_str()));
    auto rules = MakeRules("seatowers");
    auto& at = static_cast<clSeaTowersRules&>(*rules);
    DealNumber(at, saved.number);
    clMoveList played;
    for (u32 k = 0; k < won.count; ++k) {
        for (u32 p = 0; p < clSeaTowersRules::kPiles; ++p) {
            const u32 length = at.PileLength(p);
            for (u32 i = length; i-- > 0;) {
                if (i + 1 < length && !at.CanStack(at.PileAt(p, i + 1), at.PileAt(p, i)))
                    break;
                if (at.CanPickUpRun(p, i, false))
                    continue;
                for (u32 q = 0; q < clSeaTowersRules::kPiles; ++q) {
                    const clMove to = Pile(q, at.PileLength(q));
                    if (q == p || at.PileLength(q) == 0
                        || !at.CanPlaceOnTableau(at.PileAt(p, i), to, length - i))
                        continue;
                    ExpectRefusedAfter("seatowers", saved.number, played,
                        Step(at.PileAt(p, i), Pile(p, i), to), "a run over the limit");
                    return;
                }
            }
        }
        const clMoveStep* step = won.StepAt(k);
        at.ApplyMove(*step);
        played.Push(step);
    }
    ADD_FAILURE() << "no run over the limit along the won game";
}

} // namespace
