// The BMP reader: header checks and conversion of every depth but 32 bits to 32-bit rows.
#pragma once

#include "library/core/clTypes.h"

#include <memory>

class clMemory;

// BMP files come from outside (tile sets, the player's background picture): every size below is
// checked against the file before a byte is read, and all size arithmetic is done in 64 bits.
struct clBitmapHeader {
    static constexpr u32 kHeaderSize = 54; // file header and the 40-byte information header
    static constexpr i64 kMaxDimension = 32767;

    u32 pixelOffset = 0;
    i32 width = 0;
    i32 height = 0;
    u16 planes = 0;
    u16 bitsPerPixel = 0;
    u32 compression = 0;

    // False for a block shorter than the header, dimensions outside 1 to 32767 (rows stored
    // top-down have a negative height and are refused too), or a compressed file. Bit-field
    // masks are accepted for 32-bit files only, whose usual masks match the plain layout.
    bool Read(const u8* file, u64 size);
    // True when the file is used in place: 32 bits, one plane, and every row inside the file.
    bool IsDirect(u64 size) const;
    bool IsDirectFormat() const { return bitsPerPixel == 32 && planes == 1; }
    // Bytes from the start of one stored row to the next, rounded up to 4; 0 for unknown depths.
    u64 FileRowStride() const;
};

// Converts a file that is not 32-bit with one plane into a block of a 54-byte header followed by
// height rows of width pixels in the 32-bit file order (blue, green, red, alpha), bottom-up, plus
// one spare row. None for another plane count, an unknown depth, rows or palette entries past the
// end of the file, or no memory.
std::unique_ptr<clMemory> ConvertBitmap(const u8* file, u64 size, const clBitmapHeader& header);
