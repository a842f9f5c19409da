// Stones rules: the four placement rules against every neighbour count and kind of match, the
// order of the nearby place, deals and their initial stones, and undo back onto the stock, also of
// the last stone.
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/stones/clStonesBoard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The current stone's face is 0 and its colour 1; a neighbour's letter says what it shares: 'F'
// the face only, 'C' the colour only, 'B' both, 'N' neither.
constexpr u32 kCurrent = 0;

// Sets up the end of a stock: an empty grid and one stone left, the current one, at slot 0. The
// fields are written directly, so the score and the place count keep their old values until
// CountStatus runs.
void ClearGrid(clStonesBoard& board)
{
    std::memset(board.grid, kStonesNone, sizeof board.grid);
    board.faces[kCurrent] = 0;
    board.colours[kCurrent] = 1;
    board.currentStone = kCurrent;
    board.stockIndex = 0;
    std::memset(board.stock, kStonesNone, sizeof board.stock);
    board.stock[0] = kCurrent;
}

// Face 7 and colour 3 serve only to differ from the current stone's 0 and 1. The stock stays as it
// is, and nothing checks whether the cell is free or the rules allow the stone.
void Put(clStonesBoard& board, u32 stone, char share, u32 column, u32 row)
{
    board.faces[stone] = share == 'F' || share == 'B' ? 0 : 7;
    board.colours[stone] = share == 'C' || share == 'B' ? 1 : 3;
    board.grid[column][row] = u8(stone);
}

// Loose and throwing ask only that every neighbour shares something. Stones and free also ask for
// a balance, where a 'B' can count for either side: two neighbours need one face and one colour,
// four need two of each. So BCCC fails with a single face match, while BBCC passes. Free and
// throwing also take a cell without neighbours, as the first row shows.
TEST(clStonesBoardTest, TheFourRulesByNeighbours)
{
    // Neighbours of cell (5, 3) in the order left, up, right, down; '.' none.
    const struct {
        const char* around;
        bool stones, loose, free, throwing;
    } cases[] = {
        { "....", false, false, true, true },
        { "C...", true, true, true, true },
        { "..F.", true, true, true, true },
        { ".N..", false, false, false, false },
        { "CF..", true, true, true, true },
        { "C.C.", false, true, false, true },
        { "F..F", false, true, false, true },
        { "B.N.", false, false, false, false },
        { "BCC.", true, true, true, true },
        { "CCC.", false, true, false, true },
        { "FFCC", true, true, true, true },
        { "BCCC", false, true, false, true },
        { "BBCC", true, true, true, true },
        { "BBBN", false, false, false, false },
    };
    const u32 offsets[4][2] = { { 4, 3 }, { 5, 2 }, { 6, 3 }, { 5, 4 } };
    for (const auto& c : cases) {
        // The order must follow kStonesVariants, whose first four entries are the stones, loose,
        // free and throwing rules.
        const bool expected[4] = { c.stones, c.loose, c.free, c.throwing };
        for (u32 v = 0; v < 4; ++v) {
            clStonesBoard board(kStonesVariants[v]);
            ClearGrid(board);
            for (u32 k = 0; k < 4; ++k) {
                if (c.around[k] != '.')
                    Put(board, 10 + k, c.around[k], offsets[k][0], offsets[k][1]);
            }
            EXPECT_EQ(board.CanPlaceStone(kCurrent, 5, 3), expected[v])
                << c.around << " " << board.variant->key;
        }
    }
    // The throwing rule accepts an empty cell without neighbours, so these refusals can't come
    // from missing matches: they have to come from the cell or the stone itself.
    clStonesBoard board(kStonesVariants[3]);
    ClearGrid(board);
    Put(board, 10, 'B', 5, 3);
    EXPECT_FALSE(board.CanPlaceStone(kCurrent, 5, 3)) << "an occupied cell";
    EXPECT_FALSE(board.CanPlaceStone(kCurrent, 12, 3)) << "off the grid";
    EXPECT_FALSE(board.CanPlaceStone(kStonesNone, 0, 0)) << "no stone";
}

// Each round leaves out the anchors of the candidates before first, so the search has to pass
// those and stop at the candidate with that index; round 8 has no anchor and finds nothing. The
// order is left, up, right, down, then the corners clockwise from the upper left. The stones rule
// is used because it refuses a cell without neighbours, the clicked one included.
TEST(clStonesBoardTest, NearbyPlacesGoSidesFirstThenCorners)
{
    // The clicked cell (5, 3) has no neighbour; each candidate gets one of its own that nothing
    // else touches, so it alone accepts the stone.
    const u32 candidates[8][2]
        = { { 4, 3 }, { 5, 2 }, { 6, 3 }, { 5, 4 }, { 4, 2 }, { 6, 2 }, { 6, 4 }, { 4, 4 } };
    const u32 anchors[8][2]
        = { { 3, 3 }, { 5, 1 }, { 7, 3 }, { 5, 5 }, { 4, 1 }, { 6, 1 }, { 7, 4 }, { 3, 4 } };
    for (u32 first = 0; first <= 8; ++first) {
        clStonesBoard board(kStonesVariants[0]);
        ClearGrid(board);
        for (u32 k = first; k < 8; ++k)
            Put(board, 10 + k, 'C', anchors[k][0], anchors[k][1]);
        clMoveStep step = board.Placement(5, 3);
        EXPECT_FALSE(board.CanPlace(&step));
        ASSERT_EQ(board.FindNearbyPlace(&step), first < 8) << first;
        if (first == 8)
            continue;
        u32 column, row, level;
        ASSERT_TRUE(step.to.GetCell(&column, &row, &level));
        EXPECT_EQ(column, candidates[first][0]) << first;
        EXPECT_EQ(row, candidates[first][1]) << first;
        EXPECT_TRUE(board.CanPlace(&step));
    }
}

