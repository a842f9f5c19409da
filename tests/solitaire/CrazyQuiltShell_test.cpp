// The Crazy Quilt games in the started shell with the installed hooks: the factory row, the menus
// the family hides and disables while it is current, its panes on the hub's status bar, a won
// game ending in the real victory dialog and New after moves recording a loss.
#include "SolitaireShellFixture.h"

#include "framework/clResult.h"
#include "framework/clStatistics.h"
#include "games/factories/clGameFactories.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "games/solitaire/crazyquilt/clCrazyQuilt.h"
#include "library/ui/clMenu.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QTemporaryDir>

using namespace solitairetest;

namespace {

const char* const kNames[] = { "Crazy Quilt", "Indian Carpet", "Japanese Rug", "Car Park" };
const char* const kKeys[] = { "crazyquilt", "indiancarpet", "japaneserug", "carpark" };

class CrazyQuiltShellTest : public SolitaireShell {
protected:
    // The factory's game in place of the list, as the list starts it, on the given deal.
    static clCrazyQuilt* Start(u32 variant, u32 deal = 1)
    {
        return dynamic_cast<clCrazyQuilt*>(StartGame(CreateCrazyQuiltGame, variant, kKeys[variant], deal));
    }

    static const clResultHistory& Results(clCrazyQuilt& game)
    {
        return game.statistics->History(clStatistics::kAll);
    }

    QTemporaryDir dir;
};

TEST_F(CrazyQuiltShellTest, TheFactoryRowHandsOverTheFourGamesUnstarted)
{
    bool listed = false;
    for (const clGameFactory& row : GameFactoryTable())
        listed = listed || (row.kind == kKindCrazyQuilt && row.variants == 4);
    EXPECT_TRUE(listed);
    for (u32 variant = 0; variant < 4; ++variant) {
        std::unique_ptr<clGame> made(NewCrazyQuiltGame(variant));
        auto* game = dynamic_cast<clCrazyQuilt*>(made.get());
        ASSERT_NE(game, nullptr) << variant;
        EXPECT_STREQ(game->SolitaireName(), kNames[variant]);
        EXPECT_TRUE(game->IsPaused()) << "not dealt yet";
        EXPECT_EQ(game->tileView, nullptr);
    }
    EXPECT_EQ(NewCrazyQuiltGame(4), nullptr);
    EXPECT_EQ(CreateCrazyQuiltGame(4), nullptr);
}

// While a quilt game is current "AutoMove" is hidden and "AutoPlay" disabled; the next game finds
// both as they were.
TEST_F(CrazyQuiltShellTest, TheMenusHideAutoMoveAndDisableAutoPlayWhileCurrent)
{
    clCrazyQuilt* game = Start(3);
    ASSERT_NE(game, nullptr);
    clMenu action("Action");
    clMenu preferences("Preferences");
    ASSERT_NE(action.FindItem("AutoMove"), nullptr);
    ASSERT_NE(preferences.FindItem("AutoPlay"), nullptr);
    EXPECT_FALSE(action.FindItem("AutoMove")->isVisible());
    EXPECT_FALSE(preferences.FindItem("AutoPlay")->isEnabled());
    EXPECT_TRUE(action.FindItem("Accept")->isEnabled());
    EXPECT_EQ(PaneText(1), QStringLiteral(" score: 0"));
    EXPECT_EQ(PaneText(2), QStringLiteral(" stock: 44"));
    EXPECT_EQ(PaneText(3), QStringLiteral(" waste: 0"));
    EXPECT_EQ(PaneText(4), QStringLiteral(" redeals: 1 "));
    game->Accept();
    EXPECT_EQ(PaneText(3), QStringLiteral(" waste: 1"));
    EXPECT_TRUE(action.FindItem("Undo")->isEnabled());
    game->Terminate();
    EXPECT_TRUE(action.FindItem("AutoMove")->isVisible());
    EXPECT_TRUE(preferences.FindItem("AutoPlay")->isEnabled());
    delete game;
    gCurrentGame = nullptr;
}

// The won fixture's clock reads 0, which records nothing: it is saved again with a clock that ran
// and opened; the victory dialog's Next deals the following number.
TEST_F(CrazyQuiltShellTest, AWonGameEndsInTheVictoryDialog)
{
    for (u32 variant : { 0u, 2u }) {
        clCrazyQuilt* game = Start(variant);
        ASSERT_NE(game, nullptr);
        const std::string fixture
            = tilvora::test::FixturePath(QString("solitaire/won/%1.vozk").arg(game->Key())).toStdString();
        clSolitaireSession won(FindSolitaireRules(game->Key())->make);
        ASSERT_EQ(won.Load(fixture.c_str()).result, clSolitaireSession::LoadResult::kLoaded);
        const QString timed = dir.filePath(QString("%1.vozk").arg(game->Key()));
        // One step short of the end: a game opened already won records nothing.
        ASSERT_NE(won.Undo(), nullptr);
        ASSERT_TRUE(won.Save(timed.toUtf8().constData(), 600));
        QString title;
        platform::PushModalResponder([&title](QWidget* window) {
            title = window->windowTitle();
            auto* next = window->findChild<QAbstractButton*>(QStringLiteral("next"));
            ASSERT_NE(next, nullptr);
            next->click();
        });
        game->OpenFile(timed.toUtf8().constData());
        game->Redo();
        EXPECT_EQ(platform::ModalResponderCount(), 0);
        EXPECT_EQ(title, QStringLiteral("Victory"));
        ASSERT_EQ(Results(*game).Count(), 1u);
        EXPECT_EQ(Results(*game).Newest(0).result, clResult::kWin);
        EXPECT_EQ(Results(*game).Newest(0).score, 108);
        EXPECT_EQ(game->DealNumber(), won.Number() + 1);
        EXPECT_EQ(game->GameRules().Score(), variant == 3 ? 0u : 12u) << "the next deal";
    }
}

TEST_F(CrazyQuiltShellTest, NewAfterMovesRecordsALoss)
{
    clCrazyQuilt* game = Start(1, 1000);
    ASSERT_NE(game, nullptr);
    game->Hint();
    game->Hint();
    ASSERT_EQ(game->Moves().count, 2u);
    AnswerPrompt("yes", nullptr);
    game->New();
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    EXPECT_NE(game->DealNumber(), 1000u);
    EXPECT_EQ(game->Moves().count, 0u);
    ASSERT_EQ(Results(*game).Count(), 1u);
    EXPECT_EQ(Results(*game).Newest(0).result, clResult::kLoss);
    EXPECT_EQ(Results(*game).Newest(0).number, 1000u);
}

} // namespace
