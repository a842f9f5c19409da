/*
 * Sends one scrambled POST and collects the reply over a single non-blocking socket, closed when
 * the call ends. Post splits the URL, resolves the host and connects, then hands the descriptor to
 * SendRequest and ReadReply; the first step that fails ends the run. Socket waits go through
 * WaitFor, which measures against a fixed deadline and gives up when the cancel descriptor turns
 * readable. Received bytes pass through a clHttpReplyParser, and TakeReply copies its result into
 * the fields behind the getters, so a pointer from GetBody is good only until a later Post
 * replaces the body.
 */
#include "library/core/clHttpClient.h"

#include "library/core/clFormat.h"
#include "library/core/clHttpReply.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The low byte of each entry scrambles one body byte; the score server holds the same table.
constexpr u32 kBodyKeys[64] = {
    0x81941F01,
    0x47094BB5,
    0x2F37439E,
    0xF61419B6,
    0xE34A9EEB,
    0xF5D72EB8,
    0x47A4F9D5,
    0x6020638F,
    0x252D0610,
    0xD721EFD9,
    0x9AD76357,
    0x2B686D12,
    0x5197B989,
    0x112F4DE5,
    0x48731E1A,
    0x572B0874,
    0xB15EAB12,
    0xFA8174B8,
    0x343E19E7,
    0x1F177053,
    0x839C820D,
    0x547B0B21,
    0xE99EFE9F,
    0x57BAC3CC,
    0xFFB5E0AB,
    0xCCCE45FC,
    0xCCD61830,
    0x66CB3250,
    0xD8C563E3,
    0x86682BF8,
    0xE22553FD,
    0x4F1383D7,
    0xB2CE5066,
    0x2E63A0E8,
    0x43B6BFCA,
    0x28F2A577,
    0x82C592CB,
    0x2EA55814,
    0x92A178DD,
    0x837B1475,
    0x4ADD357A,
    0xAECFF33F,
    0x71F12AD8,
    0x3F75EB99,
    0x011FEA6A,
    0xCABFA5E0,
    0x34197CE1,
    0x78965D3F,
    0xAF941181,
    0x92BE968E,
    0x9633B3FC,
    0x611E4998,
    0x2F2B0C9D,
    0x2241AEFE,
    0x4D47992F,
    0xFA57DB62,
    0x2EC42C87,
    0x2241F931,
    0xB14FA3D9,
    0xC9389E26,
    0x9E3794A1,
    0x2EC8C95B,
    0xEB2A2511,
    0x838B096C,
};

// The socket must take the request within this wait from the start of sending.
constexpr std::chrono::seconds kSendWait { 1 };

