// Writing from inside a signal handler: only open, write, close, clock_gettime, backtrace
// and backtrace_symbols_fd are used, with fixed buffers and no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace platform {

// An append-only file written through a small fixed buffer.
class SignalSafeFile {
public:
    // Opens for appending, creating the file; IsOpen() is false when that failed.
    explicit SignalSafeFile(const char* path);
    ~SignalSafeFile();
    SignalSafeFile(const SignalSafeFile&) = delete;
    SignalSafeFile& operator=(const SignalSafeFile&) = delete;

    bool IsOpen() const { return fFd >= 0; }

    SignalSafeFile& Text(const char* text);
    // "0x" and 16 upper-case hexadecimal digits.
    SignalSafeFile& Hex16(std::uint64_t value);

    // The current thread's call stack: its symbol lines and its return addresses.
    void WriteStack();

private:
    void Flush();

    int fFd = -1;
    char fBuffer[512];
    std::size_t fUsed = 0;
};

// The text ctime gives, "Www Mmm dd hh:mm:ss yyyy\n", for a time and a fixed offset from UTC
// in seconds; out needs 26 bytes.
void FormatCtime(std::time_t time, long utcOffset, char* out);

// Seconds east of UTC now, read outside any handler.
long LocalUtcOffset();

// Seconds since the epoch, through clock_gettime.
std::time_t SignalSafeNow();

// Loads what backtrace needs on its first call, so that a handler's call allocates nothing.
void PrepareBacktrace();

} // namespace platform
