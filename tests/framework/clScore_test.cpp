// Score submission: entry lines, the request body, and the ranks read back from a server on
// loopback run by the test.
#include "framework/clRecordSettings.h"
#include "framework/clScore.h"

#include "library/core/clHttpClient.h"
#include "platform/RunLoop.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>

namespace {

using tilvora::test::HttpBody;
using tilvora::test::LoopbackServer;
using tilvora::test::RecordAndReply;
using tilvora::test::ReplyWith;

std::string Scrambled(const std::string& text)
{
    // The scrambled form takes five bytes more than the text, and ScrambleBody is told the full
    // output length, so the string is sized before the call.
    const u32 length = u32(text.size()) + 5;
    std::string body(length, '\0');
    clHttpClient::ScrambleBody(text.c_str(), reinterpret_cast<u8*>(body.data()), length);
    return body;
}

// Holds one entry with every figure set and one with only its game set, both linked into a single
// list that a submission object sends. The list refers to the fixture's own entries instead of
// copying them, so a test reads the ranks straight from fFirst and fSecond after an exchange.
class clScoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        fFirst.SetGame("RudUdize Klondike", clScore::kSolitaire, 77);
        fFirst.SetCounts(3, 4, 120, 1852);
        fFirst.SetBest(1234, 144, 900);
        // No counts or best are set, so this entry's line carries zeros. The number lies above
        // 2147483647, so it comes out right only if it is handled as unsigned.
        fSecond.SetGame("Standard", clScore::kClimbMode, 4000000000u);
        fList.Append(&fFirst);
        fList.Append(&fSecond);
    }
    // The settings source outlives a single test; clearing it keeps one test's server address from
    // reaching the next.
    void TearDown() override { SetRecordSettingsSource(nullptr); }

    void SubmitTo(const std::string& url)
    {
        // The address is captured by value because the source is called after SubmitTo has
        // returned.
        SetRecordSettingsSource([url] {
            clRecordSettings settings;
            settings.submissionUrl = url;
            settings.timeout = 5;
            return settings;
        });
    }

    // Starts a submission of the list and runs the event loop until its answer is in.
    bool Submit(const char* name, const char* location, const char* email)
    {
        // An empty optional means no answer yet, which keeps a pending exchange apart from one
        // that ended with false.
        std::optional<bool> answer;
        if (!fSubmission.Start(
                fList, name, location, email, [&answer](bool submitted) { answer = submitted; }))
            return false;
        EXPECT_TRUE(platform::WaitUntil([&] { return answer.has_value(); }, 10, 20000));
        return answer.value_or(false);
    }

    // Members are destroyed in reverse order, so the submission and the list go before the entries
    // they refer to.
    clScore fFirst;
    clScore fSecond;
    clScoreList fList;
    clScoreSubmission fSubmission;
};

} // namespace

TEST(clScore, SettersRefuseWhatTheServerCannotTake)
{
    clScore score;
    EXPECT_FALSE(score.SetGame(nullptr, 0, 1));
    // Types run from 0 to 3, so 4 is the first one refused.
    EXPECT_FALSE(score.SetGame("x", 4, 1));
    EXPECT_TRUE(score.SetCounts(1, 2, 3, 4));
    // A refused call changes nothing: losses stays 2 from the call before, and the refused best
    // below leaves bestNumber at 0.
    EXPECT_FALSE(score.SetCounts(1, -1, 3, 4));
    EXPECT_FALSE(score.SetBest(9, 5, -1));
    EXPECT_EQ(score.losses, 2);
    EXPECT_EQ(score.bestNumber, 0u);

    struct Rank {
        i32 rank, count;
        bool stored;
    };
    // A rank needs a positive count and must lie between 0 and that count: 0 of 10 is kept, while
    // 0 of 0 and 11 of 10 are dropped.
    for (const Rank& r : { Rank { 3, 150, true }, Rank { 0, 10, true }, Rank { 0, 0, false },
             Rank { 11, 10, false }, Rank { -1, 10, false } }) {
        clScore ranked;
        ranked.SetOverallRank(r.rank, r.count);
        EXPECT_EQ(ranked.overallCount != 0, r.stored) << r.rank << " of " << r.count;
    }
    EXPECT_STREQ(ScoreTypeName(3), "Climb Mode");
    EXPECT_EQ(ScoreTypeName(4), nullptr);
}

TEST_F(clScoreTest, LinesAndTheRequestBody)
{
    char line[256];
    ASSERT_TRUE(fFirst.FormatLine(line, sizeof line));
    // The key is the game's name in lower case without its space. The game number comes last,
    // although SetGame takes it together with the name.
    EXPECT_STREQ(line, "rududizeklondike,0,3,4,120,1852,1234,144,900,77\r\n");
    EXPECT_FALSE(fFirst.FormatLine(nullptr, 10));

    // However long the key, the line keeps its end within a request line.
    clScore longKey;
    longKey.SetGame(std::string(400, 'k').c_str(), 1, 1);
    ASSERT_TRUE(longKey.FormatLine(line, sizeof line));
    // 253 characters and the two of the line end make 255, which with the terminating null fill
    // the 256-byte buffer exactly.
    EXPECT_EQ(std::strlen(line), 255u);
    EXPECT_EQ(std::string(line).substr(253), "\r\n");

    // A rank other than the preset, so that the reset done by BuildRequest shows.
    fFirst.SetOverallRank(5, 9);
    const std::string body = fList.BuildRequest("Smith, J.", "C:\\Home", "a@b.c");
    EXPECT_EQ(body,
        "VOZK 2.8M,Smith\\, J.,C:\\\\Home,a@b.c,"
        "rududizeklondike,0,3,4,120,1852,1234,144,900,77\r\n"
        "standard,3,0,0,0,0,0,0,0,4000000000\r\n");
    EXPECT_EQ(fFirst.overallRank, 0); // preset to 0 of 1
    EXPECT_EQ(fFirst.overallCount, 1);

    // Cut to 254 characters, never between a backslash and what it escapes.
    const std::string commas(300, ',');
    // Escaping turns 300 commas into 600 characters, of which 127 whole pairs, 254 characters,
    // remain. The three commas after them close the name, the empty location and the empty email.
    const std::string cut = fList.BuildRequest(commas.c_str(), "", "");
    std::string pairs;
    for (int i = 0; i < 127; ++i)
        pairs += "\\,";
    EXPECT_EQ(cut.substr(0, cut.find("rududize")), std::string(kScoreAgent) + "," + pairs + ",,,");
}

