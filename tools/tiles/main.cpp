// Draws the program's own tile sets and marker symbols and writes them as packages:
//   tilvora_tilegen <resources folder>        vozk.tiles, tilesets/contrast.tiles, vozk.symbol
//   tilvora_tilegen --contact <tiles> <png> [zoom]   every face of each size of a set, to look at
#include "framework/clBitmapWriter.h"
#include "framework/clPackageWriter.h"
#include "framework/clTileSet.h"
#include "framework/clTileSetList.h"
#include "library/core/clImage.h"
#include "library/core/clPackage.h"
#include "tools/tiles/body.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kFaces = 42;
constexpr int kSymbols = 26;
// 20-25: the 1 and the 9 of each suit, for foundations that take one suit.
constexpr int kFirstSuitEnd = 20;
constexpr int kSheetColumns = 7;
const char* const kCjkFont = "WenQuanYi Micro Hei";
const char* const kLatinFont = "DejaVu Sans";

// The 3-D edge is a sixth of the face's width or more, so that every level of a layout shows as a
// band of its own; 54 x 72 takes an even edge so that its half on a double-density screen is still
// a sixth of 27 x 36. Smallest first: the display sizes the field for the smallest tiles by the
// edge of the first size (and grows it to the loaded set's need), so a board that fits at the
// smallest size gets no scroll bars from the larger sizes' edges.
struct Size {
    int w;
    int h;
    int edge;
};
const Size kSizes[] = { { 27, 36, 5 }, { 36, 48, 6 }, { 45, 60, 8 }, { 54, 72, 10 }, { 72, 96, 12 } };

// Faces are drawn in a design space of 100 x 138, scaled into the symbol area.
constexpr double kDesignW = 100;
constexpr double kDesignH = 138;

struct Style {
    bool contrast;
    QColor faceTop, faceBottom, outline, backTop, backBottom;
    BodyColours faceBody, backBody; // a face-down tile lies the other way up
    QColor blue, red, green, ink;
};

// The edge clearly darker than the face, its bottom darker still, so that the levels of a tall
// stack read as bands of their own.
const QColor kBoneSide(190, 174, 140), kBoneBottom(118, 104, 78);
const QColor kJadeSide(52, 150, 138), kJadeBottom(22, 88, 82);
const Style kPorcelain { false, QColor(255, 254, 250), QColor(238, 234, 222), QColor(120, 110, 90),
    QColor(44, 136, 128), QColor(22, 84, 90),
    BodyColours { kBoneSide, kBoneBottom, kJadeSide, kJadeBottom, QColor(16, 36, 32, 210), 0.5 },
    BodyColours { kJadeSide, kJadeBottom, kBoneSide, kBoneBottom, QColor(16, 36, 32, 210), 0.5 },
    QColor(31, 95, 191), QColor(210, 52, 40), QColor(28, 140, 74), QColor(28, 36, 60) };
const QColor kGreySide(172, 172, 172), kGreyBottom(92, 92, 92);
const QColor kNavySide(64, 84, 190), kNavyBottom(20, 28, 96);
const Style kContrast { true, QColor(255, 255, 255), QColor(255, 255, 255), QColor(0, 0, 0), QColor(20, 30, 90),
    QColor(10, 15, 50), BodyColours { kGreySide, kGreyBottom, kNavySide, kNavyBottom, QColor(0, 0, 0), 0.5 },
    BodyColours { kNavySide, kNavyBottom, kGreySide, kGreyBottom, QColor(0, 0, 0), 0.5 }, QColor(0, 60, 220),
    QColor(215, 0, 0), QColor(0, 130, 30), QColor(0, 0, 0) };

QFont Font(const char* family, double pixels, bool bold = false)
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
    static const double radius[] = { 34, 22, 17, 18, 16, 14.5, 13, 13, 13 };
    const QColor colours[] = { s.blue, s.red, s.green };
    for (const Pip& pip : layouts[rank - 1])
        Dot(p, QPointF(pip.x, pip.y), radius[rank - 1], colours[pip.colour], s);
}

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

