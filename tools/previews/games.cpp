// Draws each game's picture for the game list's launch button: every entry of the game table
// whose kind has a factory row is started as the list starts it, on deal 1 with fresh
// settings, and its play field is scaled into 388 x 212 as games/<key>.png. The matching
// games keep the drawn layout over games/tilematching.png and get none.
//   tilvora_gamepreviews <resources folder>           every game, each in a process of its own
//   tilvora_gamepreviews --game <key> <resources folder>   that one game, in this process
// The program runs with the staged resources beside it (../share/tilvora) and writes into the
// folder given. A game that does not start, crashes or hangs keeps the fallback picture: a line
// says so and the run still succeeds. A process per game also keeps each picture free of what
// the games before it left behind.
#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayoutIndex.h"
#include "library/core/clFolder.h"
#include "library/core/clPrefKey.h"
#include "platform/AlertPresenter.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMainWindow>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 388;
constexpr int kHeight = 212;
// The field is laid out at four times the picture's size, where every board fits at a tile size
// of its own, and scaled down, so that the tiles come out smooth.
constexpr int kFieldWidth = 4 * kWidth;
constexpr int kFieldHeight = 4 * kHeight;
// Modal windows a start may open (a message, a question): each is closed unanswered.
constexpr int kModalAnswers = 8;
// A game's process that runs longer than this is stopped; the game keeps the fallback.
constexpr int kGameSeconds = 120;
constexpr int kMaxProcesses = 8;
// Exit status of a game's process that did not draw (the reason is printed).
constexpr int kNotDrawn = 3;

struct Entry {
    std::string name;
    std::string key;
    u32 kind;
};

// Prints what would have been shown; nothing waits for a player.
class PrintedAlerts : public platform::AlertPresenter {
public:
    bool Present(const platform::Alert& alert) override
    {
        std::fprintf(stderr, "tilvora_gamepreviews: alert: %s %s\n", qPrintable(alert.message),
            qPrintable(alert.informative));
        return true;
    }
};

