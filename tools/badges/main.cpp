// Draws the count badges of the discards window: a red disc with the count in white, for the even
// counts 2 to 16 ("badge02.png" to "badge16.png").
//   tilvora_badgegen <resources folder>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

// Exit status 2 means wrong arguments, 1 a picture that could not be written, 0 success. The first
// failed write ends the run, and the badges saved before it stay.
int main(int argc, char** argv)
{
    // Drawing text needs a QGuiApplication, so it has to exist before the first font is used.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilvora_badgegen <resources folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    constexpr int kSize = 24;
    for (int count = 2; count <= 16; count += 2) {
        QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255), 1.5));
        painter.setBrush(QColor(200, 30, 40));
        // With a pen 1.5 wide, the outline reaches 0.75 beyond the ellipse, to 0.25 from the
        // image's edge, so it is not cut off.
        painter.drawEllipse(QRectF(1, 1, kSize - 2, kSize - 2));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(count < 10 ? 14 : 12);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QString::number(count));
        painter.end();
        // Pads to two digits: 2 gives "badge02.png", 16 gives "badge16.png".
        const QString name = QStringLiteral("badge%1.png").arg(count, 2, 10, QLatin1Char('0'));
        if (!image.save(folder.filePath(name), "PNG")) {
            std::fprintf(stderr, "tilvora_badgegen: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
