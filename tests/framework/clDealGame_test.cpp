// The deal session every family shares, on a family that writes down what it is asked to do: the
// resign and restart questions, the deal numbers, the autosave, the one reader of saved games, the
// end dialog's and the stuck sheet's answers, the change of player and the end checks held until
// the board is shown.
#include "framework/clDealGame.h"

#include "framework/clDealNumber.h"
#include "framework/clResult.h"
#include "framework/clSavedGame.h"
#include "framework/clTimer.h"
#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Tests the deal session in clDealGame through clLoggingDeal, a subclass whose hooks append to
// said, so that a test can compare the exact order of steps. What the session asks of the shell
// goes through LoggingShell to the newest living fake and ends in the same object's logs. The
// fake's public fields set what its hooks answer. Saved games are real files in the player's
// folder, so the fixture sets the shell, the folder and the player source before a test, and
// deletes both autosaves.
const char* const kPlayer = "Dealer";
const char* const kKey = "DealGame";

class clLoggingDeal;

// The fake games alive, the newest last: the shell below hands its services to the newest.
std::vector<clLoggingDeal*>& LiveDeals()
{
    static std::vector<clLoggingDeal*> deals;
    return deals;
}

// A family whose every hook, and every service it asks of the shell, writes down its call.
class clLoggingDeal : public clDealGame {
    friend class LoggingShell;

public:
    clDealSettings settings;
    clTimer timer;
    bool history = true;
    // True at the start, so a new fake counts as a game to be left. AbandonDeal clears it.
    bool underWay = true;
    bool over = false;
    bool answer = false;
    bool writes = true;
    bool replays = true;
    bool chooses = false;
    u32 chosen = 0;
    std::string openPath;
    clGameChoices::Choice endChoice = clGameChoices::kClosed;
    clGameChoices::Choice stuckChoice = clGameChoices::kResign;
    u32 endNumber = 0;
    std::vector<std::string> asked;
    std::vector<std::string> said;
    u32 moveCount = 0;
    u32 takenNumber = 0;
    // Climb levels that have a result. The fake starts at number 5, so 4 leaves its level open and
    // 5 closes it.
    u32 climbPlayed = 0;
    // Kept apart from said, so that a test can check what was recorded without fixing its place
    // among the other steps.
    std::vector<std::string> recorded;

    void Resume(bool on) { resumingSaved = on; }

    // Registers itself last, which sends the shell's services to this fake until it is destroyed
    // or a newer one is made.
    clLoggingDeal()
    {
        settings.player = kPlayer;
        settings.number = 5;
        LiveDeals().push_back(this);
    }
    // Takes out its own pointer wherever it stands; the newest fake left then gets the services
    // again.
    ~clLoggingDeal() override { std::erase(LiveDeals(), this); }

    using clDealGame::EndDeal;
    using clDealGame::FinishLoss;
    using clDealGame::HoldEndChecks;
    using clDealGame::LeaveForList;
    using clDealGame::ReadSavedGame;
    using clDealGame::ResumeOrDeal;
    using clDealGame::RunDealChoice;
    using clDealGame::RunEndDialog;
    using clDealGame::SaveAutosave;
    using clDealGame::ShowBoardAndCheck;

