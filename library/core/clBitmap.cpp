// The BMP reader: header checks and conversion of every depth but 32 bits to 32-bit rows.
#include "library/core/clBitmap.h"

#include "library/core/clMemory.h"

#include <array>
#include <cstring>

namespace {

constexpr u32 kCompressionNone = 0;
constexpr u32 kCompressionBitFields = 3;
constexpr u64 kPaletteOffset = 54;

// Assembled byte by byte, so neither the alignment of p nor the byte order of the machine matters:
// 36 00 00 00 in hex gives 54.
u32 ReadLE32(const u8* p)
{
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

u16 ReadLE16(const u8* p)
{
    return u16(p[0] | p[1] << 8);
}

// Bytes of one stored row that hold pixels (the rest is padding).
u64 RowDataBytes(u64 width, u16 bits)
{
    // Adding 7 rounds part bytes up: 5 pixels of 4 bits are 20 bits and take 3 bytes.
    return (width * bits + 7) / 8;
}

// The palette as far as it lies inside the file; an index beyond that makes the file invalid.
struct Palette {
    std::array<u8, 256 * 4> entries {};
    u32 count = 0;

    // Reads only entries that lie wholly inside the file. An 8-bit file wants 256 entries, but one
    // of 100 bytes has room for (100 - 54) / 4 = 11, so count becomes 11 and Put refuses index 11
    // and up.
    Palette(const u8* file, u64 size, u16 bits)
    {
        const u64 wanted = u64(1) << bits;
        const u64 available = size > kPaletteOffset ? (size - kPaletteOffset) / 4 : 0;
        count = u32(available < wanted ? available : wanted);
        std::memcpy(entries.data(), file + kPaletteOffset, u64(count) * 4);
    }
    // Writes the entry as blue, green, red, alpha 255; false for an entry outside the file.
    bool Put(u32 index, u8* out) const
    {
        if (index >= count)
            return false;
        // Three bytes only: the fourth byte of a stored entry is not used, and alpha is set to
        // opaque instead.
        std::memcpy(out, &entries[index * 4], 3);
        out[3] = 255;
        return true;
    }
};

// Needs bits to be 1, 4 or 8, so that a pixel never straddles two bytes.
bool ConvertIndexedRow(const u8* row, i32 width, u16 bits, const Palette& palette, u8* out)
{
    const u32 perByte = 8 / bits;
    const u32 mask = (1u << bits) - 1;
    for (i32 x = 0; x < width; ++x, out += 4) {
        // With 4 bits, pixel 2 has shift 4 and pixel 3 has shift 0: the high and then the low half
        // of byte 1.
        const u32 shift = 8 - bits * (u32(x) % perByte + 1); // most significant bits first
        const u32 index = (row[u32(x) / perByte] >> shift) & mask;
        if (!palette.Put(index, out))
            return false;
    }
    return true;
}

void Convert16BitRow(const u8* row, i32 width, u8* out)
{
    for (i32 x = 0; x < width; ++x, out += 4) {
        // Five bits per colour, blue lowest and the top bit ignored. Each value moves to the upper
        // five bits of its byte and the lower three stay 0, so 0x7FFF becomes 248, 248, 248 and
        // not full white.
        const u32 v = ReadLE16(row + x * 2);
        out[0] = u8((v << 3) & 0xF8);
        out[1] = u8((v >> 2) & 0xF8);
        out[2] = u8((v >> 7) & 0xF8);
        out[3] = 255;
    }
}

// Pure magenta is the transparent colour of 24-bit pictures.
void Convert24BitRow(const u8* row, i32 width, u8* out)
{
    for (i32 x = 0; x < width; ++x, out += 4, row += 3) {
        std::memcpy(out, row, 3);
        const bool magenta = row[0] == 255 && row[1] == 0 && row[2] == 255;
        out[3] = magenta ? 0 : 255;
    }
}

} // namespace

bool clBitmapHeader::Read(const u8* file, u64 size)
{
    if (!file || size < kHeaderSize)
        return false;
    pixelOffset = ReadLE32(file + 10);
    const u32 rawWidth = ReadLE32(file + 18);
    const u32 rawHeight = ReadLE32(file + 22);
    planes = ReadLE16(file + 26);
    bitsPerPixel = ReadLE16(file + 28);
    compression = ReadLE32(file + 30);
    // Compared while still unsigned, before the conversion to i32. On this return width and height
    // keep their old values, although the other fields have already been overwritten.
    if (rawWidth < 1 || rawWidth > kMaxDimension || rawHeight < 1 || rawHeight > kMaxDimension)
        return false;
    width = i32(rawWidth);
    height = i32(rawHeight);
    return compression == kCompressionNone || (compression == kCompressionBitFields && bitsPerPixel == 32);
}

u64 clBitmapHeader::FileRowStride() const
{
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        // Example: 5 pixels of 24 bits hold 15 bytes of data, and the stride is 16.
        return (RowDataBytes(u64(width), bitsPerPixel) + 3) / 4 * 4;
    default:
        return 0;
    }
}

