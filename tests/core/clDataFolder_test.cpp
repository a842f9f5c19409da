// The data folder, players' folders and data files, and the safe-name gate for outside text.
#include "library/core/clDataFolder.h"
#include "library/core/clFolder.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The current working folder, or an empty string when getcwd fails.
std::string WorkingFolder()
{
    char buffer[4096] = {};
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

u32 ModeOf(const std::string& path)
{
    struct stat info { };
    // The mask keeps the permission, set-id and sticky bits and drops the file type. The failure
    // value lies far above 07777, so it can't equal a real mode.
    return ::stat(path.c_str(), &info) == 0 ? u32(info.st_mode & 07777) : 0xFFFFFFFF;
}

// The mode a folder gets when it is made with 0777 under the current umask, for example 0755 with
// a umask of 022. The umask can only be read by setting it, so it is set to 0 and put back at
// once.
u32 FolderMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~u32(mask);
}

// Each test gets its own data home, nested below folders that do not exist yet, and the
// data-folder name the program sets at start-up.
class DataFolderTest : public ::testing::Test {
protected:
    // The environment has to point at the new home before SetDataFolder runs, since that call
    // already creates the folder there.
    void SetUp() override
    {
        fSavedHome = platform::DataHome().toStdString();
        fHome = fDir.path().toStdString() + "/fresh/.local/share";
        ::setenv("XDG_DATA_HOME", fHome.c_str(), 1);
        // Emptied first, so that a name found later comes from the call below and not from an
        // earlier test.
        gDataFolder[0] = '\0';
        SetDataFolder("Tilvora");
        fData = fHome + "/Tilvora";
    }

    // Runs before the members are destroyed, so the environment no longer names the temporary home
    // when fDir removes it.
    void TearDown() override
    {
        ::setenv("XDG_DATA_HOME", fSavedHome.c_str(), 1);
        gDataFolder[0] = '\0';
    }

    QTemporaryDir fDir;
    std::string fSavedHome;
    std::string fHome;
    std::string fData;
};

} // namespace