    void Undo() override { said.push_back("undo"); }
    void Shuffle() override { said.push_back("shuffle"); }
    // Asks the end check once; whether it waited.
    bool Check()
    {
        // Asking is what makes a held check wait: the base class remembers that an end was found
        // and calls CheckDealEnd later, which lands here again. When nothing is held, the line
        // tells whether this game was the current one at that moment.
        const bool held = EndCheckHeld();
        if (!held)
            said.push_back(gCurrentGame == this ? "check on the current game" : "check");
        return held;
    }

protected:
    clDealSettings DealSettings() const override { return settings; }
    const char* GameKey() const override { return kKey; }
    const char* GameName() const override { return kKey; }
    bool HasHistory() const override { return history; }
    bool HasMoves() const override { return moveCount > 0; }
    bool IsUnderWay() const override { return underWay; }
    bool IsDealOver() const override { return over; }
    clTimer* DealClock() const override { return const_cast<clTimer*>(&timer); }
    void AbandonDeal() override
    {
        said.push_back("abandon");
        underWay = false;
    }
    void ForgetDeal() override { said.push_back("forget"); }
    void DealChosen(u32 number) override
    {
        said.push_back("deal " + std::to_string(number));
        // The session reads the number back through DealSettings, so a deal moves the place Next
        // and Previous count from.
        settings.number = number;
    }
    void DealAgain() override
    {
        said.push_back("again");
        // Without this reset, a restart that keeps an open climb level's time would look the same
        // as one that never touched the clock.
        timer.tenths = 0;
    }
    u32 DrawDeal() override
    {
        said.push_back("draw");
        return 9;
    }
    void StartClimb() override { said.push_back("climb"); }
    void ShowResumed() override { said.push_back("resume"); }
    bool WriteGame(const char* path) const override
    {
        const_cast<clLoggingDeal*>(this)->said.push_back(std::string("write ") + path);
        // A write that fails leaves the system's cause behind, as a full disk does.
        if (!writes)
            errno = ENOSPC;
        return writes;
    }
    void StoreDealNumber(u32 number) override { said.push_back("store " + std::to_string(number)); }
    void CheckDealEnd() override { Check(); }
    const char* WonResult(clResult* result) override
    {
        result->SetVictory(settings.number, 10, timer.tenths, false);
        return "Victory";
    }
    // A resignation is set as incomplete, any other lost deal as a loss. RecordResult writes
    // "Loss" for both.
    void LostResult(clResult* result, bool resigned) override
    {
        if (resigned)
            result->SetIncomplete(settings.number, 4, timer.tenths, 0, false);
        else
            result->SetLoss(settings.number, 4, timer.tenths, false);
    }
    void RecordResult(clResult& result) override
    {
        recorded.push_back(result.result == clResult::kWin ? "Victory" : "Loss");
    }
    u32 ClimbLevelsPlayed() const override { return climbPlayed; }
    void AfterDealEnd() override { said.push_back("ended"); }
    void SetStuck(bool stuck) override { said.push_back(stuck ? "stuck" : "goes on"); }
    // Logs the same word as DrawDeal. In the stuck test it comes between "stuck" and the sheet,
    // which tells the two apart.
    void DrawBoard() override { said.push_back("draw"); }
    // The first argument says whether a shuffle is offered, and only that reaches the log. The
    // choice is returned as set even when it was not offered, so the session has to check it.
    clGameChoices::Choice ShowStuckSheet(bool shuffle, bool) override
    {
        said.push_back(std::string("sheet") + (shuffle ? " with shuffle" : ""));
        return stuckChoice;
    }
    clGameSizes SavedGameSizes() const override { return clGameSizes(); }
    // Only reports replays; it leaves the moves alone, so the count TakeSaved stores is the one
    // the reader passes on from the file.
    bool ReplaySaved(const clSavedGame& record, clMoveList&, std::unique_ptr<clMoveList>&) override
    {
        said.push_back("replay " + std::to_string(record.number));
        return replays;
    }
    void RestorePosition() override { said.push_back("restore"); }
    void TakeSaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList>) override
    {
        said.push_back("take");
        takenNumber = record.number;
        moveCount = steps.count;
    }
    void SwitchPlayerSettings(const char* player) override { said.push_back(std::string("player ") + player); }
    // Questions go to asked, so the step lists in said stay the same whether or not one was put.
    bool AskPlayer(const char* question)
    {
        asked.push_back(question);
        return answer;
    }
    bool ChooseDealNumber(u32* number)
    {
        if (chooses)
            *number = chosen;
        return chooses;
    }
    bool ChooseFileToOpen(char* path, u32 size)
    {
        std::snprintf(path, size, "%s", openPath.c_str());
        return !openPath.empty();
    }
    void Say(const char* text) { said.push_back(text); }
    void RequestLaunch(const char* name, const char* path)
    {
        said.push_back(std::string("launch ") + name + " " + path);
    }
    void CloseForList() { said.push_back("close"); }
    clReportSubject ReportSubject() override { return {}; }
    clGameChoices::Choice ShowEndDialog(const char* title, u32* number) override
    {
        said.push_back(std::string("dialog ") + title);
        *number = endNumber;
        return endChoice;
    }
};