// Owns a descriptor and closes it on every way out of Post. Copying is deleted because two owners
// would close the same number twice.
class Socket {
public:
    explicit Socket(int fd)
        : fFd(fd)
    {
    }
    ~Socket()
    {
        if (fFd >= 0)
            ::close(fFd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return fFd; }

private:
    int fFd;
};

// Waits for the events until the deadline; true when they came. A readable cancel descriptor
// (when there is one) ends the wait at once with false.
bool WaitFor(int fd, short events, Clock::time_point deadline, int cancel = -1)
{
    // The time left is worked out anew on each round, so a signal that interrupts ppoll does not
    // stretch the wait. Past the deadline it is 0, and the descriptors are still polled once
    // without blocking.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        const long long nanos = left.count() > 0 ? left.count() : 0;
        // Whole seconds and the remaining nanoseconds: 1500000000 becomes 1 and 500000000.
        timespec wait { time_t(nanos / 1000000000), long(nanos % 1000000000) };
        pollfd entries[2] { { fd, events, 0 }, { cancel, POLLIN, 0 } };
        const int ready = ::ppoll(entries, cancel >= 0 ? 2 : 1, &wait, nullptr);
        // Cancel wins even when fd is ready too. Without a cancel descriptor the second entry is
        // not passed to ppoll and its revents stays 0. An error or hang-up on fd also counts as
        // ready, so the caller's next socket call must find it.
        if (ready > 0)
            return entries[1].revents == 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Loops because send may take only part of the data. The deadline is a point in time, not a
// duration, so several calls can share one allowance, as SendRequest does for head and body.
bool SendAll(int fd, const void* data, u64 length, Clock::time_point deadline, int cancel = -1)
{
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        if (!WaitFor(fd, POLLOUT, deadline, cancel))
            return false;
        // MSG_NOSIGNAL: a peer that has gone away gives an error, not a SIGPIPE.
        const ssize_t sent = ::send(fd, p, length, MSG_NOSIGNAL);
        if (sent < 0) {
            // The socket may refuse data even after poll reported room; that is no failure, so
            // wait again under the same deadline.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        p += sent;
        length -= u64(sent);
    }
    return true;
}

bool ConnectWithin(int fd, const sockaddr_in& address, Clock::time_point deadline, int cancel)
{
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    // A non-blocking connect normally reports EINPROGRESS, and an interrupted one carries on in
    // the background; both are finished by the wait below.
    if (errno != EINPROGRESS && errno != EINTR)
        return false;
    if (!WaitFor(fd, POLLOUT, deadline, cancel))
        return false;
    // A refused connection makes the socket writable as well, so only SO_ERROR tells success from
    // failure.
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// The comparison is case-sensitive, so the host must already be upper-cased, as ParseUrl leaves
// it. INVALID alone (7 characters) is matched without the dot; A.INVALID (9) is compared from
// offset 9 - 8 = 1.
bool EndsWithInvalidDomain(const char* host)
{
    static constexpr char kSuffix[] = ".INVALID";
    const u64 length = std::strlen(host);
    const u64 suffix = sizeof kSuffix - 1;
    if (length == suffix - 1)
        return std::strcmp(host, kSuffix + 1) == 0;
    return length >= suffix && std::strcmp(host + length - suffix, kSuffix) == 0;
}

} // namespace

clHttpClient::clHttpClient()
{
    std::strcpy(fAgent, "Pallix Mac 2.93");
}

clHttpClient::~clHttpClient() = default;

bool clHttpClient::IsHostChar(int c)
{
    // isalnum is defined only for unsigned char values and EOF, so anything else is turned away
    // first.
    if (c < 0 || c > 255)
        return false;
    return std::isalnum(c) || c == '-' || c == '.' || c == ':';
}

bool clHttpClient::ParseUrl(const char* url, clString& host, clString& path, u32& port)
{
    if (url == nullptr)
        return false;
    host.Clear();
    path.Clear();
    port = 80;

    std::string upper(url);
    MakeUpper(upper.data());
    u64 rest = 0;
    if (const u64 scheme = upper.find("://"); scheme != std::string::npos) {
        if (upper.compare(0, scheme, "HTTP") != 0)
            return false;
        rest = scheme + 3;
    }
    // The colon counts as a host character, so the run found here still includes the port, which
    // is split off further down.
    u64 hostEnd = rest;
    while (hostEnd < upper.size() && IsHostChar(u8(upper[hostEnd])))
        ++hostEnd;

    for (const char* p = url + hostEnd; *p != '\0'; ++p) {
        if (u8(*p) <= ' ' || *p == 0x7F)
            return false;
    }
    path = url[hostEnd] == '\0' ? "/" : url + hostEnd;

    std::string hostPart = upper.substr(rest, hostEnd - rest);
    if (const u64 colon = hostPart.find(':'); colon != std::string::npos) {
        // atoi's reading, but a number that does not fit a port is refused, not wrapped.
        const long number = std::strtol(hostPart.c_str() + colon + 1, nullptr, 10);
        // A colon without digits reads as 0 and is refused here too. strtol clamps a number too
        // long for a long, so that fails the same test.
        if (number < 1 || number > 65535)
            return false;
        port = u32(number);
        hostPart.resize(colon);
    }
    host = hostPart.c_str();
    return true;
}

u32 clHttpClient::ResolveHost(const clString& host)
{
    if (host.IsEmpty() || EndsWithInvalidDomain(host.GetText()))
        return 0;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.GetText(), nullptr, &hints, &found) != 0 || found == nullptr)
        return 0;
    u32 address = 0;
    // The address stays in network order, as Post stores it in sin_addr without conversion.
    for (const addrinfo* entry = found; entry != nullptr && address == 0; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET)
            address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
    }
    ::freeaddrinfo(found);
    return address;
}

bool clHttpClient::SendText(int socket, const char* text)
{
    if (socket < 0 || text == nullptr)
        return false;
    return SendAll(socket, text, std::strlen(text), Clock::now() + kSendWait);
}

u32 clHttpClient::CheckValue(const u8* data, u32 length)
{
    // FNV-1a over the bytes in order.
    u32 check = 0x811C9DC5u;
    for (u32 i = 0; i < length; ++i) {
        check ^= data[i];
        check *= 0x01000193u;
    }
    return check;
}

void clHttpClient::ScrambleBody(const char* text, u8* out, u32 length)
{
    if (text == nullptr || out == nullptr || length < 4)
        return;
    const u32 plain = length - 4;
    std::memcpy(out, text, plain);
    // Taken before the XOR, so it covers the plain bytes, the text's zero included. Moving it
    // below the loop would change the value sent.
    const u32 check = CheckValue(out, plain);
    // The key depends only on the position and repeats after 64 bytes; the same XOR applied again
    // restores the text. The 4 check bytes are not scrambled.
    for (u32 i = 0; i < plain; ++i)
        out[i] ^= u8(kBodyKeys[i % 64]);
    out[plain] = u8(check >> 24);
    out[plain + 1] = u8(check >> 16);
    out[plain + 2] = u8(check >> 8);
    out[plain + 3] = u8(check);
}

