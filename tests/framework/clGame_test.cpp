// The base game: start-up with its three failures and their alerts, the player switch, the
// window title, opening a saved game and the empty slots.
#include "framework/clGame.h"

#include "framework/clSavedGame.h"
#include "platform/AlertPresenter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the place of a real alert, so a failing start-up needs nobody to dismiss it. Copies are
// kept in the order shown, and tests can count and read them afterwards.
class RecordingAlerts : public platform::AlertPresenter {
public:
    bool Present(const platform::Alert& alert) override
    {
        shown.push_back(alert);
        return true;
    }
    std::vector<platform::Alert> shown;
};

// Services over a few plain fields, logging what the base game asks for.
struct World {
    // The starting values describe a start-up that succeeds: the chosen tile set is among the
    // files, the layouts build and Ann is a known player. A test changes only the fields its case
    // needs.
    u32 tileSets = 2;
    std::string tiles = "vozk.tiles";
    std::vector<std::string> files = { "vozk.tiles", "tilesets/contrast.tiles" };
    bool layouts = true;
    std::string player = "Ann";
    std::vector<std::string> players = { "Ann" };
    std::string title;
    std::vector<std::string> log;

    // The callbacks hold a pointer to this World, so it must neither move nor die while they are
    // installed. Assigning a new World over it is fine, as the address stays the same.
    clGameServices Services()
    {
        clGameServices s;
        s.scanTileSets = [this] { log.push_back("scan"); };
        s.tileSetCount = [this] { return tileSets; };
        // Searches the file list for the chosen name, so a test can make it fail by changing
        // either one.
        s.hasCurrentTileSet = [this] {
            for (const std::string& file : files)
                if (file == tiles)
                    return true;
            return false;
        };
        s.setTilesFile = [this](const char* file) { tiles = file; };
        // The file name is logged with the call, which shows which tile set was chosen at that
        // moment.
        s.storeNormalTileSet = [this] { log.push_back("store normal " + tiles); };
        s.buildLayoutIndex = [this] { return layouts; };
        s.freeLayoutIndex = [this] { log.push_back("free layouts"); };
        s.closeSplashScreen = [this] { log.push_back("close splash"); };
        // The pointer leads into the player string and goes stale once setPlayer assigns another
        // name.
        s.playerName = [this] { return player.c_str(); };
        s.setListWindowTitle = [this](const char* text) { title = text; };
        // Logs whoever is the player at the time of the call, so "save Ann" proves that saving
        // came before the switch.
        s.savePlayer = [this] { log.push_back("save " + player); };
        s.setPlayer = [this](const char* name) { player = name; };
        s.loadPlayer = [this] {
            for (const std::string& known : players)
                if (known == player)
                    return true;
            return false;
        };
        // The new name joins the known players, so loadPlayer finds it from then on.
        s.createPlayer = [this](const char* name) {
            players.push_back(name);
            log.push_back(std::string("create ") + name);
        };
        s.reloadTiles = [this] { log.push_back("reload tiles"); };
        s.paintBackground = [this] { log.push_back("paint"); };
        s.findTileSetIndices = [this] { log.push_back("indices"); };
        s.refreshPlayWindow = [this] { log.push_back("refresh"); };
        s.requestLaunch = [this](const char* name, const char* path) {
            log.push_back(std::string("launch ") + name + " " + path);
        };
        return s;
    }
};

class GameTest : public ::testing::Test {
protected:
    // Not part of the set-up, so a test can change the world first or run with no services at all.
    void Install() { SetGameServices(world.Services()); }
    // The services are global and point into this fixture's world, so they are cleared before it
    // goes away.
    void TearDown() override { SetGameServices({}); }

    World world;
    RecordingAlerts alerts;
    // Declared after alerts because it refers to it: members are destroyed in reverse, so the
    // presenter is withdrawn before the recorder dies.
    platform::ScopedAlertPresenter scope { alerts };
};

TEST_F(GameTest, InitializeLoadsTheSharedResources)
{
    Install();
    clGame game;
    EXPECT_TRUE(game.Initialize());
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(world.title, "Tilvora [Ann]");
    // Only the scan is logged. The chosen tile set exists, so there is no fallback and no "store
    // normal" entry.
    EXPECT_EQ(world.log, std::vector<std::string> { "scan" });
    game.Terminate();
    EXPECT_EQ(world.log.back(), "free layouts");
}

