// The reply side of the HTTP client as a parser over bytes: status line and header, then a
// body bounded by its announced length, the body limit and the peer closing.
#pragma once

#include "library/core/clString.h"
#include "library/core/clTypes.h"

#include <vector>

class clHttpReplyParser {
public:
    enum class State { Header, Body, Done, Failed };

    // A header longer than this is refused: a peer cannot make us gather without end.
    static constexpr u32 kHeaderLimit = 16384;
    // Bytes of body kept; the rest of a longer body is not read.
    static constexpr u32 kBodyLimit = 65536;

    // Consumes bytes as they arrive; bytes after the end of the reply are ignored.
    void Feed(const u8* data, u32 length);
    // The peer closed the connection: a header without its end fails, a body ends here.
    void Close();

    State GetState() const { return fState; }
    // Nothing is left to read: the reply is complete or refused.
    bool IsFinished() const { return fState == State::Done || fState == State::Failed; }

    const clString& GetHeader() const { return fHeader; }
    u32 GetStatus() const { return fStatus; }
    const std::vector<u8>& GetBody() const { return fBody; }

private:
    void FeedHeaderByte(u8 byte);
    void FlushHeaderBuffer();
    void EndHeader();
    void FeedBody(const u8* data, u32 length);

    State fState = State::Header;
    clString fHeader;
    // Header bytes gather here and move into fHeader a block at a time.
    char fBuffer[1024] = {};
    u32 fBuffered = 0;
    u32 fHeaderBytes = 0;
    bool fLineHasContent = false;
    u32 fStatus = 0;
    // Announced by Content-Length; -1 while unknown.
    i64 fAnnounced = -1;
    std::vector<u8> fBody;
};

// The status code after the first blank of a header that begins with "HTTP/"; false when the
// header does not look like a reply.
bool ParseHttpStatus(const char* header, u32& status);

// The value of a Content-Length line, or -1 when there is none or it is not a plain number.
i64 ParseHttpContentLength(const char* header);
