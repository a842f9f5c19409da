/*
 * Redirects the process's home, config and data variables to a temporary folder, and finds and
 * reads fixture files for the tests.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace tilvora::test {

PrivateHome::PrivateHome()
    : fDir(QDir::tempPath() + "/tilvora-test-XXXXXX")
{
    const QByteArray root = fDir.path().toUtf8();
    // Only the home folder is made here; the config and data folders are named but not created.
    QDir().mkpath(fDir.path() + "/home");
    ::setenv("HOME", (root + "/home").constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
}

PrivateHome::~PrivateHome() = default;

QString FixturePath(const QString& relative)
{
    return QStringLiteral(TILVORA_FIXTURES_DIR) + "/" + relative;
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace tilvora::test
