// One game of every family started from the game list of the started shell, with the real
// factories, sheets and preferences: what the player chooses about the game on screen (its
// favourite flag from the options sheet or the Favorites page) is what the Game menu shows and
// what stays stored after the game is left; a shuffle gives the same arrangement played, undone
// and redone, and resumed from the autosave, whatever else drew numbers in between.
#include "shell/ShellFixture.h"

#include "dialogs/clPreferencesDialog.h"
#include "dialogs/clPromptDialog.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayoutDump.h"
#include "games/matching/clMatch.h"
#include "games/puzzle/fourrivers/clFourRivers.h"
#include "games/puzzle/wall/clWall.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clMenu.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTableView>

namespace {

using shelltest::Log;

// A game of each family and the sheet its Options command opens.
const char* const kFamilies[] = { "Standard", "Four Rivers", "Pelmanism", "Great Wall", "Waterfall",
    "Wall Pairs", "RudUdize Stones", "Crazy Quilt", "Sea Towers", "Slide Gaps" };

class FamilySettingsTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetLayoutCatalogue(LayoutIndexCatalogue());
        static int players = 0;
        std::snprintf(fPlayer, sizeof fPlayer, "Family%d", ++players);
        gSettings.CreatePlayer(fPlayer);
        gSettings.SetPlayer(fPlayer);
        gSettings.LoadPlayer();
        gSettings.autoSave = true;
        gSettings.prompt = false;
        gSettings.animation = false;
        gSettings.dealAnimation = false;
        InstallGameFactories();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.ask = [](const char* question, QWidget* parent) { return clPromptDialog::Ask(question, parent); };
        InstallPreferencesHooks(hooks);
        gInterface.SetHooks(hooks);
        Launch();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        SetLayoutCatalogue(nullptr);
    }

    static bool Start(const char* name)
    {
        return gCurrentGame && gCurrentGame->IsGameList() && gCurrentGame->LaunchGame(name) && gCurrentGame
            && !gCurrentGame->IsGameList();
    }

    // The play window closed: back to the list, the game terminated and deleted.
    static void Leave() { gInterface.CloseGame(false); }

    static bool MenuChecked()
    {
        clMenu game("Game");
        QAction* item = game.FindItem("Include in Favorites");
        return item && item->isChecked();
    }

    static bool Stored(const char* game)
    {
        bool on = false;
        clPrefKey key;
        if (gSettings.OpenGameKey(&key, game)) {
            key.GetBool("Favorite", on);
            key.Close();
        }
        return on;
    }

    static void Click(QWidget* window, const char* name)
    {
        auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // The Favorites page: the game's row deleted (the question answered Yes), then OK.
    static void DeleteOnFavoritesPage(const char* game)
    {
        gSettings.page = 6;
        bool found = false;
        platform::PushModalResponder([&](QWidget* window) {
            auto* view = window->findChild<QTableView*>(QStringLiteral("games"));
            ASSERT_NE(view, nullptr);
            for (int row = 0; row < view->model()->rowCount() && !found; ++row) {
                if (view->model()->index(row, 0).data().toString() == QString::fromUtf8(game)) {
                    view->selectionModel()->select(
                        view->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    found = true;
                }
            }
            platform::PushModalResponder([](QWidget* prompt) { Click(prompt, "yes"); });
            Click(window, "deletegame");
            Click(window, "accept");
        });
        gInterface.ShowPreferences();
        EXPECT_TRUE(found) << game;
        EXPECT_EQ(platform::ModalResponderCount(), 0);
    }

    // The options sheet with its favourite box clicked, then OK.
    static void ToggleOnOptionsSheet()
    {
        platform::PushModalResponder([](QWidget* window) {
            Click(window, "favorite");
            Click(window, "accept");
        });
        gCurrentGame->Options();
        EXPECT_EQ(platform::ModalResponderCount(), 0);
    }

    // The Select sheet's Random button, then Cancel: a draw that belongs to no deal.
    static void DrawOnTheSelectSheet()
    {
        platform::PushModalResponder([](QWidget* window) {
            Click(window, "random");
            Click(window, "cancel");
        });
        gCurrentGame->Select();
        EXPECT_EQ(platform::ModalResponderCount(), 0);
    }

    char fPlayer[64] = "";
};

// The position of the game on screen as text, for the families that shuffle.
std::string Position()
{
    if (auto* match = dynamic_cast<clMatch*>(gCurrentGame))
        return DumpBoard(*match->board, "", gSettings.gameNumber, gSettings.winnable);
    if (auto* rivers = dynamic_cast<clFourRivers*>(gCurrentGame))
        return rivers->board.Dump();
    if (auto* wall = dynamic_cast<clWall*>(gCurrentGame))
        return wall->board.Dump();
    ADD_FAILURE() << "no position for this game";
    return {};
}

TEST_F(FamilySettingsTest, TheSheetThePageTheMenuAndTheStoredFlagAgree)
{
    for (const char* name : kFamilies) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Start(name));
        // A family head is a favourite from the start.
        if (!gSettings.favourite)
            gCurrentGame->Favorites();
        ASSERT_TRUE(gSettings.favourite);
        EXPECT_TRUE(MenuChecked());
        EXPECT_TRUE(Stored(name));

        ToggleOnOptionsSheet();
        EXPECT_FALSE(gSettings.favourite);
        EXPECT_FALSE(MenuChecked());
        EXPECT_FALSE(Stored(name));
        Leave();
        EXPECT_FALSE(Stored(name)) << "leaving wrote the old flag back";

        ASSERT_TRUE(Start(name));
        EXPECT_FALSE(MenuChecked());
        ToggleOnOptionsSheet();
        EXPECT_TRUE(gSettings.favourite);
        EXPECT_TRUE(MenuChecked());
        DeleteOnFavoritesPage(name);
        EXPECT_FALSE(gSettings.favourite);
        EXPECT_FALSE(MenuChecked());
        Leave();
        EXPECT_FALSE(Stored(name)) << "leaving wrote the old flag back";
    }
}

TEST_F(FamilySettingsTest, AShuffleReplaysAsItWasPlayedWhateverDrewInBetween)
{
    for (const char* name : { "Standard", "Shisen-Sho", "Great Wall", "Waterfall", "Wall Pairs" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Start(name));
        const std::string dealt = Position();
        DrawOnTheSelectSheet();
        gCurrentGame->Shuffle();
        const std::string shuffled = Position();
        ASSERT_NE(shuffled, dealt) << "the shuffle changed nothing";

        gCurrentGame->Undo();
        EXPECT_EQ(Position(), dealt);
        DrawOnTheSelectSheet();
        gCurrentGame->Redo();
        EXPECT_EQ(Position(), shuffled) << "redone";

        DrawOnTheSelectSheet();
        Leave();
        ASSERT_TRUE(Start(name));
        EXPECT_EQ(Position(), shuffled) << "resumed from the autosave";
        Leave();
    }
}

} // namespace
