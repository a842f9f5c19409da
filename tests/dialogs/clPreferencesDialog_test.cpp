// The preferences sheet on its real resource and a real parent window, worked through the
// modal responder queue: pages, Apply and Cancel, backgrounds, sounds, players, favourites.
#include "PreferencesFixture.h"

#include "framework/clDisplay.h"
#include "shell/clHelpWindow.h"
#include "support/FilePanel.h"


#include <QColorDialog>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <set>
#include <string>

using namespace prefstest;

namespace {

using tilvora::test::AnswerPanel;

// Answers the next message sheet, keeping its text.
void AnswerMessage(QString* text)
{
    // The text is written when the next modal window opens, so the pointer must stay good until
    // then. If none opens, the text is untouched and the answer stays queued.
    platform::PushModalResponder([text](QWidget* window) {
        *text = Find<QLabel>(window, "text")->text();
        Click(window, "done");
    });
}

QByteArray PreferencesFile()
{
    QFile file(platform::PreferencesDomain::ApplicationFilePath());
    // A file that cannot be opened reads as empty, so a caller comparing two reads must first
    // check that one of them has content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A null widget counts as disabled, so an EXPECT_FALSE on this alone does not prove that the
// control exists.
bool Enabled(QWidget* window, const char* name)
{
    QWidget* widget = Find(window, name);
    return widget && widget->isEnabled();
}

} // namespace

TEST_F(PreferencesTest, TheLastPageFirstInitialisedOpensNextTime)
{
    RunSheet([](QWidget* w) {
        ShowTab(w, "audio");
        ShowTab(w, "general"); // entered before: "page" stays on Audio
        Click(w, "cancel");
    });
    // General was on top at the end, but Audio was the last page entered for the first time, and
    // its index is 4. Cancel does not hold this number back.
    EXPECT_EQ(gSettings.page, 4u);
    RunSheet([](QWidget* w) {
        EXPECT_EQ(Find<QTabWidget>(w, "pages")->currentWidget(), Find(w, "audio"));
        Click(w, "cancel");
    });
}

TEST_F(PreferencesTest, ApplyStoresAndCancelKeepsWhatApplyStored)
{
    gSettings.played = 7;
    // The sheet opens on the page after General, so General's fields are never filled and must not
    // be stored over the 7.
    gSettings.page = 1;
    const bool dateTime = gSettings.dateTime;
    RunSheet([&](QWidget* w) {
        EXPECT_FALSE(Enabled(w, "apply"));
        Click(w, "datetime");
        EXPECT_TRUE(Enabled(w, "apply"));
        Click(w, "apply");
        // Apply goes dark once everything is stored and lights again with the next change.
        EXPECT_FALSE(Enabled(w, "apply"));
        EXPECT_EQ(gSettings.dateTime, !dateTime);
        // This change is still pending when Cancel comes, so showTimer stays true.
        Click(w, "timer");
        Click(w, "cancel");
    });
    EXPECT_EQ(gSettings.dateTime, !dateTime);
    EXPECT_TRUE(gSettings.showTimer) << "Cancel stores nothing further";
    EXPECT_EQ(gSettings.played, 7u) << "the General page was never visited";
}

TEST_F(PreferencesTest, GeneralNumbersWithoutDigitsAreStoredAsZero)
{
    RunSheet([](QWidget* w) {
        Type(w, "played", QStringLiteral("many"));
        Type(w, "recent", QStringLiteral("12"));
        // One click turns the switch over; autoSave is expected off because it starts on.
        Click(w, "autosave");
        Click(w, "accept");
    });
    EXPECT_EQ(gSettings.played, 0u);
    EXPECT_EQ(gSettings.recent, 12u);
    EXPECT_FALSE(gSettings.autoSave);
}

TEST_F(PreferencesTest, GroupSizesAreRangeChecked)
{
    RunSheet([](QWidget* w) {
        // The fields take no minus sign from the keyboard; a text set past them is still checked.
        Type(w, "played", QStringLiteral("-3"));
        // The whole text is refused, not just the sign: the field stays empty instead of showing
        // 3.
        EXPECT_EQ(Find<QLineEdit>(w, "played")->text(), QString());
        // QLineEdit's setText bypasses the validator, so only the check made on storing is left to
        // catch these values.
        Find<QLineEdit>(w, "played")->setText(QStringLiteral("-3"));
        Find<QLineEdit>(w, "recent")->setText(QStringLiteral("5000000000"));
        Click(w, "accept");
    });
    EXPECT_EQ(gSettings.played, 0u);
    // 5000000000 does not fit in 32 bits; it is held at the upper limit of 999 like any other
    // number above it.
    EXPECT_EQ(gSettings.recent, 999u);
    // A count stored out of range before shows as what it means, never as 4294967293.
    gSettings.played = u32(-3);
    RunSheet([](QWidget* w) {
        EXPECT_EQ(Find<QLineEdit>(w, "played")->text(), QStringLiteral("0"));
        Click(w, "cancel");
    });
}

TEST_F(PreferencesTest, TimeoutsBelowOneAreStoredAsFifteenAndLongOnesAsTheLongestWait)
{
    // The time-out and the address are on the Players page, index 5.
    gSettings.page = 5;
    struct Case {
        const char* typed;
        i32 expected;
    };
    // Both sides of each limit: 0 and -3 become 15, 30 and 60 stay as typed, 61 and the largest
    // 32-bit number come down to 60.
    for (const auto& [typed, expected] : { Case { "0", 15 }, Case { "-3", 15 }, Case { "30", 30 },
             Case { "60", 60 }, Case { "61", 60 }, Case { "2147483647", 60 } }) {
        RunSheet([&](QWidget* w) {
            Type(w, "timeout", QString::fromLatin1(typed));
            Type(w, "address", QStringLiteral("ann@example.org"));
            Click(w, "accept");
        });
        EXPECT_EQ(gSettings.timeout, expected) << typed;
        // No case expects 0, so a value that could not be read shows up as a mismatch.
        i32 stored = 0;
        clPrefKey key;
        // Settings in memory and the stored group are checked separately, since a value could
        // reach one and not the other.
        ASSERT_TRUE(key.OpenKey("Players\\Ann"));
        key.GetInt("timeout", stored);
        EXPECT_EQ(stored, expected) << typed;
        char email[64] = "";
        key.GetString("email", email, sizeof email);
        key.Close();
        EXPECT_STREQ(email, "ann@example.org");
        EXPECT_STREQ(gSettings.email, "ann@example.org") << "the address the submission uses";
    }
}

TEST_F(PreferencesTest, CancelLeavesThePreferencesFileByteForByte)
{
    MakeCurrent(true);
    // Both saves come first so that the file exists and already holds the current values; the
    // comparison then sees only what the sheet writes.
    gSettings.SaveGlobal();
    gSettings.SavePlayer();
    const QByteArray before = PreferencesFile();
    // Two failed reads would compare equal, so the first must have content.
    ASSERT_FALSE(before.isEmpty());
    RunSheet([](QWidget* w) {
        // One change on each of the seven pages, so that none of them can write early unnoticed.
        Click(w, "autosave");
        ShowTab(w, "interface");
        Click(w, "statusbar");
        ShowTab(w, "graphics");
        Choose(w, "tilesize", QStringLiteral("tiny"));
        ShowTab(w, "background");
        Click(w, "tiled");
        ShowTab(w, "audio");
        Click(w, "sound");
        ShowTab(w, "players");
        // Selecting a row only marks the player to switch to; with Cancel the current player stays
        // Ann.
        SelectRow(w, "player", QStringLiteral("Bob"));
        Type(w, "name", QStringLiteral("Someone"));
        ShowTab(w, "favorites");
        Click(w, "resetdefaults");
        Click(w, "cancel");
    });
    EXPECT_EQ(PreferencesFile(), before);
    EXPECT_STREQ(gSettings.player, "Ann");
}

// The Background page's kind buttons against the context (game list or a game): the controls
// each kind enables, and the current and saved background after OK.
TEST_F(PreferencesTest, BackgroundKindsByContext)
{
    // list says whether the game list or a game is current; colour, picture and global say which
    // controls the button must leave enabled.
    struct Case {
        bool list;
        const char* button;
        i64 current;
        i64 saved;
        bool colour, picture, global;
    };
    // From the game list a choice becomes both the current and the saved background. From a game
    // only the current one changes: "tiled" gives 4 while the saved one keeps its 2. The default
    // kind is stored as 0 and exists for a game only.
    const Case cases[] = {
        { true, "solid", 1, 1, true, false, true },
        { true, "faded", 2, 2, true, false, true },
        { true, "stretched", 3, 3, false, true, true },
        { true, "tiled", 4, 4, false, true, true },
        { false, "defaultbackground", 0, 2, false, false, false },
        { false, "solid", 1, 2, true, false, true },
        { false, "tiled", 4, 2, false, true, true },
    };
    for (const Case& c : cases) {
        MakeCurrent(c.list);
        // Every case starts from faded, so the "faded" row picks what is already in use.
        gSettings.savedBackground = gSettings.currentBackground = kBackgroundFaded;
        gSettings.page = 3;
        Calls().clear();
        RunSheet([&](QWidget* w) {
            EXPECT_EQ(Enabled(w, "defaultbackground"), !c.list) << c.button;
            Click(w, c.button);
            EXPECT_EQ(Enabled(w, "colorbutton"), c.colour) << c.button;
            EXPECT_EQ(Enabled(w, "image"), c.picture) << c.button;
            EXPECT_EQ(Enabled(w, "browsebutton"), c.picture) << c.button;
            EXPECT_EQ(Enabled(w, "globalbutton"), c.global) << c.button;
            // A picture kind is given a picture before OK; the colour kinds need nothing more.
            if (c.picture)
                Choose(w, "image", QStringLiteral("vozk.png"));
            Click(w, "accept");
        });
        EXPECT_EQ(gSettings.currentBackground, c.current) << c.list << c.button;
        EXPECT_EQ(gSettings.savedBackground, c.saved) << c.list << c.button;
        const bool refreshed = c.current != kBackgroundFaded;
        // The game is refreshed once when the kind changed, and not at all when faded was chosen
        // over faded.
        EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Refresh"), refreshed ? 1 : 0) << c.button;
    }
}

TEST_F(PreferencesTest, SolidWithTheColourInUseStoresNothing)
{
    MakeCurrent(false);
    gSettings.currentBackground = kBackgroundSolid;
    gSettings.page = 3;
    RunSheet([](QWidget* w) {
        EXPECT_TRUE(Find<QRadioButton>(w, "solid")->isChecked());
        // Clicking the button that is already checked is no change: Apply stays dark and OK makes
        // no recorded call.
        Click(w, "solid");
        EXPECT_FALSE(Enabled(w, "apply"));
        Click(w, "accept");
    });
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PreferencesTest, AColourFromThePanelRoundTrips)
{
    MakeCurrent(false);
    gSettings.currentBackground = kBackgroundSolid;
    // Pure green reads the same whichever end red is on, so it only shows that the panel starts
    // from the current colour. The order of red and blue is tested by the next one.
    gSettings.currentColor = 0x00FF00;
    gSettings.page = 3;
    RunSheet([](QWidget* w) {
        Click(w, "colorbutton");
        // The click returns with the panel open as a child of the sheet, so the test can work it
        // directly.
        auto* panel = w->findChild<QColorDialog*>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->currentColor(), QColor(0, 255, 0));
        // Three different bytes: with red and blue swapped this would be stored as 0x563412, not
        // 0x123456.
        panel->setCurrentColor(QColor(0x12, 0x34, 0x56));
        EXPECT_TRUE(Enabled(w, "apply"));
        // The panel was never closed; its colour counts from the moment it is chosen.
        Click(w, "accept");
    });
    EXPECT_EQ(gSettings.currentColor, 0x123456u);
    EXPECT_EQ(gSettings.currentBackground, kBackgroundSolid);
}

