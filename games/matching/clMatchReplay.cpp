// The checked replay of a matching game's history.
#include "games/matching/clMatchReplay.h"

#include "games/matching/clLayout.h"

namespace {

// Always answers false, so a failing check can store its text and return in one statement. A null
// reason is allowed, as when RewindMatchSteps replays unchecked.
bool Refuse(const char** reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

// The order of the tests matters: both numbers are compared with the tile count before IsFree or
// MatchClass uses either tile, since a file can hold any number.
bool IsLegalPair(clLayout& board, u32 a, u32 b)
{
    clTilePiece* first = board.GetTileAt(i32(a));
    clTilePiece* second = board.GetTileAt(i32(b));
    return a != b && a < board.count && b < board.count && board.IsFree(first) && board.IsFree(second)
        && first->MatchClass() == second->MatchClass();
}

} // namespace

clGameSizes MatchSizes()
{
    clGameSizes sizes;
    sizes.tiles = kMaxLayoutTiles;
    sizes.forms = kPairSteps | kMarkerSteps;
    sizes.pairs = kMaxLayoutTiles / 2;
    return sizes;
}

namespace {

// The steps from `first` to the cursor, played on a board that stands before step `first`.
bool PlayMatchSteps(clLayout& board, const clMoveList& moves, u32 first, bool checked, const char** reason)
{
    for (u32 n = first; n < moves.cursor; ++n) {
        // A run of shuffle markers is handed to the board in one call. With markers at steps 4, 5
        // and 6, shuffles is 3, n moves to 6 here and the loop's increment goes on to step 7.
        if (const u32 shuffles = moves.MarkersFrom(n, moves.cursor)) {
            if (!board.ShuffleSteps(n, shuffles))
                return Refuse(reason, "The saved game shuffles a board that cannot offer a pair.");
            n += shuffles - 1;
            continue;
        }
        const clMoveStep* step = moves.StepAt(n);
        if (!step)
            return Refuse(reason, "The saved game's moves end early.");
        u32 a = 0, b = 0;
        if (step->GetPair(&a, &b)) {
            clTilePiece* first = board.GetTileAt(i32(a));
            clTilePiece* second = board.GetTileAt(i32(b));
            // An unchecked replay does not ask whether the tiles are free or match; it only needs
            // two different tiles that are still on the board.
            const bool usable = checked ? IsLegalPair(board, a, b)
                                        : a != b && first && second && first->present && second->present;
            if (!usable)
                return Refuse(reason, "The saved game holds a pair that cannot be taken.");
            first->present = false;
            second->present = false;
        } else {
            return Refuse(reason, "The saved game holds a move of another kind of game.");
        }
    }
    return true;
}

} // namespace

bool ReplayMatchSteps(
    clLayout& board, u32 number, bool winnable, const clMoveList& moves, bool checked, const char** reason)
{
    if (checked && !CanReplayMatchDeal(number))
        return Refuse(reason, "The saved game names a deal number that cannot be played.");
    DealNumber(board, number, winnable);
    return PlayMatchSteps(board, moves, 0, checked, reason);
}

void RewindMatchSteps(clLayout& board, u32 number, bool winnable, const clMoveList& moves)
{
    u32 at = 0;
    // Kept positions count only if they belong to this number and this winnable setting. With the
    // cursor at 40 and a position kept at 32, only steps 32 to 39 are played. If nothing was kept
    // or it cannot be restored, the deal is dealt afresh, which replaces whatever the board held.
    const clLayoutState* kept = board.checkpointsDeal == number && board.checkpointsWinnable == winnable
        ? board.checkpoints.Nearest(moves.cursor, &at)
        : nullptr;
    if (kept && board.RestorePosition(*kept))
        PlayMatchSteps(board, moves, at, false, nullptr);
    else
        ReplayMatchSteps(board, number, winnable, moves, false);
}

bool TakeReplayedBoard(clLayout& board, const clLayout& played, u32 number, bool winnable)
{
    // Every position is compared before anything is written, so a mismatch leaves this board
    // untouched.
    if (board.count != played.count || !board.GetTile(0) || !played.GetTile(0))
        return false;
    for (u32 i = 0; i < board.count; ++i) {
        const clTilePiece* mine = board.GetTile(i);
        const clTilePiece* theirs = played.GetTile(i);
        if (mine->column != theirs->column || mine->row != theirs->row || mine->layer != theirs->layer)
            return false;
    }
    // The deal comes first because it sets the faces and the tiles present, which the loop below
    // then overwrites with the played ones. The shuffle generator is copied afterwards for the
    // same reason.
    DealNumber(board, number, winnable);
    for (u32 i = 0; i < board.count; ++i) {
        clTilePiece* tile = board.GetTile(i);
        tile->face = played.GetTile(i)->face;
        tile->present = played.GetTile(i)->present;
    }
    board.shuffleRandom = played.shuffleRandom;
    // The positions the check kept along the history serve this board's undo as they would have
    // served the played board's.
    board.checkpoints = played.checkpoints;
    // The deal and winnable setting travel with the kept positions, because RewindMatchSteps
    // ignores positions whose pair of values differs from its own.
    board.checkpointsDeal = played.checkpointsDeal;
    board.checkpointsWinnable = played.checkpointsWinnable;
    return true;
}
