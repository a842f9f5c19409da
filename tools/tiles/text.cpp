// Lettering on the faces and marks.
#include "tools/tiles/text.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tiles {

const char* const kCjkFont = "WenQuanYi Micro Hei";
const char* const kLatinFont = "DejaVu Sans";

QFont Font(const char* family, double pixels, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void Text(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour)
{
    // A path scales with the painter's transform exactly, where hinted text would not.
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    p.save();
    p.translate(box.center());
    p.scale(scale, scale);
    p.translate(-bounds.center());
    p.fillPath(path, colour);
    p.restore();
}

} // namespace tiles
