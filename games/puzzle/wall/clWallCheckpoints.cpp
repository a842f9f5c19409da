// The positions a wall keeps along a long history of shuffles, and their return.
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/wall/clWallBoard.h"

#include <cstring>

// Saves and puts back what play changes on a wall, so that an undo can start part way along the
// history instead of at the deal. ShuffleSteps stores positions while it shuffles; RewindTo asks
// the same store for the nearest one and replays the steps after it.
bool clWallBoard::ShuffleSteps(u32 first, u32 times)
{
    return ShuffleKeeping(
        checkpoints, first, times, [this] { return SavePosition(); }, [this](u32 piece) { return Shuffle(piece); });
}

clWallState clWallBoard::SavePosition() const
{
    clWallState position;
    position.random = shuffleRandom;
    position.score = score;
    position.shuffles = shuffles;
    std::memcpy(position.grid, grid, sizeof grid);
    std::memcpy(position.marked, marked, sizeof marked);
    return position;
}

void clWallBoard::RestorePosition(const clWallState& position)
{
    shuffleRandom = position.random;
    score = position.score;
    shuffles = position.shuffles;
    std::memcpy(grid, position.grid, sizeof grid);
    std::memcpy(marked, position.marked, sizeof marked);
}

void clWallBoard::RewindTo(u32 dealNumber, i32 tileSetType, const clMoveList& moves)
{
    u32 at = 0;
    // A kept position carries no faces, so it fits only a board still dealt with the same number
    // and tile set.
    const clWallState* kept = number == dealNumber && checkpointsTileSet == tileSetType
        ? checkpoints.Nearest(moves.cursor, &at)
        : nullptr;
    if (!kept) {
        RebuildTo(dealNumber, tileSetType, moves);
        return;
    }
    RestorePosition(*kept);
    ApplySteps(*this, moves, at);
}
