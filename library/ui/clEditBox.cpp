/*
 * Reads and writes a QLineEdit as text or as an integer, and restricts what can be typed into it.
 * The setters all end in SetText with a QString, which blocks the field's signals while it writes.
 * The integer getters parse whatever text is there, so they succeed whenever a field is bound. A
 * line edit holds one validator, so of SetMaxLength and SetNumberFormatter the later call supplies
 * it.
 */
#include "library/ui/clEditBox.h"

#include "library/ui/clUiText.h"

#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <limits>

namespace {

// Like the platform's intValue: leading spaces, an optional sign and the digits that follow;
// anything after them is ignored and values past the ends of the type stop there.
i64 LeadingInteger(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    i64 value = 0;
    // The limit is 4294967296, just past u32. Capping after each digit keeps value * 10 far inside
    // i64 however long the text is, and a capped value stays capped. "  -12abc" gives -12, and a
    // text without digits gives 0.
    constexpr i64 limit = i64(std::numeric_limits<u32>::max()) + 1;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = std::min(limit, value * 10 + (text[at].unicode() - u'0'));
    return negative ? -value : value;
}

// Refuses an edit that would make the text longer than the limit in UTF-8 bytes; the field's
// own limit in characters has already cut a paste to size for plain text.
class Utf8LengthValidator : public QValidator {
public:
    Utf8LengthValidator(i32 bytes, QObject* parent)
        : QValidator(parent)
        , fBytes(bytes)
    {
    }
    State validate(QString& input, int&) const override
    {
        // Counts bytes, not characters: with a limit of 4, "éé" fits exactly and "ééa", at 5
        // bytes, is refused.
        return input.toUtf8().size() <= fBytes ? Acceptable : Invalid;
    }

private:
    i32 fBytes;
};

} // namespace

clEditBox::clEditBox(QWidget* field)
{
    if (!Initialize(field))
        Throw("clEditBox::Initialize");
}

bool clEditBox::Accepts(QWidget* view) const
{
    return qobject_cast<QLineEdit*>(view) != nullptr;
}

void clEditBox::SetMaxLength(i32 length)
{
    fMaxLength = length;
    QLineEdit* field = GetField();
    if (!field || length <= 0)
        return;
    // A UTF-16 unit takes at least one byte in UTF-8, so this limit never refuses a text that the
    // byte limit would allow.
    field->setMaxLength(length);
    field->setValidator(new Utf8LengthValidator(length, field));
}

void clEditBox::Clear()
{
    SetText(QStringLiteral(""));
}

void clEditBox::SetText(const char* text)
{
    if (const std::optional<QString> value = UiTextFromUtf8(text))
        SetText(*value);
}

void clEditBox::SetText(const QString& text)
{
    QLineEdit* field = GetField();
    // Null means no text and leaves the field unchanged; an empty text that is not null empties
    // it.
    if (!field || text.isNull())
        return;
    const QSignalBlocker blocker(field);
    field->setText(text);
}

void clEditBox::SetInt(i32 value)
{
    SetText(QString::number(value));
}

void clEditBox::SetInt(u32 value)
{
    SetText(QString::number(value));
}

bool clEditBox::GetText(char* buffer, u32 length) const
{
    const QLineEdit* field = GetField();
    return field && UiCopyText(field->text(), buffer, length);
}

QString clEditBox::GetText() const
{
    const QLineEdit* field = GetField();
    return field ? field->text() : QString();
}

bool clEditBox::GetInt(i32& value) const
{
    const QLineEdit* field = GetField();
    if (!field)
        return false;
    const i64 read = LeadingInteger(field->text());
    // Clamped before narrowing, so "3000000000" reads as 2147483647 instead of wrapping to a
    // negative number.
    value = static_cast<i32>(
        std::clamp<i64>(read, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
    return true;
}

bool clEditBox::GetInt(u32& value) const
{
    i32 read = 0;
    if (!GetInt(read))
        return false;
    // The value passes through the signed read, so "-1" arrives as 4294967295.
    value = static_cast<u32>(read);
    return true;
}

void clEditBox::SetNumberFormatter()
{
    QLineEdit* field = GetField();
    if (!field)
        return;
    // Digits are optional throughout, so half-typed texts such as "-" or "3." are accepted on the
    // way to a number, while "1e5" is refused.
    static const QRegularExpression number(QStringLiteral(R"([-+]?[0-9]*([.][0-9]*)?)"));
    field->setValidator(new QRegularExpressionValidator(number, field));
}
