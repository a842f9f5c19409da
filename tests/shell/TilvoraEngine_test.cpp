// The delegate's action table, the main menus of the resources and the wiring of engine actions.
#include "ShellFixture.h"

#include "library/ui/clMenu.h"
#include "platform/EngineActions.h"
#include "platform/MainMenu.h"
#include "shell/clHelpWindow.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QTemporaryDir>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QApplication>
#include <QPushButton>
#include <QTextBrowser>
#include <QKeyEvent>

#include <set>

using namespace shelltest;

namespace {

// One row of the action table: a selector as the menus send it, and the exact log that performing
// it must leave. The tests here drive the delegate by selector or by real menu items and buttons,
// then read the result from the shared log, the collected addresses, the settings or the menu
// checks. Tests that change hooks do so on a copy of the fixture's set.
struct ActionCase {
    const char* selector;
    std::vector<std::string> log;
};

TEST_F(ShellTest, EveryGameActionCallsOneOperationOfTheCurrentGame)
{
    // Several selectors may end in one operation: "Restore:" and "UndoSnap:" both call UndoSnap.
    // View and grid commands share SetView and its numbers, so "ViewTree:" and "GridLarge:" both
    // log "SetView 0"; what the number means is up to the game that is current.
    const ActionCase cases[] = {
        { "Play:", { "New" } }, { "New:", { "New" } }, { "Random:", { "Random" } }, { "Rules:", { "Rules" } },
        { "GameHelp:", { "Rules" } }, { "Statistics:", { "Statistics" } },
        { "Snapshot:", { "Snapshot" } }, { "Restore:", { "UndoSnap" } }, { "UndoSnap:", { "UndoSnap" } },
        { "Select:", { "Select" } }, { "Next:", { "Next" } }, { "Previous:", { "Previous" } },
        { "Restart:", { "Restart" } }, { "Open:", { "Open" } }, { "Save:", { "Save" } },
        { "Favorites:", { "Favorites" } }, { "Undo:", { "Undo" } }, { "Redo:", { "Redo" } },
        { "BulkUndo:", { "BulkUndo" } }, { "Hint:", { "Hint" } }, { "Accept:", { "Accept" } },
        { "Shuffle:", { "Shuffle" } }, { "AutoMove:", { "AutoMove" } }, { "Pause:", { "Pause" } },
        { "Options:", { "Options" } }, { "ShowDiscards:", { "ShowDiscards" } }, { "GameSaving:", { "GameSaving" } },
        { "Winnable:", { "Winnable" } }, { "AutoPlay:", { "AutoPlay" } }, { "LargeIcons:", { "LargeIcons" } },
        { "Reset:", { "Reset" } }, { "HandlePopupList:", { "HandlePopupList" } },
        { "ViewTree:", { "SetView 0" } }, { "AllGames:", { "SetView 1" } }, { "ViewFaves:", { "SetView 2" } },
        { "MostPopular:", { "SetView 3" } }, { "ViewMatching:", { "SetView 4" } },
        { "ViewSolitaire:", { "SetView 5" } }, { "MostPlayed:", { "SetView 6" } },
        { "MostRecent:", { "SetView 7" } }, { "GridLarge:", { "SetView 0" } }, { "GridSmall:", { "SetView 1" } },
        { "GridTiny:", { "SetView 2" } }, { "HandleGameFilter:", { "RefreshList" } },
        // No row chosen: a random game of the shown group.
        { "LaunchGame:", { "Random" } },
    };
    for (const ActionCase& c : cases) {
        MakeCurrent();
        EXPECT_TRUE(fEngine->PerformAction(QString::fromLatin1(c.selector), nullptr)) << c.selector;
        // The whole log is compared, so a second call or an extra one fails just as a missing call
        // does.
        EXPECT_EQ(Log(), c.log) << c.selector;
        // Without a game nothing is called and nothing breaks.
        delete gCurrentGame;
        // The pointer is nulled before the action runs, and the log is cleared after the delete
        // because the destructor has just added "deleted". MakeCurrent on the next turn then
        // deletes a null pointer, which does nothing.
        gCurrentGame = nullptr;
        Log().clear();
        fEngine->PerformAction(QString::fromLatin1(c.selector), nullptr);
        EXPECT_TRUE(Log().empty()) << c.selector;
    }
    EXPECT_FALSE(fEngine->PerformAction(QStringLiteral("NoSuchAction:"), nullptr));
}

TEST_F(ShellTest, WebActionsOpenTheirPages)
{
    const std::pair<const char*, const char*> cases[] = {
        { "WebSite:", "http://www.tilvora.invalid/index.html?u280Md1" },
        { "Download:", "http://www.tilvora.invalid/latest280M.html?u280Md1" },
        { "Newsletter:", "http://www.tilvora.invalid/newsletter.html?u280Md1" },
        { "Forum:", "http://www.tilvora.invalid/forum.html?u280Md1" },
        { "ViewScores:", "http://scores.tilvora.invalid/topscores/scores/vozk/listing.html?u280Md1" },
    };
    for (const auto& [selector, url] : cases) {
        // The fixture's hook appends addresses and opens nothing, so the list is emptied for each
        // case. Comparing with a list of one also catches a page opened twice.
        urls.clear();
        fEngine->PerformAction(QString::fromLatin1(selector), nullptr);
        EXPECT_EQ(urls, QStringList { QString::fromLatin1(url) }) << selector;
    }
    // Subjects our own help pages cover open there, not on the web.
    const std::pair<const char*, const char*> local[] = { { "TileSets:", "tiles" }, { "Layouts:", "editor" },
        { "Support:", "mail" }, { "Help:", "index" } };
    for (const auto& [selector, anchor] : local) {
        urls.clear();
        fEngine->PerformAction(QString::fromLatin1(selector), nullptr);
        EXPECT_TRUE(urls.isEmpty()) << selector;
        // An ASSERT, since the lines below use the browser. Its property names the subject that
        // was opened, and the text check catches a help window that came up only to say its page
        // is not available.
        ASSERT_NE(clHelpWindow::Browser(), nullptr) << selector;
        EXPECT_EQ(clHelpWindow::Browser()->property("tilvoraAnchor").toString(), QString::fromLatin1(anchor));
        EXPECT_FALSE(clHelpWindow::Browser()->toPlainText().contains(QStringLiteral("not available"))) << selector;
    }
    clHelpWindow::CloseWindow();
    // A source tag is joined to the query with an ampersand: "?u280Md1" becomes
    // "?u280Md1&src=test". The tag is a global setting that TearDown leaves alone, so the test
    // empties it again at its end.
    std::strcpy(gSettings.sourceTag, "src=test");
    urls.clear();
    fEngine->PerformAction(QStringLiteral("WebSite:"), nullptr);
    EXPECT_EQ(urls, QStringList { QStringLiteral("http://www.tilvora.invalid/index.html?u280Md1&src=test") });
    gSettings.sourceTag[0] = '\0';
}

TEST_F(ShellTest, WithoutABrowserTheWebCommandsGiveTheAddress)
{
    // SetHooks takes a whole set, so the current one is copied and changed; starting from an empty
    // set would drop the fixture's modifiers hook.
    clInterfaceHooks hooks = gInterface.Hooks();
    hooks.openUrl = [](const QString&) { return false; };
    std::vector<std::string> told;
    hooks.showMessage = [&](const char* text, QWidget*) { told.push_back(text); };
    gInterface.SetHooks(hooks);
    for (const char* selector : { "WebSite:", "Download:", "Newsletter:", "Forum:", "ViewScores:" }) {
        told.clear();
        fEngine->PerformAction(QString::fromLatin1(selector), nullptr);
        // Exactly one message per command, and an ASSERT because told[0] is read next.
        ASSERT_EQ(told.size(), 1u) << selector;
        EXPECT_NE(told[0].find("No web browser could be opened"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("http://"), std::string::npos) << told[0];
    }
}

// The desktop's opener installed but failing (no browser to hand the address to) is told as a
// missing browser is, with the address, once it has ended; one that opens the page says nothing.
// The opener is a real program on the PATH, as the desktop's is.
TEST_F(ShellTest, AnOpenerThatFailsIsToldWithTheAddress)
{
    QTemporaryDir bin;
    const QString opened = bin.filePath(QStringLiteral("opened"));
    const QByteArray path = qgetenv("PATH");
    // The temporary directory goes first, so the script written below is found ahead of an
    // installed xdg-open. The environment belongs to the whole process, so the old value is put
    // back at the end.
    qputenv("PATH", bin.path().toUtf8() + ":" + path);
    clInterfaceHooks hooks = gInterface.Hooks();
    // With no hook to answer for it, the hub starts the desktop's opener itself, which is the path
    // under test.
    hooks.openUrl = nullptr;
    std::vector<std::string> told;
    hooks.showMessage = [&](const char* text, QWidget*) { told.push_back(text); };
    gInterface.SetHooks(hooks);
    // Three ways for the opener to end: success, a non-zero exit code, and a signal. In the last,
    // $$ is the shell's own process id, so the script kills itself and leaves no exit code at all.
    const struct {
        const char* name;
        const char* end;
        bool told;
    } cases[] = {
        { "opens the page", "exit 0", false },
        { "finds no browser", "exit 3", true },
        { "dies", "kill -9 $$", true },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The script appends to this file, so an old one would add its line to this case. Starting
        // from none, a second start of the opener shows up as a second line.
        QFile::remove(opened);
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + opened.toUtf8() + "'\n" + each.end + "\n");
        // Closed before it is run: this flushes the buffered text, and Linux refuses to execute a
        // file that is still open for writing.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        told.clear();
        fEngine->PerformAction(QStringLiteral("WebSite:"), nullptr);
        EXPECT_TRUE(told.empty()) << "nothing is told before the opener has ended";
        // The loop as the program runs it, outside any wait: the message is held during one.
        QElapsedTimer waited;
        waited.start();
        // A message that is due ends the loop as soon as it comes, with 10 seconds as the limit.
        // Where none is due there is nothing to wait for, so the loop runs its full second to give
        // a wrong message time to appear.
        while (told.empty() && waited.elapsed() < (each.told ? 10000 : 1000)) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        EXPECT_EQ(QString::fromUtf8(tilvora::test::ReadWholeFile(opened)).trimmed(),
            QStringLiteral("1|http://www.tilvora.invalid/index.html?u280Md1"));
        ASSERT_EQ(told.size(), each.told ? 1u : 0u);
        if (each.told) {
            EXPECT_NE(told[0].find("No web browser could be opened. The address is:\nhttp://www.tilvora.invalid/index.html"),
                std::string::npos)
                << told[0];
        }
    }
    qputenv("PATH", path);
}

TEST_F(ShellTest, AboutShowsTheProgramsIconNotAWarning)
{
    platform::MessageBoxPresenter boxes;
    // Takes the place of the fixture's presenter, which only logs and shows no box, until the end
    // of this test.
    platform::ScopedAlertPresenter scope { boxes };
    // Starts at the failing value, so the test cannot pass if the responder never runs.
    bool warning = true;
    QSize icon;
    QString text;
    // Runs while the box is open and copies what is needed into locals, as the box need not
    // outlive the call. It has to click OK, or the action below would not return.
    platform::PushModalResponder([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        warning = box->icon() == QMessageBox::Warning || box->icon() == QMessageBox::Critical;
        icon = box->iconPixmap().size();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    fEngine->PerformAction(QStringLiteral("About:"), nullptr);
    // No responder left means that the box did come up and was answered.
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    EXPECT_FALSE(warning);
    EXPECT_FALSE(icon.isEmpty());
    EXPECT_FALSE(QApplication::windowIcon().isNull()) << "the windows carry the program icon too";
    EXPECT_TRUE(text.startsWith(QStringLiteral("Tilvora "))) << text.toStdString();
}

TEST_F(ShellTest, SizeAutoEndsOnAutomaticAndClimbModeFlipsItsCheck)
{
    MakeCurrent();
    // clMenu looks its titles up in the main menu set last, so the menu holding them has to be in
    // place first.
    platform::SetMainMenu(fEngine->matching);
    // Tiny comes first so that the zeros below are seen to be written by Automatic, not just left
    // over from the defaults.
    fEngine->PerformAction(QStringLiteral("SizeTiny:"), nullptr);
    EXPECT_EQ(gSettings.minTileWidth, 27u);
    fEngine->PerformAction(QStringLiteral("SizeAuto:"), nullptr);
    EXPECT_EQ(gSettings.minTileWidth, 0u);
    EXPECT_EQ(gSettings.maxTileHeight, 0u);
    clMenu sizes("Preferences", "Tile Size");
    EXPECT_TRUE(sizes.FindItem("Automatic")->isChecked());
    for (const char* other : { "Huge", "Large", "Medium", "Small", "Tiny" })
        EXPECT_FALSE(sizes.FindItem(other)->isChecked()) << other;
    // Out of range changes nothing.
    gInterface.SetTileSize(6);
    // Six sizes can be chosen, so 6 and -1 are the nearest values outside them on either side.
    gInterface.SetTileSize(-1);
    EXPECT_TRUE(sizes.FindItem("Automatic")->isChecked());

    // "Climb Mode" is in the list's Preferences menu, so the main menu changes before the item is
    // looked up.
    platform::SetMainMenu(fEngine->listMenu);
    fEngine->PerformAction(QStringLiteral("ClimbMode:"), nullptr);
    EXPECT_TRUE(gSettings.climbMode);
    EXPECT_TRUE(clMenu("Preferences").FindItem("Climb Mode")->isChecked());
    fEngine->PerformAction(QStringLiteral("ClimbMode:"), nullptr);
    EXPECT_FALSE(clMenu("Preferences").FindItem("Climb Mode")->isChecked());
}

// Titles the program looks up, by mode; every main menu also has "Help".
struct MenuTitles {
    // The mode is the key to one of the engine's menus. In the paths a slash separates menu from
    // submenu, and the titles are UTF-8 because some end in the ellipsis character.
    const char* mode;
    std::vector<std::pair<const char*, std::vector<const char*>>> menus;
};

// Gives the first item that has both the title and a menu of its own; a plain item with the same
// title is passed over. Null when there is none.
QMenu* Submenu(QMenu* menu, const QString& title)
{
    for (QAction* item : menu->actions()) {
        if (item->text() == title && item->menu())
            return item->menu();
    }
    return nullptr;
}

TEST_F(ShellTest, MainMenusCarryTheTitlesTheProgramLooksUp)
{
    const std::vector<const char*> sizes = { "Automatic", "Huge", "Large", "Medium", "Small", "Tiny" };
    const MenuTitles table[] = {
        { "list",
            { { "Game", { "Play", "Rules", "Statistics", "Include in Favorites" } },
                { "Preferences", { "Climb Mode", "Large Icons", "Tile Set", "Tile Size", "View" } },
                { "Preferences/Tile Size", sizes },
                { "Preferences/View",
                    { "Complete", "All Games", "Favorites", "Most Popular", "Tile Matching", "Solitaire",
                        "Most Played", "Most Recent" } } } },
        { "matching",
            { { "Game", { "New", "Select", "Previous", "Open\u2026", "Include in Favorites" } },
                { "Action",
                    { "Undo", "Multiple Undo", "Redo", "Back to Snapshot", "Find Match", "Accept", "Pause",
                        "Shuffle" } },
                { "Preferences", { "Show Discards", "Winnable", "Game Saving", "Tile Set", "Tile Size" } },
                { "Preferences/Tile Size", sizes } } },
        { "puzzle",
            { { "Game", { "New", "Select", "Previous", "Open\u2026", "Include in Favorites" } },
                { "Action", { "Undo", "Redo", "Back to Snapshot", "Hint", "Accept", "Pause", "Shuffle" } },
                { "Preferences", { "Game Saving", "Tile Set", "Tile Size" } } } },
        { "solitaire",
            { { "Game", { "New", "Select", "Previous", "Open\u2026", "Include in Favorites" } },
                { "Action", { "Undo", "Redo", "Back to Snapshot", "Hint", "Accept", "AutoMove", "Pause" } },
                { "Preferences", { "AutoPlay", "Game Saving", "Tile Set", "Tile Size" } } } },
        { "editor",
            { { "Game",
                  { "New", "Import\u2026", "Open\u2026", "Save\u2026", "Layout Name\u2026",
                      "Include in Favorites" } },
                { "Action", { "Undo", "Redo", "Back to Snapshot", "Test Play" } },
                { "Preferences", { "Grid Size", "Tile Set", "Tile Size" } },
                { "Preferences/Grid Size", { "Large", "Small", "Tiny" } } } },
    };
    for (const MenuTitles& mode : table) {




        const std::map<std::string, QMenu*> roots = { { "list", fEngine->listMenu }, { "matching", fEngine->matching },
            { "puzzle", fEngine->puzzle }, { "solitaire", fEngine->solitaire }, { "editor", fEngine->editor } };
        // at() throws for a mode without an entry, so a mistyped mode in the table fails the test
        // and is not skipped.
        QMenu* root = roots.at(mode.mode);
        ASSERT_NE(root, nullptr) << mode.mode;
        EXPECT_NE(Submenu(root, QStringLiteral("Help")), nullptr) << mode.mode;
        for (const auto& [path, titles] : mode.menus) {
            // Walks down one title at a time: "Preferences/View" goes from the root to Preferences
            // and then to View. Once a part is missing, null is carried to the end and the ASSERT
            // reports the full path.
            QMenu* menu = root;
            for (const QString& part : QString::fromUtf8(path).split(QLatin1Char('/')))
                menu = menu ? Submenu(menu, part) : nullptr;
            ASSERT_NE(menu, nullptr) << mode.mode << " " << path;
            for (const char* title : titles) {
                const QList<QAction*> items = menu->actions();
                const bool found = std::any_of(items.begin(), items.end(),
                    [&](QAction* item) { return item->text() == QString::fromUtf8(title); });
                // An EXPECT, so one run lists all the missing titles. Items that the table does
                // not name are allowed.
                EXPECT_TRUE(found) << mode.mode << " " << path << " lacks " << title;
            }
        }
    }
}

// Adds an item before the contents of its submenu, so titles of submenus are in the list too and
// get the same checks as commands.
void Collect(QMenu* menu, std::vector<QAction*>& items)
{
    for (QAction* item : menu->actions()) {
        items.push_back(item);
        if (item->menu())
            Collect(item->menu(), items);
    }
}

TEST_F(ShellTest, MenusReachEveryActionWithoutMnemonicsOrKeysTheGamesUse)
{
    std::vector<QAction*> items;
    for (QMenu* root : { fEngine->listMenu, fEngine->matching, fEngine->puzzle, fEngine->solitaire, fEngine->editor })
        Collect(root, items);
    std::set<QString> selectors;
    const std::set<int> gameKeys = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
        Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Escape };
    for (QAction* item : items) {
        // In Qt an ampersand in a title marks a mnemonic. Three full stops are refused because the
        // titles use the single ellipsis character, and a lookup by title needs an exact match.
        EXPECT_FALSE(item->text().contains(QLatin1Char('&'))) << item->text().toStdString();
        EXPECT_FALSE(item->text().contains(QStringLiteral("..."))) << item->text().toStdString();
        if (!item->shortcut().isEmpty()) {
            // key() leaves the modifiers out, so Ctrl+Left is refused just as Left is. Only the
            // first key combination of a shortcut is looked at.
            const int key = item->shortcut()[0].key();
            EXPECT_FALSE(gameKeys.count(key) || (key >= Qt::Key_F1 && key <= Qt::Key_F35))
                << item->text().toStdString();
        }
        const QString selector = item->property("action").toString();
        // Separators and submenu titles carry no selector. The set folds together the same command
        // from several menus, so it is enough that one of them sends it.
        if (!selector.isEmpty())
            selectors.insert(selector);
    }
    // The controls of the list window send these; the tile sets come at run time.
    const std::set<QString> elsewhere = { "HandlePopupList:", "HandleGameFilter:", "LaunchGame:", "TileSet:" };
    // Checked both ways: a selector the delegate knows must have a menu item unless exempt, and a
    // selector in a menu must be known to the delegate.
    for (const QString& selector : TilvoraEngine::ActionSelectors()) {
        if (!elsewhere.count(selector)) {
            EXPECT_TRUE(selectors.count(selector)) << "no menu item sends " << selector.toStdString();
        }
    }
    for (const QString& selector : selectors)
        EXPECT_TRUE(TilvoraEngine::ActionSelectors().contains(selector)) << selector.toStdString();
}

TEST_F(ShellTest, ResourceControlsSendTheirActionsToTheEngineOnce)
{
    MakeCurrent();
    // A menu item: one trigger, one call.
    QAction* undo = nullptr;
    std::vector<QAction*> items;
    Collect(fEngine->matching, items);
    for (QAction* item : items) {
        if (item->property("action").toString() == "Undo:")
            undo = item;
    }
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    EXPECT_EQ(Log(), (std::vector<std::string> { "Undo" }));
    // Wiring again adds nothing.
    EXPECT_EQ(platform::WireEngineActions(fEngine->matching), 0);
    Log().clear();
    undo->trigger();
    EXPECT_EQ(Log().size(), 1u);

    // The filter sends on every edit; the Play button on a click.
    Log().clear();
    for (const char* letter : { "a", "b" }) {
        // Both events carry Key_A, but the line edit inserts the event's text, so "a" and then "b"
        // are typed and the filter reads "ab".
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromLatin1(letter));
        QCoreApplication::sendEvent(fEngine->filter, &press);
    }
    EXPECT_EQ(Log(), (std::vector<std::string> { "RefreshList", "RefreshList" }));
    EXPECT_STREQ(clGameList::Filter(), "ab");
    Log().clear();
    // Only typing sends the action. Text set by the program leaves the list alone, so code can
    // fill the field without causing a refresh.
    fEngine->filter->setText(QStringLiteral("set from code"));
    EXPECT_TRUE(Log().empty());
    // No row is chosen, so the button ends in Random, as "LaunchGame:" does in the action table.
    fEngine->launch->click();
    EXPECT_EQ(Log(), (std::vector<std::string> { "Random" }));
}

// Needs no shell: two plain buttons under one widget and a handler that notes the selectors it is
// sent.
TEST(EngineActions, OnlyEngineTargetsAreWired)
{
    QWidget root;
    auto* engine = new QPushButton(&root);
    engine->setProperty("action", "Undo:");
    engine->setProperty("target", "engine");
    auto* owner = new QPushButton(&root);
    // Has an action but no "engine" target, so wiring passes it over and leaves it to its owner.
    // That makes the count 1, and its click below sends nothing.
    owner->setProperty("action", "AcceptButton:");
    QStringList sent;
    platform::SetEngineActionHandler([&](const QString& selector, QObject*) { sent << selector; });
    EXPECT_EQ(platform::WireEngineActions(&root), 1);
    engine->click();
    owner->click();
    EXPECT_EQ(sent, QStringList { QStringLiteral("Undo:") });
    // The handler refers to the local list and would outlive it, so it is removed before the test
    // returns.
    platform::SetEngineActionHandler({});
}

} // namespace
