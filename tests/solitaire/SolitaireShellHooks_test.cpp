// FreeCell in the started shell with the installed hooks: the factory's game deals into the
// play window, its panes reach the hub's status bar, and its questions, victory and file
// commands go through the real prompt, victory dialog and panels, answered by responders.
#include "SolitaireShellFixture.h"

#include "framework/clGameTable.h"
#include "framework/clResult.h"
#include "framework/clStatistics.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "games/solitaire/freecell/clFreeCell.h"
#include "games/solitaire/seatowers/clSeaTowers.h"
#include "games/solitaire/spider/clSpider.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clMenu.h"
#include "platform/MainMenu.h"
#include "support/TestEnvironment.h"
#include "support/FilePanel.h"

#include <QDir>
#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <cstring>
#include <string>

using namespace shelltest;
using solitairetest::AnswerPrompt;

namespace {

using tilvora::test::AnswerPanel;

// Runs solitaire games inside the started shell and checks what a player would see: panes, menus,
// dialogs and recorded results. A test starts a game through the fixture, queues responders for
// the dialogs it expects, and only then gives the command that opens them, because the command
// returns after the dialog has closed. A responder count of 0 afterwards proves that the expected
// dialogs really appeared. The FreeCell tests fix the deal number, while the parameterised ones
// take the deal the game starts on and read its number back.
class SolitaireShellTest : public solitairetest::SolitaireShell {
protected:
    // The variant picks both the class's board and the rules key under which the deal is stored,
    // so only 0 and 1 make sense here. The cast gives null when the factory makes nothing or
    // another class, which is why callers assert the result before using it.
    clFreeCell* Start(u32 variant, u32 deal = 1)
    {
        return dynamic_cast<clFreeCell*>(
            StartGame(CreateFreeCellGame, variant, variant ? "longfreecell" : "freecell", deal));
    }

    // Right-presses the foot of each column in turn until one of them moves.
    static bool ClickMoveAnyFoot(clFreeCell& game)
    {
        clFreeCellRules& board = game.Board();
        for (u32 column = 0; column < 16; ++column) {
            // The test decrements before the body runs, so the unsigned row goes from Rows() - 1
            // down to 0 without wrapping. The first tile met is the foot of the column.
            for (u32 row = board.Rows(); row-- > 0;) {
                const u16 tile = board.TableauAt(0, column, row);
                if (tile == kNoTile)
                    continue;
                clRect rect;
                // Without a rectangle there is no point to press, so the column is given up and
                // the next one tried.
                if (!game.tileView->TileRect(*game.Tile(tile), &rect))
                    break;
                const clPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
                // The press returns nothing used here, so a longer move list is the sign that the
                // tile moved.
                const u32 before = game.Moves().count;
                game.RightMouseDown(&centre);
                if (game.Moves().count > before)
                    return true;
                // The foot has been tried and stayed put; going on would press the tiles above it,
                // which are not the foot.
                break;
            }
        }
        return false;
    }

    // Reads the kAll history, in which the tests look for wins and losses; the climb keeps its own
    // under kClimb.
    static const clResultHistory& Results(clFreeCell& game)
    {
        return game.statistics->History(clStatistics::kAll);
    }

