/*
 * Reads one size of the marker symbols from a chunk file and cuts the sheet into one image for
 * each symbol. Loading checks the header, reads the origins and then the sheet, checks every
 * region against it and only then creates the images; a failure past the chunk search empties the
 * object. Rescaling works on the cut images and never returns to the sheet.
 */
#include "framework/clSymbols.h"

#include "framework/clTileSet.h"
#include "library/core/clChunk.h"
#include "library/core/clException.h"
#include "library/core/clPackage.h"

#include <new>

namespace {

constexpr u32 kLanczos3 = 6;
// As for tile pictures: outside files are held to sizes a display can use.
constexpr i32 kMaxSide = 1024;
// 16,777,216 pixels for all symbols together: 26 symbols of 803 x 803 pass, 26 of 804 x 804 do
// not.
constexpr u64 kMaxPixels = 16u << 20;

} // namespace

// Each symbol needs 8 bytes for its two origin numbers, so 26 symbols need 208 bytes after the
// header. The side limits are tested first, which keeps the 64-bit product from overflowing.
bool SymbolHeaderValid(i32 count, i32 width, i32 height, u64 bytesAfterHeader)
{
    // Negative numbers are refused as well as zeros: they can be no count or size.
    if (count <= 0 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    return u64(count) * 8 <= bytesAfterHeader && u64(count) * u64(width) * u64(height) <= kMaxPixels;
}

// Origins are x, y pairs, added in 64 bits so that a huge one cannot wrap. A region may touch the
// edge: with a sheet 260 wide and symbols 40 wide, x = 220 passes and 221 fails.
bool SymbolRegionsFit(u32 count, i32 width, i32 height, const i32* origins, i64 sheetWidth, i64 sheetHeight)
{
    for (u32 i = 0; i < count; ++i) {
        const i64 x = origins[2 * i];
        const i64 y = origins[2 * i + 1];
        if (x < 0 || y < 0 || x + width > sheetWidth || y + height > sheetHeight)
            return false;
    }
    return true;
}

bool clSymbols::Load(const char* path, u32 index)
{
    if (!path)
        return false;
    clChunk chunk;
    if (!chunk.Open(path))
        return false;
    std::unique_ptr<i32[]> origins;
    try {
        type = 0;
        if (chunk.Find(ChunkId("TYPE"), 0)) {
            if (chunk.remaining < 4 || !chunk.ReadU32(type))
                throw clException("clSymbols::ReadType");
        }
        // The search takes a signed index, so larger numbers are refused before the cast. A
        // missing chunk leaves earlier symbols in place, though the type has already been set
        // anew.
        if (index > 0x7FFFFFFF || !chunk.Find(ChunkId("SYMB"), i32(index)))
            return false;
        u32 n = 0;
        i32 w = 0;
        i32 h = 0;
        ReadHeader(chunk, origins, n, w, h);
        std::unique_ptr<clImage> loaded = ReadSheet(chunk);
        if (!loaded)
            throw clException("clSymbols::ReadBitmap");
        if (!SymbolRegionsFit(n, w, h, origins.get(), loaded->width, loaded->height))
            throw clException("clSymbols::ReadBitmap");
        sheet = std::move(loaded);
        if (!CreateSymbols(origins.get(), n, w, h))
            throw clException("clSymbols::CreateSymbols");
        return true;
    } catch (const clException&) {
    } catch (const std::bad_alloc&) {
    }
    symbols.reset();
    sheet.reset();
    count = 0;
    return false;
}

void clSymbols::ReadHeader(clChunk& chunk, std::unique_ptr<i32[]>& origins, u32& n, i32& w, i32& h)
{
    i32 numbers[3] = {};
    if (chunk.remaining < sizeof numbers)
        throw clException("clSymbols::ReadHeader");
    for (i32& number : numbers)
        if (!chunk.ReadI32(number))
            throw clException("clSymbols::ReadHeader");
    if (!SymbolHeaderValid(numbers[0], numbers[1], numbers[2], chunk.remaining))
        throw clException("clSymbols::ReadHeader");
    n = u32(numbers[0]);
    w = numbers[1];
    h = numbers[2];
    // The header check holds n to 16,777,216 at most, so doubling it cannot overflow the 32-bit
    // loop below.
    origins.reset(new i32[2 * u64(n)]);
    for (u32 i = 0; i < 2 * n; ++i)
        if (!chunk.ReadI32(origins[i]))
            throw clException("clSymbols::ReadHeader");
}

bool clSymbols::CreateSymbols(const i32* origins, u32 n, i32 w, i32 h)
{
    symbols.reset();
    count = 0;
    symbols.reset(new clImage[n]);
    // Set only once the array exists: if the allocation throws, the count is still 0.
    count = n;
    width = w;
    height = h;
    for (u32 i = 0; i < n; ++i) {
        if (!symbols[i].CreateImage(w, h))
            return false;
        symbols[i].Fill(0);
        // A region outside the sheet leaves its symbol transparent.
        clImage view;
        view.SetView(sheet.get(), origins[2 * i], origins[2 * i + 1], w, h);
        if (view.pixels)
            symbols[i].DrawCopy(&view, 0, 0);
    }
    return true;
}

// All symbols share one size, so a single scratch image in the old size serves them all. Each is
// copied out before its own image is made anew. Repeated calls scale what the last one produced.
bool clSymbols::Rescale(u32 w, u32 h)
{
    if (w == 0 || h == 0 || w > u32(kMaxSide) || h > u32(kMaxSide) || !symbols || count == 0)
        return false;
    clImage scratch;
    if (!scratch.CreateImage(width, height))
        return false;
    for (u32 i = 0; i < count; ++i) {
        scratch.DrawCopy(&symbols[i], 0, 0);
        if (symbols[i].Create(w, h))
            symbols[i].DrawFiltered(&scratch, i32(w), i32(h), kLanczos3);
    }
    width = i32(w);
    height = i32(h);
    return true;
}

// The object keeps ownership; the pointer is void once another load replaces the array.
clImage* clSymbols::SymbolImage(u32 i) const
{
    return symbols && i < count ? &symbols[i] : nullptr;
}
