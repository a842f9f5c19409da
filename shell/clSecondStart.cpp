#include "shell/clSecondStart.h"

#include "platform/Folders.h"
#include "platform/SystemLog.h"
#include "platform/WriteFailure.h"
#include "shell/clOpenMessage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Where neither of the two takes a socket path of the allowed length: a folder of this user's in
// the temporary folder, which TrustedSocket refuses when someone else made it.
QString PrivateTempFolder()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tilvora-%1").arg(geteuid()));
}

// The name both the socket and the runtime lock take from a config folder.
QString FolderTag(const QString& configFolder)
{
    const QByteArray hash = QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("tilvora-%1").arg(QString::fromLatin1(hash));
}

bool OwnedNotWritableByOthers(const struct stat& status)
{
    return status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The address file's text, read without waiting: anything but a small regular file of this user's
// (a FIFO, a link, a folder) names nothing.
QString ReadAddress(const QString& path)
{
    const int file = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return {};
    struct stat status {};
    char bytes[kSocketPathLimit + 2];
    ssize_t size = -1;
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && OwnedNotWritableByOthers(status))
        size = read(file, bytes, sizeof bytes);
    close(file);
    if (size <= 0 || size > kSocketPathLimit + 1)
        return {};
    const QString text = QString::fromUtf8(bytes, size).trimmed();
    return text.startsWith(QLatin1Char('/')) && !text.contains(QLatin1Char('\n')) ? text : QString();
}

QString FileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QStringLiteral("\u201c%1\u201d").arg(QFileInfo(path).fileName());
    return names.join(QStringLiteral(", "));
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
    for (const QString& folder : { RuntimeFolder(), configFolder, PrivateTempFolder() }) {
        if (folder.startsWith(QLatin1Char('/'))) {
            const QString path = QDir(folder).filePath(file);
            if (path.toUtf8().size() <= kSocketPathLimit && (QDir(folder).exists() || folder == PrivateTempFolder()))
                return path;
        }
    }
    return {};
}

QString clSecondStart::RuntimeLockPath(const QString& configFolder)
{
    const QString runtime = RuntimeFolder();
    return runtime.isEmpty() ? QString() : QDir(runtime).filePath(FolderTag(configFolder) + QStringLiteral(".lock"));
}

QString clSecondStart::AddressPath(const QString& configFolder)
{
    return QDir(configFolder).filePath(QStringLiteral("running.address"));
}

bool clSecondStart::TrustedSocket(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    struct stat socket {};
    struct stat folder {};
    return lstat(QFile::encodeName(path).constData(), &socket) == 0 && S_ISSOCK(socket.st_mode)
        && socket.st_uid == geteuid()
        && lstat(QFile::encodeName(QFileInfo(path).path()).constData(), &folder) == 0 && S_ISDIR(folder.st_mode)
        && OwnedNotWritableByOthers(folder);
}

std::string clSecondStart::UnwritableConfigText() const
{
    return QStringLiteral("Tilvora cannot write into its settings folder \u201C%1\u201D: %2. It starts anyway, but "
                          "settings cannot be saved.")
        .arg(QDir::toNativeSeparators(fConfigFolder), platform::WriteFailureCause(fConfigLock.WriteError(), fConfigFolder))
        .toStdString();
}

bool clSecondStart::TakeLocks(const QString& configFolder)
{
    fConfigFolder = configFolder;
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

clSecondStart::Outcome clSecondStart::HandOver(const QStringList& paths, bool listenLater)
{
    fFolder = ConfigFolder();
    bool first = TakeLocks(fFolder);
    if (!first) {
        // The running program may still be starting: it listens once it holds the lock.
        const platform::LocalSend sent = Send(fFolder, EncodeOpenMessage(paths));
        if (sent == platform::LocalSend::Sent)
            return Outcome::HandedOver;
        // A program that died meanwhile has let go of its locks: this start takes its place.
        first = TakeLocks(fFolder);
        if (!first) {
            const QString files = paths.isEmpty() ? QString() : QStringLiteral(" %1 did not open.").arg(FileNames(paths));
            if (sent == platform::LocalSend::NoAnswer) {
                fRefusal = QStringLiteral("Tilvora is already running, but it does not answer.");
                fRefusalDetail = QStringLiteral("It did not take the files.%1").arg(files);
            } else {
                fRefusal = QStringLiteral("Tilvora is already running, but this start cannot reach it.");
                fRefusalDetail = QStringLiteral("It listens in another session\u2019s runtime folder, or in none that only "
                                                "this user can write.%1")
                                     .arg(files);
            }
            platform::SystemLog((fRefusal + QLatin1Char(' ') + fRefusalDetail).toUtf8().constData());
            return Outcome::NotHandedOver;
        }
    }
    // Once the folder has been made: the name depends on it.
    fName = ServerName(fFolder);
    if (!HoldsLock()) {
        // Neither folder takes a lock: a second program could not be told apart.
        platform::SystemLog("no lock file can be made: starting without one");
        return Outcome::First;
    }
    if (!listenLater)
        Listen();
    return Outcome::First;
}

QStringList clSecondStart::Addresses(const QString& configFolder) const
{
    QStringList addresses;
    for (const QString& address : { ReadAddress(AddressPath(configFolder)), ServerName(configFolder) }) {
        if (!address.isEmpty() && !addresses.contains(address))
            addresses << address;
    }
    return addresses;
}

platform::LocalSend clSecondStart::Send(const QString& configFolder, const QByteArray& message)
{
    // Tried in turn until the wait is over: the running program may write its address meanwhile.
    QElapsedTimer clock;
    clock.start();
    platform::LocalSend result = platform::LocalSend::NoListener;
    do {
        for (const QString& address : Addresses(configFolder)) {
            if (!TrustedSocket(address))
                continue;
            const int left = int(std::max<qint64>(200, fAnswerMilliseconds - clock.elapsed()));
            const platform::LocalSend sent = platform::SendLocal(address, message, left);
            if (sent == platform::LocalSend::Sent)
                return sent;
            if (sent == platform::LocalSend::NoAnswer)
                result = sent;
        }
        if (result == platform::LocalSend::NoAnswer)
            break;
        QThread::msleep(100);
    } while (clock.elapsed() < fAnswerMilliseconds);
    return result;
}

void clSecondStart::Listen()
{
    if (!HoldsLock() || fListener || fName.isEmpty())
        return;
    if (fName.startsWith(PrivateTempFolder() + QLatin1Char('/')))
        mkdir(QFile::encodeName(PrivateTempFolder()).constData(), 0700);
    fListener = platform::ListenLocal(
        fName, kOpenMessageLimit, kReadMilliseconds, [this](const QByteArray& bytes) -> std::function<void()> {
            std::optional<QStringList> paths = DecodeOpenMessage(bytes);
            if (!paths) {
                platform::SystemLog("a damaged message from a second start was ignored");
                return {};
            }
            return [this, paths = *paths] { Deliver(paths); };
        });
    if (!fListener) {
        platform::SystemLog("files from a second start cannot be received");
        return;
    }
    WriteAddress();
}

void clSecondStart::WriteAddress()
{
    if (!fConfigLock.Held() || !fConfigLock.Writable())
        return;
    QSaveFile file(AddressPath(fFolder));
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(fListener->Address().toUtf8() + '\n') < 0 || !file.commit())
        platform::SystemLog("the socket's address cannot be written beside the lock");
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
