// The positions a Four Rivers board keeps along a long history of shuffles, and their return.
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"

#include <cstring>

bool clRiversBoard::ShuffleSteps(u32 first, u32 times)
{
    return ShuffleKeeping(
        checkpoints, first, times, [this] { return SavePosition(); }, [this](u32 piece) { return Shuffle(piece); });
}

clRiversState clRiversBoard::SavePosition() const
{
    clRiversState position;
    position.random = shuffleRandom;
    position.score = score;
    position.shuffles = shuffles;
    // Faces are 0 to 41, so u16 loses nothing and halves their space in a kept position.
    for (u32 id = 0; id < kRiversMaxTiles; ++id)
        position.faces[id] = u16(faces[id]);
    std::memcpy(position.grid, grid, sizeof grid);
    return position;
}

void clRiversBoard::RestorePosition(const clRiversState& position)
{
    shuffleRandom = position.random;
    score = position.score;
    shuffles = position.shuffles;
    for (u32 id = 0; id < kRiversMaxTiles; ++id)
        faces[id] = position.faces[id];
    std::memcpy(grid, position.grid, sizeof grid);
    // The match list is not kept with a position; it follows from faces and grid, so both must be
    // back before it is counted.
    CountMatches();
}

void clRiversBoard::RewindTo(u32 dealNumber, const clMoveList& moves)
{
    u32 at = 0;
    // Rebuild sets the number and clears the checkpoints together, so kept positions belong to
    // that deal alone; another number means a full replay.
    const clRiversState* kept = number == dealNumber ? checkpoints.Nearest(moves.cursor, &at) : nullptr;
    if (!kept) {
        RebuildTo(dealNumber, moves);
        return;
    }
    RestorePosition(*kept);
    // The restored position already contains the steps before `at`.
    ApplySteps(*this, moves, at);
}
