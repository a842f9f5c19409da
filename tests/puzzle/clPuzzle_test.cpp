// The puzzle base with a small family on the Four Square rules and no drawing: deal numbers, the
// resign rule, undo without animation, the autosave's verified replay, and victories recorded.
#include "support/FakeShell.h"
#include "games/puzzle/clCheckedBoard.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"

#include "framework/clResult.h"
#include "framework/clSavedGame.h"
#include "framework/clSprite.h"
#include "framework/clStatistics.h"
#include "framework/clTimer.h"
#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "shell/clRecordHooks.h"
#include "shell/clSettings.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Drives the commands of clPuzzle through a small derived game that hands the rules to a
// clRiversBoard and leaves its drawing hooks empty, so results can be read from the board, the
// move list, the timer and the statistics. A pair goes through Play, which records the step,
// applies it and then lets UpdateStatus end the game or open the stuck sheet. gSettings, the data
// folder, the hub and the shell services are global state shared by the tests: SetUp puts them in
// a known state and TearDown detaches the callbacks. A test that needs its own callbacks changes a
// copy of the hub or the fake shell before the commands under test run.
class clFakePuzzle : public clPuzzle {
public:
    clFakePuzzle()
        : board(kRiversVariants[3])
    {
        // Saved games are matched by this name: a record written as "Fake Square" is taken for
        // this game's own, while one named "Great Wall" is passed on as a launch.
        name = "Fake Square";
        // The autosave's file name is built on this key, hence the "fakesquare.vozk" that the
        // tests delete, overwrite or block.
        key = "fakesquare";
        boardWidth = 10;
        boardHeight = 8;
        boardDepth = 1;
        // 48 tiles make 24 pairs, ids 0 to 47, which is where the loops over p get their starting
        // value and why ids such as 200 cannot fit.
        tileCount = 48;
    }
    ~clFakePuzzle() override = default;

    bool IsWinnable() override { return true; }
    // Serves both a fresh deal and a resumed one: the board is dealt from the global number, then
    // the steps in the move list are played on it, which is nothing when the list is empty.
    void Deal() override
    {
        board.Deal(gSettings.gameNumber);
        ApplySteps(board, *moves);
        ++deals;
    }
    // Half of a two-step protocol: the steps are tried on the board handed in as b, and afterwards
    // either TakeChecked puts the result into board or DropChecked lets it go. That split lets a
    // refused file leave the game in progress alone.
    bool VerifyMoves() override
    {
        return checked.Check(
            board, [this](clRiversBoard& b) { return b.Verify(gSettings.gameNumber, *moves); });
    }
    void TakeChecked() override { checked.TakeInto(board); }
    void DropChecked() override { checked.Drop(); }
    void ShowPosition() override { }
    void BuildBoard() override { }
    void ShowTiles() override { }
    void HideTiles() override { }
    void DrawMarkers() override { }
    void ApplyMove(const clMoveStep* step) override { board.ApplyMove(step); }
    // The step is ignored because the position is rebuilt from the deal number and the list. This
    // relies on the base having moved the cursor back before it calls the hook.
    void UndoMove(const clMoveStep*) override
    {
        // Sampled inside the hook, since the base turns animation off just for the length of the
        // call and a check afterwards would miss it.
        animationDuringUndo = !IsAnimationDisabled();
        board.RebuildTo(gSettings.gameNumber, *moves);
    }
    void RedoMove(const clMoveStep* step) override { board.ApplyMove(step); }
    void UpdateStatus() override
    {
        // A cleared board is looked at first, so the last pair leads to the victory and not to the
        // stuck sheet.
        if (board.IsEmpty())
            FinishVictory();
        else if (stuckWhenLeft != 0 && board.TilesLeft() == stuckWhenLeft)
            ShowStuck(0, false);
    }
    // Writes through second without a test, so callers must pass a valid pointer; it receives the
    // number of shuffles beside the returned score.
    i32 GetScore(u32* second) override
    {
        *second = board.shuffles;
        return i32(board.score);
    }

