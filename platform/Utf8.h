// Strict UTF-8: the checks behind every text that enters the program from bytes.
#pragma once

#include <cstddef>

namespace platform {

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing
// beyond U+10FFFF, no cut sequence.
bool IsValidUtf8(const char* text, std::size_t length);

// The longest prefix of well-formed text of at most limit bytes that ends on a character
// boundary, so that a bounded copy never leaves half a character.
std::size_t Utf8PrefixLength(const char* text, std::size_t length, std::size_t limit);

} // namespace platform
