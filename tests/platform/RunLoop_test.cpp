// Run-loop modes: timers that fire only in their modes, waits in short steps and deferred calls
// that never run inside a wait.
#include "platform/ModalSession.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::RunLoopMode;

void Drain()
{
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

// Runs a modal session on a hidden test window for about the given time; during calls each
// observer once the session is up.
void RunModalFor(int milliseconds, const std::function<void()>& during = {})
{
    QWidget window;
    window.resize(50, 50);
    platform::ModalSession session(&window);
    platform::Timer stop;
    stop.SetModes(platform::ModalPanelModeOnly);
    stop.SetCallback([&] { session.Stop(0); });
    platform::PushModalResponder([&](QWidget*) {
        if (during)
            during();
        stop.Start(milliseconds, false);
    });
    session.Run();
}

TEST(RunLoopModes, ScopesNestAndReportTheInnermostMode)
{
    EXPECT_EQ(platform::CurrentRunLoopMode(), RunLoopMode::Default);
    {
        platform::RunLoopModeScope modal(RunLoopMode::ModalPanel);
        EXPECT_EQ(platform::CurrentRunLoopMode(), RunLoopMode::ModalPanel);
        {
            platform::RunLoopModeScope wait(RunLoopMode::Default);
            EXPECT_EQ(platform::CurrentRunLoopMode(), RunLoopMode::Default);
        }
        EXPECT_EQ(platform::CurrentRunLoopMode(), RunLoopMode::ModalPanel);
    }
    EXPECT_EQ(platform::CurrentRunLoopMode(), RunLoopMode::Default);
}

TEST(ModeTimer, DefaultModeTimerStandsStillUnderAModalSessionAndFiresOnceLate)
{
    int ticks = 0;
    int ticksWhileModal = -1;
    platform::Timer clock;
    clock.SetCallback([&] { ++ticks; });
    RunModalFor(100, [&] { clock.Start(30, true); });
    ticksWhileModal = ticks;
    EXPECT_TRUE(clock.IsPending());
    Drain();
    EXPECT_EQ(ticksWhileModal, 0);
    EXPECT_EQ(ticks, 1) << "missed ticks are not made up";
    clock.Stop();
}

TEST(ModeTimer, TheLateTickStartsANewPeriod)
{
    // The regular tick is already due when the mode comes back: one tick, not the late one and
    // the regular one together.
    int ticks = 0;
    platform::Timer clock;
    clock.SetCallback([&] { ++ticks; });
    RunModalFor(100, [&] { clock.Start(30, true); });
    QThread::msleep(45);
    Drain();
    EXPECT_EQ(ticks, 1);
    clock.Stop();
}

TEST(ModeTimer, OneShotDueDuringTheSessionFiresAfterIt)
{
    int ticks = 0;
    platform::Timer once;
    once.SetCallback([&] { ++ticks; });
    RunModalFor(60, [&] { once.Start(5, false); });
    EXPECT_EQ(ticks, 0);
    platform::RunFor(30);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(once.IsActive());
}

TEST(ModeTimer, ModalPanelTimerFiresOnlyDuringTheSession)
{
    int ticks = 0;
    platform::Timer animation;
    animation.SetModes(platform::ModalPanelModeOnly);
    animation.SetCallback([&] { ++ticks; });
    animation.Start(5, true);
    platform::RunFor(40);
    EXPECT_EQ(ticks, 0);
    RunModalFor(60);
    const int during = ticks;
    EXPECT_GT(during, 0);
    platform::RunFor(40);
    EXPECT_EQ(ticks, during);
    animation.Stop();
}

TEST(ModeTimer, WaitInsideASessionRunsTheDefaultMode)
{
    int ticks = 0;
    platform::Timer clock;
    clock.SetCallback([&] { ++ticks; });
    RunModalFor(10, [&] {
        clock.Start(2, true);
        platform::RunFor(40);
    });
    EXPECT_GT(ticks, 0);
    clock.Stop();
}

TEST(ModeTimer, CallbackMayDeleteItsTimer)
{
    auto timer = std::make_unique<platform::Timer>();
    bool fired = false;
    timer->SetCallback([&] {
        fired = true;
        timer.reset();
    });
    timer->Start(1, true);
    platform::WaitUntil([&] { return fired; }, 1, 1000);
    EXPECT_TRUE(fired);
    EXPECT_EQ(timer, nullptr);
}

TEST(Wait, StopsWhenDoneOrAtTheLimit)
{
    int asked = 0;
    EXPECT_TRUE(platform::WaitUntil([&] { return ++asked > 0; }, 1, 1000));
    EXPECT_EQ(asked, 1) << "a condition already met runs no loop";

    bool flag = false;
    platform::PerformLater([&] { flag = true; });
    EXPECT_FALSE(platform::WaitUntil([] { return false; }, 5, 30));
    EXPECT_FALSE(flag) << "deferred calls wait for the wait";
    Drain();
    EXPECT_TRUE(flag);
}

// A wait for moves looks at its condition after the turn of the loop that met it (a frame),
// not only when its step comes round: with a step far longer than the event, the wait ends
// with the event.
TEST(Wait, EndsInTheTurnThatMeetsTheCondition)
{
    bool moved = false;
    QTimer::singleShot(10, [&] { moved = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(platform::WaitUntil([&] { return moved; }, 5000, 10000));
    EXPECT_LT(clock.elapsed(), 2500);
}

TEST(DeferredCall, PostedDuringANestedWaitRunsAfterTheWait)
{
    bool ran = false;
    bool ranInsideWait = false;
    platform::Timer poster;
    poster.SetCallback([&] {
        platform::PerformLater([&] {
            ran = true;
            ranInsideWait = platform::InsideNestedWait();
        });
    });
    poster.Start(1, false);
    platform::RunFor(40);
    EXPECT_FALSE(ran);
    Drain();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ranInsideWait);
}

TEST(DeferredCall, RunsInsideAModalSession)
{
    bool ranModal = false;
    RunModalFor(30, [&] {
        platform::PerformLater([&] { ranModal = platform::CurrentRunLoopMode() == RunLoopMode::ModalPanel; });
    });
    EXPECT_TRUE(ranModal);
}

TEST(DeferredCall, DroppedWhenItsContextIsGone)
{
    bool ran = false;
    auto context = std::make_unique<QObject>();
    platform::PerformLater([&] { ran = true; }, context.get());
    context.reset();
    Drain();
    EXPECT_FALSE(ran);
}

} // namespace
