// The hub over a launched shell: input routing, auto-scroll, closing and quitting, launches and
// files from outside, deferred closes, the bars' visibility.
#include "ShellFixture.h"

#include "dialogs/clMessageBox.h"
#include "framework/clDisplay.h"
#include "dialogs/clStuckDialog.h"
#include "framework/clSavedGame.h"
#include "library/ui/clStatusBar.h"
#include "library/ui/clTreeView.h"
#include "platform/MainMenu.h"
#include "shell/GameMenu.h"
#include "shell/PlayField.h"

#include <QApplication>
#include <QScrollBar>
#include <QAbstractEventDispatcher>
#include <QMenu>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeView>
#include <QHeaderView>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace shelltest;

namespace {

using Log_t = std::vector<std::string>;

// The log without the refreshes and updates that showing and resizing the play window bring.
Log_t Calls()
{
    Log_t calls;
    for (const std::string& entry : Log()) {
        if (entry != "Refresh" && entry != "WindowDidUpdate")
            calls.push_back(entry);
    }
    return calls;
}

struct InputCase {
    const char* what;
    std::function<void()> send;
    bool paused;
    bool listCurrent;
    unsigned modifiers;
    Log_t expected;
};

TEST_F(ShellTest, InputReachesTheGameByTheRoutingRules)
{
    const signed char undoKey = static_cast<signed char>(0xEF);
    const InputCase cases[] = {
        { "click", [] { gInterface.MouseDown(5.7, 6.2); }, false, false, 0, { "MouseDown 5,6" } },
        { "click left of the field", [] { gInterface.MouseDown(-1, 6); }, false, false, 0, {} },
        { "click just above", [] { gInterface.MouseDown(5, -0.5); }, false, false, 0, {} },
        { "Meta-click", [] { gInterface.MouseDown(5, 6); }, false, false, Qt::MetaModifier, { "RightMouseDown 5,6" } },
        { "Ctrl-click is a click", [] { gInterface.MouseDown(5, 6); }, false, false, Qt::ControlModifier,
            { "MouseDown 5,6" } },
        { "click while paused", [] { gInterface.MouseDown(5, 6); }, true, false, 0, {} },
        { "release outside", [] { gInterface.MouseUp(-3, 4); }, false, false, 0, { "MouseUp -3,4" } },
        { "right click outside", [] { gInterface.RightMouseDown(-1, 1); }, false, false, 0, {} },
        { "drag", [] { gInterface.MouseDragged(7, 8); }, false, false, 0, { "MouseDragged 7,8" } },
        { "move while paused", [] { gInterface.MouseMoved(7, 8); }, true, false, 0, {} },
        { "middle button", [] { gInterface.OtherMouseDown(); }, false, false, 0, { "Undo" } },
        { "Esc", [] { gInterface.KeyDown(27); }, false, false, 0, { "Pause" } },
        { "Esc while paused resumes", [] { gInterface.KeyDown(27); }, true, false, 0, { "Pause" } },
        { "Esc on the list", [] { gInterface.KeyDown(27); }, false, true, 0, {} },
        { "Backspace", [] { gInterface.KeyDown(8); }, false, false, 0, { "Undo" } },
        { "Delete", [] { gInterface.KeyDown(127); }, false, false, 0, { "Undo" } },
        { "arrow", [undoKey] { gInterface.KeyDown(undoKey); }, false, false, 0, { "Undo" } },
        { "letter", [] { gInterface.KeyDown('h'); }, false, false, 0, { "KeyDown 104" } },
        { "letter while paused", [] { gInterface.KeyDown('h'); }, true, false, 0, {} },
    };
    for (const InputCase& c : cases) {
        RecordingGame* game = MakeCurrent(c.listCurrent);
        game->paused = c.paused;
        fModifiers = c.modifiers;
        c.send();
        EXPECT_EQ(Log(), c.expected) << c.what;
    }
    delete gCurrentGame;
    gCurrentGame = nullptr;
    gInterface.MouseDown(1, 1);
    gInterface.KeyDown(27);
    gInterface.OtherMouseDown();
}

TEST(PlayFieldKeys, KeysWithoutTextSendTheFunctionKeyByte)
{
    const struct {
        int key;
        const char* text;
        int byte;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    } cases[] = {
        { Qt::Key_Left, "", 0xEF }, { Qt::Key_Down, "", 0xEF }, { Qt::Key_Home, "", 0xEF },
        { Qt::Key_PageDown, "", 0xEF }, { Qt::Key_F5, "", 0xEF }, { Qt::Key_A, "a", 'a' },
        { Qt::Key_Backspace, "\b", 8 }, { Qt::Key_Escape, "\x1b", 27 }, { Qt::Key_Shift, "", 0 },
        { Qt::Key_Dead_Acute, "", 0 },
        // Ctrl is the command key: Ctrl+H is a menu's Find Match left unclaimed, never Backspace.
        { Qt::Key_H, "\b", 0, Qt::ControlModifier }, { Qt::Key_Left, "", 0, Qt::ControlModifier },
        { Qt::Key_Return, "\r", 13, Qt::KeypadModifier },
    };
    for (const auto& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(static_cast<unsigned char>(PlayField::KeyByte(event)), c.byte) << c.key;
    }
}

TEST_F(ShellTest, TheLaunchShowsTheListAfterTheSplashAndTheHelpCenter)
{
    double shownAt = 0;
    platform::PushModalResponder([&](QWidget* window) {
        shownAt = fNow;
        Log().push_back("Help Center");
        window->findChild<QAbstractButton*>(QStringLiteral("play"))->click();
    });
    const double start = fNow;
    fEngine->ApplicationDidFinishLaunching();
    // The interface took no time on this clock: the splash waited its whole 2.0 s first.
    EXPECT_DOUBLE_EQ(shownAt - start, clSplashScreen::kMinimumSeconds);
    EXPECT_EQ(Log(), (Log_t { "sleep", "Help Center" }));
    ASSERT_NE(gCurrentGame, nullptr);
    EXPECT_TRUE(gCurrentGame->IsGameList());
    EXPECT_TRUE(gSettings.gameListCurrent);
    EXPECT_TRUE(gMainWindow.GetWindow()->isVisible());
    EXPECT_FALSE(gPlayWindow.GetWindow()->isVisible());
    EXPECT_EQ(platform::MainMenu(), fEngine->listMenu.data());
    EXPECT_NE(gInterface.PlayStatusBar(), nullptr);
}

TEST_F(ShellTest, TheListsInfoLineLiesInsideTheContentOnceTheBarsAreAttached)
{
    Launch();
    Settle();
    QWidget* content = fEngine->info->parentWidget();
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(gMainWindow.GetWindow()->isVisible());
    // The toolbar took its height from the content after the window was first sized.
    const QRect info = fEngine->info->geometry();
    EXPECT_GE(info.top(), 0);
    EXPECT_EQ(info.bottom(), content->rect().bottom()) << info.y() << " in " << content->height();
    EXPECT_LT(info.left(), content->width());
    EXPECT_TRUE(fEngine->text->isVisibleTo(gMainWindow.GetWindow()));
}

TEST_F(ShellTest, AFirstStartOpensTheListWideEnoughForItsColumns)
{
    Launch();
    Settle();
    QWidget* window = gMainWindow.GetWindow();
    QTreeView* outline = fEngine->games;
    const QRect free = window->screen()->availableGeometry();
    // Every column shows beside the preview, or the window takes the whole width it may.
    if (outline->viewport()->width() < outline->header()->length()) {
        EXPECT_GE(window->width(), std::max(window->minimumWidth(), free.width() - 16));
    }
    EXPECT_TRUE(free.contains(window->geometry()) || window->width() == window->minimumWidth());
}

TEST_F(ShellTest, TheSplashStandsTwoSecondsFromItsShowing)
{
    const struct {
        double startup;
        double slept;
    } cases[] = { { 0.3, 1.7 }, { 3.0, 0.0 }, { 2.0, 0.0 } };
    for (const auto& c : cases) {
        double slept = 0;
        clSplashScreen::SetClock({ [this] { return fNow; }, [&](double s) { slept += s; fNow += s; }, [](int) { } });
        clSplashScreen splash;
        fNow += 5; // the time before the window shows does not count
        splash.Show();
        EXPECT_TRUE(splash.GetWindow() && splash.GetWindow()->isVisible());
        fNow += c.startup;
        splash.Close();
        EXPECT_NEAR(slept, c.slept, 1e-9) << c.startup;
        EXPECT_FALSE(splash.GetWindow() && splash.GetWindow()->isVisible());
    }
    // Before a fatal start-up alert the splash goes at once.
    clSplashScreen::SetClock({ [this] { return fNow; }, [this](double s) { fNow += s; }, [](int) { } });
    clSplashScreen splash;
    splash.Show();
    QPointer<QWidget> shown = splash.GetWindow();
    ASSERT_NE(shown, nullptr);
    CloseSplashScreen();
    EXPECT_TRUE(!shown || !shown->isVisible());
    splash.Close();
}

// Ctrl+Q while the splash stands is kept for its end: the program then quits without the Help
// Center. Other keys and clicks meanwhile reach nothing, since nothing behind the splash is ready.
TEST_F(ShellTest, CtrlQDuringTheSplashQuitsOnceTheSplashEnds)
{
    int keysReached = 0;
    struct Counter : QObject {
        int& count;
        explicit Counter(int& count)
            : count(count)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::KeyPress;
            return false;
        }
    } counter(keysReached);
    // The keys come while the splash waits out its time, the list already up behind it.
    clSplashScreen::SetClock({ [this] { return fNow; },
        [this, &counter](double seconds) {
            fNow += seconds;
            QWidget* list = gMainWindow.GetWindow();
            list->installEventFilter(&counter);
            QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(list, &letter);
            QKeyEvent quit(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"));
            QCoreApplication::sendEvent(list, &quit);
            list->removeEventFilter(&counter);
        },
        [](int) { } });
    platform::PushModalResponder([](QWidget* window) {
        Log().push_back("Help Center");
        window->close();
    });
    fEngine->ApplicationDidFinishLaunching();
    Settle();
    EXPECT_EQ(keysReached, 0);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "Help Center"), 0);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "loop exit"), 1);
    EXPECT_EQ(gCurrentGame, nullptr);
}

