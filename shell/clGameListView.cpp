// The game-list outline: rows, modes, one open group at a time, the saved columns.
#include "shell/clGameListView.h"

#include "framework/clGameItem.h"
#include "framework/clGameTable.h"
#include "framework/clResult.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clMenu.h"
#include "library/ui/clPicture.h"
#include "library/ui/clPopupList.h"
#include "shell/clGameList.h"
#include "shell/clGameListGroups.h"
#include "shell/clSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QTreeView>

#include <algorithm>
#include <array>

// Builds one dictionary row per game and per group, shares the game rows between the groups, and
// shows either the groups as a tree or one group's games as a flat list. Rows come from
// SetUpGroups, AddGroupRow and BuildRows in that order; FilterRows fills the groups, and
// SetViewMode or RefreshView hands the result to the outline. A game row refers to its item by
// index, so the row and name tables stay aligned with the item array. Keys, clicks and expansions
// return through the handlers, which start games or change gSettings.group.
clPopupList gPlayerPopup;

// Each entry holds identifier, default position, default width and the two preference keys. The
// icon column has null keys, which is why the loops that load and save columns start at 1.
const clGameListColumn kGameListColumns[12] = {
    { "Icon", 0, 60, nullptr, nullptr },
    { "Name", 1, 200, "NameColumn", "NameWidth" },
    { "Games", 2, 60, "GamesColumn", "GamesWidth" },
    { "Wins", 3, 60, "WinsColumn", "WinsWidth" },
    { "Rate", 4, 60, "RateColumn", "RateWidth" },
    { "Best", 5, 60, "BestColumn", "BestWidth" },
    { "Mean", 6, 60, "MeanColumn", "MeanWidth" },
    { "Last", 7, 160, "LastColumn", "LastWidth" },
    { "Category", 8, 160, "CategoryColumn", "CategoryWidth" },
    { "Score", 9, 60, "ScoreColumn", "ScoreWidth" },
    { "Level", 10, 60, "LevelColumn", "LevelWidth" },
    { "Time", 11, 60, "TimeColumn", "TimeWidth" },
};

namespace {

// These names serve both as menu entries and, from index 1 on, as the group names GetGroupForMode
// looks up, so a changed name here must match the group table too.
constexpr const char* kModeNames[kViewModeCount] = {
    "Complete",
    "All Games",
    "Favorites",
    "Most Popular",
    "Tile Matching",
    "Solitaire",
    "Most Played",
    "Most Recent",
};

// Seconds from 1 January 1970 to 1 January 2001 UTC: 11,323 days of 86,400 seconds. Added to an
// item's lastTime it gives the epoch seconds Qt expects.
constexpr qint64 kReferenceDate = 978307200;

// The list's pictures, loaded once per icon index and size: 16 px, or 32 px (the "@2x" file)
// with large icons.
const QImage& IconImage(u32 icon, bool large)
{
    // The extra slot at kIconCount serves every icon number out of range. The images live until
    // the program ends, so the returned reference stays valid.
    static std::array<std::array<QImage, kIconCount + 1>, 2> images;
    static std::array<std::array<bool, kIconCount + 1>, 2> loaded {};
    const u32 slot = icon < kIconCount ? icon : kIconCount;
    if (!loaded[large][slot]) {
        const char* file = GameIconFile(slot);
        QString name = QString::fromLatin1(file ? file : "vozk.icns");
        if (large) {
            name = PictureFile(name);
            name.insert(name.size() - int(sizeof ".png" - 1), QStringLiteral("@2x"));
        }
        images[large][slot] = LoadPicture(name);
        // The reader takes an "@2x" file for half its pixels in points; large icons are 32 points.
        images[large][slot].setDevicePixelRatio(1);
        // Set even when no picture came back, so a file that fails to load is tried once and not
        // for every row.
        loaded[large][slot] = true;
    }
    return images[large][slot];
}

// Wraps a number to sort by together with what is drawn, so that the column's order doesn't depend
// on its text.
QVariant Cell(double order, QString text, QImage image = {})
{
    return OrderedCellValue(std::make_shared<clGameListCell>(order, std::move(text), std::move(image)));
}

// The cell sorts by the tenths themselves; the formatted text is for display only.
QVariant TimeCell(i32 tenths)
{
    char text[32];
    FormatTime(tenths, text, sizeof text);
    return Cell(tenths, QString::fromLatin1(text));
}

QString Text(const clString& text)
{
    return text.GetText() ? QString::fromUtf8(text.GetText()) : QString();
}

// The key presses of the outline and of the search field go to the view first; what it leaves
// goes on to them.
class KeyWatch : public QObject {
public:
    explicit KeyWatch(clGameListView* view)
        : fView(view)
    {
    }

