/*
 * Builds a BMP file in memory: 54 bytes of headers appended field by field, then four bytes per
 * pixel from the last row up to the first.
 */
#include "framework/clBitmapWriter.h"

#include "framework/clPackageWriter.h"
#include "library/core/clImage.h"

namespace {

// Low byte first, as BMP stores its numbers: 32 goes out as 0x20, 0x00.
void AppendU16(std::vector<u8>& out, u16 value)
{
    out.push_back(u8(value));
    out.push_back(u8(value >> 8));
}

} // namespace

std::vector<u8> BitmapFileBytes(const clImage& image)
{
    std::vector<u8> file;
    if (!image.pixels || image.width <= 0 || image.height <= 0)
        return file;
    // Four-byte pixels keep each row a multiple of four bytes, so no padding is needed; a 2 by 3
    // image gives 24 pixel bytes and a 78-byte file.
    const u32 pixelBytes = u32(image.width) * u32(image.height) * 4;
    file.reserve(54 + pixelBytes);
    file.push_back('B');
    file.push_back('M');
    AppendU32(file, 54 + pixelBytes);
    AppendU32(file, 0);
    AppendU32(file, 54);
    AppendU32(file, 40);
    AppendI32(file, image.width);
    AppendI32(file, image.height); // positive: rows bottom-up
    AppendU16(file, 1);
    AppendU16(file, 32);
    AppendU32(file, 0); // no compression
    AppendU32(file, pixelBytes);
    AppendU32(file, 2835);
    AppendU32(file, 2835);
    AppendU32(file, 0);
    AppendU32(file, 0);
    for (i32 y = image.height - 1; y >= 0; --y) {
        const u8* p = image.PixelAt(0, y);
        for (i32 x = 0; x < image.width; ++x, p += 4) {
            // Memory order alpha, red, green, blue; file order blue, green, red, alpha.
            file.push_back(p[3]);
            file.push_back(p[2]);
            file.push_back(p[1]);
            file.push_back(p[0]);
        }
    }
    return file;
}
