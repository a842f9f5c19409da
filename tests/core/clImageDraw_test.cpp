// clImage compositing: placement and clipping, the pixel rules, tiling and nearest-neighbour scaling.
#include "core/ImageTestSupport.h"
#include "library/core/clImage.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using tilvora::test::ArgbAt;
using tilvora::test::FillWithCoordinates;
using tilvora::test::SetArgb;

namespace {

// Images are built pixel by pixel, one clImage drawing call is made, and the destination is read
// back as ARGB values and compared with ones worked out in the tests. Placement, tiling and
// scaling use sources whose pixels encode their own coordinates, so a wrong offset shows up as a
// wrong colour. The pixel rules use images of one pixel, and wide rows are checked against a
// separate scalar blend. Transparent black marks pixels a call must leave alone, so those
// destinations are cleared in colour and then in alpha.
constexpr u32 kUntouched = 0x00000000;

// Red holds x, green y and blue a fixed 7, so (3, 2) gives 0xFF030207. Both coordinates must stay
// below 256 or they spill into the next channel. The opaque alpha keeps each result different from
// kUntouched.
u32 CoordinatePixel(i32 x, i32 y)
{
    return 0xFF000007u | u32(x) << 16 | u32(y) << 8;
}

struct PlacementCase {
    const char* name;
    i32 destinationSize; // square
    i32 sourceSize; // square, pixels named by their coordinates
    i32 x, y;
    // Left, top, right and bottom, with right and bottom exclusive: (4, 4, 12, 8) is 8 wide and 4
    // high. Unset is passed as null.
    std::optional<clRect> sourceRect;
    std::optional<clRect> clip;
    // Expected: the destination area written (x, y, width, height) and the source pixel at its top left.
    i32 areaX, areaY, areaWidth, areaHeight, fromX, fromY;
};

class clImagePlacement : public testing::TestWithParam<PlacementCase> { };

} // namespace

TEST_P(clImagePlacement, CopiesExactlyTheClippedArea)
{
    const PlacementCase& c = GetParam();
    clImage source(c.sourceSize, c.sourceSize);
    FillWithCoordinates(source);
    clImage destination(c.destinationSize, c.destinationSize);
    // Fill leaves alpha at 255, so SetAlpha has to follow it to reach kUntouched.
    destination.Fill(0);
    destination.SetAlpha(0);
    // This copy is handed over only when the case sets a clip. Null means no clip, whereas an
    // empty rectangle lets nothing through, as EmptyClip expects.
    clRect clip = c.clip.value_or(clRect());
    destination.DrawCopy(
        &source, c.x, c.y, c.sourceRect ? &*c.sourceRect : nullptr, c.clip ? &clip : nullptr);

    for (i32 y = 0; y < c.destinationSize; ++y)
        for (i32 x = 0; x < c.destinationSize; ++x) {
            // The area is half open, so a width or height of 0 puts no pixel inside and the whole
            // destination must stay untouched.
            const bool inside
                = x >= c.areaX && x < c.areaX + c.areaWidth && y >= c.areaY && y < c.areaY + c.areaHeight;
            // In LeftOfTheImage the area starts at (0, 2) and reads from (3, 0), so destination
            // (6, 7) expects source pixel (9, 5).
            const u32 expected
                = inside ? CoordinatePixel(c.fromX + x - c.areaX, c.fromY + y - c.areaY) : kUntouched;
            ASSERT_EQ(ArgbAt(destination, x, y), expected) << "at " << x << ", " << y;
        }
}

