// Program identity: name and path bounds, and the working folder SetPath chooses.
#include "library/core/clProgramInfo.h"

#include <QDir>
#include <gtest/gtest.h>

#include <string>

TEST(clProgramInfo, GuessesResourcesFromTheStartPath)
{
    struct Case {
        const char* argv0;
        const char* expected;
    };
    // Up to two trailing components are cut, each at its slash, and /share/tilvora is added.
    // "/usr/local/bin/tilvora" loses tilvora and bin, "bin/tilvora" has only one slash to cut at,
    // and a name without a slash stays whole.
    const Case cases[] = {
        { "tilvora", "tilvora/share/tilvora" },
        { "bin/tilvora", "bin/share/tilvora" },
        { "/usr/local/bin/tilvora", "/usr/local/share/tilvora" },
        { "/tilvora", "/share/tilvora" },
        { "", "/share/tilvora" },
    };
    for (const Case& c : cases) {
        char buffer[clProgramInfo::kPathSize];
        clProgramInfo::ResourcesFromStartPath(c.argv0, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.expected) << c.argv0;
    }

    const std::string longest(2000, 'x');
    char buffer[clProgramInfo::kPathSize];
    clProgramInfo::ResourcesFromStartPath(longest.c_str(), buffer, sizeof buffer);
    // The start path alone fills the buffer, 1023 characters and the terminator, so nothing of the
    // suffix fits.
    EXPECT_EQ(std::string(buffer), longest.substr(0, 1023));
}

TEST(clProgramInfo, WorkingFolderIsTheResourcesFolderWhateverTheStart)
{
    const QString resources = QDir(QStringLiteral(TILVORA_SHARE_DIR)).canonicalPath();
    ASSERT_FALSE(resources.isEmpty()) << "resources are staged by the build";
    const std::string longest(3000, '/');
    const char* starts[] = { "tilvora", "", "/nonexistent/bin/tilvora", "../../x", "/tmp", longest.c_str() };
    for (const QString& from : { QStringLiteral("/"), QDir::tempPath() }) {
        for (const char* argv0 : starts) {
            // The working folder belongs to the whole process, and SetPath changes it. Without
            // this reset, every start after the first would pass even if SetPath did nothing.
            ASSERT_TRUE(QDir::setCurrent(from));
            clProgramInfo info;
            info.SetPath(argv0);
            // Canonical paths on both sides, so that symbolic links do not make one folder look
            // like two.
            EXPECT_EQ(QDir::current().canonicalPath().toStdString(), resources.toStdString())
                << "from " << from.toStdString() << " as " << argv0;
        }
    }
}

TEST(clProgramInfo, NullPathChangesNothing)
{
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    clProgramInfo info;
    info.SetPath(nullptr);
    EXPECT_EQ(QDir::currentPath(), QDir::tempPath());
    char buffer[8] = "x";
    // With no path set, GetPath still succeeds and gives an empty string.
    EXPECT_TRUE(info.GetPath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

TEST(clProgramInfo, GetPathIsBounded)
{
    clProgramInfo info;
    info.SetPath("/a/b/tilvora");
    char buffer[5] = "zzzz";
    EXPECT_FALSE(info.GetPath(nullptr, 5));
    EXPECT_FALSE(info.GetPath(buffer, 0));
    // Both refused calls leave the buffer untouched.
    EXPECT_STREQ(buffer, "zzzz");
    EXPECT_TRUE(info.GetPath(buffer, sizeof buffer));
    // Five bytes hold four characters and the terminator; a shortened path still counts as
    // success.
    EXPECT_STREQ(buffer, "/a/b");
}

TEST(clProgramInfo, NameIsBoundedAndStartsAsTheBanner)
{
    clProgramInfo info;
    EXPECT_STREQ(info.GetName(), "Pallix game library");
    info.SetName(nullptr);
    EXPECT_STREQ(info.GetName(), "Pallix game library");
    // 254 letters and a two-byte character: the character does not fit and is left out whole.
    std::string name(254, 'n');
    name += "\xC3\xA9";
    info.SetName(name.c_str());
    // Cutting by bytes would have kept a lone C3, which is not valid UTF-8.
    EXPECT_EQ(std::string(info.GetName()), std::string(254, 'n'));
}