    // Holds the games a test saves. It goes with its contents when the fixture is destroyed, so
    // each test starts with an empty directory.
    QTemporaryDir dir;
};

// FreeCell has nothing to accept: the item is hidden while a game of the family runs.
TEST_F(SolitaireShellTest, TheActionMenuHasNoAcceptWhileFreeCellRuns)
{
    for (u32 variant : { 0u, 1u }) {
        clFreeCell* game = Start(variant);
        ASSERT_NE(game, nullptr);
        clMenu action("Action");
        // The pointer is kept across Terminate: the item is hidden and shown again, not taken out
        // of the menu, so the same action can be asked twice.
        QAction* accept = action.FindItem("Accept");
        ASSERT_NE(accept, nullptr);
        EXPECT_FALSE(accept->isVisible()) << variant;
        // The game stays in gCurrentGame, so the next Start, or TearDown after the last round,
        // calls Terminate on it a second time. Terminate therefore has to bear being called twice.
        game->Terminate();
        EXPECT_TRUE(accept->isVisible()) << "the next game finds it back";
    }
}

TEST_F(SolitaireShellTest, TheFactoryMakesOnlyTheBuiltVariants)
{
    // The numbers are the first past each factory's range: this file starts FreeCell variants 0 to
    // 6 and Spider variants 0 to 2.
    EXPECT_EQ(CreateFreeCellGame(7), nullptr);
    EXPECT_EQ(CreateSpiderGame(3), nullptr);
    clFreeCell* game = Start(1);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Board().Rows(), 9u) << "variant 1 is Long FreeCell";
}

TEST_F(SolitaireShellTest, DealOnePlaysInThePlayWindowAndResignsThroughThePrompt)
{
    clFreeCell* game = Start(0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->DealNumber(), 1u);
    // A second session deals the same number without any window. Equal dumps show that the shell's
    // game stands on the plain deal, with no tile moved yet.
    clSolitaireSession fresh(FindSolitaireRules("freecell")->make);
    fresh.StartDeal(1);
    EXPECT_EQ(DumpPosition(game->GameRules()), DumpPosition(fresh.Rules()));
    EXPECT_EQ(PaneText(0), QStringLiteral("Game #1"));
    EXPECT_TRUE(PaneText(1).startsWith(QStringLiteral(" score: ")));
    EXPECT_EQ(gPlayWindow.GetWindow()->windowTitle().toStdString(),
        std::string("Tilvora: ") + game->SolitaireName() + " [" + gSettings.player + "]");

    EXPECT_EQ(platform::MainMenu(), fEngine->solitaire.data());
    clMenu action("Action");
    ASSERT_NE(action.FindItem("Undo"), nullptr);
    EXPECT_FALSE(action.FindItem("Undo")->isEnabled());
    ASSERT_TRUE(ClickMoveAnyFoot(*game));
    EXPECT_TRUE(action.FindItem("Undo")->isEnabled());
    // A fresh move leaves nothing ahead of it to redo, so only Undo may be enabled.
    EXPECT_FALSE(action.FindItem("Redo")->isEnabled());
    // Kept for the refused resignation below, which must leave the move list as long as it was.
    const u32 moves = game->Moves().count;

    QString question;
    // Queued before New, which does not return until its question has been answered.
    AnswerPrompt("no", &question);
    game->New();
    EXPECT_EQ(question, QStringLiteral("Do you want to resign the current game?"));
    EXPECT_EQ(game->DealNumber(), 1u) << "No leaves the deal as it was";
    EXPECT_EQ(game->Moves().count, moves);
    EXPECT_EQ(platform::ModalResponderCount(), 0);

    AnswerPrompt("yes", nullptr);
    game->New();
    EXPECT_NE(game->DealNumber(), 1u);
    EXPECT_EQ(game->Moves().count, 0u);
    // Stops the test before Newest(0) would be asked of an empty history.
    ASSERT_GE(Results(*game).Count(), 1u);
    EXPECT_EQ(Results(*game).Newest(0).result, clResult::kLoss);
    // The loss carries the resigned deal, 1, although the game already stands on its next deal by
    // now.
    EXPECT_EQ(Results(*game).Newest(0).number, 1u);
    EXPECT_EQ(PaneText(0), QString("Game #%1").arg(game->DealNumber()));
}

