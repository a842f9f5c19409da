/*
 * Builds the pictures of one size of a tile set from a single sheet: upright tiles, tiles turned
 * on their side, and the blank and back in both positions. Loading validates the header, then the
 * sheet, then every region, before it lays each symbol over a copy of the blank. The turned tiles
 * come second because they need the turned blank made with the upright ones. File and index are
 * remembered only after complete success, so the same request is later answered without reading
 * the file. The header and region checks are free functions that need no tile set object.
 */
#include "framework/clTileSet.h"

#include "library/core/clBitmap.h"
#include "library/core/clChunk.h"
#include "library/core/clException.h"
#include "library/core/clMemory.h"
#include "library/core/clPackage.h"
#include "library/ui/clWaitCursor.h"
#include "platform/RegularFile.h"

#include <cstring>
#include <new>

namespace {

constexpr u32 kLanczos3 = 6;
// Outside files could ask for pictures of any size: a tile picture is at most 512 pixels a
// side and one size of a set at most 16 million pixels (its rotated copies as many again).
constexpr u32 kMaxPictureSide = 512;
// 64 pictures of 512 x 512 reach this limit exactly.
constexpr u64 kMaxPixels = 16u << 20;

// The 64-bit sums cannot wrap for coordinates taken from 32-bit header words, and a region that
// passes can be cast to i32 without loss.
bool Inside(const clImage& image, i64 x, i64 y, i64 w, i64 h)
{
    return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= image.width && y + h <= image.height;
}

// A copy of the sheet region into a new w x h image; a region outside the sheet leaves it
// transparent.
std::unique_ptr<clImage> CopyRegion(const clImage& sheet, i64 x, i64 y, i32 w, i32 h)
{
    auto image = std::make_unique<clImage>();
    if (!image->CreateImage(w, h))
        throw clException("clImage::CreateImage");
    image->Fill(0);
    if (Inside(sheet, x, y, w, h)) {
        clImage view;
        view.SetView(&sheet, i32(x), i32(y), w, h);
        image->DrawCopy(&view, 0, 0);
    }
    return image;
}

} // namespace

// Checks what can be known before the sheet is read; the positions from word 7 on wait for
// TileRegionsFit. The edge widths are added in 64 bits, since a word near the 32-bit limit would
// wrap to a small size. For 42 pictures with a 60 x 80 face and edges of 8, the total is 42 x 68 x
// 88 = 251,328 pixels, and 336 bytes of origins must follow.
bool TileHeaderValid(const u32* header, u64 bytesAfterHeader)
{
    const u32 n = header[0];
    const u32 w = header[1];
    const u32 h = header[2];
    const u32 sw = header[3];
    const u32 sh = header[4];
    if (n == 0 || w == 0 || h == 0 || sw == 0 || sw > w || sh < 1 || sh > h)
        return false;
    // Outside files could ask for pictures of any size: checked before anything is made.
    const u64 W = u64(w) + header[5];
    const u64 H = u64(h) + header[6];
    return W <= kMaxPictureSide && H <= kMaxPictureSide && u64(n) * W * H <= kMaxPixels
        && u64(n) * 8 <= bytesAfterHeader;
}

// The header must have passed TileHeaderValid. Both turned pictures are tested as H x W, the
// upright ones as W x H.
bool TileRegionsFit(const u32* header, const i32* origins, i64 sheetWidth, i64 sheetHeight)
{
    const auto fits = [&](i64 x, i64 y, i64 w, i64 h) {
        return x >= 0 && y >= 0 && x + w <= sheetWidth && y + h <= sheetHeight;
    };
    const i64 w = header[1];
    const i64 h = header[2];
    const i64 W = w + header[5];
    const i64 H = h + header[6];
    // The symbol must also lie on the face of the picture it is laid over.
    if (i64(header[7]) + header[3] > W || i64(header[8]) + header[4] > H)
        return false;
    if (!fits(header[9], header[10], W, H) || !fits(header[11], header[12], W, H)
        || !fits(header[13], header[14], H, W) || !fits(header[15], header[16], H, W))
        return false;
    for (u32 i = 0; i < header[0]; ++i)
        if (!fits(origins[2 * i], origins[2 * i + 1], header[3], header[4]))
            return false;
    return true;
}

// Finds the sheet's size without converting its pixels. The size passed in must cover the whole
// bitmap, because the last row has to end inside it; width and height are written only on success.
bool SheetSize(const u8* bitmapHeader, u64 size, i32& width, i32& height)
{
    clBitmapHeader bitmap;
    if (!bitmap.Read(bitmapHeader, size) || bitmap.FileRowStride() == 0)
        return false;
    if (u64(bitmap.pixelOffset) + bitmap.FileRowStride() * u64(bitmap.height) > size)
        return false;
    width = bitmap.width;
    height = bitmap.height;
    return true;
}

