// Filtered rescaling: the seven filters, their contribution lists and clImage::DrawFiltered.
#include "core/ImageTestSupport.h"
#include "library/core/clImage.h"
#include "library/core/clImageFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using tilvora::test::ArgbAt;
using tilvora::test::SetArgb;

namespace {

struct FilterPoint {
    u32 filter;
    double support;
    double x;
    double value;
};

class clFilterValue : public testing::TestWithParam<FilterPoint> { };

constexpr double kPi = std::numbers::pi;

} // namespace

TEST_P(clFilterValue, MatchesItsFormula)
{
    const FilterPoint& p = GetParam();
    const clFilter filter = clFilter::FromNumber(p.filter);
    EXPECT_EQ(filter.support, p.support);
    EXPECT_NEAR(filter(p.x), p.value, 1e-12) << "filter " << p.filter << " at " << p.x;
}

// Values worked out by hand from each formula at its break points and between them.
INSTANTIATE_TEST_SUITE_P(Filters, clFilterValue,
    testing::Values(FilterPoint { 1, 0.5, 0.5, 1.0 }, FilterPoint { 1, 0.5, -0.5, 0.0 },
        FilterPoint { 1, 0.5, 0.0, 1.0 }, FilterPoint { 1, 0.5, 0.75, 0.0 }, //
        FilterPoint { 2, 1.0, 0.25, 0.75 }, FilterPoint { 2, 1.0, -0.25, 0.75 },
        FilterPoint { 2, 1.0, 1.0, 0.0 }, FilterPoint { 3, 1.5, 0.0, 0.75 },
        FilterPoint { 3, 1.5, 0.25, 0.6875 }, FilterPoint { 3, 1.5, 0.5, 0.5 },
        FilterPoint { 3, 1.5, -1.0, 0.125 }, FilterPoint { 3, 1.5, 1.5, 0.0 }, //
        FilterPoint { 4, 2.0, 0.0, 2.0 / 3.0 }, FilterPoint { 4, 2.0, 1.0, 1.0 / 6.0 },
        FilterPoint { 4, 2.0, 1.5, 0.125 / 6.0 }, FilterPoint { 4, 2.0, 2.0, 0.0 }, //
        FilterPoint { 5, 1.0, 0.0, 1.0 }, FilterPoint { 5, 1.0, 0.5, 0.5 },
        FilterPoint { 5, 1.0, 0.25, 0.84375 }, FilterPoint { 5, 1.0, 1.0, 0.0 }, //
        FilterPoint { 6, 3.0, 0.0, 1.0 }, FilterPoint { 6, 3.0, 1.0, 0.0 },
        FilterPoint { 6, 3.0, 1.5, -1.0 / (0.75 * kPi * kPi) },
        FilterPoint { 6, 3.0, -0.5, 6.0 / (kPi * kPi) }, FilterPoint { 6, 3.0, 3.0, 0.0 }, //
        FilterPoint { 7, 2.0, 0.0, 16.0 / 18.0 }, FilterPoint { 7, 2.0, 1.0, 1.0 / 18.0 },
        FilterPoint { 7, 2.0, -1.5, (-(7.0 / 3.0) * 3.375 + 27.0 - 30.0 + 32.0 / 3.0) / 6.0 },
        FilterPoint { 7, 2.0, 2.0, 0.0 }, //
        FilterPoint { 0, 3.0, 1.5, -1.0 / (0.75 * kPi * kPi) }, FilterPoint { 9, 3.0, 0.0, 1.0 }));

