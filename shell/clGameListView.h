// The outline of the game-list window: in view mode 0 ("Complete") one expandable row per
// shown group with its games below, in modes 1 to 7 the games of one group as a flat list.
// Twelve columns whose places and widths are saved per player; every game row carries the
// index of its item, so selection, info, favourites and starts go by the item.
#pragma once

#include "library/core/clTypes.h"
#include "library/ui/clTreeView.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <memory>
#include <vector>

class QKeyEvent;
class QObject;

class clGameGroup;
class clGameItem;
class clGameList;
class clPopupList;

// The game-list window's player pop-up, attached by the game list.
extern clPopupList gPlayerPopup;

constexpr u32 kViewModeCount = 8;
constexpr u32 kNormalRowHeight = 20;
constexpr u32 kLargeRowHeight = 33;
constexpr u32 kNormalIconSize = 16;
constexpr u32 kLargeIconSize = 32;
// Row keys beside the columns' own: the item index of a game row, the table index of a group row.
inline constexpr char kItemKey[] = "item";
inline constexpr char kGroupKey[] = "group";

// One column: identifier, default position, default width and the two saved keys.
struct clGameListColumn {
    const char* identifier;
    i32 position;
    i32 width;
    const char* positionKey;
    const char* widthKey;
};
extern const clGameListColumn kGameListColumns[12];

// Texts of the view modes 0-7, as the "View" submenu names them.
const char* ViewModeName(u32 mode);

// Sorts by an order of its own and shows a text or a picture (the icons, times and rates).
class clGameListCell : public clOrderedCell {
public:
    clGameListCell(double order, QString text, QImage image = {})
        : fOrder(order)
        , fText(std::move(text))
        , fImage(std::move(image))
    {
    }
    int Compare(const clOrderedCell& other) const override;
    QString Text() const override { return fText; }
    QImage Image() const override { return fImage; }
    double Order() const { return fOrder; }

private:
    double fOrder;
    QString fText;
    QImage fImage;
};

class clGameListView : public clTreeView {
public:
    explicit clGameListView(clGameList* owner);
    ~clGameListView() override;

    bool SetUpGroups(u32 count);
    void AddGroupRow(u32 index);
    // A row per item and the groups' games under the filter in force; the outline shows them
    // once SetViewMode has set its content again (after ForgetMode).
    void BuildRows(u32 count, clGameItem* items);
    // The groups' games again from the rows BuildRows made, under the filter in force (the
    // search field's keystroke: the items and their rows stay as they are); shown as above.
    void FilterRows();
    // True when BuildRows made the rows of these items.
    bool HasRowsFor(u32 count, const clGameItem* forItems) const
    {
        return forItems && forItems == items && count == itemCount && gameRows.size() == count
            && gameNames.size() == count;
    }
    void SetViewMode(u32 newMode);
    void ForgetMode() { mode = -1; }
    void RefreshView();
    void SelectCurrent();
    // Selects the row of that item in the flat list or the open group; false when none shows.
    bool SelectItem(u32 index);

    void SetDefaultColumns();
    void RestoreColumns();
    void SaveColumns();
    void ResetColumns();

    clGameGroup* GetGroupForMode(u32 forMode) const;
    clGameGroup* GetCurrentGroup() const;
    u32 CountShownItems() const;
    clGameItem* GetNthShownItem(u32 n) const;
    // The displayed top-level position of the group row of that table index; -1 when none.
    i32 FindGroupRow(u32 index) const;
    void ExpandCurrentGroup();
    void ExpandGroup(u32 index);
    // While a search text is set, in mode 0: every group that holds a match opens beside the
    // remembered one, which stays the group the list comes back to.
    void ExpandMatches();
    // The keyboard of the outline: Return plays the selected game (a group row opens or
    // closes), typed letters select the first game whose name starts with them.
    bool HandleKey(const QKeyEvent& event);
    // The keyboard of the search field: while a search is set, Return plays the selected match
    // (the first one when a group row is selected); Down goes into the list at that match.
    bool HandleSearchKey(const QKeyEvent& event);
    // Hands the outline's key presses to HandleKey, and the search field's to HandleSearchKey,
    // while the view lives.
    void WatchKeys();
    // No sort, and the header shows none (a sort the header still showed would be saved again).
    void ClearShownSort();
    void ToggleLargeIcons();
    void SetLargeIcons(bool on);

    void OnClick(const clRow& row, const clIndexPath& path) override;
    void OnDoubleClick(const clRow& row, const clIndexPath& path) override;
    void OnExpand(const clRow& row, const clIndexPath& path) override;
    void OnCollapse(const clRow& row, const clIndexPath& path) override;
    void OnSelectionChanged(const clRows& selected) override;

    bool IsAttached() const { return GetOutline() != nullptr; }
    i32 Mode() const { return mode; }
    bool LargeIconsOn() const { return largeIcons; }
    clGameItem* SelectedItem() const { return selectedItem; }
    void ClearSelectedItem() { selectedItem = nullptr; }
    u32 ShownCount() const { return shownCount; }
    const clRows& GroupNodes() const { return groupNodes; }

private:
    clGameItem* ItemOfRow(const clRow& row) const;
    static clRow MakeGameRow(const clGameItem& item, u32 index, bool large);
    void ResizeIcons();
    i32 IconColumnWidth() const;
    void CheckViewMenu() const;
    // Selects the first of the rows shown at the top level or in an open group.
    bool SelectRowIn(const QModelIndex& parent, const std::vector<const QVariantMap*>& wanted);
    std::vector<const QVariantMap*> RowsNamed(const QString& name) const;
    const std::vector<bool>* CurrentPasses() const;
    bool IsShown(const clGameGroup& group, u32 index, const std::vector<bool>* passes) const;
    bool SelectByTyping(const QString& typed);
    // The selected game row, else the first game row shown; invalid when none is shown.
    QModelIndex SelectedOrFirstGame() const;

    clGameList* fOwner;
    i32 mode = -1;
    u32 groupCount = 0;
    std::vector<u32> shownGroups;
    u32 shownCount = 0;
    clGameItem* selectedItem = nullptr;
    bool largeIcons = false;
    u32 itemCount = 0;
    clGameItem* items = nullptr;
    clRows groupNodes;
    // A row per item, in item order (null for an item without an entry), and its name.
    clRows gameRows;
    std::vector<QString> gameNames;
    // The names case-folded for the search field's filter.
    std::vector<QString> foldedNames;
    // What the filter kept of them when FilterRows last ran, and the filter it ran with: the
    // info line counts the shown games by it, not by the filter once more.
    struct {
        std::vector<bool> passes;
        QByteArray filter;
    } fPasses;
    // Opening the matches of a search keeps the remembered group and closes no other.
    bool openingMatches = false;
    QString typed;
    QElapsedTimer lastTyped;
    std::unique_ptr<QObject> keyWatch;
};
