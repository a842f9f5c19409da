// clWindow: the unbound wrapper, frame arithmetic through 16 bits, content size and titles.
#include "library/ui/clWindow.h"

#include "library/core/clException.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

TEST(clWindow, UnboundWrapperAnswersZeroAndLeavesOutParametersAlone)
{
    clWindow unbound;
    EXPECT_EQ(unbound.GetWidth(), 0);
    EXPECT_EQ(unbound.GetHeight(), 0);
    // Two different non-zero values, so that a getter writing zeros or swapping its results would
    // show.
    i32 a = 11;
    i32 b = 22;
    unbound.GetPosition(a, b);
    unbound.GetSize(a, b);
    unbound.GetContentSize(a, b);
    unbound.GetContentOrigin(a, b);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 22);
    clFrame frame(1, 2, 3, 4);
    unbound.GetFrame(frame);
    unbound.GetContentFrame(frame);
    EXPECT_EQ(frame, clFrame(1, 2, 3, 4));
    // GetRect differs from GetFrame here: without a window it resets the rectangle instead of
    // leaving it as it was.
    clRect rect(5, 6, 7, 8);
    unbound.GetRect(rect);
    EXPECT_EQ(rect, clRect());
    // Nothing to act on: none of these may crash.
    unbound.Show();
    unbound.Hide();
    unbound.Zoom();
    unbound.Move(1, 2);
    unbound.SetContentSize(10, 10);
    unbound.SetTitle("x");
    unbound.SendEvent(nullptr);
    EXPECT_EQ(unbound.GetContentView(), nullptr);
    EXPECT_EQ(unbound.GetParentWindow(), nullptr);
}

TEST(clWindow, BindingNeedsAWindowAndForgetsOneThatDies)
{
    // The constructor reports a null window by throwing, while Initialize below returns false for
    // the same input.
    try {
        clWindow unbound(nullptr);
        // Reached when nothing was thrown. ADD_FAILURE records the failure without throwing, so
        // the catch cannot hide it.
        ADD_FAILURE() << "no throw";
    } catch (const clException& e) {
        EXPECT_STREQ(e.What(), "clWindow::Initialize");
    }
    clWindow wrapper;
    EXPECT_FALSE(wrapper.Initialize(nullptr));
    auto window = std::make_unique<QWidget>();
    window->resize(120, 90);
    EXPECT_TRUE(wrapper.Initialize(window.get()));
    EXPECT_EQ(wrapper.GetWidth(), 120);
    // The unique_ptr owns the widget and the wrapper merely refers to it. After the widget dies
    // the wrapper must answer as an unbound one, not follow a dangling pointer.
    window.reset();
    EXPECT_EQ(wrapper.GetWidth(), 0);
    EXPECT_EQ(wrapper.GetWindow(), nullptr);
}

// One change to a window that starts at (50, 60) with size 300 x 200, and the whole frame expected
// after it, so that parts which should stay put are checked too.
struct FrameCase {
    const char* what;
    std::function<void(clWindow&)> change;
    clFrame expected;
};

