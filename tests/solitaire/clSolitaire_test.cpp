// The solitaire base without a window: deal-number commands, the move cycle with hints and
// automatic moves, undo and redo, pause, and the end of a won deal, with the dialogs and the
// interface hub answered through the hooks.
#include "SolitaireTestSupport.h"
#include "support/FakeShell.h"

#include "framework/clSavedGame.h"
#include "framework/clSprite.h"
#include "framework/clStatistics.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "framework/clTimer.h"
#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "library/core/clDataFile.h"
#include "platform/Animation.h"
#include "shell/clRecordHooks.h"
#include "shell/clSettings.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace solitairetest;

namespace {

// FreeCell rules with nothing drawn; counts the full redraws.
class HeadlessGame : public clSolitaire {
public:
    explicit HeadlessGame(const char* key = "freecell")
        : clSolitaire(FindSolitaireRules(key)->make)
    {
    }
    void BuildBoard() override { ++boards; }
    void HideTiles() override { hidden = true; }
    void ShowTiles() override { hidden = false; }
    u32 boards = 0;
    bool hidden = false;
};

class clSolitaireTest : public testing::Test {
protected:
    void SetUp() override
    {
        gSettings.gameNumber = 1000;
        gSettings.autoSave = false;
        gSettings.climbMode = false;
        gSettings.prompt = false;
        gSettings.autoPlay = true;
        auto shell = tilvora::test::InstallBareFakeShell();
        clSolitaireHooks hooks;
        shell->setPaneText = [this](u32 pane, const char* text) { panes[pane] = text; };
        shell->setStatusText = [this](const char* text) { status = text; };
        hooks.updateMenus = [this](const clSolitaireMenuState& state) { menus = state; };
        shell->endDialog = [this](clDealGame&, const char*, u32*) {
            ++victories;
            return clGameChoices::kHandled;
        };
        SetSolitaireHooks(hooks);
    }
    void TearDown() override
    {
        SetSolitaireHooks({});
        SetShellServices(nullptr);
    }

    std::string Dump(HeadlessGame& game) { return DumpPosition(game.GameRules()); }

