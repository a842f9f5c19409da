// The game list on the real windows: rows and groups, the info panel, sorting and columns,
// player switches and every way a game is started from it.
#include "ShellFixture.h"

#include "games/factories/clGameFactories.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clMenu.h"
#include "shell/clGameListGroups.h"
#include "shell/clHelpWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeView>

using namespace shelltest;

// GoogleTest finds PrintTo by the namespace of the argument's type, so it has to stand in the one
// QString lives in, which a Qt build may rename through these macros. With it a failed comparison
// shows readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The factories the tests install: each start records its kind, variant and (for the
// matching game) the layout it was asked to play.
struct Started {
    // The log is shared by the whole process and outlives the games that were started, so a test
    // that starts several times clears it in between.
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
};

// A game whose Initialize gives the answer chosen beforehand: true lets the start succeed, false
// makes it fail after the factory has already run.
class StartedGame : public RecordingGame {
public:
    explicit StartedGame(bool ok)
        : fOk(ok)
    {
    }
    bool Initialize() override { return fOk; }

private:
    bool fOk;
};

// The kind is a template parameter because the factory table takes plain functions that are handed
// the variant alone. The entry reads "1/3" for kind 1 and variant 3. A matching game adds the
// layout from the settings, as in "0/0 Standard", since its variant does not tell the layouts
// apart.
template <u32 kind> clGame* Create(u32 variant)
{
    std::string what = std::to_string(kind) + "/" + std::to_string(variant);
    if (kind == kKindMatching)
        what.append(" ").append(gSettings.layoutName);
    Started::Log().push_back(what);
    return new StartedGame(true);
}

// Logs before it returns, so a test can tell a start that failed in Initialize from one that never
// reached a factory.
clGame* CreateFailing(u32)
{
    Started::Log().push_back("failing");
    return new StartedGame(false);
}

// The real installation comes first, so that the fake table set after it is the one in force.
// Klondike gets the failing factory; the other three kinds start.
void InstallFakeFactories()
{
    InstallGameFactories(); // the layout hooks of the games layer
    SetGameFactories({
        { kKindMatching, 1, Create<kKindMatching>, "clMatch::Initialize" },
        { kKindFreeCell, 7, Create<kKindFreeCell>, "clFreeCell::Initialize" },
        { kKindSpider, 3, Create<kKindSpider>, "clSpider::Initialize" },
        { kKindKlondike, 7, CreateFailing, "clKlondike::Initialize" },
    });
    Started::Log().clear();
}

// Writes into the current player's statistics for one game. A list already on screen shows the
// values after RefreshList, which is why the callers follow with it.
void StoreStatistics(const char* game, std::initializer_list<std::pair<const char*, i32>> values)
{
    clPrefKey key;
    ASSERT_TRUE(gSettings.CreateGameKey(&key, game));
    for (const auto& [name, value] : values)
        key.SetInt(name, value);
    key.Close();
}

// The catalogue is set before a test launches, so that the layouts are in the list, and taken away
// after the base class has torn the windows down. SetUp does not launch: the tests first choose
// the view, group or icon size they want to start with.
class GameListTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetLayoutCatalogue(LayoutIndexCatalogue());
        gSettings.CreatePlayer("Tester");
        gSettings.SetPlayer("Tester");
        // View 0 is the outline of groups. A view from 1 up shows one group's games as a flat list
        // and is the group's index plus one: 5 is Solitaire, whose index is 4.
        gSettings.view = 0;
        gSettings.group = 0;
        gSettings.sort[0] = '\0';
        InstallFakeFactories();
    }
    void TearDown() override
    {
        ClearGameFilter();
        ShellTest::TearDown();
        SetLayoutCatalogue(nullptr);
    }

    // Null while a started game is the current one. InitGameList makes a new list, so fetch the
    // pointer again after it.
    clGameList* List() const { return dynamic_cast<clGameList*>(gCurrentGame); }
    QTreeView* Outline() const { return fEngine->games; }

    // The displayed names of the top-level rows, or of the children of one.
    QStringList Names(const QModelIndex& parent = QModelIndex()) const
    {
        // Column 1 holds the name. In a flat view the top-level rows are games, so the default
        // parent lists those.
        QStringList names;
        QAbstractItemModel* model = Outline()->model();
        for (int r = 0; r < model->rowCount(parent); ++r)
            names << model->index(r, 1, parent).data().toString();
        return names;
    }
    // Compares the text in column 1 but returns the index in column 0, because the children of a
    // row hang on its first column and expanding goes by it. An index does not outlast a rebuild
    // of the rows, so the tests look it up again after one.
    QModelIndex GroupIndex(const char* name) const
    {
        QAbstractItemModel* model = Outline()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 1).data().toString() == QLatin1String(name))
                return model->index(r, 0);
        }
        return {};
    }
    // With an invalid index as the group it searches the top level, which is how a game is found
    // in a flat view.
    QModelIndex GameIndex(const QModelIndex& group, const char* name) const
    {
        QAbstractItemModel* model = Outline()->model();
        for (int r = 0; r < model->rowCount(group); ++r) {
            if (model->index(r, 1, group).data().toString() == QLatin1String(name))
                return model->index(r, 0, group);
        }
        return {};
    }
    // Settle lets pending events run, so that the list has taken up the new row before a test
    // reads the selection or the info text.
    void Select(const QModelIndex& index)
    {
        Outline()->setCurrentIndex(index);
        Settle();
    }
};

} // namespace

