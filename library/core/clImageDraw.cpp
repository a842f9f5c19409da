// clImage compositing: placing one image into another (copy, blend, inverse, composite),
// tiling and nearest-neighbour stretching.
#include "library/core/clImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Integer arithmetic on 0-255 values, divisions rounding down; a is the source alpha.
void BlendPixel(u8* d, const u8* s)
{
    const u32 a = s[0];
    if (a == 0)
        return;
    if (a == 255) {
        std::memcpy(d + 1, s + 1, 3);
        return;
    }
    for (int c = 1; c < 4; ++c)
        d[c] = u8((d[c] * (255 - a) + s[c] * a) / 255);
}

void InversePixel(u8* d, const u8* s)
{
    const u8 inverted[4] = { s[0], u8(255 - s[1]), u8(255 - s[2]), u8(255 - s[3]) };
    BlendPixel(d, inverted);
}

void CompositePixel(u8* d, const u8* s)
{
    const u32 da = d[0];
    const u32 a = s[0];
    if (da == 0) {
        std::memcpy(d, s, 4);
        return;
    }
    if (da == 255 || a == 0) {
        BlendPixel(d, s);
        return;
    }
    if (a == 255) {
        std::memcpy(d, s, 4);
        return;
    }
    const u32 wd = (255 - a) * da / 255;
    d[0] = u8(255 - (255 - da) * (255 - a) / 255);
    for (int c = 1; c < 4; ++c)
        d[c] = u8((d[c] * wd + s[c] * a) / (wd + a));
}

template <void (*Rule)(u8*, const u8*)> void ApplyRow(u8* d, const u8* s, i32 count)
{
    for (i32 i = 0; i < count; ++i, d += 4, s += 4)
        Rule(d, s);
}

} // namespace

void clImage::DrawCopy(const clImage* source, i32 x, i32 y, const clRect* sourceRect, clRect* clip)
{
    Place(PixelRule::Copy, source, x, y, sourceRect, clip);
}

void clImage::DrawBlend(const clImage* source, i32 x, i32 y, const clRect* sourceRect, clRect* clip)
{
    Place(PixelRule::Blend, source, x, y, sourceRect, clip);
}

void clImage::DrawInverse(const clImage* source, i32 x, i32 y, const clRect* sourceRect, clRect* clip)
{
    Place(PixelRule::Inverse, source, x, y, sourceRect, clip);
}

void clImage::DrawComposite(const clImage* source, i32 x, i32 y, const clRect* sourceRect, clRect* clip)
{
    Place(PixelRule::Composite, source, x, y, sourceRect, clip);
}

// Placement and clipping shared by the four placing operations. The clip's left and top are
// held at 0 as its right and bottom are held at this image's size, so that no clip rectangle can
// move a write outside the pixels.
void clImage::Place(
    PixelRule rule, const clImage* source, i32 x, i32 y, const clRect* sourceRect, const clRect* clip)
{
    if (!source || !source->pixels || !pixels)
        return;
    i32 sx = 0, sy = 0, w = source->width, h = source->height;
    if (sourceRect) {
        sx = std::max<i32>(sourceRect->left, 0);
        sy = std::max<i32>(sourceRect->top, 0);
        w = std::min<i32>(sourceRect->right, source->width) - sx;
        h = std::min<i32>(sourceRect->bottom, source->height) - sy;
    }
    i32 clipLeft = 0, clipTop = 0, clipRight = width, clipBottom = height;
    if (clip) {
        if (clip->left >= clip->right || clip->top >= clip->bottom)
            return;
        clipLeft = std::max<i32>(clip->left, 0);
        clipTop = std::max<i32>(clip->top, 0);
        clipRight = std::min<i32>(clip->right, width);
        clipBottom = std::min<i32>(clip->bottom, height);
    }
    if (clipLeft >= clipRight || clipTop >= clipBottom)
        return;
    if (w < 1 || h < 1)
        return;
    if (!(x < clipRight && i64(x) + w > clipLeft && y < clipBottom && i64(y) + h > clipTop))
        return;
    if (clipLeft > x) {
        sx += clipLeft - x;
        w -= clipLeft - x;
        x = clipLeft;
    }
    const i32 copiedWidth = i64(x) + w > clipRight ? clipRight - x : w;
    const i32 skip = clipTop > y ? clipTop - y : 0;
    const i32 firstRow = std::max(y, clipTop);
    const i32 copiedHeight = std::min(h - skip, clipBottom - firstRow);
    if (copiedWidth < 1 || copiedHeight < 1)
        return;

    for (i32 k = 0; k < copiedHeight; ++k) {
        u8* d = PixelAt(x, firstRow + k);
        const u8* s = source->PixelAt(sx, sy + skip + k);
        switch (rule) {
        case PixelRule::Copy:
            std::memmove(d, s, size_t(copiedWidth) * 4);
            break;
        case PixelRule::Blend:
            ApplyRow<BlendPixel>(d, s, copiedWidth);
            break;
        case PixelRule::Inverse:
            ApplyRow<InversePixel>(d, s, copiedWidth);
            break;
        case PixelRule::Composite:
            ApplyRow<CompositePixel>(d, s, copiedWidth);
            break;
        }
    }
}

void clImage::DrawTiled(const clImage* source, i32 areaWidth, i32 areaHeight)
{
    if (!source || !source->pixels || !pixels || areaWidth < 1 || areaHeight < 1)
        return;
    if (width < areaWidth || height < areaHeight || source->width < 1 || source->height < 1)
        return;
    if (source->width == areaWidth && source->height == areaHeight) {
        DrawCopy(source, 0, 0);
        return;
    }
    for (i32 row = 0; row <= (areaHeight - 1) / source->height; ++row)
        for (i32 col = 0; col <= (areaWidth - 1) / source->width; ++col)
            DrawCopy(source, col * source->width, row * source->height);
}

void clImage::DrawScaled(const clImage* source, i32 areaWidth, i32 areaHeight)
{
    if (!source || areaWidth < 1 || areaHeight < 1)
        return;
    if (!pixels || !source->pixels || width < areaWidth || height < areaHeight || source->width < 1
        || source->height < 1)
        return;
    if (source->width == areaWidth && source->height == areaHeight) {
        DrawCopy(source, 0, 0);
        return;
    }
    ScaleNearest(source, areaWidth, areaHeight);
}

// Destination pixel j takes source pixel floor(j * s / d) on each axis, so the first and the
// last source rows and columns both appear.
void clImage::ScaleNearest(const clImage* source, i32 areaWidth, i32 areaHeight)
{
    std::vector<i32> columns(static_cast<size_t>(areaWidth));
    for (i32 j = 0; j < areaWidth; ++j)
        columns[size_t(j)] = i32(i64(j) * source->width / areaWidth);
    const bool sameWidth = source->width == areaWidth;
    for (i32 j = 0; j < areaHeight; ++j) {
        const u8* s = source->PixelAt(0, i32(i64(j) * source->height / areaHeight));
        u8* d = PixelAt(0, j);
        if (sameWidth) {
            std::memmove(d, s, size_t(areaWidth) * 4);
            continue;
        }
        for (i32 i = 0; i < areaWidth; ++i)
            std::memcpy(d + i * 4, s + columns[size_t(i)] * 4, 4);
    }
}
