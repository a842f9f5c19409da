// Results: ranking, log lines with their check value, the text helpers, and the log files.
#include "framework/clResult.h"
#include "framework/clResultsLog.h"

#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <sys/stat.h>

namespace {

// The time zone belongs to the whole process and log lines contain local time, so tests that
// compare such text fix the zone to UTC.
class UtcTest : public testing::Test {
protected:
    // Runs once before the first test of a suite. A test that changes the zone has to put UTC back
    // itself, or the tests after it would run in the wrong zone.
    static void SetUpTestSuite()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

clResult Won()
{
    clResult result;
    result.SetVictory(1234, 144, 1852, true);
    // 2024-03-05 06:07:08 UTC on the absolute clock.
    result.date = 1709618828.0 - kAbsoluteClockOffset;
    return result;
}

std::string LineOf(const clResult& result)
{
    char line[kResultLineSize];
    result.FormatLine(line, sizeof line);
    return line;
}

using clResultTest = UtcTest;

TEST_F(clResultTest, LineOfAWonDeal)
{
    const std::string line = LineOf(Won());
    // The fields are the number with its star, the result letter, the score, the shuffles, the
    // time in tenths of a second and the local date with its offset from UTC. With the last comma
    // they take 45 characters.
    EXPECT_EQ(line.substr(0, 45), "1234*,W,144,0,1852,2024-03-05 06:07:08+00:00,");
    // 45 characters plus an eight-digit check value make 53. The line has no newline of its own,
    // which is why one is added before each parse.
    ASSERT_EQ(line.size(), 53u);
    EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF", 45), std::string::npos);

    clResult read;
    // Set before parsing to show that ParseLine leaves the mark alone: the result differs from the
    // original until the caller clears it.
    read.climb = true;
    ASSERT_TRUE(read.ParseLine((line + "\n").c_str(), 0));
    EXPECT_FALSE(read.IsSameAs(Won())); // the climb mark comes from the caller
    read.climb = false;
    EXPECT_TRUE(read.IsSameAs(Won()));
    EXPECT_EQ(read.date, Won().date);
    // The second argument is the deal number wanted. 0 accepts any line, 1234 matches this one and
    // 1235 turns it away.
    EXPECT_TRUE(read.ParseLine((line + "\n").c_str(), 1234));
    EXPECT_FALSE(read.ParseLine((line + "\n").c_str(), 1235));
}

TEST_F(clResultTest, DamagedLinesAreRefused)
{
    const std::string line = LineOf(Won());
    clResult read;
    // The line is complete apart from its newline. Requiring the newline means that a line cut
    // short while being written is not taken for a result.
    EXPECT_FALSE(read.ParseLine(line.c_str(), 0)) << "no newline";
    // Changes one character at a time to the next digit or hex letter, with 9 and F going to 0.
    // The text stays well formed, so a wrong number or date has to be caught by the check value.
    // Other characters, such as W and the commas, are left alone.
    for (size_t i = 0; i < line.size(); ++i) {
        std::string changed = line;
        const char ch = changed[i];
        if (ch >= '0' && ch <= '9')
            changed[i] = ch == '9' ? '0' : char(ch + 1);
        else if (ch >= 'A' && ch <= 'F')
            changed[i] = ch == 'F' ? '0' : char(ch + 1);
        else
            continue;
        EXPECT_FALSE(read.ParseLine((changed + "\n").c_str(), 0)) << changed;
    }
    clResult none = Won();
    // A deal without a result can be formatted, with a dash for its letter, but is refused when
    // read back even though its check value is its own.
    none.result = clResult::kNone;
    const std::string noneLine = LineOf(none);
    EXPECT_EQ(noneLine.substr(0, 7), "1234*,-");
    EXPECT_FALSE(read.ParseLine((noneLine + "\n").c_str(), 0));
    // The number has eleven digits, more than 32 bits can hold.
    EXPECT_FALSE(read.ParseLine("99999999999,W,1,0,1,2024-03-05 06:07:08,00000000\n", 0));
    EXPECT_FALSE(read.ParseLine("", 0));
    EXPECT_FALSE(read.ParseLine(nullptr, 0));
}

// The system's zone for one scope; the suite's UTC comes back after it.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Goes back to UTC and not to the zone found before, so these objects are not meant to be
    // nested.
    ~ScopedZone()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // A copy would also reset the zone when it is destroyed, possibly while the original is still
    // in use.
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;
};

TEST_F(clResultTest, ALineNamesTheSameMomentInEveryZone)
{
    // Around the end of summer time in Auckland (03:00 NZDT on 5 April 2026 went back to 02:00
    // NZST): the two 02:30 wall-clock times, and a December evening in UTC that is the next
    // morning there.
    struct Case {
        double unixSeconds;
        const char* wallClock;
    };
    // The first two moments are 3600 seconds apart yet show the same clock time of 02:30. Only the
    // offset, +13:00 or +12:00, tells them apart.
    const Case cases[] = {
        { 1775309400.0, "2026-04-05 02:30:00+13:00," },
        { 1775313000.0, "2026-04-05 02:30:00+12:00," },
        { 1798131000.0, "2026-12-25 05:50:00+13:00," },
    };
    for (const Case& c : cases) {
        clResult won = Won();
        won.date = c.unixSeconds - kAbsoluteClockOffset;
        std::string line;
        {
            // The inner block ends Auckland time before the readers below set their own zones.
            const ScopedZone auckland("Pacific/Auckland");
            line = LineOf(won);
        }
        EXPECT_NE(line.find(c.wallClock), std::string::npos) << line;
        for (const char* zone : { "UTC", "Pacific/Auckland", "America/New_York" }) {
            const ScopedZone reader(zone);
            clResult read;
            ASSERT_TRUE(read.ParseLine((line + "\n").c_str(), 0)) << line << " in " << zone;
            // The exact comparison works because the moments are whole seconds, and the line
            // stores nothing finer.
            EXPECT_EQ(read.date, won.date) << line << " in " << zone;
        }
    }
}

TEST_F(clResultTest, LinesWithoutAZoneStillRead)
{
    // Lines of an older log, written in UTC and in Auckland: their wall-clock time is read on
    // the system's clock.
    const std::pair<const char*, const char*> lines[] = {
        { "UTC", "1234*,W,144,0,1852,2024-03-05 06:07:08,20E37609\n" },
        { "Pacific/Auckland", "1234*,W,144,0,1852,2024-03-05 19:07:08,0CE40ECB\n" },
    };
    // Without an offset the line gives the right moment only in the zone it was written in:
    // 06:07:08 in UTC and 19:07:08 in Auckland, 13 hours ahead, are the same instant.
    for (const auto& [zone, line] : lines) {
        const ScopedZone reader(zone);
        clResult read;
        ASSERT_TRUE(read.ParseLine(line, 0)) << line;
        EXPECT_TRUE(read.IsSameAs(Won()));
        EXPECT_EQ(read.date, Won().date) << zone;
    }
}

TEST(clResultRankTest, ResultThenShufflesThenScoreThenTime)
{
    auto make = [](u32 kind, i32 shuffles, i32 score, i32 time) {
        clResult result;
        result.result = kind;
        result.shuffles = shuffles;
        result.score = score;
        result.time = time;
        return result;
    };
    struct Case {
        clResult better;
        clResult worse;
    };
    // In each pair the better result wins on one criterion and is no better, often far worse, on
    // those ranked after it. A win with score 10 in 900 tenths beats a completed deal with 144 in
    // 10. The last pair shows that a loss with shuffles and no time still beats no result.
    const Case cases[] = {
        { make(clResult::kWin, 0, 10, 900), make(clResult::kComplete, 0, 144, 10) },
        { make(clResult::kComplete, 1, 0, 900), make(clResult::kComplete, 2, 144, 10) },
        { make(clResult::kLoss, 0, 20, 900), make(clResult::kLoss, 0, 10, 10) },
        { make(clResult::kWin, 0, 144, 100), make(clResult::kWin, 0, 144, 101) },
        { make(clResult::kLoss, 5, 0, kNoTime), make(clResult::kNone, 0, 144, 10) },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.better.IsBetterThan(c.worse));
        EXPECT_FALSE(c.worse.IsBetterThan(c.better));
    }
    const clResult same = make(clResult::kWin, 0, 144, 100);
    // A result is not better than itself, which a strict ordering such as a sort needs. Two empty
    // results do not beat each other either.
    EXPECT_FALSE(same.IsBetterThan(same));
    EXPECT_FALSE(clResult().IsBetterThan(clResult()));
}

