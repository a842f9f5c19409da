// Draws the program's pictures: toolbar pictures, game-list icons and the program icon.
//   tilvora_icongen <images folder> <hicolor folder>   every picture, at its sizes
//   tilvora_icongen --contact <png>                    all pictures at 16, 32 and 64 px, to look at
// Every picture is drawn in a 64 x 64 design space and scaled, so one drawing serves every size.
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&)>;

// The name is the stem of the written file and the label on the contact sheet. The function paints
// in 64 x 64 design units and relies on Render to have scaled the painter.
struct Picture {
    const char* name;
    Draw draw;
};

// A flat palette shared by every picture.
const QColor kInk(43, 58, 85);
const QColor kBlue(47, 111, 208);
const QColor kSky(120, 170, 235);
const QColor kGreen(46, 158, 91);
const QColor kRed(217, 69, 58);
const QColor kGold(232, 166, 35);
const QColor kTeal(31, 138, 138);
const QColor kPurple(122, 79, 181);
const QColor kGrey(138, 148, 166);
const QColor kPale(222, 226, 234);
const QColor kIvory(251, 247, 236);
const QColor kTileEdge(107, 98, 82);
// Also the base of the tile backs: TileBack lightens it so that the back still stands out from the
// side.
const QColor kTileSide(44, 136, 128);
const QColor kWhite(255, 255, 255);

constexpr double kPi = std::numbers::pi;

