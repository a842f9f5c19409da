// The seven rescaling filters, their contribution lists, and clImage::DrawFiltered.
#include "library/core/clImageFilter.h"

#include "library/core/clException.h"
#include "library/core/clImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <vector>

namespace {

bool IsWhole(double x)
{
    return x == double(i64(x));
}

// Exactly 0 at the non-zero whole numbers, as the sine is there: rounding in sin(pi u) would
// otherwise leave tiny weights that pull an unscaled white row down to 254 after truncation.
double Sinc(double u)
{
    if (IsWhole(u))
        return u == 0.0 ? 1.0 : 0.0;
    const double pu = std::numbers::pi * u;
    return std::sin(pu) / pu;
}

// The four channels of a pixel summed side by side; one register with AVX, two without.
using Pixel = double __attribute__((vector_size(32)));
using IntegerPixel = i32 __attribute__((vector_size(16)));

// Weighted sums stored as channels: clamped to 0-255, else truncated toward zero; the whole
// numbers stay doubles for the next pass. (Vectors go by reference: by value they would change the
// calling convention between the AVX and the plain builds.)
inline void ToChannels(const Pixel& sum, Pixel* out)
{
    const Pixel low = { 0.0, 0.0, 0.0, 0.0 };
    const Pixel high = { 255.0, 255.0, 255.0, 255.0 };
    Pixel limited = sum > low ? sum : low;
    limited = limited < high ? limited : high;
    *out = __builtin_convertvector(__builtin_convertvector(limited, IntegerPixel), Pixel);
}

// Lanczos-3 along one contribution list, where x falls by the same step from one source pixel to
// the next: the sine of pi x / 3 follows by angle addition and sin(pi x) = s (3 - 4 s^2) from it,
// so a list costs two sines and two cosines instead of two sines a weight. The values agree with
// the direct formula to within 1e-15.
class LanczosSteps {
public:
    LanczosSteps(double x0, double step)
        : fSin(std::sin(kThird * x0))
        , fCos(std::cos(kThird * x0))
        , fStepSin(std::sin(kThird * step))
        , fStepCos(std::cos(kThird * step))
    {
    }

    // The value at x, the next point of the list; then one step on.
    double Next(double x)
    {
        const double s = fSin;
        const double c = fCos;
        fSin = s * fStepCos - c * fStepSin;
        fCos = c * fStepCos + s * fStepSin;
        if (std::fabs(x) >= 3.0)
            return 0.0;
        if (IsWhole(x))
            return x == 0.0 ? 1.0 : 0.0;
        // Near 0 the stepped sine's rounding is large against x itself: there the direct form.
        if (std::fabs(x) < 0.5)
            return Sinc(x) * Sinc(x / 3.0);
        const double s2 = s * s;
        return 3.0 * s2 * (3.0 - 4.0 * s2) / (std::numbers::pi * std::numbers::pi * x * x);
    }

private:
    static constexpr double kThird = std::numbers::pi / 3.0;
    double fSin, fCos, fStepSin, fStepCos;
};

i32 Reflect(i64 j, i32 n)
{
    if (j < 0)
        j = -j;
    else if (j >= n)
        j = 2 * i64(n) - 1 - j;
    return i32(std::clamp<i64>(j, 0, n - 1));
}

} // namespace

clFilter clFilter::FromNumber(u32 filter)
{
    switch (filter) {
    case 1:
        return { clFilterKind::Box, 0.5 };
    case 2:
        return { clFilterKind::Triangle, 1.0 };
    case 3:
        return { clFilterKind::Bell, 1.5 };
    case 4:
        return { clFilterKind::BSpline, 2.0 };
    case 5:
        return { clFilterKind::Hermite, 1.0 };
    case 7:
        return { clFilterKind::Mitchell, 2.0 };
    default:
        return { clFilterKind::Lanczos3, 3.0 };
    }
}

