// The statistics store: histories and their summaries, the logs behind them, the keys in the
// player's preferences group, the results table and the statistics text.
#include "framework/clGameTable.h"
#include "framework/clRecordSettings.h"
#include "framework/clResultsLog.h"
#include "framework/clStatistics.h"

#include "core/ImageTestSupport.h"
#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clArrayModel.h"
#include "library/ui/clStaticText.h"
#include "platform/RegularFile.h"
#include "shell/clSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr const char* kPlayer = "Ann";

clResult Make(char letter, u32 number, i32 score, i32 time, bool winnable = false)
{
    clResult result;
    switch (letter) {
    case 'W':
        result.SetVictory(number, score, time, winnable);
        break;
    case 'C':
        result.SetComplete(number, score, time, 1, winnable);
        break;
    case 'I':
        result.SetIncomplete(number, score, time, 0, winnable);
        break;
    default:
        result.SetLoss(number, score, time, winnable);
        break;
    }
    // One minute per deal number keeps the dates distinct and rising, and makes them predictable:
    // deal 13 gets 750000780.
    result.date = 7.5e8 + number * 60.0;
    return result;
}

// Records what the store asks of the results table.
class FakeTable : public clResultTable {
public:
    void Clear() override
    {
        cleared = true;
        results.clear();
    }
    void SetColumnWidth(const char* identifier, i32 width) override { widths[identifier] = width; }
    void RemoveColumn(const char* identifier) override { removed.push_back(identifier); }
    void AddResult(const clResult& result) override { results.push_back(result); }

    // Kept apart from the results, since an empty list alone would not show whether Clear was
    // called.
    bool cleared = false;
    std::map<std::string, i32> widths;
    std::vector<std::string> removed;
    std::vector<clResult> results;
};

// Gives a test its own store and its own log name for the player. The settings source stands in
// for the player's choices: the store asks it for the player, the climb mode and the date setting.
class clStatisticsTest : public testing::Test {
protected:
    // Fixes the time zone so that dates turned into text do not depend on the machine; tzset makes
    // the C library take up the new value.
    static void SetUpTestSuite()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void SetUp() override
    {
        // The data folder has to be set before the player's folders are created in it and before a
        // path is resolved.
        SetDataFolder("Tilvora");
        clDataFile::CreateFolders(kPlayer);
        // The test's name is part of the key, so tests of this fixture do not read one another's
        // logs.
        fKey = std::string("game") + testing::UnitTest::GetInstance()->current_test_info()->name();
        // The function reads fClimbMode and fDateTime each time it is called, so a test changes a
        // setting by assigning the member, even after Load.
        SetRecordSettingsSource([this] {
            clRecordSettings settings;
            settings.player = kPlayer;
            settings.climbMode = fClimbMode;
            settings.dateTime = fDateTime;
            return settings;
        });
    }
    // The source holds a pointer to this fixture and must not outlive it.
    void TearDown() override { SetRecordSettingsSource(nullptr); }

