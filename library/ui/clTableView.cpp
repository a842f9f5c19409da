/*
 * Connects a Qt item view to a table wrapper that supplies rows or uses a bound array model.
 * Initialize finds or creates one KWBTableView helper as a child of the view; the helper keeps the
 * columns and sort of an unbound table and passes selection and double clicks to the wrapper. A
 * view whose resource names an array controller gets a clArrayModel, while SetDelegates installs a
 * DataSource that asks the wrapper for each cell. Column and sort calls go through the helper,
 * which prefers the array model when there is one. The helper lives as long as the view, so a
 * wrapper must detach before it goes.
 */
#include "library/ui/clTableView.h"

#include "library/ui/KWBDialog.h"
#include "library/ui/clArrayModel.h"
#include "library/ui/clPicture.h"
#include "library/ui/clUiText.h"
#include "library/ui/clValueTransformer.h"
#include "platform/WindowResources.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QLocale>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>

#include <climits>

namespace {

// Only table and tree views have a header; for a plain list view the result is null, which callers
// have to check.
QHeaderView* HeaderOf(QAbstractItemView* view)
{
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    return nullptr;
}

} // namespace

// The data source of an unbound table: every question goes to the wrapper.
class KWBTableView::DataSource : public QAbstractTableModel {
public:
    explicit DataSource(KWBTableView* owner)
        : QAbstractTableModel(owner)
        , fOwner(owner)
    {
    }

    void Reset()
    {
        // A reset makes the view ask for everything again. Qt also clears the selection on a reset
        // without signalling it, so the wrapper hears nothing of that.
        beginResetModel();
        endResetModel();
    }

    void Insert(int first, int last, const std::function<void()>& change)
    {
        // The change has to happen between the two calls: Qt expects the old row count before
        // beginInsertRows and the new one by endInsertRows.
        beginInsertRows(QModelIndex(), first, last);
        change();
        endInsertRows();
    }

    void Remove(int first, int last, const std::function<void()>& change)
    {
        beginRemoveRows(QModelIndex(), first, last);
        change();
        endRemoveRows();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        clTableView* table = fOwner->table();
        // The table is flat, so no row has children, and without a wrapper attached it is empty.
        if (parent.isValid() || !table)
            return 0;
        // Qt counts rows in int, so a larger u32 count is cut to INT_MAX instead of turning
        // negative.
        return static_cast<int>(std::min<u32>(table->GetRowCount(), INT_MAX));
    }

    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(fOwner->ColumnIdentifiers().size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        clTableView* table = fOwner->table();
        if (!table || !index.isValid() || (role != Qt::DisplayRole && role != Qt::DecorationRole))
            return QVariant();
        const QString identifier = fOwner->ColumnIdentifiers().value(index.column());
        const u32 row = static_cast<u32>(index.row());
        // Nothing is cached: each request for a text or an image builds and fills a new cell, so
        // the wrapper's CreateCell and FillCell run often during painting and should be quick.
        std::unique_ptr<clTableCell> cell = table->CreateCell(row, identifier);
        if (!cell)
            return QVariant();
        table->FillCell(row, identifier, *cell);
        if (role == Qt::DecorationRole)
            return cell->image.isNull() ? QVariant() : QVariant(cell->image);
        return cell->text;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        clTableView* table = fOwner->table();
        // Taking the flag away here keeps both mouse and keyboard from selecting a row the wrapper
        // rules out.
        if (index.isValid() && table && !table->CanSelectRow(static_cast<u32>(index.row())))
            flags &= ~Qt::ItemIsSelectable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        return fOwner->ColumnIdentifiers().value(section);
    }

    void sort(int column, Qt::SortOrder order) override
    {
        // The model does not reorder anything itself. It records the column as the sort key and
        // has the view ask again, and the wrapper must then deliver its rows in that order. A
        // column without an identifier is ignored.
        const QString key = fOwner->ColumnIdentifiers().value(column);
        if (!key.isEmpty())
            fOwner->SetSortDescriptors({ { key, order == Qt::AscendingOrder } });
    }

private:
    KWBTableView* fOwner;
};