std::unique_ptr<clImage> ReadSheet(clChunk& chunk)
{
    std::unique_ptr<clMemory> block(chunk.ReadBlock());
    if (!block || !block->data)
        return nullptr;
    clBitmapHeader bitmap;
    const u8* bytes = static_cast<const u8*>(block->data);
    if (!bitmap.Read(bytes, block->size))
        return nullptr;
    // A direct format is checked against the block's size, and any other must get through the
    // conversion. Either failure gives null, and the block is freed on return.
    if (bitmap.IsDirectFormat()) {
        if (!bitmap.IsDirect(block->size))
            return nullptr;
    } else if (!ConvertBitmap(bytes, block->size, bitmap)) {
        return nullptr;
    }
    auto sheet = std::make_unique<clImage>();
    // Ownership of the block passes to the image here, so nothing in this function may use the
    // bytes afterwards.
    if (!sheet->LoadImage(block.release()))
        return nullptr;
    return sheet;
}

// A quarter turn counterclockwise; the target must already have the swapped size. For a 3 x 2
// region the target is 2 x 3: its pixel (0, 0) comes from (2, 0) and its pixel (0, 2) from (0, 0).
// Nothing is drawn when the sizes or the region do not fit.
bool RotateRegion(const clImage& source, i32 x, i32 y, i32 width, i32 height, clImage& into)
{
    if (!Inside(source, x, y, width, height) || into.width != height || into.height != width)
        return false;
    // Destination (X, Y) = source (width - 1 - Y, X): the right column becomes the top row.
    for (i32 Y = 0; Y < width; ++Y) {
        for (i32 X = 0; X < height; ++X)
            std::memcpy(into.PixelAt(X, Y), source.PixelAt(x + width - 1 - Y, y + X), 4);
    }
    return true;
}

bool clTileSet::Load(const char* file, u32 wanted)
{
    if (!file)
        return false;
    // A file changed on disk is not noticed while its path and index stay the same. A name too
    // long for the path buffer is stored cut short, never matches and is read again at each call.
    if (index >= 0 && u32(index) == wanted && std::strcmp(path, file) == 0)
        return true;
    clChunk chunk;
    if (!chunk.Open(file)) {
        platform::LogNotAFile("the tile set", file);
        return false;
    }
    std::unique_ptr<i32[]> origins;
    try {
        type = 0;
        if (chunk.Find(ChunkId("TYPE"), 0)) {
            if (chunk.remaining < 4 || !chunk.ReadU32(type))
                throw clException("clTileSet::ReadType");
        }
        // Returning here keeps the set loaded before, with its path and index; only the type has
        // been renewed.
        if (wanted > 0x7FFFFFFF || !chunk.Find(ChunkId("TILE"), i32(wanted)))
            return false;
        ReadHeader(chunk, origins);
        if (header[kCount] < kMinimumCount)
            throw clException("clTileSet::Load");
        ReadBitmap(chunk);
        // This has to wait for the sheet, whose size sets the bounds, and has to come before any
        // picture is cut from it.
        if (!TileRegionsFit(header, origins.get(), sheet->width, sheet->height))
            throw clException("clTileSet::ReadBitmap");
        tiles.reset();
        count = 0;
        tiles.reset(new clImage[header[kCount]]);
        // The count follows the allocation, so a throw leaves it at 0 and not at a number without
        // an array.
        count = header[kCount];
        width = i32(header[kWidth]);
        height = i32(header[kHeight]);
        dx = i32(header[kEdgeX]);
        dy = i32(header[kEdgeY]);
        if (!CreateTileImages(origins.get()))
            throw clException("clTileSet::CreateTileImages");
        if (!CreateRotatedTiles(origins.get()))
            throw clException("clTileSet::CreateRotatedTiles");
        std::snprintf(path, sizeof path, "%s", file);
        index = i32(wanted);
        return true;
    } catch (const clException&) {
    } catch (const std::bad_alloc&) {
    }
    // With a count of 0 both lookups return null, even if turned tiles are still held. Index -1
    // makes the next load read the file again.
    tiles.reset();
    sheet.reset();
    count = 0;
    path[0] = 0;
    index = -1;
    return false;
}

void clTileSet::ReadHeader(clChunk& chunk, std::unique_ptr<i32[]>& origins)
{
    if (chunk.remaining < sizeof header)
        throw clException("clTileSet::ReadHeader");
    for (u32& word : header)
        if (!chunk.ReadU32(word))
            throw clException("clTileSet::ReadHeader");
    if (!TileHeaderValid(header, chunk.remaining))
        throw clException("clTileSet::ReadHeader");
    const u32 n = header[kCount];
    // The pixel limit also bounds n, as each picture has at least one pixel, so 2 * n stays far
    // below the 32-bit limit.
    origins.reset(new i32[2 * n]);
    for (u32 i = 0; i < 2 * n; ++i)
        if (!chunk.ReadI32(origins[i]))
            throw clException("clTileSet::ReadHeader");
}

// Reads on from where the origins end, so ReadHeader must have run on the same chunk. The old
// sheet is replaced only by one that was read in full.
void clTileSet::ReadBitmap(clChunk& chunk)
{
    std::unique_ptr<clImage> loaded = ReadSheet(chunk);
    if (!loaded)
        throw clException("clTileSet::ReadBitmap");
    sheet = std::move(loaded);
}