namespace {

// The play window at 640 x 480 with a field of this many times the scroll view's size, scrolled
// to the fraction of its range given.
void ShowField(double times, double scrolled, i32* w, i32* h)
{
    gPlayWindow.GetWindow()->resize(640, 480);
    gPlayWindow.Show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    platform::RunFor(20);
    ASSERT_TRUE(gInterface.ScrollContentSize(w, h));
    gDisplay.SetFieldSize(u32(*w * times), u32(*h * times));
    QCoreApplication::processEvents();
    // The scroll bars of a larger field take their room from the content.
    ASSERT_TRUE(gInterface.ScrollContentSize(w, h));
    QGraphicsView* view = gEngine->screen->View();
    ASSERT_NE(view, nullptr);
    for (QScrollBar* bar : { view->horizontalScrollBar(), view->verticalScrollBar() })
        bar->setValue(bar->minimum() + int((bar->maximum() - bar->minimum()) * scrolled));
}

// Wake-ups of the event loop over this long with nothing else going on.
int WakeupsOver(int milliseconds)
{
    int wakeups = 0;
    const QMetaObject::Connection counting = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++wakeups; });
    platform::RunFor(milliseconds);
    QObject::disconnect(counting);
    return wakeups;
}

} // namespace

TEST_F(ShellTest, AutoScrollStartsInsideTheEdgeBandsWhereTheFieldCanMove)
{
    gSettings.autoScroll = false;
    Launch();
    gInterface.AutoScroll(1, 1);
    EXPECT_FALSE(gInterface.ScrollTimerRunning());
    gSettings.autoScroll = true;
    i32 w = 0;
    i32 h = 0;
    ShowField(3, 0.5, &w, &h);
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    const struct {
        double x, y;
        i32 dx, dy;
    } cases[] = {
        { 200, 200, 0, 0 },
        { 32.0, 200, 0, 0 },
        { 31.9, 200, -4, 0 },
        { w - 32.0, 200, 0, 0 },
        { w - 31.9, 200, 4, 0 },
        { 200, 31.9, 0, -4 },
        { 200, 32.0, 0, 0 },
        { 200, h - 31.9, 0, 4 },
        { 10, h - 10.0, -4, 4 },
        { -5, 200, 0, 0 },
    };
    for (const auto& c : cases) {
        gInterface.AutoScroll(c.x, c.y);
        EXPECT_EQ(gInterface.ScrollStep(), clPoint(c.dx, c.dy)) << c.x << "," << c.y;
        EXPECT_EQ(gInterface.ScrollTimerRunning(), c.dx != 0 || c.dy != 0) << c.x << "," << c.y;
    }

    // A band towards an edge the field is already at, or of a field that fits, starts nothing.
    const struct {
        const char* what;
        double times, scrolled, x, y;
        bool runs;
    } edges[] = {
        { "left at the left edge", 3, 0, 10, 200, false },
        { "right at the left edge", 3, 0, w - 10.0, 200, true },
        { "bottom right at the far corner", 3, 1, w - 10.0, h - 10.0, false },
        { "top left at the far corner", 3, 1, 10, 10, true },
        { "a corner of a field that fits", 1, 0, w - 10.0, h - 10.0, false },
    };
    for (const auto& e : edges) {
        ShowField(e.times, e.scrolled, &w, &h);
        gInterface.AutoScroll(e.x, e.y);
        EXPECT_EQ(gInterface.ScrollTimerRunning(), e.runs) << e.what;
        gInterface.PointerLeftField();
    }
}

