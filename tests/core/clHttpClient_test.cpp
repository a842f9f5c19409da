// The HTTP client against a small server on loopback run by the test itself.
#include "library/core/clHttpClient.h"
#include "library/core/clHttpReply.h"

#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using tilvora::test::HttpBody;
using tilvora::test::LoopbackServer;
using tilvora::test::ReadHttpRequest;
using tilvora::test::RecordAndReply;
using tilvora::test::ReplyWith;
using tilvora::test::SendBytes;
using tilvora::test::SilentPeer;
using tilvora::test::TricklingPeer;

using namespace std::chrono_literals;

// The body is five bytes longer than the text: the text's zero and the four bytes of the check
// value.
std::string Scrambled(const char* text)
{
    const u32 length = u32(std::strlen(text)) + 5;
    std::string body(length, '\0');
    clHttpClient::ScrambleBody(text, reinterpret_cast<u8*>(body.data()), length);
    return body;
}

} // namespace

TEST(clHttpClient, ParseUrl)
{
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        const char* path;
        u32 port;
    };
    // The host comes back in capitals, the path as it was written and "/" when it is missing.
    // Without a port it is 80. The last three columns of refused rows are fillers that the loop
    // does not compare.
    const Case cases[] = {
        { "http://scores.example.org/submit.php", true, "SCORES.EXAMPLE.ORG", "/submit.php", 80 },
        { "HtTp://host", true, "HOST", "/", 80 },
        { "host.example:8080/a/B", true, "HOST.EXAMPLE", "/a/B", 8080 },
        { "http://localhost:8080/a/B?x=y", true, "LOCALHOST", "/a/B?x=y", 8080 },
        { "https://host/", false, "", "", 80 },
        { "ftp://host/", false, "", "", 80 },
        // A path that would add request lines or break the request line is refused.
        { "http://host/a\r\nX-Injected: 1", false, "", "", 80 },
        { "http://host/a b", false, "", "", 80 },
        { "http://host:0/", false, "", "", 80 },
        { "http://host:70000/", false, "", "", 80 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Old contents and port 1 are set so that a successful call that leaves one of them alone
        // is noticed.
        clString host("old");
        clString path("old");
        u32 port = 1;
        EXPECT_EQ(clHttpClient::ParseUrl(c.url, host, path, port), c.ok);
        if (c.ok) {
            EXPECT_STREQ(host.GetText(), c.host);
            EXPECT_STREQ(path.GetText(), c.path);
            EXPECT_EQ(port, c.port);
        }
    }
    clString host;
    clString path;
    u32 port = 0;
    EXPECT_FALSE(clHttpClient::ParseUrl(nullptr, host, path, port));
}

TEST(clHttpClient, ScrambledBodyMatchesTheServersVector)
{
    // Fixed: the score server unscrambles with the same table and check value.
    const std::string body = Scrambled("Ann\t3");
    const u8 expected[] = { 0x40, 0xDB, 0xF0, 0xBF, 0xD8, 0xB8, 0xFC, 0xA3, 0xF3, 0x10 };
    ASSERT_EQ(body.size(), sizeof expected);
    EXPECT_EQ(0, std::memcmp(body.data(), expected, sizeof expected));

    // Key entries repeat every 64 bytes; the check value covers the plain bytes with the zero.
    const std::string long1(64, 'a');
    // At index 0 and index 64 an "a" meets the same key entry, so the two scrambled bytes are
    // equal.
    const std::string scrambled = Scrambled((long1 + "a").c_str());
    EXPECT_EQ(scrambled[0], scrambled[64]);
    const u8 plain[] = { 'a', 'b', 0 };
    const u32 check = clHttpClient::CheckValue(plain, 3);
    const std::string ab = Scrambled("ab");
    // The text takes two bytes and its zero one, so the check value starts at index 3. It is
    // stored highest byte first and not scrambled.
    EXPECT_EQ(u8(ab[3]), u8(check >> 24));
    EXPECT_EQ(u8(ab[6]), u8(check));
}

