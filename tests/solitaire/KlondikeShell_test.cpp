// The seven Klondike games in the started shell with the installed hooks: made by the factory
// row, Accept hidden from the menu while Return still deals, a won game ending in the real
// victory dialog and a game given up after moves recorded as lost.
#include "SolitaireShellFixture.h"

#include "framework/clResult.h"
#include "framework/clStatistics.h"
#include "games/factories/clGameFactories.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "games/solitaire/klondike/clKlondike.h"
#include "library/ui/clMenu.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QTemporaryDir>

#include <string>

using namespace solitairetest;

namespace {

const char* const kKeys[]
    = { "klondike", "strictklondike", "klondikedealthree", "klondikegoldrush", "longklondike", "looseklondike",
          "freeklondike" };

class KlondikeShellTest : public SolitaireShell {
protected:
    // On deal 1 with AutoPlay off, so the moves a test makes are its own.
    static clKlondike* Start(u32 variant)
    {
        clPrefKey prefs;
        if (gSettings.CreateGameKey(&prefs, FindSolitaireRules(kKeys[variant])->info->name)) {
            prefs.SetBool("AutoPlay", false);
            prefs.Close();
        }
        return dynamic_cast<clKlondike*>(StartGame(CreateKlondikeGame, variant, kKeys[variant], 1));
    }

    static const clResultHistory& Results(clKlondike& game)
    {
        return game.statistics->History(clStatistics::kAll);
    }

    QTemporaryDir dir;
};

TEST_F(KlondikeShellTest, TheFactoryRowMakesTheSevenGamesUnstarted)
{
    const std::vector<clGameFactory> table = GameFactoryTable();
    const auto row = std::find_if(
        table.begin(), table.end(), [](const clGameFactory& f) { return f.kind == kKindKlondike; });
    ASSERT_NE(row, table.end());
    EXPECT_EQ(row->variants, 7u);
    EXPECT_STREQ(row->location, "clKlondike::Initialize");
    for (u32 variant = 0; variant < 7; ++variant) {
        std::unique_ptr<clGame> game(row->create(variant));
        auto* klondike = dynamic_cast<clKlondike*>(game.get());
        ASSERT_NE(klondike, nullptr) << variant;
        EXPECT_STREQ(klondike->Key(), kKeys[variant]);
        EXPECT_EQ(klondike->tileView, nullptr) << "the list's start initialises it";
    }
    EXPECT_EQ(row->create(7), nullptr);
    EXPECT_EQ(CreateKlondikeGame(7), nullptr);
}

// The menu item goes while a game of the family runs and comes back when it ends; Return and
// Enter still reach Accept through the play field's keys.
TEST_F(KlondikeShellTest, AcceptHasNoMenuItemButReturnStillDeals)
{
    clKlondike* game = Start(0);
    ASSERT_NE(game, nullptr);
    clMenu action("Action");
    QAction* accept = action.FindItem("Accept");
    ASSERT_NE(accept, nullptr);
    EXPECT_FALSE(accept->isVisible());
    gInterface.KeyDown(13);
    gInterface.KeyDown(3);
    EXPECT_EQ(game->Board().piles.WasteCount(), 2u);
    EXPECT_EQ(PaneText(2), QStringLiteral(" stock: 52"));
    EXPECT_EQ(PaneText(3), QStringLiteral(" waste: 2"));
    EXPECT_EQ(PaneText(4), QStringLiteral(" unlimited"));
    game->Terminate();
    EXPECT_TRUE(accept->isVisible());
}

// A won fixture saved with a clock that ran (the fixture's reads 0, which records nothing) and
// opened ends in the victory dialog; its Next deals the following number.
TEST_F(KlondikeShellTest, EachWonFixtureEndsInTheVictoryDialog)
{
    for (u32 variant = 0; variant < 7; ++variant) {
        SCOPED_TRACE(kKeys[variant]);
        clKlondike* game = Start(variant);
        ASSERT_NE(game, nullptr);
        const std::string fixture
            = tilvora::test::FixturePath(QStringLiteral("solitaire/won/%1.vozk").arg(kKeys[variant])).toStdString();
        clSolitaireSession won(FindSolitaireRules(kKeys[variant])->make);
        ASSERT_EQ(won.Load(fixture.c_str()).result, clSolitaireSession::LoadResult::kLoaded);
        const QString timed = dir.filePath(QStringLiteral("%1.vozk").arg(kKeys[variant]));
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
        EXPECT_EQ(Results(*game).Newest(0).score, i32(game->info.tileCount));
        EXPECT_EQ(game->DealNumber(), won.Number() + 1);
    }
}

TEST_F(KlondikeShellTest, NewAfterMovesRecordsALoss)
{
    for (u32 variant = 0; variant < 7; ++variant) {
        SCOPED_TRACE(kKeys[variant]);
        clKlondike* game = Start(variant);
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->DealNumber(), 1u);
        game->Accept();
        game->Hint();
        ASSERT_GE(game->Moves().count, 2u);
        AnswerPrompt("yes", nullptr);
        game->New();
        EXPECT_EQ(platform::ModalResponderCount(), 0);
        EXPECT_EQ(game->Moves().count, 0u);
        ASSERT_EQ(Results(*game).Count(), 1u);
        EXPECT_EQ(Results(*game).Newest(0).result, clResult::kLoss);
        EXPECT_EQ(Results(*game).Newest(0).number, 1u);
    }
}

} // namespace
