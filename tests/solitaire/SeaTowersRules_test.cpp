// The Sea Towers family's rules on crafted positions: run limits from free cells and empty
// piles, what an empty pile and a pile take, the grouped foundations, the markers and the click
// search.
#include "SeaTowersSpiderTestSupport.h"

using namespace solitairetest;

namespace {

// Pile 0: W1 9a 8a 7a 6a 5a 4a 3a, 2 empty cells, pile 15 the one empty pile.
void LayLimitBoard(SeaTowersBoard& board)
{
    // The wind sits at place 0 and the 3a at place 7, so a run taken from place p holds 8 - p
    // tiles: place 2 heads the 6 tiles 8a to 3a, and place 5 the 3 tiles 5a to 3a.
    board.Pile(
        0, { Wind(1), Suit(9, 1), Suit(8, 1), Suit(7, 1), Suit(6, 1), Suit(5, 1), Suit(4, 1), Suit(3, 1) });
    // The upper bound is exclusive, so piles 1 to 14 get a 5c and pile 15 stays empty.
    board.FillPiles(1, 15);
    // Four of the six cells are taken. Sea Cell has just four, so on this layout it would have
    // none free.
    board.FillCells(4);
}

TEST(SeaTowersRules, RunLimitsFromFreeCellsAndEmptyPiles)
{
    // Two free cells carry runs of 2 + 1 = 3. One empty pile to park tiles on doubles that to 6,
    // but not when the run goes into that same pile. Sea Breeze and Sea Winds stay at 3 either
    // way; their empty piles refuse suit tiles, so they are no help in moving a run.
    struct Case {
        const clSeaTowersVariant* variant;
        u32 ontoPile; // longest run onto a pile
        u32 intoEmpty; // longest run into the empty pile
    };
    for (const Case c : { Case { &kSeaTowersVariant, 6, 3 }, Case { &kSeaLevelVariant, 6, 3 },
             Case { &kSeaBreezeVariant, 3, 3 }, Case { &kSeaWindsVariant, 3, 3 } }) {
        SeaTowersBoard board(*c.variant);
        LayLimitBoard(board);
        const clSeaTowersRules& rules = board.rules;
        for (u32 place = 0; place < 8; ++place) {
            const u32 length = 8 - place;
            // The last argument says whether the run goes into an empty pile. The check is about
            // length alone: in Sea Breeze a 3-tile run headed by the 5a passes with true, though
            // an empty pile there would not take a 5a.
            EXPECT_EQ(rules.CanPickUpRun(0, place, false), length <= c.ontoPile)
                << c.variant->info.key << place;
            EXPECT_EQ(rules.CanPickUpRun(0, place, true), length <= c.intoEmpty)
                << c.variant->info.key << place;
        }
    }
    // No room at all: single tiles only.
    SeaTowersBoard full;
    // With no free cell and no empty pile the limit is 0 + 1 = 1, so the pair from place 0 is
    // refused and the lone 8a at place 1 may still be picked up.
    full.Pile(0, { Suit(9, 1), Suit(8, 1) });
    full.FillPiles(1);
    full.FillCells(6);
    EXPECT_FALSE(full.rules.CanPickUpRun(0, 0, false));
    EXPECT_TRUE(full.rules.CanPickUpRun(0, 1, false));
}

// The empty-pile flag comes from the step: a run of 6 goes onto a pile, only 3 into the empty one.
TEST(SeaTowersRules, LegalityCountsTheEmptyPileOnlyWhenTheRunGoesElsewhere)
{
    SeaTowersBoard board;
    LayLimitBoard(board);
    // Pile() appends, so the 9a lands at place 1 on top of the filler 5c and the next free place,
    // the target of the step below, is 2. The same holds for the W2 on pile 12.
    board.Pile(13, { Suit(9, 1) }); // pile 13: 5c 9a takes the 8a run
    board.Pile(12, { Wind(2) }); // pile 12: 5c W2 would take the 9a run
    const clSeaTowersRules& rules = board.rules;
    EXPECT_TRUE(rules.IsLegal(Step(rules.piles[0][2], Pile(0, 2), Pile(13, 2))));
    // The W2 would accept the 9a, which leaves the length as the reason for the refusal: 7 tiles
    // against a limit of 6.
    EXPECT_FALSE(rules.IsLegal(Step(rules.piles[0][1], Pile(0, 1), Pile(12, 2)))) << "7 tiles";
    EXPECT_TRUE(rules.IsLegal(Step(rules.piles[0][5], Pile(0, 5), Pile(15, 0))));
    // Four tiles would be within the limit of 6 for an occupied pile. The limit drops to 3 because
    // the target is the empty pile itself.
    EXPECT_FALSE(rules.IsLegal(Step(rules.piles[0][4], Pile(0, 4), Pile(15, 0))))
        << "4 tiles into the empty pile";
}

TEST(SeaTowersRules, WhatAnEmptyPileAndAPileTake)
{
    struct Case {
        const clSeaTowersVariant* variant;
        bool suitTile;
        bool wind;
    };
    for (const Case c : { Case { &kSeaTowersVariant, true, true }, Case { &kSeaBreezeVariant, false, true },
             Case { &kSeaWindsVariant, false, true }, Case { &kSeaLevelVariant, true, true },
             Case { &kSeaCellVariant, true, true } }) {
        SeaTowersBoard board(*c.variant);
        // The three tiles wait in cells so that pile 0 stays empty. Sea Cell has room for them
        // too, in cells 0 to 2 of its four.
        const u16 five = board.Cell(0, Suit(5, 1));
        const u16 wind = board.Cell(1, Wind(2));
        const u16 dragon = board.Cell(2, Dragon(1));
        board.Pile(1, { Suit(1, 2) });
        board.Pile(2, { Wind(3) });
        board.Pile(3, { Suit(6, 1) });
        board.Pile(4, { Suit(6, 2) });
        const clSeaTowersRules& rules = board.rules;
        const char* key = c.variant->info.key;
        EXPECT_EQ(rules.CanPlaceOnTableau(five, Pile(0, 0), 1), c.suitTile) << key;
        EXPECT_EQ(rules.CanPlaceOnTableau(wind, Pile(0, 0), 1), c.wind) << key;
        EXPECT_FALSE(rules.CanPlaceOnTableau(dragon, Pile(0, 0), 1)) << key;
        EXPECT_FALSE(rules.CanPlaceOnTableau(dragon, Pile(1, 1), 1)) << key << ": a dragon on a 1";
        EXPECT_FALSE(rules.CanPlaceOnTableau(five, Pile(1, 1), 1)) << key << ": nothing on a 1";
        EXPECT_FALSE(rules.CanPlaceOnTableau(five, Pile(2, 1), 1)) << key << ": only a 9 on a wind";
        // The flag picks the building rule: 5a goes on 6b when it is set and on 6a when it is not,
        // so exactly one of the two piles takes the tile in each variant.
        const bool otherSuit = c.variant->otherSuit;
        EXPECT_EQ(rules.CanPlaceOnTableau(five, Pile(3, 1), 1), !otherSuit) << key;
        EXPECT_EQ(rules.CanPlaceOnTableau(five, Pile(4, 1), 1), otherSuit) << key;
        // Pile 3 holds one tile, so its next place is 1. Where building is in suit, the 6a would
        // take the 5a there, and place 2 alone causes the refusal.
        EXPECT_FALSE(rules.CanPlaceOnTableau(five, Pile(3, 2), 1)) << key << ": a gap";
    }
}

TEST(SeaTowersRules, ADragonOnAOneLeavesOnlyToACellOrAFoundation)
{
    SeaTowersBoard board;
    board.Pile(0, { Suit(1, 1) });
    // A second call is needed for the index of the dragon, because Pile() returns the first tile
    // it laid. The dragon is put on the 1a directly, a position that CanPlaceOnTableau would not
    // allow as a move.
    const u16 dragon = board.Pile(0, { Dragon(2) });
    board.Pile(1, { Suit(2, 1) });
    // No pile is left empty, while all six cells are. Cell 6 below is therefore refused for being
    // past the last one, number 5.
    board.FillPiles(2);
    const clSeaTowersRules& rules = board.rules;
    EXPECT_TRUE(rules.IsLegal(Step(dragon, Pile(0, 1), FreeCell(0))));
    EXPECT_TRUE(rules.IsLegal(Step(dragon, Pile(0, 1), Foundation(5, 0))));
    EXPECT_FALSE(rules.IsLegal(Step(dragon, Pile(0, 1), Pile(1, 1))));
    EXPECT_FALSE(rules.IsLegal(Step(dragon, Pile(0, 1), FreeCell(6))));
    // A run headed by the 1 holds the dragon too: 1a D2 onto the 2a.
    EXPECT_TRUE(rules.IsLegal(Step(rules.piles[0][0], Pile(0, 0), Pile(1, 1))));
}

TEST(SeaTowersRules, FoundationGroupsClaimTheirDragonAndSuit)
{
    SeaTowersBoard board;
    // Four neighbouring foundation piles form a group: pile / 4 is the group and pile % 4 the
    // member. Piles 0 to 3 are group 0, here claimed by D1 and suit b, and pile 4 opens group 1.
    board.Foundation(0, 0, Dragon(1));
    board.Foundation(0, 1, Suit(1, 2));
    const u16 d1 = board.Cell(0, Dragon(1));
    const u16 d2 = board.Cell(1, Dragon(2));
    const u16 oneB = board.Cell(2, Suit(1, 2));
    const u16 twoB = board.Cell(4, Suit(2, 2));
    const u16 wind = board.Cell(5, Wind(4)); // face 33: the left member's wind
    const clSeaTowersRules& rules = board.rules;
    EXPECT_TRUE(rules.CanPlaceOnFoundation(d1, Foundation(1, 0), 1));
    EXPECT_FALSE(rules.CanPlaceOnFoundation(d2, Foundation(1, 0), 1)) << "another dragon in group 0";
    EXPECT_FALSE(rules.CanPlaceOnFoundation(d1, Foundation(4, 0), 1)) << "the same dragon in group 1";
    EXPECT_TRUE(rules.CanPlaceOnFoundation(d2, Foundation(4, 0), 1));
    EXPECT_TRUE(rules.CanPlaceOnFoundation(twoB, Foundation(0, 2), 1));
    // The last argument is the number of tiles moved. The same 2b at the same place was accepted
    // with 1.
    EXPECT_FALSE(rules.CanPlaceOnFoundation(twoB, Foundation(0, 2), 2)) << "a run never goes up";
    // The 1b matches the suit of group 0, so the empty level 0 of pile 1 is what stops it.
    EXPECT_FALSE(rules.CanPlaceOnFoundation(oneB, Foundation(1, 1), 1)) << "no dragon below";
    // Face 33 is the right wind for member 0 and level 2 is its next free level, which leaves the
    // level itself as the obstacle.
    EXPECT_FALSE(rules.CanPlaceOnFoundation(wind, Foundation(0, 2), 1)) << "a wind only at level 10";
    SeaTowersBoard claimed;
    // Piles 0 and 1 get D1 and pile 4 gets D2, so both groups have a base for a 1 and the refusals
    // below come from the suit claim.
    for (u32 pile : { 0u, 1u, 4u })
        claimed.Foundation(pile, 0, Dragon(pile / 4 + 1));
    claimed.Foundation(0, 1, Suit(1, 2));
    const u16 a = claimed.Cell(0, Suit(1, 1));
    const u16 b = claimed.Cell(1, Suit(1, 2));
    EXPECT_FALSE(claimed.rules.CanPlaceOnFoundation(a, Foundation(1, 1), 1)) << "another suit in group 0";
    EXPECT_FALSE(claimed.rules.CanPlaceOnFoundation(b, Foundation(4, 1), 1)) << "the same suit in group 1";
    EXPECT_TRUE(claimed.rules.CanPlaceOnFoundation(a, Foundation(4, 1), 1));

    // Level 10 takes only the member's own wind: 33, 30, 32, 31.
    for (const u32 member : { 0u, 1u, 2u, 3u }) {
        SeaTowersBoard top;
        // Levels 0 to 9 hold the dragon and then 1a to 9a, so level 10 is next. Each member gets a
        // fresh board, since a shared one would carry over the tiles of the members before.
        for (u32 level = 0; level < 10; ++level)
            top.Foundation(member, level, level == 0 ? Dragon(1) : Suit(level, 1));
        // Indexed by member, with the wind's face as the value: member 0 takes face 33, which the
        // loop below lays in cell 3.
        static constexpr u32 kWinds[] = { 33, 30, 32, 31 };
        for (u32 face = 30; face < 34; ++face) {
            const u16 tile = top.Cell(face - 30, face);
            EXPECT_EQ(top.rules.CanPlaceOnFoundation(tile, Foundation(member, 10), 1), face == kWinds[member])
                << member << ' ' << face;
        }
    }
}

TEST(SeaTowersRules, InSeaWindsAndSeaLevelAGroupRisesOneLevelAtATime)
{
    for (const clSeaTowersVariant* variant : { &kSeaTowersVariant, &kSeaWindsVariant, &kSeaLevelVariant }) {
        SeaTowersBoard board(*variant);
        for (u32 pile = 0; pile < 4; ++pile)
            board.Foundation(pile, 0, Dragon(1));
        // Member 3 stays at its dragon while the others have their 1a. Where groupRises is set,
        // this one laggard blocks the 2a on pile 0; elsewhere the 2a goes up, since its own pile
        // is ready.
        for (u32 pile = 0; pile < 3; ++pile)
            board.Foundation(pile, 1, Suit(1, 1));
        const u16 two = board.Cell(0, Suit(2, 1));
        EXPECT_EQ(board.rules.CanPlaceOnFoundation(two, Foundation(0, 2), 1), !variant->groupRises)
            << variant->info.key;
    }
}

TEST(SeaTowersRules, GroupMarkersFollowTheFirstDragonAndGoBackOnUndo)
{
    SeaTowersBoard board;
    const u16 d3 = board.Cell(0, Dragon(3)); // face 29: symbol 18
    const u16 d2 = board.Cell(1, Dragon(2)); // face 28: symbol 19
    board.FillPiles(0);
    clSeaTowersRules& rules = board.rules;
    // Pile 6 belongs to group 1 and pile 0 to group 0, so the two dragons claim different groups,
    // the later one first played.
    const clMoveStep first = Step(d3, FreeCell(0), Foundation(6, 0));
    const clMoveStep second = Step(d2, FreeCell(1), Foundation(0, 0));
    ASSERT_TRUE(rules.IsLegal(first));
    rules.ApplyMove(first);
    ASSERT_TRUE(rules.IsLegal(second));
    rules.ApplyMove(second);
    // Symbol 16 marks a group no dragon has claimed, as group 2 shows. The score of 2 matches the
    // two tiles now on the foundations.
    EXPECT_EQ(rules.MarkerSymbol(0), 19u);
    EXPECT_EQ(rules.MarkerSymbol(1), 18u);
    EXPECT_EQ(rules.MarkerSymbol(2), 16u);
    EXPECT_EQ(rules.Score(), 2u);
    EXPECT_EQ(rules.PaneText(1), " score: 2");
    // Steps are taken back in reverse order. Afterwards all three markers read 16 again and the D3
    // is back in cell 0.
    rules.UndoMove(second);
    rules.UndoMove(first);
    for (u32 group = 0; group < 3; ++group)
        EXPECT_EQ(rules.MarkerSymbol(group), 16u);
    EXPECT_EQ(rules.CellAt(0), d3);
    EXPECT_EQ(rules.Score(), 0u);
}

TEST(SeaTowersRules, StepsFromAFoundationOrOffTheBoardAreRefused)
{
    SeaTowersBoard board;
    const u16 dragon = board.Foundation(0, 0, Dragon(1));
    const u16 five = board.Pile(2, { Suit(5, 1) });
    board.Pile(3, { Suit(6, 1) });
    const clSeaTowersRules& rules = board.rules;
    EXPECT_FALSE(rules.IsLegal(Step(dragon, Foundation(0, 0), FreeCell(0))));
    // Piles are numbered 0 to 15, so 16 is just past the end.
    EXPECT_FALSE(rules.IsLegal(Step(five, Pile(2, 0), Pile(16, 0))));
    // Pile and place are those of the legal step at the end of this group. The third coordinate of
    // 1 alone spoils the source here and the target in the next check.
    EXPECT_FALSE(rules.IsLegal(Step(five, Tableau(2, 0, 1), Pile(3, 1))));
    EXPECT_FALSE(rules.IsLegal(Step(five, Pile(2, 0), Tableau(3, 1, 1))));
    // Tiles are numbered as laid, so five + 1 is the 6a, which lies on pile 3 and not at the
    // source named.
    EXPECT_FALSE(rules.IsLegal(Step(five + 1, Pile(2, 0), Pile(3, 1)))) << "another tile";
    EXPECT_TRUE(rules.IsLegal(Step(five, Pile(2, 0), Pile(3, 1))));
    SeaTowersBoard cell(kSeaCellVariant);
    const u16 single = cell.Pile(0, { Suit(3, 1) });
    EXPECT_TRUE(cell.rules.IsLegal(Step(single, Pile(0, 0), FreeCell(3))));
    EXPECT_FALSE(cell.rules.IsLegal(Step(single, Pile(0, 0), FreeCell(4)))) << "Sea Cell has four cells";
    EXPECT_FALSE(cell.rules.IsLegal(Step(single, Pile(0, 0), Pile(1, 9)))) << "nine places a pile";
}

// After a click move went to pile 7, the next one tries pile 7 first and goes on from there.
TEST(SeaTowersRules, TheClickSearchGoesOnFromThePileThatTookTheLastTile)
{
    SeaTowersBoard board;
    // The 5a fits the 6a on piles 3, 7 and 9 and nowhere else, and no pile is empty. Starting at 5
    // finds pile 7 first; a search from 0 would stop at pile 3.
    for (u32 pile = 0; pile < 16; ++pile)
        board.Pile(pile, { pile == 3 || pile == 7 || pile == 9 ? Suit(6, 1) : Suit(5, 3) });
    const u16 a = board.Cell(0, Suit(5, 1));
    const u16 b = board.Cell(1, Suit(5, 1));
    clSeaTowersRules& rules = board.rules;
    clRotation next { 5 };
    clMoveStep step;
    ASSERT_TRUE(rules.FindAutoDestination(&step, a, FreeCell(0), next));
    EXPECT_EQ(step.to, Pile(7, 1));
    EXPECT_EQ(next.start, 7u);
    // The move has to be played before the second search: with the first 5a on it, pile 7 no
    // longer takes another, so the search that starts there runs on to pile 9.
    rules.ApplyMove(step);
    ASSERT_TRUE(rules.FindAutoDestination(&step, b, FreeCell(1), next));
    EXPECT_EQ(step.to, Pile(9, 1));
    EXPECT_EQ(next.start, 9u);
}

TEST(SeaTowersRules, TheHintOffersFoundationsFirstAndJudgesOrderBySuit)
{
    SeaTowersBoard board(kSeaCellVariant);
    board.Pile(0, { Suit(5, 3), Suit(8, 1), Suit(7, 2) }); // built in another suit, read as out of order
    // The 9b would take the 8a once the 7b is out of the way, and the hint starts with that 7b at
    // place 2.
    board.Pile(1, { Suit(9, 2) });
    board.FillPiles(2);
    clSeaTowersRules& rules = board.rules;
    clMoveStep step;
    ASSERT_TRUE(rules.FindHint(&step));
    EXPECT_EQ(step.from, Pile(0, 2));
    // Every foundation is empty, so the dragon can go up at once. Adding it to the same position
    // turns the hint from the 7b to this tile.
    const u16 dragon = board.Cell(0, Dragon(1));
    ASSERT_TRUE(rules.FindHint(&step));
    EXPECT_EQ(step.index, dragon);
    EXPECT_EQ(step.to.kind, u32(clMove::kFoundation));
}

} // namespace