TEST_F(ShellTest, TheScrollTimerRunsOnlyWhileItMovesTheField)
{
    Launch();
    i32 w = 0;
    i32 h = 0;
    ShowField(3, 0.5, &w, &h);
    // Crossing the band and coming back in: the timer stops, and the band starts it again.
    gInterface.AutoScroll(10, 200);
    Settle(30);
    EXPECT_TRUE(gInterface.ScrollTimerRunning());
    gInterface.AutoScroll(200, 200);
    EXPECT_FALSE(gInterface.ScrollTimerRunning());
    Settle(30);
    EXPECT_FALSE(gInterface.ScrollTimerRunning());
    gInterface.AutoScroll(200, 10);
    EXPECT_TRUE(gInterface.ScrollTimerRunning());

    // Leaving the field through the band (to the toolbar's Close): nothing is due any more.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(fEngine->screen->Clip(), &leave);
    EXPECT_FALSE(gInterface.ScrollTimerRunning());
    EXPECT_EQ(gInterface.ScrollStep(), clPoint(0, 0));
    gInterface.AutoScroll(200, 10);
    EXPECT_TRUE(gInterface.ScrollTimerRunning());

    // Started with nothing to scroll, it stops at its first tick.
    gInterface.AutoScroll(200, 200);
    gInterface.StartScrollTimer();
    EXPECT_TRUE(gInterface.ScrollTimerRunning());
    EXPECT_TRUE(platform::WaitUntil([] { return !gInterface.ScrollTimerRunning(); }, 5, 2000));

    // The pointer resting in a band scrolls the field to its edge, and the timer stops there.
    QScrollBar* horizontal = gEngine->screen->View()->horizontalScrollBar();
    horizontal->setValue(horizontal->maximum() - 40);
    const int before = horizontal->value();
    gInterface.AutoScroll(w - 10.0, 200);
    ASSERT_TRUE(gInterface.ScrollTimerRunning());
    EXPECT_TRUE(platform::WaitUntil([] { return !gInterface.ScrollTimerRunning(); }, 5, 2000));
    EXPECT_GT(horizontal->value(), before);
    EXPECT_FALSE(gDisplay.CanScrollBy(4, 0)) << "at the edge";

    // A game closed by a key while the pointer rests in a band: the list ticks no scroll.
    MakeCurrent();
    gInterface.AutoScroll(200, 10);
    ASSERT_TRUE(gInterface.ScrollTimerRunning());
    EXPECT_FALSE(gInterface.CloseGame(false));
    EXPECT_FALSE(gInterface.ScrollTimerRunning());
    EXPECT_EQ(gInterface.ScrollStep(), clPoint(0, 0));
}

