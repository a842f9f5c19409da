// The interface hub: starts and stops the windows, bars, display and sounds, routes input from
// the play window to the current game, carries launch requests, writes the play window's status
// panes and runs the shell's commands, questions, web pages and help topics.
#pragma once

class QMenu;

#include "library/core/clGeometry.h"
#include "library/core/clTypes.h"
#include "shell/clFileRefusals.h"
#include "shell/clTouchBars.h"
#include "shell/clToolBars.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class clCheckedFile;
class clGame;
class clStatusBar;
class clWindow;

namespace platform {
class Timer;
}

// What the hub asks of the layers above it (the dialogs and the games' factories) and of the
// platform; main.cpp installs them. A missing one does nothing and answers false.
struct clInterfaceHooks {
    std::function<void(const char* text, QWidget* parent)> showMessage;
    std::function<bool(const char* question, QWidget* parent)> ask;
    std::function<void(QWidget* parent)> showPreferences;
    std::function<void()> showHighScores;
    std::function<void()> toggleLegend;
    std::function<void()> closeLegend;
    std::function<void()> redrawLegend;
    // Opens an address in the user's browser (tests record them); false when none could be opened.
    std::function<bool(const QString& url)> openUrl;
    // Qt's current keyboard modifiers (tests set their own).
    std::function<unsigned()> modifiers;
};

class clInterface {
public:
    clInterface();
    ~clInterface();
    clInterface(const clInterface&) = delete;
    clInterface& operator=(const clInterface&) = delete;

    void SetHooks(clInterfaceHooks hooks) { fHooks = std::move(hooks); }
    const clInterfaceHooks& Hooks() const { return fHooks; }

    // Life cycle.
    bool Initialize();
    bool InitGameList();
    void RestoreWindows();
    void SaveWindows();
    bool CloseGame(bool quitting);
    void Terminate();
    void RegisterHelpBooks() { }

    // Launch requests.
    void RequestLaunch(const char* name, const char* file);
    void PostLaunchProxy();
    void Launch();
    void OpenFile(const QString& path);
    void InstallTileSet(const char* path);
    void CloseGameWindow();
    // A close of the play window was asked for (an end dialog's OK) and has not run yet: a file
    // handed over meanwhile waits for it, so that it opens in what the close leaves.
    bool GameWindowCloseDue() const { return fWindowClosesDue > 0; }
    const char* LaunchName() const { return launchName; }
    const char* LaunchFile() const { return launchFile; }

    // Input in play-field coordinates (top-left origin).
    void MouseDown(double x, double y);
    void RightMouseDown(double x, double y);
    void MouseUp(double x, double y);
    void MouseMoved(double x, double y);
    void MouseDragged(double x, double y);
    void OtherMouseDown();
    void KeyDown(signed char key);
    // The pointer in the play field's visible area (the scroll view's content), origin top left.
    void AutoScroll(double x, double y);
    void StartScrollTimer();
    // The pointer left the play field's visible area: no scroll is due until it comes back.
    void PointerLeftField();
    bool IsControlKeyDown() const;
    // The Command key of the pointer event being handled: a move made by a menu, a bar or a
    // shortcut never counts it as held, though the shortcut itself may hold it.
    bool IsCommandKeyDown() const;
    // Running while a scroll is due: it stops at the first tick with both steps 0.
    bool ScrollTimerRunning() const;
    // The timer is a Qt object: it goes before the application does.
    void ReleaseScrollTimer();
    clPoint ScrollStep() const { return clPoint(fScrollX, fScrollY); }

