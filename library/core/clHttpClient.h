// One HTTP/1.0 POST over IPv4 TCP with a scrambled body: the client of the score server.
#pragma once

#include "library/core/clString.h"
#include "library/core/clTypes.h"

#include <memory>

class clHttpReplyParser;

class clHttpClient {
public:
    clHttpClient();
    ~clHttpClient();
    clHttpClient(const clHttpClient&) = delete;
    clHttpClient& operator=(const clHttpClient&) = delete;

    static bool Startup() { return true; }
    static void Cleanup() { }

    // Sends text to url and reads the reply; true only when every step worked and the status
    // is 200 or 204. A null agent keeps the current one.
    bool Post(const char* url, const char* text, const char* agent);

    // Host upper-cased, path in the caller's case ("/" when empty), port 80 unless given.
    // Refuses schemes other than http, a port outside 1..65535, and a path holding blanks or
    // control characters (they would let a setting add lines to the request).
    static bool ParseUrl(const char* url, clString& host, clString& path, u32& port);
    // The first IPv4 address in network order, 0 when the host is empty, unknown, or under
    // the reserved ".invalid" domain.
    static u32 ResolveHost(const clString& host);
    // Sends the text without its zero; false when not all of it went within a second.
    static bool SendText(int socket, const char* text);
    // Text and its zero scrambled, then the check value big-endian in the last 4 bytes of
    // length; nothing for null arguments or a length below 4.
    static void ScrambleBody(const char* text, u8* out, u32 length);
    // The rolling check value of the plain body bytes.
    static u32 CheckValue(const u8* data, u32 length);
    static bool IsHostChar(int c);

    // No wait of a request is longer than this, whatever the settings ask.
    static constexpr u32 kMaxTimeout = 60;

    u32 GetTimeout() const { return fTimeout; }
    // Seconds, at most kMaxTimeout.
    void SetTimeout(u32 seconds);
    // A descriptor that, once readable, ends every wait of a request at once: how a request run
    // on a worker thread is abandoned. -1 (the default) for none; the caller keeps it open.
    void SetCancelSignal(int fd) { fCancel = fd; }
    const char* GetBody() const { return fBody.get(); }
    u32 GetLength() const { return fLength; }
    u32 GetStatus() const { return fStatus; }
    const clString& GetHeader() const { return fHeader; }
    const char* GetAgent() const { return fAgent; }

private:
    bool SendRequest(int socket, const clString& host, const clString& path, const char* text);
    bool ReadReply(int socket);
    void TakeReply(const clHttpReplyParser& parser);

    u32 fTimeout = 15;
    int fCancel = -1;
    std::unique_ptr<char[]> fBody;
    u32 fLength = 0;
    u32 fStatus = 0;
    clString fHeader;
    char fAgent[128] = {};
};