    std::string PathOf(const std::string& name) const
    {
        char path[1024];
        clDataFile::ResolvePath(path, sizeof path, name.c_str(), kPlayer);
        return path;
    }
    // A log that does not exist gives "<missing>", so a test can tell it from one that is empty.
    std::string LogText(bool climb) const
    {
        QFile file(QString::fromStdString(PathOf(ResultsLogName(fKey.c_str(), climb))));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
    }
    // Replaces the whole log. The file is closed when the function returns, so a Load that follows
    // sees the full text. The assertion leaves only this helper, not the test that calls it.
    void WriteLog(bool climb, const std::string& text) const
    {
        QFile file(QString::fromStdString(PathOf(ResultsLogName(fKey.c_str(), climb))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    }
    // Reads a number from the player's group for one game. The unlikely fallback comes back when
    // the group cannot be opened, so an absent value does not look like a stored 0.
    static i32 StoredInt(const char* group, const char* name, i32 fallback = -12345)
    {
        clPrefKey key;
        i32 value = fallback;
        if (key.OpenKey((std::string("Players\\") + kPlayer + "\\" + group).c_str()))
            key.GetInt(name, value);
        return value;
    }
    // The line as the log holds it: the formatted text has no line end, so one is added here.
    static std::string LineOf(const clResult& result)
    {
        char line[kResultLineSize];
        result.FormatLine(line, sizeof line);
        return std::string(line) + "\n";
    }

    std::string fKey;
    bool fClimbMode = false;
    bool fDateTime = true;
    // Created with the fixture, hence before SetUp installs the settings source; Load is called
    // later, once the source is in place.
    std::unique_ptr<clStatistics> fStatistics = std::make_unique<clStatistics>();
};

} // namespace

TEST(clResultHistory, StreaksCountsAndAverages)
{
    auto normal = std::make_unique<clResultHistory>();
    auto climb = std::make_unique<clResultHistory>();
    for (const clResult& result : { Make('W', 1, 144, 100), Make('L', 2, 50, 50), Make('W', 3, 144, 300) }) {
        EXPECT_TRUE(normal->Add(result, false));
        EXPECT_TRUE(climb->Add(result, true));
    }
    // The two wins give (100 + 300) / 2 = 200, while the climb history takes all three games: (100
    // + 50 + 300) / 3 = 150. The fastest game, the loss at 50, does not count as the best time
    // either.
    EXPECT_EQ(normal->averageTime, 200); // wins only
    EXPECT_EQ(climb->averageTime, 150); // every game
    EXPECT_EQ(normal->bestTime, 100);
    // Whole-number division: 338 / 3 gives 112.
    EXPECT_EQ(normal->averageScore, (144 + 50 + 144) / 3);
    EXPECT_EQ(normal->highestNonWinningScore, 50);

    auto streaks = std::make_unique<clResultHistory>();
    struct Step {
        char letter;
        u32 streak;
        bool ofWins;
    };
    // A C counts as a game not won: after the L it lengthens the losing streak to 2, and it adds
    // to the losses. A change of side starts again at 1.
    const Step steps[]
        = { { 'W', 1, true }, { 'W', 2, true }, { 'L', 1, false }, { 'C', 2, false }, { 'W', 1, true } };
    u32 number = 1;
    for (const Step& step : steps) {
        // The rising number keeps the steps distinct; two equal results in a row would be refused
        // as a repeat.
        ASSERT_TRUE(streaks->Add(Make(step.letter, number++, 10, 10), false));
        EXPECT_EQ(streaks->streak, step.streak) << step.letter;
        EXPECT_EQ(streaks->streakOfWins, step.ofWins) << step.letter;
    }
    EXPECT_EQ(streaks->wins, 3u);
    EXPECT_EQ(streaks->losses, 2u);
}

TEST(clResultHistory, RepeatIsRefusedAndTheBestRanks)
{
    auto history = std::make_unique<clResultHistory>();
    const clResult won = Make('W', 5, 144, 900);
    EXPECT_TRUE(history->Add(won, false));
    clResult again = won;
    again.date += 1000; // the date is not compared
    EXPECT_FALSE(history->Add(again, false));
    EXPECT_EQ(history->played, 1u);

    // The C is far quicker, 100 against 900, but the letter is compared before the time.
    EXPECT_TRUE(history->Add(Make('C', 6, 144, 100), false)); // any W ranks above a C
    EXPECT_EQ(history->best.number, 5u);
    EXPECT_TRUE(history->Add(Make('W', 7, 144, 899), false)); // equal otherwise: lower time wins
    EXPECT_EQ(history->best.number, 7u);
    EXPECT_TRUE(history->Add(Make('W', 8, 144, 899), false)); // an equal rank does not replace
    EXPECT_EQ(history->best.number, 7u);
}

TEST(clResultHistory, SumsOfExtremeResultsDoNotOverflow)
{
    constexpr i32 kMax = std::numeric_limits<i32>::max();
    auto history = std::make_unique<clResultHistory>();
    auto climb = std::make_unique<clResultHistory>();
    // Three scores add up to 6442450941, far beyond 32 bits, so the sums need a wider type for the
    // averages to come out as exactly kMax.
    for (u32 number = 1; number <= 3; ++number) {
        history->Add(Make(number == 2 ? 'L' : 'W', number, kMax, kMax), false);
        climb->Add(Make('W', number, kMax, kMax), true);
    }
    EXPECT_EQ(history->averageScore, kMax);
    EXPECT_EQ(history->averageTime, kMax);
    EXPECT_EQ(climb->averageTime, kMax);
    // The total itself does not fit the printed range and is held at its upper limit instead of
    // wrapping to a negative number.
    EXPECT_NE(climb->FormatText(true, true).find("Total Score: 2147483647\n"), std::string::npos);
}

TEST(clResultHistory, RingKeepsTheNewest2000AndListsThemNewestFirst)
{
    auto history = std::make_unique<clResultHistory>();
    for (u32 number = 1; number <= 2001; ++number)
        history->Add(Make(number % 2 ? 'W' : 'L', number, 1, 1), false);
    // The count of games played goes on beyond the ring's size. The 2001st result pushes out deal
    // 1, so deal 2 is the oldest one left.
    EXPECT_EQ(history->played, 2001u);
    ASSERT_EQ(history->Count(), 2000u);
    EXPECT_EQ(history->Newest(0).number, 2001u);
    EXPECT_EQ(history->Newest(1999).number, 2u);

    FakeTable table;
    clArrayModel controller;
    // A row from an earlier fill; it must be gone afterwards, as filling replaces the content and
    // does not append to it.
    controller.SetContent({ MakeRow({ { "game", 99999 } }) });
    history->FillList(table, controller);
    const clRows& rows = controller.ArrangedObjects();
    ASSERT_EQ(rows.size(), 2000u);
    ASSERT_EQ(table.results.size(), 2000u);
    EXPECT_EQ(rows.front()->value("game").toUInt(), 2001u);
    EXPECT_EQ(rows.back()->value("game").toUInt(), 2u);
    EXPECT_EQ(rows.front()->value("time").toString(), "00:00.1");
    EXPECT_FALSE(rows.front()->value("icon").value<QImage>().isNull()); // 2001 is a win
    // The second row is deal 2000, an even number and so a loss; such rows have no icon entry at
    // all, not an empty one.
    EXPECT_FALSE(rows[1]->contains("icon"));
    EXPECT_TRUE(rows.front()->value("date").toDateTime().isValid());
}

TEST(clResultHistory, StatisticsTextOfAFixedHistory)
{
    auto history = std::make_unique<clResultHistory>();
    // Without games there is nothing to divide by: the percentage is left out and the averages
    // read (n/a).
    EXPECT_EQ(history->FormatText(false, false),
        "Games: 0, W/L: 0 - 0 \n"
        "(no games played)\n"
        "Best Winning Time: (n/a)\n"
        "Average Score: (n/a)\n"
        "Average Winning Time: (n/a)\n"
        "Highest Non-Winning Score: (n/a)\n"
        "Last 10 Games - W/L: 0 - 0\n"
        "Last 100 Games - W/L: 0 - 0\n");

    for (const clResult& result : { Make('W', 1, 144, 1852), Make('L', 2, 60, 700), Make('W', 3, 144, 6015) })
        history->Add(result, false);
    // The average score is 348 / 3 = 116. The winning times average (1852 + 6015) / 2 = 3933
    // tenths, which is 06:33.3. The climb form below shows this same time, since these games were
    // added as ordinary ones and the loss is not in it.
    EXPECT_EQ(history->FormatText(false, false),
        "Games: 3, W/L: 2 - 1 (66.7%)\n"
        "Winning Streak: 1 Games\n"
        "Best Winning Time: 03:05.2\n"
        "Average Score: 116\n"
        "Average Winning Time: 06:33.3\n"
        "Highest Non-Winning Score: 60\n"
        "Last 10 Games - W/L: 2 - 1\n"
        "Last 100 Games - W/L: 2 - 1\n");
    // The climb form leads with its totals and, with climb mode off, leaves out the last games.
    EXPECT_EQ(history->FormatText(true, false),
        "Total Score: 348\n"
        "Average Time: 06:33.3\n\n"
        "Games: 3, W/L: 2 - 1 (66.7%)\n"
        "Winning Streak: 1 Games\n"
        "Best Winning Time: 03:05.2\n"
        "Average Score: 116\n"
        "Highest Non-Winning Score: 60\n");
}

TEST_F(clStatisticsTest, AddResultWritesOneLinePerNewResultAndTheKeys)
{
    fStatistics->Load(fKey.c_str(), "Game Title", false);
    // The last argument decides whether loading writes LastTime; with false the key stays absent.
    EXPECT_EQ(StoredInt("Game Title", "LastTime"), -12345); // not asked for
    clResult won = Make('W', 12, 144, 1852, true);
    fStatistics->AddResult(fKey.c_str(), &won);
    clResult repeat = won;
    // The same result again adds neither a line nor a game, so calling twice for one finished game
    // does no harm.
    fStatistics->AddResult(fKey.c_str(), &repeat);
    clResult lost = Make('L', 13, 40, 500, false);
    fStatistics->AddResult(fKey.c_str(), &lost);
    // A result that was never set is not recorded either.
    clResult none;
    fStatistics->AddResult(fKey.c_str(), &none);

    EXPECT_EQ(LogText(false), "#VOZK V1\n" + LineOf(won) + LineOf(lost));
    EXPECT_EQ(LogText(true), "<missing>");
    EXPECT_EQ(fStatistics->History(clStatistics::kAll).played, 2u);
    EXPECT_EQ(fStatistics->History(clStatistics::kNormal).played, 2u);
    // The winnable flag sends each result to one of two histories, besides the normal one and the
    // one for all games: the win is winnable, the loss is not.
    EXPECT_EQ(fStatistics->History(clStatistics::kWinnable).played, 1u);
    EXPECT_EQ(fStatistics->History(clStatistics::kRandom).played, 1u);
    EXPECT_EQ(fStatistics->History(clStatistics::kClimb).played, 0u);

    // The average score is (144 + 40) / 2 = 92. The average time is that of the only win, and
    // LastTime is the date of the newest result.
    const std::pair<const char*, i32> keys[] = {
        { "GamesPlayed", 2 },
        { "GamesWon", 1 },
        { "AverageScore", 92 },
        { "BestTime", 1852 },
        { "AverageTime", 1852 },
        { "ClimbGames", 0 },
        { "ClimbScore", 0 },
        { "ClimbTime", 0 },
        { "Victories", 1 },
        { "LastTime", i32(lost.date) },
    };
    for (const auto& [name, value] : keys)
        EXPECT_EQ(StoredInt("Game Title", name), value) << name;

    // A fresh store reads the same histories back from the log.
    auto reread = std::make_unique<clStatistics>();
    reread->Load(fKey.c_str(), "Game Title", true);
    EXPECT_EQ(reread->History(clStatistics::kNormal).played, 2u);
    EXPECT_EQ(reread->History(clStatistics::kWinnable).best.number, 12u);
    // Loaded with true, LastTime is the present moment and no longer the date of the last game;
    // five seconds allow for a slow run.
    EXPECT_NEAR(StoredInt("Game Title", "LastTime"), AbsoluteNow(), 5.0);
}

// Files of this process grow no further than the limit while it lives, as on a full disk.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &fKept);
        // Growing a file beyond the limit raises this signal, which by default ends the process.
        // Ignored, it turns into a failed write that the code under test can report.
        fSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = fKept;
        // Only the soft limit is lowered; the hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is lifted before the signal's old handling returns, so that no write can meet both
    // the limit and the default action.
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &fKept);
        std::signal(SIGXFSZ, fSignal);
    }
    // A copy would restore the limit and the signal a second time, at the wrong moment.
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit fKept {};
    void (*fSignal)(int) = SIG_DFL;
};

