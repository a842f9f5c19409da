// "A move and its frames": a game in the real program, offscreen, its play field 1600 x 1000 as
// a player's window shows it, with the player's default settings (animations on). The program
// starts as it does for a player (the shell, the game list, the game started from the list on
// deal 1); a move is timed from the call that makes it to the end of the last frame its
// animations draw: the CPU of every thread of the process (Qt's raster helpers too) less the
// idle share of the same wall time, the frames drawn, the wait for the first of them and the
// longest gap between two, beside the longest gap of a bare timer in the same run (the machine's
// floor). The idle cost (the game open, untouched) is measured first.
//
// A family's bench uses it with MoveFrames::Main in place of BENCHMARK_MAIN and a case such as
//   BENCHMARK_CAPTURE(MoveAndItsFrames, Klondike, "klondike")
// whose body is MoveFrames::Run(state, key, move, undo).
#pragma once

#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayoutIndex.h"
#include "library/core/clApplication.h"
#include "library/core/clFolder.h"
#include "library/core/clPrefKey.h"
#include "platform/AlertPresenter.h"
#include "platform/Animation.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"
#include "platform/RunLoop.h"
#include "shell/PlayField.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameFactory.h"
#include "shell/clGameList.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellSetup.h"
#include "shell/clShellWindows.h"
#include "shell/clSplashScreen.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QEvent>
#include <QGraphicsView>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace MoveFrames {

constexpr int kFieldWidth = 1600;
constexpr int kFieldHeight = 1000;

// Milliseconds of CPU of every thread of this process.
inline double ProcessCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times every frame the play field's view draws: its end on the wall clock and the process CPU
// there. Frames are drawn by the field's scene, straight into the window or through a repaint
// of the view: the scene reports each.
class FrameClock {
public:
    explicit FrameClock(QWidget* viewport)
    {
        fWall.start();
        auto* view = viewport ? qobject_cast<QGraphicsView*>(viewport->parentWidget()) : nullptr;
        fScene = view ? dynamic_cast<platform::LayerScene*>(view->scene()) : nullptr;
        if (fScene)
            fScene->WatchDrawing([this](const QRegion&) { Drawn(); });
    }
    ~FrameClock()
    {
        if (fScene)
            fScene->WatchDrawing(nullptr);
    }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    double Now() const { return double(fWall.nsecsElapsed()) / 1e6; }

    void Reset()
    {
        frames = 0;
        firstEnd = -1;
        lastEnd = -1;
        longestGap = 0;
        cpuAtLastEnd = ProcessCpuMs();
    }

    int frames = 0;
    double firstEnd = -1;
    double lastEnd = -1;
    double longestGap = 0;
    double cpuAtLastEnd = 0;
    // Called after each frame (the wait for stillness restarts its quiet period).
    std::function<void()> onFrame;

private:
    void Drawn()
    {
        const double end = Now();
        if (lastEnd >= 0)
            longestGap = std::max(longestGap, end - lastEnd);
        if (firstEnd < 0)
            firstEnd = end;
        lastEnd = end;
        cpuAtLastEnd = ProcessCpuMs();
        ++frames;
        if (onFrame)
            onFrame();
    }

    QPointer<platform::LayerScene> fScene;
    QElapsedTimer fWall;
};

// The machine's own floor under the longest gap: a bare grid of 16 ms ticks from the kernel (as
// the frame clock's), read on this thread by the event loop with nothing drawn. A wake-up the
// kernel makes late shows here as it shows between two frames.
class BareGrid {
public:
    BareGrid()
    {
        fDescriptor = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        fWall.start();
    }
    ~BareGrid()
    {
        if (fDescriptor >= 0)
            ::close(fDescriptor);
    }
    BareGrid(const BareGrid&) = delete;
    BareGrid& operator=(const BareGrid&) = delete;

