// Bounded formatted printing into caller buffers. The format must be a constant of the
// program: a text read from outside can never reach printf, and every conversion is checked
// against its argument's type while compiling.
#pragma once

#include "library/core/clTypes.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace clFormatCheck {

// Not constexpr on purpose: reaching one of these while checking a format at compile time
// stops the build with the function's name in the message.
void FormatArgumentMismatch();
void FormatArgumentMissing();
void FormatArgumentUnused();
void FormatConversionRefused();

enum class Kind { None, Int, Double, LongDouble, Text, Pointer };

struct Argument {
    Kind kind = Kind::None;
    u32 size = 0;
};

template <typename T> consteval Argument Describe()
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, char*> || std::is_same_v<D, const char*>)
        return { Kind::Text, sizeof(D) };
    else if constexpr (std::is_pointer_v<D> || std::is_null_pointer_v<D>)
        return { Kind::Pointer, sizeof(D) };
    else if constexpr (std::is_same_v<D, long double>)
        return { Kind::LongDouble, sizeof(D) };
    else if constexpr (std::is_floating_point_v<D>)
        return { Kind::Double, sizeof(double) };
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        // Varargs promote everything smaller than int to int.
        return { Kind::Int, sizeof(D) < sizeof(int) ? u32(sizeof(int)) : u32(sizeof(D)) };
    else
        return { Kind::None, 0 };
}

// Walks a printf format and checks each conversion against the next argument.
consteval void Check(const char* format, const Argument* arguments, std::size_t count)
{
    if (format == nullptr)
        return;
    std::size_t next = 0;
    auto take = [&](Kind kind, u32 size) {
        if (next >= count)
            FormatArgumentMissing();
        const Argument& a = arguments[next++];
        if (a.kind != kind)
            FormatArgumentMismatch();
        if (kind == Kind::Int && a.size != size)
            FormatArgumentMismatch();
    };
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0' || *p == '\'')
            ++p;
        if (*p == '*') {
            take(Kind::Int, sizeof(int));
            ++p;
        }
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                take(Kind::Int, sizeof(int));
                ++p;
            }
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        // Length modifiers: h and hh promote to int; l, ll, z, j and t fix the integer's size.
        char modifier = 0;
        u32 size = sizeof(int);
        if (*p == 'h') {
            modifier = 'h';
            ++p;
            if (*p == 'h')
                ++p;
        } else if (*p == 'l') {
            modifier = 'l';
            ++p;
            size = sizeof(long);
            if (*p == 'l') {
                ++p;
                size = sizeof(long long);
            }
        } else if (*p == 'z' || *p == 'j' || *p == 't') {
            modifier = *p;
            size = *p == 'z' ? sizeof(std::size_t)
                : *p == 'j'  ? sizeof(std::intmax_t)
                             : sizeof(std::ptrdiff_t);
            ++p;
        } else if (*p == 'L') {
            modifier = 'L';
            ++p;
        }
        switch (*p) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (modifier == 'L')
                FormatConversionRefused();
            take(Kind::Int, size);
            break;
        case 'c':
            // %lc is a wide character.
            if (modifier != 0)
                FormatConversionRefused();
            take(Kind::Int, size);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (modifier != 0 && modifier != 'l' && modifier != 'L')
                FormatConversionRefused();
            take(modifier == 'L' ? Kind::LongDouble : Kind::Double, 0);
            break;
        case 's':
            // %ls would read the text as wide characters.
            if (modifier != 0)
                FormatConversionRefused();
            take(Kind::Text, 0);
            break;
        case 'p':
            if (modifier != 0)
                FormatConversionRefused();
            if (next < count && arguments[next].kind == Kind::Text)
                take(Kind::Text, 0);
            else
                take(Kind::Pointer, 0);
            break;
        default:
            // %n writes through a pointer, and anything unknown has no checked meaning.
            FormatConversionRefused();
        }
    }
    if (next != count)
        FormatArgumentUnused();
}

} // namespace clFormatCheck

// A format text fixed while compiling and checked against the argument types. A function that
// passes a format on takes one too, as FormatStatic below does:
//   template <typename... Args> void Log(clFormatText<std::type_identity_t<Args>...> f, Args... a)
template <typename... Args> class clFormatText {
public:
    template <typename T>
    requires std::is_convertible_v<const T&, const char*>
    consteval clFormatText(const T& format)
        : fText(format)
    {
        constexpr clFormatCheck::Argument arguments[sizeof...(Args) + 1]
            = { clFormatCheck::Describe<Args>()..., {} };
        clFormatCheck::Check(fText, arguments, sizeof...(Args));
    }

    const char* Text() const { return fText; }

private:
    const char* fText;
};

namespace clFormatCheck {

// Prints with vsnprintf; the format was checked by clFormatText.
void PrintBounded(char* buffer, u64 length, const char* format, ...);

template <typename T> auto Pass(T value)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<std::underlying_type_t<T>>(value);
    else
        return value;
}

} // namespace clFormatCheck

// Formats into buffer of length bytes: nothing for a null buffer or a length of 0, otherwise
// the buffer is emptied, the text printed and cut to length - 1 bytes, and always terminated.
// One entry serves both 32-bit and 64-bit lengths.
template <typename... Args>
void FormatString(char* buffer, u64 length, clFormatText<std::type_identity_t<Args>...> format, Args... args)
{
    if (buffer == nullptr || length == 0)
        return;
    buffer[0] = '\0';
    if (format.Text() != nullptr)
        clFormatCheck::PrintBounded(buffer, length, format.Text(), clFormatCheck::Pass(args)...);
    buffer[length - 1] = '\0';
}

namespace clFormatCheck {
char* StaticBuffer();
inline constexpr u64 kStaticLength = 1024;
} // namespace clFormatCheck

// Formats into one static 1024-byte buffer and returns it; the next call overwrites it.
template <typename... Args>
const char* FormatStatic(clFormatText<std::type_identity_t<Args>...> format, Args... args)
{
    char* buffer = clFormatCheck::StaticBuffer();
    FormatString<Args...>(buffer, clFormatCheck::kStaticLength, format, args...);
    return buffer;
}
