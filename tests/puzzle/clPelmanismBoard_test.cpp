// Pelmanism rules: the face decks, attempts that end at the next click with or without "quick",
// the found match that waits for that click, undo of a match on show, keep, and saved lists that
// take tiles twice.
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/pelmanism/clPelmanismBoard.h"

#include "framework/clTilePiece.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A click on a tile as the game makes it: an attempt on show ends first (its match taken, or both
// turned back), and only with "quick" does the same click go on to turn the tile.
bool Click(clPelmanismBoard& board, clMoveList& moves, u32 id, bool quick, clTurn* turn = nullptr)
{
    if (board.AttemptShown()) {
        // A pending step means the tiles on show match. Turn has already pushed that step to the
        // list, so it is only applied here. Without one the attempt failed and there is nothing to
        // take.
        if (const clMoveStep* step = board.PendingStep())
            board.ApplyMove(step);
        else
            board.TurnBack();
        // Without quick the click is used up here, so no tile is turned and the caller's turn is
        // left unwritten.
        if (!quick)
            return false;
    }
    const clTurn result = board.Turn(id, moves);
    if (turn)
        *turn = result;
    return result != clTurn::kRefused;
}

// Two untaken face-down tiles that match, and a third that matches neither.
struct Tiles {
    u32 a, b, other;
};

// Searches pairs in id order, passing over the first skip matches. At least one matching pair must
// still lie face down, because its face is what the search for the third tile compares against.
Tiles FindTiles(const clPelmanismBoard& board, u32 skip = 0)
{
    Tiles tiles = { kPelmanismNoTile, kPelmanismNoTile, kPelmanismNoTile };
    // The break below leaves only the inner loop, so the test of tiles.b is what ends the outer
    // one.
    for (u32 a = 0; a < board.tileCount && tiles.b == kPelmanismNoTile; ++a) {
        for (u32 b = a + 1; b < board.tileCount; ++b) {
            // Face-up tiles are passed over because a found pair still on show counts as untaken.
            // The skip test stands last so that only real matches count it down: with skip 1 the
            // first match fails on 1 == 0 and the next succeeds on 0 == 0.
            if (board.IsUntaken(a) && board.IsUntaken(b) && board.faceDown[a] && board.faceDown[b]
                && clPelmanismBoard::FacesMatch(board.faces[a], board.faces[b]) && skip-- == 0) {
                tiles.a = a;
                tiles.b = b;
                break;
            }
        }
    }
    for (u32 c = 0; c < board.tileCount; ++c) {
        // This tile need not be face down. When the last matching group is all that is left, none
        // qualifies and other stays kPelmanismNoTile.
        if (board.IsUntaken(c) && !clPelmanismBoard::FacesMatch(board.faces[c], board.faces[tiles.a])) {
            tiles.other = c;
            break;
        }
    }
    return tiles;
}

TEST(clPelmanismBoardTest, DecksDealEveryClassInGroupsOfFourOrInPairs)
{
    for (const clPelmanismVariant& variant : kPelmanismVariants) {
        clPelmanismBoard board(variant);
        for (u32 deal : { 1u, 500000u, kLastDeal }) {
            board.Deal(deal);
            std::map<u32, u32> byClass;
            std::map<u32, u32> byFace;
            for (u32 id = 0; id < board.tileCount; ++id) {
                ++byClass[FaceMatchClass(board.faces[id])];
                ++byFace[board.faces[id]];
                EXPECT_TRUE(board.present[id] && board.faceDown[id]);
            }
            const u32 group = variant.pairsDeck ? 2 : 4;
            // Together with the count per class below this fixes the whole deck: 36 tiles in
            // groups of four must give 9 classes, and 72 tiles in pairs must give 36.
            EXPECT_EQ(byClass.size(), board.tileCount / group) << variant.key;
            for (const auto& [type, count] : byClass)
                EXPECT_EQ(count, group) << variant.key << " class " << type;
            for (const auto& [face, count] : byFace) {
                // Flowers match each other without being equal, and so do seasons, so in a deck of
                // fours such a class is filled by four different faces instead of four copies of
                // one.
                if (!variant.pairsDeck && face >= kFirstFlower) {
                    EXPECT_EQ(count, 1u) << variant.key << ": each flower and season once";
                }
            }
        }
    }
    // The flower and season rows test the edges of each group: 34 and 37 are the ends of one, 38
    // and 41 of the next, while the neighbours 37 and 38 fall in different groups.
    const struct {
        u32 a, b;
        bool match;
    } faces[] = { { 5, 5, true }, { 5, 6, false }, { 34, 37, true }, { 38, 41, true }, { 37, 38, false } };
    for (const auto& f : faces)
        EXPECT_EQ(clPelmanismBoard::FacesMatch(f.a, f.b), f.match) << f.a << " " << f.b;
}