TEST_F(GameListTest, TheListShowsItsGroupsAndOpensTheRememberedOne)
{
    // The index counts from 0 in the order of the names below, so 4 is Solitaire.
    gSettings.group = 4;
    Launch();
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(Names(), (QStringList { "All Games", "Favorites", "Most Popular", "Tile Matching", "Solitaire",
                           "Most Played", "Most Recent", "Custom Layouts", "Not Played", "Not Won" }));
    EXPECT_TRUE(Outline()->isExpanded(GroupIndex("Solitaire")));
    EXPECT_TRUE(Names(GroupIndex("Tile Matching")).contains("Standard")) << Names(GroupIndex("Tile Matching")).join(",").toStdString() << gGameCount;
    EXPECT_TRUE(Names(GroupIndex("Solitaire")).contains("Sea Breeze"));
}

TEST_F(GameListTest, ASearchOpensEveryGroupThatHoldsAMatch)
{
    gSettings.group = 3; // Tile Matching: no "breeze" there
    Launch();
    SetGameFilter("breeze");
    List()->RefreshList();
    Settle();
    QAbstractItemModel* model = Outline()->model();
    int open = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex group = model->index(r, 0);
        // The remembered group (Tile Matching) opens as ever, empty or not.
        if (r != 3) {
            // Beyond the remembered group, a group is open exactly when it has rows left under the
            // filter.
            EXPECT_EQ(Outline()->isExpanded(group), model->rowCount(group) > 0)
                << Names().at(r).toStdString();
        }
        open += model->rowCount(group) > 0 ? 1 : 0;
    }
    EXPECT_GE(open, 2) << "All Games and Solitaire at least";
    EXPECT_TRUE(Outline()->isExpanded(GroupIndex("Solitaire")));
    // Groups opened by the search must not overwrite the stored choice, or the list could not
    // return to it below.
    EXPECT_EQ(gSettings.group, 3u) << "the remembered group stays";
    // Without the search the list comes back to the one remembered group.
    ClearGameFilter();
    List()->RefreshList();
    Settle();
    for (int r = 0; r < model->rowCount(); ++r)
        EXPECT_EQ(Outline()->isExpanded(model->index(r, 0)), r == 3) << Names().at(r).toStdString();
}

TEST_F(GameListTest, TheKeyboardStartsInTheListFindsGamesByNameAndPlaysThem)
{
    gSettings.group = 3; // Tile Matching open: "Sea Winds" stands in closed groups only
    Launch();
    Settle();
    EXPECT_EQ(gMainWindow.GetWindow()->focusWidget(), Outline());
    // Sends one key press per character with the text set and no real key code, so the search by
    // name has to go by the text of the event.
    const auto type = [this](const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(Outline(), &press);
        }
        Settle();
    };
    // The space belongs to the name, and only the "w" separates Sea Winds from Sea Towers, Sea
    // Breeze and the others. The match lies in a closed group, so that group has to open for the
    // row to become current.
    type(QStringLiteral("sea w"));
    const QModelIndex current = Outline()->currentIndex();
    EXPECT_EQ(current.siblingAtColumn(1).data().toString(), QStringLiteral("Sea Winds"));
    ASSERT_TRUE(current.parent().isValid()) << "a game row, not a group";
    EXPECT_TRUE(Outline()->isExpanded(current.parent()));
    ASSERT_NE(List()->GetSelectedItem(), nullptr);

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(Outline(), &enter);
    Settle();
    ASSERT_EQ(Started::Log().size(), 1u);
    // Kind 1 is enough here; the variant after the slash is left open.
    EXPECT_EQ(Started::Log().front().substr(0, 2), "1/") << Started::Log().front();
}

