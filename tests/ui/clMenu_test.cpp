// Menus: lookup by exact title and by indexes that count separators and hidden items, the item
// operations, and one main menu shown in every registered menu bar.
#include "library/core/clException.h"
#include "library/ui/clMenu.h"
#include "library/ui/clWindow.h"
#include "platform/EngineActions.h"
#include "platform/MainMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Game: New, ---, Select (hidden), Open…   Preferences: Climb Mode, Tile Set > (Classic)
// Help: (empty)
class MenuTest : public testing::Test {
protected:
    // The tree gives the indexes used below: Game 0, Preferences 1, Help 2, and within Preferences
    // Climb Mode 0 and Tile Set 1. It has to become the main menu here because the clMenu lookups
    // search the main menu.
    void SetUp() override
    {
        fRoot = std::make_unique<QMenu>();
        QMenu* game = fRoot->addMenu(QStringLiteral("Game"));
        game->addAction(QStringLiteral("New"));
        game->addSeparator();
        // A hidden item still takes a place, which puts "Select" at index 2 and "Open…" at 3.
        game->addAction(QStringLiteral("Select"))->setVisible(false);
        game->addAction(QStringLiteral("Open\u2026"));
        QMenu* preferences = fRoot->addMenu(QStringLiteral("Preferences"));
        preferences->addAction(QStringLiteral("Climb Mode"));
        preferences->addMenu(QStringLiteral("Tile Set"))->addAction(QStringLiteral("Classic"));
        fRoot->addMenu(QStringLiteral("Help"));
        platform::SetMainMenu(fRoot.get());
    }

    // Owns the whole tree: submenus made by addMenu are children of their parent menu and go with
    // it.
    std::unique_ptr<QMenu> fRoot;
};

} // namespace

TEST_F(MenuTest, FindsMenusByExactTitleAndByIndex)
{
    // A null sub means a lookup by one title; otherwise the title names the menu and sub the
    // submenu inside it.
    struct Case {
        const char* title;
        const char* sub;
        bool found;
    };
    const Case byTitle[] = {
        { "Game", nullptr, true },
        { "game", nullptr, false },
        { "Game ", nullptr, false },
        { "Nowhere", nullptr, false },
        { "Preferences", "Tile Set", true },
        { "Preferences", "Tile set", false },
        { "Preferences", "Climb Mode", false }, // an item without a submenu
        { "Nowhere", "Tile Set", false },
    };
    for (const Case& c : byTitle) {
        clMenu menu;
        const bool found = c.sub ? menu.Initialize(c.title, c.sub) : menu.Initialize(c.title);
        EXPECT_EQ(found, c.found) << c.title << " / " << (c.sub ? c.sub : "");
        // A failed lookup leaves a new clMenu without a menu, so GetMenu agrees with the returned
        // flag.
        EXPECT_EQ(menu.GetMenu() != nullptr, c.found);
    }
    // Three menus make 0 to 2 valid; 3 is the first index past the end.
    const std::pair<i32, bool> byIndex[] = { { 0, true }, { 2, true }, { 3, false }, { -1, false } };
    for (const auto& [index, found] : byIndex) {
        clMenu menu;
        EXPECT_EQ(menu.Initialize(index), found) << index;
    }
    clMenu tileSet;
    // Menu 1 is Preferences and its item 1 is Tile Set. Item 2 in the last check lies past the
    // end, so that lookup fails.
    EXPECT_TRUE(tileSet.Initialize(1, 1));
    EXPECT_EQ(tileSet.GetTitle(0), "Classic");
    EXPECT_FALSE(tileSet.Initialize(1, 2));

    // The constructor throws where Initialize would return false, and it is just as strict about
    // case.
    EXPECT_THROW(clMenu("game"), clException);
    EXPECT_NO_THROW(clMenu("Game"));
}

