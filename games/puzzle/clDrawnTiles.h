// What each tile's sprite of a puzzle was last given, by tile number, so that the redraw after a
// move draws again only the tiles whose picture changes: a tinted picture is composed afresh on
// every call, and each tile given it would fade to what it shows already, frame after frame.
#pragma once

#include "framework/clTilePiece.h"
#include "library/core/clTypes.h"

#include <array>

template <u32 kCount> class clDrawnTiles {
public:
    // True when the tile's picture differs from the one last drawn (or none is known), which it is
    // then taken to show.
    bool Changed(const clTilePiece& tile)
    {
        if (tile.number >= kCount)
            return true;
        const Picture now = PictureOf(tile);
        if (fDrawn[tile.number] == now)
            return false;
        fDrawn[tile.number] = now;
        return true;
    }

    // The tile was given its present picture (shown afresh on the field).
    void Drew(const clTilePiece& tile)
    {
        if (tile.number < kCount)
            fDrawn[tile.number] = PictureOf(tile);
    }

    // Every sprite's picture unknown: faces hidden, the field cleared.
    void Forget() { fDrawn.fill(Picture {}); }

private:
    struct Picture {
        u32 face = 0;
        u32 highlight = 0;
        u32 shade = 0;
        bool inverted = false;
        bool faceDown = false;
        bool rotated = false;
        bool known = false;
        bool operator==(const Picture&) const = default;
    };

    static Picture PictureOf(const clTilePiece& tile)
    {
        return { tile.face, tile.highlight, tile.shade, tile.inverted, tile.faceDown, tile.rotated, true };
    }

    std::array<Picture, kCount> fDrawn {};
};