    // A pair in generation order, played as a click would.
    void Play(u32 a, u32 b)
    {
        // Pushing moves the cursor past the new step, so the step to apply is the one at cursor -
        // 1.
        moves->PushPair(a, b);
        RedoMove(moves->StepAt(moves->cursor - 1));
        UpdateMenus();
        // Comes last because it may finish the game or open the stuck sheet, and both must see the
        // position after the pair has gone.
        UpdateStatus();
    }
    void PlayToTheEnd()
    {
        // Runs p from 23 down to 0, so the pairs go (46,47), (44,45) and so on to (0,1), the order
        // in which a deal is known to clear. Testing before the decrement keeps the unsigned
        // counter from wrapping inside the body.
        for (u32 p = 24; p-- > 0;) {
            // Pairs already played are skipped, so the loop can also finish a game begun with
            // Play.
            if (board.OnBoard(2 * p))
                Play(2 * p, 2 * p + 1);
        }
    }

    clRiversBoard board;
    clCheckedBoard<clRiversBoard> checked;
    // The position with this many tiles left counts as stuck (0: none does).
    u32 stuckWhenLeft = 0;
    u32 deals = 0;
    // Starts as true so that the undo test, which expects false, also fails if UndoMove is not
    // called at all.
    bool animationDuringUndo = true;
};

// Fills in just the name and the number and leaves the other fields at their defaults. The steps
// are not checked here, which is what lets tests write files with impossible moves.
bool SaveRecord(const char* file, const char* game, u32 number, const clMoveList& steps)
{
    return WriteSavedGame(file, { .name = game, .number = number }, steps);
}

class clPuzzleTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataFolder("Tilvora");
        // The player's name has to be in place first, as the folders and the two deletions below
        // are addressed by it.
        std::snprintf(gSettings.player, sizeof gSettings.player, "Tester");
        clDataFile::CreateFolders(gSettings.player);
        InstallRecordSettings();
        SetSavedGamePlayerSource([]() -> const char* { return gSettings.player; });
        // These switches are global and several tests flip them, so each test starts from the same
        // four values.
        gSettings.climbMode = false;
        gSettings.prompt = false;
        gSettings.autoSave = true;
        gSettings.animation = true;
        shell = tilvora::test::InstallBareFakeShell();
        clPuzzleHub hub;
        // Counting up from 1234 gives 1235, 1236 and so on: runs are repeatable and two requests
        // do not return the same seed.
        hub.randomSeed = [this] { return ++seed; };
        // Stands in for the end dialog: the title is noted and the dialog counts as closed at
        // once, so endTitles shows both which endings were announced and how often.
        shell->endDialog = [this](clDealGame&, const char* title, u32*) {
            endTitles.push_back(title);
            return clPuzzleHub::kClosed;
        };
        SetPuzzleHub(hub);
        // An autosave left by an earlier test would otherwise be resumed by Initialize in place of
        // a clean start.
        clDataFile::Delete("fakesquare.vozk", gSettings.player);
        clDataFile::Delete("fakesquare.log", gSettings.player);
    }
    void TearDown() override
    {
        // The hub and the shell hold lambdas that captured this fixture, so they are let go before
        // the fixture is destroyed.
        SetPuzzleHub({});
        shell.reset();
        SetShellServices(nullptr);
        SetSavedGamePlayerSource(nullptr);
    }

    std::unique_ptr<clFakePuzzle> Start(u32 number)
    {
        auto game = std::make_unique<clFakePuzzle>();
        EXPECT_TRUE(game->Initialize());
        // Empties the log so that the counts of played games in the tests start from 0.
        game->statistics->ResetLog();
        // Set after Initialize and right before StartDeal, because Deal reads the number from
        // gSettings.
        gSettings.gameNumber = number;
        game->StartDeal();
        return game;
    }

    std::shared_ptr<tilvora::test::FakeShell> shell;
    std::vector<std::string> endTitles;
    u32 seed = 1234;
};

