// The Gaps games in the started shell with the installed hooks: their menus, the redeals pane and
// Accept; a won deal finished by the mouse ends in the victory dialog; New after moves records a
// loss; the select sheet's Random between moves changes nothing a redeal, a save and a load
// give.
#include "GapsTestSupport.h"
#include "SolitaireShellFixture.h"

#include "framework/clResult.h"
#include "framework/clStatistics.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/gaps/clGaps.h"
#include "library/ui/clMenu.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <string>

using namespace shelltest;
using solitairetest::AnswerPrompt;
using solitairetest::CellCentre;

namespace {

constexpr const char* kGapsKeys[]
    = { "gaps", "montana", "simplegaps", "valetparking", "freeparking", "slidegaps", "compulsivegaps" };

class GapsShellTest : public solitairetest::SolitaireShell {
protected:
    clGaps* Start(u32 variant, u32 deal = 1)
    {
        return dynamic_cast<clGaps*>(StartGame(CreateGapsGame, variant, kGapsKeys[variant], deal));
    }

    static const clResultHistory& Results(clGaps& game)
    {
        return game.statistics->History(clStatistics::kAll);
    }

    QTemporaryDir dir;
};

TEST_F(GapsShellTest, MenusFollowTheRedealsAndComeBackAfterTheGame)
{
    EXPECT_EQ(CreateGapsGame(7), nullptr);
    clGaps* game = Start(3);
    ASSERT_NE(game, nullptr);
    EXPECT_STREQ(game->Key(), "valetparking");
    clMenu action("Action");
    clMenu preferences("Preferences");
    EXPECT_FALSE(action.FindItem("AutoMove")->isVisible());
    EXPECT_FALSE(preferences.FindItem("AutoPlay")->isEnabled());
    EXPECT_TRUE(action.FindItem("Accept")->isEnabled());
    EXPECT_EQ(PaneText(2), QStringLiteral(" redeals: 1"));

    game->Accept();
    EXPECT_EQ(PaneText(2), QStringLiteral(" redeals: 0"));
    EXPECT_FALSE(action.FindItem("Accept")->isEnabled());
    EXPECT_FALSE(game->CanAccept());
    game->Undo();
    EXPECT_EQ(PaneText(2), QStringLiteral(" redeals: 1"));
    EXPECT_TRUE(action.FindItem("Accept")->isEnabled());
    EXPECT_FALSE(action.FindItem("AutoMove")->isVisible()) << "the base's UpdateMenus keeps it hidden";

    game->Terminate();
    EXPECT_TRUE(action.FindItem("AutoMove")->isVisible());
    EXPECT_TRUE(preferences.FindItem("AutoPlay")->isEnabled());
    delete game;
    gCurrentGame = nullptr;
}

// Each won fixture, one step before its end and on a clock that ran, opened and finished with a
// drag of its last tile: the victory dialog, and its Next deals on. New after a move of the next
// deal records a loss.
TEST_F(GapsShellTest, TheLastDragWinsEveryGameAndNewAfterMovesLoses)
{
    for (u32 variant = 0; variant < 7; ++variant) {
        const char* key = kGapsKeys[variant];
        clGaps* game = Start(variant);
        ASSERT_NE(game, nullptr) << key;
        const std::string fixture
            = tilvora::test::FixturePath(QString("solitaire/won/%1.vozk").arg(key)).toStdString();
        clSolitaireSession won(FindSolitaireRules(key)->make);
        ASSERT_EQ(won.Load(fixture.c_str()).result, clSolitaireSession::LoadResult::kLoaded) << key;
        ASSERT_TRUE(won.Undo());
        const QString nearly = dir.filePath(QString("%1.vozk").arg(key));
        ASSERT_TRUE(won.Save(nearly.toUtf8().constData(), 600));
        const clMoveStep last = *won.Moves().StepAt(won.Moves().cursor);

        game->OpenFile(nearly.toUtf8().constData());
        ASSERT_EQ(game->DealNumber(), won.Number()) << key;
        EXPECT_EQ(Results(*game).Count(), 0u);
        u32 tile = 0, column = 0, row = 0, level = 0, toColumn = 0, toRow = 0;
        clMove from, to;
        ASSERT_TRUE(last.GetMove(&tile, &from, &to));
        ASSERT_TRUE(from.GetCell(&column, &row, &level)) << key << ": the last step moves a tile";
        ASSERT_TRUE(to.GetCell(&toColumn, &toRow, &level));
        QString title;
        platform::PushModalResponder([&title](QWidget* window) {
            title = window->windowTitle();
            window->findChild<QAbstractButton*>(QStringLiteral("next"))->click();
        });
        const clPoint press = CellCentre(*game, column, row);
        const clPoint drop = CellCentre(*game, toColumn, toRow);
        game->MouseDown(&press);
        game->MouseDragged(&drop);
        game->MouseUp(&drop);
        EXPECT_EQ(platform::ModalResponderCount(), 0) << key;
        EXPECT_EQ(title, QStringLiteral("Victory")) << key;
        ASSERT_EQ(Results(*game).Count(), 1u) << key;
        EXPECT_EQ(Results(*game).Newest(0).result, clResult::kWin);
        EXPECT_EQ(Results(*game).Newest(0).number, won.Number());
        EXPECT_EQ(game->DealNumber(), won.Number() + 1) << key;

        clMoveStep step;
        ASSERT_TRUE(game->Board().FindHint(&step) || game->CanAccept()) << key;
        if (game->Board().FindHint(&step))
            game->Hint();
        else
            game->Accept();
        AnswerPrompt("yes", nullptr);
        game->New();
        EXPECT_NE(game->DealNumber(), won.Number() + 1) << key;
        ASSERT_EQ(Results(*game).Count(), 2u) << key;
        EXPECT_EQ(Results(*game).Newest(0).result, clResult::kLoss);
        EXPECT_EQ(Results(*game).Newest(0).number, won.Number() + 1);
        game->Terminate();
        delete game;
        gCurrentGame = nullptr;
    }
}

// The sheet's Random draws from the shared generator; cancelled, it leaves the deal, and a
// redeal after it lays out what the saved game replays to.
TEST_F(GapsShellTest, ARandomPressOfTheSelectSheetChangesNoRedeal)
{
    for (u32 variant : { 0u, 1u }) {
        clGaps* game = Start(variant, 1000);
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < 5; ++i)
            game->Hint();
        bool pressed = false;
        platform::PushModalResponder([&pressed](QWidget* window) {
            auto* random = window->findChild<QAbstractButton*>(QStringLiteral("random"));
            ASSERT_NE(random, nullptr);
            random->click();
            pressed = true;
            window->findChild<QAbstractButton*>(QStringLiteral("cancel"))->click();
        });
        game->Select();
        ASSERT_TRUE(pressed);
        EXPECT_EQ(game->DealNumber(), 1000u);
        game->Hint();
        game->Accept();
        game->Hint();
        const std::string played = DumpPosition(game->GameRules());

        const QString path = dir.filePath(QStringLiteral("random.vozk"));
        ASSERT_TRUE(game->session->Save(path.toUtf8().constData(), 50));
        clSolitaireSession loaded(FindSolitaireRules(kGapsKeys[variant])->make);
        ASSERT_EQ(loaded.Load(path.toUtf8().constData()).result, clSolitaireSession::LoadResult::kLoaded);
        EXPECT_EQ(DumpPosition(loaded.Rules()), played);
        // Opened over the deal in progress: New's question first, answered Yes.
        AnswerPrompt("yes", nullptr);
        game->OpenFile(path.toUtf8().constData());
        EXPECT_EQ(platform::ModalResponderCount(), 0);
        EXPECT_EQ(DumpPosition(game->GameRules()), played);
        game->Terminate();
        delete game;
        gCurrentGame = nullptr;
    }
}

} // namespace
