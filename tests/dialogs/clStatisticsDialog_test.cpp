// The statistics window on its resource: the first tab per kind of game, the rank lines and
// their merges, Submit to a score server on loopback (and to one that fails), and Clear.
#include "EndGameSupport.h"

#include "dialogs/clReportDialog.h"
#include "dialogs/clStatisticsDialog.h"
#include "framework/clGameTable.h"
#include "framework/clMoveList.h"
#include "framework/clScore.h"
#include "shell/clInterface.h"
#include "support/LoopbackServer.h"

#include <QFile>
#include <QKeyEvent>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

namespace {

using namespace endgame;
using tilvora::test::HttpBody;
using tilvora::test::LoopbackServer;
using tilvora::test::RecordAndReply;
using tilvora::test::ReplyWith;
using tilvora::test::SilentPeer;
using tilvora::test::TricklingPeer;

// Serves as both key and display name. The window's title and first tab show it as it stands,
// while submissions and page addresses carry it as "fakegame", in lower case and without the
// space.
constexpr char kKey[] = "Fake Game";

// Fills only the four rank fields of a score, and converts to one so that it can be passed
// straight to MergeRanks as a temporary. The reference it yields is good only while the Ranked
// itself lives.
struct Ranked {
    Ranked(i32 overall, i32 overallCount, i32 best, i32 bestCount)
    {
        entry.overallRank = overall;
        entry.overallCount = overallCount;
        entry.bestRank = best;
        entry.bestCount = bestCount;
    }
    operator const clScore&() const { return entry; }
    clScore entry;
};

class StatisticsDialogTest : public EndGameTest {
protected:
    // Records two results as normal play and two as climb, so a count of 4 means the whole history
    // and 2 means either half. The two normal wins tie on score at 144 and differ in time, which
    // leaves the time to decide the best deal.
    void SetUp() override
    {
        EndGameTest::SetUp();
        fStatistics.Load(kKey, kKey, false);
        Record(
            fStatistics, kKey, { Result(7, clResult::kWin, 144, 1000), Result(9, clResult::kWin, 144, 800) });
        Record(fStatistics, kKey,
            { Result(1, clResult::kWin, 100, 300), Result(2, clResult::kLoss, 40, 500) }, true);
    }

    // Opens the window for a solitaire game (kind 0) or a matching game (kind 2) and hands it
    // to the responder.
    void Open(u32 kind, const std::function<void(QWidget*)>& respond, bool custom = false)
    {
        clStatisticsDialog dialog;
        dialog.SetGameNames(kKey, kKey);
        dialog.SetGameKind(kind, 77, custom);
        dialog.SetStatistics(&fStatistics);
        // The responder must be queued before Run, since Run does not return until the window is
        // closed. Done is clicked here only if the callback left the window open, so a callback
        // may close it in its own way.
        platform::PushModalResponder([&](QWidget* w) {
            respond(w);
            if (w->isVisible())
                Click(w, "done");
        });
        // A fatal assertion returns from Open alone; the calling test carries on after it.
        ASSERT_TRUE(dialog.Run());
    }

    // The window works on this object through a pointer, so what Clear does to it can be checked
    // after Open returns.
    clStatistics fStatistics;
};

} // namespace

