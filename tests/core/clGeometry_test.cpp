// Geometry values: truncation, 16-bit wrap-around and the frame's two forms.
#include "library/core/clGeometry.h"

#include <gtest/gtest.h>

#include <limits>

TEST(clGeometry, DoublesTruncateTowardZeroAndKeepLow16Bits)
{
    struct Case {
        double value;
        i16 expected;
    };
    // The whole part is taken first and then its low 16 bits: 40000 - 65536 = -25536, 65543.5
    // becomes 65543 and then 7, and -32769 + 65536 = 32767. NaN and 1e300 give 0.
    const Case cases[] = {
        { 1.9, 1 },
        { -1.9, -1 },
        { 40000.0, -25536 },
        { 65536.0 + 7.5, 7 },
        { -32769.0, 32767 },
        { 1e300, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(clPoint(c.value, 0.0).h, c.expected);
        EXPECT_EQ(clSize(0.0, c.value).height, c.expected);
    }
}

TEST(clGeometry, RectFromPlatformAddsTruncatedParts)
{
    // The parts are truncated before they are added: right is 1 + 2 = 3, while 1.9 + 2.9 = 4.8
    // would give 4.
    const QRectF platform(1.9, -1.9, 2.9, 2.9);
    const clRect r(platform);
    EXPECT_EQ(r, clRect(1, -1, 3, 1));

    const clFrame f(platform);
    EXPECT_EQ(f.origin, clPoint(1, -1));
    EXPECT_EQ(f.size, clSize(2, 2));
    EXPECT_EQ(f.rect, r);

    clRect assigned;
    assigned = platform;
    EXPECT_EQ(assigned, r);
}

TEST(clGeometry, SumsWrapAround)
{
    // 32000 + 1000 = 33000 does not fit into 16 bits and becomes 33000 - 65536 = -32536; the width
    // of 65535 below becomes -1 in the same way.
    const clFrame f(32000, 0, 1000, 10);
    EXPECT_EQ(f.rect.right, -32536);
    EXPECT_EQ(f, f.rect);

    const clRect r(clPoint(-32768, 0), clPoint(32767, 0));
    EXPECT_EQ(r.GetWidth(), -1);
    EXPECT_EQ(clPoint(70000, -70000), clPoint(4464, -4464));
}

TEST(clGeometry, FrameFromInvertedRectKeepsTheRect)
{
    const clRect inverted(10, 20, 4, 5);
    const clFrame f(inverted);
    EXPECT_EQ(f.size, clSize(-6, -15));
    EXPECT_EQ(f.rect, inverted);
    EXPECT_TRUE(f == inverted);
}

TEST(clGeometry, EverySetterRewritesTheWholeRect)
{
    using Setter = void (*)(clFrame&);
    const Setter setters[] = {
        [](clFrame& f) { f.SetH(5); },
        [](clFrame& f) { f.SetV(6); },
        [](clFrame& f) { f.SetWidth(7); },
        [](clFrame& f) { f.SetHeight(8); },
        [](clFrame& f) { f.SetOrigin(clPoint(1, 2)); },
        [](clFrame& f) { f.SetSize(clSize(3, 4)); },
    };
    for (const Setter set : setters) {
        clFrame f(10, 20, 30, 40);
        // The rect is spoiled first, so a setter that updates just the side it changes leaves a -1
        // behind and fails.
        f.rect = clRect(-1, -1, -1, -1);
        set(f);
        EXPECT_EQ(f.rect, clRect(f.origin, f.size));
    }
}

TEST(clGeometry, FrameEqualityIgnoresTheRect)
{
    clFrame a(1, 2, 3, 4);
    clFrame b(1, 2, 3, 4);
    // rect can be changed on its own, and the comparison of two frames looks at origin and size
    // alone.
    b.rect.right = 99;
    EXPECT_TRUE(a == b);
    a.SetWidth(5);
    EXPECT_FALSE(a == b);
}

TEST(clGeometry, PlatformFormWidensExactly)
{
    QRectF r;
    clFrame(-32768, 32767, -1, 0).GetQRectF(r);
    EXPECT_EQ(r, QRectF(-32768.0, 32767.0, -1.0, 0.0));
}
