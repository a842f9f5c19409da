/*
 * Matches names against wildcard patterns and walks folders with that matcher. A path pattern is
 * cut at its last slash: the front is opened as a folder and the back is tested against each entry
 * name, so wildcards work only in the last part. FileExists stops at the first hit, while
 * clFileFind keeps the folder open between calls, FindFirst starting the search and FindNext
 * continuing it. GetName and GetPath read the entry the search stands on.
 */
#include "library/core/clFileFind.h"

#include "library/core/clFormat.h"

#include <cstring>
#include <string>

namespace {

// Points folder and pattern into text, which is cut at its last "/".
void SplitPattern(char* text, const char*& folder, const char*& pattern)
{
    char* slash = std::strrchr(text, '/');
    if (slash == nullptr) {
        folder = ".";
        pattern = text;
    } else {
        *slash = '\0';
        folder = text;
        pattern = slash + 1;
    }
    if (*pattern == '\0')
        pattern = "*";
}

bool Matches(const char* pattern, const dirent* entry)
{
    return WildcardMatch(pattern, entry->d_name, u32(std::strlen(entry->d_name)));
}

// The first k pattern characters against exactly k name characters, then on past them.
bool MatchRun(const char*& p, const char*& s, u32& n, u32 k)
{
    if (!WildcardMatch(p, s, k))
        return false;
    // Callers pass a k below n, so at least one name character is left afterwards.
    p += k;
    s += k;
    n -= k;
    return true;
}

} // namespace

// Step by step as the matcher has always worked, quirks included: names reach it with their
// full length, where it amounts to the rules in the header.
bool WildcardMatch(const char* p, const char* s, u32 n)
{
    if (p == nullptr || s == nullptr || n == 0)
        return false;
    for (;;) {
        if (*p == '?') {
            // The last counted character. If the pattern goes on, this matches only when s does
            // too, as inside MatchRun: for "a?*" and "abc", the "?" takes "b" and the outer loop
            // goes on with "*" and "c".
            if (n == 1)
                return p[1] == '\0' || std::strlen(s) > 1;
            ++p;
            ++s;
            --n;
            continue;
        }
        if (*p == '*') {
            while (*p == '*')
                ++p;
            if (*p == '\0')
                return true;
            // Tries the rest of the pattern at each place, i = 0 being an empty run: "*.tiles"
            // fails on "a.tiles" at 0 and matches at 1.
            for (u32 i = 0; i < n; ++i) {
                if (WildcardMatch(p, s + i, n - i))
                    return true;
            }
            return false;
        }
        const char* star = std::strchr(p, '*');
        // A character must remain for the star. "ab*" against "ab" has none, falls through to the
        // length tests below and fails.
        if (star != nullptr && n > u32(star - p)) {
            if (!MatchRun(p, s, n, u32(star - p)))
                return false;
            continue;
        }
        const char* question = std::strchr(p, '?');
        if (question != nullptr && n > u32(question - p)) {
            if (!MatchRun(p, s, n, u32(question - p)))
                return false;
            continue;
        }
        if (std::strlen(p) == n)
            return std::memcmp(s, p, n) == 0;
        if (std::strlen(s) == n)
            return false;
        // Here s continues past n, as in a run from MatchRun, so only the first n characters are
        // compared.
        return std::strncmp(s, p, n) == 0;
    }
}

bool FileExists(const char* pathPattern)
{
    if (pathPattern == nullptr)
        return false;
    // A whole copy: a pattern cut to a fixed length could match some other file.
    std::string text(pathPattern);
    const char* folder = nullptr;
    const char* pattern = nullptr;
    SplitPattern(text.data(), folder, pattern);
    DIR* dir = ::opendir(folder);
    if (dir == nullptr)
        return false;
    bool found = false;
    while (!found) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr)
            break;
        found = Matches(pattern, entry);
    }
    ::closedir(dir);
    return found;
}

bool FileExists(const QString& pathPattern)
{
    return !pathPattern.isNull() && FileExists(pathPattern.toUtf8().constData());
}

clFileFind::~clFileFind()
{
    Close();
}

void clFileFind::Close()
{
    if (dir != nullptr)
        ::closedir(dir);
    dir = nullptr;
    // The entry lies in memory owned by the folder stream, so it is forgotten along with it.
    entry = nullptr;
    copy.reset();
    folder = nullptr;
    pattern = nullptr;
}

bool clFileFind::FindFirst(const char* pathPattern)
{
    if (pathPattern == nullptr)
        return false;
    Close();
    const size_t length = std::strlen(pathPattern);
    // The search keeps its own copy because the split writes into it and folder and pattern may
    // point into it until Close.
    copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), pathPattern, length + 1);
    SplitPattern(copy.get(), folder, pattern);
    // A folder that cannot be opened leaves dir null, which FindNext answers with false.
    dir = ::opendir(folder);
    return FindNext();
}

bool clFileFind::FindFirst(const QString& pathPattern)
{
    return !pathPattern.isNull() && FindFirst(pathPattern.toUtf8().constData());
}

bool clFileFind::FindNext()
{
    if (dir == nullptr)
        return false;
    // At the end entry becomes null, so GetName and GetPath refuse from then on.
    while ((entry = ::readdir(dir)) != nullptr) {
        if (Matches(pattern, entry))
            return true;
    }
    return false;
}

bool clFileFind::GetName(char* buffer, u32 length) const
{
    if (buffer == nullptr || length == 0 || entry == nullptr)
        return false;
    FormatString(buffer, length, "%s", entry->d_name);
    return true;
}

bool clFileFind::GetPath(char* buffer, u32 length) const
{
    if (buffer == nullptr || length == 0 || entry == nullptr)
        return false;
    if (folder[0] == '\0' || std::strcmp(folder, ".") == 0)
        FormatString(buffer, length, "%s", entry->d_name);
    else
        FormatString(buffer, length, "%s/%s", folder, entry->d_name);
    return true;
}

u32 clFileFind::Count(const char* pathPattern)
{
    // A local search, closed by its destructor; a null pattern fails in FindFirst and counts 0.
    clFileFind find;
    u32 count = 0;
    for (bool found = find.FindFirst(pathPattern); found; found = find.FindNext())
        ++count;
    return count;
}

u32 clFileFind::Count(const QString& pathPattern)
{
    return pathPattern.isNull() ? 0 : Count(pathPattern.toUtf8().constData());
}
