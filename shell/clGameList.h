// The game list: the first screen and the current game whenever none is played. It owns one
// item per game-table entry (favourite, statistics, marks), the outline that shows them and
// the layout preview of the info panel, and it finds and starts games.
#pragma once

#include "framework/clGame.h"
#include "framework/clGameItem.h"
#include "shell/clGameListView.h"
#include "shell/clLayoutPreview.h"

#include <QDate>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCborMap;
class QMenu;
class clGameInfo;
class clPrefKey;
class clStatistics;

extern u32 gListGameCount;
extern clGameInfo* gListGames;
// The items of the list that exists; null when none does.
extern clGameItem* gListItems;

class clGameList : public clGame {
public:
    // Runs the statistics dialog of an entry over its loaded statistics; the dialogs layer
    // installs it.
    using StatisticsDialog = std::function<void(const clGameInfo& entry, const char* key, clStatistics& statistics)>;
    static void SetStatisticsDialog(StatisticsDialog dialog);
    // Today's local date for the most-recent mark (tests fix it).
    static void SetToday(std::function<QDate()> today);
    // The search field's text every group is filtered by; null or empty clears it.
    static void SetFilter(const char* text);
    // The filter in force, empty when none.
    static const char* Filter();
    // Rebuilds the game table after the layout index changed and points the list's entries at it,
    // so a layout added while a game runs is listed and can be launched.
    static void RebuildGameTable();
    // True when LaunchGame would find a game by that name (or a layout file by that path): asked
    // before the game in play is let go for a file.
    static bool KnowsGame(const char* name);

    clGameList();
    ~clGameList() override;

    bool Initialize() override;
    void Terminate() override;
    void New() override;
    void Random() override;
    void Open() override;
    void Snapshot() override;
    void UndoSnap() override;
    void Rules() override;
    void Hint() override;
    void Statistics() override;
    void Favorites() override;
    void WindowDidUpdate() override;
    void HandlePopupList() override;
    void SelectPlayer(const char* name) override;
    void RefreshList() override;
    bool IsGameList() override;
    bool LaunchGame(const char* name) override;
    void OpenFile(const char* path) override;
    void SetView(u32 mode) override;
    void Reset() override;
    void LargeIcons() override;
    // The play window shows while the game the list starts is made, before that game is
    // current: the redraw its new size asks for is owed to that game and given in ReplaceBy.
    void Refresh() override;

    void BuildItems();
    // The search field's text changed: the groups show the items that pass it, from the rows
    // already made (a keystroke reads no preferences); RefreshList when there are none yet.
    void FilterChanged();
    void UpdateInfoPanel();
    void UpdateMenu(QMenu* menu);
    clGameItem* GetItem(u32 index);
    clGameItem* GetSelectedItem() const { return view.SelectedItem(); }
    u32 ItemCount() const { return u32(items.size()); }

    // Starts the item's own entry (the selection, a double click, Random): never a search by
    // name, which could find another entry of the same title.
    bool StartItem(clGameItem* item);
    bool StartEntry(clGameInfo* entry);
    bool CreateMatchGame(const char* layoutName);
    bool StartSolitaire(u32 kind, u32 variant);

    void MarkMostPlayed(u32 count);
    void MarkMostRecent(u32 count);
    void ReadFavorite(clGameItem* item, const char* gameName, bool* favorite);
    void ReadStatistics(clGameItem* item);
    static void ReadStatisticsFrom(clPrefKey& key, clGameItem* item);
    // The same from a game's group read out of the store beforehand.
    static void ReadStatisticsFrom(const QCborMap& group, clGameItem* item);
    void SaveViewState();

    clGameListView& View() { return view; }
    clLayoutPreview* Preview() const { return preview.get(); }
    const QString& InfoText() const { return fInfoText; }

    // Lists replaced by a game, deleted on a later turn so that callers on their stack return
    // safely; the shell's quit path may flush them at once.
    static void DeleteRetiredLists();

private:
    template <typename Read> static void FillStatistics(Read read, clGameItem* item);
    bool PrepareWindow();
    bool InitView();
    void PrepareLaunch();
    void SaveSort();
    void ExpandOrSelect();
    // The rows of the items (made anew, or only filtered again) shown in the outline, with the
    // open group, the matches of a search and the chosen item (an index, -1 for none) as before.
    void ShowItems(bool newRows, i32 chosenIndex);
    // The index of the selected item; -1 for none.
    i32 ChosenIndex() const;
    // The remembered group opened (mode 0) and the current game selected.
    void ShowOpenGroup();
    bool ReplaceBy(std::unique_ptr<clGame> game);
    void ShowPicture(const clGameInfo* entry);
    void WatchMenus();

    std::vector<clGameItem> items;
    u32 viewMode = 0;
    const char* sortColumn = nullptr;
    bool ascending = true;
    u32 playedCount = 5;
    u32 recentCount = 5;
    clGameListView view;
    std::unique_ptr<clLayoutPreview> preview;
    QString fInfoText;
    // The picture the button shows (its cache key), 0 while a drawn layout lies over it.
    qint64 fShownPicture = 0;
    bool fRefreshOwed = false;
    std::vector<QMetaObject::Connection> fMenuWatches;
};
