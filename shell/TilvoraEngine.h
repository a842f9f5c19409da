// TilvoraEngine: the application delegate. It loads the two windows and the five main menus,
// runs the launch sequence, answers termination and open-file requests, and is the target of
// every menu, toolbar and touch-bar action, each of which becomes one operation of the current
// game or of the interface hub.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class GameMenu;
class PlayField;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTextEdit;
class QTreeView;
class QWidget;
class clSplashScreen;

class TilvoraEngine : public QObject {
    Q_OBJECT
public:
    TilvoraEngine();
    ~TilvoraEngine() override;

    // Loads "GameListWindow", "PlayWindow" and "MainMenus" and binds the outlets; false when
    // one is missing or damaged (the outlets it had stay null).
    bool LoadResources();

    // Shows the splash screen at once, before the windows load; the launch sequence then uses
    // it instead of making its own.
    void ShowSplashScreen();
    // The launch sequence.
    void ApplicationDidFinishLaunching();
    // Closes the current game for quitting; false cancels the termination.
    bool ApplicationShouldTerminate();
    void ApplicationWillTerminate();
    // Files from the command line or a second start: each reaches the hub's OpenFile once, in
    // order, at the top of the loop and not before the launch sequence has ended.
    void OpenFile(const QString& path);
    void OpenFiles(const QStringList& paths);
    // A second start's files: the program comes forward, any window that waits for an answer
    // still on top of it, and the files wait their turn after those of the same moment.
    void OpenHandedOverFiles(const QStringList& paths);
    static constexpr int kGatherMilliseconds = 200;
    // Files handed over that have not reached the hub yet.
    bool FilesPending() const
    {
        return fLaunched && !fTerminated && (fPumping || fGathering || !fPendingFiles.isEmpty());
    }

    // The action table: true when the selector is one of the delegate's.
    bool PerformAction(const QString& selector, QObject* sender);
    static QStringList ActionSelectors();

    // Deferred targets.
    void LaunchGameProxy();
    void Close();
    // Every way out: the current game is closed (false cancels), then the hub terminates and
    // the loop ends. Runs at the top of the loop.
    void Quit();
    // SIGTERM, SIGHUP or SIGINT: Quit, with any open dialog cancelled so that none holds it.
    void QuitOnSignal();
    // The display went away: the game in play is closed as Quit closes it, at once, and the
    // program ends with status 1 (tests replace the end).
    void QuitOnDisplayLoss();
    void SetDisplayLossExit(std::function<void()> exit) { fDisplayLossExit = std::move(exit); }

    // Ends the event loop once quitting has torn the interface down (tests replace it).
    void SetLoopExit(std::function<void()> exit) { fLoopExit = std::move(exit); }
    bool Launched() const { return fLaunched; }

    // Outlets.
    GameMenu* window = nullptr;
    PlayField* screen = nullptr;
    QPointer<QMenu> listMenu;
    QPointer<QMenu> matching;
    QPointer<QMenu> solitaire;
    QPointer<QMenu> puzzle;
    QPointer<QMenu> editor;
    QPointer<QTreeView> games;
    QPointer<QAbstractButton> launch;
    QPointer<QTextEdit> description;
    QPointer<QLineEdit> filter;
    QPointer<QComboBox> players;
    QPointer<QWidget> info;
    QPointer<QLabel> text;
    QPointer<QWidget> status;
    QPointer<QLabel> hint;

private:
    void InstallMainMenu();
    void PumpFiles();
    void HandleGameFilter();
    void LaunchGame(QObject* sender);
    void Terminated();

    std::unique_ptr<GameMenu> fGameMenu;
    std::unique_ptr<PlayField> fPlayField;
    std::unique_ptr<QWidget> fMenus;
    std::unique_ptr<clSplashScreen> fSplash;
    QStringList fPendingFiles;
    QStringList fHandedOver;
    bool fGathering = false;
    bool fLaunched = false;
    bool fPumping = false;
    bool fTerminated = false;
    bool fQuitAsked = false;
    std::function<void()> fLoopExit;
    std::function<void()> fDisplayLossExit;
};

extern TilvoraEngine* gEngine;