    void WatchSearch(QObject* search) { fSearch = search; }

protected:
    // Returning true stops the event before the watched widget sees it. Without a search field
    // fSearch stays null, which no watched object equals, so each key press then goes to
    // HandleKey.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto& key = *static_cast<QKeyEvent*>(event);
            if (watched == fSearch ? fView->HandleSearchKey(key) : fView->HandleKey(key))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    clGameListView* fView;
    // Not owned, and used only to compare addresses.
    QObject* fSearch = nullptr;
};

} // namespace

const char* ViewModeName(u32 mode)
{
    return mode < kViewModeCount ? kModeNames[mode] : nullptr;
}

// Gives -1, 0 or 1 by the order number. A cell of another kind counts as 0 and isn't refused.
int clGameListCell::Compare(const clOrderedCell& other) const
{
    const auto* cell = dynamic_cast<const clGameListCell*>(&other);
    const double theirs = cell ? cell->fOrder : 0;
    return fOrder < theirs ? -1 : (fOrder > theirs ? 1 : 0);
}

clGameListView::clGameListView(clGameList* owner)
    : fOwner(owner)
{
}

clGameListView::~clGameListView() = default;

// Has to run before AddGroupRow, which turns away any index not below the groupCount set here. A
// count of 0 still empties the tables, but returns false.
bool clGameListView::SetUpGroups(u32 count)
{
    shownGroups.clear();
    groupNodes.clear();
    groupCount = count;
    shownCount = 0;
    if (count == 0)
        return false;
    shownGroups.reserve(count);
    SetRowHeight(kNormalRowHeight);
    return true;
}

// Adds to shownGroups and groupNodes together, so that node k belongs to group shownGroups[k], the
// pairing FilterRows uses. A group that is unknown, unnamed or out of range adds to neither.
void clGameListView::AddGroupRow(u32 index)
{
    const clGameGroup* group = GetGameGroup(index);
    if (!group || group->name.isEmpty() || index >= groupCount)
        return;
    shownGroups.push_back(index);
    QVariantMap row;
    // The node's number is the icon cell's order, so sorting by the icon column puts the groups
    // back in the order they were added.
    row.insert(kTreeIconKey, Cell(double(groupNodes.size()), QString(), IconImage(group->icon, largeIcons)));
    row.insert(kTreeNameKey, group->name);
    row.insert(kTreeLeafKey, false);
    row.insert(kTreeChildrenKey, ChildRowsValue({}));
    row.insert(kGroupKey, index);
    groupNodes.push_back(MakeRow(std::move(row)));
}