bool clBitmapHeader::IsDirect(u64 size) const
{
    if (!IsDirectFormat())
        return false;
    // Rows of 32-bit pixels are already a multiple of 4 bytes, so width * 4 is the full stride.
    const u64 end = u64(pixelOffset) + u64(width) * 4 * u64(height);
    return end <= size;
}

std::unique_ptr<clMemory> ConvertBitmap(const u8* file, u64 size, const clBitmapHeader& header)
{
    const u64 stride = header.FileRowStride();
    // A stride of 0 marks an unknown depth. 32-bit files are refused here because the row
    // converters below handle only 1, 4, 8, 16 and 24 bits.
    if (header.planes != 1 || stride == 0 || header.bitsPerPixel == 32)
        return nullptr;
    const u64 width = u64(header.width);
    const u64 height = u64(header.height);
    // The last row needs only its pixel bytes, not its padding.
    const u64 lastRowEnd
        = u64(header.pixelOffset) + stride * (height - 1) + RowDataBytes(width, header.bitsPerPixel);
    // For 3 by 2 pixels of 24 bits at offset 54, the stride is 12 and the last row holds 9 bytes,
    // so the file needs 54 + 12 + 9 = 75 bytes. This one check covers the row reads in the loop
    // below.
    if (lastRowEnd > size)
        return nullptr;
    const u64 outRow = width * 4;
    const u64 blockSize = clBitmapHeader::kHeaderSize + outRow * (height + 1);
    // The size is narrowed to 32 bits for Allocate, so a larger one has to stop here instead of
    // wrapping to a small block.
    if (blockSize > UINT32_MAX)
        return nullptr;

    auto block = std::make_unique<clMemory>();
    u8* out = static_cast<u8*>(static_cast<void*>(block->Allocate(u32(blockSize))));
    if (!out)
        return nullptr;
    std::memset(out, 0, clBitmapHeader::kHeaderSize);
    // The pixel offset is the only header field filled in. 54 fits the lowest of its four bytes,
    // and the dimensions still have to come from the clBitmapHeader.
    out[10] = u8(clBitmapHeader::kHeaderSize);

    const u16 bits = header.bitsPerPixel;
    const bool indexed = bits <= 8;
    // Depths without a palette pass a size of 0, which gives an empty palette and copies nothing
    // from the file.
    const Palette palette = indexed ? Palette(file, size, bits) : Palette(file, 0, 1);
    for (u64 y = 0; y < height; ++y) {
        const u8* row = file + header.pixelOffset + y * stride;
        u8* outPixels = out + clBitmapHeader::kHeaderSize + y * outRow;
        if (indexed) {
            // One bad index rejects the whole picture; the unique_ptr frees the half-filled block.
            if (!ConvertIndexedRow(row, header.width, bits, palette, outPixels))
                return nullptr;
        } else if (bits == 16) {
            Convert16BitRow(row, header.width, outPixels);
        } else {
            Convert24BitRow(row, header.width, outPixels);
        }
    }
    return block;
}
