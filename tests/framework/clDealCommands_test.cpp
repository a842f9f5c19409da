// The deal session the three families share: the resign and restart questions, the autosave's
// write, read-back and deletion, and what a start deals.
#include "framework/clDealCommands.h"

#include "framework/clSavedGame.h"
#include "framework/clTimer.h"
#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs clDealCommands against services that are lambdas appending to said or asked, so a test can
// compare which steps ran and in what order. Commands() builds the set anew and binds it to the
// fixture's flags, which decide what the services answer. The autosave is a real file in the
// player's folder, and SetUp clears it so that nothing from an earlier test is resumed. The climb
// level rule at the end is a plain function, tested without the fixture.
const char* const kPlayer = "Dealer";

class clDealCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataFolder("Tilvora");
        clDataFile::CreateFolders(kPlayer);
        // Plain and climb games have separate autosaves, so both names have to be cleared.
        for (bool climb : { false, true })
            clDataFile::Delete(AutosaveFileName(kKey, climb).c_str(), kPlayer);
    }

    // Commands whose services write down what they were asked to do.
    clDealCommands Commands()
    {
        // The services capture this, and the command object holds the addresses of timer and
        // started, so it must not outlive the fixture. The flags are read when a service is
        // called: a test may change answer or writes afterwards and the same object follows.
        // chooseOpenFile stays unset, which the Open test uses as the case without a panel.
        clDealCommands commands;
        commands.player = kPlayer;
        commands.key = kKey;
        commands.timer = &timer;
        commands.started = &started;
        commands.inProgress = [this] { return inProgress; };
        commands.ask = [this](const char* question) {
            asked.push_back(question);
            return answer;
        };
        commands.abandon = [this] { said.push_back("abandon"); };
        commands.deal = [this](u32 number) { said.push_back("deal " + std::to_string(number)); };
        // A fresh deal starts its clock at 0. The 420 tenths a climb restart must keep therefore
        // survive this call only if the command puts them back.
        commands.dealAgain = [this] {
            said.push_back("again");
            timer.tenths = 0;
        };
        // 9 comes from nowhere else, so "deal 9" in the log means the number was drawn.
        commands.draw = [this] {
            said.push_back("draw");
            return 9u;
        };
        commands.next = [](u32 number) { return number + 1; };
        commands.resume = [this] { said.push_back("resume"); };
        commands.open = [this](const char* path) {
            said.push_back(std::string("open ") + path);
            return loads;
        };
        commands.write = [this](const char* path) {
            said.push_back(std::string("write ") + path);
            return writes;
        };
        commands.load = [this](const char* path) {
            said.push_back(std::string("load ") + path);
            return loads;
        };
        commands.say = [this](const char* text) { said.push_back(text); };
        return commands;
    }

    static bool AutosaveExists(bool climb)
    {
        return clDataFile::Exists(AutosaveFileName(kKey, climb).c_str(), kPlayer);
    }
    // One byte is enough: the load service is a fake, and what matters is that the file exists. A
    // failed assertion here leaves just this helper, not the test that called it.
    static void PutAutosave(bool climb)
    {
        char path[1024];
        ASSERT_TRUE(clDataFile::ResolvePath(path, sizeof path, AutosaveFileName(kKey, climb).c_str(), kPlayer));
        std::FILE* file = std::fopen(path, "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("x", file);
        std::fclose(file);
    }

    static constexpr const char* kKey = "DealGame";
    clTimer timer;
    bool started = false;
    bool inProgress = true;
    bool answer = false;
    bool writes = true;
    bool loads = true;
    std::vector<std::string> asked;
    std::vector<std::string> said;
};

TEST_F(clDealCommandsTest, AGameInProgressIsLeftOnlyAsThePromptAllows)
{
    struct Case {
        bool inProgress, prompt, answer;
        bool left; // Resign goes on
        std::vector<std::string> said;
        size_t questions;
    };
    // With the prompt off, a game in progress is abandoned without a question; with it on, No must
    // leave the log empty, without even a draw. The first row has no game in progress, so nothing
    // is asked and nothing is abandoned.
    const Case cases[] = {
        { false, true, false, true, { "draw", "deal 9" }, 0 },
        { true, false, false, true, { "abandon", "draw", "deal 9" }, 0 },
        { true, true, false, false, {}, 1 },
        { true, true, true, true, { "abandon", "draw", "deal 9" }, 1 },
    };
    for (const Case& c : cases) {
        inProgress = c.inProgress;
        answer = c.answer;
        said.clear();
        asked.clear();
        clDealCommands commands = Commands();
        commands.prompt = c.prompt;
        commands.New();
        EXPECT_EQ(said, c.said) << "the number is drawn only once the game is left: " << c.inProgress
                                << c.prompt << c.answer;
        EXPECT_EQ(asked.size(), c.questions);
    }
}