TEST_F(clStatisticsTest, AFullDiskIsToldOnceAndLeavesTheLogAsItWas)
{
    tilvora::test::RecordedAlerts alerts;
    fStatistics->Load(fKey.c_str(), "Game Title", false);
    clResult first = Make('W', 12, 144, 1852);
    clResult second = Make('L', 13, 40, 500);
    clResult third = Make('W', 14, 144, 900);
    {
        // With a limit of 0 not even the header line can be written.
        const ScopedFileSizeLimit full(0);
        fStatistics->AddResult(fKey.c_str(), &first);
        fStatistics->AddResult(fKey.c_str(), &second);
        // The next game opened comes with statistics of its own.
        clStatistics next;
        next.Load(fKey.c_str(), "Game Title", false);
        // Still only one alert is expected, so what has been told is remembered outside the single
        // statistics object.
        next.AddResult(fKey.c_str(), &third);
    }
    EXPECT_EQ(LogText(false), "<missing>") << "no empty log is left";
    ASSERT_EQ(alerts.texts.size(), 1) << "told once, not at every game";
    EXPECT_TRUE(alerts.texts[0].contains(QStringLiteral("could not be written")))
        << alerts.texts[0].toStdString();
    // The results count in memory although neither reached the log.
    EXPECT_EQ(fStatistics->History(clStatistics::kAll).played, 2u);

    clResult fourth = Make('W', 15, 144, 800);
    fStatistics->AddResult(fKey.c_str(), &fourth);
    const std::string kept = "#VOZK V1\n" + LineOf(fourth);
    // Only the fourth result is there: the ones that failed are not written later. This success
    // also ends the silence, so the next failure is told again.
    EXPECT_EQ(LogText(false), kept);
    // Room for part of a line: the log keeps its whole lines only, and the player hears again.
    clResult fifth = Make('L', 16, 10, 100);
    {
        // Ten bytes beyond the present log let the new line begin but not end; what was written of
        // it has to be cut off again.
        const ScopedFileSizeLimit full(rlim_t(kept.size() + 10));
        fStatistics->AddResult(fKey.c_str(), &fifth);
    }
    EXPECT_EQ(LogText(false), kept);
    EXPECT_EQ(alerts.texts.size(), 2);
    // A line written again clears the mark: no later test inherits it.
    clResult sixth = Make('W', 17, 144, 700);
    fStatistics->AddResult(fKey.c_str(), &sixth);
    EXPECT_EQ(LogText(false), kept + LineOf(sixth));
}

