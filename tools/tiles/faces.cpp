// Which family draws which face, and the corner index every face carries.
#include "tools/tiles/faces.h"

#include "tools/tiles/text.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tiles {

// Maps a face number to its picture and to its corner index. DrawFace and IndexOf each split the
// numbers with bounds of their own, so a new order has to be made in both. PaintFace takes
// IndexHeight first to know how far to shrink the picture, then lays the index over it with
// DrawIndex.
void DrawFace(QPainter& p, int face, const Style& s)
{
    // Suit ranks start at 1, so face 9 is bamboo 9 - 8 = 1; the other families count from 0.
    if (face < 9)
        DrawDots(p, face + 1, s);
    else if (face < 18)
        DrawBamboo(p, face - 8, s);
    else if (face < 27)
        DrawCharacter(p, face - 17, s);
    else if (face < 30)
        DrawDragon(p, face - 27, s);
    else if (face < 34)
        DrawWind(p, face - 30, s);
    else if (face < 38)
        DrawFlower(p, face - 34, s);
    else
        DrawSeason(p, face - 38, s);
}

void Leaf(QPainter& p, QPointF stem, const QPointF (&out)[3], const QPointF (&back)[3])
{
    QPainterPath leaf;
    leaf.moveTo(stem);
    leaf.cubicTo(out[0], out[1], out[2]);
    leaf.cubicTo(back[0], back[1], back[2]);
    p.drawPath(leaf);
}

FaceIndex IndexOf(int face, const Style& s)
{
    static const char* const winds[] = { "E", "S", "W", "N" };
    if (face < 27) {
        const QColor suits[] = { s.blue, s.green, s.red };
        return { QString::number(face % 9 + 1), suits[face / 9] };
    }
    if (face < 30) {
        const QColor dragons[] = { s.red, s.green, s.blue };
        return { QStringLiteral("D"), dragons[face - 27] };
    }
    if (face < 34)
        return { QString::fromLatin1(winds[face - 30]), s.ink };
    if (face < 38)
        return { QString::number(face - 33), FlowerColour(face - 34, s).darker(115) };
    return { QString::number(face - 37), SeasonColour(face - 38, s).darker(115) };
}

// 17% of the face, but at least 8: a height of 36 gives 6 and so 8, 96 gives 16.
int IndexHeight(int h)
{
    return std::max(8, int(std::lround(h * 0.17)));
}

// Scales the measured outline of the glyphs, not the font's line box, to `height`. The text needs
// ink, since an empty outline has no height to divide by.
void DrawIndex(QPainter& p, QPointF at, int height, const FaceIndex& index)
{
    QPainterPath path;
    path.addText(0, 0, Font(kLatinFont, height * 1.4, true), index.text);
    const QRectF bounds = path.boundingRect();
    const double scale = height / bounds.height();
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.translate(-bounds.topLeft());
    p.fillPath(path, index.colour);
    p.restore();
}

} // namespace tiles