// The width is in design units and scales with the painter. Round caps and joins keep open line
// ends and corners soft.
QPen Stroke(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// fillPath paints without an outline and uses neither the painter's pen nor its brush, so a Fill
// between two outlined shapes does not disturb their settings.
void Fill(QPainter& p, const QPainterPath& path, const QColor& colour)
{
    p.fillPath(path, colour);
}

// Like Ellipse, Polygon, Star and Gear, this only builds a path. Nothing shows until the caller
// passes it to Fill or to drawPath, which adds an outline.
QPainterPath Rounded(const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath Ellipse(const QPointF& centre, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        // The first point has to be a move: a path begins at (0, 0), and a line from there would
        // add a stray corner.
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// A mahjong tile seen from the front: ivory face over a teal side, the side showing below and to
// the right, as the play field draws them.
// A line width in design units that stays at least minPixels wide in the picture, so that outlines
// survive the 16 px sizes.
double AtLeast(const QPainter& p, double width, double minPixels)
{
    // m11 is the horizontal scale that Render set. At 16 px it is 0.25, so a 1 px minimum becomes
    // 4 design units and beats a width of 2; at 64 px the scale is 1 and the width of 2 stands. A
    // rotation reduces m11 by its cosine, so the tiles turned by 36 degrees in DrawFan get a
    // slightly larger minimum, 4.9 instead of 4 at 16 px.
    return std::max(width, minPixels / p.worldTransform().m11());
}

// Leaves its own pen and brush set on the painter, so a caller that goes on with drawLine or
// drawPath has to set its own first. Pips and text are drawn after the tile, or the face would
// cover them.
void Tile(QPainter& p, const QRectF& face, const QColor& faceColour = kIvory)
{
    // The depth of the side grows with the tile but keeps a readable minimum: a face 30 wide gets
    // 4.2, one 14 wide would get 1.96 and is raised to 2 at 64 px and to 4 at 16 px.
    const double edge = std::max(AtLeast(p, 2.0, 1.0), face.width() * 0.14);
    const double radius = face.width() * 0.16;
    // The side is a full copy of the face moved down and right. It is painted first, so the face
    // hides all of it but the strip at the two edges.
    Fill(p, Rounded(face.translated(edge, edge), radius), kTileSide);
    p.setPen(Stroke(kTileEdge, AtLeast(p, 1.6, 0.9)));
    p.setBrush(faceColour);
    p.drawRoundedRect(face, radius, radius);
}

// A tile seen from the back: the teal back instead of the face.
void TileBack(QPainter& p, const QRectF& face)
{
    Tile(p, face, kTileSide.lighter(125));
}

// Fits the text by its drawn outline, not by font metrics, so a single character fills the box and
// sits in its middle. The text must leave some ink, because the scale divides by the size of its
// bounds.
void Text(QPainter& p, const QRectF& box, const QString& text, const QColor& colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // The size only sets the units of the outline; the fit below cancels it out.
    font.setPixelSize(100);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // The smaller ratio keeps the proportions and makes the text fit in both directions.
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    p.save();
    // The last transform applies to the points first: the outline's centre moves to the origin, is
    // scaled there, and then goes to the middle of the box.
    p.translate(box.center());
    p.scale(scale, scale);
    p.translate(-bounds.center());
    p.fillPath(path, colour);
    p.restore();
}

// A bent arrow: an arc from startDeg sweeping sweepDeg, with a head at its end.
void ArcArrow(QPainter& p, const QPointF& centre, double radius, double startDeg, double sweepDeg,
    const QColor& colour, double width)
{
    QPainterPath arc;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Without this move, arcTo would join the path's current position to the start of the arc with
    // a straight line.
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, sweepDeg);
    p.setPen(Stroke(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);

    // Qt's angles run counter-clockwise with y up; the tangent follows the sweep's sign.
    const double end = (startDeg + sweepDeg) * kPi / 180.0;
    // The end of the arc, with the sine subtracted because y grows downwards on the picture.
    // DrawUndo sweeps from -60 by 220 to 160 degrees around (34, 36) with radius 20, which gives
    // about (15.2, 29.2).
    const QPointF tip(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
    const double sign = sweepDeg > 0 ? 1.0 : -1.0;
    // The direction of travel at the end, one unit long. For DrawUndo at 160 degrees it is about
    // (-0.34, 0.94), down and slightly left; a negative sweep turns it round.
    const QPointF tangent(-std::sin(end) * sign, -std::cos(end) * sign);
    const QPointF normal(tangent.y(), -tangent.x());
    // The head's base is centred on the end of the arc and its point lies beyond it. At width 7,
    // head is 13.3, so the base is 26.6 wide and the point reaches about 16 past the arc, which
    // the caller has to leave room for.
    const double head = width * 1.9;
    Fill(p, Polygon({ tip + tangent * head * 1.2, tip + normal * head, tip - normal * head }), colour);
}

// Corners alternate between the outer and inner radius, starting straight up, since -90 degrees
// points up when y grows downwards. Five points give ten corners 36 degrees apart; the spider's
// four points give eight, 45 degrees apart.
QPainterPath Star(const QPointF& centre, double outer, double inner, int points = 5)
{
    QPainterPath star;
    for (int i = 0; i < points * 2; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -kPi / 2 + i * kPi / points;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    return star;
}

// Each tooth adds four corners: up from the inner radius, across the outer one and down again.
// With the 9 teeth of DrawOptions a step is 40 degrees, so a tooth spans 12 degrees either side at
// its root and 7.2 at its top, and the line to the next tooth bridges the 16 degrees between them.
QPainterPath Gear(const QPointF& centre, double outer, double inner, int teeth)
{
    QPainterPath gear;
    const double step = 2 * kPi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * step;
        const double points[4][2] = { { a - step * 0.30, inner }, { a - step * 0.18, outer },
            { a + step * 0.18, outer }, { a + step * 0.30, inner } };
        for (int k = 0; k < 4; ++k) {
            const QPointF point(centre.x() + points[k][1] * std::cos(points[k][0]),
                centre.y() + points[k][1] * std::sin(points[k][0]));
            if (i == 0 && k == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    // The hub circle lies inside the outline, and the odd-even rule turns it into a hole that
    // shows the background. For an inner radius of 20 the hole's radius is 8.4.
    gear.addEllipse(centre, inner * 0.42, inner * 0.42);
    gear.setFillRule(Qt::OddEvenFill);
    return gear;
}

// A small badge in the bottom-right corner, used to mark variants of a picture.
void Badge(QPainter& p, const QColor& colour, const Draw& mark)
{
    // The white ring separates the badge from the picture under it. With half the pen's width it
    // reaches 62.25, just inside the 64 units.
    p.setPen(Stroke(kWhite, 2.5));
    p.setBrush(colour);
    p.drawEllipse(QPointF(48, 48), 13, 13);
    // The mark is drawn in the coordinates of the whole picture, not of the badge, so callers
    // place it around (48, 48). It comes last, on top of the disc.
    mark(p);
}

// Count has to be 1 to 4, because it picks the row of the table directly. The positions are
// fractions of the face, so the same table serves tiles of any shape.
void Dots(QPainter& p, const QRectF& face, int count, const QColor& colour)
{
    // The pips of a circle-suit tile, few enough to stay readable when small.
    static const double layouts[][4][2] = {
        { { 0.5, 0.5 } },
        { { 0.5, 0.28 }, { 0.5, 0.72 } },
        { { 0.5, 0.22 }, { 0.5, 0.5 }, { 0.5, 0.78 } },
        { { 0.3, 0.28 }, { 0.7, 0.28 }, { 0.3, 0.72 }, { 0.7, 0.72 } },
    };
    // A single pip is drawn twice as large as one of several. On a face 24 wide and 34 high, two
    // pips get a radius of 3.6 and a single one would get 7.2.
    const double r = std::min(face.width(), face.height()) * (count == 1 ? 0.3 : 0.15);
    for (int i = 0; i < count; ++i) {
        const QPointF c(face.left() + face.width() * layouts[count - 1][i][0],
            face.top() + face.height() * layouts[count - 1][i][1]);
        Fill(p, Ellipse(c, r, r), colour);
    }
}

// ---- toolbar pictures ----

void DrawQuit(QPainter& p)
{
    p.setPen(Stroke(kRed, 7));
    p.setBrush(Qt::NoBrush);
    QPainterPath ring;
    const QRectF box(12, 13, 40, 40);
    ring.arcMoveTo(box, 120);
    // The sweep runs from 120 degrees round to 420, that is 60, and leaves a gap of 60 degrees
    // centred on the top, where the upright bar passes through.
    ring.arcTo(box, 120, 300);
    p.drawPath(ring);
    p.drawLine(QPointF(32, 7), QPointF(32, 31));
}

// Draws around a local origin in the middle of the rectangle, so the die and its pips turn
// together. The restore keeps the rotation from reaching the next die. Pip counts other than 1 and
// 3 draw the five.
void Die(QPainter& p, const QRectF& r, double angle, int pips)
{
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF box(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(Stroke(kInk, 2));
    p.setBrush(kWhite);
    p.drawRoundedRect(box, 6, 6);
    const double s = r.width() * 0.25;
    const double positions[6][2] = { { -s, -s }, { s, s }, { 0, 0 }, { s, -s }, { -s, s }, { 0, 0 } };
    // Each row lists indexes into positions and stops at -1: three pips use 0, 2, 1, a diagonal
    // through the centre. The row for five has no -1, so the loop's limit ends it, and that limit
    // is tested before the row is read.
    const int order[3][5] = { { 2, -1 }, { 0, 2, 1, -1 }, { 0, 3, 2, 4, 1 } };
    const int which = pips == 1 ? 0 : pips == 3 ? 1 : 2;
    for (int i = 0; i < 5 && order[which][i] >= 0; ++i)
        Fill(p, Ellipse(QPointF(positions[order[which][i]][0], positions[order[which][i]][1]), 3.6, 3.6),
            kRed);
    p.restore();
}

void DrawRandom(QPainter& p)
{
    // The dice overlap, and the second one, drawn later, lies on top.
    Die(p, QRectF(5, 8, 30, 30), -14, 3);
    Die(p, QRectF(28, 26, 30, 30), 12, 5);
}

void DrawOptions(QPainter& p)
{
    Fill(p, Gear(QPointF(32, 32), 28, 20, 9), kGrey.darker(115));
}

void DrawScores(QPainter& p)
{
    // A trophy cup with two handles on a stepped foot.
    p.setPen(Stroke(kGold.darker(150), 4));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. The left
    // handle runs from the top down its left side, the right one from the bottom up its right
    // side, and both end at the cup's rim corners in x, 14 and 50.
    p.drawArc(QRectF(5, 12, 18, 20), 90 * 16, 180 * 16);
    p.drawArc(QRectF(41, 12, 18, 20), -90 * 16, 180 * 16);
    QPainterPath cup;
    cup.moveTo(14, 8);
    cup.lineTo(50, 8);
    cup.cubicTo(50, 30, 42, 38, 32, 39);
    cup.cubicTo(22, 38, 14, 30, 14, 8);
    Fill(p, cup, kGold);
    Fill(p, Rounded(QRectF(28, 38, 8, 10), 1), kGold.darker(120));
    Fill(p, Rounded(QRectF(18, 47, 28, 9), 2), kGold.darker(140));
    Fill(p, Star(QPointF(32, 21), 8, 3.5), kWhite);
}

// The far peak is painted first so that the near one covers its foot. The colours are parameters
// because DrawNoClimb shows the same mountain in greys.
void Mountain(QPainter& p, const QColor& near, const QColor& far)
{
    Fill(p, Polygon({ { 26, 56 }, { 44, 24 }, { 62, 56 } }), far);
    Fill(p, Polygon({ { 2, 56 }, { 24, 12 }, { 46, 56 } }), near);
    // The cap's lower corners lie on the near peak's slopes: at y 26 the left edge, from (24, 12)
    // to (2, 56), has reached x 24 - 22 * 14 / 44 = 17, and the right one 31. Moving the peak
    // means moving the cap.
    Fill(p, Polygon({ { 17, 26 }, { 24, 12 }, { 31, 26 }, { 27, 23 }, { 24, 27 }, { 21, 23 } }), kWhite);
}

void DrawClimb(QPainter& p)
{
    Mountain(p, kGreen, kTeal);
    p.setPen(Stroke(kInk, 2.5));
    // The pole starts on the near peak's summit in Mountain, at (24, 12).
    p.drawLine(QPointF(24, 12), QPointF(24, 1));
    Fill(p, Polygon({ { 25, 1 }, { 38, 4.5 }, { 25, 8 } }), kRed);
}

void DrawNoClimb(QPainter& p)
{
    Mountain(p, kGrey, kPale.darker(110));
    p.setPen(Stroke(kRed, 5));
    p.drawLine(QPointF(8, 8), QPointF(56, 56));
}

void DrawHelp(QPainter& p)
{
    Fill(p, Ellipse(QPointF(32, 32), 28, 28), kBlue);
    Text(p, QRectF(19, 12, 26, 40), QStringLiteral("?"), kWhite);
}

void DrawWebsite(QPainter& p)
{
    Fill(p, Ellipse(QPointF(32, 32), 28, 28), kSky);
    p.setPen(Stroke(kBlue.darker(130), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 32), 28, 28);
    p.drawEllipse(QPointF(32, 32), 12, 28);
    p.drawLine(QPointF(32, 4), QPointF(32, 60));
    p.drawLine(QPointF(4, 32), QPointF(60, 32));
    QPainterPath lat;
    // The two parallels are separate pieces of one path; the second moveTo keeps them unconnected.
    // Their ends at x 9 and 55 stay just inside the rim, which at that height runs from about 7.8
    // to 56.2.
    lat.moveTo(9, 18);
    lat.quadTo(32, 24, 55, 18);
    lat.moveTo(9, 46);
    lat.quadTo(32, 40, 55, 46);
    p.drawPath(lat);
}

void DrawClose(QPainter& p)
{
    Fill(p, Ellipse(QPointF(32, 32), 28, 28), kRed);
    p.setPen(Stroke(kWhite, 7));
    p.drawLine(QPointF(21, 21), QPointF(43, 43));
    p.drawLine(QPointF(43, 21), QPointF(21, 43));
}

void DrawUndo(QPainter& p)
{
    ArcArrow(p, QPointF(34, 36), 20, -60, 220, kBlue, 7);
}

void DrawRedo(QPainter& p)
{
    // The mirror image of DrawUndo: the centre's x becomes 64 - 34 = 30, the start 180 + 60 = 240
    // degrees, and the sweep changes sign, so the head ends at 20 degrees instead of 160. A change
    // to one arrow has to be mirrored in the other.
    ArcArrow(p, QPointF(30, 36), 20, 240, -220, kBlue, 7);
}

void Camera(QPainter& p, double scale)
{
    p.save();
    // Scaling works from the top-left corner, so a smaller camera also moves away from the bottom
    // right. At 0.82 the body ends at about (49, 44), which leaves space for the badge; the
    // restore lets that badge be drawn at full scale.
    p.scale(scale, scale);
    const QColor body(92, 108, 138);
    Fill(p, Rounded(QRectF(4, 18, 56, 36), 6), body);
    Fill(p, Polygon({ { 20, 18 }, { 25, 10 }, { 39, 10 }, { 44, 18 } }), body);
    Fill(p, Ellipse(QPointF(32, 36), 13, 13), kWhite);
    Fill(p, Ellipse(QPointF(32, 36), 8.5, 8.5), kSky);
    Fill(p, Rounded(QRectF(47, 22, 8, 5), 1.5), kGold);
    p.restore();
}

void DrawSnapshot(QPainter& p)
{
    Camera(p, 1.0);
}

void DrawUndoSnap(QPainter& p)
{
    Camera(p, 0.82);
    // The arrow ends at 180 degrees with its head pointing down. Its centre is set a little off
    // the disc's so that the head's point, near (42.5, 56.8), stays inside the radius of 13.
    Badge(p, kBlue, [](QPainter& q) { ArcArrow(q, QPointF(49, 50), 6.5, -40, 220, kWhite, 3); });
}

void DrawAutoMove(QPainter& p)
{
    Tile(p, QRectF(8, 20, 26, 34));
    Dots(p, QRectF(8, 20, 26, 34), 1, kRed);
    p.setBrush(Qt::NoBrush);
    // The arrow and the two blocks below share the same shaft from x 40 to 52, and the blocks get
    // shorter, 6 and then 4 high, so the arrow seems to rise.
    Fill(p, Polygon({ { 46, 4 }, { 62, 22 }, { 52, 22 }, { 52, 34 }, { 40, 34 }, { 40, 22 }, { 30, 22 } }),
        kGreen);
    Fill(p, Polygon({ { 40, 38 }, { 52, 38 }, { 52, 44 }, { 40, 44 } }), kGreen);
    Fill(p, Polygon({ { 40, 48 }, { 52, 48 }, { 52, 52 }, { 40, 52 } }), kGreen);
}

void DrawNew(QPainter& p)
{
    Tile(p, QRectF(10, 8, 34, 44));
    Dots(p, QRectF(10, 8, 34, 44), 3, kBlue);
    Badge(p, kGreen, [](QPainter& q) {
        q.setPen(Stroke(kWhite, 3.5));
        q.drawLine(QPointF(48, 42), QPointF(48, 54));
        q.drawLine(QPointF(42, 48), QPointF(54, 48));
    });
}

void DrawNext(QPainter& p)
{
    Tile(p, QRectF(6, 8, 34, 44));
    Dots(p, QRectF(6, 8, 34, 44), 2, kGreen);
    Badge(p, kBlue, [](QPainter& q) { Fill(q, Polygon({ { 44, 41 }, { 55, 48 }, { 44, 55 } }), kWhite); });
}

void DrawRestart(QPainter& p)
{
    // The arc ends at 390 degrees, that is 30, and leaves 70 degrees open. The head extends into
    // this gap.
    ArcArrow(p, QPointF(32, 33), 21, 100, 290, kGreen.darker(110), 7);
}

void DrawSelect(QPainter& p)
{
    Tile(p, QRectF(8, 6, 40, 50));
    Text(p, QRectF(14, 14, 28, 32), QStringLiteral("#"), kInk);
}

void DrawStats(QPainter& p)
{
    p.setPen(Stroke(kInk, 3));
    p.drawLine(QPointF(6, 58), QPointF(58, 58));
    // Top and height add up to 56 for each bar, so they stand level just above the base line. A
    // bar of another height needs its top changed too.
    Fill(p, QPainterPath(Rounded(QRectF(10, 34, 11, 22), 2)), kBlue);
    Fill(p, QPainterPath(Rounded(QRectF(26, 14, 11, 42), 2)), kGreen);
    Fill(p, QPainterPath(Rounded(QRectF(42, 24, 11, 32), 2)), kGold);
}

void DrawRules(QPainter& p)
{
    // An open book: two pages bowed from the spine.
    QPainterPath left;
    left.moveTo(32, 16);
    left.cubicTo(24, 10, 12, 10, 4, 13);
    left.lineTo(4, 52);
    left.cubicTo(12, 49, 24, 49, 32, 55);
    left.closeSubpath();
    QPainterPath right;
    // The right page mirrors the left one, x becoming 64 - x, and both share the spine from (32,
    // 16) to (32, 55).
    right.moveTo(32, 16);
    right.cubicTo(40, 10, 52, 10, 60, 13);
    right.lineTo(60, 52);
    right.cubicTo(52, 49, 40, 49, 32, 55);
    right.closeSubpath();
    // The cover goes first; the pages then hide it except for its margins.
    Fill(p, Rounded(QRectF(2, 14, 60, 44), 4), kRed.darker(110));
    p.setPen(Stroke(kTileEdge, 1.5));
    p.setBrush(kWhite);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(Stroke(kGrey, 2.5));
    for (int i = 0; i < 4; ++i) {
        const double y = 22 + i * 7;
        // The lines of text drop by one unit towards the spine on either page, following the bow
        // of the paper.
        p.drawLine(QPointF(10, y), QPointF(26, y + 1));
        p.drawLine(QPointF(38, y + 1), QPointF(54, y));
    }
}

void DrawPause(QPainter& p)
{
    Fill(p, Ellipse(QPointF(32, 32), 28, 28), kGold);
    Fill(p, Rounded(QRectF(20, 18, 8, 28), 2), kWhite);
    Fill(p, Rounded(QRectF(36, 18, 8, 28), 2), kWhite);
}

// ---- game-list icons ----

void DrawMatching(QPainter& p)
{
    Tile(p, QRectF(4, 12, 24, 34));
    Tile(p, QRectF(32, 12, 24, 34));
    Dots(p, QRectF(4, 12, 24, 34), 2, kRed);
    Dots(p, QRectF(32, 12, 24, 34), 2, kRed);
}

void DrawFreeCell(QPainter& p)
{
    // A tile resting in a free cell.
    p.setPen(Stroke(kBlue, 5));
    p.setBrush(kSky.lighter(135));
    p.drawRoundedRect(QRectF(5, 5, 54, 54), 8, 8);
    Tile(p, QRectF(17, 12, 26, 36));
    Dots(p, QRectF(17, 12, 26, 36), 1, kGreen);
}

void DrawCrazyQuilt(QPainter& p)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Odd cells lie flat in purple, even ones stand upright in gold, like a chessboard, so
            // neighbours are turned against each other. Side by side they take 6 + 9 of the 19
            // units between centres, which leaves a gap of 4.
            const bool turned = (i + j) % 2 == 1;
            const QPointF centre(12 + 19 * i, 12 + 19 * j);
            const QRectF face = turned ? QRectF(centre.x() - 9, centre.y() - 6, 18, 12)
                                       : QRectF(centre.x() - 6, centre.y() - 9, 12, 18);
            Fill(p, Rounded(face, 2.5), turned ? kPurple : kGold);
        }
    }
}

void DrawKlondike(QPainter& p)
{
    for (int i = 0; i < 3; ++i)
        TileBack(p, QRectF(6 + 2 * i, 4 + 8 * i, 22, 28));
    Tile(p, QRectF(12, 26, 22, 30));
    Dots(p, QRectF(12, 26, 22, 30), 1, kRed);
    TileBack(p, QRectF(36, 4, 20, 26));
    Tile(p, QRectF(36, 18, 20, 28));
    Dots(p, QRectF(36, 18, 20, 28), 2, kBlue);
}

void DrawSpider(QPainter& p)
{
    // A pale disc behind the dark spider keeps it visible on a dark toolbar as well.
    Fill(p, Ellipse(QPointF(32, 32), 30, 30), kPale);
    p.setPen(Stroke(kInk, 3.2));
    p.setBrush(Qt::NoBrush);
    const double legs[4][2] = { { 14, -16 }, { 20, -4 }, { 20, 8 }, { 14, 20 } };
    for (const auto& leg : legs) {
        for (int side : { -1, 1 }) {
            QPainterPath path;
            path.moveTo(32, 36);
            // The foot is at (leg[0] + 10, leg[1]) from the legs' root, mirrored by side, and the
            // control point 10 above it bends the leg like a knee. The first pair goes from (32,
            // 36) to x 56 or 8 at y 20, bent through y 10.
            path.quadTo(32 + side * leg[0] * 0.7, 36 + leg[1] - 10, 32 + side * (leg[0] + 10), 36 + leg[1]);
            p.drawPath(path);
        }
    }
    // The body is painted after the legs and hides the point where they meet.
    Fill(p, Ellipse(QPointF(32, 40), 11, 13), kInk);
    Fill(p, Ellipse(QPointF(32, 24), 7, 7), kInk);
    Fill(p, Star(QPointF(32, 41), 6, 2.5, 4), kRed);
}

void DrawGaps(QPainter& p)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const QRectF face(4 + 19 * i, 4 + 19 * j, 14, 15);
            if (i == 1 && j == 1) {
                p.setPen(QPen(kRed, 2.5, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(face.adjusted(1, 1, 1, 1), 3, 3);
            } else {
                Tile(p, face);
            }
        }
    }
}

void DrawPyramid(QPainter& p)
{
    const QColor colours[3] = { kGold.darker(120), kGold, kGold.lighter(130) };
    for (int level = 0; level < 3; ++level) {
        // The widths are 56, 38 and 20 and the tops 42, 26 and 10, so each step is centred on x 32
        // and rests on the one below.
        const double w = 56 - level * 18;
        Fill(p, Rounded(QRectF(32 - w / 2, 42 - level * 16, w, 16), 2), colours[level]);
        p.setPen(Stroke(kTileEdge, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(32 - w / 2, 42 - level * 16, w, 16), 2, 2);
    }
}

void Pencil(QPainter& p)
{
    p.save();
    // The pencil is described upright with its point at (0, 20), then turned by 45 degrees and
    // moved. The point lands near (32, 34), on the face of the tile that DrawEditor draws first.
    p.translate(46, 20);
    p.rotate(45);
    Fill(p, Rounded(QRectF(-5, -22, 10, 32), 1.5), kGold);
    Fill(p, Rounded(QRectF(-5, -26, 10, 6), 1.5), kRed);
    Fill(p, Polygon({ { -5, 10 }, { 5, 10 }, { 0, 20 } }), kIvory.darker(115));
    Fill(p, Polygon({ { -2, 16 }, { 2, 16 }, { 0, 20 } }), kInk);
    p.restore();
}

void DrawEditor(QPainter& p)
{
    Tile(p, QRectF(6, 16, 30, 40));
    Pencil(p);
}

// Draws rows of 3, 2 and 1 tiles from the bottom up, so that higher levels cover lower ones. More
// than 3 levels add nothing, as the count is then zero or less.
void LayoutStack(QPainter& p, int levels)
{
    for (int level = 0; level < levels; ++level) {
        const double shift = level * 6;
        const int count = 3 - level;
        for (int i = 0; i < count; ++i)
            Tile(p, QRectF(4 + 9 * level + 17 * i - shift, 30 - shift - level * 4, 16, 22));
    }
}

void DrawCustom(QPainter& p)
{
    LayoutStack(p, 2);
    Badge(p, kGreen, [](QPainter& q) { Fill(q, Star(QPointF(48, 48.5), 8, 3.4), kWhite); });
}

void DrawBigMatch(QPainter& p)
{
    LayoutStack(p, 3);
}

void DrawWall(QPainter& p)
{
    const QColor colours[4] = { kRed, kBlue, kGold, kGreen };
    // Indexes into colours, arranged so that neighbouring blocks of one colour form groups. The
    // blocks are 12.5 wide at a pitch of 14.5, and the last one ends at 60.
    const int pattern[4][4] = { { 0, 0, 1, 2 }, { 3, 1, 1, 2 }, { 3, 2, 0, 0 }, { 3, 3, 1, 0 } };
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            Fill(p, Rounded(QRectF(4 + 14.5 * column, 4 + 14.5 * row, 12.5, 12.5), 2.5),
                colours[pattern[row][column]]);
}

void DrawMemory(QPainter& p)
{
    TileBack(p, QRectF(4, 12, 24, 34));
    Tile(p, QRectF(32, 12, 24, 34));
    Text(p, QRectF(37, 18, 14, 22), QStringLiteral("?"), kPurple);
}

void DrawFourRivers(QPainter& p)
{
    Tile(p, QRectF(4, 34, 18, 24));
    Tile(p, QRectF(40, 4, 18, 24));
    Dots(p, QRectF(4, 34, 18, 24), 1, kBlue);
    Dots(p, QRectF(40, 4, 18, 24), 1, kBlue);
    p.setPen(Stroke(kRed, 3.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    // The line leaves the lower tile at the middle of its right edge and enters the upper one at
    // the middle of its left edge, bending twice at x 31, halfway between them. The points depend
    // on both tile rectangles.
    path.moveTo(22, 46);
    path.lineTo(31, 46);
    path.lineTo(31, 16);
    path.lineTo(40, 16);
    p.drawPath(path);
}

void DrawStones(QPainter& p)
{
    const QColor colours[5] = { kRed, kBlue, kGold, kGreen, kPurple };
    // Top-left corners of the cells that form a plus in the 3 x 3 grid below; adding 8 gives the
    // middle of a 16 wide cell. A stone's radius of 8.5 slightly covers the dotted outline.
    const double cells[5][2] = { { 24, 4 }, { 4, 24 }, { 24, 24 }, { 44, 24 }, { 24, 44 } };
    p.setPen(QPen(kGrey, 1.5, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p.drawRect(QRectF(4 + 20 * i, 4 + 20 * j, 16, 16));
    for (int i = 0; i < 5; ++i)
        Fill(p, Ellipse(QPointF(cells[i][0] + 8, cells[i][1] + 8), 8.5, 8.5), colours[i]);
}

void DrawCanfield(QPainter& p)
{
    for (int i = 0; i < 4; ++i)
        TileBack(p, QRectF(6 + i * 2, 6 + i * 2, 20, 28));
    Tile(p, QRectF(34, 20, 22, 32));
    Dots(p, QRectF(34, 20, 22, 32), 4, kGreen);
}

void DrawThieves(QPainter& p)
{
    // A bag tied at the neck, with a coin: the forty thieves' loot.
    QPainterPath bag;
    bag.moveTo(24, 18);
    bag.cubicTo(6, 30, 6, 58, 32, 58);
    bag.cubicTo(58, 58, 58, 30, 40, 18);
    bag.closeSubpath();
    Fill(p, bag, kTileEdge.lighter(130));
    Fill(p, Polygon({ { 22, 6 }, { 42, 6 }, { 38, 18 }, { 26, 18 } }), kTileEdge.lighter(130));
    p.setPen(Stroke(kInk, 3));
    // The cord covers the seam at y 18, where the bag and its gathered neck meet.
    p.drawLine(QPointF(24, 18), QPointF(40, 18));
    Fill(p, Ellipse(QPointF(32, 40), 9, 9), kGold);
}

void DrawYukon(QPainter& p)
{
    p.setPen(Stroke(kSky.darker(130), 4));
    // Three lines through the centre, 60 degrees apart, make the six arms of a snowflake.
    for (int i = 0; i < 3; ++i) {
        const double a = i * kPi / 3;
        const QPointF d(26 * std::cos(a), 26 * std::sin(a));
        p.drawLine(QPointF(32, 32) - d, QPointF(32, 32) + d);
        for (int side : { -1, 1 }) {
            const QPointF tip = QPointF(32, 32) + d * side * 0.6;
            // The outward direction of this half of the line: the opposite arm is turned by half a
            // circle, so its barbs also open away from the centre. They start at 0.6 of the arm,
            // 15.6 units out, and spread 0.6 radians to either side.
            const double b = a + (side > 0 ? 0 : kPi);
            for (double off : { 0.6, -0.6 })
                p.drawLine(tip, tip + QPointF(9 * std::cos(b + off), 9 * std::sin(b + off)));
        }
    }
}

void DrawFan(QPainter& p)
{
    for (int i = 0; i < 4; ++i) {
        p.save();
        // The tiles turn about a common point below them, by -36, -12, 12 and 36 degrees. Save and
        // restore in each round keep the rotations from adding up.
        p.translate(32, 56);
        p.rotate(-36 + i * 24);
        Tile(p, QRectF(-10, -46, 20, 30));
        p.restore();
    }
}

void DrawCastle(QPainter& p)
{
    QPainterPath castle;
    castle.moveTo(6, 58);
    castle.lineTo(6, 14);
    for (int i = 0; i < 3; ++i) {
        castle.lineTo(6 + i * 20, 6);
        castle.lineTo(12 + i * 20, 6);
        castle.lineTo(12 + i * 20, 14);
        castle.lineTo(18 + i * 20, 14);
        castle.lineTo(18 + i * 20, 6);
        castle.lineTo(26 + i * 20, 6);
        if (i < 2)
            castle.lineTo(26 + i * 20, 14);
    }
    castle.lineTo(58, 58);
    castle.closeSubpath();
    Fill(p, castle, kGrey);
    QPainterPath gate;
    gate.moveTo(24, 58);
    gate.lineTo(24, 40);
    // The arc starts at 180 degrees, which is (24, 40) where the left post ends, and the negative
    // sweep carries it clockwise over the top to (40, 40).
    gate.arcTo(QRectF(24, 32, 16, 16), 180, -180);
    gate.lineTo(40, 58);
    gate.closeSubpath();
    Fill(p, gate, kInk);
}

void DrawAddition(QPainter& p)
{
    Tile(p, QRectF(4, 14, 20, 28));
    Tile(p, QRectF(38, 14, 20, 28));
    Dots(p, QRectF(4, 14, 20, 28), 2, kBlue);
    Dots(p, QRectF(38, 14, 20, 28), 3, kBlue);
    p.setPen(Stroke(kGreen, 5));
    p.drawLine(QPointF(31, 44), QPointF(31, 60));
    p.drawLine(QPointF(23, 52), QPointF(39, 52));
}

void Folder(QPainter& p, const QColor& colour)
{
    Fill(p, Rounded(QRectF(4, 10, 24, 12), 3), colour.darker(120));
    // The body overlaps the lower 6 units of the tab and hides its rounded bottom corners.
    Fill(p, Rounded(QRectF(4, 16, 56, 40), 4), colour);
}

void DrawGroup(QPainter& p)
{
    Folder(p, kGold);
}

void DrawAllGames(QPainter& p)
{
    const QColor colours[4] = { kRed, kBlue, kGreen, kGold };
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const QRectF face(5 + 28 * i, 4 + 29 * j, 20, 24);
            Tile(p, face);
            // The pips go row by row: red and blue above, green and gold below.
            Dots(p, face, 1, colours[2 * j + i]);
        }
    }
}

void DrawFavorites(QPainter& p)
{
    p.setPen(Stroke(kGold.darker(150), 2.5));
    p.setBrush(kGold);
    // drawPath is used instead of Fill to get the darker outline. The centre is at 34, not 32,
    // because a five-pointed star reaches 29 up but only about 23.5 down.
    p.drawPath(Star(QPointF(32, 34), 29, 12));
}

void DrawPopular(QPainter& p)
{
    QPainterPath heart;
    heart.moveTo(32, 58);
    // The right half mirrors the left, x becoming 64 - x. The last curve returns to the starting
    // point, so the outline needs no closing line.
    heart.cubicTo(4, 38, 2, 22, 8, 14);
    heart.cubicTo(16, 4, 28, 8, 32, 18);
    heart.cubicTo(36, 8, 48, 4, 56, 14);
    heart.cubicTo(62, 22, 60, 38, 32, 58);
    Fill(p, heart, kRed);
}

void DrawTileMatching(QPainter& p)
{
    // A small stacked layout: one tile resting on two.
    Tile(p, QRectF(3, 26, 26, 32));
    Tile(p, QRectF(31, 26, 26, 32));
    Tile(p, QRectF(15, 6, 26, 32));
    Dots(p, QRectF(15, 6, 26, 32), 2, kRed);
}

void DrawSolitaire(QPainter& p)
{
    // A column cascading down, its last tile showing a 1.
    for (int i = 0; i < 3; ++i)
        Tile(p, QRectF(8 + i * 9, 3 + i * 12, 26, 30));
    // The box is centred across the last tile, whose face starts at x 26 and is 26 wide. It has to
    // move with the loop's offsets.
    Text(p, QRectF(32, 30, 14, 22), QStringLiteral("1"), kBlue);
}

void DrawMostPlayed(QPainter& p)
{
    Fill(p, Ellipse(QPointF(32, 32), 28, 28), kGreen);
    // The triangle spans x 24 to 48, right of the disc's middle, but its corners average to (32,
    // 32), which makes it look centred.
    Fill(p, Polygon({ { 24, 17 }, { 48, 32 }, { 24, 47 } }), kWhite);
}

void DrawMostRecent(QPainter& p)
{
    p.setPen(Stroke(kInk, 4));
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(32, 32), 27, 27);
    p.setPen(Stroke(kBlue, 5));
    p.drawLine(QPointF(32, 32), QPointF(32, 14));
    p.drawLine(QPointF(32, 32), QPointF(45, 39));
    // The hub is drawn last to cover the joint of the two hands.
    Fill(p, Ellipse(QPointF(32, 32), 3.5, 3.5), kInk);
}

void DrawCustomLayouts(QPainter& p)
{
    Folder(p, kTeal.lighter(140));
    Tile(p, QRectF(20, 24, 18, 24));
    Dots(p, QRectF(20, 24, 18, 24), 1, kRed);
}

// The program icon: three stacked tiles, the front one with a red and green circle face.
void DrawProgram(QPainter& p)
{
    // Drawn from back to front, each tile 9 further left and 8 further down than the one before.
    Tile(p, QRectF(22, 3, 30, 40));
    Tile(p, QRectF(13, 11, 30, 40));
    const QRectF front(4, 19, 30, 40);
    Tile(p, front);
    const QPointF c = front.center();
    p.setPen(Stroke(kGreen, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 11, 11);
    Fill(p, Ellipse(c, 6.5, 6.5), kRed);
    Fill(p, Ellipse(c, 2.2, 2.2), kIvory);
}

const std::vector<Picture>& ToolbarPictures()
{
    // Built once on the first call and then shared by reference. WriteAll saves these at 32 and 64
    // px, and the names become file names, so renaming an entry renames its files.
    static const std::vector<Picture> pictures = {
        { "quit", DrawQuit },
        { "random", DrawRandom },
        { "options", DrawOptions },
        { "scores", DrawScores },
        { "climb", DrawClimb },
        { "noclimb", DrawNoClimb },
        { "help", DrawHelp },
        { "website", DrawWebsite },
        { "close", DrawClose },
        { "undo", DrawUndo },
        { "redo", DrawRedo },
        { "snapshot", DrawSnapshot },
        { "undosnap", DrawUndoSnap },
        { "automove", DrawAutoMove },
        { "new", DrawNew },
        { "next", DrawNext },
        { "restart", DrawRestart },
        { "select", DrawSelect },
        { "stats", DrawStats },
        { "rules", DrawRules },
        { "pause", DrawPause },
    };
    return pictures;
}

// In the order of the game list's icon indexes, then the fallback picture.
const std::vector<Picture>& ListIcons()
{
    // Saved at 16 and 32 px. The names share one folder with the toolbar pictures, so a name used
    // in both tables would make the later file replace the earlier one.
    static const std::vector<Picture> pictures = {
        { "matching", DrawMatching },
        { "freecell", DrawFreeCell },
        { "crazyquilt", DrawCrazyQuilt },
        { "klondike", DrawKlondike },
        { "spider", DrawSpider },
        { "gaps", DrawGaps },
        { "pyramid", DrawPyramid },
        { "editor", DrawEditor },
        { "custom", DrawCustom },
        { "bigmatch", DrawBigMatch },
        { "wall", DrawWall },
        { "memory", DrawMemory },
        { "fourrivers", DrawFourRivers },
        { "stones", DrawStones },
        { "canfield", DrawCanfield },
        { "thieves", DrawThieves },
        { "yukon", DrawYukon },
        { "fan", DrawFan },
        { "castle", DrawCastle },
        { "addition", DrawAddition },
        { "group", DrawGroup },
        { "allgames", DrawAllGames },
        { "favorites", DrawFavorites },
        { "popular", DrawPopular },
        { "tilematching", DrawTileMatching },
        { "solitaire", DrawSolitaire },
        { "mostplayed", DrawMostPlayed },
        { "mostrecent", DrawMostRecent },
        { "customlayouts", DrawCustomLayouts },
        { "vozk", DrawProgram },
    };
    return pictures;
}

QImage Render(const Draw& draw, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 64 design units onto the picture: 0.25 at 16 px, 4 at 256 px. AtLeast reads this
    // scale back to keep outlines visible, which is why each size is drawn anew and not shrunk
    // from a large one.
    painter.scale(size / 64.0, size / 64.0);
    draw(painter);
    painter.end();
    return image;
}

// Creates the missing folders of the path first, since saving an image does not. It reports a
// failure itself, so callers only pass the result on.
bool Save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "tilvora_icongen: cannot write %s\n", qPrintable(path));
    return false;
}

// <name>.png at the base size and <name>@2x.png at twice that, as Qt picks them for the screen.
bool SavePair(const Picture& picture, const QString& folder, int base)
{
    const QString stem = folder + QLatin1Char('/') + QString::fromLatin1(picture.name);
    // The second file is drawn at double size, not enlarged, and is skipped when the first cannot
    // be written.
    return Save(Render(picture.draw, base), stem + QStringLiteral(".png"))
        && Save(Render(picture.draw, base * 2), stem + QStringLiteral("@2x.png"));
}

// Returns the exit status of the program. It stops at the first failure and leaves the files
// already written in place.
int WriteAll(const QString& images, const QString& hicolor)
{
    for (const Picture& picture : ToolbarPictures()) {
        if (!SavePair(picture, images, 32))
            return 1;
    }
    for (const Picture& picture : ListIcons()) {
        if (!SavePair(picture, images, 16))
            return 1;
    }
    for (int size : { 16, 32, 48, 64, 128, 256 }) {
        // The second arg call fills both places marked %2, so 16 gives "16x16/apps/tilvora.png"
        // below the given folder.
        const QString path = QStringLiteral("%1/%2x%2/apps/tilvora.png").arg(hicolor).arg(size);
        if (!Save(Render(DrawProgram, size), path))
            return 1;
    }
    return 0;
}

// One row per picture: 16, 32 and 64 px on white, 32 px on a dark toolbar grey, the 16 px picture
// blown up to show its pixels, then the name.
int WriteContactSheet(const QString& path)
{
    std::vector<Picture> all = ToolbarPictures();
    // Both calls return the same static vector, so the two iterators form a valid range. The list
    // itself is a copy, and appending to it leaves the shared tables unchanged.
    all.insert(all.end(), ListIcons().begin(), ListIcons().end());
    constexpr int kColumns = 3;
    constexpr int kCellW = 400;
    constexpr int kCellH = 76;
    // Rounds up so that an unfinished last row still gets space: 51 pictures make 53 / 3 = 17
    // rows, 52 would make 18.
    const int rows = int(all.size() + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCellW, rows * kCellH, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(kWhite);
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    for (size_t i = 0; i < all.size(); ++i) {
        // Cells fill row by row: picture 4 goes to column 1 of row 1, at (400, 76).
        const int x = int(i % kColumns) * kCellW;
        const int y = int(i / kColumns) * kCellH;
        // The vertical offsets centre each size on y + 38: 16 px start at 30, 32 px at 22, 64 px
        // at 6.
        painter.drawImage(x + 6, y + 30, Render(all[i].draw, 16));
        painter.drawImage(x + 28, y + 22, Render(all[i].draw, 32));
        painter.drawImage(x + 66, y + 6, Render(all[i].draw, 64));
        painter.fillRect(x + 136, y + 14, 48, 48, QColor(60, 63, 70));
        painter.drawImage(x + 144, y + 22, Render(all[i].draw, 32));
        // Scaling without a transformation mode takes the nearest pixel, so each pixel appears as
        // a sharp 3 x 3 block.
        painter.drawImage(x + 192, y + 14, Render(all[i].draw, 16).scaled(48, 48));
        painter.setPen(kInk);
        painter.drawText(x + 250, y + 42, QString::fromLatin1(all[i].name));
    }
    painter.end();
    return Save(sheet, path) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before any text is drawn. It also removes the Qt options it knows, such as -platform,
    // from the arguments, so the counts below see only the tool's own.
    QGuiApplication app(argc, argv);
    // Has to come before the general case with two arguments, which would take "--contact" for the
    // images folder.
    if (argc == 3 && QByteArray(argv[1]) == "--contact")
        return WriteContactSheet(QString::fromLocal8Bit(argv[2]));
    if (argc == 3)
        return WriteAll(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr,
        "usage: tilvora_icongen <images folder> <hicolor folder>\n"
        "       tilvora_icongen --contact <png>\n");
    return 2;
}
