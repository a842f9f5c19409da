// The stacked board of the tile-matching game: the positions of one layout file, a tile record per
// position and the two relations that decide which tiles are free.
#pragma once

#include "framework/clTilePiece.h"
#include "games/matching/clLayoutFile.h"
#include "library/core/clTypes.h"

#include <memory>

class clLayout {
public:
    clLayout() = default;
    ~clLayout() = default;
    clLayout(const clLayout&) = delete;
    clLayout& operator=(const clLayout&) = delete;

    // Creates the 576 tile records; false (nothing kept) when that fails.
    bool Initialize();
    // Reads a whole layout file and recentres its positions in their whole-unit extent. A file that
    // does not read or check leaves the board as it was.
    bool LoadFile(const char* path);
    bool LoadFromBytes(const u8* bytes, u32 size);

    clTilePiece* GetTile(u32 n);
    clTilePiece* GetTileAt(i32 n);
    // True when the tile may not be taken: something present on it, or present tiles on both sides.
    bool IsBlocked(const clTilePiece* tile) const;
    bool IsEmpty() const;

    u32 count = 0;
    u32 width = 0;
    u32 height = 0;
    u32 depth = 0;
    i32 covered[kMaxLayoutTiles][kLayoutListSize] = {};
    i32 neighbours[kMaxLayoutTiles][kLayoutListSize] = {};

private:
    std::unique_ptr<clTilePiece[]> fTiles;
};
