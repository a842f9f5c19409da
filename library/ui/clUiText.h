// Text into and out of the control wrappers: strict UTF-8 in, bounded copies out that never
// cut a character in half.
#pragma once

#include "library/core/clTypes.h"

#include <QString>

#include <optional>

// The text of a NUL-terminated UTF-8 string; none for a null pointer or bytes that are not
// well-formed UTF-8, so that the caller changes nothing.
std::optional<QString> UiTextFromUtf8(const char* text);

// A platform string as the wrappers take it: none for a null string.
std::optional<QString> UiText(const QString& text);

// Copies text as UTF-8 into buffer, cut at a character boundary so that it and its NUL fit
// into length bytes, and always terminated. False, with nothing written, for a null buffer or
// a length of 0.
bool UiCopyText(const QString& text, char* buffer, u32 length);
