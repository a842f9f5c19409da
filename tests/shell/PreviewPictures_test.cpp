// The preview generator draws the same bytes every run, and the build stages its pictures.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const kPictures[] = { "games/tilematching.png", "games/_nopreview.png", "Preview.png" };

QByteArray Digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool Generate(const QString& folder)
{
    QProcess run;
    run.start(QStringLiteral(TILVORA_BIN_DIR "/../tools-bin/tilvora_previewgen"), { folder });
    return run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

} // namespace

TEST(PreviewPictures, TwoRunsMakeIdenticalPicturesOfTheButtonsSize)
{
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(Generate(first.path()));
    ASSERT_TRUE(Generate(second.path()));
    for (const char* picture : kPictures) {
        const QString a = QDir(first.path()).filePath(QLatin1String(picture));
        EXPECT_FALSE(Digest(a).isEmpty()) << picture;
        EXPECT_EQ(Digest(a), Digest(QDir(second.path()).filePath(QLatin1String(picture)))) << picture;
        EXPECT_EQ(Digest(a), Digest(QStringLiteral(TILVORA_SHARE_DIR "/") + QLatin1String(picture))) << picture;
        EXPECT_EQ(QImage(a).size(), QSize(388, 212)) << picture;
    }
}
