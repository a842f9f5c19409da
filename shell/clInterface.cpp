// The hub's life cycle and launch requests.
#include "shell/clInterface.h"

#include "framework/clAudio.h"
#include "framework/clCheckedFile.h"
#include "framework/clDisplay.h"
#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "framework/clSavedGame.h"
#include "library/core/clFormat.h"
#include "library/core/clException.h"
#include "library/core/clHttpClient.h"
#include "library/ui/clMenu.h"
#include "library/ui/clStatusBar.h"
#include "platform/MainMenu.h"
#include "platform/Memory.h"
#include "platform/ScreenArea.h"
#include "platform/Timer.h"
#include "shell/GameMenu.h"
#include "shell/PlayField.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameFactory.h"
#include "shell/clGameList.h"
#include "shell/clHelpCenter.h"
#include "shell/clLoadWait.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"
#include "shell/clTopOfLoop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QStyle>
#include <QTreeView>
#include <QDateTime>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

clInterface gInterface;

namespace {

constexpr char kEditorGameName[] = "Layout Editor";

} // namespace

clInterface::clInterface() = default;

clInterface::~clInterface()
{
    try {
        fScrollTimer.reset();
        fPlayStatus.reset();
        fListStatus.reset();
        fBaseGame.reset();
    } catch (...) {
    }
}

bool clInterface::Initialize()
{
    try {
        RegisterHelpBooks();
        fBaseGame = std::make_unique<clGame>();
        if (!fBaseGame->Initialize())
            throw "clGame::Initialize";
        MakeStatusBars();
        fPlayStatus->Place(0, 0);
        if (!gDisplay.Initialize())
            throw "clDisplay::Initialize";
        if (!gAudio.Initialize())
            throw "clAudio::Initialize";
        BuildGameTable();
        if (!InitGameList())
            throw "clInterface::InitGameList";
        clHttpClient::Startup();
        RestoreWindows();
        gMainWindow.Show();
        const QTime now = QTime::currentTime();
        std::srand(unsigned((now.second() + now.msec() / 1000.0) * 1000));
        return true;
    } catch (...) {
        fPlayStatus.reset();
        fListStatus.reset();
        fBaseGame.reset();
        return false;
    }
}

void clInterface::MakeStatusBars()
{
    fListStatus = std::make_unique<clStatusBar>(&gMainWindow);
    fPlayStatus = std::make_unique<clStatusBar>(&gPlayWindow);
    if (!gEngine || !fListStatus->SetView(gEngine->info, gEngine->text)
        || !fPlayStatus->SetView(gEngine->status, gEngine->hint))
        throw "clStatusBar::SetView";
}

void clInterface::DeleteCurrentGame()
{
    if (!gCurrentGame)
        return;
    // The field goes with the game: a scroll due from its last pointer event would tick on.
    PointerLeftField();
    clGame* game = gCurrentGame;
    game->Terminate();
    gCurrentGame = nullptr;
    delete game;
}

bool clInterface::InitGameList()
{
    DeleteCurrentGame();
    auto* list = new clGameList;
    gCurrentGame = list;
    try {
        if (!list->Initialize())
            throw "clGameList::Initialize";
        gPlayWindow.Hide();
        return true;
    } catch (...) {
        gCurrentGame = nullptr;
        delete list;
        return false;
    }
}

