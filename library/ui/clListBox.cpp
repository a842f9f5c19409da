/*
 * Keeps the texts of a list in fItems and serves them to the table view base, one per row. Adding
 * and removing go through the base's InsertRows and RemoveRows, which get the row range together
 * with the function that alters fItems. The selection is held by the view's selection model, not
 * here: the selecting methods write to it, and the getters read rows back and look up their texts.
 * Initialize comes first, since without fItems the count is 0 and adding is refused.
 */
#include "library/ui/clListBox.h"

#include "library/ui/clUiText.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>
#include <set>

clListBox::clListBox(QWidget* view, KWBDialog* controller)
{
    if (!clListBox::Initialize(view, controller))
        Throw("clListBox::Initialize");
}

clListBox::~clListBox()
{
    // Detach comes first, while fItems can still answer for the rows.
    Detach();
    fItems.reset();
}

bool clListBox::Initialize(QWidget* view, KWBDialog* controller)
{
    // Made before the base call, so a row count asked for during it finds an empty list. A
    // repeated Initialize drops the earlier items.
    fItems.emplace();
    if (!clTableView::Initialize(view, controller))
        return false;
    SetDelegates();
    return true;
}

void clListBox::Clear()
{
    // Rows that go as rows: a selection among them is reported as cleared.
    if (GetCount() > 0)
        RemoveRows(0, GetCount() - 1, [this] { fItems->clear(); });
    clTableView::Clear();
}

u32 clListBox::GetRowCount()
{
    return GetCount();
}

// The column identifier is ignored: a row has one text, whichever column asks.
std::unique_ptr<clTableCell> clListBox::CreateCell(u32 row, const QString& columnIdentifier)
{
    (void)columnIdentifier;
    if (row >= GetCount())
        return nullptr;
    auto cell = std::make_unique<clTableCell>();
    cell->text = (*fItems)[static_cast<qsizetype>(row)];
    return cell;
}

bool clListBox::FillCell(u32 row, const QString& columnIdentifier, clTableCell& cell)
{
    (void)columnIdentifier;
    if (row >= GetCount())
        return false;
    cell.text = (*fItems)[static_cast<qsizetype>(row)];
    return true;
}

bool clListBox::Add(const QString& text, u32* count)
{
    // A null text is refused, but an empty one is a valid item.
    if (text.isNull() || !fItems)
        return false;
    // The new row's index is the old count: with 3 items the text goes in at row 3 and the
    // reported count is 4.
    const u32 row = GetCount();
    InsertRows(row, row, [this, &text] { fItems->append(text); });
    if (count)
        *count = GetCount();
    return true;
}

bool clListBox::Add(const char* text, u32* count)
{
    std::optional<QString> value = UiTextFromUtf8(text);
    return value && Add(*value, count);
}

void clListBox::RemoveAt(u32 index)
{
    if (index >= GetCount())
        return;
    // Both ends of the range are inclusive, so one row is given as its own first and last.
    RemoveRows(index, index, [this, index] { fItems->removeAt(static_cast<qsizetype>(index)); });
}

bool clListBox::Select(const QString& text)
{
    if (text.isNull() || !fItems)
        return false;
    // The comparison is exact and case-sensitive, and among duplicates the first row is taken.
    const qsizetype row = fItems->indexOf(text);
    if (row < 0)
        return false;
    SelectRow(static_cast<u32>(row));
    return true;
}

bool clListBox::Select(const char* text)
{
    std::optional<QString> value = UiTextFromUtf8(text);
    return value && Select(*value);
}

void clListBox::Select(i32 index)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (index >= 0 && static_cast<u32>(index) < GetCount())
        SelectRow(static_cast<u32>(index));
}

