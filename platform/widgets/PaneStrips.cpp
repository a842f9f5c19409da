/*
 * Finds the right-hand part of a one-line picture that differs between two lines of glyphs, and
 * keeps images of such parts for reuse. ChangedFrom gives the first differing column, Find looks
 * for a kept strip starting there, and after a miss Keep cuts one from the whole picture. All
 * three read fLook, so SameLook must be given the current look before them.
 */
#include "platform/widgets/PaneStrips.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// Antialiasing and hinting may colour a pixel past a glyph's outline box on either side.
constexpr int kInkMargin = 1;

} // namespace

bool PaneStrips::SameLook(const Look& look)
{
    if (look == fLook)
        return true;
    fLook = look;
    // Neither cache records the look it was made in, so both must go with the old one.
    fOutlines.clear();
    fStrips.clear();
    return false;
}

std::optional<std::pair<int, int>> PaneStrips::InkColumns(const Line& line, qsizetype index)
{
    const quint32 glyph = line.glyphs[index];
    auto outline = fOutlines.constFind(glyph);
    if (outline == fOutlines.constEnd())
        outline = fOutlines.insert(glyph, fLook.font.boundingRect(glyph));
    if (outline->isEmpty())
        return std::nullopt;
    // With the baseline at 2, a glyph placed at 10 and an outline from 0.4 to 6.2, the ink runs
    // from floor(12.4) - 1 = 11 to ceil(18.2) + 1 = 19, the end being exclusive.
    const qreal x = fLook.baseline.x() + line.positions[index].x();
    return std::pair(int(std::floor(x + outline->left())) - kInkMargin, int(std::ceil(x + outline->right())) + kInkMargin);
}

int PaneStrips::ChangedFrom(const Line& was, const Line& is)
{
    qsizetype shared = 0;
    while (shared < was.glyphs.size() && shared < is.glyphs.size() && was.glyphs[shared] == is.glyphs[shared]
        && was.positions[shared] == is.positions[shared])
        ++shared;
    // Left of the first column that an old or a new glyph colours, only the shared glyphs
    // colour pixels, the same in both pictures.
    int left = fLook.size.width();
    // The old line counts too, since its ink must be covered even where the new glyphs leave the
    // background bare.
    for (const Line* line : { &was, &is }) {
        for (qsizetype i = shared; i < line->glyphs.size(); ++i) {
            if (const auto ink = InkColumns(*line, i))
                left = std::min(left, ink->first);
        }
    }
    return std::max(left, 0);
}

QVarLengthArray<qsizetype, 16> PaneStrips::Reaching(const Line& line, int left)
{
    QVarLengthArray<qsizetype, 16> reaching;
    for (qsizetype i = 0; i < line.glyphs.size(); ++i) {
        const auto ink = InkColumns(line, i);
        // The end is exclusive: ink of 11 to 19 reaches a strip from column 18 but not one from
        // 19.
        if (ink && ink->second > left)
            reaching.append(i);
    }
    return reaching;
}

bool PaneStrips::Strip::Serves(const Line& line, int from, const QVarLengthArray<qsizetype, 16>& reaching) const
{
    if (from != left || reaching.size() != glyphs.size())
        return false;
    for (qsizetype i = 0; i < reaching.size(); ++i) {
        if (line.glyphs[reaching[i]] != glyphs[i] || line.positions[reaching[i]] != positions[i])
            return false;
    }
    return true;
}

const QImage* PaneStrips::Find(const Line& line, int left)
{
    const auto reaching = Reaching(line, left);
    const auto found = std::find_if(fStrips.begin(), fStrips.end(), [&](const Strip& strip) { return strip.Serves(line, left, reaching); });
    if (found == fStrips.end())
        return nullptr;
    // Moving the match to the back leaves the least recently used strip at the front, where Keep
    // evicts. The pointer returned holds only until the strips are next reordered or changed.
    std::rotate(found, found + 1, fStrips.end());
    return &fStrips.back().image;
}

const QImage& PaneStrips::Keep(const Line& line, int left, const QImage& whole)
{
    if (fStrips.size() >= kKept)
        fStrips.erase(fStrips.begin());
    Strip strip;
    strip.left = left;
    for (const qsizetype i : Reaching(line, left)) {
        strip.glyphs.append(line.glyphs[i]);
        strip.positions.append(line.positions[i]);
    }
    // Columns are in the pane's pixels but the picture is in device pixels: at scale 2, column 11
    // cuts from 22.
    const int from = left * fLook.scale;
    strip.image = whole.copy(from, 0, whole.width() - from, whole.height());
    fStrips.push_back(std::move(strip));
    return fStrips.back().image;
}

} // namespace platform
