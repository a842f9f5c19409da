// Draws the standard background picture: a calm green felt that repeats without seams, so that
// the display may tile it over a play field of any size.
//   tilvora_backgroundgen <output png>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kSize = 512;

// A fixed seed: every build draws the same picture.
class Random {
public:
    std::uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double Unit() { return Next() / 4294967296.0; }

private:
    std::uint32_t state = 0x5EEDF317u;
};

std::uint32_t HashCell(int x, int y, int octave)
{
    std::uint32_t h
        = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(octave) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double Smooth(double t)
{
    return t * t * (3 - 2 * t);
}

// Value noise in [-1, 1] on a lattice of cells x cells that wraps at the picture's edges.
double WrappingNoise(double x, double y, int cells, int octave)
{
    const double fx = x * cells / kSize;
    const double fy = y * cells / kSize;
    const int x0 = int(std::floor(fx));
    const int y0 = int(std::floor(fy));
    const double tx = Smooth(fx - x0);
    const double ty = Smooth(fy - y0);
    const auto corner = [&](int cx, int cy) {
        const int wx = ((cx % cells) + cells) % cells;
        const int wy = ((cy % cells) + cells) % cells;
        return HashCell(wx, wy, octave) / 2147483648.0 - 1.0;
    };
    const double top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * tx;
    const double bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Soft mottling of the pressed wool, a few per cent either way.
double Mottling(int x, int y)
{
    constexpr std::array<int, 4> kCells = { 6, 12, 24, 48 };
    constexpr std::array<double, 4> kWeights = { 0.035, 0.025, 0.015, 0.010 };
    double sum = 0;
    for (std::size_t i = 0; i < kCells.size(); ++i)
        sum += kWeights[i] * WrappingNoise(x + 0.5, y + 0.5, kCells[i], int(i));
    return sum;
}

void DrawBase(QImage& image)
{
    const QColor felt(30, 94, 60);
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            const double grain = (HashCell(x, y, 9) / 4294967296.0 - 0.5) * 0.05;
            const double light = 1.0 + Mottling(x, y) + grain;
            const auto channel
                = [light](int value) { return std::clamp(int(std::lround(value * light)), 0, 255); };
            row[x] = qRgb(channel(felt.red()), channel(felt.green()), channel(felt.blue()));
        }
    }
}

// Short curled strands, lighter and darker than the felt; each is drawn at every offset that
// can reach the picture, so strands crossing an edge come back on the opposite one.
void DrawFibres(QImage& image, Random& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr int kFibres = 20000;
    for (int i = 0; i < kFibres; ++i) {
        const QPointF start(random.Unit() * kSize, random.Unit() * kSize);
        const double angle = random.Unit() * 2 * std::numbers::pi;
        const double length = 3 + random.Unit() * 7;
        const double bend = (random.Unit() - 0.5) * 1.6;
        const QPointF end = start + QPointF(std::cos(angle), std::sin(angle)) * length;
        const QPointF control
            = (start + end) / 2 + QPointF(-std::sin(angle), std::cos(angle)) * bend * length * 0.5;
        QPainterPath strand(start);
        strand.quadTo(control, end);
        const bool light = random.Unit() < 0.55;
        const int alpha = 14 + int(random.Unit() * 22);
        painter.setPen(QPen(light ? QColor(150, 205, 165, alpha) : QColor(6, 34, 18, alpha), 0.7));
        const QRectF bounds = strand.boundingRect().adjusted(-1, -1, 1, 1);
        for (int dy = -kSize; dy <= kSize; dy += kSize) {
            for (int dx = -kSize; dx <= kSize; dx += kSize) {
                if (bounds.translated(dx, dy).intersects(QRectF(0, 0, kSize, kSize)))
                    painter.drawPath(strand.translated(dx, dy));
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilvora_backgroundgen <output png>\n");
        return 2;
    }
    QImage image(kSize, kSize, QImage::Format_RGB32);
    Random random;
    DrawBase(image);
    DrawFibres(image, random);

    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(output).path());
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "tilvora_backgroundgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
