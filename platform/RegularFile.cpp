/*
 * Opens files without blocking and lets only regular ones through. OpenRegularFile makes the check
 * on the descriptor it has already opened, and ReadRegularFile and ReadRegularImage build on it.
 * WhatStandsAt looks at the path separately, to put a refusal into words, which LogNotAFile sends
 * to the system log. Failures are told apart by errno, so the code takes care to keep it across
 * cleanup calls.
 */
#include "platform/RegularFile.h"

#include "platform/SystemLog.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray LocalName(const QString& path)
{
    return path.toUtf8();
}

} // namespace

int OpenRegularFile(const char* path, int flags, unsigned mode)
{
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    const int opened = ::open(path, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode_t(mode));
    if (opened < 0) {
        // ENXIO is a FIFO without a reader, or a socket; it is folded into EINVAL, while codes
        // such as EACCES reach the caller unchanged.
        if (errno == ENXIO)
            errno = EINVAL;
        return -1;
    }
    struct stat status { };
    // The flags are read back so that only O_NONBLOCK is cleared and others, such as O_APPEND,
    // survive.
    const int now = ::fcntl(opened, F_GETFL);
    if (::fstat(opened, &status) != 0 || !S_ISREG(status.st_mode) || now < 0
        || ::fcntl(opened, F_SETFL, now & ~O_NONBLOCK) != 0) {
        ::close(opened);
        errno = EINVAL;
        return -1;
    }
    return opened;
}

std::string WhatStandsAt(const char* path)
{
    // lstat sees the link itself; the stat below then replaces status with its target's, so a link
    // to a folder reads "a link to a folder".
    struct stat status { };
    if (path == nullptr || ::lstat(path, &status) != 0)
        return {};
    std::string link;
    if (S_ISLNK(status.st_mode)) {
        if (::stat(path, &status) != 0)
            return {};
        link = "a link to ";
    }
    if (S_ISREG(status.st_mode))
        return {};
    const char* kind = S_ISFIFO(status.st_mode)              ? "a FIFO"
        : S_ISDIR(status.st_mode)                            ? "a folder"
        : S_ISSOCK(status.st_mode)                           ? "a socket"
        : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "a device"
                                                             : "something that is not a file";
    return link + kind;
}

QString WhatStandsAt(const QString& path)
{
    return path.isEmpty() ? QString() : QString::fromStdString(WhatStandsAt(LocalName(path).constData()));
}

bool ReadRegularFile(const QString& path, QByteArray* bytes, qint64 limit)
{
    if (bytes == nullptr || path.isEmpty())
        return false;
    bytes->clear();
    const int fd = OpenRegularFile(LocalName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    // Gathered apart and handed over only after a clean end of file, so a read that fails halfway
    // leaves the caller's array empty.
    QByteArray read;
    struct stat status { };
    bool whole = ::fstat(fd, &status) == 0 && status.st_size <= limit;
    if (!whole)
        errno = EFBIG;
    char block[65536];
    while (whole) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        // The file may grow after fstat, so the limit is checked again before each block is added.
        if (read.size() + got > limit) {
            errno = EFBIG;
            whole = false;
            break;
        }
        read.append(block, qsizetype(got));
    }
    // close may change errno, and callers tell EFBIG from other failures by it.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (whole)
        *bytes = std::move(read);
    return whole;
}

QImage ReadRegularImage(const QString& path)
{
    QByteArray bytes;
    QImage picture;
    if (ReadRegularFile(path, &bytes))
        picture.loadFromData(bytes);
    return picture;
}

bool LogNotAFile(const char* what, const char* path)
{
    const int saved = errno;
    const std::string kind = WhatStandsAt(path);
    // A null path gives an empty kind, so it never reaches the string built below.
    if (!kind.empty()) {
        const std::string line = std::string(what ? what : "the file") + " \u201C" + path + "\u201D is "
            + kind + ", not a file: it is left out";
        SystemLog(line.c_str());
    }
    errno = saved;
    return !kind.empty();
}

} // namespace platform