// The search field's keys: Return plays the selected match, the first one shown while a group
// row is selected; Down goes into the list at that match. Without a search Return plays nothing.
struct SearchKeys {
    // Becomes part of the test's name, for which GoogleTest takes letters, digits and underscores
    // and wants no duplicates.
    const char* what;
    const char* typed;
    std::vector<int> keys;
    std::vector<std::string> started;
};

// Takes the launch settings from GameListTest and one row of keys as its parameter, so each way of
// pressing Return fails under its own name.
class SearchFieldTest : public GameListTest, public ::testing::WithParamInterface<SearchKeys> { };

TEST_P(SearchFieldTest, ReturnPlaysTheSelectedMatch)
{
    const SearchKeys& c = GetParam();
    Launch();
    Settle();
    auto* search = gMainWindow.GetWindow()->findChild<QLineEdit*>(QStringLiteral("filter"));
    ASSERT_NE(search, nullptr);
    search->setFocus();
    ASSERT_EQ(gMainWindow.GetWindow()->focusWidget(), search);
    for (const QChar ch : QString::fromUtf8(c.typed)) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(search, &press);
    }
    Settle();
    // Makes sure that the typed text reached the field, since the cases that expect no start would
    // also pass if it had not.
    ASSERT_EQ(search->text(), QString::fromUtf8(c.typed));
    Started::Log().clear();
    for (const int key : c.keys) {
        // The keypad's Enter has a key code of its own and comes with the keypad modifier, as it
        // does from a real keyboard.
        const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, keypad);
        // The focus is asked for again at each key: Down moves it from the field to the list, so
        // in the third case Return goes to the outline.
        QCoreApplication::sendEvent(gMainWindow.GetWindow()->focusWidget(), &press);
        Settle();
        if (key == Qt::Key_Down) {
            EXPECT_EQ(gMainWindow.GetWindow()->focusWidget(), Outline());
            EXPECT_EQ(Outline()->currentIndex().siblingAtColumn(1).data().toString(), QStringLiteral("Crab"));
        }
    }
    EXPECT_EQ(Started::Log(), c.started);
}

// An empty search and a search without a match both expect an empty log: Return must not fall back
// on some other game.
INSTANTIATE_TEST_SUITE_P(Keys, SearchFieldTest,
    ::testing::Values(SearchKeys { "Return", "crab", { Qt::Key_Return }, { "0/0 Crab" } },
        SearchKeys { "KeypadEnter", "crab", { Qt::Key_Enter }, { "0/0 Crab" } },
        SearchKeys { "DownThenReturnInTheList", "crab", { Qt::Key_Down, Qt::Key_Return }, { "0/0 Crab" } },
        SearchKeys { "ReturnWithoutASearch", "", { Qt::Key_Return }, {} },
        SearchKeys { "ReturnWithNoMatch", "no game is called this", { Qt::Key_Return }, {} }),
    [](const ::testing::TestParamInfo<SearchKeys>& info) { return std::string(info.param.what); });

TEST_F(GameListTest, AFavouriteMatchingGameStandsUnderBothGroupsWithOneInfoText)
{
    Launch();
    Outline()->expand(GroupIndex("Favorites"));
    Settle();
    const QModelIndex favourite = GameIndex(GroupIndex("Favorites"), "Standard");
    ASSERT_TRUE(favourite.isValid());
    Select(favourite);
    const QString text = List()->InfoText();
    EXPECT_EQ(text, QStringLiteral(" Standard [Tile Matching type]"));
    ASSERT_NE(List()->GetSelectedItem(), nullptr);
    // Kept to compare below: both rows must lead to the same item object, not to two items with
    // equal text.
    clGameItem* item = List()->GetSelectedItem();
    Outline()->expand(GroupIndex("Tile Matching"));
    Settle();
    Select(GameIndex(GroupIndex("Tile Matching"), "Standard"));
    EXPECT_EQ(List()->InfoText(), text);
    EXPECT_EQ(List()->GetSelectedItem(), item);
}

// The stored number is the group's place in the table, 1 for Favorites and 4 for Solitaire, and
// has to stay so when the outline is sorted by name. Expanding through the outline takes the same
// path as a click on the arrow, so the group opened before has to close by itself.
TEST_F(GameListTest, ExpandingAGroupClosesTheOpenOneEvenWhenSortedByName)
{
    Launch();
    List()->View().SetSort("name", true);
    List()->View().Rearrange();
    Outline()->expand(GroupIndex("Favorites"));
    Settle();
    EXPECT_EQ(gSettings.group, 1u);
    Outline()->expand(GroupIndex("Solitaire"));
    Settle();
    EXPECT_FALSE(Outline()->isExpanded(GroupIndex("Favorites")));
    EXPECT_TRUE(Outline()->isExpanded(GroupIndex("Solitaire")));
    EXPECT_EQ(gSettings.group, 4u);
    // A new list opens "Solitaire" again.
    ASSERT_TRUE(gInterface.InitGameList());
    EXPECT_TRUE(Outline()->isExpanded(GroupIndex("Solitaire")));
    EXPECT_FALSE(Outline()->isExpanded(GroupIndex("Favorites")));
}

