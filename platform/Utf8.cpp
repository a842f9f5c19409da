/*
 * Checks bytes as strict UTF-8 and finds where text can be cut. Both public functions step through
 * the text one sequence at a time with SequenceLength, whose 0 means malformed or cut off.
 */
#include "platform/Utf8.h"

namespace platform {

namespace {

// Length of the well-formed sequence at text[0], or 0 when it is not one.
std::size_t SequenceLength(const unsigned char* text, std::size_t available)
{
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The range of the second byte, narrowed below for four lead bytes: after E0, 9F is refused
    // and A0 accepted. Later bytes have the full range.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    // Must come before the bytes after the lead are read, which may lie past the end.
    if (available < length)
        return 0;
    if (text[1] < low || text[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (text[i] < 0x80 || text[i] > 0xBF)
            return 0;
    return length;
}

} // namespace

bool IsValidUtf8(const char* text, std::size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = 0;
    while (at < length) {
        const std::size_t step = SequenceLength(bytes + at, length - at);
        if (step == 0)
            return false;
        at += step;
    }
    return true;
}

std::size_t Utf8PrefixLength(const char* text, std::size_t length, std::size_t limit)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = 0;
    while (at < length) {
        const std::size_t step = SequenceLength(bytes + at, length - at);
        // With "a" and a two-byte character, a limit of 2 stops at 1, since 1 + 2 exceeds it.
        // Malformed bytes end the prefix too.
        if (step == 0 || at + step > limit)
            break;
        at += step;
    }
    return at;
}

} // namespace platform