// The item must have an entry; BuildRows checks that first. Values an item doesn't have are left
// out of the row instead of being stored as zero, so a game never played has no games, wins or
// rate.
clRow clGameListView::MakeGameRow(const clGameItem& item, u32 index, bool large)
{
    // Every row shares one copy of each key: the lookups of a search over 10,000 rows compare
    // keys in memory already at hand instead of a copy of their own in each row.
    static const QString kIcon = QString::fromLatin1(kTreeIconKey);
    static const QString kName = QString::fromLatin1(kTreeNameKey);
    static const QString kLeaf = QString::fromLatin1(kTreeLeafKey);
    static const QString kItem = QString::fromLatin1(kItemKey);
    static const QString kGames = QStringLiteral("games");
    static const QString kWins = QStringLiteral("wins");
    static const QString kRate = QStringLiteral("rate");
    static const QString kBest = QStringLiteral("best");
    static const QString kMean = QStringLiteral("mean");
    static const QString kLast = QStringLiteral("last");
    static const QString kCategory = QStringLiteral("category");
    static const QString kScore = QStringLiteral("score");
    static const QString kLevel = QStringLiteral("level");
    static const QString kTime = QStringLiteral("time");
    const clGameInfo& entry = *item.entry;
    QVariantMap row;
    // The item's index is the order of the icon cell, so sorting by that column gives the order of
    // the item array.
    row.insert(kIcon, Cell(index, QString(), IconImage(entry.icon, large)));
    row.insert(kName, Text(entry.name));
    row.insert(kLeaf, true);
    // The way back from a row to its item: ItemOfRow reads this index and checks it against the
    // current array.
    row.insert(kItem, index);
    if (item.gamesPlayed >= 1) {
        row.insert(kGames, item.gamesPlayed);
        row.insert(kWins, item.gamesWon);
        // The test above keeps the divisor from being 0. For 2 wins in 3 games the text is "
        // 66.7%", while the cell sorts by the unrounded 66.666..., so close rates still keep their
        // true order.
        const double rate = double(item.gamesWon) * 100.0 / item.gamesPlayed;
        row.insert(kRate, Cell(rate, QString::asprintf("%5.1f%%", rate)));
    }
    if (item.gamesWon >= 1) {
        row.insert(kBest, TimeCell(item.bestTime));
        row.insert(kMean, TimeCell(item.averageTime));
    }
    // Zero means no last time. Otherwise the fraction is cut off: 86400.5 becomes 978393600, which
    // is midnight on 2 January 2001 UTC.
    if (item.lastTime != 0)
        row.insert(kLast, QDateTime::fromSecsSinceEpoch(kReferenceDate + qint64(item.lastTime), QTimeZone::utc()));
    if (entry.label)
        row.insert(kCategory, QString::fromLatin1(entry.label));
    if (item.climbGames >= 1) {
        row.insert(kScore, item.climbScore);
        row.insert(kLevel, item.climbGames);
        row.insert(kTime, TimeCell(item.climbTime));
    }
    return MakeRow(std::move(row));
}

// Keeps the pointer and not a copy, so the array has to outlive its use by the view. With no items
// the earlier rows stay as they are.
void clGameListView::BuildRows(u32 count, clGameItem* newItems)
{
    if (count == 0 || !newItems)
        return;
    itemCount = count;
    items = newItems;
    // It points into the previous array, so it can't be kept across a rebuild.
    selectedItem = nullptr;
    // Every item gets a slot, and one without an entry or name keeps a null row. That keeps index
    // i the same in all the tables and in items.
    gameRows.assign(count, nullptr);
    gameNames.assign(count, QString());
    foldedNames.assign(count, QString());
    fPasses = {};
    for (u32 i = 0; i < count; ++i) {
        if (items[i].entry && items[i].entry->name.GetText()) {
            gameRows[i] = MakeGameRow(items[i], i, largeIcons);
            gameNames[i] = gameRows[i]->value(kTreeNameKey).toString();
            foldedNames[i] = FoldedForGameFilter(gameNames[i]);
        }
    }
    FilterRows();
}

// Replaces the children of each group node with the game rows that pass the filter and the group's
// rule. The rows are shared and not copied, so one game can stand in several groups. A flat view
// must be refreshed through RefreshView afterwards.
void clGameListView::FilterRows()
{
    const u32 count
        = std::min<u32>(itemCount, u32(std::min({ gameRows.size(), gameNames.size(), foldedNames.size() })));
    if (!items || count == 0)
        return;
    // The filter once per item, not once per item and group, on the names converted once: this
    // runs on every keystroke.
    std::vector<bool>& passes = fPasses.passes;
    passes.assign(count, false);
    for (u32 i = 0; i < count; ++i)
        passes[i] = gameRows[i] && FoldedNamePassesGameFilter(foldedNames[i]);
    // Remembers which text the results belong to, so that CurrentPasses can tell when they are out
    // of date. No filter is stored as an empty text.
    fPasses.filter = QByteArray(gGameFilterText ? gGameFilterText : "");
    for (std::size_t k = 0; k < groupNodes.size() && k < shownGroups.size(); ++k) {
        const clGameGroup* group = GetGameGroup(shownGroups[k]);
        clRows members;
        for (u32 i = 0; group && i < count; ++i) {
            if (passes[i] && group->MatchesRule(&items[i]))
                members.push_back(gameRows[i]);
        }
        groupNodes[k]->insert(kTreeChildrenKey, LeafRowsValue(std::move(members)));
    }
}

// Goes through all the modes so that the old mark is cleared as the new one is set; a negative
// mode leaves them all unmarked.
void clGameListView::CheckViewMenu() const
{
    clMenu menu;
    if (!menu.Initialize("Preferences", "View"))
        return;
    for (u32 m = 0; m < kViewModeCount; ++m)
        menu.Check(kModeNames[m], i32(m) == mode);
}