// A link planted at the log's place is refused, and the player is told it is a link: there is
// room on the disk, and a full-disk message would send them looking in the wrong place.
TEST_F(clStatisticsTest, ALinkAtTheLogsPlaceIsToldAsARefusedLink)
{
    tilvora::test::RecordedAlerts alerts;
    fStatistics->Load(fKey.c_str(), "Game Title", false);
    const std::string path = ResultsLogPath(fKey.c_str(), kPlayer, false);
    ASSERT_FALSE(path.empty());
    QTemporaryDir outside;
    // The link points to a file that does not exist, so following it would create that file in the
    // other folder.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("nowhere")), QString::fromStdString(path)));
    clResult first = Make('W', 12, 144, 1852);
    fStatistics->AddResult(fKey.c_str(), &first);
    ASSERT_EQ(alerts.texts.size(), 1);
    EXPECT_TRUE(alerts.texts[0].contains(QStringLiteral("is a link"))) << alerts.texts[0].toStdString();
    EXPECT_TRUE(alerts.texts[0].contains(QString::fromStdString(path))) << alerts.texts[0].toStdString();
    EXPECT_FALSE(alerts.texts[0].contains(QStringLiteral("full")));
    // Shows that the write did not go through the link.
    EXPECT_FALSE(QFile::exists(outside.filePath(QStringLiteral("nowhere"))));
    // Gone again, the next result is written and the mark cleared.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    clResult second = Make('L', 13, 40, 500);
    fStatistics->AddResult(fKey.c_str(), &second);
    // The refused first result is not made up for; the new log starts with its header and the
    // second one.
    EXPECT_EQ(LogText(false), "#VOZK V1\n" + LineOf(second));
    EXPECT_EQ(alerts.texts.size(), 1);
}

