// The second start's message and hand-over.
#include "shell/clOpenMessage.h"
#include "shell/clSecondStart.h"

#include "library/core/clFormat.h"
#include "platform/Folders.h"
#include "platform/LocalSocket.h"
#include "platform/RunLoop.h"
#include "shell/clRunHooks.h"
#include "shell/clSettings.h"
#include "shell/clShellRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sys/stat.h>

namespace {

using Outcome = clSecondStart::Outcome;

// What a second start does, in a thread of its own as it is another process in real use: the
// first answers from the event loop meanwhile.
template <class Start> auto Meanwhile(Start start)
{
    auto done = std::async(std::launch::async, start);
    platform::WaitUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10, 20000);
    return done.get();
}

QByteArray Message(std::initializer_list<QByteArray> parts)
{
    QByteArray message("TVOPEN1", 8);
    for (const QByteArray& part : parts)
        message += part;
    return message;
}

TEST(OpenMessage, OnlyWholeWellFormedMessagesAreRead)
{
    const QStringList paths = { QStringLiteral("/home/ann/a game.vozk"), QStringLiteral("/tmp/\u00e9t\u00e9.tiles") };
    EXPECT_EQ(DecodeOpenMessage(EncodeOpenMessage(paths)), paths);
    EXPECT_EQ(DecodeOpenMessage(EncodeOpenMessage({})), QStringList());

    const QByteArray refused[] = {
        QByteArray(),
        QByteArray("TVOPEN1"), // the start without its NUL
        QByteArray("TVOPEN2", 8),
        Message({ QByteArray("/a", 2) }), // unterminated
        Message({ QByteArray("relative", 9) }),
        Message({ QByteArray("\0", 1) }), // empty path
        Message({ QByteArray("/\xC3\x28", 4) }), // not UTF-8
        Message({ QByteArray("/") + QByteArray(kOpenMessagePathLength, 'x') + QByteArray("\0", 1) }),
        QByteArray("TVOPEN1", 8) + QByteArray(kOpenMessageLimit, '/'),
    };
    for (const QByteArray& message : refused)
        EXPECT_FALSE(DecodeOpenMessage(message).has_value()) << message.left(40).toStdString();

    QByteArray many("TVOPEN1", 8);
    for (int i = 0; i <= kOpenMessagePaths; ++i)
        many += QByteArray("/f", 2) + QByteArray("\0", 1);
    EXPECT_FALSE(DecodeOpenMessage(many).has_value());
}

TEST(SecondStart, ASecondStartHandsItsFilesToTheFirst)
{
    clSecondStart first;
    ASSERT_EQ(first.HandOver({}), Outcome::First);
    QStringList received;
    int deliveries = 0;
    first.SetReceiver([&](const QStringList& paths) {
        received << paths;
        ++deliveries;
    });
    const Outcome second = Meanwhile([] {
        return clSecondStart().HandOver({ QStringLiteral("/x/a.vozk"), QStringLiteral("/x/b.vozk") });
    });
    EXPECT_EQ(second, Outcome::HandedOver);
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(received, (QStringList { "/x/a.vozk", "/x/b.vozk" }));
}

