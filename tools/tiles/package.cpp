// The tile sets and the marker symbols written as packages by the program's own writer.
#include "tools/tiles/package.h"

#include "framework/clPackageWriter.h"
#include "library/core/clPackage.h"
#include "tools/tiles/sheet.h"

namespace tiles {

namespace {

// The 3-D edge is a sixth of the face's width or more, so that every level of a layout shows as a
// band of its own; 54 x 72 takes an even edge so that its half on a double-density screen is still
// a sixth of 27 x 36. Smallest first: the display sizes the field for the smallest tiles by the
// edge of the first size (and grows it to the loaded set's need), so a board that fits at the
// smallest size gets no scroll bars from the larger sizes' edges.
const Size kSizes[] = { { 27, 36, 5 }, { 36, 48, 6 }, { 45, 60, 8 }, { 54, 72, 10 }, { 72, 96, 12 } };

} // namespace

bool WriteTileSet(const std::string& path, const char* description, const Style& style)
{
    clPackageWriter writer;
    writer.AddU32Chunk(ChunkId("TYPE"), 1);
    writer.AddTextChunk(ChunkId("DESC"), description);
    writer.AddU32Chunk(ChunkId("LEVL"), 1000);
    for (const Size& size : kSizes)
        writer.AddChunk(ChunkId("TILE"), TileChunk(size, style));
    return writer.Write(path.c_str());
}

bool WriteSymbols(const std::string& path)
{
    clPackageWriter writer;
    writer.AddU32Chunk(ChunkId("TYPE"), 1);
    writer.AddU32Chunk(ChunkId("LEVL"), 1000);
    for (const Size& size : kSizes)
        writer.AddChunk(ChunkId("SYMB"), SymbolChunk(size));
    return writer.Write(path.c_str());
}

} // namespace tiles
