// clPrefKey over a domain of its own: paths of nested groups, exact kinds, bounded copies,
// subkey lists, and writes that reach the file only through Close.
#include "library/core/clPrefKey.h"

#include "platform/Preferences.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace {

// Each test gets a temporary folder and a preferences file of its own, so no stored value passes
// from one test to another.
class clPrefKeyTest : public testing::Test {
protected:
    QString FilePath() const { return fDir.path() + "/preferences.cbor"; }
    // What the file holds, read by a fresh domain.
    QCborMap Stored() const { return platform::PreferencesDomain(FilePath()).CopyAll(); }

    // Must stay above fDomain: members are initialised in order of declaration, and fDomain's
    // initialiser calls FilePath, which needs the folder.
    QTemporaryDir fDir;
    platform::PreferencesDomain fDomain { FilePath() };
};

TEST_F(clPrefKeyTest, NestedGroupIsCreatedThenOpened)
{
    clPrefKey key(fDomain);
    // OpenKey does not create a missing group; it fails and leaves the key closed. Only CreateKey
    // adds the path.
    EXPECT_FALSE(key.OpenKey("Players\\Ann"));
    EXPECT_FALSE(key.IsOpen());
    ASSERT_TRUE(key.CreateKey("Players\\Ann"));
    key.SetInt("x", 5);
    key.Close();
    EXPECT_EQ(Stored().value("Players").toMap().value("Ann").toMap().value("x").toInteger(), 5);

    // A backslash at the end of a path adds no further group: both spellings open the same one.
    for (const char* path : { "Players\\Ann", "Players\\Ann\\" }) {
        SCOPED_TRACE(path);
        clPrefKey reader(fDomain);
        ASSERT_TRUE(reader.OpenKey(path));
        i32 x = 0;
        reader.GetInt("x", x);
        EXPECT_EQ(x, 5);
        reader.Close();
    }
    // A path continues from the dictionary already open.
    clPrefKey stepwise(fDomain);
    ASSERT_TRUE(stepwise.OpenKey("Players"));
    // The second call looks for Ann inside Players, not at the top level, because the key was not
    // closed in between.
    ASSERT_TRUE(stepwise.OpenKey("Ann"));
    i32 x = 0;
    stepwise.GetInt("x", x);
    EXPECT_EQ(x, 5);
}

TEST_F(clPrefKeyTest, WritingAGroupKeepsItsSiblings)
{
    {
        clPrefKey key(fDomain);
        ASSERT_TRUE(key.CreateKey("Players\\Ann\\Klondike"));
        key.SetBool("Favorite", true);
        key.Close();
        // The same key object is used again after Close, so this path starts from the top level
        // and not from Klondike.
        ASSERT_TRUE(key.CreateKey("Players\\Bob"));
        key.SetString("tiles", "vozk.tiles");
        key.Close();
    }
    const QCborMap players = Stored().value("Players").toMap();
    // Ann's nested value is still there after Bob was written: closing one group must merge it
    // into the stored tree, not replace Players as a whole.
    EXPECT_TRUE(players.value("Ann").toMap().value("Klondike").toMap().value("Favorite").isTrue());
    EXPECT_EQ(players.value("Bob").toMap().value("tiles").toString(), QStringLiteral("vozk.tiles"));
}