void clListBox::SelectRow(u32 row)
{
    QAbstractItemView* view = GetItemView();
    if (!view || !view->selectionModel() || row >= GetCount())
        return;
    const QModelIndex index = view->model()->index(static_cast<int>(row), 0);
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

void clListBox::SetRowSelected(u32 first, u32 last, bool selected)
{
    QAbstractItemView* view = GetItemView();
    const u32 count = GetCount();
    if (!view || !view->selectionModel() || first > last || first >= count)
        return;
    // A range reaching past the end is cut, not refused: rows 3 to 9 of 5 become 3 to 4. As first
    // is below count, count is at least 1 and the subtraction cannot wrap.
    last = std::min(last, count - 1);
    QAbstractItemModel* model = view->model();
    const QItemSelection range(model->index(static_cast<int>(first), 0),
        model->index(static_cast<int>(last), model->columnCount() - 1));
    view->selectionModel()->select(range,
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

bool clListBox::GetSelectedIndex(u32* out) const
{
    // A missing table view counts as no selection. On false, out is left untouched; it may be null
    // when only the answer matters.
    const int row = GetTableView() ? GetTableView()->SelectedRow() : -1;
    if (row < 0)
        return false;
    if (out)
        *out = static_cast<u32>(row);
    return true;
}

bool clListBox::GetSelectedText(char* buffer, u32 size) const
{
    const QString text = GetSelectedText();
    // Null stands for no selection, so a selected item with an empty text is still copied.
    return !text.isNull() && UiCopyText(text, buffer, size);
}

QString clListBox::GetSelectedText() const
{
    u32 row = 0;
    return GetSelectedIndex(&row) ? GetItem(row) : QString();
}

bool clListBox::GetItem(u32 index, char* buffer, u32 size) const
{
    return index < GetCount() && UiCopyText(GetItem(index), buffer, size);
}

QString clListBox::GetItem(u32 index) const
{
    return index < GetCount() ? (*fItems)[static_cast<qsizetype>(index)] : QString();
}

u32 clListBox::GetCount() const
{
    return fItems ? static_cast<u32>(fItems->size()) : 0;
}

clMultiSelectListBox::clMultiSelectListBox(QWidget* view, KWBDialog* controller)
{
    // The base part is default-constructed, so set-up runs once, here, and a failure names this
    // class.
    if (!clListBox::Initialize(view, controller))
        Throw("clMultiSelectListBox::Initialize");
}

void clMultiSelectListBox::SelectAll()
{
    // With no items, the count minus 1 would wrap to the highest u32.
    if (GetCount() > 0)
        SetRowSelected(0, GetCount() - 1, true);
}

void clMultiSelectListBox::AddToSelection(u32 row)
{
    SetRowSelected(row, row, true);
}

void clMultiSelectListBox::AddRangeToSelection(u32 first, u32 last)
{
    SetRowSelected(first, last, true);
}

void clMultiSelectListBox::DeselectAll()
{
    if (QAbstractItemView* view = GetItemView(); view && view->selectionModel())
        view->selectionModel()->clearSelection();
}

void clMultiSelectListBox::DeselectRow(u32 row)
{
    SetRowSelected(row, row, false);
}

void clMultiSelectListBox::DeselectRange(u32 first, u32 last)
{
    SetRowSelected(first, last, false);
}

std::vector<u32> clMultiSelectListBox::SelectedRows() const
{
    QAbstractItemView* view = GetItemView();
    if (!view || !view->selectionModel())
        return {};
    // Indexes come one per cell and in no promised order; the set merges cells of the same row and
    // sorts the rows.
    std::set<u32> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        rows.insert(static_cast<u32>(index.row()));
    return { rows.begin(), rows.end() };
}

u32 clMultiSelectListBox::GetSelectedCount() const
{
    return static_cast<u32>(SelectedRows().size());
}

u32 clMultiSelectListBox::GetSelected(u32 max, u32* out) const
{
    if (max == 0 || !out)
        return 0;
    const std::vector<u32> rows = SelectedRows();
    // With rows 1, 4 and 7 selected and a max of 2, out gets 1 and 4 and the answer is 2.
    const u32 count = std::min<u32>(max, static_cast<u32>(rows.size()));
    std::copy_n(rows.begin(), count, out);
    return count;
}