TEST_F(clPuzzleTest, NextAndPreviousStepThroughTheDealNumbers)
{
    auto game = Start(5);
    // The ends of the range are the point here: next from 2147483647 goes to 1, a number beyond it
    // such as 0x80000005 also goes to 1, and previous from 1 wraps to 2147483646.
    const struct {
        u32 from;
        bool next;
        u32 to;
    } cases[] = { { 5, false, 4 }, { 4, true, 5 }, { 2147483647, true, 1 }, { 0x80000005, true, 1 },
        { 1, false, 2147483646 } };
    for (const auto& c : cases) {
        gSettings.gameNumber = c.from;
        if (c.next)
            game->Next();
        else
            game->Previous();
        EXPECT_EQ(gSettings.gameNumber, c.to) << c.from;
        // Shows that the new number was really dealt and not merely stored in the settings.
        EXPECT_EQ(game->board.number, c.to);
    }
}

TEST_F(clPuzzleTest, ANewDealAbandonsOnlyAGameInProgress)
{
    auto game = Start(7);
    game->New();
    EXPECT_EQ(game->statistics->History(clStatistics::kAll).played, 0u) << "no steps: nothing recorded";
    // One pair is enough to put the game in progress, so the following New counts it as played and
    // lost.
    game->Play(46, 47);
    const u32 before = gSettings.gameNumber;
    game->New();
    EXPECT_EQ(game->statistics->History(clStatistics::kAll).played, 1u);
    EXPECT_EQ(game->statistics->History(clStatistics::kAll).last.result, u32(clResult::kLoss));
    EXPECT_NE(gSettings.gameNumber, before);
    EXPECT_EQ(game->moves->count, 0u);
}

TEST_F(clPuzzleTest, UndoRunsWithoutAnimationWhenUndoAnimationIsOff)
{
    auto game = Start(11);
    game->Play(46, 47);
    gSettings.undoAnimation = false;
    game->Undo();
    EXPECT_FALSE(game->animationDuringUndo);
    EXPECT_TRUE(gSettings.animation) << "the player's setting is left alone";
    EXPECT_FALSE(IsAnimationDisabled()) << "animations come back after the call";
    // Back to the full 48 after the undo; the redo then takes the same pair off again, which
    // leaves 46.
    EXPECT_EQ(game->board.TilesLeft(), 48u);
    game->Redo();
    EXPECT_EQ(game->board.TilesLeft(), 46u);
    // SetUp does not reset this switch, so it is put back here for the tests that follow.
    gSettings.undoAnimation = true;
}

TEST_F(clPuzzleTest, TheAutosaveResumesOnlyWhenItsStepsVerify)
{
    {
        // The inner block destroys the first game after Terminate has written its autosave, before
        // another game opens that file.
        auto game = Start(13);
        game->Play(46, 47);
        game->Play(44, 45);
        game->timer->tenths = 321;
        game->Terminate();
    }
    {
        // Built by hand and not through Start, whose StartDeal would replace the resumed game with
        // a new deal.
        auto game = std::make_unique<clFakePuzzle>();
        ASSERT_TRUE(game->Initialize());
        EXPECT_TRUE(game->started);
        // Two pairs were played, so 48 - 4 = 44 tiles show that the saved steps were replayed and
        // not just the deal.
        EXPECT_EQ(game->board.TilesLeft(), 44u);
        EXPECT_EQ(game->timer->tenths, 321);
        game->Terminate();
    }
    clMoveList damaged;
    damaged.PushPair(200, 201);
    // Written after the second game has terminated, so that game's own autosave cannot replace the
    // damaged one.
    ASSERT_TRUE(SaveRecord("fakesquare.vozk", "Fake Square", 13, damaged));
    auto game = std::make_unique<clFakePuzzle>();
    ASSERT_TRUE(game->Initialize());
    EXPECT_FALSE(game->started) << "a file that does not verify is dealt afresh";
    EXPECT_EQ(game->moves->count, 0u);
    EXPECT_EQ(game->board.TilesLeft(), 48u);
}