double clFilter::operator()(double x) const
{
    const double t = std::fabs(x);
    switch (kind) {
    case clFilterKind::Box:
        return x > -0.5 && x <= 0.5 ? 1.0 : 0.0;
    case clFilterKind::Triangle:
        return t < 1.0 ? 1.0 - t : 0.0;
    case clFilterKind::Bell:
        if (t < 0.5)
            return 0.75 - t * t;
        return t < 1.5 ? 0.5 * (t - 1.5) * (t - 1.5) : 0.0;
    case clFilterKind::BSpline:
        if (t < 1.0)
            return 0.5 * t * t * t - t * t + 2.0 / 3.0;
        return t < 2.0 ? (2.0 - t) * (2.0 - t) * (2.0 - t) / 6.0 : 0.0;
    case clFilterKind::Hermite:
        return t < 1.0 ? (2.0 * t - 3.0) * t * t + 1.0 : 0.0;
    case clFilterKind::Lanczos3:
        return t < 3.0 ? Sinc(t) * Sinc(t / 3.0) : 0.0;
    case clFilterKind::Mitchell:
        if (t < 1.0)
            return (7.0 * t * t * t - 12.0 * t * t + 16.0 / 3.0) / 6.0;
        if (t < 2.0)
            return (-(7.0 / 3.0) * t * t * t + 12.0 * t * t - 20.0 * t + 32.0 / 3.0) / 6.0;
        return 0.0;
    }
    return 0.0;
}

clContributionTable::clContributionTable(i32 destinationSize, i32 sourceSize, const clFilter& filter)
{
    const double scale = double(destinationSize) / double(sourceSize);
    const bool shrinking = scale < 1.0;
    const double reach = shrinking ? filter.support / scale : filter.support;
    const double fscale = shrinking ? 1.0 / scale : 1.0;
    fStart.reserve(size_t(destinationSize) + 1);
    fEntries.reserve(size_t(destinationSize) * size_t(2 * reach + 1));
    fStart.push_back(0);
    for (i32 i = 0; i < destinationSize; ++i) {
        const double center = double(i) / scale;
        const i64 first = i64(std::ceil(center - reach));
        const i64 last = i64(std::floor(center + reach));
        std::optional<LanczosSteps> lanczos;
        if (filter.kind == clFilterKind::Lanczos3)
            lanczos.emplace((center - double(first)) / fscale, 1.0 / fscale);
        for (i64 j = first; j <= last; ++j) {
            const double x = (center - double(j)) / fscale;
            const double value = lanczos ? lanczos->Next(x) : filter(x);
            fEntries.push_back({ Reflect(j, sourceSize), shrinking ? value / fscale : value });
        }
        fStart.push_back(fEntries.size());
    }
}