// The shell of these tests: each service goes to the newest fake game.
class LoggingShell : public clShellServices {
public:
    bool Ask(const char* question) override { return Deal().AskPlayer(question); }
    bool ChooseDeal(u32* number) override { return Deal().ChooseDealNumber(number); }
    bool ChooseOpenFile(char* path, u32 size) override { return Deal().ChooseFileToOpen(path, size); }
    void ShowMessage(const char* text) override { Deal().Say(text); }
    void RequestLaunch(const char* name, const char* path) override { Deal().RequestLaunch(name, path); }
    void CloseGameWindow() override { Deal().CloseForList(); }

private:
    // The list must not be empty. The fixture's own game keeps it filled during a test, and a fake
    // made in a loop takes over for that pass.
    static clLoggingDeal& Deal() { return *LiveDeals().back(); }
};

class clDealGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetShellServices(std::make_shared<LoggingShell>());
        SetDataFolder("Tilvora");
        clDataFile::CreateFolders(kPlayer);
        // WriteSavedGame is given no player name in these tests, so this source supplies it.
        SetSavedGamePlayerSource([]() -> const char* { return kPlayer; });
        for (bool climb : { false, true })
            clDataFile::Delete(AutosaveFileName(kKey, climb).c_str(), kPlayer);
    }
    // The shell and the player source outlast a single test unless they are reset; both are
    // dropped here, while the fixture's game still exists.
    void TearDown() override
    {
        SetSavedGamePlayerSource(nullptr);
        SetShellServices(nullptr);
    }

    static bool AutosaveExists(bool climb)
    {
        return clDataFile::Exists(AutosaveFileName(kKey, climb).c_str(), kPlayer);
    }
    // A saved game of the named game in the player's folder.
    static void PutSavedGame(const char* file, const char* name, u32 number, u32 time, u32 steps = 2)
    {
        // Each pair is one step: the default 2 gives (0, 1) and (2, 3), and the reader test
        // expects a count of 2.
        clMoveList moves;
        for (u32 n = 0; n < steps; ++n)
            moves.PushPair(2 * n, 2 * n + 1);
        ASSERT_TRUE(WriteSavedGame(file, { .name = name, .number = number, .time = time }, moves));
    }
    static void PutJunk(const char* file)
    {
        char path[1024];
        ASSERT_TRUE(clDataFile::ResolvePath(path, sizeof path, file, kPlayer));
        std::FILE* out = std::fopen(path, "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("x", out);
        std::fclose(out);
    }

    clLoggingDeal game;
};

using Said = std::vector<std::string>;

TEST_F(clDealGameTest, AGameInProgressIsLeftOnlyAsThePromptAllows)
{
    struct Case {
        bool underWay, prompt, answer;
        Said said;
        size_t questions;
    };
    // Not under way: no question even with the prompt on. Under way with the prompt on and the
    // answer No: nothing runs at all, neither the abandoning nor the draw.
    const Case cases[] = {
        { false, true, false, { "draw", "deal 9" }, 0 },
        { true, false, false, { "abandon", "draw", "deal 9" }, 0 },
        { true, true, false, {}, 1 },
        { true, true, true, { "abandon", "draw", "deal 9" }, 1 },
    };
    for (const Case& c : cases) {
        game.underWay = c.underWay;
        game.settings.prompt = c.prompt;
        game.answer = c.answer;
        game.said.clear();
        game.asked.clear();
        game.New();
        EXPECT_EQ(game.said, c.said) << "the number is drawn only once the game is left: " << c.underWay
                                     << c.prompt << c.answer;
        EXPECT_EQ(game.asked.size(), c.questions);
    }
}

