// The high-score overview on its resource: the rows per game, kind and view mode, the order
// of the rank cells, and Submit to a score server on loopback and to one that refuses.
#include "EndGameSupport.h"

#include "dialogs/clHighScoresDialog.h"
#include "dialogs/clReportDialog.h"
#include "framework/clGameTable.h"
#include "library/ui/clArrayModel.h"
#include "shell/clInterface.h"
#include "support/LoopbackServer.h"

#include <QTableView>

#include <algorithm>
#include <random>

namespace {

using namespace endgame;
using tilvora::test::HttpBody;
using tilvora::test::LoopbackServer;
using tilvora::test::RecordAndReply;
using tilvora::test::SilentPeer;
using tilvora::test::TricklingPeer;

// One line per row: game, type, wins, losses, rank, time, best.
QStringList Rows(const clHighScoresDialog& dialog)
{
    // The cells hold the text the table shows, so an empty cell still leaves its bars: a game with
    // one loss and no time reads "0|1|-||-".
    QStringList rows;
    clArrayModel* model = dialog.Contents();
    // A dialog without a model ends the loop before its first pass and gives an empty list.
    for (int r = 0; model && r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->data(model->index(r, c)).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Three games, one for each way a score row is made: a matching layout, a card game climbed, and a
// custom layout dealt solvable. The source lambda reads fListed when it is called, so a test may
// flip it between two calls of Open.
class HighScoresTest : public EndGameTest {
protected:
    void SetUp() override
    {
        EndGameTest::SetUp();
        fLayout.Set("Fake Layout", kKindMatching, 0, true, nullptr);
        fCards.Set("Fake Cards", kKindKlondike, 0, false, nullptr);
        fCustom.Set("My Layout", kKindCustomMatching, 1, false, nullptr);
        clStatistics statistics;
        Record(statistics, "Fake Layout", { Result(5, clResult::kLoss, 60, 900) });
        // Both wins go into one row. Its time cell shows the win with 30, whose 300 tenths read
        // 00:30.0, not the shorter 100 of the other.
        Record(statistics, "fakecards",
            { Result(1, clResult::kWin, 10, 100), Result(2, clResult::kWin, 30, 300) }, true);
        Record(statistics, "My Layout", { Result(3, clResult::kWin, 144, 700, true) });
        SetHighScoreGameSource([this] {
            return std::vector<clHighScoreGame> {
                { &fLayout, fListed, true, false, false },
                { &fCards, fListed, false, true, false },
                { &fCustom, fListed, false, false, true },
            };
        });
    }
    void TearDown() override
    {
        // The source captures this fixture and hands out pointers to its games, so it has to go
        // before they do.
        SetHighScoreGameSource(nullptr);
        EndGameTest::TearDown();
    }

    // Opens the overview; the responder sees it with its rows built.
    QStringList Open(const std::function<void(QWidget*, clHighScoresDialog&)>& respond = {})
    {
        clHighScoresDialog dialog;
        QStringList rows;
        // The responder is queued before Run, which returns once the window is closed. It runs
        // inside that call, so its references to dialog and rows are still good.
        platform::PushModalResponder([&](QWidget* w) {
            // The rows are taken before respond runs, so what Open returns is the state at
            // opening, whatever the test clicks afterwards.
            rows = Rows(dialog);
            if (respond)
                respond(w, dialog);
            // A respond that has closed the window itself leaves nothing to click here.
            if (w->isVisible())
                Click(w, "done");
        });
        EXPECT_TRUE(dialog.Run());
        return rows;
    }

    // The games are members because the source gives out their addresses for as long as it is
    // installed.
    clGameInfo fLayout, fCards, fCustom;
    // While this is false the view setting filters nothing out; true makes it count.
    bool fListed = false;
};

} // namespace

TEST_F(HighScoresTest, RowsPerGameAndKindOfScore)
{
    QStringList headers;
    // Headers and widths are read inside the responder, while the window and its table still
    // exist.
    const QStringList rows = Open([&](QWidget* w, clHighScoresDialog&) {
        auto* table = Find<QTableView>(w, "scores");
        EXPECT_TRUE(table->showGrid());
        for (int c = 0; c < table->model()->columnCount(); ++c)
            headers << table->model()->headerData(c, Qt::Horizontal).toString() + ":"
                    + QString::number(table->columnWidth(c));
        // The address the window opens with is enough for Submit; "ann@example" in its place
        // switches the button off at once.
        EXPECT_TRUE(Enabled(w, "submit"));
        Type(w, "address", "ann@example");
        EXPECT_FALSE(Enabled(w, "submit"));
    });
    EXPECT_EQ(headers.join(','), "Game:200,Type:90,Wins:55,Losses:55,Rank:100,Time:60,Best:100");
    // Random deals only: no "Guaranteed" row; climb only: the "Climb Mode" row alone.
    EXPECT_EQ(rows,
        QStringList({ "Fake Layout|Matching|0|1|-||-", "Fake Cards|Climb Mode|2|0|-|00:30.0|-",
            "My Layout|Guaranteed|1|0|-|01:10.0|-" }));
}

TEST_F(HighScoresTest, TheGameListViewChoosesTheGames)
{
    fListed = true;
    struct Case {
        i32 view;
        int rows;
    };
    // Each game has a different one of its three last flags set, so the count shows how many a
    // view lets through: views 0 and 1 keep all three games, 4 keeps two, the others one.
    for (const Case& c : { Case { 0, 3 }, Case { 1, 3 }, Case { 2, 1 }, Case { 3, 1 }, Case { 4, 2 },
             Case { 5, 1 }, Case { 6, 1 }, Case { 7, 1 } }) {
        gSettings.view = c.view;
        EXPECT_EQ(Open().size(), c.rows) << c.view;
    }
    gSettings.view = 2;
    // A count of one could be any of the three, so the row itself is checked for view 2.
    EXPECT_EQ(Open().value(0), "Fake Layout|Matching|0|1|-||-");
    fListed = false; // no items yet: nothing is left out
    EXPECT_EQ(Open().size(), 3);
}

TEST_F(HighScoresTest, WithoutAGameListTheGameTableIsOffered)
{
    // With no source set, HighScoreGames falls back on gGameTable, which has to be built first.
    SetHighScoreGameSource(nullptr);
    BuildGameTable();
    const std::vector<clHighScoreGame> games = HighScoreGames();
    EXPECT_EQ(games.size() + 1, gGameTable.size()); // all but the layout editor
    // The count would also fit if some other entry had been dropped; this shows that the missing
    // one is the editor.
    EXPECT_TRUE(std::none_of(
        games.begin(), games.end(), [](const clHighScoreGame& g) { return g.entry->IsEditor(); }));
}

TEST_F(HighScoresTest, RankCellsSortRankedThenUnrankedThenNone)
{
    std::vector<KWBHighScoreRank> cells { { 0, 0 }, { 3, 100 }, { 1, 10 }, { 0, 50 }, { 1, 20 } };
    // The shuffle keeps the input order from helping the sort, and the fixed seed makes a failure
    // repeatable.
    std::shuffle(cells.begin(), cells.end(), std::mt19937(7));
    // Among equal ranks the larger field comes first: "1st of 20" stands before "1st of 10", and
    // both before "3rd of 100".
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.Compare(b) < 0; });
    QStringList texts;
    for (const KWBHighScoreRank& cell : cells)
        texts << cell.Text();
    EXPECT_EQ(texts, QStringList({ "1st of 20", "1st of 10", "3rd of 100", "[unranked]", "-" }));
    // A rank beyond its field or below zero counts as no rank at all, in the text and, below, in
    // the order too.
    EXPECT_EQ(KWBHighScoreRank(5, 3).Text(), "-");
    EXPECT_EQ(KWBHighScoreRank(-1, 3).Text(), "-");
    EXPECT_EQ(KWBHighScoreRank(5, 3).Compare(KWBHighScoreRank(0, 0)), 0);
}

