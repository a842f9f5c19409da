#include "platform/RunningLock.h"

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A link is never followed to the lock, whatever it points to.
QString NotAFileAt(const QByteArray& name)
{
    struct stat status { };
    if (::lstat(name.constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("a link");
    return QString::fromStdString(WhatStandsAt(name.constData()));
}

} // namespace

RunningLock::~RunningLock()
{
    Release();
}

void RunningLock::Release()
{
    // The file stays: removing it would let a start that opened it a moment before hold a lock
    // on a file nobody else can find.
    if (fFile >= 0)
        ::close(fFile);
    fFile = -1;
    fWritable = false;
}

LockTake RunningLock::Take(const QString& path)
{
    Release();
    fNotAFile.clear();
    fWriteError = 0;
    const QByteArray name = QFile::encodeName(path);
    bool writable = true;
    int file = OpenRegularFile(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (file < 0)
        fWriteError = errno;
    if (file < 0 && (errno == EACCES || errno == EROFS)) {
        writable = false;
        file = OpenRegularFile(name.constData(), O_RDONLY | O_NOFOLLOW);
    }
    if (file < 0) {
        fNotAFile = NotAFileAt(name);
        return LockTake::Unavailable;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(file);
        return held ? LockTake::HeldElsewhere : LockTake::Unavailable;
    }
    // The holder's number, for a person who looks; nothing reads it. A full disk shows here.
    if (writable) {
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        errno = 0;
        writable = ::ftruncate(file, 0) == 0 && ::pwrite(file, pid.constData(), size_t(pid.size()), 0) == pid.size();
        if (!writable)
            fWriteError = errno != 0 ? errno : ENOSPC; // a short write: the disk took no more
    }
    fFile = file;
    fWritable = writable;
    return LockTake::Taken;
}

} // namespace platform
