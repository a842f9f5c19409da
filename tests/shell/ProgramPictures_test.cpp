// The drawn pictures in the staged tree: every icon the game list names, in both of its sizes,
// and the program icon in the sizes the desktop asks for.
#include "framework/clGameTable.h"
#include "library/ui/clPicture.h"
#include "platform/Folders.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QString DoubleSize(const QString& file)
{
    QString twice = file;
    return twice.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

TEST(ProgramPictures, EveryGameListIconHasItsSmallAndLargePicture)
{
    QStringList names;
    for (u32 icon = 0; icon < kIconCount; ++icon)
        names << QString::fromLatin1(GameIconFile(icon));
    names << QStringLiteral("vozk.icns"); // the list's picture for an icon index it does not know
    for (const QString& name : names) {
        const QString file = PictureFile(name);
        EXPECT_EQ(QImage(file).size(), QSize(16, 16)) << name.toStdString();
        EXPECT_EQ(QImage(DoubleSize(file)).size(), QSize(32, 32)) << name.toStdString();
    }
}

TEST(ProgramPictures, ProgramIconComesInEveryDesktopSize)
{
    for (int size : { 16, 32, 48, 64, 128, 256 }) {
        const QString file = QStringLiteral("%1/../icons/hicolor/%2x%2/apps/tilvora.png")
                                 .arg(platform::ResourcesFolder())
                                 .arg(size);
        const QImage icon(file);
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        // A picture that is not blank: its middle is drawn.
        EXPECT_GT(qAlpha(icon.pixel(size / 3, size / 2)), 0) << size;
    }
}

} // namespace
