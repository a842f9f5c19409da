// Rows of the bound tables and outlines: shared dictionaries of values, the cells that sort by
// an order of their own, sort descriptors and the comparison every bound model sorts with.
#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

// One row: a dictionary shared between the model and whoever filled it, so that one row can
// stand in several places of a tree (one game in several groups).
using clRow = std::shared_ptr<QVariantMap>;
using clRows = std::vector<clRow>;

clRow MakeRow(QVariantMap values = {});

// A cell value with an order of its own (an icon that sorts by table order, a rank that sorts
// ranked cells first). Stored in a row as a QVariant holding a clOrderedCellRef.
class clOrderedCell {
public:
    virtual ~clOrderedCell() = default;
    // Negative, zero or positive as this cell sorts before, with or after the other.
    virtual int Compare(const clOrderedCell& other) const = 0;
    // What the cell shows as text; empty for a picture-only cell.
    virtual QString Text() const { return {}; }
    virtual QImage Image() const { return {}; }
};
using clOrderedCellRef = std::shared_ptr<const clOrderedCell>;

Q_DECLARE_METATYPE(clRow)
Q_DECLARE_METATYPE(clOrderedCellRef)

QVariant OrderedCellValue(clOrderedCellRef cell);
// The ordered cell a value holds, or nullptr.
const clOrderedCell* OrderedCellOf(const QVariant& value);

struct clSortDescriptor {
    QString key;
    bool ascending = true;

    bool operator==(const clSortDescriptor&) const = default;
};
using clSortDescriptors = std::vector<clSortDescriptor>;

// Orders two values of one key: missing (invalid or null) values first, then numbers by value,
// ordered cells by their own order, dates by time, and everything else as text, compared
// case-insensitively by the locale with a plain comparison breaking ties. Values of different
// kinds order by kind so that the order is total.
int CompareValues(const QVariant& a, const QVariant& b);

// Compares two rows by the descriptors in turn; 0 when every key ties.
int CompareRows(const QVariantMap& a, const QVariantMap& b, const clSortDescriptors& descriptors);
