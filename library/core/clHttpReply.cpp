/*
 * Parses an HTTP reply fed in pieces of any size. Feed gathers header bytes until a blank line,
 * where EndHeader reads the status and the announced length and picks the next state; later bytes
 * go to the body until it is complete. Close must be called when the connection ends, since only
 * then is a body of unannounced length known to be whole. Done and Failed are final, and further
 * input is ignored.
 */
#include "library/core/clHttpReply.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

void clHttpReplyParser::Feed(const u8* data, u32 length)
{
    if (data == nullptr)
        return;
    u32 i = 0;
    while (i < length && fState == State::Header)
        FeedHeaderByte(data[i++]);
    // One packet may hold the header's end and the first body bytes; i already points past the
    // blank line.
    if (i < length && fState == State::Body)
        FeedBody(data + i, length - i);
}

void clHttpReplyParser::Close()
{
    if (fState == State::Header) {
        // What came is kept for the caller to look at, but a header cut off is no reply.
        FlushHeaderBuffer();
        ParseHttpStatus(fHeader.GetText(), fStatus);
        fState = State::Failed;
    } else if (fState == State::Body) {
        // Without an announced length the close itself marks the end; with one, still being in
        // this state means bytes are lacking.
        fState = fAnnounced < 0 ? State::Done : State::Failed;
    }
}

void clHttpReplyParser::FeedHeaderByte(u8 byte)
{
    if (++fHeaderBytes > kHeaderLimit) {
        FlushHeaderBuffer();
        fState = State::Failed;
        return;
    }
    if (byte == 0) {
        // A zero would end the text early; it is dropped.
        FlushHeaderBuffer();
        return;
    }
    fBuffer[fBuffered++] = char(byte);
    if (byte == '\n') {
        // Carriage returns do not count as content, so both CR LF and a bare LF can form the blank
        // line.
        if (!fLineHasContent) {
            EndHeader();
            return;
        }
        fLineHasContent = false;
    } else if (byte != '\r') {
        fLineHasContent = true;
    }
    // Keeps one place free for the zero that FlushHeaderBuffer writes.
    if (fBuffered == sizeof fBuffer - 1)
        FlushHeaderBuffer();
}

void clHttpReplyParser::FlushHeaderBuffer()
{
    fBuffer[fBuffered] = '\0';
    fHeader.Append(fBuffer);
    fBuffered = 0;
}

void clHttpReplyParser::EndHeader()
{
    FlushHeaderBuffer();
    if (!ParseHttpStatus(fHeader.GetText(), fStatus)) {
        fState = State::Failed;
        return;
    }
    fAnnounced = ParseHttpContentLength(fHeader.GetText());
    // An announced 0 finishes at once; -1, for no usable length, reads on until Close or
    // kBodyLimit.
    fState = fAnnounced == 0 ? State::Done : State::Body;
}

void clHttpReplyParser::FeedBody(const u8* data, u32 length)
{
    const u64 wanted = fAnnounced < 0 ? kBodyLimit : std::min<u64>(u64(fAnnounced), kBodyLimit);
    // Cannot go below 0, because reaching wanted leaves the Body state. With 10 wanted, 7 held and
    // 5 arriving, 3 are taken and the rest dropped.
    const u64 room = wanted - fBody.size();
    const u64 taken = std::min<u64>(room, length);
    fBody.insert(fBody.end(), data, data + taken);
    if (fBody.size() == wanted)
        fState = State::Done;
}

// HTTP/1.0 200 OK gives 200. No digits after the blank gives status 0 and still true; on false,
// status is left untouched.
bool ParseHttpStatus(const char* header, u32& status)
{
    if (header == nullptr || std::strncmp(header, "HTTP/", 5) != 0)
        return false;
    const char* blank = std::strchr(header, ' ');
    if (blank == nullptr)
        return false;
    // As atoi reads it, but a run of digits too long for the field saturates instead of
    // overflowing.
    const char* p = blank + 1;
    while (*p == ' ' || *p == '\t')
        ++p;
    u64 value = 0;
    while (std::isdigit(u8(*p)) && value <= 0xFFFFFFFFu)
        value = value * 10 + u64(*p++ - '0');
    status = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(value);
    return true;
}

// Returns -1 when there is no usable length. The first matching line decides, and later ones are
// not looked at.
i64 ParseHttpContentLength(const char* header)
{
    static constexpr char kName[] = "content-length:";
    static constexpr u32 kNameLength = sizeof kName - 1;
    if (header == nullptr)
        return -1;
    for (const char* line = header; *line != '\0';) {
        if (strncasecmp(line, kName, kNameLength) == 0) {
            const char* p = line + kNameLength;
            while (*p == ' ' || *p == '\t')
                ++p;
            if (!std::isdigit(u8(*p)))
                return -1;
            i64 value = 0;
            while (std::isdigit(u8(*p))) {
                value = value * 10 + (*p++ - '0');
                // Tested after each digit, so the 64-bit value cannot overflow however long the
                // number is.
                if (value > 0x7FFFFFFF)
                    return -1;
            }
            while (*p == ' ' || *p == '\t' || *p == '\r')
                ++p;
            // Anything but blanks after the digits voids the length: 12abc gives -1, not 12.
            return *p == '\n' || *p == '\0' ? value : -1;
        }
        const char* next = std::strchr(line, '\n');
        if (next == nullptr)
            break;
        line = next + 1;
    }
    return -1;
}