// A game kept at a stuck position opens with its board on the screen first, then the stuck
// sheet over it; its clock, saved past what the pane can show, is held at the pane's limit.
TEST_F(clPuzzleTest, AGameKeptAtAStuckPositionShowsItsBoardBeforeTheSheet)
{
    {
        auto game = Start(13);
        game->Play(46, 47);
        game->Play(44, 45);
        game->Terminate();
    }
    clMoveList steps;
    {
        clSavedGame record;
        // The record loads its steps into a list owned by the test, which must therefore outlive
        // the record; the list is used again below to rewrite the file.
        record.moves = &steps;
        ASSERT_TRUE(record.Load("fakesquare.vozk"));
    }
    // Keeps the real steps but changes the time to 2147483648, one more than the largest signed
    // 32-bit value, so the clock has to be limited on loading.
    ASSERT_TRUE(
        WriteSavedGame("fakesquare.vozk", { .name = "Fake Square", .number = 13, .time = 1u << 31 }, steps));
    auto game = std::make_unique<clFakePuzzle>();
    // Must be set before Initialize: the resumed game has 48 - 4 = 44 tiles left and so counts as
    // stuck as soon as its status is updated.
    game->stuckWhenLeft = 44;
    bool shown = false;
    std::vector<bool> sheetOverBoard;
    i32 clockAtSheet = 0;
    clPuzzleHub hub = PuzzleHub();
    hub.attachDisplay = [&shown] { shown = true; };
    shell->stuckSheet = [&](bool, const char*) {
        // Notes whether the display was attached before the sheet came up. Comparing the whole
        // vector with one true also proves that the sheet opened exactly once.
        sheetOverBoard.push_back(shown);
        clockAtSheet = game->timer->tenths;
        return clPuzzleHub::kResign;
    };
    SetPuzzleHub(hub);
    ASSERT_TRUE(game->Initialize());
    EXPECT_EQ(sheetOverBoard, (std::vector<bool> { true }));
    EXPECT_EQ(clockAtSheet, kClockLimit);
    EXPECT_EQ(endTitles, (std::vector<std::string> { "Loss" })) << "Resign records the loss with its dialog";
}

TEST_F(clPuzzleTest, AFileOfAnotherGameLaunchesThatGame)
{
    std::string launched;
    clPuzzleHub hub = PuzzleHub();
    shell->requestLaunch = [&launched](const char* other, const char*) { launched = other; };
    SetPuzzleHub(hub);
    auto game = Start(3);
    ASSERT_TRUE(SaveRecord("other.vozk", "Great Wall", 3, clMoveList()));
    // False means that this game did not take the file, even though the launch of the other game
    // was requested.
    EXPECT_FALSE(game->LoadGame("other.vozk"));
    EXPECT_EQ(launched, "Great Wall");
}