TEST_F(PreferencesTest, ApplyToAllGamesSendsEveryGameBackToTheGlobalBackground)
{
    MakeCurrent(true);
    // Solid, tiled and one game that already follows the global background, whose 0 must survive
    // as 0.
    const std::pair<const char*, i64> games[] = { { "Crazy Quilt", 1 }, { "Great Wall", 4 }, { "Pelmanism", 0 } };
    for (const auto& [game, kind] : games) {
        clPrefKey key;
        ASSERT_TRUE(gSettings.CreateGameKey(&key, game));
        key.SetLong("background", kind);
        // A second value in the same group, to show that only the background is reset and the
        // group is not deleted.
        key.SetBool("Favorite", true);
        key.Close();
    }
    gSettings.page = 3;
    RunSheet([](QWidget* w) {
        // This button acts at once, which is why the Cancel after it undoes nothing.
        Click(w, "globalbutton");
        Click(w, "cancel");
    });
    for (const auto& [game, kind] : games) {
        clPrefKey key;
        ASSERT_TRUE(gSettings.OpenGameKey(&key, game));
        // Set to a value that is never stored, so a missing entry is not taken for 0.
        i64 stored = -1;
        key.GetLong("background", stored);
        bool favourite = false;
        key.GetBool("Favorite", favourite);
        key.Close();
        EXPECT_EQ(stored, 0) << game;
        EXPECT_TRUE(favourite) << game << ": the rest of the group stays";
    }
    EXPECT_EQ(gSettings.currentBackground, gSettings.savedBackground);
}

