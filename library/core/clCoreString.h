// The owner of one platform string (QString), and copies of platform strings into buffers.
#pragma once

#include <QString>

#include <cstddef>
#include <optional>

class clCoreString {
public:
    clCoreString() = default;
    // Both throw "clCoreString::Initialize": for a null QString, and for a null or
    // not well-formed UTF-8 text.
    explicit clCoreString(const QString& string);
    explicit clCoreString(const char* utf8);

    // False for a null argument, leaving the old string. Otherwise the old string is dropped
    // first; text that is not well-formed UTF-8 leaves no string and gives false.
    bool Initialize(const QString& string);
    bool Initialize(const char* utf8);

    // The string, or null when there is none.
    const QString* Get() const { return fString ? &*fString : nullptr; }

    // Empties the buffer, then copies at most length - 1 bytes of UTF-8, cut at a character
    // boundary; nothing for a null buffer or a length of 0.
    void GetText(char* buffer, std::size_t length) const;

private:
    std::optional<QString> fString;
};

// Copies the UTF-8 text of the string, at most length - 1 bytes cut at a character boundary
// and terminated. A null string, a null buffer or a length of 0 leaves the buffer untouched.
void QStringToBuffer(const QString& string, char* buffer, std::size_t length);
