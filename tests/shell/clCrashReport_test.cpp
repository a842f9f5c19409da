// Crash and error reporting, run in child processes: the records in the error log, the exit
// statuses of the entry, and the signal path.
#include "library/core/clApplication.h"
#include "library/core/clDataFolder.h"
#include "library/core/clException.h"
#include "platform/AlertPresenter.h"
#include "shell/TilvoraApplication.h"
#include "shell/clCrashReport.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Answers alerts in place of a window and counts the fatal ones: critical style, the exact
// message, and a text that names the log. Another alert is answered just the same but leaves the
// count alone, so a body learns from fatal == 1 that its failure was told once and in the right
// words.
class CountingPresenter : public platform::AlertPresenter {
public:
    bool Present(const platform::Alert& alert) override
    {
        if (alert.style == platform::AlertStyle::Critical
            && alert.message == "An unexpected error has occurred."
            && alert.informative.contains("vozk.error"))
            ++fatal;
        return true;
    }
    int fatal = 0;
};

// Exit status of a child that ran body; a child whose alerts were not one fatal alert per
// report exits with 100 instead.
constexpr int kWrongAlerts = 100;

// Runs body in a forked child, so that a signal or an exit ends the child and leaves the test
// program running. The result is the raw status of waitpid: check WIFEXITED before taking
// WEXITSTATUS. The body has to speak through its return value or the log, since a failed
// expectation in the child does not count in the parent. The child leaves by _exit, which skips
// exit handlers, static destructors and the remaining tests.
int RunInChild(const std::function<int(CountingPresenter&)>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        CountingPresenter presenter;
        platform::ScopedAlertPresenter installed(presenter);
        ::_exit(body(presenter));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Searches on from one character past the last hit, so overlapping hits count too: "aa" stands
// twice in "aaa". Records are counted by their closing "-----\n"; a longer row of dashes still
// counts once, as the line end must follow.
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class CrashReportTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fData.isValid());
        // Copied into a string before setenv runs, which may invalidate the pointer from getenv.
        // An unset variable comes back as an empty one, which the XDG rules treat alike. Forked
        // children inherit the new value and so write their log below the temporary folder.
        const char* old = std::getenv("XDG_DATA_HOME");
        fOldData = old != nullptr ? old : "";
        // A data home that does not exist yet, as on a fresh account.
        ::setenv("XDG_DATA_HOME", (fData.path() + "/new/share").toUtf8().constData(), 1);
    }
    void TearDown() override { ::setenv("XDG_DATA_HOME", fOldData.c_str(), 1); }

    std::string Log() const
    {
        return tilvora::test::ReadWholeFile(fData.path() + "/new/share/vozk.error").toStdString();
    }
    bool LogExists() const { return QFileInfo::exists(fData.path() + "/new/share/vozk.error"); }

    // Main with an application object that fails to be made: what it throws escapes into Main.
    static int MainFailing(const std::function<void()>& fail)
    {
        char name[] = "tilvora";
        char* argv[] = { name, nullptr };
        // The factory runs inside Main, so what fail throws goes through Main's own handling, and
        // the result is the status the program would end with.
        return gApplication.Main(1, argv, [&fail](int&, char**) -> std::unique_ptr<QCoreApplication> {
            fail();
            return nullptr;
        });
    }

    QTemporaryDir fData;
    std::string fOldData;
};

// The day of the month takes two characters, the first of which may be a space: " 5" and "15"
// match, "5" alone does not.
const std::regex kHeader(
    R"(Tilvora [0-9.]+ (error|exception) - \w{3} \w{3} [ 0-9]\d \d\d:\d\d:\d\d \d{4}\n\n)");
// Needs at least one symbol line and one address of exactly 16 upper-case hex digits, leading
// zeros included.
const std::regex kStack(R"(\nThread:\n\n\[symbols\]\n(.+\n)+\n\[addresses\]\n(0x[0-9A-F]{16}\n)+\n)");

} // namespace

