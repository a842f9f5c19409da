/*
 * Prints through vsnprintf for FormatString and holds the one static buffer that FormatStatic
 * fills and all threads share.
 */
#include "library/core/clFormat.h"

#include <cstdarg>
#include <cstdio>

namespace clFormatCheck {

void PrintBounded(char* buffer, u64 length, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, length, format, arguments);
    va_end(arguments);
}

char* StaticBuffer()
{
    static char buffer[kStaticLength];
    return buffer;
}

} // namespace clFormatCheck