// Mode 0 shows the group nodes as a tree, and a higher mode shows the games of a single group.
// Asking for the mode already in force only rearranges the rows, which is why RefreshView resets
// the mode first.
void clGameListView::SetViewMode(u32 newMode)
{
    if (newMode >= kViewModeCount)
        return;
    if (i32(newMode) == mode) {
        Rearrange();
        return;
    }
    shownCount = 0;
    if (newMode >= 1) {
        if (GetGroupForMode(newMode)) {
            if (!items || newMode - 1 >= groupNodes.size())
                return;
            // Mode m takes node m - 1, so the nodes must have been added in the order of
            // kModeNames: mode 2, "Favorites", shows groupNodes[1].
            SetContent(ChildRowsOf(*groupNodes[newMode - 1]));
            shownCount = 1;
        }
    } else {
        shownGroups.clear();
        for (u32 i = 0; i < gGameGroupCount && i < groupCount; ++i) {
            if (gGameGroups[i].shown)
                shownGroups.push_back(i);
        }
        shownCount = u32(shownGroups.size());
        SetContent(groupNodes);
        if (fOwner && GetTreeView())
            GetTreeView()->SpanGroups();
    }
    mode = i32(newMode);
    CheckViewMenu();
}

void clGameListView::RefreshView()
{
    if (mode > 0) {
        const u32 shown = u32(mode);
        // Without this, SetViewMode would see the same mode and skip SetContent, leaving the flat
        // list with the rows from before the filter ran. In mode 0 the content is the group nodes
        // themselves, so rearranging is enough.
        mode = -1;
        SetViewMode(shown);
        if (fOwner)
            fOwner->UpdateInfoPanel();
        if (IsAttached())
            SelectCurrent();
    } else if (mode == 0 && IsAttached()) {
        Rearrange();
        SelectCurrent();
    }
}

// Rows are compared by address: reading each row's name or index out of its dictionary made
// finding the chosen game in a list of 10,000 layouts cost more than the search itself.
bool clGameListView::SelectRowIn(const QModelIndex& parent, const std::vector<const QVariantMap*>& wanted)
{
    clTreeModel* model = GetContents();
    const auto isWanted = [&wanted](const QVariantMap* row) {
        return std::find(wanted.begin(), wanted.end(), row) != wanted.end();
    };
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        if (!model->IsGroup(index)) {
            const clRow row = model->RowOf(index);
            if (row && isWanted(row.get())) {
                GetOutline()->setCurrentIndex(index);
                GetOutline()->scrollTo(index);
                return true;
            }
        } else if (!parent.isValid() && GetOutline()->isExpanded(index) && SelectRowIn(index, wanted)) {
            return true;
        }
    }
    return false;
}

// The game rows of that name (a game stands once in each of its groups).
std::vector<const QVariantMap*> clGameListView::RowsNamed(const QString& name) const
{
    std::vector<const QVariantMap*> rows;
    for (std::size_t i = 0; i < gameRows.size() && i < gameNames.size(); ++i) {
        if (gameRows[i] && gameNames[i] == name)
            rows.push_back(gameRows[i].get());
    }
    return rows;
}

void clGameListView::SelectCurrent()
{
    if (shownCount == 0 || !IsAttached() || !GetContents())
        return;
    // The settings hold the current game by name, so more than one row can qualify; SelectRowIn
    // takes whichever stands first in the outline.
    const std::vector<const QVariantMap*> wanted = RowsNamed(QString::fromUtf8(gSettings.currentGame));
    if (!wanted.empty())
        SelectRowIn(QModelIndex(), wanted);
}

// Finds one exact row by its index in the item array, unlike SelectCurrent, which goes by name. It
// looks at the top level first, for the flat modes, then in the expanded groups, and returns false
// if the row isn't on view.
bool clGameListView::SelectItem(u32 index)
{
    clTreeModel* model = GetContents();
    if (!model || !IsAttached() || index >= gameRows.size() || !gameRows[index])
        return false;
    const QVariantMap* wanted = gameRows[index].get();
    const auto find = [&](const QModelIndex& parent) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex at = model->index(r, 0, parent);
            if (model->RowOf(at).get() == wanted && !model->IsGroup(at)) {
                GetOutline()->setCurrentIndex(at);
                GetOutline()->scrollTo(at);
                return true;
            }
        }
        return false;
    };
    if (find(QModelIndex()))
        return true;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex group = model->index(r, 0);
        if (GetOutline()->isExpanded(group) && find(group))
            return true;
    }
    return false;
}