namespace {

// The longest run, a whole full pile, goes into an empty pile and back intact.
TEST(SeaTowersRules, AFullPileMovesAsOneRun)
{
    SeaTowersBoard board;
    const u16 wind = board.Pile(0, { Wind(1) });
    // Ranks 9 down to 1 on the wind make a pile of 10 tiles, numbered consecutively from `wind`.
    // The limit of 14 covers them, the second empty pile doubling the 7.
    for (u32 rank = 9; rank >= 1; --rank)
        board.Pile(0, { Suit(rank, 2) });
    board.FillPiles(1, 14); // piles 14 and 15 empty, all six cells empty: 7 x 2 into an empty pile
    clSeaTowersRules& rules = board.rules;
    const clMoveStep step = Step(wind, Pile(0, 0), Pile(14, 0));
    ASSERT_TRUE(rules.IsLegal(step));
    const std::string before = DumpPosition(rules);
    rules.ApplyMove(step);
    EXPECT_EQ(rules.PileLength(0), 0u);
    EXPECT_EQ(rules.PileLength(14), 10u);
    // The tile at place 9 must be the 1b, laid nine after the wind, which shows that the run kept
    // its order.
    EXPECT_EQ(rules.PileAt(14, 9), wind + 9);
    rules.UndoMove(step);
    EXPECT_EQ(DumpPosition(rules), before);
}

} // namespace
