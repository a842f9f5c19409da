// The positions a board keeps along a long history of shuffles, and their return.
#include "games/matching/clLayout.h"

#include <algorithm>

bool clLayout::ShuffleSteps(u32 first, u32 times)
{
    if (times == 0)
        return ShuffleUntilPair(0);
    // The run goes in pieces that end at checkpoints' steps: each piece is one ShuffleUntilPair,
    // whose draws are the same however the run is cut.
    for (u32 done = 0; done < times;) {
        const u32 step = first + done;
        if (checkpoints.IsDue(step))
            checkpoints.Keep(step, [this] { return SavePosition(); });
        const u32 piece = std::min(times - done, checkpoints.Interval() - step % checkpoints.Interval());
        if (!ShuffleUntilPair(piece))
            return false;
        done += piece;
    }
    return true;
}

clLayoutState clLayout::SavePosition() const
{
    clLayoutState position;
    position.random = shuffleRandom;
    position.tiles.resize(fTiles ? count : 0);
    for (u32 i = 0; i < position.tiles.size(); ++i) {
        const clTilePiece& tile = fTiles[i];
        position.tiles[i] = u16(tile.face) | (tile.present ? 0 : clLayoutState::kTaken);
    }
    return position;
}

bool clLayout::RestorePosition(const clLayoutState& position)
{
    if (!fTiles || position.tiles.size() != count)
        return false;
    shuffleRandom = position.random;
    for (u32 i = 0; i < count; ++i) {
        clTilePiece& tile = fTiles[i];
        const u16 kept = position.tiles[i];
        tile.face = kept & ~clLayoutState::kTaken;
        tile.present = !(kept & clLayoutState::kTaken);
        tile.highlight = 0;
        // A tile a replay takes again keeps the shade its deal gave it, as after a rebuild.
        if (tile.present)
            tile.shade = ShadeFor(tile.layer);
    }
    return true;
}