TEST_F(GameTest, AMissingTileSetFallsBackToTheDefaultWithoutAnAlert)
{
    world.tiles = "gone.tiles";
    Install();
    clGame game;
    EXPECT_TRUE(game.Initialize());
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(world.tiles, "vozk.tiles");
    EXPECT_EQ(world.log.back(), "store normal vozk.tiles");
}

TEST_F(GameTest, EachFailureClosesTheSplashAndShowsItsAlert)
{
    struct Case {
        const char* text;
        void (*change)(World&);
    };
    const Case cases[] = {
        { "Unable to load tileset (*.tiles) files.\n", [](World& w) { w.tileSets = 0; } },
        { "Unable to load default tileset (vozk.tiles).\n",
            [](World& w) {
                // Both changes are needed. With vozk.tiles still in the list, the fallback would
                // succeed and no alert would appear.
                w.tiles = "gone.tiles";
                w.files = { "other.tiles" };
            } },
        { "Unable to load layout (*.layout) files.\n", [](World& w) { w.layouts = false; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Undoes the previous case's change and empties the log, so each pass has exactly one
        // cause of failure.
        world = World();
        alerts.shown.clear();
        c.change(world);
        Install();
        clGame game;
        EXPECT_FALSE(game.Initialize());
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.shown[0].style, platform::AlertStyle::Critical);
        EXPECT_EQ(alerts.shown[0].message, "Error");
        EXPECT_EQ(alerts.shown[0].informative, QString::fromUtf8(c.text));
        EXPECT_EQ(world.log.back(), "close splash");
    }
}

TEST_F(GameTest, SelectPlayerCreatesAnUnknownPlayerAndRedraws)
{
    Install();
    clGame game;
    game.SelectPlayer(nullptr);
    EXPECT_TRUE(world.log.empty());
    game.SelectPlayer("Bob");
    // The order is the rule here: Ann is saved while she is still the player, Bob is created
    // because loading him fails, and drawing follows once the player is settled.
    const std::vector<std::string> expected
        = { "save Ann", "create Bob", "reload tiles", "paint", "indices", "refresh" };
    EXPECT_EQ(world.log, expected);
    EXPECT_EQ(world.title, "Tilvora [Bob]");
    world.log.clear();
    game.SelectPlayer("Ann");
    // Entry 0 is the save of Bob. Finding the reload right after it shows that Ann, already known,
    // was not created again.
    EXPECT_EQ(world.log[1], "reload tiles");
}

TEST_F(GameTest, OpenFileAsksForALaunchOnlyWhenTheNameCanBeRead)
{
    Install();
    clGame game;
    game.OpenFile(nullptr);
    game.OpenFile("/nonexistent/file.sav");
    EXPECT_TRUE(world.log.empty());

    QTemporaryDir dir;
    const QString path = dir.filePath("game.sav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header is filled with zeros, so the ten letters placed at its start are followed by a
    // terminator.
    QByteArray header(int(clSavedGame::kHeaderSize), '\0');
    header.replace(0, 10, "Sea Breeze");
    file.write(header);
    file.close();
    game.OpenFile(path.toUtf8().constData());
    ASSERT_EQ(world.log.size(), 1u);
    EXPECT_EQ(world.log[0], "launch Sea Breeze " + path.toStdString());
}

TEST_F(GameTest, BaseSlotsAnswerNothingWithoutServices)
{
    // Install is not called, so each slot below has to cope with a service that is not set.
    clGame game;
    EXPECT_FALSE(game.IsPaused());
    EXPECT_FALSE(game.IsGameList());
    EXPECT_FALSE(game.LaunchGame("Sea Breeze"));
    const clPoint point(1, 2);
    game.MouseDown(&point);
    game.KeyDown('a');
    game.Rules();
    game.Refresh();
    game.UpdateTitle();
    // Without a tile-set catalogue the start-up fails with the first alert.
    EXPECT_FALSE(game.Initialize());
    // A single alert shows that start-up stops at its first failure and does not go on to the
    // layouts.
    ASSERT_EQ(alerts.shown.size(), 1u);
}

} // namespace
