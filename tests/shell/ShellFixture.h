// A started shell for tests: the delegate with its windows and menus loaded from the built
// resources, the services installed, the splash on a manual clock, and a recording game.
#pragma once

#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "games/matching/clLayoutIndex.h"
#include "library/core/clFolder.h"
#include "platform/AlertPresenter.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"
#include "platform/RunLoop.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameFactory.h"
#include "shell/clGameList.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellSetup.h"
#include "shell/clShellWindows.h"
#include "shell/clSplashScreen.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace shelltest {

// One log shared by the recording game, the alert presenter and the fixture's hooks, which append
// strings in the order they are called; tests compare the whole vector. The static sits in an
// inline function, so all test sources of one program that include this header get the same
// vector. SetUp and MakeCurrent clear it last, so a test reads only what came after them.
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// Every slot a menu or the hub reaches records its name (and a point or key where it has one).
class RecordingGame : public clGame {
public:
    explicit RecordingGame(bool list = false)
        : fList(list)
    {
    }
    ~RecordingGame() override { Log().push_back("deleted"); }
    bool Initialize() override { return true; }
    void Terminate() override { Log().push_back("Terminate"); }
// The # operator turns the name into the logged text, so RECORD(Undo) defines an override of
// Undo() that appends "Undo". A name the base class does not declare virtual fails to compile.
#define RECORD(name)                                                                                                     \
    void name() override { Log().push_back(#name); }
    RECORD(New)
    RECORD(Select)
    RECORD(Next)
    RECORD(Previous)
    RECORD(Restart)
    RECORD(Random)
    RECORD(Open)
    RECORD(Save)
    RECORD(Undo)
    RECORD(Redo)
    RECORD(Snapshot)
    RECORD(UndoSnap)
    RECORD(BulkUndo)
    RECORD(Rules)
    RECORD(Hint)
    RECORD(Accept)
    RECORD(AutoMove)
    RECORD(Shuffle)
    RECORD(Options)
    RECORD(Statistics)
    RECORD(ShowDiscards)
    RECORD(Favorites)
    RECORD(Winnable)
    RECORD(GameSaving)
    RECORD(AutoPlay)
    RECORD(WindowDidUpdate)
    RECORD(HandlePopupList)
    RECORD(RefreshList)
    RECORD(Reset)
    RECORD(LargeIcons)
    RECORD(Refresh)
#undef RECORD
    void Pause() override
    {
        Log().push_back("Pause");
        // A second Pause resumes, and IsPaused follows, but both calls log the same "Pause".
        paused = !paused;
    }
    bool IsPaused() override { return paused; }
    void MouseDown(const clPoint* p) override { Record("MouseDown", p); }
    void MouseUp(const clPoint* p) override { Record("MouseUp", p); }
    void RightMouseDown(const clPoint* p) override { Record("RightMouseDown", p); }
    void MouseMoved(const clPoint* p) override { Record("MouseMoved", p); }
    void MouseDragged(const clPoint* p) override { Record("MouseDragged", p); }
    void KeyDown(signed char key) override { Log().push_back("KeyDown " + std::to_string(int(key))); }
    void SetView(u32 mode) override { Log().push_back("SetView " + std::to_string(mode)); }
    void OpenFile(const char* path) override { Log().push_back(std::string("OpenFile ") + path); }
    bool IsGameList() override { return fList; }

    bool paused = false;

private:
    static void Record(const char* what, const clPoint* p)
    {
        // The horizontal value comes first: h 3 and v 4 give "MouseDown 3,4". The point is read
        // without a check, so it must not be null.
        Log().push_back(std::string(what) + " " + std::to_string(p->h) + "," + std::to_string(p->v));
    }
    bool fList;
};

// Makes a recording game current in place of whatever was.
inline RecordingGame* MakeCurrent(bool list = false)
{
    // The old game logs "deleted" as it goes, which is why the log is cleared only at the end. The
    // new game belongs to gCurrentGame; callers use the returned pointer but do not delete it.
    delete gCurrentGame;
    auto* game = new RecordingGame(list);
    gCurrentGame = game;
    gSettings.gameListCurrent = list;
    Log().clear();
    return game;
}

class Alerts : public platform::AlertPresenter {
public:
    bool Present(const platform::Alert& alert) override
    {
        Log().push_back("alert " + alert.informative.toStdString());
        return true;
    }
};

// The delegate over the built resources, not yet launched.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but TearDown still runs, so TearDown has to
        // cope with an engine that was never made.
        ASSERT_TRUE(fFolder.Initialize(platform::ResourcesFolder().toUtf8().constData()));
        fEngine = std::make_unique<TilvoraEngine>();
        ASSERT_TRUE(fEngine->LoadResources());
        gEngine = fEngine.get();
        fEngine->SetLoopExit([] { Log().push_back("loop exit"); });
        InstallShellServices([](clGameServices& services) {
            services.buildLayoutIndex = [] { return BuildLayoutIndex(); };
            services.freeLayoutIndex = [] { FreeLayoutIndex(); };
        });
        clInterfaceHooks hooks;
        hooks.openUrl = [this](const QString& url) {
            urls << url;
            return true;
        };
        hooks.modifiers = [this] { return fModifiers; };
        gInterface.SetHooks(hooks);
        // Sleeping moves fNow on by the seconds asked for and returns at once: from 100.0, a sleep
        // of 0.5 leaves 100.5 and logs "sleep". The lambdas hold this fixture, so TearDown
        // replaces the clock and the hooks before it is destroyed.
        clSplashScreen::SetClock({ [this] { return fNow; }, [this](double s) { fNow += s; Log().push_back("sleep"); },
            [](int) { } });
        Log().clear();
    }

    void TearDown() override
    {
        // A responder that no window used up would otherwise answer the first modal window of the
        // next test.
        platform::ClearModalResponders();
        if (gCurrentGame) {
            clGame* game = gCurrentGame;
            // Cleared before the delete, so that code running during the game's destruction finds
            // no current game.
            gCurrentGame = nullptr;
            delete game;
        }
        gInterface.CloseGame(true);
        gInterface.Terminate();
        gInterface.SetHooks({});
        SetGameFactories({});
        clGameList::DeleteRetiredLists();
        clSplashScreen::SetClock({});
        fEngine.reset();
        ReleaseShellQtObjects();
        // The settings are global and outlive the fixture; a flag left on would change the next
        // test.
        gSettings.editorTestPlay = false;
        gSettings.climbMode = false;
        Log().clear();
    }

    // The launch sequence with the Help Center answered by its Play button.
    void Launch()
    {
        // Pushed before the launch, because the Help Center is modal and the launch call does not
        // get past it until the window is answered.
        platform::PushModalResponder([](QWidget* window) {
            Log().push_back("Help Center");
            if (auto* play = window->findChild<QAbstractButton*>(QStringLiteral("play")))
                play->click();
        });
        fEngine->ApplicationDidFinishLaunching();
    }

    static void Settle(int milliseconds = 20)
    {
        // Handling one event can post another, hence several rounds. The timed run lets timers
        // fire, and the last rounds deliver what they posted.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        platform::RunFor(milliseconds);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    clFolder fFolder;
    std::unique_ptr<TilvoraEngine> fEngine;
    QStringList urls;
    unsigned fModifiers = 0;
    double fNow = 100.0;
    Alerts fAlerts;
    // Declared after fAlerts because it refers to it: members are destroyed in reverse order, so
    // the scope ends while the presenter still exists.
    platform::ScopedAlertPresenter fAlertScope { fAlerts };
};

} // namespace shelltest