TEST_F(clDealGameTest, TheLastDealNumberIsARealDeal)
{
    // 2147483647 seeds the generator with its fixed point: no command reaches it.
    static_assert(!IsDealNumber(2147483647u) && IsDealNumber(2147483646u) && !IsDealNumber(0));
    // The real deals form a ring from 1 to 2147483646: a step past either end comes out at the
    // other. Starting from 2147483647 itself, both directions lead back into the ring.
    static_assert(NextDealNumber(2147483646u) == 1 && NextDealNumber(2147483647u) == 1);
    static_assert(PreviousDealNumber(1) == 2147483646u && PreviousDealNumber(2147483647u) == 2147483646u);
    game.underWay = false;
    struct Case {
        u32 number;
        Said next, previous;
    };
    const Case cases[] = {
        { 2147483646, { "deal 1" }, { "deal 2147483645" } },
        { 1, { "deal 2" }, { "deal 2147483646" } },
        { 2147483647, { "deal 1" }, { "deal 2147483646" } },
    };
    for (const Case& c : cases) {
        game.settings.number = c.number;
        game.said.clear();
        game.Next();
        EXPECT_EQ(game.said, c.next) << c.number;
        // Next has stored its own deal as the current number, so the start is set again before
        // Previous.
        game.settings.number = c.number;
        game.said.clear();
        game.Previous();
        EXPECT_EQ(game.said, c.previous) << c.number;
    }
    game.chooses = true;
    for (u32 typed : { 2147483647u, 0u }) {
        game.chosen = typed;
        game.said.clear();
        game.Select();
        EXPECT_TRUE(game.said.empty()) << typed << " is no deal";
    }
    game.chosen = 2147483646;
    game.Select();
    EXPECT_EQ(game.said, (Said { "deal 2147483646" }));
}

TEST_F(clDealGameTest, NextInClimbModeCountsTheLevelAsStarted)
{
    game.underWay = false;
    game.settings.number = 2;
    game.Next();
    EXPECT_FALSE(game.started);
    // In a plain game the step left started false; climb mode sets it, so a level reached this way
    // already counts as begun.
    game.settings.climbMode = true;
    game.Next();
    EXPECT_TRUE(game.started);
}

TEST_F(clDealGameTest, RestartAsksDropsTheAutosaveAndKeepsOnlyAnOpenClimbLevelsTime)
{
    game.settings.confirm = true;
    PutJunk(AutosaveFileName(kKey, false).c_str());
    game.Restart();
    EXPECT_EQ(game.asked.size(), 1u);
    EXPECT_TRUE(AutosaveExists(false)) << "answered No: nothing changes";
    EXPECT_FALSE(game.started);

    game.answer = true;
    game.timer.tenths = 420;
    game.Restart();
    EXPECT_FALSE(AutosaveExists(false));
    EXPECT_TRUE(game.started);
    EXPECT_EQ(game.timer.tenths, 0);

    // A finished game restarts without the question; a climb level keeps its time while it has
    // no result, and one that has its result is left for the next, whose clock starts at 0.
    game.settings.climbMode = true;
    // confirm is still on, so it is the finished deal that removes the question.
    game.over = true;
    // The deal number is 5. With 4 levels played, level 5 is open, so the 420 tenths must outlast
    // the reset in DealAgain; with 5 played it has its result and the clock reads 0.
    for (const u32 played : { 4u, 5u }) {
        game.climbPlayed = played;
        game.asked.clear();
        game.timer.tenths = 420;
        game.Restart();
        EXPECT_TRUE(game.asked.empty());
        EXPECT_EQ(game.timer.tenths, played == game.settings.number ? 0 : 420) << played << " levels played";
    }
}

