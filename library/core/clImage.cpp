// clImage: creation, views, the platform image and the whole-image colour operations.
#include "library/core/clImage.h"

#include "library/core/clException.h"
#include "library/core/clMemory.h"

#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

u8 Red(u32 colour)
{
    return u8(colour >> 16);
}
u8 Green(u32 colour)
{
    return u8(colour >> 8);
}
u8 Blue(u32 colour)
{
    return u8(colour);
}

// The part of a region that lies inside an image of width x height; empty when none does.
struct Span {
    i32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
};

Span ClipRegion(const clFrame& region, i32 width, i32 height)
{
    const i32 x = region.origin.h;
    const i32 y = region.origin.v;
    return { std::max(x, 0), std::max(y, 0), std::min(x + i32(region.size.width), width),
        std::min(y + i32(region.size.height), height) };
}

Span WholeImage(const clImage& image)
{
    return { 0, 0, image.width, image.height };
}

// Calls visit(pixel) for every pixel of the span; nothing for an image without pixels.
template <typename Visit> void ForEachPixel(clImage& image, const Span& span, Visit visit)
{
    if (!image.pixels || image.height < 1 || span.IsEmpty())
        return;
    for (i32 y = span.y0; y < span.y1; ++y) {
        u8* p = image.PixelAt(span.x0, y);
        for (i32 x = span.x0; x < span.x1; ++x, p += 4)
            visit(p);
    }
}

// Whole words, not bytes: the field's background at 3840 x 2160 is eight million pixels,
// painted again on every resize.
void FillPixels(clImage& image, const Span& span, u32 colour)
{
    if (!image.pixels || image.height < 1 || span.IsEmpty())
        return;
    const u32 word = qToBigEndian(0xFF000000u | (colour & 0xFFFFFFu)); // alpha, red, green, blue in memory
    for (i32 y = span.y0; y < span.y1; ++y) {
        u8* p = image.PixelAt(span.x0, y);
        for (i32 x = span.x0; x < span.x1; ++x, p += 4)
            std::memcpy(p, &word, 4);
    }
}

void SetAlphaPixels(clImage& image, const Span& span, u8 alpha)
{
    ForEachPixel(image, span, [&](u8* p) { p[0] = alpha; });
}

// A factor above 255 would overflow the alpha byte; such alphas are held at 255. (Beyond 255 x
// 255 every alpha but 0 is held there already: the factor is held at that, so that a pixel's
// product fits 32 bits.) A pixel is written as one word.
void ColorizePixels(clImage& image, const Span& span, u32 colour, u32 factor)
{
    if (!image.pixels || image.height < 1 || span.IsEmpty())
        return;
    const u32 f = std::min<u32>(factor, 255 * 255);
    const u32 rgb = qToBigEndian(colour & 0xFFFFFFu); // alpha byte 0, then red, green, blue
    for (i32 y = span.y0; y < span.y1; ++y) {
        u8* p = image.PixelAt(span.x0, y);
        for (i32 x = span.x0; x < span.x1; ++x, p += 4) {
            const u32 alpha = std::min<u32>(255, u32(p[0]) * f / 255);
            const u32 word = rgb | qToBigEndian(alpha << 24);
            std::memcpy(p, &word, 4);
        }
    }
}

// Our bytes run alpha, red, green, blue: read as one big-endian word they are the platform's
// 0xAARRGGBB. A row is turned in one pass that the compiler vectorises (no branch per pixel);
// true when all its pixels are opaque.
bool ConvertRow(const u8* __restrict in, QRgb* __restrict out, i32 width)
{
    u32 all = 0xFF000000u;
    for (i32 x = 0; x < width; ++x) {
        u32 word;
        std::memcpy(&word, in + 4 * x, 4);
        word = qFromBigEndian(word);
        out[x] = word;
        all &= word;
    }
    return (all & 0xFF000000u) == 0xFF000000u;
}

void ConvertOpaqueRow(const u8* __restrict in, QRgb* __restrict out, i32 width)
{
    for (i32 x = 0; x < width; ++x) {
        u32 word;
        std::memcpy(&word, in + 4 * x, 4);
        out[x] = qFromBigEndian(word) | 0xFF000000u;
    }
}

// Only the pixels that are not opaque change.
void PremultiplyRow(QRgb* out, i32 width)
{
    for (i32 x = 0; x < width; ++x) {
        if (qAlpha(out[x]) != 255)
            out[x] = qPremultiply(out[x]);
    }
}

} // namespace

clImage::clImage() = default;

clImage::clImage(i32 width, i32 height)
{
    if (!CreateImage(width, height))
        throw clException("clImage::CreateImage");
}

clImage::clImage(const char* path)
{
    if (!LoadFile(path))
        throw clException("clImage::LoadFile");
}

clImage::clImage(const QString& path)
{
    if (!LoadFile(path))
        throw clException("clImage::LoadFile");
}

clImage::clImage(clMemory* bmpFile)
{
    if (!LoadImage(bmpFile))
        throw clException("clImage::LoadImage");
}

clImage::~clImage()
{
    ReleaseCGImage();
}

clImage::clImage(clImage&& other) noexcept
{
    *this = std::move(other);
}

clImage& clImage::operator=(clImage&& other) noexcept
{
    if (this == &other)
        return *this;
    Clear();
    memory = std::move(other.memory);
    cgImage = std::move(other.cgImage);
    SetFields(other.pixels, other.width, other.height, other.rowBytes);
    other.SetFields(nullptr, 0, 0, 0);
    return *this;
}

