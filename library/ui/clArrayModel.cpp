/*
 * Holds the rows and columns of a table and answers a Qt view's questions about them. fRows is
 * kept in arranged order, so a view's row number indexes it directly, and each change is announced
 * to the views around the edit. New content and new sort descriptors both pass through Rearrange,
 * which sorts the rows and moves the views' persistent indexes along with them. Reading runs the
 * other way: data fetches the raw value by the column's key, and the free functions at the end
 * turn it into text or a picture for the role asked.
 */
#include "library/ui/clArrayModel.h"

#include "library/ui/clPicture.h"
#include "library/ui/clValueTransformer.h"

#include <QIcon>
#include <QPixmap>

#include <algorithm>

clArrayModel::clArrayModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// For example, "name, size:bytes:Short" gives a column name with key name and no transformer, and
// a column size with key bytes and transformer Short. An entry such as ":bytes" has no identifier
// and is skipped.
std::vector<clArrayModel::Column> clArrayModel::ParseColumns(const QString& spec)
{
    std::vector<Column> columns;
    for (const QString& entry : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        Column column;
        column.identifier = parts.value(0).trimmed();
        if (column.identifier.isEmpty())
            continue;
        // value() returns an empty string past the end of the list, so missing parts need no
        // length check.
        column.key = parts.value(1).trimmed();
        if (column.key.isEmpty())
            column.key = column.identifier;
        column.transformer = parts.value(2).trimmed();
        columns.push_back(column);
    }
    return columns;
}

void clArrayModel::SetColumns(std::vector<Column> columns)
{
    // A reset makes views drop their selection and read everything again, as the old column
    // numbers no longer mean anything.
    beginResetModel();
    fColumns = std::move(columns);
    endResetModel();
}

// With duplicate identifiers the first column is found, so RemoveColumn takes out one at a time.
int clArrayModel::ColumnIndex(const QString& identifier) const
{
    for (std::size_t i = 0; i < fColumns.size(); ++i) {
        if (fColumns[i].identifier == identifier)
            return static_cast<int>(i);
    }
    return -1;
}

bool clArrayModel::RemoveColumn(const QString& identifier)
{
    const int column = ColumnIndex(identifier);
    if (column < 0)
        return false;
    // Views have to hear the column's number before it goes. Unlike a reset, this keeps selections
    // in the remaining columns.
    beginRemoveColumns(QModelIndex(), column, column);
    fColumns.erase(fColumns.begin() + column);
    endRemoveColumns();
    return true;
}

void clArrayModel::SetContent(clRows rows)
{
    beginResetModel();
    fRows.clear();
    // Empty rows are dropped, because the comparison in Rearrange dereferences each row.
    for (clRow& row : rows) {
        if (row)
            fRows.push_back(std::move(row));
    }
    endResetModel();
    // Sorting waits until the reset has ended, since its layout signals must not fall inside the
    // reset.
    Rearrange();
}

void clArrayModel::AddObject(clRow row)
{
    if (!row)
        return;
    // The row is announced where it really goes, at the end: with three rows present, at index 3.
    // Rearrange then moves it to its sorted place. Each call sorts again, so SetContent suits many
    // rows better.
    const int at = static_cast<int>(fRows.size());
    beginInsertRows(QModelIndex(), at, at);
    fRows.push_back(std::move(row));
    endInsertRows();
    Rearrange();
}

// Columns and sort descriptors stay, so rows added later are arranged as before.
void clArrayModel::RemoveAllObjects()
{
    beginResetModel();
    fRows.clear();
    endResetModel();
}

clRow clArrayModel::RowAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(fRows.size()))
        return nullptr;
    return fRows[static_cast<std::size_t>(row)];
}

void clArrayModel::SetSortDescriptors(clSortDescriptors descriptors)
{
    // Equal descriptors neither sort nor signal. After a value inside a row has changed, call
    // Rearrange directly.
    if (descriptors == fSort)
        return;
    fSort = std::move(descriptors);
    // Sorted before the signal, so listeners already see the new order.
    Rearrange();
    emit sortDescriptorsChanged();
}

