/*
 * Holds an optional platform string and copies such strings into fixed char buffers. Both
 * constructors go through Initialize and turn its false into an exception, while direct callers
 * get the result itself. GetText and QStringToBuffer share one copy routine and differ in what
 * they do when there is no string.
 */
#include "library/core/clCoreString.h"

#include "platform/Utf8.h"

#include <QByteArray>

#include <cstring>

namespace {

// The length must be at least 1, or length - 1 would wrap; both callers check this first.
void CopyUtf8(const QString& string, char* buffer, std::size_t length)
{
    const QByteArray bytes = string.toUtf8();
    // With a length of 3, "aé" needs three bytes but only two may be used, so just "a" is copied.
    const std::size_t count
        = platform::Utf8PrefixLength(bytes.constData(), std::size_t(bytes.size()), length - 1);
    std::memcpy(buffer, bytes.constData(), count);
    buffer[count] = '\0';
}

} // namespace

clCoreString::clCoreString(const QString& string)
{
    if (!Initialize(string))
        throw "clCoreString::Initialize";
}

clCoreString::clCoreString(const char* utf8)
{
    if (!Initialize(utf8))
        throw "clCoreString::Initialize";
}

bool clCoreString::Initialize(const QString& string)
{
    if (string.isNull())
        return false;
    fString = string;
    return true;
}

bool clCoreString::Initialize(const char* utf8)
{
    if (utf8 == nullptr)
        return false;
    fString.reset();
    const std::size_t length = std::strlen(utf8);
    if (!platform::IsValidUtf8(utf8, length))
        return false;
    // A non-null empty string: "" is a string, unlike none.
    fString = length == 0 ? QString(QLatin1String("")) : QString::fromUtf8(utf8, qsizetype(length));
    return true;
}

void clCoreString::GetText(char* buffer, std::size_t length) const
{
    if (buffer == nullptr || length == 0)
        return;
    // Done before looking for a string, so an object without one yields empty text.
    buffer[0] = '\0';
    if (fString)
        CopyUtf8(*fString, buffer, length);
}

void QStringToBuffer(const QString& string, char* buffer, std::size_t length)
{
    if (string.isNull() || buffer == nullptr || length == 0)
        return;
    CopyUtf8(string, buffer, length);
}
