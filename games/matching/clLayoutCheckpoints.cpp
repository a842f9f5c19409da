// The positions a board keeps along a long history of shuffles, and their return.
#include "games/matching/clLayout.h"

bool clLayout::ShuffleSteps(u32 first, u32 times)
{
    return ShuffleKeeping(
        checkpoints, first, times, [this] { return SavePosition(); },
        [this](u32 piece) { return ShuffleUntilPair(piece); });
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
