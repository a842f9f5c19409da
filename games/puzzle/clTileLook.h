// What a tile's picture is made of: its face or back, turn, tint, shade and mark. Two tiles of one
// look show the same picture.
#pragma once

#include "framework/clTilePiece.h"
#include "library/core/clTypes.h"

#include <compare>

struct clTileLook {
    u32 face = 0;
    u32 highlight = 0;
    u32 shade = 0;
    bool inverted = false;
    bool faceDown = false;
    bool rotated = false;
    auto operator<=>(const clTileLook&) const = default;

    static clTileLook Of(const clTilePiece& tile)
    {
        return { tile.face, tile.highlight, tile.shade, tile.inverted, tile.faceDown, tile.rotated };
    }

    // The tile record made to show this look.
    void ApplyTo(clTilePiece& tile) const
    {
        tile.face = face;
        tile.highlight = highlight;
        tile.shade = shade;
        tile.inverted = inverted;
        tile.faceDown = faceDown;
        tile.rotated = rotated;
    }
};
