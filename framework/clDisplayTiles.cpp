/*
 * Holds one loaded tile set and the marker symbols sized to match it, and lets the display reach
 * both through callbacks. Install hands out lambdas that call back into this object: one lists the
 * chunk sizes of the current entry, another runs Load, the rest read what is loaded. Load brings
 * in the tiles first and the symbols second, since the symbol chunk is chosen from the face size
 * the tiles ended up with. While the tile count is 0, the metrics are zeros and the tile pictures
 * null.
 */
#include "framework/clDisplayTiles.h"

#include "framework/clTileSetList.h"
#include "library/core/clException.h"

#include <exception>

clDisplayTiles::clDisplayTiles(EntrySource entry, std::string symbolFile)
    : fEntry(std::move(entry))
    , fSymbolFile(std::move(symbolFile))
{
}

void clDisplayTiles::Install(clDisplayHooks& hooks)
{
    hooks.currentEntry = [this](std::vector<clTileChunkSize>* chunks) {
        const clTileSetInfo* info = fEntry ? fEntry() : nullptr;
        if (!info || info->IsEmpty())
            return false;
        for (u32 i = 0; i < info->tileSizeCount; ++i) {
            clTileChunkSize chunk;
            u32 w = 0, h = 0, dx = 0, dy = 0;
            if (info->TileSize(i, w, h)) {
                chunk.width = i32(w);
                chunk.height = i32(h);
            }
            if (info->EdgeSize(i, dx, dy)) {
                chunk.dx = i32(dx);
                chunk.dy = i32(dy);
            }
            // A chunk whose sizes cannot be read is still added, with zeros, so that a position in
            // the list stays the chunk index in the file.
            chunks->push_back(chunk);
        }
        return true;
    };
    hooks.loadTiles = [this](const char* file, u32 index, u32 w, u32 h, bool exact) {
        return Load(file, index, w, h, exact);
    };
    hooks.loadedTiles = [this] {
        if (fTiles.count == 0)
            return clTileMetrics();
        return clTileMetrics { fTiles.width, fTiles.height, fTiles.dx, fTiles.dy, fTiles.blank.get() };
    };
    hooks.tilePicture = [this](clTilePicture kind, u32 face) { return Picture(kind, face); };
    hooks.symbolPicture = [this](u32 symbol) { return fSymbols.SymbolImage(symbol); };
}

// A damaged file is refused by the loaders with an exception: the display sees a failed load
// and falls back to the standard set.
bool clDisplayTiles::Load(const char* file, u32 index, u32 w, u32 h, bool exact)
{
    try {
        if (!fTiles.Load(file, index))
            return false;
        if (!exact && !fTiles.Rescale(w, h))
            return false;
        u32 symbolIndex = 0;
        const bool symbolExact = ChooseSymbolChunk(&symbolIndex);
        if (!fSymbols.Load(fSymbolFile.c_str(), symbolIndex))
            return false;
        if (!symbolExact && !fSymbols.Rescale(u32(fTiles.width + fTiles.dx), u32(fTiles.height + fTiles.dy)))
            return false;
        return true;
    } catch (const clException&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool clDisplayTiles::ChooseSymbolChunk(u32* index) const
{
    *index = 0;
    clTileSetInfo info;
    // With nothing to compare, true and index 0 keep Load from rescaling and leave the outcome to
    // fSymbols.Load.
    if (fTiles.count == 0 || !info.Read(fSymbolFile.c_str()))
        return true;
    u64 largest = 0;
    for (u32 i = 0; i < info.symbolSizeCount; ++i) {
        u32 w = 0, h = 0;
        if (!info.SymbolSize(i, w, h))
            return false;
        if (i32(w) == fTiles.width && i32(h) == fTiles.height) {
            *index = i;
            return true;
        }
        // Without an exact match the largest chunk is the source to rescale from. For a 60 x 80
        // face, chunks of 30 x 40, 90 x 120 and 45 x 60 give index 1 and false. The 64-bit product
        // cannot overflow.
        if (u64(w) * h > largest) {
            largest = u64(w) * h;
            *index = i;
        }
    }
    return false;
}

clImage* clDisplayTiles::Picture(clTilePicture kind, u32 face) const
{
    if (fTiles.count == 0)
        return nullptr;
    switch (kind) {
    case clTilePicture::Face:
        return fTiles.TileImage(face);
    case clTilePicture::RotatedFace:
        return fTiles.RotatedTileImage(face);
    case clTilePicture::Blank:
        return fTiles.blank.get();
    case clTilePicture::RotatedBlank:
        return fTiles.rotatedBlank.get();
    case clTilePicture::Back:
        return fTiles.back.get();
    case clTilePicture::RotatedBack:
        return fTiles.rotatedBack.get();
    }
    return nullptr;
}
