// clImage loading: PNG and JPEG through Qt's decoders, BMP files through our own reader.
#include "library/core/clImage.h"

#include "library/core/clAlert.h"
#include "library/core/clBitmap.h"
#include "library/core/clFile.h"
#include "library/core/clFormat.h"
#include "library/core/clMemory.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cstring>

namespace {

enum class Content { Png, Jpeg, Bitmap, Other };

QString PathFromText(const char* path)
{
    return QFile::decodeName(path);
}

// The first bytes decide: a ".jpeg" or misnamed picture is still handed to the right reader;
// the name's ending only counts for files that start like none of the three.
Content SniffContent(const char* path)
{
    clFile file;
    u8 magic[8] = {};
    if (!file.Open(path) || !file.ReadData(magic, sizeof magic))
        return Content::Other;
    static const u8 kPng[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (std::memcmp(magic, kPng, sizeof kPng) == 0)
        return Content::Png;
    if (magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return Content::Jpeg;
    if (magic[0] == 'B' && magic[1] == 'M')
        return Content::Bitmap;
    return Content::Other;
}

bool HasExtension(const char* path, const char* extension)
{
    const char* dot = std::strrchr(path, '.');
    return dot && QString::fromUtf8(dot).compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

// The decoder is handed the bytes, never the path: it would open a FIFO there and wait.
bool Decode(const QString& path, const char* format, clImage& image)
{
    QByteArray bytes;
    if (!platform::ReadRegularFile(path, &bytes))
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    QImage decoded;
    if (!reader.read(&decoded))
        return false;
    return image.DrawCGImage(&decoded);
}

void Reverse(u8* p)
{
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}

} // namespace

bool clImage::LoadFile(const char* path)
{
    if (!path)
        return false;
    switch (SniffContent(path)) {
    case Content::Png:
        return LoadPNG(path);
    case Content::Jpeg:
        return LoadJPEG(path);
    case Content::Bitmap:
        return LoadBitmapFile(path);
    case Content::Other:
        break;
    }
    if (HasExtension(path, ".png"))
        return LoadPNG(path);
    if (HasExtension(path, ".jpg"))
        return LoadJPEG(path);
    return LoadBitmapFile(path);
}

bool clImage::LoadFile(const QString& path)
{
    return !path.isNull() && LoadFile(QFile::encodeName(path).constData());
}

bool clImage::LoadPNG(const char* path)
{
    return path && Decode(PathFromText(path), "png", *this);
}

bool clImage::LoadPNG(const QString& path)
{
    return !path.isNull() && Decode(path, "png", *this);
}

bool clImage::LoadJPEG(const char* path)
{
    return path && Decode(PathFromText(path), "jpeg", *this);
}

bool clImage::LoadJPEG(const QString& path)
{
    return !path.isNull() && Decode(path, "jpeg", *this);
}

// Decoded pixels are stored with straight alpha (see clImage.h); fully transparent pixels get
// colour 0, as a premultiplied decode would give them.
bool clImage::DrawCGImage(const QImage* image)
{
    if (!image || image->isNull() || image->width() < 1 || image->height() < 1)
        return false;
    const QImage straight = image->convertToFormat(QImage::Format_ARGB32);
    if (straight.isNull() || !CreateImage(straight.width(), straight.height()))
        return false;
    for (i32 y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        u8* out = PixelAt(0, y);
        for (i32 x = 0; x < width; ++x, out += 4) {
            const QRgb c = in[x];
            const bool clear = qAlpha(c) == 0;
            out[0] = u8(qAlpha(c));
            out[1] = clear ? 0 : u8(qRed(c));
            out[2] = clear ? 0 : u8(qGreen(c));
            out[3] = clear ? 0 : u8(qBlue(c));
        }
    }
    return true;
}

bool clImage::LoadBitmapFile(const char* path)
{
    if (!path)
        return false;
    Clear();
    clFile file;
    if (!file.Open(path)) {
        ErrorMessage(FormatStatic("Cannot find '%s' file.", path));
        return false;
    }
    std::unique_ptr<clMemory> block(file.Read());
    if (!block) {
        ErrorMessage(FormatStatic("Unable to load '%s' file.", path));
        return false;
    }
    // The zero that Read puts after the file is no file data: a file one byte short must not
    // be completed by it.
    block->size -= 1;
    return LoadImage(block.release());
}

bool clImage::LoadBitmapFile(const QString& path)
{
    return !path.isNull() && LoadBitmapFile(QFile::encodeName(path).constData());
}

bool clImage::LoadImage(clMemory* bmpFile)
{
    if (!bmpFile)
        return false;
    std::unique_ptr<clMemory> block(bmpFile);
    Clear();
    const u8* file = static_cast<const u8*>(static_cast<const void*>(block->data));
    const u64 size = block->size;
    if (!file)
        return false;

    clBitmapHeader header;
    u8* first = nullptr;
    const bool valid = header.Read(file, size);
    if (valid && header.IsDirectFormat()) {
        if (header.IsDirect(size)) {
            first = static_cast<u8*>(static_cast<void*>(block->data)) + header.pixelOffset;
            memory = std::move(block);
        }
    } else if (valid) {
        std::unique_ptr<clMemory> converted = ConvertBitmap(file, size, header);
        if (converted) {
            first = static_cast<u8*>(static_cast<void*>(converted->data)) + clBitmapHeader::kHeaderSize;
            memory = std::move(converted);
        }
    }
    if (!first) {
        ErrorMessage("Invalid bitmap file data.");
        return false;
    }
    SetFields(first, header.width, header.height, header.width * 4);

    // File order blue, green, red, alpha becomes alpha, red, green, blue; rows become top-down.
    for (i32 y = 0; y < height; ++y) {
        u8* p = PixelAt(0, y);
        for (i32 x = 0; x < width; ++x, p += 4)
            Reverse(p);
    }
    for (i32 y = 0; y < height / 2; ++y)
        std::swap_ranges(PixelAt(0, y), PixelAt(0, y) + rowBytes, PixelAt(0, height - 1 - y));
    return true;
}
