// Draws the pictures of the game list's launch button, 388 x 212 each:
//   games/tilematching.png  the felt a drawn layout lies on,
//   games/_nopreview.png    a game without a picture of its own,
//   Preview.png             no game chosen.
// Shapes only, no text, so that every run and every machine makes the same bytes.
//   tilvora_previewgen <resources folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

constexpr int kWidth = 388;
constexpr int kHeight = 212;

QImage Blank()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void Felt(QPainter& painter, QColor centre, QColor edge)
{
    QRadialGradient light(QPointF(kWidth / 2.0, kHeight / 2.0), kWidth * 0.6);
    light.setColorAt(0, centre);
    light.setColorAt(1, edge);
    QPainterPath box;
    box.addRoundedRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1), 10, 10);
    painter.fillPath(box, light);
    painter.setPen(QPen(edge.darker(140), 1));
    painter.drawPath(box);
}

// One upright tile: ivory face, a darker edge below and to the right.
void Tile(QPainter& painter, QRectF face, double edge, QColor mark)
{
    QPainterPath side;
    side.addRoundedRect(face.translated(edge, edge), 4, 4);
    painter.fillPath(side, QColor(176, 150, 104));
    QPainterPath front;
    front.addRoundedRect(face, 4, 4);
    QLinearGradient shine(face.topLeft(), face.bottomRight());
    shine.setColorAt(0, QColor(255, 252, 240));
    shine.setColorAt(1, QColor(226, 218, 196));
    painter.fillPath(front, shine);
    painter.setPen(QPen(QColor(120, 100, 70), 1));
    painter.drawPath(front);
    if (mark.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark);
        painter.drawEllipse(face.center(), face.width() * 0.22, face.width() * 0.22);
    }
}

QImage Matching()
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Felt(painter, QColor(46, 122, 74), QColor(22, 72, 44));
    return image;
}

QImage NoPreview()
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Felt(painter, QColor(112, 118, 124), QColor(64, 68, 74));
    // A single tile lying face down.
    const QRectF face(kWidth / 2.0 - 26, kHeight / 2.0 - 34, 52, 68);
    Tile(painter, face, 5, QColor());
    painter.setPen(QPen(QColor(150, 136, 110), 2));
    painter.drawLine(face.topLeft() + QPointF(12, 12), face.bottomRight() - QPointF(12, 12));
    painter.drawLine(face.topRight() + QPointF(-12, 12), face.bottomLeft() + QPointF(12, -12));
    return image;
}

QImage NothingChosen()
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Felt(painter, QColor(40, 96, 132), QColor(18, 50, 80));
    const QColor marks[] = { QColor(190, 40, 40), QColor(30, 120, 60), QColor(30, 70, 160), QColor(200, 140, 20),
        QColor(120, 40, 140) };
    // A fan of five tiles.
    for (int i = 0; i < 5; ++i) {
        painter.save();
        painter.translate(kWidth / 2.0, kHeight * 0.92);
        painter.rotate(-30 + 15 * i);
        Tile(painter, QRectF(-24, -150, 48, 64), 4, marks[i]);
        painter.restore();
    }
    return image;
}

bool Save(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "tilvora_previewgen: cannot write %s\n", qPrintable(path));
    return false;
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
    const bool ok = Save(Matching(), root.filePath(QStringLiteral("games/tilematching.png")))
        && Save(NoPreview(), root.filePath(QStringLiteral("games/_nopreview.png")))
        && Save(NothingChosen(), root.filePath(QStringLiteral("Preview.png")));
    return ok ? 0 : 1;
}