TEST_F(StatisticsDialogTest, OpensOnTheTabOfTheKindOfPlay)
{
    struct Case {
        u32 kind;
        bool climb, guaranteed, fromList;
        const char* tab;
        int tabs;
    };
    // The order of precedence shows in the cases: coming from the list beats guaranteed, and climb
    // beats guaranteed too. Guaranteed or not picks a tab only for kind 2, which has five tabs;
    // kind 0 has three and opens on Solitaire unless climb is on.
    for (const Case& c : { Case { 2, false, true, false, "Guaranteed", 5 },
             Case { 2, false, false, false, "Random", 5 }, Case { 2, true, true, false, "Climb Mode", 5 },
             Case { 2, false, true, true, kKey, 5 }, Case { 0, false, true, false, "Solitaire", 3 },
             Case { 0, true, true, false, "Climb Mode", 3 } }) {
        gSettings.climbMode = c.climb;
        gSettings.guaranteed = c.guaranteed;
        gSettings.gameListCurrent = c.fromList;
        QString tab, title, text;
        int tabs = 0;
        Open(c.kind, [&](QWidget* w) {
            auto* mode = Find<QTabWidget>(w, "mode");
            tab = mode->tabText(mode->currentIndex());
            tabs = mode->count();
            title = w->windowTitle();
            text = Find<QPlainTextEdit>(w, "stats")->toPlainText();
        });
        EXPECT_EQ(tab, c.tab) << c.kind << c.climb << c.guaranteed << c.fromList;
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(title, "Statistics for Fake Game");
        EXPECT_FALSE(text.isEmpty());
    }
    gSettings.gameListCurrent = false;
}

