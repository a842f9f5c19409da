/*
 * Vets text on its way into the wrappers and, on its way out, cuts it to fit a byte buffer.
 */
#include "library/ui/clUiText.h"

#include "platform/Utf8.h"

#include <cstring>

std::optional<QString> UiTextFromUtf8(const char* text)
{
    if (!text)
        return std::nullopt;
    const std::size_t length = std::strlen(text);
    if (!platform::IsValidUtf8(text, length))
        return std::nullopt;
    return QString::fromUtf8(text, static_cast<qsizetype>(length));
}

std::optional<QString> UiText(const QString& text)
{
    if (text.isNull())
        return std::nullopt;
    return text;
}

bool UiCopyText(const QString& text, char* buffer, u32 length)
{
    if (!buffer || length == 0)
        return false;
    const QByteArray bytes = text.toUtf8();
    // One byte is held back for the NUL: with length 4, "abé" takes 4 bytes, the limit of 3 falls
    // inside the é, and only "ab" is copied.
    const std::size_t count
        = platform::Utf8PrefixLength(bytes.constData(), static_cast<std::size_t>(bytes.size()), length - 1);
    std::memcpy(buffer, bytes.constData(), count);
    buffer[count] = '\0';
    return true;
}