    // Windows.
    void WindowDidUpdate();
    void RefreshWindows();
    // The game toolbar's and touch bar's history, AutoMove and deal items (New and Select are off
    // in climb mode).
    void EnableGameBars(bool undo, bool redo, bool undoSnap, bool autoMove, bool climbMode);
    // A game's own menu bar with the Help menu on both windows, then the tile menus (a bar without
    // them must not stop the game) and the player's abstract tile set.
    void PutUpGameMenus(QMenu* bar, bool abstractTiles);
    // New, Select, Previous and Open… of the Game menu, which climb mode turns off.
    void EnableDealCommands(bool enable);
    void SetPlayFieldMinSize(i32 width, i32 height);
    void GetPlayFieldSize(u32* width, u32* height) const;
    clRect GetPlayFieldSizeAsPoint() const;
    void UpdateScrollBars();
    void UpdateScrollDirections();
    // Height of the play window's content below the scroll view (the status bar when shown).
    i32 SpareHeight() const;
    // The visible area of the play field; false without a play window.
    bool ScrollContentSize(i32* width, i32* height) const;
    // The area the play field is shown in when it needs no scroll bar: what a board is fitted
    // to, whether bars show at the moment or not; false without a play window.
    bool FieldViewSize(i32* width, i32* height) const;
    bool WindowContentSize(i32* width, i32* height) const;

    // Status panes of the play window.
    void ClearStatusPanes();
    void AddClockPane();
    void AddStatusPane(const char* sample);
    void SetFirstPaneText(const char* text);
    void SetPaneText(u32 pane, const char* text);
    void SetClockText(const char* text);
    void SetStatusText(const char* text);
    clStatusBar* PlayStatusBar() const { return fPlayStatus.get(); }
    clStatusBar* ListStatusBar() const { return fListStatus.get(); }

    // Commands.
    void ToggleClimbMode();
    void SelectTileSet(u32 index);
    void SelectTileSetByTitle(const QString& title);
    void SetTileSize(i32 size);
    void ToggleLegend();
    void CloseLegend();
    void RedrawLegend();

    // Dialogs and questions.
    void ShowPreferences();
    void ShowHelpCenter();
    void ShowHighScores();
    void ShowMessage(const char* text);
    bool Ask(const char* question, clWindow* window);
    bool AskInWindow(const char* question, QWidget* window);

    // Web and help.
    void OpenWebPage(const char* page, const char* subpage);
    void OpenWebPageSimple(const char* page) { OpenWebPage(page, nullptr); }
    void OpenScoresPage(const char* url);
    void ShowHelp();
    void OpenHelpAnchor(const char* anchor);

    void BackupHook() { }
    void RestoreHook() { }
    void DealHook() { }

    clMainToolBar mainToolBar;
    clGameToolBar gameToolBar;
    clMainTouchBar mainTouchBar;
    clGameTouchBar gameTouchBar;

private:
    void ScrollTick();
    void DeleteCurrentGame();
    // A request, or a file handed over (which leaves climb mode and the editor's test play); the
    // name, when empty, becomes the saved game's.
    void LaunchFile(char* name, u32 nameSize, const char* file, bool handedOver);
    // The file of a launch reads as a saved game of a game the list has; the name, when empty,
    // becomes the file's game. Otherwise the refusal is said and nothing changes.
    bool AcceptSavedGame(const char* file, char* name, u32 size, clCheckedFile& checked);
    void RefuseFile(const char* file, const char* reason);
    void PostRefusals();
    // Both toolbars take the style of the setting "disableunified".
    void ApplyToolbarStyle();
    void MakeStatusBars();
    bool Paused() const;
    unsigned CurrentModifiers() const;
    // A press or release delivered to the game with the pointer event's modifiers.
    template <class Deliver> void DeliverPointer(Deliver deliver);
    void CheckTileSizeMenu(i32 size);
    void CheckTileSetMenu(const char* file);
    void CheckClimbMenu();
    // The query of the web pages: "u<edition>d<number>".
    static void WebQuery(char* buffer, u32 length);

    clInterfaceHooks fHooks;
    std::unique_ptr<clGame> fBaseGame;
    std::unique_ptr<clStatusBar> fListStatus;
    std::unique_ptr<clStatusBar> fPlayStatus;
    char launchName[64] = "";
    char launchFile[1024] = "";
    u32 fWindowClosesDue = 0;
    clFileRefusals fRefusals;
    std::unique_ptr<platform::Timer> fScrollTimer;
    i32 fScrollX = 0;
    i32 fScrollY = 0;
    unsigned fPointerModifiers = 0;
    u32 fPointerDepth = 0;
};

extern clInterface gInterface;

// Opens the address in the user's browser; nothing for a null or empty text.
void OpenURL(const char* url);
