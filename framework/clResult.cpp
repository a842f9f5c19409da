// Results: ranking, the log line with its check value, and the time and ordinal texts.
#include "framework/clResult.h"

#include "library/core/clFormat.h"
#include "library/core/clRandom.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>

namespace {

struct Calendar {
    i32 year = 0;
    i32 month = 0;
    i32 day = 0;
    i32 hour = 0;
    i32 minute = 0;
    i32 second = 0;
    // Minutes east of UTC of the wall clock the fields were read on. A line written before the
    // log carried its zone has none: it is read on the system's clock.
    std::optional<i32> zone;
};

Calendar ToCalendar(double date)
{
    const std::time_t seconds = std::time_t(std::floor(date + kAbsoluteClockOffset));
    std::tm local {};
    Calendar calendar;
    // A date the system cannot convert gives year 0 at "+00:00", a line the reader refuses.
    calendar.zone = 0;
    if (!::localtime_r(&seconds, &local))
        return calendar;
    calendar.year = local.tm_year + 1900;
    calendar.month = local.tm_mon + 1;
    calendar.day = local.tm_mday;
    calendar.hour = local.tm_hour;
    calendar.minute = local.tm_min;
    calendar.second = local.tm_sec;
    calendar.zone = i32(local.tm_gmtoff / 60);
    return calendar;
}

// Days from 1 January 1970 to a day of the Gregorian calendar.
i64 DaysFromCivil(i64 year, i64 month, i64 day)
{
    year -= month <= 2 ? 1 : 0;
    const i64 era = (year >= 0 ? year : year - 399) / 400;
    const i64 yearOfEra = year - era * 400;
    const i64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const i64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

double FromZonedCalendar(const Calendar& calendar)
{
    const i64 seconds = DaysFromCivil(calendar.year, calendar.month, calendar.day) * 86400
        + calendar.hour * 3600 + calendar.minute * 60 + calendar.second - i64(*calendar.zone) * 60;
    return double(seconds) - kAbsoluteClockOffset;
}

double FromCalendar(const Calendar& calendar)
{
    if (calendar.zone)
        return FromZonedCalendar(calendar);
    // mktime dominates reading a long log; lines of one hour share its start, as long as the
    // system's zone stays the one the start was found in.
    static Calendar cachedHour;
    static std::string cachedZone;
    static std::time_t cachedStart = 0;
    static bool cached = false;
    const char* zone = std::getenv("TZ");
    if (!cached || calendar.year != cachedHour.year || calendar.month != cachedHour.month
        || calendar.day != cachedHour.day || calendar.hour != cachedHour.hour
        || cachedZone != (zone ? zone : "")) {
        cachedZone = zone ? zone : "";
        std::tm local {};
        local.tm_year = calendar.year - 1900;
        local.tm_mon = calendar.month - 1;
        local.tm_mday = calendar.day;
        local.tm_hour = calendar.hour;
        local.tm_isdst = -1;
        cachedStart = std::mktime(&local);
        cachedHour = calendar;
        cached = true;
    }
    return double(cachedStart) + calendar.minute * 60 + calendar.second - kAbsoluteClockOffset;
}

// The key table comes from a private generator with a fixed seed, so that deriving it never
// disturbs the deals of gRandom.
const std::array<u32, 13>& CheckKeys()
{
    static const std::array<u32, 13> keys = [] {
        clRandom generator;
        generator.Seed(20010101);
        std::array<u32, 13> table {};
        for (u32& key : table)
            key = u32(generator.Next()) ^ (u32(generator.Next()) << 16);
        return table;
    }();
    return keys;
}

// A line with its zone checks the zone too; one without keeps the value it was written with.
u32 CheckValue(const clResult& result, const Calendar& calendar)
{
    const u32 fields[13] = { result.number, result.winnable ? 1u : 0u, result.result, u32(result.score),
        u32(result.shuffles), u32(result.time), u32(calendar.year), u32(calendar.month), u32(calendar.day),
        u32(calendar.hour), u32(calendar.minute), u32(calendar.second), u32(calendar.zone.value_or(0)) };
    const std::array<u32, 13>& keys = CheckKeys();
    const int count = calendar.zone ? 13 : 12;
    u32 hash = 0x5EED1E55u;
    for (int i = 0; i < count; ++i) {
        hash ^= fields[i] + keys[i];
        hash = (hash << 7 | hash >> 25) * 0x9E3779B1u;
        hash ^= hash >> 15;
    }
    return hash;
}

// A small strict reader over one line.
class LineReader {
public:
    explicit LineReader(const char* text)
        : fAt(text)
    {
    }
    bool Take(char expected)
    {
        if (*fAt != expected)
            return false;
        ++fAt;
        return true;
    }
    bool Peek(char expected) const { return *fAt == expected; }
    char Next() { return *fAt ? *fAt++ : 0; }
    // Decimal digits with an optional minus sign, within [low, high].
    bool Integer(i64 low, i64 high, i64* value)
    {
        const bool negative = Take('-');
        i64 result = 0;
        int digits = 0;
        while (*fAt >= '0' && *fAt <= '9') {
            result = result * 10 + (*fAt++ - '0');
            if (++digits > 10)
                return false;
        }
        if (negative)
            result = -result;
        *value = result;
        return digits > 0 && result >= low && result <= high;
    }
    bool Hex(u32* value)
    {
        u32 result = 0;
        int digits = 0;
        for (;; ++fAt, ++digits) {
            const char ch = *fAt;
            int nibble = -1;
            if (ch >= '0' && ch <= '9')
                nibble = ch - '0';
            else if (ch >= 'A' && ch <= 'F')
                nibble = ch - 'A' + 10;
            else if (ch >= 'a' && ch <= 'f')
                nibble = ch - 'a' + 10;
            if (nibble < 0)
                break;
            if (digits == 8)
                return false;
            result = result << 4 | u32(nibble);
        }
        *value = result;
        return digits > 0;
    }

private:
    const char* fAt;
};

// An optional "+hh:mm" or "-hh:mm" after the seconds.
bool ReadZone(LineReader& in, Calendar* calendar)
{
    const bool west = in.Peek('-');
    if (!west && !in.Peek('+'))
        return true;
    in.Next();
    i64 hours = 0;
    i64 minutes = 0;
    if (!in.Integer(0, 14, &hours) || !in.Take(':') || !in.Integer(0, 59, &minutes))
        return false;
    const i32 offset = i32(hours * 60 + minutes);
    calendar->zone = west ? -offset : offset;
    return true;
}

constexpr i64 kI32Min = -2147483648LL;
constexpr i64 kI32Max = 2147483647LL;

} // namespace

double AbsoluteNow()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kAbsoluteClockOffset;
}