namespace {

// A first start has no saved frame: the list window then opens wide enough for every column
// beside the preview, as far as the screen allows, and centred on it.
void FitListWindowToColumns()
{
    QWidget* window = gMainWindow.GetWindow();
    QTreeView* outline = gEngine ? gEngine->games.data() : nullptr;
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!window || !outline || !screen)
        return;
    const QRect free = screen->availableGeometry();
    int beside = gEngine->launch ? gEngine->launch->minimumWidth() : 0;
    if (const QLayout* layout = outline->parentWidget() ? outline->parentWidget()->layout() : nullptr) {
        const QMargins margins = layout->contentsMargins();
        beside += margins.left() + margins.right() + std::max(layout->spacing(), 6);
    }
    const int scrollBar = outline->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, outline);
    const int wanted = outline->header()->length() + 2 * outline->frameWidth() + scrollBar + beside;
    // Room for the window frame the desktop adds around it.
    const int width = std::clamp(wanted, window->minimumWidth(), std::max(window->minimumWidth(), free.width() - 16));
    const int height = std::clamp(760, window->minimumHeight(), std::max(window->minimumHeight(), free.height() - 48));
    window->resize(width, height);
    window->move(free.left() + (free.width() - width) / 2, free.top() + (free.height() - height) / 2);
}

} // namespace

void clInterface::RestoreWindows()
{
    clRect frame;
    // The settings pulled a saved frame onto the screen; a window's minimum size may still
    // want more room than the frame has.
    if (gSettings.GetMainWindowFrame(&frame)) {
        gMainWindow.SetFrame(frame);
        platform::KeepOnScreen(gMainWindow.GetWindow());
    } else {
        FitListWindowToColumns();
    }
    const bool playFrame = gSettings.GetGameWindowFrame(&frame);
    if (playFrame) {
        gPlayWindow.SetFrame(frame);
        platform::KeepOnScreen(gPlayWindow.GetWindow());
    }
    mainToolBar.Attach();
    gameToolBar.Attach();
    mainTouchBar.Attach(gEngine ? gEngine->window : nullptr);
    gameTouchBar.Attach(gEngine ? gEngine->screen : nullptr);
    ApplyToolbarStyle();
    // Zoomed without being shown: the play window appears only with a game. The screen's free
    // area is also its plain size, for a desktop whose window manager ignores the zoomed state.
    if (QWidget* play = gPlayWindow.GetWindow(); !playFrame && play) {
        if (const QScreen* screen = play->screen())
            play->setGeometry(screen->availableGeometry());
        play->setWindowState(play->windowState() | Qt::WindowMaximized);
    }
}

void clInterface::EnableGameBars(bool undo, bool redo, bool undoSnap, bool autoMove, bool climbMode)
{
    gameToolBar.EnableUndo(undo);
    gameToolBar.EnableRedo(redo);
    gameToolBar.EnableUndoSnap(undoSnap);
    gameToolBar.EnableAutoMove(autoMove);
    gameToolBar.EnableNew(!climbMode);
    gameToolBar.EnableSelect(!climbMode);
    gameTouchBar.EnableUndo(undo);
    gameTouchBar.EnableRedo(redo);
    gameTouchBar.EnableUndoSnap(undoSnap);
    gameTouchBar.EnableAutoMove(autoMove);
    gameTouchBar.EnableNew(!climbMode);
    gameTouchBar.EnableSelect(!climbMode);
}

void clInterface::PutUpGameMenus(QMenu* bar, bool abstractTiles)
{
    if (bar)
        platform::SetMainMenu(bar);
    clMenu help;
    if (help.Initialize("Help"))
        platform::SetHelpMenu(help.GetMenu());
    try {
        gSettings.UpdateTileMenus(abstractTiles);
    } catch (const clException&) {
    }
    gSettings.UseAbstractTileSet();
}

void clInterface::EnableDealCommands(bool enable)
{
    clMenu game;
    if (!game.Initialize("Game"))
        return;
    for (const char* item : { "New", "Select", "Previous", "Open…" })
        game.Enable(item, enable);
}

void clInterface::ApplyToolbarStyle()
{
    if (gSettings.disableUnified) {
        mainToolBar.SetStyleExpanded();
        gameToolBar.SetStyleExpanded();
    } else {
        mainToolBar.SetStyleAutomatic();
        gameToolBar.SetStyleAutomatic();
    }
}

