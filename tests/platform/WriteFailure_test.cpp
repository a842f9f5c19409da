// The cause a failed write is told by: the system's own, never a guess at a full disk.
#include "platform/WriteFailure.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(WriteFailureTest, TellsTheCauseTheSystemGave)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const struct {
        int error;
        const char* cause;
    } cases[] = {
        { ENOSPC, "the disk is full" },
        { EDQUOT, "the disk is full" },
        { EROFS, "the disk is read-only" },
        { EACCES, "you have no permission to write there" },
        { EPERM, "you have no permission to write there" },
        { EIO, "the system said \u201CInput/output error\u201D" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WriteFailureCause(c.error, home.path()).toStdString(), c.cause) << c.error;
}

// The cause of a missing folder as a player who is not root finds it: root may write anywhere,
// so a test run as root asks from a child process that gave its rights up.
std::string CauseAsAPlayer(const QString& folder)
{
    if (::geteuid() != 0)
        return platform::WriteFailureCause(ENOENT, folder).toStdString();
    int answer[2];
    if (::pipe(answer) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        const std::string cause = ::setuid(65534) == 0 ? platform::WriteFailureCause(ENOENT, folder).toStdString() : "";
        const ssize_t written = ::write(answer[1], cause.data(), cause.size());
        ::_exit(written == ssize_t(cause.size()) ? 0 : 1);
    }
    ::close(answer[1]);
    std::string cause;
    char buffer[128];
    for (ssize_t got; (got = ::read(answer[0], buffer, sizeof buffer)) > 0;)
        cause.append(buffer, size_t(got));
    ::close(answer[0]);
    ::waitpid(child, nullptr, 0);
    return cause;
}

// A folder that could not be made (a home that is read-only has no ".config"): the folder it
// would be made in says why, and one that could be written leaves the plain "no such file".
TEST(WriteFailureTest, AMissingFolderIsAskedOfTheFolderAboveIt)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    const QString home = top.filePath(QStringLiteral("home"));
    ASSERT_EQ(::mkdir(QFile::encodeName(home).constData(), 0555), 0);
    EXPECT_EQ(CauseAsAPlayer(home + QStringLiteral("/.config/Tilvora")), "you have no permission to write there");
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0755), 0);
    EXPECT_EQ(platform::WriteFailureCause(ENOENT, home + QStringLiteral("/.config/Tilvora")).toStdString(),
        "the system said \u201CNo such file or directory\u201D");
}

} // namespace
