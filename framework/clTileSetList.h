// The tile-set catalogue: a summary of every ".tiles" file the program can offer, read from the
// files' small chunks only.
#pragma once

#include "library/core/clTypes.h"

#include <memory>

class clChunk;

// One catalogue entry: either empty or the complete summary of one file.
class clTileSetInfo {
public:
    // Descriptions come from outside files: longer ones are cut here.
    static constexpr u32 kMaxDescription = 255;

    clTileSetInfo() = default;
    ~clTileSetInfo() = default;
    clTileSetInfo(const clTileSetInfo&) = delete;
    clTileSetInfo& operator=(const clTileSetInfo&) = delete;

    bool Read(const char* path);
    bool TileSize(u32 i, u32& w, u32& h) const;
    // 0 is a valid edge.
    bool EdgeSize(u32 i, u32& dx, u32& dy) const;
    bool SymbolSize(u32 i, u32& w, u32& h) const;
    bool IsAbstract() const { return i32(type) > 1; }
    bool IsEmpty() const { return !path; }

    std::unique_ptr<char[]> path;
    std::unique_ptr<char[]> description;
    u32 tileSizeCount = 0;
    std::unique_ptr<i32[]> faceWidths;
    std::unique_ptr<i32[]> faceHeights;
    std::unique_ptr<i32[]> edgeWidths;
    std::unique_ptr<i32[]> edgeHeights;
    u32 symbolSizeCount = 0;
    std::unique_ptr<i32[]> symbolWidths;
    std::unique_ptr<i32[]> symbolHeights;
    u32 type = 0;

private:
    void ReadDescription(clChunk& chunk, const char* path);
    void ReadType(clChunk& chunk);
    void ReadLevel(clChunk& chunk);
    void ReadTiles(clChunk& chunk);
    void ReadSymbols(clChunk& chunk);
    void Empty();
};

class clTileSetList {
public:
    clTileSetList() = default;
    clTileSetList(const clTileSetList&) = delete;
    clTileSetList& operator=(const clTileSetList&) = delete;

    // From the working folder (the resources folder): "*.tiles", "tilesets/*.tiles", then the
    // maker's folder. With no file in the first two places the list stays as it was.
    void Scan();
    clTileSetInfo* Entry(u32 i) const;
    u32 Count() const { return count; }
    void Clear();

private:
    void ReadPlace(const char* pattern, u32 limit);

    std::unique_ptr<clTileSetInfo[]> entries;
    u32 count = 0;
};