// The same two games are followed through the counts, the win rates and the climb results. 0 won
// of 3 gives 0.0% and 1 won of 4 gives 25.0%, both padded to the same width. In climb mode Sea
// Towers shows its stored score of 350 and its 2 climb games as the level, while Sea Breeze has no
// climb values and shows its name and type alone.
TEST_F(GameListTest, InfoTextsCountGamesAndShowRatesAndClimbResults)
{
    Launch();
    StoreStatistics("Sea Breeze", { { "GamesPlayed", 3 }, { "GamesWon", 0 } });
    StoreStatistics("Sea Towers", { { "GamesPlayed", 4 }, { "GamesWon", 1 }, { "ClimbGames", 2 },
                                      { "ClimbScore", 350 } });
    List()->RefreshList();
    List()->SetView(6); // Most Played
    Settle();
    // The outline's selection and the view's own selected item are two states. Both have to go, or
    // the panel would describe a game instead of counting the list.
    Outline()->clearSelection();
    List()->View().ClearSelectedItem();
    List()->UpdateInfoPanel();
    EXPECT_EQ(List()->InfoText(), QStringLiteral(" 2 games"));
    SetGameFilter("breeze");
    List()->RefreshList();
    Outline()->clearSelection();
    List()->View().ClearSelectedItem();
    List()->UpdateInfoPanel();
    // The number is padded, so that "  1 game" is as long as " 2 games".
    EXPECT_EQ(List()->InfoText(), QStringLiteral("  1 game"));
    ClearGameFilter();
    List()->RefreshList();

    Select(GameIndex(QModelIndex(), "Sea Breeze"));
    EXPECT_EQ(List()->InfoText(), QStringLiteral(" Sea Breeze [FreeCell type] -   0.0% (Games: 3)"));
    Select(GameIndex(QModelIndex(), "Sea Towers"));
    EXPECT_EQ(List()->InfoText(), QStringLiteral(" Sea Towers [FreeCell type] -  25.0% (Games: 4)"));
    // The box under the picture says the same.
    ASSERT_NE(fEngine->description, nullptr);
    // The box drops the leading space of the panel's text.
    EXPECT_EQ(fEngine->description->toPlainText(), QStringLiteral("Sea Towers [FreeCell type] -  25.0% (Games: 4)"));
    gSettings.climbMode = true;
    List()->UpdateInfoPanel();
    EXPECT_EQ(List()->InfoText(), QStringLiteral(" Sea Towers [FreeCell type] - Score: 350 (Level: 2)"));
    Select(GameIndex(QModelIndex(), "Sea Breeze"));
    EXPECT_EQ(List()->InfoText(), QStringLiteral(" Sea Breeze [FreeCell type]"));
    // The rate cell has the same form, and a game never won has no times.
    const QModelIndex breeze = GameIndex(QModelIndex(), "Sea Breeze");
    EXPECT_EQ(breeze.siblingAtColumn(4).data().toString(), QStringLiteral("  0.0%"));
    EXPECT_FALSE(breeze.siblingAtColumn(5).data().isValid() && !breeze.siblingAtColumn(5).data().toString().isEmpty());
}

// The values are chosen so that sorting them as text would give another order. Games 9, 10 and 100
// would come as 10, 100, 9; the rates are 100%, 10% and 5%; the best times 700, 6500 and 61000
// would begin with 61000.
TEST_F(GameListTest, ColumnsSortByTheirKindOfValue)
{
    gSettings.view = 1;
    Launch();
    StoreStatistics("Sea Breeze", { { "GamesPlayed", 10 }, { "GamesWon", 1 }, { "BestTime", 6500 } });
    StoreStatistics("Sea Towers", { { "GamesPlayed", 9 }, { "GamesWon", 9 }, { "BestTime", 700 } });
    StoreStatistics("Sea Winds", { { "GamesPlayed", 100 }, { "GamesWon", 5 }, { "BestTime", 61000 } });
    // The filter leaves five games, two of them without statistics, so the place of empty cells is
    // tested as well.
    SetGameFilter("sea ");
    List()->RefreshList();
    struct Case {
        const char* key;
        QStringList order;
    };
    // Sorting by "icon" gives the table order, the same in which games with equal or empty cells
    // stay.
    const Case cases[] = {
        // Empty cells first, in table order.
        { "games", { "Sea Level", "Sea Cell", "Sea Towers", "Sea Breeze", "Sea Winds" } },
        { "rate", { "Sea Level", "Sea Cell", "Sea Winds", "Sea Breeze", "Sea Towers" } },
        { "best", { "Sea Level", "Sea Cell", "Sea Towers", "Sea Breeze", "Sea Winds" } },
        { "name", { "Sea Breeze", "Sea Cell", "Sea Level", "Sea Towers", "Sea Winds" } },
        { "icon", { "Sea Towers", "Sea Breeze", "Sea Winds", "Sea Level", "Sea Cell" } },
    };
    for (const Case& c : cases) {
        List()->View().SetSort(c.key, true);
        List()->View().Rearrange();
        EXPECT_EQ(Names(), c.order) << c.key;
    }
}

