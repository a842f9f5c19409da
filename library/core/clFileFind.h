// Folder listing by simple wildcard patterns ("*.tiles", "layouts/*.layout") and the matching
// existence test.
#pragma once

#include "library/core/clTypes.h"

#include <QString>

#include <memory>

#include <dirent.h>

// Whether the first count characters of name match pattern: "?" is one character, "*" any run,
// except that a "*" ending a pattern with anything before it needs at least one character.
// Byte by byte and case-sensitive; an empty name matches nothing.
bool WildcardMatch(const char* pattern, const char* name, u32 count);

// True when some entry of the pattern's folder matches its name part; "." without a "/", and
// "*" for an empty name part.
bool FileExists(const char* pathPattern);
bool FileExists(const QString& pathPattern);

class clFileFind {
public:
    clFileFind() = default;
    ~clFileFind();
    clFileFind(const clFileFind&) = delete;
    clFileFind& operator=(const clFileFind&) = delete;

    // Splits the pattern at its last "/" into folder and name pattern and finds the first
    // entry that matches. Entries come in the file system's order; "." and ".." are candidates.
    bool FindFirst(const char* pathPattern);
    bool FindFirst(const QString& pathPattern);
    bool FindNext();

    // Bounded copies, always terminated; false for a null buffer, length 0 or no entry.
    bool GetName(char* buffer, u32 length) const;
    // "<folder>/<name>", or the bare name for the working folder.
    bool GetPath(char* buffer, u32 length) const;

    static u32 Count(const char* pathPattern);
    static u32 Count(const QString& pathPattern);

private:
    void Close();

    DIR* dir = nullptr;
    dirent* entry = nullptr;
    std::unique_ptr<char[]> copy; // the pattern, cut at its last "/"
    const char* folder = nullptr; // into copy, or "."
    const char* pattern = nullptr; // into copy, or "*"
};