TEST_F(PreferencesTest, BrowsedPicturesAreCheckedByContentAndLength)
{
    QTemporaryDir dir;
    // A real JPEG under the longer extension must be accepted, and text under a picture's
    // extension refused: the content decides, not the name.
    const QString jpeg = dir.filePath(QStringLiteral("felt.jpeg"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(jpeg, "JPEG"));
    const QString fake = dir.filePath(QStringLiteral("notes.png"));
    QFile out(fake);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("just some text, no picture");
    // Closing writes the text out, so the sheet reads the full content.
    out.close();
    // A path longer than the 1024-byte field: nested folders of 200-byte names.
    QString deep = dir.path();
    // Each folder name stays below the usual limit of 255 bytes for one name. Five of them with
    // their slashes make 1005 bytes, and the file name and the temporary folder take the path past
    // 1024.
    for (int i = 0; i < 5; ++i)
        deep += QLatin1Char('/') + QString(200, QChar(u'a' + i));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString long_ = deep + QStringLiteral("/long.png");
    ASSERT_TRUE(picture.save(long_, "PNG"));

    MakeCurrent(false);
    // Kind 3 is a picture kind, which is what enables the browse button.
    gSettings.currentBackground = 3;
    gSettings.page = 3;
    QString shown;
    QString refusedFake;
    QString refusedLong;
    RunSheet([&](QWidget* w) {
        // The panel's answer is queued before the click that opens it. For a refused file two
        // answers are queued in the order they are needed: the panel first, then the message.
        AnswerPanel(jpeg);
        Click(w, "browsebutton");
        // Kept after the good file, so the later check can tell whether a refusal changed the
        // choice.
        shown = Find<QComboBox>(w, "image")->currentText();
        AnswerPanel(fake);
        AnswerMessage(&refusedFake);
        Click(w, "browsebutton");
        AnswerPanel(long_);
        AnswerMessage(&refusedLong);
        Click(w, "browsebutton");
        EXPECT_EQ(Find<QComboBox>(w, "image")->currentText(), shown) << "a refused file leaves the choice";
        Click(w, "accept");
    });
    EXPECT_EQ(shown, jpeg);
    // The path is stored in UTF-8, in the field whose length the long path exceeds.
    EXPECT_STREQ(gSettings.currentImage, jpeg.toUtf8().constData());
    EXPECT_TRUE(refusedFake.contains(QStringLiteral("notes.png"))) << refusedFake.toStdString();
    EXPECT_TRUE(refusedLong.contains(QStringLiteral("too long"))) << refusedLong.toStdString();
}

TEST_F(PreferencesTest, AudioHandsOnlyChangedEventsToTheSoundPlayer)
{
    std::vector<std::string> sound;
    // The entries are positional: read an event's sound, set it, clear it, give its default, play
    // a file. The ones that change or play something write to the log that is compared at the end.
    SetAudioPageSound({
        [](u32 index, char* buffer, u32 size) {
            std::snprintf(buffer, size, "sounds/%u.wav", index);
            // False means switched off although a path was filled in, so Warning has a file and
            // still starts unchecked.
            return index != 2; // Warning is switched off
        },
        [&](u32 index, const char* path) { sound.push_back("set " + std::to_string(index) + " " + path); },
        [&](u32 index) { sound.push_back("clear " + std::to_string(index)); },
        [](u32 index) { return index == 5 ? nullptr : index == 2 ? "sounds/2.wav" : "sounds/default.wav"; },
        [&](const char* path) { sound.push_back(std::string("play ") + path); },
    });
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("bell.wav"));
    // An empty file will do: it is chosen but not played.
    QFile(wav).open(QIODevice::WriteOnly);
    gSettings.page = 4;
    RunSheet([&](QWidget* w) {
        Choose(w, "type", QStringLiteral("Warning"));
        EXPECT_FALSE(Find<QAbstractButton>(w, "enable")->isChecked());
        // The path is already the default, so the reset changes nothing and Warning does not
        // appear in the final list.
        Click(w, "reset"); // already the default: stays off
        EXPECT_FALSE(Find<QAbstractButton>(w, "enable")->isChecked());
        // A preview plays the file even though the event is switched off.
        Click(w, "preview");
        Choose(w, "type", QStringLiteral("Error"));
        Click(w, "enable"); // off
        Choose(w, "type", QStringLiteral("Tile"));
        Click(w, "enable");
        // The event ends as it began, but a touched event counts as changed and is handed on: "set
        // 4 sounds/4.wav".
        Click(w, "enable"); // off and on again: still changed
        Choose(w, "type", QStringLiteral("Remove"));
        Click(w, "enable"); // off, then a chosen file switches it on
        AnswerPanel(wav);
        Click(w, "browse");
        // Choosing a file switches the event on by itself, without another click on the box.
        EXPECT_TRUE(Find<QAbstractButton>(w, "enable")->isChecked());
        EXPECT_EQ(Find<QLabel>(w, "file")->text(), wav);
        Click(w, "accept");
    });
    const std::vector<std::string> expected = {
        "play sounds/2.wav",
        "clear 1",
        "set 4 sounds/4.wav",
        "set 7 " + wav.toStdString(),
    };
    // The preview is logged at once, so it stands first. The rest follow on OK in index order:
    // Error cleared as 1, Tile set as 4, Remove set as 7 with the chosen file.
    EXPECT_EQ(sound, expected);
}