TEST(clWindow, FrameChanges)
{
    // clFrame takes x, y, width, height, but clRect takes edges: (5, 6, 205, 106) is 200 x 100.
    // Values keep their low 16 bits, read as signed: 40000 - 65536 = -25536, 65543 becomes 7 and
    // 65856 becomes 320.
    const FrameCase cases[] = {
        { "Move keeps the size", [](clWindow& w) { w.Move(10, 20); }, clFrame(10, 20, 300, 200) },
        { "Resize keeps the origin", [](clWindow& w) { w.Resize(400, 300); }, clFrame(50, 60, 400, 300) },
        { "SetFrame", [](clWindow& w) { w.SetFrame(1, 2, 250, 150); }, clFrame(1, 2, 250, 150) },
        { "SetFrame from a rect", [](clWindow& w) { w.SetFrame(clRect(5, 6, 205, 106)); },
            clFrame(5, 6, 200, 100) },
        { "Move cut to 16 bits", [](clWindow& w) { w.Move(40000, 65536 + 7); },
            clFrame(-25536, 7, 300, 200) },
        { "Resize cut to 16 bits", [](clWindow& w) { w.Resize(65536 + 320, 200); },
            clFrame(50, 60, 320, 200) },
        { "SetContentSize 0 changes nothing", [](clWindow& w) { w.SetContentSize(0, 200); },
            clFrame(50, 60, 300, 200) },
        { "SetContentSize -5 changes nothing", [](clWindow& w) { w.SetContentSize(-5, 200); },
            clFrame(50, 60, 300, 200) },
        { "SetContentSize grows from the top left", [](clWindow& w) { w.SetContentSize(310, 220); },
            clFrame(50, 60, 310, 220) },
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for every case, so no change carries over into the next one.
        QWidget window;
        window.setGeometry(50, 60, 300, 200);
        clWindow wrapper(&window);
        c.change(wrapper);
        clFrame frame;
        wrapper.GetFrame(frame);
        EXPECT_EQ(frame, c.expected);
        clRect rect;
        wrapper.GetRect(rect);
        // The same geometry read as edges must agree with the frame's own rect.
        EXPECT_EQ(rect, c.expected.rect);
    }
}

TEST(clWindow, ContentOfAMainWindowIsItsCentralWidget)
{
    QMainWindow window;
    auto* central = new QWidget;
    // The main window takes ownership of central, so it needs no delete here.
    window.setCentralWidget(central);
    window.setGeometry(0, 0, 400, 300);
    // Showing the window lays out the central widget; its width and height are compared with the
    // wrapper's answer below.
    window.show();
    clWindow wrapper(&window);
    EXPECT_EQ(wrapper.GetContentView(), central);
    i32 width = 0;
    i32 height = 0;
    wrapper.GetContentSize(width, height);
    EXPECT_EQ(width, central->width());
    EXPECT_EQ(height, central->height());

    // The decoration (here the menu bar's share) keeps its size.
    window.menuBar()->addMenu(QStringLiteral("Game"));
    window.resize(400, 300);
    // The size asked for is that of the central widget. The window itself must come out taller
    // than 100 by the menu bar's height.
    wrapper.SetContentSize(200, 100);
    wrapper.GetContentSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
}

TEST(clWindow, MinimumSizeNeedsBothAtLeastOne)
{
    QWidget window;
    clWindow wrapper(&window);
    // One value below 1 rejects the whole call: the valid 300 is not applied either.
    wrapper.SetMinSize(0, 300);
    EXPECT_EQ(window.minimumSize(), QSize(0, 0));
    wrapper.SetMinSize(1, 1);
    EXPECT_EQ(window.minimumSize(), QSize(1, 1));
}

TEST(clWindow, TitleIsStrictUtf8)
{
    QWidget window;
    clWindow wrapper(&window);
    wrapper.SetTitle("Tuiles \xC3\xA9");
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Tuiles \xC3\xA9"));
    // Three kinds of malformed UTF-8: a lead byte without its continuation, an overlong form of
    // "/", and an encoded surrogate. Each must leave the earlier title in place, not show
    // replacement characters.
    for (const char* bad : { "\xC3", "\xC0\xAF", "\xED\xA0\x80" }) {
        wrapper.SetTitle(bad);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Tuiles \xC3\xA9")) << bad;
    }
    // A null title is ignored and does not clear the window's title.
    wrapper.SetTitle(static_cast<const char*>(nullptr));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Tuiles \xC3\xA9"));
}

TEST(clWindow, ScrollPositionIsAlwaysTheOrigin)
{
    QWidget window;
    clWindow wrapper(&window);
    wrapper.EnableHorizontalScroll();
    wrapper.SetHorizontalScrollRange(0, 500);
    // Non-zero start values prove that both overloads write their result, even though a scroll
    // range was set.
    clPoint position(3, 4);
    wrapper.GetScrollPosition(position);
    EXPECT_EQ(position, clPoint(0, 0));
    i32 single = 9;
    wrapper.GetScrollPosition(single);
    EXPECT_EQ(single, 0);
}

} // namespace
