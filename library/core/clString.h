// An owned, growable NUL-terminated text, and in-place ASCII case conversion.
#pragma once

#include "library/core/clTypes.h"

#include <memory>

class clString {
public:
    clString() = default;
    // Throws "clString::Initialize" for a null text.
    explicit clString(const char* text);
    clString(const clString& other);
    clString& operator=(const clString& other);
    clString(clString&& other) noexcept;
    clString& operator=(clString&& other) noexcept;
    ~clString() = default;

    // False for a null text, leaving the string as it was.
    bool Initialize(const char* text);
    // A null text clears the string.
    clString& operator=(const char* text);
    void Clear();
    // Grows to exactly the new length + 1 when the text does not fit in place.
    clString& Append(const char* text);

    const char* GetText() const { return fText.get(); }
    u64 GetLength() const { return fLength; }
    u64 GetCapacity() const { return fCapacity; }
    bool IsEmpty() const { return !fText || fLength == 0; }

private:
    // Invariant while fText exists: it is terminated and fLength + 1 <= fCapacity.
    std::unique_ptr<char[]> fText;
    u64 fCapacity = 0;
    u64 fLength = 0;
};

// Byte by byte through toupper/tolower in the "C" locale: only ASCII letters change.
void MakeUpper(char* text);
void MakeLower(char* text);
