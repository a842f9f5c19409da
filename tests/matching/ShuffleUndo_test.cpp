// Undo and redo of shuffles in a long history: the board comes back from the positions it kept
// along the way, and must stand exactly where a replay of the same steps from the deal puts it.
#include "matching/MatchTestSupport.h"

#include "games/matching/clMatchReplay.h"

namespace tilvora::test {
namespace {

constexpr u32 kDeal = 4321;
// Checkpoints close together, so that a short history crosses several.
constexpr u32 kInterval = 64;

// The faces (99 for a tile taken) and the shuffles' generator of a board.
struct Position {
    std::vector<u32> faces;
    u32 random = 0;
    bool operator==(const Position&) const = default;
};

Position Of(clLayout& board)
{
    Position position;
    for (u32 i = 0; i < board.count; ++i)
        position.faces.push_back(board.GetTile(i)->present ? board.GetTile(i)->face : 99);
    position.random = board.shuffleRandom.GetCurrent();
    return position;
}

// The position the history's steps up to its cursor give when replayed from the deal.
Position FromDeal(const clMoveList& moves)
{
    clLayout board;
    EXPECT_TRUE(board.InitializeOffField());
    EXPECT_TRUE(board.LoadFileAlone("vozk.layout"));
    EXPECT_TRUE(ReplayMatchSteps(board, kDeal, true, moves, true));
    return Of(board);
}

// A pair the board offers now that leaves it a pair to take: no position of the history is stuck.
void PushSomePair(clLayout& board, clMoveList& moves)
{
    const std::unique_ptr<clMoveList> pairs = board.FindAllMatches();
    ASSERT_TRUE(pairs);
    for (u32 k = 0; k < pairs->count; ++k) {
        u32 a = 0, b = 0;
        pairs->StepAt(k)->GetPair(&a, &b);
        board.GetTile(a)->present = false;
        board.GetTile(b)->present = false;
        if (!board.NoMoves()) {
            moves.PushPair(a, b);
            return;
        }
        board.GetTile(a)->present = true;
        board.GetTile(b)->present = true;
    }
    FAIL() << "every pair leaves the board stuck";
}

// The deal's last laid pair, then shuffles with a pair between them: the kind of history a
// player who shuffles for ever leaves, long enough to cross several checkpoints.
clMoveList LongHistory()
{
    clLayout board;
    EXPECT_TRUE(board.InitializeOffField());
    EXPECT_TRUE(board.LoadFileAlone("vozk.layout"));
    DealNumber(board, kDeal, true);
    clMoveList moves;
    const u32 last = clLayout::LaidCount() / 2 - 1;
    moves.PushPair(clLayout::Laid(2 * last), clLayout::Laid(2 * last + 1));
    board.GetTile(clLayout::Laid(2 * last))->present = false;
    board.GetTile(clLayout::Laid(2 * last + 1))->present = false;
    for (const u32 shuffles : { kInterval + 30, kInterval - 20 }) {
        for (u32 n = 0; n < shuffles; ++n)
            moves.PushMarker();
        EXPECT_TRUE(board.ShuffleUntilPair(shuffles));
        PushSomePair(board, moves);
    }
    for (u32 n = 0; n < 10; ++n)
        moves.PushMarker();
    return moves;
}

void UndoTo(clMatch& match, u32 cursor)
{
    while (match.moves->cursor > cursor)
        match.Undo();
}

void RedoTo(clMatch& match, u32 cursor)
{
    while (match.moves->cursor < cursor)
        match.Redo();
}

} // namespace

TEST_F(MatchTest, UndoAndRedoOfShufflesInALongHistoryGiveThePositionsReplayedFromTheDeal)
{
    const clMoveList history = LongHistory();
    ASSERT_TRUE(WriteSave("long.vozk", "Standard", kDeal, true, history));
    clMatch& match = Start("Standard", kDeal);
    match.board->checkpoints.SetInterval(kInterval);
    ASSERT_TRUE(match.LoadGame("long.vozk"));
    match.ResumeGame();
    ASSERT_EQ(match.moves->cursor, history.count);
    // The replay of the load kept a position every interval and no more.
    EXPECT_LE(match.board->checkpoints.Count(), history.count / kInterval + 1);
    EXPECT_GE(match.board->checkpoints.Count(), 2u);

    const u32 secondPair = kInterval + 31;
    // Down the history: shuffles at the end, each side of a checkpoint, just after and before a
    // pair, and the first shuffle.
    for (const u32 cursor : { history.count - 1, history.count - 9, 2 * kInterval + 1, 2 * kInterval,
             2 * kInterval - 1, secondPair + 1, secondPair - 1, kInterval + 1, kInterval, kInterval - 1, 1u }) {
        UndoTo(match, cursor);
        EXPECT_EQ(Of(*match.board), FromDeal(*match.moves)) << "undone to " << cursor;
    }
    // And up again.
    for (const u32 cursor : { 2u, kInterval + 3, secondPair + 2, history.count }) {
        RedoTo(match, cursor);
        EXPECT_EQ(Of(*match.board), FromDeal(*match.moves)) << "redone to " << cursor;
    }
    // Three pairs stand, counted once each however often the shuffles went back and forth.
    u32 taken = 0;
    for (u32 count : match.removed)
        taken += count;
    EXPECT_EQ(taken, 6u);
    EXPECT_TRUE(stuckOffers.empty());
}

// A history changed after an undo (a new pair, new shuffles, the snapshot brought back) leaves no
// kept position of the old one in use.
TEST_F(MatchTest, ShufflesUndoneAfterTheHistoryChangedGiveThePositionsReplayedFromTheDeal)
{
    const clMoveList history = LongHistory();
    ASSERT_TRUE(WriteSave("long.vozk", "Standard", kDeal, true, history));
    clMatch& match = Start("Standard", kDeal);
    match.board->checkpoints.SetInterval(kInterval);
    ASSERT_TRUE(match.LoadGame("long.vozk"));
    match.ResumeGame();
    match.Snapshot();

    // Back to just past a checkpoint, then another line of play: a pair and shuffles.
    UndoTo(match, kInterval + 2);
    match.Hint();
    match.Accept();
    ASSERT_EQ(match.moves->count, kInterval + 3);
    ASSERT_FALSE(match.board->NoMoves());
    for (u32 n = 0; n < 3; ++n)
        match.Shuffle();
    for (const u32 cursor : { kInterval + 5, kInterval + 4, kInterval + 3, kInterval + 1, kInterval - 2 }) {
        UndoTo(match, cursor);
        EXPECT_EQ(Of(*match.board), FromDeal(*match.moves)) << "undone to " << cursor;
    }
    RedoTo(match, kInterval + 6);
    EXPECT_EQ(Of(*match.board), FromDeal(*match.moves));

    // The snapshot's history again, and its shuffles taken back.
    match.UndoSnap();
    ASSERT_EQ(match.moves->cursor, history.count);
    EXPECT_EQ(Of(*match.board), FromDeal(*match.moves));
    for (const u32 cursor : { history.count - 1, 2 * kInterval - 1 }) {
        UndoTo(match, cursor);
        EXPECT_EQ(Of(*match.board), FromDeal(*match.moves)) << "undone to " << cursor;
    }
}

} // namespace tilvora::test
