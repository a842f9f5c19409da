// Wall rules: groups by side contact only, the fall and the closing of columns drawn as pictures,
// lone faces, the hint's tie-break, the faces of a short tile set, shuffles replayed after an undo
// and the refusals that keep damaged saves from looping.
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/wall/clWallBoard.h"
#include "puzzle/WallPicture.h"

#include "framework/clTilePiece.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace tilvora::test;

namespace {

// Small enough to draw: a picture gives one list of strings per level, level 0 first, and one
// string per row from the top. This wall has 6 columns, 4 rows and one level; the next has 4
// columns, 3 rows and two levels.
const clWallVariant kSmall = { "Small Wall", "smallwall", 6, 4, 1, 5 };
const clWallVariant kTwoLevels = { "Two Levels", "twolevels", 4, 3, 2, 5 };

// Each case has a fresh board, so the score after the step is the number of tiles removed. A case
// with removed 0 must be refused and isn't applied, which leaves score and picture as painted.
TEST(clWallBoardTest, RemovalsFallAndCloseUp)
{
    struct Case {
        const char* what;
        std::vector<std::string> before;
        u32 column, row;
        u32 removed;
        std::vector<std::string> after;
    };
    // In the case of five, B and D fall to rows 2 and 3 of column 0, and C to row 3 of column 1.
    // In the next, column 3 is empty from the start and closes together with column 1, so the D
    // tiles of columns 4 and 5 end in columns 2 and 3.
    const Case cases[] = {
        { "corner contact is no group", { "......", "......", "A.....", ".A...." }, 0, 2, 0,
            { "......", "......", "A.....", ".A...." } },
        { "a group of five; the tiles above land in their order", { "BC....", "DA....", "AA....", "AAE..." },
            0, 3, 5, { "......", "......", "B.....", "DCE..." } },
        { "an emptied column closes up", { "C.....", "C.B...", "CAB..D", "CAB.DD" }, 1, 3, 2,
            { "C.....", "CB....", "CB.D..", "CBDD.." } },
        { "two emptied columns side by side both close", { "......", "......", "BAAC..", "BAAC.." }, 1, 2, 4,
            { "......", "......", "BC....", "BC...." } },
        { "the tiles above fall one row in their order", { "B.....", "C.....", "AA....", "DC...." }, 0, 2, 2,
            { "......", "B.....", "C.....", "DC...." } },
    };
    for (const Case& c : cases) {
        clWallBoard board(kSmall);
        Paint(board, { c.before });
        const clMoveStep step = Removal(c.column, c.row);
        EXPECT_EQ(board.IsLegalMove(&step), c.removed >= 2) << c.what;
        if (c.removed >= 2)
            board.ApplyMove(&step);
        EXPECT_EQ(board.score, i32(c.removed)) << c.what;
        EXPECT_EQ(Picture(board)[0], c.after) << c.what;
    }
}

TEST(clWallBoardTest, GroupsReachThroughLevelsWhenThereAreSeveral)
{
    clWallBoard board(kTwoLevels);
    // The A on level 1 lies over an A on level 0, which makes a group of two. The B beside it has
    // a C underneath and meets the nearest B of level 0 only across a corner.
    Paint(board, { { "....", "BCD.", "ACDB" }, { "....", "....", "AB.." } });
    EXPECT_EQ(board.GroupSize(0, 2, 1), 2u) << "the tile below joins";
    EXPECT_EQ(board.GroupSize(1, 2, 1), 1u) << "diagonal through levels does not";

    // Taking the two A tiles empties column 0 of level 0, but C comes down from level 1 into it.
    // The column is in use again, so B must stay in column 1.
    Paint(board, { { "....", "A...", "AB.." }, { "....", "....", "C..." } });
    const clMoveStep step = Removal(0, 1, 0);
    ASSERT_TRUE(board.IsLegalMove(&step));
    board.ApplyMove(&step);
    const WallPicture after = { { "....", "....", "CB.." }, { "....", "....", "...." } };
    EXPECT_EQ(Picture(board), after) << "the upper tile drops, then falls";
}

// A face with a single tile can never be removed, so no shuffle saves such a wall, and an empty
// one has nothing to shuffle. IsLegalMove and Shuffle must both refuse, and ApplyMove must ignore
// the marker.
TEST(clWallBoardTest, LoneFacesAndEmptyWallsRefuseTheShuffle)
{
    clWallBoard board(kSmall);
    clMoveStep marker;
    marker.SetMarker();
    const struct {
        const char* what;
        std::vector<std::string> wall;
        bool lone, shuffle;
    } cases[] = {
        { "a face with one tile", { "......", "......", "AB....", "BA.C.." }, true, false },
        { "no group, no lone face", { "......", "......", "AB....", "BA...." }, false, true },
        { "an empty wall, as after a win", { "......", "......", "......", "......" }, false, false },
    };
    for (const auto& c : cases) {
        Paint(board, { c.wall });
        EXPECT_EQ(board.HasLoneFace(), c.lone) << c.what;
        EXPECT_EQ(board.IsLegalMove(&marker), c.shuffle) << c.what;
        EXPECT_EQ(board.Shuffle(), c.shuffle) << c.what;
        board.ApplyMove(&marker);
        // Two when allowed, one from Shuffle and one from the marker step; a refused shuffle isn't
        // counted.
        EXPECT_EQ(board.shuffles, c.shuffle ? 2u : 0u) << c.what;
        if (c.shuffle) {
            EXPECT_FALSE(board.NoGroups()) << "a shuffled wall always holds a group";
        }
        board.shuffles = 0;
    }
}

// B and C tie at three tiles. B starts at column 0, row 1, ahead of C in column 5, and the cell
// returned is the top one of its group.
TEST(clWallBoardTest, HintTakesTheFirstOfTheLargestGroups)
{
    clWallBoard board(kSmall);
    // Two groups of three (B at the left, C at the right) and one of two.
    Paint(board, { { "......", "B...AC", "BD..AC", "BDE.DC" } });
    clWallCell cell;
    u32 size = 0;
    ASSERT_TRUE(board.Hint(&cell, &size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(cell.column, 0u);
    EXPECT_EQ(cell.row, 1u);
    for (u32 id = 0; id < board.tileCount; ++id)
        EXPECT_FALSE(board.marked[id]);
    Paint(board, { { "......", "......", "AB....", "BA...." } });
    EXPECT_FALSE(board.Hint(&cell, &size));
    EXPECT_EQ(size, 1u);
}

// As many match classes as faces means that no two faces of a deal fall in the same class. At
// least two tiles of each face mean that no deal starts with a lone face, which would make it
// impossible to clear.
TEST(clWallBoardTest, DealsHoldDistinctClassesTwiceEach)
{
    for (const clWallVariant& variant : kWallVariants) {
        clWallBoard board(variant);
        std::set<u32> seen;
        for (u32 deal = 1; deal <= 300; ++deal) {
            for (i32 type : { 0, kWallShortTileSet }) {
                board.Deal(deal * 104729u, type);
                ASSERT_EQ(board.TilesLeft(), variant.columns * variant.rows);
                std::set<u32> classes;
                for (u32 k = 0; k < board.faceCount; ++k) {
                    classes.insert(FaceMatchClass(board.faces[k]));
                    u32 count = 0;
                    for (u32 id = 0; id < board.tileCount; ++id)
                        count += board.tileFaces[id] == board.faces[k] ? 1 : 0;
                    EXPECT_GE(count, 2u);
                    if (type == kWallShortTileSet) {
                        EXPECT_NE(board.faces[k], 35u);
                        EXPECT_TRUE(board.faces[k] < 35 || board.faces[k] == 38) << board.faces[k];
                        seen.insert(board.faces[k]);
                    }
                }
                EXPECT_EQ(classes.size(), board.faceCount);
            }
        }
        EXPECT_TRUE(seen.count(38)) << variant.key << ": face 35 of a short set deals as 38";
    }
}

// The shuffle is random, yet a rebuild from the deal number must repeat it exactly, so the
// generator's state has to follow from the deal and the steps alone. A group is removed first so
// that the shuffle works on a wall the deal alone doesn't give.
TEST(clWallBoardTest, UndoReplaysTheShuffleAsPlayed)
{
    clWallBoard board(kWallVariants[0]);
    clMoveList moves;
    board.Deal(31337, 0);
    auto removeFirstGroup = [&] {
        clWallCell cell;
        ASSERT_TRUE(board.Hint(&cell, nullptr));
        clMove from;
        from.SetCell(cell.column, cell.row, 0);
        moves.PushFrom(&from);
        board.ApplyMove(moves.StepAt(moves.cursor - 1));
    };
    removeFirstGroup();
    moves.PushMarker();
    board.ApplyMove(moves.StepAt(moves.cursor - 1));
    const std::string shuffled = board.Dump();
    removeFirstGroup();

    // Only the second removal is taken back; the rebuild plays the steps before the cursor, the
    // first removal and the shuffle.
    const clMoveStep* undone = moves.Undo();
    ASSERT_NE(undone, nullptr);
    board.RebuildTo(31337, 0, moves);
    EXPECT_EQ(board.Dump(), shuffled);
    EXPECT_EQ(board.shuffles, 1u);
    moves.Redo();
    clWallBoard verified(kWallVariants[0]);
    EXPECT_TRUE(verified.Verify(31337, 0, moves));
}

TEST(clWallBoardTest, VerificationRefusesWhatDoesNotFit)
{
    clWallBoard board(kWallVariants[2]);
    board.Deal(5, 0);
    clWallCell cell;
    ASSERT_TRUE(board.Hint(&cell, nullptr));
    auto withStep = [](const clMoveStep& step) {
        clMoveList moves;
        moves.Push(&step);
        return moves;
    };
    // This list fits, which shows that the refusals below come from what each one changes.
    EXPECT_TRUE(board.Verify(5, 0, withStep(Removal(cell.column, cell.row))));
    EXPECT_FALSE(board.Verify(0, 0, withStep(Removal(cell.column, cell.row))));
    EXPECT_FALSE(board.Verify(5, 0, withStep(Removal(200, 0)))) << "off the board";
    EXPECT_FALSE(board.Verify(5, 0, withStep(Removal(cell.column, cell.row, 1)))) << "no second level";
    clMoveStep pair;
    pair.SetPair(0, 1);
    EXPECT_FALSE(board.Verify(5, 0, withStep(pair)));
    clMove position;
    // The same coordinates as the legal removal, but stored as a position, so the kind of place
    // has to be checked as well.
    position.SetPosition(cell.column, cell.row, 0);
    clMoveStep notACell;
    notACell.SetFrom(&position);
    EXPECT_FALSE(board.Verify(5, 0, withStep(notACell)));
    // A single tile: some cell of the deal has no same-face neighbour.
    for (u32 column = 0; column < board.columns; ++column) {
        for (u32 row = 0; row < board.rows; ++row) {
            if (board.GroupSize(column, row) == 1) {
                EXPECT_FALSE(board.Verify(5, 0, withStep(Removal(column, row))));
                return;
            }
        }
    }
}

TEST(clWallBoardTest, FrozenGeneratorStillDeals)
{
    for (const clWallVariant& variant : kWallVariants) {
        clWallBoard board(variant);
        board.Deal(kLastDeal, 0);
        std::set<u32> classes;
        for (u32 k = 0; k < board.faceCount; ++k)
            classes.insert(FaceMatchClass(board.faces[k]));
        EXPECT_EQ(classes.size(), board.faceCount) << variant.key;
    }
}

} // namespace

// A run of shuffles (a replayed history's) asks once whether shuffling can succeed: its tiles and
// generator must be those of the same shuffles made one by one, each repeated while no group is
// left.
TEST(clWallBoardTest, ARunOfShufflesIsTheShufflesOneByOne)
{
    for (const clWallVariant* variant : { &kSmall, &kTwoLevels, &kWallVariants[0] }) {
        clWallBoard run(*variant);
        clWallBoard single(*variant);
        run.Deal(3, 0);
        single.Deal(3, 0);
        ASSERT_TRUE(run.Shuffle(25)) << variant->name;
        // The rule of a run written out: shuffle again while no group is left, at most
        // kMaxPuzzleShuffles times, and count the round once however many tries it took.
        for (u32 k = 0; k < 25; ++k) {
            u32 tries = 0;
            do
                single.ShuffleTiles();
            while (single.NoGroups() && ++tries < kMaxPuzzleShuffles);
            ++single.shuffles;
        }
        EXPECT_EQ(run.Dump(), single.Dump()) << variant->name;
        // Equal tiles aren't enough: with the generators in different states, the next shuffle
        // could give different walls.
        EXPECT_EQ(run.shuffleRandom.GetCurrent(), single.shuffleRandom.GetCurrent()) << variant->name;
    }
}

namespace {

// What a rebuild gives: the dump with its counters, and the shuffles' generator.
std::string PositionOf(const clWallBoard& board)
{
    return board.Dump() + "random " + std::to_string(board.shuffleRandom.GetCurrent());
}

// The reference for the rewinds: a new board has no kept positions to start from, so it has to
// play the steps from the deal.
std::string FromDeal(const clWallVariant& variant, u32 number, const clMoveList& moves)
{
    clWallBoard board(variant);
    board.RebuildTo(number, 0, moves);
    return PositionOf(board);
}

// Shuffles played on the board, each step kept as a player's would be.
void PlayShuffles(clWallBoard& board, clMoveList& moves, u32 times)
{
    for (u32 n = 0; n < times; ++n) {
        // Positions kept beyond the cursor belong to steps that the new one replaces. Left in
        // place, they could let a later rewind start from a line no longer played.
        board.checkpoints.DropAfter(moves.cursor);
        moves.PushMarker();
        ASSERT_TRUE(board.ShuffleSteps(moves.cursor - 1, 1));
    }
}

void PlayHint(clWallBoard& board, clMoveList& moves)
{
    clWallCell cell;
    ASSERT_TRUE(board.Hint(&cell, nullptr));
    clMove from;
    from.SetCell(cell.column, cell.row, cell.level);
    board.checkpoints.DropAfter(moves.cursor);
    moves.PushFrom(&from);
    board.ApplyMove(moves.StepAt(moves.cursor - 1));
}

} // namespace

// Taking steps back in a long history of shuffles and groups comes back from the positions the
// wall kept along the way; each must be the position the steps give replayed from the deal, also
// after the history took another line, and on a wall that kept them while checking a file.
TEST(clWallBoardTest, StepsTakenBackInALongHistoryGiveThePositionsReplayedFromTheDeal)
{
    constexpr u32 kNumber = 4242;
    for (const clWallVariant& variant : { kWallVariants[0], kTwoLevels }) {
        SCOPED_TRACE(variant.name);
        clWallBoard board(variant);
        board.Deal(kNumber, 0);
        board.checkpoints.SetInterval(8);
        clMoveList moves;
        // The 19, 13 and 5 shuffles with one removal after each run make 40 steps, enough for at
        // least four kept positions at an interval of 8.
        for (const u32 shuffles : { 19u, 13u, 5u }) {
            PlayShuffles(board, moves, shuffles);
            PlayHint(board, moves);
        }
        ASSERT_EQ(moves.count, 40u);
        EXPECT_GE(board.checkpoints.Count(), 4u);
        // Undo returns null at the start, so each cursor from 39 down to 0 is compared, whether or
        // not it falls on a kept position.
        while (moves.Undo()) {
            board.RewindTo(kNumber, 0, moves);
            EXPECT_EQ(PositionOf(board), FromDeal(variant, kNumber, moves)) << "undone to " << moves.cursor;
        }
        // Another line of play from step 17.
        moves.Seek(17);
        // The wall stands at the deal here, so this call goes forward to step 17. The removal then
        // becomes step 18 in place of a shuffle, and four shuffles end the new line at 22.
        board.RewindTo(kNumber, 0, moves);
        PlayHint(board, moves);
        PlayShuffles(board, moves, 4);
        ASSERT_EQ(moves.count, 22u);
        while (moves.cursor > 12) {
            moves.Undo();
            board.RewindTo(kNumber, 0, moves);
            EXPECT_EQ(PositionOf(board), FromDeal(variant, kNumber, moves)) << "undone after the new line to "
                                                                            << moves.cursor;
        }

        clWallBoard checked(variant);
        // Set before Verify, since the positions this wall keeps come from that check; nothing is
        // played on it.
        checked.checkpoints.SetInterval(8);
        moves.Seek(moves.count);
        ASSERT_TRUE(checked.Verify(kNumber, 0, moves));
        while (moves.Undo()) {
            checked.RewindTo(kNumber, 0, moves);
            EXPECT_EQ(PositionOf(checked), FromDeal(variant, kNumber, moves)) << "checked, to " << moves.cursor;
        }
    }
}