// Each row starts from the same stored group "G" and checks one reading rule.
TEST_F(clPrefKeyTest, ValuesAreReadOnlyWithTheirOwnKind)
{
    {
        clPrefKey key(fDomain);
        ASSERT_TRUE(key.CreateKey("G"));
        key.SetString("text", "7");
        key.SetInt("seven", 7);
        key.SetUInt("all", 4294967295u);
        key.SetBool("flag", true);
        const std::array<u8, 16> block { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
        key.SetData("block", block.data(), block.size());
        // The last character takes two bytes, so the text is five bytes long and needs a buffer of
        // six with its terminator.
        key.SetString("accent", "caf\xc3\xa9");
        key.Close();
    }
    const struct {
        const char* what;
        std::function<void(clPrefKey&)> check;
    } rows[] = {
        { "GetInt of a string leaves the variable",
            [](clPrefKey& k) {
                // The stored text "7" looks like a number but is not converted. The starting 42
                // would show any write.
                i32 v = 42;
                k.GetInt("text", v);
                EXPECT_EQ(v, 42);
            } },
        { "GetInt of a number",
            [](clPrefKey& k) {
                i32 v = 0;
                k.GetInt("seven", v);
                EXPECT_EQ(v, 7);
            } },
        { "GetBool of a number leaves the variable",
            [](clPrefKey& k) {
                bool v = false;
                k.GetBool("seven", v);
                EXPECT_FALSE(v);
                k.GetBool("flag", v);
                EXPECT_TRUE(v);
            } },
        { "SetUInt(4294967295) reads back as -1 and as 4294967295",
            [](clPrefKey& k) {
                i32 s = 0;
                u32 u = 0;
                k.GetInt("all", s);
                k.GetUInt("all", u);
                // The same 32 bits read both ways: all ones is -1 when signed and 4294967295 when
                // unsigned.
                EXPECT_EQ(s, -1);
                EXPECT_EQ(u, 4294967295u);
            } },
        { "GetLong of a missing value keeps only the low 32 bits",
            [](clPrefKey& k) {
                // The variable starts at 4294967301. Even with nothing stored it passes through 32
                // bits, which drops the high part and leaves 5; unlike GetInt, GetLong can thus
                // change its variable on a missing value.
                i64 v = (i64(1) << 32) + 5;
                k.GetLong("missing", v);
                EXPECT_EQ(v, 5);
                k.GetLong("all", v);
                EXPECT_EQ(v, -1);
            } },
        { "GetData copies only what the value holds",
            [](clPrefKey& k) {
                std::array<u8, 64> buffer;
                // The filler shows where copying ends: bytes 0 to 15 take the stored block and 16
                // to 63 must still be 0xEE.
                buffer.fill(0xEE);
                k.GetData("block", buffer.data(), buffer.size());
                for (std::size_t i = 0; i < buffer.size(); ++i)
                    EXPECT_EQ(buffer[i], i < 16 ? u8(i + 1) : 0xEE) << i;
                k.GetData("text", buffer.data(), buffer.size());
                // A text is not data, so the buffer still begins with the block's first byte.
                EXPECT_EQ(buffer[0], 1);
            } },
        { "GetString is bounded and cut at a character boundary",
            [](clPrefKey& k) {
                // Room for four bytes and the terminator. The fourth byte would be the first half
                // of the two-byte character, so the copy stops after "caf".
                char buffer[5];
                std::memset(buffer, 'z', sizeof buffer);
                k.GetString("accent", buffer, sizeof buffer);
                EXPECT_STREQ(buffer, "caf");
                k.GetString("seven", buffer, sizeof buffer);
                EXPECT_STREQ(buffer, "caf");
                // With size 0 not even a terminator may be written, so the earlier text stays.
                k.GetString("accent", buffer, 0);
                EXPECT_STREQ(buffer, "caf");
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row opens the group with a new key, so a row cannot lean on the state an earlier
        // one left.
        clPrefKey key(fDomain);
        ASSERT_TRUE(key.OpenKey("G"));
        row.check(key);
    }
}

// The file gives an empty text back as a null string: it is still a value, unlike a missing one.
TEST_F(clPrefKeyTest, AnEmptyTextReadFromTheFileIsEmptyNotMissing)
{
    {
        clPrefKey key(fDomain);
        ASSERT_TRUE(key.CreateKey("G"));
        key.SetString("empty", "");
        key.Close();
    }
    // A second domain has to load the file. Reading through fDomain could answer from what it
    // already holds and miss how an empty text comes back.
    platform::PreferencesDomain reread(FilePath());
    clPrefKey key(reread);
    ASSERT_TRUE(key.OpenKey("G"));
    // The default tells the two cases apart: a missing value leaves it alone, a stored empty text
    // overwrites it.
    char text[16] = "default";
    key.GetString("missing", text, sizeof text);
    EXPECT_STREQ(text, "default");
    key.GetString("empty", text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(clPrefKeyTest, SubKeysListOnlyDictionariesInStoredOrder)
{
    // Zed is created before Ann so that stored order and alphabetical order differ.
    clPrefKey key(fDomain);
    ASSERT_TRUE(key.CreateKey("Players\\Zed"));
    key.Close();
    ASSERT_TRUE(key.CreateKey("Players\\Ann"));
    key.Close();
    // CreateKey on a group that exists opens it with its contents; the two names are still listed
    // below.
    ASSERT_TRUE(key.CreateKey("Players"));
    key.SetInt("count", 2);
    key.Close();

    ASSERT_TRUE(key.OpenKey("Players"));
    char name[64] = "";
    ASSERT_TRUE(key.GetSubKey(0, name, sizeof name));
    EXPECT_STREQ(name, "Zed");
    ASSERT_TRUE(key.GetSubKey(1, name, sizeof name));
    EXPECT_STREQ(name, "Ann");
    // The group has three entries, but count is a number and takes no index, so the list ends
    // after two.
    EXPECT_FALSE(key.GetSubKey(2, name, sizeof name));
    EXPECT_FALSE(key.GetSubKey(0, nullptr, sizeof name));
    key.Close();
    // A closed key lists nothing, although the top level does hold Players; values, by contrast,
    // can be used at the top level with nothing open.
    EXPECT_FALSE(key.GetSubKey(0, name, sizeof name));
}

TEST_F(clPrefKeyTest, WithNothingOpenValuesAddressTheTopLevel)
{
    clPrefKey key(fDomain);
    key.SetString("player", "Ann");
    key.SetInt("count", 3);
    key.Close();
    EXPECT_EQ(Stored().value("player").toString(), QStringLiteral("Ann"));

    // A deletion follows the same path as a write: it is made on the key and checked in the file
    // after Close.
    key.DeleteValue("player");
    key.Close();
    EXPECT_FALSE(Stored().contains(QStringLiteral("player")));
    EXPECT_TRUE(Stored().contains(QStringLiteral("count")));
}

TEST_F(clPrefKeyTest, FailedCreateThenCloseLeavesTheFileByteForByte)
{
    {
        clPrefKey key(fDomain);
        // Plants a number where the first path below needs a group. The second path meets its
        // number only after two groups that do exist.
        key.SetInt("Players", 9);
        ASSERT_TRUE(key.CreateKey("Sounds\\inner"));
        key.SetInt("notADictionary", 1);
        key.Close();
    }
    const QByteArray before = tilvora::test::ReadWholeFile(FilePath());
    ASSERT_FALSE(before.isEmpty());
    for (const char* path : { "Players\\Ann", "Sounds\\inner\\notADictionary\\deeper" }) {
        SCOPED_TRACE(path);
        clPrefKey key(fDomain);
        EXPECT_FALSE(key.CreateKey(path));
        EXPECT_FALSE(key.IsOpen());
        // Close comes after the failure on purpose: a path created halfway must not be left
        // pending and written here.
        key.Close();
        EXPECT_EQ(tilvora::test::ReadWholeFile(FilePath()), before);
    }
}

TEST_F(clPrefKeyTest, InvalidUtf8ThrowsBeforeAnythingChanges)
{
    clPrefKey key(fDomain);
    ASSERT_TRUE(key.CreateKey("G"));
    EXPECT_THROW(key.SetString("bad\xff", "x"), const char*);
    EXPECT_THROW(key.SetString("name", "\xc3"), const char*);
    // The bytes ED A0 80 would encode the surrogate U+D800, which UTF-8 does not allow. The lone
    // C3 above lacks its second byte, and FF never occurs in UTF-8.
    EXPECT_THROW(key.OpenKey("sub\\\xed\xa0\x80"), const char*);
    // The throwing OpenKey must not have moved or closed the key: it still has G open.
    EXPECT_TRUE(key.IsOpen());
    key.Close();
    EXPECT_TRUE(Stored().value("G").toMap().isEmpty());
}

TEST_F(clPrefKeyTest, PathsSplitOnEveryBackslash)
{
    clPrefKey key(fDomain);
    // The literal is A, two backslashes, B. The nothing between them counts as a name, so B lies
    // in a group whose name is empty.
    ASSERT_TRUE(key.CreateKey("A\\\\B"));
    key.Close();
    EXPECT_TRUE(Stored().value("A").toMap().value("").toMap().value("B").isMap());
    // Only 1023 bytes of a path count.
    const std::string longPath = "A\\" + std::string(1100, 'n');
    ASSERT_TRUE(key.CreateKey(longPath.c_str()));
    key.Close();
    // "A\" uses two of the 1023 bytes, which leaves 1021 for the second name.
    EXPECT_TRUE(Stored().value("A").toMap().contains(QString(1021, 'n')));
    // The two kinds of null differ: a null C string returns true, a null QString returns false.
    // The key is closed after both.
    EXPECT_TRUE(key.OpenKey(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(key.OpenKey(QString()));
    EXPECT_FALSE(key.IsOpen());
}

} // namespace
