// One pixel size of one tile set: the face pictures, their rotated forms, the blank tile and the
// back, built from one 'TILE' chunk of a ".tiles" file.
#pragma once

#include "library/core/clImage.h"
#include "library/core/clTypes.h"

#include <memory>

class clChunk;

class clTileSet {
public:
    static constexpr u32 kHeaderWords = 17;
    static constexpr u32 kMinimumCount = 42;

    clTileSet() = default;
    ~clTileSet() = default;
    clTileSet(const clTileSet&) = delete;
    clTileSet& operator=(const clTileSet&) = delete;

    // Loading the same file and index as the last successful load reads nothing.
    bool Load(const char* path, u32 index);
    // Resamples the face pictures to a face size the file does not hold; the edge, the rotated
    // pictures and the four single pictures keep their loaded sizes.
    bool Rescale(u32 w, u32 h);
    clImage* TileImage(u32 i) const;
    clImage* RotatedTileImage(u32 i) const;

    u32 count = 0;
    i32 width = 0;
    i32 height = 0;
    i32 dx = 0;
    i32 dy = 0;
    u32 type = 0;
    std::unique_ptr<clImage> sheet;
    std::unique_ptr<clImage[]> tiles;
    std::unique_ptr<clImage[]> rotatedTiles;
    std::unique_ptr<clImage> blank;
    std::unique_ptr<clImage> back;
    std::unique_ptr<clImage> rotatedBlank;
    std::unique_ptr<clImage> rotatedBack;
    char path[1024] = "";
    i32 index = -1;
    u32 header[kHeaderWords] = {};

private:
    // Header fields by position.
    enum Field : u32 {
        kCount,
        kWidth,
        kHeight,
        kSymbolWidth,
        kSymbolHeight,
        kEdgeX,
        kEdgeY,
        kSymbolX,
        kSymbolY,
        kBlankX,
        kBlankY,
        kBackX,
        kBackY,
        kRotatedBlankX,
        kRotatedBlankY,
        kRotatedBackX,
        kRotatedBackY,
    };

    void ReadHeader(clChunk& chunk, std::unique_ptr<i32[]>& origins);
    void ReadBitmap(clChunk& chunk);
    bool CreateTileImages(const i32* origins);
    bool CreateRotatedTiles(const i32* origins);
    void FreeSingles();
};

// The checks of one 'TILE' chunk, shared by the loader and the catalogue. The header: counts and
// sizes in range, the origins inside the chunk (bytesAfterHeader is what follows the header).
bool TileHeaderValid(const u32* header, u64 bytesAfterHeader);
// Every symbol region and the blank, back and rotated regions inside a sheet of that size.
bool TileRegionsFit(const u32* header, const i32* origins, i64 sheetWidth, i64 sheetHeight);
// The BMP header at the start of a sheet of size bytes: its picture's size, when its pixels lie
// inside those bytes.
bool SheetSize(const u8* bitmapHeader, u64 size, i32& width, i32& height);

// Reads the rest of a chunk as a BMP sheet. Checks the header before the image reader sees it,
// so that a damaged sheet in an outside file is refused quietly (the reader itself alerts).
std::unique_ptr<clImage> ReadSheet(clChunk& chunk);

// The region of source at (x, y) turned by 90 degrees anticlockwise into a new image of
// height x width; none when the region does not lie inside source.
bool RotateRegion(const clImage& source, i32 x, i32 y, i32 width, i32 height, clImage& into);
