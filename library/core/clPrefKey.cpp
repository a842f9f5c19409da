/*
 * Reads and writes typed values in a preferences domain, either at its top or inside nested maps
 * reached by backslash-separated paths. Opening a path copies each map on the way into fLevels;
 * Lookup and Store then work on the last copy, or on the domain itself while no level is open.
 * fNames holds the keys leading from one level to the next, so it is one shorter than an open
 * fLevels. Changes to the copies reach the domain only through Close, and only when CreateKey
 * opened the top level, since that sets fTopName.
 */
#include "library/core/clPrefKey.h"

#include "platform/Preferences.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kPathLimit = 1023;

bool IsContinuationByte(char c)
{
    return (u8(c) & 0xC0) == 0x80;
}

// A stored text always reaches the buffer: Qt reads an empty text back from the file as a null
// QString, which QStringToBuffer takes for no text at all and would leave the caller's default in
// place of the empty value.
void CopyStoredText(const QString& text, char* buffer, std::size_t length)
{
    // Needs room for at least one byte; both callers turn away length 0 first.
    buffer[0] = '\0';
    QStringToBuffer(text, buffer, length);
}

} // namespace

clPrefKey::clPrefKey()
    : fDomain(platform::PreferencesDomain::Application())
{
}

clPrefKey::clPrefKey(platform::PreferencesDomain& domain)
    : fDomain(domain)
{
}

// Does not call Close: changes still held in fLevels are not written.
clPrefKey::~clPrefKey() = default;

std::optional<QString> clPrefKey::NameOf(const char* name)
{
    // No name gives no key, and the UTF-8 forms then leave the caller's value and the store as
    // they were.
    if (name == nullptr)
        return std::nullopt;
    return *clCoreString(name).Get();
}