void DrawBamboo(QPainter& p, int rank, const Style& s)
{
    if (rank == 1) {
        // One tall stick with leaves and a red bud: the suit's single.
        Stick(p, QPointF(50, 76), 20, 104, s.green);
        p.setPen(Qt::NoPen);
        p.setBrush(s.green.darker(120));
        QPainterPath leaf;
        leaf.moveTo(52, 60);
        leaf.cubicTo(70, 40, 88, 42, 94, 30);
        leaf.cubicTo(84, 58, 66, 62, 52, 66);
        p.drawPath(leaf);
        QPainterPath left;
        left.moveTo(48, 84);
        left.cubicTo(30, 66, 12, 70, 6, 58);
        left.cubicTo(16, 86, 34, 90, 48, 90);
        p.drawPath(left);
        p.setBrush(s.red);
        p.drawEllipse(QPointF(50, 16), 12, 12);
        return;
    }
    struct Bar {
        double x, y;
        int colour;
    };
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
    const double h = threeRows ? (rank == 5 ? 50 : 38) : 54;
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
    const double height = rank <= 3 ? 26 + rank * 10 : 60;
    Text(p, QRectF(14, top, 72, height), numeral, Font(kCjkFont, 60, true), s.ink);
    Text(p, QRectF(10, 72, 80, 62), QString::fromUtf8("萬"), Font(kCjkFont, 60, true), s.red);
}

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
        p.setPen(QPen(s.blue, s.contrast ? 5 : 4));
        p.drawRoundedRect(QRectF(28, 28, 44, 82), 4, 4);
    }
}

void DrawWind(QPainter& p, int wind, const Style& s)
{
    static const char* const glyphs[] = { "東", "南", "西", "北" };
    static const char* const letters[] = { "E", "S", "W", "N" };
    if (s.contrast) {
        Text(p, QRectF(8, 6, 84, 84), QString::fromLatin1(letters[wind]), Font(kLatinFont, 80, true), s.ink);
        Text(p, QRectF(26, 94, 48, 40), QString::fromUtf8(glyphs[wind]), Font(kCjkFont, 40), s.ink);
        return;
    }
    Text(p, QRectF(4, 16, 92, 112), QString::fromUtf8(glyphs[wind]), Font(kCjkFont, 100, true), s.ink);
}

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
    p.drawLine(QPointF(50, 70), QPointF(50, 126));
    p.setPen(Qt::NoPen);
    p.setBrush(s.green);
    QPainterPath leaf;
    leaf.moveTo(50, 110);
    leaf.cubicTo(62, 92, 78, 94, 84, 90);
    leaf.cubicTo(78, 106, 64, 110, 50, 114);
    p.drawPath(leaf);
    const QPointF c(50, 50);
    p.setBrush(colour);
    const int petals[] = { 5, 3, 12, 4 };
    const int n = petals[flower];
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
    p.setBrush(flower == 2 ? QColor(150, 80, 0) : QColor(250, 210, 60));
    p.drawEllipse(c, flower == 1 ? 8 : 11, flower == 1 ? 8 : 11);
}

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
        QPainterPath right;
        right.moveTo(50, 60);
        right.cubicTo(56, 26, 86, 20, 94, 24);
        right.cubicTo(90, 52, 70, 64, 50, 64);
        p.drawPath(right);
        QPainterPath left;
        left.moveTo(50, 76);
        left.cubicTo(44, 50, 18, 42, 8, 46);
        left.cubicTo(12, 70, 30, 80, 50, 80);
        p.drawPath(left);
    } else if (season == 1) {
        // Summer: the sun.
        const QColor sun = SeasonColour(1, s);
        p.setPen(QPen(sun, 7, Qt::SolidLine, Qt::RoundCap));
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
        QPainterPath leaf;
        leaf.moveTo(50, 12);
        leaf.cubicTo(90, 34, 88, 82, 50, 104);
        leaf.cubicTo(12, 82, 10, 34, 50, 12);
        p.save();
        p.translate(c);
        p.rotate(28);
        p.translate(-c);
        p.drawPath(leaf);
        p.setPen(QPen(QColor(255, 230, 200), 3.5));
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

void DrawFace(QPainter& p, int face, const Style& s)
{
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

// The corner index of a face: the rank of a suit tile in its suit's colour, the letter of a wind,
// D for a dragon in the dragon's colour, the number of a flower or season in its colour.
struct FaceIndex {
    QString text;
    QColor colour;
};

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

// The index's height in pixels on a face of height h: big enough to read on the smallest tile.
int IndexHeight(int h)
{
    return std::max(8, int(std::lround(h * 0.17)));
}

// The index text with its top left corner at `at` and its ink exactly `height` pixels high.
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

// Paints into a w x h transparent picture through the design space, centred.
QImage Paint(int w, int h, const std::function<void(QPainter&)>& draw)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = std::min(w / kDesignW, h / kDesignH);
    p.translate((w - kDesignW * scale) / 2, (h - kDesignH * scale) / 2);
    p.scale(scale, scale);
    draw(p);
    p.end();
    return image;
}

// A face's symbol of sw x sh on a face of height h: the index in the top left corner, which fanned
// columns and stacks leave in view, and the picture drawn smaller towards the bottom right.
QImage PaintFace(int sw, int sh, int h, int face, const Style& s)
{
    const int index = IndexHeight(h);
    const double scale = std::min(sw / kDesignW, sh / kDesignH);
    const double shrink = 1 - 0.8 * (index / scale + 4) / kDesignH;
    QImage image = Paint(sw, sh, [&](QPainter& p) {
        p.translate(kDesignW * (1 - shrink), kDesignH * (1 - shrink));
        p.scale(shrink, shrink);
        DrawFace(p, face, s);
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double left = std::floor((sw - kDesignW * scale) / 2);
    const double top = std::floor((sh - kDesignH * scale) / 2);
    DrawIndex(p, QPointF(left, top), index, IndexOf(face, s));
    return image;
}

// A tile of faceW x faceH with its edge of ex to the right and ey below: the lit side and the
// shaded bottom of the body, and the face over them.
QImage Body(int faceW, int faceH, int ex, int ey, const Style& s, bool back)
{
    const double radius = std::max(2.0, std::min(faceW, faceH) / 9.0);
    QImage image = ExtrudedBody(faceW, faceH, ex, ey, radius, back ? s.backBody : s.faceBody);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, faceW * 0.4, faceH);
    gradient.setColorAt(0, back ? s.backTop : s.faceTop);
    gradient.setColorAt(1, back ? s.backBottom : s.faceBottom);
    p.setBrush(gradient);
    p.setPen(
        QPen(back ? s.backBottom.darker(140) : s.outline, s.contrast ? std::max(1.0, faceW / 30.0) : 0.9));
    p.drawRoundedRect(QRectF(0.5, 0.5, faceW - 1, faceH - 1), radius, radius);
    if (back) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 90), std::max(1.0, faceW / 36.0)));
        const double inset = std::min(faceW, faceH) / 7.0;
        p.drawRoundedRect(QRectF(inset, inset, faceW - 2 * inset, faceH - 2 * inset), radius / 2, radius / 2);
    }
    return image;
}