    // This many ticks; the gaps between them join the longest so far.
    void Run(int ticks)
    {
        if (fDescriptor < 0 || ticks <= 0)
            return;
        QEventLoop loop;
        QSocketNotifier notifier(fDescriptor, QSocketNotifier::Read);
        double last = -1;
        int left = ticks;
        QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
            std::uint64_t expirations = 0;
            if (::read(fDescriptor, &expirations, sizeof expirations) <= 0)
                return;
            const double now = double(fWall.nsecsElapsed()) / 1e6;
            if (last >= 0)
                longestGap = std::max(longestGap, now - last);
            last = now;
            if (--left == 0)
                loop.quit();
        });
        itimerspec grid {};
        grid.it_interval.tv_nsec = 16 * 1000000L;
        grid.it_value = grid.it_interval;
        ::timerfd_settime(fDescriptor, 0, &grid, nullptr);
        loop.exec();
        const itimerspec disarmed {};
        ::timerfd_settime(fDescriptor, 0, &disarmed, nullptr);
    }

    double longestGap = 0;

private:
    int fDescriptor = -1;
    QElapsedTimer fWall;
};

// Each time the event loop wakes up from a wait.
class WakeCounter {
public:
    WakeCounter()
    {
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            fConnection = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] { ++wakeups; });
    }
    ~WakeCounter() { QObject::disconnect(fConnection); }
    int wakeups = 0;

private:
    QMetaObject::Connection fConnection;
};

// Paint events of every widget of the program (the status bar's, the toolbars', the field's).
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

class SilentAlerts : public platform::AlertPresenter {
public:
    bool Present(const platform::Alert&) override { return true; }
};

inline void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

inline void Settle(int milliseconds = 30)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    platform::RunFor(milliseconds);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline void CloseModals()
{
    platform::ClearModalResponders();
    for (int i = 0; i < 16; ++i)
        platform::PushModalResponder([](QWidget* window) { window->hide(); });
}

inline QGraphicsView* FieldView()
{
    PlayField* field = gEngine ? gEngine->screen : nullptr;
    return field ? field->View() : nullptr;
}

// The play window takes the size that gives the field's viewport this size; with settle off
// only the first resize is made, as a player's drag makes it, and the frames follow.
inline void SizePlayField(int width = kFieldWidth, int height = kFieldHeight, bool settle = true)
{
    QWidget* window = gPlayWindow.GetWindow();
    QGraphicsView* view = FieldView();
    if (!window || !view)
        return;
    window->setWindowState(Qt::WindowNoState);
    for (int round = 0; round < 4; ++round) {
        const QSize now = view->viewport()->size();
        const QSize want(width, height);
        if (now == want)
            return;
        window->resize(window->size() + want - now);
        if (!settle)
            return;
        Settle();
    }
}

// The program started once for the process, as a player starts it, the Help Center closed.
class Program {
public:
    static Program& Get()
    {
        static Program* program = new Program;
        return *program;
    }

    bool Started() const { return fStarted; }

    // The game of this name or key from the list on deal 1; false when it does not start.
    bool Launch(const char* name)
    {
        if (!fStarted)
            return false;
        if (gCurrentGame && !gCurrentGame->IsGameList()) {
            gInterface.CloseGame(false);
            Settle();
        }
        clGame* list = gCurrentGame;
        if (!list || !list->IsGameList())
            return false;
        clPrefKey prefs;
        if (gSettings.CreateGameKey(&prefs, name)) {
            prefs.SetUInt("Deal", 1);
            prefs.SetUInt("Game", 1);
            prefs.Close();
        }
        CloseModals();
        const bool started = list->LaunchGame(name);
        Settle();
        clGameList::DeleteRetiredLists();
        if (!started || !gCurrentGame || gCurrentGame->IsGameList())
            return false;
        if (QWidget* window = gPlayWindow.GetWindow())
            window->show();
        SizePlayField();
        // Past the half second after which the program hands back the memory that the start-up
        // or the game closed before freed: that is the opening's work, not the open game's.
        Settle(600);
        return FieldView() != nullptr;
    }

private:
    Program()
    {
        clSplashScreen::SetClock({ [] { return 0.0; }, [](double) { }, [](int) { } });
        clInterfaceHooks hooks;
        hooks.showMessage = [](const char*, QWidget*) { };
        hooks.ask = [](const char*, QWidget*) { return false; };
        hooks.openUrl = [](const QString&) { return true; };
        gInterface.SetHooks(std::move(hooks));
        if (!fEngine.LoadResources())
            return;
        gEngine = &fEngine;
        SetLayoutCatalogue(LayoutIndexCatalogue());
        InstallGameFactories();
        InstallShellServices([](clGameServices& services) {
            services.buildLayoutIndex = [] { return BuildLayoutIndex(); };
            services.freeLayoutIndex = [] { FreeLayoutIndex(); };
        });
        CloseModals();
        fEngine.ApplicationDidFinishLaunching();
        platform::ClearModalResponders();
        Settle();
        clGameList::DeleteRetiredLists();
        gSettings.autoSave = false;
        gSettings.climbMode = false;
        fStarted = gCurrentGame && gCurrentGame->IsGameList();
    }

