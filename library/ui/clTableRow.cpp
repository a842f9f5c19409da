/*
 * Compares table rows key by key for sorting. CompareRows takes the descriptors in order and stops
 * at the first key that differs; CompareValues first sorts each value into a kind and calls a
 * kind's own comparison only when both sides share it. Results are reduced to -1, 0 or 1.
 */
#include "library/ui/clTableRow.h"

#include <QDateTime>

namespace {

// Kinds in the order in which mixed values sort.
enum class Kind { Missing, Number, Ordered, Date, Text };

Kind KindOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return Kind::Missing;
    // This comes before the type switch, whose default would treat the cell as text.
    if (OrderedCellOf(value))
        return Kind::Ordered;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return Kind::Number;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return Kind::Date;
    default:
        return Kind::Text;
    }
}

template <class T> int Sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareNumbers(const QVariant& a, const QVariant& b)
{
    // Whole numbers compare exactly; a double on either side compares as double.
    const auto isWhole
        = [](const QVariant& v) { return v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float; };
    // As doubles, 9007199254740993 and 9007199254740992 would tie; as whole numbers they stay
    // apart.
    if (isWhole(a) && isWhole(b)) {
        if (a.typeId() == QMetaType::ULongLong || b.typeId() == QMetaType::ULongLong)
            return Sign(a.toULongLong(), b.toULongLong());
        return Sign(a.toLongLong(), b.toLongLong());
    }
    return Sign(a.toDouble(), b.toDouble());
}

int CompareTexts(const QString& a, const QString& b)
{
    // "apple" and "Apple" tie once folded, and the plain comparison then puts "Apple" first.
    if (const int order = QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()))
        return order < 0 ? -1 : 1;
    return Sign(QString::compare(a, b), 0);
}

QDateTime DateOf(const QVariant& value)
{
    // A plain date counts as the start of its day, so it can be compared with a date and time.
    return value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
}

} // namespace

clRow MakeRow(QVariantMap values)
{
    return std::make_shared<QVariantMap>(std::move(values));
}

QVariant OrderedCellValue(clOrderedCellRef cell)
{
    // An empty reference becomes an invalid variant, which sorts as missing.
    return cell ? QVariant::fromValue(std::move(cell)) : QVariant();
}

const clOrderedCell* OrderedCellOf(const QVariant& value)
{
    if (value.typeId() != qMetaTypeId<clOrderedCellRef>())
        return nullptr;
    // The pointer is borrowed: the variant keeps its own reference, so the pointer is good only
    // while the variant holds the cell.
    return value.value<clOrderedCellRef>().get();
}

int CompareValues(const QVariant& a, const QVariant& b)
{
    const Kind ka = KindOf(a);
    const Kind kb = KindOf(b);
    // The number 5 comes before the text "3", because Number stands before Text in the enum.
    if (ka != kb)
        return Sign(static_cast<int>(ka), static_cast<int>(kb));
    switch (ka) {
    case Kind::Missing:
        return 0;
    case Kind::Number:
        return CompareNumbers(a, b);
    case Kind::Ordered: {
        // Both pointers are non-null here, since KindOf answers Ordered only for a cell that
        // exists. Sign cuts the result to -1, 0 or 1, so CompareRows can negate it without
        // overflow.
        const int order = OrderedCellOf(a)->Compare(*OrderedCellOf(b));
        return Sign(order, 0);
    }
    case Kind::Date:
        return Sign(DateOf(a), DateOf(b));
    case Kind::Text:
        return CompareTexts(a.toString(), b.toString());
    }
    return 0;
}

int CompareRows(const QVariantMap& a, const QVariantMap& b, const clSortDescriptors& descriptors)
{
    for (const clSortDescriptor& descriptor : descriptors) {
        // A key the row lacks yields an invalid variant, so such rows come first when ascending
        // and last when descending.
        const int order = CompareValues(a.value(descriptor.key), b.value(descriptor.key));
        if (order != 0)
            return descriptor.ascending ? order : -order;
    }
    return 0;
}