// A pointer parked in an edge band with nothing to scroll (a field that fits, one already at
// that edge) costs no more wake-ups than one parked in the middle of the field.
TEST_F(ShellTest, APointerRestingInAnEdgeBandWakesTheProgramNoMoreThanInTheMiddle)
{
    Launch();
    const struct {
        const char* what;
        double times, scrolled, x, y;
    } cases[] = {
        { "the left band of a field that fits", 1, 0, 10, 200 },
        { "the bottom right corner of a field that fits", 1, 0, -10, -10 },
        { "the left band of a field at its left edge", 3, 0, 10, 200 },
        { "the bottom band of a field at its bottom", 3, 1, 200, -10 },
    };
    gSettings.autoScroll = true;
    // Past what the start leaves to do (the list's first drawing, deferred calls).
    platform::RunFor(500);
    for (const auto& c : cases) {
        i32 w = 0;
        i32 h = 0;
        ShowField(c.times, c.scrolled, &w, &h);
        gInterface.AutoScroll(w / 2.0, h / 2.0);
        const int middle = WakeupsOver(300);
        gInterface.AutoScroll(c.x < 0 ? w + c.x : c.x, c.y < 0 ? h + c.y : c.y);
        EXPECT_NE(gInterface.ScrollStep(), clPoint(0, 0)) << c.what;
        const int band = WakeupsOver(300);
        EXPECT_LE(band, middle * 3 / 2 + 2) << c.what << ": " << band << " wake-ups, " << middle << " in the middle";
        gInterface.PointerLeftField();
    }
}

TEST_F(ShellTest, AClickOnTheTopRowOfTheFieldIsRowZero)
{
    Launch();
    MakeCurrent();
    gPlayWindow.GetWindow()->resize(640, 480);
    gPlayWindow.Show();
    Settle();
    QWidget* clip = fEngine->screen->Clip();
    ASSERT_NE(clip, nullptr);
    Log().clear();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 0), clip->mapToGlobal(QPointF(12, 0)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(clip, &press);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "MouseDown 12,0");
    Settle();
    // One update after the burst of events.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "WindowDidUpdate"), 1);

    // Keys pressed in the window: an arrow undoes, a letter goes to the game, a lone Shift nowhere.
    Log().clear();
    for (const auto& [key, text] : { std::pair { Qt::Key_Left, "" }, { Qt::Key_H, "h" }, { Qt::Key_Shift, "" } }) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(gPlayWindow.GetWindow(), &event);
    }
    EXPECT_EQ(Calls(), (Log_t { "Undo", "KeyDown 104" }));

    // The close box returns to the list once the event is over.
    Log().clear();
    QCloseEvent close;
    QCoreApplication::sendEvent(gPlayWindow.GetWindow(), &close);
    EXPECT_TRUE(Calls().empty());
    Settle();
    EXPECT_EQ(Calls(), (Log_t { "Terminate", "deleted" }));
    EXPECT_TRUE(gCurrentGame->IsGameList());
    EXPECT_FALSE(gPlayWindow.GetWindow()->isVisible());
}

