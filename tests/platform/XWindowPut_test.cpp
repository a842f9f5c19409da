// A small part of a window's picture sent to the X server by value: which pictures and regions
// go that way, and, run under an X server, that the window then shows what the picture holds.
// Off X11 nothing is sent and Qt's flush serves.
#include "platform/XWindowPut.h"

#include "platform/RunLoop.h"
#include "support/ShownWindow.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using platform::kMostBytesByValue;
using platform::PartsToSend;
using platform::PutIntoXWindow;
using platform::XPixelLayout;

namespace {

// The layout of an ordinary 24-bit true-colour X server on a little-endian machine.
XPixelLayout TrueColour(int depth = 24)
{
    return { depth, 32, 32, true, 0xff0000, 0xff00, 0xff };
}

// The longest request of X servers that accept big requests.
constexpr qsizetype kAnyRequest = 16 << 20;

QImage Picture(QImage::Format format = QImage::Format_RGB32, qreal ratio = 1)
{
    QImage picture(600, 500, format);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

TEST(XWindowPut, OnlyPixelsLaidOutAsTheServersGoByValue)
{
    struct Case {
        const char* name;
        XPixelLayout layout;
        QImage::Format format;
        bool sent;
    };
    XPixelLayout bgr = TrueColour();
    std::swap(bgr.redMask, bgr.blueMask);
    XPixelLayout mostFirst = TrueColour();
    mostFirst.leastSignificantFirst = false;
    XPixelLayout packed24 = TrueColour();
    packed24.bitsPerPixel = 24;
    XPixelLayout pad64 = TrueColour();
    pad64.scanlinePad = 64;
    const XPixelLayout highColour { 16, 16, 32, true, 0xf800, 0x7e0, 0x1f };
    const Case cases[] = {
        { "24-bit window, RGB32 picture", TrueColour(), QImage::Format_RGB32, true },
        { "24-bit window, premultiplied picture", TrueColour(), QImage::Format_ARGB32_Premultiplied, true },
        { "32-bit window, premultiplied picture", TrueColour(32), QImage::Format_ARGB32_Premultiplied, true },
        { "32-bit window, picture without alpha", TrueColour(32), QImage::Format_RGB32, false },
        { "picture not premultiplied", TrueColour(), QImage::Format_ARGB32, false },
        { "blue and red swapped", bgr, QImage::Format_RGB32, false },
        { "server's other byte order", mostFirst, QImage::Format_RGB32, false },
        { "three bytes a pixel", packed24, QImage::Format_RGB32, false },
        { "rows padded to 64 bits", pad64, QImage::Format_RGB32, false },
        { "16-bit window", highColour, QImage::Format_RGB16, false },
    };
    for (const Case& c : cases) {
        const auto parts = PartsToSend(c.layout, Picture(c.format), QRegion(10, 20, 30, 40), kAnyRequest);
        EXPECT_EQ(parts.has_value(), c.sent) << c.name;
        if (parts && c.sent) {
            EXPECT_EQ(*parts, QList<QRect>({ QRect(10, 20, 30, 40) })) << c.name;
        }
    }
}

TEST(XWindowPut, PartsAreInDevicePixelsWithinThePictureAndSmall)
{
    const auto parts = [](const QImage& picture, const QRegion& region, qsizetype mostBytesARequest = kAnyRequest) {
        return PartsToSend(TrueColour(), picture, region, mostBytesARequest);
    };
    // Each rectangle of the region is a part, scaled to the picture's device pixels and cut
    // to the picture.
    QRegion two(0, 0, 10, 10);
    two += QRect(50, 50, 20, 10);
    EXPECT_EQ(*parts(Picture(), two), QList<QRect>({ QRect(0, 0, 10, 10), QRect(50, 50, 20, 10) }));
    EXPECT_EQ(*parts(Picture(QImage::Format_RGB32, 2), two), QList<QRect>({ QRect(0, 0, 20, 20), QRect(100, 100, 40, 20) }));
    EXPECT_EQ(*parts(Picture(), QRegion(590, 490, 30, 30)), QList<QRect>({ QRect(590, 490, 10, 10) }));
    EXPECT_TRUE(parts(Picture(), QRegion(700, 700, 10, 10))->isEmpty());
    EXPECT_FALSE(parts(Picture(QImage::Format_RGB32, 1.5), QRegion(0, 0, 10, 10)));
    EXPECT_FALSE(parts(QImage(40000, 2, QImage::Format_RGB32), QRegion(0, 0, 10, 1))) << "beyond the server's coordinates";

    // Up to kMostBytesByValue in all; more goes through shared memory.
    const int rows = int(kMostBytesByValue / (128 * 4));
    EXPECT_TRUE(parts(Picture(), QRegion(0, 0, 128, rows)));
    EXPECT_FALSE(parts(Picture(), QRegion(0, 0, 128, rows + 1)));
    QRegion spread(0, 0, 128, rows / 2);
    spread += QRect(200, 200, 128, rows / 2 + 1);
    EXPECT_FALSE(parts(Picture(), spread));

    // Each part fits in one request: the core protocol's servers may take as little as 16 KB.
    const qsizetype least = 4096 * 4 - 24;
    EXPECT_TRUE(parts(Picture(), QRegion(0, 0, 100, 40), least));
    EXPECT_FALSE(parts(Picture(), QRegion(0, 0, 100, 41), least));
    EXPECT_TRUE(parts(Picture(), QRegion(0, 0, 100, 40) + QRect(0, 100, 100, 40), least));
}

// What the X server shows of the window (the window's picture where Qt draws offscreen).
QImage Shown(QWidget& window, const QRect& area)
{
    return window.windowHandle()
        ->screen()
        ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Fills the area of the window's picture as a drawing into the window does, between the
// backing store's beginPaint and endPaint.
QImage& Fill(QWidget& window, const QRegion& area, const QColor& colour)
{
    QBackingStore& store = *window.backingStore();
    store.beginPaint(area);
    {
        QPainter painter(store.paintDevice());
        painter.fillRect(area.boundingRect(), colour);
    }
    store.endPaint();
    return static_cast<QImage&>(*store.paintDevice());
}

TEST(XWindowPut, OnX11TheWindowShowsASmallPartAtOnceOtherwiseNothingIsSent)
{
    QWidget window;
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.resize(300, 200);
    // Its first paint and flush go out before the test draws.
    ASSERT_TRUE(tilvora::test::ShowExposed(window));
    platform::RunFor(100);
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");

    const QRect small(20, 30, 40, 16);
    for (const QColor& colour : { QColor(Qt::red), QColor(10, 200, 30) }) {
        QImage& picture = Fill(window, small, colour);
        ASSERT_EQ(PutIntoXWindow(*window.windowHandle(), picture, small), onX11) << qPrintable(colour.name());
        if (onX11) {
            // No flush went out: the server shows the part because it was sent.
            QImage expected(small.size(), QImage::Format_RGB32);
            expected.fill(colour);
            EXPECT_EQ(Shown(window, small), expected) << qPrintable(colour.name());
        }
    }

    const QRect large(0, 0, 300, 200);
    QImage& picture = Fill(window, large, Qt::blue);
    EXPECT_FALSE(PutIntoXWindow(*window.windowHandle(), picture, large));
    window.backingStore()->flush(large, window.windowHandle());
}

} // namespace
