// Windows stand where the player can reach them: places saved on a larger screen, messages over
// a window not shown yet, sheets over a window that reaches past an edge, the help window.
#include "ShellFixture.h"

#include "dialogs/clMessageBox.h"
#include "shell/clHelpWindow.h"

#include <QApplication>
#include <QAbstractButton>
#include <QScreen>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <string>

using namespace shelltest;

namespace {

std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

// The primary screen's free area: where the tests put windows.
QRect FreeArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The free area of the screen that holds the point; empty when none does. The tests also run
// with two screens of different sizes side by side.
QRect AreaHolding(const QPoint& point)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(point))
            return screen->availableGeometry();
    }
    return QRect();
}

// Inside the free area of a screen, or, where the window's minimum size is wider or taller than
// it, from its top left corner on.
void ExpectReachable(const QWidget* window, const char* what)
{
    const QRect frame = window->frameGeometry();
    const QRect free = AreaHolding(frame.topLeft());
    const QSize minimum = window->minimumSize() + (frame.size() - window->geometry().size());
    ASSERT_FALSE(free.isEmpty()) << what << ": " << Text(frame);
    if (minimum.width() <= free.width()) {
        EXPECT_LE(frame.right(), free.right()) << what << ": " << Text(frame);
    }
    if (minimum.height() <= free.height()) {
        EXPECT_LE(frame.bottom(), free.bottom()) << what << ": " << Text(frame);
    }
}

// Where the hub's message stood, answered by its OK button.
QRect FrameOfMessage(const char* text)
{
    QRect shown;
    platform::PushModalResponder([&](QWidget* window) {
        shown = window->frameGeometry();
        if (auto* done = window->findChild<QAbstractButton*>(QStringLiteral("done")))
            done->click();
    });
    gInterface.ShowMessage(text);
    return shown;
}

class WindowPlacesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.showMessage = [](const char* text, QWidget* parent) { clMessageBox::Show(text, parent); };
        gInterface.SetHooks(hooks);
    }
    void TearDown() override
    {
        clHelpWindow::CloseWindow();
        gSettings.SetMainWindowFrame(clRect());
        gSettings.SetGameWindowFrame(clRect());
        ShellTest::TearDown();
    }
};

struct SavedPlaces {
    const char* what;
    clRect list;
    clRect play;
};

class SavedPlacesTest : public WindowPlacesTest, public testing::WithParamInterface<SavedPlaces> { };

// Places kept on a larger screen and brought back on this smaller one.
TEST_P(SavedPlacesTest, ComeBackWhereThePlayerCanReachThem)
{
    const SavedPlaces& c = GetParam();
    gSettings.SetMainWindowFrame(c.list);
    gSettings.SetGameWindowFrame(c.play);
    Launch();
    Settle();
    ExpectReachable(gMainWindow.GetWindow(), "list");
    ExpectReachable(gPlayWindow.GetWindow(), "play window");
    // A place that fits is kept as it was.
    const QRect play(c.play.left, c.play.top, c.play.right - c.play.left, c.play.bottom - c.play.top);
    if (FreeArea().contains(play)) {
        EXPECT_EQ(gPlayWindow.GetWindow()->frameGeometry(), play);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, SavedPlacesTest,
    testing::Values(SavedPlaces { "from a 1600 x 1000 screen", clRect(400, 200, 1580, 980), clRect(500, 300, 1600, 1000) },
        SavedPlaces { "past the top left", clRect(-300, -200, 500, 400), clRect(-50, -20, 400, 300) },
        SavedPlaces { "inside", clRect(10, 20, 790, 590), clRect(30, 40, 770, 580) }));

// A message for a game whose window is not up yet (an autosave that does not read, told while
// the list is already gone) stands in the middle of the screen, whole.
TEST_F(WindowPlacesTest, AMessageWithNoWindowShownStandsInTheMiddleOfTheScreen)
{
    Launch();
    Settle();
    gMainWindow.Hide();
    gPlayWindow.Hide();
    const QRect shown = FrameOfMessage("The game you left unfinished last time could not be read.");
    ASSERT_FALSE(shown.isEmpty());
    const QRect free = AreaHolding(shown.topLeft());
    EXPECT_TRUE(free.contains(shown)) << Text(shown);
    EXPECT_LE((shown.center() - free.center()).manhattanLength(), 4) << Text(shown);
}

// A sheet is centred over its window; a window that reaches past the screen's edge does not take
// the sheet with it.
TEST_F(WindowPlacesTest, ASheetOverAWindowPastTheEdgeStaysOnTheScreen)
{
    Launch();
    Settle();
    QWidget* list = gMainWindow.GetWindow();
    const QRect free = FreeArea();
    list->move(free.right() - 200, free.top() + 40);
    Settle();
    const QRect shown = FrameOfMessage("A message over the list.");
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(free.contains(shown)) << Text(shown);
}

// The help window comes back where the player can reach it, also after being dragged away.
TEST_F(WindowPlacesTest, TheHelpWindowIsBroughtUpOnTheScreen)
{
    Launch();
    Settle();
    QWidget* list = gMainWindow.GetWindow();
    list->move(FreeArea().right() - 300, FreeArea().top());
    Settle();
    clHelpWindow::Open("index");
    QTextBrowser* help = clHelpWindow::Browser();
    ASSERT_NE(help, nullptr);
    ExpectReachable(help, "opened beside the list");
    help->move(-500, FreeArea().bottom() - 20);
    clHelpWindow::Open("index");
    ASSERT_EQ(clHelpWindow::Browser(), help);
    ExpectReachable(help, "opened again");
}

} // namespace