TEST(clHttpClient, PostSendsExactRequestAndReadsReply)
{
    // Declared before the server, whose handler writes to it, so it is destroyed later. The
    // handler stores the request before it replies, so it is there once Post has succeeded.
    std::string request;
    LoopbackServer server([&request](int fd) {
        request = ReadHttpRequest(fd);
        SendBytes(fd, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nrank=12\n");
    });
    clHttpClient client;
    client.SetTimeout(5);
    const char* text = "0123456789";
    ASSERT_TRUE(client.Post(server.Url("/cgi/Score").c_str(), text, "VOZK 2.8M"));
    EXPECT_EQ(client.GetStatus(), 200u);
    EXPECT_STREQ(client.GetBody(), "rank=12\n");
    EXPECT_EQ(client.GetLength(), 8u);
    EXPECT_STREQ(client.GetHeader().GetText(), "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
    EXPECT_STREQ(client.GetAgent(), "VOZK 2.8M");

    // Compared as one string, so the order of the fields counts as well. Content-Length is 15, the
    // ten digits and the five added bytes, and Host carries no port.
    const std::string expected = "POST /cgi/Score HTTP/1.0\r\n"
                                 "Host: 127.0.0.1\r\n"
                                 "User-Agent: VOZK 2.8M\r\n"
                                 "Content-Length: 15\r\n"
                                 "Content-Type: binary\r\n"
                                 "\r\n"
        + Scrambled(text);
    EXPECT_EQ(request, expected);
}

TEST(clHttpClient, RepliesByStatusAndShape)
{
    struct Case {
        const char* name;
        std::string reply;
        bool ok;
        u32 status;
        u32 length;
    };
    // The result and the status are separate: 302 and 404 fail although the reply is whole, and a
    // body that ends before its announced length fails with status 200. Without a Content-Length
    // the close of the connection ends the body.
    const Case cases[] = {
        { "204 without body, closed", "HTTP/1.0 204 No Content\r\n\r\n", true, 204, 0 },
        { "bare line feeds", "HTTP/1.1 200 OK\nServer: x\n\nbody", true, 200, 4 },
        { "302 fails", "HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n", false, 302, 0 },
        { "404 keeps its body", "HTTP/1.0 404 Not Found\r\n\r\nmissing", false, 404, 7 },
        { "not a reply", "SMTP ready\r\n\r\n", false, 0, 0 },
        { "status line without blank", "HTTP/1.0\r\n\r\n", false, 0, 0 },
        { "body past its length ignored", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nokEXTRA", true, 200,
            2 },
        { "body shorter than announced", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nshort", false, 200,
            5 },
        { "header cut off by close", "HTTP/1.0 200 OK\r\nServer: x\r\n", false, 200, 0 },
        { "body of 70000 cut to 65536", "HTTP/1.0 200 OK\r\n\r\n" + std::string(70000, 'b'), true, 200,
            65536 },
        { "no reply at all", "", false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server takes one connection, so each case gets its own.
        LoopbackServer server(ReplyWith(c.reply));
        clHttpClient client;
        client.SetTimeout(5);
        EXPECT_EQ(client.Post(server.Url().c_str(), "x", nullptr), c.ok);
        EXPECT_EQ(client.GetStatus(), c.status);
        EXPECT_EQ(client.GetLength(), c.length);
        ASSERT_NE(client.GetBody(), nullptr);
        // The zero stands behind the last byte even for 65536 bytes, so the client's buffer has to
        // hold one more than the limit.
        EXPECT_EQ(client.GetBody()[c.length], '\0');
    }
}

TEST(clHttpClient, SlowOrEndlessPeersEndWithinTheTimeout)
{
    // The silent and trickling peers keep on for minutes unless the client lets go of them, so
    // a Post that fails and frees them was ended by its time-out; the other peers end the
    // exchange themselves before a reply is whole.
    std::atomic<bool> closed = false;
    // The header is complete and a byte arrives every 20 ms, so a limit on the wait for a single
    // read would not end this; the limit of one second has to cover the whole exchange. Left alone
    // the loop runs for 100000 * 20 ms, about 33 minutes.
    const LoopbackServer::Handler bodyTrickle = [&closed](int fd) {
        ReadHttpRequest(fd);
        SendBytes(fd, "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n");
        for (int i = 0; i < 100000; ++i) {
            std::this_thread::sleep_for(20ms);
            // send fails once the client has closed its end, and MSG_NOSIGNAL makes that an error
            // to break on.
            if (::send(fd, "b", 1, MSG_NOSIGNAL) != 1)
                break;
        }
        closed = true;
    };
    struct Case {
        const char* name;
        LoopbackServer::Handler handler;
        bool endless;
    };
    const Case cases[] = {
        { "silent server", SilentPeer(closed), true },
        { "header trickled past the time-out", TricklingPeer(closed), true },
        { "body trickled past the time-out", bodyTrickle, true },
        { "header without end",
            [](int fd) {
                ReadHttpRequest(fd);
                SendBytes(fd, "HTTP/1.0 200 OK\r\n");
                const std::string line = "X-Filler: " + std::string(100, 'f') + "\r\n";
                // 1000 lines of 112 bytes follow without a blank line, so the header stays
                // unfinished.
                for (int i = 0; i < 1000; ++i)
                    SendBytes(fd, line);
            },
            false },
        { "closes mid-request",
            [](int fd) {
                char buffer[16];
                ::recv(fd, buffer, sizeof buffer, 0);
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before the server starts, since the handlers of the cases share the flag.
        closed = false;
        LoopbackServer server(c.handler);
        clHttpClient client;
        client.SetTimeout(1);
        // A large body makes the early close hit the sending side too: without MSG_NOSIGNAL
        // the test program would die of SIGPIPE.
        const std::string text(4 << 20, 't');
        EXPECT_FALSE(client.Post(server.Url().c_str(), text.c_str(), nullptr));
        // The handler may still be running when Post returns; the flag is read after it has ended.
        server.Wait();
        if (c.endless) {
            EXPECT_TRUE(closed) << "the client let go of the connection";
        }
    }
}

TEST(clHttpClient, HeaderInSeveralPacketsIsReadWhole)
{
    // Only the whole reply has a deadline: pauses between header packets are the network's.
    const auto sendInPieces = [](std::vector<std::string> pieces, std::chrono::milliseconds pause) {
        // The pieces and the pause are captured by copy, because the handler runs after
        // sendInPieces has returned.
        return [pieces, pause](int fd) {
            ReadHttpRequest(fd);
            for (const std::string& piece : pieces) {
                SendBytes(fd, piece);
                std::this_thread::sleep_for(pause);
            }
        };
    };
    std::vector<std::string> bytes;
    // The reply is cut into 27 pieces of one byte, so the line ends and the blank line can be
    // split between packets as well. 27 pauses of 5 ms take 135 ms, far below the limit of 5
    // seconds.
    for (char c : std::string("HTTP/1.0 200 OK\r\nX: y\r\n\r\nok"))
        bytes.emplace_back(1, c);
    struct Case {
        const char* name;
        LoopbackServer::Handler handler;
    };
    const Case cases[] = {
        { "status line, then the fields 2 ms later",
            sendInPieces({ "HTTP/1.0 200 OK\r\n", "X: y\r\n\r\nok" }, 2ms) },
        { "one byte every 5 ms", sendInPieces(bytes, 5ms) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.handler);
        clHttpClient client;
        client.SetTimeout(5);
        EXPECT_TRUE(client.Post(server.Url().c_str(), "x", nullptr));
        EXPECT_STREQ(client.GetHeader().GetText(), "HTTP/1.0 200 OK\r\nX: y\r\n\r\n");
        EXPECT_STREQ(client.GetBody(), "ok");
    }
}

TEST(clHttpClient, UnresolvableHostFailsWithoutConnecting)
{
    // Address 0 reaches this machine: a client that connected to it would reach the loopback
    // server on the same port. The server takes one connection, so the one it sees must be the
    // second request's.
    std::string request;
    LoopbackServer server(RecordAndReply(request, "HTTP/1.0 200 OK\r\n\r\n"));
    std::string unknown = server.Url();
    // The nine characters of the address make way for a name under .invalid, a top-level domain
    // reserved so that it does not resolve; the port stays the server's.
    unknown.replace(unknown.find("127.0.0.1"), 9, "scores.tilvora.invalid");
    clHttpClient client;
    client.SetTimeout(5);
    EXPECT_FALSE(client.Post(unknown.c_str(), "first", nullptr));
    EXPECT_EQ(client.GetStatus(), 0u);
    EXPECT_TRUE(client.GetHeader().IsEmpty());
    EXPECT_TRUE(client.Post(server.Url().c_str(), "second", nullptr));
    server.Wait();
    // The server has seen one request, and its body is the second text: the first Post did not
    // reach it.
    EXPECT_EQ(HttpBody(request), Scrambled("second"));

    // 0 is the answer for a name without an address, so a caller has to test for it before
    // connecting.
    EXPECT_EQ(clHttpClient::ResolveHost(clString("A.INVALID")), 0u);
    EXPECT_EQ(clHttpClient::ResolveHost(clString("INVALID")), 0u);
    EXPECT_EQ(clHttpClient::ResolveHost(clString()), 0u);
    EXPECT_EQ(clHttpClient::ResolveHost(clString("127.0.0.1")), htonl(INADDR_LOOPBACK));
}

TEST(clHttpClient, TheTimeoutIsCapped)
{
    clHttpClient client;
    EXPECT_EQ(client.GetTimeout(), 15u);
    client.SetTimeout(clHttpClient::kMaxTimeout);
    EXPECT_EQ(client.GetTimeout(), clHttpClient::kMaxTimeout);
    client.SetTimeout(4000000000u);
    EXPECT_EQ(client.GetTimeout(), clHttpClient::kMaxTimeout);
}

TEST(clHttpReplyParser, HeaderLimitAndZeroBytes)
{
    clHttpReplyParser parser;
    const std::string start = "HTTP/1.0 200 OK\r\nX: a";
    // The header arrives in three pieces. The zero byte between "a" and "b" is dropped, which
    // gives "X: ab"; left in, it would end the text that GetText returns too early.
    parser.Feed(reinterpret_cast<const u8*>(start.data()), u32(start.size()));
    const u8 zero = 0;
    parser.Feed(&zero, 1);
    const std::string end = "b\r\n\r\n";
    parser.Feed(reinterpret_cast<const u8*>(end.data()), u32(end.size()));
    EXPECT_STREQ(parser.GetHeader().GetText(), "HTTP/1.0 200 OK\r\nX: ab\r\n\r\n");
    EXPECT_EQ(parser.GetState(), clHttpReplyParser::State::Body);

    clHttpReplyParser endless;
    // One byte past the limit with no line end: the parser gives up and does not collect without
    // bound.
    const std::string filler(clHttpReplyParser::kHeaderLimit + 1, 'h');
    endless.Feed(reinterpret_cast<const u8*>(filler.data()), u32(filler.size()));
    EXPECT_EQ(endless.GetState(), clHttpReplyParser::State::Failed);
}
