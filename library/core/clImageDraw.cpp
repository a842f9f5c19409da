// clImage compositing: placing one image into another (copy, blend, inverse, composite),
// tiling and nearest-neighbour stretching.
#include "library/core/clImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// x / 255 for x up to 255 * 255, without a division: the blend's rows then vectorise.
u32 Div255(u32 x)
{
    return ((x + 1) * 257) >> 16;
}

// BlendPixel over a row without its branches: alpha 0 keeps the destination and alpha 255 takes
// the source under the same formula, so every pixel is computed alike, four at a time where the
// processor has SSE2 (the overlays that shade every tile of the field are half-transparent
// throughout). The destination's alpha stays.
void BlendRow(u8* d, const u8* s, i32 count)
{
    i32 i = 0;
#if defined(__SSE2__)
    // Four pixels at once would read what an overlapping source row has just written.
    const bool overlaps = s != d && s < d + 4 * i64(count) && d < s + 4 * i64(count);
    const i32 wide = overlaps ? 0 : count;
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i by257 = _mm_set1_epi16(257);
    const __m128i alphas = _mm_set1_epi32(0xFF); // byte 0 of each pixel
    const auto blendHalf = [&](__m128i dw, __m128i sw) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sw, 0), 0);
        const __m128i sum
            = _mm_add_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(full, a)), _mm_mullo_epi16(sw, a));
        return _mm_mulhi_epu16(_mm_add_epi16(sum, one), by257);
    };
    for (; i + 4 <= wide; i += 4) {
        u8* dp = d + 4 * i;
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        const __m128i low = blendHalf(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero));
        const __m128i high = blendHalf(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero));
        const __m128i mixed = _mm_packus_epi16(low, high);
        const __m128i kept = _mm_or_si128(_mm_and_si128(dv, alphas), _mm_andnot_si128(alphas, mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), kept);
    }
#endif
    for (; i < count; ++i) {
        u8* p = d + 4 * i;
        const u8* q = s + 4 * i;
        const u32 a = q[0];
        for (int c = 1; c < 4; ++c)
            p[c] = u8(Div255(p[c] * (255 - a) + q[c] * a));
    }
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
            BlendRow(d, s, copiedWidth);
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