void clArrayModel::Rearrange()
{
    // Without descriptors the rows stay as they are. Clearing the descriptors does not bring back
    // the order of insertion, which is not kept.
    if (fSort.empty() || fRows.size() < 2)
        return;
    emit layoutAboutToBeChanged();
    // Taken after layoutAboutToBeChanged, because listeners may create persistent indexes in
    // answer to it, and before the sort, while row numbers still match.
    const QModelIndexList before = persistentIndexList();
    // Remembers the rows themselves, as their numbers change. With B, A and the index on row 0,
    // the sort gives A, B and the index must move to row 1.
    std::vector<clRow> rowsBefore;
    for (const QModelIndex& index : before)
        rowsBefore.push_back(RowAt(index.row()));
    std::stable_sort(fRows.begin(), fRows.end(),
        [this](const clRow& a, const clRow& b) { return CompareRows(*a, *b, fSort) < 0; });
    // Selections follow their rows. A row shown twice keeps the first place it has.
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        // A linear search for each persistent index, so a large selection in a long table makes
        // sorting slower.
        const auto found = std::find(fRows.begin(), fRows.end(), rowsBefore[static_cast<std::size_t>(i)]);
        after.push_back(found == fRows.end()
                ? QModelIndex()
                : index(static_cast<int>(found - fRows.begin()), before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

QVariant clArrayModel::Value(int row, int column) const
{
    // An out-of-range row or column gives an invalid QVariant instead of an error.
    const clRow found = RowAt(row);
    if (!found || column < 0 || column >= static_cast<int>(fColumns.size()))
        return QVariant();
    return found->value(fColumns[static_cast<std::size_t>(column)].key);
}

int clArrayModel::rowCount(const QModelIndex& parent) const
{
    // A table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(fRows.size());
}

int clArrayModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fColumns.size());
}

QVariant clArrayModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    return BoundCellData(Value(index.row(), index.column()),
        fColumns[static_cast<std::size_t>(index.column())].transformer, role);
}

QVariant clArrayModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return BoundHeaderData(fColumns, section, orientation, role);
}

void clArrayModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= static_cast<int>(fColumns.size()))
        return;
    // Replaces earlier descriptors, yet because the sort is stable, ties keep the previous order:
    // clicking name and then size leaves equal sizes sorted by name.
    SetSortDescriptors({ { fColumns[static_cast<std::size_t>(column)].key, order == Qt::AscendingOrder } });
}

// Other roles get an invalid value, which leaves fonts, colours and alignment to the view.
QVariant BoundCellData(const QVariant& value, const QString& transformer, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        return DisplayedValue(value, transformer);
    case Qt::DecorationRole:
        return DecorationOf(value);
    case Qt::UserRole:
        return value;
    default:
        return QVariant();
    }
}

QVariant BoundHeaderData(
    const std::vector<clArrayModel::Column>& columns, int section, Qt::Orientation orientation, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= static_cast<int>(columns.size()))
        return QVariant();
    return columns[static_cast<std::size_t>(section)].identifier;
}

QVariant DisplayedValue(const QVariant& value, const QString& transformer)
{
    // The transformer has the first say, even over pictures and ordered cells. When it yields no
    // text, the value is shown as if the column had none.
    if (!transformer.isEmpty()) {
        if (std::optional<QString> text = TransformValue(transformer, value))
            return *text;
    }
    if (const clOrderedCell* cell = OrderedCellOf(value))
        return cell->Text();
    // Pictures give no text here because DecorationOf shows them; otherwise a picture's name would
    // appear beside it.
    if (value.typeId() == QMetaType::QImage || value.typeId() == QMetaType::QPixmap
        || value.typeId() == QMetaType::QIcon || IsPictureName(value))
        return QVariant();
    return value;
}

// The counterpart of DisplayedValue, but without the transformer: the picture comes from the raw
// value. A picture that is null gives no decoration.
QVariant DecorationOf(const QVariant& value)
{
    if (const clOrderedCell* cell = OrderedCellOf(value)) {
        const QImage image = cell->Image();
        return image.isNull() ? QVariant() : QVariant(image);
    }
    if (value.typeId() == QMetaType::QImage || value.typeId() == QMetaType::QPixmap
        || value.typeId() == QMetaType::QIcon)
        return value;
    if (IsPictureName(value)) {
        // Runs each time a view asks for the decoration of such a cell.
        const QImage image = LoadPicture(value.toString());
        return image.isNull() ? QVariant() : QVariant(image);
    }
    return QVariant();
}