namespace {

inline void LoadPixel(const double* p, Pixel* pixel)
{
    std::memcpy(pixel, p, sizeof *pixel);
}

// A plain loop the compiler turns into vector conversions.
inline void ToDoubles(const u8* __restrict in, double* __restrict out, size_t count)
{
    for (size_t k = 0; k < count; ++k)
        out[k] = in[k];
}

// The two passes are built twice, for processors with and without AVX2; both add and multiply
// in the same order, so they give the same pixels.
#define TILVORA_FILTER_CLONES __attribute__((target_clones("avx2", "default")))

// The first pass, several source rows at a time: they share the column lists, and summing them
// side by side keeps the processor busy while each pixel's sum still runs through its list in
// order. work receives width pixels per source row.
TILVORA_FILTER_CLONES void FilterColumns(
    const clImage& source, const clContributionTable& columns, Pixel* work)
{
    constexpr i32 kRows = 4;
    const size_t channelsIn = size_t(source.width) * 4;
    const size_t pixelsOut = size_t(columns.Size());
    std::vector<double> rows(channelsIn * kRows);
    for (i32 y0 = 0; y0 < source.height; y0 += kRows) {
        const i32 count = std::min(kRows, source.height - y0);
        for (i32 r = 0; r < kRows; ++r)
            ToDoubles(source.PixelAt(0, y0 + std::min(r, count - 1)), rows.data() + size_t(r) * channelsIn,
                channelsIn);
        for (i32 i = 0; i < columns.Size(); ++i) {
            // Four separate sums, so that they stay in registers.
            Pixel s0 = {}, s1 = {}, s2 = {}, s3 = {}, p;
            for (const clContribution* e = columns.begin(i); e != columns.end(i); ++e) {
                const double* in = rows.data() + size_t(e->pixel) * 4;
                LoadPixel(in, &p);
                s0 += e->weight * p;
                LoadPixel(in + channelsIn, &p);
                s1 += e->weight * p;
                LoadPixel(in + 2 * channelsIn, &p);
                s2 += e->weight * p;
                LoadPixel(in + 3 * channelsIn, &p);
                s3 += e->weight * p;
            }
            Pixel* out = work + size_t(y0) * pixelsOut + size_t(i);
            const Pixel* sums[kRows] = { &s0, &s1, &s2, &s3 };
            for (i32 r = 0; r < count; ++r)
                ToChannels(*sums[r], out + size_t(r) * pixelsOut);
        }
    }
}

// Four pixels (or the last one) of one destination row from the intermediate rows of its list.
inline void SumRowBlock(const Pixel* work, size_t width, size_t first, const clContribution* begin,
    const clContribution* end, u8* out, bool four)
{
    Pixel s0 = {}, s1 = {}, s2 = {}, s3 = {};
    if (four) {
        for (const clContribution* e = begin; e != end; ++e) {
            const Pixel* in = work + size_t(e->pixel) * width + first;
            s0 += e->weight * in[0];
            s1 += e->weight * in[1];
            s2 += e->weight * in[2];
            s3 += e->weight * in[3];
        }
    } else {
        for (const clContribution* e = begin; e != end; ++e)
            s0 += e->weight * work[size_t(e->pixel) * width + first];
    }
    const Pixel* sums[4] = { &s0, &s1, &s2, &s3 };
    Pixel channels;
    for (size_t b = 0; b < (four ? 4u : 1u); ++b) {
        ToChannels(*sums[b], &channels);
        for (int c = 0; c < 4; ++c)
            out[4 * b + size_t(c)] = u8(channels[c]);
    }
}

// The second pass: every destination row from the intermediate rows of its list.
TILVORA_FILTER_CLONES void FilterRows(
    const Pixel* work, const clContributionTable& rows, size_t width, clImage& image)
{
    constexpr size_t kBlock = 4;
    for (i32 k = 0; k < rows.Size(); ++k) {
        u8* out = image.PixelAt(0, k);
        size_t first = 0;
        for (; first + kBlock <= width; first += kBlock)
            SumRowBlock(work, width, first, rows.begin(k), rows.end(k), out + 4 * first, true);
        for (; first < width; ++first)
            SumRowBlock(work, width, first, rows.begin(k), rows.end(k), out + 4 * first, false);
    }
}

#undef TILVORA_FILTER_CLONES

} // namespace

// Two passes, each channel separately: the columns into an intermediate image of width x source
// height, then its rows into this image. The lists are made once per pass and used for every row
// or column. The intermediate image holds its channels as doubles: they are the same whole
// numbers 0-255 as bytes would be, and the second pass then needs no conversions.
void clImage::DrawFiltered(const clImage* source, i32 areaWidth, i32 areaHeight, u32 filterNumber)
{
    if (!source || !source->pixels || source->width < 1 || source->height < 1)
        return;
    if (!pixels || areaWidth < 2 || areaHeight < 2 || width < areaWidth || height < areaHeight)
        return;
    const clFilter filter = clFilter::FromNumber(filterNumber);
    std::unique_ptr<Pixel[]> work;
    try {
        work.reset(new Pixel[size_t(areaWidth) * size_t(source->height)]); // every element is written
    } catch (const std::bad_alloc&) {
        throw clException("clImage::CreateImage");
    }
    FilterColumns(*source, clContributionTable(areaWidth, source->width, filter), work.get());
    FilterRows(work.get(), clContributionTable(areaHeight, source->height, filter), size_t(areaWidth), *this);
}
