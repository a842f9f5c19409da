// Draws three background pictures that repeat without seams: grey-blue slate (PNG), walnut
// grain (JPEG) and veined marble (24-bit BMP), so the Background page offers each file kind.
//   tilvora_backgroundsgen <images folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

constexpr int kSize = 256;

// Mixes the lattice point, octave and seed into a repeatable 32-bit value. The arithmetic is
// unsigned, so overflow simply wraps; changing a constant changes all three pictures.
std::uint32_t HashCell(int x, int y, int octave, std::uint32_t seed)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u
        + std::uint32_t(octave) * 2246822519u + seed * 3266489917u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with a flat slope at both ends, so neighbouring lattice cells
// join without a visible crease.
double Smooth(double t)
{
    return t * t * (3 - 2 * t);
}

// Value noise on a lattice of cells that wraps at the picture's edge, so the picture tiles.
double Noise(double x, double y, int cells, int octave, std::uint32_t seed)
{
    // With 4 cells a cell is 64 pixels wide: x = 96 gives fx = 1.5, hence x0 = 1 and a fraction of
    // 0.5.
    const double fx = x * cells / kSize;
    const double fy = y * cells / kSize;
    const int x0 = int(std::floor(fx));
    const int y0 = int(std::floor(fy));
    const double tx = Smooth(fx - x0);
    const double ty = Smooth(fy - y0);
    const auto at = [&](int cx, int cy) {
        // The last cell's right corner, 4 of 4, becomes 0 and so shares its value with the left
        // edge. Adding cells before the second remainder keeps negative coordinates in range.
        return (HashCell((cx % cells + cells) % cells, (cy % cells + cells) % cells, octave, seed) & 0xFFFF) / 65535.0;
    };
    const double top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
    const double bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

// Several octaves, 0 to 1.
double Fractal(double x, double y, int cells, int octaves, std::uint32_t seed)
{
    double sum = 0;
    double weight = 1;
    double total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling a whole cell count keeps it whole, so every octave still wraps: 4 cells run
        // through 8, 16 and 32 to 64 in five octaves.
        sum += Noise(x, y, cells << o, o, seed) * weight;
        total += weight;
        weight *= 0.5;
    }
    // Dividing by the weights used, 1.75 for three octaves, keeps the result between 0 and 1.
    return sum / total;
}

QRgb Mix(QRgb a, QRgb b, double t)
{
    // Callers may pass values outside 0 to 1; Slate does so to leave its first colour unchanged.
    t = std::clamp(t, 0.0, 1.0);
    const auto channel = [t](int p, int q) { return int(std::lround(p + (q - p) * t)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

QImage Draw(const std::function<QRgb(int x, int y)>& shade)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x)
            image.setPixel(x, y, shade(x, y));
    }
    return image;
}

QRgb Slate(int x, int y)
{
    const double n = Fractal(x, y, 4, 5, 11);
    const double flake = Fractal(x, y, 32, 2, 12);
    // Flakes darken the stone where the noise exceeds 0.6: 0.8 gives a share of 0.4, and the
    // highest value, 1, gives 0.8.
    return Mix(Mix(qRgb(0x3A, 0x46, 0x52), qRgb(0x5C, 0x6B, 0x78), n), qRgb(0x2C, 0x34, 0x3C), (flake - 0.6) * 2);
}

// Grain runs across the picture: rings of a whole number of periods keep the edges matching.
QRgb Walnut(int x, int y)
{
    const double warp = Fractal(x, y, 4, 3, 21) * 3.0;
    // Twelve periods fit the height exactly. The warp shifts them by up to three periods but
    // repeats at the edges itself, so the rings still meet.
    const double rings = std::sin((y * 12.0 / kSize + warp) * 2 * std::numbers::pi);
    const double fibre = Fractal(x, y, 64, 1, 22);
    // Stays between 0.075 and 0.925, so the clamp in Mix does not flatten the grain.
    const double t = 0.5 + 0.35 * rings + 0.15 * (fibre - 0.5);
    return Mix(qRgb(0x4A, 0x2E, 0x1C), qRgb(0x7A, 0x52, 0x34), t);
}

QRgb Marble(int x, int y)
{
    const double turbulence = Fractal(x, y, 4, 5, 31) * 4.0;
    // The absolute sine repeats whenever the bracket grows by 1. Crossing the picture along x or y
    // adds 3, a whole number, so the veins meet at the edges.
    const double veins = std::abs(std::sin(((x + y) * 3.0 / kSize + turbulence) * std::numbers::pi));
    const double cloud = Fractal(x, y, 8, 3, 32);
    const QRgb base = Mix(qRgb(0xD8, 0xD4, 0xCC), qRgb(0xEE, 0xEB, 0xE4), cloud);
    // The power lifts small values, 0.1 to about 0.45, which keeps the dark veins thin.
    return Mix(qRgb(0x6E, 0x72, 0x7A), base, std::pow(veins, 0.35));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilvora_backgroundsgen <images folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    // The chain stops at the first picture that cannot be saved; those written before it remain.
    // Marble is converted to three bytes per pixel so that the BMP comes out as 24-bit.
    const bool ok = Draw(Slate).save(folder.filePath(QStringLiteral("slate.png")), "PNG")
        && Draw(Walnut).save(folder.filePath(QStringLiteral("walnut.jpg")), "JPEG", 92)
        && Draw(Marble).convertToFormat(QImage::Format_RGB888).save(folder.filePath(QStringLiteral("marble.bmp")), "BMP");
    return ok ? 0 : 1;
}
