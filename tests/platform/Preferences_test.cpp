// The preferences domain: exact kinds, owner-only atomic files, damaged files set aside, and
// a save that is cut off between writing and replacing.
#include "platform/Preferences.h"

#include "support/TestEnvironment.h"

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::PreferencesDomain;

namespace {

// The tag, then depth one-entry dictionaries each holding the next under the key "a".
QByteArray NestedDictionaries(int depth)
{
    // Lengths are passed explicitly, and the dictionaries are written as raw bytes, three per
    // level. A depth of 2 gives 3 + 2 * 3 + 1 = 10 bytes.
    QByteArray bytes("\xd9\xd9\xf7", 3);
    for (int i = 0; i < depth; ++i)
        bytes.append("\xa1\x61\x61", 3);
    // The innermost key needs a value. Without this empty dictionary the bytes would be refused as
    // cut short, whatever their depth.
    bytes.append("\xa0", 1);
    return bytes;
}

// Root reads and replaces every file whatever its mode: while this lives, the calling thread
// gives up the two capabilities that override file permissions, and takes them back after.
// For other users it does nothing.
class FilePermissionsBindRoot {
public:
    FilePermissionsBindRoot()
    {
        // The zeroed header leaves the process id at 0, which means the calling thread. Version 3
        // spreads the capability bits over two structures, hence the arrays of two.
        fHeader.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &fHeader, fSaved) != 0)
            return;
        __user_cap_data_struct reduced[2] = { fSaved[0], fSaved[1] };
        // Both capabilities have numbers below 32, so their bits are in the first structure. Only
        // the effective set is reduced: the permitted set keeps them, and that is what lets the
        // destructor raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        fReduced = syscall(SYS_capset, &fHeader, reduced) == 0;
    }
    ~FilePermissionsBindRoot()
    {
        // Restores only after a successful reduction. If reading or setting the capabilities
        // failed, fSaved may hold nothing worth writing back.
        if (fReduced)
            syscall(SYS_capset, &fHeader, fSaved);
    }
    // A copy would restore the capabilities when it is destroyed, while the first object still
    // counts on them being given up.
    FilePermissionsBindRoot(const FilePermissionsBindRoot&) = delete;
    FilePermissionsBindRoot& operator=(const FilePermissionsBindRoot&) = delete;

private:
    __user_cap_header_struct fHeader {};
    __user_cap_data_struct fSaved[2] {};
    bool fReduced = false;
};

class PreferencesTest : public testing::Test {
protected:
    QString FilePath() const { return fDir.path() + "/Tilvora/preferences.cbor"; }

