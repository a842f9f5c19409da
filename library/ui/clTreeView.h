// clTreeView: one outline of a window resource whose rows come from a tree controller
// (clTreeModel), and KWBTreeView, the helper on the platform view that turns its clicks,
// expansions, selections and context menus into the wrapper's operations.
#pragma once

#include "library/core/clTypes.h"
#include "library/ui/clControl.h"
#include "library/ui/clTreeModel.h"

#include <QMenu>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTreeView>

#include <functional>

class KWBDialog;
class KWBTreeView;

class clTreeView : public clControl {
public:
    clTreeView() = default;
    ~clTreeView() override;

    // Attaches to an outline (a QTreeView that is not one of Qt's item-widget classes). A
    // controller given here goes on watching the outline's selection once it has its model.
    virtual bool Initialize(QWidget* view, KWBDialog* controller = nullptr);
    virtual void Detach();
    virtual void OnClick(const clRow& row, const clIndexPath& path) { (void)row, (void)path; }
    virtual void OnDoubleClick(const clRow& row, const clIndexPath& path) { (void)row, (void)path; }
    virtual void OnExpand(const clRow& row, const clIndexPath& path) { (void)row, (void)path; }
    virtual void OnCollapse(const clRow& row, const clIndexPath& path) { (void)row, (void)path; }
    virtual void OnSelectionChanged(const clRows& selected) { (void)selected; }

    void SetContent(clRows rows);
    void ClearContent();
    void Rearrange();
    void ExpandPath(const clIndexPath& path, bool expand);
    void ExpandIndex(i32 index, bool expand);
    void SelectPath(const clIndexPath& path);
    void SelectIndex(i32 index);
    bool IsPathExpanded(const clIndexPath& path) const;
    bool IsIndexExpanded(i32 index) const;
    void ClearSort();
    void SetSort(const QString& key, bool ascending);
    void SetSort(const char* key, bool ascending);
    // The outline's own sort (what its header shows); none when it has none.
    QString GetSort(bool* ascending) const;
    bool GetSort(char* buffer, u32 size, bool* ascending) const;
    void SetColumnWidth(const QString& identifier, i32 width);
    void SetColumnWidth(const char* identifier, i32 width);
    i32 GetColumnWidth(const QString& identifier) const;
    i32 GetColumnWidth(const char* identifier) const;
    void MoveColumn(const QString& identifier, i32 index);
    void MoveColumn(const char* identifier, i32 index);
    i32 GetColumnIndex(const QString& identifier) const;
    i32 GetColumnIndex(const char* identifier) const;
    void SetRowHeight(u32 height);

    KWBTreeView* GetTreeView() const { return fTree; }
    QTreeView* GetOutline() const;
    clTreeModel* GetContents() const;

protected:
    bool Accepts(QWidget* view) const override;

private:
    QPointer<KWBTreeView> fTree;
    QPointer<KWBDialog> fController;
};

class KWBTreeView : public QObject {
    Q_OBJECT
public:
    explicit KWBTreeView(QTreeView* view);
    ~KWBTreeView() override;

    clTreeView* outline() const { return outline_; }
    void setOutline(clTreeView* outline) { outline_ = outline; }
    clTreeModel* contents() const { return contents_; }
    void setContents(clTreeModel* contents);
    QTreeView* view() const { return fView; }

    // While this answers true no selection change is reported (the shell installs the
    // settings' finished flag: rebuilding the game list must not select a game).
    static void SetSelectionReportSuppressor(std::function<bool()> suppressed);

    // The context menu of the outline; not owned.
    void SetMenu(QMenu* menu) { fMenu = menu; }
    // The row under the point (viewport coordinates), when there is one, becomes the
    // selection; the answer is the menu to show.
    QMenu* MenuForPosition(const QPoint& position);

    // Text columns stand vertically centred in rows taller than 20 points; the icon and
    // name columns keep the full frame.
    static QRectF FrameOfCell(const QString& columnIdentifier, const QRectF& frame);

    void SetRowHeight(int height);
    int RowHeight() const { return fRowHeight; }
    // Marks the group rows of the content as spanning the outline.
    void SpanGroups();
    // Unmarks them until the next SpanGroups: while any row spans, the view asks about each
    // row it lays out, which makes opening a group of 10,000 rows cost twice what it need.
    void UnspanGroups();

private:
    class CellDelegate;

    void MouseClick(const QModelIndex& index);
    void DoubleClick(const QModelIndex& index);
    void ExpandItem(const QModelIndex& index);
    void CollapseItem(const QModelIndex& index);
    void UpdateSelection();
    void ShowMenu(const QPoint& position);

    clTreeView* outline_ = nullptr;
    QPointer<clTreeModel> contents_;
    QPointer<QTreeView> fView;
    QPointer<QMenu> fMenu;
    int fRowHeight = 0;
    // The rows SpanGroups marked, unmarked again should one stop being a group.
    QList<QPersistentModelIndex> fSpanned;
};