// A FIFO where the log goes: reading it at the game's opening and appending the game's result
// neither waits nor removes it, and the player is told what stands there, once for each.
TEST_F(clStatisticsTest, AFifoAtTheLogsPlaceIsNamedOnReadingAndOnWriting)
{
    tilvora::test::RecordedAlerts alerts;
    const std::string path = ResultsLogPath(fKey.c_str(), kPlayer, false);
    // Opening a FIFO in the plain way waits until something opens its other end, so careless
    // reading or writing would hang the test here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    fStatistics->Load(fKey.c_str(), "Game Title", false);
    // The second load meets the same FIFO and must stay quiet.
    fStatistics->Load(fKey.c_str(), "Game Title", false);
    ASSERT_EQ(alerts.texts.size(), 1);
    EXPECT_TRUE(alerts.texts[0].contains(QStringLiteral("could not be read: it is a FIFO")))
        << alerts.texts[0].toStdString();
    EXPECT_TRUE(alerts.texts[0].contains(QString::fromStdString(path)));
    clResult first = Make('W', 12, 144, 1852);
    fStatistics->AddResult(fKey.c_str(), &first);
    // Reading and writing are told apart: the earlier message about reading does not silence this
    // one.
    ASSERT_EQ(alerts.texts.size(), 2);
    EXPECT_TRUE(alerts.texts[1].contains(QStringLiteral("is a FIFO, not a file")))
        << alerts.texts[1].toStdString();
    EXPECT_FALSE(alerts.texts[1].contains(QStringLiteral("full")));
    // The path still holds the FIFO, so it was neither deleted nor replaced by a log.
    EXPECT_EQ(platform::WhatStandsAt(path.c_str()), "a FIFO");
}