KWBTableView::KWBTableView(QAbstractItemView* view)
    : QObject(view)
    , fView(view)
{
    // Each entry counts only up to its first colon, with surrounding spaces removed: "name:120,
    // size:80" gives "name" and "size".
    fColumns = platform::ResourceText(view, platform::ResourceProperty::Columns).split(QLatin1Char(','));
    for (QString& column : fColumns)
        column = column.section(QLatin1Char(':'), 0, 0).trimmed();
    fColumns.removeAll(QString());
    // One unnamed column remains when no names are given, so that the data source still has a
    // column to show its cells in.
    if (fColumns.isEmpty())
        fColumns.append(QString());
    // Item views receive their mouse events on the viewport, so the filter has to sit there and
    // not on the view.
    fViewport = view->viewport();
    fViewport->installEventFilter(this);
}

KWBTableView::~KWBTableView() = default;

int KWBTableView::ColumnOf(const QString& identifier) const
{
    // With an array model in place its own column list decides; fColumns serves the other cases.
    if (auto* model = qobject_cast<clArrayModel*>(fView ? fView->model() : nullptr))
        return model->ColumnIndex(identifier);
    return static_cast<int>(fColumns.indexOf(identifier));
}

bool KWBTableView::RemoveColumn(const QString& identifier)
{
    if (auto* model = qobject_cast<clArrayModel*>(fView ? fView->model() : nullptr))
        return model->RemoveColumn(identifier);
    const int column = static_cast<int>(fColumns.indexOf(identifier));
    if (column < 0)
        return false;
    // The column count comes from this list, so the model has to be reset for the view to notice
    // the change.
    fColumns.removeAt(column);
    Reload();
    return true;
}

void KWBTableView::UseDataSource()
{
    // A second call keeps the existing source, so it can be repeated without losing the selection.
    if (!fView || fSource)
        return;
    fSource = new DataSource(this);
    fView->setModel(fSource);
    // setModel gives the view a new selection model, so the connection must be made after it.
    WatchSelection();
}

void KWBTableView::Reload()
{
    // Without a data source only the viewport is repainted; no model is reset.
    if (fSource)
        fSource->Reset();
    else if (fView)
        fView->viewport()->update();
}

bool KWBTableView::InsertRows(int first, int last, const std::function<void()>& change)
{
    // On false the change has not been run, and the caller must run it itself. Both ends of the
    // range are included: inserting 2 to 4 adds three rows, and the old row 2 becomes row 5.
    if (!fSource || first < 0 || last < first)
        return false;
    // Qt moves the selection with the rows and says so while the rows are half changed; the
    // selected items stay the same, so nothing is reported.
    QItemSelectionModel* selection = fView ? fView->selectionModel() : nullptr;
    const QSignalBlocker blocker(selection);
    fSource->Insert(first, last, change);
    return true;
}

bool KWBTableView::RemoveRows(int first, int last, const std::function<void()>& change)
{
    if (!fSource || first < 0 || last < first || last >= fSource->rowCount(QModelIndex()))
        return false;
    // As for inserting, Qt's reports would come while the rows are half changed (and for
    // rows that merely move up). A selected row that goes is reported once they are gone.
    QItemSelectionModel* selection = fView ? fView->selectionModel() : nullptr;
    bool dropped = false;
    // This has to be found out before the removal, because afterwards the selection no longer
    // contains the removed rows.
    if (selection) {
        for (const QModelIndex& index : selection->selectedIndexes())
            dropped = dropped || (index.row() >= first && index.row() <= last);
    }
    {
        // The blocker ends with this scope, since the report below would otherwise be blocked as
        // well.
        const QSignalBlocker blocker(selection);
        fSource->Remove(first, last, change);
    }
    // The selections passed are empty because SelectionDidChange reads the current selection
    // itself. Removing rows 3 to 5 reports when row 4 was selected; a selected row 8 just moves to
    // 5 in silence.
    if (dropped)
        emit selection->selectionChanged(QItemSelection(), QItemSelection());
    return true;
}

const clSortDescriptors& KWBTableView::SortDescriptors() const
{
    if (auto* model = qobject_cast<clArrayModel*>(fView ? fView->model() : nullptr))
        return model->SortDescriptors();
    return fSort;
}

void KWBTableView::SetSortDescriptors(clSortDescriptors descriptors)
{
    if (auto* model = qobject_cast<clArrayModel*>(fView ? fView->model() : nullptr)) {
        model->SetSortDescriptors(std::move(descriptors));
        return;
    }
    // Setting the same sort again stops here and spares a reload, which would drop the selection.
    if (descriptors == fSort)
        return;
    fSort = std::move(descriptors);
    // A data source sorts its own rows by the key it reads; it only has to be asked again.
    if (table_)
        Reload();
}