// A refused file of the same puzzle, opened by Game > Open… or handed over, leaves the game in
// progress as it was, board included, and says why.
TEST_F(clPuzzleTest, ARefusedFileOfTheSamePuzzleKeepsTheGameInProgress)
{
    std::vector<std::string> messages;
    std::string chosen;
    clPuzzleHub hub = PuzzleHub();
    shell->showMessage = [&messages](const char* text) { messages.push_back(text); };
    shell->chooseOpenFile = [&chosen](char* path, u32 size) {
        std::snprintf(path, size, "%s", chosen.c_str());
        return true;
    };
    SetPuzzleHub(hub);
    clMoveList damaged;
    damaged.PushPair(200, 201);
    clMoveList taken;
    taken.PushPair(46, 47);
    // The same pair twice: the first step is legal and the second names tiles that are already
    // gone, so the ids alone do not give the error away.
    taken.PushPair(46, 47);
    ASSERT_TRUE(SaveRecord("damaged.vozk", "Fake Square", 13, damaged));
    ASSERT_TRUE(SaveRecord("twice.vozk", "Fake Square", 13, taken));
    ASSERT_TRUE(SaveRecord("nameless.vozk", "", 13, clMoveList()));
    char empty[1024];
    clDataFile::ResolvePath(empty, sizeof empty, "empty.vozk", gSettings.player);
    // Opening for writing and closing at once leaves a file of zero bytes. The C library needs the
    // full path, hence ResolvePath before it.
    std::fclose(std::fopen(empty, "w"));
    const struct {
        const char* file;
        const char* said;
    } cases[] = {
        { "damaged.vozk", kSavedGameRefusedText },
        { "twice.vozk", kSavedGameRefusedText },
        { "nameless.vozk", kSavedGameUnreadableText },
        { "empty.vozk", kSavedGameUnreadableText },
    };
    for (const bool handedOver : { false, true }) {
        for (const auto& c : cases) {
            auto game = Start(13);
            game->Play(46, 47);
            game->Play(44, 45);
            messages.clear();
            // The file chooser reads this string by reference when Open runs, so it has to be set
            // beforehand.
            chosen = c.file;
            if (handedOver)
                game->OpenFile(c.file);
            else
                game->Open();
            EXPECT_EQ(gSettings.gameNumber, 13u) << c.file;
            EXPECT_EQ(game->moves->count, 2u) << c.file;
            EXPECT_EQ(game->board.TilesLeft(), 44u) << c.file;
            EXPECT_EQ(messages, std::vector<std::string> { c.said }) << c.file;
        }
    }
}

// A save that cannot be written is said and the game stays; leaving with an autosave that cannot
// be written says so once.
TEST_F(clPuzzleTest, ASaveThatCannotBeWrittenIsSaidAndTheGameStays)
{
    std::vector<std::string> messages;
    u32 questions = 0;
    std::string chosen;
    clPuzzleHub hub = PuzzleHub();
    shell->showMessage = [&messages](const char* text) { messages.push_back(text); };
    // The comma expression counts the question and then answers yes, so an unexpected question
    // shows up in the count without halting the save.
    shell->ask = [&questions](const char*) { return ++questions, true; };
    shell->chooseSaveFile = [&chosen](const char*, char* path, u32 size) {
        std::snprintf(path, size, "%s", chosen.c_str());
        return true;
    };
    SetPuzzleHub(hub);
    auto game = Start(13);
    game->Play(46, 47);
    ASSERT_TRUE(SaveRecord("existing.vozk", "Fake Square", 2, clMoveList()));
    char folder[1024];
    clDataFile::ResolvePath(folder, sizeof folder, "", gSettings.player);
    // A null text stands for a save that succeeds without a message, as when an existing file is
    // replaced.
    const struct {
        std::string path;
        const char* said;
    } cases[] = {
        { std::string(folder) + "/no/such/folder/x.vozk", "The game could not be saved: the system said \u201CNo such file or directory\u201D." },
        // The player's folder holds files: the system refuses to replace it.
        { folder, "The game could not be saved: the system said \u201CDirectory not empty\u201D." },
        { "existing.vozk", nullptr },
    };
    for (const auto& c : cases) {
        messages.clear();
        chosen = c.path;
        game->Save();
        EXPECT_EQ(messages, c.said ? std::vector<std::string> { c.said } : std::vector<std::string> {}) << c.path;
        EXPECT_EQ(game->moves->count, 1u) << c.path;
    }
    EXPECT_EQ(questions, 0u) << "the panel asks before a file is replaced";

    char autosave[1024];
    clDataFile::ResolvePath(autosave, sizeof autosave, "fakesquare.vozk", gSettings.player);
    // A directory at the autosave's path makes the write fail. The assertion also makes sure no
    // file was there already, since mkdir refuses an existing name.
    ASSERT_EQ(::mkdir(autosave, 0700), 0);
    messages.clear();
    game->Terminate();
    EXPECT_EQ(messages, std::vector<std::string> { "The game in progress could not be saved for next time: the system said \u201CIs a directory\u201D." });
    ::rmdir(autosave);
}

