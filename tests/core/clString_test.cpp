// Owned strings, platform strings, bounded formatting and case conversion.
#include "library/core/clCoreString.h"
#include "library/core/clFormat.h"
#include "library/core/clString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Pins down the edges of text handling: where output is cut, how large a buffer grows, and which
// inputs are refused. Formatting and copying into fixed buffers are checked with lengths that
// count the terminator. The two string classes are then checked for what is left after a null,
// empty or malformed argument, since a refused call may keep the old text or drop it, depending on
// the class and the call.
TEST(FormatString, CutsAndAlwaysTerminates)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    FormatString(buffer, 1, "abc");
    EXPECT_STREQ(buffer, "");

    FormatString(buffer, 8, "%s", "1234567");
    EXPECT_STREQ(buffer, "1234567");

    // The full text "12345-abcdef" has 12 characters; 8 bytes hold 7 of them and the terminator.
    FormatString(buffer, 8, "%d-%s", 12345, "abcdef");
    EXPECT_STREQ(buffer, "12345-a");

    std::memset(buffer, 'x', sizeof buffer);
    FormatString(buffer, 8, nullptr);
    EXPECT_EQ(buffer[0], '\0');

    // Uncut this would be "1/-2/0.2/z%", so the limit falls in the middle of the third number.
    FormatString(buffer, u32(8), "%lu/%lld/%.1f/%c%%", u64(1), i64(-2), 0.25, 'z');
    EXPECT_STREQ(buffer, "1/-2/0.");
}

TEST(FormatString, NullBufferOrZeroLengthWritesNothing)
{
    char buffer[4] = { 'a', 'b', 'c', '\0' };
    FormatString(buffer, 0, "x");
    EXPECT_STREQ(buffer, "abc");
    FormatString(nullptr, 4, "x");
}

TEST(FormatString, TakesTextArgumentsVerbatim)
{
    // Outside text only ever enters as an argument: its conversions are not interpreted.
    const std::string outside = "%s%n%x";
    char buffer[32];
    FormatString(buffer, sizeof buffer, "name %s", outside.c_str());
    EXPECT_STREQ(buffer, "name %s%n%x");
}

TEST(FormatStatic, OverwritesOneBuffer)
{
    const char* first = FormatStatic("%d", 1);
    const char* second = FormatStatic("%s", std::string(2000, 'a').c_str());
    // Both calls return the same buffer, so the text behind first is gone after the second call. A
    // result must be used or copied before the next one.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::strlen(second), 1023u);
    EXPECT_STREQ(FormatStatic(nullptr), "");
}

TEST(clString, ReusesBufferForShorterTextAndAppendsInPlace)
{
    clString s;
    s = "sixsix";
    s = "ab";
    // Six characters and the terminator made 7 bytes; the shorter text keeps them. That leaves
    // room for "abcd" in place, while seven characters need 8 bytes and make the buffer grow.
    EXPECT_EQ(s.GetCapacity(), 7u);
    const char* before = s.GetText();
    s.Append("cd");
    EXPECT_EQ(s.GetText(), before);
    EXPECT_STREQ(s.GetText(), "abcd");
    EXPECT_EQ(s.GetLength(), 4u);

    s.Append("efg");
    EXPECT_STREQ(s.GetText(), "abcdefg");
    EXPECT_EQ(s.GetCapacity(), 8u);
}

TEST(clString, AppendToNoBufferAllocatesExactly)
{
    clString s;
    s.Append("q");
    EXPECT_STREQ(s.GetText(), "q");
    EXPECT_EQ(s.GetCapacity(), 2u);
    s.Append(nullptr).Append("");
    EXPECT_EQ(s.GetLength(), 1u);
}

TEST(clString, AppendsItsOwnTextWhenGrowing)
{
    clString s("abc");
    // The source is the string's own 4-byte buffer and the result needs 7, so the old text must
    // still be readable while the new buffer is filled.
    s.Append(s.GetText());
    EXPECT_STREQ(s.GetText(), "abcabc");
}

TEST(clString, EmptinessAndNullTexts)
{
    clString s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetText(), nullptr);
    s = "a";
    EXPECT_FALSE(s.IsEmpty());
    // Initialize refuses null and keeps the text, whereas assigning null, further down, drops it,
    // and constructing from null throws.
    EXPECT_FALSE(s.Initialize(nullptr));
    EXPECT_STREQ(s.GetText(), "a");
    s = "";
    EXPECT_TRUE(s.IsEmpty());
    s = "b";
    s.Clear();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetCapacity(), 0u);
    s = "c";
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.GetText(), nullptr);

    EXPECT_THROW(clString(nullptr), const char*);
}

TEST(clString, CopiesAreDeep)
{
    clString a("text");
    clString b(a);
    a.Append("!");
    EXPECT_STREQ(b.GetText(), "text");
    clString c(std::move(a));
    EXPECT_STREQ(c.GetText(), "text!");
}

TEST(clCoreString, RefusesMalformedUtf8)
{
    // Cut sequence, overlong "/", surrogate, beyond U+10FFFF, stray continuation byte.
    for (const char* bad : { "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80" }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(clCoreString { bad }, const char*);
        clCoreString s("old");
        // Malformed input drops the old string, unlike a null argument, which leaves it in place.
        EXPECT_FALSE(s.Initialize(bad));
        EXPECT_EQ(s.Get(), nullptr);
    }
    EXPECT_THROW(clCoreString(static_cast<const char*>(nullptr)), const char*);
    EXPECT_THROW(clCoreString { QString() }, const char*);
}

TEST(clCoreString, NullArgumentKeepsOldString)
{
    clCoreString s("keep");
    EXPECT_FALSE(s.Initialize(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(s.Initialize(QString()));
    ASSERT_NE(s.Get(), nullptr);
    EXPECT_EQ(*s.Get(), "keep");

    clCoreString empty("");
    ASSERT_NE(empty.Get(), nullptr);
    EXPECT_FALSE(empty.Get()->isNull());
}

TEST(clCoreString, GetTextCutsAtCharacterBoundary)
{
    clCoreString s("d\xC3\xA9j\xC3\xA0"); // "déjà"
    char buffer[4];
    s.GetText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "d\xC3\xA9");
    // Two bytes are left for text, and "d" plus half of the two-byte "é" would fill them. The half
    // character is left out, so only "d" remains.
    s.GetText(buffer, 3);
    EXPECT_STREQ(buffer, "d");

    std::memcpy(buffer, "xyz", 4);
    clCoreString none;
    none.GetText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
}

TEST(QStringToBuffer, LeavesBufferForNullString)
{
    char buffer[4] = { 'x', 'y', 'z', '\0' };
    // A null QString does not touch the buffer, where a clCoreString without a string writes an
    // empty text.
    QStringToBuffer(QString(), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "xyz");
    QStringToBuffer(QStringLiteral("abcdef"), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abc");
}

TEST(MakeUpperLower, OnlyAsciiLettersChange)
{
    char text[] = "aZ9-_\xC3\xA9q";
    MakeUpper(text);
    EXPECT_STREQ(text, "AZ9-_\xC3\xA9Q");
    MakeLower(text);
    EXPECT_STREQ(text, "az9-_\xC3\xA9q");
    MakeUpper(nullptr);
}