void clInterface::SaveWindows()
{
    if (!gMainWindow.GetWindow() || !gPlayWindow.GetWindow())
        return;
    gameTouchBar.Detach();
    mainTouchBar.Detach();
    gameToolBar.Detach();
    mainToolBar.Detach();
    clRect frame;
    gMainWindow.GetFrame(frame);
    gSettings.SetMainWindowFrame(frame);
    gPlayWindow.GetFrame(frame);
    gSettings.SetGameWindowFrame(frame);
}

bool clInterface::CloseGame(bool quitting)
{
    if (gCurrentGame) {
        if (gSettings.editorTestPlay) {
            FormatString(launchName, sizeof launchName, "%s", kEditorGameName);
            PostLaunchProxy();
            return false;
        }
        if (!gCurrentGame->IsGameList() && !quitting && InitGameList()) {
            gMainWindow.Show();
            // The closed game's pictures and board went with it.
            platform::ReturnFreedMemorySoon();
            return false;
        }
    }
    SaveWindows();
    gMainWindow.Hide();
    fPlayStatus.reset();
    fListStatus.reset();
    DeleteCurrentGame();
    gMainWindow.Close();
    return true;
}

void clInterface::Terminate()
{
    clHttpClient::Cleanup();
    DeleteCurrentGame();
    if (fBaseGame) {
        fBaseGame->Terminate();
        fBaseGame.reset();
    }
    CloseLegend();
    ReleaseScrollTimer();
    gSettings.Save();
}

void clInterface::RequestLaunch(const char* name, const char* file)
{
    if (!name || !file)
        return;
    FormatString(launchName, sizeof launchName, "%s", name);
    FormatString(launchFile, sizeof launchFile, "%s", file);
    PostLaunchProxy();
}

void clInterface::PostLaunchProxy()
{
    RunAtTopOfLoop([] {
        if (gEngine)
            gEngine->LaunchGameProxy();
    });
}

void clInterface::Launch()
{
    // Copies: the game's start may post a request of its own.
    char name[sizeof launchName];
    char file[sizeof launchFile];
    std::memcpy(name, launchName, sizeof name);
    std::memcpy(file, launchFile, sizeof file);
    if (file[0] != '\0')
        LaunchFile(name, sizeof name, file, false);
}

void clInterface::LaunchFile(char* name, u32 nameSize, const char* file, bool handedOver)
{
    if (!gCurrentGame)
        return;
    // The editor's test play hands a layout and its title along, no saved game.
    const bool editorRequest = gSettings.editorTestPlay && name[0] != '\0';
    // The check's reading of the file is kept for the game's own: the file is replayed once.
    clCheckedFile checked;
    if (!editorRequest && !AcceptSavedGame(file, name, nameSize, checked))
        return;
    // A saved game is played outside climb mode. The climb game in play is given up first, while
    // climb mode still holds, so that its level goes into the climb history and its climb
    // autosave goes; the player who keeps it keeps climb mode too.
    const bool leavingClimb = handedOver && gSettings.climbMode;
    if (leavingClimb) {
        if (!gCurrentGame->IsGameList() && !gCurrentGame->GiveUp())
            return;
        ToggleClimbMode();
    }
    // A saved game handed over during the editor's test play opens in its own game, and closing
    // that game comes back to the list, not to the editor.
    const bool leavingTestPlay = handedOver && gSettings.editorTestPlay;
    if (leavingTestPlay)
        gSettings.editorTestPlay = false;
    // A file of the game in play opens in that game, which checks its moves on a scratch copy:
    // a file it refuses then leaves the game as it was, saved or not. The editor opens layouts,
    // never saved games: it goes as its Close has it go, offering to save its layout. A game left
    // with climb mode starts again outside it, with its own game in progress.
    if (!editorRequest && !leavingClimb && !leavingTestPlay && !gSettings.gameListCurrent
        && strcasecmp(name, gSettings.currentGame) == 0 && strcasecmp(name, kEditorGameName) != 0) {
        gCurrentGame->OpenCheckedFile(file, checked);
        return;
    }
    if (!gCurrentGame->IsGameList()) {
        DeleteCurrentGame();
        gCurrentGame = new clGameList;
    }
    // The game played in the editor's test would take the title for a saved game of its own.
    const bool testPlay = editorRequest && std::strcmp(name, kEditorGameName) != 0;
    if (!gCurrentGame->LaunchGame(name))
        gCurrentGame->Initialize();
    else if (!testPlay)
        gCurrentGame->OpenCheckedFile(file, checked);
}

