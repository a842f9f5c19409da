// One game of every family started from the game list of the started shell, with the real
// factories, sheets and preferences: what the player chooses about the game on screen (its
// favourite flag from the options sheet or the Favorites page) is what the Game menu shows and
// what stays stored after the game is left; a shuffle gives the same arrangement played, undone
// and redone, and resumed from the autosave, whatever else drew numbers in between; a change of
// player keeps each player's game; and a SIGTERM ends the program as Quit does.
#include "shell/ShellFixture.h"

#include "dialogs/clPreferencesDialog.h"
#include "dialogs/clPromptDialog.h"
#include "framework/clResult.h"
#include "framework/clSavedGame.h"
#include "framework/clStatistics.h"
#include "framework/clTimer.h"
#include "games/factories/clGameFactories.h"
#include "games/puzzle/clPuzzle.h"
#include "games/solitaire/clSolitaire.h"
#include "library/core/clDataFile.h"
#include "library/ui/clWindow.h"
#include "games/matching/clLayoutDump.h"
#include "games/matching/clMatch.h"
#include "games/puzzle/fourrivers/clFourRivers.h"
#include "games/puzzle/wall/clWall.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clMenu.h"
#include "library/ui/clStaticText.h"
#include "library/ui/clStatusBar.h"

#include "platform/ModalSession.h"
#include "platform/Preferences.h"
#include "support/FilePanel.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <set>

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

// The layout editor keeps the flag in its own group: the Favorites page changes it under the
// editor's menu, and the next toggle starts from what the page left.
TEST_F(FamilySettingsTest, TheFavoritesPageCorrectsTheLayoutEditorsMenu)
{
    const char* name = "Layout Editor";
    ASSERT_TRUE(Start(name));
    if (!MenuChecked())
        gCurrentGame->Favorites();
    ASSERT_TRUE(MenuChecked());
    ASSERT_TRUE(Stored(name));
    DeleteOnFavoritesPage(name);
    EXPECT_FALSE(Stored(name));
    gCurrentGame->Refresh();
    EXPECT_FALSE(MenuChecked()) << "the editor's next menu update put the old check back";
    gCurrentGame->Favorites();
    EXPECT_TRUE(MenuChecked());
    EXPECT_TRUE(Stored(name)) << "the toggle started from the editor's old flag";
    Leave();
    EXPECT_TRUE(Stored(name));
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

// The player changed while a game is on screen (the Players page's Add or OK): the old player's
// game is kept in the old player's autosave, the new player gets a deal, results and title of
// their own, and changing back continues the old game.
TEST_F(FamilySettingsTest, ChangingPlayerKeepsEachPlayersGame)
{
    struct Case {
        const char* name;
        const char* key;
    };
    for (const Case& c : { Case { "Long Spider", "longspider" }, Case { "Four Rivers", "fourrivers" } }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start(c.name));
        clStatistics* statistics = nullptr;
        if (auto* solitaire = dynamic_cast<clSolitaire*>(gCurrentGame)) {
            solitaire->Hint();
            ASSERT_EQ(solitaire->Moves().count, 1u);
            statistics = solitaire->statistics.get();
        } else if (auto* puzzle = dynamic_cast<clPuzzle*>(gCurrentGame)) {
            puzzle->Hint();
            puzzle->Accept();
            ASSERT_EQ(puzzle->moves->count, 1u);
            statistics = puzzle->statistics.get();
        }
        ASSERT_NE(statistics, nullptr);
        clResult earlier;
        earlier.SetVictory(5, 100, 600, false);
        statistics->AddResult(c.key, &earlier);
        const u32 deal = gSettings.gameNumber;
        if (auto* solitaire = dynamic_cast<clSolitaire*>(gCurrentGame))
            solitaire->timer->tenths = 77;
        else if (auto* puzzle = dynamic_cast<clPuzzle*>(gCurrentGame))
            puzzle->timer->tenths = 77;
        const std::string autosave = AutosaveFileName(c.key, false);
        const std::string first = fPlayer;
        const std::string second = first + "b";

        gSettings.CreatePlayer(second.c_str());
        gCurrentGame->SelectPlayer(second.c_str());
        EXPECT_STREQ(gSettings.player, second.c_str());
        EXPECT_TRUE(clDataFile::Exists(autosave.c_str(), first.c_str())) << "the first player's game was kept";
        EXPECT_EQ(statistics->History(clStatistics::kAll).Count(), 0u) << "the first player's win";
        EXPECT_FALSE(gCurrentGame->IsPaused());
        EXPECT_TRUE(gPlayWindow.GetWindow()->windowTitle().contains(QString("[%1]").arg(second.c_str())));
        if (auto* solitaire = dynamic_cast<clSolitaire*>(gCurrentGame)) {
            EXPECT_EQ(solitaire->Moves().count, 0u);
            EXPECT_EQ(solitaire->timer->tenths, 0) << "the clock of the new player's deal";
            Settle(400);
            EXPECT_GT(solitaire->timer->tenths, 0) << "the new player's clock runs";
        } else if (auto* puzzle = dynamic_cast<clPuzzle*>(gCurrentGame)) {
            EXPECT_EQ(puzzle->moves->count, 0u);
            EXPECT_EQ(puzzle->timer->tenths, 0) << "the clock of the new player's deal";
        }

        gCurrentGame->SelectPlayer(first.c_str());
        EXPECT_EQ(gSettings.gameNumber, deal) << "the first player's game resumed";
        EXPECT_EQ(statistics->History(clStatistics::kAll).Count(), 1u);
        if (auto* solitaire = dynamic_cast<clSolitaire*>(gCurrentGame)) {
            EXPECT_EQ(solitaire->Moves().count, 1u);
        } else if (auto* puzzle = dynamic_cast<clPuzzle*>(gCurrentGame)) {
            EXPECT_EQ(puzzle->moves->count, 1u);
        }
        Leave();
    }
}

