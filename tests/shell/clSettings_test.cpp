// Settings over the application's preferences file: first start, later starts, stale and
// hostile stored names, frames against the screens, game groups and backgrounds.
#include "shell/clSettings.h"

#include "library/core/clApplication.h"
#include "library/core/clFolder.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clListBox.h"
#include "library/ui/clPopupList.h"
#include "platform/Preferences.h"
#include "shell/clPlayerName.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using platform::PreferencesDomain;

namespace {

// Runs the settings against the real application preferences file, in a folder emptied before and
// after each test. A test either lets Load create the file or plants a tree or raw bytes there
// first, then compares the settings' fields with what was stored. Stored decodes the file through
// a domain object of its own, so its answer comes from disk and not from the shared domain that
// clSettings works with. Answers to the name window are scripted through Answering. The file, the
// shared domain and gSettings outlive a single test, which is why they have to be put back by
// hand.
class clSettingsTest : public testing::Test {
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }

    // Deletes whatever files lie beside the preferences file as well, so a copy set aside by a
    // damaged-file start cannot reach the next test. On a folder that does not exist yet the
    // listing is empty and nothing happens.
    static void Forget()
    {
        const QString file = PreferencesDomain::ApplicationFilePath();
        QDir folder = QFileInfo(file).dir();
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
        // The shared domain lives as long as the program; after the file is gone it has to read
        // again, or a test would start from the values of the one before.
        PreferencesDomain::Application().Reload();
    }

    // The file as a later run would read it.
    static QCborMap Stored() { return PreferencesDomain(PreferencesDomain::ApplicationFilePath()).CopyAll(); }

    // Replaces the whole file with the given tree. The ASSERT inside returns from this helper
    // only, so after a failed open the calling test still runs on, already marked as failed.
    static void Store(const QCborMap& tree)
    {
        const QString file = PreferencesDomain::ApplicationFilePath();
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(PreferencesDomain::Encode(tree));
        // Closing flushes the buffered bytes; the reload after it has to find the complete file.
        out.close();
        PreferencesDomain::Application().Reload();
    }

    // Builds settings whose name window is answered from a list, one entry per call. Once the list
    // is used up the asker returns false, like a player who gives up, so an empty list means
    // giving up at once. The counter includes that last, unanswered call and must outlive the
    // settings.
    static std::unique_ptr<clSettings> Answering(std::vector<std::string> names, int* asked = nullptr)
    {
        auto settings = std::make_unique<clSettings>();
        // The position in the list is kept inside the closure, hence mutable: it moves on from
        // call to call and starts at 0 for each settings object.
        settings->SetNameAsker(
            [names = std::move(names), asked, next = std::size_t(0)](char* name, u32 length) mutable {
                if (asked != nullptr)
                    ++*asked;
                if (next >= names.size())
                    return false;
                // At most length - 1 bytes are copied, and a shorter name is padded with zeros up
                // to there. The buffer's last byte is not written here.
                std::strncpy(name, names[next++].c_str(), length - 1);
                return true;
            });
        return settings;
    }
};

// Builds the stored form of a frame: four 16-bit numbers, low byte first, in the order top, left,
// bottom, right. For example 720 is 0x02D0 and gives the bytes D0 02. Going through u16 lets a
// negative edge keep its bit pattern, so -1 gives FF FF.
QByteArray RectData(i16 top, i16 left, i16 bottom, i16 right)
{
    QByteArray bytes;
    for (const i16 part : { top, left, bottom, right }) {
        bytes.append(char(u16(part) & 0xFF));
        bytes.append(char(u16(part) >> 8));
    }
    return bytes;
}