TEST_F(HighScoresTest, SubmitShowsTheRanksAndAFailureKeepsThem)
{
    // The server fills this while the window is open, so it is declared first and outlives the
    // server.
    std::string request;
    // Each reply line answers one game in the order sent, with two pairs of rank and field:
    // 4,50,2,50 becomes "4th of 50" under Rank and "2nd of 50" under Best.
    auto server = std::make_unique<LoopbackServer>(
        RecordAndReply(request, "HTTP/1.0 200 OK\r\n\r\n4,50,2,50\r\n1,9,1,9\r\n"));
    std::snprintf(gSettings.submissionUrl, sizeof gSettings.submissionUrl, "%s", server->Url().c_str());
    QStringList afterSubmit, afterFailure;
    QString message;
    Open([&](QWidget* w, clHighScoresDialog& dialog) {
        // The click only starts the submission; the wait after it keeps the loop turning until the
        // answer is in the rows.
        Click(w, "submit");
        EXPECT_TRUE(WaitForSubmission(w));
        afterSubmit = Rows(dialog);
        // The request is compared further down, so the server must have finished recording it.
        server->Wait();
        std::snprintf(
            gSettings.submissionUrl, sizeof gSettings.submissionUrl, "%s", "http://127.0.0.1:1/submit");
        // The message sheet opens during the wait below, so its answer has to be queued before the
        // click.
        platform::PushModalResponder([&](QWidget* sheet) {
            message = Text(sheet, "text");
            Click(sheet, "done");
        });
        Click(w, "submit");
        EXPECT_TRUE(WaitForSubmission(w));
        afterFailure = Rows(dialog);
        // A failed submission leaves the button ready for another try.
        EXPECT_TRUE(Enabled(w, "submit"));
    });
    // The custom layout is never sent and keeps "-".
    const std::string expected = "VOZK 2.8M,Ann,Leeds,ann@example.org,fakelayout,2,0,1,60,0,5,60,900,"
        + std::to_string(fLayout.id) + "\r\nfakecards,3,2,0,40,200,2,30,300," + std::to_string(fCards.id)
        + "\r\n";
    EXPECT_EQ(HttpBody(request), Scrambled(expected));
    const QStringList ranked { "Fake Layout|Matching|0|1|4th of 50||2nd of 50",
        "Fake Cards|Climb Mode|2|0|1st of 9|00:30.0|1st of 9", "My Layout|Guaranteed|1|0|-|01:10.0|-" };
    EXPECT_EQ(afterSubmit, ranked);
    // Equal to the ranks of the first answer: the failure neither clears nor changes a cell.
    EXPECT_EQ(afterFailure, ranked);
    EXPECT_EQ(message, kSubmitFailedMessage);
}