// A player changed from a sheet over the game (Preferences > Players > Add): the new deal leaves
// the sheet in front and active, so the player can still close it; once closed, the pane shows
// the new deal's clock, and it runs.
TEST_F(FamilySettingsTest, ChangingPlayerUnderASheetKeepsTheSheetInFrontAndTheClockRunning)
{
    for (const char* name : { "Slide Gaps", "Four Rivers" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Start(name));
        clTimer* timer = nullptr;
        if (auto* solitaire = dynamic_cast<clSolitaire*>(gCurrentGame))
            timer = solitaire->timer.get();
        else if (auto* puzzle = dynamic_cast<clPuzzle*>(gCurrentGame))
            timer = puzzle->timer.get();
        ASSERT_NE(timer, nullptr);
        timer->tenths = 75;
        timer->Show();
        clStaticText* pane = gInterface.PlayStatusBar()->GetRightPane();
        ASSERT_NE(pane, nullptr);
        const auto paneText = [pane] { return pane->GetView()->property("text").toString().trimmed(); };
        char before[32];
        FormatTime(75, before, sizeof before);
        ASSERT_EQ(paneText(), QString::fromLatin1(before).trimmed());

        const std::string second = std::string(fPlayer) + (name[0] == 'S' ? "s" : "f");
        QWidget sheet(gPlayWindow.GetWindow(), Qt::Sheet);
        bool inFront = false;
        platform::PushModalResponder([&](QWidget* window) {
            gCurrentGame->SelectPlayer(second.c_str());
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            inFront = QApplication::activeWindow() == window;
            window->hide();
        });
        platform::ModalSession session(&sheet);
        session.Run();
        EXPECT_TRUE(inFront) << "the sheet stays the active window";
        EXPECT_STREQ(gSettings.player, second.c_str());
        EXPECT_NE(paneText(), QString::fromLatin1(before).trimmed()) << "the new deal's clock on the pane";
        Settle(400);
        EXPECT_GT(timer->tenths, 0);
        char shown[32];
        FormatTime(timer->tenths, shown, sizeof shown);
        EXPECT_EQ(paneText(), QString::fromLatin1(shown).trimmed()) << "the pane follows the running clock";
        gCurrentGame->SelectPlayer(fPlayer);
        Leave();
    }
}

// The Favorites a player has, as the preferences hold them.
std::set<std::string> StoredFavourites(const std::string& player)
{
    std::set<std::string> names;
    for (const clGameInfo& game : gGameTable) {
        bool on = false;
        clPrefKey key;
        const std::string path = "Players\\" + player + "\\" + game.name.GetText();
        if (key.OpenKey(path.c_str()))
            key.GetBool("Favorite", on);
        key.Close();
        if (on)
            names.insert(game.name.GetText());
    }
    return names;
}