void clGameListView::SetDefaultColumns()
{
    for (const clGameListColumn& column : kGameListColumns) {
        MoveColumn(column.identifier, column.position);
        SetColumnWidth(column.identifier, column.width);
    }
    // The loop has just given the icon column its plain width, so the width for large icons has to
    // come after it.
    SetColumnWidth("Icon", IconColumnWidth());
}

// The outline's indentation takes its part of the first column: the large icons need the
// difference in size on top of the normal width to be drawn whole. The width is never saved.
i32 clGameListView::IconColumnWidth() const
{
    // With icons of 16 and 32 pixels this gives 60 normally and 60 + 16 = 76 for the large ones.
    return kGameListColumns[0].width + (largeIcons ? i32(kLargeIconSize - kNormalIconSize) : 0);
}

// Applies only what was saved: a width that isn't above 0 and a position of -1 change nothing.
// ResetColumns therefore sets the defaults first.
void clGameListView::RestoreColumns()
{
    clPrefKey key;
    if (!gSettings.OpenCurrentPlayerKey(&key))
        return;
    std::array<i32, 12> positions;
    positions.fill(-1);
    for (u32 c = 1; c < 12; ++c) {
        i32 width = 0;
        key.GetInt(kGameListColumns[c].positionKey, positions[c]);
        key.GetInt(kGameListColumns[c].widthKey, width);
        if (width > 0)
            SetColumnWidth(kGameListColumns[c].identifier, width);
    }
    // Columns are placed from left to right, so a later move doesn't push aside the ones already
    // placed before it.
    for (i32 p = 0; p <= 10; ++p) {
        for (u32 c = 11; c >= 1; --c) {
            if (positions[c] == p)
                MoveColumn(kGameListColumns[c].identifier, p);
        }
    }
    // Comes last so that the icon column leads whatever positions were saved.
    MoveColumn("Icon", 0);
}

// A column that isn't in the outline is saved with -1 for both position and width, values
// RestoreColumns passes over.
void clGameListView::SaveColumns()
{
    if (!IsAttached())
        return;
    clPrefKey key;
    if (!gSettings.CreateCurrentPlayerKey(&key))
        return;
    for (u32 c = 1; c < 12; ++c) {
        const clGameListColumn& column = kGameListColumns[c];
        const i32 position = GetColumnIndex(column.identifier);
        key.SetInt(column.positionKey, position);
        key.SetInt(column.widthKey, position < 0 ? -1 : GetColumnWidth(column.identifier));
    }
    key.Close();
}

void clGameListView::ResetColumns()
{
    SetDefaultColumns();
    RestoreColumns();
}

clGameGroup* clGameListView::GetGroupForMode(u32 forMode) const
{
    if (forMode < 1 || forMode >= kViewModeCount)
        return nullptr;
    return FindGameGroup(kModeNames[forMode]);
}

// In a flat mode this is the mode's own group; otherwise it is the group in the settings, or "All
// Games" when that number is out of range. Callers that need an actual view test for a negative
// mode first.
clGameGroup* clGameListView::GetCurrentGroup() const
{
    if (mode >= 1)
        return GetGroupForMode(u32(mode));
    if (gSettings.group < groupCount)
        return GetGameGroup(gSettings.group);
    return FindGameGroup("All Games");
}

// What FilterRows found for the filter in force; null when the rows or the filter changed since.
const std::vector<bool>* clGameListView::CurrentPasses() const
{
    // The size test also makes it valid for IsShown to index the results with any index below
    // itemCount.
    const bool current = HasRowsFor(itemCount, items) && fPasses.passes.size() == itemCount
        && fPasses.filter == QByteArray(gGameFilterText ? gGameFilterText : "");
    return current ? &fPasses.passes : nullptr;
}

// An item of the group that the filter keeps, by what FilterRows found when that still holds:
// the names need not be converted and searched again.
bool clGameListView::IsShown(const clGameGroup& group, u32 index, const std::vector<bool>* passes) const
{
    return passes ? (*passes)[index] && group.MatchesRule(&items[index]) : group.Contains(&items[index]);
}

