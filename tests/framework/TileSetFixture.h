// Small tile-set and symbol files for the tests, written with the program's own package writer.
#pragma once

#include "framework/clBitmapWriter.h"
#include "framework/clPackageWriter.h"
#include "library/core/clImage.h"
#include "library/core/clPackage.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tilvora::test {

// Memory order of a pixel: alpha, red, green, blue.
inline void SetPixel(clImage& image, i32 x, i32 y, u8 a, u8 r, u8 g, u8 b)
{
    u8* p = image.PixelAt(x, y);
    p[0] = a;
    p[1] = r;
    p[2] = g;
    p[3] = b;
}

inline void FillRegion(clImage& image, i32 x, i32 y, i32 w, i32 h, u8 a, u8 r, u8 g, u8 b)
{
    for (i32 j = y; j < y + h; ++j)
        for (i32 i = x; i < x + w; ++i)
            SetPixel(image, i, j, a, r, g, b);
}

// One 'TILE' chunk. Its sheet: face i's symbol at (i * sw, 0), filled with red i + 1; below
// them the blank (white, alpha 200), the back (grey), the rotated blank (blue) and the rotated
// back (green).
struct TileChunk {
    u32 count = 42;
    u32 w = 6;
    u32 h = 8;
    u32 sw = 4;
    u32 sh = 5;
    u32 dx = 1;
    u32 dy = 2;
    u32 sx = 1;
    u32 sy = 1;
    i32 sheetCut = 0; // rows taken off the sheet's bottom
    u32 originsKept = ~0u; // origins written; fewer makes a short chunk
    std::function<void(clImage&)> paint;

    u32 W() const { return w + dx; }
    u32 H() const { return h + dy; }
    i32 BlankY() const { return i32(sh); }

    std::vector<u8> Bytes() const
    {
        const i32 sheetW = i32(std::max(count * sw, 2 * W() + 2 * H()));
        const i32 sheetH = i32(sh + std::max(W(), H())) - sheetCut;
        clImage sheet(sheetW, std::max(1, sheetH));
        sheet.Fill(0);
        const auto fill = [&](i32 x, i32 y, i32 fw, i32 fh, u8 a, u8 r, u8 g, u8 b) {
            FillRegion(
                sheet, x, y, std::min(fw, sheet.width - x), std::min(fh, sheet.height - y), a, r, g, b);
        };
        for (u32 i = 0; i < count; ++i)
            fill(i32(i * sw), 0, i32(sw), i32(sh), 255, u8(i + 1), 0, 0);
        fill(0, BlankY(), i32(W()), i32(H()), 200, 255, 255, 255);
        fill(i32(W()), BlankY(), i32(W()), i32(H()), 255, 128, 128, 128);
        fill(i32(2 * W()), BlankY(), i32(H()), i32(W()), 255, 0, 0, 255);
        fill(i32(2 * W() + H()), BlankY(), i32(H()), i32(W()), 255, 0, 255, 0);
        if (paint)
            paint(sheet);
        std::vector<u8> data;
        const u32 y = u32(BlankY());
        for (u32 word : { count, w, h, sw, sh, dx, dy, sx, sy, 0u, y, W(), y, 2 * W(), y, 2 * W() + H(), y })
            AppendU32(data, word);
        for (u32 i = 0; i < count && i < originsKept; ++i) {
            AppendI32(data, i32(i * sw));
            AppendI32(data, 0);
        }
        if (originsKept >= count)
            AppendBytes(data, BitmapFileBytes(sheet));
        return data;
    }
};

// One 'SYMB' chunk of count symbols of w x h in a row, symbol i filled with green i + 1.
inline std::vector<u8> SymbolChunk(i32 count, i32 w, i32 h)
{
    clImage sheet(count * w, h);
    std::vector<u8> data;
    AppendI32(data, count);
    AppendI32(data, w);
    AppendI32(data, h);
    for (i32 i = 0; i < count; ++i) {
        FillRegion(sheet, i * w, 0, w, h, 255, 0, u8(i + 1), 0);
        AppendI32(data, i * w);
        AppendI32(data, 0);
    }
    AppendBytes(data, BitmapFileBytes(sheet));
    return data;
}

struct TileSetFile {
    bool withLevel = true;
    u32 level = 1000;
    bool withType = false;
    u32 type = 0;
    std::string description; // none when empty
    std::vector<std::vector<u8>> tiles;
    std::vector<std::vector<u8>> symbols;
    std::vector<u8> typeData; // raw 'TYPE' data instead of type, when not empty

    bool Write(const std::string& path) const
    {
        clPackageWriter writer;
        if (!typeData.empty())
            writer.AddChunk(ChunkId("TYPE"), typeData);
        else if (withType)
            writer.AddU32Chunk(ChunkId("TYPE"), type);
        if (!description.empty())
            writer.AddTextChunk(ChunkId("DESC"), description);
        if (withLevel)
            writer.AddU32Chunk(ChunkId("LEVL"), level);
        for (const auto& tile : tiles)
            writer.AddChunk(ChunkId("TILE"), tile);
        for (const auto& symbol : symbols)
            writer.AddChunk(ChunkId("SYMB"), symbol);
        return writer.Write(path.c_str());
    }
};

} // namespace tilvora::test