TEST_F(PreferencesTest, SoundsOffStoresOnlyTheSwitch)
{
    std::vector<std::string> sound;
    SetAudioPageSound({
        [](u32, char* buffer, u32 size) {
            std::snprintf(buffer, size, "x.wav");
            return true;
        },
        [&](u32, const char*) { sound.push_back("set"); },
        [&](u32) { sound.push_back("clear"); },
        [](u32) { return "y.wav"; },
        [&](const char*) { sound.push_back("play"); },
    });
    gSettings.sounds = true;
    gSettings.page = 4;
    RunSheet([](QWidget* w) {
        Click(w, "sound");
        // With all sounds off, single events can no longer be edited, while the button that resets
        // them all still works.
        EXPECT_FALSE(Enabled(w, "type"));
        EXPECT_TRUE(Enabled(w, "resetall"));
        Click(w, "accept");
    });
    EXPECT_FALSE(gSettings.sounds);
    // Turning the sounds off is a setting of its own; the sound of each event is left as it was.
    EXPECT_TRUE(sound.empty());
}

TEST_F(PreferencesTest, FavouriteEditsStayWithThePlayerWhoMadeThem)
{
    MakeCurrent(true);
    RunSheet([](QWidget* w) {
        ShowTab(w, "favorites");
        // The edit is made while Ann is current and is still pending when Bob is picked. OK must
        // store it in Ann's group before it changes the player.
        Click(w, "resetdefaults");
        ShowTab(w, "players");
        // The current player cannot be deleted, so the button waits for another row.
        EXPECT_FALSE(Enabled(w, "deleteplayer"));
        SelectRow(w, "player", QStringLiteral("Bob"));
        EXPECT_TRUE(Enabled(w, "deleteplayer"));
        EXPECT_TRUE(Enabled(w, "apply")) << "another player's row is a change";
        Click(w, "accept");
    });
    EXPECT_STREQ(gSettings.player, "Bob");
    u32 heads = 0;
    for (const clGameInfo& game : gGameTable) {
        const char* name = game.name.GetText();
        EXPECT_EQ(GroupFlag("Ann", name, "Favorite", IsDefaultFavourite(game)), game.familyHead) << name;
        // For Bob the fallback is false, so a favourite that slipped into his group would show.
        EXPECT_FALSE(GroupFlag("Bob", name, "Favorite", false)) << name;
        heads += game.familyHead;
    }
    // Without this the loop could pass on a table with no family heads at all.
    EXPECT_GT(heads, 5u);
    const auto selects = std::count(Calls().begin(), Calls().end(), "SelectPlayer Bob");
    // The player is selected once, however many pages had something to store.
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "RefreshList"), 1);
}