TEST(SafeFileName, KeepsOrdinaryNamesAndDefusesTheRest)
{
    struct Case {
        std::string name;
        std::string safe;
    };
    // Escaped are a leading dot, each slash and control bytes, as % and two hex digits. Later dots
    // stay, so ".." becomes "%2E.", which is no longer the parent folder. The NUL case passes its
    // length of 5, because a plain literal would end at the NUL.
    const Case cases[] = {
        { "Ann", "Ann" },
        { "Sea Breeze", "Sea Breeze" },
        { "50% off", "50% off" },
        { "Zoë 李", "Zoë 李" },
        { "v1.2", "v1.2" },
        { "", "" },
        { ".", "%2E" },
        { "..", "%2E." },
        { ".hidden", "%2Ehidden" },
        { "../../etc", "%2E.%2F..%2Fetc" },
        { "a/b", "a%2Fb" },
        { "/", "%2F" },
        { std::string("nul\0x", 5), "nul%00x" },
        { "tab\there\n", "tab%09here%0A" },
        { "del\x7F", "del%7F" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string safe = SafeFileName(std::string_view(c.name));
        EXPECT_EQ(safe, c.safe);
        // This holds because % itself is left as it is: "%2E." has no leading dot, slash or
        // control byte to escape again.
        EXPECT_EQ(SafeFileName(std::string_view(safe)), safe) << "a safe name maps to itself";
    }
    EXPECT_EQ(SafeFileName(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(SafeFileName(QStringLiteral("../Ann")), QStringLiteral("%2E.%2FAnn"));
}

TEST_F(DataFolderTest, SetDataFolderCreatesEveryMissingLevelAndKeepsTheWorkingFolder)
{
    EXPECT_STREQ(gDataFolder, "Tilvora");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(fData)).isDir());

    // Creating folders must not leave the process in another working folder, so it is compared at
    // the end.
    const std::string before = WorkingFolder();
    clDataFile::CreateFolders("Ann");
    EXPECT_EQ(ModeOf(fData + "/Ann"), FolderMode());
    CreateMakerFolder();
    EXPECT_TRUE(QFileInfo(QString::fromStdString(fHome + "/Ostrel")).isDir());
    EXPECT_EQ(WorkingFolder(), before);

    char path[1024];
    // Without a player the path is that of the data folder itself.
    GetDataFolderPath(path, sizeof path, nullptr);
    EXPECT_EQ(std::string(path), fData);
    GetDataFolderPath(path, sizeof path, "Ann");
    EXPECT_EQ(std::string(path), fData + "/Ann");
    GetMakerFolderPath(path, sizeof path);
    EXPECT_EQ(std::string(path), fHome + "/Ostrel");
    EXPECT_EQ(GetDataFolderURL().toLocalFile().toStdString(), fData);
}

TEST_F(DataFolderTest, ResolvePathPlacesBareNamesInThePlayersFolder)
{
    struct Case {
        const char* name;
        const char* player;
        u32 length;
        std::string path;
    };
    // A bare name goes to the player's folder, while a name with a slash is taken as it stands.
    // "/Ann/game.vozk" has 14 characters, so the buffer needs 15 more bytes than fData, the last
    // for the ending NUL. "/tmp/x.log" has 10 characters and fails in 10 bytes for the same
    // reason.
    const Case cases[] = {
        { "game.vozk", "Ann", 1024, fData + "/Ann/game.vozk" },
        { "logs/x.log", "Ann", 1024, "logs/x.log" },
        { "/tmp/x.log", "Ann", 1024, "/tmp/x.log" },
        { "game.vozk", "Ann", u32(fData.size() + 14), "" }, // one byte short: refused
        { "/tmp/x.log", "Ann", 10, "" }, // cut, a path would name another file
        { "game.vozk", "Ann", u32(fData.size() + 15), fData + "/Ann/game.vozk" },
        { "x", "../..", 1024, fData + "/%2E.%2F../x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Filled beforehand, so that a refused path proves the buffer was emptied and not just
        // left alone.
        char out[1024] = "untouched";
        EXPECT_EQ(clDataFile::ResolvePath(out, c.length, c.name, c.player), !c.path.empty());
        EXPECT_EQ(std::string(out), c.path);
    }
    // A null name, a null player or a zero length leaves the buffer as it was, unlike a path that
    // is too long, which empties it.
    char out[16] = "untouched";
    clDataFile::ResolvePath(out, sizeof out, nullptr, "Ann");
    clDataFile::ResolvePath(out, sizeof out, "x", nullptr);
    clDataFile::ResolvePath(out, 0, "x", "Ann");
    EXPECT_STREQ(out, "untouched");
}

TEST_F(DataFolderTest, DataFilesOfAPlayer)
{
    const std::string before = WorkingFolder();
    // Asking about a player who has no folder yet is simply false.
    EXPECT_FALSE(clDataFile::Exists("*.vozk", "Ann"));
    {
        // The inner scope ends the writer's life before the file is looked at and opened again.
        clDataFile file;
        ASSERT_TRUE(file.Create("one.vozk", "Ann")) << "the new player's folder is made first";
        ASSERT_TRUE(file.WriteU32(42));
    }
    EXPECT_EQ(ModeOf(fData + "/Ann"), FolderMode());
    // Data files are for their owner alone, whereas the folder gets the ordinary mode left by the
    // umask.
    EXPECT_EQ(ModeOf(fData + "/Ann/one.vozk"), 0600u);
    EXPECT_TRUE(clDataFile::Exists("*.vozk", "Ann"));
    EXPECT_TRUE(clDataFile::Exists(QStringLiteral("one.vozk"), QStringLiteral("Ann")));
    EXPECT_FALSE(clDataFile::Exists("*.vozk", "Bob"));

    clDataFile file;
    ASSERT_TRUE(file.Open("one.vozk", "Ann"));
    u32 value = 0;
    ASSERT_TRUE(file.ReadU32(value));
    EXPECT_EQ(value, 42u);
    // Called on an object that still has the file open from the Open above.
    ASSERT_TRUE(file.Create(QStringLiteral("one.vozk"), QStringLiteral("Ann")));
    EXPECT_EQ(file.GetSize(), 0u) << "a second Create truncates";
    file.Close();

    clDataFile::Delete("one.vozk", "Ann");
    EXPECT_FALSE(clDataFile::Exists("*.vozk", "Ann"));
    EXPECT_FALSE(file.Open("one.vozk", "Ann"));
    // Null names and an empty pattern are refused instead of reaching some default file.
    EXPECT_FALSE(file.Open(nullptr, "Ann"));
    EXPECT_FALSE(file.Create("x", nullptr));
    EXPECT_FALSE(clDataFile::Exists(QString(), QStringLiteral("Ann")));
    EXPECT_EQ(WorkingFolder(), before);
}

TEST_F(DataFolderTest, HostilePlayerNamesStayInsideTheDataFolder)
{
    // Taken literally, these names would lead out of the player's own folder: ".." to the data
    // home, "." to the data folder itself.
    for (const char* player : { "..", "../..", ".", "a/../../b" }) {
        SCOPED_TRACE(player);
        clDataFile file;
        ASSERT_TRUE(file.Create("escape.log", player));
        file.Close();
        EXPECT_TRUE(clDataFile::Exists("escape.log", player));
        // The file has to lie in a single folder directly below the data folder, named by the
        // escaped player name.
        const QString made = QString::fromStdString(fData + "/" + SafeFileName(player) + "/escape.log");
        EXPECT_TRUE(QFileInfo::exists(made)) << made.toStdString();
    }
    // These are the places where ".." and "." would have put the file.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(fHome + "/escape.log")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(fData + "/escape.log")));
}

TEST_F(DataFolderTest, EnterScopesEndWhereTheyBegan)
{
    const std::string before = WorkingFolder();
    {
        clFolder folder;
        // Cleo has no folder yet in this fresh data home, so entering it must also create it.
        EnterDataFolder(folder, "Cleo");
        EXPECT_EQ(WorkingFolder(), fData + "/Cleo");
    }
    // The clFolder has gone out of scope, and with it the change of working folder.
    EXPECT_EQ(WorkingFolder(), before);
    {
        clFolder folder;
        EnterDataFolder(folder, nullptr);
        EXPECT_EQ(WorkingFolder(), fData);
    }
    {
        clFolder folder;
        EnterMakerFolder(folder);
        EXPECT_EQ(WorkingFolder(), fHome + "/Ostrel");
    }
    EXPECT_EQ(WorkingFolder(), before);
}

TEST_F(DataFolderTest, ALongDataHomeIsNeverCutIntoAnotherFolder)
{
    // Over 1024 bytes, which once cut the folder path and made a folder of the cut name.
    std::string home = fDir.path().toStdString();
    // Five levels of a slash and 200 letters make 1005 bytes, and "/Tilvora/Ann" adds 12, so the
    // temporary folder's own path carries the total past 1024. Each name stays below the usual
    // limit of 255 bytes, so the folders can really be made.
    for (int i = 0; i < 5; ++i)
        home += "/" + std::string(200, char('a' + i));
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::string before = WorkingFolder();

    // gDataFolder holds only the name, so the folders are made below the new home without another
    // SetDataFolder.
    clDataFile::CreateFolders("Ann");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(home + "/Tilvora/Ann")).isDir());
    EXPECT_EQ(WorkingFolder(), before);

    // A path too long for the buffer is refused; it never falls back to the working folder.
    char path[1024];
    EXPECT_FALSE(clDataFile::ResolvePath(path, sizeof path, "game.vozk", "Ann"));
    EXPECT_STREQ(path, "");
    // A file of the same name waits in the working folder. If an unresolved path fell back to the
    // bare name, Create would truncate this file and Delete would remove it.
    QTemporaryDir working;
    ASSERT_EQ(::chdir(working.path().toLocal8Bit().constData()), 0);
    {
        QFile planted("game.vozk");
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("kept");
    }
    {
        clDataFile file;
        EXPECT_FALSE(file.Create("game.vozk", "Ann"));
        EXPECT_FALSE(file.Open("game.vozk", "Ann"));
        EXPECT_FALSE(clDataFile::Exists("game.vozk", "Ann"));
        clDataFile::Delete("game.vozk", "Ann");
    }
    // Still the four bytes of "kept": neither truncated nor deleted.
    EXPECT_EQ(QFileInfo("game.vozk").size(), 4);
    // Goes back before the temporary working folder is removed at the end of the test, and so that
    // the last check can compare with the start.
    ASSERT_EQ(::chdir(before.c_str()), 0);
    {
        clFolder folder;
        EnterDataFolder(folder, "Ann");
        EXPECT_EQ(WorkingFolder(), home + "/Tilvora/Ann");
    }
    EXPECT_EQ(WorkingFolder(), before);
}
