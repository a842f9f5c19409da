// The game list: items, rebuilds, the info panel and every way a game is started from it.
#include "shell/clGameList.h"

#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clGameTable.h"
#include "framework/clRecordSettings.h"
#include "framework/clStatistics.h"
#include "library/core/clDataFolder.h"
#include "library/core/clFolder.h"
#include "library/core/clFormat.h"
#include "library/core/clPrefKey.h"
#include "library/core/clRandom.h"
#include "library/ui/clFileNavigation.h"
#include "library/ui/clMenu.h"
#include "library/ui/clPicture.h"
#include "library/ui/clPopupList.h"
#include "platform/MainMenu.h"
#include "platform/RegularFile.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameFactory.h"
#include "shell/clGameListGroups.h"
#include "shell/clInterface.h"
#include "shell/clLayoutShapes.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"
#include "shell/clTopOfLoop.h"

#include <QAbstractButton>
#include <QCborMap>
#include <QCborValue>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QTextEdit>
#include <QTreeView>

#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_map>

u32 gListGameCount = 0;
// Borrowed from gGameTable, whose storage may move when it is rebuilt; RebuildGameTable then sets
// this and the count again.
clGameInfo* gListGames = nullptr;
// Borrowed from the items of the list on show: ShowItems sets it, and the destructor clears it if
// it still points at its own items.
clGameItem* gListItems = nullptr;