// A won game opened again records nothing and shows its end, the clock stopped.
TEST_F(clPuzzleTest, AWonGameOpenedAgainShowsItsEndAndRecordsNothing)
{
    clMoveList steps;
    {
        // Builds the full solution of deal 13 and has the board verify it before it is saved, so a
        // failure later on is not due to a bad list.
        auto played = Start(13);
        for (u32 p = 24; p-- > 0;)
            steps.PushPair(2 * p, 2 * p + 1);
        ASSERT_TRUE(played->board.Verify(13, steps));
    }
    ASSERT_TRUE(SaveRecord("won.vozk", "Fake Square", 13, steps));
    auto game = Start(13);
    // A clock at 0 keeps a cleared board out of the records too, so the game in progress is given
    // five seconds first.
    game->timer->tenths = 50;
    // The second round opens the file over a game that is already finished, which must end in the
    // same state as the first.
    for (int round = 0; round < 2; ++round) {
        game->OpenFile("won.vozk");
        EXPECT_TRUE(endTitles.empty());
        EXPECT_EQ(game->statistics->History(clStatistics::kAll).played, 0u);
        EXPECT_TRUE(game->board.IsEmpty());
        EXPECT_TRUE(game->finished);
        EXPECT_FALSE(game->started);
        EXPECT_FALSE(game->timer->running);
        EXPECT_EQ(game->moves->count, 0u);
    }
}

TEST_F(clPuzzleTest, ACleanedBoardIsRecordedOnlyWithTimeOnTheClock)
{
    auto game = Start(17);
    game->timer->tenths = 0;
    game->PlayToTheEnd();
    EXPECT_TRUE(endTitles.empty()) << "a clock at 0 records nothing";
    EXPECT_EQ(game->statistics->History(clStatistics::kAll).played, 0u);

    // Set again so that the second half plays deal 17 whatever number the first half left behind.
    gSettings.gameNumber = 17;
    game->StartDeal();
    game->timer->tenths = 50;
    // Shuffling the board directly adds nothing to the list, so a marker is pushed with each
    // shuffle to keep the list a true record of the game.
    game->board.Shuffle();
    game->moves->PushMarker();
    // 24 pairs fit well within 100 rounds; the limit ends the loop even if shuffling keeps giving
    // no pair.
    for (u32 k = 0; k < 100 && !game->board.IsEmpty(); ++k) {
        if (game->board.matchCount == 0) {
            game->board.Shuffle();
            game->moves->PushMarker();
            continue;
        }
        // After a shuffle the generation order no longer clears the board, so the first pair the
        // board itself lists is played.
        game->Play(game->board.matches[0].first, game->board.matches[0].second);
    }
    ASSERT_EQ(endTitles.size(), 1u);
    EXPECT_EQ(endTitles[0], "Complete");
    EXPECT_EQ(game->statistics->History(clStatistics::kAll).last.result, u32(clResult::kComplete));
    EXPECT_EQ(gSettings.gameNumber, 18u) << "closing the dialog moves on to the next deal";
}

TEST_F(clPuzzleTest, RestartKeepsTheClockOnlyInClimbMode)
{
    // The same 400 tenths go through Restart twice: outside climb mode they drop to 0, in climb
    // mode they stay.
    auto game = Start(19);
    game->Play(46, 47);
    game->timer->tenths = 400;
    game->Restart();
    EXPECT_EQ(game->timer->tenths, 0);
    EXPECT_TRUE(game->started);
    gSettings.climbMode = true;
    game->timer->tenths = 400;
    game->Restart();
    EXPECT_EQ(game->timer->tenths, 400);
    gSettings.climbMode = false;
}