TEST_F(clDealGameTest, TheAutosaveIsWrittenWhenSavingIsOnAndAFailureIsTold)
{
    game.SaveAutosave();
    EXPECT_TRUE(game.said.empty()) << "Game Saving off: nothing written";

    game.settings.climbMode = true;
    game.SaveAutosave();
    EXPECT_EQ(game.said, (Said { "write " + AutosaveFileName(kKey, true) })) << "climb mode always saves";

    // WriteGame now fails and leaves ENOSPC in errno, which the message turns into its cause. The
    // session has to pick errno up before another call changes it.
    game.writes = false;
    game.said.clear();
    game.SaveAutosave();
    EXPECT_EQ(game.said,
        (Said { "write " + AutosaveFileName(kKey, true),
            "The game in progress could not be saved for next time: the disk is full." }));
}

TEST_F(clDealGameTest, AStartResumesAnAutosaveThatReadsElseDealsByTheSettings)
{
    struct Case {
        bool autoSave, climb, file, replays;
        u32 number;
        const char* what;
    };
    // An autosave that replays wins over the number in the settings. Otherwise a usable number is
    // dealt again, and with none (0 or 2147483647) a plain game draws one and a climb game starts
    // its climb. The third row has a file, but the replay fails, so deal 5 is dealt again.
    const Case cases[] = {
        { true, false, true, true, 0, "resume" },
        { false, false, true, true, 5, "again" }, // saving off: the file is not read
        { true, false, true, false, 5, "again" }, // refused file
        { true, false, false, true, 0, "deal 9" },
        { true, false, false, true, 2147483647, "deal 9" }, // no deal: a new one
        { false, true, true, true, 0, "resume" }, // climb mode saves always
        { false, true, false, true, 0, "climb" },
        { false, true, false, true, 5, "again" },
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.file)
            PutSavedGame(AutosaveFileName(kKey, c.climb).c_str(), kKey, 7, 10);
        // Made after the fixture's game, so the shell's calls land in this log; a new one for each
        // row also keeps the last row's state out.
        clLoggingDeal fresh;
        fresh.underWay = false;
        fresh.settings.autoSave = c.autoSave;
        fresh.settings.climbMode = c.climb;
        fresh.settings.number = c.number;
        fresh.replays = c.replays;
        fresh.ResumeOrDeal();
        ASSERT_FALSE(fresh.said.empty());
        EXPECT_EQ(fresh.said.back(), c.what) << c.autoSave << c.climb << c.file << c.replays << c.number;
    }
}