bool clInterface::AcceptSavedGame(const char* file, char* name, u32 size, clCheckedFile& checked)
{
    // The header names the game, and the whole file is read once, by its game's rules, when they
    // take it. Any other file is read by the reader's own check too, whose fault is told first.
    bool faultChecked = false;
    const auto refuseFault = [&](std::string* game) {
        faultChecked = true;
        const clSavedGameFault fault = CheckSavedGame(file, game);
        if (fault == clSavedGameFault::kNone)
            return false;
        RefuseFile(file, SavedGameFaultText(fault, file).c_str());
        return true;
    };
    std::string game;
    char header[clSavedGame::kNameSize + 1] = "";
    if (ReadSavedGameName(file, header, sizeof header))
        game = header;
    else if (refuseFault(&game))
        return false;
    if (name[0] == '\0')
        FormatString(name, size, "%s", game.c_str());
    if (!clGameList::KnowsGame(name)) {
        if (!faultChecked && refuseFault(nullptr))
            return false;
        // The name comes from the file: bytes that are no text are shown as replacement marks.
        const QByteArray shown = QString::fromUtf8(name).toUtf8();
        char reason[256];
        FormatString(reason, sizeof reason, "It is a saved game of \u201c%s\u201d, a game this program does not have.",
            shown.constData());
        RefuseFile(file, reason);
        return false;
    }
    // Judged by the game's own rules while the game in play is still there: a file its game
    // would refuse starts nothing and leaves nothing behind. Its replay is the long part of a
    // load: the windows keep drawing meanwhile, and the player's input waits.
    QWidget* play = gPlayWindow.GetWindow();
    const char* refusal = RunLoadWhileDrawing([&] { return CheckSavedGameRules(name, file, &checked); },
        play && play->isVisible() ? play : nullptr);
    if ((refusal || !checked.read) && !faultChecked && refuseFault(nullptr)) {
        checked.Forget();
        return false;
    }
    if (refusal) {
        RefuseFile(file, refusal);
        return false;
    }
    return true;
}

void clInterface::RefuseFile(const char* file, const char* reason)
{
    if (fRefusals.Add(file, reason))
        PostRefusals();
}

void clInterface::PostRefusals()
{
    // Held back while more files wait, so that files refused together are said together.
    RunAtTopOfLoop([this] {
        if (gEngine && gEngine->FilesPending()) {
            PostRefusals();
            return;
        }
        const std::string text = fRefusals.Take();
        QWidget* play = gPlayWindow.GetWindow();
        QWidget* parent = play && play->isVisible() ? play : gMainWindow.GetWindow();
        if (!text.empty() && fHooks.showMessage)
            fHooks.showMessage(text.c_str(), parent);
    });
}

void clInterface::OpenFile(const QString& path)
{
    if (path.isNull())
        return;
    const QByteArray utf8 = path.toUtf8();
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && path.mid(dot).compare(QLatin1String(".tiles"), Qt::CaseInsensitive) == 0) {
        InstallTileSet(utf8.constData());
        return;
    }
    // A name left from an earlier request would start that game with this file. The request
    // itself stays: the editor's test play comes back to its layout by it, whatever was refused.
    launchName[0] = '\0';
    char name[sizeof launchName] = "";
    LaunchFile(name, sizeof name, utf8.constData(), true);
}

void clInterface::CloseGameWindow()
{
    ++fWindowClosesDue;
    RunAtTopOfLoop([this] {
        --fWindowClosesDue;
        if (gEngine)
            gEngine->Close();
    });
}
