// One size of the marker symbols that games lay under their tiles: one 'SYMB' chunk of the
// symbol file.
#pragma once

#include "library/core/clImage.h"
#include "library/core/clTypes.h"

#include <memory>

class clChunk;

// The symbol numbers the games use.
enum : u32 {
    kSymbolEmpty = 0, // an empty place; 1-9 the ranks
    kSymbolFirstWind = 10, // 10-13 the four winds
    kSymbolStock = 14, // a stock or redeal place that can still be used
    kSymbolStockUsed = 15,
    kSymbolEmptyGroup = 16, // a foundation group without its dragon
    kSymbolFirstDragon = 17, // 17 the dragon of face 27, 18 of face 29, 19 of face 28
    // 20-25 a foundation that takes one suit: 20 + 2 x (suit - 1) its 1, the next its 9.
    kSymbolFirstSuitEnd = 20,
    kSymbolCount = 26,
};

// The checks of one 'SYMB' chunk, shared by the loader and the catalogue: count and size in
// range with the origins inside the chunk, then every region inside the sheet.
bool SymbolHeaderValid(i32 count, i32 width, i32 height, u64 bytesAfterHeader);
bool SymbolRegionsFit(u32 count, i32 width, i32 height, const i32* origins, i64 sheetWidth, i64 sheetHeight);

class clSymbols {
public:
    clSymbols() = default;
    ~clSymbols() = default;
    clSymbols(const clSymbols&) = delete;
    clSymbols& operator=(const clSymbols&) = delete;

    // Every call reads the file.
    bool Load(const char* path, u32 index);
    bool Rescale(u32 w, u32 h);
    clImage* SymbolImage(u32 i) const;

    u32 count = 0;
    i32 width = 0;
    i32 height = 0;
    u32 type = 0;
    std::unique_ptr<clImage> sheet;
    std::unique_ptr<clImage[]> symbols;

private:
    void ReadHeader(clChunk& chunk, std::unique_ptr<i32[]>& origins, u32& n, i32& w, i32& h);
    bool CreateSymbols(const i32* origins, u32 n, i32 w, i32 h);
};