TEST_F(clDealGameTest, TheOneReaderChecksTheHeaderClampsTheClockAndReplaysOnce)
{
    // 2^31 is one more than a signed 32-bit clock can hold, so the reader must clamp it before the
    // value reaches tenths.
    PutSavedGame("good.vozk", kKey, 7, 1u << 31);
    PutSavedGame("other.vozk", "Another Game", 7, 10);
    PutSavedGame("zero.vozk", kKey, 0, 10);
    PutSavedGame("last.vozk", kKey, 2147483647, 10);
    PutJunk("junk.vozk");
    struct Case {
        const char* file;
        clLoadFor purpose;
        bool replays, answer, read;
        Said said;
    };
    // The replay comes before the question and before anything is abandoned, so a refused file or
    // a No costs the player nothing: "restore" brings the position back. A deal number of 0 or
    // 2147483647 is refused before any replay. A file of another game is not replayed here but
    // handed to the shell with its name and path.
    const Case cases[] = {
        { "good.vozk", clLoadFor::kResume, true, false, true, { "replay 7", "take" } },
        { "good.vozk", clLoadFor::kOpenOver, true, true, true, { "replay 7", "abandon", "take" } },
        // The player keeps the game in play: its own position comes back.
        { "good.vozk", clLoadFor::kOpenOver, true, false, false, { "replay 7", "restore" } },
        { "good.vozk", clLoadFor::kResume, false, false, false, { "replay 7", "restore", kSavedGameRefusedText } },
        { "zero.vozk", clLoadFor::kResume, true, false, false, { "restore", kSavedGameNoDealText } },
        { "last.vozk", clLoadFor::kResume, true, false, false, { "restore", kSavedGameNoDealText } },
        { "other.vozk", clLoadFor::kOpenOver, true, true, false, { "launch Another Game other.vozk" } },
        // An autosave that does not read says so and names the deal that follows; a file opened says
        // only that it does not read.
        { "junk.vozk", clLoadFor::kResume, true, false, false, { kAutosaveUnreadableText } },
        { "junk.vozk", clLoadFor::kOpenOver, true, false, false, { kSavedGameUnreadableText } },
    };
    for (const Case& c : cases) {
        clLoggingDeal reader;
        reader.settings.prompt = true;
        reader.answer = c.answer;
        reader.replays = c.replays;
        reader.timer.tenths = 33;
        EXPECT_EQ(reader.ReadSavedGame(c.file, c.purpose), c.read) << c.file;
        EXPECT_EQ(reader.said, c.said) << c.file;
        // 33 is the clock before the call: a file that is not taken must leave it alone.
        EXPECT_EQ(reader.timer.tenths, c.read ? kClockLimit : 33) << c.file << ": a clock of 2^31 is clamped";
        if (c.read) {
            EXPECT_EQ(reader.takenNumber, 7u);
            EXPECT_EQ(reader.moveCount, 2u);
        }
    }
}

TEST_F(clDealGameTest, OpenGoesOnWithTheGameOnScreenWhateverThePanelAnswers)
{
    game.Open();
    EXPECT_EQ(game.said, (Said { "resume" })) << "no panel: nothing opened";

    // The file reaches the reader and is refused; the game on screen is then resumed all the same.
    PutJunk("kept.vozk");
    game.said.clear();
    game.openPath = "kept.vozk";
    game.Open();
    EXPECT_EQ(game.said, (Said { kSavedGameUnreadableText, "resume" }));

    game.said.clear();
    game.OpenFile("kept.vozk");
    EXPECT_EQ(game.said, (Said { kSavedGameUnreadableText })) << "a refused file resumes nothing";

    // HasHistory guards these commands before they log a step: even the player's settings are not
    // switched.
    game.history = false;
    game.said.clear();
    game.Open();
    game.OpenFile("kept.vozk");
    game.New();
    game.Restart();
    game.SelectPlayer("Other");
    EXPECT_TRUE(game.said.empty()) << "a game without its history does nothing";
}

TEST_F(clDealGameTest, APlayerSwitchKeepsTheDealOnlyWhenItWasTouched)
{
    struct Case {
        bool started;
        u32 moves;
        bool climb, written;
    };
    // Touched means started or with at least one move. A climb level is written even when neither
    // holds.
    const Case cases[] = {
        { false, 0, false, false },
        { true, 0, false, true },
        { false, 3, false, true },
        { false, 0, true, true },
    };
    for (const Case& c : cases) {
        clLoggingDeal switched;
        switched.settings.autoSave = true;
        switched.settings.climbMode = c.climb;
        switched.started = c.started;
        switched.moveCount = c.moves;
        switched.SelectPlayer("Other");
        ASSERT_GE(switched.said.size(), 3u);
        const bool written = switched.said[0].rfind("write ", 0) == 0;
        EXPECT_EQ(written, c.written) << c.started << c.moves << c.climb;
        const size_t at = written ? 1 : 0;
        // The deal is written before the switch, while the settings in use are still the old
        // player's, and is forgotten only after it.
        EXPECT_EQ(switched.said[at], "player Other");
        EXPECT_EQ(switched.said[at + 1], "forget");
        EXPECT_FALSE(switched.started);
    }
}