u32 clGameListView::CountShownItems() const
{
    const clGameGroup* group = mode < 0 ? nullptr : GetCurrentGroup();
    const std::vector<bool>* passes = CurrentPasses();
    u32 count = 0;
    for (u32 i = 0; group && items && i < itemCount; ++i)
        count += IsShown(*group, i, passes) ? 1 : 0;
    return count;
}

// Counts from 0 in the order of the item array, not in the order the outline is sorted.
clGameItem* clGameListView::GetNthShownItem(u32 n) const
{
    const clGameGroup* group = mode < 0 ? nullptr : GetCurrentGroup();
    const std::vector<bool>* passes = CurrentPasses();
    for (u32 i = 0; group && items && i < itemCount; ++i) {
        // The decrement runs only for an item that is shown, as the && stops before it otherwise.
        // With n = 2 the first two shown items lower it to 0 and the third is returned.
        if (IsShown(*group, i, passes) && n-- == 0)
            return &items[i];
    }
    return nullptr;
}

// Sorting can move the groups, so a group's number isn't its row; the row is found by the number
// stored in it. Returns -1 outside mode 0.
i32 clGameListView::FindGroupRow(u32 index) const
{
    clTreeModel* model = GetContents();
    if (!model || mode != 0)
        return -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        const clRow row = model->RowOf(model->index(r, 0));
        if (row && !row->value(kTreeLeafKey).toBool() && row->value(kGroupKey).toUInt() == index)
            return r;
    }
    return -1;
}

void clGameListView::ExpandGroup(u32 index)
{
    const i32 row = FindGroupRow(index);
    if (row >= 0)
        ExpandIndex(row, true);
}

void clGameListView::ExpandCurrentGroup()
{
    if (mode != 0)
        return;
    // The order matters: SelectCurrent searches only expanded groups, so the groups must be open
    // before it runs. A saved group out of range falls back to group 0.
    ExpandGroup(gSettings.group < groupCount ? gSettings.group : 0);
    ExpandMatches();
    SelectCurrent();
}

void clGameListView::ExpandMatches()
{
    QTreeView* outline = GetOutline();
    clTreeModel* model = GetContents();
    if (mode != 0 || !gGameFilterText || !outline || !model)
        return;
    // While this is set OnExpand returns at once. Otherwise each group opened here would close the
    // one before it and become the saved group.
    openingMatches = true;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex group = model->index(r, 0);
        if (model->rowCount(group) > 0)
            outline->expand(group);
    }
    openingMatches = false;
}

void clGameListView::WatchKeys()
{
    QTreeView* outline = GetOutline();
    if (!outline)
        return;
    auto watch = std::make_unique<KeyWatch>(this);
    outline->installEventFilter(watch.get());
    if (auto* search = outline->window()->findChild<QLineEdit*>(QStringLiteral("filter"))) {
        watch->WatchSearch(search);
        search->installEventFilter(watch.get());
    }
    // Replacing the old watcher destroys it, and Qt then takes it off the widgets it was installed
    // on.
    keyWatch = std::move(watch);
}

// Lets Enter start a game and Down move into the outline without leaving the search field first.
// Other keys, and these with a modifier, go on to the field. It acts only while the list is the
// current game.
bool clGameListView::HandleSearchKey(const QKeyEvent& event)
{
    QTreeView* outline = GetOutline();
    clTreeModel* model = GetContents();
    if (!outline || !model || !fOwner || gCurrentGame != fOwner)
        return false;
    // The Enter key of the keypad carries the keypad flag, which must not count as a modifier.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (modifiers != Qt::NoModifier || (!enter && event.key() != Qt::Key_Down))
        return false;
    const QModelIndex game = SelectedOrFirstGame();
    if (enter) {
        if (!gGameFilterText)
            return false;
        if (clGameItem* item = ItemOfRow(game.isValid() ? model->RowOf(game) : nullptr))
            fOwner->StartItem(item);
        // With a filter set, Enter is used up even when no game matches.
        return true;
    }
    // Moves the selection only when it isn't on a game yet, so Down keeps a game already chosen.
    if (game.isValid() && gGameFilterText && game != outline->currentIndex().siblingAtColumn(0)) {
        outline->setCurrentIndex(game);
        outline->scrollTo(game);
    }
    outline->setFocus(Qt::TabFocusReason);
    return true;
}