TEST_F(ShellTest, ClosingTheGameReturnsToTheListAndQuittingTearsDown)
{
    Launch();
    MakeCurrent();
    gPlayWindow.Show();
    EXPECT_FALSE(gInterface.CloseGame(false));
    EXPECT_EQ(Calls(), (Log_t { "Terminate", "deleted" }));
    ASSERT_NE(gCurrentGame, nullptr);
    EXPECT_TRUE(gCurrentGame->IsGameList());
    EXPECT_FALSE(gPlayWindow.GetWindow()->isVisible());
    EXPECT_TRUE(gMainWindow.GetWindow()->isVisible());

    // During the editor's test play nothing closes; the editor is asked for again.
    RecordingGame* test = MakeCurrent();
    gSettings.editorTestPlay = true;
    EXPECT_FALSE(gInterface.CloseGame(true));
    EXPECT_STREQ(gInterface.LaunchName(), "Layout Editor");
    EXPECT_EQ(gCurrentGame, test);
    EXPECT_TRUE(Log().empty());
    gSettings.editorTestPlay = false;

    // Quitting: frames saved, bars and game gone, the list window let go.
    gSettings.SetMainWindowFrame(clRect());
    EXPECT_TRUE(gInterface.CloseGame(true));
    EXPECT_EQ(Log(), (Log_t { "Terminate", "deleted" }));
    EXPECT_EQ(gCurrentGame, nullptr);
    EXPECT_EQ(gInterface.PlayStatusBar(), nullptr);
    EXPECT_EQ(gMainWindow.GetWindow(), nullptr);
    clRect saved;
    EXPECT_TRUE(gSettings.GetMainWindowFrame(&saved));
}

TEST_F(ShellTest, EveryWayOutClosesTheGameFirstAndTheEditorTestCancels)
{
    Launch();
    MakeCurrent();
    gSettings.editorTestPlay = true;
    fEngine->PerformAction(QStringLiteral("Quit:"), nullptr);
    Settle();
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "loop exit"), 0);
    EXPECT_NE(gCurrentGame, nullptr);
    gSettings.editorTestPlay = false;

    // The list window's close box quits like Quit.
    Log().clear();
    QCloseEvent close;
    QCoreApplication::sendEvent(gMainWindow.GetWindow(), &close);
    Settle();
    EXPECT_EQ(Log(), (Log_t { "Terminate", "deleted", "loop exit" }));
    EXPECT_EQ(gCurrentGame, nullptr);
}

TEST_F(ShellTest, AHiddenGameToolbarStaysHiddenAfterARestart)
{
    Launch();
    ASSERT_TRUE(gInterface.gameToolBar.IsVisible());
    gInterface.gameToolBar.Hide();
    fEngine->PerformAction(QStringLiteral("Quit:"), nullptr);
    Settle();
    EXPECT_FALSE(gSettings.gameToolbar);
    EXPECT_TRUE(gSettings.toolbar);
    gMainWindow.Initialize(fEngine->window->Window());
    gInterface.RestoreWindows();
    EXPECT_FALSE(gInterface.gameToolBar.IsVisible());
    EXPECT_TRUE(gInterface.mainToolBar.IsVisible());
    gSettings.gameToolbar = true;
}

// Makes a saved game of that name.
QString SavedGame(const QTemporaryDir& dir, const char* file, const char* name)
{
    clMoveList moves;
    const QString path = dir.filePath(QString::fromLatin1(file));
    EXPECT_TRUE(WriteSavedGame(path.toUtf8().constData(), { .name = name }, moves));
    return path;
}

// A factory that records which built-in game it was asked for.
template <u32 kind> clGame* StartRecorded(u32 variant)
{
    for (const clGameDef* def = gGameDefs; def->name; ++def) {
        if (def->kind == kind && def->variant == variant)
            Log().push_back(std::string("start ") + def->name);
    }
    return new RecordingGame;
}

TEST_F(ShellTest, FilesGivenAtStartArriveInOrderAfterTheLaunchOnceEach)
{
    QTemporaryDir dir;
    const QString a = SavedGame(dir, "a.vozk", "Sea Towers");
    const QString b = SavedGame(dir, "b.vozk", "Easy Pyramid");
    SetGameFactories({ { kKindFreeCell, 7, StartRecorded<kKindFreeCell>, "clFreeCell::Initialize" },
        { kKindPyramid, 4, StartRecorded<kKindPyramid>, "clPyramid::Initialize" } });
    fEngine->OpenFiles({ a, b });
    Settle();
    EXPECT_TRUE(Log().empty());
    Launch();
    Settle(50);
    Log_t seen;
    for (const std::string& entry : Log()) {
        if (entry.rfind("start", 0) == 0 || entry.rfind("OpenFile", 0) == 0 || entry == "Help Center")
            seen.push_back(entry);
    }
    EXPECT_EQ(seen,
        (Log_t { "Help Center", "start Sea Towers", "OpenFile " + a.toStdString(), "start Easy Pyramid",
            "OpenFile " + b.toStdString() }));
}

// Undo waits for its animations, or asks a question, while a close is posted.
class BusyGame : public RecordingGame {
public:
    explicit BusyGame(bool dialog)
        : fDialog(dialog)
    {
    }
    void Undo() override
    {
        gInterface.CloseGameWindow();
        if (fDialog) {
            QWidget question;
            platform::PushModalResponder([](QWidget* window) {
                platform::RunFor(20);
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
                platform::StopModalSession(window, 0);
            });
            platform::ModalSession(&question).Run();
        } else {
            platform::RunFor(20);
        }
        // Still this game's own state.
        fSteps.push_back(1);
        Log().push_back("Undo done");
    }

private:
    bool fDialog;
    std::vector<int> fSteps;
};