TEST_F(clDealGameTest, TheEndDialogsAnswerDealsWithoutTheResignQuestion)
{
    struct Case {
        clGameChoices::Choice choice;
        u32 number;
        Said said;
    };
    // Next goes from 5 to 6 and abandons the deal with no question, though the prompt is on.
    // 2147483647 is turned down before anything is abandoned, so the ended game stays.
    const Case cases[] = {
        { clGameChoices::kNext, 0, { "dialog Victory", "abandon", "deal 6" } },
        { clGameChoices::kPlayNumber, 2147483647, { "dialog Victory" } },
        // No dialog was shown: the game stays as it is.
        { clGameChoices::kHandled, 0, { "dialog Victory" } },
    };
    for (const Case& c : cases) {
        // Still under way (a climb level counts as started): no question all the same.
        clLoggingDeal ended;
        ended.settings.prompt = true;
        ended.endChoice = c.choice;
        ended.endNumber = c.number;
        ended.RunEndDialog("Victory");
        EXPECT_TRUE(ended.asked.empty()) << c.choice;
        EXPECT_EQ(ended.said, c.said) << c.choice;
    }
    clLoggingDeal asks;
    asks.settings.prompt = true;
    asks.New();
    EXPECT_EQ(asks.asked.size(), 1u) << "outside the dialog the question is back";
}

TEST_F(clDealGameTest, AnEndIsRecordedOnceThenItsDialogRuns)
{
    struct Case {
        const char* what;
        bool won, resumed, climb, showDialog;
        i32 tenths;
        u32 moves, climbPlayed;
        std::vector<std::string> recorded;
        bool dialog;
    };
    // A loss without a move is not recorded, except on a climb level that has no result yet: with
    // level 5, 4 played records it and 5 played does not. A win at 0 tenths is not recorded
    // either, nor is one that comes from opening a saved game again.
    const Case cases[] = {
        { "a win", true, false, false, true, 50, 3, 0, { "Victory" }, true },
        { "a won game opened again", true, true, false, true, 50, 3, 0, {}, false },
        { "a win on a clock that never ran", true, false, false, true, 0, 3, 0, {}, false },
        { "a loss", false, false, false, true, 50, 3, 0, { "Loss" }, true },
        { "a resignation", false, false, false, false, 50, 3, 0, { "Loss" }, false },
        { "a deal left without a move", false, false, false, true, 50, 0, 0, {}, false },
        { "a climb level without a result", false, false, true, true, 50, 0, 4, { "Loss" }, true },
        { "a climb level with its result", false, false, true, true, 50, 3, 5, {}, false },
        { "a climb win on a level with its result", true, false, true, true, 50, 3, 5, {}, false },
        { "a climb win on a level without one", true, false, true, true, 50, 3, 4, { "Victory" }, true },
    };
    for (const Case& c : cases) {
        clLoggingDeal ended;
        ended.endChoice = clGameChoices::kHandled;
        ended.underWay = false;
        ended.settings.climbMode = c.climb;
        ended.timer.tenths = c.tenths;
        ended.moveCount = c.moves;
        ended.climbPlayed = c.climbPlayed;
        ended.Resume(c.resumed);
        // A row without a dialog counts as a resignation: showDialog fills both arguments of
        // FinishLoss, inverted in the first.
        if (c.won)
            ended.FinishVictory();
        else
            ended.FinishLoss(!c.showDialog, c.showDialog);
        EXPECT_EQ(ended.recorded, c.recorded) << c.what;
        const bool dialog = std::find(ended.said.begin(), ended.said.end(),
                                std::string("dialog ") + (c.won ? "Victory" : "Loss"))
            != ended.said.end();
        EXPECT_EQ(dialog, c.dialog) << c.what;
        const bool forgotten = std::find(ended.said.begin(), ended.said.end(), "forget") != ended.said.end();
        // Every row ends the deal but one: a win at 0 tenths that was not resumed is turned away
        // before ForgetDeal.
        EXPECT_EQ(forgotten, !(c.won && c.tenths == 0 && !c.resumed)) << c.what << ": the deal is ended";
        EXPECT_FALSE(ended.timer.running) << c.what;
    }
}