// Select opens the real sheet preset with the deal; Play deals the typed number, Cancel nothing.
TEST_F(SolitaireShellTest, SelectDealsTheNumberTypedInTheSheet)
{
    clFreeCell* game = Start(0);
    ASSERT_NE(game, nullptr);
    QString preset;
    // Reads the field before overwriting it, so preset holds what the sheet offered and not what
    // the test typed. The reference stays valid because the responder runs inside Select.
    const auto answer = [&preset](const char* typed, const char* button) {
        platform::PushModalResponder([&preset, typed, button](QWidget* window) {
            auto* field = window->findChild<QLineEdit*>(QStringLiteral("deal"));
            ASSERT_NE(field, nullptr);
            preset = field->text();
            field->setText(QString::fromLatin1(typed));
            // QLineEdit::setText does not emit textEdited, which is for typing by the user, so the
            // signal is sent by hand to let the sheet react as it would to a keyboard.
            emit field->textEdited(field->text());
            window->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
        });
    };
    answer("77", "play");
    game->Select();
    EXPECT_EQ(preset, QStringLiteral("1"));
    EXPECT_EQ(game->DealNumber(), 77u);
    EXPECT_EQ(PaneText(0), QStringLiteral("Game #77"));
    answer("5", "cancel");
    game->Select();
    // The sheet now offers 77, the deal in play, and cancelling must drop the typed 5 and keep 77.
    EXPECT_EQ(preset, QStringLiteral("77"));
    EXPECT_EQ(game->DealNumber(), 77u);
    EXPECT_EQ(platform::ModalResponderCount(), 0);
}

// The won fixture's clock reads 0, which records nothing: it is saved again with a clock that
// ran, through the save panel, and opened through the open panel.
TEST_F(SolitaireShellTest, AWonGameSavedAndOpenedThroughThePanelsEndsInTheVictoryDialog)
{
    clFreeCell* game = Start(0);
    ASSERT_NE(game, nullptr);
    const std::string fixture = tilvora::test::FixturePath("solitaire/won/freecell.vozk").toStdString();
    game->OpenFile(fixture.c_str());
    EXPECT_EQ(Results(*game).Count(), 0u) << "won at once on a clock that never ran";

    // A session apart from the shell's game prepares the file, so the running game's moves and
    // statistics are not touched by the preparation.
    clSolitaireSession won(FindSolitaireRules("freecell")->make);
    ASSERT_EQ(won.Load(fixture.c_str()).result, clSolitaireSession::LoadResult::kLoaded);
    const QString timed = dir.filePath(QStringLiteral("timed.vozk"));
    // One step short of the end: a game opened already won records nothing.
    ASSERT_NE(won.Undo(), nullptr);
    // The step just undone must survive in the file, since the Redo further down plays it to
    // finish the game. The second argument is the clock reading, here other than 0 so that the win
    // gets recorded.
    ASSERT_TRUE(won.Save(timed.toUtf8().constData(), 600));

    // Save As onto the existing file: the overwrite question, declined, keeps it.
    const qint64 size = QFileInfo(timed).size();
    // Responders are queued in the order their windows open: first the panel that names the file,
    // then the overwrite question.
    AnswerPanel(timed);
    QString question;
    AnswerPrompt("no", &question);
    game->Save();
    EXPECT_EQ(question, QStringLiteral("Do you want to overwrite the existing file?"));
    EXPECT_EQ(QFileInfo(timed).size(), size);
    // The name is given without a type, to see that the saved file gets one.
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    AnswerPanel(fresh);
    game->Save();
    EXPECT_TRUE(QFileInfo::exists(fresh + QStringLiteral(".vozk"))) << "the panel adds the type";
    EXPECT_EQ(platform::ModalResponderCount(), 0);

    QString title;
    // Again in the order of opening: the panel answers Open, and the responder after it waits for
    // the victory dialog that Redo brings up.
    AnswerPanel(timed);
    platform::PushModalResponder([&title](QWidget* window) {
        title = window->windowTitle();
        auto* next = window->findChild<QAbstractButton*>(QStringLiteral("next"));
        ASSERT_NE(next, nullptr);
        next->click();
    });
    game->Open();
    // Replays the single step that was taken back before saving, so the game is won while it runs
    // instead of being opened as won.
    game->Redo();
    EXPECT_EQ(platform::ModalResponderCount(), 0) << "the panel and the victory dialog both ran";
    EXPECT_EQ(title, QStringLiteral("Victory"));
    ASSERT_EQ(Results(*game).Count(), 1u);
    EXPECT_EQ(Results(*game).Newest(0).result, clResult::kWin);
    // The separate session still holds the saved deal's number, so it tells which number comes
    // next even though the game has moved on.
    EXPECT_EQ(game->DealNumber(), won.Number() + 1) << "the dialog's Next dealt the following number";
    // Next deals again in the same game object; no other game takes its place.
    EXPECT_EQ(gCurrentGame, game);
}

