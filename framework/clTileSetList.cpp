/*
 * Fills the catalogue in two passes: Scan counts the matching files to size the array, then
 * ReadPlace reads them place by place into the next slot. A file goes through its description,
 * type, level, tile and symbol chunks in turn, and the helpers check headers, origins and the
 * sheet's BMP header without touching pixels. A failed check below Read ends as an exception that
 * Read catches, leaving the slot empty for the next file. So count advances only past complete
 * entries, and the entries below it are the ones Entry hands out.
 */
#include "framework/clTileSetList.h"

#include "framework/clSymbols.h"
#include "framework/clTileSet.h"
#include "library/core/clBitmap.h"
#include "library/core/clChunk.h"
#include "library/core/clDataFolder.h"
#include "library/core/clException.h"
#include "library/core/clFileFind.h"
#include "library/core/clFolder.h"
#include "library/core/clPackage.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr u32 kLevel = 1000;
constexpr u32 kPathLength = 1024;

// The text need not be terminated: exactly length bytes are copied and the terminator is added
// here, so a part of a longer text can be passed.
std::unique_ptr<char[]> CopyText(const char* text, size_t length)
{
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length);
    copy[length] = 0;
    return copy;
}

// A chunk's remaining count wraps when a read passes its end: every fixed read is checked first.
void ReadNumbers(clChunk& chunk, i32* values, u32 n, const char* failure)
{
    if (chunk.remaining < n * 4)
        throw clException(failure);
    for (u32 i = 0; i < n; ++i)
        if (!chunk.ReadI32(values[i]))
            throw clException(failure);
}

// A description cut at its bound keeps whole UTF-8 characters only.
size_t WholeCharacters(const char* text, size_t length)
{
    // Steps back over continuation bytes (binary 10xxxxxx) to the byte that leads the last
    // character, then compares the bytes that character needs with those present. With length 255
    // and a text ending in E2 82, start stops at 254, the lead E2 at 253 needs 3 bytes but 2 are
    // there, so 253 is returned.
    size_t start = length;
    while (start > 0 && (u8(text[start - 1]) & 0xC0) == 0x80)
        --start;
    // Continuation bytes alone give no lead byte to cut at, so the length stays as it is.
    if (start == 0)
        return length;
    const u8 lead = u8(text[start - 1]);
    const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length - (start - 1) >= needed ? length : start - 1;
}

// Expects the chunk to stand at the start of its sheet, after the origins. The fit callback
// receives the picture's size and runs only when SheetSize has accepted the BMP header.
template <typename Fit> bool SheetFits(clChunk& chunk, Fit fit)
{
    u8 bitmap[clBitmapHeader::kHeaderSize];
    // Taken before the read, because SheetSize wants the size of the whole sheet, its BMP header
    // included.
    const u64 size = chunk.remaining;
    if (size < sizeof bitmap || !chunk.ReadData(bitmap, sizeof bitmap))
        return false;
    i32 width = 0;
    i32 height = 0;
    return SheetSize(bitmap, size, width, height) && fit(width, height);
}

// The header, the origins and the sheet's BMP header of a 'TILE' chunk, checked as the loader
// checks them: a few hundred bytes, never the sheet's pixels.
bool TileChunkUsable(clChunk& chunk, u32* header)
{
    // 17 words of 4 bytes: a chunk with fewer than 68 bytes left cannot hold the header.
    if (chunk.remaining < clTileSet::kHeaderWords * 4)
        return false;
    for (u32 i = 0; i < clTileSet::kHeaderWords; ++i)
        if (!chunk.ReadU32(header[i]))
            return false;
    // Must come before the vector below, whose size is taken from the file: a damaged count is
    // refused here instead of driving a huge allocation.
    if (!TileHeaderValid(header, chunk.remaining) || header[0] < clTileSet::kMinimumCount)
        return false;
    // Two numbers for each tile, so the smallest accepted set of 42 tiles has 84 origins, or 336
    // bytes.
    std::vector<i32> origins(2 * size_t(header[0]));
    for (i32& origin : origins)
        if (!chunk.ReadI32(origin))
            return false;
    return SheetFits(chunk, [&](i32 w, i32 h) { return TileRegionsFit(header, origins.data(), w, h); });
}

// The symbol counterpart of TileChunkUsable, with a header of three numbers: the count, then the
// width and height that ReadSymbols keeps. As there, the header check has to precede the
// allocation of the origins.
bool SymbolChunkUsable(clChunk& chunk, i32* numbers)
{
    if (chunk.remaining < 12)
        return false;
    for (u32 i = 0; i < 3; ++i)
        if (!chunk.ReadI32(numbers[i]))
            return false;
    if (!SymbolHeaderValid(numbers[0], numbers[1], numbers[2], chunk.remaining))
        return false;
    std::vector<i32> origins(2 * size_t(numbers[0]));
    for (i32& origin : origins)
        if (!chunk.ReadI32(origin))
            return false;
    return SheetFits(chunk, [&](i32 w, i32 h) {
        return SymbolRegionsFit(u32(numbers[0]), numbers[1], numbers[2], origins.data(), w, h);
    });
}

} // namespace

