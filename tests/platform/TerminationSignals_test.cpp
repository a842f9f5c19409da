// The three signals that ask the program to end reach the event loop, each with its number, and
// never end the process where it stands.
#include "platform/ModalSession.h"
#include "platform/RunLoop.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

TEST(TerminationSignals, EachSignalReachesTheLoopWithItsNumber)
{
    std::vector<int> received;
    platform::WatchTerminationSignals([&received](int signal) { received.push_back(signal); });
    const std::vector<int> sent = { SIGTERM, SIGHUP, SIGINT };
    for (int signal : sent) {
        const size_t before = received.size();
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_EQ(received.size(), before) << signal << ": handled inside the handler";
        for (int turn = 0; turn < 100 && received.size() == before; ++turn)
            platform::RunFor(10);
    }
    EXPECT_EQ(received, sent);
    platform::WatchTerminationSignals(nullptr);
}

// A signal during the start, before the program listens (its alert, the first player's name
// window up): the window goes, no later one holds the start, and the call given later hears it.
TEST(TerminationSignals, ASignalBeforeAnyCallEndsTheModalWindowsAndWaitsForTheCall)
{
    platform::WatchTerminationSignals(nullptr);
    platform::HoldTerminationSignals();
    QWidget alert;
    platform::ModalSession session(&alert);
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    // Only so that a signal nobody heard fails the test instead of holding it.
    QTimer::singleShot(10000, &alert, [&session] { session.Stop(1); });
    EXPECT_EQ(session.Run(), platform::ModalSession::Abandoned);
    EXPECT_TRUE(platform::TerminationSignalCame());

    QWidget later;
    platform::ModalSession next(&later);
    QTimer::singleShot(10000, &later, [&next] { next.Stop(1); });
    EXPECT_EQ(next.Run(), platform::ModalSession::Abandoned);
    EXPECT_FALSE(later.isVisible());

    std::vector<int> received;
    platform::WatchTerminationSignals([&received](int signal) { received.push_back(signal); });
    EXPECT_EQ(received, std::vector<int> { SIGTERM });
    platform::WatchTerminationSignals(nullptr);
    platform::RefuseModalSessions(false);
}

} // namespace