void KWBTableView::WatchSelection()
{
    if (!fView || !fView->selectionModel())
        return;
    QItemSelectionModel* selection = fView->selectionModel();
    // Old connections go first, so that calling this twice on one selection model does not report
    // each change twice.
    disconnect(selection, nullptr, this, nullptr);
    connect(selection, &QItemSelectionModel::selectionChanged, this, &KWBTableView::SelectionDidChange);
}

int KWBTableView::SelectedRow() const
{
    if (!fView || !fView->selectionModel())
        return -1;
    // Qt lists selected cells, not rows, and in no promised order, so the lowest row is searched
    // for; -1 means nothing is selected.
    int lowest = -1;
    for (const QModelIndex& index : fView->selectionModel()->selectedIndexes()) {
        if (lowest < 0 || index.row() < lowest)
            lowest = index.row();
    }
    return lowest;
}

void KWBTableView::SelectionDidChange()
{
    if (!table_)
        return;
    // With several rows selected the wrapper is told only the lowest, even if another row was the
    // one just added.
    const int row = SelectedRow();
    if (row < 0)
        table_->OnSelectionCleared();
    else
        table_->OnRowSelected(static_cast<u32>(row));
}

bool KWBTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (!fViewport || watched != fViewport.data())
        return QObject::eventFilter(watched, event);
    // This helper is a child of the view: once the view is being destroyed it is no longer an
    // item view, and the viewport's last events (hiding, for one) must not reach it.
    if (!qobject_cast<QAbstractItemView*>(parent())) {
        fViewport->removeEventFilter(this);
        return false;
    }
    // A double click goes to the wrapper alone; with no row selected it does nothing.
    if (table_ && event->type() == QEvent::MouseButtonDblClick) {
        const int row = SelectedRow();
        if (row >= 0)
            table_->OnRowDoubleClicked(static_cast<u32>(row));
        // Returning true stops the event here, so the view's own double-click handling, such as
        // starting an edit, does not run.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

clTableView::~clTableView()
{
    // The helper belongs to the view and may outlive this wrapper; without this it would call into
    // a destroyed object.
    Detach();
}

bool clTableView::Accepts(QWidget* view) const
{
    // Qt's item-widget classes own their models and refuse another one.
    return qobject_cast<QAbstractItemView*>(view) && !qobject_cast<QListWidget*>(view)
        && !qobject_cast<QTableWidget*>(view) && !qobject_cast<QTreeWidget*>(view);
}

bool clTableView::Initialize(QWidget* view, KWBDialog* controller)
{
    if (!view || !clControl::Initialize(view))
        return false;
    // The previous helper is released only after the new view has been accepted.
    Detach();
    auto* itemView = qobject_cast<QAbstractItemView*>(view);
    // A view has at most one helper, so a second wrapper on the same view finds it and takes it
    // over. The search stops at direct children to avoid the helper of a nested view.
    KWBTableView* table = itemView->findChild<KWBTableView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!table)
        table = new KWBTableView(itemView);
    fTable = table;
    fController = controller;
    table->setTable(this);

    const QString arrayController = platform::ResourceText(view, platform::ResourceProperty::ArrayController);
    // The check for an existing array model keeps a repeated Initialize from replacing the model
    // and its rows.
    if (!arrayController.isEmpty() && !qobject_cast<clArrayModel*>(itemView->model())) {
        auto* model = new clArrayModel(itemView);
        model->setObjectName(arrayController);
        model->SetColumns(
            clArrayModel::ParseColumns(platform::ResourceText(view, platform::ResourceProperty::Columns)));
        itemView->setModel(model);
        // A bound table sorts when its header is clicked, as its controller's rows allow;
        // it starts without a sort, not sorted by its first column.
        if (auto* grid = qobject_cast<QTableView*>(itemView)) {
            // Enabling sorting sorts at once by the section the indicator marks, so the indicator
            // has to be cleared before that.
            grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
            grid->setSortingEnabled(true);
        }
        table->WatchSelection();
    }
    // This must follow the model setup, because setModel replaces the selection model that is to
    // be watched.
    if (fController)
        fController->WatchSelection(itemView);
    return true;
}