// One name may be a game's key, its name or a layout's title in another case, or a layout file
// with or without folder and ending. "vozk" and "vozk.layout" both lead to the layout titled
// Standard.
TEST_F(GameListTest, LaunchGameFindsKeysNamesTitlesAndLayoutFiles)
{
    struct Case {
        const char* name;
        const char* started;
    };
    const Case cases[] = {
        { "seabreeze", "1/3" },
        { "Short Spider", "4/1" },
        { "standard", "0/0 Standard" },
        { "vozk.layout", "0/0 Standard" },
        { "vozk", "0/0 Standard" },
        { "layouts/harbour", "0/0 Harbour" },
    };
    Launch();
    for (const Case& c : cases) {
        // A start that succeeds replaces the list, so each case needs a new one to begin from.
        ASSERT_TRUE(gInterface.InitGameList());
        Started::Log().clear();
        EXPECT_TRUE(gCurrentGame->LaunchGame(c.name)) << c.name;
        EXPECT_EQ(Started::Log(), std::vector<std::string> { c.started }) << c.name;
        EXPECT_FALSE(gCurrentGame->IsGameList());
        Settle();
    }
    // A saved game's name is no layout file; an unreadable layout path starts nothing.
    for (const char* name : { "/etc/passwd", "missing.layout", "Klondike Deal Three" }) {
        ASSERT_TRUE(gInterface.InitGameList());
        Started::Log().clear();
        // The log was cleared just before, and the list must still be the current game, in the
        // pointer as well as in the settings.
        EXPECT_FALSE(gCurrentGame->LaunchGame(name)) << name;
        EXPECT_TRUE(gCurrentGame->IsGameList());
        EXPECT_TRUE(gSettings.gameListCurrent);
    }
}

// Strict Klondike goes to the failing factory. The list must stay the very same object, which the
// pointer comparison checks, and keep its chosen game.
TEST_F(GameListTest, AFailingStartKeepsTheListWithItsSelection)
{
    Launch();
    Select(GameIndex(GroupIndex("All Games"), "Strict Klondike"));
    Outline()->expand(GroupIndex("All Games"));
    Settle();
    // Chosen again after the group has opened, so that the start begins from a row that is on
    // show.
    Select(GameIndex(GroupIndex("All Games"), "Strict Klondike"));
    clGameList* list = List();
    ASSERT_NE(list->GetSelectedItem(), nullptr);
    list->New();
    // The entry shows that the factory was reached and that the failure came from Initialize.
    EXPECT_EQ(Started::Log(), std::vector<std::string> { "failing" });
    EXPECT_EQ(gCurrentGame, list);
    EXPECT_TRUE(gSettings.gameListCurrent);
    ASSERT_NE(list->GetSelectedItem(), nullptr);
    EXPECT_STREQ(list->GetSelectedItem()->entry->name.GetText(), "Strict Klondike");
}

TEST_F(GameListTest, ADoubleClickStartsTheRowsOwnEntryAndTheListGoesLater)
{
    Launch();
    Outline()->expand(GroupIndex("All Games"));
    Settle();
    const QModelIndex row = GameIndex(GroupIndex("All Games"), "Sea Cell");
    ASSERT_TRUE(row.isValid());
    // The signal is raised directly, without a mouse. The start is checked before Settle, so it
    // has to happen during the signal itself and not in some later event.
    emit Outline()->doubleClicked(row);
    EXPECT_EQ(Started::Log(), std::vector<std::string> { "1/6" });
    EXPECT_FALSE(gCurrentGame->IsGameList());
    Settle();
    // Double-clicking a group row starts nothing.
    ASSERT_TRUE(gInterface.InitGameList());
    Started::Log().clear();
    emit Outline()->doubleClicked(GroupIndex("Solitaire"));
    Settle();
    EXPECT_TRUE(Started::Log().empty());
}

