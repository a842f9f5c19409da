/*
 * Keeps text in one heap buffer together with its length and capacity. Construction, copying and
 * assignment from text go through Initialize, which reuses the buffer when the text fits; Append
 * grows it, and moves hand it over. A string without a buffer differs from an empty one: GetText
 * gives null for the first and "" for the second.
 */
#include "library/core/clString.h"

#include <cstring>
#include <utility>

clString::clString(const char* text)
{
    if (!Initialize(text))
        throw "clString::Initialize";
}

clString::clString(const clString& other)
{
    // A source without a buffer gives a copy without one, where Initialize would have refused the
    // null.
    if (other.fText)
        Initialize(other.GetText());
}

clString& clString::operator=(const clString& other)
{
    if (this != &other) {
        if (other.fText)
            Initialize(other.GetText());
        else
            Clear();
    }
    return *this;
}

clString::clString(clString&& other) noexcept
    : fText(std::move(other.fText))
    , fCapacity(std::exchange(other.fCapacity, 0))
    , fLength(std::exchange(other.fLength, 0))
{
}

clString& clString::operator=(clString&& other) noexcept
{
    if (this != &other) {
        fText = std::move(other.fText);
        // Zeroed along with the lost buffer, so the source reads as a cleared string and can be
        // filled again.
        fCapacity = std::exchange(other.fCapacity, 0);
        fLength = std::exchange(other.fLength, 0);
    }
    return *this;
}

bool clString::Initialize(const char* text)
{
    if (text == nullptr)
        return false;
    const u64 length = std::strlen(text);
    // The terminator needs a byte: capacity 6 holds 5 characters, and 6 characters bring a new
    // buffer of 7. Text from inside this buffer is always shorter than the capacity, so it is
    // never freed before the copy.
    if (!fText || length >= fCapacity) {
        fText = std::make_unique<char[]>(length + 1);
        fCapacity = length + 1;
    }
    // The text may be a tail of this same buffer, hence memmove.
    std::memmove(fText.get(), text, length + 1);
    fLength = length;
    return true;
}

clString& clString::operator=(const char* text)
{
    if (text == nullptr)
        Clear();
    else
        Initialize(text);
    return *this;
}

void clString::Clear()
{
    fText.reset();
    fCapacity = 0;
    fLength = 0;
}

clString& clString::Append(const char* text)
{
    if (text == nullptr || *text == '\0')
        return *this;
    const u64 added = std::strlen(text);
    // With "abc" in 4 bytes, adding "de" gives 5 >= 4 and a new buffer of 6.
    if (!fText || fLength + added >= fCapacity) {
        auto grown = std::make_unique<char[]>(fLength + added + 1);
        if (fText)
            std::memcpy(grown.get(), fText.get(), fLength);
        // The appended text may lie inside the old buffer: copy it before that is freed.
        std::memcpy(grown.get() + fLength, text, added + 1);
        fText = std::move(grown);
        fCapacity = fLength + added + 1;
    } else {
        // Appending the string's own tail overlaps at the old terminator, which memcpy does not
        // allow.
        std::memmove(fText.get() + fLength, text, added + 1);
    }
    fLength += added;
    return *this;
}

namespace {

// Locale-independent, so a player's locale can never change how a key is spelt.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

void MakeUpper(char* text)
{
    for (; text != nullptr && *text != '\0'; ++text)
        *text = AsciiUpper(*text);
}

void MakeLower(char* text)
{
    for (; text != nullptr && *text != '\0'; ++text)
        *text = AsciiLower(*text);
}
