// The flowers and the seasons, each of the four in a colour of its own.
#include "tools/tiles/faces.h"

#include <cmath>

namespace tiles {

// Draws the flower and season pictures from plain shapes in design-space coordinates. The two
// colour functions choose between a porcelain and a contrast table by the style, and serve both
// the pictures here and, darkened, the corner index, so the two stay matched. The tables are
// indexed unchecked, so a flower or season has to be 0 to 3. The painter's pen and brush are left
// changed on return.
QColor FlowerColour(int flower, const Style& s)
{
    static const QColor porcelain[]
        = { QColor(224, 80, 138), QColor(138, 79, 200), QColor(224, 160, 32), QColor(40, 150, 170) };
    static const QColor contrast[]
        = { QColor(200, 0, 90), QColor(100, 0, 180), QColor(190, 110, 0), QColor(0, 110, 140) };
    return s.contrast ? contrast[flower] : porcelain[flower];
}

QColor SeasonColour(int season, const Style& s)
{
    static const QColor porcelain[]
        = { QColor(92, 184, 92), QColor(240, 140, 0), QColor(200, 84, 40), QColor(58, 160, 216) };
    static const QColor contrast[]
        = { QColor(0, 140, 40), QColor(230, 110, 0), QColor(170, 50, 0), QColor(0, 90, 200) };
    return s.contrast ? contrast[season] : porcelain[season];
}

void DrawFlower(QPainter& p, int flower, const Style& s)
{
    const QColor colour = FlowerColour(flower, s);
    // Stem and leaf, shared by the four flowers.
    p.setPen(QPen(s.green, 6, Qt::SolidLine, Qt::RoundCap));
    // Drawn before the blossom, whose petals and heart then cover the stem's upper end.
    p.drawLine(QPointF(50, 70), QPointF(50, 126));
    p.setPen(Qt::NoPen);
    p.setBrush(s.green);
    Leaf(p, { 50, 110 }, { { 62, 92 }, { 78, 94 }, { 84, 90 } }, { { 78, 106 }, { 64, 110 }, { 50, 114 } });
    const QPointF c(50, 50);
    p.setBrush(colour);
    const int petals[] = { 5, 3, 12, 4 };
    const int n = petals[flower];
    // One petal is drawn above the centre and turned into n places, 360 / n degrees apart: 72 for
    // five petals, 30 for twelve.
    for (int i = 0; i < n; ++i) {
        p.save();
        p.translate(c);
        p.rotate(360.0 * i / n);
        if (flower == 0)
            p.drawEllipse(QPointF(0, -22), 17, 17);
        else if (flower == 1)
            p.drawEllipse(QPointF(0, -24), 11, 26);
        else if (flower == 2)
            p.drawEllipse(QPointF(0, -24), 5, 20);
        else
            p.drawRoundedRect(QRectF(-14, -40, 28, 28), 4, 4);
        p.restore();
    }
    // The heart comes last, to cover the inner ends where petals meet; it is smaller on flower 1,
    // which has only three petals.
    p.setBrush(flower == 2 ? QColor(150, 80, 0) : QColor(250, 210, 60));
    p.drawEllipse(c, flower == 1 ? 8 : 11, flower == 1 ? 8 : 11);
}

// Each branch sets the pen and brush it needs, starting from no pen so that filled shapes get no
// outline. Any season other than 0 to 2 falls to the snowflake.
void DrawSeason(QPainter& p, int season, const Style& s)
{
    const QPointF c(50, 58);
    p.setPen(Qt::NoPen);
    if (season == 0) {
        // Spring: a sprout from the ground.
        const QColor leafColour = SeasonColour(0, s);
        p.setBrush(QColor(150, 100, 60));
        p.drawRoundedRect(QRectF(14, 100, 72, 14), 6, 6);
        p.setPen(QPen(leafColour.darker(130), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(50, 100), QPointF(50, 48));
        p.setPen(Qt::NoPen);
        p.setBrush(leafColour);
        // The two leaves leave the stem at different heights, 60 and 76, one to each side.
        Leaf(p, { 50, 60 }, { { 56, 26 }, { 86, 20 }, { 94, 24 } }, { { 90, 52 }, { 70, 64 }, { 50, 64 } });
        Leaf(p, { 50, 76 }, { { 44, 50 }, { 18, 42 }, { 8, 46 } }, { { 12, 70 }, { 30, 80 }, { 50, 80 } });
    } else if (season == 1) {
        // Summer: the sun.
        const QColor sun = SeasonColour(1, s);
        p.setPen(QPen(sun, 7, Qt::SolidLine, Qt::RoundCap));
        // Eight rays 45 degrees apart, from radius 30 to 44, clear of the disc of radius 22. For i
        // = 2 the ray runs from (50, 88) down to (50, 102).
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(c + QPointF(30 * std::cos(a), 30 * std::sin(a)),
                c + QPointF(44 * std::cos(a), 44 * std::sin(a)));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(sun);
        p.drawEllipse(c, 22, 22);
    } else if (season == 2) {
        // Autumn: a falling leaf.
        const QColor leafColour = SeasonColour(2, s);
        p.setBrush(leafColour);
        p.save();
        // Together these turn the leaf 28 degrees about c instead of about the origin; the last
        // translate acts on the points first.
        p.translate(c);
        p.rotate(28);
        p.translate(-c);
        Leaf(p, { 50, 12 }, { { 90, 34 }, { 88, 82 }, { 50, 104 } }, { { 12, 82 }, { 10, 34 }, { 50, 12 } });
        p.setPen(QPen(QColor(255, 230, 200), 3.5));
        // The midrib runs on to 116, past the leaf's end at 104, and so forms the stalk.
        p.drawLine(QPointF(50, 20), QPointF(50, 116));
        p.drawLine(QPointF(50, 50), QPointF(68, 38));
        p.drawLine(QPointF(50, 50), QPointF(32, 38));
        p.drawLine(QPointF(50, 74), QPointF(70, 62));
        p.drawLine(QPointF(50, 74), QPointF(30, 62));
        p.restore();
    } else {
        // Winter: a snowflake.
        const QColor ice = SeasonColour(3, s);
        p.setPen(QPen(ice, 6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 6; ++i) {
            // Without the save and restore the turns would add up: the third arm would land at 0 +
            // 60 + 120 = 180 degrees instead of 120.
            p.save();
            p.translate(c);
            p.rotate(60.0 * i);
            p.drawLine(QPointF(0, 0), QPointF(0, -44));
            p.drawLine(QPointF(0, -26), QPointF(12, -38));
            p.drawLine(QPointF(0, -26), QPointF(-12, -38));
            p.restore();
        }
    }
}

} // namespace tiles