TEST(clStonesBoardTest, PlacementsNeedTheCurrentStoneFromItsSlot)
{
    clStonesBoard board(kStonesVariants[3]);
    board.Deal(11, 0);
    clMoveStep step = board.Placement(3, 3);
    EXPECT_TRUE(board.CanPlace(&step));
    clMove slot, cell;
    // The current stone lies at stockIndex. The slot below it holds the stone that follows, which
    // may not be placed ahead of its turn.
    slot.SetStock(board.stockIndex - 1);
    cell.SetCell(3, 3, 0);
    clMoveStep other;
    other.SetMove(0, &slot, &cell);
    EXPECT_FALSE(board.CanPlace(&other)) << "another slot";
    slot.SetStock(board.stockIndex);
    cell.SetCell(3, 3, 1);
    other.SetMove(0, &slot, &cell);
    EXPECT_FALSE(board.CanPlace(&other)) << "level 1";
    other.SetFrom(&slot);
    EXPECT_FALSE(board.CanPlace(&other)) << "no cell";
    other.SetPair(1, 2);
    EXPECT_FALSE(board.CanPlace(&other));
}

TEST(clStonesBoardTest, DealsStartWithDistinctStonesAndTheirScore)
{
    // One initial stone for each group of the variant. With 72 stones and 6 on the grid, the stock
    // fills slots 0 to 65 and the current stone is 71, the highest id.
    const u32 initial[kStonesVariantCount] = { 6, 6, 6, 6, 5, 4 };
    for (u32 v = 0; v < kStonesVariantCount; ++v) {
        const clStonesVariant& variant = kStonesVariants[v];
        clStonesBoard board(variant);
        u32 searched = 0;
        for (u32 deal = 1; deal <= 300; ++deal) {
            // Every third deal uses the short tile set. The 300th is one of them, so kLastDeal is
            // tried with that set.
            board.Deal(deal == 300 ? kLastDeal : deal * 6007u, deal % 3 ? 0 : kStonesShortTileSet);
            EXPECT_EQ(board.score, initial[v]) << variant.key;
            EXPECT_EQ(board.stockIndex, board.stoneCount - initial[v] - 1);
            EXPECT_EQ(board.currentStone, board.stoneCount - 1);
            std::set<std::pair<u32, u32>> kinds;
            for (u32 id = 0; id < board.stoneCount; ++id) {
                kinds.insert({ board.faces[id], board.colours[id] });
                if (deal % 3 == 0) {
                    EXPECT_TRUE(board.faces[id] < 35 || board.faces[id] == 38) << "a short tile set";
                }
            }
            EXPECT_EQ(kinds.size(), variant.groupCount * variant.groupCount) << variant.key;
            // A deal that sets fixUpReachedZero isn't held to having distinct initial stones. The
            // count after the loop makes sure that more than 250 of the 300 deals were.
            if (board.fixUpReachedZero)
                continue;
            ++searched;
            for (u32 i = 0; i < variant.groupCount; ++i) {
                for (u32 j = 0; j < i; ++j) {
                    EXPECT_NE(board.faces[i], board.faces[j]) << variant.key << " deal " << deal;
                    EXPECT_NE(board.colours[i], board.colours[j]) << variant.key << " deal " << deal;
                }
            }
        }
        EXPECT_GT(searched, 250u) << variant.key;
    }
}

TEST(clStonesBoardTest, UndoPutsTheStoneBackAsTheCurrentOne)
{
    clStonesBoard board(kStonesVariants[3]);
    board.Deal(500000, 0);
    const std::string dealt = board.Dump();
    const u32 slot = board.stockIndex;
    const u8 stone = board.currentStone;
    // Taken before the move, since a placement refers to the current stone and its slot, and both
    // change once the stone is placed.
    const clMoveStep step = board.Placement(4, 4);
    ASSERT_TRUE(board.CanPlace(&step));
    board.ApplyMove(&step);
    board.CountStatus();
    EXPECT_EQ(board.StoneAt(4, 4), stone);
    EXPECT_EQ(board.stockIndex, slot - 1);
    EXPECT_EQ(board.score, 7u);
    board.UndoMove(&step);
    board.CountStatus();
    EXPECT_EQ(board.Dump(), dealt);

    // The last stone, at slot 0: placing it leaves no current stone, its undo makes it current
    // again at slot 0.
    ClearGrid(board);
    const clMoveStep last = board.Placement(0, 0);
    ASSERT_TRUE(board.CanPlace(&last));
    board.ApplyMove(&last);
    board.CountStatus();
    EXPECT_EQ(board.currentStone, kStonesNone);
    EXPECT_EQ(board.score, 1u) << "counted without a current stone";
    EXPECT_EQ(board.placeCount, 0u);
    EXPECT_FALSE(board.CanPlace(&last));
    // No CountStatus follows this undo, so the undo itself must restore the current stone, the
    // stock index and the empty cell.
    board.UndoMove(&last);
    EXPECT_EQ(board.currentStone, kCurrent);
    EXPECT_EQ(board.stockIndex, 0u);
    EXPECT_EQ(board.StoneAt(0, 0), kStonesNone);
    EXPECT_TRUE(board.CanPlace(&last));
}

} // namespace
