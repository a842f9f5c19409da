// The layer every solitaire family shares: deck order and face shuffle, the succession of faces,
// grouped foundations, rotating searches, deal numbers, the mouse-cycle decisions and the
// verification of a history.
#include "SolitaireTestSupport.h"

#include "framework/clDealNumber.h"
#include "games/solitaire/common/clDeck.h"
#include "games/solitaire/common/clFoundationGroups.h"
#include "games/solitaire/common/clMouseCycle.h"
#include "games/solitaire/common/clRotation.h"
#include "games/solitaire/common/clSuccession.h"
#include "library/core/clRandom.h"

#include <algorithm>
#include <map>

using namespace solitairetest;

namespace {

// Pins down the helpers that the solitaire rules build on, each tested on small hand-made input
// instead of a full game. The deck, succession, foundation, rotation and deal number tests feed
// known faces or numbers to one helper and compare the answer with a written table. The mouse
// tests replace the game with callbacks, so the decision order shows without a board. The
// verification tests at the end use real FreeCell rules, since a step list only means something
// when it is replayed from a deal.
TEST(SolitaireDeck, BuilderLaysGroupedCopiesThenCycledRuns)
{
    clDeckBuilder deck;
    // Both bounds are inclusive. Grouped gives 30 faces times 4 copies, 120 in all, and Cycled
    // appends 4 faces times 3 runs, 12 more, which makes the 132 checked below.
    deck.Grouped(0, 29, 4).Cycled(30, 33, 3);
    const std::vector<u32>& faces = deck.Faces();
    ASSERT_EQ(faces.size(), 132u);
    EXPECT_EQ(faces[0], 0u);
    EXPECT_EQ(faces[3], 0u);
    EXPECT_EQ(faces[4], 1u);
    EXPECT_EQ(faces[119], 29u);
    EXPECT_EQ(std::vector<u32>(faces.begin() + 120, faces.end()),
        (std::vector<u32> { 30, 31, 32, 33, 30, 31, 32, 33, 30, 31, 32, 33 }));
}

// One draw per position down to the width-1 range, positions below `first` untouched: the
// generator's state after the shuffle is what the later families' redeals start from.
TEST(SolitaireDeck, ShuffleDrawsOncePerPositionAndKeepsTheFacesBelowFirst)
{
    // The deck has 27 * 4 = 108 faces, so the shuffle must draw 108 times from 0 and 96 times from
    // 12.
    for (u32 first : { 0u, 12u }) {
        std::vector<u32> faces = clDeckBuilder().Grouped(0, 26, 4).Take();
        const std::vector<u32> before = faces;
        clRandom random;
        random.Seed(77);
        ShuffleFaces(faces, random, first);

        clRandom reference;
        reference.Seed(77);
        // Replays only the draws, with the same shrinking ranges and no swapping. The last one, n
        // == first + 1, can return a single value but still advances the generator, so a shuffle
        // that skipped it would end in another state.
        for (u32 n = u32(faces.size()); n > first; --n)
            reference.Next(i32(first), i32(n));
        EXPECT_EQ(random.GetCurrent(), reference.GetCurrent()) << "first " << first;
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + first, faces.begin()));
        EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), faces.begin()));
        // The checks above would also pass for a shuffle that draws but moves nothing.
        EXPECT_NE(before, faces);
    }
}

TEST(SolitaireSuccession, FollowsByRankSuitAndHonours)
{
    using S = clSuccession::Suits;
    struct Case {
        S suits;
        bool seasons;
        u32 upper;
        u32 lower;
        bool follows;
    };
    // Read each row as upper, then the lower face laid after it. Ranks fall by one, a wind takes a
    // 9 and a 1 takes a dragon, which ends the run. The suit rule compares suited faces only, so
    // Dragon(2) may follow Suit(1, 1) under kOther. A season takes a wind only with the flag set,
    // and even then refuses a 9.
    const Case cases[] = {
        { S::kOther, false, Suit(5, 1), Suit(4, 2), true },
        { S::kOther, false, Suit(5, 1), Suit(4, 1), false },
        { S::kSame, false, Suit(5, 1), Suit(4, 1), true },
        { S::kSame, false, Suit(5, 1), Suit(4, 3), false },
        { S::kAny, false, Suit(5, 1), Suit(4, 3), true },
        { S::kAny, false, Suit(5, 1), Suit(3, 1), false },
        { S::kOther, false, Suit(1, 1), Dragon(2), true },
        { S::kOther, false, Dragon(2), Suit(9, 1), false },
        { S::kOther, false, Wind(3), Suit(9, 2), true },
        { S::kOther, false, Wind(3), Suit(8, 2), false },
        { S::kOther, false, Season(1), Wind(1), false },
        { S::kOther, true, Season(1), Wind(1), true },
        { S::kOther, true, Season(1), Suit(9, 1), false },
    };
    for (const Case& c : cases) {
        clSuccession succession;
        succession.suits = c.suits;
        succession.seasonTakesWind = c.seasons;
        EXPECT_EQ(succession.Follows(c.upper, c.lower), c.follows) << c.upper << " then " << c.lower;
    }
}