TEST(TextHelpersTest, OrdinalsAndTimes)
{
    // 11, 12 and 13 take "th" in spite of their last digit, and so does 112, while 21, 22 and 103
    // follow the last digit again.
    const std::pair<i32, const char*> ordinals[] = { { 0, "0th" }, { 1, "1st" }, { 2, "2nd" }, { 3, "3rd" },
        { 4, "4th" }, { 11, "11th" }, { 12, "12th" }, { 13, "13th" }, { 21, "21st" }, { 22, "22nd" },
        { 103, "103rd" }, { 112, "112th" } };
    for (const auto& [n, text] : ordinals)
        EXPECT_STREQ(FormatOrdinal(n), text);
    // The input is in tenths of a second: 1852 is 185.2 seconds, or 3 minutes and 5.2 seconds.
    // There are no hours, so 60000 widens the minutes to three digits.
    const std::pair<i32, const char*> times[] = { { 0, "00:00.0" }, { 1852, "03:05.2" }, { 6015, "10:01.5" },
        { 59999, "99:59.9" }, { 60000, "100:00.0" } };
    for (const auto& [tenths, text] : times) {
        char buffer[32];
        FormatTime(tenths, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, text);
    }
    clResult result;
    char shortBuffer[4];
    // A new result holds a time of 100 minutes or more, not 0. The four-byte buffer keeps three
    // characters and the terminator, so the text is cut and not written past the end.
    result.FormatTime(shortBuffer, sizeof shortBuffer);
    EXPECT_STREQ(shortBuffer, "100");
}

