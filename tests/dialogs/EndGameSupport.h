// What the tests of the end-of-game and score dialogs share: the resources folder as working
// folder, the settings the dialogs read, a game that counts its operations, results to show
// and the buttons and fields as the player works them.
#pragma once

#include "framework/clGame.h"
#include "framework/clResult.h"
#include "framework/clStatistics.h"
#include "library/core/clHttpClient.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"
#include "platform/RunLoop.h"
#include "shell/clRecordHooks.h"
#include "shell/clSettings.h"
#include "support/Ticker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>

namespace endgame {

// Counts each operation and whether a modal session was running when it came.
class FakeGame : public clGame {
public:
    bool Initialize() override { return true; }
    void Terminate() override { }
    void New() override { Count("New"); }
    void Next() override
    {
        Count("Next");
        gSettings.SetGameNumber(gSettings.gameNumber + 1);
        dealt = gSettings.gameNumber;
        promptDuringNext = gSettings.prompt;
    }
    void Previous() override { Count("Previous"); }
    void Restart() override { Count("Restart"); }
    void Undo() override { Count("Undo"); }
    void Shuffle() override { Count("Shuffle"); }

    void Count(const char* name)
    {
        ++calls[name];
        if (platform::ModalSessionRunning())
            ++insideRun;
    }
    int Calls() const
    {
        int total = 0;
        for (const auto& [name, count] : calls)
            total += count;
        return total;
    }

    std::map<std::string, int> calls;
    int insideRun = 0;
    u32 dealt = 0;
    bool promptDuringNext = true;
};

template <class T = QWidget> T* Find(QWidget* window, const char* name)
{
    T* widget = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

inline void Click(QWidget* window, const char* name)
{
    if (auto* button = Find<QAbstractButton>(window, name))
        button->click();
}

// Replaces the field's text as the user's typing does (the edit reaches the dialog).
inline void Type(QWidget* window, const char* name, const QString& text)
{
    auto* field = Find<QLineEdit>(window, name);
    if (!field)
        return;
    field->setText(text);
    emit field->textEdited(text);
}

inline QString Text(QWidget* window, const char* name)
{
    if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name)))
        return label->text();
    if (auto* field = window->findChild<QLineEdit*>(QString::fromLatin1(name)))
        return field->text();
    if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name)))
        return button->text();
    ADD_FAILURE() << name;
    return {};
}

inline bool Enabled(QWidget* window, const char* name)
{
    QWidget* widget = Find(window, name);
    return widget && widget->isEnabled();
}

inline bool Shown(QWidget* window, const char* name)
{
    QWidget* widget = Find(window, name);
    return widget && widget->isVisibleTo(window);
}

// Counts the paint events a widget gets while it lives.
class CountPaints : public QObject {
public:
    CountPaints(QWidget* widget, int& paints)
        : fWidget(widget)
        , fPaints(paints)
    {
        widget->installEventFilter(this);
    }
    ~CountPaints() override { fWidget->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++fPaints;
        return false;
    }

private:
    QWidget* fWidget;
    int& fPaints;
};

// Presses Submit towards a server that does not answer and checks that the window is served
// while the answer is awaited: the click is over at once, Submit reads "Cancel", timers fire and
// the window repaints, and the connection stays open.
inline void SubmitAndExpectTheWindowServed(QWidget* window, const std::atomic<bool>& closed)
{
    tilvora::test::Ticker ticker;
    int paints = 0;
    Click(window, "submit");
    EXPECT_EQ(Text(window, "submit"), "Cancel");
    EXPECT_TRUE(Enabled(window, "submit"));
    CountPaints counter(window, paints);
    window->update();
    EXPECT_TRUE(platform::WaitUntil([&] { return ticker.ticks >= 20 && paints > 0; }, 5, 20000));
    EXPECT_FALSE(closed);
}

// Runs the event loop until the window's submission has its answer: Submit no longer reads
// "Cancel".
inline bool WaitForSubmission(QWidget* window)
{
    return platform::WaitUntil([window] { return Text(window, "submit") != "Cancel"; }, 5, 20000);
}

// A request body as the HTTP client sends it.
inline std::string Scrambled(const std::string& text)
{
    const u32 length = u32(text.size()) + 5;
    std::string body(length, '\0');
    clHttpClient::ScrambleBody(text.c_str(), reinterpret_cast<u8*>(body.data()), length);
    return body;
}

inline clResult Result(u32 number, u32 kind, i32 score, i32 time, bool winnable = false)
{
    clResult result;
    if (kind == clResult::kWin)
        result.SetVictory(number, score, time, winnable);
    else
        result.SetLoss(number, score, time, winnable);
    return result;
}

// A private results folder for one player, the settings the dialogs read and no current game.
class EndGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        fSaved = QDir::currentPath();
        QDir::setCurrent(platform::ResourcesFolder());
        static int players = 0;
        const std::string player = "Tester" + std::to_string(++players);
        std::snprintf(gSettings.player, sizeof gSettings.player, "%s", player.c_str());
        gSettings.climbMode = false;
        gSettings.guaranteed = true;
        gSettings.gameListCurrent = false;
        gSettings.prompt = true;
        gSettings.gameNumber = 42;
        gSettings.view = 0;
        gSettings.SetScoreName("Ann");
        gSettings.SetScoreLocation("Leeds");
        gSettings.SetScoreEmail("ann@example.org");
        std::snprintf(
            gSettings.submissionUrl, sizeof gSettings.submissionUrl, "%s", "http://127.0.0.1:9/none");
        gSettings.timeout = 3;
        InstallRecordSettings();
        fMain.resize(700, 620);
        fMain.show();
    }
    void TearDown() override
    {
        platform::ClearModalResponders();
        gCurrentGame = nullptr;
        gSettings.climbMode = false;
        QDir::setCurrent(fSaved);
    }

    // Adds the results to the statistics of the key, climb results with climb mode on.
    void Record(clStatistics& statistics, const char* key, std::initializer_list<clResult> results,
        bool climb = false)
    {
        const bool was = gSettings.climbMode;
        gSettings.climbMode = climb;
        for (clResult result : results)
            statistics.AddResult(key, &result);
        gSettings.climbMode = was;
    }

    QString fSaved;
    QMainWindow fMain;
};

} // namespace endgame