namespace {

clGameList::StatisticsDialog& StatisticsHook()
{
    static clGameList::StatisticsDialog dialog;
    return dialog;
}

std::function<QDate()>& TodayHook()
{
    static std::function<QDate()> today;
    return today;
}

// Lists that a game has replaced, kept alive until a later turn of the event loop. ReplaceBy adds
// to it and DeleteRetiredLists empties it.
std::vector<std::unique_ptr<clGameList>>& Retired()
{
    static std::vector<std::unique_ptr<clGameList>> lists;
    return lists;
}

const char* Text(const clString& text)
{
    return text.GetText();
}

// A null on either side never matches, not even another null, so callers may pass missing names.
bool Equal(const char* a, const char* b)
{
    return a && b && ::strcasecmp(a, b) == 0;
}

// "layouts/pagoda.layout" answers to itself, "layouts/pagoda", "pagoda.layout" and "pagoda".
bool NamesLayoutFile(const char* name, const char* path)
{
    if (!path || !*path)
        return false;
    const QString wanted = QString::fromUtf8(name);
    const QString full = QString::fromUtf8(path);
    const int cut = full.indexOf(QLatin1String(".layout"), 0, Qt::CaseInsensitive);
    const QString bare = cut >= 0 ? full.left(cut) : full;
    const QFileInfo info(full);
    const QString file = info.fileName();
    const int fileCut = file.indexOf(QLatin1String(".layout"), 0, Qt::CaseInsensitive);
    for (const QString& form : { full, bare, file, fileCut >= 0 ? file.left(fileCut) : file }) {
        if (form.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The button's pictures, read once: the list shows them on every rebuild and selection.
const QImage& ButtonPicture(const QString& file)
{
    // A failed read is kept too, as a null image, so a missing file is not tried again. Copies of
    // a kept image share its cache key, which ShowPicture relies on. A later insertion may move
    // the entries, so callers copy the result instead of holding the reference.
    static QHash<QString, QImage> pictures;
    auto found = pictures.find(file);
    if (found == pictures.end())
        found = pictures.insert(file, platform::ReadRegularImage(file));
    return *found;
}

// The player's game groups by name, read once: opening each game's group looked it up among
// all the player's groups, which made a list of 10,000 layouts with statistics cost the square.
// A name answers what OpenGameKey would open: the group of the first entry of that name when it
// is a dictionary.
class GameGroups {
public:
    explicit GameGroups(const QCborMap& player)
    {
        fGroups.reserve(player.size());
        for (auto it = player.constBegin(); it != player.constEnd(); ++it) {
            if (it.key().isString())
                fGroups.try_emplace(it.key().toString(), it.value());
        }
    }
    const QCborMap* Find(const char* game) const
    {
        const std::string name = GameGroupName(game);
        const auto found = name.empty() ? fGroups.end() : fGroups.find(QString::fromStdString(name));
        if (found == fGroups.end() || !found->second.isMap())
            return nullptr;
        fOpened = found->second.toMap();
        return &fOpened;
    }
    // The group a default favourite was just stored in, as the store now holds it.
    void Stored(const char* game)
    {
        // A later table row with the same group name then finds the favourite, as it would if the
        // store were read again.
        const std::string name = GameGroupName(game);
        QCborMap group;
        group.insert(QLatin1String("Favorite"), true);
        fGroups.try_emplace(QString::fromStdString(name), group);
    }

private:
    std::unordered_map<QString, QCborValue> fGroups;
    // Holds the map behind the pointer Find returned last, so that pointer is good only until the
    // next successful Find.
    mutable QCborMap fOpened;
};

// As clPrefKey reads them: a value of another kind leaves the variable as it was.
void GetInt(const QCborMap& group, const char* name, i32& value)
{
    const QCborValue stored = group.value(QLatin1String(name));
    if (stored.isInteger())
        value = i32(stored.toInteger());
}

void GetBool(const QCborMap& group, const char* name, bool& value)
{
    const QCborValue stored = group.value(QLatin1String(name));
    if (stored.isBool())
        value = stored.isTrue();
}

// A family head becomes a stored favourite the first time the list sees it.
bool StoreDefaultFavourite(const char* gameName, bool favorite)
{
    clPrefKey key;
    // The test of favorite comes first, so no group is created for a game that is not a default
    // favourite.
    if (!favorite || !gSettings.CreateGameKey(&key, gameName))
        return false;
    key.SetBool("Favorite", true);
    key.Close();
    return true;
}

bool EndsInLayout(const char* name)
{
    const std::size_t length = std::strlen(name);
    // Longer than 7 means that something must stand before the ending: ".layout" alone is not a
    // layout name.
    return length > 7 && ::strcasecmp(name + length - 7, ".layout") == 0;
}

} // namespace

void clGameList::SetStatisticsDialog(StatisticsDialog dialog)
{
    StatisticsHook() = std::move(dialog);
}

void clGameList::SetToday(std::function<QDate()> today)
{
    TodayHook() = std::move(today);
}

void clGameList::SetFilter(const char* text)
{
    if (text && *text)
        SetGameFilter(text);
    else
        ClearGameFilter();
}

const char* clGameList::Filter()
{
    return gGameFilterText ? gGameFilterText : "";
}

void clGameList::DeleteRetiredLists()
{
    // Deleting one may not retire another, but take the lists out first all the same.
    std::vector<std::unique_ptr<clGameList>> lists;
    lists.swap(Retired());
}

// A stored view outside the known modes falls back to 0. A negative one becomes a very large
// unsigned number, so the single comparison catches it as well.
clGameList::clGameList()
    : viewMode(u32(gSettings.view) < kViewModeCount ? u32(gSettings.view) : 0)
    , sortColumn(gSettings.sort)
    , ascending(gSettings.ascend)
    , playedCount(gSettings.played)
    , recentCount(gSettings.recent)
    , view(this)
{
}

clGameList::~clGameList()
{
    // The watches captured this list, so they must be gone before it is.
    for (const QMetaObject::Connection& watch : fMenuWatches)
        QObject::disconnect(watch);
    // A replaced list is deleted late, when another list may already have set the pointer; it is
    // cleared only if it still leads here.
    if (gListItems && !items.empty() && gListItems == items.data())
        gListItems = nullptr;
    preview.reset();
    view.Detach();
    sortColumn = nullptr;
}

bool clGameList::Initialize()
{
    // UpdateInfoPanel and the menu watches do nothing while this is false, so it is raised before
    // the first items are built.
    gSettings.gameListCurrent = true;
    if (!BuildGameGroups())
        return false;
    gListGameCount = gGameCount;
    gListGames = gGameTable.empty() ? nullptr : gGameTable.data();
    if (gListGameCount == 0)
        return false;
    gSettings.abstractTiles = false;
    gSettings.UseNormalTileSet();
    PrepareWindow();
    if (!InitView())
        return false;
    // The preview is optional: without a launch button it stays null, and its users test for that.
    if (gEngine && gEngine->launch)
        preview = clLayoutPreview::Initialize(gEngine->launch);
    // The view has its groups and columns by now. The rows have to be made before ExpandOrSelect
    // can open a group or choose a game.
    BuildItems();
    UpdateTitle();
    ExpandOrSelect();
    if (gSettings.large)
        view.SetLargeIcons(true);
    UpdateInfoPanel();
    gMainWindow.Show();
    // The keyboard starts in the list: Return plays the chosen game, typing finds one by name.
    if (QTreeView* outline = view.GetOutline())
        outline->setFocus(Qt::OtherFocusReason);
    return true;
}

bool clGameList::PrepareWindow()
{
    QMenu* menu = platform::AttachedMenu(gMainWindow.GetWindow());
    platform::SetMainMenu(menu);
    clMenu help;
    if (help.Initialize("Help"))
        platform::SetHelpMenu(help.GetMenu());
    clMenu preferences;
    if (preferences.Initialize("Preferences"))
        preferences.Check("Climb Mode", gSettings.climbMode);
    gInterface.ClearStatusPanes();
    gInterface.RefreshWindows();
    gSettings.virtualPlayField = false;
    gInterface.UpdateScrollBars();
    if (gEngine && gEngine->players && gPlayerPopup.Initialize(gEngine->players))
        gSettings.FillPlayerPopup(&gPlayerPopup);
    // Takes the menus from platform::MainMenu, so it follows the SetMainMenu call above.
    WatchMenus();
    return true;
}

void clGameList::WatchMenus()
{
    QMenu* root = platform::MainMenu();
    if (!root)
        return;
    for (QAction* action : root->actions()) {
        QMenu* menu = action->menu();
        if (!menu)
            continue;
        // The menu is also the context object, so Qt drops the connection when the menu is
        // destroyed. The test inside the handler keeps the list from changing menus while a game
        // is in play.
        fMenuWatches.push_back(QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
            if (gSettings.gameListCurrent && gCurrentGame == this)
                UpdateMenu(menu);
        }));
    }
}

bool clGameList::InitView()
{
    if (!gEngine || !gEngine->games || !view.Initialize(gEngine->games))
        return false;
    if (!view.SetUpGroups(gGameGroupCount))
        return false;
    for (u32 i = 0; i < gGameGroupCount; ++i) {
        if (gGameGroups[i].shown)
            view.AddGroupRow(i);
    }
    view.SetDefaultColumns();
    view.RestoreColumns();
    view.WatchKeys();
    // A header click sorts the outline: the list keeps that sort through its rebuilds (a
    // filter keystroke, a favourite) as it keeps the stored one.
    if (QHeaderView* header = view.GetOutline()->header()) {
        fMenuWatches.push_back(QObject::connect(header, &QHeaderView::sortIndicatorChanged, header, [this] {
            if (gCurrentGame == this && view.IsAttached())
                SaveSort();
        }));
    }
    return true;
}

void clGameList::ExpandOrSelect()
{
    if (viewMode == 0) {
        if (view.Mode() == 0)
            view.ExpandCurrentGroup();
    } else {
        view.SelectCurrent();
    }
}

void clGameList::Terminate()
{
    // The preview sits on the launch button, so it goes as soon as the list gives way, although
    // the list itself may be deleted later.
    preview.reset();
    gSettings.gameListCurrent = false;
}

void clGameList::BuildItems()
{
    // Remembered as an index, because the resize below may free the item that a pointer would lead
    // to.
    const i32 chosen = ChosenIndex();
    // The vector only grows: after the table shrinks it keeps spare items at its end, so users go
    // by gListGameCount and not by its size alone.
    if (items.size() < gListGameCount || items.empty()) {
        items.clear();
        try {
            items.resize(gListGameCount);
        } catch (const std::bad_alloc&) {
            items.clear();
            return;
        }
    }
    gSettings.finished = true;
    GameGroups groups(gSettings.CopyPlayerDictionary());
    for (u32 i = 0; i < gListGameCount && i < items.size(); ++i) {
        clGameItem& item = items[i];
        // A fresh value drops the marks and numbers left from the last pass.
        item = clGameItem();
        item.entry = &gListGames[i];
        // This is only the starting value: a boolean "Favorite" in the player's group replaces it,
        // so a stored false beats a default true.
        item.favorite = IsDefaultFavourite(*item.entry);
        if (const QCborMap* group = groups.Find(Text(item.entry->name))) {
            GetBool(*group, "Favorite", item.favorite);
            ReadStatisticsFrom(*group, &item);
        } else {
            // Reached only when the player has no group for the game. A head the player took out
            // of the favourites has a group holding false, so it is not stored again.
            if (StoreDefaultFavourite(Text(item.entry->name), item.favorite))
                groups.Stored(Text(item.entry->name));
            item.climbTime = 0;
        }
    }
    // Both marks look across the whole array, so they wait until each item's numbers are read, and
    // they come before the rows are shown.
    MarkMostPlayed(gListGameCount);
    MarkMostRecent(gListGameCount);
    ShowItems(true, chosen);
}

i32 clGameList::ChosenIndex() const
{
    const clGameItem* chosen = view.SelectedItem();
    // The difference of the pointers is the index: an item three past the start gives 3. The
    // selected item must lie in the present vector, so this is asked before the items are
    // replaced.
    return chosen && !items.empty() ? i32(chosen - items.data()) : -1;
}

void clGameList::ShowItems(bool newRows, i32 chosenIndex)
{
    // New rows replace the old ones: the open group and the chosen game are shown again after.
    view.ForgetMode();
    gSettings.finished = true;
    // A full rebuild makes rows for the current items; a filter change keeps the rows and only
    // shows or hides them.
    if (newRows)
        view.BuildRows(gListGameCount, items.data());
    else
        view.FilterRows();
    view.SetViewMode(viewMode);
    // An empty column or "icon" counts as no sort, and the sort shown in the view is cleared.
    if (sortColumn && *sortColumn && ::strcasecmp(sortColumn, "icon") != 0)
        view.SetSort(sortColumn, ascending);
    else
        view.ClearShownSort();
    UpdateInfoPanel();
    gSettings.finished = false;
    gListItems = items.data();
    if (view.IsAttached() && view.Mode() == 0) {
        // The groups that were open come back open at once (an opening animation of each would
        // draw its whole group again, on every keystroke of a search), and the group rows span
        // the outline again once their games are laid out.
        QTreeView* outline = view.GetOutline();
        const bool animated = outline->isAnimated();
        outline->setAnimated(false);
        view.GetTreeView()->UnspanGroups();
        // A stored group number may lie beyond the groups there are now; the first group is opened
        // then.
        view.ExpandGroup(gSettings.group < gGameGroupCount ? gSettings.group : 0);
        view.ExpandMatches();
        view.GetTreeView()->SpanGroups();
        outline->setAnimated(animated);
    }
    // Chosen last, once rows and groups are laid out again; -1 says that nothing was chosen
    // before.
    if (view.IsAttached() && chosenIndex >= 0)
        view.SelectItem(u32(chosenIndex));
}

void clGameList::MarkMostPlayed(u32 count)
{
    ::MarkMostPlayed(items.data(), std::min<u32>(count, u32(items.size())), gSettings.played);
}

void clGameList::MarkMostRecent(u32 count)
{
    // An installed hook decides what today is; without one the system's local date is used.
    const QDate today = TodayHook() ? TodayHook()() : QDate::currentDate();
    ::MarkMostRecent(items.data(), std::min<u32>(count, u32(items.size())), gSettings.recent, today);
}

void clGameList::ReadFavorite(clGameItem*, const char* gameName, bool* favorite)
{
    if (!gameName || !favorite)
        return;
    clPrefKey key;
    if (gSettings.OpenGameKey(&key, gameName)) {
        // The caller's value is the default as well as the result: a group without a usable
        // "Favorite" leaves it unchanged.
        key.GetBool("Favorite", *favorite);
        return;
    }
    StoreDefaultFavourite(gameName, *favorite);
}

void clGameList::ReadStatistics(clGameItem* item)
{
    if (!item || !item->entry)
        return;
    clPrefKey key;
    if (!gSettings.OpenGameKey(&key, Text(item->entry->name))) {
        item->climbTime = 0;
        return;
    }
    ReadStatisticsFrom(key, item);
}

void clGameList::ReadStatisticsFrom(clPrefKey& key, clGameItem* item)
{
    FillStatistics([&key](const char* name, i32& value) { key.GetInt(name, value); }, item);
}

void clGameList::ReadStatisticsFrom(const QCborMap& group, clGameItem* item)
{
    FillStatistics([&group](const char* name, i32& value) { GetInt(group, name, value); }, item);
}

// One list of fields serves both sources: a preference key for a single item and the copied
// dictionary for a whole rebuild. The reader passed in hides the difference.
template <typename Read> void clGameList::FillStatistics(Read read, clGameItem* item)
{
    i32 last = 0;
    // The readers leave a variable alone when its value is missing or of another kind, so these
    // zeros are what such a field shows.
    i32 fields[8] = {};
    // The order is tied to the assignments below: "BestTime" stands at index 2 and is read from
    // fields[2].
    const char* names[8] = { "GamesPlayed", "GamesWon", "BestTime", "AverageTime", "ClimbScore", "ClimbGames",
        "ClimbTime", "Victories" };
    for (int i = 0; i < 8; ++i)
        read(names[i], fields[i]);
    read("LastTime", last);
    item->gamesPlayed = fields[0];
    item->gamesWon = fields[1];
    item->bestTime = fields[2];
    item->averageTime = fields[3];
    item->climbScore = fields[4];
    item->climbGames = fields[5];
    item->climbTime = fields[6];
    item->victories = fields[7];
    item->lastTime = last;
}

clGameItem* clGameList::GetItem(u32 index)
{
    return index < items.size() ? &items[index] : nullptr;
}

void clGameList::ShowPicture(const clGameInfo* entry)
{
    QAbstractButton* button = gEngine ? gEngine->launch.data() : nullptr;
    // Taken off the button first; it is attached again at the end only if the new entry is a
    // matching game with a layout to show.
    if (preview)
        preview->Detach();
    QImage picture;
    if (entry) {
        // Matching games share one picture, since the preview draws their layout; the others have
        // one named after their key.
        const QString file = entry->IsMatching()
            ? QStringLiteral("games/tilematching.png")
            : QStringLiteral("games/%1.png").arg(QString::fromUtf8(Text(entry->key) ? Text(entry->key) : ""));
        picture = ButtonPicture(file);
        // A game without a readable picture of its own gets the general one.
        if (picture.isNull())
            picture = ButtonPicture(QStringLiteral("games/_nopreview.png"));
    } else {
        picture = ButtonPicture(QStringLiteral("Preview.png"));
    }
    if (preview)
        preview->SetPicture(picture);
    // Choosing another game with the same picture keeps the cache key, which spares building the
    // icon again.
    if (button && picture.cacheKey() != fShownPicture) {
        fShownPicture = picture.cacheKey();
        button->setIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
        button->setIconSize(QSize(kPreviewBoxWidth, kPreviewBoxHeight));
        // The word stands in only when there is no picture, so that the button is not left blank.
        button->setText(picture.isNull() ? QStringLiteral("Play") : QString());
    }
    if (entry && entry->IsMatching() && preview) {
        preview->SetName(Text(entry->name));
        if (preview->ShowLayout(Text(entry->layoutFile))) {
            preview->Attach();
            // The preview now covers the button, so the remembered key is dropped and the next
            // picture counts as new even if it is the same file.
            fShownPicture = 0;
        }
    }
}

void clGameList::UpdateInfoPanel()
{
    if (!gSettings.gameListCurrent)
        return;
    const clGameItem* item = view.SelectedItem();
    clMenu game;
    if (game.Initialize("Game")) {
        game.Enable("Play", item != nullptr);
        game.Enable("Rules", item != nullptr);
        game.Enable("Statistics", item && !item->entry->IsEditor());
    }
    char text[1024] = "";
    if (item) {
        char prefix[256];
        FormatString(prefix, sizeof prefix, " %s [%s]", Text(item->entry->name),
            item->entry->label ? item->entry->label : "");
        // Scores show only in the climb mode and the win rate only outside it; a game not yet
        // played in the current mode shows just its name and label.
        if (gSettings.climbMode && item->climbGames != 0) {
            FormatString(text, sizeof text, "%s - Score: %d (Level: %d)", prefix, item->climbScore, item->climbGames);
        } else if (!gSettings.climbMode && item->gamesPlayed != 0) {
            char rate[32];
            // The test above keeps the divisor from being zero. Three wins in eight games give
            // 37.5, padded to five characters.
            FormatString(rate, sizeof rate, "%5.1f", double(item->gamesWon) * 100.0 / item->gamesPlayed);
            FormatString(text, sizeof text, "%s - %s%% (Games: %d)", prefix, rate, item->gamesPlayed);
        } else {
            FormatString(text, sizeof text, "%s", prefix);
        }
        ShowPicture(item->entry);
    } else {
        // Counts the rows the filter leaves, not the whole table.
        const u32 count = view.CountShownItems();
        if (count == 1)
            FormatString(text, sizeof text, "  1 game");
        else
            FormatString(text, sizeof text, " %u games", count);
        ShowPicture(nullptr);
    }
    fInfoText = QString::fromUtf8(text);
    gInterface.SetStatusText(text);
    // The box under the picture repeats the info line where the eye already is.
    if (gEngine && gEngine->description)
        gEngine->description->setPlainText(fInfoText.trimmed());
}

void clGameList::UpdateMenu(QMenu* menu)
{
    if (!menu)
        return;
    clMenu wrapper;
    if (!wrapper.Initialize(menu))
        return;
    const clGameItem* item = view.SelectedItem();
    // The same routine serves whichever top-level menu is opening, so it goes by titles and not by
    // the menu's identity.
    for (const char* title : { "Play", "Rules", "Statistics", "Include in Favorites" })
        wrapper.Enable(title, item != nullptr);
    if (item) {
        wrapper.Check("Include in Favorites", item->favorite);
        // Has to follow the loop above, which has just enabled Statistics for the chosen item.
        if (item->entry->IsEditor())
            wrapper.Disable("Statistics");
    }
    wrapper.Check("Large Icons", view.LargeIconsOn());
    for (QAction* action : menu->actions()) {
        if (action->text() != QLatin1String("View") || !action->menu())
            continue;
        clMenu sub;
        sub.Initialize(action->menu());
        // Exactly one mode is checked, and the others are unchecked in the same pass.
        for (u32 m = 0; m < kViewModeCount; ++m)
            sub.Check(ViewModeName(m), m == viewMode);
    }
}

void clGameList::SaveSort()
{
    bool up = true;
    char key[64] = "";
    // Without a sort in the view an empty column is stored, which ShowItems later treats as no
    // sort.
    if (!view.GetSort(key, sizeof key, &up))
        key[0] = '\0';
    gSettings.SetSortColumn(key);
    gSettings.ascend = up;
    ascending = up;
    // This pointer is borrowed from the settings, so it is taken again after SetSortColumn has
    // changed the text there.
    sortColumn = gSettings.sort;
}

void clGameList::SaveViewState()
{
    // A detached view has nothing left to read, so a second call does not overwrite the saved
    // columns and sort.
    if (!view.IsAttached())
        return;
    view.SaveColumns();
    SaveSort();
    view.Detach();
}

// Answers true, but also saves and detaches the view, so the list can no longer be used through it
// afterwards.
bool clGameList::IsGameList()
{
    SaveViewState();
    return true;
}

// Saves the columns and the sort but leaves the view attached, because the start may still fail
// and the list then stays on show.
void clGameList::PrepareLaunch()
{
    if (preview)
        preview->Detach();
    if (gSettings.gameListCurrent && view.IsAttached()) {
        view.SaveColumns();
        SaveSort();
    }
}

bool clGameList::ReplaceBy(std::unique_ptr<clGame> game)
{
    // A failed creation arrives here as null and changes nothing, so the callers can put their own
    // flags back and keep the list.
    if (!game)
        return false;
    // The global takes over ownership from here on; the old list is handed to Retired below.
    gCurrentGame = game.release();
    Terminate();
    // Whoever called us (the outline's signal, a menu action, the hub) is still on the stack:
    // the list goes on a later turn, and nothing of it reacts to the outline meanwhile.
    view.Detach();
    for (const QMetaObject::Connection& watch : fMenuWatches)
        QObject::disconnect(watch);
    fMenuWatches.clear();
    // From here Retired owns this list, which must therefore have been created with new and have
    // no other owner.
    Retired().emplace_back(this);
    RunAtTopOfLoop([] { DeleteRetiredLists(); });
    gDisplay.UpdateSize();
    // A refresh asked of the list while the game was being created was only noted; the new game
    // now carries it out.
    if (fRefreshOwed)
        gCurrentGame->Refresh();
    fRefreshOwed = false;
    return true;
}

void clGameList::Refresh()
{
    fRefreshOwed = true;
}

bool clGameList::StartItem(clGameItem* item)
{
    if (!item || !item->entry)
        return false;
    PrepareLaunch();
    return StartEntry(item->entry);
}

bool clGameList::StartEntry(clGameInfo* entry)
{
    if (!entry)
        return false;
    gAudio.PlayShuffle();
    // A matching game is told by its layout's name, the others by their kind and variant.
    if (entry->IsMatching())
        return CreateMatchGame(Text(entry->name));
    // Lowered before the game is created, so that its Initialize already runs without the list as
    // current; raised again below when the start fails.
    gSettings.gameListCurrent = false;
    if (entry->kind <= kLastKind && ReplaceBy(CreateGame(entry->kind, entry->variant)))
        return true;
    gSettings.gameListCurrent = true;
    return false;
}

bool clGameList::CreateMatchGame(const char* layoutName)
{
    if (!layoutName)
        return false;
    // CreateGame takes only a kind and a variant, so the layout reaches the matching game through
    // the settings and must be set first.
    gSettings.SetLayoutName(layoutName);
    gSettings.gameListCurrent = false;
    if (ReplaceBy(CreateGame(kKindMatching, 0)))
        return true;
    gSettings.gameListCurrent = true;
    return false;
}

bool clGameList::StartSolitaire(u32 kind, u32 variant)
{
    // Kinds outside the range, the editor, the two special matching kinds and the run from
    // kKindWall to kKindStones are turned away before anything is created.
    if (kind < kKindFreeCell || kind > kLastKind || kind == kKindEditor || kind == kKindCustomMatching
        || kind == kKindBigMatching || (kind >= kKindWall && kind <= kKindStones))
        return false;
    return ReplaceBy(CreateGame(kind, variant));
}

void clGameList::RebuildGameTable()
{
    // The items still point at the old entries after this, so a caller that keeps the list has to
    // run BuildItems next, as LaunchGame does.
    BuildGameTable();
    gListGameCount = gGameCount;
    gListGames = gGameTable.empty() ? nullptr : gGameTable.data();
}

bool clGameList::KnowsGame(const char* name)
{
    if (!name || !*name)
        return false;
    for (u32 i = 0; i < gListGameCount; ++i) {
        const clGameInfo& entry = gListGames[i];
        if (!Text(entry.name))
            continue;
        // Uses the same comparisons as LaunchGame but starts nothing. A game that is not a
        // matching one needs both a name and a key to count.
        if (!entry.IsMatching() && Text(entry.key) && (Equal(name, Text(entry.name)) || Equal(name, Text(entry.key))))
            return true;
        if (entry.IsMatching() && (Equal(name, Text(entry.name)) || NamesLayoutFile(name, Text(entry.layoutFile))))
            return true;
    }
    // A layout file outside the table is known if it exists, because LaunchGame would try to add
    // it to the index.
    return EndsInLayout(name) && QFileInfo(QString::fromUtf8(name)).isFile();
}

bool clGameList::LaunchGame(const char* name)
{
    if (!name)
        return false;
    PrepareLaunch();
    // The other games are tried before the matching ones, so a name they share starts the former.
    // A start that fails does not end the search.
    for (u32 i = 0; i < gListGameCount; ++i) {
        clGameInfo* entry = &gListGames[i];
        if (entry->IsMatching() || !Text(entry->name) || !Text(entry->key))
            continue;
        if ((Equal(name, Text(entry->name)) || Equal(name, Text(entry->key))) && StartEntry(entry))
            return true;
    }
    for (u32 i = 0; i < gListGameCount; ++i) {
        clGameInfo* entry = &gListGames[i];
        if (!entry->IsMatching() || !Text(entry->name))
            continue;
        if (Equal(name, Text(entry->name)) || NamesLayoutFile(name, Text(entry->layoutFile))) {
            gAudio.PlayShuffle();
            if (CreateMatchGame(Text(entry->name)))
                return true;
        }
    }
    std::string title;
    // The file is added only after both searches fail; the title that comes back is the name the
    // start then uses.
    if (EndsInLayout(name) && AddLayoutToIndex(name, &title)) {
        // The new layout gets its entry; the items follow the table they point into.
        RebuildGameTable();
        BuildItems();
        gAudio.PlayShuffle();
        if (CreateMatchGame(title.c_str()))
            return true;
    }
    // Nothing started, so the list remains and is brought up to date.
    WindowDidUpdate();
    return false;
}

void clGameList::New()
{
    StartItem(view.SelectedItem());
}

void clGameList::Random()
{
    if (view.Mode() < 0)
        return;
    const u32 count = view.CountShownItems();
    if (count == 0)
        return;
    gRandom.Seed(NextLcg());
    // The number counts shown rows and not table entries, so the choice stays within the current
    // filter.
    const u32 r = u32(gRandom.Next(0, i32(count)));
    StartItem(view.GetNthShownItem(r));
}

void clGameList::Open()
{
    clFileChooseDialog panel;
    char folder[1024] = "";
    GetDataFolderPath(folder, sizeof folder, nullptr);
    panel.SetFileTypes({ QStringLiteral("vozk"), QStringLiteral("vozkc") });
    clFolder working;
    working.Initialize(folder);
    char path[1024] = "";
    if (!panel.RunForPath(path, sizeof path))
        return;
    // Comes after the dialog, so cancelling it leaves the climb mode as it was.
    if (gSettings.climbMode)
        gInterface.ToggleClimbMode();
    // Without a name the hub reads the file's own, and says why when the file cannot be opened.
    gInterface.RequestLaunch("", path);
}

void clGameList::Snapshot()
{
    gInterface.BackupHook();
}

void clGameList::UndoSnap()
{
    gInterface.RestoreHook();
    // The items hold copies of the stored values, so they are read again after the hook.
    BuildItems();
}

void clGameList::Rules()
{
    gInterface.OpenHelpAnchor("games");
}

void clGameList::Hint()
{
    const clGameItem* item = view.SelectedItem();
    if (!item) {
        Rules();
        return;
    }
    // Matching games share one help page; the others have an anchor named after their key.
    gInterface.OpenHelpAnchor(item->entry->IsMatching() ? "matching" : Text(item->entry->key));
}

void clGameList::Statistics()
{
    const clGameItem* item = view.SelectedItem();
    if (!item || item->entry->IsEditor())
        return;
    const clGameInfo& entry = *item->entry;
    // Matching games are counted per layout, under its name.
    const char* key = entry.IsMatching() ? Text(entry.name) : Text(entry.key);
    ::clStatistics statistics;
    statistics.Load(key, Text(entry.name), false);
    if (StatisticsHook())
        StatisticsHook()(entry, key, statistics);
    // Reads the stored numbers again in case the dialog changed them.
    BuildItems();
}

void clGameList::Favorites()
{
    clGameItem* item = view.SelectedItem();
    if (!item)
        return;
    item->favorite = !item->favorite;
    clPrefKey key;
    // Stored before the refresh, which fills the items from the store again; a change kept only in
    // the item would be lost there.
    if (gSettings.CreateGameKey(&key, Text(item->entry->name))) {
        key.SetBool("Favorite", item->favorite);
        key.Close();
    }
    RefreshList();
    view.RefreshView();
}

void clGameList::WindowDidUpdate()
{
    // playedCount and recentCount remember the settings the marks were last made with, so the
    // items are rebuilt only when one has changed.
    if (gSettings.played != playedCount) {
        playedCount = gSettings.played;
        BuildItems();
    }
    if (gSettings.recent != recentCount) {
        recentCount = gSettings.recent;
        BuildItems();
    }
    gSettings.virtualPlayField = false;
    if (gPlayerPopup.GetView())
        gSettings.FillPlayerPopup(&gPlayerPopup);
    if (view.Mode() == 0 || view.Mode() == 2)
        view.RefreshView();
}

void clGameList::HandlePopupList()
{
    char title[64] = "";
    if (gPlayerPopup.GetSelectedTitle(title, sizeof title) && title[0])
        SelectPlayer(title);
}

void clGameList::SelectPlayer(const char* name)
{
    if (!name)
        return;
    // The columns and the sort belong to the player who leaves, so they are saved before SetPlayer
    // changes whose settings are current.
    view.SaveColumns();
    SaveSort();
    gSettings.SavePlayer();
    gSettings.SetPlayer(name);
    gSettings.LoadPlayer();
    UpdateTitle();
    gSettings.UseNormalTileSet();
    gSettings.FindTileSetIndices();
    gDisplay.ReloadTiles();
    gDisplay.PaintBackground();
    if (gPlayerPopup.GetView())
        gSettings.FillPlayerPopup(&gPlayerPopup);
    // The list keeps its own copies of these settings; without reading them again it would go on
    // with the last player's view and sort.
    viewMode = u32(gSettings.view) < kViewModeCount ? u32(gSettings.view) : 0;
    sortColumn = gSettings.sort;
    ascending = gSettings.ascend;
    playedCount = gSettings.played;
    recentCount = gSettings.recent;
    clMenu preferences;
    if (preferences.Initialize("Preferences"))
        preferences.Check("Climb Mode", gSettings.climbMode);
    // Two toggles leave the climb mode as it was loaded but run the work of a toggle for the new
    // player.
    gInterface.ToggleClimbMode();
    gInterface.ToggleClimbMode();
    BuildItems();
    // A player without saved columns gets the defaults, not the last player's arrangement.
    view.ResetColumns();
    ExpandOrSelect();
    if (gSettings.large != view.LargeIconsOn())
        view.SetLargeIcons(gSettings.large);
}

void clGameList::FilterChanged()
{
    // Rows made for the items of this table: a rebuilt table asks for new ones.
    if (items.empty() || items.size() < gListGameCount || !view.HasRowsFor(gListGameCount, items.data())) {
        RefreshList();
        return;
    }
    // A filter leaves the items as they are, so nothing is read from the store here; the choice is
    // carried over by index.
    ShowItems(false, ChosenIndex());
    ShowOpenGroup();
}

void clGameList::RefreshList()
{
    BuildItems();
    ShowOpenGroup();
}

void clGameList::ShowOpenGroup()
{
    // The view is not showing mode 0 although the list is set to it, so no group is opened and no
    // game chosen.
    if (viewMode == 0 && view.Mode() != 0)
        return;
    if (viewMode == 0) {
        view.ExpandGroup(gSettings.group < gGameGroupCount ? gSettings.group : 0);
    }
    view.SelectCurrent();
}

void clGameList::OpenFile(const char* path)
{
    if (path && *path)
        clGame::OpenFile(path);
}

void clGameList::SetView(u32 mode)
{
    if (mode >= kViewModeCount)
        return;
    gSettings.view = i32(mode);
    // Picking the mode that is already on serves as a way to drop the sort: the column is emptied
    // and the order goes back to ascending.
    if (mode == viewMode) {
        gSettings.SetSortColumn("");
        gSettings.ascend = true;
        sortColumn = gSettings.sort;
        ascending = true;
        view.ClearShownSort();
    }
    view.SetViewMode(mode);
    viewMode = mode;
    UpdateInfoPanel();
}

void clGameList::Reset()
{
    view.SetDefaultColumns();
    // The rows are made again after the columns are back to their defaults, and the chosen game is
    // kept.
    BuildItems();
}

void clGameList::LargeIcons()
{
    view.ToggleLargeIcons();
}
