// Wall Pairs rules: the order of the pair list, partners in turn, what a click picks or removes,
// the legality of saved steps, stuck walls whose shuffle always yields a pair, and paired deals.
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/wallpairs/clWallPairsBoard.h"
#include "puzzle/WallPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tilvora::test;

namespace {

// Exercises the pair board directly, with no game object or window. Rule tests paint a small wall
// from rows of letters, rebuild its pair list and then drive clicks, hints or steps against tile
// ids worked out by hand. Deal tests use the full 12 by 8 wall and recount its pairs
// independently. The history test keeps a board and a move list in step by hand, and compares each
// rewound position with one replayed from the deal.
const clWallVariant kSmall = { "Small Pairs", "smallpairs", 5, 3, 1, 4 };

using Pairs = std::vector<std::pair<u32, u32>>;

Pairs Listed(const clWallPairsBoard& board)
{
    Pairs listed;
    for (u32 n = 0; n < board.pairCount; ++n)
        listed.emplace_back(board.pairs[n].first, board.pairs[n].second);
    return listed;
}

// Tiles are numbered row by row in Paint's order: level, row, column.
void PaintPairs(clWallPairsBoard& board, const std::vector<std::string>& rows)
{
    // Empty cells take no id, so ids depend on the picture: in ".....", "AB...", "ACB.." the left
    // column holds tiles 0 and 2. The list must be rebuilt after painting, since clicks, hints and
    // NoPairs are tested against the new wall.
    Paint(board, { rows });
    board.BuildPairList();
}

TEST(clWallPairsBoardTest, PairListRunsRowByRowRightThenDown)
{
    clWallPairsBoard board(kSmall);
    // Ids:  0  1  2  3  4 /  5  6  7  8  9 / 10 11 12 13 14
    PaintPairs(board, { "AABCC", "BABDC", "DBDDA" });
    // Each tile is compared with its right neighbour, then the one below, so a pair is listed
    // once, under its lower id. Tile 1 (A) differs from 2 (B) but matches 6 below, giving { 1, 6
    // }.
    EXPECT_EQ(
        Listed(board), (Pairs { { 0, 1 }, { 1, 6 }, { 2, 7 }, { 3, 4 }, { 4, 9 }, { 8, 13 }, { 12, 13 } }));
    EXPECT_EQ(board.pairCount, 7u);
    PaintPairs(board, { "AB...", "BA...", "AB..." });
    EXPECT_TRUE(board.NoPairs()) << "corner contact is no pair";
}

TEST(clWallPairsBoardTest, ClicksCycleThroughPartnersAndPick)
{
    clWallPairsBoard board(kSmall);
    // Tile 6 (row 1, column 1) pairs with 1 above, 5 to its left and 11 below.
    PaintPairs(board, { "CADBD", "AACCB", "DABBC" });
    ASSERT_EQ(Listed(board), (Pairs { { 1, 6 }, { 5, 6 }, { 6, 11 }, { 7, 8 }, { 12, 13 } }));
    std::vector<u16> partners;
    // Tile 6 has three partners, so the fourth click shows the wrap back to 1. The clicked tile
    // stays firstPick even where the list has it second, as in { 5, 6 }.
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(board.RightClick(6), clPairClick::kPicked);
        EXPECT_EQ(board.firstPick, 6);
        partners.push_back(board.secondPick);
    }
    EXPECT_EQ(partners, (std::vector<u16> { 1, 5, 11, 1 }));
    EXPECT_EQ(board.RightClick(kWallNoTile), clPairClick::kHint);
    EXPECT_EQ(board.RightClick(0), clPairClick::kRefused) << "a tile of no pair";

    board.ClearPicks();
    // The right clicks moved the cursor, so it is reset along with the picks before the left
    // clicks begin.
    board.pairCursor = 0;
    EXPECT_EQ(board.LeftClick(2), clPairClick::kRefused);
    EXPECT_EQ(board.LeftClick(1), clPairClick::kPicked);
    EXPECT_EQ(board.LeftClick(12), clPairClick::kPicked) << "not a neighbour: the pick moves";
    EXPECT_EQ(board.firstPick, 12);
    EXPECT_EQ(board.LeftClick(12), clPairClick::kDropped);
    EXPECT_EQ(board.LeftClick(kWallNoTile), clPairClick::kNothing);
    EXPECT_EQ(board.LeftClick(7), clPairClick::kPicked);
    // The board only reports that the pair is complete; both picks stay held and no tile is
    // removed, which is why CanAccept is true afterwards.
    EXPECT_EQ(board.LeftClick(8), clPairClick::kAccept);
    EXPECT_TRUE(board.CanAccept());
    EXPECT_EQ(board.LeftClick(6), clPairClick::kPicked) << "a third tile drops a full pick";
    EXPECT_FALSE(board.CanAccept());
}