TEST_F(clStatisticsTest, ClimbModeResultsGoToTheClimbLog)
{
    fClimbMode = true;
    // Without a title the keys go into a group named after the game's key, which is why StoredInt
    // is asked for fKey below.
    fStatistics->Load(fKey.c_str(), nullptr, false);
    clResult first = Make('W', 1, 144, 100);
    clResult second = Make('L', 2, 50, 50);
    fStatistics->AddResult(fKey.c_str(), &first);
    fStatistics->AddResult(fKey.c_str(), &second);
    // AddResult marks the caller's own result as a climb one. The expected lines are therefore
    // formatted after the calls, from the changed objects.
    EXPECT_TRUE(first.climb);
    EXPECT_EQ(LogText(true), "#VOZK V1\n" + LineOf(first) + LineOf(second));
    EXPECT_EQ(LogText(false), "<missing>");
    EXPECT_EQ(StoredInt(fKey.c_str(), "ClimbGames"), 2);
    // The climb score is a sum, 144 + 50, while the time is the average over both games, 150 / 2 =
    // 75. Climb results leave GamesPlayed at 0.
    EXPECT_EQ(StoredInt(fKey.c_str(), "ClimbScore"), 194);
    EXPECT_EQ(StoredInt(fKey.c_str(), "ClimbTime"), 75);
    EXPECT_EQ(StoredInt(fKey.c_str(), "GamesPlayed"), 0);

    auto reread = std::make_unique<clStatistics>();
    reread->Load(fKey.c_str(), nullptr, false);
    EXPECT_EQ(reread->History(clStatistics::kClimb).played, 2u);
    // Climb results read back also count among all games and keep their mark there.
    EXPECT_EQ(reread->History(clStatistics::kAll).played, 2u);
    EXPECT_TRUE(reread->History(clStatistics::kAll).last.climb);
}

TEST_F(clStatisticsTest, LoadSkipsDamagedLinesAndResetsABrokenClimb)
{
    const clResult a = Make('W', 1, 144, 100);
    const clResult b = Make('L', 2, 50, 50);
    std::string damaged = LineOf(b);
    // Position size - 3 is the last character but one before the line end. Choosing between 0 and
    // 1 makes sure that it really changes.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == '0' ? '1' : '0';
    // The intact line stands last, so stopping at the first bad line would lose it and give 1 game
    // instead of 2.
    WriteLog(false, "#VOZK V1\n" + LineOf(a) + damaged + "garbage\n" + LineOf(b));
    // The second climb line carries deal 3: the climb is over.
    clResult c = Make('W', 3, 144, 100);
    WriteLog(true, "#VOZK V1\n" + LineOf(a) + LineOf(c));
    clDataFile autosave;
    // The saved climb game has to exist beforehand, or its absence after loading would prove
    // nothing.
    ASSERT_TRUE(autosave.Create((SafeFileName(fKey) + ".vozkc").c_str(), kPlayer));
    autosave.Close();

    fStatistics->Load(fKey.c_str(), nullptr, false);
    EXPECT_EQ(fStatistics->History(clStatistics::kNormal).played, 2u);
    EXPECT_EQ(fStatistics->History(clStatistics::kClimb).played, 0u);
    // The first climb line was valid by itself, yet it has to leave this history too when the
    // climb is reset.
    EXPECT_EQ(fStatistics->History(clStatistics::kAll).played, 2u);
    EXPECT_EQ(LogText(true), "<missing>");
    EXPECT_FALSE(clDataFile::Exists((SafeFileName(fKey) + ".vozkc").c_str(), kPlayer));
    EXPECT_NE(LogText(false), "<missing>"); // damaged lines never cost the log

    // A wrong header of the ".log" clears the ordinary results and removes the file.
    WriteLog(false, "#VOZK V2\n" + LineOf(a));
    // The same store is loaded again, so the two results it held must be cleared and not kept
    // beside the refused log.
    fStatistics->Load(fKey.c_str(), nullptr, false);
    EXPECT_EQ(fStatistics->History(clStatistics::kNormal).played, 0u);
    EXPECT_EQ(LogText(false), "<missing>");
}

