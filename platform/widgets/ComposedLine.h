// One line of plain text as glyphs placed where drawing the whole text would place them, composed
// from the pairs of characters seen before, each pair shaped once: a text that changes often (a
// clock) is drawn without being shaped again.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <optional>

class QPaintDevice;

namespace platform {

class ComposedLine {
public:
    // The text's glyphs, the first on the origin's baseline. Nothing when the text cannot be
    // composed that way (a character outside printable Latin-1, a ligature, a fallback font):
    // draw the text itself then. A new font or device starts again from no pairs.
    std::optional<QGlyphRun> Compose(const QString& text, const QFont& font, QPaintDevice* device);
    // True when the lines composed last were of this font on this device, and composed.
    bool Composes(const QFont& font, const QPaintDevice* device) const;

private:
    // Two characters shaped together: their glyphs and the second's offset from the first. A
    // single character is the pair of it and nothing.
    struct Pair {
        quint32 first = 0;
        quint32 second = 0;
        qreal offset = 0;
        bool composes = false;
    };

    static quint32 Key(QChar first, QChar second) { return (quint32(first.unicode()) << 16) | second.unicode(); }
    QList<QGlyphRun> Layout(const QString& text) const;
    // The runs are one run of this many glyphs, left to right, from the line's one font.
    bool OneRun(const QList<QGlyphRun>& runs, qsizetype length);
    // Shapes, in one line, every pair the text's new characters make with those seen before.
    void Learn(const QString& text);
    void Note(QChar first, QChar second, const Pair& pair);
    // The pair as learnt, or shaped alone now.
    const Pair& Shaped(QChar first, QChar second);
    // The pairs learnt are of this font on this device, at its resolution.
    bool Of(const QFont& font, const QPaintDevice* device) const;
    void StartAgain(const QFont& font, QPaintDevice* device);
    // Places the text's glyphs in fGlyphs and fPositions; false when it does not compose.
    bool Place(const QString& text);

    QFont fFont;
    QPaintDevice* fDevice = nullptr;
    int fDpi = 0;
    std::optional<QRawFont> fRawFont;
    bool fRunHasFont = false; // fRun is of fRawFont
    QHash<quint32, Pair> fPairs;
    QString fKnown;
    // The text composed last and its glyphs.
    QString fText;
    bool fComposed = false;
    QList<quint32> fGlyphs;
    QList<QPointF> fPositions;
    QGlyphRun fRun;
};

} // namespace platform
