// clArrayModel: the array controller of a bound table, an item model over rows of shared
// dictionaries. Each column shows one key of the row, optionally through a named value
// transformer; the rows are arranged by the model's sort descriptors.
#pragma once

#include "library/ui/clTableRow.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

class clArrayModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString identifier;
        QString key;
        QString transformer;
    };

    explicit clArrayModel(QObject* parent = nullptr);

    // The "columns" property of a table: comma-separated "identifier[:key[:transformer]]",
    // the key defaulting to the identifier. Empty entries are skipped.
    static std::vector<Column> ParseColumns(const QString& spec);

    void SetColumns(std::vector<Column> columns);
    const std::vector<Column>& Columns() const { return fColumns; }
    // -1 when no column has the identifier.
    int ColumnIndex(const QString& identifier) const;
    // Takes the column out of the model; false when there is none.
    bool RemoveColumn(const QString& identifier);

    // The content replaces the rows and is arranged at once.
    void SetContent(clRows rows);
    void AddObject(clRow row);
    void RemoveAllObjects();
    // The rows in their arranged order.
    const clRows& ArrangedObjects() const { return fRows; }
    clRow RowAt(int row) const;

    void SetSortDescriptors(clSortDescriptors descriptors);
    const clSortDescriptors& SortDescriptors() const { return fSort; }
    // Sorts the rows again by the descriptors (stable: ties keep their order).
    void Rearrange();

    // The raw value of a cell (for tests and callers that read the bound values).
    QVariant Value(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A click on a column header: one descriptor on that column's key.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void sortDescriptorsChanged();

private:
    std::vector<Column> fColumns;
    clRows fRows;
    clSortDescriptors fSort;
};

// The text and picture a bound value shows through a column.
QVariant DisplayedValue(const QVariant& value, const QString& transformer);
QVariant DecorationOf(const QVariant& value);
// What a bound cell answers for a role: its text, its picture, or the raw value as the user role.
QVariant BoundCellData(const QVariant& value, const QString& transformer, int role);
// A bound column's header shows its identifier.
QVariant BoundHeaderData(
    const std::vector<clArrayModel::Column>& columns, int section, Qt::Orientation orientation, int role);
