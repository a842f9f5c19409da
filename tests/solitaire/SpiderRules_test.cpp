// The Spider family's rules on crafted positions: placement per game, movable groups, completed
// runs, the reserve deal and its limits, the hint's columns and the column layout.
#include "SeaTowersSpiderTestSupport.h"

#include <array>

using namespace solitairetest;

namespace {

// Exercises the Spider rules directly, with no shell or window. Each test lays tiles on a
// SpiderBoard, then asks the rules about a step, applies or undoes it, and reads the columns,
// reserve and foundations back. Tiles are numbered in the order they are laid, and Column returns
// the first face-up tile it laid, so later tiles are reached by adding to that number. Entries
// count from 0 at the base of a column and include the face-down tiles, so the order in which a
// test lays its tiles matters.
constexpr u32 kFlower = 34;

TEST(SpiderRules, PlacementPerGame)
{
    // One pair of faces and the answer expected from each of the three games, so that a rule that
    // differs between them shows up as a row with mixed values.
    struct Case {
        u32 below;
        u32 moved;
        bool spider, shortSpider, longSpider;
    };
    const Case cases[] = {
        { Suit(6, 1), Suit(5, 2), true, true, true }, // any suit
        { Suit(6, 1), Suit(4, 1), false, false, false },
        { Suit(1, 1), Dragon(2), true, false, true }, // a dragon on any 1
        { Suit(1, 1), Suit(9, 1), false, false, false },
        { Wind(1), Suit(9, 3), true, false, true },
        { Wind(1), Suit(8, 3), false, false, false },
        { Dragon(1), Suit(9, 1), false, false, false },
        { kFlower, Wind(2), false, false, true },
        { kFlower, Suit(9, 1), false, false, false },
    };
    for (const Case& c : cases) {
        const std::array<std::pair<const clSpiderVariant*, bool>, 3> games { { { &kSpiderVariant, c.spider },
            { &kShortSpiderVariant, c.shortSpider }, { &kLongSpiderVariant, c.longSpider } } };
        for (const auto& [variant, expected] : games) {
            // A fresh board for each game, so that the moved tile is always the only one in column
            // 1 and column 2 stays empty.
            SpiderBoard board(*variant);
            board.Column(0, {}, { c.below });
            const u16 moved = board.Column(1, {}, { c.moved });
            // Column 0 holds one tile at entry 0, so the place asked about is entry 1, the next
            // free one.
            EXPECT_EQ(board.rules.CanPlaceOnTableau(moved, SpiderColumnEntry(0, 1), SpiderColumnEntry(1, 0)),
                expected)
                << variant->info.key << ' ' << c.below << " takes " << c.moved;
            EXPECT_TRUE(
                board.rules.CanPlaceOnTableau(moved, SpiderColumnEntry(2, 0), SpiderColumnEntry(1, 0)))
                << "an empty column takes anything";
            EXPECT_FALSE(
                board.rules.CanPlaceOnTableau(moved, SpiderColumnEntry(1, 1), SpiderColumnEntry(1, 0)))
                << "not onto its own column";
        }
    }
}

TEST(SpiderRules, OnlySingleSuitGroupsMoveAndEntry79Never)
{
    SpiderBoard board;
    // Entry 0 is face down; entries 1 to 4 are 7 and 6 of suit 1, then 5 and 4 of suit 2. A group
    // from entry 1 or 2 crosses the change of suit, while one from entry 3 does not.
    const u16 six = board.Column(0, { Suit(2, 2) }, { Suit(7, 1), Suit(6, 1), Suit(5, 2), Suit(4, 2) });
    board.Column(1, {}, { Suit(1, 1), Dragon(1), Suit(3, 3) });
    const clSpiderRules& rules = board.rules;
    EXPECT_FALSE(rules.IsMovableRun(0, 1)) << "a change of suit";
    EXPECT_FALSE(rules.IsMovableRun(0, 2));
    EXPECT_TRUE(rules.IsMovableRun(0, 3));
    EXPECT_TRUE(rules.IsMovableRun(0, 4));
    EXPECT_FALSE(rules.IsMovableRun(1, 0)) << "a dragon with a tile on it";
    EXPECT_TRUE(rules.IsMovableRun(1, 2));
    // Columns run from 0 to 11, so 12 is one too far and must be refused, not read.
    EXPECT_FALSE(rules.IsMovableRun(12, 0));
    // Gives the steps below a 6 to land on. It is laid last, so the tile numbers counted from six
    // stay as they are.
    board.Column(2, {}, { Suit(6, 3) });
    // A face-down tile never moves, even when its faces would make a group.
    EXPECT_FALSE(rules.IsLegal(Step(0, SpiderColumnEntry(0, 0), SpiderColumnEntry(2, 1))));
    // This is the 6 at entry 2 with the other suit's 5 on it. Even an empty column does not take
    // it, because the group itself may not move.
    EXPECT_FALSE(rules.IsLegal(Step(six + 1, SpiderColumnEntry(0, 2), SpiderColumnEntry(3, 0))));
    // The 5 at entry 3 takes its 4 along and lands on the 6 of another suit: only the moving group
    // needs a single suit, not the tile it is placed on.
    EXPECT_TRUE(rules.IsLegal(Step(six + 2, SpiderColumnEntry(0, 3), SpiderColumnEntry(2, 1))));

    SpiderBoard tall;
    for (u32 e = 0; e < 80; ++e)
        tall.Column(0, {}, { Suit(9 - e % 9, 1) });
    // The ranks repeat 9 to 1, so entry 78 is a 3 (78 % 9 = 6) and entry 79 a 2, a good group of
    // two. Entry 79 alone would also be a good group, yet it is refused for its place.
    EXPECT_TRUE(tall.rules.IsMovableRun(0, 78));
    EXPECT_FALSE(tall.rules.IsMovableRun(0, 79));
}

TEST(SpiderRules, NoColumnGrowsPastEightyTiles)
{
    SpiderBoard board;
    for (u32 e = 0; e < 79; ++e)
        board.Column(0, {}, { Suit(9, 1) });
    // The 80th tile, at entry 79. As a 3 it would take the 2 laid next, so only the height can
    // make the first step illegal.
    board.Column(0, {}, { Suit(3, 1) });
    const u16 two = board.Column(1, {}, { Suit(2, 2) });
    // Leaves no column empty, so the deal below is not refused because of an empty column.
    board.FillColumns(2);
    board.Reserve(12);
    const clSpiderRules& rules = board.rules;
    EXPECT_FALSE(rules.IsLegal(Step(two, SpiderColumnEntry(1, 0), SpiderColumnEntry(0, 80))));
    clMoveStep deal;
    // Building the deal needs only the reserve; whether it may be played is left to IsLegal, which
    // refuses it as column 0 would get an 81st tile.
    ASSERT_TRUE(rules.BuildReserveDeal(&deal));
    EXPECT_FALSE(rules.IsLegal(deal));
}

TEST(SpiderRules, TheReserveWaitsWhileAnEmptyColumnCouldBeFilled)
{
    struct Case {
        u32 secondColumn; // tiles in column 1; column 0 is empty, the others hold one
        bool legal;
    };
    // With two tiles in column 1, one could move to the empty column 0, so the deal must wait.
    // With one tile in each occupied column, moving it would only empty another column, so the
    // deal is allowed.
    for (const Case c : { Case { 2, false }, Case { 1, true }, Case { 0, true } }) {
        SpiderBoard board;
        for (u32 i = 0; i < c.secondColumn; ++i)
            board.Column(1, {}, { Suit(5, 1) });
        board.FillColumns(2);
        board.Reserve(24);
        clMoveStep deal;
        ASSERT_TRUE(board.rules.BuildReserveDeal(&deal));
        EXPECT_EQ(board.rules.IsLegal(deal), c.legal) << c.secondColumn;
    }
    // Has full columns but no reserve, so there is no deal to build at all.
    SpiderBoard empty;
    empty.FillColumns(0);
    clMoveStep deal;
    EXPECT_FALSE(empty.rules.BuildReserveDeal(&deal));
}

// The deal takes the reserve's last tile to column 0 and the twelfth-last to column 11.
TEST(SpiderRules, AReserveDealPutsOneTileFaceUpOnEveryColumn)
{
    SpiderBoard board;
    board.FillColumns(0);
    board.Reserve(24);
    clSpiderRules& rules = board.rules;
    const u16 last = rules.ReserveAt(23);
    // Twelve tiles leave the reserve from its end, indices 23 down to 12, one for each column from
    // 0 to 11.
    const u16 twelfthLast = rules.ReserveAt(12);
    clMoveStep deal;
    ASSERT_TRUE(rules.BuildReserveDeal(&deal));
    ASSERT_TRUE(rules.IsLegal(deal));
    rules.ApplyMove(deal);
    EXPECT_EQ(rules.ReserveCount(), 12u);
    EXPECT_EQ(rules.ColumnAt(0, 1), last);
    EXPECT_EQ(rules.ColumnAt(11, 1), twelfthLast);
    EXPECT_FALSE(rules.IsFaceDown(last));
    // A deal moves twelve tiles at once, and none of them counts as the last moved.
    EXPECT_EQ(rules.LastMoved(), kNoTile);
    EXPECT_EQ(rules.PaneText(2), " reserve: 12");
    // Taking the deal back must restore the order of the reserve and turn the tiles face down
    // again, besides shortening the columns.
    rules.UndoMove(deal);
    EXPECT_EQ(rules.ReserveCount(), 24u);
    EXPECT_EQ(rules.ReserveAt(23), last);
    EXPECT_TRUE(rules.IsFaceDown(last));
    EXPECT_EQ(rules.ColumnCount(0), 1u);
}

// Column 0: W1 9a..1a D1, covered by a 4b; the removal waits until the 4b has gone.
TEST(SpiderRules, ACoveredRunIsRemovedOnceFreed)
{
    SpiderBoard board;
    // The face-down tile is number 0 and the wind number 1. The 9 to 1 follow as 2 to 10 and the
    // dragon as 11, which is wind + 10; the covering 4 then sits at entry 12.
    const u16 wind = board.Column(0, { Suit(3, 3) }, { Wind(1) });
    for (u32 rank = 9; rank >= 1; --rank)
        board.Column(0, {}, { Suit(rank, 1) });
    board.Column(0, {}, { Dragon(1) });
    const u16 four = board.Column(0, {}, { Suit(4, 2) });
    board.Column(1, {}, { Suit(5, 3) });
    board.FillColumns(2);
    clSpiderRules& rules = board.rules;
    clMoveStep step;
    EXPECT_FALSE(rules.IsLegal(Step(wind, SpiderColumnEntry(0, 1), SpiderFoundation(0))));
    EXPECT_FALSE(rules.FindAutoMove(&step));
    const clMoveStep away = Step(four, SpiderColumnEntry(0, 12), SpiderColumnEntry(1, 1));
    ASSERT_TRUE(rules.IsLegal(away));
    rules.ApplyMove(away);
    EXPECT_EQ(rules.LastMoved(), four);
    // The step names an entry that holds no tile, so nothing moves, but the last moved tile from
    // the step before must still be forgotten.
    rules.ApplyMove(Step(four, SpiderColumnEntry(5, 9), SpiderColumnEntry(1, 2))); // changes nothing
    EXPECT_EQ(rules.LastMoved(), kNoTile) << "every apply starts afresh";
    ASSERT_TRUE(rules.FindAutoMove(&step));
    EXPECT_EQ(step, Step(wind, SpiderColumnEntry(0, 1), SpiderFoundation(0)));
    rules.ApplyMove(step);
    // One point for each tile of the run: the wind, nine suit tiles and the dragon.
    EXPECT_EQ(rules.Score(), 11u);
    EXPECT_EQ(rules.LastMoved(), wind + 10);
    EXPECT_EQ(rules.FoundationAt(0, 0), wind + 10) << "slot 0 holds the run's last tile";
    // The run lies in the foundation in reverse order, so its first tile, the wind, ends in slot
    // 10.
    EXPECT_EQ(rules.FoundationAt(0, 10), wind);
    EXPECT_FALSE(rules.IsFaceDown(0)) << "the tile below turns up";
    rules.UndoMove(step);
    EXPECT_TRUE(rules.IsFaceDown(0));
    // The face-down tile and the eleven of the run are back; the 4 stays on column 1, as only the
    // removal was undone.
    EXPECT_EQ(rules.ColumnCount(0), 12u);
    EXPECT_EQ(rules.Score(), 0u);
}

TEST(SpiderRules, ShortSpiderRemovesANineToOneOnlyWhenItsOneIsExposed)
{
    SpiderBoard board(kShortSpiderVariant);
    const u16 nine = board.Column(0, {}, { Suit(9, 2) });
    for (u32 rank = 8; rank >= 1; --rank)
        board.Column(0, {}, { Suit(rank, 2) });
    board.FillColumns(1);
    clSpiderRules& rules = board.rules;
    EXPECT_TRUE(rules.IsLegal(Step(nine, SpiderColumnEntry(0, 0), SpiderFoundation(11))));
    // Covers the 1, so the very step that was legal a moment ago must now be refused.
    board.Column(0, {}, { Suit(5, 1) });
    EXPECT_FALSE(rules.IsLegal(Step(nine, SpiderColumnEntry(0, 0), SpiderFoundation(11))));
    EXPECT_FALSE(
        rules.CanPlaceOnTableau(rules.ColumnAt(1, 0), SpiderColumnEntry(0, 9), SpiderColumnEntry(1, 0)))
        << "nothing on a 1";
}

// Only a move into an empty column is left: the hint finds nothing, the right click does.
TEST(SpiderRules, HintsNeverMoveIntoAnEmptyColumn)
{
    SpiderBoard board;
    const u16 six = board.Column(0, { Suit(1, 1) }, { Suit(6, 1) });
    // Columns 1 to 10 get a 9, which takes neither the 6 nor another 9. Column 11 stays empty and
    // is the only place left.
    for (u32 column = 1; column < 11; ++column)
        board.Column(column, {}, { Suit(9, 2) });
    clSpiderRules& rules = board.rules;
    clMoveStep step;
    EXPECT_FALSE(rules.FindHint(&step));
    ASSERT_TRUE(rules.FindMoveFor(&step, six, SpiderColumnEntry(0, 1)));
    EXPECT_EQ(step.to, SpiderColumnEntry(11, 0));
    // The 7 lands on the 9 already in column 5, so the 6 would go to entry 2. With this place on
    // offer the hint has something to show.
    board.Column(5, {}, { Suit(7, 3) });
    ASSERT_TRUE(rules.FindHint(&step));
    EXPECT_EQ(step.to, SpiderColumnEntry(5, 2));
}

TEST(SpiderRules, ColumnLayoutStaysWithinTheRows)
{
    // LayoutOf fills one place per tile, so the array must be as long as the tallest column.
    clColumnPlace places[clSpiderRules::kEntries];
    SpiderBoard dealt;
    dealt.Column(0, { 1, 2, 3, 4, 5 }, { 6 });
    ASSERT_EQ(dealt.rules.LayoutOf(0, kNoOpenEntry, places), 6u);
    // The five face-down tiles share row 0, and the face-up one starts the next row at level 0.
    for (u32 e = 0; e < 5; ++e)
        EXPECT_EQ(places[e].row, 0u);
    EXPECT_EQ(places[5].row, 1u);
    EXPECT_EQ(places[5].level, 0u);

    // Nine rows with two tiles each hold only 18, so twenty tiles force some row to stack at least
    // three.
    SpiderBoard tall;
    for (u32 e = 0; e < 20; ++e)
        tall.Column(0, {}, { Suit(9 - e % 9, 1) });
    ASSERT_EQ(tall.rules.LayoutOf(0, kNoOpenEntry, places), 20u);
    for (u32 e = 0; e < 20; ++e) {
        EXPECT_LE(places[e].row, 8u) << e;
        EXPECT_LT(places[e].level, 5u) << e;
    }
}

// Every column of up to 80 tiles with its face-down tiles below, laid out plain and opened at
// each entry: the entries take distinct places in order, within rows 0-8 and levels 0-12.
TEST(SpiderRules, EveryColumnUpToEightyTilesFitsTheDisplayPlaces)
{
    clColumnPlace places[clSpiderRules::kEntries];
    SpiderBoard board;
    clSpiderRules& rules = board.rules;
    // Writes the column directly, tile e at entry e, so that faceDown, which is indexed by tile,
    // can be set by entry below.
    for (u32 e = 0; e < clSpiderRules::kEntries; ++e)
        rules.columns[0][e] = u16(e);
    for (u32 n = 1; n <= clSpiderRules::kEntries; ++n) {
        rules.counts[0] = n;
        // From no tile face down to all of them, always counted from the base of the column.
        for (u32 down = 0; down <= n; ++down) {
            for (u32 e = 0; e < n; ++e)
                rules.faceDown[e] = e < down;
            // The extra round, open == n, stands for the plain layout with no entry opened. Over
            // all heights this makes 180,440 layouts, the sum of (n + 1) squared for n from 1 to
            // 80.
            for (u32 open = 0; open <= n; ++open) {
                ASSERT_EQ(rules.LayoutOf(0, open == n ? kNoOpenEntry : open, places), n);
                for (u32 e = 0; e < n; ++e) {
                    // ASSERT instead of EXPECT ends the test at the first bad place, so one fault
                    // does not fill the log with thousands of messages.
                    ASSERT_LE(places[e].row, 8u) << n << " tiles, " << down << " down, open " << open;
                    ASSERT_LE(places[e].level, 12u) << n << " tiles, " << down << " down, open " << open;
                    if (e > 0) {
                        // The next tile is either in a later row or exactly one level up in the
                        // same row. Going from row 0, level 4 to row 1, level 0 passes, while a
                        // jump to row 0, level 6 fails. Checked for each neighbouring pair, this
                        // also keeps two tiles from sharing a place.
                        const bool after = places[e].row > places[e - 1].row
                            || (places[e].row == places[e - 1].row && places[e].level == places[e - 1].level + 1);
                        ASSERT_TRUE(after) << n << " tiles, " << down << " down, open " << open << ", entry " << e;
                    }
                }
            }
        }
    }
}

} // namespace
