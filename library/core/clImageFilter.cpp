// The seven rescaling filters, their contribution lists, and clImage::DrawFiltered.
#include "library/core/clImageFilter.h"

#include "library/core/clException.h"
#include "library/core/clImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Sinc(double u)
{
    if (u == 0.0)
        return 1.0;
    const double pu = std::numbers::pi * u;
    return std::sin(pu) / pu;
}

// A weighted sum stored as a channel: clamped to 0-255, else truncated toward zero.
u8 ToChannel(double sum)
{
    if (sum < 0.0)
        return 0;
    if (sum > 255.0)
        return 255;
    return u8(sum);
}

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
        for (i64 j = first; j <= last; ++j) {
            const double weight
                = shrinking ? filter((center - double(j)) / fscale) / fscale : filter(center - double(j));
            fEntries.push_back({ Reflect(j, sourceSize), weight });
        }
        fStart.push_back(fEntries.size());
    }
}

// Two passes, each channel separately: the columns into an image of width x source height, then
// its rows into this image. The lists are made once per pass and used for every row or column.
void clImage::DrawFiltered(const clImage* source, i32 areaWidth, i32 areaHeight, u32 filterNumber)
{
    if (!source || !source->pixels || source->width < 1 || source->height < 1)
        return;
    if (!pixels || areaWidth < 2 || areaHeight < 2 || width < areaWidth || height < areaHeight)
        return;
    const clFilter filter = clFilter::FromNumber(filterNumber);
    clImage work;
    if (!work.CreateImage(areaWidth, source->height))
        throw clException("clImage::CreateImage");

    const clContributionTable columns(areaWidth, source->width, filter);
    for (i32 y = 0; y < source->height; ++y) {
        const u8* in = source->PixelAt(0, y);
        u8* out = work.PixelAt(0, y);
        for (i32 i = 0; i < areaWidth; ++i, out += 4) {
            double sum[4] = {};
            for (const clContribution* e = columns.begin(i); e != columns.end(i); ++e) {
                const u8* p = in + e->pixel * 4;
                for (int c = 0; c < 4; ++c)
                    sum[c] += e->weight * p[c];
            }
            for (int c = 0; c < 4; ++c)
                out[c] = ToChannel(sum[c]);
        }
    }

    // Row by row with one accumulator row: each pixel still sums its list in order.
    const clContributionTable rows(areaHeight, source->height, filter);
    const size_t channels = size_t(areaWidth) * 4;
    std::vector<double> sum(channels);
    for (i32 k = 0; k < areaHeight; ++k) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (const clContribution* e = rows.begin(k); e != rows.end(k); ++e) {
            const u8* in = work.PixelAt(0, e->pixel);
            for (size_t c = 0; c < channels; ++c)
                sum[c] += e->weight * in[c];
        }
        u8* out = PixelAt(0, k);
        for (size_t c = 0; c < channels; ++c)
            out[c] = ToChannel(sum[c]);
    }
}