// Succeeds only when all five steps do. A file that cannot be opened returns before the entry is
// touched; a later failure empties it, so that no half-read summary remains.
bool clTileSetInfo::Read(const char* path)
{
    if (!path)
        return false;
    clChunk chunk;
    if (!chunk.Open(path)) {
        platform::LogNotAFile("the tile set", path);
        return false;
    }
    // A set path is what makes the entry count as non-empty, so Empty has to reset it when a later
    // step fails.
    this->path = CopyText(path, std::strlen(path));
    try {
        ReadDescription(chunk, path);
        ReadType(chunk);
        ReadLevel(chunk);
        ReadTiles(chunk);
        ReadSymbols(chunk);
        return true;
    } catch (const clException&) {
    } catch (const std::bad_alloc&) {
    }
    Empty();
    return false;
}

void clTileSetInfo::Empty()
{
    path.reset();
    description.reset();
    tileSizeCount = 0;
    faceWidths.reset();
    faceHeights.reset();
    edgeWidths.reset();
    edgeHeights.reset();
    symbolSizeCount = 0;
    symbolWidths.reset();
    symbolHeights.reset();
    type = 0;
}

// Takes the text of the DESC chunk, or the file's path when there is none, and keeps what follows
// the last slash: "tilesets/classic.tiles" becomes "classic.tiles". A DESC chunk that is present
// but empty or unreadable rejects the whole file.
void clTileSetInfo::ReadDescription(clChunk& chunk, const char* filePath)
{
    description.reset();
    std::unique_ptr<char[]> block;
    const char* text = filePath;
    size_t length = std::strlen(filePath);
    if (chunk.Find(ChunkId("DESC"), 0)) {
        // Only the first characters can ever show: the rest is not read.
        const u32 wanted = std::min<u32>(chunk.remaining, kMaxDescription);
        if (wanted == 0)
            throw clException("clChunk::AllocChunk");
        auto bounded = std::make_unique<char[]>(wanted);
        if (!chunk.ReadData(bounded.get(), wanted))
            throw clException("clChunk::AllocChunk");
        // The stored text may end before the bytes read or have no terminator at all. Without one
        // it may have been cut inside a character, which WholeCharacters then drops.
        const char* end = static_cast<const char*>(std::memchr(bounded.get(), 0, wanted));
        block = CopyText(
            bounded.get(), end ? size_t(end - bounded.get()) : WholeCharacters(bounded.get(), wanted));
        text = block.get();
        length = std::strlen(text);
    }
    size_t start = length;
    while (start > 0 && text[start - 1] != '/')
        --start;
    description = CopyText(text + start, length - start);
}

// The chunk is optional and its absence means type 0, but one too short for its number rejects the
// file.
void clTileSetInfo::ReadType(clChunk& chunk)
{
    type = 0;
    if (chunk.Find(ChunkId("TYPE"), 0)) {
        i32 value = 0;
        ReadNumbers(chunk, &value, 1, "clTileSetInfo::ReadType");
        type = u32(value);
    }
}

// Unlike the type, the level is required: a file without it, or with a value other than kLevel, is
// refused.
void clTileSetInfo::ReadLevel(clChunk& chunk)
{
    i32 level = 0;
    if (!chunk.Find(ChunkId("LEVL"), 0))
        throw clException("clTileSetInfo::ReadLevel");
    ReadNumbers(chunk, &level, 1, "clTileSetInfo::ReadLevel");
    if (u32(level) != kLevel)
        throw clException("clTileSetInfo::ReadLevel");
}

// A file without tile chunks is still accepted, with a count of 0 and no arrays. Otherwise one
// unusable chunk rejects the file, so index i here is the same i that Find takes for the chunk.
void clTileSetInfo::ReadTiles(clChunk& chunk)
{
    faceWidths.reset();
    faceHeights.reset();
    edgeWidths.reset();
    edgeHeights.reset();
    tileSizeCount = chunk.Count(ChunkId("TILE"));
    if (tileSizeCount == 0)
        return;
    faceWidths = std::make_unique<i32[]>(tileSizeCount);
    faceHeights = std::make_unique<i32[]>(tileSizeCount);
    edgeWidths = std::make_unique<i32[]>(tileSizeCount);
    edgeHeights = std::make_unique<i32[]>(tileSizeCount);
    for (u32 i = 0; i < tileSizeCount; ++i) {
        u32 header[clTileSet::kHeaderWords] = {};
        if (!chunk.Find(ChunkId("TILE"), i32(i)) || !TileChunkUsable(chunk, header))
            throw clException("clTileSetInfo::ReadTiles");
        // These positions follow the field order in clTileSet: 1 and 2 are the face size, 5 and 6
        // the edge.
        faceWidths[i] = i32(header[1]);
        faceHeights[i] = i32(header[2]);
        edgeWidths[i] = i32(header[5]);
        edgeHeights[i] = i32(header[6]);
    }
}