TEST_F(ShellTest, ACloseDuringAWaitOrADialogRunsAfterTheOperation)
{
    Launch();
    for (const bool dialog : { false, true }) {
        delete gCurrentGame;
        gCurrentGame = new BusyGame(dialog);
        gSettings.gameListCurrent = false;
        gPlayWindow.Show();
        Log().clear();
        fEngine->PerformAction(QStringLiteral("Undo:"), nullptr);
        Settle();
        EXPECT_EQ(Calls(), (Log_t { "Undo done", "Terminate", "deleted" })) << dialog;
        ASSERT_NE(gCurrentGame, nullptr);
        EXPECT_TRUE(gCurrentGame->IsGameList());
    }
}

TEST_F(ShellTest, StatusPanesWriteToThePlayWindowsBar)
{
    Launch();
    gInterface.AddStatusPane("Game 0000000");
    gInterface.AddClockPane();
    gInterface.SetFirstPaneText("Game 17");
    gInterface.SetPaneText(5, "nowhere");
    gInterface.SetClockText(" 01:02.3");
    gInterface.SetStatusText("Pairs left: 3");
    clStatusBar* bar = gInterface.PlayStatusBar();
    ASSERT_EQ(bar->GetPaneCount(), 1u);
    EXPECT_EQ(bar->GetPane(0)->GetView()->property("text").toString(), QStringLiteral("Game 17"));
    EXPECT_EQ(fEngine->hint->text(), QStringLiteral("Pairs left: 3"));
    EXPECT_EQ(fEngine->text->text(), QStringLiteral("Pairs left: 3"));
    gInterface.ClearStatusPanes();
    EXPECT_EQ(bar->GetPaneCount(), 0u);
}

} // namespace

namespace {

TEST_F(ShellTest, ATileSetFromOutsideIsInstalledWhateverTheCaseOfItsExtension)
{
    Launch();
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("Bright.TILES"));
    QFile real(platform::ResourcesFolder() + "/tilesets/contrast.tiles");
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray set = real.readAll();
    {
        // Bytes that trail the set are not the set's: they stay outside.
        QFile out(outside);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(set);
        out.write(QByteArray(1 << 20, 'x'));
    }
    const u32 before = gSettings.GetTileSetCount();
    gSettings.climbMode = true;
    gInterface.OpenFile(outside);
    // A tile set is no game: climb mode stays and nothing launches.
    EXPECT_TRUE(gSettings.climbMode);
    EXPECT_EQ(gSettings.GetTileSetCount(), before + 1);
    EXPECT_TRUE(QString::fromUtf8(gSettings.GetTilesFile()).endsWith(QStringLiteral("/Bright.tiles")));
    QFile installed(QString::fromUtf8(gSettings.GetTilesFile()));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), set);
    // A saved game from outside forgets an earlier launch name; refused, it changes nothing, climb
    // mode included, and one that opens is played outside climb mode.
    gInterface.RequestLaunch("Sea Towers", "/nowhere.vozk");
    gInterface.OpenFile(dir.filePath(QStringLiteral("missing.vozk")));
    EXPECT_TRUE(gSettings.climbMode);
    EXPECT_STREQ(gInterface.LaunchName(), "");
    gInterface.OpenFile(SavedGame(dir, "towers.vozk", "Sea Towers"));
    EXPECT_FALSE(gSettings.climbMode);
}

} // namespace

namespace {

// A file that does not read as a tile set is refused with a message, and the installed set of its
// name stays as it was, still chosen.
TEST_F(ShellTest, ABrokenTileSetFromOutsideIsRefusedAndTheInstalledOneKept)
{
    Launch();
    std::vector<std::string> messages;
    clInterfaceHooks hooks = gInterface.Hooks();
    hooks.showMessage = [&](const char* text, QWidget*) { messages.push_back(text); };
    gInterface.SetHooks(hooks);
    QTemporaryDir good;
    QTemporaryDir bad;
    const QString real = platform::ResourcesFolder() + "/tilesets/contrast.tiles";
    ASSERT_TRUE(QFile::copy(real, good.filePath(QStringLiteral("Bright.tiles"))));
    gInterface.OpenFile(good.filePath(QStringLiteral("Bright.tiles")));
    ASSERT_TRUE(messages.empty()) << messages.front();
    const std::string installed = gSettings.GetTilesFile();
    ASSERT_TRUE(QString::fromStdString(installed).endsWith(QStringLiteral("/Bright.tiles")));
    const u32 count = gSettings.GetTileSetCount();
    QFile original(real);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();

    const QString file = bad.filePath(QStringLiteral("Bright.tiles"));
    const std::pair<const char*, std::function<void()>> cases[] = {
        { "empty", [&] { QFile(file).open(QIODevice::WriteOnly); } },
        { "garbage",
            [&] {
                QFile out(file);
                out.open(QIODevice::WriteOnly);
                out.write(QByteArray(4096, 'x'));
            } },
        { "cut in half",
            [&] {
                QFile out(file);
                out.open(QIODevice::WriteOnly);
                out.write(bytes.left(bytes.size() / 2));
            } },
        { "a folder", [&] { QDir().mkpath(file); } },
        { "a FIFO", [&] { ::mkfifo(file.toUtf8().constData(), 0600); } },
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        QDir(file).removeRecursively();
        QFile::remove(file);
        make();
        messages.clear();
        gInterface.OpenFile(file);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("cannot be read as a tile set"), std::string::npos) << messages[0];
        EXPECT_EQ(gSettings.GetTilesFile(), installed);
        EXPECT_EQ(gSettings.GetTileSetCount(), count);
        QFile kept(QString::fromStdString(installed));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes) << "the installed set is untouched";
    }
}

