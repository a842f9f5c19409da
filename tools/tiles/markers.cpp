// The marker symbols: a dashed frame for any tile, ranks, winds, the redeal arrow, the dragons'
// marks and the suit ends.
#include "tools/tiles/markers.h"

#include "tools/tiles/faces.h"
#include "tools/tiles/text.h"

namespace tiles {

namespace {

// The marks in pale tints of the suits' colours, as the dragon marks have them.
const Style kMarkInk {
    .blue = QColor(170, 200, 255, 220),
    .red = QColor(255, 150, 140, 220),
    .green = QColor(150, 240, 160, 220),
    .ink = QColor(255, 255, 255, 210),
};

} // namespace

void DrawMarker(QPainter& p, int symbol)
{
    const QColor line(255, 255, 255, 150);
    const QColor ink = kMarkInk.ink;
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
        Text(p, QRectF(16, 32, 68, 74), QString::fromUtf8("中"), Font(kCjkFont, 70, true), kMarkInk.red);
    } else if (symbol == 18) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kMarkInk.blue, 7));
        p.drawRect(QRectF(26, 34, 48, 70));
    } else if (symbol == 19) {
        Text(p, QRectF(14, 32, 72, 74), QString::fromUtf8("發"), Font(kCjkFont, 70, true), kMarkInk.green);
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

} // namespace tiles