// A board of grouped foundations with named faces; tile t has faces[t].
class GroupedFoundations : public testing::Test {
protected:
    // The tile number is the index of the face just added, so `faces` must grow in step with the
    // foundations. Nothing is checked for legality here; tests use this to set up a state and Can
    // to ask about the next tile.
    void Put(u32 pile, u32 level, u32 face)
    {
        faces.push_back(face);
        foundations.Put(pile, level, u16(faces.size() - 1));
    }
    // Group 0 holding its dragons and the 1s of suit 1.
    void FillGroupZeroToOnes(u32 piles = 4)
    {
        for (u32 pile = 0; pile < piles; ++pile) {
            Put(pile, 0, Dragon(1));
            Put(pile, 1, Suit(1, 1));
        }
    }
    // Levels run from the bottom of a pile: 0 is the dragon, 1 to 9 the suit ranks, 10 the wind
    // and 11 the optional top honour.
    bool Can(u32 face, u32 pile, u32 level) const
    {
        return CanPlaceOnGroupedFoundation(foundations, faces.data(), face, pile, level, rule);
    }

    clFoundationGroups foundations { 12 };
    std::vector<u32> faces;
    clFoundationRule rule;
};

TEST_F(GroupedFoundations, FirstDragonAndFirstOneClaimTheGroup)
{
    EXPECT_TRUE(Can(Dragon(1), 0, 0));
    EXPECT_FALSE(Can(Dragon(1), 0, 1));
    Put(0, 0, Dragon(1));
    EXPECT_TRUE(Can(Dragon(1), 1, 0));
    EXPECT_FALSE(Can(Dragon(2), 1, 0)) << "another dragon in a claimed group";
    EXPECT_FALSE(Can(Dragon(1), 4, 0)) << "the claimed dragon in another group";
    EXPECT_TRUE(Can(Dragon(2), 4, 0));
    // The marker belongs to a group, not to a pile. Group 0 reads 17 once Dragon(1) claims it,
    // while the unclaimed group 1 reads 16 until Dragon(3) on pile 4 turns it to 18.
    EXPECT_EQ(GroupMarkerSymbol(foundations, faces.data(), 0), 17u);
    EXPECT_EQ(GroupMarkerSymbol(foundations, faces.data(), 1), 16u);

    // All four dragons of the group must lie before its first 1 is accepted, so the remaining
    // piles are filled here.
    for (u32 pile = 1; pile < 4; ++pile)
        Put(pile, 0, Dragon(1));
    Put(4, 0, Dragon(3));
    EXPECT_EQ(GroupMarkerSymbol(foundations, faces.data(), 1), 18u);
    EXPECT_TRUE(Can(Suit(1, 2), 0, 1));
    Put(0, 1, Suit(1, 2));
    EXPECT_FALSE(Can(Suit(1, 1), 1, 1)) << "another suit in a claimed group";
    EXPECT_FALSE(Can(Suit(2, 2), 0, 2)) << "the group has not risen to level 1";
    // Pile 1 holds only its dragon, so level 3 would leave a gap.
    EXPECT_FALSE(Can(Suit(3, 2), 1, 3));
    EXPECT_FALSE(Can(Suit(1, 2), 4, 1)) << "group 1 lacks its dragons";
}