TEST(clPelmanismBoardTest, PairsDeckMayShowOneFlowerTwice)
{
    clPelmanismBoard board(kPelmanismVariants[3]);
    bool sameFlower = false;
    // Whether the two flower tiles are equal depends on the deal, so deals are tried until one
    // shows it.
    for (u32 deal = 1; deal < 200 && !sameFlower; ++deal) {
        board.Deal(deal);
        u32 flowers[4] = {};
        for (u32 id = 0; id < board.tileCount; ++id) {
            if (board.faces[id] >= kFirstFlower && board.faces[id] < kFirstSeason)
                ++flowers[board.faces[id] - kFirstFlower];
        }
        for (u32 count : flowers)
            sameFlower |= count == 2;
    }
    EXPECT_TRUE(sameFlower);
}

TEST(clPelmanismBoardTest, AFailedAttemptEndsAtTheNextClickAndQuickGoesOn)
{
    for (bool quick : { false, true }) {
        clPelmanismBoard board(kPelmanismVariants[2]);
        clMoveList moves;
        board.Deal(42);
        const Tiles t = FindTiles(board);
        clTurn turn;
        ASSERT_TRUE(Click(board, moves, t.a, quick, &turn));
        EXPECT_EQ(turn, clTurn::kFirst);
        // A single turned tile is not yet an attempt on show, so this click reaches Turn and is
        // refused there. The first tile stays up and the attempt goes on, as the kSecond below
        // shows.
        EXPECT_FALSE(Click(board, moves, t.a, quick)) << "the tile already turned";
        ASSERT_TRUE(Click(board, moves, t.other, quick, &turn));
        EXPECT_EQ(turn, clTurn::kSecond);
        EXPECT_FALSE(board.faceDown[t.a] || board.faceDown[t.other]) << "both stay up until the next click";
        // With quick off the click only turns the two back and returns false. With quick on it
        // also turns t.b, which becomes the first tile of a new attempt.
        EXPECT_EQ(Click(board, moves, t.b, quick), quick);
        EXPECT_TRUE(board.faceDown[t.a] && board.faceDown[t.other]);
        EXPECT_EQ(board.faceDown[t.b], !quick) << "quick " << quick;
        EXPECT_EQ(board.firstTurned, quick ? t.b : kPelmanismNoTile);
        EXPECT_EQ(moves.count, 0u);
    }
}

TEST(clPelmanismBoardTest, AMatchWaitsForTheNextClickAndItsUndoKeepsTheScore)
{
    clPelmanismBoard board(kPelmanismVariants[2]);
    clMoveList moves;
    board.Deal(42);
    const Tiles t = FindTiles(board);
    Click(board, moves, t.a, false);
    clTurn turn;
    Click(board, moves, t.b, false, &turn);
    EXPECT_EQ(turn, clTurn::kMatch);
    EXPECT_EQ(moves.count, 1u) << "pushed when found";
    EXPECT_EQ(board.matched, 0u) << "taken only at the next click";
    EXPECT_TRUE(board.present[t.a]);

    // Undo while the match is on show: both turn face down, nothing was taken.
    EXPECT_FALSE(board.UndoMove(moves.Undo()));
    EXPECT_EQ(board.matched, 0u);
    EXPECT_TRUE(board.present[t.a] && board.faceDown[t.a] && board.faceDown[t.b]);
    EXPECT_FALSE(board.AttemptShown());
    // Redo takes the pair.
    board.ApplyMove(moves.Redo());
    // Redo takes the pair at once, with no further click, unlike a match found by turning tiles.
    EXPECT_EQ(board.matched, 2u);
    EXPECT_FALSE(board.present[t.a] || board.present[t.b]);
    // Ids run down the columns, so the column is the quotient by the rows and the row is the
    // remainder: with 4 rows, tile 6 lies in column 1, row 2.
    EXPECT_EQ(board.TileAt(t.a / board.rows, t.a % board.rows), kPelmanismNoTile)
        << "a taken tile is no target";
    // Undo of a taken pair gives it back.
    EXPECT_TRUE(board.UndoMove(moves.Undo()));
    // UndoMove returns true here because the pair had been taken, and false above where it was
    // only on show.
    EXPECT_EQ(board.matched, 0u);
    EXPECT_TRUE(board.present[t.a] && board.present[t.b] && board.faceDown[t.b]);
}

