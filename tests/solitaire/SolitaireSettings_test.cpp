// What a player chooses inside a solitaire game, kept through the real preferences file: the deal,
// the favourite and AutoPlay flags and the game's own background, written as the game leaves and
// read back by its next start, with nothing held in memory between the two.
#include "SolitaireShellFixture.h"

#include "framework/clGameTable.h"
#include "framework/clResult.h"
#include "framework/clStatistics.h"
#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "library/ui/clMenu.h"
#include "platform/Preferences.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace solitairetest;

namespace {

struct SolitaireGame {
    clGame* (*create)(u32);
    u32 variant;
    const char* name;
    // The family plays automatic moves (the others keep AutoPlay off and greyed).
    bool autoPlay;
};

const SolitaireGame kGames[] = {
    { CreateGapsGame, 2, "Simple Gaps", true },
    { CreateFreeCellGame, 2, "Sea Towers", true },
    { CreateCrazyQuiltGame, 0, "Crazy Quilt", false },
    { CreatePyramidGame, 0, "Pyramid of Wild Dragons", false },
    { CreateSpiderGame, 2, "Long Spider", true },
};

class SolitaireSettingsTest : public SolitaireShell {
protected:
    // The game in place of the list with whatever its preferences hold.
    static clSolitaire* Open(const SolitaireGame& g)
    {
        return dynamic_cast<clSolitaire*>(InPlaceOfTheList([&] { return g.create(g.variant); }));
    }

    // The play window closed as the player closes it: the game terminated and deleted.
    static void Leave()
    {
        clGame* game = gCurrentGame;
        gCurrentGame = nullptr;
        if (game) {
            game->Terminate();
            delete game;
        }
    }

    // Whatever was not written to the file is forgotten.
    static void ForgetUnsaved() { platform::PreferencesDomain::Application().Reload(); }

    static void SelectDeal(clSolitaire& game, const char* number)
    {
        platform::PushModalResponder([number](QWidget* window) {
            auto* field = window->findChild<QLineEdit*>(QStringLiteral("deal"));
            ASSERT_NE(field, nullptr);
            field->setText(QString::fromLatin1(number));
            emit field->textEdited(field->text());
            window->findChild<QAbstractButton*>(QStringLiteral("play"))->click();
        });
        game.Select();
        EXPECT_EQ(platform::ModalResponderCount(), 0);
    }

    static bool FavouriteChecked()
    {
        clMenu gameMenu("Game");
        QAction* item = gameMenu.FindItem("Include in Favorites");
        return item && item->isChecked();
    }
};

TEST_F(SolitaireSettingsTest, ChoicesMadeInAGameReachTheFileAndTheNextStart)
{
    for (const SolitaireGame& g : kGames) {
        SCOPED_TRACE(g.name);
        clSolitaire* game = Open(g);
        ASSERT_NE(game, nullptr);
        SelectDeal(*game, "7");
        ASSERT_EQ(game->DealNumber(), 7u);
        // A family head starts as a favourite, any other game not.
        const bool byDefault = IsDefaultFavourite(g.name);
        ASSERT_EQ(gSettings.favourite, byDefault);
        game->Favorites();
        if (g.autoPlay)
            game->AutoPlay();
        gSettings.SetSolidColor(0x123456);
        Leave();
        ForgetUnsaved();

        // Another game with no group of its own shows the player's background, not this one's.
        gSettings.RestoreBackground();
        gSettings.SetFadedColor(0x00FF00);

        game = Open(g);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->DealNumber(), 7u);
        EXPECT_EQ(gSettings.favourite, !byDefault);
        EXPECT_EQ(FavouriteChecked(), !byDefault);
        if (g.autoPlay) {
            EXPECT_FALSE(gSettings.autoPlay);
        }
        EXPECT_EQ(gSettings.currentBackground, kBackgroundSolid);
        EXPECT_EQ(gSettings.currentColor, 0x123456u);

        // Taken back the same way.
        game->Favorites();
        if (g.autoPlay)
            game->AutoPlay();
        gSettings.RestoreBackground();
        Leave();
        ForgetUnsaved();
        game = Open(g);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(gSettings.favourite, byDefault);
        EXPECT_EQ(FavouriteChecked(), byDefault);
        if (g.autoPlay) {
            EXPECT_TRUE(gSettings.autoPlay);
        }
        Leave();
    }
}

// A game whose group holds no background leaves the one the game before it chose.
TEST_F(SolitaireSettingsTest, AGameWithoutABackgroundOfItsOwnShowsThePlayersDefault)
{
    clSolitaire* game = Open(kGames[0]);
    ASSERT_NE(game, nullptr);
    gSettings.SetSolidColor(0x123456);
    Leave();
    game = Open(kGames[2]);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(gSettings.currentBackground, kBackgroundDefault);
    Leave();
}

// A deal won and left through the victory dialog's exit: the next start deals the number after it.
TEST_F(SolitaireSettingsTest, TheDealAfterAWinLeftWithOkIsTheNextStartsDeal)
{
    QTemporaryDir dir;
    const SolitaireGame& pyramid = kGames[3];
    clSolitaire* game = Open(pyramid);
    ASSERT_NE(game, nullptr);
    clSolitaireSession won(FindSolitaireRules("pyramid")->make);
    const std::string fixture = tilvora::test::FixturePath("solitaire/won/pyramid.vozk").toStdString();
    ASSERT_EQ(won.Load(fixture.c_str()).result, clSolitaireSession::LoadResult::kLoaded);
    const QString timed = dir.filePath("pyramid.vozk");
    // One step short of the end: a game opened already won records nothing.
    ASSERT_NE(won.Undo(), nullptr);
    ASSERT_TRUE(won.Save(timed.toUtf8().constData(), 600));
    platform::PushModalResponder(
        [](QWidget* window) { window->findChild<QAbstractButton*>(QStringLiteral("exit"))->click(); });
    game->OpenFile(timed.toUtf8().constData());
    game->Redo();
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    ASSERT_EQ(game->statistics->History(clStatistics::kAll).Count(), 1u);
    Leave();
    ForgetUnsaved();
    game = Open(pyramid);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->DealNumber(), won.Number() + 1);
    Leave();
}

} // namespace