// One visible game leaves the random choice no freedom, so three runs must give three equal
// starts. With no visible game the choice must end without a start and leave the list current.
TEST_F(GameListTest, RandomWithOneVisibleGameAlwaysStartsIt)
{
    gSettings.view = 1;
    Launch();
    SetGameFilter("sea cell");
    // The filter is already set when each new list is built, so this also covers filtering during
    // the build.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(gInterface.InitGameList());
        Started::Log().clear();
        gCurrentGame->Random();
        EXPECT_EQ(Started::Log(), std::vector<std::string> { "1/6" });
        Settle();
    }
    SetGameFilter("no game is called this");
    ASSERT_TRUE(gInterface.InitGameList());
    Started::Log().clear();
    gCurrentGame->Random();
    EXPECT_TRUE(Started::Log().empty());
    EXPECT_TRUE(gCurrentGame->IsGameList());
}

TEST_F(GameListTest, FavouritesToggleFromTheMenuCommand)
{
    Launch();
    Outline()->expand(GroupIndex("All Games"));
    Settle();
    Select(GameIndex(GroupIndex("All Games"), "Sea Level"));
    // Acts on the selected game and changes the groups' rows, so the rows are looked up again
    // before the next selection.
    gCurrentGame->Favorites();
    Settle();
    EXPECT_TRUE(Names(GroupIndex("Favorites")).contains("Sea Level"));
    // A family head stored as a favourite the first time; toggled off it leaves the group.
    Outline()->expand(GroupIndex("All Games"));
    Settle();
    Select(GameIndex(GroupIndex("All Games"), "Crazy Quilt"));
    gCurrentGame->Favorites();
    Settle();
    EXPECT_FALSE(Names(GroupIndex("Favorites")).contains("Crazy Quilt"));
    clPrefKey key;
    ASSERT_TRUE(gSettings.OpenGameKey(&key, "Crazy Quilt"));
    // Begins as the opposite of the expected value, so that false can only come from what was
    // stored.
    bool favourite = true;
    key.GetBool("Favorite", favourite);
    EXPECT_FALSE(favourite);
}

// Each switch has to store the columns and sort of the player who leaves and load those of the one
// who comes. Second starts with the defaults, Category at 8 and Name 200 wide, and must not
// inherit the 2 and 250 of the first player.
TEST_F(GameListTest, APlayerSwitchKeepsEachPlayersColumnsAndSort)
{
    Launch();
    // A copy, because gSettings.player changes with the switch.
    const std::string first = gSettings.player;
    gSettings.CreatePlayer("Second");
    clGameListView& view = List()->View();
    view.MoveColumn("Category", 2);
    view.SetColumnWidth("Name", 250);
    view.SetSort("games", false);
    List()->SelectPlayer("Second");
    EXPECT_EQ(view.GetColumnIndex("Category"), 8);
    EXPECT_EQ(view.GetColumnWidth("Name"), 200);
    view.SetSort("name", true);
    List()->SelectPlayer(first.c_str());
    EXPECT_EQ(view.GetColumnIndex("Category"), 2);
    EXPECT_EQ(view.GetColumnWidth("Name"), 250);
    bool ascending = true;
    EXPECT_EQ(view.GetSort(&ascending), QStringLiteral("games"));
    EXPECT_FALSE(ascending);
    // Going back once more shows that Second's sort was stored too, and not just the first
    // player's.
    List()->SelectPlayer("Second");
    EXPECT_EQ(view.GetSort(&ascending), QStringLiteral("name"));
    EXPECT_TRUE(ascending);
}

TEST_F(GameListTest, ALayoutFileNotYetListedIsAddedAndStartedByItsTitle)
{
    Launch();
    // The process number keeps parallel runs apart; QFile::copy fails if the target exists.
    const QString file
        = QDir::temp().filePath(QStringLiteral("tilvora-list-%1.layout").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QFile::copy(QStringLiteral("layouts/terraces.layout"), file));
    // Titled like a listed layout: it gets its file's name beside the title.
    EXPECT_TRUE(gCurrentGame->LaunchGame(file.toUtf8().constData()));
    // Taking the front of an empty log is undefined, so a failed start becomes an empty text that
    // the comparison reports.
    const std::string started = Started::Log().empty() ? std::string() : Started::Log().front();
    EXPECT_EQ(started, "0/0 Terraces (" + QFileInfo(file).completeBaseName().toStdString() + ")");
    QFile::remove(file);
}