TEST_F(clDealGameTest, TheStuckSheetOpensOverTheDrawnBoardAndGoesOnOnlyForAnOfferedChoice)
{
    struct Case {
        const char* what;
        clGameChoices::Choice choice;
        bool shuffle, climb;
        Said said;
    };
    // What giving up deal 5 leaves behind. endChoice is kClosed, so after the dialog the next
    // number, 6, is stored and the window closes for the list.
    const Said resigned = { "forget", "ended", "dialog Loss", "store 6", "close" };
    auto then = [](Said head, const Said& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The choice is checked against the offer: kShuffle without an offer ends like a resignation.
    // In climb mode the offer itself is withdrawn, so the sheet opens without a shuffle although
    // the row passes true.
    const Case cases[] = {
        { "undo", clGameChoices::kUndo, false, false, { "stuck", "draw", "sheet", "goes on", "undo" } },
        { "a shuffle offered", clGameChoices::kShuffle, true, false,
            { "stuck", "draw", "sheet with shuffle", "goes on", "shuffle" } },
        { "a shuffle not offered", clGameChoices::kShuffle, false, false,
            then({ "stuck", "draw", "sheet" }, resigned) },
        { "no shuffle in climb mode", clGameChoices::kShuffle, true, true,
            then({ "stuck", "draw", "sheet" }, resigned) },
        { "resign", clGameChoices::kResign, true, false, then({ "stuck", "draw", "sheet with shuffle" }, resigned) },
    };
    for (const Case& c : cases) {
        clLoggingDeal stuck;
        stuck.underWay = false;
        stuck.moveCount = 2;
        // Level 5 has no result yet, so the climb row records its loss as the plain ones do.
        stuck.climbPlayed = 4;
        stuck.settings.climbMode = c.climb;
        stuck.stuckChoice = c.choice;
        stuck.timer.tenths = 30;
        // The clock has to run beforehand, or a stopped clock after a resignation would prove
        // nothing.
        stuck.timer.Resume();
        stuck.ShowStuck(c.shuffle, true);
        EXPECT_EQ(stuck.said, c.said) << c.what;
        const bool goesOn = c.said.back() == "undo" || c.said.back() == "shuffle";
        EXPECT_EQ(stuck.timer.running, goesOn) << c.what << ": the clock runs again only when the game goes on";
        EXPECT_EQ(stuck.recorded, goesOn ? std::vector<std::string> {} : std::vector<std::string> { "Loss" })
            << c.what;
    }
}

TEST_F(clDealGameTest, AnEndFoundBeforeTheBoardIsShownWaitsForIt)
{
    EXPECT_FALSE(game.Check());
    game.HoldEndChecks();
    EXPECT_TRUE(game.Check()) << "the window is not shown yet";
    game.said.clear();
    // While a game starts, the list is still the current game; the sheets act on the current one.
    clLoggingDeal list;
    // ShowBoardAndCheck makes game the current one while the check runs and then puts the list
    // back. That is why the logged line says "on the current game".
    gCurrentGame = &list;
    game.ShowBoardAndCheck();
    EXPECT_EQ(gCurrentGame, &list);
    // list is destroyed at the end of this test, so the global pointer must not keep it.
    gCurrentGame = nullptr;
    EXPECT_EQ(game.said, (Said { "check on the current game" }));
    game.said.clear();
    game.ShowBoardAndCheck();
    EXPECT_TRUE(game.said.empty()) << "nothing waits any more";

    // Holding alone leaves nothing to do: the check is repeated only when one was turned away in
    // the meantime.
    game.HoldEndChecks();
    game.ShowBoardAndCheck();
    EXPECT_TRUE(game.said.empty()) << "no end found: no check";
}

} // namespace
