// The handler-safe date text against the C library's own.
#include "platform/SignalSafe.h"

#include <gtest/gtest.h>

#include <ctime>

// Puts each time with each offset through FormatCtime and expects what asctime_r makes of the
// shifted time read as UTC, so the machine's own zone plays no part.
TEST(FormatCtime, MatchesTheLibraryText)
{
    // 951868799 is the last second of 29 February 2000, so the 3600 offset must roll over into 1
    // March.
    const std::time_t times[] = { 0, 951782400, 951868799, 1700000000, 4102444800, -86400L * 365 - 1 };
    const long offsets[] = { 0, 3600, -5 * 3600 - 1800, 13 * 3600 + 2700 };
    for (const std::time_t time : times) {
        for (const long offset : offsets) {
            const std::time_t shifted = time + offset;
            std::tm parts {};
            ASSERT_NE(::gmtime_r(&shifted, &parts), nullptr);
            char expected[32];
            ASSERT_NE(::asctime_r(&parts, expected), nullptr);
            char actual[26];
            platform::FormatCtime(time, offset, actual);
            EXPECT_STREQ(actual, expected) << time << " " << offset;
        }
    }
}