    TilvoraEngine fEngine;
    bool fStarted = false;
};

// Runs the event loop, as the program's own loop runs between a player's inputs, until no layer
// animates and no frame has come for 60 ms (at most 3 s). One loop with two timers: waiting in
// short steps would add wake-ups and nested waits of its own to what is measured. The quiet
// period is timed from the frame that ends the animations, and the timer is left alone by the
// frames between: a restart in every frame was the bench's own work, counted in the move.
inline void RunUntilStill(FrameClock& frames)
{
    constexpr double kQuietMs = 60;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer quiet;
    quiet.setSingleShot(true);
    const double begun = frames.Now();
    QObject::connect(&quiet, &QTimer::timeout, [&] {
        // A frame may have come since the timer was armed (a move that follows the last).
        const double left = kQuietMs - (frames.Now() - std::max(begun, frames.lastEnd));
        if (platform::AnimationsRunning())
            quiet.start(int(kQuietMs));
        else if (left >= 1)
            quiet.start(int(left));
        else
            loop.quit();
    });
    // While the frames run, the timer waits longer than a move lasts: it is only the backstop for
    // animations that end without a frame of their own.
    constexpr int kBackstopMs = 500;
    bool framing = false;
    frames.onFrame = [&] {
        const bool running = platform::AnimationsRunning();
        if (running && !framing)
            quiet.start(kBackstopMs);
        else if (!running)
            quiet.start(int(kQuietMs));
        framing = running;
    };
    limit.start(3000);
    quiet.start(int(kQuietMs));
    loop.exec();
    frames.onFrame = nullptr;
}

// The event loop for this long, as in RunUntilStill.
inline void RunIdle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Measure {
    double cpu = 0;
    double frames = 0;
    double firstFrame = 0;
    double longestGap = 0;
    int count = 0;

    void Add(FrameClock& clock, double startWall, double startCpu, double idleRate)
    {
        const double end = clock.lastEnd >= 0 ? clock.lastEnd : clock.Now();
        const double endCpu = clock.lastEnd >= 0 ? clock.cpuAtLastEnd : ProcessCpuMs();
        cpu += std::max(0.0, endCpu - startCpu - idleRate * (end - startWall));
        frames += clock.frames;
        firstFrame = std::max(firstFrame, clock.firstEnd >= 0 ? clock.firstEnd - startWall : 0);
        longestGap = std::max(longestGap, clock.longestGap);
        ++count;
    }

    void Report(benchmark::State& state, const std::string& name) const
    {
        if (count == 0)
            return;
        state.counters[name + "_cpu_ms"] = cpu / count;
        state.counters[name + "_frames"] = frames / count;
        state.counters[name + "_first_frame_ms"] = firstFrame;
        state.counters[name + "_longest_gap_ms"] = longestGap;
    }
};

// One step a bench times: false when the game could not make it (the case then fails).
struct Step {
    std::string name;
    std::function<bool()> action;
};

// The game open and untouched for two seconds (or as long as asked): CPU per second of wall
// time, frames, wake-ups of the event loop and widget paints per second.
inline double MeasureIdle(benchmark::State& state, FrameClock& frames, int milliseconds = 2000)
{
    WakeCounter wakes;
    PaintCounter paints;
    frames.Reset();
    const double startWall = frames.Now();
    const double startCpu = ProcessCpuMs();
    RunIdle(milliseconds);
    const double seconds = (frames.Now() - startWall) / 1000;
    const double rate = (ProcessCpuMs() - startCpu) / (frames.Now() - startWall);
    state.counters["idle_cpu_ms_per_s"] = rate * 1000;
    state.counters["idle_frames_per_s"] = frames.frames / seconds;
    state.counters["idle_wakeups_per_s"] = wakes.wakeups / seconds;
    state.counters["idle_widget_paints_per_s"] = paints.paints / seconds;
    return rate;
}

