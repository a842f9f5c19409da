// Pictures of the end-of-game and score windows for a person to look at: the victory dialog
// with its rain at three moments over the standard layout, the loss and climb dialogs, the
// stuck and select sheets on a play window, and the statistics and high-score windows over a
// log of results. tests/screenshots/dialogs.sh runs this under Xvfb with TILVORA_SCREENSHOT_DIR
// set; without it (the headless test run) every case is skipped.
#include "EndGameSupport.h"

#include "dialogs/clFinishedDialog.h"
#include "dialogs/clHighScoresDialog.h"
#include "dialogs/clSelectDialog.h"
#include "dialogs/clStatisticsDialog.h"
#include "dialogs/clStuckDialog.h"
#include "framework/clDisplay.h"
#include "framework/clDisplayTiles.h"
#include "framework/clGameTable.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileSetList.h"
#include "framework/clTileView.h"
#include "games/matching/clLayoutFile.h"
#include "platform/RunLoop.h"
#include "support/ShippedDisplay.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QGraphicsView>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include <array>
#include <cmath>

namespace {

using namespace endgame;

// Stages the end-of-game and score dialogs with made-up results and saves pictures of them.
// PlayWindow puts up a board on the global display, and the fixture fills a statistics log and
// gives each dialog the same game, title and log through Prepare. Each case queues a modal
// responder before Run, because Run returns only after the responder has clicked the dialog shut.
// Wherever both are used, the play window is created before the dialog and so outlives it.
constexpr i32 kFieldWidth = 900, kFieldHeight = 600;

void Settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // Timers and paints go on during the wait, which is what lets the rain move between two
    // pictures.
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The screen over the window's frame, so that sheets and dialogs on it are in the picture.
void Snap(const QWidget* window, const QString& name)
{
    // A dialog may reach past the play window's edge, so the active window's frame is added.
    // Without an active window the empty rectangle adds nothing and the frame stays as it was.
    const QRect frame = window->frameGeometry().united(
        QApplication::activeWindow() ? QApplication::activeWindow()->frameGeometry() : QRect());
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(
        0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(picture.save(QDir(qEnvironmentVariable("TILVORA_SCREENSHOT_DIR")).filePath(name + ".png")))
        << name.toStdString();
}

// A play window showing the standard layout with the shipped tile set.
class PlayWindow {
public:
    PlayWindow()
        : fDisplay("vozk.tiles", kFieldWidth, kFieldHeight)
    {
        // fDisplay is already set up here by the initializer list; the layers are attached before
        // the view that shows them.
        gDisplay.AttachLayers();
        window.setWindowTitle(QStringLiteral("Standard"));
        window.menuBar()->addMenu(QStringLiteral("Game"));
        window.menuBar()->addMenu(QStringLiteral("Action"));
        window.setCentralWidget(&view);
        window.statusBar()->showMessage(QStringLiteral("Game 42    Tiles 0    00:41.3"));
        gDisplay.AttachView(&view);
        window.setGeometry(40, 40, kFieldWidth, kFieldHeight + 60);
        window.show();
    }
    // The destructor's body runs before any member is destroyed, so the sprites go while the view,
    // the tile view and the pieces still exist.
    ~PlayWindow() { RemoveAllSprites(); }

    // The board as a game shows it; cleared boards show only the background.
    bool Build(bool cleared)
    {
        const QByteArray bytes = tilvora::test::ReadWholeFile("vozk.layout");
        clLayoutHeader header;
        std::vector<clLayoutRecord> records;
        // Parsing comes first, as it fills the records that are then counted. Only a layout of
        // exactly 144 records is accepted, because the loop below uses one index for both pieces
        // and records.
        if (!ParseLayoutFile(
                reinterpret_cast<const u8*>(bytes.constData()), u32(bytes.size()), &header, &records)
            || records.size() != fPieces.size())
            return false;
        // The board's size is the furthest position plus one tile. Positions can be fractional, so
        // columns and rows are rounded up: a last tile at column 12.5 gives 13.5 and a board 14
        // wide.
        double columns = 0, rows = 0, levels = 0;
        for (const auto& r : records) {
            columns = std::max(columns, r.where.column + 1);
            rows = std::max(rows, r.where.row + 1);
            levels = std::max(levels, r.where.level + 1);
        }
        gDisplay.SetBoardSize(u32(std::ceil(columns)), u32(std::ceil(rows)), u32(levels), 0);
        tileView.ShowBackground();
        // With cleared set the loop ends before its first round, leaving the background alone.
        for (u32 i = 0; !cleared && i < fPieces.size(); ++i) {
            clTilePiece& tile = fPieces[i];
            tile.present = true;
            // Steps five faces from one tile to the next, so that neighbours in the file differ:
            // 0, 5, 10 and so on, wrapping at kFaceCount.
            tile.face = (i * 5) % kFaceCount;
            tile.column = records[i].where.column;
            tile.row = records[i].where.row;
            tile.layer = records[i].where.level;
            tileView.AddTile(tile);
        }
        Settle(200);
        return true;
    }

private:
    // Declared ahead of the window, view and tile view so that it is constructed before them and
    // destroyed after them.
    tilvora::test::ShippedDisplay fDisplay;

public:
    QMainWindow window;
    QGraphicsView view;
    clTileView tileView;

private:
    std::array<clTilePiece, 144> fPieces;
};

class EndGameScreenshots : public EndGameTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("TILVORA_SCREENSHOT_DIR"))
            GTEST_SKIP() << "set TILVORA_SCREENSHOT_DIR (tests/screenshots/dialogs.sh)";
        // Has to come before the statistics are loaded: it sets the working folder, the player and
        // the modes.
        EndGameTest::SetUp();
        fMain.hide();
        fStatistics.Load("Standard", "Standard", false);
        // A log of a few weeks of play: random and guaranteed deals, wins and losses, a climb.
        for (u32 i = 0; i < 40; ++i) {
            // Every third deal is lost, starting with the second: 13 losses and 27 wins in 40. For
            // i = 1 that is deal 1037, lost with score 61 and time 1853, not marked winnable.
            const bool win = i % 3 != 1;
            Record(fStatistics, "Standard",
                { Result(1000 + i * 37, win ? clResult::kWin : clResult::kLoss, win ? 144 : 60 + i,
                    1800 + i * 53, i % 2 == 0) });
        }
        // Six climb results with the fourth one lost; the final true makes Record switch climb
        // mode on while it adds them.
        for (u32 i = 1; i <= 6; ++i)
            Record(fStatistics, "Standard",
                { Result(i, i == 4 ? clResult::kLoss : clResult::kWin, 144, 2400 + i * 70) }, true);
        // Points into the fixture, which is valid because the base TearDown resets it to null
        // before the fixture is destroyed.
        gCurrentGame = &fGame;
    }

    // A template, so that it serves any dialog class having these four setters. The dialog is
    // handed the address of the fixture's log, which outlives it.
    template <class Dialog> void Prepare(Dialog& dialog, const char* title)
    {
        dialog.SetGameNames("Standard", "Standard");
        dialog.SetTitle(title);
        dialog.SetGameKind(2, 12345, false);
        dialog.SetStatistics(&fStatistics);
    }

    FakeGame fGame;
    clStatistics fStatistics;
};

} // namespace

