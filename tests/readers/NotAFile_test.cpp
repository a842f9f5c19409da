// Every reader of the program's files, handed something that is not a file where its file goes:
// none of them waits (a FIFO would hold an open until a writer came, a device never ends; the
// test's time limit catches a reader that waits), each refuses, and where the player or the log
// hears of it the refusal names what stands there.
#include "framework/clResultsLog.h"
#include "framework/clSavedGame.h"
#include "framework/clTileSetList.h"
#include "games/matching/clLayoutFile.h"
#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "library/core/clFile.h"
#include "library/core/clImage.h"
#include "platform/Preferences.h"
#include "platform/RegularFile.h"
#include "platform/RunningLock.h"
#include "platform/SoundEffect.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Crosses a table of things that are not regular files with a table of readers, and expects a
// refusal from each pair. A Kind puts its object at a path and gives the words that describe it; a
// Reader calls one piece of program code on that path and returns true when the outcome is the
// expected refusal. The fixture supplies the data folder and turns file names into paths in it.
// The main test makes the object, runs the reader, checks that the object still stands, and clears
// the path for the next kind. A last test covers regular files, links to them and a missing name.
struct Kind {
    const char* name;
    const char* told; // what the refusal calls it
    std::function<bool(const std::string& path)> make;
};

bool MakeSocket(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The name must leave room for a terminating zero, which path.copy does not write; it comes
    // from the zeroed address. A longer path reports failure, which stops the test at its ASSERT.
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound
        = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closing the descriptor does not remove the name that bind created, so the socket stays at
    // the path for the reader to meet.
    if (fd >= 0)
        ::close(fd);
    return bound;
}

const std::vector<Kind>& Kinds()
{
    // The two devices behave differently when read: /dev/zero never ends, while /dev/null ends at
    // once and would look like an empty file.
    static const std::vector<Kind> kinds = {
        { "FIFO", "a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; } },
        { "folder", "a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; } },
        { "link to a FIFO", "a link to a FIFO",
            [](const std::string& p) {
                // The FIFO itself stands beside the path with ".fifo" added, and the test has to
                // remove that second name as well.
                return ::mkfifo((p + ".fifo").c_str(), 0600) == 0
                    && ::symlink((p + ".fifo").c_str(), p.c_str()) == 0;
            } },
        { "socket", "a socket", MakeSocket },
        { "link to /dev/zero", "a link to a device",
            [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; } },
        { "link to /dev/null", "a link to a device",
            [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; } },
    };
    return kinds;
}

// A reader: the name of the file it reads (in the player's folder "Ann" of the data folder), and
// true when it refused.
struct Reader {
    const char* name;
    // The log readers ignore the path they are given and find the file from a key and the player,
    // so this name must match theirs: "standard.log" for the key "standard".
    const char* file;
    std::function<bool(const std::string& path)> refuses;
};

const std::vector<Reader>& Readers()
{
    static const std::vector<Reader> readers = {
        { "clFile::Open (layouts, tile sets, images, documents)", "any.file",
            [](const std::string& p) {
                clFile file;
                return !file.Open(p.c_str()) && !file.IsOpen();
            } },
        { "results log", "standard.log",
            [](const std::string&) {
                std::vector<clResult> results;
                return ReadResultsLog("standard", "Ann", &results) == clLogRead::kNotAFile && results.empty();
            } },
        { "climb log", "standard.climb",
            [](const std::string&) {
                std::vector<clResult> results;
                return ReadClimbLog("standard", "Ann", &results) == clLogRead::kNotAFile;
            } },
        { "results log, appending", "seawinds.log",
            [](const std::string&) {
                clResult result;
                result.number = 7;
                const clLogWrite written = AppendResultToLog("seawinds", "Ann", false, result);
                // Appending may turn down a link for being a link, before its target matters, so
                // both refusals count.
                return written == clLogWrite::kRefusedNotAFile || written == clLogWrite::kRefusedLink;
            } },
        { "preferences", "preferences.cbor",
            [](const std::string& p) {
                platform::PreferencesDomain domain(QString::fromStdString(p));
                // Besides giving no values, the domain must turn read-only, and it must describe
                // the object in the same words as WhatStandsAt.
                return domain.CopyAll().isEmpty() && domain.IsReadOnly()
                    && domain.NotAFile() == platform::WhatStandsAt(QString::fromStdString(p));
            } },
        { "saved game and autosave", "standard.vozk",
            [](const std::string& p) {
                std::string game;
                // For a FIFO the full text is "It is a FIFO, not a file."
                return CheckSavedGame(p.c_str(), &game) == clSavedGameFault::kNotAFile
                    && SavedGameFaultText(clSavedGameFault::kNotAFile, p.c_str())
                    == "It is " + platform::WhatStandsAt(p.c_str()) + ", not a file.";
            } },
        { "layout", "custom.layout",
            [](const std::string& p) {
                clLayoutHeader header;
                return !ReadLayoutHeader(p.c_str(), &header);
            } },
        { "tile set", "custom.tiles",
            [](const std::string& p) {
                clTileSetInfo info;
                return !info.Read(p.c_str());
            } },
        { "image", "picture.png",
            [](const std::string& p) {
                clImage image;
                return !image.LoadFile(p.c_str());
            } },
        { "help page (and every file handed to a decoder)", "index.html",
            [](const std::string& p) {
                // Filled beforehand, so that a refusal which leaves old contents in the buffer
                // fails the check.
                QByteArray bytes = "left";
                return !platform::ReadRegularFile(QString::fromStdString(p), &bytes) && bytes.isEmpty();
            } },
        { "sound", "sound.wav",
            [](const std::string& p) { return !platform::LooksLikeWave(QString::fromStdString(p)); } },
        { "picture of the lists and buttons", "picture.png",
            [](const std::string& p) {
                return platform::ReadRegularImage(QString::fromStdString(p)).isNull();
            } },
        { "running lock", "running.lock",
            [](const std::string& p) {
                platform::RunningLock lock;
                const QString kind = platform::WhatStandsAt(QString::fromStdString(p));
                // The lock may report just "a link" where WhatStandsAt also names the target, so
                // either wording passes.
                return lock.Take(QString::fromStdString(p)) == platform::LockTake::Unavailable && !lock.Held()
                    && (lock.NotAFile() == kind || lock.NotAFile() == QLatin1String("a link"));
            } },
    };
    return readers;
}

class NotAFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataFolder("Tilvora");
        // The player's folder must exist before a kind can be made in it.
        clDataFile::CreateFolders("Ann");
    }
    static std::string PathOf(const char* file)
    {
        char path[1024] = {};
        clDataFile::ResolvePath(path, sizeof path, file, "Ann");
        return path;
    }
    // As a member it is constructed before SetUp chooses the data folder and lasts until the test
    // body is done.
    tilvora::test::PrivateHome home;
};

