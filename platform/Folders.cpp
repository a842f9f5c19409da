/*
 * Works out each folder afresh from the executable's link or the environment and keeps nothing, so
 * a changed variable shows in the next answer. DataHome and ConfigHome share the rules in
 * XdgFolder; only MakeFolderPath touches the disk to create anything.
 */
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace platform {

namespace {

QString HomeFolder()
{
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; used as it is, it would put the config folder at /.config.
    return home != nullptr && *home != '\0' ? QString::fromLocal8Bit(home) : QDir::homePath();
}

// The XDG rules: a relative path in the variable is invalid and is ignored.
QString XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(value));
    return QDir::cleanPath(HomeFolder() + "/" + fallback);
}

} // namespace

QString ExecutableFolder()
{
    const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    return exe.absolutePath();
}

QString ResourcesFolder()
{
    return QDir::cleanPath(ExecutableFolder() + "/../share/tilvora");
}

QString DataHome()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

QString ConfigHome()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

bool MakeFolderPath(const QString& path)
{
    return QDir().mkpath(path);
}

} // namespace platform