TEST_F(EndGameScreenshots, VictoryRainOverThePlayField)
{
    PlayWindow play;
    // A cleared board, as after a win, so that the rain falls over the bare background.
    ASSERT_TRUE(play.Build(true));
    clVictoryDialog dialog;
    Prepare(dialog, "Victory");
    dialog.SetSpriteGroup(&play.tileView);
    platform::PushModalResponder([&](QWidget* w) {
        w->move(play.window.x() + 120, play.window.y() + 40);
        // The waits add up: the pictures are taken about 0.4, 2.9 and 14.9 seconds after the
        // dialog is placed.
        for (const auto& [name, wait] : { std::pair { "victory-rain-1", 400 }, { "victory-rain-2", 2500 },
                 { "victory-rain-3", 12000 } }) {
            Settle(wait);
            Snap(&play.window, QString::fromLatin1(name));
        }
        Click(w, "exit");
    });
    dialog.Run();
}

TEST_F(EndGameScreenshots, LossAndClimb)
{
    PlayWindow play;
    ASSERT_TRUE(play.Build(false));
    {
        // The inner block destroys the loss dialog before the climb dialog is opened, keeping it
        // out of the second picture.
        clLossDialog dialog;
        Prepare(dialog, "Loss");
        platform::PushModalResponder([&](QWidget* w) {
            w->move(play.window.x() + 120, play.window.y() + 40);
            Settle(400);
            Snap(&play.window, QStringLiteral("loss"));
            Click(w, "exit");
        });
        dialog.Run();
    }
    // Switched on before the dialog is made: the same clVictoryDialog class serves here for the
    // climb picture. The base TearDown switches it off again.
    gSettings.climbMode = true;
    clVictoryDialog climb;
    Prepare(climb, "Victory");
    platform::PushModalResponder([&](QWidget* w) {
        w->move(play.window.x() + 120, play.window.y() + 40);
        Settle(400);
        Snap(&play.window, QStringLiteral("climb"));
        Click(w, "exit");
    });
    climb.Run();
}