TEST_F(PreferencesTest, AcceptingTheCurrentPlayerDoesNotResetThePages)
{
    MakeCurrent(true);
    gSettings.page = 5;
    RunSheet([](QWidget* w) {
        // A change on the Players page that leaves the player alone: Apply stores the text and
        // must not count as a switch.
        Type(w, "location", QStringLiteral("Lisbon"));
        Click(w, "apply");
        ShowTab(w, "favorites");
        Click(w, "resetdefaults");
        Click(w, "apply");
        // The second Apply took the favourites although an Apply had already run in this sheet.
        EXPECT_FALSE(Enabled(w, "apply"));
        Click(w, "cancel");
    });
    EXPECT_STREQ(gSettings.location, "Lisbon");
    EXPECT_TRUE(GroupFlag("Ann", gGameTable[1].name.GetText(), "Favorite", IsDefaultFavourite(gGameTable[1]))
        == gGameTable[1].familyHead);
    // Selecting Ann again would reload the pages and lose pending edits.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "SelectPlayer Ann"), 0);
}

TEST_F(PreferencesTest, ThePlayersFieldsTakeNoMoreThanIsKept)
{
    MakeCurrent(true);
    gSettings.page = 5;
    QString name;
    QString location;
    RunSheet([&](QWidget* w) {
        auto* nameField = w->findChild<QLineEdit*>(QStringLiteral("name"));
        auto* locationField = w->findChild<QLineEdit*>(QStringLiteral("location"));
        ASSERT_NE(nameField, nullptr);
        ASSERT_NE(locationField, nullptr);
        nameField->clear();
        // insert goes through the field's limits as a paste does; setText would bypass a
        // validator.
        nameField->insert(QString(200, QLatin1Char('n'))); // a paste
        name = nameField->text();
        // Letters of two bytes each: the 32nd would pass the 63 bytes kept.
        locationField->clear();
        // One letter at a time, so the field stops at the last one that fits: 31 letters take 62
        // bytes and the next would make 64.
        for (int i = 0; i < 40; ++i)
            locationField->insert(QStringLiteral("\u00E9"));
        location = locationField->text();
        Click(w, "accept");
    });
    // The limit counts bytes, not letters: 63 plain letters fit, but only 31 of two bytes each.
    EXPECT_EQ(name, QString(63, QLatin1Char('n')));
    EXPECT_EQ(location, QString(31, QChar(0xE9)));
    EXPECT_EQ(QString::fromUtf8(gSettings.name), name) << "what the field shows is what is kept";
    EXPECT_EQ(QString::fromUtf8(gSettings.location), location);
}