TEST_F(GroupedFoundations, GroupsRiseTogetherUnlessBuiltPileByPile)
{
    // Pile 3 stays empty on purpose: it holds back level 2 of the whole group while byLevel is
    // set.
    FillGroupZeroToOnes(3);
    EXPECT_FALSE(Can(Suit(2, 1), 0, 2));
    rule.byLevel = false;
    EXPECT_TRUE(Can(Suit(2, 1), 0, 2));
    EXPECT_FALSE(Can(Suit(2, 2), 0, 2)) << "the suit of the pile";
    rule.byLevel = true;
    Put(3, 0, Dragon(1));
    Put(3, 1, Suit(1, 1));
    EXPECT_TRUE(Can(Suit(2, 1), 0, 2));
    EXPECT_EQ(foundations.GroupNextLevel(0), 2u);
    // Four piles with a dragon and a 1 each make 8 tiles, and the two full levels make 2 the next
    // one.
    EXPECT_EQ(foundations.Count(), 8u);
}

TEST_F(GroupedFoundations, EachMemberTakesItsWindAndItsTopHonour)
{
    FillGroupZeroToOnes();
    for (u32 level = 2; level <= 9; ++level) {
        for (u32 pile = 0; pile < 4; ++pile)
            Put(pile, level, Suit(level, 1));
    }
    // Indexed by the pile's place in its group. The order is not that of the wind numbers, so a
    // rule that simply counted upwards from Wind(1) would fail here.
    const u32 winds[] = { Wind(4), Wind(1), Wind(3), Wind(2) };
    for (u32 member = 0; member < 4; ++member) {
        EXPECT_TRUE(Can(winds[member], member, 10));
        // Offers the wind of the next member, wrapping from member 3 to member 0, to show that a
        // wind is refused on any pile but its own.
        EXPECT_FALSE(Can(winds[(member + 1) % 4], member, 10));
        Put(member, 10, winds[member]);
    }
    EXPECT_FALSE(Can(Season(1), 0, 11)) << "no honour above the wind";
    rule.hasTop = true;
    // The top face is this first face plus the member's place: member 0 takes Season(1) and member
    // 3 takes Season(4).
    rule.topFirstFace = Season(1);
    EXPECT_TRUE(Can(Season(1), 0, 11));
    EXPECT_TRUE(Can(Season(4), 3, 11));
    EXPECT_FALSE(Can(Season(2), 0, 11));
    EXPECT_FALSE(Can(Season(1), 0, 12)) << "off the foundations";
}

TEST(SolitaireRotation, StartStaysOnTheColumnThatTookTheTile)
{
    clRotation rotation { 14 };
    std::vector<u32> tried;
    EXPECT_TRUE(rotation.Search(16, [&](u32 k) {
        tried.push_back(k);
        return k == 1;
    }));
    // Sixteen columns searched from 14 wrap after 15, and the search stops at the first column
    // that accepts.
    EXPECT_EQ(tried, (std::vector<u32> { 14, 15, 0, 1 }));
    EXPECT_EQ(rotation.start, 1u);
    // A search that finds nothing must leave the start alone, or the next one would begin at a
    // column that took no tile.
    EXPECT_FALSE(rotation.Search(16, [](u32) { return false; }));
    EXPECT_EQ(rotation.start, 1u);
}

// Every family steps through deal numbers with these two; Previous never lands on the last deal,
// whose seed freezes the generator.
TEST(SolitaireDealNumber, NextAndPreviousStayInTheRange)
{
    struct Case {
        u32 number;
        u32 next;
        u32 previous;
        bool deal;
    };
    // Deals run from 1 to 2147483646 and both steps wrap at the ends. Any number outside enters at
    // an end, 1 going forward and 2147483646 going back, so 4294967295 never becomes 0 by
    // overflow.
    const Case cases[] = {
        { 1, 2, 2147483646, true },
        { 1000, 1001, 999, true },
        { 2147483646, 1, 2147483645, true },
        // The generator's fixed point lays no real deal.
        { 2147483647, 1, 2147483646, false },
        { 0, 1, 2147483646, false },
        { 2147483648u, 1, 2147483646, false },
        { 4294967295u, 1, 2147483646, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextDealNumber(c.number), c.next) << c.number;
        EXPECT_EQ(PreviousDealNumber(c.number), c.previous) << c.number;
        EXPECT_EQ(IsDealNumber(c.number), c.deal) << c.number;
    }
}

