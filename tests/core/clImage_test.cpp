// clImage: creation, views, colour operations and the platform image.
#include "core/ImageTestSupport.h"
#include "library/core/clException.h"
#include "library/core/clImage.h"
#include "library/core/clMemory.h"

#include <QImage>
#include <gtest/gtest.h>

using tilvora::test::AllPixels;
using tilvora::test::ArgbAt;
using tilvora::test::FillWithCoordinates;
using tilvora::test::SetArgb;

TEST(clImageCreate, RefusesEmptySizesAndKeepsTheOldPixels)
{
    clImage image;
    ASSERT_TRUE(image.CreateImage(3, 2));
    EXPECT_EQ(image.rowBytes, 12);
    EXPECT_EQ(image.memory->size, 36u); // one spare row after the last
    EXPECT_EQ(image.frame, clFrame(0, 0, 3, 2));
    u8* before = image.pixels;
    EXPECT_FALSE(image.CreateImage(0, 5));
    EXPECT_FALSE(image.CreateImage(-1, 5));
    EXPECT_FALSE(image.Create(4, 0));
    EXPECT_EQ(image.pixels, before);
    EXPECT_EQ(image.width, 3);
    EXPECT_THROW(clImage(0, 5), clException);
}

TEST(clImageView, RefusesRegionsOutsideTheParent)
{
    clImage parent(4, 3);
    FillWithCoordinates(parent);
    clImage view;
    view.SetView(&parent, 1, 0, 4, 1); // one pixel past the right edge
    EXPECT_EQ(view.pixels, nullptr);
    view.SetView(&parent, 0, -1, 1, 1);
    view.SetView(&parent, 0, 0, 0, 1);
    view.SetView(nullptr, 0, 0, 1, 1);
    EXPECT_EQ(view.pixels, nullptr);

    view.SetView(&parent, 3, 2, 1, 1);
    ASSERT_EQ(view.pixels, parent.PixelAt(3, 2));
    EXPECT_EQ(view.rowBytes, parent.rowBytes);
    EXPECT_EQ(view.memory, nullptr);

    view.SetView(&parent, clFrame(1, 1, 2, 2));
    EXPECT_EQ(ArgbAt(view, 1, 1), ArgbAt(parent, 2, 2));
    EXPECT_EQ(view.frame, clFrame(0, 0, 2, 2));
    view.SetView(&view, 1, 1, 1, 1); // a view may narrow itself
    EXPECT_EQ(ArgbAt(view, 0, 0), ArgbAt(parent, 2, 2));

    parent.SetView(&parent, 0, 0, 1, 1); // an owner may not: it would free its own pixels
    EXPECT_EQ(parent.width, 4);
}

TEST(clImageView, CopyFromOwnsItsPixels)
{
    clImage parent(4, 3);
    FillWithCoordinates(parent);
    clImage copy;
    copy.CopyFrom(&parent, clFrame(2, 1, 2, 2));
    ASSERT_NE(copy.memory, nullptr);
    EXPECT_EQ(ArgbAt(copy, 0, 0), ArgbAt(parent, 2, 1));
    EXPECT_EQ(ArgbAt(copy, 1, 1), ArgbAt(parent, 3, 2));
    parent.Fill(0);
    EXPECT_EQ(ArgbAt(copy, 0, 0), 0xFF020107u);

    copy.CopyFrom(&parent, clFrame(3, 0, 2, 1)); // invalid: nothing changes
    copy.CopyFrom(&copy, clFrame(0, 0, 1, 1)); // from itself: it would free what it copies
    EXPECT_EQ(copy.width, 2);
    EXPECT_EQ(ArgbAt(copy, 0, 0), 0xFF020107u);
}

TEST(clImageColour, FillAlphaAndColorize)
{
    clImage image(3, 2);
    image.Fill(0xAB102030); // the top byte is ignored
    EXPECT_EQ(ArgbAt(image, 2, 1), 0xFF102030u);
    image.SetAlpha(7);
    EXPECT_EQ(ArgbAt(image, 0, 0), 0x07102030u);

    SetArgb(image, 0, 0, 0xC8010203); // alpha 200
    image.Colorize(0xFF0000, 128);
    EXPECT_EQ(ArgbAt(image, 0, 0), 0x64FF0000u);
    image.Colorize(0x00FF00, 0);
    EXPECT_EQ(ArgbAt(image, 0, 0), 0x0000FF00u);
    SetArgb(image, 1, 0, 0xC8010203);
    image.Colorize(0x000000, 400); // 200 x 400 / 255 is held at 255 instead of wrapping
    EXPECT_EQ(ArgbAt(image, 1, 0), 0xFF000000u);
}

TEST(clImageColour, RegionFormsAreClippedToTheImage)
{
    clImage image(4, 4);
    image.Fill(0);
    image.FillRect(0xFFFFFF, clFrame(-2, 3, 4, 10));
    image.SetAlphaRect(9, clFrame(3, -1, 5, 2));
    image.ColorizeRect(0x0000FF, 255, clFrame(1, 1, 1, 1));
    const std::vector<u32> expected = {
        0xFF000000, 0xFF000000, 0xFF000000, 0x09000000, //
        0xFF000000, 0xFF0000FF, 0xFF000000, 0xFF000000, //
        0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, //
        0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, //
    };
    EXPECT_EQ(AllPixels(image), expected);
}