std::vector<QString> clPrefKey::ComponentsOf(const char* path)
{
    // Looks at no more than 1024 bytes; a result of 1024 means the path is over the limit.
    std::size_t length = strnlen(path, kPathLimit + 1);
    if (length > kPathLimit) {
        // The bounded copy must not end inside a character.
        length = kPathLimit;
        // path[length] is the first byte dropped. With a two-byte character at 1022 and 1023,
        // path[1023] is a continuation byte, so length falls to 1022 and the whole character goes.
        while (length > 0 && IsContinuationByte(path[length]))
            --length;
    }
    std::vector<std::string> parts;
    if (length > 0) {
        const std::string text(path, length);
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find('\\', start);
            if (end == std::string::npos) {
                // A separator at the end adds no component, while two in a row give an empty one
                // between them.
                if (start < text.size())
                    parts.push_back(text.substr(start));
                break;
            }
            parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    // Every component is checked before any of them is used.
    std::vector<QString> names;
    names.reserve(parts.size());
    for (const std::string& part : parts)
        names.push_back(*clCoreString(part.c_str()).Get());
    return names;
}

bool clPrefKey::OpenKey(const char* path)
{
    // No path means the level already reached, which counts as success; an empty path has no
    // components and ends the same way.
    if (path == nullptr)
        return true;
    const std::vector<QString> names = ComponentsOf(path);
    for (const QString& name : names) {
        // The first component comes from the domain, later ones from the level before. A second
        // call therefore continues below the levels already open.
        const QCborValue value = fLevels.empty() ? fDomain.CopyValue(name) : fLevels.back().value(name);
        if (!value.isMap()) {
            // A missing or non-map component closes everything, including levels opened by earlier
            // calls, and drops their unwritten changes.
            Release();
            return false;
        }
        if (!fLevels.empty())
            fNames.push_back(name);
        fLevels.push_back(value.toMap());
    }
    return true;
}

bool clPrefKey::OpenKey(const QString& path)
{
    // Unlike the const char* form, where a null path succeeds.
    if (path.isNull())
        return false;
    return OpenKey(path.toUtf8().constData());
}

bool clPrefKey::CreateKey(const char* path)
{
    if (path == nullptr)
        return true;
    const std::vector<QString> names = ComponentsOf(path);
    for (const QString& name : names) {
        const bool top = fLevels.empty();
        const QCborValue value = top ? fDomain.CopyValue(name) : fLevels.back().value(name);
        // Undefined means the key is missing and may be made; a value of another type is not
        // overwritten by a map.
        if (!value.isUndefined() && !value.isMap()) {
            Release();
            return false;
        }
        if (top)
            fTopName = std::make_unique<clCoreString>(name);
        else
            fNames.push_back(name);
        // A new level exists only in this copy until Close inserts it into its parent.
        fLevels.push_back(value.isMap() ? value.toMap() : QCborMap());
    }
    return true;
}

bool clPrefKey::CreateKey(const QString& path)
{
    if (path.isNull())
        return false;
    return CreateKey(path.toUtf8().constData());
}

void clPrefKey::Close()
{
    // Deepest first, so each parent takes in a child that is already up to date: with three
    // levels, level 2 goes into level 1 under fNames[1], then level 1 into level 0 under
    // fNames[0].
    if (fTopName && !fLevels.empty()) {
        // Each level is a copy: fold the changes back up into the top-level dictionary.
        for (std::size_t i = fLevels.size() - 1; i > 0; --i)
            fLevels[i - 1].insert(fNames[i - 1], fLevels[i]);
        fDomain.SetValue(*fTopName->Get(), fLevels.front());
    }
    // Also runs with no level open, when Store has changed the domain directly.
    fDomain.Synchronize();
    Release();
}

// Forgets the open levels without writing them; Close calls it after the write, the opening
// methods on failure.
void clPrefKey::Release()
{
    fTopName.reset();
    fLevels.clear();
    fNames.clear();
    fSubkeys.clear();
    fSubkeysListed = false;
}

QCborValue clPrefKey::Lookup(const QString& name)
{
    return fLevels.empty() ? fDomain.CopyValue(name) : fLevels.back().value(name);
}

void clPrefKey::Store(const QString& name, const QCborValue& value)
{
    if (fLevels.empty())
        fDomain.SetValue(name, value);
    else
        fLevels.back().insert(name, value);
}

void clPrefKey::GetBool(const QString& name, bool& value)
{
    if (name.isNull())
        return;
    const QCborValue stored = Lookup(name);
    if (stored.isBool())
        value = stored.isTrue();
}

void clPrefKey::GetInt(const QString& name, i32& value)
{
    if (name.isNull())
        return;
    const QCborValue stored = Lookup(name);
    // Another type leaves the caller's default in place; a wider integer keeps its low 32 bits.
    if (stored.isInteger())
        value = i32(stored.toInteger());
}

void clPrefKey::GetUInt(const QString& name, u32& value)
{
    // Passes through i32 with the same bits: SetUInt stores 4294967295 as -1, and the cast back
    // restores it.
    i32 signedValue = i32(value);
    GetInt(name, signedValue);
    value = u32(signedValue);
}

void clPrefKey::GetLong(const QString& name, i64& value)
{
    i32 low = i32(u32(u64(value) & 0xFFFFFFFFu));
    GetInt(name, low);
    value = low;
}

void clPrefKey::GetString(const QString& name, char* buffer, std::size_t length)
{
    if (name.isNull() || buffer == nullptr || length == 0)
        return;
    const QCborValue stored = Lookup(name);
    if (stored.isString())
        CopyStoredText(stored.toString(), buffer, length);
}

void clPrefKey::GetData(const QString& name, void* buffer, std::size_t length)
{
    if (name.isNull() || buffer == nullptr)
        return;
    const QCborValue stored = Lookup(name);
    if (!stored.isByteArray())
        return;
    const QByteArray bytes = stored.toByteArray();
    // A shorter stored array leaves the rest of the buffer untouched; a longer one is cut to
    // length.
    std::memcpy(buffer, bytes.constData(), std::min(length, std::size_t(bytes.size())));
}

void clPrefKey::SetBool(const QString& name, bool value)
{
    if (!name.isNull())
        Store(name, QCborValue(value));
}

void clPrefKey::SetInt(const QString& name, i32 value)
{
    if (!name.isNull())
        Store(name, QCborValue(qint64(value)));
}

void clPrefKey::SetLong(const QString& name, i64 value)
{
    // Only the low 32 bits are stored, as GetLong reads them: values in the i32 range come back
    // unchanged, 5000000000 as 705032704.
    SetInt(name, i32(u32(u64(value) & 0xFFFFFFFFu)));
}

void clPrefKey::SetUInt(const QString& name, u32 value)
{
    SetInt(name, i32(value));
}

void clPrefKey::SetString(const QString& name, const char* utf8)
{
    if (name.isNull() || utf8 == nullptr)
        return;
    Store(name, QCborValue(*clCoreString(utf8).Get()));
}

void clPrefKey::SetData(const QString& name, const void* bytes, std::size_t length)
{
    // Empty data is not stored, so an earlier value under the name stays.
    if (name.isNull() || bytes == nullptr || length == 0)
        return;
    Store(name, QCborValue(QByteArray(static_cast<const char*>(bytes), qsizetype(length))));
}

void clPrefKey::DeleteValue(const QString& name)
{
    if (name.isNull())
        return;
    if (fLevels.empty())
        fDomain.RemoveValue(name);
    else
        fLevels.back().remove(name);
}

bool clPrefKey::GetSubKey(u32 index, char* buffer, std::size_t length)
{
    if (buffer == nullptr || length == 0 || fLevels.empty())
        return false;
    // The list is built on the first call and kept until Release, so indexes hold steady while a
    // caller counts up to the first false. Plain values are left out: one number and two maps give
    // indexes 0 and 1.
    if (!fSubkeysListed) {
        const QCborMap& current = fLevels.back();
        for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
            if (it.value().isMap())
                fSubkeys.push_back(it.key().toString());
        }
        fSubkeysListed = true;
    }
    if (index >= fSubkeys.size())
        return false;
    CopyStoredText(fSubkeys[index], buffer, length);
    return true;
}

