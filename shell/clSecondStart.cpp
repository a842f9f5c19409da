#include "shell/clSecondStart.h"

#include "platform/Folders.h"
#include "platform/SystemLog.h"
#include "shell/clOpenMessage.h"

#include <QCryptographicHash>
#include <QDir>

namespace {

constexpr int kConnectMilliseconds = 3000;
constexpr int kReadMilliseconds = 5000;
// Unix socket paths hold at most 107 bytes.
constexpr qsizetype kSocketPathLimit = 100;

QString ConfigFolder()
{
    return QDir(platform::ConfigHome()).filePath(QStringLiteral("Tilvora"));
}

} // namespace

clSecondStart::clSecondStart() = default;

clSecondStart::~clSecondStart() = default;

QString clSecondStart::ServerName(const QString& configFolder)
{
    const QByteArray hash = QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString file = QStringLiteral("tilvora-%1.socket").arg(QString::fromLatin1(hash));
    // The runtime folder is the user's alone; the config folder is the fallback.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    for (const QString& folder : { runtime, configFolder }) {
        if (folder.startsWith(QLatin1Char('/')) && QDir(folder).exists()) {
            const QString path = QDir(folder).filePath(file);
            if (path.toUtf8().size() <= kSocketPathLimit)
                return path;
        }
    }
    // Qt puts a plain name in the temporary folder, readable by this user only.
    return file;
}

bool clSecondStart::HandOver(const QStringList& paths, bool listenLater)
{
    const QString folder = ConfigFolder();
    platform::MakeFolderPath(folder);
    fLock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("running.lock")));
    // A lock left by a program that died is taken over.
    fLock->setStaleLockTime(0);
    fName = ServerName(folder);
    if (fLock->tryLock(0)) {
        if (!listenLater)
            Listen();
        return false;
    }
    // Only a lock that another program holds means one is running; one that cannot be
    // written means nobody can hold it.
    if (fLock->error() != QLockFile::LockFailedError) {
        fLock.reset();
        fLockUnavailable = true;
        platform::SystemLog("the lock file cannot be created: starting without it");
        return false;
    }
    fLock.reset();
    // The running program may still be starting: it listens once it holds the lock.
    if (platform::SendLocal(fName, EncodeOpenMessage(paths), kConnectMilliseconds) != platform::LocalSend::Sent)
        platform::SystemLog("already running, but the running program does not answer");
    return true;
}

void clSecondStart::Listen()
{
    if (!fLock || fListener)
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