TEST_F(clStatisticsTest, ResetsKeepTheOtherKindOfResults)
{
    WriteLog(false, "#VOZK V1\n" + LineOf(Make('W', 7, 144, 100)) + LineOf(Make('L', 8, 10, 100)));
    clResult climb = Make('W', 1, 144, 100);
    WriteLog(true, "#VOZK V1\n" + LineOf(climb));
    fStatistics->Load(fKey.c_str(), nullptr, false);
    ASSERT_EQ(fStatistics->History(clStatistics::kAll).played, 3u);

    fStatistics->ResetClimb();
    EXPECT_EQ(fStatistics->History(clStatistics::kClimb).played, 0u);
    // The history of all games mixes both kinds, so it has to lose the climb result and fall back
    // to deal 8 as its last one.
    EXPECT_EQ(fStatistics->History(clStatistics::kAll).played, 2u);
    EXPECT_EQ(fStatistics->History(clStatistics::kAll).last.number, 8u);
    EXPECT_EQ(LogText(true), "<missing>");
    // A reset sets LastTime to the present, although no game was added.
    EXPECT_NEAR(StoredInt(fKey.c_str(), "LastTime"), AbsoluteNow(), 5.0);

    fStatistics->ResetLog();
    EXPECT_EQ(fStatistics->History(clStatistics::kAll).played, 0u);
    EXPECT_EQ(fStatistics->History(clStatistics::kWinnable).played, 0u);
    EXPECT_EQ(LogText(false), "<missing>");
    // The key is written as 0, not removed: an absent one would give the fallback of StoredInt.
    EXPECT_EQ(StoredInt(fKey.c_str(), "GamesPlayed"), 0);
}

TEST_F(clStatisticsTest, ResultListColumnsFollowTheDateSetting)
{
    clResult won = Make('W', 3, 144, 100);
    fStatistics->Load(fKey.c_str(), nullptr, false);
    fStatistics->AddResult(fKey.c_str(), &won);
    clArrayModel controller;
    for (const bool dateTime : { true, false }) {
        // Changed after the result was stored, so the setting must be asked for at each fill and
        // not remembered from Load.
        fDateTime = dateTime;
        FakeTable table;
        fStatistics->FillResultList(table, &controller, clStatistics::kNormal, true);
        EXPECT_TRUE(table.cleared);
        EXPECT_EQ(table.widths["Icon"], 30);
        EXPECT_EQ(table.widths["Score"], 50);
        EXPECT_EQ(table.widths["Time"], 60);
        EXPECT_EQ(table.widths["Game"], 100);
        EXPECT_EQ(table.widths.count("Date"), dateTime ? 1u : 0u);
        // With dates off the column is removed and gets no width; with dates on nothing is
        // removed. The rows themselves do not depend on the setting.
        EXPECT_EQ(table.removed, dateTime ? std::vector<std::string>() : std::vector<std::string> { "Date" });
        EXPECT_EQ(controller.ArrangedObjects().size(), 1u);
    }
    FakeTable untouched;
    // Without a model to fill, the table is left alone: not even its old rows are cleared.
    fStatistics->FillResultList(untouched, nullptr, clStatistics::kNormal, true);
    EXPECT_FALSE(untouched.cleared);
    // No history has the number 5. The model is emptied, so rows of the list shown before do not
    // stay, and the text for such a number is empty.
    fStatistics->FillResultList(untouched, &controller, 5, false);
    EXPECT_TRUE(controller.ArrangedObjects().empty());
    EXPECT_EQ(fStatistics->StatisticsText(5), "");

    QTextEdit field;
    field.setPlainText("old text");
    clTextBox box(&field);
    fStatistics->FillStatisticsText(&box, clStatistics::kNormal);
    EXPECT_EQ(field.toPlainText().toStdString(), fStatistics->StatisticsText(clStatistics::kNormal));
    // A missing text box is accepted and nothing is done.
    fStatistics->FillStatisticsText(nullptr, clStatistics::kNormal);
}