// In ClipAboveAndLeftOfImage the clip (-5, -5, 4, 4) shrinks to the image's first 4 x 4 pixels,
// and a source placed at (-3, -3) shows its pixel (3, 3) at the top left.
INSTANTIATE_TEST_SUITE_P(Cases, clImagePlacement,
    testing::Values(PlacementCase { "LeftOfTheImage", 8, 10, -3, 2, {}, {}, 0, 2, 7, 6, 3, 0 },
        PlacementCase { "SourceRectangle", 20, 16, 1, 1, clRect(4, 4, 12, 8), {}, 1, 1, 8, 4, 4, 4 },
        PlacementCase {
            "SourceRectangleLimitedToSource", 8, 10, 0, 0, clRect(8, 8, 20, 20), {}, 0, 0, 2, 2, 8, 8 },
        PlacementCase { "ClipInside", 10, 10, 0, 0, {}, clRect(2, 3, 5, 6), 2, 3, 3, 3, 2, 3 },
        PlacementCase { "ClipLimitedToImage", 8, 10, 6, 6, {}, clRect(0, 0, 100, 100), 6, 6, 2, 2, 0, 0 },
        PlacementCase {
            "ClipAboveAndLeftOfImage", 8, 10, -3, -3, {}, clRect(-5, -5, 4, 4), 0, 0, 4, 4, 3, 3 },
        PlacementCase { "BelowTheClip", 8, 4, 0, 7, {}, clRect(0, 0, 8, 7), 0, 0, 0, 0, 0, 0 },
        PlacementCase { "RightOfTheImage", 8, 4, 8, 0, {}, {}, 0, 0, 0, 0, 0, 0 },
        PlacementCase { "EmptyClip", 8, 4, 0, 0, {}, clRect(3, 0, 3, 8), 0, 0, 0, 0, 0, 0 },
        PlacementCase { "EmptySourceRectangle", 8, 4, 0, 0, clRect(2, 2, 2, 4), {}, 0, 0, 0, 0, 0, 0 }),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

namespace {

enum class Op { Blend, Inverse, Composite };

// Pixels are 0xAARRGGBB with straight, not premultiplied, colour.
struct PixelRuleCase {
    const char* name;
    Op op;
    u32 destination;
    u32 source;
    u32 expected;
};

class clImagePixelRule : public testing::TestWithParam<PixelRuleCase> { };

} // namespace

TEST_P(clImagePixelRule, GivesTheExpectedPixel)
{
    const PixelRuleCase& c = GetParam();
    clImage source(1, 1);
    clImage destination(1, 1);
    SetArgb(source, 0, 0, c.source);
    SetArgb(destination, 0, 0, c.destination);
    switch (c.op) {
    case Op::Blend:
        destination.BlitBlend(&source, 0, 0);
        break;
    case Op::Inverse:
        destination.BlitInverse(&source, 0, 0);
        break;
    case Op::Composite:
        destination.BlitComposite(&source, 0, 0);
        break;
    }
    EXPECT_EQ(ArgbAt(destination, 0, 0), c.expected) << std::hex << ArgbAt(destination, 0, 0);
}

// BlendHalf gives (0 x 127 + 255 x 128) / 255 = 128 and keeps the destination's alpha 0x4D;
// Inverse does the same with 255 minus the source colour. Composite also combines alpha: 128 over
// 128 gives 128 + 128 x 127 / 255, about 191.75, expected as 0xC0, and colour (200 x 128 + 100 x
// 63.75) / 191.75, about 166.75, expected as 0xA7.
INSTANTIATE_TEST_SUITE_P(Rules, clImagePixelRule,
    testing::Values(PixelRuleCase { "BlendHalf", Op::Blend, 0x4D000000, 0x80FFFFFF, 0x4D808080 },
        PixelRuleCase { "BlendTransparent", Op::Blend, 0xFF102030, 0x00FFFFFF, 0xFF102030 },
        PixelRuleCase { "BlendOpaque", Op::Blend, 0x10102030, 0xFFA0B0C0, 0x10A0B0C0 },
        PixelRuleCase { "InverseOfWhite", Op::Inverse, 0xFF808080, 0xFFFFFFFF, 0xFF000000 },
        PixelRuleCase { "InverseHalf", Op::Inverse, 0xFF000000, 0x80000000, 0xFF808080 },
        PixelRuleCase { "CompositeHalfOverHalf", Op::Composite, 0x80646464, 0x80C8C8C8, 0xC0A7A7A7 },
        PixelRuleCase { "CompositeOntoNothing", Op::Composite, 0x00FFFFFF, 0x40112233, 0x40112233 },
        PixelRuleCase { "CompositeNothingOntoNothing", Op::Composite, 0x00FFFFFF, 0x00ABCDEF, 0x00ABCDEF },
        PixelRuleCase { "CompositeOntoOpaque", Op::Composite, 0xFF000000, 0x80FFFFFF, 0xFF808080 },
        PixelRuleCase { "CompositeOpaqueOntoHalf", Op::Composite, 0x80646464, 0xFF010203, 0xFF010203 },
        PixelRuleCase { "CompositeTransparentOntoHalf", Op::Composite, 0x80646464, 0x00FFFFFF, 0x80646464 }),
    [](const testing::TestParamInfo<PixelRuleCase>& info) { return std::string(info.param.name); });

namespace {

// The blend of one channel as the rule gives it, computed apart from the image code.
u32 BlendedArgb(u32 destination, u32 source)
{
    const u32 a = source >> 24;
    // The destination's alpha goes through unchanged; the source's alpha serves only as the
    // weight.
    u32 out = destination & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const u32 d = destination >> shift & 0xFF, s = source >> shift & 0xFF;
        // The division truncates and is done before the shift: d = 10, s = 20, a = 128 gives 3830
        // / 255 = 15.
        out |= (d * (255 - a) + s * a) / 255 << shift;
    }
    return out;
}

// Alpha runs through the table with i, covering both ends and their neighbours, while the wrapping
// unsigned product scatters the colour bits. The result depends on i alone, so failures repeat.
u32 MixedPixel(u32 i)
{
    const u32 alphas[] = { 0, 1, 16, 127, 128, 200, 254, 255 };
    return alphas[i % 8] << 24 | (i * 0x9E3779B1u >> 8 & 0xFFFFFF);
}

} // namespace

