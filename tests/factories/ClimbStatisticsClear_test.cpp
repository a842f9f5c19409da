// Clear in the Statistics window of a game in climb mode, pressed on the real window over a real
// game of each family started from the game list: the climb begins again at its first level with
// no result kept, the level in play is left without the resign question, and the player's
// settings are as they were.
#include "shell/ShellFixture.h"

#include "dialogs/clPromptDialog.h"
#include "framework/clDealGame.h"
#include "framework/clStatistics.h"
#include "framework/clTimer.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayoutDump.h"
#include "games/matching/clMatch.h"
#include "games/puzzle/clPuzzle.h"
#include "games/solitaire/clSolitaire.h"
#include "platform/ModalSession.h"

#include <QAbstractButton>

#include <string>
#include <vector>

namespace {

class ClimbStatisticsClearTest : public shelltest::ShellTest {
protected:
    // The player is created, chosen and loaded before the settings are assigned, so nothing the
    // load brings can replace them. Factories and hooks are in place before Launch, which starts
    // the shell that uses them.
    void SetUp() override
    {
        ShellTest::SetUp();
        SetLayoutCatalogue(LayoutIndexCatalogue());
        // The counter outlives the fixture, so each test gets a player name of its own and finds
        // no climb begun by an earlier one.
        static int players = 0;
        std::snprintf(fPlayer, sizeof fPlayer, "Clear%d", ++players);
        gSettings.CreatePlayer(fPlayer);
        gSettings.SetPlayer(fPlayer);
        gSettings.LoadPlayer();
        gSettings.autoSave = true;
        gSettings.prompt = false;
        gSettings.climbMode = true;
        gSettings.animation = false;
        gSettings.dealAnimation = false;
        InstallGameFactories();
        // The game's own questions are counted, and never answered in its favour.
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.ask = [this](const char* question, QWidget*) {
            questions.push_back(question);
            return false;
        };
        gInterface.SetHooks(hooks);
        Launch();
    }
    // The shell goes first, while the layout catalogue is still set; only then is the catalogue
    // taken away.
    void TearDown() override
    {
        ShellTest::TearDown();
        SetLayoutCatalogue(nullptr);
    }

    // The global is read again after LaunchGame, because a launch replaces the current game. The
    // order of the tests also guards against null: without a current game the answer is false.
    static bool Start(const char* name)
    {
        return gCurrentGame && gCurrentGame->IsGameList() && gCurrentGame->LaunchGame(name) && gCurrentGame
            && !gCurrentGame->IsGameList();
    }
    static void Leave() { gInterface.CloseGame(false); }

    // The pointer is borrowed from the current game, which owns the clock. With no game, or one of
    // another kind, the casts all fail and the result is null.
    static clTimer* Clock()
    {
        if (auto* match = dynamic_cast<clMatch*>(gCurrentGame))
            return match->clock.get();
        if (auto* puzzle = dynamic_cast<clPuzzle*>(gCurrentGame))
            return puzzle->timer.get();
        if (auto* solitaire = dynamic_cast<clSolitaire*>(gCurrentGame))
            return solitaire->timer.get();
        return nullptr;
    }
    static clStatistics* Statistics()
    {
        if (auto* match = dynamic_cast<clMatch*>(gCurrentGame))
            return match->statistics.get();
        if (auto* puzzle = dynamic_cast<clPuzzle*>(gCurrentGame))
            return puzzle->statistics.get();
        if (auto* solitaire = dynamic_cast<clSolitaire*>(gCurrentGame))
            return solitaire->statistics.get();
        return nullptr;
    }
    // The click runs its handler before it returns, including any dialog the handler opens. A
    // missing window or button fails the test but leaves only this helper.
    static void Press(QWidget* window, const char* name)
    {
        auto* button = window ? window->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    char fPlayer[64] = {};
    std::vector<std::string> questions;
};

TEST_F(ClimbStatisticsClearTest, ClearStartsTheClimbAgainAtItsFirstLevelWithoutAQuestion)
{
    for (const char* name : { "Standard", "Four Rivers", "Sea Towers" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Start(name));
        // The pointer is kept through Clear and read once more at the end, so the test counts on
        // the same game object staying in play.
        auto* deal = dynamic_cast<clDealGame*>(gCurrentGame);
        ASSERT_NE(deal, nullptr);
        ASSERT_EQ(gSettings.gameNumber, 1u) << "a fresh climb";
        // Level 1 left, level 2 in play for a while: the climb has a result to clear.
        gCurrentGame->Next();
        ASSERT_EQ(gSettings.gameNumber, 2u);
        ASSERT_GT(Statistics()->History(clStatistics::kClimb).played, 0u);
        // A running level is set up by hand, so that the zero clock and the cleared flag checked
        // below can only come from Clear.
        deal->started = true;
        Clock()->tenths = 57;
        // With prompts off, as SetUp left them, no resign question could appear and the check for
        // none would prove nothing.
        gSettings.prompt = true;
        questions.clear();

        bool asked = false;
        bool closed = false;
        // Both responders are pushed before the dialog they answer opens, since a modal window
        // holds up the code that opened it. The outer one gets the Statistics window, the inner
        // one the question that Clear raises.
        platform::PushModalResponder([&](QWidget* window) {
            platform::PushModalResponder([&](QWidget* sheet) {
                asked = true;
                Press(sheet, "yes");
            });
            Press(window, "clear");
            closed = !window->isVisible();
            // A window still open is closed here, so that a failure shows in the checks below and
            // the modal call can return.
            if (!closed)
                Press(window, "done");
        });
        gCurrentGame->Statistics();

        EXPECT_TRUE(asked) << "Clear asks first";
        EXPECT_TRUE(closed) << "the window goes with the climb it cleared";
        EXPECT_TRUE(questions.empty()) << "the level in play is left without the resign question";
        EXPECT_TRUE(gSettings.prompt) << "the player's setting stands";
        EXPECT_EQ(gSettings.gameNumber, 1u) << "the climb's first level";
        // The statistics are fetched anew from the current game rather than kept from before
        // Clear.
        EXPECT_EQ(Statistics()->History(clStatistics::kClimb).played, 0u) << "no climb result survives Clear";
        EXPECT_EQ(Clock()->tenths, 0) << "the first level's clock starts at zero";
        EXPECT_FALSE(deal->started);
        // Prompts go off again before the game is left, since the hook would answer a question
        // with no. The next round's Start needs the game list back in front.
        gSettings.prompt = false;
        Leave();
    }
}

} // namespace
