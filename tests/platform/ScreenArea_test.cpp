// Where a window may stand: pulled inside a screen's free area, shrunk to it, never below its
// minimum size.
#include "platform/ScreenArea.h"

#include "platform/ModalSession.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Formats a rectangle for failure messages: QRect(0, 68, 1024, 700) becomes "0,68 1024x700".
QString Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

TEST(ScreenAreaTest, FramesArePulledInsideTheAreaAndShrunkToIt)
{
    const QRect small(0, 0, 1024, 768);
    // A desktop panel along the top and a second screen to the right of the first.
    const QRect underPanel(0, 28, 1024, 740);
    // An area that does not start at 0 shows that frames are pulled to the area's own left edge: x
    // goes from 900 to 1024.
    const QRect second(1024, 0, 1600, 1000);
    // An empty minimum sets no lower limit. The play window is cut from 1100 to 1024 wide and
    // moves to x 0. Its height of 700 fits, so it only moves up, to 768 - 700 = 68. With a minimum
    // width of 1100 it stays that wide and reaches 76 pixels past the right edge, its left edge
    // still at 0.
    const struct {
        const char* what;
        QRect frame;
        QRect area;
        QSize minimum;
        QRect expected;
    } cases[] = {
        { "inside stays", QRect(100, 100, 400, 300), small, {}, QRect(100, 100, 400, 300) },
        { "the list from a larger screen", QRect(400, 200, 1180, 780), small, {}, QRect(0, 0, 1024, 768) },
        { "a play window from a larger screen", QRect(500, 300, 1100, 700), small, {}, QRect(0, 68, 1024, 700) },
        { "past the left edge", QRect(-130, 200, 400, 150), small, {}, QRect(0, 200, 400, 150) },
        { "past the bottom right corner", QRect(900, 700, 300, 200), small, {}, QRect(724, 568, 300, 200) },
        { "under the panel", QRect(10, 0, 300, 200), underPanel, {}, QRect(10, 28, 300, 200) },
        { "as tall as the screen, under the panel", QRect(0, 0, 500, 768), underPanel, {}, QRect(0, 28, 500, 740) },
        { "on the second screen", QRect(900, 100, 500, 400), second, {}, QRect(1024, 100, 500, 400) },
        { "a minimum wider than the area keeps the top left corner", QRect(500, 300, 1100, 700), small,
            QSize(1100, 500), QRect(0, 68, 1100, 700) },
        { "shrunk to the minimum, not below", QRect(0, 0, 1400, 900), small, QSize(900, 600), QRect(0, 0, 1024, 768) },
        { "no area changes nothing", QRect(-500, -500, 100, 100), QRect(), {}, QRect(-500, -500, 100, 100) },
    };
    for (const auto& c : cases) {
        const QRect fitted = platform::FitInside(c.frame, c.area, c.minimum);
        EXPECT_EQ(fitted, c.expected) << c.what << ": " << Text(fitted).toStdString();
    }
}

TEST(ScreenAreaTest, AFrameTakesTheAreaOfTheScreenItOverlapsMostOrElseThePrimary)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    // Mostly on a screen, a little past its left edge (onto the screen beside it, if any).
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The probe starts 10 pixels left of the screen, so on a screen at least 390 wide, 390 of
        // its 400 columns lie on it. The match uses the full geometry, but the result is the
        // available one, without panels.
        const QRect on = screen->geometry();
        EXPECT_EQ(platform::FreeAreaFor(QRect(on.left() - 10, on.top() + 10, 400, 300)), screen->availableGeometry())
            << screen->name().toStdString();
    }
    // Overlaps no screen, so the primary one decides.
    EXPECT_EQ(platform::FreeAreaFor(QRect(30000, 30000, 400, 300)), primary->availableGeometry());
}

TEST(ScreenAreaTest, ATopLevelWindowIsKeptOnTheScreenAndAChildOrAMaximizedOneIsNot)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // right() is the last column inside the area, so 101 columns of the window are on the screen
    // and 199 are past it. Below, 149 of its 200 rows are past the bottom edge.
    window.setGeometry(free.right() - 100, free.bottom() - 50, 300, 200);
    QWidget child(&window);
    child.setGeometry(-40, -40, 20, 20);
    platform::KeepOnScreen(&window);
    platform::KeepOnScreen(&child);
    EXPECT_TRUE(free.contains(window.frameGeometry())) << Text(window.frameGeometry()).toStdString();
    // Moving is enough here, so the size must not change.
    EXPECT_EQ(window.size(), QSize(300, 200));
    EXPECT_EQ(child.geometry(), QRect(-40, -40, 20, 20));

    // Larger than the screen: shrunk, down to its minimum size.
    window.setMinimumSize(free.width() / 2, 10);
    // The minimum width is half the area's, so it does not stop the shrinking, and the frame ends
    // up exactly as large as the free area.
    window.setGeometry(free.left() - 300, free.top(), free.width() + 600, free.height() + 100);
    platform::KeepOnScreen(&window);
    EXPECT_EQ(window.frameGeometry(), free) << Text(window.frameGeometry()).toStdString();

    QWidget zoomed;
    zoomed.setGeometry(-300, -300, 200, 100);
    zoomed.setWindowState(Qt::WindowMaximized);
    // Read after the state is set, so that only a change made by KeepOnScreen can show up as a
    // difference.
    const QRect before = zoomed.geometry();
    platform::KeepOnScreen(&zoomed);
    EXPECT_EQ(zoomed.geometry(), before);
}

// Every modal window stands on the screen, wherever the placement put it.
TEST(ScreenAreaTest, AModalWindowPlacedOffTheScreenIsShownOnIt)
{
    QDialog dialog;
    dialog.resize(260, 120);
    platform::ModalSession session(&dialog);
    session.SetPlacement([](QWidget* window) { window->move(-130, -40); });
    QRect shown;
    QSize size;
    // Pushed before Run, which blocks until the session is stopped. The responder records the
    // frame while the window is up, then ends the session with the code 0 that Run returns.
    platform::PushModalResponder([&](QWidget* window) {
        shown = window->frameGeometry();
        size = window->size();
        platform::StopModalSession(window, 0);
    });
    EXPECT_EQ(session.Run(), 0);
    const auto screens = QGuiApplication::screens();
    // Accepts any screen, since the requested position may lie on or nearest to one that is not
    // the primary.
    EXPECT_TRUE(std::any_of(screens.begin(), screens.end(),
        [&](const QScreen* screen) { return screen->availableGeometry().contains(shown); }))
        << Text(shown).toStdString();
    EXPECT_EQ(size, QSize(260, 120));
    // Leaves no responder behind for the modal sessions of later tests.
    platform::ClearModalResponders();
}

} // namespace
