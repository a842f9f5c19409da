// The modal alerts of the library, the last platform error, and its report.
#pragma once

#include "library/core/clTypes.h"
#include "platform/Error.h"

#include <optional>

// The last error object a failed platform call produced, or none.
extern std::optional<platform::Error> gSystemError;
// A status code stored by calls that report failure by a number; 0 means none.
extern i32 gSystemErrorCode;

// Logs "_ErrorMessage: <text>", then a critical alert "Error" with the text.
void ErrorMessage(const char* text);
// Reports gSystemError (made from gSystemErrorCode when there is none) in a critical alert,
// then clears both.
void SystemError();
// Logs "AlertMessage: <title> -> <text>", then a warning alert.
void AlertMessage(const char* title, const char* text);