void FormatTime(i32 tenths, char* buffer, u32 size)
{
    if (tenths < 0) {
        FormatString(buffer, size, "%02d:%02d.%1d", tenths / 600, (tenths / 10) % 60, tenths % 10);
        return;
    }
    if (buffer == nullptr || size == 0)
        return;
    // The running clock formats ten times a second on a cold processor: its digits are written
    // here, the text "%02d:%02d.%1d" gives, from the last digit back.
    char text[16];
    char* start = std::end(text);
    *--start = char('0' + tenths % 10);
    *--start = '.';
    const i32 seconds = (tenths / 10) % 60;
    *--start = char('0' + seconds % 10);
    *--start = char('0' + seconds / 10);
    *--start = ':';
    i32 minutes = tenths / 600;
    for (int digits = 0; digits < 2 || minutes > 0; ++digits, minutes /= 10)
        *--start = char('0' + minutes % 10);
    const std::size_t length = std::min(std::size_t(std::end(text) - start), std::size_t(size - 1));
    std::memcpy(buffer, start, length);
    buffer[length] = '\0';
}

const char* FormatOrdinal(i32 n)
{
    static char buffer[16];
    const char* suffix = "th";
    if ((n / 10) % 10 != 1 && (n / 10) % 10 != -1) {
        switch (n % 10) {
        case 1:
        case -1:
            suffix = "st";
            break;
        case 2:
        case -2:
            suffix = "nd";
            break;
        case 3:
        case -3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    FormatString(buffer, sizeof buffer, "%d%s", n, suffix);
    return buffer;
}

void clResult::Set(u32 kind, u32 newNumber, i32 newScore, i32 newTime, i32 newShuffles, bool newWinnable)
{
    result = kind;
    number = newNumber;
    score = newScore;
    time = newTime;
    shuffles = newShuffles;
    winnable = newWinnable;
    date = AbsoluteNow();
}

void clResult::SetVictory(u32 newNumber, i32 newScore, i32 newTime, bool newWinnable)
{
    Set(kWin, newNumber, newScore, newTime, 0, newWinnable);
}

void clResult::SetComplete(u32 newNumber, i32 newScore, i32 newTime, i32 newShuffles, bool newWinnable)
{
    Set(kComplete, newNumber, newScore, newTime, newShuffles, newWinnable);
}

void clResult::SetIncomplete(u32 newNumber, i32 newScore, i32 newTime, i32 newShuffles, bool newWinnable)
{
    Set(kIncomplete, newNumber, newScore, newTime, newShuffles, newWinnable);
}

void clResult::SetLoss(u32 newNumber, i32 newScore, i32 newTime, bool newWinnable)
{
    Set(kLoss, newNumber, newScore, newTime, 0, newWinnable);
}

bool clResult::IsBetterThan(const clResult& other) const
{
    if (result == kNone)
        return false;
    if (result != other.result)
        return result > other.result;
    if (shuffles != other.shuffles)
        return shuffles < other.shuffles;
    if (score != other.score)
        return score > other.score;
    return time < other.time;
}

bool clResult::IsSameAs(const clResult& other) const
{
    return number == other.number && winnable == other.winnable && result == other.result
        && shuffles == other.shuffles && score == other.score && time == other.time && climb == other.climb;
}

void clResult::FormatLine(char* buffer, u32 size) const
{
    if (!buffer || size == 0)
        return;
    char numberText[32];
    FormatString(numberText, sizeof numberText, "%u%s", number, winnable ? "*" : "");
    const char letter = result >= kLoss && result <= kWin ? "LICW"[result - 1] : '-';
    const Calendar calendar = ToCalendar(date);
    // The wall clock with its offset from UTC: the line names one moment in every zone, and
    // through a change of summer time.
    const i32 zone = calendar.zone.value_or(0);
    const i32 east = zone < 0 ? -zone : zone;
    char dateText[40];
    FormatString(dateText, sizeof dateText, "%04d-%02d-%02d %02d:%02d:%02d%c%02d:%02d", calendar.year,
        calendar.month, calendar.day, calendar.hour, calendar.minute, calendar.second, zone < 0 ? '-' : '+',
        east / 60, east % 60);
    FormatString(buffer, size, "%s,%c,%d,%d,%d,%s,%08X", numberText, letter, score, shuffles, time, dateText,
        CheckValue(*this, calendar));
}

bool clResult::ParseLine(const char* line, u32 expectedNumber)
{
    if (!line)
        return false;
    LineReader in(line);
    clResult parsed;
    i64 value = 0;
    bool ok = in.Integer(0, 0xFFFFFFFFLL, &value);
    parsed.number = u32(value);
    parsed.winnable = in.Take('*');
    ok = in.Take(',') && ok;
    switch (in.Next()) {
    case 'L':
        parsed.result = kLoss;
        break;
    case 'I':
        parsed.result = kIncomplete;
        break;
    case 'C':
        parsed.result = kComplete;
        break;
    case 'W':
        parsed.result = kWin;
        break;
    default:
        ok = false;
    }
    ok = in.Take(',') && ok;
    i64 fields[3] = {};
    for (i64& field : fields)
        ok = in.Integer(kI32Min, kI32Max, &field) && in.Take(',') && ok;
    parsed.score = i32(fields[0]);
    parsed.shuffles = i32(fields[1]);
    parsed.time = i32(fields[2]);

    Calendar calendar;
    const struct {
        i32* field;
        i64 low;
        i64 high;
        char separator;
    } parts[] = { { &calendar.year, 1, 9999, '-' }, { &calendar.month, 1, 12, '-' },
        { &calendar.day, 1, 31, ' ' }, { &calendar.hour, 0, 23, ':' }, { &calendar.minute, 0, 59, ':' },
        { &calendar.second, 0, 60, 0 } };
    for (const auto& part : parts) {
        ok = ok && in.Integer(part.low, part.high, &value) && (!part.separator || in.Take(part.separator));
        *part.field = i32(value);
    }
    ok = ok && ReadZone(in, &calendar) && in.Take(',');
    u32 check = 0;
    ok = ok && in.Hex(&check) && in.Take('\n');
    ok = ok && (expectedNumber == 0 || parsed.number == expectedNumber);
    // The check value is recomputed from the calendar fields as read, so an hour that a change
    // of summer time makes ambiguous still checks.
    ok = ok && check == CheckValue(parsed, calendar);
    if (!ok)
        return false;
    parsed.date = FromCalendar(calendar);
    parsed.climb = climb;
    *this = parsed;
    return true;
}

void clResult::FormatTime(char* buffer, u32 size) const
{
    ::FormatTime(time, buffer, size);
}