// Nothing calls Save here: Load by itself has to write the new player and the complete set of
// defaults.
TEST_F(clSettingsTest, FirstStartCreatesThePlayerWithEveryDefault)
{
    int asked = 0;
    auto settings = Answering({ "Ann" }, &asked);
    ASSERT_TRUE(settings->Load());
    EXPECT_EQ(asked, 1);
    EXPECT_STREQ(settings->player, "Ann");

    const QCborMap stored = Stored();
    EXPECT_EQ(stored.value("player").toString(), QStringLiteral("Ann"));
    EXPECT_TRUE(stored.value("help").isTrue());
    // Only the current player's name and the help flag are looked up at the top of the tree; the
    // other settings belong to a player and lie under Players, then the name.
    const QCborMap group = stored.value("Players").toMap().value("Ann").toMap();
    const struct {
        const char* key;
        QCborValue value;
    } expected[] = {
        { "sounds", true },
        { "toolbar", true },
        { "gametoolbar", true },
        { "statusbar", true },
        { "showtimer", true },
        { "datetime", true },
        { "autoscroll", true },
        { "disableunified", false },
        { "autosave", true },
        { "prompt", false },
        { "confirm", false },
        { "blockdrag", true },
        { "animation", true },
        { "dealanimation", false },
        { "undoanimation", true },
        { "climbmode", false },
        { "forcevirtual", false },
        { "virtualwidth", 720 },
        { "virtualheight", 540 },
        { "tiles", QStringLiteral("vozk.tiles") },
        { "normal", QStringLiteral("vozk.tiles") },
        { "abstract", QStringLiteral("vozk.tiles") },
        { "background", 2 },
        { "color", 0x00FF00 },
        { "image", QStringLiteral("vozk.png") },
        { "mintilewidth", 0 },
        { "maxtilewidth", 0 },
        { "mintileheight", 0 },
        { "maxtileheight", 0 },
        { "view", 0 },
        { "group", 0 },
        { "sort", QStringLiteral("") },
        { "ascend", true },
        { "large", false },
        { "played", 5 },
        { "recent", 5 },
        { "page", 0 },
        { "name", QStringLiteral("") },
        { "location", QStringLiteral("") },
        { "email", QStringLiteral("") },
        { "timeout", 15 },
        { "guaranteed", true },
        { "Shading", true },
        { "ShadeColor", 0x808080 },
        { "BlockShading", false },
        { "BlockColor", 0 },
        { "FreeShading", false },
        { "FreeColor", 0xFFFF80 },
        { "Highlighting", false },
        { "HighlightColor", 0xFF0000 },
        { "DynamicShading", true },
        { "gridsize", 0 },
        { "position", RectData(0, 0, 0, 0) },
    };
    // CBOR values of different types are unequal, so this checks the stored type too: true does
    // not match 1, and a missing key gives an undefined value that matches none of these.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(group.value(QLatin1String(e.key)), e.value);
    }
    // The loop above cannot notice a key that is stored but not listed. The count does, so a new
    // setting needs a new row in the table.
    EXPECT_EQ(group.size(), qsizetype(std::size(expected)));
}

// Three settings objects stand for three runs: the first creates Ann, the second changes and
// saves, the third reads. The last two have no name asker, so their Load can succeed only by
// finding the stored player.
TEST_F(clSettingsTest, LaterStartLoadsWhatQuittingSaved)
{
    ASSERT_TRUE(Answering({ "Ann" })->Load());
    {
        auto settings = std::make_unique<clSettings>();
        ASSERT_TRUE(settings->Load());
        EXPECT_STREQ(settings->player, "Ann");
        settings->sounds = false;
        settings->timeout = 40;
        // Wider than 32 bits on purpose. The value is 4294967299, and only its low half, 3, comes
        // back after saving and loading.
        settings->savedBackground = (i64(1) << 32) + 3;
        settings->SetTilesFile("other.tiles");
        settings->listWindowFrame = clRect(10, 20, 300, 400);
        settings->Save();
    }
    // The object that saved is already destroyed, so its fields cannot be the source of what is
    // checked below.
    auto settings = std::make_unique<clSettings>();
    ASSERT_TRUE(settings->Load());
    EXPECT_FALSE(settings->sounds);
    EXPECT_EQ(settings->timeout, 40);
    EXPECT_EQ(settings->savedBackground, 3);
    EXPECT_STREQ(settings->tiles, "other.tiles");
    EXPECT_EQ(settings->listWindowFrame, clRect(10, 20, 300, 400));
}

