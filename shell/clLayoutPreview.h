// The drawn layout of the game list's info panel: the blank tile of the current tile set laid
// once per position of a layout, scaled to fit the launch button and painted over the button's
// picture into one 388 x 212 image.
#pragma once

#include "library/core/clTypes.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QAbstractButton;
struct clLayoutShape;

constexpr int kPreviewBoxWidth = 388;
constexpr int kPreviewBoxHeight = 212;
constexpr u32 kMaxPreviewTiles = 576;

// Where a preview of that unscaled size stands in the 388 x 212 box: a uniform scale and the
// origin of the scaled preview. Centred horizontally when the height limits it.
struct clPreviewBox {
    double scale = 0;
    double x = 0;
    double y = 0;
};
bool FitPreviewBox(u32 width, u32 height, clPreviewBox* box);

class clLayoutPreview {
public:
    // The tile metrics a preview draws with (points), and its blank tile.
    struct Tiles {
        i32 width = 0;
        i32 height = 0;
        i32 dx = 0;
        i32 dy = 0;
        QImage blank;
    };

    ~clLayoutPreview();
    clLayoutPreview(const clLayoutPreview&) = delete;
    clLayoutPreview& operator=(const clLayoutPreview&) = delete;

    // A preview for the button with the display's tile set; null for a null button, without a
    // loaded tile set or without a blank tile.
    static std::unique_ptr<clLayoutPreview> Initialize(QAbstractButton* host);
    // The same with the tiles given (tests, the preview generator); host may be null.
    static std::unique_ptr<clLayoutPreview> Initialize(QAbstractButton* host, Tiles tiles);

    void SetName(const char* text);
    const QString& Name() const { return fName; }
    // Reads the layout and places one blank per tile (at most 576); false when it cannot be read.
    bool ShowLayout(const char* file);
    // The same for positions already read.
    void ShowShape(const clLayoutShape& shape);
    // The picture the layout lies over (the button's own image).
    void SetPicture(const QImage& picture) { fPicture = picture; }
    // The host shows the picture with the layout over it; Detach shows the picture alone.
    void Attach();
    void Detach();
    bool IsAttached() const { return fAttached; }

    // The picture with the layout over it, 388 x 212.
    QImage Render() const;
    // Unscaled frames of the placed tiles, in drawing order.
    const std::vector<QRect>& TileFrames() const { return fFrames; }
    u32 PreviewWidth() const { return fWidth; }
    u32 PreviewHeight() const { return fHeight; }

private:
    clLayoutPreview() = default;
    bool CreatePreviewLayer(u32 width, u32 height);
    void ShowOnHost(const QImage& image);

    QPointer<QAbstractButton> fHost;
    Tiles fTiles;
    u32 fWidth = 0;
    u32 fHeight = 0;
    clPreviewBox fBox;
    QString fName;
    QImage fPicture;
    std::vector<QRect> fFrames;
    bool fAttached = false;
};
