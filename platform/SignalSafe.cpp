/*
 * Appends text, numbers and a stack trace to a file from within a signal handler, and formats
 * dates by plain arithmetic. Text collects in the object's buffer and reaches the descriptor when
 * the buffer is full, before the symbol lines and in the destructor. LocalUtcOffset and
 * PrepareBacktrace belong before any handler runs; the offset read then can be handed to
 * FormatCtime together with SignalSafeNow.
 */
#include "platform/SignalSafe.h"

#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kStackDepth = 64;

void Put2(char* out, int value)
{
    out[0] = char('0' + value / 10 % 10);
    out[1] = char('0' + value % 10);
}

// Days since 1970-01-01 to a Gregorian date (H. Hinnant's civil_from_days).
void CivilFromDays(long days, long& year, int& month, int& day)
{
    // Counts from 1 March of year 0, so that a leap day falls at the end of a year. Day 0 becomes
    // 719468: era 4, day 135080 of it, year 369, day 306, shifted month 10, which gives 1 January
    // 1970.
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shifted = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = int(shifted < 10 ? shifted + 3 : shifted - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace

SignalSafeFile::SignalSafeFile(const char* path)
    : fFd(::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666))
{
}

SignalSafeFile::~SignalSafeFile()
{
    if (fFd >= 0) {
        Flush();
        ::close(fFd);
    }
}

void SignalSafeFile::Flush()
{
    std::size_t done = 0;
    // One write may take only part of the buffer, so the loop goes on from where it stopped.
    while (done < fUsed) {
        const ssize_t written = ::write(fFd, fBuffer + done, fUsed - done);
        if (written <= 0)
            break;
        done += std::size_t(written);
    }
    // Emptied after a failed write too: the rest is dropped, and Text can rely on having room
    // again.
    fUsed = 0;
}

SignalSafeFile& SignalSafeFile::Text(const char* text)
{
    if (fFd < 0 || text == nullptr)
        return *this;
    for (; *text != '\0'; ++text) {
        if (fUsed == sizeof fBuffer)
            Flush();
        fBuffer[fUsed++] = *text;
    }
    return *this;
}

SignalSafeFile& SignalSafeFile::Hex16(std::uint64_t value)
{
    // Two characters of prefix, sixteen digits and the final null. Leading zeros stay: 255 gives
    // 0x00000000000000FF.
    char digits[19] = "0x";
    for (int i = 0; i < 16; ++i)
        digits[2 + i] = "0123456789ABCDEF"[(value >> (60 - 4 * i)) & 0xF];
    digits[18] = '\0';
    return Text(digits);
}

void SignalSafeFile::WriteStack()
{
    void* addresses[kStackDepth];
    const int count = fFd >= 0 ? ::backtrace(addresses, kStackDepth) : 0;
    if (count > 0) {
        Text("[symbols]\n");
        // backtrace_symbols_fd writes to the descriptor directly, past the buffer; an unflushed
        // heading would land below its symbols.
        Flush();
        ::backtrace_symbols_fd(addresses, count, fFd);
    }
    Text("\n");
    if (count > 0) {
        Text("[addresses]\n");
        for (int i = 0; i < count; ++i)
            Hex16(reinterpret_cast<std::uintptr_t>(addresses[i])).Text("\n");
    }
    Text("\n");
    if (count <= 0)
        Text("(unavailable)\n");
}

void FormatCtime(std::time_t time, long utcOffset, char* out)
{
    static const char kDays[] = "ThuFriSatSunMonTueWed"; // 1970-01-01 was a Thursday
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const long local = long(time) + utcOffset;
    long days = local / 86400;
    long seconds = local % 86400;
    // Division rounds towards zero, so times before 1970 need a step back: -1 gives day 0 and
    // second -1, corrected to day -1 and second 86399, which is 23:59:59.
    if (seconds < 0) {
        seconds += 86400;
        days -= 1;
    }
    long year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    // The remainder can be negative as well: day -1 gives 6, "Wed".
    const long weekday = ((days % 7) + 7) % 7;

    std::memcpy(out, kDays + 3 * weekday, 3);
    out[3] = ' ';
    std::memcpy(out + 4, kMonths + 3 * (month - 1), 3);
    out[7] = ' ';
    Put2(out + 8, day);
    // ctime pads the day with a space: "05" becomes " 5".
    if (out[8] == '0')
        out[8] = ' ';
    out[10] = ' ';
    Put2(out + 11, int(seconds / 3600));
    out[13] = ':';
    Put2(out + 14, int(seconds / 60 % 60));
    out[16] = ':';
    Put2(out + 17, int(seconds % 60));
    out[19] = ' ';
    Put2(out + 20, int(year / 100));
    Put2(out + 22, int(year % 100));
    out[24] = '\n';
    out[25] = '\0';
}

long LocalUtcOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (::localtime_r(&now, &local) == nullptr)
        return 0;
    return local.tm_gmtoff;
}

std::time_t SignalSafeNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

void PrepareBacktrace()
{
    void* addresses[1];
    ::backtrace(addresses, 1);
}

} // namespace platform
