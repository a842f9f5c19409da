// The drawing pieces every preview picture shares.
#include "PreviewDrawing.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

// Each picture is built up in layers on a painter the caller owns: the transparent image, the felt
// over it, then the tiles, since later pieces cover earlier ones. The tile functions restore the
// painter's state, while Felt leaves its pen set. SavePreview comes last and reports failure to
// its caller.
QImage BlankPreview()
{
    QImage image(kPreviewWidth, kPreviewHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void Felt(QPainter& painter, QColor centre, QColor edge)
{
    // The radius is 232.8 and a corner lies about 221 from the centre, so the corners come close
    // to the full edge colour.
    QRadialGradient light(QPointF(kPreviewWidth / 2.0, kPreviewHeight / 2.0), kPreviewWidth * 0.6);
    light.setColorAt(0, centre);
    light.setColorAt(1, edge);
    QPainterPath box;
    // The half-pixel inset keeps the outline, one pixel wide and centred on the path, inside the
    // image.
    box.addRoundedRect(QRectF(0.5, 0.5, kPreviewWidth - 1, kPreviewHeight - 1), 10, 10);
    painter.fillPath(box, light);
    painter.setPen(QPen(edge.darker(140), 1));
    painter.drawPath(box);
}

void Tile(QPainter& painter, QRectF face, double edge, QColor mark)
{
    painter.save();
    // drawPath also fills with the current brush, so a brush left by the caller would paint over
    // the gradient.
    painter.setBrush(Qt::NoBrush);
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
        // These are radii: a face 20 wide gets a mark 8.8 across.
        painter.drawEllipse(face.center(), face.width() * 0.22, face.width() * 0.22);
    }
    painter.restore();
}

void TileBack(QPainter& painter, QRectF face, double edge)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QPainterPath side;
    side.addRoundedRect(face.translated(edge, edge), 3, 3);
    painter.fillPath(side, QColor(196, 206, 196));
    QPainterPath back;
    back.addRoundedRect(face, 3, 3);
    QLinearGradient shine(face.topLeft(), face.bottomRight());
    shine.setColorAt(0, QColor(44, 134, 128));
    shine.setColorAt(1, QColor(26, 92, 92));
    painter.fillPath(back, shine);
    painter.setPen(QPen(QColor(18, 60, 60), 1));
    painter.drawPath(back);
    painter.restore();
}

bool SavePreview(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "tilvora_previewgen: cannot write %s\n", qPrintable(path));
    return false;
}
