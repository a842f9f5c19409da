// One game of every family started from the game list of the started shell, held to one
// behaviour by the same table of cases: saved games with edge headers (a clock of 2^31, deal 0,
// deal 2147483647), a change of player with and without a touched deal, and the last deal number.
// Each row checks what is recorded: the deal on screen, the clock, the message, the autosave.
#include "shell/ShellFixture.h"

#include "dialogs/clPromptDialog.h"
#include "framework/clDealGame.h"
#include "framework/clSavedGame.h"
#include "framework/clTimer.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayoutDump.h"
#include "games/matching/clMatch.h"
#include "games/puzzle/clPuzzle.h"
#include "games/solitaire/clSolitaire.h"
#include "library/core/clDataFile.h"

#include <QDir>

#include <sys/stat.h>

#include <functional>
#include <string>

namespace {

// A game of each family and each puzzle kind.
const char* const kFamilies[] = { "Standard", "Four Rivers", "Pelmanism", "Great Wall", "Waterfall",
    "Wall Pairs", "RudUdize Stones", "Crazy Quilt", "Sea Towers", "Slide Gaps", "RudUdize Klondike", "Short Spider",
    "Easy Pyramid" };

class DealLifeCycleTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetLayoutCatalogue(LayoutIndexCatalogue());
        static int players = 0;
        std::snprintf(fPlayer, sizeof fPlayer, "Cycle%d", ++players);
        gSettings.CreatePlayer(fPlayer);
        gSettings.SetPlayer(fPlayer);
        gSettings.LoadPlayer();
        gSettings.autoSave = true;
        gSettings.prompt = false;
        gSettings.climbMode = false;
        gSettings.animation = false;
        gSettings.dealAnimation = false;
        InstallGameFactories();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.ask = [](const char* question, QWidget* parent) { return clPromptDialog::Ask(question, parent); };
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
    static void Leave() { gInterface.CloseGame(false); }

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
    // The saved games of the player's folder.
    static QStringList SavedGames(const char* player)
    {
        char path[1024];
        if (!clDataFile::ResolvePath(path, sizeof path, "x", player))
            return {};
        return QFileInfo(QString::fromUtf8(path)).dir().entryList({ "*.vozk", "*.vozkc" }, QDir::Files);
    }
    char fPlayer[64] = {};
};

TEST_F(DealLifeCycleTest, EveryFamilyReadsEdgeHeadersAlike)
{
    struct Case {
        const char* what;
        u32 number, time;
        bool read;
        i32 clock; // the clock after a file read
    };
    const Case cases[] = {
        { "a clock of 2^31", 7, 1u << 31, true, kClockLimit },
        { "a clock past the pane", 7, 4000000000u, true, kClockLimit },
        { "deal 0", 0, 10, false, 0 },
        { "deal 2147483647", 2147483647, 10, false, 0 },
        { "a number past the deals", 3000000000u, 10, false, 0 },
    };
    for (const char* name : kFamilies) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Start(name));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string file = std::string(fPlayer) + "-edge.vozk";
            ASSERT_TRUE(WriteSavedGame(file.c_str(), { .name = name, .number = c.number, .time = c.time }, clMoveList()));
            const u32 before = gSettings.gameNumber;
            Clock()->tenths = 5;
            gCurrentGame->OpenFile(file.c_str());
            auto* deal = dynamic_cast<clDealGame*>(gCurrentGame);
            ASSERT_NE(deal, nullptr);
            if (c.read) {
                EXPECT_EQ(deal->refusal, nullptr);
                EXPECT_EQ(gSettings.gameNumber, c.number);
                EXPECT_EQ(Clock()->tenths, c.clock);
            } else {
                EXPECT_STREQ(deal->refusal, kSavedGameNoDealText);
                EXPECT_EQ(gSettings.gameNumber, before) << "the game in play stays";
                EXPECT_EQ(Clock()->tenths, 5);
            }
        }
        Leave();
    }
}

