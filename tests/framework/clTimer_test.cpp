// The game clock: ticks, the limit, the clock pane, and standing still under a modal session.
#include "framework/clRecordSettings.h"
#include "framework/clResult.h"
#include "framework/clTimer.h"

#include "platform/RunLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

class clTimerTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetRecordSettingsSource([this] {
            clRecordSettings settings;
            settings.showTimer = fShowTimer;
            return settings;
        });
        SetClockTextSink([this](const char* text) { fPane = text; });
    }
    void TearDown() override
    {
        SetRecordSettingsSource(nullptr);
        SetClockTextSink(nullptr);
    }

    bool fShowTimer = true;
    std::optional<std::string> fPane;
};

// Runs the event loop without entering a wait, so that the current mode stays as it is.
void SpinEvents(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// How often the event loop wakes from a wait while this counter lives.
class WakeCount {
public:
    WakeCount()
        : fConnection(QObject::connect(QAbstractEventDispatcher::instance(),
              &QAbstractEventDispatcher::awake, [this] { ++wakeups; }))
    {
    }
    ~WakeCount() { QObject::disconnect(fConnection); }
    int wakeups = 0;

private:
    QMetaObject::Connection fConnection;
};

} // namespace

TEST_F(clTimerTest, TicksCountStopAtTheLimitAndFeedThePane)
{
    struct Case {
        i32 tenths;
        bool running;
        bool showTimer;
        i32 ticks;
        i32 expectedTenths;
        bool expectedRunning;
        std::optional<std::string> pane;
    };
    const Case cases[] = {
        { 0, true, true, 1, 1, true, "00:00.1" }, { 6014, true, true, 1, 6015, true, "10:01.5" },
        { 59997, true, true, 1, 59998, true, "99:59.8" }, { 59998, true, true, 1, 59999, false, "99:59.9" },
        { 59999, true, true, 1, 59999, false, "99:59.9" }, { 59998, true, true, 5, 59999, false, "99:59.9" },
        { 70000, true, true, 1, 59999, false, "99:59.9" },
        { 42, false, true, 100, 42, false, std::nullopt }, // paused keeps its count
        { 42, true, false, 3, 45, true, std::nullopt }, // "showtimer" off: counts, pane untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tenths);
        fShowTimer = c.showTimer;
        fPane.reset();
        clTimer clock;
        clock.tenths = c.tenths;
        clock.running = c.running;
        for (i32 i = 0; i < c.ticks; ++i)
            clock.Tick();
        EXPECT_EQ(clock.tenths, c.expectedTenths);
        EXPECT_EQ(clock.running, c.expectedRunning);
        EXPECT_EQ(fPane, c.pane);
    }
}

TEST(FormatTime, TenthsAsMinutesSecondsAndTenth)
{
    const std::pair<i32, const char*> cases[] = {
        { 0, "00:00.0" },
        { 6015, "10:01.5" },
        { 59999, "99:59.9" },
        { 60000, "100:00.0" },
    };
    for (const auto& [tenths, text] : cases) {
        char buffer[32] = "x";
        FormatTime(tenths, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, text);
    }
    char tiny[4] = "abc";
    FormatTime(6015, tiny, 0);
    EXPECT_STREQ(tiny, "abc");
    FormatTime(6015, nullptr, 32);
}

// The clock writes its digits itself: every time, cut to every length, reads as the format
// "%02d:%02d.%1d" prints it.
TEST(FormatTime, ReadsAsTheFormatPrintsIt)
{
    const i32 times[] = { 0, 9, 10, 599, 600, 5999, 6000, 59999, 60000, 599999, 6000000, 2147483647, -1, -601 };
    for (const i32 tenths : times) {
        char whole[64];
        std::snprintf(whole, sizeof whole, "%02d:%02d.%1d", tenths / 600, (tenths / 10) % 60, tenths % 10);
        for (const u32 size : { 1u, 3u, 6u, 8u, 9u, 32u }) {
            char buffer[32];
            std::memset(buffer, 'x', sizeof buffer);
            FormatTime(tenths, buffer, size);
            EXPECT_EQ(std::string(buffer), std::string(whole).substr(0, size - 1)) << tenths << " in " << size;
        }
    }
}

TEST_F(clTimerTest, InitializeAndResetSetTheStartingState)
{
    clTimer clock;
    clock.tenths = 500;
    clock.running = true;
    ASSERT_TRUE(clock.Initialize());
    EXPECT_EQ(clock.tenths, 0);
    EXPECT_FALSE(clock.running);
    clock.tenths = 77;
    clock.Reset();
    EXPECT_EQ(clock.tenths, 0);
    EXPECT_TRUE(clock.running);
    clock.Pause();
    EXPECT_FALSE(clock.running);
    clock.Resume();
    EXPECT_TRUE(clock.running);
}

TEST_F(clTimerTest, RunsInTheDefaultModeAndStandsStillUnderAModalSession)
{
    clTimer clock;
    ASSERT_TRUE(clock.Initialize());
    clock.Reset();
    platform::RunFor(450);
    EXPECT_GE(clock.tenths, 2);
    EXPECT_TRUE(fPane.has_value());

    i32 before = 0;
    {
        const platform::RunLoopModeScope modal(platform::RunLoopMode::ModalPanel);
        before = clock.tenths;
        SpinEvents(450);
        EXPECT_EQ(clock.tenths, before);
    }
    // Ticks missed under the session are not made up: at most the one late tick.
    QCoreApplication::processEvents();
    EXPECT_LE(clock.tenths, before + 1);

    // A second Initialize drops the first platform timer: ticks still come one at a time.
    // Bounded by the time that really passed, so a loaded machine that runs the wait long
    // still sees no more than one tick per period.
    ASSERT_TRUE(clock.Initialize());
    clock.Reset();
    QElapsedTimer waited;
    waited.start();
    platform::RunFor(250);
    EXPECT_LE(clock.tenths, waited.elapsed() / 100 + 1);
}

// A clock that stands still (paused, at its limit, or never started) holds no running platform
// timer: an open game that is paused or over does not wake the loop ten times a second. Resumed,
// it ticks again from where it stood.
TEST_F(clTimerTest, AClockThatStandsStillDoesNotWakeTheLoop)
{
    const auto wakeupsOver = [](int milliseconds) {
        WakeCount wakes;
        platform::RunFor(milliseconds);
        return wakes.wakeups;
    };
    clTimer clock;
    ASSERT_TRUE(clock.Initialize());
    EXPECT_LE(wakeupsOver(500), 2) << "initialised, not started";

    clock.Reset();
    EXPECT_GE(wakeupsOver(500), 3) << "running";
    clock.Pause();
    const i32 paused = clock.tenths;
    fPane.reset();
    EXPECT_LE(wakeupsOver(500), 2) << "paused";
    EXPECT_EQ(clock.tenths, paused);
    EXPECT_FALSE(fPane.has_value());

    clock.Resume();
    platform::RunFor(350);
    EXPECT_GT(clock.tenths, paused);
    EXPECT_TRUE(fPane.has_value());

    // The limit stops the clock and its ticks; a new deal starts both again.
    clock.tenths = kClockLimit - 1;
    platform::RunFor(250);
    EXPECT_EQ(clock.tenths, kClockLimit);
    EXPECT_FALSE(clock.running);
    EXPECT_LE(wakeupsOver(500), 2) << "at the limit";
    clock.Reset();
    platform::RunFor(250);
    EXPECT_TRUE(clock.running);
    EXPECT_GT(clock.tenths, 0);
}