TEST(clWallPairsBoardTest, HintsWalkTheListAndStartAgain)
{
    clWallPairsBoard board(kSmall);
    PaintPairs(board, { "CADBD", "AACCB", "DABBC" });
    std::vector<u16> firsts;
    // One call more than the five pairs, so the last must come round to the first pair again.
    for (u32 n = 0; n < board.pairCount + 1; ++n) {
        ASSERT_TRUE(board.ShowNextPair());
        firsts.push_back(board.firstPick);
    }
    EXPECT_EQ(firsts, (std::vector<u16> { 1, 5, 6, 7, 12, 1 }));
    PaintPairs(board, { "AB...", "BA...", "AB..." });
    EXPECT_FALSE(board.ShowNextPair());
}

TEST(clWallPairsBoardTest, LegalityOfSavedSteps)
{
    clWallPairsBoard board(kSmall);
    clMoveStep marker;
    marker.SetMarker();
    auto pair = [](u32 a, u32 b) {
        clMoveStep step;
        step.SetPair(a, b);
        return step;
    };
    PaintPairs(board, { "CADBD", "AACCB", "DABBC" });
    // The painted wall still has five pairs, so the marker case shows that a shuffle step is legal
    // without the wall being stuck. Tiles 1 and 11 share a face but stand two rows apart, and 200
    // lies beyond the 15 tiles.
    const struct {
        const char* what;
        clMoveStep step;
        bool legal;
    } cases[] = {
        { "side by side", pair(7, 8), true },
        { "one above the other, lower first", pair(11, 6), true },
        { "the same tile twice", pair(6, 6), false },
        { "a corner apart", pair(1, 5), false },
        { "one face, far apart", pair(1, 11), false },
        { "neighbours of two faces", pair(0, 1), false },
        { "ids past the tiles", pair(200, 201), false },
        { "a marker on a wall of tiles", marker, true },
        { "a compound step", Removal(1, 1), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(board.IsLegalMove(&c.step), c.legal) << c.what;
    PaintPairs(board, { ".....", ".....", "....." });
    EXPECT_FALSE(board.IsLegalMove(&marker)) << "an empty wall can never shuffle into a pair";
    // Applying the refused marker must leave the shuffle count alone.
    board.ApplyMove(&marker);
    EXPECT_EQ(board.shuffles, 0u);
    PaintPairs(board, { ".....", ".....", "A...." });
    EXPECT_FALSE(board.IsLegalMove(&marker)) << "nor can a single tile";
}

TEST(clWallPairsBoardTest, RemovalFallsAndClosesUpAndStuckWallsShuffleIntoAPair)
{
    clWallPairsBoard board(kSmall);
    PaintPairs(board, { ".....", "AB...", "ACB.." });
    clMoveStep step;
    step.SetPair(0, 2);
    ASSERT_TRUE(board.IsLegalMove(&step));
    board.ApplyMove(&step);
    EXPECT_EQ(board.score, 2);
    // Taking both A tiles empties the left column, so the two columns to its right move over by
    // one. The remaining B tiles then touch only at a corner, which leaves no pair.
    EXPECT_EQ(Picture(board)[0], (std::vector<std::string> { ".....", "B....", "CB..." }));
    EXPECT_TRUE(board.NoPairs());

    PaintPairs(board, { "ABAB.", "BABA.", "ABAB." });
    ASSERT_TRUE(board.NoPairs());
    clMoveStep marker;
    marker.SetMarker();
    ASSERT_TRUE(board.IsLegalMove(&marker));
    board.ApplyMove(&marker);
    EXPECT_EQ(board.shuffles, 1u);
    EXPECT_FALSE(board.NoPairs());
}

TEST(clWallPairsBoardTest, DealsComeInPairsOfFaces)
{
    clWallPairsBoard board;
    for (u32 deal = 1; deal <= 400; ++deal) {
        board.Deal(deal * 7919u, deal % 2 ? 0 : kWallShortTileSet);
        ASSERT_EQ(board.TilesLeft(), 96u);
        for (u32 k = 0; k < board.faceCount; ++k) {
            u32 count = 0;
            for (u32 id = 0; id < board.tileCount; ++id)
                count += board.tileFaces[id] == board.faces[k] ? 1 : 0;
            EXPECT_EQ(count % 2, 0u) << deal;
        }
        EXPECT_EQ(board.score, 0);
        u32 listed = 0;
        for (u32 column = 0; column < 12; ++column) {
            // Recounts right and down matches from the grid. The column and row limits are tested
            // first, so TileAt is not asked for a cell outside the wall.
            for (u32 row = 0; row < 8; ++row) {
                const u16 id = board.TileAt(column, row);
                listed
                    += column < 11 && board.tileFaces[board.TileAt(column + 1, row)] == board.tileFaces[id];
                listed += row < 7 && board.tileFaces[board.TileAt(column, row + 1)] == board.tileFaces[id];
            }
        }
        EXPECT_EQ(board.pairCount, listed) << deal;
    }
    board.Deal(kLastDeal, 0);
    EXPECT_EQ(board.TilesLeft(), 96u) << "a frozen generator still deals";
}

} // namespace

namespace {

// The generator's state is part of the position: two walls that look alike would shuffle
// differently next if it differed.
std::string PositionOf(const clWallPairsBoard& board)
{
    return board.Dump() + "random " + std::to_string(board.shuffleRandom.GetCurrent());
}

std::string FromDeal(u32 number, const clMoveList& moves)
{
    // A new board has no earlier positions of its own to start from, so its result serves as the
    // reference.
    clWallPairsBoard board;
    board.RebuildTo(number, 0, moves);
    return PositionOf(board);
}

} // namespace

// Taking steps back in a long history of shuffles and pairs comes back from the positions the
// board kept along the way, with the pair list of each; each must be the position the steps give
// replayed from the deal, also after another line of play and on a board that checked the file.
TEST(clWallPairsBoardTest, StepsTakenBackInALongHistoryGiveThePositionsReplayedFromTheDeal)
{
    constexpr u32 kNumber = 4242;
    clWallPairsBoard board;
    board.Deal(kNumber, 0);
    board.checkpoints.SetInterval(8);
    clMoveList moves;
    const auto shuffle = [&](u32 times) {
        for (u32 n = 0; n < times; ++n) {
            // Positions kept beyond the cursor belong to steps the push replaces, so they go
            // before the new step is recorded.
            board.checkpoints.DropAfter(moves.cursor);
            moves.PushMarker();
            ASSERT_TRUE(board.ShuffleSteps(moves.cursor - 1, 1));
        }
    };
    const auto pair = [&] {
        ASSERT_GT(board.pairCount, 0u);
        board.checkpoints.DropAfter(moves.cursor);
        moves.Push(&board.pairs[0]);
        board.ApplyMove(moves.StepAt(moves.cursor - 1));
    };
    // 19 + 1 + 13 + 1 + 5 + 1 gives 40 steps, with pairs taken at steps 20, 34 and 40.
    for (const u32 shuffles : { 19u, 13u, 5u }) {
        shuffle(shuffles);
        pair();
    }
    ASSERT_EQ(moves.count, 40u);
    EXPECT_GE(board.checkpoints.Count(), 4u);
    while (moves.Undo()) {
        board.RewindTo(kNumber, 0, moves);
        EXPECT_EQ(PositionOf(board), FromDeal(kNumber, moves)) << "undone to " << moves.cursor;
    }
    // The loop above ended at the deal, so this rewind goes forward to step 17. The pair and four
    // shuffles then replace steps 18 to 40, leaving 22.
    moves.Seek(17);
    board.RewindTo(kNumber, 0, moves);
    pair();
    shuffle(4);
    ASSERT_EQ(moves.count, 22u);
    // Going down to 12 crosses step 17, where the new line leaves the old one.
    while (moves.cursor > 12) {
        moves.Undo();
        board.RewindTo(kNumber, 0, moves);
        EXPECT_EQ(PositionOf(board), FromDeal(kNumber, moves)) << "undone after the new line to " << moves.cursor;
    }

    clWallPairsBoard checked;
    // Set before Verify, so that the positions kept while checking use this interval.
    checked.checkpoints.SetInterval(8);
    moves.Seek(moves.count);
    ASSERT_TRUE(checked.Verify(kNumber, 0, moves));
    while (moves.Undo()) {
        checked.RewindTo(kNumber, 0, moves);
        EXPECT_EQ(PositionOf(checked), FromDeal(kNumber, moves)) << "checked, to " << moves.cursor;
    }
}