TEST_F(clScoreTest, SubmitSendsTheBodyAndReadsTheRanks)
{
    std::string request;
    // One reply line per entry, in list order: overall rank and count, then best rank and count.
    LoopbackServer server(RecordAndReply(request, "HTTP/1.0 200 OK\r\n\r\n3,150,1,150\r\n0,0,5,10\r\n"));
    SubmitTo(server.Url("/submit.php"));
    ASSERT_TRUE(Submit("Ann", "Here", "ann@example.invalid"));
    // The server fills request, so it is read only once the server has finished.
    server.Wait();
    EXPECT_EQ(HttpBody(request),
        Scrambled("VOZK 2.8M,Ann,Here,ann@example.invalid,"
                  "rududizeklondike,0,3,4,120,1852,1234,144,900,77\r\n"
                  "standard,3,0,0,0,0,0,0,0,4000000000\r\n"));
    EXPECT_EQ(fFirst.overallRank, 3);
    EXPECT_EQ(fFirst.overallCount, 150);
    EXPECT_EQ(fFirst.bestRank, 1);
    EXPECT_EQ(fFirst.bestCount, 150);
    EXPECT_EQ(fSecond.overallRank, 0); // 0 of 0 breaks the rule: the preset stays
    EXPECT_EQ(fSecond.overallCount, 1);
    EXPECT_EQ(fSecond.bestRank, 5);
    EXPECT_EQ(fSecond.bestCount, 10);
    // Success unlinks the entries but leaves them alive with their new ranks.
    EXPECT_EQ(fList.count, 0u);
    EXPECT_EQ(fList.head, nullptr);
}

TEST_F(clScoreTest, ShortOrGarbledRepliesFailAndKeepTheList)
{
    struct Case {
        const char* reply;
        // Ranks are stored line by line, so a good first line keeps its 3 even when a later line
        // makes the whole exchange fail.
        i32 firstRank; // after the exchange
    };
    const Case cases[] = {
        { "", 0 },
        { "3,150,1,150\r\n", 3 }, // a line short
        { "3,150,1,150\r\n4,9,1,9", 3 }, // the last line without its end
        { "3;150,1,150\r\n\r\n", 0 },
        { "3,150,1\r\n\r\n", 0 },
        { "three,150,1,150\r\n\r\n", 0 },
        { "3,150,1,150x\r\n\r\n", 0 },
        { "99999999999,150,1,150\r\n\r\n", 0 },
    };
    // The same list is sent again for each case. Building the request presets the ranks, so the 3
    // left by one case does not show up in the next, which expects 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        LoopbackServer server(ReplyWith(std::string("HTTP/1.0 200 OK\r\n\r\n") + c.reply));
        SubmitTo(server.Url("/submit.php"));
        EXPECT_FALSE(Submit("Ann", "Here", "e"));
        server.Wait();
        EXPECT_EQ(fList.count, 2u);
        // Count and head are unchanged after a failure, so the same entries can be submitted
        // again.
        EXPECT_EQ(fList.head, &fFirst);
        EXPECT_EQ(fFirst.overallRank, c.firstRank);
    }
    // An empty line leaves its entry unranked.
    LoopbackServer server(ReplyWith("HTTP/1.0 200 OK\r\n\r\n\r\n2,3,2,3\r\n"));
    SubmitTo(server.Url("/submit.php"));
    EXPECT_TRUE(Submit("Ann", "Here", "e"));
    EXPECT_EQ(fFirst.overallRank, 0);
    EXPECT_EQ(fFirst.overallCount, 1);
    EXPECT_EQ(fSecond.overallRank, 2);
}

TEST_F(clScoreTest, NothingIsSentWithoutTextsEntriesOrAServer)
{
    // An address is set first, so the null name is refused on its own account and not for want of
    // a server.
    SubmitTo("http://scores.tilvora.invalid/submit.php");
    EXPECT_FALSE(Submit(nullptr, "Here", "e"));
    EXPECT_FALSE(Submit("Ann", "Here", "e")); // the built-in address never resolves
    EXPECT_EQ(fList.count, 2u);
    clScoreList empty;
    EXPECT_FALSE(fSubmission.Start(empty, "Ann", "Here", "e", nullptr));
}

TEST(clScoreSubmission, TheTimeoutSettingIsBoundedBothWays)
{
    // The setting is signed and the result unsigned, so the lower bound has to apply before the
    // conversion: INT_MIN gives 1, where a plain cast would give 2147483648.
    const std::pair<i32, u32> cases[] = { { INT_MIN, 1 }, { 0, 1 }, { 1, 1 }, { 15, 15 },
        { i32(clHttpClient::kMaxTimeout), clHttpClient::kMaxTimeout },
        { i32(clHttpClient::kMaxTimeout) + 1, clHttpClient::kMaxTimeout },
        { INT_MAX, clHttpClient::kMaxTimeout } };
    for (const auto& [setting, seconds] : cases)
        EXPECT_EQ(clScoreSubmission::Timeout(setting), seconds) << setting;
}