TEST_F(NotAFileTest, EveryReaderRefusesEveryKindWithoutWaitingAndNamesIt)
{
    for (const Reader& reader : Readers()) {
        for (const Kind& kind : Kinds()) {
            const std::string path = PathOf(reader.file);
            // Without the object the reader would meet a missing file, and its refusal would prove
            // nothing.
            ASSERT_TRUE(kind.make(path)) << kind.name;
            // Checked before the reader runs, so that a wrong description is not blamed on the
            // reader.
            EXPECT_EQ(platform::WhatStandsAt(path.c_str()), kind.told) << kind.name;
            EXPECT_TRUE(reader.refuses(path)) << reader.name << " / " << kind.name;
            // Left as it stands: never removed as a damaged file, nor replaced.
            EXPECT_EQ(platform::WhatStandsAt(path.c_str()), kind.told) << reader.name << " / " << kind.name;
            // The next kind uses the same path, and mkfifo, mkdir, symlink and bind all fail on a
            // name that exists. Folders need the first call, the other kinds the unlinks; results
            // are ignored because not every call applies to each kind.
            QDir(QString::fromStdString(path)).removeRecursively();
            ::unlink(path.c_str());
            ::unlink((path + ".fifo").c_str());
        }
    }
}

// A regular file, and a link to one, are what every reader takes; nothing stands "there".
TEST_F(NotAFileTest, ARegularFileOrALinkToOneIsNotNamed)
{
    const std::string file = PathOf("plain.txt");
    const std::string link = PathOf("link.txt");
    // One check covers both calls: if creat fails it returns -1, and closing that fails too.
    ASSERT_EQ(::close(::creat(file.c_str(), 0600)), 0);
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    for (const std::string& path : { file, link, PathOf("missing.txt") }) {
        // The missing name also gives an empty text, so an empty answer does not mean that a file
        // exists; only Open tells the two apart, succeeding for the file and the link.
        EXPECT_EQ(platform::WhatStandsAt(path.c_str()), "") << path;
        clFile opened;
        EXPECT_EQ(opened.Open(path.c_str()), path != PathOf("missing.txt")) << path;
    }
}

} // namespace