// Straight alpha, with the colour of transparent pixels taken from their drawn neighbours, so
// that filtered scaling draws no dark fringe round a shape.
clImage ToImage(const QImage& painted)
{
    QImage straight = painted.convertToFormat(QImage::Format_ARGB32);
    const int w = straight.width();
    const int h = straight.height();
    for (int pass = 0; pass < 3; ++pass) {
        QImage next = straight;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (qAlpha(straight.pixel(x, y)) != 0)
                    continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i) {
                        if (x + i < 0 || y + j < 0 || x + i >= w || y + j >= h)
                            continue;
                        const QRgb q = straight.pixel(x + i, y + j);
                        if (qAlpha(q) == 0 && !(qRed(q) | qGreen(q) | qBlue(q)))
                            continue;
                        r += qRed(q);
                        g += qGreen(q);
                        b += qBlue(q);
                        ++n;
                    }
                if (n)
                    next.setPixel(x, y, qRgba(r / n, g / n, b / n, 0));
            }
        }
        straight = next;
    }
    clImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb q = straight.pixel(x, y);
            u8* d = image.PixelAt(x, y);
            d[0] = u8(qAlpha(q));
            d[1] = u8(qRed(q));
            d[2] = u8(qGreen(q));
            d[3] = u8(qBlue(q));
        }
    return image;
}

std::vector<u8> TileChunk(const Size& size, const Style& s)
{
    const int w = size.w;
    const int h = size.h;
    const int margin = std::max(2, int(std::lround(w / 18.0)));
    const int sw = w - 2 * margin;
    const int sh = h - 2 * margin;
    const int W = w + size.edge;
    const int H = h + size.edge;
    const int sheetW = std::max(kSheetColumns * sw, 2 * W + 2 * H);
    const int rows = (kFaces + kSheetColumns - 1) / kSheetColumns;
    const int sheetH = rows * sh + std::max(W, H);
    clImage sheet(sheetW, sheetH);
    sheet.Fill(0);

    std::vector<i32> origins;
    for (int face = 0; face < kFaces; ++face) {
        const int x = (face % kSheetColumns) * sw;
        const int y = (face / kSheetColumns) * sh;
        const clImage picture = ToImage(PaintFace(sw, sh, h, face, s));
        sheet.DrawCopy(&picture, x, y);
        origins.push_back(x);
        origins.push_back(y);
    }
    const int row = rows * sh;
    const clImage blank = ToImage(Body(w, h, size.edge, size.edge, s, false));
    const clImage back = ToImage(Body(w, h, size.edge, size.edge, s, true));
    const clImage rotatedBlank = ToImage(Body(h, w, size.edge, size.edge, s, false));
    const clImage rotatedBack = ToImage(Body(h, w, size.edge, size.edge, s, true));
    sheet.DrawCopy(&blank, 0, row);
    sheet.DrawCopy(&back, W, row);
    sheet.DrawCopy(&rotatedBlank, 2 * W, row);
    sheet.DrawCopy(&rotatedBack, 2 * W + H, row);

    std::vector<u8> data;
    const u32 header[clTileSet::kHeaderWords]
        = { u32(kFaces), u32(w), u32(h), u32(sw), u32(sh), u32(size.edge), u32(size.edge), u32(margin), u32(margin), 0,
              u32(row), u32(W), u32(row), u32(2 * W), u32(row), u32(2 * W + H), u32(row) };
    for (u32 word : header)
        AppendU32(data, word);
    for (i32 v : origins)
        AppendI32(data, v);
    AppendBytes(data, BitmapFileBytes(sheet));
    return data;
}

