// The value transformers the window resources' bindings name: a column bound through one shows
// the transformer's text instead of the value itself. One way only, as the bindings use them.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Names the bindings use.
inline constexpr char kDecimalTransformerName[] = "NSDecimalTransformer";
inline constexpr char kShortDateTransformerName[] = "NSShortDateTransformer";

bool IsKnownValueTransformer(const QString& name);

// The transformed text, or none for a name no transformer has. A missing value gives the
// empty text.
std::optional<QString> TransformValue(const QString& name, const QVariant& value);

// The decimal transformer: the integer part of a number ("%d"), 12.7 giving "12".
QString DecimalText(const QVariant& value);
class QLocale;
// The locale's short time form, hours and minutes.
QString ShortTimeFormat(const QLocale& locale);
// The locale's medium date form: the day, the month's short name and the year in the locale's
// own order.
QString MediumDateFormat(const QLocale& locale);
// The date transformer: medium date style with the short time style.
QString ShortDateText(const QVariant& value);