// Prefers the current row if it is a game, then takes the first game in display order, looking
// into expanded groups only. The index is invalid if there is none. The outline and its model must
// exist, which HandleSearchKey checks.
QModelIndex clGameListView::SelectedOrFirstGame() const
{
    QTreeView* outline = GetOutline();
    clTreeModel* model = GetContents();
    const auto isGame = [&](const QModelIndex& index) { return ItemOfRow(model->RowOf(index)) != nullptr; };
    const QModelIndex current = outline->currentIndex().siblingAtColumn(0);
    if (current.isValid() && isGame(current))
        return current;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex top = model->index(r, 0);
        if (isGame(top))
            return top;
        for (int c = 0; outline->isExpanded(top) && c < model->rowCount(top); ++c) {
            if (isGame(model->index(c, 0, top)))
                return model->index(c, 0, top);
        }
    }
    return {};
}

// Enter starts the selected game or opens and closes the selected group; printable keys select a
// game by the start of its name. Returns false for what the outline should handle itself.
bool clGameListView::HandleKey(const QKeyEvent& event)
{
    QTreeView* outline = GetOutline();
    clTreeModel* model = GetContents();
    if (!outline || !model || !fOwner || gCurrentGame != fOwner)
        return false;
    // Shift is let through because capital letters need it.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        // Ctrl+Return belongs to the menu's Play.
        if (modifiers != Qt::NoModifier)
            return false;
        const QModelIndex current = outline->currentIndex().siblingAtColumn(0);
        if (clGameItem* item = ItemOfRow(current.isValid() ? model->RowOf(current) : nullptr)) {
            fOwner->StartItem(item);
        } else if (current.isValid() && !current.parent().isValid()) {
            outline->setExpanded(current, !outline->isExpanded(current));
        }
        return true;
    }
    const QString text = event.text();
    if (modifiers != Qt::NoModifier || text.isEmpty() || !text.at(0).isPrint())
        return false;
    // After a pause longer than the system's typing interval the next key starts a new text.
    if (!lastTyped.isValid() || lastTyped.elapsed() > QApplication::keyboardInputInterval())
        typed.clear();
    // A space opens nothing of its own; inside a name it is part of what is typed.
    if (typed.isEmpty() && text.at(0).isSpace())
        return false;
    lastTyped.restart();
    typed += text;
    if (!SelectByTyping(typed)) {
        // When the longer text matches nothing, the last key starts over: if "ma" is followed by
        // "z" and no name begins with "maz", the search goes on with "z" alone.
        typed = text;
        SelectByTyping(typed);
    }
    return true;
}

// The first game row whose name starts with the text: among the rows shown first, then in
// the closed groups, whose group then opens.
bool clGameListView::SelectByTyping(const QString& text)
{
    QTreeView* outline = GetOutline();
    clTreeModel* model = GetContents();
    const auto matches = [&](const QModelIndex& index) {
        const clRow row = model->RowOf(index);
        return row && row->value(kTreeLeafKey).toBool()
            && row->value(kTreeNameKey).toString().startsWith(text, Qt::CaseInsensitive);
    };
    const auto select = [&](const QModelIndex& index) {
        // The group opens before the game is selected, because OnExpand calls SelectPath with the
        // group's own path and would otherwise replace the selection.
        if (index.parent().isValid() && !outline->isExpanded(index.parent()))
            outline->expand(index.parent());
        outline->setCurrentIndex(index);
        outline->scrollTo(index);
        return true;
    };
    // The first pass covers top-level games and open groups, the second only closed ones, so a
    // group opens only when nothing on view matches.
    for (const bool shown : { true, false }) {
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex top = model->index(r, 0);
            if (shown && matches(top))
                return select(top);
            if (model->rowCount(top) == 0 || outline->isExpanded(top) != shown)
                continue;
            for (int c = 0; c < model->rowCount(top); ++c) {
                if (matches(model->index(c, 0, top)))
                    return select(model->index(c, 0, top));
            }
        }
    }
    return false;
}

void clGameListView::ClearShownSort()
{
    ClearSort();
    if (QTreeView* outline = GetOutline()) {
        // The header's signals are held back so that clearing the arrow isn't taken as a request
        // for a new sort.
        const QSignalBlocker blocker(outline->header());
        outline->header()->setSortIndicator(-1, Qt::AscendingOrder);
    }
}