void clTableView::Detach()
{
    // Another wrapper may have taken over the helper in the meantime; its link must stay.
    if (fTable && fTable->table() == this)
        fTable->setTable(nullptr);
    fTable = nullptr;
}

void clTableView::Clear()
{
    // No rows are stored here, so clearing only makes the view ask again for what there is.
    Reload();
}

u32 clTableView::GetRowCount()
{
    return 0;
}

std::unique_ptr<clTableCell> clTableView::CreateCell(u32 row, const QString& columnIdentifier)
{
    (void)row;
    (void)columnIdentifier;
    return std::make_unique<clTableCell>();
}

bool clTableView::FillCell(u32 row, const QString& columnIdentifier, clTableCell& cell)
{
    (void)row;
    (void)columnIdentifier;
    (void)cell;
    return false;
}

bool clTableView::CanSelectRow(u32 row)
{
    (void)row;
    return true;
}

void clTableView::Reload()
{
    if (fTable)
        fTable->Reload();
}

void clTableView::InsertRows(u32 first, u32 last, const std::function<void()>& change)
{
    // The helper runs the change only when it accepts the range. Otherwise the lines below run it
    // and reload everything, so the change happens exactly once on either path, but the fallback
    // loses the selection.
    if (fTable && last <= INT_MAX
        && fTable->InsertRows(static_cast<int>(first), static_cast<int>(last), change))
        return;
    change();
    Reload();
}

void clTableView::RemoveRows(u32 first, u32 last, const std::function<void()>& change)
{
    // The helper also refuses a range that reaches past the last row; the change then still runs
    // once, followed by a full reload.
    if (fTable && last <= INT_MAX
        && fTable->RemoveRows(static_cast<int>(first), static_cast<int>(last), change))
        return;
    change();
    Reload();
}

void clTableView::SetDelegates()
{
    if (!fTable)
        return;
    // The data source comes first: it brings a new selection model, and the controller has to
    // watch that one.
    fTable->UseDataSource();
    if (fController)
        fController->WatchSelection(fTable->view());
}

QAbstractItemView* clTableView::GetItemView() const
{
    return fTable ? fTable->view() : nullptr;
}

clArrayModel* clTableView::GetArrayController() const
{
    QAbstractItemView* view = GetItemView();
    return view ? qobject_cast<clArrayModel*>(view->model()) : nullptr;
}

void clTableView::SetSortKey(const QString& key, bool ascending)
{
    if (!fTable || key.isEmpty())
        return;
    fTable->SetSortDescriptors({ { key, ascending } });
    // The header shows the sort when a column sorts by that key.
    if (QHeaderView* header = HeaderOf(GetItemView())) {
        i32 column = -1;
        if (clArrayModel* model = GetArrayController()) {
            // Bound columns are matched by their sort key. The loop runs to the end, so if several
            // columns share the key the last one gets the mark.
            for (std::size_t i = 0; i < model->Columns().size(); ++i) {
                if (model->Columns()[i].key == key)
                    column = static_cast<i32>(i);
            }
        } else {
            column = fTable->ColumnOf(key);
        }
        if (column >= 0) {
            // With sorting enabled, a changed indicator would make the view sort a second time, so
            // the header's signals are held back while it is set.
            const QSignalBlocker blocker(header);
            header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        }
    }
}

void clTableView::SetSortKey(const char* key, bool ascending)
{
    if (std::optional<QString> text = UiTextFromUtf8(key))
        SetSortKey(*text, ascending);
}

bool clTableView::GetSortKey(char* buffer, u32 size, bool* ascending) const
{
    bool direction = true;
    const QString key = GetSortKey(&direction);
    if (!UiCopyText(key, buffer, size))
        return false;
    // The caller's flag is written only when there is a sort key and the copy succeeded; otherwise
    // it keeps its old value.
    if (ascending && !key.isNull())
        *ascending = direction;
    return !key.isNull();
}

static QString GetSortKeyOf(const clSortDescriptors& descriptors, bool* ascending)
{
    // Only the first descriptor is reported, even when further ones break ties.
    if (descriptors.empty())
        return QString();
    if (ascending)
        *ascending = descriptors.front().ascending;
    return descriptors.front().key;
}

QString clTableView::GetSortKey(bool* ascending) const
{
    return fTable ? GetSortKeyOf(fTable->SortDescriptors(), ascending) : QString();
}

