// A contact sheet of a tile set, read back through the program's own loader.
#include "tools/tiles/contact.h"

#include "framework/clTileSet.h"
#include "framework/clTileSetList.h"
#include "library/core/clImage.h"
#include "tools/tiles/faces.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tiles {

namespace {

QImage ToQImage(clImage* image)
{
    const QImage* platform = image ? image->GetCGImage() : nullptr;
    return platform ? platform->copy() : QImage();
}

} // namespace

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

} // namespace tiles
