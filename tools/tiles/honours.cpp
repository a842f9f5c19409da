// The honours: the three dragons and the four winds.
#include "tools/tiles/faces.h"

#include "tools/tiles/text.h"

namespace tiles {

// Draws the honours as characters in the style's colours, except the white dragon, which is two
// nested frames. The contrast style thickens those frames and puts a large Latin letter above a
// smaller character on the winds.
void DrawDragon(QPainter& p, int dragon, const Style& s)
{
    if (dragon == 0) {
        Text(p, QRectF(4, 14, 92, 110), QString::fromUtf8("中"), Font(kCjkFont, 100, true), s.red);
    } else if (dragon == 1) {
        Text(p, QRectF(2, 14, 96, 110), QString::fromUtf8("發"), Font(kCjkFont, 100, true), s.green);
    } else {
        // The white dragon: a blue frame.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(s.blue, s.contrast ? 12 : 9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRoundedRect(QRectF(14, 14, 72, 110), 8, 8);
        // The frames stay apart even in contrast: the outer line reaches 14 + 6 = 20, the inner
        // starts at 28 - 2.5 = 25.5.
        p.setPen(QPen(s.blue, s.contrast ? 5 : 4));
        p.drawRoundedRect(QRectF(28, 28, 44, 82), 4, 4);
    }
}

void DrawWind(QPainter& p, int wind, const Style& s)
{
    // Both tables follow the wind order that IndexOf uses for its letters.
    static const char* const glyphs[] = { "東", "南", "西", "北" };
    static const char* const letters[] = { "E", "S", "W", "N" };
    if (s.contrast) {
        Text(p, QRectF(8, 6, 84, 84), QString::fromLatin1(letters[wind]), Font(kLatinFont, 80, true), s.ink);
        Text(p, QRectF(26, 94, 48, 40), QString::fromUtf8(glyphs[wind]), Font(kCjkFont, 40), s.ink);
        return;
    }
    Text(p, QRectF(4, 16, 92, 112), QString::fromUtf8(glyphs[wind]), Font(kCjkFont, 100, true), s.ink);
}

} // namespace tiles
