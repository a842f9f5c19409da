// The HTTP client's request on a worker thread: the event loop runs while a silent or trickling
// server is awaited, Cancel closes the connection at once, and no answer comes after it.
#include "library/core/clHttpRequest.h"

#include "platform/RunLoop.h"
#include "support/LoopbackServer.h"
#include "support/Ticker.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>
#include <string>

namespace {

using tilvora::test::LoopbackServer;
using tilvora::test::ReplyWith;
using tilvora::test::SilentPeer;
using tilvora::test::Ticker;
using tilvora::test::TricklingPeer;

// Long enough that only Cancel can end the exchanges below within the tests' waits.
constexpr u32 kLongTimeout = clHttpClient::kMaxTimeout;
constexpr int kWaitLimit = 20000;

} // namespace

TEST(clHttpRequest, SilentAndTricklingServersLeaveTheEventLoopRunningUntilCancel)
{
    struct Case {
        const char* name;
        LoopbackServer::Handler (*peer)(std::atomic<bool>&);
    };
    for (const Case& c : { Case { "silent", SilentPeer }, Case { "trickling", TricklingPeer } }) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> closed = false;
        LoopbackServer server(c.peer(closed));
        clHttpRequest request;
        bool finished = false;
        ASSERT_TRUE(request.Start(server.Url().c_str(), "x", nullptr, kLongTimeout,
            [&finished](const clHttpClient&, bool) { finished = true; }));
        EXPECT_FALSE(request.Start(server.Url().c_str(), "y", nullptr, 1, nullptr)) << "one at a time";

        Ticker ticker;
        EXPECT_TRUE(platform::WaitUntil([&] { return ticker.ticks >= 20; }, 5, kWaitLimit));
        EXPECT_TRUE(request.IsRunning());
        EXPECT_FALSE(closed);

        request.Cancel();
        EXPECT_FALSE(request.IsRunning());
        // Cancel closes the connection: the server sees it long before the time-out.
        EXPECT_TRUE(platform::WaitUntil([&] { return closed.load(); }, 5, kWaitLimit));
        server.Wait();
        platform::RunFor(50);
        EXPECT_FALSE(finished);
    }
}

TEST(clHttpRequest, TheAnswerComesOnTheStartingThread)
{
    LoopbackServer server(ReplyWith("HTTP/1.0 200 OK\r\n\r\n1,2,1,2\r\n"));
    clHttpRequest request;
    int calls = 0;
    bool ok = false;
    std::string body;
    QThread* thread = nullptr;
    ASSERT_TRUE(
        request.Start(server.Url().c_str(), "x", "VOZK 2.8M", 5, [&](const clHttpClient& client, bool done) {
            ++calls;
            ok = done;
            body = client.GetBody();
            thread = QThread::currentThread();
        }));
    EXPECT_EQ(calls, 0) << "never from inside Start";
    EXPECT_TRUE(platform::WaitUntil([&] { return calls > 0; }, 5, kWaitLimit));
    EXPECT_FALSE(request.IsRunning());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(body, "1,2,1,2\r\n");
    EXPECT_EQ(thread, QThread::currentThread());

    // An unknown host is looked up on the worker and fails there.
    calls = 0;
    ASSERT_TRUE(request.Start(
        "http://scores.tilvora.invalid/submit", "x", nullptr, 5, [&](const clHttpClient&, bool done) {
            ++calls;
            ok = done;
        }));
    EXPECT_TRUE(platform::WaitUntil([&] { return calls > 0; }, 5, kWaitLimit));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(request.Start(nullptr, "x", nullptr, 5, nullptr));
}

TEST(clHttpRequest, NoAnswerAfterCancelOrOnceTheRequestIsGone)
{
    // The server's whole answer may already be read, even posted, when Cancel comes.
    {
        LoopbackServer server(ReplyWith("HTTP/1.0 200 OK\r\n\r\nlate\r\n"));
        clHttpRequest request;
        bool finished = false;
        ASSERT_TRUE(request.Start(server.Url().c_str(), "x", nullptr, 5,
            [&finished](const clHttpClient&, bool) { finished = true; }));
        server.Wait();
        request.Cancel();
        platform::RunFor(100);
        EXPECT_FALSE(finished);
    }
    // Destroying the request abandons it like Cancel; its worker ends on its own.
    std::atomic<bool> closed = false;
    LoopbackServer server(SilentPeer(closed));
    bool finished = false;
    auto request = std::make_unique<clHttpRequest>();
    ASSERT_TRUE(request->Start(server.Url().c_str(), "x", nullptr, kLongTimeout,
        [&finished](const clHttpClient&, bool) { finished = true; }));
    platform::RunFor(50);
    request.reset();
    EXPECT_TRUE(platform::WaitUntil([&] { return closed.load(); }, 5, kWaitLimit));
    platform::RunFor(50);
    EXPECT_FALSE(finished);
}
