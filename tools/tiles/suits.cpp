// The three suits: dots, bamboo and characters.
#include "tools/tiles/faces.h"

#include "tools/tiles/text.h"

#include <algorithm>
#include <vector>

namespace tiles {

namespace {

// Paints from the largest circle inwards, each over the last, so the order makes the ring: at r =
// 17 the white reaches about 10.5 and the centre about 6.5. The high-contrast set and radii under
// 9 keep the plain disc.
void Dot(QPainter& p, QPointF c, double r, const QColor& colour, const Style& s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
    if (!s.contrast && r >= 9) {
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(c, r * 0.62, r * 0.62);
        p.setBrush(colour);
        p.drawEllipse(c, r * 0.38, r * 0.38);
    }
}

// `c` is the middle of the stick, and a corner radius of half the width rounds both ends fully as
// long as h is at least w. The painter keeps the pale node brush afterwards, so a caller sets its
// own brush before drawing more.
void Stick(QPainter& p, QPointF c, double w, double h, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QRectF body(c.x() - w / 2, c.y() - h / 2, w, h);
    p.drawRoundedRect(body, w / 2, w / 2);
    // Nodes: a light band across the middle and near each end.
    p.setBrush(QColor(255, 255, 255, 170));
    const double band = std::max(1.5, h / 14);
    for (double f : { 0.5 })
        p.drawRect(QRectF(body.left(), body.top() + body.height() * f - band / 2, w, band));
}

} // namespace

// Rank must be 1 to 9, since rank - 1 indexes both tables directly. Positions and radii are in
// fixed face units, with the single dot at 50, 69, so the painter's transform decides the final
// size.
void DrawDots(QPainter& p, int rank, const Style& s)
{
    struct Pip {
        double x, y;
        int colour; // 0 blue, 1 red, 2 green
    };
    static const std::vector<std::vector<Pip>> layouts = {
        { { 50, 69, 1 } },
        { { 50, 38, 0 }, { 50, 100, 2 } },
        { { 24, 28, 0 }, { 50, 69, 1 }, { 76, 110, 2 } },
        { { 28, 38, 0 }, { 72, 38, 2 }, { 28, 100, 2 }, { 72, 100, 0 } },
        { { 26, 30, 0 }, { 74, 30, 2 }, { 50, 69, 1 }, { 26, 108, 2 }, { 74, 108, 0 } },
        { { 30, 26, 2 }, { 70, 26, 2 }, { 30, 78, 1 }, { 70, 78, 1 }, { 30, 114, 1 }, { 70, 114, 1 } },
        { { 22, 18, 2 }, { 50, 34, 2 }, { 78, 50, 2 }, { 30, 86, 1 }, { 70, 86, 1 }, { 30, 118, 1 },
            { 70, 118, 1 } },
        { { 30, 20, 0 }, { 70, 20, 0 }, { 30, 52, 0 }, { 70, 52, 0 }, { 30, 86, 0 }, { 70, 86, 0 },
            { 30, 118, 0 }, { 70, 118, 0 } },
        { { 20, 26, 0 }, { 50, 26, 0 }, { 80, 26, 0 }, { 20, 69, 1 }, { 50, 69, 1 }, { 80, 69, 1 },
            { 20, 112, 2 }, { 50, 112, 2 }, { 80, 112, 2 } },
    };
    // One radius for each rank, limited by the closest pips: rank 9 has columns 30 apart, so 13
    // leaves a gap of 4.
    static const double radius[] = { 34, 22, 17, 18, 16, 14.5, 13, 13, 13 };
    // The order must match the colour numbers in the layouts.
    const QColor colours[] = { s.blue, s.red, s.green };
    for (const Pip& pip : layouts[rank - 1])
        Dot(p, QPointF(pip.x, pip.y), radius[rank - 1], colours[pip.colour], s);
}

void DrawBamboo(QPainter& p, int rank, const Style& s)
{
    if (rank == 1) {
        // One tall stick with leaves and a red bud: the suit's single.
        Stick(p, QPointF(50, 76), 20, 104, s.green);
        p.setPen(Qt::NoPen);
        p.setBrush(s.green.darker(120));
        Leaf(p, { 52, 60 }, { { 70, 40 }, { 88, 42 }, { 94, 30 } }, { { 84, 58 }, { 66, 62 }, { 52, 66 } });
        Leaf(p, { 48, 84 }, { { 30, 66 }, { 12, 70 }, { 6, 58 } }, { { 16, 86 }, { 34, 90 }, { 48, 90 } });
        p.setBrush(s.red);
        // The bud reaches down to 28 and the stick starts at 24, so it is drawn last to cover the
        // stick's top.
        p.drawEllipse(QPointF(50, 16), 12, 12);
        return;
    }
    struct Bar {
        double x, y;
        int colour;
    };
    // The empty first entry keeps rank - 1 as the index; rank 1 has already returned.
    static const std::vector<std::vector<Bar>> layouts = {
        {},
        { { 50, 38, 0 }, { 50, 100, 2 } },
        { { 50, 38, 2 }, { 28, 100, 2 }, { 72, 100, 2 } },
        { { 30, 38, 0 }, { 70, 38, 2 }, { 30, 100, 2 }, { 70, 100, 0 } },
        { { 24, 38, 2 }, { 76, 38, 0 }, { 50, 69, 1 }, { 24, 100, 0 }, { 76, 100, 2 } },
        { { 22, 38, 2 }, { 50, 38, 2 }, { 78, 38, 2 }, { 22, 100, 0 }, { 50, 100, 0 }, { 78, 100, 0 } },
        { { 50, 22, 1 }, { 22, 69, 2 }, { 50, 69, 2 }, { 78, 69, 2 }, { 22, 114, 2 }, { 50, 114, 2 },
            { 78, 114, 2 } },
        { { 16, 38, 2 }, { 39, 38, 2 }, { 61, 38, 2 }, { 84, 38, 2 }, { 16, 100, 0 }, { 39, 100, 0 },
            { 61, 100, 0 }, { 84, 100, 0 } },
        { { 22, 24, 2 }, { 50, 24, 1 }, { 78, 24, 0 }, { 22, 69, 2 }, { 50, 69, 1 }, { 78, 69, 0 },
            { 22, 114, 2 }, { 50, 114, 1 }, { 78, 114, 0 } },
    };
    const QColor colours[] = { s.blue, s.red, s.green };
    const bool threeRows = rank == 7 || rank == 9 || rank == 5;
    // Ranks 7 and 9 have rows as close as 45 in the same columns, so 54 would overlap and 38
    // leaves at least 7. Rank 5 can take 50 because its middle stick stands in a column of its
    // own.
    const double h = threeRows ? (rank == 5 ? 50 : 38) : 54;
    // Rank 8 puts four sticks in a row, 22 apart at the closest, so 14 keeps a gap of 8.
    const double w = rank == 8 ? 14 : 17;
    for (const Bar& bar : layouts[rank - 1])
        Stick(p, QPointF(bar.x, bar.y), w, h, colours[bar.colour]);
}

void DrawCharacter(QPainter& p, int rank, const Style& s)
{
    static const char* const numerals[] = { "一", "二", "三", "四", "五", "六", "七", "八", "九" };
    const QString numeral = QString::fromUtf8(numerals[rank - 1]);
    if (s.contrast) {
        Text(p, QRectF(6, 2, 88, 82), QString::number(rank), Font(kLatinFont, 80, true), s.red);
        Text(p, QRectF(22, 90, 56, 44), QString::fromUtf8("萬"), Font(kCjkFont, 44), s.ink);
        return;
    }
    // Thin numerals (one to three) are stretched to a readable box; the others fill theirs.
    const double top = rank <= 3 ? 10 + (3 - rank) * 8 : 4;
    // Rank 1 gets 26 to 62, rank 2 18 to 64, rank 3 10 to 66 and the rest 4 to 64, all clear of
    // the lower character's box at 72. Text scales to fit the box, so these numbers, not the font
    // size, limit the glyph.
    const double height = rank <= 3 ? 26 + rank * 10 : 60;
    Text(p, QRectF(14, top, 72, height), numeral, Font(kCjkFont, 60, true), s.ink);
    Text(p, QRectF(10, 72, 80, 62), QString::fromUtf8("萬"), Font(kCjkFont, 60, true), s.red);
}

} // namespace tiles
