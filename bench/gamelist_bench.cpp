// The game list over the 85 games the program ships and none, 500 or 10,000 layouts of the
// player's own, all with statistics:
// - a keystroke's work alone (the rows of every group filtered again and the outline arranged);
// - a keystroke in the search field to the frame that shows its rows: the real window offscreen,
//   the key sent to the search field, timed until the outline has drawn (goal: one 16 ms frame
//   with 10,000 layouts; none beside it);
// - the list built: the interface started (the layout index, the game table, the list) until the
//   outline's first frame, with none and with 10,000 layouts side by side (goal: at most 300 ms
//   more with them);
// and the drawn preview of a 288-tile layout (well under a frame).
// A case over its goal ends with an error, and so does the program.
#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "framework/clRecordSettings.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayoutFile.h"
#include "games/matching/clLayoutIndex.h"
#include "library/core/clApplication.h"
#include "platform/Folders.h"
#include "platform/Preferences.h"
#include "shell/GameMenu.h"
#include "shell/PlayField.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameList.h"
#include "shell/clGameListGroups.h"
#include "shell/clInterface.h"
#include "shell/clLayoutPreview.h"
#include "shell/clSettings.h"
#include "shell/clShellSetup.h"
#include "shell/clShellWindows.h"

#include <QApplication>
#include <QCborMap>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr double kFrameMs = 16.0;
constexpr double kAddedBuildMs = 300.0;

bool gGoalMissed = false;

// The error names the figure, which the report leaves out of a case that failed.
void MissGoal(benchmark::State& state, const char* goal, double measured)
{
    gGoalMissed = true;
    static std::string why;
    why = std::string(goal) + ": " + std::to_string(measured) + " ms";
    state.SkipWithError(why.c_str());
}

double ProcessCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A folder of exactly this many copies of a shipped layout, made once for the run.
QString LayoutFolder(int layouts)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& folder = folders[layouts];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        const QString source = platform::ResourcesFolder() + QStringLiteral("/layouts/harbour.layout");
        for (int i = 0; i < layouts; ++i)
            QFile::copy(source, QDir(folder->path()).filePath(QStringLiteral("bench%1.layout").arg(i)));
    }
    return folder->path();
}

// Every game of the table with statistics, written in one go: a key closed per game would
// write the whole store per game.
void StoreStatistics()
{
    platform::PreferencesDomain& store = platform::PreferencesDomain::Application();
    const QString players = QStringLiteral("Players");
    const QString player = QString::fromUtf8(gSettings.player);
    QCborMap all = store.CopyValue(players).toMap();
    QVariantMap games = all.value(player).toMap().toVariantMap();
    for (u32 i = 0; i < gGameCount; ++i) {
        QVariantMap group;
        group.insert(QStringLiteral("GamesPlayed"), i32(i % 40 + 1));
        group.insert(QStringLiteral("GamesWon"), i32(i % 7));
        group.insert(QStringLiteral("BestTime"), i32(600 + i));
        group.insert(QStringLiteral("AverageTime"), i32(900 + i));
        group.insert(QStringLiteral("LastTime"), i32(7e8 + 3600 * i));
        group.insert(QStringLiteral("ClimbScore"), i32(i * 10));
        group.insert(QStringLiteral("ClimbGames"), i32(i % 3));
        group.insert(QStringLiteral("ClimbTime"), i32(3000 + i));
        group.insert(QStringLiteral("Favorite"), i % 5 == 0);
        games.insert(QString::fromStdString(GameGroupName(gGameTable[i].name.GetText())), group);
    }
    all.insert(player, QCborMap::fromVariantMap(games));
    store.SetValue(players, all);
    store.Synchronize();
}