TEST_F(ShellTest, AFailedStartStillEndsTheLaunchWithoutAWindow)
{
    InstallShellServices([](clGameServices& services) { services.buildLayoutIndex = [] { return false; }; });
    Launch();
    ASSERT_EQ(Log().size(), 3u);
    EXPECT_EQ(Log()[0], "alert Unable to load layout (*.layout) files.\n");
    EXPECT_EQ(Log()[2], "Help Center");
    EXPECT_EQ(gCurrentGame, nullptr);
    EXPECT_EQ(gInterface.PlayStatusBar(), nullptr);
    EXPECT_FALSE(gMainWindow.GetWindow()->isVisible());
    // The menus go on working and reach nobody.
    EXPECT_TRUE(fEngine->PerformAction(QStringLiteral("Undo:"), nullptr));
}

} // namespace

namespace {

// The outline of the list still answers to the list.
bool ListViewAttached(const TilvoraEngine& engine)
{
    const KWBTreeView* tree = engine.games ? engine.games->findChild<KWBTreeView*>() : nullptr;
    return tree && tree->outline() != nullptr;
}

class RefusedFileTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.showMessage = [this](const char* text, QWidget*) { messages.push_back(text); };
        gInterface.SetHooks(hooks);
        SetGameFactories({ { kKindFreeCell, 7, StartRecorded<kKindFreeCell>, "clFreeCell::Initialize" } });
    }
    QString Write(const char* name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir dir;
    Log_t messages;
};

// A refused file leaves the game in play (or the list with its outline) as it was and says why,
// once; the list never opens the same file again and again.
TEST_F(RefusedFileTest, ARefusedFileLeavesEverythingAsItWasAndSaysWhy)
{
    Launch();
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.vozk"));
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("x.vozk")));
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        { Write("empty.vozk", {}), "not a saved game that can be read" },
        { Write("short.vozk", QByteArray(50, 'x')), "not a saved game that can be read" },
        { Write("zeros.vozk", QByteArray(100, '\0')), "does not name its game" },
        { dir.filePath(QStringLiteral("x.vozk")), "It is a folder, not a file." },
        { fifo, "It is a FIFO, not a file." },
        { QStringLiteral("/dev/zero"), "not a file" },
        { dir.filePath(QStringLiteral("moved.vozk")), "cannot be found" },
        { SavedGame(dir, "other.vozk", "No Such Game"), "\u201cNo Such Game\u201d, a game this program does not have" },
        { SavedGame(dir, "bytes.vozk", "Bad \xff\xfe Name"), "\u201cBad \ufffd\ufffd Name\u201d" },
    };
    for (const bool fromList : { false, true }) {
        for (const auto& c : cases) {
            clGame* before = gCurrentGame;
            if (!fromList) {
                before = MakeCurrent();
                gPlayWindow.Show();
            }
            ASSERT_TRUE(!fromList || ListViewAttached(*fEngine));
            Log().clear();
            messages.clear();
            gInterface.OpenFile(c.path);
            Settle();
            EXPECT_EQ(gCurrentGame, before) << c.path.toStdString();
            EXPECT_EQ(Calls(), Log_t {}) << c.path.toStdString();
            ASSERT_EQ(messages.size(), 1u) << c.path.toStdString();
            EXPECT_NE(messages[0].find(QFileInfo(c.path).fileName().toStdString()), std::string::npos)
                << messages[0];
            EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
            EXPECT_TRUE(!fromList || ListViewAttached(*fEngine)) << c.path.toStdString();
            EXPECT_EQ(gPlayWindow.GetWindow()->isVisible(), !fromList) << c.path.toStdString();
        }
        // Back to the real list for the second round.
        ASSERT_TRUE(gInterface.InitGameList());
    }

    // A sound file still launches its game from the list.
    Log().clear();
    messages.clear();
    gInterface.OpenFile(SavedGame(dir, "good.vozk", "Sea Towers"));
    Settle();
    EXPECT_NE(std::find(Log().begin(), Log().end(), "start Sea Towers"), Log().end());
    EXPECT_TRUE(messages.empty());
}