// A player added from Preferences while a family head is on screen: leaving the game must not
// take that game out of the new player's Favorites.
TEST_F(FamilySettingsTest, APlayerAddedDuringAGameGetsTheFavouritesOfOneAddedAtTheList)
{
    const std::string atList = std::string(fPlayer) + "list";
    gSettings.CreatePlayer(atList.c_str());
    gCurrentGame->SelectPlayer(atList.c_str());
    const std::set<std::string> expected = StoredFavourites(atList);
    ASSERT_TRUE(expected.count("Standard") && expected.count("Four Rivers")
        && expected.count("Pyramid of Wild Dragons"));
    int n = 0;
    for (const char* name :
        { "Standard", "Four Rivers", "Pelmanism", "Pyramid of Wild Dragons", "Crazy Quilt" }) {
        SCOPED_TRACE(name);
        gCurrentGame->SelectPlayer(fPlayer);
        ASSERT_TRUE(Start(name));
        const std::string added = std::string(fPlayer) + "added" + std::to_string(++n);
        gSettings.CreatePlayer(added.c_str());
        gCurrentGame->SelectPlayer(added.c_str());
        EXPECT_TRUE(gSettings.favourite) << "the game on screen is the new player's favourite";
        EXPECT_TRUE(MenuChecked());
        Leave();
        EXPECT_EQ(StoredFavourites(added), expected);
    }
}

// The game in play, whichever family it is of.
struct InPlay {
    clMoveList* moves = nullptr;
    clStatistics* statistics = nullptr;
    clTimer* clock = nullptr;
    const char* autosaveKey = nullptr;
};

InPlay Current()
{
    if (auto* match = dynamic_cast<clMatch*>(gCurrentGame))
        return { match->moves.get(), match->statistics.get(), match->clock.get(), gSettings.layoutName };
    if (auto* puzzle = dynamic_cast<clPuzzle*>(gCurrentGame))
        return { puzzle->moves.get(), puzzle->statistics.get(), puzzle->timer.get(), puzzle->key };
    if (auto* solitaire = dynamic_cast<clSolitaire*>(gCurrentGame))
        return { &solitaire->Moves(), solitaire->statistics.get(), solitaire->timer.get(),
            solitaire->info.key };
    return {};
}

bool AutosaveOnDisk()
{
    const std::string file = AutosaveFileName(Current().autosaveKey, gSettings.climbMode);
    return clDataFile::Exists(file.c_str(), gSettings.player);
}

// One move more (with the automatic ones it brings), some seconds on: two resignations of one
// deal at one time and score would be one result.
u32 PlayOneMove()
{
    static i32 seconds = 0;
    gCurrentGame->Hint();
    if (!dynamic_cast<clSolitaire*>(gCurrentGame))
        gCurrentGame->Accept();
    if (clTimer* clock = Current().clock)
        clock->tenths += 10 * ++seconds;
    return Current().moves->count;
}

u32 Played()
{
    const InPlay game = Current();
    return game.statistics ? game.statistics->History(clStatistics::kAll).Count() : 0;
}

using tilvora::test::AnswerPanel;

// A game of each family (matching, puzzles, solitaire).
class FileOverGameTest : public FamilySettingsTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The game left and started again: it resumes from its autosave, which stays on disk.
    static void LeaveAndResume(const char* name, u32 moves)
    {
        Leave();
        ASSERT_TRUE(Start(name));
        ASSERT_EQ(Current().moves->count, moves);
        ASSERT_TRUE(AutosaveOnDisk());
    }
};

