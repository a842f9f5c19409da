// clTableView: one table of a window resource behind a small data-source interface, and
// KWBTableView, the helper on the platform view that forwards the view's questions to it.
// Tables bound to an array controller (a "arrayController" property) get a clArrayModel
// instead and use the wrapper for attaching, sorting and column geometry only.
#pragma once

#include "library/core/clTypes.h"
#include "library/ui/clControl.h"
#include "library/ui/clTableRow.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class KWBDialog;
class KWBTableView;
class clArrayModel;

// What one cell shows. The data source makes it (CreateCell) and fills it (FillCell).
struct clTableCell {
    QString text;
    QImage image;
};

// Seconds between the Unix epoch and the platform's reference date (2001-01-01 UTC).
inline constexpr i64 kReferenceDateOffset = 978307200;

class clTableView : public clControl {
public:
    clTableView() = default;
    ~clTableView() override;

    // Attaches to a table or list view (not one of Qt's item-widget classes, which keep
    // their own model). A controller given here watches the table's selection again once
    // the table has its model, so its TableSelectionChanged: keeps coming.
    virtual bool Initialize(QWidget* view, KWBDialog* controller = nullptr);
    // Breaks the link from the view; dialogs call it before they close.
    virtual void Detach();
    virtual void Clear();
    virtual u32 GetRowCount();
    virtual std::unique_ptr<clTableCell> CreateCell(u32 row, const QString& columnIdentifier);
    virtual bool FillCell(u32 row, const QString& columnIdentifier, clTableCell& cell);
    virtual bool CanSelectRow(u32 row);
    virtual void OnRowSelected(u32 row) { (void)row; }
    virtual void OnSelectionCleared() { }
    virtual void OnRowDoubleClicked(u32 row) { (void)row; }

    void Reload();
    // The view asks this wrapper for its rows; Initialize of the list boxes calls it.
    void SetDelegates();

    void SetSortKey(const QString& key, bool ascending);
    void SetSortKey(const char* key, bool ascending);
    // Empty text (false through the flag's answer) when there is no sort.
    bool GetSortKey(char* buffer, u32 size, bool* ascending) const;
    QString GetSortKey(bool* ascending = nullptr) const;

    void SetColumnWidth(const QString& identifier, i32 width);
    void SetColumnWidth(const char* identifier, i32 width);
    i32 GetColumnWidth(const QString& identifier) const;
    i32 GetColumnWidth(const char* identifier) const;
    void MoveColumn(const QString& identifier, i32 index);
    void MoveColumn(const char* identifier, i32 index);
    i32 GetColumnIndex(const QString& identifier) const;
    i32 GetColumnIndex(const char* identifier) const;
    // Takes a column out of the table (a bound table drops it from its model).
    bool RemoveColumn(const QString& identifier);
    bool RemoveColumn(const char* identifier);

    static void SetCellText(clTableCell* cell, const QString& text);
    static void SetCellText(clTableCell* cell, const char* text);
    // The application's picture of that name ("victory" or "victory.icns": images/victory.png).
    static void SetCellImage(clTableCell* cell, const char* name);
    // Seconds since the reference date, in the short date and short time styles.
    static void SetCellDate(clTableCell* cell, double seconds);

    KWBTableView* GetTableView() const { return fTable; }
    QAbstractItemView* GetItemView() const;
    // The array controller of a bound table, or nullptr.
    clArrayModel* GetArrayController() const;

protected:
    bool Accepts(QWidget* view) const override;
    // Rows first to last come or go through the change, which alters what GetRowCount and the
    // cells answer. The view keeps its selection across it (rows below move with the change)
    // and reports a selected row that goes as a change of selection. Without a data source
    // the change is made and the table reloads.
    void InsertRows(u32 first, u32 last, const std::function<void()>& change);
    void RemoveRows(u32 first, u32 last, const std::function<void()>& change);

private:
    QPointer<KWBTableView> fTable;
    QPointer<KWBDialog> fController;
};

// Lives on the platform view as its child: its model asks the wrapper, its filters turn double
// clicks and selection changes into the wrapper's operations. While table() is null it
// answers nothing and forwards nothing.
class KWBTableView : public QObject {
    Q_OBJECT
public:
    explicit KWBTableView(QAbstractItemView* view);
    ~KWBTableView() override;

    clTableView* table() const { return table_; }
    void setTable(clTableView* table) { table_ = table; }
    QAbstractItemView* view() const { return fView; }

    // The column identifiers from the view's "columns" property (one unnamed column when
    // there is none).
    const QStringList& ColumnIdentifiers() const { return fColumns; }
    int ColumnOf(const QString& identifier) const;
    bool RemoveColumn(const QString& identifier);

    // Becomes the view's data source (the model that asks table()).
    void UseDataSource();
    void Reload();
    // See clTableView::InsertRows; false, with nothing done, without a data source.
    bool InsertRows(int first, int last, const std::function<void()>& change);
    bool RemoveRows(int first, int last, const std::function<void()>& change);

    const clSortDescriptors& SortDescriptors() const;
    void SetSortDescriptors(clSortDescriptors descriptors);

    // Watches the current selection model (call after the view gets a model).
    void WatchSelection();

    // The first selected row, or -1.
    int SelectedRow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class DataSource;

    void SelectionDidChange();

    clTableView* table_ = nullptr;
    QPointer<QAbstractItemView> fView;
    // The viewport whose events the filter sees, compared before the view is touched: the
    // view may be part way through its destructor when they arrive.
    QPointer<QWidget> fViewport;
    QStringList fColumns;
    DataSource* fSource = nullptr;
    clSortDescriptors fSort;
};
