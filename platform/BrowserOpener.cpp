#include "platform/BrowserOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

constexpr int kPollMilliseconds = 250;

// Watches one started opener until it ends; lives under the application object, so that a
// program that ends first leaves the opener running.
class OpenerWatch : public QObject {
public:
    OpenerWatch(pid_t pid, std::function<void()> onFailure)
        : QObject(QCoreApplication::instance())
        , fPid(pid)
        , fOnFailure(std::move(onFailure))
    {
        // A descriptor that becomes readable when the process ends; polling where the system
        // has none.
        fPidFile = int(::syscall(SYS_pidfd_open, pid, 0));
        if (fPidFile >= 0) {
            auto* notifier = new QSocketNotifier(fPidFile, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, [this] { Check(); });
        } else {
            auto* timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, [this] { Check(); });
            timer->start(kPollMilliseconds);
        }
    }
    ~OpenerWatch() override
    {
        if (fPidFile >= 0)
            ::close(fPidFile);
    }

private:
    void Check()
    {
        int status = 0;
        const pid_t ended = fEnded ? 0 : ::waitpid(fPid, &status, WNOHANG);
        if (ended == 0)
            return;
        fEnded = true;
        const bool failed = ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        if (failed && fOnFailure)
            fOnFailure();
        deleteLater();
    }

    pid_t fPid;
    int fPidFile = -1;
    bool fEnded = false;
    std::function<void()> fOnFailure;
};

// The opener in a session of its own, with the signals a child expects: a terminal closed under
// the program does not take the browser with it.
bool Spawn(const QString& opener, const QByteArray& address, pid_t* pid)
{
    const QByteArray program = QFile::encodeName(opener);
    char* const arguments[] = { const_cast<char*>(program.constData()), const_cast<char*>(address.constData()), nullptr };
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t usual;
    sigemptyset(&usual);
    for (int signal : { SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD })
        sigaddset(&usual, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int result = ::posix_spawn(pid, program.constData(), &files, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return result == 0;
}

} // namespace

bool OpenInBrowser(const QString& address, std::function<void()> onFailure)
{
    // Only a whole address goes to the opener: nothing that it could read as one of its options.
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !QCoreApplication::instance())
        return QDesktopServices::openUrl(url);
    pid_t pid = 0;
    if (!Spawn(opener, url.toEncoded(), &pid))
        return false;
    new OpenerWatch(pid, std::move(onFailure));
    return true;
}

} // namespace platform