// A saved game opened over a game in progress, by Open... or handed over (a second start, the
// file manager), does to that game what New does: the same question, a loss in the results, its
// autosave gone; a No keeps the game and its autosave as they were.
TEST_P(FileOverGameTest, GivesTheGameInProgressUpAsNewDoes)
{
    const char* name = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(Start(name));
    const u32 saved = PlayOneMove();
    ASSERT_GT(saved, 0u);
    const QString file = folder.filePath(QString::fromLatin1(name).remove(' ') + ".vozk");
    AnswerPanel(file);
    gCurrentGame->Save();
    ASSERT_TRUE(QFileInfo::exists(file));
    const u32 second = PlayOneMove();
    ASSERT_GT(second, saved);
    LeaveAndResume(name, second);
    const u32 before = Played();

    // Without the question (the player's choice), the loss is still recorded.
    gInterface.OpenFile(file);
    Settle();
    EXPECT_EQ(Played(), before + 1) << "no loss recorded";
    EXPECT_EQ(Current().moves->count, saved) << "the file's game";
    EXPECT_FALSE(AutosaveOnDisk()) << "the given-up game would come back at the next start";

    gSettings.prompt = true;
    u32 losses = before + 1;
    for (const bool handedOver : { true, false }) {
        u32 inPlay = 0;
        for (const bool yes : { false, true }) {
            SCOPED_TRACE(std::string(handedOver ? "handed over" : "Open...") + (yes ? ", Yes" : ", No"));
            if (!yes) {
                inPlay = PlayOneMove();
                LeaveAndResume(name, inPlay);
            }
            ASSERT_GT(inPlay, saved);
            QString asked;
            if (!handedOver)
                AnswerPanel(file);
            platform::PushModalResponder([&](QWidget* prompt) {
                if (auto* text = prompt->findChild<QLabel*>(QStringLiteral("text")))
                    asked = text->text();
                Click(prompt, yes ? "yes" : "no");
            });
            if (handedOver) {
                gInterface.OpenFile(file);
                Settle();
            } else {
                gCurrentGame->Open();
            }
            EXPECT_EQ(platform::ModalResponderCount(), 0) << "no question was asked";
            platform::ClearModalResponders();
            EXPECT_EQ(asked, QStringLiteral("Do you want to resign the current game?"));
            losses += yes;
            EXPECT_EQ(Played(), losses);
            EXPECT_EQ(Current().moves->count, yes ? saved : inPlay);
            EXPECT_EQ(AutosaveOnDisk(), !yes);
        }
    }
    gSettings.prompt = false;
    // The file's game is the one kept for the next start.
    LeaveAndResume(name, saved);
    Leave();
}

INSTANTIATE_TEST_SUITE_P(Families, FileOverGameTest,
    ::testing::Values("Standard", "Four Rivers", "RudUdize Klondike"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

// A SIGTERM (a shutdown, kill) quits through the loop: the game in progress is autosaved, the
// settings reach the file and the loop ends. A dialog that is up is cancelled first.
TEST_F(FamilySettingsTest, SigtermQuitsKeepingTheGameAndTheSettings)
{
    ASSERT_TRUE(Start("Long Spider"));
    auto* game = dynamic_cast<clSolitaire*>(gCurrentGame);
    ASSERT_NE(game, nullptr);
    game->Hint();
    ASSERT_EQ(game->Moves().count, 1u);
    const u32 deal = gSettings.gameNumber;
    const std::string autosave = AutosaveFileName("longspider", false);
    ASSERT_FALSE(clDataFile::Exists(autosave.c_str(), fPlayer));
    gSettings.played = 9;

    // The signal comes while the statistics dialog is up, which returns without an answer.
    platform::PushModalResponder([](QWidget*) { ASSERT_EQ(::raise(SIGTERM), 0); });
    gCurrentGame->Statistics();
    EXPECT_FALSE(platform::ModalSessionRunning());
    for (int turn = 0; turn < 100 && gCurrentGame; ++turn)
        Settle(10);
    EXPECT_EQ(gCurrentGame, nullptr);
    EXPECT_NE(std::find(Log().begin(), Log().end(), "loop exit"), Log().end());
    EXPECT_TRUE(clDataFile::Exists(autosave.c_str(), fPlayer));

    platform::PreferencesDomain::Application().Reload();
    clPrefKey key;
    u32 storedDeal = 0;
    ASSERT_TRUE(gSettings.OpenGameKey(&key, "Long Spider"));
    key.GetUInt("Deal", storedDeal);
    key.Close();
    EXPECT_EQ(storedDeal, deal);
    gSettings.played = 5;
    ASSERT_TRUE(gSettings.LoadPlayer());
    EXPECT_EQ(gSettings.played, 9u) << "the player's settings were saved";
}

} // namespace