TEST_F(DealLifeCycleTest, APlayerSwitchKeepsTheOldDealOnlyWhenItWasTouched)
{
    u32 row = 0;
    for (const char* name : kFamilies) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Start(name));
        auto* deal = dynamic_cast<clDealGame*>(gCurrentGame);
        ASSERT_NE(deal, nullptr);
        const std::string first = fPlayer;
        ++row;
        for (const bool touched : { false, true }) {
            SCOPED_TRACE(touched ? "touched" : "untouched");
            const std::string next = first + (touched ? "t" : "u") + std::to_string(row);
            const std::string left = gSettings.player;
            for (const QString& saved : SavedGames(left.c_str()))
                clDataFile::Delete(saved.toUtf8().constData(), left.c_str());
            deal->started = touched;
            gSettings.CreatePlayer(next.c_str());
            gCurrentGame->SelectPlayer(next.c_str());
            EXPECT_STREQ(gSettings.player, next.c_str());
            EXPECT_EQ(SavedGames(left.c_str()).size(), touched ? 1 : 0) << "the autosave of the player left";
            EXPECT_FALSE(deal->started) << "the new player's deal is fresh";
        }
        gCurrentGame->SelectPlayer(first.c_str());
        Leave();
    }
}

TEST_F(DealLifeCycleTest, NextFromTheLastDealGoesToTheFirst)
{
    for (const char* name : kFamilies) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Start(name));
        gSettings.gameNumber = 2147483646;
        gCurrentGame->Next();
        EXPECT_EQ(gSettings.gameNumber, 1u);
        gCurrentGame->Previous();
        EXPECT_EQ(gSettings.gameNumber, 2147483646u);
        Leave();
    }
}

// The autosave a game resumed is written again at its close only when the game changed since:
// a step, a snapshot, another deal. The clock alone is no change (a game looked at and closed
// keeps the file it had). Each write replaces the file by a new one, which the inode shows.
TEST_F(DealLifeCycleTest, AnAutosaveIsWrittenAgainOnlyWhenTheGameChangedSinceItWasRead)
{
    const std::string file = std::string(fPlayer) + "-kept.vozk";
    const auto inode = [&]() -> ino_t {
        QStringList saved = SavedGames(fPlayer);
        saved.removeAll(QString::fromStdString(file));
        if (saved.size() != 1)
            return 0;
        char path[1024];
        struct stat info {};
        if (!clDataFile::ResolvePath(path, sizeof path, saved[0].toUtf8().constData(), fPlayer)
            || ::stat(path, &info) != 0)
            return 0;
        return info.st_ino;
    };
    for (const char* name : kFamilies) {
        SCOPED_TRACE(name);
        for (const QString& saved : SavedGames(fPlayer))
            clDataFile::Delete(saved.toUtf8().constData(), fPlayer);
        ASSERT_TRUE(WriteSavedGame(file.c_str(), { .name = name, .number = 7, .time = 10 }, clMoveList()));
        ASSERT_TRUE(Start(name));
        gCurrentGame->OpenFile(file.c_str());
        auto* deal = dynamic_cast<clDealGame*>(gCurrentGame);
        ASSERT_EQ(deal->refusal, nullptr);
        // A file of no step is kept once the game is under way.
        deal->started = true;
        Leave();
        const ino_t written = inode();
        ASSERT_NE(written, ino_t(0)) << "a game taken from a file is kept";

        struct Visit {
            const char* what;
            std::function<void()> play;
            bool rewritten;
        };
        const Visit visits[] = {
            { "looked at", [] { }, false },
            { "left open", [] { Clock()->tenths += 600; }, false },
            { "a snapshot taken", [] { gCurrentGame->Snapshot(); }, true },
            { "looked at again", [] { }, false },
        };
        ino_t last = written;
        for (const Visit& visit : visits) {
            SCOPED_TRACE(visit.what);
            ASSERT_TRUE(Start(name));
            EXPECT_EQ(gSettings.gameNumber, 7u) << "the autosave resumed";
            visit.play();
            Leave();
            const ino_t now = inode();
            ASSERT_NE(now, ino_t(0));
            EXPECT_EQ(now != last, visit.rewritten);
            last = now;
        }
    }
}

} // namespace
