// The layout preview: positions from the layout reader, drawn with the blank tile it copied.
#include "shell/clLayoutPreview.h"

#include "framework/clDisplay.h"
#include "library/core/clImage.h"
#include "shell/clLayoutShapes.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

bool FitPreviewBox(u32 width, u32 height, clPreviewBox* box)
{
    if (width == 0 || height == 0 || !box)
        return false;
    // The smaller ratio wins so that both sides fit. A 400 x 424 preview gives 0.97 across and 0.5
    // down: the scale is 0.5, the drawn width 200, and x = (388 - 200) * 0.5 = 94. An 800 x 424
    // one is limited by its width (0.485) and starts at x = 0.
    const double across = double(kPreviewBoxWidth) / width;
    const double down = double(kPreviewBoxHeight) / height;
    box->scale = std::min(across, down);
    box->x = across <= down ? 0 : (kPreviewBoxWidth - box->scale * width) * 0.5;
    box->y = 0;
    return true;
}

clLayoutPreview::~clLayoutPreview()
{
    Detach();
}

std::unique_ptr<clLayoutPreview> clLayoutPreview::Initialize(QAbstractButton* host)
{
    if (!host)
        return nullptr;
    const clTileMetrics metrics = gDisplay.Tiles();
    if (!metrics.blank)
        return nullptr;
    // The display's cached platform image is made on demand; the copy owns its pixels.
    const QImage* blank = const_cast<clImage*>(metrics.blank)->GetCGImage();
    if (!blank || blank->isNull())
        return nullptr;
    return Initialize(host, { metrics.width, metrics.height, metrics.dx, metrics.dy, blank->copy() });
}

std::unique_ptr<clLayoutPreview> clLayoutPreview::Initialize(QAbstractButton* host, Tiles tiles)
{
    if (tiles.width <= 0 || tiles.height <= 0 || tiles.dx < 0 || tiles.dy < 0 || tiles.blank.isNull())
        return nullptr;
    std::unique_ptr<clLayoutPreview> preview(new clLayoutPreview);
    preview->fHost = host;
    preview->fTiles = std::move(tiles);
    // Sizes are read from the stored copy, since tiles has been moved from.
    const Tiles& t = preview->fTiles;
    // The drawing area depends on the tile set, not on a layout: 40 x 50 tiles with dx = dy = 4
    // give 21 * 40 + 12 * 4 = 888 by 12 * 54 = 648.
    if (!preview->CreatePreviewLayer(u32(21 * t.width + 12 * t.dx), u32(12 * (t.height + t.dy))))
        return nullptr;
    return preview;
}

bool clLayoutPreview::CreatePreviewLayer(u32 width, u32 height)
{
    if (!FitPreviewBox(width, height, &fBox))
        return false;
    fWidth = width;
    fHeight = height;
    return true;
}

void clLayoutPreview::SetName(const char* text)
{
    if (text)
        fName = QString::fromUtf8(text);
}

bool clLayoutPreview::ShowLayout(const char* file)
{
    clLayoutShape shape;
    // A failed read returns before ShowShape, so the frames of the previous layout stay.
    if (!file || !ReadLayoutShape(file, &shape))
        return false;
    ShowShape(shape);
    return true;
}

// Computes the frames only; an attached host keeps its old icon until Attach renders again. An
// empty shape leaves no frames, and Render then gives the picture alone.
void clLayoutPreview::ShowShape(const clLayoutShape& shape)
{
    const i32 w = fTiles.width;
    const i32 h = fTiles.height;
    const std::size_t n = std::min<std::size_t>(shape.tiles.size(), kMaxPreviewTiles);
    fFrames.clear();
    if (n == 0)
        return;
    // Signed halves: a layout larger than the preview overflows both sides equally.
    const i64 ox = (i64(fWidth) - (i64(shape.depth) * fTiles.dx + i64(shape.columns) * w)) / 2;
    const i64 oy = (i64(fHeight) - (i64(shape.depth) * fTiles.dy + i64(shape.rows) * h)) / 2;
    const int blankWidth = w + fTiles.dx;
    const int blankHeight = h + fTiles.dy;
    fFrames.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const clLayoutShape::Place& tile = shape.tiles[i];
        // Columns and rows are in tiles and may be fractional; the layer is subtracted as it is.
        // With w = 40 and ox = 240, column 1.5 on layer 2 gives 60 + 240 - 2 = 298.
        const double x = tile.column * w + double(ox) - tile.layer;
        const double y = tile.row * h + double(oy) - tile.layer;
        // Positions come from files: keep far-off ones finite and inside int.
        const double cx = std::isfinite(x) ? std::clamp(x, -1e6, 1e6) : 0;
        // std::clamp passes a NaN through, and converting one to int is undefined, so a value that
        // is not finite becomes 0 first.
        const double cy = std::isfinite(y) ? std::clamp(y, -1e6, 1e6) : 0;
        fFrames.emplace_back(int(cx), int(cy), blankWidth, blankHeight);
    }
}

QImage clLayoutPreview::Render() const
{
    QImage image(kPreviewBoxWidth, kPreviewBoxHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (!fPicture.isNull())
        painter.drawImage(QRect(0, 0, kPreviewBoxWidth, kPreviewBoxHeight), fPicture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is already drawn, untransformed, over the full box. Moving before scaling keeps
    // fBox.x in box pixels; the other order would scale the offset too.
    painter.translate(fBox.x, fBox.y);
    painter.scale(fBox.scale, fBox.scale);
    for (const QRect& frame : fFrames)
        painter.drawImage(frame, fTiles.blank);
    return image;
}

void clLayoutPreview::ShowOnHost(const QImage& image)
{
    if (!fHost)
        return;
    fHost->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    fHost->setIconSize(QSize(kPreviewBoxWidth, kPreviewBoxHeight));
}

void clLayoutPreview::Attach()
{
    fAttached = true;
    ShowOnHost(Render());
}

void clLayoutPreview::Detach()
{
    // The destructor also comes through here: a preview that was never attached must leave the
    // button's icon alone.
    if (!fAttached)
        return;
    fAttached = false;
    ShowOnHost(fPicture);
}