    void WriteFile(const QByteArray& bytes) const
    {
        // Opening a file for writing does not create its directory, and the fixture's temporary
        // directory starts out empty.
        QDir().mkpath(QFileInfo(FilePath()).absolutePath());
        QFile file(FilePath());
        // A failed assertion here leaves only this helper, and the calling test carries on. The
        // bytes are flushed and the file closed when the QFile goes out of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QCborMap SampleTree()
    {
        QCborMap game;
        game.insert(QStringLiteral("Favorite"), true);
        game.insert(QStringLiteral("Game"), qint64(-7));
        QCborMap player;
        player.insert(QStringLiteral("Klondike"), game);
        player.insert(QStringLiteral("tiles"), QStringLiteral("vozk.tiles"));
        // The explicit length keeps the zero bytes. Taken as a C string, the array would end after
        // its first byte.
        player.insert(QStringLiteral("position"), QByteArray("\x01\x00\x02\x00", 4));
        QCborMap players;
        players.insert(QStringLiteral("Ann"), player);
        QCborMap tree;
        tree.insert(QStringLiteral("Players"), players);
        tree.insert(QStringLiteral("player"), QStringLiteral("Ann"));
        return tree;
    }

    // A new fixture is built for each test, so no preferences file or set-aside copy carries over
    // from one test to the next.
    QTemporaryDir fDir;
};

TEST_F(PreferencesTest, TreeSurvivesSynchronizeWithItsKindsInAnOwnerOnlyFile)
{
    {
        // The inner scope destroys this domain before the file is examined, so the second domain
        // below can get the tree only from disk.
        PreferencesDomain domain(FilePath());
        const QCborMap tree = SampleTree();
        for (auto it = tree.constBegin(); it != tree.constEnd(); ++it)
            ASSERT_TRUE(domain.SetValue(it.key().toString(), it.value()));
        ASSERT_TRUE(domain.Synchronize());
    }
    struct stat info { };
    ASSERT_EQ(stat(QFile::encodeName(FilePath()).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    PreferencesDomain reread(FilePath());
    EXPECT_EQ(reread.CopyAll(), SampleTree());
    const QCborValue game = reread.CopyValue("Players").toMap().value("Ann").toMap().value("Klondike");
    EXPECT_TRUE(game.toMap().value("Favorite").isBool());
    EXPECT_TRUE(game.toMap().value("Game").isInteger());
    EXPECT_TRUE(reread.CopyValue("missing").isUndefined());
}

TEST_F(PreferencesTest, KindsOutsideTheStoreAreRefused)
{
    PreferencesDomain domain(FilePath());
    // The integer is one past the largest unsigned 32-bit value. The last two entries are
    // dictionaries, one with an integer key and one holding a double, so a check of the outermost
    // kind alone would let them through.
    const QCborValue refused[] = {
        QCborValue(1.5),
        QCborValue(qint64(1) << 32),
        QCborValue(QCborArray { 1 }),
        QCborValue(QCborValue::Null),
        QCborValue(QCborMap { { 1, true } }),
        QCborValue(QCborMap { { QStringLiteral("inner"), QCborValue(2.5) } }),
    };
    for (const QCborValue& value : refused) {
        SCOPED_TRACE(value.toDiagnosticNotation().toStdString());
        EXPECT_FALSE(domain.SetValue("key", value));
    }
    // The lowest 32-bit integer is still accepted. It is written as a subtraction because
    // 2147483648 does not fit an int, so negating it would not give an int constant.
    EXPECT_TRUE(domain.SetValue("key", QCborValue(qint64(-2147483647 - 1))));
    EXPECT_TRUE(domain.CopyValue("key").isInteger());
}

TEST_F(PreferencesTest, DamagedFileIsSetAsideAndTheDomainStartsEmpty)
{
    const QByteArray valid = PreferencesDomain::Encode(SampleTree());
    // SetValue would refuse this tree and the next one. Encode writes them regardless, which gives
    // files that are well formed but hold kinds the domain must not load.
    QCborMap withDouble;
    withDouble.insert(QStringLiteral("size"), 2.5);
    QCborMap withWideInteger;
    withWideInteger.insert(QStringLiteral("size"), qint64(1) << 40);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "truncated", valid.left(valid.size() / 2) },
        { "random bytes", QByteArray("\x9f\xff\x13\x88\xa7\x00\x41zz\xc3", 10) },
        { "untagged dictionary", SampleTree().toCborValue().toCbor() },
        { "trailing bytes", valid + QByteArray("\x00", 1) },
        { "top level not a dictionary", QCborValue(QCborKnownTags::Signature, 5).toCbor() },
        { "floating-point value", PreferencesDomain::Encode(withDouble) },
        { "integer beyond 32 bits", PreferencesDomain::Encode(withWideInteger) },
        { "dictionaries nested beyond reason", NestedDictionaries(100000) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the copy left by the previous case would still hold the plain name, and the
        // next one would be set aside under a numbered name instead.
        QFile::remove(FilePath() + ".bad");
        WriteFile(c.bytes);
        PreferencesDomain domain(FilePath());
        EXPECT_TRUE(domain.CopyAll().isEmpty());
        // The damaged file is moved, not copied: its old path is free afterwards, and the copy
        // holds the same bytes. An empty file counts as damaged too.
        EXPECT_FALSE(QFile::exists(FilePath()));
        EXPECT_EQ(domain.SetAsidePath(), FilePath() + ".bad");
        EXPECT_EQ(tilvora::test::ReadWholeFile(FilePath() + ".bad"), c.bytes);
    }
}

TEST_F(PreferencesTest, SettingAsideNeverReplacesAnEarlierCopy)
{
    WriteFile("first damage");
    PreferencesDomain first(FilePath());
    first.CopyAll();
    // This must come after the first domain has moved its file away, since both damaged files are
    // written to the same path. The second finds .bad taken and goes to .bad.1.
    WriteFile("second damage");
    PreferencesDomain second(FilePath());
    second.CopyAll();
    EXPECT_EQ(tilvora::test::ReadWholeFile(FilePath() + ".bad"), QByteArray("first damage"));
    EXPECT_EQ(tilvora::test::ReadWholeFile(FilePath() + ".bad.1"), QByteArray("second damage"));

    // After a damaged start the next save writes a fresh file.
    ASSERT_TRUE(second.SetValue("player", QStringLiteral("Ann")));
    ASSERT_TRUE(second.Synchronize());
    EXPECT_EQ(PreferencesDomain(FilePath()).CopyValue("player").toString(), QStringLiteral("Ann"));
}

TEST_F(PreferencesTest, UnreadableFileIsNeverOverwritten)
{
    WriteFile("held by someone else");
    // An empty set of flags removes every permission, even the owner's.
    QFile(FilePath()).setPermissions(QFileDevice::Permissions());
    {
        // Must be in force before the file is opened. Its scope closes before the permissions are
        // given back below.
        FilePermissionsBindRoot bound;
        ASSERT_FALSE(QFile(FilePath()).open(QIODevice::ReadOnly)) << "the test needs an unreadable file";
        PreferencesDomain domain(FilePath());
        EXPECT_TRUE(domain.CopyAll().isEmpty());
        domain.SetValue("player", QStringLiteral("Ann"));
        // A file that cannot be read is not treated as damaged: nothing is set aside, and the save
        // fails instead of replacing contents the domain never saw.
        EXPECT_FALSE(domain.Synchronize());
        EXPECT_TRUE(domain.IsReadOnly());
    }
    // Reading the contents back needs the owner's permissions again when the test does not run as
    // root.
    QFile(FilePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(tilvora::test::ReadWholeFile(FilePath()), QByteArray("held by someone else"));
}

// The child writes a large new tree and stops between writing and replacing; the parent kills
// it there (or lets it finish) and reads the file back.
TEST_F(PreferencesTest, SaveCutOffByAKillLeavesTheOldFileOrTheNewOneWhole)
{
    QCborMap oldTree;
    oldTree.insert(QStringLiteral("player"), QStringLiteral("old"));
    WriteFile(PreferencesDomain::Encode(oldTree));
    QCborMap newTree;
    newTree.insert(QStringLiteral("player"), QStringLiteral("new"));
    newTree.insert(QStringLiteral("blob"), QByteArray(4 * 1024 * 1024, 'x'));

    // The order matters, because the file is not rewritten between rounds. The killed save must
    // leave the old tree in place for its own check, and only the second round puts the new tree
    // there.
    for (const bool killBeforeReplace : { true, false }) {
        SCOPED_TRACE(killBeforeReplace ? "killed before the replace" : "killed after it");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            PreferencesDomain domain(FilePath());
            for (auto it = newTree.constBegin(); it != newTree.constEnd(); ++it)
                domain.SetValue(it.key().toString(), it.value());
            // Never returns, so the child cannot run on into the parent's checks or the remaining
            // tests. The byte tells the parent that the child has reached its stopping point.
            auto signalAndWait = [&] {
                const char byte = 1;
                (void)!write(ready[1], &byte, 1);
                for (;;)
                    pause();
            };
            // With the hook set, Synchronize stops inside it, with the replacement still to come.
            // Without it, Synchronize returns first and the call after it sends the signal.
            if (killBeforeReplace)
                domain.SetBeforeReplaceHook(signalAndWait);
            domain.Synchronize();
            signalAndWait();
        }
        // With the parent's write end closed, a child that dies early makes the read return 0 and
        // the assertion fail, instead of blocking forever.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // SIGKILL cannot be caught, so no destructor or exit handler of the child gets to tidy up
        // or finish the save.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        PreferencesDomain reopened(FilePath());
        EXPECT_EQ(reopened.CopyAll(), killBeforeReplace ? oldTree : newTree);
        // An empty path shows that the file was read as valid, not set aside as damaged.
        EXPECT_TRUE(reopened.SetAsidePath().isEmpty());
    }
}

} // namespace