// Giving up has to leave no half-made player behind, or the next start would find a group and take
// it for a real one.
TEST_F(clSettingsTest, GivingUpLeavesNoPlayer)
{
    auto settings = Answering({});
    EXPECT_FALSE(settings->Load());
    EXPECT_FALSE(Stored().contains(QStringLiteral("Players")));
    // A start without any name asker, over a file without players, fails in the same way instead
    // of inventing a name.
    EXPECT_FALSE(std::make_unique<clSettings>()->Load());
}

// Load keeps asking until a name is accepted. Here the first three answers are refused and the
// fourth is taken, which makes four calls.
TEST_F(clSettingsTest, RefusedNameIsAskedForAgain)
{
    int asked = 0;
    // Blanks around a name are not part of it; a name of blanks only is none.
    auto settings = Answering({ "..", "a\\b", "   ", " Bob  " }, &asked);
    ASSERT_TRUE(settings->Load());
    EXPECT_EQ(asked, 4);
    EXPECT_STREQ(settings->player, "Bob");
    // The key list is compared as a whole: a refused name must not have created a group before it
    // was turned down, and the accepted one is stored without its blanks.
    EXPECT_EQ(Stored().value("Players").toMap().keys(), QList<QCborValue> { QStringLiteral("Bob") });
    EXPECT_EQ(Stored().value("player").toString(), QStringLiteral("Bob"));
}

// A name becomes one part of a group path, so separators, the two special folder names, control
// characters and broken UTF-8 are refused. Only exactly one or two dots are special: three dots,
// or a dot in front of other letters, are ordinary names.
TEST_F(clSettingsTest, PlayerNamesThatCouldAddressAnotherGroupOrFolderAreRefused)
{
    // The limit counts bytes: 63 are accepted here, and the same name with one more is refused
    // below.
    const std::string longest(63, 'n');
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        { "Ann", true },
        { longest.c_str(), true },
        { "Zo\xc3\xab", true },
        { "...", true },
        { ".hidden", true },
        { "", false },
        { nullptr, false },
        { "a\\b", false },
        { "a/b", false },
        { ".", false },
        { "..", false },
        { "tab\there", false },
        { "del\x7f", false },
        { "c1\xc2\x85", false },
        { "bad\xff", false },
    };
    for (const auto& c : cases) {
        // The table holds a null name, which must not be handed to the trace as a string.
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(IsValidPlayerName(c.name), c.valid);
    }
    EXPECT_FALSE(IsValidPlayerName((longest + "n").c_str()));
    // Two bytes per character: 32 of them are 64 bytes.
    std::string accents;
    for (int i = 0; i < 32; ++i)
        accents += "\xc3\xa9";
    EXPECT_FALSE(IsValidPlayerName(accents.c_str()));
}

// The three stored names fail for different reasons: no such group, a path instead of a name, and
// an empty name. In each case Load must pick a usable player without asking, since no asker is
// set.
TEST_F(clSettingsTest, StaleOrHostileStoredNamesFallBackToTheFirstPlayer)
{
    QCborMap cleo;
    cleo.insert(QStringLiteral("timeout"), 33);
    QCborMap players;
    // A CBOR map keeps the order of insertion, so the two unusable entries, an invalid name and a
    // number instead of a group, stand before Cleo and have to be skipped. Dan comes after her and
    // shows that the first usable one wins.
    players.insert(QStringLiteral("../escape"), QCborMap());
    players.insert(QStringLiteral("count"), 2);
    players.insert(QStringLiteral("Cleo"), cleo);
    players.insert(QStringLiteral("Dan"), QCborMap());
    for (const char* stored : { "Gone", "Cleo\\..\\Dan", "" }) {
        SCOPED_TRACE(stored);
        QCborMap tree;
        tree.insert(QStringLiteral("Players"), players);
        tree.insert(QStringLiteral("player"), QString::fromUtf8(stored));
        Store(tree);
        auto settings = std::make_unique<clSettings>();
        ASSERT_TRUE(settings->Load());
        EXPECT_STREQ(settings->player, "Cleo");
        // The default timeout is 15, so 33 proves that Cleo's group was read and not only her name
        // taken over.
        EXPECT_EQ(settings->timeout, 33);
    }
}