namespace {

struct Entry {
    i32 pixel;
    double weight;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> List(const clContributionTable& table, i32 index)
{
    std::vector<Entry> entries;
    for (const clContribution* e = table.begin(index); e != table.end(index); ++e)
        entries.push_back({ e->pixel, e->weight });
    return entries;
}

} // namespace

TEST(clContributionTable, BoxShrinkingByHalfTakesTwoColumns)
{
    const clContributionTable table(50, 100, clFilter::FromNumber(1));
    ASSERT_EQ(table.Size(), 50);
    // Column -1 is reflected to column 1; column 2i + 1 lies on the box's open edge.
    EXPECT_EQ(List(table, 0), (std::vector<Entry> { { 1, 0.5 }, { 0, 0.5 }, { 1, 0.0 } }));
    EXPECT_EQ(List(table, 10), (std::vector<Entry> { { 19, 0.5 }, { 20, 0.5 }, { 21, 0.0 } }));
    EXPECT_EQ(List(table, 49), (std::vector<Entry> { { 97, 0.5 }, { 98, 0.5 }, { 99, 0.0 } }));
}

TEST(clContributionTable, EnlargingUsesTheFilterUnscaled)
{
    const clContributionTable table(4, 2, clFilter::FromNumber(2));
    EXPECT_EQ(List(table, 0), (std::vector<Entry> { { 1, 0.0 }, { 0, 1.0 }, { 1, 0.0 } }));
    EXPECT_EQ(List(table, 1), (std::vector<Entry> { { 0, 0.5 }, { 1, 0.5 } }));
    // Centre 1.5: j = 2 lies past the end and is reflected to 2n - 1 - 2 = 1.
    EXPECT_EQ(List(table, 3), (std::vector<Entry> { { 1, 0.5 }, { 1, 0.5 } }));
}

TEST(clContributionTable, NarrowSourcesStayInside)
{
    const clContributionTable table(5, 1, clFilter::FromNumber(6));
    for (i32 i = 0; i < table.Size(); ++i)
        for (const Entry& e : List(table, i))
            EXPECT_EQ(e.pixel, 0);
}

namespace {

// A ramp across columns, another down rows: red = 2x, green = 3y, blue 9, alpha 255.
clImage Ramp(i32 width, i32 height)
{
    clImage image(width, height);
    for (i32 y = 0; y < height; ++y)
        for (i32 x = 0; x < width; ++x)
            SetArgb(image, x, y, 0xFF000009u | u32(2 * x) << 16 | u32(3 * y) << 8);
    return image;
}

} // namespace

TEST(clImageFiltered, BoxHalvesByAveragingPairs)
{
    const clImage source = Ramp(100, 80);
    clImage destination(60, 50);
    destination.Fill(0x123456);
    destination.DrawFiltered(&source, 50, 40, 1);
    // Column i averages source columns 2i - 1 and 2i, row k rows 2k - 1 and 2k (-1 reflected to
    // 1): red 2x gives 4i - 1 (1 for column 0), green 3y gives 6k - 1.5 truncated (1 for row 0).
    for (i32 k = 0; k < 40; k += 13)
        for (i32 i = 0; i < 50; i += 7) {
            const u32 red = i == 0 ? 1 : u32(4 * i - 1);
            const u32 green = k == 0 ? 1 : u32(6 * k - 2);
            EXPECT_EQ(ArgbAt(destination, i, k), 0xFF000009u | red << 16 | green << 8) << i << ", " << k;
        }
    EXPECT_EQ(ArgbAt(destination, 50, 0), 0xFF123456u);
    EXPECT_EQ(ArgbAt(destination, 0, 40), 0xFF123456u);
}

TEST(clImageFiltered, UnknownFiltersAreLanczosAndOvershootIsClamped)
{
    // A hard edge: black on the left, white on the right.
    clImage source(8, 4);
    for (i32 y = 0; y < 4; ++y)
        for (i32 x = 0; x < 8; ++x)
            SetArgb(source, x, y, x < 4 ? 0xFF000000 : 0xFFFFFFFF);
    // Rows keep their number, and Lanczos-3 at whole-pixel distances leaves them as they are.
    clImage lanczos(20, 4), zero(20, 4), nine(20, 4);
    lanczos.DrawFiltered(&source, 20, 4, 6);
    zero.DrawFiltered(&source, 20, 4, 0);
    nine.DrawFiltered(&source, 20, 4, 9);
    EXPECT_EQ(tilvora::test::AllPixels(zero), tilvora::test::AllPixels(lanczos));
    EXPECT_EQ(tilvora::test::AllPixels(nine), tilvora::test::AllPixels(lanczos));
    // Beside the edge the filter rings below 0 and above 255: held there, never wrapped.
    EXPECT_EQ(ArgbAt(lanczos, 7, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(ArgbAt(lanczos, 12, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(clImageFiltered, RefusesTooSmallAreas)
{
    const clImage source = Ramp(4, 4);
    clImage destination(3, 3);
    destination.Fill(0x123456);
    destination.DrawFiltered(&source, 1, 3, 2);
    destination.DrawFiltered(&source, 3, 1, 2);
    destination.DrawFiltered(&source, 4, 3, 2); // larger than this image
    destination.DrawFiltered(nullptr, 3, 3, 2);
    clImage empty;
    destination.DrawFiltered(&empty, 3, 3, 2);
    EXPECT_EQ(ArgbAt(destination, 0, 0), 0xFF123456u);
    EXPECT_EQ(ArgbAt(destination, 2, 2), 0xFF123456u);
}

TEST(clContributionTable, LanczosWeightsFollowTheFormula)
{
    // Lanczos-3 weights are stepped along each list; they must stay on the formula's values.
    const clFilter lanczos = clFilter::FromNumber(6);
    // 33 from 45 has a list centred within 1e-15 of a source pixel, where stepping goes wrong.
    for (const auto& [destination, source] : { std::pair { 54, 72 }, std::pair { 45, 60 },
             std::pair { 33, 45 }, std::pair { 69, 70 }, std::pair { 133, 96 }, std::pair { 7, 300 } }) {
        const clContributionTable table(destination, source, lanczos);
        const double scale = double(destination) / source;
        const double fscale = scale < 1.0 ? 1.0 / scale : 1.0;
        const double reach = scale < 1.0 ? 3.0 / scale : 3.0;
        for (i32 i = 0; i < destination; ++i) {
            const double center = i / scale;
            i64 j = i64(std::ceil(center - reach));
            for (const Entry& e : List(table, i)) {
                EXPECT_NEAR(e.weight, lanczos((center - double(j)) / fscale) / fscale, 1e-12)
                    << destination << " from " << source << ", list " << i << ", pixel " << j;
                ++j;
            }
            EXPECT_EQ(j, i64(std::floor(center + reach)) + 1);
        }
    }
}