// The UTF-8 forms: the name is checked (and may throw) before anything is read or stored.

void clPrefKey::GetBool(const char* name, bool& value)
{
    // *key is a QString, so this picks the other overload and not this one again.
    if (auto key = NameOf(name))
        GetBool(*key, value);
}

void clPrefKey::GetInt(const char* name, i32& value)
{
    if (auto key = NameOf(name))
        GetInt(*key, value);
}

void clPrefKey::GetUInt(const char* name, u32& value)
{
    if (auto key = NameOf(name))
        GetUInt(*key, value);
}

void clPrefKey::GetLong(const char* name, i64& value)
{
    if (auto key = NameOf(name))
        GetLong(*key, value);
}

void clPrefKey::GetString(const char* name, char* buffer, std::size_t length)
{
    if (auto key = NameOf(name))
        GetString(*key, buffer, length);
}

void clPrefKey::GetData(const char* name, void* buffer, std::size_t length)
{
    if (auto key = NameOf(name))
        GetData(*key, buffer, length);
}

void clPrefKey::SetBool(const char* name, bool value)
{
    if (auto key = NameOf(name))
        SetBool(*key, value);
}

void clPrefKey::SetInt(const char* name, i32 value)
{
    if (auto key = NameOf(name))
        SetInt(*key, value);
}

void clPrefKey::SetLong(const char* name, i64 value)
{
    if (auto key = NameOf(name))
        SetLong(*key, value);
}

void clPrefKey::SetUInt(const char* name, u32 value)
{
    if (auto key = NameOf(name))
        SetUInt(*key, value);
}

void clPrefKey::SetString(const char* name, const char* utf8)
{
    if (auto key = NameOf(name))
        SetString(*key, utf8);
}

void clPrefKey::SetData(const char* name, const void* bytes, std::size_t length)
{
    // Null or empty bytes are turned away in the QString form, after the name has been converted.
    if (auto key = NameOf(name))
        SetData(*key, bytes, length);
}

void clPrefKey::DeleteValue(const char* name)
{
    if (auto key = NameOf(name))
        DeleteValue(*key);
}