TEST_F(MenuTest, IndexesCountSeparatorsAndHiddenItems)
{
    clMenu game("Game");
    EXPECT_EQ(game.GetCount(), 4);
    // The title uses the single ellipsis character, so three dots don't match it. An empty title
    // finds nothing, although the separator's own text is empty.
    const std::pair<const char*, i32> cases[] = { { "New", 0 }, { "Select", 2 }, { "Open\u2026", 3 },
        { "Open...", -1 }, { "new", -1 }, { "", -1 } };
    for (const auto& [title, index] : cases)
        EXPECT_EQ(game.IndexOf(title), index) << title;
    EXPECT_EQ(game.IndexOf(static_cast<const char*>(nullptr)), -1);
    EXPECT_TRUE(game.GetItem(1)->isSeparator());
    EXPECT_EQ(game.GetItem(4), nullptr);

    // "Open…" is 7 bytes: a 7-byte buffer keeps "Open", never half of the ellipsis.
    char title[8];
    // The length includes the terminator, so 7 leaves room for 6 bytes. "Open" takes 4 and the
    // ellipsis 3, so the cut falls back to 4 bytes; a length of 8 holds all 7.
    EXPECT_TRUE(game.GetTitle(3, title, 7));
    EXPECT_STREQ(title, "Open");
    EXPECT_TRUE(game.GetTitle(3, title, 8));
    EXPECT_STREQ(title, "Open\u2026");
    EXPECT_FALSE(game.GetTitle(9, title, 8));

    // A clMenu that was never initialized answers like an empty menu.
    clMenu none;
    EXPECT_EQ(none.IndexOf("New"), -1);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(MenuTest, ItemOperationsByTitleAndIndex)
{
    clMenu game("Game");
    // This is the action in the menu itself, so the checks below see the effect of each call
    // directly and not through clMenu.
    QAction* newItem = game.FindItem("New");
    game.Check("new", true); // differs in case only: nothing
    EXPECT_FALSE(newItem->isChecked());
    game.Check("New", true);
    EXPECT_TRUE(newItem->isChecked());
    EXPECT_EQ(game.GetState(0), 1);
    game.Check(0, false);
    EXPECT_EQ(game.GetState(0), 0);

    game.Enable("New", false);
    EXPECT_FALSE(newItem->isEnabled());
    game.Enable(0, true);
    EXPECT_TRUE(newItem->isEnabled());
    game.Disable(QStringLiteral("New"));
    EXPECT_FALSE(newItem->isEnabled());

    // Shown by title and hidden by index 2: both ways reach the same item, since hidden items are
    // counted.
    game.Show("Select");
    EXPECT_TRUE(game.GetItem(2)->isVisible());
    game.Hide(2, true);
    EXPECT_FALSE(game.GetItem(2)->isVisible());
    game.Enable(17, false); // no such item: nothing
    game.Hide("Nowhere", true);
}

TEST_F(MenuTest, InsertingAndRemovingItems)
{
    clMenu tileSet("Preferences", "Tile Set"); // Classic
    // An insert index may run from 0 to the count, here 1. The calls with -1, with 2 and with a
    // null action each leave the menu as it was.
    tileSet.Insert(-1, "Bad", "Bad:");
    tileSet.Insert(2, "Bad", "Bad:");
    tileSet.Insert(0, "Bad", nullptr);
    EXPECT_EQ(tileSet.GetCount(), 1);
    // An index equal to the count appends. The menu grows to Classic, Garden, then Stone, Classic,
    // Garden, then a separator at 3; the separator at 5 is dropped because there are only 4 items.
    // Paper and a last separator make 6.
    tileSet.Insert(1, "Garden", "TileSet:");
    tileSet.Insert(0, "Stone", "TileSet:", true);
    tileSet.InsertSeparator(3);
    tileSet.InsertSeparator(5);
    tileSet.Add("Paper", "TileSet:");
    tileSet.AddSeparator();
    EXPECT_EQ(tileSet.GetCount(), 6);
    const char* titles[] = { "Stone", "Classic", "Garden", "", "Paper", "" };
    for (i32 i = 0; i < 6; ++i)
        EXPECT_EQ(tileSet.GetTitle(i), titles[i]) << i;
    // A newly inserted item reports -1, neither on nor off; the first Check gives it a mark and
    // the state becomes 1.
    EXPECT_EQ(tileSet.GetState(0), -1);
    tileSet.Check(0, true);
    EXPECT_EQ(tileSet.GetState(0), 1);

    // Items added in code send their action to the application delegate.
    std::vector<QString> sent;
    // The handler is process-wide and this one writes to a local vector, so the previous handler
    // is put back before the test ends.
    const auto previous = platform::SetEngineActionHandler([&](const QString& selector, QObject* sender) {
        sent.push_back(selector + qobject_cast<QAction*>(sender)->text());
    });
    tileSet.FindItem("Garden")->trigger();
    EXPECT_EQ(sent, std::vector<QString> { "TileSet:Garden" });
    platform::SetEngineActionHandler(previous);

    // Six items lose the last separator, then Classic, then Stone at index 0, which leaves Garden,
    // a separator and Paper.
    tileSet.Remove(); // the last item
    tileSet.Remove("Classic");
    tileSet.Remove(0);
    EXPECT_EQ(tileSet.GetCount(), 3);
    EXPECT_EQ(tileSet.GetTitle(0), "Garden");
    tileSet.RemoveAll();
    EXPECT_EQ(tileSet.GetCount(), 0);
    tileSet.Remove(); // empty: nothing
    EXPECT_EQ(tileSet.GetCount(), 0);
}

TEST_F(MenuTest, OneMainMenuInEveryMenuBar)
{
    QMainWindow list, play;
    // The main menu is already set, so a bar is filled as soon as it is added.
    platform::AddMainMenuBar(list.menuBar());
    platform::AddMainMenuBar(play.menuBar());
    const auto titles = [](QMenuBar* bar) {
        QStringList result;
        for (QAction* item : bar->actions())
            result << item->text();
        return result;
    };
    const QStringList all { "Game", "Preferences", "Help" };
    EXPECT_EQ(titles(list.menuBar()), all);
    EXPECT_EQ(titles(play.menuBar()), all);

    // A change to an item shows in both bars: they hold the main menu's own items.
    clMenu("Game").Disable("New");
    EXPECT_FALSE(list.menuBar()->actions().at(0)->menu()->actions().at(0)->isEnabled());

    QMenu editor;
    editor.addMenu(QStringLiteral("Edit"));
    editor.addMenu(QStringLiteral("Help"));
    clWindow playWindow;
    playWindow.Initialize(&play);
    // The window has no menu of its own yet, so the main menu must stay as it is.
    SetWindowMainMenu(&playWindow); // no menu attached: nothing changes
    EXPECT_EQ(platform::MainMenu(), fRoot.get());
    platform::AttachMenu(&play, &editor);
    SetWindowMainMenu(&playWindow);
    EXPECT_EQ(platform::MainMenu(), &editor);
    // The list window has no menu attached, yet its bar changes too: the main menu is one for all
    // registered bars.
    EXPECT_EQ(titles(list.menuBar()), (QStringList { "Edit", "Help" }));
    EXPECT_EQ(titles(play.menuBar()), (QStringList { "Edit", "Help" }));
    // Lookups follow the current main menu, so "Game" isn't found although its tree still exists.
    EXPECT_FALSE(clMenu().Initialize("Game"));

    // The fixture's menu goes back in place before the local editor menu is destroyed.
    SetMainMenuFromMenu(clMenu(fRoot.get()));
    EXPECT_EQ(titles(play.menuBar()), all);
    // Both bars are taken out while their windows still exist; removal also empties a bar of the
    // main menu's items.
    platform::RemoveMainMenuBar(list.menuBar());
    platform::RemoveMainMenuBar(play.menuBar());
    EXPECT_TRUE(list.menuBar()->actions().isEmpty());
}

TEST_F(MenuTest, AChosenCheckMarkShowsWhatTheProgramSetsNotWhatQtFlipped)
{
    // "Climb Mode" came from the resource, checkable, with its handler connected first; the
    // tile set is added by the program and marked later.
    QAction* climb = clMenu("Preferences").FindItem("Climb Mode");
    climb->setCheckable(true);
    bool seenByHandler = true;
    bool climbMode = false;
    // The handler reads the mark before it sets a new one, so seenByHandler records what the item
    // showed on entry.
    QObject::connect(climb, &QAction::triggered, climb, [&] {
        seenByHandler = climb->isChecked();
        climbMode = !climbMode;
        clMenu("Preferences").Check("Climb Mode", climbMode);
    });
    // The main menu is set again once the item is checkable and its handler is connected, which
    // covers a handler that was there first.
    platform::SetMainMenu(fRoot.get());

    // Qt flips a checkable item before it emits triggered. The mark was off, so the handler must
    // still see off; it then sets climbMode and the mark to true. The second trigger sees on and
    // ends at off.
    climb->trigger();
    EXPECT_FALSE(seenByHandler) << "the mark the program set before";
    EXPECT_TRUE(climb->isChecked());
    climb->trigger();
    EXPECT_TRUE(seenByHandler);
    EXPECT_FALSE(climb->isChecked());

    clMenu tileSet("Preferences", "Tile Set");
    tileSet.Add("Bamboo", "TileSet:");
    tileSet.Check("Bamboo", true);
    QAction* bamboo = tileSet.FindItem("Bamboo");
    std::vector<QString> sent;
    const auto previous = platform::SetEngineActionHandler([&](const QString& selector, QObject* sender) {
        sent.push_back(selector);
        EXPECT_TRUE(qobject_cast<QAction*>(sender)->isChecked()) << "choosing the checked set keeps it";
    });
    // This handler doesn't call Check, so the mark must stay on, where Qt alone would have turned
    // it off.
    bamboo->trigger();
    platform::SetEngineActionHandler(previous);
    EXPECT_EQ(sent, std::vector<QString> { "TileSet:" });
    EXPECT_TRUE(bamboo->isChecked());
    tileSet.Check("Bamboo", false);
    EXPECT_FALSE(bamboo->isChecked());
}
