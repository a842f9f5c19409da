// A short-lived handle on the application's preferences: opens a backslash-separated path of
// nested dictionaries, reads and writes typed values in the innermost one, and on Close
// writes a changed group back and synchronises the store with its file.
#pragma once

#include "library/core/clCoreString.h"
#include "library/core/clTypes.h"

#include <QCborMap>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class PreferencesDomain;
}

// Paths: components separated by one backslash; the first names a top-level dictionary and
// each further one an entry of the previous dictionary. A backslash at the very end is
// ignored, two in a row make the empty component, an empty path names nothing (like a null
// one), and at most 1023 bytes of a path count (cut back to a character boundary).
//
// Names, path components and string values that are not valid UTF-8 throw
// "clCoreString::Initialize" before anything changes; no other operation throws.
// A missing value or one of another kind leaves the caller's variable as it was.
class clPrefKey {
public:
    // Every handle works on platform::PreferencesDomain::Application() unless given another.
    clPrefKey();
    explicit clPrefKey(platform::PreferencesDomain& domain);
    // Nothing is written back.
    ~clPrefKey();
    clPrefKey(const clPrefKey&) = delete;
    clPrefKey& operator=(const clPrefKey&) = delete;

    // Opens an existing path for reading; continues from the open dictionary when there is
    // one. On failure nothing is open. A null path answers true and opens nothing.
    bool OpenKey(const char* path);
    // A null string answers false.
    bool OpenKey(const QString& path);
    // Opens a path for writing, creating missing levels; an existing value that is not a
    // dictionary fails, and then nothing is open and Close writes nothing.
    bool CreateKey(const char* path);
    bool CreateKey(const QString& path);
    // Writes the group back when it was opened for writing, synchronises the store in every
    // case and leaves the handle empty.
    void Close();

    // True while a dictionary is open; otherwise values address the top level directly.
    bool IsOpen() const { return !fLevels.empty(); }

    void GetBool(const char* name, bool& value);
    void GetInt(const char* name, i32& value);
    void GetUInt(const char* name, u32& value);
    // Reads through the low 32 bits of the variable and sign-extends the result into it.
    void GetLong(const char* name, i64& value);
    // At most length - 1 bytes of UTF-8, cut at a character boundary and terminated.
    void GetString(const char* name, char* buffer, std::size_t length);
    // Copies min(length, size of the value) bytes; bytes beyond stay as they were.
    void GetData(const char* name, void* buffer, std::size_t length);

    void SetBool(const char* name, bool value);
    void SetInt(const char* name, i32 value);
    // Keeps the low 32 bits.
    void SetLong(const char* name, i64 value);
    // The 32 bits are stored as a signed integer.
    void SetUInt(const char* name, u32 value);
    void SetString(const char* name, const char* utf8);
    void SetData(const char* name, const void* bytes, std::size_t length);
    void DeleteValue(const char* name);

    // The name of the index-th entry of the open dictionary whose value is a dictionary, in
    // the dictionary's own order; the list is taken once and kept until Close.
    bool GetSubKey(u32 index, char* buffer, std::size_t length);

    // The same with platform strings for the names.
    void GetBool(const QString& name, bool& value);
    void GetInt(const QString& name, i32& value);
    void GetUInt(const QString& name, u32& value);
    void GetLong(const QString& name, i64& value);
    void GetString(const QString& name, char* buffer, std::size_t length);
    void GetData(const QString& name, void* buffer, std::size_t length);
    void SetBool(const QString& name, bool value);
    void SetInt(const QString& name, i32 value);
    void SetLong(const QString& name, i64 value);
    void SetUInt(const QString& name, u32 value);
    void SetString(const QString& name, const char* utf8);
    void SetData(const QString& name, const void* bytes, std::size_t length);
    void DeleteValue(const QString& name);

private:
    // Absent for a null name; throws for text that is not UTF-8.
    static std::optional<QString> NameOf(const char* name);
    static std::vector<QString> ComponentsOf(const char* path);

    QCborValue Lookup(const QString& name);
    void Store(const QString& name, const QCborValue& value);
    void Release();

    platform::PreferencesDomain& fDomain;
    // Present only while the handle is open for writing.
    std::unique_ptr<clCoreString> fTopName;
    // fLevels[0] is the top-level dictionary, the last one the open dictionary; fNames[i]
    // is the entry name of fLevels[i + 1] inside fLevels[i].
    std::vector<QCborMap> fLevels;
    std::vector<QString> fNames;
    std::vector<QString> fSubkeys;
    bool fSubkeysListed = false;
};