TEST(clPelmanismBoardTest, TheLastPairIsTakenByTheClickAfterIt)
{
    clPelmanismBoard board(kPelmanismVariants[2]);
    clMoveList moves;
    board.Deal(7);
    while (!board.IsCleared()) {
        // The pair found in the previous pass is still on show here. It is taken by the click on
        // t.a, which goes on to turn t.a because quick is on.
        const Tiles t = FindTiles(board);
        ASSERT_TRUE(Click(board, moves, t.a, true));
        ASSERT_TRUE(Click(board, moves, t.b, true));
        EXPECT_FALSE(board.IsCleared()) << "found but not yet taken";
        // Each pass leaves its own pair untaken, so with 36 tiles the count reads 36 after the
        // first pass and 2 after the eighteenth, when the last pair is on show.
        if (board.TilesLeft() == 2)
            break;
    }
    EXPECT_FALSE(Click(board, moves, 0, true)) << "the click takes the last pair and finds no tile";
    EXPECT_TRUE(board.IsCleared());
    EXPECT_EQ(board.matched, board.tileCount);
    // The replay needs no closing click: the last pair went on the list when it was found, and
    // Verify takes the pair of each step.
    clPelmanismBoard verified(kPelmanismVariants[2]);
    EXPECT_TRUE(verified.Verify(7, moves));
    EXPECT_TRUE(verified.IsCleared());
}

TEST(clPelmanismBoardTest, KeepLeavesTakenPairsDarkenedAndCanBeToggled)
{
    clPelmanismBoard board(kPelmanismVariants[0]);
    clMoveList moves;
    board.Deal(500000);
    board.SetKeep(true);
    const Tiles first = FindTiles(board);
    Click(board, moves, first.a, false);
    Click(board, moves, first.b, false);
    // With quick off this click takes the pair and turns nothing, so first.other stays face down.
    Click(board, moves, first.other, false);
    EXPECT_TRUE(board.present[first.a] && !board.faceDown[first.a] && board.highlight[first.a] == 1);
    EXPECT_EQ(board.matched, 2u);
    EXPECT_EQ(board.Turn(first.a, moves), clTurn::kRefused) << "a kept tile cannot be turned";
    // A second pair found and on show while keep is switched off: the kept pair goes, the shown
    // one stays as it is.
    const Tiles second = FindTiles(board);
    Click(board, moves, second.a, false);
    Click(board, moves, second.b, false);
    board.SetKeep(false);
    EXPECT_FALSE(board.present[first.a] || board.present[first.b]);
    EXPECT_TRUE(board.present[second.a] && !board.faceDown[second.a]);
    board.SetKeep(true);
    // The board still knows which pairs were taken while keep was off, so switching it on brings
    // them back darkened.
    EXPECT_TRUE(board.present[first.b] && board.highlight[first.b] == 1);
    Click(board, moves, first.other, false);
    EXPECT_EQ(board.highlight[second.b], 1u);
    EXPECT_TRUE(board.UndoMove(moves.Undo()));
    EXPECT_EQ(board.highlight[second.b], 0u);
    EXPECT_TRUE(board.faceDown[second.b]);
}

TEST(clPelmanismBoardTest, VerificationRefusesTilesTakenTwiceOrPastTheBoard)
{
    clPelmanismBoard board(kPelmanismVariants[2]);
    board.Deal(3);
    const Tiles t = FindTiles(board);
    u32 fourth = kPelmanismNoTile;
    for (u32 id = 0; id < board.tileCount; ++id) {
        // The tile must match t.a, so that the case using it can fail only because t.b is already
        // taken.
        if (id != t.a && id != t.b && clPelmanismBoard::FacesMatch(board.faces[id], board.faces[t.a]))
            fourth = id;
    }
    const struct {
        const char* what;
        std::vector<std::pair<u32, u32>> pairs;
        bool fits;
    } cases[] = {
        { "one pair", { { t.a, t.b } }, true },
        { "the same pair twice", { { t.a, t.b }, { t.a, t.b } }, false },
        { "a taken tile with a fresh one", { { t.a, t.b }, { t.b, fourth } }, false },
        { "a tile with itself", { { t.a, t.a } }, false },
        { "two faces", { { t.a, t.other } }, false },
        { "ids past the tiles", { { 36, 37 } }, false },
    };
    for (const auto& c : cases) {
        clMoveList moves;
        for (const auto& [a, b] : c.pairs)
            moves.PushPair(a, b);
        // One board serves all the cases, since Verify is given the deal number and starts again
        // from that deal.
        EXPECT_EQ(board.Verify(3, moves), c.fits) << c.what;
        EXPECT_LE(board.matched, board.tileCount) << c.what;
    }
    clMoveList past;
    // If every step counted, 40 pairs would give 80 matched tiles on a board of 36.
    for (int n = 0; n < 40; ++n)
        past.PushPair(t.a, t.b);
    board.RebuildTo(3, past);
    EXPECT_EQ(board.matched, 2u) << "an unchecked replay takes a pair once";
}

} // namespace
