// A one-connection HTTP peer on 127.0.0.1 for tests of the client and of score submission.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace tilvora::test {

// Accepts one connection and hands it to the handler on a thread of its own; the connection
// is closed when the handler returns.
class LoopbackServer {
public:
    using Handler = std::function<void(int fd)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const char* path = "/submit") const;
    // Waits until the exchange is over, so what the handler recorded can be read.
    void Wait();

private:
    int fListener = -1;
    unsigned short fPort = 0;
    std::thread fThread;
};

// Reads one request: the header and as many body bytes as it announces (5 s at most).
std::string ReadHttpRequest(int fd);
// The bytes after the header's blank line, empty when there is none.
std::string HttpBody(const std::string& request);
void SendBytes(int fd, const std::string& bytes);

// Reads the request and answers with the reply bytes in one write.
LoopbackServer::Handler ReplyWith(std::string reply);
// The same, keeping the request for the test; read it after Wait().
LoopbackServer::Handler RecordAndReply(std::string& request, std::string reply);

// Peers that never answer: the silent one reads the request and says nothing, the trickling one
// sends a header without end, a byte every 20 ms. Both keep on until the client closes the
// connection, then set closed.
LoopbackServer::Handler SilentPeer(std::atomic<bool>& closed);
LoopbackServer::Handler TricklingPeer(std::atomic<bool>& closed);

} // namespace tilvora::test
