// The program's one raster image: 4 bytes a pixel (alpha, red, green, blue), rows top-down.
#pragma once

#include "library/core/clGeometry.h"
#include "library/core/clTypes.h"

#include <memory>

class QImage;
class QString;
class clMemory;

// Pixels are kept with straight (not premultiplied) alpha everywhere: 32-bit BMP files store them
// so, the blend and composite rules mix straight colours, and the platform image premultiplies
// once when it is made. Decoded PNG pixels are therefore converted to straight alpha on loading;
// keeping them premultiplied would darken half-transparent pixels a second time on screen.
class clImage {
public:
    clImage();
    clImage(i32 width, i32 height);
    explicit clImage(const char* path);
    explicit clImage(const QString& path);
    explicit clImage(clMemory* bmpFile);
    ~clImage();

    // Moving hands the pixel block over (views into it stay valid); copying is not offered.
    clImage(clImage&& other) noexcept;
    clImage& operator=(clImage&& other) noexcept;
    clImage(const clImage&) = delete;
    clImage& operator=(const clImage&) = delete;

    bool CreateImage(i32 width, i32 height);
    // Takes the new size within the pixel block it owns, when the block holds it (the pixels are
    // left as they were); false, with nothing changed, when it does not. For a picture made
    // again at every size of the window (the field's background), which would otherwise take
    // fresh pages from the system each time.
    bool ReuseBlock(i32 width, i32 height);
    bool Create(u32 width, u32 height);
    void FreePixels();

    // Views borrow the parent's pixels: the parent must outlive the view and keep its block.
    void SetView(const clImage* parent, const clFrame& region);
    void SetView(const clImage* parent, i32 x, i32 y, i32 width, i32 height);
    void SetPixels(u8* data, i32 width, i32 height, i32 rowBytes);
    void CopyFrom(const clImage* parent, const clFrame& region);
    u8* PixelAt(i32 x, i32 y) const { return pixels + i64(y) * rowBytes + i64(x) * 4; }

    // Loading; a null or empty path gives false.
    bool LoadFile(const char* path);
    bool LoadFile(const QString& path);
    bool LoadPNG(const char* path);
    bool LoadPNG(const QString& path);
    bool LoadJPEG(const char* path);
    bool LoadJPEG(const QString& path);
    bool LoadBitmapFile(const char* path);
    bool LoadBitmapFile(const QString& path);
    bool LoadImage(clMemory* bmpFile);
    bool DrawCGImage(const QImage* image);

    // The platform image is a premultiplied copy of the pixels, made on first use and kept until
    // the pixels are replaced; after changing pixels on screen, call RefreshCGImage. An image
    // marked opaque is made without an alpha channel (its alphas are taken as 255): drawing it
    // copies instead of blending, and nothing has to scan it for transparent pixels.
    const QImage* GetCGImage();
    const QImage* RefreshCGImage();
    void ReleaseCGImage();

    void Fill(u32 colour);
    void SetAlpha(u8 alpha);
    void Colorize(u32 colour, u32 factor);
    void FillGradient(u32 colour, i32 n);
    void DrawGradient(u32 colour, i32 n);
    void FillRect(u32 colour, const clFrame& region);
    void SetAlphaRect(u8 alpha, const clFrame& region);
    void ColorizeRect(u32 colour, u32 factor, const clFrame& region);

    // Placing operations: the source rectangle (default the whole source) goes with its top-left
    // corner to (x, y), inside the clip rectangle (default this image's bounds).
    void DrawCopy(
        const clImage* source, i32 x, i32 y, const clRect* sourceRect = nullptr, clRect* clip = nullptr);
    void DrawBlend(
        const clImage* source, i32 x, i32 y, const clRect* sourceRect = nullptr, clRect* clip = nullptr);
    void DrawInverse(
        const clImage* source, i32 x, i32 y, const clRect* sourceRect = nullptr, clRect* clip = nullptr);
    void DrawComposite(
        const clImage* source, i32 x, i32 y, const clRect* sourceRect = nullptr, clRect* clip = nullptr);
    void BlitCopy(
        const clImage* source, i32 x, i32 y, const clRect* sourceRect = nullptr, clRect* clip = nullptr)
    {
        DrawCopy(source, x, y, sourceRect, clip);
    }
    void BlitBlend(
        const clImage* source, i32 x, i32 y, const clRect* sourceRect = nullptr, clRect* clip = nullptr)
    {
        DrawBlend(source, x, y, sourceRect, clip);
    }
    void BlitInverse(
        const clImage* source, i32 x, i32 y, const clRect* sourceRect = nullptr, clRect* clip = nullptr)
    {
        DrawInverse(source, x, y, sourceRect, clip);
    }
    void BlitComposite(
        const clImage* source, i32 x, i32 y, const clRect* sourceRect = nullptr, clRect* clip = nullptr)
    {
        DrawComposite(source, x, y, sourceRect, clip);
    }

    // Area operations on the top-left width x height area of this image.
    void DrawTiled(const clImage* source, i32 width, i32 height);
    void DrawScaled(const clImage* source, i32 width, i32 height);
    // Filters 1-7: box, triangle, bell, B-spline, Hermite, Lanczos-3, Mitchell; others Lanczos-3.
    // Raises "clImage::CreateImage" when the intermediate image can't be made.
    void DrawFiltered(const clImage* source, i32 width, i32 height, u32 filter);

    std::unique_ptr<clMemory> memory; // owned pixel block; none for an empty image or a view
    u8* pixels = nullptr;
    i32 width = 0;
    i32 height = 0;
    i32 rowBytes = 0;
    clFrame frame;
    std::unique_ptr<QImage> cgImage;
    // Set by the owner of a picture that is opaque throughout; it stays with this object, not
    // with pixels moved out of it.
    bool opaque = false;

private:
    enum class PixelRule { Copy, Blend, Inverse, Composite };
    void Place(
        PixelRule rule, const clImage* source, i32 x, i32 y, const clRect* sourceRect, const clRect* clip);
    void ScaleNearest(const clImage* source, i32 width, i32 height);
    void SetFields(u8* firstRow, i32 width, i32 height, i32 rowBytes);
    void Clear();
};