TEST_F(clPuzzleTest, TheStuckSheetsChoicesRunTheGamesOwnCommands)
{
    struct Case {
        clPuzzleHub::Choice choice;
        bool climb;
        u32 allowShuffle;
        bool fromHere;
        const char* note;
        bool offered;
        u32 tilesAfter;
        bool recorded;
    };
    // When shuffling is barred the note gives the reason: climb mode bars it even with
    // allowShuffle at 1, and fromHere picks "from this position" over "in this game". Undo and
    // Restart return to 48 tiles, a sheet that was handled leaves 46, and Resign leaves 46 with a
    // loss recorded.
    const Case cases[] = {
        { clPuzzleHub::kUndo, false, 1, false, "", true, 48, false },
        { clPuzzleHub::kRestart, false, 0, true, "Note: Shuffling is not permitted from this position.",
            false, 48, false },
        { clPuzzleHub::kHandled, false, 0, false, "Note: Shuffling is not permitted in this game.", false, 46,
            false },
        { clPuzzleHub::kHandled, true, 1, false, "Please note: Shuffling is not permitted in climb mode.",
            false, 46, false },
        { clPuzzleHub::kResign, false, 1, false, "", true, 46, true },
    };
    for (const Case& c : cases) {
        std::string note;
        bool offered = false;
        clPuzzleHub hub = PuzzleHub();
        shell->stuckSheet = [&](bool allowShuffle, const char* text) {
            offered = allowShuffle;
            note = text;
            return c.choice;
        };
        SetPuzzleHub(hub);
        endTitles.clear();
        auto game = Start(23);
        game->Play(46, 47);
        // Switched on after the deal and off again right after the sheet, so climb mode affects
        // nothing but ShowStuck.
        gSettings.climbMode = c.climb;
        game->timer->tenths = 10;
        game->ShowStuck(c.allowShuffle, c.fromHere);
        gSettings.climbMode = false;
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(offered, c.offered) << c.note;
        EXPECT_EQ(game->board.TilesLeft(), c.tilesAfter) << c.choice;
        EXPECT_EQ(game->finished, c.recorded) << c.choice;
        EXPECT_EQ(endTitles.size(), c.recorded ? 1u : 0u) << c.choice;
        if (c.recorded) {
            EXPECT_EQ(endTitles[0], "Loss");
        }
    }
}

TEST_F(clPuzzleTest, SnapshotAndPauseShowInTheMenus)
{
    clPuzzleHub::MenuState menus {};
    std::string status;
    clPuzzleHub hub = PuzzleHub();
    hub.updateMenus = [&menus](const clPuzzleHub::MenuState& state) { menus = state; };
    shell->setStatusText = [&status](const char* text) { status = text; };
    SetPuzzleHub(hub);
    auto game = Start(29);
    game->Play(46, 47);
    EXPECT_TRUE(menus.undo);
    EXPECT_FALSE(menus.undoSnap);
    game->Snapshot();
    EXPECT_TRUE(menus.undoSnap);
    game->Play(44, 45);
    game->Play(42, 43);
    // Goes back past both later pairs to the snapshot taken after the first one: 48 - 2 = 46 tiles
    // and one step in the list.
    game->UndoSnap();
    EXPECT_EQ(game->board.TilesLeft(), 46u);
    EXPECT_EQ(game->moves->count, 1u);

    game->Pause();
    EXPECT_TRUE(game->IsPaused());
    EXPECT_FALSE(menus.undo) << "no undo while paused";
    EXPECT_TRUE(menus.paused);
    EXPECT_EQ(status, "Game PAUSED - Press <ESC> to resume.");
    EXPECT_FALSE(game->timer->running);
    // The same command resumes the game, which clears the status text and starts the clock again.
    game->Pause();
    EXPECT_TRUE(status.empty());
    EXPECT_TRUE(game->timer->running);
}

} // namespace