TEST_F(StatisticsDialogTest, EscClosesItAsDoneDoesAndClearsNothing)
{
    bool closed = false;
    Open(0, [&](QWidget* w) {
        // The key goes to the text box inside the window, not to the window itself, so this also
        // covers Esc getting past a child that has the focus.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(Find<QPlainTextEdit>(w, "stats"), &escape);
        // Must be read inside the callback: Open clicks Done straight afterwards, and the window
        // would then be closed whatever Esc had done.
        closed = !w->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(platform::ModalResponderCount(), 0) << "no question of Clear was asked";
    EXPECT_EQ(fStatistics.History(clStatistics::kAll).played, 4u);
}

TEST_F(StatisticsDialogTest, RankLinesKeepTheBestRankWithItsMark)
{
    clReportDialog report;
    char line[128];
    report.FormatOverallRank(line, sizeof line);
    EXPECT_STREQ(line, "Overall rank: [unranked]");

    report.MergeRanks(Ranked(0, 40, 0, 40), clReportDialog::kMarkPlain); // unranked, nothing kept yet
    report.FormatOverallRank(line, sizeof line);
    EXPECT_STREQ(line, "Overall rank: [unranked]");
    report.MergeRanks(Ranked(5, 100, 2, 10), clReportDialog::kMarkPlain);
    // Overall ties at 5th, and the larger field wins, so 5 of 200 replaces 5 of 100 and brings its
    // climb mark. The best rank of 0 counts as unranked despite its 900, so 2 of 10 stays, still
    // without a mark: each line keeps its own.
    report.MergeRanks(Ranked(5, 200, 0, 900), clReportDialog::kMarkClimb);
    // Loses on both lines: 7th is worse than 5th even among 900, and 2 of 5 ties with 2 of 10 but
    // has the smaller field.
    report.MergeRanks(Ranked(7, 900, 2, 5), clReportDialog::kMarkGuaranteed);
    report.MergeRanks(Ranked(0, 5000, 0, 5000), clReportDialog::kMarkPlain); // never beats a real rank
    report.FormatOverallRank(line, sizeof line);
    EXPECT_STREQ(line, "Overall rank: 5th of 200 (+)");
    report.FormatBestRank(line, sizeof line);
    EXPECT_STREQ(line, "Best game rank: 2nd of 10");
    // A better rank wins whatever the size of its field, so 1 of 3 replaces 2 of 10 and the mark
    // changes with it.
    report.MergeRanks(Ranked(3, 120, 1, 3), clReportDialog::kMarkGuaranteed);
    report.FormatBestRank(line, sizeof line);
    EXPECT_STREQ(line, "Best game rank: 1st of 3 (*)");

    clReportDialog plain;
    plain.MergeRanks(Ranked(3, 120, 0, 0), clReportDialog::kMarkPlain);
    plain.FormatOverallRank(line, sizeof line);
    EXPECT_STREQ(line, "Overall rank: 3rd of 120");
}

TEST_F(StatisticsDialogTest, SubmitNeedsAnAddressAndAnOnlineGame)
{
    Open(0, [&](QWidget* w) {
        EXPECT_TRUE(Enabled(w, "submit"));
        EXPECT_FALSE(Shown(w, "rank"));
        // The window starts with an address that passes. This one has no dot after the @, and the
        // next has dots but no @; either lack is enough to disable Submit.
        Type(w, "address", "ann@example");
        EXPECT_FALSE(Enabled(w, "submit"));
        Type(w, "address", "ann.example.org");
        EXPECT_FALSE(Enabled(w, "submit"));
    });
    Open(
        2,
        [&](QWidget* w) {
            // The best rank's line doubles as the place for this notice, which is why it is shown
            // while the overall rank stays hidden.
            EXPECT_EQ(Text(w, "best"), "No online scores for custom layouts.");
            EXPECT_TRUE(Shown(w, "best"));
            EXPECT_FALSE(Shown(w, "rank"));
            // An edit makes no difference for a custom layout: Submit must not come back on
            // because a name was typed.
            Type(w, "player", "Bea");
            EXPECT_FALSE(Enabled(w, "submit"));
            EXPECT_FALSE(Enabled(w, "view"));
        },
        true);
}

TEST_F(StatisticsDialogTest, SubmitSendsEveryHistoryAndShowsTheRanks)
{
    std::string request;
    // One reply line answers each history sent, in the same order, so 3,150,1,150 belongs to climb
    // and 5,200,2,10 to solitaire. Climb is better on both ranks, hence the (+) on both lines
    // below. The request string is declared first so that it outlives the server that fills it.
    LoopbackServer server(RecordAndReply(request, "HTTP/1.0 200 OK\r\n\r\n3,150,1,150\r\n5,200,2,10\r\n"));
    const std::string url = server.Url();
    std::snprintf(gSettings.submissionUrl, sizeof gSettings.submissionUrl, "%s", url.c_str());
    Open(0, [&](QWidget* w) {
        Type(w, "player", "Smith, J.");
        Click(w, "submit");
        // The submission finishes while the window keeps running, so the labels mean nothing until
        // this wait is over.
        EXPECT_TRUE(WaitForSubmission(w));
        EXPECT_EQ(Text(w, "rank"), "Overall rank: 3rd of 150 (+)");
        EXPECT_EQ(Text(w, "best"), "Best game rank: 1st of 150 (+)");
        EXPECT_TRUE(Shown(w, "rank"));
        EXPECT_FALSE(Shown(w, "submit"));
    });
    // Wait before reading the request, so that the server has finished with it.
    server.Wait();
    // Climb first, then the solitaire history: wins, losses, score, time, best deal, score, time, id.
    EXPECT_EQ(HttpBody(request),
        Scrambled("VOZK 2.8M,Smith\\, J.,Leeds,ann@example.org,"
                  "fakegame,3,1,1,140,400,1,100,300,77\r\n"
                  "fakegame,0,2,0,144,900,9,144,800,77\r\n"));
    // The setting keeps the name as typed; the escape belongs to the request only.
    EXPECT_STREQ(gSettings.name, "Smith, J.");
}

TEST_F(StatisticsDialogTest, AFailedSubmitSaysSoAndLeavesSubmitForAnotherTry)
{
    struct Case {
        const char* name;
        const char* reply; // null: nothing listens
    };
    // The short reply has one good line, but two histories were sent. It must fail as a whole,
    // with no rank shown from the half that arrived.
    for (const Case& c :
        { Case { "refused", nullptr }, Case { "short", "HTTP/1.0 200 OK\r\n\r\n3,150,1,150\r\n" },
            Case { "garbled", "HTTP/1.0 200 OK\r\n\r\n3;150;1;150\r\nx\r\n" } }) {
        std::unique_ptr<LoopbackServer> server;
        std::string url = "http://127.0.0.1:1/submit";
        if (c.reply) {
            server = std::make_unique<LoopbackServer>(ReplyWith(c.reply));
            url = server->Url();
        }
        std::snprintf(gSettings.submissionUrl, sizeof gSettings.submissionUrl, "%s", url.c_str());
        QString message;
        Open(0, [&](QWidget* w) {
            // Queued before the click so that it is ready for the failure message, which opens as
            // a second window over this one.
            platform::PushModalResponder([&](QWidget* sheet) {
                message = Text(sheet, "text");
                Click(sheet, "done");
            });
            Click(w, "submit");
            EXPECT_TRUE(WaitForSubmission(w));
            EXPECT_FALSE(Shown(w, "rank")) << c.name;
            EXPECT_FALSE(Shown(w, "best")) << c.name;
            EXPECT_TRUE(Shown(w, "submit")) << c.name;
            EXPECT_TRUE(Enabled(w, "submit")) << c.name;
        });
        if (server)
            server->Wait();
        EXPECT_EQ(message, kSubmitFailedMessage) << c.name;
        // If no message came up, its responder would still be queued and would answer the next
        // case's window in place of the right one.
        platform::ClearModalResponders();
    }
}

TEST_F(StatisticsDialogTest, ASilentOrTricklingServerLeavesTheWindowAnsweringUntilCancelOrClose)
{
    // Set high enough that the time-out cannot be what closes the connection within the wait
    // below.
    gSettings.timeout = 10;
    struct Case {
        const char* name;
        LoopbackServer::Handler (*peer)(std::atomic<bool>&);
        // Submit itself acts as Cancel while a submission is under way, so "submit" here means a
        // second click on the same button.
        const char* end; // the button that gives the submission up
    };
    for (const Case& c : { Case { "silent, Cancel", SilentPeer, "submit" },
             Case { "trickling, Cancel", TricklingPeer, "submit" },
             Case { "silent, Done", SilentPeer, "done" } }) {
        SCOPED_TRACE(c.name);
        // Declared before the server, whose handler holds a reference to it, so that it is
        // destroyed after the server.
        std::atomic<bool> closed = false;
        LoopbackServer server(c.peer(closed));
        std::snprintf(gSettings.submissionUrl, sizeof gSettings.submissionUrl, "%s", server.Url().c_str());
        QString message;
        Open(0, [&](QWidget* w) {
            // Expected to stay unused: it is there to catch a failure message, should one wrongly
            // appear, and to keep that from blocking the test.
            platform::PushModalResponder([&](QWidget* sheet) {
                message = Text(sheet, "text");
                Click(sheet, "done");
            });
            SubmitAndExpectTheWindowServed(w, closed);
            Click(w, c.end);
            // Only the Cancel cases get here with the window open; Done has closed it along with
            // the submission.
            if (w->isVisible()) {
                EXPECT_EQ(Text(w, "submit"), "Submit");
                EXPECT_TRUE(Enabled(w, "submit"));
                EXPECT_FALSE(Shown(w, "rank"));
            }
        });
        // Cancel closes the connection long before the time-out would.
        EXPECT_TRUE(platform::WaitUntil([&] { return closed.load(); }, 5, 9000));
        // Lets pending events run, so that a late failure message would show up before the check
        // that there was none.
        platform::RunFor(50);
        EXPECT_EQ(message, "") << "a submission given up is no failure";
        platform::ClearModalResponders();
    }
}

TEST_F(StatisticsDialogTest, ClearOnTheClimbTabFromTheListClearsAndLeavesTheCurrentGameAlone)
{
    // Opened without a game in play (from the list), Clear has no climb to start again; the
    // current game is never reached from the window. The climb over a game in play is the
    // families' own test.
    gSettings.climbMode = true;
    FakeGame game;
    // Points at a local object, so it has to be set back to null before the test ends. Any call
    // the window made on the current game would show in its count.
    gCurrentGame = &game;
    bool closedByClear = false;
    Open(0, [&](QWidget* w) {
        platform::PushModalResponder([](QWidget* sheet) { Click(sheet, "yes"); });
        Click(w, "clear");
        // Read before Open's own click on Done, to tell a close caused by Clear from the ordinary
        // one.
        closedByClear = !w->isVisible();
    });
    EXPECT_FALSE(closedByClear);
    EXPECT_EQ(fStatistics.History(clStatistics::kClimb).played, 0u);
    EXPECT_EQ(fStatistics.History(clStatistics::kNormal).played, 2u);
    EXPECT_EQ(game.Calls(), 0);
    EXPECT_TRUE(gSettings.prompt);
    gCurrentGame = nullptr;

    // The logs on disk agree: a fresh load finds the normal results only.
    clStatistics reloaded;
    reloaded.Load(kKey, kKey, false);
    EXPECT_EQ(reloaded.History(clStatistics::kNormal).played, 2u);
    EXPECT_EQ(reloaded.History(clStatistics::kClimb).played, 0u);
}

TEST_F(StatisticsDialogTest, ClearAnsweredNoKeepsEverything)
{
    Open(0, [&](QWidget* w) {
        platform::PushModalResponder([](QWidget* sheet) { Click(sheet, "no"); });
        Click(w, "clear");
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(Enabled(w, "clear"));
    });
    EXPECT_EQ(fStatistics.History(clStatistics::kAll).played, 4u);
}

TEST_F(StatisticsDialogTest, ViewOpensThePageOfTheShownTab)
{
    QStringList opened;
    // Kept as a copy to put back later: the recording hook refers to a local list and must not
    // stay installed after this test.
    const clInterfaceHooks saved = gInterface.Hooks();
    clInterfaceHooks recording;
    recording.openUrl = [&](const QString& url) {
        // Only the last part of the address is kept, so the test does not depend on where the
        // pages are hosted.
        opened << url.section('/', -1);
        return true;
    };
    gInterface.SetHooks(recording);
    QStringList shown;
    Open(2, [&](QWidget* w) {
        auto* mode = Find<QTabWidget>(w, "mode");
        for (int tab = 0; tab < mode->count(); ++tab) {
            mode->setCurrentIndex(tab);
            Click(w, "view");
            shown << QString::number(Find<QTableView>(w, "results")->model()->rowCount());
        }
    });
    // The third tab of a solitaire game leads to the all_stats page, whereas the third tab of a
    // matching game leads to fixed_stats.
    Open(0, [&](QWidget* w) {
        Find<QTabWidget>(w, "mode")->setCurrentIndex(2);
        Click(w, "view");
    });
    gInterface.SetHooks(saved);
    EXPECT_EQ(opened,
        QStringList({ "fakegame.html", "fakegame.html", "fakegame_fixed_stats.html",
            "fakegame_fixed_stats.html", "fakegame_random_stats.html", "fakegame_all_stats.html" }));
    // All, climb, normal, winnable (none), random: each tab shows its own history.
    EXPECT_EQ(shown, QStringList({ "4", "2", "2", "0", "2" }));
}

TEST_F(StatisticsDialogTest, TheGameListShowsAnEntrysStatisticsOnItsFirstTab)
{
    BuildGameTable();
    const clGameInfo* entry = nullptr;
    // There is no break, so the last entry that is neither a matching game nor the editor is used;
    // any such entry would do.
    for (const clGameInfo& game : gGameTable)
        if (!game.IsMatching() && !game.IsEditor())
            entry = &game;
    ASSERT_NE(entry, nullptr);
    clStatistics statistics;
    Record(statistics, entry->key.GetText(), { Result(3, clResult::kWin, 52, 700) });
    gSettings.gameListCurrent = true;
    QString tab, title, games;
    platform::PushModalResponder([&](QWidget* w) {
        auto* mode = Find<QTabWidget>(w, "mode");
        tab = mode->tabText(mode->currentIndex());
        title = w->windowTitle();
        games = QString::number(Find<QTableView>(w, "results")->model()->rowCount());
        Click(w, "done");
    });
    // Only the entry is passed, not the statistics object above, so the one row expected has to
    // come from what was recorded under the entry's key.
    ShowGameStatistics(*entry);
    gSettings.gameListCurrent = false;
    EXPECT_EQ(tab, QString::fromUtf8(entry->name.GetText()));
    EXPECT_EQ(title, QStringLiteral("Statistics for %1").arg(QString::fromUtf8(entry->name.GetText())));
    EXPECT_EQ(games, "1");
}