// A value of the wrong type is ignored, not converted. Conversion would show: 0 would turn the
// sounds off and the text 40 would replace the default timeout of 15.
TEST_F(clSettingsTest, MistypedValuesLeaveTheirFieldsAtTheDefaults)
{
    QCborMap ann;
    ann.insert(QStringLiteral("sounds"), 0);
    ann.insert(QStringLiteral("tiles"), 7);
    ann.insert(QStringLiteral("timeout"), QStringLiteral("40"));
    ann.insert(QStringLiteral("position"), true);
    QCborMap players;
    players.insert(QStringLiteral("Ann"), ann);
    QCborMap tree;
    tree.insert(QStringLiteral("Players"), players);
    tree.insert(QStringLiteral("player"), QStringLiteral("Ann"));
    tree.insert(QStringLiteral("help"), QStringLiteral("no"));
    Store(tree);
    auto settings = std::make_unique<clSettings>();
    ASSERT_TRUE(settings->Load());
    EXPECT_TRUE(settings->sounds);
    EXPECT_STREQ(settings->tiles, "vozk.tiles");
    EXPECT_EQ(settings->timeout, 15);
    EXPECT_TRUE(settings->help);
    EXPECT_EQ(settings->playWindowFrame, clRect());
}

// A file that cannot be used is moved aside unchanged, the player is told once, and the start goes
// on as a first start. The same must hold for bytes that do not decode and for a tree that decodes
// but has the wrong shape.
TEST_F(clSettingsTest, DamagedFileStartsWithDefaultsAndIsKeptBesideTheNewOne)
{
    QCborMap wrongShape;
    // This one is well-formed CBOR, but Players is a number where a map of groups belongs.
    wrongShape.insert(QStringLiteral("Players"), 5);
    wrongShape.insert(QStringLiteral("player"), QStringLiteral("Ann"));
    const QByteArray cases[] = {
        QByteArray("\xd9\xd9\xf7\xa2\x66Pla", 8),
        QByteArray("not a preferences file at all"),
        PreferencesDomain::Encode(wrongShape),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        // The cases share one test, so the file made by the previous case has to go before the
        // next one is planted.
        Forget();
        const QString file = PreferencesDomain::ApplicationFilePath();
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Written directly, because Store would encode its argument and could not produce a
        // damaged file.
        out.write(bytes);
        out.close();

        // The player is told, before the name window, that the settings were kept aside.
        std::vector<std::string> told;
        int asked = 0;
        auto settings = Answering({ "Ann" }, &asked);
        // The order is checked inside the callback: while the notice is shown the asker must not
        // have been called yet. Afterwards the counter alone could no longer tell which came
        // first.
        settings->SetNoticeTeller([&](const char* text) {
            told.push_back(text);
            EXPECT_EQ(asked, 0) << "told after the name window";
        });
        ASSERT_TRUE(settings->Load());
        EXPECT_TRUE(settings->sounds);
        // The copy has to match byte for byte, so nothing of the old settings is lost.
        EXPECT_EQ(tilvora::test::ReadWholeFile(file + ".bad"), bytes);
        EXPECT_TRUE(Stored().value("Players").toMap().value("Ann").isMap());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("could not be read"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("\u201cpreferences.cbor.bad\u201d"), std::string::npos) << told[0];
        QFile::remove(file + ".bad");

        // A later start over the sound file tells nothing.
        told.clear();
        PreferencesDomain::Application().Reload();
        // An empty list makes any question for a name fail, so this Load succeeds only if the
        // player created above is found again.
        auto later = Answering({});
        later->SetNoticeTeller([&](const char* text) { told.push_back(text); });
        ASSERT_TRUE(later->Load());
        EXPECT_TRUE(told.empty());
    }
}

