// Draws the pictures of the game list's launch button, 388 x 212 each:
//   games/tilematching.png  the felt a drawn layout lies on,
//   games/_nopreview.png    a game without a picture of its own,
//   Preview.png             no game chosen,
//   games/<key>.png         the Pelmanism and Stones games.
// Shapes only, no text, so that every run and every machine makes the same bytes.
//   tilvora_previewgen <resources folder>
#include "PreviewDrawing.h"
#include "PuzzlePreviews.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

QImage Matching()
{
    QImage image = BlankPreview();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Felt(painter, QColor(46, 122, 74), QColor(22, 72, 44));
    return image;
}

QImage NoPreview()
{
    QImage image = BlankPreview();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Felt(painter, QColor(112, 118, 124), QColor(64, 68, 74));
    // A single tile lying face down.
    const QRectF face(kPreviewWidth / 2.0 - 26, kPreviewHeight / 2.0 - 34, 52, 68);
    Tile(painter, face, 5, QColor());
    painter.setPen(QPen(QColor(150, 136, 110), 2));
    painter.drawLine(face.topLeft() + QPointF(12, 12), face.bottomRight() - QPointF(12, 12));
    painter.drawLine(face.topRight() + QPointF(-12, 12), face.bottomLeft() + QPointF(12, -12));
    return image;
}

QImage NothingChosen()
{
    QImage image = BlankPreview();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Felt(painter, QColor(40, 96, 132), QColor(18, 50, 80));
    const QColor marks[] = { QColor(190, 40, 40), QColor(30, 120, 60), QColor(30, 70, 160), QColor(200, 140, 20),
        QColor(120, 40, 140) };
    // A fan of five tiles.
    for (int i = 0; i < 5; ++i) {
        painter.save();
        painter.translate(kPreviewWidth / 2.0, kPreviewHeight * 0.92);
        painter.rotate(-30 + 15 * i);
        Tile(painter, QRectF(-24, -150, 48, 64), 4, marks[i]);
        painter.restore();
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilvora_previewgen <resources folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(QStringLiteral("games")))
        return 1;
    const bool ok = SavePreview(Matching(), root.filePath(QStringLiteral("games/tilematching.png")))
        && SavePreview(NoPreview(), root.filePath(QStringLiteral("games/_nopreview.png")))
        && SavePreview(NothingChosen(), root.filePath(QStringLiteral("Preview.png")))
        && SaveMemoryAndStonesPreviews(root);
    return ok ? 0 : 1;
}