// The config and runtime folders of one start, fresh for each case.
class Folders {
public:
    Folders()
        : fConfig(qgetenv("XDG_CONFIG_HOME"))
        , fRuntime(qgetenv("XDG_RUNTIME_DIR"))
        , fHadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        QDir().mkpath(Runtime());
        qputenv("XDG_CONFIG_HOME", fHome.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", Runtime().toUtf8());
    }
    ~Folders()
    {
        qputenv("XDG_CONFIG_HOME", fConfig);
        if (fHadRuntime)
            qputenv("XDG_RUNTIME_DIR", fRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString Config() const { return fHome.filePath(QStringLiteral("config/Tilvora")); }
    QString Lock() const { return Config() + QStringLiteral("/running.lock"); }
    QString Runtime() const { return fHome.filePath(QStringLiteral("run")); }
    void Write(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir fHome;
    QByteArray fConfig;
    QByteArray fRuntime;
    bool fHadRuntime;
};

// The number of a process that has ended.
qint64 DeadProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// A lock file that no live process holds, whatever it holds (what a power cut or a crash soon
// after a start leaves), is taken over; the start that took it is then the one a later start finds.
TEST(SecondStart, ALockNoLiveProgramHoldsIsTakenOverWhateverItsBytes)
{
    const QByteArray random("\x00\xff\x13TVOPEN1\x00\x80\n\n\xfe", 15);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "random bytes", random },
        { "a dead process", QByteArray::number(DeadProcess()) + "\ntilvora\n" + QSysInfo::machineHostName().toUtf8() + "\n" },
        { "a live process that holds nothing", "1\ninit\n\n" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Folders folders;
        folders.Write(folders.Lock(), each.bytes);
        clSecondStart first;
        ASSERT_EQ(first.HandOver({}, true), Outcome::First);
        EXPECT_TRUE(first.HoldsLock());
        EXPECT_FALSE(first.ConfigUnwritable());
        clSecondStart second(200);
        EXPECT_EQ(second.HandOver({ QStringLiteral("/x/a.vozk") }), Outcome::NotHandedOver) << "the first start holds it now";
    }
}

// Another live process holding the lock is a running program, answer or not: a second start
// that was not heard says so, naming its file, and ends after its wait. Once that process has
// died, its lock is free.
TEST(SecondStart, ALiveHolderThatDoesNotAnswerEndsTheStartUntilItDies)
{
    Folders folders;
    QDir().mkpath(folders.Config());
    QProcess holder;
    // -o: the lock is flock(1)'s own, not its command's, so that it dies with flock(1).
    holder.start(QStringLiteral("flock"), { QStringLiteral("-o"), folders.Lock(), QStringLiteral("-c"), QStringLiteral("echo held; exec sleep 60") });
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << "flock(1) holds the lock";

    clSecondStart second(300);
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(second.HandOver({ QStringLiteral("/x/a.vozk") }), Outcome::NotHandedOver);
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_FALSE(second.HoldsLock());
    // It has no socket at all.
    EXPECT_EQ(second.Refusal().toStdString(), "Tilvora is already running, but this start cannot reach it.");
    EXPECT_TRUE(second.RefusalDetail().contains(QStringLiteral("\u201ca.vozk\u201d did not open")))
        << second.RefusalDetail().toStdString();

    holder.kill();
    holder.waitForFinished();
    clSecondStart after;
    EXPECT_EQ(after.HandOver({}, true), Outcome::First);
    EXPECT_TRUE(after.HoldsLock());
}

// Where the config folder cannot be written (here its place is taken by a file, which stops even
// the superuser), the lock is taken in the runtime folder: the start knows its settings cannot be
// saved, and a second start, whether the folder is sound again or not, still finds it.
TEST(SecondStart, AnUnwritableConfigFolderLocksInTheRuntimeFolder)
{
    Folders folders;
    folders.Write(folders.Config(), "not a folder");
    clSecondStart first;
    ASSERT_EQ(first.HandOver({}), Outcome::First);
    EXPECT_TRUE(first.ConfigUnwritable());
    EXPECT_TRUE(first.HoldsLock());
    EXPECT_TRUE(QFileInfo::exists(clSecondStart::RuntimeLockPath(folders.Config())));

    EXPECT_EQ(Meanwhile([] { return clSecondStart(2000).HandOver({}, true); }), Outcome::HandedOver);
    ASSERT_TRUE(QFile::remove(folders.Config()));
    clSecondStart third(2000);
    EXPECT_EQ(Meanwhile([&third] { return third.HandOver({}, true); }), Outcome::HandedOver)
        << "the config folder sound again";
    EXPECT_FALSE(third.HoldsLock());

    // Without a runtime folder either, nothing tells two programs apart: the start runs alone.
    ASSERT_TRUE(QDir(folders.Config()).removeRecursively());
    folders.Write(folders.Config(), "not a folder");
    qunsetenv("XDG_RUNTIME_DIR");
    clSecondStart alone;
    EXPECT_EQ(alone.HandOver({}, true), Outcome::First);
    EXPECT_FALSE(alone.HoldsLock());
}

// The first start asks for the first player's name before any window of its own: a second start
// meanwhile is heard, and does not give up after its wait (its files then wait for the list).
TEST(SecondStart, ASecondStartDuringTheFirstPlayersNameIsHeard)
{
    // Outlives the run's state, which holds the lock until the process ends.
    static QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    InstallShellRun({});
    platform::LocalSend sent = platform::LocalSend::NoAnswer;
    gSettings.SetNameAsker([&sent](char* name, u32 length) {
        const QString folder = QDir(platform::ConfigHome()).filePath(QStringLiteral("Tilvora"));
        sent = Meanwhile([folder] {
            return platform::SendLocal(
                clSecondStart::ServerName(folder), EncodeOpenMessage({ QStringLiteral("/x/a.vozk") }), 1000);
        });
        FormatString(name, length, "%s", "Ann");
        return true;
    });
    ASSERT_FALSE(RunHooks().handOver()) << "the first start";
    char name[64] = "";
    ASSERT_TRUE(gSettings.GetNameAsker() && gSettings.GetNameAsker()(name, sizeof name));
    EXPECT_STREQ(name, "Ann");
    EXPECT_EQ(sent, platform::LocalSend::Sent);
    gSettings.SetNameAsker(nullptr);
    SetRunHooks({});
    qputenv("XDG_CONFIG_HOME", before);
}

// A second start from another session of the same user (another runtime folder, or none) reaches
// the running program by the address it left beside its lock. A socket that is not this user's
// own in a folder of its own is not spoken to, and an address file that is a FIFO stops nothing.
TEST(SecondStart, ASecondStartFromAnotherRuntimeFolderReachesTheFirst)
{
    Folders folders;
    clSecondStart first;
    ASSERT_EQ(first.HandOver({}), Outcome::First);
    ASSERT_TRUE(first.Listening());
    QStringList received;
    first.SetReceiver([&](const QStringList& paths) { received << paths; });
    const QString other = QFileInfo(folders.Runtime()).path() + QStringLiteral("/other-run");
    ASSERT_TRUE(QDir().mkpath(other));
    for (const bool unset : { false, true }) {
        SCOPED_TRACE(unset ? "none" : "another runtime folder");
        if (unset)
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", other.toUtf8());
        received.clear();
        EXPECT_EQ(Meanwhile([] { return clSecondStart(2000).HandOver({ QStringLiteral("/x/a.vozk") }); }), Outcome::HandedOver);
        EXPECT_EQ(received, QStringList { QStringLiteral("/x/a.vozk") });
    }

    const QString address = clSecondStart::AddressPath(folders.Config());
    ASSERT_TRUE(QFile::remove(address));
    ASSERT_EQ(::mkfifo(QFile::encodeName(address).constData(), 0600), 0);
    QElapsedTimer waited;
    waited.start();
    clSecondStart blocked(500);
    EXPECT_EQ(blocked.HandOver({ QStringLiteral("/x/a.vozk") }), Outcome::NotHandedOver);
    EXPECT_LT(waited.elapsed(), 5000);
}

TEST(SecondStart, OnlyASocketOfThisUsersOwnInAFolderNoOneElseWritesIsTrusted)
{
    Folders folders;
    clSecondStart first;
    ASSERT_EQ(first.HandOver({}), Outcome::First);
    const QString socket = clSecondStart::ServerName(folders.Config());
    const QByteArray folder = QFile::encodeName(folders.Runtime());
    ASSERT_TRUE(QFileInfo(socket).exists());
    EXPECT_FALSE(clSecondStart::TrustedSocket(QStringLiteral("relative.socket")));
    EXPECT_FALSE(clSecondStart::TrustedSocket(folders.Lock())) << "no socket";
    const QString link = QDir(folders.Runtime()).filePath(QStringLiteral("link.socket"));
    ASSERT_TRUE(QFile::link(socket, link));
    EXPECT_FALSE(clSecondStart::TrustedSocket(link));
    for (const mode_t mode : { 0700, 0755, 0775, 0757, 01777 }) {
        ASSERT_EQ(::chmod(folder.constData(), mode), 0);
        EXPECT_EQ(clSecondStart::TrustedSocket(socket), (mode & 022) == 0) << std::oct << mode;
    }
    ::chmod(folder.constData(), 0700);
}

// A running program that does not answer in time (frozen, here: its loop does not turn while the
// second start waits) is told nothing it takes later: the files the second start said did not
// open stay unopened once it is back.
TEST(SecondStart, FilesOfASecondStartThatGaveUpDoNotOpenLater)
{
    Folders folders;
    clSecondStart first;
    ASSERT_EQ(first.HandOver({}), Outcome::First);
    QStringList received;
    first.SetReceiver([&](const QStringList& paths) { received << paths; });
    clSecondStart second(300);
    EXPECT_EQ(second.HandOver({ QStringLiteral("/x/a.vozk") }), Outcome::NotHandedOver);
    platform::WaitUntil([] { return false; }, 10, 1000);
    EXPECT_EQ(received, QStringList());
}

} // namespace
