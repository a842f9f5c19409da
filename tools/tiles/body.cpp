// The extruded tile body, shaded per pixel from the distance to the rounded face swept along the
// edge: the swept shape of a convex face is convex, so its distance is a one-dimensional convex
// minimum and the visible depth the first crossing of that sweep.
#include "tools/tiles/body.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec {
    double x, y;
};

struct RoundedRect {
    double w, h, r;

    double Distance(Vec p) const
    {
        const double qx = std::abs(p.x - w / 2) - (w / 2 - r);
        const double qy = std::abs(p.y - h / 2) - (h / 2 - r);
        const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
        return outside + std::min(std::max(qx, qy), 0.0) - r;
    }

    // The outward normal of the nearest side (or corner).
    Vec Normal(Vec p) const
    {
        const double sx = p.x < w / 2 ? -1 : 1;
        const double sy = p.y < h / 2 ? -1 : 1;
        const double qx = std::abs(p.x - w / 2) - (w / 2 - r);
        const double qy = std::abs(p.y - h / 2) - (h / 2 - r);
        if (qx > 0 && qy > 0) {
            const double n = std::hypot(qx, qy);
            return { sx * qx / n, sy * qy / n };
        }
        return qx > qy ? Vec { sx, 0 } : Vec { 0, sy };
    }
};

double Smoothstep(double a, double b, double v)
{
    const double t = std::clamp((v - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Distance from p to the face swept back by t * edge, t in [0, 1], and the t that attains it.
double SweptDistance(const RoundedRect& face, Vec p, Vec edge, double* at)
{
    const auto along = [&](double t) { return face.Distance({ p.x - t * edge.x, p.y - t * edge.y }); };
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double a = lo + (hi - lo) / 3;
        const double b = hi - (hi - lo) / 3;
        if (along(a) <= along(b))
            hi = b;
        else
            lo = a;
    }
    *at = (lo + hi) / 2;
    return along(*at);
}

// The smallest depth at which the sweep reaches p, for a p the sweep covers.
double EntryDepth(const RoundedRect& face, Vec p, Vec edge, double inside)
{
    if (face.Distance(p) <= 0)
        return 0;
    double lo = 0, hi = inside;
    for (int i = 0; i < 30; ++i) {
        const double mid = (lo + hi) / 2;
        if (face.Distance({ p.x - mid * edge.x, p.y - mid * edge.y }) <= 0)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

} // namespace

BodyColours Turned(const BodyColours& up)
{
    return { .nearSide = up.farSide,
        .nearBottom = up.farBottom,
        .farSide = up.nearSide,
        .farBottom = up.nearBottom,
        .silhouette = up.silhouette,
        .nearShare = 1 - up.nearShare };
}

QImage ExtrudedBody(int faceW, int faceH, int ex, int ey, double radius, const BodyColours& colours)
{
    QImage image(faceW + ex, faceH + ey, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const RoundedRect face { double(faceW), double(faceH), radius };
    const Vec edge { double(ex), double(ey) };
    const double length = std::max(1.0, std::hypot(edge.x, edge.y));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Vec p { x + 0.5, y + 0.5 };
            double nearest = 0;
            const double distance = SweptDistance(face, p, edge, &nearest);
            const double coverage = std::clamp(0.5 - distance, 0.0, 1.0);
            if (coverage <= 0)
                continue;
            const double depth = distance > 0 ? nearest : EntryDepth(face, p, edge, nearest);
            const Vec n = face.Normal({ p.x - depth * edge.x, p.y - depth * edge.y });
            // 0 on the right side, 1 on the bottom, blended round the rounded corner.
            const double bottom = Smoothstep(0.2, 1.35, std::atan2(n.y, n.x));
            const double far = Smoothstep(colours.nearShare - 0.5 / length, colours.nearShare + 0.5 / length, depth);
            QColor c = Mix(Mix(colours.nearSide, colours.nearBottom, bottom),
                Mix(colours.farSide, colours.farBottom, bottom), far);
            c = Mix(c, colours.silhouette, colours.silhouette.alphaF() * Smoothstep(1.3, 0.3, -distance));
            c.setAlpha(255);
            image.setPixel(x, y,
                qRgba(int(c.red() * coverage + 0.5), int(c.green() * coverage + 0.5),
                    int(c.blue() * coverage + 0.5), int(255 * coverage + 0.5)));
        }
    }
    return image;
}