TEST(clImageColour, GradientFadesTheFirstRowsToBlack)
{
    clImage image(2, 10);
    image.Fill(0x123456);
    image.FillGradient(0xFFFFFF, 11); // more rows than the image: nothing
    image.DrawGradient(0xFFFFFF, 0);
    EXPECT_EQ(ArgbAt(image, 0, 0), 0xFF123456u);

    image.FillGradient(0xFFFFFF, 5);
    const u32 grey[] = { 255, 191, 127, 63, 0 };
    for (i32 row = 0; row < 5; ++row)
        EXPECT_EQ(ArgbAt(image, 1, row), 0xFF000000u | grey[row] * 0x010101u) << row;
    for (i32 row = 5; row < 10; ++row)
        EXPECT_EQ(ArgbAt(image, 0, row), 0xFF123456u) << row;

    image.FillGradient(0x00FF00, 1);
    EXPECT_EQ(ArgbAt(image, 1, 9), 0xFF00FF00u);
}

TEST(clImagePlatform, CachedUntilRefreshedAndPremultiplied)
{
    clImage image(2, 1);
    EXPECT_EQ(clImage().GetCGImage(), nullptr);
    SetArgb(image, 0, 0, 0x80C86432); // half-transparent, straight
    SetArgb(image, 1, 0, 0xFF0A141E);
    const QImage* first = image.GetCGImage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(image.GetCGImage(), first);
    EXPECT_EQ(first->format(), QImage::Format_ARGB32_Premultiplied);
    const auto* row = reinterpret_cast<const QRgb*>(first->constScanLine(0));
    EXPECT_EQ(row[0], qPremultiply(qRgba(200, 100, 50, 128)));
    EXPECT_EQ(row[1], qRgba(10, 20, 30, 255));

    const qint64 key = first->cacheKey();
    image.Fill(0xFFFFFF);
    const QImage* second = image.RefreshCGImage();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->cacheKey(), key);
    EXPECT_EQ(second->pixel(0, 0), 0xFFFFFFFFu);

    image.CreateImage(1, 1); // new pixels release the old platform image
    EXPECT_EQ(image.cgImage, nullptr);
}

// The field's background: made without an alpha channel (so that it is drawn by copying), its
// pixels taken as opaque whatever their alpha byte says.
TEST(clImagePlatform, OpaquePictureHasNoAlphaChannel)
{
    clImage image(2, 1);
    image.opaque = true;
    SetArgb(image, 0, 0, 0xFF0A141E);
    SetArgb(image, 1, 0, 0x00C86432);
    const QImage* shown = image.GetCGImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->format(), QImage::Format_RGB32);
    EXPECT_FALSE(shown->hasAlphaChannel());
    const auto* row = reinterpret_cast<const QRgb*>(shown->constScanLine(0));
    EXPECT_EQ(row[0], qRgb(10, 20, 30));
    EXPECT_EQ(row[1], qRgb(200, 100, 50));
}

// A block kept for a new size: a smaller size is taken within it, the platform image made
// afterwards has the new size and the new pixels (none of the last size's image survives), and a
// larger size is refused with the image as it was.
TEST(clImagePlatform, ReusedBlockShowsTheNewSizeAndPixels)
{
    clImage image(40, 30);
    image.opaque = true;
    image.Fill(0x102030);
    const QImage* first = image.GetCGImage();
    ASSERT_NE(first, nullptr);
    const QImage kept = *first; // as the field's layer holds it
    u8* const block = image.pixels;

    ASSERT_TRUE(image.ReuseBlock(25, 20));
    EXPECT_EQ(image.pixels, block);
    EXPECT_EQ(image.cgImage, nullptr) << "the old size's image goes with the old size";
    EXPECT_EQ(image.rowBytes, 25 * 4);
    EXPECT_EQ(image.frame.size.width, 25);
    image.FillGradient(0x00FF00, image.height);
    const QImage* second = image.GetCGImage();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->size(), QSize(25, 20));
    EXPECT_EQ(second->pixel(24, 0), qRgb(0, 255, 0));
    EXPECT_EQ(second->pixel(24, 19), qRgb(0, 0, 0));
    EXPECT_EQ(second->pixel(0, 10), qRgb(0, 255 * 9 / 19, 0));
    EXPECT_EQ(kept.pixel(39, 29), qRgb(0x10, 0x20, 0x30)) << "a copy held elsewhere keeps its pixels";

    EXPECT_TRUE(image.ReuseBlock(40, 30)) << "the block still holds its first size";
    EXPECT_FALSE(image.ReuseBlock(41, 30));
    EXPECT_FALSE(image.ReuseBlock(0, 30));
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.pixels, block);

    clImage view;
    view.SetView(&image, 0, 0, 10, 10);
    EXPECT_FALSE(view.ReuseBlock(5, 5)) << "a view owns no block";
}

// A picture large enough for the huge-page blocks (a 4K field's background): its platform image
// keeps its pixels while a copy of it lives on after the picture and its image are gone.
TEST(clImagePlatform, LargePictureOutlivedByItsImageCopy)
{
    QImage kept;
    {
        clImage image(3840, 2160);
        image.Fill(0x204060);
        SetArgb(image, 3839, 2159, 0x80FF0000);
        const QImage* shown = image.GetCGImage();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->size(), QSize(3840, 2160));
        kept = *shown;
        image.ReleaseCGImage();
    }
    EXPECT_EQ(kept.pixel(0, 0), qRgb(0x20, 0x40, 0x60));
    const auto* last = reinterpret_cast<const QRgb*>(kept.constScanLine(2159));
    EXPECT_EQ(last[3839], qPremultiply(qRgba(255, 0, 0, 128)));
    kept.setPixel(1, 1, qRgb(1, 2, 3)); // writable, as an image of its own
    EXPECT_EQ(kept.pixel(1, 1), qRgb(1, 2, 3));
}
