#include "shell/clShellRun.h"

#include "platform/AlertPresenter.h"
#include "platform/SystemLog.h"
#include "shell/GameMenu.h"
#include "shell/TilvoraEngine.h"
#include "shell/clRunHooks.h"
#include "shell/clSecondStart.h"
#include "shell/clSettings.h"
#include "shell/clShellSetup.h"
#include "shell/clShellWindows.h"
#include "shell/clTopOfLoop.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace {

struct RunState {
    std::unique_ptr<clSecondStart> secondStart;
    QStringList files;
    std::function<void(clGameServices&)> extra;
};

RunState& State()
{
    static RunState state;
    return state;
}

// Files named on the command line, made absolute before the working folder changes; after "--"
// a name that begins with a dash is a file too.
QStringList StartupFiles()
{
    QStringList files;
    const QStringList arguments = QCoreApplication::arguments();
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (options && arguments[i] == QLatin1String("--"))
            options = false;
        else if (!arguments[i].isEmpty() && !(options && arguments[i].startsWith(QLatin1Char('-'))))
            files << QFileInfo(arguments[i]).absoluteFilePath();
    }
    return files;
}

// A second start whose files the running program did not take says so, and ends.
int TellNotHandedOver(const QString& refusal, const QString& detail)
{
    // Already on standard error; a message window too where there is a display a player sees.
    const QString platform = QGuiApplication::platformName();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && platform != QLatin1String("offscreen")
        && platform != QLatin1String("minimal"))
        platform::ShowAlert({ platform::AlertStyle::Warning, QStringLiteral("Tilvora"), refusal, detail });
    return 1;
}

// Every window of the start before the list (the alerts of its settings, the first player's name)
// comes after the socket is open: a second start meanwhile is heard, and its files wait for the list.
void ListenBeforeTheStartsWindows()
{
    gSettings.SetNameAsker([ask = gSettings.GetNameAsker()](char* name, u32 length) {
        if (State().secondStart)
            State().secondStart->Listen();
        return ask && ask(name, length);
    });
    gSettings.SetNoticeTeller([tell = gSettings.GetNoticeTeller()](const char* text) {
        if (State().secondStart)
            State().secondStart->Listen();
        if (tell)
            tell(text);
    });
}

std::optional<int> HandOver()
{
    RunState& state = State();
    state.files = StartupFiles();
    state.secondStart = std::make_unique<clSecondStart>();
    switch (state.secondStart->HandOver(state.files, true)) {
    case clSecondStart::Outcome::HandedOver:
        state.secondStart.reset();
        return 0;
    case clSecondStart::Outcome::NotHandedOver: {
        const QString refusal = state.secondStart->Refusal();
        const QString detail = state.secondStart->RefusalDetail();
        state.secondStart.reset();
        return TellNotHandedOver(refusal, detail);
    }
    case clSecondStart::Outcome::First:
        break;
    }
    ListenBeforeTheStartsWindows();
    if (state.secondStart->ConfigUnwritable())
        gSettings.TellNotice(state.secondStart->UnwritableConfigText().c_str());
    return std::nullopt;
}

int Run()
{
    RunState& state = State();
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        application->setQuitOnLastWindowClosed(false);
    int result = 0;
    {
        TilvoraEngine engine;
        // The first thing the player sees, while the windows load behind it.
        engine.ShowSplashScreen();
        if (!engine.LoadResources())
            platform::SystemLog("the window resources are missing or damaged");
        gEngine = &engine;
        InstallShellServices(state.extra);
        engine.OpenFiles(state.files);
        if (state.secondStart) {
            state.secondStart->SetReceiver([&engine](const QStringList& paths) { engine.OpenHandedOverFiles(paths); });
        }
        // The session's end leaves like Quit.
        if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(application, &QGuiApplication::commitDataRequest, &engine, [&engine] { engine.Quit(); });
        RunAtTopOfLoop([&engine] { engine.ApplicationDidFinishLaunching(); }, &engine);
        // The socket for a second start's files is opened once the splash is up (the network
        // stack it loads is no part of the first window); a second start waits for it.
        if (state.secondStart)
            QTimer::singleShot(0, &engine, [] { State().secondStart->Listen(); });
        result = QCoreApplication::exec();
        ReleaseShellQtObjects();
    }
    state.secondStart.reset();
    return result;
}

} // namespace

void InstallShellRun(std::function<void(clGameServices&)> extra)
{
    State().extra = std::move(extra);
    SetRunHooks(clRunHooks { HandOver, Run });
}