// Statistics opens the real window on the current game: its name, the Solitaire tab, the loss
// that New recorded; in climb mode Clear empties the game's moves and starts the climb again.
TEST_F(SolitaireShellTest, StatisticsShowsTheCurrentGamesResultsAndClearRestartsTheClimb)
{
    clFreeCell* game = Start(0);
    ASSERT_NE(game, nullptr);
    // A move is made first, so that the resignation ends a game that was really under way.
    ASSERT_TRUE(ClickMoveAnyFoot(*game));
    AnswerPrompt("yes", nullptr);
    game->New();
    ASSERT_EQ(Results(*game).Count(), 1u);
    QString title, tab, text;
    int rows = 0;
    // Capturing the locals by reference is sound because the responder runs within Statistics,
    // while they are still alive. The values are copied out and checked after the window has
    // closed.
    platform::PushModalResponder([&](QWidget* window) {
        title = window->windowTitle();
        auto* mode = window->findChild<QTabWidget*>(QStringLiteral("mode"));
        ASSERT_NE(mode, nullptr);
        tab = mode->tabText(mode->currentIndex());
        text = window->findChild<QPlainTextEdit*>(QStringLiteral("stats"))->toPlainText();
        rows = window->findChild<QTableView*>(QStringLiteral("results"))->model()->rowCount();
        window->findChild<QAbstractButton*>(QStringLiteral("done"))->click();
    });
    game->Statistics();
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    EXPECT_EQ(title, QString("Statistics for ") + game->SolitaireName());
    EXPECT_EQ(tab, QStringLiteral("Solitaire"));
    EXPECT_TRUE(text.contains(QStringLiteral("W/L: 0 - 1"))) << text.toStdString();
    EXPECT_EQ(rows, 1);

    // Switched on only now, so that the loss above was recorded outside the climb and the rest of
    // the test runs inside it.
    gSettings.climbMode = true;
    clResult climbed;
    climbed.SetVictory(1, 132, 900, false);
    // Files a win by hand, which gives Clear a recorded result to remove without a whole game
    // being played.
    game->statistics->AddResult(game->Key(), &climbed);
    ASSERT_TRUE(ClickMoveAnyFoot(*game));
    platform::PushModalResponder([](QWidget* window) {
        // Clear asks for confirmation from inside the statistics window, so the answer is queued
        // here, just before the click that opens the second dialog.
        AnswerPrompt("yes", nullptr);
        window->findChild<QAbstractButton*>(QStringLiteral("clear"))->click();
    });
    game->Statistics();
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    EXPECT_EQ(game->Moves().count, 0u) << "the climb's moves were emptied";
    EXPECT_EQ(game->DealNumber(), 1u) << "the climb starts again at its first deal";
    EXPECT_EQ(game->statistics->History(clStatistics::kClimb).Count(), 0u);
    // SetUp also sets this to false, so a test that stops early at an ASSERT does not leave climb
    // mode on for the next one of this fixture.
    gSettings.climbMode = false;
}