class ResultsLogTest : public UtcTest {
protected:
    // Replaces only the set-up of each test. The UTC zone is set for the whole suite by the base
    // class and stays in force.
    void SetUp() override { SetDataFolder("Tilvora"); }
    static QString PathOf(const std::string& name)
    {
        char path[1024];
        clDataFile::ResolvePath(path, sizeof path, name.c_str(), "Ann");
        return QString::fromUtf8(path);
    }
    static void Append(const char* key, bool climb, u32 number)
    {
        clResult result = Won();
        result.number = number;
        result.climb = climb;
        // A failed assertion here leaves only this helper. The test that called it goes on and is
        // still marked as failed.
        ASSERT_EQ(AppendResultToLog(key, "Ann", climb, result), clLogWrite::kWritten);
    }
    static void AppendText(const std::string& name, const char* text)
    {
        QFile file(PathOf(name));
        // Append mode adds after what the program wrote and creates the file if it is not there,
        // as with the climb's autosave below.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(text);
    }
    std::vector<clResult> results;
};

TEST_F(ResultsLogTest, WritesAndReadsBackSkippingDamagedLines)
{
    EXPECT_EQ(ReadResultsLog("greatwall", "Ann", &results), clLogRead::kMissing);
    Append("greatwall", false, 7);
    // The first line has the shape of a result, but its check value is wrong. The second has no
    // such shape at all.
    AppendText("greatwall.log", "7,W,1,0,1,2024-03-05 06:07:08,00000000\nnot a result at all\n");
    // A line of 300 digits must be passed over to its end, so that result 9, written after it, is
    // still found.
    AppendText("greatwall.log", (std::string(300, '9') + "\n").c_str());
    Append("greatwall", false, 9);
    const QByteArray bytes = tilvora::test::ReadWholeFile(PathOf("greatwall.log"));
    EXPECT_TRUE(bytes.startsWith("#VOZK V1\n7*,W,144,0,1852,"));
    ASSERT_EQ(ReadResultsLog("greatwall", "Ann", &results), clLogRead::kRead);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].number, 7u);
    EXPECT_EQ(results[1].number, 9u);
    EXPECT_FALSE(results[1].climb);
    // Damaged lines cost only themselves: the log stays on disk, unlike one with a wrong header.
    EXPECT_TRUE(QFile::exists(PathOf("greatwall.log")));
}

