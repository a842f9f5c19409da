// Draws the picture that marks a won game in the results tables: a gold five-pointed star.
//   tilvora_victorygen <output png>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <numbers>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Checked after the application object is built, because Qt removes the options it recognises
    // from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilvora_victorygen <output png>\n");
        return 2;
    }
    constexpr int kSize = 32;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath star;
    // One unit below the middle, since a star reaches further up than down: its outline runs from
    // 2.5 to about 28.7.
    const QPointF centre(kSize / 2.0, kSize / 2.0 + 1.0);
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 14.5 : 6.0;
        // Starts straight up, as y grows downwards, and turns 36 degrees a step: i = 0 is the tip
        // at 16, 2.5 and i = 5 the notch at 16, 23.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    QLinearGradient gold(0, 0, 0, kSize);
    gold.setColorAt(0, QColor(255, 236, 140));
    gold.setColorAt(1, QColor(214, 150, 20));
    painter.setBrush(gold);
    painter.setPen(QPen(QColor(130, 84, 10), 1.2));
    painter.drawPath(star);
    painter.end();

    const QString output = QString::fromLocal8Bit(argv[1]);
    // A folder that can't be made shows up as a failed save below.
    QDir().mkpath(QFileInfo(output).path());
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "tilvora_victorygen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