// Rows several pixels wide are blended four pixels at a time and their ends one by one: every
// pixel, whatever its place in the row and its alpha, gets the rule's value and keeps its alpha.
TEST(clImageBlendRows, EveryPixelOfWideRowsAndOfOverlappingRows)
{
    // Width 3 is too short for a group of four, 4 and 64 divide evenly, and 7 and 9 leave three
    // pixels and one over.
    for (const i32 width : { 3, 4, 7, 9, 64 }) {
        clImage source(width, 2);
        clImage destination(width, 2);
        std::vector<u32> expected;
        for (i32 y = 0; y < 2; ++y)
            for (i32 x = 0; x < width; ++x) {
                const u32 i = u32(y * width + x);
                // The factors 7 and 5 are odd, so eight consecutive values of i meet all eight
                // alphas.
                SetArgb(source, x, y, MixedPixel(i * 7 + 3));
                SetArgb(destination, x, y, MixedPixel(i * 5 + 1) ^ 0x5A5A5A5Au);
                // The expected value must be taken before DrawBlend overwrites the destination,
                // and in row order to match AllPixels.
                expected.push_back(BlendedArgb(ArgbAt(destination, x, y), ArgbAt(source, x, y)));
            }
        destination.DrawBlend(&source, 0, 0);
        EXPECT_EQ(tilvora::test::AllPixels(destination), expected) << width;
    }

    // An image blended onto itself one pixel to the right reads, left to right, what it has
    // just written, as a pixel-by-pixel blend does.
    clImage image(12, 1);
    for (i32 x = 0; x < 12; ++x)
        SetArgb(image, x, 0, MixedPixel(u32(x) * 3 + 2));
    std::vector<u32> expected = tilvora::test::AllPixels(image);
    // Going upwards matters: expected[x - 1] already holds its blended value when x reads it.
    // Pixel 0 is not drawn on and keeps its colour.
    for (size_t x = 1; x < expected.size(); ++x)
        expected[x] = BlendedArgb(expected[x], expected[x - 1]);
    // Source columns 0 to 10 land on columns 1 to 11, which just fits the 12 pixels.
    const clRect all(0, 0, 11, 1);
    image.DrawBlend(&image, 1, 0, &all);
    EXPECT_EQ(tilvora::test::AllPixels(image), expected);
}

TEST(clImageTiled, RepeatsUpToTheImageEdge)
{
    clImage source(30, 20);
    FillWithCoordinates(source);
    clImage destination(110, 70);
    destination.Fill(0);
    destination.SetAlpha(0);
    // The 100 x 50 area needs four copies across and three down. They would cover 120 x 60, so
    // columns stop at the image's edge, 110, and rows run on to 60.
    destination.DrawTiled(&source, 100, 50);
    EXPECT_EQ(ArgbAt(destination, 0, 0), CoordinatePixel(0, 0));
    EXPECT_EQ(ArgbAt(destination, 65, 25), CoordinatePixel(5, 5));
    // Column 109 is 19 into the copy starting at 90, and row 59 is 19 into the one starting at 40.
    EXPECT_EQ(ArgbAt(destination, 109, 59), CoordinatePixel(19, 19)); // 4 x 3 copies, the last ones whole
    EXPECT_EQ(ArgbAt(destination, 0, 60), kUntouched);

    clImage small(50, 50);
    small.Fill(0);
    small.DrawTiled(&source, 100, 50); // the area does not fit: nothing
    EXPECT_EQ(ArgbAt(small, 0, 0), 0xFF000000u);
}

TEST(clImageScaled, StretchesByNearestNeighbour)
{
    clImage source(2, 3);
    FillWithCoordinates(source);
    // One column and one row more than the scaled area, to show that nothing is written beyond it.
    clImage destination(5, 7);
    destination.Fill(0);
    destination.SetAlpha(0);
    destination.DrawScaled(&source, 4, 6);
    for (i32 y = 0; y < 6; ++y)
        for (i32 x = 0; x < 4; ++x)
            EXPECT_EQ(ArgbAt(destination, x, y), CoordinatePixel(x / 2, y / 2)) << x << ", " << y;
    EXPECT_EQ(ArgbAt(destination, 4, 0), kUntouched);
    EXPECT_EQ(ArgbAt(destination, 0, 6), kUntouched);

    destination.DrawScaled(&source, 2, 6); // heights only: whole rows
    // The first stretch left source pixel (0, 2) here, so the value proves that the second call
    // drew.
    EXPECT_EQ(ArgbAt(destination, 1, 5), CoordinatePixel(1, 2));

    clImage big(9, 9);
    FillWithCoordinates(big);
    destination.DrawScaled(&big, 3, 3); // shrinking keeps the first source pixel
    EXPECT_EQ(ArgbAt(destination, 0, 0), CoordinatePixel(0, 0));
    // Each step skips three source pixels, so 2 maps to 6.
    EXPECT_EQ(ArgbAt(destination, 2, 2), CoordinatePixel(6, 6));

    // Opaque black differs from the source's pixels, so a draw that should be refused would show.
    destination.Fill(0);
    destination.DrawScaled(&source, 0, 6);
    destination.DrawScaled(&source, 6, 6); // wider than this image
    EXPECT_EQ(ArgbAt(destination, 0, 0), 0xFF000000u);
}
