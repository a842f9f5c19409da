// The matching game as the program starts it: through the installed factory table, with the real
// dialogs answered as a player would.
#include "matching/MatchTestSupport.h"

#include "framework/clGameTable.h"
#include "framework/clResult.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clMatchShellHooks.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"
#include "shell/clGameFactory.h"
#include "shell/clShellWindows.h"

#include <QAbstractButton>
#include <QMainWindow>

namespace {

using tilvora::test::MatchTest;
using tilvora::test::SetFaces;

// Each test starts from a match that CreateGame makes once InstallGameFactories has filled the
// table, plays it with clicks and commands, and reads back the board, move list, clock and
// results. The fixture's game owns the match, while gCurrentGame only points at it, so the two
// must be set and cleared together. A modal dialog runs inside the call that opens it, so its
// responder is pushed before that call. The last test replaces the factory's match with one on a
// six-tile board whose faces lead to the stuck sheet.
class MatchWiringTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // The dialogs load their windows from the working folder.
        ASSERT_TRUE(QFile::link(platform::ResourcesFolder() + "/ui", root.filePath("resources/ui")));
        InstallGameFactories();
        std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "Standard");
        std::unique_ptr<clGame> made = CreateGame(kKindMatching, 0);
        ASSERT_NE(made, nullptr);
        game.reset(dynamic_cast<clMatch*>(made.release()));
        ASSERT_NE(game, nullptr);
        gCurrentGame = game.get();
    }
    void TearDown() override
    {
        // Drops responders that a failed test left unanswered, so that they cannot answer a dialog
        // of the next test.
        platform::ClearModalResponders();
        gCurrentGame = nullptr;
        MatchTest::TearDown();
    }
    static void Press(QWidget* window, const char* name)
    {
        auto* button = window ? window->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
        // The assertion returns from Press only: the calling test goes on with the failure
        // recorded. A null window ends here too.
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Two free tiles of one match class.
    std::pair<u32, u32> FreePair() const
    {
        const clLayout& board = *game->board;
        for (u32 i = 0; i < board.count; ++i) {
            // Starting at i + 1 keeps a tile from being paired with itself and tries each pair
            // once.
            for (u32 j = i + 1; j < board.count; ++j) {
                const clTilePiece* a = board.GetTile(i);
                const clTilePiece* b = board.GetTile(j);
                if (board.IsFree(a) && board.IsFree(b) && a->MatchClass() == b->MatchClass())
                    return { i, j };
            }
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and a dummy pair returned.
        ADD_FAILURE() << "no free pair";
        return { 0, 0 };
    }
};

TEST_F(MatchWiringTest, TheFactoryDealsStandardAndClicksTakeAPairThatUndoPutsBack)
{
    ASSERT_EQ(game->board->count, 144u);
    EXPECT_NE(gSettings.gameNumber, 0u) << "a fresh deal";
    EXPECT_FALSE(game->paused);
    const auto [first, second] = FreePair();
    Click(first);
    Click(second);
    EXPECT_FALSE(game->board->GetTile(first)->present);
    EXPECT_FALSE(game->board->GetTile(second)->present);
    EXPECT_EQ(game->moves->cursor, 1u);

    game->Undo();
    EXPECT_TRUE(game->board->GetTile(first)->present);
    EXPECT_TRUE(game->board->GetTile(second)->present);
    EXPECT_EQ(game->moves->cursor, 0u);
}

TEST_F(MatchWiringTest, EmptyingTheBoardShowsTheVictoryDialogAndRecordsAWin)
{
    game->statistics->ResetLog();
    game->statistics->Load("Standard", "Standard", false);
    gSettings.gameNumber = 4242;
    gSettings.winnable = true;
    game->StartDeal();
    game->clock->tenths = 100;
    QString title;
    // Pushed before the tiles go, because taking the last pair opens the dialog.
    platform::PushModalResponder([&](QWidget* window) {
        title = window->windowTitle();
        Press(window, "exit");
    });
    // Pairs go in reverse of the order they were laid. The test comes before the decrement, so the
    // unsigned k ends cleanly: 72 pairs give 71 down to 0.
    for (u32 k = clLayout::LaidCount() / 2; k-- > 0;)
        TakeLaid(k);
    EXPECT_EQ(platform::ModalResponderCount(), 0) << "the dialog ran";
    EXPECT_EQ(title, "Victory");
    ASSERT_EQ(Results().played, 1u);
    EXPECT_EQ(LastResult().result, u32(clResult::kWin));
    EXPECT_EQ(gSettings.gameNumber, 4243u) << "closing it moves on to the next deal";
}

// The sheet's own Shuffle button reshuffles once and the deal goes on.
TEST_F(MatchWiringTest, ShuffleOnTheRealStuckSheetShufflesOnceAndPlayGoesOn)
{
    // The sixth tile has the first one's place, one level up.
    Layout("layouts/six.layout", "Six",
        { { 0, 0, 0 }, { 3, 0, 0 }, { 6, 0, 0 }, { 9, 0, 0 }, { 12, 0, 0 }, { 0, 0, 1 } });
    FreeLayoutIndex();
    ASSERT_TRUE(BuildLayoutIndex(root.filePath("data").toUtf8().constData()));
    QMainWindow window;
    window.show();
    gPlayWindow.Initialize(&window);
    // Cleared before the reset, so that it does not point at a destroyed match.
    gCurrentGame = nullptr;
    game.reset();
    clMatch& match = Start("Six", 21, false);
    gCurrentGame = &match;
    // Once the two 7s are taken, one 5 still lies under the other and 8 and 9 have no partner, so
    // play is stuck.
    SetFaces(*match.board, { 5, 7, 7, 8, 9, 5 });
    match.CheckFinished();
    platform::PushModalResponder([](QWidget* sheet) { Press(sheet, "shuffle"); });
    Click(1);
    Click(2);
    EXPECT_EQ(platform::ModalResponderCount(), 0) << "the sheet ran";
    u32 pairs = 0, shuffles = 0;
    match.CountSteps(&pairs, &shuffles);
    EXPECT_EQ(shuffles, 1u);
    EXPECT_FALSE(match.finished);
    EXPECT_TRUE(match.clock->running);
    EXPECT_EQ(Results().played, 0u) << "nothing recorded";
}

} // namespace