// The marks in pale tints of the suits' colours, as the dragon marks have them.
const Style kMarkInk { false, QColor(), QColor(), QColor(), QColor(), QColor(), BodyColours {},
    BodyColours {}, QColor(170, 200, 255, 220), QColor(255, 150, 140, 220), QColor(150, 240, 160, 220),
    QColor(255, 255, 255, 210) };

void DrawMarker(QPainter& p, int symbol)
{
    const QColor line(255, 255, 255, 150);
    const QColor ink(255, 255, 255, 210);
    p.setBrush(QColor(255, 255, 255, 28));
    p.setPen(QPen(line, 4, symbol == 0 ? Qt::DashLine : Qt::SolidLine));
    p.drawRoundedRect(QRectF(4, 4, 92, 130), 12, 12);
    static const char* const winds[] = { "東", "南", "西", "北" };
    if (symbol >= 1 && symbol <= 9) {
        Text(p, QRectF(22, 34, 56, 70), QString::number(symbol), Font(kLatinFont, 70, true), ink);
    } else if (symbol >= 10 && symbol <= 13) {
        Text(p, QRectF(16, 36, 68, 68), QString::fromUtf8(winds[symbol - 10]), Font(kCjkFont, 68, true), ink);
    } else if (symbol == 14 || symbol == 15) {
        // A turning arrow: the stock can be dealt again; crossed out once it can't.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 9, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(22, 42, 56, 56), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        QPolygonF head;
        head << QPointF(62, 30) << QPointF(82, 46) << QPointF(58, 56);
        p.drawPolygon(head);
        if (symbol == 15) {
            p.setPen(QPen(QColor(230, 60, 60, 220), 9, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(20, 110), QPointF(80, 30));
        }
    } else if (symbol == 16) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 7));
        QPolygonF diamond;
        diamond << QPointF(50, 36) << QPointF(78, 69) << QPointF(50, 102) << QPointF(22, 69);
        p.drawPolygon(diamond);
    } else if (symbol == 17) {
        Text(p, QRectF(16, 32, 68, 74), QString::fromUtf8("中"), Font(kCjkFont, 70, true),
            QColor(255, 150, 140, 220));
    } else if (symbol == 18) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(170, 200, 255, 220), 7));
        p.drawRect(QRectF(26, 34, 48, 70));
    } else if (symbol == 19) {
        Text(p, QRectF(14, 32, 72, 74), QString::fromUtf8("發"), Font(kCjkFont, 70, true),
            QColor(150, 240, 160, 220));
    } else if (symbol >= kFirstSuitEnd && symbol < kSymbols) {
        // The face of the tile the foundation starts with, a little smaller, and its rank.
        const int suit = (symbol - kFirstSuitEnd) / 2;
        const int rank = (symbol - kFirstSuitEnd) % 2 ? 9 : 1;
        p.save();
        p.translate(25, 36);
        p.scale(0.66, 0.66);
        DrawFace(p, suit * 9 + rank - 1, kMarkInk);
        p.restore();
        Text(p, QRectF(12, 10, 20, 26), QString::number(rank), Font(kLatinFont, 26, true), ink);
    }
}

std::vector<u8> SymbolChunk(const Size& size)
{
    clImage sheet(kSymbols * size.w, size.h);
    sheet.Fill(0);
    std::vector<u8> data;
    AppendI32(data, kSymbols);
    AppendI32(data, size.w);
    AppendI32(data, size.h);
    for (int i = 0; i < kSymbols; ++i) {
        const clImage picture = ToImage(Paint(size.w, size.h, [&](QPainter& p) { DrawMarker(p, i); }));
        sheet.DrawCopy(&picture, i * size.w, 0);
        AppendI32(data, i * size.w);
        AppendI32(data, 0);
    }
    AppendBytes(data, BitmapFileBytes(sheet));
    return data;
}

