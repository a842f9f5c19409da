// The preview generators draw the same bytes every run, and the build stages their pictures:
// the fallbacks, and each game's own picture of its deal 1.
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

bool Generate(const QString& folder, const char* tool = "tilvora_previewgen")
{
    QProcess run;
    run.start(QStringLiteral(TILVORA_BIN_DIR "/../tools-bin/") + QLatin1String(tool), { folder });
    return run.waitForFinished(300000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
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

// The build's run and this one agree picture for picture, a solitaire and a puzzle game have
// their own, and a matching game has none (its layout is drawn over the felt instead).
TEST(PreviewPictures, EveryGameWithAFactoryRowGetsThePictureOfItsDealOne)
{
    QTemporaryDir fresh;
    ASSERT_TRUE(Generate(fresh.path(), "tilvora_gamepreviews"));
    const QDir made(fresh.filePath(QStringLiteral("games")));
    const QDir staged(QStringLiteral(TILVORA_SHARE_DIR "/games"));
    const QByteArray fallback = Digest(staged.filePath(QStringLiteral("_nopreview.png")));
    ASSERT_FALSE(fallback.isEmpty());
    for (const char* key : { "freecell", "fourrivers" }) {
        const QString file = QLatin1String(key) + QStringLiteral(".png");
        const QByteArray digest = Digest(made.filePath(file));
        EXPECT_FALSE(digest.isEmpty()) << key;
        EXPECT_NE(digest, fallback) << key;
    }
    const QStringList pictures = made.entryList({ QStringLiteral("*.png") });
    EXPECT_GE(pictures.size(), 2);
    for (const QString& picture : pictures) {
        EXPECT_EQ(QImage(made.filePath(picture)).size(), QSize(388, 212)) << picture.toStdString();
        EXPECT_EQ(Digest(made.filePath(picture)), Digest(staged.filePath(picture))) << picture.toStdString();
    }
    EXPECT_FALSE(made.exists(QStringLiteral("standard.png")));
}