// Counts the frames the outline's viewport draws.
class PaintWatch : public QObject {
public:
    int frames = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++frames;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until the outline has drawn a frame more than `frames`; false after 5 s.
// A paint is done within the turn that delivers it, so the frame is drawn when this returns.
bool WaitForFrame(const PaintWatch& watch, int frames)
{
    QElapsedTimer waited;
    waited.start();
    while (watch.frames <= frames) {
        if (waited.elapsed() > 5000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Lets every frame and timer owed be done, so a measurement starts from a quiet window.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The real windows with the game list of a data folder's layouts, as a player starts it.
class RunningList {
public:
    explicit RunningList(QString layouts)
        : fLayouts(std::move(layouts))
    {
        fEngine = std::make_unique<TilvoraEngine>();
        fEngine->LoadResources();
        gEngine = fEngine.get();
        gMainWindow.Initialize(fEngine->window->Window());
        gPlayWindow.Initialize(fEngine->screen->Window());
        const QByteArray folder = fLayouts.toUtf8();
        InstallShellServices([folder](clGameServices& services) {
            services.buildLayoutIndex = [folder] { return BuildLayoutIndex(folder.constData()); };
            services.freeLayoutIndex = [] { FreeLayoutIndex(); };
        });
        fEngine->window->Window()->resize(1000, 700);
        fEngine->games->viewport()->installEventFilter(&fWatch);
    }
    ~RunningList()
    {
        if (fEngine->games)
            fEngine->games->viewport()->removeEventFilter(&fWatch);
        ClearGameFilter();
        gInterface.CloseGame(true);
        gInterface.Terminate();
        clGameList::DeleteRetiredLists();
        fEngine.reset();
        ReleaseShellQtObjects();
    }

    // The interface started and the list's first frame drawn.
    bool Start()
    {
        const int before = fWatch.frames;
        return gInterface.Initialize() && List() && WaitForFrame(fWatch, before);
    }
    clGameList* List() const { return dynamic_cast<clGameList*>(gCurrentGame); }
    QLineEdit* Search() const { return fEngine->filter; }
    const PaintWatch& Watch() const { return fWatch; }

private:
    QString fLayouts;
    std::unique_ptr<TilvoraEngine> fEngine;
    PaintWatch fWatch;
};

// The list with statistics for every game, read by a rebuild as a player's start reads them.
std::unique_ptr<RunningList> StartWithStatistics(benchmark::State& state, int layouts)
{
    auto running = std::make_unique<RunningList>(LayoutFolder(layouts));
    if (!running->Start()) {
        state.SkipWithError("the game list did not start");
        return nullptr;
    }
    StoreStatistics();
    running->List()->RefreshList();
    Settle();
    state.counters["games"] = double(gGameCount);
    return running;
}

void FilterKeystroke(benchmark::State& state)
{
    const auto running = StartWithStatistics(state, int(state.range(0)));
    if (!running)
        return;
    const char* texts[] = { "h", "ha", "har", "ha" };
    u32 n = 0;
    for (auto _ : state) {
        SetGameFilter(texts[n++ % 4]);
        running->List()->FilterChanged();
    }
}
BENCHMARK(FilterKeystroke)->Unit(benchmark::kMillisecond)->Arg(500)->Arg(10000);

// "bench" typed and taken back, with a digit on the way that leaves 1,111 of the layouts
// ("bench1", "bench10", ...) and changes what every group shows; every other step leaves
// all 10,000 of them, in every group that holds them.
struct Keystroke {
    Qt::Key key;
    const char* text;
};
constexpr Keystroke kKeystrokes[] = {
    { Qt::Key_B, "b" },
    { Qt::Key_E, "e" },
    { Qt::Key_N, "n" },
    { Qt::Key_C, "c" },
    { Qt::Key_H, "h" },
    { Qt::Key_1, "1" },
    { Qt::Key_Backspace, "" },
    { Qt::Key_5, "5" },
    { Qt::Key_Backspace, "" },
    { Qt::Key_Backspace, "" },
    { Qt::Key_Backspace, "" },
    { Qt::Key_Backspace, "" },
    { Qt::Key_Backspace, "" },
    { Qt::Key_Backspace, "" },
};

void KeystrokeToFrame(benchmark::State& state)
{
    const int layouts = int(state.range(0));
    const auto running = StartWithStatistics(state, layouts);
    if (!running)
        return;
    QLineEdit* search = running->Search();
    search->setFocus();
    u32 n = 0;
    double cpu = 0;
    std::vector<double> times;
    for (auto _ : state) {
        Settle();
        const Keystroke& stroke = kKeystrokes[n++ % std::size(kKeystrokes)];
        const int frames = running->Watch().frames;
        const double cpuBefore = ProcessCpuMs();
        QElapsedTimer shown;
        shown.start();
        const QString text = QString::fromLatin1(stroke.text);
        QKeyEvent press(QEvent::KeyPress, stroke.key, Qt::NoModifier, text);
        QApplication::sendEvent(search, &press);
        QKeyEvent release(QEvent::KeyRelease, stroke.key, Qt::NoModifier, text);
        QApplication::sendEvent(search, &release);
        if (!WaitForFrame(running->Watch(), frames)) {
            state.SkipWithError("the keystroke drew no frame");
            return;
        }
        const double ms = double(shown.nsecsElapsed()) / 1e6;
        cpu += ProcessCpuMs() - cpuBefore;
        times.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    if (times.empty())
        return;
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["longest_ms"] = times.back();
    state.counters["cpu_ms"] = cpu / double(times.size());
    state.counters["layouts"] = layouts;
    if (layouts >= 10000 && mean > kFrameMs)
        MissGoal(state, "a keystroke is drawn later than one 16 ms frame", mean);
}
BENCHMARK(KeystrokeToFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(70)->Arg(0)->Arg(10000);

// Milliseconds from the interface's start to the list's first frame; negative when it failed.
double BuildToFirstFrame(int layouts)
{
    const QString folder = LayoutFolder(layouts);
    RunningList running(folder);
    QElapsedTimer built;
    built.start();
    return running.Start() ? double(built.nsecsElapsed()) / 1e6 : -1;
}

void ListBuilt(benchmark::State& state)
{
    const int layouts = int(state.range(0));
    // The player has statistics for every game, as the keystroke cases have.
    if (!StartWithStatistics(state, layouts))
        return;
    double none = 0;
    double many = 0;
    for (auto _ : state) {
        const double bare = BuildToFirstFrame(0);
        const double full = BuildToFirstFrame(layouts);
        if (bare < 0 || full < 0) {
            state.SkipWithError("the game list did not start");
            return;
        }
        none += bare;
        many += full;
        state.SetIterationTime(full / 1e3);
    }
    const double count = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["none_ms"] = none / count;
    state.counters["layouts_ms"] = many / count;
    state.counters["added_ms"] = (many - none) / count;
    if ((many - none) / count > kAddedBuildMs)
        MissGoal(state, "the layouts add more than 300 ms to the list's start", (many - none) / count);
}
BENCHMARK(ListBuilt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Arg(10000);

void PreviewOf288Tiles(benchmark::State& state)
{
    QTemporaryDir folder;
    std::vector<clLayoutPosition> positions;
    for (int level = 0; level < 4; ++level) {
        for (int row = 0; row < 8 - level; ++row) {
            for (int column = 0; column < 12 - level && positions.size() < 288; ++column)
                positions.push_back({ 2.0 * column + level, 2.0 * row + level, double(level) });
        }
    }
    while (positions.size() < 288)
        positions.push_back({ double(positions.size() % 12) * 2, 20, 0 });
    const QByteArray path = folder.filePath(QStringLiteral("big.layout")).toUtf8();
    if (!WriteLayoutFile(path.constData(), "Big", 0, positions)) {
        state.SkipWithError("no layout file");
        return;
    }
    QImage blank(44, 56, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    auto preview = clLayoutPreview::Initialize(nullptr, { 40, 52, 4, 4, blank });
    QImage picture(388, 212, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkGreen);
    preview->SetPicture(picture);
    for (auto _ : state) {
        preview->ShowLayout(path.constData());
        benchmark::DoNotOptimize(preview->Render());
    }
    state.counters["tiles"] = double(preview->TileFrames().size());
}
BENCHMARK(PreviewOf288Tiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QApplication app(argc, argv);
    gSettings.SetNameAsker([](char* name, u32 length) {
        std::strncpy(name, "Bench", length - 1);
        return true;
    });
    if (!gApplication.Startup(argv[0]))
        return 1;
    SetLayoutCatalogue(LayoutIndexCatalogue());
    InstallGameFactories();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gGoalMissed ? 1 : 0;
}