TEST(SolitaireMouseCycle, DropRetriesThenFallsBackToTheClick)
{
    // A cell not yet entered reads as false, so every destination is illegal until the test sets
    // it.
    std::map<u32, bool> legal; // by destination free cell
    bool retried = false;
    clMouseHooks hooks;
    hooks.canPick = [](const clMove& from) { return from.kind == clMove::kFreeCell; };
    hooks.isLegal = [&](const clMoveStep& step) { return legal[step.to.a]; };
    // Rewrites the destination inside the step, so an accepted retry moves the tile to cell 3
    // rather than to the cell aimed at.
    hooks.retryDrop = [&](clMoveStep* step) {
        retried = true;
        step->to.SetFreeCell(3);
        return legal[3];
    };
    hooks.findDestination = [&](clMoveStep* step, u32 tile, const clMove& from) {
        const clMove to = FreeCell(2);
        step->SetMove(tile, &from, &to);
        return legal[2];
    };
    const clMove from = FreeCell(0);
    const clMove aimed = FreeCell(1);
    clMoveStep step;

    EXPECT_EQ(ResolveDrop(hooks, 7, from, nullptr, &step), clDropResult::kClick);
    // Cell 1 is illegal and so is the retry at cell 3, which leaves the drop to be handled as a
    // click.
    EXPECT_EQ(ResolveDrop(hooks, 7, from, &aimed, &step), clDropResult::kClick);
    EXPECT_TRUE(retried);
    legal[3] = true;
    EXPECT_EQ(ResolveDrop(hooks, 7, from, &aimed, &step), clDropResult::kMove);
    EXPECT_EQ(step.to, FreeCell(3));
    EXPECT_EQ(step.index, 7u);

    EXPECT_EQ(ResolveClick(hooks, false, 7, from, &step), clClickResult::kNothing);
    // The outcomes are tried in order: a tile that canPick refuses gives a warning, one that may
    // be picked but has no destination slides back, and one with a destination moves.
    EXPECT_EQ(ResolveClick(hooks, true, 7, Foundation(0, 0), &step), clClickResult::kWarning);
    EXPECT_EQ(ResolveClick(hooks, true, 7, from, &step), clClickResult::kSlideBack);
    legal[2] = true;
    EXPECT_EQ(ResolveClick(hooks, true, 7, from, &step), clClickResult::kMove);
    EXPECT_EQ(step.to, FreeCell(2));
}

TEST(SolitaireVerify, RefusesDealNumbersThatCannotBeDealtAgain)
{
    clFreeCellRules rules(kFreeCellVariant);
    // Left empty so that the deal number alone can cause a refusal. Steps count from 1, and a
    // refusedStep of 0 therefore means the deal itself.
    clMoveList moves;
    for (u32 number : { 0u, 2147483647u, 2147483648u, 4294967295u }) {
        const clVerifyResult result = VerifySteps(rules, number, moves);
        EXPECT_FALSE(result.accepted) << number;
        EXPECT_EQ(result.refusedStep, 0u);
    }
    EXPECT_TRUE(VerifySteps(rules, 2147483646, moves).accepted);
}

// The steps after the cursor are checked too: a bad redo tail is cut where it goes wrong, and the
// position stays at the cursor.
TEST(SolitaireVerify, CutsARedoTailThatDoesNotReplay)
{
    clFreeCellRules rules(kFreeCellVariant);
    clMoveList moves = PlayHints(rules, 1000, 6);
    ASSERT_GE(moves.count, 6u);
    // Moves a tile from a free cell to the same cell, which no position allows.
    const clMoveStep bad = Step(131, FreeCell(3), FreeCell(3));
    const u32 good = moves.count;
    moves.Push(&bad);
    // This step was legal at the deal, but it follows the bad one and must go with it, hence a
    // tailCut of 2.
    moves.Push(moves.StepAt(0));
    // With the cursor at 3 the bad step lies in the redo tail, where it is cut; before the cursor
    // it would refuse the whole list.
    moves.Seek(3);
    RebuildToCursor(rules, 1000, moves);
    const std::string atCursor = DumpPosition(rules);

    clFreeCellRules verified(kFreeCellVariant);
    const clVerifyResult result = VerifySteps(verified, 1000, moves);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.tailCut, 2u);
    EXPECT_EQ(moves.count, good);
    EXPECT_EQ(moves.cursor, 3u);
    EXPECT_EQ(DumpPosition(verified), atCursor);
}

} // namespace