    std::map<u32, std::string> panes;
    std::string status;
    clSolitaireMenuState menus;
    u32 victories = 0;
    QTemporaryDir dir;
};

TEST_F(clSolitaireTest, InitializeDealsTheStoredNumberAndNextAndPreviousWrap)
{
    HeadlessGame game;
    gSettings.gameNumber = 2147483647;
    game.Next();
    EXPECT_EQ(game.DealNumber(), 1u);
    EXPECT_EQ(panes[0], "Game #1");
    game.Previous();
    EXPECT_EQ(game.DealNumber(), 2147483646u);
    EXPECT_EQ(panes[1], " score: 0");

    HeadlessGame started;
    ASSERT_TRUE(started.Initialize());
    clFreeCellRules reference(kFreeCellVariant);
    ::DealNumber(reference, started.DealNumber());
    EXPECT_EQ(Dump(started), DumpPosition(reference));
    EXPECT_FALSE(started.IsPaused());
    EXPECT_GE(started.boards, 1u);
    started.Terminate();
}

TEST_F(clSolitaireTest, HintUndoAndRedoKeepTheMenusInStep)
{
    HeadlessGame game;
    ASSERT_TRUE(game.Initialize());
    const std::string dealt = Dump(game);
    EXPECT_FALSE(menus.undo);
    game.Hint();
    const u32 played = game.Moves().count;
    ASSERT_GE(played, 1u);
    EXPECT_TRUE(menus.undo);
    const std::string afterHint = Dump(game);
    while (game.Moves().cursor > 0)
        game.Undo();
    EXPECT_EQ(Dump(game), dealt);
    EXPECT_TRUE(menus.redo);
    EXPECT_FALSE(menus.undo);
    while (game.Moves().cursor < played)
        game.Redo();
    EXPECT_EQ(Dump(game), afterHint);
    EXPECT_FALSE(menus.redo);

    game.Pause();
    EXPECT_TRUE(game.hidden);
    EXPECT_EQ(status, "Game PAUSED - Press <ESC> to resume.");
    game.Hint();
    EXPECT_EQ(game.Moves().count, played) << "no hint while paused";
    game.Pause();
    EXPECT_FALSE(game.hidden);
    game.Terminate();
}

TEST_F(clSolitaireTest, PlayMoveRefusesAnIllegalStepAndRunsTheAutomaticMoves)
{
    HeadlessGame game;
    ASSERT_TRUE(game.Initialize());
    EXPECT_FALSE(game.PlayMove(Step(131, FreeCell(3), FreeCell(3))));
    EXPECT_EQ(game.Moves().count, 0u);
    clMoveStep step;
    ASSERT_TRUE(game.GameRules().FindHint(&step));
    ASSERT_TRUE(game.PlayMove(step));
    clMoveStep pending;
    EXPECT_FALSE(game.GameRules().FindAutoMove(&pending)) << "AutoPlay played them all";
    game.Terminate();
}

// The automatic moves wait for the running ones only when one follows them: after most moves none
// does, and the tile's animation plays on while the player may go on.
TEST_F(clSolitaireTest, AutoMoveLeavesTheRunningMovesAloneWhenNothingFollows)
{
    const platform::ManualClockScope clock(100);
    HeadlessGame game;
    ASSERT_TRUE(game.Initialize());
    clMoveStep step;
    ASSERT_TRUE(game.GameRules().FindHint(&step));
    ASSERT_TRUE(game.PlayMove(step));
    ASSERT_FALSE(game.GameRules().FindAutoMove(&step));

    clTilePiece tile;
    tile.present = true;
    tile.SetPosition(1, 1, 0);
    game.tileView->ShowTile(&tile);
    tile.SetPosition(5, 1, 0);
    game.tileView->MoveTile(&tile, 10, 8);
    ASSERT_TRUE(IsAnyMoveRunning());
    const u32 played = game.Moves().count;
    game.AutoMove();
    EXPECT_TRUE(IsAnyMoveRunning()) << "not waited for, nor stopped at the wait's limit";
    EXPECT_EQ(game.Moves().count, played);
    EXPECT_TRUE(menus.undo);
    game.tileView->StopPendingMoves();
    game.Terminate();
}

// A won game opened again, with or without a clock that ran, records nothing new and shows its
// end position: no victory, the clock stopped, the history gone so that nothing replays the win.
TEST_F(clSolitaireTest, AWonGameOpenedAgainShowsItsEndAndRecordsNothing)
{
    InstallRecordSettings();
    const std::string fixture = tilvora::test::FixturePath("solitaire/won/freecell.vozk").toStdString();
    clSolitaireSession session(FindSolitaireRules("freecell")->make);
    ASSERT_EQ(session.Load(fixture.c_str()).result, clSolitaireSession::LoadResult::kLoaded);
    const std::string timed = dir.filePath("timed.vozk").toStdString();
    ASSERT_TRUE(session.Save(timed.c_str(), 600));
    HeadlessGame game;
    ASSERT_TRUE(game.Initialize());
    for (const std::string& file : { fixture, timed, timed }) {
        game.OpenFile(file.c_str());
        EXPECT_EQ(victories, 0u) << file;
        EXPECT_EQ(game.statistics->History(clStatistics::kAll).Count(), 0u) << file;
        EXPECT_EQ(game.GameRules().Score(), 132u) << file;
        EXPECT_EQ(game.Moves().count, 0u) << file;
        EXPECT_FALSE(game.started) << file;
        EXPECT_FALSE(game.timer->running) << file;
    }
    game.Terminate();
}

// Open… and Save as a player meets their refusals: a file that cannot be opened and a save that
// cannot be written are both said, and the deal in play stays as it was.
TEST_F(clSolitaireTest, RefusedOpensAndFailedSavesAreSaidAndTheDealStays)
{
    std::vector<std::string> messages;
    std::string chosen;
    auto shell = tilvora::test::InstallFakeShell();
    clSolitaireHooks hooks = SolitaireHooks();
    shell->showMessage = [&messages](const char* text) { messages.push_back(text); };
    shell->chooseOpenFile = [&chosen](char* path, u32 size) {
        std::snprintf(path, size, "%s", chosen.c_str());
        return true;
    };
    shell->chooseSaveFile = [&chosen](const char*, char* path, u32 size) {
        std::snprintf(path, size, "%s", chosen.c_str());
        return true;
    };
    SetSolitaireHooks(hooks);
    HeadlessGame game;
    ASSERT_TRUE(game.Initialize());
    game.Hint();
    const std::string before = Dump(game);
    const u32 steps = game.Moves().count;

    // A FreeCell history of a step no deal allows.
    clMoveList illegal;
    const clMoveStep nowhere = Step(131, FreeCell(3), FreeCell(3));
    illegal.Push(&nowhere);
    const std::string refused = dir.filePath("refused.vozk").toStdString();
    ASSERT_TRUE(WriteSavedGame(refused.c_str(),
        { .name = FindSolitaireRules("freecell")->make()->Info().name, .number = 1000 }, illegal));
    QFile empty(dir.filePath("empty.vozk"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    const struct {
        bool open;
        std::string path;
        const char* said;
    } cases[] = {
        { true, refused, kSavedGameRefusedText },
        { true, empty.fileName().toStdString(), kSavedGameUnreadableText },
        { true, dir.path().toStdString(), kSavedGameUnreadableText },
        { false, dir.filePath("no/such/folder/x.vozk").toStdString(), "The game could not be saved: the system said \u201CNo such file or directory\u201D." },
        { false, dir.path().toStdString(), "The game could not be saved: the system said \u201CIs a directory\u201D." },
    };
    for (const auto& c : cases) {
        messages.clear();
        chosen = c.path;
        if (c.open)
            game.Open();
        else
            game.Save();
        EXPECT_EQ(messages, std::vector<std::string> { c.said }) << c.path;
        EXPECT_EQ(Dump(game), before) << c.path;
        EXPECT_EQ(game.Moves().count, steps) << c.path;
    }

    // Leaving with the autosave's place taken by a folder says so once.
    std::strcpy(gSettings.player, "Saver");
    SetSavedGamePlayerSource([]() -> const char* { return gSettings.player; });
    gSettings.autoSave = true;
    char autosave[1024];
    clDataFile::ResolvePath(autosave, sizeof autosave, "freecell.vozk", gSettings.player);
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(autosave)));
    messages.clear();
    game.Terminate();
    EXPECT_EQ(messages, std::vector<std::string> { "The game in progress could not be saved for next time: the system said \u201CIs a directory\u201D." });
    QDir(QString::fromUtf8(autosave)).removeRecursively();
    SetSavedGamePlayerSource(nullptr);
    gSettings.player[0] = 0;
}

// Climb mode starts at level 1 and plays the levels in order: leaving a level records it, and
// the next deal is the level after the recorded ones.
TEST_F(clSolitaireTest, ClimbModeGoesLevelByLevel)
{
    InstallRecordSettings();
    std::strcpy(gSettings.player, "Climber");
    gSettings.climbMode = true;
    gSettings.gameNumber = 0;
    HeadlessGame game;
    ASSERT_TRUE(game.Initialize());
    gSettings.gameNumber = 0;
    game.Previous();
    EXPECT_EQ(game.DealNumber(), 1u) << "no level is recorded yet";
    game.Hint();
    game.Next();
    EXPECT_EQ(game.DealNumber(), 2u) << "level 1 was recorded as lost";
    game.Terminate();
    gSettings.climbMode = false;
    gSettings.player[0] = 0;
}

} // namespace
