// clListBox and clMultiSelectListBox: one-column lists of texts on a table of a window
// resource. Indexes are checked against the item count; texts copied out are bounded and
// always terminated.
#pragma once

#include "library/ui/clTableView.h"

#include <QStringList>

#include <optional>

class clListBox : public clTableView {
public:
    clListBox() = default;
    // Initialize, throwing "clListBox::Initialize" when it fails.
    explicit clListBox(QWidget* view, KWBDialog* controller = nullptr);
    ~clListBox() override;

    bool Initialize(QWidget* view, KWBDialog* controller = nullptr) override;
    void Clear() override;
    u32 GetRowCount() override;
    std::unique_ptr<clTableCell> CreateCell(u32 row, const QString& columnIdentifier) override;
    bool FillCell(u32 row, const QString& columnIdentifier, clTableCell& cell) override;

    // Adding and removing keep the selection on the items that stay; removing a selected item
    // (Clear included) is reported as a change of selection.
    bool Add(const QString& text, u32* count = nullptr);
    bool Add(const char* text, u32* count = nullptr);
    void RemoveAt(u32 index);
    // Selects the first item equal to the text; true without a change when no view is attached.
    bool Select(const QString& text);
    bool Select(const char* text);
    void Select(i32 index);
    bool GetSelectedIndex(u32* out) const;
    bool GetSelectedText(char* buffer, u32 size) const;
    QString GetSelectedText() const;
    bool GetItem(u32 index, char* buffer, u32 size) const;
    QString GetItem(u32 index) const;
    u32 GetCount() const;

protected:
    // Replaces the selection with one row, sending one selection report.
    void SelectRow(u32 row);
    void SetRowSelected(u32 first, u32 last, bool selected);

private:
    std::optional<QStringList> fItems;
};

class clMultiSelectListBox : public clListBox {
public:
    clMultiSelectListBox() = default;
    // Initialize, throwing "clMultiSelectListBox::Initialize" when it fails.
    explicit clMultiSelectListBox(QWidget* view, KWBDialog* controller = nullptr);

    void SelectAll();
    void AddToSelection(u32 row);
    void AddRangeToSelection(u32 first, u32 last);
    void DeselectAll();
    void DeselectRow(u32 row);
    void DeselectRange(u32 first, u32 last);
    u32 GetSelectedCount() const;
    // The lowest selected rows in ascending order, at most max of them; answers how many.
    u32 GetSelected(u32 max, u32* out) const;

private:
    std::vector<u32> SelectedRows() const;
};