// With MOVEFRAMES_SHOTS naming a folder, the field as the screen shows it (what the frames
// drew into the window, not a fresh render) is saved there after the deal and after each step
// of the first iteration: <game>-<n>-<step>.png, for a pixel comparison of two builds.
inline void Shot(const char* game, int index, const std::string& step)
{
    const QString folder = qEnvironmentVariable("MOVEFRAMES_SHOTS");
    QGraphicsView* view = FieldView();
    if (folder.isEmpty() || !view || !view->window()->windowHandle())
        return;
    QWidget* window = view->window();
    const QPoint at = view->viewport()->mapTo(window, QPoint(0, 0));
    const QPixmap shot = window->windowHandle()->screen()->grabWindow(
        window->winId(), at.x(), at.y(), view->viewport()->width(), view->viewport()->height());
    QString name = QString::fromUtf8(game).remove(QLatin1Char(' '));
    shot.save(QDir(folder).filePath(QStringLiteral("%1-%2-%3.png").arg(name).arg(index).arg(QString::fromStdString(step))));
}

// The window resized from 1600 x 1000 to 3840 x 2160 and back, each size as a player's drag
// first makes it, with its frame.
inline std::vector<Step> ResizeSteps()
{
    return {
        { "to_3840", [] { SizePlayField(3840, 2160, false); return true; } },
        { "to_1600", [] { SizePlayField(kFieldWidth, kFieldHeight, false); return true; } },
    };
}

// Starts the game and times each step per iteration, in order (a move, then its undo, so that
// every iteration starts from the same position).
inline void Run(benchmark::State& state, const char* game, const std::vector<Step>& steps)
{
    Program& program = Program::Get();
    if (!program.Started() || !program.Launch(game)) {
        state.SkipWithError((std::string("cannot start ") + game).c_str());
        return;
    }
    // Find Match draws from std::rand, which the shell seeds from the clock: fixed once the game
    // is up, every run times (and shoots) the same pairs.
    std::srand(1);
    QGraphicsView* view = FieldView();
    FrameClock frames(view->viewport());
    RunUntilStill(frames);
    Shot(game, 0, "deal");
    const double idleRate = MeasureIdle(state, frames);
    std::vector<Measure> measures(steps.size());
    BareGrid floor;
    bool first = true;
    for (auto _ : state) {
        int framesDrawn = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            frames.Reset();
            const double startWall = frames.Now();
            const double startCpu = ProcessCpuMs();
            if (!steps[i].action()) {
                state.SkipWithError((steps[i].name + " could not be made").c_str());
                return;
            }
            RunUntilStill(frames);
            measures[i].Add(frames, startWall, startCpu, idleRate);
            framesDrawn += frames.frames;
            if (first)
                Shot(game, int(i) + 1, steps[i].name);
        }
        first = false;
        // As many bare ticks as the iteration drew frames, close to them in time.
        state.PauseTiming();
        floor.Run(framesDrawn);
        state.ResumeTiming();
    }
    for (size_t i = 0; i < steps.size(); ++i)
        measures[i].Report(state, steps[i].name);
    state.counters["floor_longest_gap_ms"] = floor.longestGap;
}

// The console's report, noting whether a case ended with an error (one over its goal among them).
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            failed = failed || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
    bool failed = false;
};

// The bench's main: a private home for the player, the offscreen screen, the program's
// resources folder. It ends with status 1 when a case ended with an error.
inline int Main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/tilvora-bench-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    QDir().mkpath(home.path() + QStringLiteral("/home"));
    ::setenv("HOME", (root + "/home").constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQt);
    QApplication app(argc, argv);
    gSettings.SetNameAsker([](char* name, u32 length) {
        std::strncpy(name, "Bench", length - 1);
        return true;
    });
    if (!gApplication.Startup(argv[0]))
        return 1;
    clFolder resources;
    resources.Initialize(platform::ResourcesFolder().toUtf8().constData());
    SilentAlerts alerts;
    const platform::ScopedAlertPresenter alertScope(alerts);
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (gCurrentGame && gEngine) {
        platform::ClearModalResponders();
        gInterface.CloseGame(true);
        gInterface.Terminate();
    }
    std::fflush(stdout);
    // The shell's statics go with the process.
    std::_Exit(reporter.failed ? 1 : 0);
}

} // namespace MoveFrames
