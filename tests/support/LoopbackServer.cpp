/*
 * Plays the server side of one HTTP exchange over a real loopback socket. The constructor listens
 * and starts a thread that accepts a single client and runs the handler on it; the handlers made
 * here all read the request first, then reply, stay silent or trickle. What a handler writes
 * belongs to its thread until Wait has joined it.
 */
#include "support/LoopbackServer.h"

#include "library/core/clHttpReply.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace tilvora::test {

using namespace std::chrono_literals;

LoopbackServer::LoopbackServer(Handler handler)
{
    // The port is left at 0, so the system picks a free one and getsockname reads it back for Url.
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns.
    fListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fListener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fListener, 1) != 0
        || ::getsockname(fListener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        ADD_FAILURE() << "loopback server could not listen";
    fPort = ntohs(address.sin_port);
    fThread = std::thread([this, handler = std::move(handler)] {
        pollfd entry { fListener, POLLIN, 0 };
        // Gives up after 10 s without a client, so Wait and the destructor cannot hang on a test
        // that never connects.
        if (::poll(&entry, 1, 10000) != 1)
            return;
        const int fd = ::accept(fListener, nullptr, nullptr);
        if (fd < 0)
            return;
        handler(fd);
        ::close(fd);
    });
}

LoopbackServer::~LoopbackServer()
{
    // The thread uses the listener, so it is joined before the socket is closed.
    Wait();
    ::close(fListener);
}

std::string LoopbackServer::Url(const char* path) const
{
    return "http://127.0.0.1:" + std::to_string(fPort) + path;
}

void LoopbackServer::Wait()
{
    // After the first join the thread is no longer joinable, so the destructor may call this
    // again.
    if (fThread.joinable())
        fThread.join();
}

std::string ReadHttpRequest(int fd)
{
    std::string request;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto headerEnd = request.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            const long long length = ParseHttpContentLength(request.c_str());
            // With the blank line at offset 100 and a length of 20, reading stops at 124 bytes. A
            // negative length never ends the loop here.
            if (length >= 0 && request.size() >= headerEnd + 4 + static_cast<unsigned long long>(length))
                break;
        }
        pollfd entry { fd, POLLIN, 0 };
        // Short waits let the loop look at the deadline again.
        if (::poll(&entry, 1, 100) != 1)
            continue;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, static_cast<size_t>(got));
    }
    return request;
}

std::string HttpBody(const std::string& request)
{
    const auto end = request.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : request.substr(end + 4);
}

void SendBytes(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program. A partial send continues from done.
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        done += static_cast<size_t>(sent);
    }
}

LoopbackServer::Handler ReplyWith(std::string reply)
{
    return [reply = std::move(reply)](int fd) {
        ReadHttpRequest(fd);
        SendBytes(fd, reply);
    };
}

// The string is held by reference and must outlive the server's thread.
LoopbackServer::Handler RecordAndReply(std::string& request, std::string reply)
{
    return [&request, reply = std::move(reply)](int fd) {
        request = ReadHttpRequest(fd);
        SendBytes(fd, reply);
    };
}

namespace {

// True once the peer has closed the connection (or it failed), waiting at most milliseconds.
bool PeerClosedWithin(int fd, int milliseconds)
{
    pollfd entry { fd, POLLIN, 0 };
    if (::poll(&entry, 1, milliseconds) != 1)
        return false;
    char byte;
    // Data that does arrive is read and dropped, one byte per call.
    return ::recv(fd, &byte, 1, 0) <= 0;
}

} // namespace

LoopbackServer::Handler SilentPeer(std::atomic<bool>& closed)
{
    return [&closed](int fd) {
        ReadHttpRequest(fd);
        while (!PeerClosedWithin(fd, 1000)) { }
        closed = true;
    };
}

LoopbackServer::Handler TricklingPeer(std::atomic<bool>& closed)
{
    return [&closed](int fd) {
        ReadHttpRequest(fd);
        // No blank line ends this header. Its 10,027 bytes at 20 ms each would take about 200 s.
        const std::string header = "HTTP/1.0 200 OK\r\nX-Filler: " + std::string(10000, 'f');
        for (char c : header) {
            if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1 || PeerClosedWithin(fd, 20))
                break;
        }
        closed = true;
    };
}

} // namespace tilvora::test