TEST_F(ResultsLogTest, AWrongHeaderRemovesTheLog)
{
    Append("stones", false, 1);
    QFile file(PathOf("stones.log"));
    // Opening for reading and writing does not empty the file, so the eight bytes written replace
    // just the header text and the result after it remains.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("#VOZK V2");
    file.close();
    EXPECT_EQ(ReadResultsLog("stones", "Ann", &results), clLogRead::kReset);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(QFile::exists(PathOf("stones.log")));
}

TEST_F(ResultsLogTest, ABrokenClimbResetsTheClimb)
{
    Append("freecell", true, 1);
    Append("freecell", true, 2);
    ASSERT_EQ(ReadClimbLog("freecell", "Ann", &results), clLogRead::kRead);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].climb);

    Append("spider", true, 1);
    // Number 2 is missing, and a climb has to run without a gap. Reading returns kReset, keeps
    // result 1 from before the gap, and removes both the climb's log and its autosave.
    Append("spider", true, 3);
    AppendText("spider.vozkc", "autosave");
    ASSERT_EQ(ReadClimbLog("spider", "Ann", &results), clLogRead::kReset);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(QFile::exists(PathOf("spider.climb")));
    EXPECT_FALSE(QFile::exists(PathOf("spider.vozkc")));
}

// A link planted under a log's name is not followed, whether it points at a file or nowhere: no
// result goes outside the player's folder, and a log the program makes is the player's alone.
TEST_F(ResultsLogTest, ALinkUnderTheLogsNameIsNotFollowed)
{
    Append("made", false, 1);
    struct stat made { };
    ASSERT_EQ(::stat(PathOf("made.log").toUtf8().constData(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0600u);
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    {
        // The inner block closes the file before the link to it is used.
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const QString nowhere = outside.filePath(QStringLiteral("nowhere"));
    // One link leads to an existing file, whose content must not change. The other leads nowhere,
    // where an ordinary create would follow the link and make the target.
    ASSERT_TRUE(QFile::link(victim, PathOf("linked.log")));
    ASSERT_TRUE(QFile::link(nowhere, PathOf("dangling.log")));
    // Both are told as the refused links they are, not as a full disk.
    EXPECT_EQ(AppendResultToLog("linked", "Ann", false, Won()), clLogWrite::kRefusedLink);
    EXPECT_EQ(AppendResultToLog("dangling", "Ann", false, Won()), clLogWrite::kRefusedLink);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    // Checks the target's own path, since asking for a dangling link by its name answers false in
    // any case.
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(ResultsLogTest, LayoutTitlesBecomeSafeFileNames)
{
    // The expected name is taken from SafeFileName itself, so this test holds the two functions
    // together without fixing the replacement rules.
    EXPECT_EQ(ResultsLogName("../Up/There", false), SafeFileName(std::string("../Up/There")) + ".log");
    EXPECT_EQ(ResultsLogName("Standard", true), "Standard.climb");
    Append("../Up/There", false, 5);
    // Writing and reading have to turn the title into the same file name, or the result just added
    // would not be found.
    EXPECT_EQ(ReadResultsLog("../Up/There", "Ann", &results), clLogRead::kRead);
    EXPECT_EQ(results.size(), 1u);
    // With an empty key or a null player there is no log to write to. The answer is kFailed, not
    // kRefusedLink.
    EXPECT_EQ(AppendResultToLog("", "Ann", false, Won()), clLogWrite::kFailed);
    EXPECT_EQ(AppendResultToLog("x", nullptr, false, Won()), clLogWrite::kFailed);
}

} // namespace
