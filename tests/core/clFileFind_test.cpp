// The wildcard matcher, folder searches by pattern, the existence test and the scoped working
// folder.
#include "library/core/clException.h"
#include "library/core/clFileFind.h"
#include "library/core/clFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string WorkingFolder()
{
    char buffer[1024] = {};
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

// The length comes from strlen, so the matcher is given the whole name and name must not be null.
// The tests of null arguments and of a shorter count therefore call WildcardMatch themselves.
bool Match(const char* pattern, const char* name)
{
    return WildcardMatch(pattern, name, u32(std::strlen(name)));
}

// A folder with layouts and logs, entered for the test and left afterwards.
class FileFindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        QDir(fDir.path()).mkpath("layouts");
        for (const char* name : { "a.log", "b.log", "note.txt", "layouts/vozk.layout", "layouts/x.layout",
                 "layouts/x.layout.bak" })
            Touch(name);
        // Entered last: the files above are made by absolute path, while the tests that follow use
        // patterns and folder names relative to this folder.
        ASSERT_TRUE(fScope.Initialize(fDir.path().toUtf8().constData()));
    }

    // The assertion leaves just Touch, so SetUp goes on with the next name; the fatal failure it
    // records still keeps the test body from running.
    void Touch(const char* name) const
    {
        QFile file(fDir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Sorted because a folder hands out its entries in no fixed order, and the tests compare whole
    // lists.
    static std::vector<std::string> Paths(const char* pattern)
    {
        std::vector<std::string> paths;
        clFileFind find;
        char path[256];
        for (bool found = find.FindFirst(pattern); found; found = find.FindNext()) {
            EXPECT_TRUE(find.GetPath(path, sizeof path));
            paths.emplace_back(path);
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    QTemporaryDir fDir;
    // Declared after fDir and so destroyed before it: the working folder is left first, then the
    // temporary folder is deleted.
    clFolder fScope;
};

} // namespace

TEST(WildcardMatch, MatchesWholeNames)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // In "*a*" the last star needs a character too: "bab" has a "b" left after its "a", while "a"
    // and "ba" have nothing left. A star between characters may stand for nothing, as "a*b" with
    // "ab" shows.
    const Case cases[] = {
        { "*", "x.tiles", true },
        { "*", ".", true },
        { "*", "..", true },
        { "*.tiles", "x.tiles", true },
        { "*.tiles", ".tiles", true },
        { "*.tiles", "x.tile", false },
        { "a*", "ab", true },
        { "a*", "a", false }, // a trailing "*" after other characters needs one character
        { "a*b", "ab", true },
        { "a*b", "axxb", true },
        { "*a*", "bab", true },
        { "*a*", "a", false },
        { "*a*", "ba", false },
        { "a?c", "abc", true },
        { "a?c", "ac", false },
        { "a?c", "abbc", false },
        { "*.vozk", "game.vozk", true },
        { "*.vozk", "game.vozkc", false },
        { "*.vozkc", "game.vozkc", true },
        { "A.log", "a.log", false },
        { "a.log", "a.log", true },
        { "a.log", "a.lo", false },
        { "??", "ab", true },
        { "??", "a", false },
        { "layouts/*.layout", "layouts/x.layout", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(Match(c.pattern, c.name), c.match);
    }
}

TEST(WildcardMatch, RefusesNullsAndTheEmptyName)
{
    EXPECT_FALSE(Match("*", ""));
    EXPECT_FALSE(WildcardMatch(nullptr, "a", 1));
    EXPECT_FALSE(WildcardMatch("*", nullptr, 1));
    EXPECT_TRUE(WildcardMatch("abc", "abcdef", 3)) << "only the first count characters count";
}

TEST_F(FileFindTest, SearchesTheFolderOfThePattern)
{
    // The folder part of the pattern comes back in front of the names. "x.layout.bak" is left out
    // because the pattern has to cover the whole name.
    EXPECT_EQ(
        Paths("layouts/*.layout"), (std::vector<std::string> { "layouts/vozk.layout", "layouts/x.layout" }));
    EXPECT_EQ(Paths("*.log"), (std::vector<std::string> { "a.log", "b.log" }));
    EXPECT_EQ(Paths("layouts/"),
        (std::vector<std::string> {
            "layouts/.", "layouts/..", "layouts/vozk.layout", "layouts/x.layout", "layouts/x.layout.bak" }));
    EXPECT_TRUE(Paths("/*").empty()) << "a leading lone slash names the empty folder";
    EXPECT_TRUE(Paths("missing/*").empty());
}

TEST_F(FileFindTest, NamesCountsAndExistence)
{
    clFileFind find;
    // Seven characters and the zero fit, so "vozk.layout" comes back as "vozk.la" and the call
    // still reports success.
    char name[8];
    EXPECT_FALSE(find.GetName(name, sizeof name)) << "no entry yet";
    ASSERT_TRUE(find.FindFirst(QStringLiteral("layouts/vozk.*")));
    ASSERT_TRUE(find.GetName(name, sizeof name));
    EXPECT_STREQ(name, "vozk.la") << "cut to the buffer and terminated";
    EXPECT_FALSE(find.GetName(name, 0));
    EXPECT_FALSE(find.FindNext());
    EXPECT_FALSE(find.FindFirst(static_cast<const char*>(nullptr)));

    EXPECT_EQ(clFileFind::Count("*.log"), 2u);
    EXPECT_EQ(clFileFind::Count("layouts/*.layout"), 2u);
    EXPECT_EQ(clFileFind::Count("missing/*"), 0u);
    EXPECT_EQ(clFileFind::Count(QString()), 0u);

    EXPECT_TRUE(FileExists("note.txt"));
    EXPECT_TRUE(FileExists(QStringLiteral("layouts/*.bak")));
    EXPECT_FALSE(FileExists("*.vozk"));
    EXPECT_FALSE(FileExists("missing/*"));
    EXPECT_FALSE(FileExists(static_cast<const char*>(nullptr)));
}

TEST_F(FileFindTest, FolderScopeRestoresTheWorkingFolder)
{
    const std::string before = WorkingFolder();
    {
        clFolder scope;
        EXPECT_TRUE(scope.Initialize("made"));
        EXPECT_EQ(WorkingFolder(), before + "/made");
        // A second call starts from the folder the first one entered, so this makes "made/deeper";
        // an empty name is accepted and stays there, and the two refused calls below do not move
        // either.
        EXPECT_TRUE(scope.Initialize("deeper"));
        EXPECT_TRUE(scope.Initialize(""));
        EXPECT_FALSE(scope.Initialize(nullptr));
        EXPECT_FALSE(scope.Initialize("no/such/levels")) << "only the last level is created";
        EXPECT_EQ(WorkingFolder(), before + "/made/deeper");
    }
    // One destructor undoes both levels: the scope goes back to where it stood before its first
    // call, not one folder up. The folders it made stay.
    EXPECT_EQ(WorkingFolder(), before);
    EXPECT_TRUE(QDir(QString::fromStdString(before + "/made/deeper")).exists());

    {
        clFolder scope("layouts");
        EXPECT_EQ(WorkingFolder(), before + "/layouts");
    }
    EXPECT_EQ(WorkingFolder(), before);

    for (const char* bad : { static_cast<const char*>(nullptr), "a.log", "x/y" }) {
        SCOPED_TRACE(bad ? bad : "null");
        try {
            // No scope object comes into being, so nothing would restore the folder at the closing
            // brace; a failed constructor has to leave it unchanged itself.
            clFolder scope(bad);
            ADD_FAILURE() << "no exception";
        } catch (const clException& e) {
            EXPECT_STREQ(e.What(), "clFolder::Initialize");
        }
        EXPECT_EQ(WorkingFolder(), before);
    }
}