TEST_F(clDealCommandsTest, NextInClimbModeCountsTheLevelAsStarted)
{
    inProgress = false;
    clDealCommands commands = Commands();
    // The number stays 2 through the test, as no service here writes it back: both calls of Next
    // deal 3 and Previous deals 1.
    commands.number = 2;
    commands.Next();
    EXPECT_FALSE(started);
    commands.climbMode = true;
    commands.Next();
    EXPECT_TRUE(started);
    commands.Previous();
    EXPECT_EQ(said, (std::vector<std::string> { "deal 3", "deal 3", "deal 1" }));
}

TEST_F(clDealCommandsTest, RestartAsksDropsTheAutosaveAndKeepsOnlyAClimbGamesTime)
{
    clDealCommands commands = Commands();
    commands.confirm = true;
    commands.pauseBeforeRestart = true;
    PutAutosave(false);
    commands.Restart();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(AutosaveExists(false)) << "answered No: nothing changes";
    EXPECT_FALSE(started);

    answer = true;
    timer.tenths = 420;
    commands.Restart();
    EXPECT_FALSE(AutosaveExists(false));
    EXPECT_TRUE(started);
    EXPECT_EQ(timer.tenths, 0);

    // A finished game restarts without the question; a climb game keeps its time.
    commands.climbMode = true;
    asked.clear();
    timer.tenths = 420;
    commands.restartAsks = false;
    commands.Restart();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(timer.tenths, 420);
}

TEST_F(clDealCommandsTest, TheAutosaveIsWrittenWhenSavingIsOnAndAFailureIsTold)
{
    clDealCommands commands = Commands();
    commands.autoSave = false;
    commands.SaveAutosave();
    EXPECT_TRUE(said.empty()) << "Game Saving off: nothing written";

    commands.climbMode = true;
    commands.SaveAutosave();
    ASSERT_EQ(said.size(), 1u) << "climb mode always saves";
    EXPECT_EQ(said[0], "write " + AutosaveFileName(kKey, true));

    // The write is still tried first, and the message follows its failure.
    writes = false;
    said.clear();
    commands.SaveAutosave();
    EXPECT_EQ(said, (std::vector<std::string> { "write " + AutosaveFileName(kKey, true), kAutosaveFailedText }));
}

TEST_F(clDealCommandsTest, AStartResumesAnAutosaveThatReadsElseDealsByTheSettings)
{
    struct Case {
        bool autoSave, climb, file, reads, haveNumber;
        const char* what;
    };
    // A start tries the autosave first, if the mode saves and the file exists. Otherwise it deals
    // again when haveNumber is set; without a number a plain game draws one and a climb game calls
    // the function passed to ResumeOrDeal. In the third row load returns false, so the start falls
    // through to "again".
    const Case cases[] = {
        { true, false, true, true, false, "resume" },
        { false, false, true, true, true, "again" }, // saving off: the file is not read
        { true, false, true, false, true, "again" }, // refused file
        { true, false, false, true, false, "deal 9" },
        { false, true, true, true, false, "resume" }, // climb mode saves always
        { false, true, false, true, false, "climb" },
        { false, true, false, true, true, "again" },
    };
    for (const Case& c : cases) {
        // Called by hand to remove the autosave the previous row may have left.
        SetUp();
        if (c.file)
            PutAutosave(c.climb);
        loads = c.reads;
        clDealCommands commands = Commands();
        commands.autoSave = c.autoSave;
        commands.climbMode = c.climb;
        said.clear();
        commands.ResumeOrDeal(c.haveNumber, [this] { said.push_back("climb"); });
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), c.what) << c.autoSave << c.climb << c.file << c.reads << c.haveNumber;
    }
}

TEST_F(clDealCommandsTest, OpenGoesOnWithTheGameOnScreenWhateverThePanelAnswers)
{
    clDealCommands commands = Commands();
    commands.Open();
    EXPECT_EQ(said, (std::vector<std::string> { "resume" })) << "no panel: nothing opened";

    said.clear();
    commands.chooseOpenFile = [](char* path, u32 size) {
        std::snprintf(path, size, "kept.vozk");
        return true;
    };
    // A refused file still ends in "resume", so the player returns to the game on screen.
    loads = false;
    commands.Open();
    EXPECT_EQ(said, (std::vector<std::string> { "open kept.vozk", "resume" }));

    said.clear();
    commands.OpenFile("handed.vozk");
    EXPECT_EQ(said, (std::vector<std::string> { "open handed.vozk" })) << "a refused file resumes nothing";
    commands.ready = false;
    said.clear();
    commands.Open();
    commands.OpenFile("handed.vozk");
    commands.New();
    commands.Restart();
    EXPECT_TRUE(said.empty()) << "a game without its history does nothing";
}

TEST(clClimbLevel, ALevelIsOpenUntilItHasAResult)
{
    // A level is open while the first number is below the second: 4 against 5 is open, 5 against 5
    // is not.
    EXPECT_TRUE(IsClimbLevelOpen(0, 1));
    EXPECT_TRUE(IsClimbLevelOpen(4, 5));
    EXPECT_FALSE(IsClimbLevelOpen(5, 5));
}

} // namespace
