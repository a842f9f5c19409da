// One size of a tile set drawn onto its sheet (the faces in rows of seven, then the blank and the
// back, upright and turned), and one size of the marker symbols onto theirs, side by side.
#include "tools/tiles/sheet.h"

#include "framework/clBitmapWriter.h"
#include "framework/clPackageWriter.h"
#include "framework/clTileSet.h"
#include "library/core/clImage.h"
#include "tools/tiles/faces.h"
#include "tools/tiles/markers.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tiles {

namespace {

constexpr int kSheetColumns = 7;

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
    QImage image = ExtrudedBody(faceW, faceH, ex, ey, radius, back ? Turned(s.faceBody) : s.faceBody);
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

} // namespace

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
        = { u32(kFaces), u32(w), u32(h), u32(sw), u32(sh), u32(size.edge), u32(size.edge), u32(margin),
              u32(margin), 0, u32(row), u32(W), u32(row), u32(2 * W), u32(row), u32(2 * W + H), u32(row) };
    for (u32 word : header)
        AppendU32(data, word);
    for (i32 v : origins)
        AppendI32(data, v);
    AppendBytes(data, BitmapFileBytes(sheet));
    return data;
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

} // namespace tiles
