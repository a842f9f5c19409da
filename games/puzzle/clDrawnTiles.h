// What each tile's sprite of a puzzle was last given, by tile number, so that the redraw after a
// move draws again only the tiles whose picture changes: a tinted picture is composed afresh on
// every call, and each tile given it would fade to what it shows already, frame after frame.
#pragma once

#include "games/puzzle/clTileLook.h"

#include <array>
#include <optional>

template <u32 kCount> class clDrawnTiles {
public:
    // True when the tile's picture differs from the one last drawn (or none is known), which it is
    // then taken to show.
    bool Changed(const clTilePiece& tile)
    {
        if (tile.number >= kCount)
            return true;
        const clTileLook now = clTileLook::Of(tile);
        if (fDrawn[tile.number] == now)
            return false;
        fDrawn[tile.number] = now;
        return true;
    }

    // The tile was given its present picture (shown afresh on the field).
    void Drew(const clTilePiece& tile)
    {
        if (tile.number < kCount)
            fDrawn[tile.number] = clTileLook::Of(tile);
    }

    // Every sprite's picture unknown: faces hidden, the field cleared.
    void Forget() { fDrawn.fill(std::nullopt); }

private:
    std::array<std::optional<clTileLook>, kCount> fDrawn {};
};