// The options sheet of FreeCell offers AutoPlay; OK files both boxes and the menus follow at
// once, Cancel changes nothing.
TEST_F(SolitaireShellTest, TheOptionsSheetSetsAutoPlayAndFavouriteForTheMenus)
{
    clFreeCell* game = Start(0);
    ASSERT_NE(game, nullptr);
    clMenu gameMenu("Game");
    clMenu preferences("Preferences");
    ASSERT_NE(gameMenu.FindItem("Include in Favorites"), nullptr);
    ASSERT_NE(preferences.FindItem("AutoPlay"), nullptr);
    // The family head starts as a favourite: OK takes it out.
    const bool byDefault = IsDefaultFavourite(game->SolitaireName());
    // Cancel has to come first: it leaves AutoPlay on for the second round, which again expects
    // the box to be checked. Accept switches it off, so the reverse order would fail.
    for (const char* button : { "cancel", "accept" }) {
        bool offered = false, checked = false;
        platform::PushModalResponder([&](QWidget* window) {
            auto* autoplay = window->findChild<QAbstractButton*>(QStringLiteral("autoplay"));
            ASSERT_NE(autoplay, nullptr);
            offered = autoplay->isEnabled();
            checked = autoplay->isChecked();
            // Both boxes are clicked in both rounds, so that Cancel too has changes to throw away.
            autoplay->click();
            window->findChild<QAbstractButton*>(QStringLiteral("favorite"))->click();
            window->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
        });
        game->Options();
        EXPECT_EQ(platform::ModalResponderCount(), 0);
        EXPECT_TRUE(offered);
        EXPECT_TRUE(checked) << button << ": the sheet shows AutoPlay as it stands";
        const bool ok = std::strcmp(button, "accept") == 0;
        EXPECT_EQ(gSettings.autoPlay, !ok) << button;
        // With a default of true, Cancel gives false != true, so it stays true, and OK gives true
        // != true, so it becomes false. With a default of false the two results are swapped.
        EXPECT_EQ(gSettings.favourite, ok != byDefault) << button;
        EXPECT_EQ(preferences.FindItem("AutoPlay")->isChecked(), !ok) << button;
        EXPECT_EQ(gameMenu.FindItem("Include in Favorites")->isChecked(), ok != byDefault) << button;
    }
}

// The Sea Towers and Spider games as the list starts them: their factory row and variant.
struct TowerOrSpider {
    // Serves as the rules-table key, as the name of the won fixture file and as the name of the
    // test instance.
    const char* key;
    // Chooses the factory: CreateSpiderGame when true, otherwise CreateFreeCellGame, which also
    // makes the Sea Towers games.
    bool spider;
    // Counts within its own factory, so the same number can occur twice: 2 is seatowers in one and
    // longspider in the other.
    u32 variant;
};

const TowerOrSpider kTowersAndSpiders[] = {
    { "seatowers", false, 2 },
    { "seabreeze", false, 3 },
    { "seawinds", false, 4 },
    { "sealevel", false, 5 },
    { "seacell", false, 6 },
    { "spider", true, 0 },
    { "shortspider", true, 1 },
    { "longspider", true, 2 },
};

// Builds on the FreeCell fixture for its directory and shell set-up. The tests written for
// SolitaireShellTest itself are not repeated for each parameter.
class TowersAndSpiders : public SolitaireShellTest, public testing::WithParamInterface<TowerOrSpider> {
protected:
    // Writes no deal preference, unlike Start, so the tests must read the number from the game.
    // The cast goes to the common base because the rows come from two families.
    clSolitaire* StartParam()
    {
        const TowerOrSpider& game = GetParam();
        return dynamic_cast<clSolitaire*>(solitairetest::InPlaceOfTheList(
            [&] { return game.spider ? CreateSpiderGame(game.variant) : CreateFreeCellGame(game.variant); }));
    }
};

