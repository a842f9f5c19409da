// Which signals end the program through the handler, and that a closed pipe is not one of them.
// Each case runs in a child process: dispositions belong to the whole process.
#include "platform/FatalSignals.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kHandled = 77;

void ExitFromHandler(int)
{
    _exit(kHandled);
}

// The child's status after installing the handlers and running body; body's result is the
// child's exit status when it returns.
int RunInChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        platform::InstallFatalSignalHandlers(ExitFromHandler);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace

TEST(FatalSignals, AClosedReaderMakesWritesFailInsteadOfEndingTheProgram)
{
    const int status = RunInChild([] {
        int ends[2];
        if (pipe(ends) != 0)
            return 1;
        close(ends[0]);
        // Nobody reads: stderr piped into a command that has exited looks like this.
        if (write(ends[1], "warning\n", 8) != -1 || errno != EPIPE)
            return 2;
        std::raise(SIGPIPE);
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(platform::FatalSignalDescription(SIGPIPE), nullptr);
}

TEST(FatalSignals, FaultsStillReachTheHandler)
{
    for (const int signal : { SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS }) {
        SCOPED_TRACE(signal);
        const int status = RunInChild([signal] {
            std::raise(signal);
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), kHandled);
        ASSERT_NE(platform::FatalSignalDescription(signal), nullptr);
    }
}