// A file of the game in play goes to that game, which judges its moves without being replaced.
TEST_F(RefusedFileTest, AFileOfTheGameInPlayOpensInThatGame)
{
    Launch();
    RecordingGame* game = MakeCurrent();
    gSettings.SetCurrentGame("Sea Towers");
    const QString file = SavedGame(dir, "mine.vozk", "sea towers");
    gInterface.OpenFile(file);
    Settle();
    EXPECT_EQ(gCurrentGame, game);
    EXPECT_EQ(Calls(), Log_t { "OpenFile " + file.toStdString() });
    EXPECT_TRUE(messages.empty());
}

// Second starts in a burst (a script, a desktop handing one file over again and again): each file
// opens once, in the order it first came, however often it came during the burst.
TEST_F(RefusedFileTest, FilesHandedOverInABurstOpenOnceEach)
{
    Launch();
    MakeCurrent();
    gSettings.SetCurrentGame("Sea Towers");
    const QString mine = SavedGame(dir, "mine.vozk", "sea towers");
    const QString other = SavedGame(dir, "other.vozk", "sea towers");
    // The loop runs between the hand-overs, and the burst stays well within the gathering.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2 || clock.elapsed() < TilvoraEngine::kGatherMilliseconds / 2; ++i) {
        fEngine->OpenHandedOverFiles(i % 2 ? QStringList { other, mine } : QStringList { mine });
        Settle(5);
    }
    Settle(TilvoraEngine::kGatherMilliseconds + 100);
    EXPECT_EQ(Calls(), (Log_t { "OpenFile " + mine.toStdString(), "OpenFile " + other.toStdString() }));
    EXPECT_TRUE(messages.empty());
}

// A second start while a sheet of the play window or a message over the list waits for its
// answer: the program comes forward with that window still on top and keeping the keyboard; the
// file opens once the window is answered, only once however often it came meanwhile, and the
// keyboard then goes back to the window below.
TEST_F(RefusedFileTest, AFileHandedOverWhileASheetIsUpWaitsForItsAnswer)
{
    Launch();
    const QString file = SavedGame(dir, "mine.vozk", "sea towers");
    for (const bool onPlayWindow : { true, false }) {
        SCOPED_TRACE(onPlayWindow ? "stuck sheet on the play window" : "message over the list");
        MakeCurrent(!onPlayWindow);
        gSettings.SetCurrentGame(onPlayWindow ? "Sea Towers" : "Game List");
        QWidget* below = onPlayWindow ? gPlayWindow.GetWindow() : gMainWindow.GetWindow();
        ASSERT_NE(below, nullptr);
        if (onPlayWindow)
            gPlayWindow.Show();
        below->activateWindow();
        Settle();
        bool keptTheKeyboard = false;
        Log_t callsMeanwhile;
        platform::PushModalResponder([&](QWidget* window) {
            for (int i = 0; i < 3; ++i)
                fEngine->OpenHandedOverFiles({ file });
            Settle(TilvoraEngine::kGatherMilliseconds + 100);
            fEngine->OpenHandedOverFiles({ file });
            Settle(TilvoraEngine::kGatherMilliseconds + 100);
            keptTheKeyboard = QApplication::activeWindow() == window;
            callsMeanwhile = Calls();
            auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(onPlayWindow ? "undo" : "done"));
            ASSERT_NE(button, nullptr);
            button->click();
        });
        if (onPlayWindow) {
            clStuckDialog sheet;
            ASSERT_TRUE(sheet.Run(&gPlayWindow));
            EXPECT_EQ(sheet.choice, clGameChoices::kUndo) << "the game acts on the answer";
        } else {
            clMessageBox::Show("A message.", below);
        }
        Settle(TilvoraEngine::kGatherMilliseconds + 100);
        EXPECT_TRUE(keptTheKeyboard);
        EXPECT_EQ(QApplication::activeWindow(), below) << "the keyboard is back with the window below";
        if (onPlayWindow) {
            EXPECT_TRUE(callsMeanwhile.empty()) << callsMeanwhile.front();
            EXPECT_EQ(Calls(), (Log_t { "OpenFile " + file.toStdString() }));
        }
        gPlayWindow.Hide();
    }
}

TEST_F(RefusedFileTest, ManyRefusedFilesAtOnceAreToldInOneMessage)
{
    Launch();
    RecordingGame* game = MakeCurrent();
    gPlayWindow.Show();
    QStringList paths;
    for (const char* name : { "a.vozk", "b.vozk", "c.vozk" })
        paths << Write(name, QByteArray(10, 'x'));
    paths << SavedGame(dir, "d.vozk", "No Such Game");
    fEngine->OpenFiles(paths);
    Settle(50);
    EXPECT_EQ(gCurrentGame, game);
    ASSERT_EQ(messages.size(), 1u);
    for (const char* name : { "\u201ca.vozk\u201d", "\u201cb.vozk\u201d", "\u201cc.vozk\u201d", "\u201cd.vozk\u201d" })
        EXPECT_NE(messages[0].find(name), std::string::npos) << messages[0];
}

} // namespace