void clImage::SetFields(u8* firstRow, i32 newWidth, i32 newHeight, i32 newRowBytes)
{
    pixels = firstRow;
    width = newWidth;
    height = newHeight;
    rowBytes = newRowBytes;
    frame.Set(0, 0, i16(newWidth), i16(newHeight));
}

void clImage::Clear()
{
    ReleaseCGImage();
    memory.reset();
    SetFields(nullptr, 0, 0, 0);
}

bool clImage::CreateImage(i32 newWidth, i32 newHeight)
{
    if (newWidth <= 0 || newHeight <= 0)
        return false;
    const u64 bytes = u64(newWidth) * 4 * (u64(newHeight) + 1); // one spare row after the last
    Clear();
    if (bytes > UINT32_MAX)
        return false;
    auto block = std::make_unique<clMemory>();
    u8* data = static_cast<u8*>(static_cast<void*>(block->Allocate(u32(bytes))));
    if (!data)
        return false;
    memory = std::move(block);
    SetFields(data, newWidth, newHeight, newWidth * 4);
    return true;
}

bool clImage::ReuseBlock(i32 newWidth, i32 newHeight)
{
    if (newWidth <= 0 || newHeight <= 0 || !memory || !memory->data || memory->data != pixels)
        return false;
    const u64 bytes = u64(newWidth) * 4 * (u64(newHeight) + 1); // as CreateImage makes it
    if (bytes > memory->size)
        return false;
    ReleaseCGImage();
    SetFields(pixels, newWidth, newHeight, newWidth * 4);
    return true;
}

bool clImage::Create(u32 newWidth, u32 newHeight)
{
    if (newWidth == 0 || newHeight == 0 || newWidth > INT32_MAX || newHeight > INT32_MAX)
        return false;
    return CreateImage(i32(newWidth), i32(newHeight));
}

void clImage::FreePixels()
{
    Clear();
}

void clImage::SetView(const clImage* parent, const clFrame& region)
{
    SetView(parent, region.rect.left, region.rect.top, region.size.width, region.size.height);
}

void clImage::SetView(const clImage* parent, i32 x, i32 y, i32 viewWidth, i32 viewHeight)
{
    if (!parent || !parent->pixels || x < 0 || y < 0 || viewWidth < 1 || viewHeight < 1)
        return;
    if (i64(x) + viewWidth > parent->width || i64(y) + viewHeight > parent->height)
        return;
    if (parent == this && memory) // a view of its own block would free the pixels it shows
        return;
    u8* first = parent->PixelAt(x, y);
    const i32 parentRowBytes = parent->rowBytes;
    Clear();
    SetFields(first, viewWidth, viewHeight, parentRowBytes);
}

void clImage::SetPixels(u8* data, i32 viewWidth, i32 viewHeight, i32 viewRowBytes)
{
    if (!data || viewWidth < 1 || viewHeight < 1 || viewRowBytes < 1)
        return;
    Clear();
    SetFields(data, viewWidth, viewHeight, viewRowBytes);
}

void clImage::CopyFrom(const clImage* parent, const clFrame& region)
{
    if (!parent || parent == this)
        return;
    clImage view;
    view.SetView(parent, region);
    if (!view.pixels)
        return;
    if (!CreateImage(view.width, view.height)) {
        SetView(parent, region);
        return;
    }
    DrawCopy(&view, 0, 0);
}

const QImage* clImage::GetCGImage()
{
    if (cgImage)
        return cgImage.get();
    if (!pixels || width < 1 || height < 1)
        return nullptr;
    auto image = std::make_unique<QImage>(
        width, height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image->isNull())
        return nullptr;
    for (i32 y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image->scanLine(y));
        if (opaque)
            ConvertOpaqueRow(PixelAt(0, y), out, width);
        else if (!ConvertRow(PixelAt(0, y), out, width))
            PremultiplyRow(out, width);
    }
    cgImage = std::move(image);
    return cgImage.get();
}

const QImage* clImage::RefreshCGImage()
{
    ReleaseCGImage();
    return GetCGImage();
}

void clImage::ReleaseCGImage()
{
    cgImage.reset();
}

void clImage::Fill(u32 colour)
{
    FillPixels(*this, WholeImage(*this), colour);
}

void clImage::SetAlpha(u8 alpha)
{
    SetAlphaPixels(*this, WholeImage(*this), alpha);
}

void clImage::Colorize(u32 colour, u32 factor)
{
    ColorizePixels(*this, WholeImage(*this), colour, factor);
}

void clImage::FillRect(u32 colour, const clFrame& region)
{
    FillPixels(*this, ClipRegion(region, width, height), colour);
}

void clImage::SetAlphaRect(u8 alpha, const clFrame& region)
{
    SetAlphaPixels(*this, ClipRegion(region, width, height), alpha);
}

void clImage::ColorizeRect(u32 colour, u32 factor, const clFrame& region)
{
    ColorizePixels(*this, ClipRegion(region, width, height), colour, factor);
}

void clImage::FillGradient(u32 colour, i32 n)
{
    if (!pixels || n < 1 || n > height)
        return;
    if (n == 1) {
        Fill(colour);
        return;
    }
    const u32 last = u32(n - 1);
    for (i32 i = 0; i < n; ++i) {
        const u32 scale = last - u32(i);
        const u32 shaded = (Red(colour) * scale / last) << 16 | (Green(colour) * scale / last) << 8
            | (Blue(colour) * scale / last);
        FillPixels(*this, Span { 0, i, width, i + 1 }, shaded);
    }
}

void clImage::DrawGradient(u32 colour, i32 n)
{
    if (n != 0)
        FillGradient(colour, n);
}