TEST_P(TowersAndSpiders, TheFactoryStartsTheGameWithItsMenusAndPanes)
{
    clSolitaire* game = StartParam();
    ASSERT_NE(game, nullptr);
    EXPECT_STREQ(game->Key(), GetParam().key);
    clSolitaireSession fresh(FindSolitaireRules(GetParam().key)->make);
    // Deals whatever number the game chose, so the comparison holds without fixing a deal.
    fresh.StartDeal(game->DealNumber());
    EXPECT_EQ(DumpPosition(game->GameRules()), DumpPosition(fresh.Rules()));
    EXPECT_EQ(PaneText(1), QStringLiteral(" score: 0"));
    clMenu action("Action");
    ASSERT_NE(action.FindItem("Accept"), nullptr);
    if (GetParam().spider) {
        EXPECT_EQ(PaneText(2).left(10), QStringLiteral(" reserve: "));
        EXPECT_TRUE(action.FindItem("Accept")->isVisible());
        EXPECT_TRUE(action.FindItem("Accept")->isEnabled()) << "every column holds a tile";
    } else {
        EXPECT_FALSE(action.FindItem("Accept")->isVisible()) << "Sea Towers has nothing to accept";
        game->RemoveMenus();
        EXPECT_TRUE(action.FindItem("Accept")->isVisible());
        // Puts the menus back as the game had them, so that TearDown terminates a game whose menus
        // are in place.
        game->BuildMenus();
    }
}

TEST_P(TowersAndSpiders, NewAfterAMoveRecordsALoss)
{
    clSolitaire* game = StartParam();
    ASSERT_NE(game, nullptr);
    // Read before New, which replaces the number; the loss must be filed under the old one.
    const u32 deal = game->DealNumber();
    game->Hint();
    // Hint is expected to play a step where it finds one. If the list is still empty, Accept is
    // tried, which can only help the Spider games, as the item is hidden for Sea Towers.
    if (game->Moves().count == 0)
        game->Accept();
    ASSERT_GT(game->Moves().count, 0u);
    AnswerPrompt("yes", nullptr);
    game->New();
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    const clResultHistory& results = game->statistics->History(clStatistics::kAll);
    ASSERT_EQ(results.Count(), 1u);
    EXPECT_EQ(results.Newest(0).result, clResult::kLoss);
    EXPECT_EQ(results.Newest(0).number, deal);
}

// The won fixture saved again on a clock that ran, then opened: the victory dialog.
TEST_P(TowersAndSpiders, AWonFixtureEndsInTheVictoryDialog)
{
    clSolitaire* game = StartParam();
    ASSERT_NE(game, nullptr);
    const std::string fixture
        = tilvora::test::FixturePath(QString("solitaire/won/%1.vozk").arg(GetParam().key)).toStdString();
    clSolitaireSession won(FindSolitaireRules(GetParam().key)->make);
    ASSERT_EQ(won.Load(fixture.c_str()).result, clSolitaireSession::LoadResult::kLoaded);
    const QString timed = dir.filePath(QStringLiteral("timed.vozk"));
    // One step short of the end: a game opened already won records nothing.
    ASSERT_NE(won.Undo(), nullptr);
    ASSERT_TRUE(won.Save(timed.toUtf8().constData(), 600));
    QString title;
    // One responder is enough here: the file is opened by its path, so no panel comes before the
    // victory dialog.
    platform::PushModalResponder([&title](QWidget* window) {
        title = window->windowTitle();
        auto* next = window->findChild<QAbstractButton*>(QStringLiteral("next"));
        ASSERT_NE(next, nullptr);
        next->click();
    });
    game->OpenFile(timed.toUtf8().constData());
    // The file was saved one step short of the end, and this step completes the game and brings up
    // the dialog.
    game->Redo();
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    EXPECT_EQ(title, QStringLiteral("Victory"));
    const clResultHistory& results = game->statistics->History(clStatistics::kAll);
    ASSERT_EQ(results.Count(), 1u);
    EXPECT_EQ(results.Newest(0).result, clResult::kWin);
    EXPECT_EQ(game->DealNumber(), won.Number() + 1);
}

// The key becomes the last part of the test's name. GoogleTest wants these names unique and made
// of letters, digits and underscores, which a new row's key has to respect.
INSTANTIATE_TEST_SUITE_P(Games, TowersAndSpiders, testing::ValuesIn(kTowersAndSpiders),
    [](const testing::TestParamInfo<TowerOrSpider>& info) { return std::string(info.param.key); });

} // namespace