TEST_F(EndGameScreenshots, StuckAndSelectSheets)
{
    PlayWindow play;
    ASSERT_TRUE(play.Build(false));
    clStuckDialog stuck;
    // Set before Run, so that the picture shows the sheet for a game that does not allow a
    // shuffle.
    stuck.shufflePermitted = false;
    platform::PushModalResponder([&](QWidget* w) {
        Settle(400);
        Snap(&play.window, QStringLiteral("stuck"));
        Click(w, "resign");
    });
    stuck.Run(&play.window);
    clSelectDialog select;
    select.number = 12345;
    platform::PushModalResponder([&](QWidget* w) {
        Settle(400);
        Snap(&play.window, QStringLiteral("select"));
        Click(w, "cancel");
    });
    select.Run(&play.window);
}

TEST_F(EndGameScreenshots, StatisticsAndHighScores)
{
    {
        clStatisticsDialog dialog;
        gSettings.guaranteed = false;
        Prepare(dialog, nullptr);
        platform::PushModalResponder([&](QWidget* w) {
            w->move(60, 40);
            Settle(400);
            Snap(w, QStringLiteral("statistics"));
            Click(w, "done");
        });
        dialog.Run();
    }
    BuildGameTable();
    // A few built-in games with results of their own, solitaire and climb.
    u32 played = 0;
    for (const clGameInfo& entry : gGameTable) {
        // Takes the first four games that are neither the editor nor matching games; the rest of
        // the table is passed over.
        if (entry.IsEditor() || entry.IsMatching() || played == 4)
            continue;
        clStatistics statistics;
        const u32 n = ++played;
        // Game n gets 3 + n results, of which just the fourth is a loss. The first game has deals
        // 501 to 504, the fourth 2001 to 2007.
        for (u32 i = 1; i <= 3 + n; ++i)
            Record(statistics, entry.key.GetText(),
                { Result(
                    500 * n + i, i % 4 == 0 ? clResult::kLoss : clResult::kWin, 40 * i + n, 900 + 111 * i) });
        // The first and third games also get one climb win, so the list has games with and without
        // climb results.
        if (n % 2 == 1)
            Record(statistics, entry.key.GetText(), { Result(1, clResult::kWin, 52, 3000 + n) }, true);
    }
    // Made by hand to lead the list. The source below hands out its address, so it has to live
    // until the overview has run.
    clGameInfo standard;
    standard.Set("Standard", kKindMatching, 0, true, nullptr);
    // The function captures locals by reference, so it is withdrawn at the end of the case, before
    // they go out of scope.
    SetHighScoreGameSource([&] {
        std::vector<clHighScoreGame> games { { &standard } };
        for (const clGameInfo& entry : gGameTable)
            if (!entry.IsEditor())
                games.push_back({ &entry });
        return games;
    });
    clHighScoresDialog overview;
    platform::PushModalResponder([&](QWidget* w) {
        w->move(60, 40);
        Settle(400);
        Snap(w, QStringLiteral("highscores"));
        // Queued before the click on "submit", to be ready for the message sheet that reports the
        // failed submission. It photographs the high-score window with that sheet on it.
        platform::PushModalResponder([&](QWidget* sheet) {
            Settle(300);
            Snap(w, QStringLiteral("highscores-failed"));
            Click(sheet, "done");
        });
        Click(w, "submit");
        // Keeps the event loop running until the button stops reading "Cancel"; the failure sheet
        // is answered meanwhile, and only then is the window closed.
        EXPECT_TRUE(WaitForSubmission(w));
        Click(w, "done");
    });
    overview.Run();
    SetHighScoreGameSource(nullptr);
}