void clTableView::SetColumnWidth(const QString& identifier, i32 width)
{
    QHeaderView* header = HeaderOf(GetItemView());
    const i32 column = fTable ? fTable->ColumnOf(identifier) : -1;
    // The column is a logical index, which stays the same when columns are moved on screen.
    if (header && column >= 0 && width >= 0)
        header->resizeSection(column, width);
}

void clTableView::SetColumnWidth(const char* identifier, i32 width)
{
    if (std::optional<QString> text = UiTextFromUtf8(identifier))
        SetColumnWidth(*text, width);
}

i32 clTableView::GetColumnWidth(const QString& identifier) const
{
    QHeaderView* header = HeaderOf(GetItemView());
    const i32 column = fTable ? fTable->ColumnOf(identifier) : -1;
    return header && column >= 0 ? header->sectionSize(column) : -1;
}

i32 clTableView::GetColumnWidth(const char* identifier) const
{
    std::optional<QString> text = UiTextFromUtf8(identifier);
    return text ? GetColumnWidth(*text) : -1;
}

void clTableView::MoveColumn(const QString& identifier, i32 index)
{
    QHeaderView* header = HeaderOf(GetItemView());
    const i32 column = fTable ? fTable->ColumnOf(identifier) : -1;
    // moveSection works with positions on screen, so the logical index is translated first. After
    // C is moved to the front of A, B, C, column B still has logical index 1 but stands at
    // position 2.
    if (header && column >= 0 && index >= 0 && index < header->count())
        header->moveSection(header->visualIndex(column), index);
}

void clTableView::MoveColumn(const char* identifier, i32 index)
{
    if (std::optional<QString> text = UiTextFromUtf8(identifier))
        MoveColumn(*text, index);
}

i32 clTableView::GetColumnIndex(const QString& identifier) const
{
    const i32 column = fTable ? fTable->ColumnOf(identifier) : -1;
    if (column < 0)
        return -1;
    QHeaderView* header = HeaderOf(GetItemView());
    // The result is the position on screen, which can differ from the model's column once columns
    // have been moved; a view without a header gives the model's column.
    return header ? header->visualIndex(column) : column;
}

i32 clTableView::GetColumnIndex(const char* identifier) const
{
    std::optional<QString> text = UiTextFromUtf8(identifier);
    return text ? GetColumnIndex(*text) : -1;
}

bool clTableView::RemoveColumn(const QString& identifier)
{
    return fTable && fTable->RemoveColumn(identifier);
}

bool clTableView::RemoveColumn(const char* identifier)
{
    std::optional<QString> text = UiTextFromUtf8(identifier);
    return text && RemoveColumn(*text);
}

void clTableView::SetCellText(clTableCell* cell, const QString& text)
{
    // A null text leaves the cell as it was.
    if (cell && !text.isNull())
        cell->text = text;
}

void clTableView::SetCellText(clTableCell* cell, const char* text)
{
    if (std::optional<QString> value = UiTextFromUtf8(text))
        SetCellText(cell, *value);
}

void clTableView::SetCellImage(clTableCell* cell, const char* name)
{
    std::optional<QString> text = UiTextFromUtf8(name);
    // A name, never a path: what a cell shows comes from the images folder.
    if (!cell || !text || (!platform::IsValidResourceName(*text) && !IsPictureName(*text)))
        return;
    // A picture that does not load leaves the cell's present image in place.
    const QImage image = LoadPicture(*text);
    if (!image.isNull())
        cell->image = image;
}

void clTableView::SetCellDate(clTableCell* cell, double seconds)
{
    // Far beyond any calendar the program shows; also keeps the conversion defined.
    constexpr double kLimit = 1.0e13;
    // The range test is negated as a whole so that NaN, which fails both comparisons, is turned
    // away too. At the limit the milliseconds are about 1e16, well within qint64.
    if (!cell || !(seconds > -kLimit && seconds < kLimit))
        return;
    // The seconds count from the reference date; the offset shifts them to the Unix epoch before
    // they become milliseconds, so 1.5 seconds lies 1500 ms after the reference date.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>((seconds + static_cast<double>(kReferenceDateOffset)) * 1000.0));
    const QLocale locale;
    cell->text = locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(when.time(), ShortTimeFormat(locale));
}