bool clHttpClient::Post(const char* url, const char* text, const char* agent)
{
    if (url == nullptr || text == nullptr)
        return false;
    if (agent != nullptr) {
        std::strncpy(fAgent, agent, sizeof fAgent - 1);
        fAgent[sizeof fAgent - 1] = '\0';
    }
    // Forget the previous reply before anything can fail, so that a bad URL or an unknown host
    // leaves status 0 and a null body.
    fStatus = 0;
    fBody.reset();
    fLength = 0;

    clString host;
    clString path;
    u32 port = 0;
    if (!ParseUrl(url, host, path, port))
        return false;
    // An unknown host fails here: address 0 would reach this machine.
    const u32 address = ResolveHost(host);
    if (address == 0)
        return false;

    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0)
        return false;
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons(u16(port));
    target.sin_addr.s_addr = address;
    // This deadline covers connecting only; SendRequest and ReadReply each start their own.
    const auto deadline = Clock::now() + std::chrono::seconds(fTimeout);
    if (!ConnectWithin(socket.Get(), target, deadline, fCancel))
        return false;
    return SendRequest(socket.Get(), host, path, text) && ReadReply(socket.Get());
}

bool clHttpClient::SendRequest(int socket, const clString& host, const clString& path, const char* text)
{
    if (text == nullptr || host.IsEmpty() || path.IsEmpty() || socket < 0)
        return false;
    const u64 textLength = std::strlen(text);
    // The length travels as a 32-bit number.
    if (textLength > 0xFFFFFFFFu - 5)
        return false;
    // The extra 5 are the text's zero and the check value. For abc that makes 8: bytes 0 to 3 are
    // scrambled, 4 to 7 hold the check.
    const u32 bodyLength = u32(textLength) + 5;

    // fAgent holds at most 127 characters, so the line needs at most 12 + 127 + 2 = 141 and never
    // loses its line end.
    char agentLine[256];
    FormatString(agentLine, sizeof agentLine, "User-Agent: %s\r\n", static_cast<const char*>(fAgent));
    char lengthLine[64];
    FormatString(lengthLine, sizeof lengthLine, "Content-Length: %u\r\n", bodyLength);

    clString request("POST ");
    request.Append(path.GetText()).Append(" HTTP/1.0\r\n");
    request.Append("Host: ").Append(host.GetText()).Append("\r\n");
    request.Append(agentLine).Append(lengthLine);
    request.Append("Content-Type: binary\r\n\r\n");

    const auto body = std::make_unique<u8[]>(bodyLength);
    ScrambleBody(text, body.get(), bodyLength);

    const auto deadline = Clock::now() + kSendWait;
    if (!WaitFor(socket, POLLOUT, deadline, fCancel))
        return false;
    return SendAll(socket, request.GetText(), request.GetLength(), deadline, fCancel)
        && SendAll(socket, body.get(), bodyLength, deadline, fCancel);
}

bool clHttpClient::ReadReply(int socket)
{
    fHeader.Clear();
    if (socket < 0)
        return false;
    clHttpReplyParser parser;
    // One deadline bounds the whole reply, so a peer that trickles bytes cannot hold us. There
    // is no wait per byte: a header split over packets arrives with the gaps of the network.
    const auto deadline = Clock::now() + std::chrono::seconds(fTimeout);
    bool failed = false;
    u8 buffer[4096];
    while (!parser.IsFinished()) {
        if (!WaitFor(socket, POLLIN, deadline, fCancel)) {
            failed = true;
            break;
        }
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            failed = true;
            break;
        }
        if (got == 0) {
            parser.Close();
            break;
        }
        parser.Feed(buffer, u32(got));
    }
    // The parser is closed on failure too, so that a partly received header is flushed and
    // TakeReply can still hand over what came.
    if (failed)
        parser.Close();
    TakeReply(parser);
    // The failed flag is needed beside the state: closing a body of unannounced length gives Done
    // even after a timeout or cancel.
    return !failed && parser.GetState() == clHttpReplyParser::State::Done
        && (fStatus == 200 || fStatus == 204);
}

void clHttpClient::SetTimeout(u32 seconds)
{
    // 90 becomes 60. A 0 is kept and makes the connect and reply waits a single poll without
    // blocking.
    fTimeout = std::min(seconds, kMaxTimeout);
}

void clHttpClient::TakeReply(const clHttpReplyParser& parser)
{
    fHeader = parser.GetHeader();
    fStatus = parser.GetStatus();
    const auto& body = parser.GetBody();
    fLength = u32(body.size());
    // One byte more than the body, for a closing zero that fLength does not count. An empty body
    // thus gives an empty text, not null.
    fBody = std::make_unique<char[]>(body.size() + 1);
    if (!body.empty())
        std::memcpy(fBody.get(), body.data(), body.size());
    fBody[body.size()] = '\0';
}