// A stored frame may come from a screen that has since changed. One that touches a screen is
// fitted into the free area, keeping its size where it can; one that is empty, inverted or off
// every screen is reported as unused.
TEST_F(clSettingsTest, FramesAreUsedOnlyWhenTheyLieOnAScreenAndArePulledInsideIt)
{
    ASSERT_FALSE(QGuiApplication::screens().isEmpty());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last column inside, while clRect's right edge lies one past it. Adding
    // the width gives the edge directly; the cases below write it as free.right() + 1.
    const clRect whole(free.left(), free.top(), free.left() + free.width(), free.top() + free.height());
    // Worked for a free screen 1920 wide starting at 0: the partly visible frame runs from 1899 to
    // 2219, which is 320 wide, and moves to 1600 up to 1920. Its height of 80 stays.
    const struct {
        const char* what;
        clRect frame;
        bool used;
        clRect out;
    } cases[] = {
        { "on the screen",
            clRect(screen.left() + 10, screen.top() + 10, screen.left() + 200, screen.top() + 150), true,
            clRect(screen.left() + 10, screen.top() + 10, screen.left() + 200, screen.top() + 150) },
        { "partly on it: moved inside",
            clRect(screen.right() - 20, screen.top() + 10, screen.right() + 300, screen.top() + 90), true,
            clRect(free.right() + 1 - 320, free.top() + 10, free.right() + 1, free.top() + 90) },
        { "larger than the screen: shrunk to it",
            clRect(free.left() + 400, free.top() + 200, free.left() + 400 + 2 * free.width(),
                free.top() + 200 + 2 * free.height()),
            true, whole },
        { "empty", clRect(), false, clRect(1, 2, 3, 4) },
        { "right not past left", clRect(100, 10, 100, 200), false, clRect(1, 2, 3, 4) },
        { "bottom above top", clRect(10, 200, 100, 100), false, clRect(1, 2, 3, 4) },
        { "off every screen", clRect(30000, 30000, 30400, 30300), false, clRect(1, 2, 3, 4) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clSettings settings;
        settings.SetMainWindowFrame(c.frame);
        settings.SetGameWindowFrame(c.frame);
        // Recognisable numbers: for a refused frame the getter has to return false and leave the
        // caller's rectangle as it was.
        clRect out(1, 2, 3, 4);
        EXPECT_EQ(settings.GetMainWindowFrame(&out), c.used);
        EXPECT_EQ(out, c.out);
        // Set back, so the second getter cannot pass on the result of the first.
        out = clRect(1, 2, 3, 4);
        EXPECT_EQ(settings.GetGameWindowFrame(&out), c.used);
        EXPECT_EQ(out, c.out);
    }
}

// The backslash separates the parts of a group path, so one inside a game's name has to be
// replaced before the path is built.
TEST_F(clSettingsTest, GameNamesNeverSplitTheirGroupPath)
{
    ASSERT_TRUE(Answering({ "Ann" })->Load());
    auto settings = std::make_unique<clSettings>();
    ASSERT_TRUE(settings->Load());
    clPrefKey key;
    ASSERT_TRUE(settings->CreateGameKey(&key, "Tall\\Tower"));
    key.SetInt("Game", 12);
    key.Close();
    // A long title whose cut would fall inside a character.
    std::string title(240, 'x');
    for (int i = 0; i < 10; ++i)
        title += "\xe6\x9c\xa8";
    ASSERT_TRUE(settings->CreateGameKey(&key, title.c_str()));
    key.Close();

    const QCborMap ann = Stored().value("Players").toMap().value("Ann").toMap();
    // One flat group, with a slash in place of the backslash. A split path would have made a group
    // Tall with Tower inside it.
    EXPECT_EQ(ann.value("Tall/Tower").toMap().value("Game").toInteger(), 12);
    EXPECT_FALSE(ann.contains(QStringLiteral("Tall")));
    // Opening must apply the same replacement as creating, or the game's settings would never be
    // found again.
    EXPECT_TRUE(settings->OpenGameKey(&key, "Tall\\Tower"));
    key.Close();

    // Without a player there is no group to put a game under, so both calls have to refuse.
    settings->player[0] = '\0';
    EXPECT_FALSE(settings->CreateGameKey(&key, "Klondike"));
    EXPECT_FALSE(settings->OpenGameKey(&key, nullptr));
}

// This object is never loaded or saved: creating and deleting a player both act on the file at
// once.
TEST_F(clSettingsTest, DeletedPlayerLeavesTheOthers)
{
    ASSERT_TRUE(Answering({ "Ann" })->Load());
    clSettings settings;
    settings.CreatePlayer("Bob");
    settings.DeletePlayer("Ann");
    EXPECT_EQ(Stored().value("Players").toMap().keys(), QList<QCborValue> { QStringLiteral("Bob") });
}

// The saved background belongs to the player, the current one to the game being played. The test
// goes from the saved values to a game's own and back.
TEST_F(clSettingsTest, BackgroundsFollowTheGameGroup)
{
    ASSERT_TRUE(Answering({ "Ann" })->Load());
    clSettings settings;
    ASSERT_TRUE(settings.Load());
    settings.SetSavedSolidColor(0x123456);
    settings.SetSavedImage("images/sea.png");

    clPrefKey key;
    ASSERT_TRUE(settings.CreateGameKey(&key, "Klondike"));
    // The new group holds no background yet, so the kind is reported as default while colour and
    // image are taken from the saved ones.
    settings.LoadBackground(&key, true);
    EXPECT_EQ(settings.currentBackground, kBackgroundDefault);
    EXPECT_EQ(settings.currentColor, 0x123456u);
    EXPECT_STREQ(settings.currentImage, "images/sea.png");

    settings.SetFadedColor(0xABCDEF);
    settings.SaveBackground(&key);
    key.Close();
    // Puts the saved background back into the current fields, so the faded one seen further down
    // can only have come from the game's group.
    settings.RestoreBackground();
    EXPECT_EQ(settings.currentBackground, kBackgroundSolid);

    ASSERT_TRUE(settings.OpenGameKey(&key, "Klondike"));
    settings.LoadBackground(&key, true);
    key.Close();
    EXPECT_EQ(settings.currentBackground, kBackgroundFaded);
    EXPECT_EQ(settings.currentColor, 0xABCDEFu);
}

// For a game without an entry of its own the page name is made from the title, in lower case and
// without blanks: Sea Breeze becomes seabreeze.
TEST_F(clSettingsTest, ScorePageOfAGameOutsideTheTableUsesItsNameAsKey)
{
    clSettings settings;
    settings.SetCurrentGame("Sea Breeze");
    EXPECT_STREQ(
        settings.GetScorePageUrl(), "http://scores.tilvora.invalid/topscores/scores/vozk/seabreeze.html");
    // The top-level name invalid is reserved and never resolves, so nothing can be submitted to a
    // real host.
    EXPECT_EQ(QUrl(QString::fromUtf8(settings.submissionUrl)).host().endsWith(".invalid"), true);
    EXPECT_STREQ(settings.sourceTag, "");
}

} // namespace