TEST_F(PreferencesTest, AddingAndDeletingPlayers)
{
    MakeCurrent(true);
    // Counts the busy windows now open: showBusy adds one and the function it returns takes it off
    // again.
    int busy = 0;
    clPreferencesHooks hooks;
    // Stands in for the name prompt; true means that the user accepted the name.
    hooks.addName = [](QWidget*, char* name, u32 length) {
        std::snprintf(name, length, "Cy");
        return true;
    };
    hooks.showBusy = [&](QWidget*, const char* text) {
        EXPECT_STREQ(text, "Updating statistics...");
        ++busy;
        return std::function<void()>([&] { --busy; });
    };
    SetPreferencesHooks(hooks);
    gSettings.page = 5;
    QString asked;
    RunSheet([&](QWidget* w) {
        Click(w, "addplayer");
        EXPECT_EQ(busy, 0) << "the busy window was closed";
        // The new player is current as soon as the button has done its work, before OK or Cancel.
        EXPECT_STREQ(gSettings.player, "Cy");
        // Cy is current by now, so Bob's row may be deleted.
        SelectRow(w, "player", QStringLiteral("Bob"));
        platform::PushModalResponder([&](QWidget* prompt) {
            asked = Find<QLabel>(prompt, "text")->text();
            Click(prompt, "yes");
        });
        Click(w, "deleteplayer");
        // Ann, Bob and Cy less Bob.
        EXPECT_EQ(Find<QTableView>(w, "player")->model()->rowCount(), 2);
        // Adding and deleting have already been carried out, so Cancel brings nobody back.
        Click(w, "cancel");
    });
    EXPECT_EQ(asked, QStringLiteral("Are you sure that you want to delete 'Bob'?"));
    clPrefKey key;
    // A group that is gone does not open, so there is no key to close for Bob.
    EXPECT_FALSE(key.OpenKey("Players\\Bob"));
    EXPECT_TRUE(key.OpenKey("Players\\Cy"));
    key.Close();
}

