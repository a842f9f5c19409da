#include "platform/widgets/ComposedLine.h"

#include <QPaintDevice>
#include <QTextLayout>

namespace platform {

namespace {

// Characters whose shaping stays within pairs in the fonts a desktop gives its widgets: no
// marks, no scripts that join or reorder.
bool Composable(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff);
}

// Decorations and case changes come from the whole text's layout: such a font draws the text.
bool PlainFont(const QFont& font)
{
    return !font.underline() && !font.overline() && !font.strikeOut()
        && font.capitalization() == QFont::MixedCase;
}

} // namespace

void ComposedLine::StartAgain(const QFont& font, QPaintDevice* device)
{
    fFont = font;
    fDevice = device;
    fDpi = device ? device->logicalDpiY() : 0;
    fRawFont.reset();
    fPairs.clear();
    fText.clear();
    fComposed = false;
}

const ComposedLine::Pair& ComposedLine::Shaped(QChar first, QChar second)
{
    const quint32 key = (quint32(first.unicode()) << 16) | second.unicode();
    if (const auto found = fPairs.constFind(key); found != fPairs.constEnd())
        return *found;
    QString text(first);
    if (!second.isNull())
        text += second;
    QTextLayout layout(text, fFont, fDevice);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e6);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    Pair pair;
    if (runs.size() == 1 && runs[0].glyphIndexes().size() == text.size()) {
        const QGlyphRun& run = runs[0];
        // Every glyph must come from the one font: a character the font lacks is drawn from a
        // fallback font by the whole text's layout.
        if (!fRawFont)
            fRawFont = run.rawFont();
        if (run.rawFont() == *fRawFont && !run.isRightToLeft()) {
            pair.first = run.glyphIndexes()[0];
            if (text.size() == 2) {
                pair.second = run.glyphIndexes()[1];
                pair.offset = run.positions()[1].x() - run.positions()[0].x();
            }
            pair.composes = true;
        }
    }
    return *fPairs.insert(key, pair);
}

std::optional<QGlyphRun> ComposedLine::Compose(const QString& text, const QFont& font, QPaintDevice* device)
{
    if (font != fFont || device != fDevice || (device ? device->logicalDpiY() : 0) != fDpi)
        StartAgain(font, device);
    if (text == fText && fComposed)
        return fRun;
    fComposed = Place(text);
    fText = text;
    if (!fComposed)
        return std::nullopt;
    fRun.setRawFont(*fRawFont);
    fRun.setGlyphIndexes(fGlyphs);
    fRun.setPositions(fPositions);
    return fRun;
}

bool ComposedLine::Place(const QString& text)
{
    if (text.isEmpty() || !PlainFont(fFont))
        return false;
    for (const QChar c : text) {
        if (!Composable(c))
            return false;
    }
    if (text.size() == 1) {
        const Pair& single = Shaped(text[0], QChar());
        fGlyphs = { single.first };
        fPositions = { QPointF(0, 0) };
        return single.composes;
    }
    // The characters the text shares from its start with the one placed before keep their
    // places: a clock's tick places its last character or two.
    qsizetype kept = 0;
    if (fComposed) {
        while (kept < text.size() && kept < fText.size() && text[kept] == fText[kept])
            ++kept;
    }
    if (kept == 0) {
        const Pair& start = Shaped(text[0], text[1]);
        if (!start.composes)
            return false;
        fGlyphs = { start.first };
        fPositions = { QPointF(0, 0) };
        kept = 1;
    } else {
        fGlyphs.resize(kept);
        fPositions.resize(kept);
    }
    for (qsizetype i = kept - 1; i + 1 < text.size(); ++i) {
        const Pair& pair = Shaped(text[i], text[i + 1]);
        // A glyph that its neighbours change (a contextual form) needs the whole text's layout.
        if (!pair.composes || pair.first != fGlyphs[i])
            return false;
        fGlyphs.append(pair.second);
        fPositions.append(QPointF(fPositions[i].x() + pair.offset, 0));
    }
    return true;
}

} // namespace platform
