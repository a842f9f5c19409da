#include "library/ui/clValueTransformer.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "library/core/clTypes.h"

#include <algorithm>

#include <cmath>
#include <limits>

bool IsKnownValueTransformer(const QString& name)
{
    return name == QLatin1String(kDecimalTransformerName) || name == QLatin1String(kShortDateTransformerName);
}

std::optional<QString> TransformValue(const QString& name, const QVariant& value)
{
    if (name == QLatin1String(kDecimalTransformerName))
        return DecimalText(value);
    if (name == QLatin1String(kShortDateTransformerName))
        return ShortDateText(value);
    return std::nullopt;
}

QString ShortTimeFormat(const QLocale& locale)
{
    // Some locales' short form still carries seconds; the short time style has none.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss"));
    return format;
}

QString MediumDateFormat(const QLocale& locale)
{
    // The locale's long form in its own order, without the weekday and with the month's short
    // name: "MMM d, yyyy" in English, "d. MMM yyyy" in German, "yyyy年M月d日" in Japanese.
    static const QRegularExpression weekday(QStringLiteral("^d{3,4}[\\s,\u060C]*|[\\s,\u060C]*d{3,4}$"));
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    if (!format.contains(QLatin1Char('M')) || !format.contains(QLatin1Char('y')))
        return locale.dateFormat(QLocale::ShortFormat);
    return format.trimmed();
}

QString DecimalText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // "%d" of the integer value: a fraction is dropped toward zero, never rounded, and the
    // result is a 32-bit integer as the format reads it.
    i64 whole = 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (std::isnan(number))
            return QStringLiteral("0");
        whole = static_cast<i64>(std::clamp(std::trunc(number), -9.0e18, 9.0e18));
    } else {
        whole = value.toLongLong();
    }
    return QString::number(static_cast<i32>(static_cast<u32>(static_cast<u64>(whole))));
}

QString ShortDateText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QDateTime when
        = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
    if (!when.isValid())
        return QString();
    // One shared formatter, made on first use.
    static const QLocale locale;
    static const QString format = MediumDateFormat(locale) + QLatin1Char(' ') + ShortTimeFormat(locale);
    // Times are kept in UTC; the player reads them on the wall clock.
    return locale.toString(when.toLocalTime(), format);
}