// Used before the four pictures are made anew and again when one of them fails, so that no partial
// group remains. Without the turned blank, CreateRotatedTiles refuses to run.
void clTileSet::FreeSingles()
{
    blank.reset();
    back.reset();
    rotatedBlank.reset();
    rotatedBack.reset();
}

bool clTileSet::CreateTileImages(const i32* origins)
{
    if (!origins || !tiles || count == 0 || !sheet)
        return false;
    // Turned tiles of an earlier set would not match the new sizes, so they are dropped before
    // anything is built.
    rotatedTiles.reset();
    FreeSingles();
    const i32 W = width + dx;
    const i32 H = height + dy;
    try {
        for (u32 i = 0; i < count; ++i)
            if (!tiles[i].CreateImage(W, H))
                throw clException("clImage::CreateImage");
        blank = CopyRegion(*sheet, header[kBlankX], header[kBlankY], W, H);
        back = CopyRegion(*sheet, header[kBackX], header[kBackY], W, H);
        rotatedBlank = CopyRegion(*sheet, header[kRotatedBlankX], header[kRotatedBlankY], H, W);
        rotatedBack = CopyRegion(*sheet, header[kRotatedBackX], header[kRotatedBackY], H, W);
    } catch (const clException&) {
        FreeSingles();
        return false;
    }
    const i32 sw = i32(header[kSymbolWidth]);
    const i32 sh = i32(header[kSymbolHeight]);
    for (u32 i = 0; i < count; ++i) {
        const i32 x = origins[2 * i];
        const i32 y = origins[2 * i + 1];
        // The blank goes down first as the opaque ground; the symbol is then blended over it.
        tiles[i].DrawCopy(blank.get(), 0, 0);
        // The rect is clipped to the sheet; an origin outside it draws nothing.
        if (x < 0 || y < 0 || x >= sheet->width || y >= sheet->height)
            continue;
        const clRect symbol(x, y, x + sw, y + sh);
        tiles[i].DrawBlend(sheet.get(), i32(header[kSymbolX]), i32(header[kSymbolY]), &symbol);
    }
    return true;
}

// Needs the turned blank and the sheet, so it runs after CreateTileImages.
bool clTileSet::CreateRotatedTiles(const i32* origins)
{
    if (!origins || count == 0 || !rotatedBlank)
        return false;
    rotatedTiles.reset();
    rotatedTiles.reset(new clImage[count]);
    for (u32 i = 0; i < count; ++i) {
        if (!rotatedTiles[i].CreateImage(rotatedBlank->width, rotatedBlank->height)) {
            rotatedTiles.reset();
            return false;
        }
    }
    const i32 sw = i32(header[kSymbolWidth]);
    const i32 sh = i32(header[kSymbolHeight]);
    clImage scratch;
    // Swapped sides, as RotateRegion demands of its target; one image is reused for all symbols.
    if (!scratch.CreateImage(sh, sw))
        return false;
    // One row above the exact turn of the face position, as the pictures were drawn for.
    const i32 x = i32(header[kSymbolY]);
    // Only the face width counts here, not the edge. With width 60, a symbol 40 wide at x = 8 and
    // y = 10 lands at x = 10 and y = 60 - 8 - 40 - 1 = 11, where the exact turn would give 12.
    const i32 y = width - i32(header[kSymbolX]) - sw - 1;
    for (u32 i = 0; i < count; ++i) {
        rotatedTiles[i].DrawCopy(rotatedBlank.get(), 0, 0);
        if (RotateRegion(*sheet, origins[2 * i], origins[2 * i + 1], sw, sh, scratch))
            rotatedTiles[i].DrawBlend(&scratch, x, y);
    }
    return true;
}

// Works on the upright tiles alone. Each is copied to the scratch image before its own image is
// made anew, and the source is the current picture, not the sheet, so repeated calls build on one
// another.
bool clTileSet::Rescale(u32 w, u32 h)
{
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide)
        return false;
    if (!tiles || count == 0)
        return false;
    clImage scratch;
    if (!scratch.CreateImage(width, height))
        return false;
    clWaitCursor wait;
    wait.Begin();
    for (u32 i = 0; i < count; ++i) {
        scratch.DrawCopy(&tiles[i], 0, 0);
        if (tiles[i].Create(w, h))
            tiles[i].DrawFiltered(&scratch, i32(w), i32(h), kLanczos3);
    }
    // Stored after the loop, because the scratch image above had to be made in the old size.
    width = i32(w);
    height = i32(h);
    return true;
}

// Null before a successful load or past the last tile. The set owns the image, and a load of
// another file or index makes the pointer void.
clImage* clTileSet::TileImage(u32 i) const
{
    return tiles && i < count ? &tiles[i] : nullptr;
}

clImage* clTileSet::RotatedTileImage(u32 i) const
{
    return rotatedTiles && i < count ? &rotatedTiles[i] : nullptr;
}
