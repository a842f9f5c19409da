// The pictures of one size of a set laid out on a sheet, and the sheet with its header as the
// chunk the tile set and symbol readers take.
#pragma once

#include "library/core/clTypes.h"
#include "tools/tiles/style.h"

#include <vector>

namespace tiles {

struct Size {
    int w;
    int h;
    int edge;
};

std::vector<u8> TileChunk(const Size& size, const Style& s);
std::vector<u8> SymbolChunk(const Size& size);

} // namespace tiles
