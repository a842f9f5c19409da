/*
 * Maps a picture name to a path and the path to an image. LoadPicture always goes through
 * PictureFile, and names meant for the images folder pass the validity check in ImagesFile before
 * a path is built. Images from that folder share one static table keyed by path.
 */
#include "library/ui/clPicture.h"

#include "platform/Folders.h"
#include "platform/RegularFile.h"
#include "platform/WindowResources.h"

#include <QFileInfo>
#include <QHash>

namespace {

const QLatin1String kIconExtension(".icns");

bool HasIconExtension(const QString& name)
{
    return name.endsWith(kIconExtension, Qt::CaseInsensitive);
}

QString ImagesFile(const QString& base)
{
    if (!platform::IsValidResourceName(base))
        return QString();
    return platform::ResourcesFolder() + QStringLiteral("/images/") + base + QStringLiteral(".png");
}

} // namespace

QString PictureFile(const QString& name)
{
    if (name.isEmpty())
        return QString();
    if (HasIconExtension(name)) {
        const QString file = QFileInfo(name).fileName();
        // With "icons/quit.icns" the folder is dropped first, then the five characters of the
        // extension, which leaves "quit" and so images/quit.png.
        return ImagesFile(file.left(file.size() - kIconExtension.size()));
    }
    if (platform::IsValidResourceName(name))
        return ImagesFile(name);
    return name;
}

QImage LoadPicture(const QString& name)
{
    const QString file = PictureFile(name);
    if (file.isEmpty())
        return QImage();
    if (!file.startsWith(platform::ResourcesFolder() + QStringLiteral("/images/")))
        return platform::ReadRegularImage(file);
    // Tables ask for their icons on every repaint.
    static QHash<QString, QImage> loaded;
    const auto found = loaded.constFind(file);
    if (found != loaded.constEnd())
        return *found;
    const QImage picture = platform::ReadRegularImage(file);
    // A failed read is not kept, so the next request tries the file again.
    if (!picture.isNull())
        loaded.insert(file, picture);
    return picture;
}

bool IsPictureName(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && HasIconExtension(value.toString());
}