namespace {

// The entry loads the settings before its event loop and saves them when the loop returns.
TEST_F(clSettingsTest, MainLoadsAtStartAndSavesWhenTheLoopReturns)
{
    gSettings.SetNameAsker([](char* name, u32 length) {
        std::strncpy(name, "Ann", length - 1);
        return true;
    });
    // A timer of 0 fires only once the event loop runs. If the load came after that it would
    // overwrite the 77, and if the save came before the loop it would miss it, so finding 77 in
    // the file proves both halves of the order.
    QTimer::singleShot(0, [] {
        gSettings.timeout = 77;
        QCoreApplication::quit();
    });
    char program[] = "tilvora";
    char* argv[] = { program, nullptr };
    // The test program's own application runs the loop.
    const int result = gApplication.Main(
        1, argv, [](int&, char**) -> std::unique_ptr<QCoreApplication> { return nullptr; });
    // gSettings is global and outlives this test, so the scripted answer must not stay behind.
    gSettings.SetNameAsker(nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(gSettings.player, "Ann");
    const QCborMap stored = Stored();
    EXPECT_EQ(stored.value("player").toString(), QStringLiteral("Ann"));
    EXPECT_EQ(stored.value("Players").toMap().value("Ann").toMap().value("timeout").toInteger(), 77);
}

} // namespace

namespace {

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// Entries that could not be loaded as a player, here a name with a backslash and a plain number,
// are left out. The others keep the order of the file: Zed comes before Ann, unsorted.
TEST_F(clSettingsTest, PlayerPopupListsThePlayersThatCanBeChosen)
{
    QCborMap players;
    players.insert(QStringLiteral("Zed"), QCborMap());
    players.insert(QStringLiteral("a\\b"), QCborMap());
    players.insert(QStringLiteral("count"), 3);
    players.insert(QStringLiteral("Ann"), QCborMap());
    QCborMap tree;
    tree.insert(QStringLiteral("Players"), players);
    Store(tree);
    clSettings settings;
    // Ann is the second entry, so her selection cannot be mistaken for a list that simply starts
    // on its first row.
    settings.SetPlayer("Ann");
    QComboBox combo;
    clPopupList popup(&combo);
    settings.FillPlayerPopup(&popup);
    EXPECT_EQ(Items(combo), (QStringList { "Zed", "Ann" }));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ann"));

    // The Players page's list shows the same names, replacing what it held.
    QTableView table;
    clListBox list;
    ASSERT_TRUE(list.Initialize(&table));
    list.Add("stale");
    settings.FillPlayerList(&list);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetItem(0), QStringLiteral("Zed"));
    EXPECT_EQ(list.GetItem(1), QStringLiteral("Ann"));
    EXPECT_EQ(list.GetSelectedText(), QStringLiteral("Ann"));
    list.Detach();
}

// The list starts with the built-in picture, though the folder has no such file. The stale entry
// is dropped, and so are the text file, victory.png and the two undo images. The old.bmp after
// wood.jpg shows that the list is not sorted by name as a whole.
TEST_F(clSettingsTest, BackgroundPopupOffersTheBuiltInPictureThenThePicturesFolder)
{
    QTemporaryDir resources;
    QDir(resources.path()).mkpath("images");
    // The files stay empty: what is offered is decided by name, not by content.
    for (const char* file :
        { "images/sea.png", "images/victory.png", "images/wood.jpg", "images/old.bmp", "images/notes.txt",
            "images/undo.png", "images/undo@2x.png" })
        QFile(resources.filePath(file)).open(QIODevice::WriteOnly);
    // Not named again, but it has to exist before the popup is filled: that call gets no path, and
    // it has to find the images folder under the temporary one.
    clFolder inside(resources.path().toUtf8().constData());
    QComboBox combo;
    clPopupList popup(&combo);
    popup.AddItem("stale");
    clSettings().FillBackgroundImagePopup(&popup);
    EXPECT_EQ(Items(combo), (QStringList { "vozk.png", "sea.png", "wood.jpg", "old.bmp" }));
}

} // namespace