void clTileSetInfo::ReadSymbols(clChunk& chunk)
{
    symbolWidths.reset();
    symbolHeights.reset();
    symbolSizeCount = chunk.Count(ChunkId("SYMB"));
    if (symbolSizeCount == 0)
        return;
    symbolWidths = std::make_unique<i32[]>(symbolSizeCount);
    symbolHeights = std::make_unique<i32[]>(symbolSizeCount);
    for (u32 i = 0; i < symbolSizeCount; ++i) {
        i32 numbers[3] = {};
        if (!chunk.Find(ChunkId("SYMB"), i32(i)) || !SymbolChunkUsable(chunk, numbers))
            throw clException("clTileSetInfo::ReadSymbols");
        symbolWidths[i] = numbers[1];
        symbolHeights[i] = numbers[2];
    }
}

// On failure w and h keep the caller's values. The same holds for the two getters below.
bool clTileSetInfo::TileSize(u32 i, u32& w, u32& h) const
{
    if (i >= tileSizeCount || !faceWidths || !faceHeights || faceWidths[i] == 0 || faceHeights[i] == 0)
        return false;
    w = u32(faceWidths[i]);
    h = u32(faceHeights[i]);
    return true;
}

bool clTileSetInfo::EdgeSize(u32 i, u32& dx, u32& dy) const
{
    if (i >= tileSizeCount || !edgeWidths || !edgeHeights)
        return false;
    dx = u32(edgeWidths[i]);
    dy = u32(edgeHeights[i]);
    return true;
}

bool clTileSetInfo::SymbolSize(u32 i, u32& w, u32& h) const
{
    if (i >= symbolSizeCount || !symbolWidths || !symbolHeights || symbolWidths[i] == 0
        || symbolHeights[i] == 0)
        return false;
    w = u32(symbolWidths[i]);
    h = u32(symbolHeights[i]);
    return true;
}

void clTileSetList::Scan()
{
    // These counts become cumulative limits. With 3, 2 and 4 files in the three places, the array
    // has 9 slots and the limits are 3, 5 and 9.
    const u32 resources = clFileFind::Count("*.tiles");
    const u32 withSubFolder = resources + clFileFind::Count("tilesets/*.tiles");
    if (withSubFolder == 0)
        return;
    std::string makerPattern;
    u32 all = withSubFolder;
    {
        // The maker's folder is entered only within this block, because the relative patterns
        // below are meant for the resources folder. Later the maker's files are reached through
        // makerPattern.
        clFolder folder;
        EnterMakerFolder(folder);
        char makerPath[kPathLength] = "";
        GetMakerFolderPath(makerPath, sizeof makerPath);
        makerPattern = std::string(makerPath) + "/" + "*.tiles";
        all += clFileFind::Count("*.tiles");
    }
    // The old entries go before the new array is requested, so a failed allocation leaves an empty
    // list. Pointers obtained from Entry are invalid from here on.
    Clear();
    entries.reset(new (std::nothrow) clTileSetInfo[all]);
    if (!entries)
        return;
    if (resources > 0)
        ReadPlace("*.tiles", resources);
    if (withSubFolder > resources)
        ReadPlace("tilesets/*.tiles", withSubFolder);
    if (all > withSubFolder && FileExists(makerPattern.c_str()))
        ReadPlace(makerPattern.c_str(), all);
}

// The limit applies to the total count, not to this place alone. It also keeps the writes inside
// the array if files have appeared since Scan counted them.
void clTileSetList::ReadPlace(const char* pattern, u32 limit)
{
    // Sorted by name within the place, so that menus keep one order on every file system.
    std::vector<std::string> paths;
    clFileFind find;
    for (bool found = find.FindFirst(pattern); found; found = find.FindNext()) {
        char path[kPathLength] = "";
        if (find.GetPath(path, sizeof path))
            paths.emplace_back(path);
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        if (count >= limit)
            break;
        // A refused file leaves count unchanged, and the next path is read into the same slot.
        if (entries[count].Read(path.c_str()))
            ++count;
    }
}

// The list keeps ownership, and the pointer lasts until the next Clear or a Scan that gets as far
// as clearing.
clTileSetInfo* clTileSetList::Entry(u32 i) const
{
    return entries && i < count ? &entries[i] : nullptr;
}

void clTileSetList::Clear()
{
    entries.reset();
    count = 0;
}