TEST_F(HighScoresTest, ASilentOrTricklingServerLeavesTheWindowAnsweringUntilCancel)
{
    // The wait for the closed connection gives up at 9 seconds, below this time-out, so a
    // connection closed in time was closed by Cancel.
    gSettings.timeout = 10;
    for (auto peer : { SilentPeer, TricklingPeer }) {
        // Declared before the server, whose peer writes to it, so that it is destroyed after it.
        std::atomic<bool> closed = false;
        LoopbackServer server(peer(closed));
        std::snprintf(gSettings.submissionUrl, sizeof gSettings.submissionUrl, "%s", server.Url().c_str());
        QString message;
        QStringList before, after;
        Open([&](QWidget* w, clHighScoresDialog& dialog) {
            // This answer is meant to stay unused; a failure sheet would take it and fill the
            // message.
            platform::PushModalResponder([&](QWidget* sheet) {
                message = Text(sheet, "text");
                Click(sheet, "done");
            });
            before = Rows(dialog);
            SubmitAndExpectTheWindowServed(w, closed);
            // The same button submits and cancels: while a submission runs, this click gives it up
            // and the caption goes back to "Submit".
            Click(w, "submit");
            EXPECT_EQ(Text(w, "submit"), "Submit");
            after = Rows(dialog);
            // Cancel closes the connection long before the time-out would.
            EXPECT_TRUE(platform::WaitUntil([&] { return closed.load(); }, 5, 9000));
            // A few more turns of the loop give a late failure sheet the chance to appear before
            // the message is checked.
            platform::RunFor(50);
        });
        EXPECT_EQ(after, before);
        EXPECT_EQ(message, "") << "a submission given up is no failure";
        // The unused answer refers to this pass's message and would otherwise meet the window of
        // the next pass.
        platform::ClearModalResponders();
    }
}

TEST_F(HighScoresTest, ClosingTheWindowGivesTheSubmissionUp)
{
    std::atomic<bool> closed = false;
    LoopbackServer server(SilentPeer(closed));
    std::snprintf(gSettings.submissionUrl, sizeof gSettings.submissionUrl, "%s", server.Url().c_str());
    // The responder ends with the submission still running, so the "done" click in Open closes the
    // window over it.
    Open([&](QWidget* w, clHighScoresDialog&) {
        Click(w, "submit");
        EXPECT_EQ(Text(w, "submit"), "Cancel");
    });
    EXPECT_TRUE(platform::WaitUntil([&] { return closed.load(); }, 5, 9000));
    // Events left over from the connection get their turn now that the dialog is gone.
    platform::RunFor(50);
    EXPECT_EQ(platform::ModalResponderCount(), 0);
}

TEST_F(HighScoresTest, ViewOpensTheScoreListing)
{
    QString opened;
    clInterfaceHooks hooks = gInterface.Hooks();
    // Only openUrl is set here. It writes to a local, so the earlier hooks go back before the test
    // ends.
    clInterfaceHooks recording;
    recording.openUrl = [&](const QString& url) {
        opened = url;
        return true;
    };
    gInterface.SetHooks(recording);
    Open([](QWidget* w, clHighScoresDialog&) { Click(w, "view"); });
    gInterface.SetHooks(hooks);
    // The listing is opened with a query after its address; only the start is fixed here.
    EXPECT_TRUE(opened.startsWith(QString::fromLatin1(gSettings.scoreListingUrl) + "?"))
        << opened.toStdString();
}