// Qt's own chatter about the headless screen and the missing audio device is not ours to report.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Each modal window to come is hidden, which every caller takes as a cancel; the first one
// without a word when it is expected.
void CloseModals(bool firstExpected = false)
{
    platform::ClearModalResponders();
    if (firstExpected)
        platform::PushModalResponder([](QWidget* window) { window->hide(); });
    for (int i = 0; i < kModalAnswers; ++i) {
        platform::PushModalResponder([](QWidget* window) {
            std::fprintf(stderr, "tilvora_gamepreviews: closed \"%s\"\n", qPrintable(window->windowTitle()));
            window->hide();
        });
    }
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    platform::RunFor(30);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Fresh settings for the players to come: no animation, no autosave to resume, no sounds.
void QuietSettings()
{
    std::snprintf(gSettings.player, sizeof gSettings.player, "%s", "Preview");
    gSettings.autoSave = false;
    gSettings.climbMode = false;
    gSettings.animation = false;
    gSettings.dealAnimation = false;
    gSettings.sounds = false;
    gSettings.editorTestPlay = false;
}

// The deal the game plays next time it starts: solitaire games read "Deal", the others "Game".
void PresetDealOne(const std::string& name)
{
    clPrefKey prefs;
    if (!gSettings.CreateGameKey(&prefs, name.c_str()))
        return;
    prefs.SetUInt("Deal", 1);
    prefs.SetUInt("Game", 1);
    prefs.Close();
}

std::vector<Entry> GamesWithFactories()
{
    std::vector<Entry> entries;
    for (const clGameInfo& info : gGameTable) {
        const char* name = info.name.GetText();
        const char* key = info.key.GetText();
        if (info.IsMatching() || !name || !key || !FindGameFactory(info.kind))
            continue;
        entries.push_back({ name, key, info.kind });
    }
    return entries;
}

// The play window grows until the field's viewport has the size the pictures are drawn from.
void SizePlayField()
{
    QWidget* window = gPlayWindow.GetWindow();
    PlayField* field = gEngine ? gEngine->screen : nullptr;
    if (!window || !field || !field->View())
        return;
    window->setWindowState(Qt::WindowNoState);
    for (int round = 0; round < 3; ++round) {
        const QSize now = field->View()->viewport()->size();
        const QSize want(kFieldWidth, kFieldHeight);
        if (now == want)
            return;
        window->resize(window->size() + want - now);
        Settle();
    }
}

// The whole field, also where it runs past the window, scaled to fit and centred; the bands a
// field of another shape leaves take the colour of its nearest corner.
QImage FieldPicture()
{
    PlayField* field = gEngine ? gEngine->screen : nullptr;
    QGraphicsScene* scene = field && field->View() ? field->View()->scene() : nullptr;
    if (!scene)
        return {};
    const QRectF area = scene->sceneRect();
    if (area.isEmpty())
        return {};
    QImage shot(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    {
        QPainter painter(&shot);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    }
    const QImage scaled = shot.scaled(kWidth, kHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
    picture.fill(scaled.pixelColor(0, scaled.height() - 1));
    QPainter painter(&picture);
    painter.drawImage((kWidth - scaled.width()) / 2, (kHeight - scaled.height()) / 2, scaled);
    return picture;
}

// Starts the entry from the list; false (with the reason printed) when it does not start.
bool StartFromList(const Entry& entry)
{
    clGame* list = gCurrentGame;
    if (!list || !list->IsGameList()) {
        std::fprintf(stderr, "tilvora_gamepreviews: %s: the game list is not up\n", entry.key.c_str());
        return false;
    }
    PresetDealOne(entry.name);
    CloseModals();
    const bool started = list->LaunchGame(entry.key.c_str());
    Settle();
    clGameList::DeleteRetiredLists();
    if (!started || !gCurrentGame || gCurrentGame->IsGameList()) {
        std::fprintf(stderr, "tilvora_gamepreviews: %s does not start; it keeps the fallback picture\n",
            entry.key.c_str());
        return false;
    }
    if (entry.kind != kKindEditor && gSettings.gameNumber != 1) {
        std::fprintf(stderr, "tilvora_gamepreviews: %s started deal %u, not 1; it keeps the fallback picture\n",
            entry.key.c_str(), unsigned(gSettings.gameNumber));
        return false;
    }
    return true;
}

bool DrawEntry(const Entry& entry, const QDir& out)
{
    bool written = false;
    if (StartFromList(entry)) {
        SizePlayField();
        const QImage picture = FieldPicture();
        const QString path = out.filePath(QStringLiteral("games/%1.png").arg(QString::fromStdString(entry.key)));
        written = !picture.isNull() && picture.save(path, "PNG");
        if (!written)
            std::fprintf(stderr, "tilvora_gamepreviews: cannot write %s\n", qPrintable(path));
    }
    // Back to the list, as closing the play window does.
    if (gCurrentGame && !gCurrentGame->IsGameList())
        gInterface.CloseGame(false);
    Settle();
    platform::ClearModalResponders();
    return written;
}

// The program's start-up without its dialogs, the Help Center closed at once.
bool Launch(TilvoraEngine& engine)
{
    if (!engine.LoadResources())
        return false;
    gEngine = &engine;
    SetLayoutCatalogue(LayoutIndexCatalogue());
    InstallGameFactories();
    InstallShellServices([](clGameServices& services) {
        services.buildLayoutIndex = [] { return BuildLayoutIndex(); };
        services.freeLayoutIndex = [] { FreeLayoutIndex(); };
    });
    // The splash screen's pause is for a player's eyes.
    clSplashScreen::SetClock({ [] { return 0.0; }, [](double) { }, [](int) { } });
    clInterfaceHooks hooks;
    hooks.showMessage = [](const char* text, QWidget*) {
        std::fprintf(stderr, "tilvora_gamepreviews: message: %s\n", text ? text : "");
    };
    hooks.ask = [](const char*, QWidget*) { return false; };
    hooks.openUrl = [](const QString&) { return true; };
    gInterface.SetHooks(std::move(hooks));
    CloseModals(true); // the Help Center
    engine.ApplicationDidFinishLaunching();
    platform::ClearModalResponders();
    Settle();
    clGameList::DeleteRetiredLists();
    QuietSettings();
    return gCurrentGame && gCurrentGame->IsGameList();
}

void ShutDown()
{
    platform::ClearModalResponders();
    gInterface.CloseGame(true);
    gInterface.Terminate();
    gInterface.SetHooks({});
    clSplashScreen::SetClock({});
    SetGameFactories({});
    clGameList::DeleteRetiredLists();
    gEngine = nullptr;
}

// One game in this process: the program started in a home of its own, the game started from
// the list and its field drawn.
int DrawOneGame(int argc, char** argv, const std::string& key, const QDir& out)
{
    // The builder's players, autosaves and settings are never read or touched.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/tilvora-previews-XXXXXX"));
    if (!home.isValid())
        return 1;
    const QByteArray root = home.path().toUtf8();
    QDir().mkpath(home.path() + QStringLiteral("/home"));
    ::setenv("HOME", (root + "/home").constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    // Never on the builder's screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQt);
    QApplication app(argc, argv);
    clFolder resources;
    if (!resources.Initialize(platform::ResourcesFolder().toUtf8().constData())) {
        std::fprintf(stderr, "tilvora_gamepreviews: no resources folder at %s\n", qPrintable(platform::ResourcesFolder()));
        return 1;
    }
    PrintedAlerts alerts;
    const platform::ScopedAlertPresenter alertScope(alerts);
    bool drawn = false;
    {
        TilvoraEngine engine;
        if (Launch(engine)) {
            SizePlayField();
            const std::vector<Entry> entries = GamesWithFactories();
            const auto entry = std::find_if(
                entries.begin(), entries.end(), [&key](const Entry& e) { return e.key == key; });
            if (entry != entries.end())
                drawn = DrawEntry(*entry, out);
            else
                std::fprintf(stderr, "tilvora_gamepreviews: no game with a factory row is keyed %s\n", key.c_str());
        } else {
            std::fprintf(stderr, "tilvora_gamepreviews: %s: the program does not start\n", key.c_str());
        }
        ShutDown();
    }
    ReleaseShellQtObjects();
    return drawn ? 0 : kNotDrawn;
}

// Prints why a game's process drew nothing, when it did not say so itself.
void ReportEnd(const std::string& key, QProcess& game, bool timedOut)
{
    if (timedOut)
        std::fprintf(stderr, "tilvora_gamepreviews: %s did not finish in %d s; it keeps the fallback picture\n",
            key.c_str(), kGameSeconds);
    else if (game.exitStatus() != QProcess::NormalExit)
        std::fprintf(stderr, "tilvora_gamepreviews: %s crashed; it keeps the fallback picture\n", key.c_str());
    else if (game.exitCode() != 0 && game.exitCode() != kNotDrawn)
        std::fprintf(stderr, "tilvora_gamepreviews: %s ended with status %d; it keeps the fallback picture\n",
            key.c_str(), game.exitCode());
}

struct Running {
    std::string key;
    std::unique_ptr<QProcess> process;
    QElapsedTimer clock;
};

// Every game with a factory row, a few processes at a time; the count of pictures drawn.
int DrawEveryGame(const QString& self, const QString& folder)
{
    SetGameFactories(GameFactoryTable());
    BuildGameTable();
    std::deque<std::string> waiting;
    for (const Entry& entry : GamesWithFactories())
        waiting.push_back(entry.key);
    SetGameFactories({});
    const int lanes = std::max(1, std::min(kMaxProcesses, QThread::idealThreadCount()));
    std::vector<Running> running;
    int drawn = 0;
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && int(running.size()) < lanes) {
            Running game { waiting.front(), std::make_unique<QProcess>(), {} };
            waiting.pop_front();
            game.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            game.process->setStandardOutputFile(QProcess::nullDevice());
            game.process->start(self, { QStringLiteral("--game"), QString::fromStdString(game.key), folder });
            game.clock.start();
            running.push_back(std::move(game));
        }
        for (auto it = running.begin(); it != running.end();) {
            const bool finished = it->process->waitForFinished(20) || it->process->state() == QProcess::NotRunning;
            const bool timedOut = !finished && it->clock.elapsed() > kGameSeconds * 1000;
            if (!finished && !timedOut) {
                ++it;
                continue;
            }
            if (timedOut) {
                it->process->kill();
                it->process->waitForFinished(5000);
            }
            ReportEnd(it->key, *it->process, timedOut);
            if (!timedOut && it->process->exitStatus() == QProcess::NormalExit && it->process->exitCode() == 0)
                ++drawn;
            it = running.erase(it);
        }
    }
    return drawn;
}

} // namespace


int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--game") == 0)
        return DrawOneGame(argc, argv, argv[2], QDir(QString::fromLocal8Bit(argv[3])).absolutePath());
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilvora_gamepreviews [--game <key>] <resources folder>\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    if (!out.mkpath(QStringLiteral("games")))
        return 1;
    const int drawn = DrawEveryGame(QCoreApplication::applicationFilePath(), out.absolutePath());
    std::printf("tilvora_gamepreviews: %d pictures\n", drawn);
    return 0;
}
