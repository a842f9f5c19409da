#include "platform/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

// The folder itself, or the nearest one above it that stands: where a missing folder would be made.
QString NearestStandingFolder(const QString& folder)
{
    QString at = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo(at).isDir() && at != QStringLiteral("/"))
        at = QFileInfo(at).path();
    return at;
}

// A folder that is missing only says that making it failed: the folder it would be made in tells why.
int CauseOfMissing(const QString& folder)
{
    const QByteArray standing = QFile::encodeName(NearestStandingFolder(folder));
    struct statvfs disk { };
    if (::statvfs(standing.constData(), &disk) == 0 && (disk.f_flag & ST_RDONLY))
        return EROFS;
    if (::access(standing.constData(), W_OK | X_OK) != 0)
        return errno == EROFS ? EROFS : EACCES;
    return ENOENT;
}

} // namespace

QString WriteFailureCause(int error, const QString& folder)
{
    if (error == ENOENT || error == ENOTDIR)
        error = CauseOfMissing(folder);
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM:
        return QStringLiteral("you have no permission to write there");
    default:
        return QStringLiteral("the system said \u201C%1\u201D").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace platform
