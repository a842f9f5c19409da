#include "shell/TilvoraEngine.h"

#include "framework/clGame.h"
#include "library/ui/clMenu.h"
#include "platform/AlertPresenter.h"
#include "platform/EngineActions.h"
#include "platform/Folders.h"
#include "platform/MainMenu.h"
#include "platform/Memory.h"
#include "platform/ModalSession.h"
#include "platform/DisplayWatch.h"
#include "platform/SystemLog.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowResources.h"
#include "shell/GameMenu.h"
#include "shell/PlayField.h"
#include "shell/clCrashReport.h"
#include "shell/clGameList.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellSetup.h"
#include "shell/clShellWindows.h"
#include "shell/clSplashScreen.h"
#include "shell/clTopOfLoop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <map>

TilvoraEngine* gEngine = nullptr;
clWindow gMainWindow;
clWindow gPlayWindow;

namespace {

using Action = std::function<void(TilvoraEngine& engine, QObject* sender)>;

// A game operation: nothing while no game is current. What the last press left open (a held
// tile, a pair shown for a moment) is ended before the command runs; when that ended the game,
// the command goes with it.
Action Game(void (clGame::*operation)())
{
    return [operation](TilvoraEngine&, QObject*) {
        if (!gCurrentGame || gCurrentGame->EndPendingInput())
            return;
        (gCurrentGame->*operation)();
    };
}

// A command that moves tiles: a paused game takes none, whichever family it is (its faces are
// hidden, and the pause message would go with the move).
Action Move(void (clGame::*operation)())
{
    return [operation](TilvoraEngine&, QObject*) {
        if (!gCurrentGame || gCurrentGame->EndPendingInput())
            return;
        if (!gCurrentGame->IsPaused())
            (gCurrentGame->*operation)();
    };
}

Action View(u32 mode)
{
    return [mode](TilvoraEngine&, QObject*) {
        if (!gCurrentGame || gCurrentGame->EndPendingInput())
            return;
        gCurrentGame->SetView(mode);
    };
}

// A command of the hub's own; the preferences, tile sizes and tile sets redraw the game, so what
// the last press left open is ended first here too.
Action Hub(std::function<void()> call)
{
    return [call = std::move(call)](TilvoraEngine&, QObject*) {
        if (gCurrentGame)
            gCurrentGame->EndPendingInput();
        call();
    };
}

Action Size(i32 size)
{
    return Hub([size] { gInterface.SetTileSize(size); });
}

Action Page(const char* page, const char* subpage = nullptr)
{
    return Hub([page, subpage] { gInterface.OpenWebPage(page, subpage); });
}

QString SenderTitle(QObject* sender)
{
    if (auto* item = qobject_cast<QAction*>(sender))
        return item->text();
    if (auto* button = qobject_cast<QAbstractButton*>(sender))
        return button->text();
    return QString();
}

// The program icon that the install gives the desktop lies beside the resources folder, in
// every size; the windows and About show it.
void SetProgramIcon()
{
    QIcon icon;
    for (const int size : { 16, 32, 48, 64, 128, 256 }) {
        const QString path = platform::ResourcesFolder() + QStringLiteral("/../icons/hicolor/%1x%1/apps/tilvora.png").arg(size);
        if (QFileInfo::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

// The one table of the delegate's actions.
const std::map<QString, Action>& Actions()
{
    static const std::map<QString, Action> actions = {
        { "Play:", Game(&clGame::New) },
        { "New:", Game(&clGame::New) },
        { "Random:", Game(&clGame::Random) },
        { "Rules:", Game(&clGame::Rules) },
        { "GameHelp:", Game(&clGame::Rules) },
        { "Statistics:", Game(&clGame::Statistics) },
        { "Snapshot:", Game(&clGame::Snapshot) },
        { "Restore:", Game(&clGame::UndoSnap) },
        { "UndoSnap:", Game(&clGame::UndoSnap) },
        { "Select:", Game(&clGame::Select) },
        { "Next:", Game(&clGame::Next) },
        { "Previous:", Game(&clGame::Previous) },
        { "Restart:", Game(&clGame::Restart) },
        { "Open:", Game(&clGame::Open) },
        { "Save:", Game(&clGame::Save) },
        { "Favorites:", Game(&clGame::Favorites) },
        { "Undo:", Move(&clGame::Undo) },
        { "Redo:", Move(&clGame::Redo) },
        { "BulkUndo:", Move(&clGame::BulkUndo) },
        { "Hint:", Move(&clGame::Hint) },
        { "Accept:", Move(&clGame::Accept) },
        { "Shuffle:", Move(&clGame::Shuffle) },
        { "AutoMove:", Move(&clGame::AutoMove) },
        { "Pause:", Game(&clGame::Pause) },
        { "Options:", Game(&clGame::Options) },
        { "ShowDiscards:", Game(&clGame::ShowDiscards) },
        { "GameSaving:", Game(&clGame::GameSaving) },
        { "Winnable:", Game(&clGame::Winnable) },
        { "AutoPlay:", Game(&clGame::AutoPlay) },
        { "LargeIcons:", Game(&clGame::LargeIcons) },
        { "Reset:", Game(&clGame::Reset) },
        { "HandlePopupList:", Game(&clGame::HandlePopupList) },
        { "ViewTree:", View(0) },
        { "AllGames:", View(1) },
        { "ViewFaves:", View(2) },
        { "MostPopular:", View(3) },
        { "ViewMatching:", View(4) },
        { "ViewSolitaire:", View(5) },
        { "MostPlayed:", View(6) },
        { "MostRecent:", View(7) },
        { "GridLarge:", View(0) },
        { "GridSmall:", View(1) },
        { "GridTiny:", View(2) },
        // A pair still showing its path is taken first; a game it ends stays, with its dialog.
        { "Quit:",
            [](TilvoraEngine& engine, QObject*) {
                if (!gCurrentGame || !gCurrentGame->EndPendingInput())
                    engine.Quit();
            } },
        { "About:",
            Hub([] {
                // Through the alert presenter: our own modal session, never a nested exec.
                platform::ShowAlert({ platform::AlertStyle::About, QStringLiteral("About Tilvora"),
                    QStringLiteral("Tilvora " TILVORA_VERSION),
                    QStringLiteral("Solitaire games played with the 144 tiles of a mahjong set.") });
            }) },
        { "Preferences:", Hub([] { gInterface.ShowPreferences(); }) },
        { "HighScores:", Hub([] { gInterface.ShowHighScores(); }) },
        { "ClimbMode:", Hub([] { gInterface.ToggleClimbMode(); }) },
        // Through the smallest size, so the menu's check marks end on "Automatic".
        { "SizeAuto:", Hub([] {
             gInterface.SetTileSize(5);
             gInterface.SetTileSize(0);
         }) },
        { "SizeHuge:", Size(1) },
        { "SizeLarge:", Size(2) },
        { "SizeMedium:", Size(3) },
        { "SizeSmall:", Size(4) },
        { "SizeTiny:", Size(5) },
        { "TileSet:",
            [](TilvoraEngine&, QObject* sender) {
                if (gCurrentGame)
                    gCurrentGame->EndPendingInput();
                gInterface.SelectTileSetByTitle(SenderTitle(sender));
            } },
        { "Legend:", Hub([] { gInterface.ToggleLegend(); }) },
        { "Help:", Hub([] { gInterface.ShowHelp(); }) },
        { "HelpCenter:", Hub([] { gInterface.ShowHelpCenter(); }) },
        { "WebSite:", Page("index") },
        { "Download:", Page("latest", "280M") },
        // Where a help page of our own covers the subject, it answers without the web site.
        { "TileSets:", Hub([] { gInterface.OpenHelpAnchor("tiles"); }) },
        { "Layouts:", Hub([] { gInterface.OpenHelpAnchor("editor"); }) },
        { "Newsletter:", Page("newsletter") },
        { "Forum:", Page("forum") },
        { "Support:", Hub([] { gInterface.OpenHelpAnchor("mail"); }) },
        { "ViewScores:", Hub([] { gInterface.OpenScoresPage(gSettings.scoreListingUrl); }) },
        { "GameScores:", Hub([] { gInterface.OpenScoresPage(gSettings.GetScorePageUrl()); }) },
        { "HandleGameFilter:", [](TilvoraEngine& engine, QObject*) { engine.PerformAction("~filter", nullptr); } },
        { "LaunchGame:", [](TilvoraEngine& engine, QObject* sender) { engine.PerformAction("~launch", sender); } },
        { "Close:", [](TilvoraEngine& engine, QObject*) {
             if (gCurrentGame && gCurrentGame->EndPendingInput())
                 return;
             RunAtTopOfLoop([&engine] { engine.Close(); }, &engine);
         } },
    };
    return actions;
}

template <typename T> T* Find(QWidget* root, const char* name)
{
    return root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

TilvoraEngine::TilvoraEngine()
{
    platform::SetEngineActionHandler(
        [this](const QString& selector, QObject* sender) { PerformAction(selector, sender); });
}

TilvoraEngine::~TilvoraEngine()
{
    platform::SetEngineActionHandler({});
    if (gEngine == this)
        gEngine = nullptr;
    gMainWindow.clWindow::Close();
    gPlayWindow.clWindow::Close();
    // The bars' widgets belong to the windows that go now.
    window = nullptr;
    screen = nullptr;
    fSplash.reset();
    fPlayField.reset();
    fGameMenu.reset();
    fMenus.reset();
}

QStringList TilvoraEngine::ActionSelectors()
{
    QStringList selectors;
    for (const auto& [selector, action] : Actions())
        selectors << selector;
    return selectors;
}

bool TilvoraEngine::PerformAction(const QString& selector, QObject* sender)
{
    if (selector == QLatin1String("~filter")) {
        HandleGameFilter();
        return true;
    }
    if (selector == QLatin1String("~launch")) {
        LaunchGame(sender);
        return true;
    }
    const auto found = Actions().find(selector);
    if (found == Actions().end())
        return false;
    found->second(*this, sender);
    return true;
}

bool TilvoraEngine::LoadResources()
{
    SetProgramIcon();
    std::unique_ptr<QWidget> list = platform::LoadWindowResource(QStringLiteral("GameListWindow"));
    std::unique_ptr<QWidget> play = platform::LoadWindowResource(QStringLiteral("PlayWindow"));
    std::unique_ptr<QWidget> menus = platform::LoadWindowResource(QStringLiteral("MainMenus"));
    if (!list || !play || !menus || !qobject_cast<QMainWindow*>(list.get())
        || !qobject_cast<QMainWindow*>(play.get()))
        return false;
    platform::WireEngineActions(list.get());
    platform::WireEngineActions(play.get());
    platform::WireEngineActions(menus.get());
    games = Find<QTreeView>(list.get(), "games");
    launch = Find<QAbstractButton>(list.get(), "launch");
    description = Find<QTextEdit>(list.get(), "description");
    filter = Find<QLineEdit>(list.get(), "filter");
    players = Find<QComboBox>(list.get(), "players");
    info = Find<QWidget>(list.get(), "info");
    text = Find<QLabel>(list.get(), "text");
    status = Find<QWidget>(play.get(), "status");
    hint = Find<QLabel>(play.get(), "hint");
    listMenu = Find<QMenu>(menus.get(), "list");
    matching = Find<QMenu>(menus.get(), "matching");
    solitaire = Find<QMenu>(menus.get(), "solitaire");
    puzzle = Find<QMenu>(menus.get(), "puzzle");
    editor = Find<QMenu>(menus.get(), "editor");
    platform::AttachMenu(list.get(), listMenu);
    fMenus = std::move(menus);
    fGameMenu = std::make_unique<GameMenu>(std::move(list), [this] { Quit(); });
    fPlayField = std::make_unique<PlayField>(std::move(play), [this] { RunAtTopOfLoop([this] { Close(); }, this); });
    window = fGameMenu.get();
    screen = fPlayField.get();
    platform::AddMainMenuBar(fGameMenu->Window()->menuBar());
    platform::AddMainMenuBar(fPlayField->Window()->menuBar());
    return true;
}

void TilvoraEngine::InstallMainMenu()
{
    if (window && listMenu)
        platform::SetMainMenu(listMenu);
    clMenu help;
    if (help.Initialize("Help"))
        platform::SetHelpMenu(help.GetMenu());
}

void TilvoraEngine::ApplicationDidFinishLaunching()
{
    gEngine = this;
    InstallCrashHandlers();
    platform::WatchTerminationSignals([](int) {
        if (gEngine)
            gEngine->QuitOnSignal();
    });
    platform::WatchDisplayLoss([] {
        if (gEngine)
            gEngine->QuitOnDisplayLoss();
    });
    InstallMainMenu();
    if (window)
        gMainWindow.Initialize(window->Window());
    if (screen) {
        gPlayWindow.Initialize(screen->Window());
        screen->AcceptMouseMovedEvents(true);
    }
    if (!fSplash)
        ShowSplashScreen();
    bool quit = false;
    try {
        gInterface.Initialize();
        fSplash->Close();
        InstallMainMenu();
        // Ctrl+Q or a signal while the splash stood: the program goes without showing more.
        quit = fSplash->QuitAsked() || fQuitAsked;
        if (!quit) {
            gInterface.ShowHelpCenter();
            if (gCurrentGame)
                gCurrentGame->RefreshList();
        }
    } catch (...) {
        fSplash.reset();
        throw;
    }
    fSplash.reset();
    fLaunched = true;
    if (quit) {
        Quit();
        return;
    }
    PumpFiles();
    // The splash's and the start-up's pictures are gone once the list is up.
    platform::ReturnFreedMemorySoon();
}

void TilvoraEngine::ShowSplashScreen()
{
    fSplash = std::make_unique<clSplashScreen>();
    fSplash->Show();
}

bool TilvoraEngine::ApplicationShouldTerminate()
{
    return gInterface.CloseGame(true);
}

void TilvoraEngine::ApplicationWillTerminate()
{
    gInterface.Terminate();
}

void TilvoraEngine::OpenFile(const QString& path)
{
    // A file handed over again while it waits is opened once.
    if (path.isEmpty() || fPendingFiles.contains(path))
        return;
    fPendingFiles << path;
    PumpFiles();
}

void TilvoraEngine::OpenFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        OpenFile(path);
}

void TilvoraEngine::OpenHandedOverFiles(const QStringList& paths)
{
    // Second starts come in bursts (many files opened at once, a script): their files are gathered
    // for a moment, so that a file handed over again and again meanwhile opens once.
    for (const QString& path : paths) {
        if (!fHandedOver.contains(path))
            fHandedOver << path;
    }
    if (fGathering)
        return;
    fGathering = true;
    QWidget* play = gPlayWindow.GetWindow();
    if (QWidget* shown = play && play->isVisible() ? play : gMainWindow.GetWindow()) {
        shown->raise();
        shown->activateWindow();
    }
    platform::RaiseModalWindows();
    QTimer::singleShot(kGatherMilliseconds, this, [this] {
        fGathering = false;
        OpenFiles(std::exchange(fHandedOver, {}));
    });
}

void TilvoraEngine::PumpFiles()
{
    // One file a turn: the launch the last one posted runs before the next file takes its place.
    if (!fLaunched || fPumping || fPendingFiles.isEmpty())
        return;
    fPumping = true;
    RunAtTopOfLoop(
        [this] {
            fPumping = false;
            if (fPendingFiles.isEmpty() || fTerminated)
                return;
            // An end dialog's answer may have asked to close the play window: the file then
            // opens over the list that the close brings back, not in the game about to go.
            if (gInterface.GameWindowCloseDue()) {
                PumpFiles();
                return;
            }
            const QString path = fPendingFiles.takeFirst();
            gInterface.OpenFile(path);
            PumpFiles();
        },
        this);
}

void TilvoraEngine::LaunchGameProxy()
{
    gInterface.Launch();
}

void TilvoraEngine::Close()
{
    // Closing the play window while the list is current is nothing of the program's own.
    if (!screen || !gPlayWindow.GetWindow() || !gCurrentGame || gCurrentGame->IsGameList())
        return;
    gInterface.CloseGame(false);
}

void TilvoraEngine::Quit()
{
    fQuitAsked = true;
    RunAtTopOfLoop(
        [this] {
            if (fTerminated || !ApplicationShouldTerminate())
                return;
            Terminated();
        },
        this);
}

void TilvoraEngine::QuitOnSignal()
{
    platform::AbandonModalSessions();
    Quit();
}

void TilvoraEngine::QuitOnDisplayLoss()
{
    // The loop cannot turn again once the display is gone: the quit path runs now, from
    // wherever the loss was heard, and the process ends without going back there.
    platform::SystemLog("the display went away: leaving as at a logout");
    if (!fTerminated) {
        ApplicationShouldTerminate();
        fTerminated = true;
        ApplicationWillTerminate();
    }
    if (fDisplayLossExit) {
        fDisplayLossExit();
        return;
    }
    ReleaseShellQtObjects();
    std::fflush(nullptr);
    std::exit(1);
}

void TilvoraEngine::Terminated()
{
    fTerminated = true;
    ApplicationWillTerminate();
    if (fLoopExit)
        fLoopExit();
    else
        QCoreApplication::exit(0);
}

void TilvoraEngine::HandleGameFilter()
{
    if (!filter)
        return;
    clGameList::SetFilter(filter->text().toUtf8().constData());
    if (auto* list = dynamic_cast<clGameList*>(gCurrentGame))
        list->FilterChanged();
    else if (gCurrentGame)
        gCurrentGame->RefreshList();
}

void TilvoraEngine::LaunchGame(QObject* sender)
{
    bool leaf = false;
    if (games && games->selectionModel()) {
        const QModelIndexList rows = games->selectionModel()->selectedRows();
        leaf = !rows.isEmpty() && !games->model()->hasChildren(rows.first());
    }
    PerformAction(leaf ? QStringLiteral("Play:") : QStringLiteral("Random:"), sender);
}
