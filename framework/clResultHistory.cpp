/*
 * Add folds each result into the running totals and then stores it in the ring; FillList and
 * FormatText read that state and change nothing. The totals cover every game added since the last
 * Reset, so a result pushed out of the ring still counts in them. Only the rows and the last-games
 * counts are taken from the ring, through Newest.
 */
#include "framework/clResultHistory.h"

#include "library/core/clFormat.h"
#include "library/ui/clArrayModel.h"
#include "platform/Folders.h"

#include <QDateTime>
#include <QImage>
#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kNotAvailable = "(n/a)";

struct WinsAndLosses {
    u32 wins = 0;
    u32 losses = 0;
};

// A date far outside any calendar shown (or not a number) becomes the start of the clock.
QDateTime DateOf(double seconds)
{
    constexpr double kLimit = 1.0e12;
    // The range test is negated so that NaN, which fails both comparisons, is caught too. The
    // limit keeps the milliseconds near 1e15, well inside 64 bits.
    if (!(seconds > -kLimit && seconds < kLimit))
        seconds = 0;
    return QDateTime::fromMSecsSinceEpoch(i64((seconds + kAbsoluteClockOffset) * 1000.0), QTimeZone::utc());
}

} // namespace

i32 ClampToI32(i64 value)
{
    return i32(std::clamp<i64>(value, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}

bool clResultHistory::Add(const clResult& result, bool climbHistory)
{
    // Only the result added just before is compared, so the same result counts again once another
    // has come between.
    if (result.IsSameAs(last))
        return false;
    last = result;
    // Raised before the averages are taken, so the divisor is never zero.
    ++played;
    totalScore += result.score;
    averageScore = ClampToI32(totalScore / played);
    if (climbHistory) {
        totalTime += result.time;
        averageTime = ClampToI32(totalTime / played);
    }
    // Everything but a win counts as a loss, a complete game too, which keeps wins + losses equal
    // to played.
    if (result.result != clResult::kWin) {
        ++losses;
        highestNonWinningScore = std::max(highestNonWinningScore, result.score);
        // A change of kind restarts the streak at 1: after three wins a loss gives 1, the next
        // loss 2.
        streak = streakOfWins ? 1 : streak + 1;
        streakOfWins = false;
    } else {
        // This looks at wins before it is raised: the first win sets the best time outright, as a
        // minimum with the initial 0 would stay 0.
        bestTime = wins == 0 ? result.time : std::min(bestTime, result.time);
        ++wins;
        if (!climbHistory) {
            totalTime += result.time;
            averageTime = ClampToI32(totalTime / wins);
        }
        streak = streakOfWins ? streak + 1 : 1;
        streakOfWins = true;
    }
    ring[next] = result;
    // next is the slot to write and, once the ring is full, also the oldest result; after slot
    // 1999 it returns to 0.
    next = (next + 1) % kHistorySize;
    // IsBetterThan is strict, so of two equal results the earlier stays the best.
    if (result.result != clResult::kNone && result.IsBetterThan(best))
        best = result;
    return true;
}

const clResult& clResultHistory::Newest(u32 index) const
{
    // Adding kHistorySize first keeps the unsigned subtraction from going below zero: with next 5
    // and index 7 the slot is 1997.
    return ring[(next + kHistorySize - 1 - index % kHistorySize) % kHistorySize];
}

void clResultHistory::FillList(clResultTable& table, clArrayModel& controller) const
{
    // Only the controller is emptied here; clearing the table is left to the caller. Both then
    // receive the results in the same order.
    controller.RemoveAllObjects();
    // Loaded once for the whole list; the winning rows share its pixels.
    const QImage victory(platform::ResourcesFolder() + QStringLiteral("/images/victory.png"));
    clRows rows;
    rows.reserve(Count());
    for (u32 i = 0; i < Count(); ++i) {
        const clResult& result = Newest(i);
        char time[32];
        result.FormatTime(time, sizeof time);
        QVariantMap values {
            { QStringLiteral("game"), result.number },
            { QStringLiteral("score"), result.score },
            { QStringLiteral("time"), QString::fromLatin1(time) },
            { QStringLiteral("date"), DateOf(result.date) },
        };
        if (result.result == clResult::kWin)
            values.insert(QStringLiteral("icon"), victory);
        rows.push_back(MakeRow(std::move(values)));
        table.AddResult(result);
    }
    controller.SetContent(std::move(rows));
}

std::string clResultHistory::FormatText(bool climbForm, bool climbModeOn) const
{
    std::string text;
    char line[256];
    char value[64];
    // Runs the formatter only when there is something to show. The text returned lies in the
    // shared value buffer, so it must be used before the next call overwrites it.
    auto valueOr = [&value](bool available, auto format) -> const char* {
        if (!available)
            return kNotAvailable;
        format();
        return value;
    };
    if (climbForm) {
        FormatString(line, sizeof line, "Total Score: %d\n", ClampToI32(totalScore));
        text += line;
        FormatString(line, sizeof line, "Average Time: %s\n\n",
            valueOr(played > 0, [&] { FormatTime(averageTime, value, sizeof value); }));
        text += line;
    }
    // Stays empty without games, which avoids dividing by zero. 3 wins in 8 games give "(37.5%)",
    // 1 in 20 gives "( 5.0%)".
    char rate[32] = "";
    if (played > 0)
        FormatString(rate, sizeof rate, "(%4.1f%%)", double(wins) * 100.0 / double(played));
    FormatString(line, sizeof line, "Games: %d, W/L: %d - %d %s\n", played, wins, losses, rate);
    text += line;
    // Add leaves the streak at 1 or more, so 0 means that nothing has been added yet.
    if (streak == 0)
        text += "(no games played)\n";
    else {
        FormatString(line, sizeof line, "%s Streak: %d Games\n", streakOfWins ? "Winning" : "Losing", streak);
        text += line;
    }
    FormatString(line, sizeof line, "Best Winning Time: %s\n",
        valueOr(wins > 0, [&] { FormatTime(bestTime, value, sizeof value); }));
    text += line;
    FormatString(line, sizeof line, "Average Score: %s\n",
        valueOr(played > 0, [&] { FormatString(value, sizeof value, "%d", averageScore); }));
    text += line;
    if (!climbForm) {
        FormatString(line, sizeof line, "Average Winning Time: %s\n",
            valueOr(wins > 0, [&] { FormatTime(averageTime, value, sizeof value); }));
        text += line;
    }
    // Fewer wins than games means that at least one game was not won.
    FormatString(line, sizeof line, "Highest Non-Winning Score: %s\n",
        valueOr(wins < played, [&] { FormatString(value, sizeof value, "%d", highestNonWinningScore); }));
    text += line;
    if (climbForm && !climbModeOn)
        return text;
    for (u32 span : { 10u, 100u }) {
        WinsAndLosses counts;
        // With fewer results than the span all of them are counted: after 7 games both lines cover
        // the same 7.
        for (u32 i = 0; i < std::min(Count(), span); ++i)
            ++(Newest(i).result == clResult::kWin ? counts.wins : counts.losses);
        FormatString(line, sizeof line, "Last %d Games - W/L: %d - %d\n", span, counts.wins, counts.losses);
        text += line;
    }
    return text;
}