// The dialog is replaced by a function that notes the game and the key it was given: a card game
// comes with its key, "seabreeze", a layout with its title, "Standard". The editor has no
// statistics and must not open it.
TEST_F(GameListTest, StatisticsOpenTheDialogByTheRightKeyButNotForTheEditor)
{
    std::vector<std::string> opened;
    clGameList::SetStatisticsDialog([&opened](const clGameInfo& entry, const char* key, clStatistics&) {
        opened.push_back(std::string(entry.name.GetText()) + "=" + key);
    });
    Launch();
    Outline()->expand(GroupIndex("All Games"));
    Settle();
    for (const char* name : { "Sea Breeze", "Standard", "Layout Editor" }) {
        Select(GameIndex(GroupIndex("All Games"), name));
        gCurrentGame->Statistics();
    }
    // The function holds a reference to the local vector, so it must be removed before the test
    // ends.
    clGameList::SetStatisticsDialog({});
    // The rebuild after the dialog keeps the group open and the game chosen.
    EXPECT_TRUE(Outline()->isExpanded(GroupIndex("All Games")));
    ASSERT_NE(List()->GetSelectedItem(), nullptr);
    EXPECT_STREQ(List()->GetSelectedItem()->entry->name.GetText(), "Layout Editor");
    EXPECT_EQ(opened, (std::vector<std::string> { "Sea Breeze=seabreeze", "Standard=Standard" }));
}

// Going from view 4 to view 5 keeps the sort by games; choosing 5 while it is shown clears it, in
// the view and in the settings.
TEST_F(GameListTest, ChoosingTheShownViewAgainResetsTheSortAndTheMenuFollowsTheSelection)
{
    gSettings.view = 4;
    Launch();
    List()->View().SetSort("games", false);
    List()->SetView(5); // Solitaire
    bool ascending = false;
    EXPECT_EQ(List()->View().GetSort(&ascending), QStringLiteral("games"));
    List()->SetView(5);
    EXPECT_TRUE(List()->View().GetSort(&ascending).isEmpty());
    EXPECT_STREQ(gSettings.sort, "");
    EXPECT_TRUE(gSettings.ascend);

    clMenu game("Game");
    ASSERT_NE(game.GetMenu(), nullptr);
    // Gives null for a title that is not in the menu. The cast is needed because all returns of
    // the lambda must have the same type.
    const auto action = [&](const char* title) {
        for (QAction* item : game.GetMenu()->actions()) {
            if (item->text() == QLatin1String(title))
                return item;
        }
        return static_cast<QAction*>(nullptr);
    };
    // Without a selection there is nothing to play, so the update has to turn Play off before the
    // selection below turns it on.
    List()->View().ClearSelectedItem();
    List()->UpdateMenu(game.GetMenu());
    ASSERT_NE(action("Play"), nullptr);
    EXPECT_FALSE(action("Play")->isEnabled());
    Select(GameIndex(QModelIndex(), "Sea Breeze"));
    List()->UpdateMenu(game.GetMenu());
    EXPECT_TRUE(action("Play")->isEnabled());
    EXPECT_TRUE(action("Statistics")->isEnabled());
    EXPECT_FALSE(action("Include in Favorites")->isChecked());
}