TEST_F(CrashReportTest, WhatEscapesMainIsRecordedWithItsStatus)
{
    struct Case {
        const char* what;
        std::function<void()> fail;
        int status;
        const char* kind;
        const char* body;
    };
    const Case cases[] = {
        { "a thrown text", [] { throw "clDisplay::Initialize"; }, -2, "error", "Unidentified exception.\n" },
        { "the program's exception", [] { throw clException("clGame::Initialize"); }, -3, "error",
            "No exception information available.\n" },
        { "a standard exception", [] { throw std::runtime_error("bad deal"); }, -3, "exception",
            "Name: std::runtime_error\nReason: bad deal\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Records are appended, so a log left by the case before would raise the count below to 2.
        QFile::remove(fData.path() + "/new/share/vozk.error");
        const int status = RunInChild([&c](CountingPresenter& presenter) {
            const int result = MainFailing(c.fail);
            return presenter.fatal == 1 ? result : kWrongAlerts;
        });
        ASSERT_TRUE(WIFEXITED(status));
        // An exit status keeps the low eight bits: -2 arrives as 254 and -3 as 253, so neither can
        // be mistaken for kWrongAlerts.
        EXPECT_EQ(WEXITSTATUS(status), c.status & 0xFF);
        const std::string log = Log();
        EXPECT_EQ(CountOf(log, "-----\n"), 1) << log;
        EXPECT_NE(log.find(std::string(" ") + c.kind + " - "), std::string::npos) << log;
        EXPECT_NE(log.find(c.body), std::string::npos) << log;
        EXPECT_TRUE(std::regex_search(log, kHeader)) << log;
    }
}

TEST_F(CrashReportTest, FatalSignalsWriteOneRecordWithTheStack)
{
    struct Case {
        int signal;
        const char* reason;
    };
    const Case cases[] = {
        { SIGSEGV, "Reason: Signal 11 (Segmentation fault) was received.\n" },
        { SIGABRT, "Reason: Signal 6 (Aborted) was received.\n" },
        { SIGBUS, "Reason: Signal 7 (Bus error) was received.\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        QFile::remove(fData.path() + "/new/share/vozk.error");
        const int status = RunInChild([&c](CountingPresenter& presenter) {
            InstallCrashHandlers();
            std::raise(c.signal);
            return presenter.fatal; // not reached
        });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), -3 & 0xFF);
        const std::string log = Log();
        EXPECT_EQ(CountOf(log, "-----\n"), 1) << log;
        EXPECT_NE(log.find("Name: SignalException\n"), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_TRUE(std::regex_search(log, kStack)) << log;
    }
}

TEST_F(CrashReportTest, TwoFailuresAppendTwoRecords)
{
    // The body installs no handlers itself, so the status of -3 after the second failure shows
    // that Main installed them and left them in place when it returned.
    const int status = RunInChild([](CountingPresenter&) {
        MainFailing([] { throw "first"; });
        std::raise(SIGSEGV);
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), -3 & 0xFF);
    const std::string log = Log();
    EXPECT_EQ(CountOf(log, "-----\n"), 2) << log;
    EXPECT_LT(log.find(" error - "), log.find(" exception - "));
}

TEST_F(CrashReportTest, OnceTheDataFolderIsNamedTheLogLiesInIt)
{
    const int status = RunInChild([](CountingPresenter&) {
        InstallCrashHandlers();
        SetDataFolder("Tilvora");
        InstallCrashHandlers();
        // Ends the process itself: the status expected is 253, while the return below would give
        // 0.
        ReportFatalError(nullptr);
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_FALSE(LogExists());
    const QByteArray log = tilvora::test::ReadWholeFile(fData.path() + "/new/share/Tilvora/vozk.error");
    EXPECT_TRUE(log.contains("Unidentified exception.\n-----\n"));
}

TEST_F(CrashReportTest, EscapedEventHandlerExceptionEndsTheProcess)
{
    const int status = RunInChild([](CountingPresenter& presenter) {
        InstallCrashHandlers();
        TilvoraApplication::Deliver([]() -> bool { throw std::logic_error("slot"); });
        // Would give 50 or more, which cannot pass for the expected 253.
        return presenter.fatal + 50; // not reached
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), -3 & 0xFF);
    EXPECT_NE(Log().find("Reason: slot\n"), std::string::npos);
    EXPECT_TRUE(TilvoraApplication::Deliver([] { return true; }));
}

TEST_F(CrashReportTest, NoArgumentVectorEndsAtOnceWritingNothing)
{
    char name[] = "tilvora";
    char* argv[] = { name, nullptr };
    testing::internal::CaptureStderr();
    // Main turns a thrown text into -2 and a record, so -1 without a log shows that the factory
    // was not called.
    const auto loop = [](int&, char**) -> std::unique_ptr<QCoreApplication> { throw "must not run"; };
    EXPECT_EQ(gApplication.Main(0, argv, loop), -1);
    EXPECT_EQ(gApplication.Main(1, nullptr, loop), -1);
    char empty[] = "";
    char* emptyName[] = { empty, nullptr };
    EXPECT_EQ(gApplication.Main(1, emptyName, loop), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(LogExists());
}

TEST_F(CrashReportTest, TheProgramWithAnEmptyArgumentVectorEndsWithMinusOne)
{
    const std::string program = TILVORA_BIN_DIR "/tilvora";
    if (::access(program.c_str(), X_OK) != 0)
        GTEST_SKIP() << "the program is not built";
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20); // survives execve: a program that does not end fails the test instead
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        // Newer Linux kernels put one empty string in place of an empty vector, so the program may
        // see one argument with an empty name; the test before this one covers both forms.
        char* const argv[] = { nullptr };
        ::execve(program.c_str(), argv, environ);
        ::_exit(99);
    }
    ::close(output[1]);
    // The write end was closed above because read gives 0 only once the last writer is gone.
    // Reading comes before waitpid, as a child that filled the pipe would otherwise wait for a
    // reader while the parent waited for it.
    std::string written;
    char buffer[256];
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, std::size_t(n));
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // This is -1 cut to eight bits; 99 would mean that execve failed.
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_EQ(written, "");
    EXPECT_FALSE(LogExists());
}