TEST_F(clStatisticsTest, RefreshWithoutLogsWritesNothing)
{
    // Replaces the fixture's source with a player who has neither logs nor keys, whatever other
    // tests have left for the usual one.
    SetRecordSettingsSource([] {
        clRecordSettings settings;
        settings.player = "Nobody";
        return settings;
    });
    clDataFile::CreateFolders("Nobody");
    BuildGameTable();
    // Entry 1 is read further down, so the table needs at least two.
    ASSERT_GT(gGameTable.size(), 1u);
    RefreshStatisticsKeys();
    clPrefKey key;
    // Opening fails because the group does not exist: the refresh must not create it for a player
    // without results.
    EXPECT_FALSE(key.OpenKey("Players\\Nobody"));

    // Any log at all brings every game's keys up to date.
    clDataFile log;
    // The log is empty and its name is not taken from the game table; that it exists is enough.
    ASSERT_TRUE(log.Create("other.log", "Nobody"));
    log.Close();
    RefreshStatisticsKeys();
    const clGameInfo& game = gGameTable[1];
    EXPECT_TRUE(key.OpenKey((std::string("Players\\Nobody\\") + game.name.GetText()).c_str()));
}

// The statistics write a game's keys into the group the settings open for the same name, also
// for titles longer than a group name may be: both cut them alike, never inside a character.
TEST_F(clStatisticsTest, LongTitlesKeepTheirStatisticsWhereTheSettingsLook)
{
    // The settings open their group for their own current player, so it has to be the one the
    // statistics write for.
    gSettings.SetPlayer(kPlayer);
    // The 64 letters are one too many and are cut to 63. In the second title a cut at 63 would
    // split the two-byte character, so the name ends at 62. The backslashes of the third would
    // otherwise divide the path into further groups.
    const std::string titles[] = {
        std::string(64, 'L'),
        std::string(62, 'M') + "\xC3\xA9x", // a two-byte character across the cut
        std::string(40, 'N') + "\\back\\slash",
    };
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        clResult result = Make('W', 1, 100, 600);
        fStatistics->Load(fKey.c_str(), title.c_str(), false);
        fStatistics->AddResult(fKey.c_str(), &result);
        clPrefKey key;
        // The settings find the group from the plain title, on their own, so this fails if the two
        // sides shorten it differently.
        ASSERT_TRUE(gSettings.OpenGameKey(&key, title.c_str()));
        u32 played = 0;
        key.GetUInt("GamesPlayed", played);
        EXPECT_EQ(played, 1u);
        key.Close();
        EXPECT_EQ(StoredInt(GameGroupName(title.c_str()).c_str(), "GamesPlayed"), 1);
        // The three titles share one key and thus one log. If it stayed, Load would bring back the
        // previous title's result and AddResult would refuse the same result as a repeat, without
        // testing a new write.
        fStatistics = std::make_unique<clStatistics>();
        ::unlink(PathOf(ResultsLogName(fKey.c_str(), false)).c_str());
    }
    EXPECT_EQ(GameGroupName(titles[0].c_str()).size(), 63u);
    EXPECT_EQ(GameGroupName(titles[1].c_str()), std::string(62, 'M'));
    EXPECT_EQ(GameGroupName(nullptr), "");
}