// Pictures and column width change only with the setting, but row height and menu mark are set on
// every call, so a first call with the current value still brings them into line. The flag is set
// before IconColumnWidth and ResizeIcons read it.
void clGameListView::SetLargeIcons(bool on)
{
    if (on != largeIcons) {
        largeIcons = on;
        ResizeIcons();
        SetColumnWidth("Icon", IconColumnWidth());
    }
    SetRowHeight(on ? kLargeRowHeight : kNormalRowHeight);
    clMenu menu;
    if (menu.Initialize("Preferences"))
        menu.Check("Large Icons", on);
}

// The rows keep their icon cells (and so their order) and take the pictures of the new size.
void clGameListView::ResizeIcons()
{
    const auto resize = [this](const clRow& row, u32 icon) {
        const auto* cell = dynamic_cast<const clGameListCell*>(OrderedCellOf(row->value(kTreeIconKey)));
        if (cell)
            row->insert(kTreeIconKey, Cell(cell->Order(), QString(), IconImage(icon, largeIcons)));
    };
    for (std::size_t k = 0; k < groupNodes.size() && k < shownGroups.size(); ++k) {
        if (const clGameGroup* group = GetGameGroup(shownGroups[k]))
            resize(groupNodes[k], group->icon);
    }
    // Every game's row, shown or not: a later search shows the ones it leaves out now.
    for (const clRow& row : gameRows) {
        if (const clGameItem* item = ItemOfRow(row))
            resize(row, item->entry->icon);
    }
    // The rows were changed directly in their dictionaries, so the repaint is asked for here.
    if (QTreeView* outline = GetOutline())
        outline->viewport()->update();
}

// The only one of the two that writes the setting; SetLargeIcons just applies a value.
void clGameListView::ToggleLargeIcons()
{
    SetLargeIcons(!largeIcons);
    gSettings.large = largeIcons;
}

// Null for a group row, a null row or an index outside the current array, so callers can use it as
// the test for a game.
clGameItem* clGameListView::ItemOfRow(const clRow& row) const
{
    if (!row || !row->value(kTreeLeafKey).toBool() || !row->contains(kItemKey))
        return nullptr;
    const u32 index = row->value(kItemKey).toUInt();
    return items && index < itemCount ? &items[index] : nullptr;
}

// A click opens or closes a top-level group; game rows are left to the selection and to
// OnDoubleClick.
void clGameListView::OnClick(const clRow& row, const clIndexPath& path)
{
    if (!row || row->value(kTreeLeafKey).toBool() || path.size() != 1)
        return;
    ExpandIndex(i32(path[0]), !IsIndexExpanded(i32(path[0])));
}

void clGameListView::OnDoubleClick(const clRow& row, const clIndexPath&)
{
    clGameItem* item = ItemOfRow(row);
    if (item && fOwner)
        fOwner->StartItem(item);
}

// Keeps one group open at a time by closing the one in the settings before taking its place.
void clGameListView::OnExpand(const clRow& row, const clIndexPath& path)
{
    if (!row || !row->contains(kGroupKey) || openingMatches)
        return;
    const u32 index = row->value(kGroupKey).toUInt();
    const u32 open = gSettings.group;
    if (open != index && open < groupCount) {
        const i32 shown = FindGroupRow(open);
        if (shown >= 0 && IsIndexExpanded(shown))
            ExpandIndex(shown, false);
    }
    gSettings.group = index;
    // Selected after the other group has closed, because OnCollapse selects the group it closes.
    SelectPath(path);
    if (fOwner)
        fOwner->UpdateInfoPanel();
}

void clGameListView::OnCollapse(const clRow& row, const clIndexPath& path)
{
    if (!row)
        return;
    SelectPath(path);
    const u32 kept = gSettings.group;
    // For the length of the panel's update GetCurrentGroup sees group 0 in the tree view. The
    // number is put back afterwards, so closing a group doesn't change which one is remembered.
    gSettings.group = 0;
    if (fOwner)
        fOwner->UpdateInfoPanel();
    gSettings.group = kept;
}

// An empty selection leaves selectedItem as it was, while selecting a group row sets it to null.
void clGameListView::OnSelectionChanged(const clRows& selected)
{
    if (selected.empty())
        return;
    selectedItem = ItemOfRow(selected.front());
    if (fOwner)
        fOwner->UpdateInfoPanel();
}
