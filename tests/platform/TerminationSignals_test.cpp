// The three signals that ask the program to end reach the event loop, each with its number, and
// never end the process where it stands.
#include "platform/RunLoop.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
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

} // namespace
