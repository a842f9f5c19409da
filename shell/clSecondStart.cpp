#include "shell/clSecondStart.h"

#include "platform/Folders.h"
#include "platform/SystemLog.h"
#include "shell/clOpenMessage.h"

#include <QCryptographicHash>
#include <QDir>

namespace {

constexpr int kReadMilliseconds = 5000;
// Unix socket paths hold at most 107 bytes.
constexpr qsizetype kSocketPathLimit = 100;

QString ConfigFolder()
{
    return QDir(platform::ConfigHome()).filePath(QStringLiteral("Tilvora"));
}

// The runtime folder, when there is one: the user's alone, and writable where the config
// folder may not be.
QString RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.startsWith(QLatin1Char('/')) && QDir(runtime).exists() ? runtime : QString();
}

// The name both the socket and the runtime lock take from a config folder.
QString FolderTag(const QString& configFolder)
{
    const QByteArray hash = QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("tilvora-%1").arg(QString::fromLatin1(hash));
}

} // namespace

clSecondStart::clSecondStart(int answerMilliseconds)
    : fAnswerMilliseconds(answerMilliseconds)
{
}

clSecondStart::~clSecondStart() = default;

QString clSecondStart::ServerName(const QString& configFolder)
{
    const QString file = FolderTag(configFolder) + QStringLiteral(".socket");
    // The runtime folder is the user's alone; the config folder is the fallback.
    for (const QString& folder : { RuntimeFolder(), configFolder }) {
        if (folder.startsWith(QLatin1Char('/')) && QDir(folder).exists()) {
            const QString path = QDir(folder).filePath(file);
            if (path.toUtf8().size() <= kSocketPathLimit)
                return path;
        }
    }
    // Qt puts a plain name in the temporary folder, readable by this user only.
    return file;
}

QString clSecondStart::RuntimeLockPath(const QString& configFolder)
{
    const QString runtime = RuntimeFolder();
    return runtime.isEmpty() ? QString() : QDir(runtime).filePath(FolderTag(configFolder) + QStringLiteral(".lock"));
}

bool clSecondStart::TakeLocks(const QString& configFolder)
{
    platform::MakeFolderPath(configFolder);
    const platform::LockTake config = fConfigLock.Take(QDir(configFolder).filePath(QStringLiteral("running.lock")));
    if (config == platform::LockTake::HeldElsewhere)
        return false;
    // Something that is not a file in the lock's place says nothing of the folder: the lock is
    // then the runtime folder's alone.
    fConfigUnwritable = !fConfigLock.Writable() && fConfigLock.NotAFile().isEmpty();
    if (!fConfigLock.NotAFile().isEmpty())
        platform::SystemLog(
            ("running.lock is " + fConfigLock.NotAFile() + ", not a file: it is left as it is")
                .toUtf8()
                .constData());
    // Also where the config folder can be written: a program that started while it could not
    // holds only this one.
    const QString runtime = RuntimeLockPath(configFolder);
    if (!runtime.isEmpty() && fRuntimeLock.Take(runtime) == platform::LockTake::HeldElsewhere) {
        fConfigLock.Release();
        return false;
    }
    return true;
}

bool clSecondStart::HandOver(const QStringList& paths, bool listenLater)
{
    const QString folder = ConfigFolder();
    const bool first = TakeLocks(folder);
    // Once the folder has been made: the name depends on it.
    fName = ServerName(folder);
    if (first) {
        if (!HoldsLock()) {
            // Neither folder takes a lock: a second program could not be told apart.
            platform::SystemLog("no lock file can be made: starting without one");
            return false;
        }
        if (!listenLater)
            Listen();
        return false;
    }
    // The running program may still be starting: it listens once it holds the lock.
    if (platform::SendLocal(fName, EncodeOpenMessage(paths), fAnswerMilliseconds) != platform::LocalSend::Sent)
        platform::SystemLog("already running, but the running program does not answer");
    return true;
}

void clSecondStart::Listen()
{
    if (!HoldsLock() || fListener)
        return;
    fListener = platform::ListenLocal(fName, kOpenMessageLimit, kReadMilliseconds, [this](const QByteArray& bytes) {
        if (std::optional<QStringList> paths = DecodeOpenMessage(bytes))
            Deliver(*paths);
        else
            platform::SystemLog("a damaged message from a second start was ignored");
    });
    if (!fListener)
        platform::SystemLog("files from a second start cannot be received");
}

void clSecondStart::SetReceiver(Receiver receiver)
{
    fReceiver = std::move(receiver);
    if (fReceiver && !fWaiting.isEmpty()) {
        const QStringList waiting = std::exchange(fWaiting, {});
        fReceiver(waiting);
    }
}

void clSecondStart::Deliver(const QStringList& paths)
{
    if (fReceiver)
        fReceiver(paths);
    else
        fWaiting << paths;
}