// Large icons draw the 32 px pictures in the taller rows, with room for them beside the
// outline's indentation, on the shown rows at once and on the rows of a new list; switching
// back gives the 16 px ones.
TEST_F(GameListTest, TheGameMenuSaysWhatItsItemsDoAndRulesOpensTheSelectedGamesPage)
{
    gSettings.view = 5; // Solitaire
    Launch();
    clMenu game("Game");
    ASSERT_NE(game.GetMenu(), nullptr);
    QStringList titles;
    for (QAction* item : game.GetMenu()->actions())
        titles << item->text();
    EXPECT_FALSE(titles.contains(QStringLiteral("Back Up Statistics"))) << "it did nothing";
    EXPECT_FALSE(titles.contains(QStringLiteral("Restore Statistics")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Reset Statistics")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Refresh List")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Reset Columns")));

    // The header's moved column goes back where it started.
    QHeaderView* header = Outline()->header();
    // moveSection takes positions on screen, not column numbers, so column 2 is first turned into
    // its position. After the reset its position must be 2 again.
    header->moveSection(header->visualIndex(2), 6);
    game.FindItem("Reset Columns")->trigger();
    EXPECT_EQ(header->visualIndex(2), 2);

    Select(GameIndex(QModelIndex(), "Sea Breeze"));
    game.FindItem("Rules")->trigger();
    ASSERT_NE(clHelpWindow::Browser(), nullptr);
    // The page is known by the game's key, the same one its statistics go by.
    EXPECT_EQ(clHelpWindow::Browser()->property("tilvoraAnchor").toString(), QStringLiteral("seabreeze"));
    List()->View().ClearSelectedItem();
    List()->Hint(); // the same command without a selection: the page of every game
    EXPECT_EQ(clHelpWindow::Browser()->property("tilvoraAnchor").toString(), QStringLiteral("games"));
    // The help window would otherwise stay open for the tests that follow.
    clHelpWindow::CloseWindow();
}

TEST_F(GameListTest, TheHelpWindowClosesWithEscapeAndControlW)
{
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[]
        = { { Qt::Key_Escape, Qt::NoModifier }, { Qt::Key_W, Qt::ControlModifier } };
    for (const auto& [key, modifiers] : keys) {
        clHelpWindow::Open("index");
        // Closing may hide the window or delete it. A QPointer turns null on deletion, so the
        // check below can accept both without touching a dead object.
        QPointer<QTextBrowser> window = clHelpWindow::Browser();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(window, &press);
        Settle();
        EXPECT_TRUE(!window || !window->isVisible()) << key;
    }
}

TEST_F(GameListTest, LargeIconsDrawTheIconsAtTheLargeSize)
{
    gSettings.large = false;
    Launch();
    Outline()->expand(GroupIndex("Solitaire"));
    Settle();
    // Looks the rows up at each call, since a new list or a changed filter makes old indexes
    // invalid. The three sizes are the group's icon, the game's icon and the game's cell.
    const auto sizes = [this] {
        const QModelIndex group = GroupIndex("Solitaire");
        const QModelIndex game = GameIndex(group, "Sea Breeze");
        // In points, as the outline draws them.
        const auto drawn = [](const QModelIndex& index) {
            // Divides the pixels by the image's device pixel ratio, so the expected 16 and 32 hold
            // on high-density screens as well.
            return index.data(Qt::DecorationRole).value<QImage>().deviceIndependentSize().toSize();
        };
        return std::vector<QSize> { drawn(group), drawn(game), Outline()->visualRect(game).size() };
    };
    const auto expect = [&sizes](int icon, int row, const char* when) {
        const std::vector<QSize> now = sizes();
        EXPECT_EQ(now[0], QSize(icon, icon)) << when << ": group row";
        EXPECT_EQ(now[1], QSize(icon, icon)) << when << ": game row";
        EXPECT_EQ(now[2].height(), row) << when;
        // The cell must hold the icon and 4 more, so at least 20 for small icons and 36 for large
        // ones, after the outline has taken its indentation.
        EXPECT_GE(now[2].width(), icon + 4) << when << ": the icon cell's room";
    };
    expect(16, 20, "normal");
    List()->LargeIcons();
    Settle();
    EXPECT_TRUE(gSettings.large);
    expect(32, 33, "toggled on");
    ASSERT_TRUE(gInterface.InitGameList());
    Outline()->expand(GroupIndex("Solitaire"));
    Settle();
    expect(32, 33, "a new list");
    List()->LargeIcons();
    Settle();
    expect(16, 20, "toggled off");

    // Toggled while a search hides the game: it comes back at the size chosen meanwhile.
    SetGameFilter("towers");
    // FilterChanged keeps the rows the list made and hides Sea Breeze. The toggle therefore has to
    // reach hidden rows too, or the game would come back with the small icon.
    List()->FilterChanged();
    List()->LargeIcons();
    ClearGameFilter();
    List()->FilterChanged();
    Outline()->expand(GroupIndex("Solitaire"));
    Settle();
    expect(32, 33, "toggled during a search");
}

// A keystroke filters the rows the list made; what it shows is what a full rebuild shows.
TEST_F(GameListTest, AKeystrokeShowsWhatARebuildShows)
{
    Launch();
    Settle();
    // Writes one line per group, with its games in order if it is open, so a difference in groups,
    // games, order or open state shows up in the comparison.
    const auto outline = [this] {
        QStringList shown;
        for (int r = 0; r < Outline()->model()->rowCount(); ++r) {
            const QModelIndex group = Outline()->model()->index(r, 0);
            shown << Names().at(r) + (Outline()->isExpanded(group) ? ": " + Names(group).join(',') : QString());
        }
        return shown;
    };
    // The texts grow letter by letter as in typing, then jump to one without a match and back to
    // none, so rows are taken away as well as brought back.
    for (const char* text : { "s", "se", "sea", "sea ", "sea t", "xyz", "" }) {
        clGameList::SetFilter(text);
        List()->FilterChanged();
        const QStringList filtered = outline();
        // The rebuild gives the state to compare with and is also where the next text starts from.
        List()->RefreshList();
        EXPECT_EQ(filtered, outline()) << '"' << text << '"';
    }
}
