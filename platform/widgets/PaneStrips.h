// The strips of a pane's picture that a new text changes, cut from the pane drawn whole and kept
// for the next time the same glyphs change the same way: a clock's tick copies its last digit's
// strip into the window instead of drawing text (ten ticks a second, each on a cold processor).
#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QSize>
#include <QVarLengthArray>

#include <optional>
#include <vector>

namespace platform {

class PaneStrips {
public:
    // What the pane's whole picture depends on besides its glyphs. A new look drops every strip.
    struct Look {
        QImage::Format format = QImage::Format_Invalid;
        int scale = 0; // device pixels per pixel
        QSize size;
        QPointF baseline;
        QColor background;
        QColor text;
        QRawFont font;
        bool operator==(const Look&) const = default;
    };

    // A line's glyphs and their places, taken from its run once (each call for them may build
    // them anew).
    struct Line {
        explicit Line(const QGlyphRun& run)
            : glyphs(run.glyphIndexes())
            , positions(run.positions())
        {
        }
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };

    // True when the strips kept are of this look; otherwise they are dropped and false.
    bool SameLook(const Look& look);

    // The first of the pane's columns that the change from one line of glyphs to the other
    // colours: left of it, the glyphs they share from the start make the same pixels in both
    // pictures. Both lines are of this look's font, placed from its baseline.
    int ChangedFrom(const Line& before, const Line& after);

    // The strip from column left to the pane's right edge of the picture of these glyphs, or
    // null when none is kept. A strip's pixels are made by the glyphs that reach into it (a
    // shared neighbour among them): a strip kept for the same of those at the same places serves.
    const QImage* Find(const Line& line, int left);
    // Keeps the strip cut from the whole picture of these glyphs (in device pixels); returns it.
    const QImage& Keep(const Line& line, int left, const QImage& whole);

    // A clock's minute: its last digit's strips, each second's rollover (whose strip takes in
    // the tens beside it) and the tens' rollovers, with a few spare.
    static constexpr std::size_t kKept = 96;

private:
    // A strip of the picture, with the glyphs that reach into it and their places: they alone
    // make its pixels.
    struct Strip {
        int left = 0;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        QImage image;
        // True when these glyphs of the line (those reaching into the strip from column from)
        // are the strip's own.
        bool Serves(const Line& line, int from, const QVarLengthArray<qsizetype, 16>& reaching) const;
    };
    // The columns a glyph may colour, from the first to one past the last; nothing for a
    // glyph without ink (a space).
    std::optional<std::pair<int, int>> InkColumns(const Line& line, qsizetype index);
    // The glyphs of a line that reach into the strip from column left.
    QVarLengthArray<qsizetype, 16> Reaching(const Line& line, int left);

    Look fLook;
    QHash<quint32, QRectF> fOutlines; // each glyph's outline box, from its origin
    std::vector<Strip> fStrips; // the one used last at the back
};

} // namespace platform