bool WriteTileSet(const std::string& path, const char* description, const Style& style)
{
    clPackageWriter writer;
    writer.AddU32Chunk(ChunkId("TYPE"), 1);
    writer.AddTextChunk(ChunkId("DESC"), description);
    writer.AddU32Chunk(ChunkId("LEVL"), 1000);
    for (const Size& size : kSizes)
        writer.AddChunk(ChunkId("TILE"), TileChunk(size, style));
    return writer.Write(path.c_str());
}

bool WriteSymbols(const std::string& path)
{
    clPackageWriter writer;
    writer.AddU32Chunk(ChunkId("TYPE"), 1);
    writer.AddU32Chunk(ChunkId("LEVL"), 1000);
    for (const Size& size : kSizes)
        writer.AddChunk(ChunkId("SYMB"), SymbolChunk(size));
    return writer.Write(path.c_str());
}

QImage ToQImage(clImage* image)
{
    const QImage* platform = image ? image->GetCGImage() : nullptr;
    return platform ? platform->copy() : QImage();
}

// Each size of the set: a row per suit and one for the honours, each face, then the blank, the
// back and the rotated pictures, on a mid-grey ground.
int WriteContactSheet(const char* tiles, const char* png, int zoom)
{
    clTileSetInfo info;
    if (!info.Read(tiles)) {
        std::fprintf(stderr, "tilvora_tilegen: %s is not a usable tile set\n", tiles);
        return 1;
    }
    std::vector<QImage> sheets;
    for (u32 i = 0; i < info.tileSizeCount; ++i) {
        clTileSet set;
        if (!set.Load(tiles, i))
            return 1;
        const int W = set.width + set.dx;
        const int H = set.height + set.dy;
        QImage out(10 * (W + 4) + 4, 6 * (H + 4) + 4, QImage::Format_ARGB32_Premultiplied);
        out.fill(QColor(70, 110, 90));
        QPainter p(&out);
        for (int face = 0; face < kFaces; ++face) {
            const int row = face < 27 ? face / 9 : (face < 34 ? 3 : 4);
            const int column = face < 27 ? face % 9 : (face < 34 ? face - 27 : face - 34);
            p.drawImage(4 + column * (W + 4), 4 + row * (H + 4), ToQImage(set.TileImage(u32(face))));
        }
        p.drawImage(4, 4 + 5 * (H + 4), ToQImage(set.blank.get()));
        p.drawImage(4 + (W + 4), 4 + 5 * (H + 4), ToQImage(set.back.get()));
        p.drawImage(4 + 2 * (W + 4), 4 + 5 * (H + 4), ToQImage(set.RotatedTileImage(0)));
        p.drawImage(4 + 2 * (W + 4) + H + 4, 4 + 5 * (H + 4), ToQImage(set.RotatedTileImage(30)));
        p.end();
        sheets.push_back(zoom > 1 ? out.scaled(out.size() * zoom) : out);
        // Each size also on its own, "<png>-<w>x<h>.png".
        const QString single
            = QString::fromLocal8Bit(png) + QString::asprintf("-%dx%d.png", set.width, set.height);
        if (!sheets.back().save(single))
            return 1;
    }
    int width = 0;
    int height = 0;
    for (const QImage& sheet : sheets) {
        width = std::max(width, sheet.width());
        height += sheet.height();
    }
    QImage all(width, height, QImage::Format_ARGB32_Premultiplied);
    all.fill(QColor(40, 40, 40));
    QPainter p(&all);
    int y = 0;
    for (const QImage& sheet : sheets) {
        p.drawImage(0, y, sheet);
        y += sheet.height();
    }
    p.end();
    return all.save(QString::fromLocal8Bit(png)) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--contact") == 0)
        return WriteContactSheet(argv[2], argv[3], argc == 5 ? std::max(1, std::atoi(argv[4])) : 1);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilvora_tilegen <resources folder> | --contact <tiles> <png> [zoom]\n");
        return 2;
    }
    const std::string folder = argv[1];
    QDir().mkpath(QString::fromStdString(folder + "/tilesets"));
    const bool written = WriteTileSet(folder + "/vozk.tiles", "Porcelain", kPorcelain)
        && WriteTileSet(folder + "/tilesets/contrast.tiles", "High Contrast", kContrast)
        && WriteSymbols(folder + "/vozk.symbol");
    if (!written) {
        std::fprintf(stderr, "tilvora_tilegen: cannot write the tile sets into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
