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
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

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
    ASSERT_FALSE(first.HandOver({}));
    QStringList received;
    int deliveries = 0;
    first.SetReceiver([&](const QStringList& paths) {
        received << paths;
        ++deliveries;
    });
    // The second start runs in another process in real use; here the first answers from the
    // event loop while the second waits for its connection.
    clSecondStart second;
    bool handedOver = false;
    QTimer::singleShot(0, [&] { handedOver = second.HandOver({ QStringLiteral("/x/a.vozk"), QStringLiteral("/x/b.vozk") }); });
    platform::WaitUntil([&] { return deliveries > 0; }, 10, 5000);
    EXPECT_TRUE(handedOver);
    EXPECT_EQ(received, (QStringList { "/x/a.vozk", "/x/b.vozk" }));
}

// A config folder where no lock can be made (here its place is taken by a file, which stops even
// the superuser) is not another program holding the lock: the start runs on its own and knows
// that its settings cannot be saved.
TEST(SecondStart, ALockThatCannotBeMadeIsNoRunningProgram)
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QFile blocker(home.filePath(QStringLiteral("Tilvora")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    clSecondStart start;
    EXPECT_FALSE(start.HandOver({ QStringLiteral("/x/a.vozk") }));
    EXPECT_TRUE(start.LockUnavailable());

    // With the folder sound again, a second start finds the first one's lock.
    ASSERT_TRUE(blocker.remove());
    clSecondStart first;
    ASSERT_FALSE(first.HandOver({}));
    EXPECT_FALSE(first.LockUnavailable());
    qputenv("XDG_CONFIG_HOME", before);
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
        sent = platform::SendLocal(
            clSecondStart::ServerName(folder), EncodeOpenMessage({ QStringLiteral("/x/a.vozk") }), 1000);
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

} // namespace