TEST_F(PreferencesTest, DeletingSeveralFavouritesAsksThePluralQuestionOnce)
{
    MakeCurrent(false);
    // Exactly three favourites: a family head is one too unless the player's file says otherwise.
    const std::set<std::string> three = { "Crazy Quilt", "Great Wall", "Pelmanism" };
    for (const clGameInfo& game : gGameTable) {
        clPrefKey key;
        // Each game gets an explicit flag, false included, so the defaults have no say in the
        // list.
        ASSERT_TRUE(gSettings.CreateGameKey(&key, game.name.GetText()));
        key.SetBool("Favorite", three.count(game.name.GetText()) > 0);
        key.Close();
    }
    gSettings.page = 6;
    std::vector<QString> asked;
    RunSheet([&](QWidget* w) {
        auto* view = Find<QTableView>(w, "games");
        ASSERT_EQ(view->model()->rowCount(), 3);
        // Select without Clear adds to the selection. Rows 0 and 2 are not neighbours: once row 0
        // is gone, the old row 2 is row 1, so the removal has to allow for the shift.
        view->selectionModel()->select(view->model()->index(0, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->select(view->model()->index(2, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        platform::PushModalResponder([&](QWidget* prompt) {
            asked.push_back(Find<QLabel>(prompt, "text")->text());
            Click(prompt, "yes");
        });
        Click(w, "deletegame");
        // The row leaves the table at once, but the stored flags are read back only after OK.
        EXPECT_EQ(view->model()->rowCount(), 1);
        Click(w, "accept");
    });
    // Two games, one question: the plural text is used and a second prompt would have been
    // counted.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("Are you sure that you want to delete these games from your favorites?"));
    int kept = 0;
    for (const char* game : { "Crazy Quilt", "Great Wall", "Pelmanism" })
        kept += GroupFlag("Ann", game, "Favorite", false);
    EXPECT_EQ(kept, 1);
}

TEST_F(PreferencesTest, TileSizePresetsAndCustomLimits)
{
    // The stored limits and the entry that the box must show for them.
    struct Case {
        u32 minW, minH, maxW, maxH;
        const char* shown;
    };
    // A preset needs equal smallest and largest sizes that match it: 54 x 72 is "large", but 54 x
    // 72 up to 72 x 96 is "custom", as is 30 x 40, which fits no preset. A width of 0 means
    // "automatic".
    const Case cases[] = {
        { 54, 72, 54, 72, "large" },
        { 54, 72, 72, 96, "custom" },
        { 0, 40, 0, 40, "automatic" },
        { 30, 40, 30, 40, "custom" },
    };
    gSettings.page = 2;
    for (const Case& c : cases) {
        gSettings.minTileWidth = c.minW;
        gSettings.minTileHeight = c.minH;
        gSettings.maxTileWidth = c.maxW;
        gSettings.maxTileHeight = c.maxH;
        RunSheet([&](QWidget* w) {
            EXPECT_EQ(Find<QComboBox>(w, "tilesize")->currentText().toStdString(), c.shown);
            Click(w, "cancel");
        });
    }
    RunSheet([](QWidget* w) {
        Choose(w, "tilesize", QStringLiteral("small"));
        // Choosing "custom" keeps the numbers of the preset chosen before it. The loop left 30 x
        // 40 behind, so the 36 and 48 below come from "small".
        Choose(w, "tilesize", QStringLiteral("custom")); // restores nothing
        Click(w, "accept");
    });
    EXPECT_EQ(gSettings.minTileWidth, 36u);
    EXPECT_EQ(gSettings.maxTileHeight, 48u);
}

TEST_F(PreferencesTest, OnlyTheStatusBarReloadsTheTiles)
{
    MakeCurrent(false);
    int loads = 0;
    clDisplayHooks display;
    // Loading always fails here; the test only counts how often the display asks for the current
    // entry, which marks a reload.
    display.loadTiles = [](const char*, u32, u32, u32, bool) { return false; };
    display.currentEntry = [&](std::vector<clTileChunkSize>*) {
        ++loads;
        return false;
    };
    gDisplay.SetHooks(std::move(display));
    for (const char* box : { "datetime", "statusbar" }) {
        // Counter and log start afresh for each box, or the second pass would see the calls of the
        // first.
        loads = 0;
        Calls().clear();
        gSettings.page = 1;
        RunSheet([&](QWidget* w) {
            Click(w, box);
            Click(w, "accept");
        });
        // Both boxes refresh the game once, but only the status bar brings a reload of the tiles
        // with it.
        EXPECT_EQ(loads > 0, std::string(box) == "statusbar") << box;
        EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Refresh"), 1) << box;
    }
    // The hooks capture the local counter and must be gone before it is.
    gDisplay.SetHooks({});
    EXPECT_FALSE(gSettings.statusBar);
}

TEST_F(PreferencesTest, AnAnimationSwitchAloneSelectsNoTileSet)
{
    MakeCurrent(false);
    const bool deals = gSettings.dealAnimation;
    gSettings.page = 2;
    RunSheet([](QWidget* w) {
        // Opens the help page and is no change itself; the animation switch is what lights Apply.
        Click(w, "download");
        Click(w, "animatedeals");
        EXPECT_TRUE(Enabled(w, "apply"));
        Click(w, "accept");
    });
    EXPECT_EQ(gSettings.dealAnimation, !deals);
    // A tile set selected again would have refreshed the game and left a call here.
    EXPECT_TRUE(Calls().empty()) << "no refresh of the game, and no web page";
    // How tile sets are added is a help page of our own.
    ASSERT_NE(clHelpWindow::Browser(), nullptr);
    EXPECT_EQ(clHelpWindow::Browser()->property("tilvoraAnchor").toString(), QStringLiteral("tiles"));
    // The help window is separate from the sheet and stays open after OK, so it is closed by hand.
    clHelpWindow::CloseWindow();
}

TEST_F(PreferencesTest, AddingAPlayerStoresEveryPagesEditsForThePlayerWhoMadeThem)
{
    MakeCurrent(true);
    clPreferencesHooks hooks;
    hooks.addName = [](QWidget*, char* name, u32 length) {
        std::snprintf(name, length, "Cy");
        return true;
    };
    // The array comes in with the present favourites and goes out with the new ones. The hook adds
    // one game and keeps those already set.
    hooks.addGames = [](QWidget*, u32 count, const char* const* names, bool* favourite) {
        for (u32 i = 0; i < count; ++i)
            favourite[i] = favourite[i] || std::string(names[i]) == "Long FreeCell";
        return true;
    };
    SetPreferencesHooks(hooks);
    // The edits below turn switches over, so the expected values are the opposites of what is kept
    // here, whatever the defaults are.
    struct {
        bool autoSave, dateTime, dealAnimation, sounds;
        i64 savedBackground;
    } const before { gSettings.autoSave, gSettings.dateTime, gSettings.dealAnimation, gSettings.sounds,
        gSettings.savedBackground };
    gSettings.page = 0;
    RunSheet([&](QWidget* w) {
        Click(w, "autosave");
        Type(w, "played", QStringLiteral("9"));
        ShowTab(w, "interface");
        Click(w, "datetime");
        ShowTab(w, "graphics");
        Click(w, "animatedeals");
        ShowTab(w, "background");
        // Picks a kind that differs from the one in use; the same kind would be no change and
        // nothing would be stored.
        Click(w, before.savedBackground == kBackgroundSolid ? "faded" : "solid");
        ShowTab(w, "audio");
        Click(w, "sound");
        ShowTab(w, "favorites");
        Click(w, "addgame");
        ShowTab(w, "players");
        Type(w, "location", QStringLiteral("Lisbon"));
        // Adding switches the player at once, so the pending edits of all seven pages must be
        // stored for Ann before Cy becomes current.
        Click(w, "addplayer");
        // OK now works for Cy and must not carry Ann's edits over to the new player.
        Click(w, "accept");
    });
    EXPECT_STREQ(gSettings.player, "Cy");
    platform::PreferencesDomain::Application().Reload();
    // gSettings holds Cy's values by now, so Ann's are loaded into an object of their own.
    auto stored = std::make_unique<clSettings>();
    clSettings& ann = *stored;
    // The name decides whose group LoadPlayer reads, so it is set first.
    ann.SetPlayer("Ann");
    ASSERT_TRUE(ann.LoadPlayer());
    EXPECT_EQ(ann.autoSave, !before.autoSave);
    EXPECT_EQ(ann.played, 9u);
    EXPECT_EQ(ann.dateTime, !before.dateTime);
    EXPECT_EQ(ann.dealAnimation, !before.dealAnimation);
    // Only a difference is checked, since the kind clicked depends on the one that was in use.
    EXPECT_NE(ann.savedBackground, before.savedBackground);
    EXPECT_EQ(ann.sounds, !before.sounds);
    EXPECT_STREQ(ann.location, "Lisbon");
    EXPECT_TRUE(GroupFlag("Ann", "Long FreeCell", "Favorite", false));
    // The new player starts from the defaults, none of Ann's edits.
    auto added = std::make_unique<clSettings>();
    clSettings& cy = *added;
    cy.SetPlayer("Cy");
    ASSERT_TRUE(cy.LoadPlayer());
    // Compared with the values from before the edits, so any edit that reached Cy would show.
    EXPECT_EQ(cy.autoSave, before.autoSave);
    EXPECT_EQ(cy.dateTime, before.dateTime);
    EXPECT_STREQ(cy.location, "");
    EXPECT_FALSE(GroupFlag("Cy", "Long FreeCell", "Favorite", false));
}
