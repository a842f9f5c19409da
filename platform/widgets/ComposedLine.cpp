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
    fRunHasFont = false;
    fPairs.clear();
    fKnown.clear();
    fText.clear();
    fComposed = false;
}

QList<QGlyphRun> ComposedLine::Layout(const QString& text) const
{
    QTextLayout layout(text, fFont, fDevice);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e7);
    layout.endLayout();
    return layout.glyphRuns();
}

bool ComposedLine::OneRun(const QList<QGlyphRun>& runs, qsizetype length)
{
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != length || runs[0].isRightToLeft())
        return false;
    // Every glyph must come from the one font: a character the font lacks is drawn from a
    // fallback font by the whole text's layout.
    if (!fRawFont)
        fRawFont = runs[0].rawFont();
    return runs[0].rawFont() == *fRawFont;
}

void ComposedLine::Learn(const QString& text)
{
    QString fresh;
    const auto add = [&](QChar c) {
        if (!fKnown.contains(c) && !fresh.contains(c))
            fresh += c;
    };
    for (const QChar c : text) {
        if (fKnown.contains(c))
            continue;
        add(c);
        // A number's digits change: one brings all ten, so that a clock learns them at once.
        if (c >= u'0' && c <= u'9') {
            for (char16_t digit = u'0'; digit <= u'9'; ++digit)
                add(QChar(digit));
        }
    }
    if (fresh.isEmpty())
        return;
    fKnown += fresh;
    // One line holds every pair of a new character with each known one, both ways round.
    QString sample;
    for (const QChar c : fresh) {
        sample += c;
        for (const QChar other : fKnown) {
            sample += other;
            sample += c;
        }
    }
    const QList<QGlyphRun> runs = Layout(sample);
    if (!OneRun(runs, sample.size()))
        return; // a ligature or a fallback font: each pair is shaped alone when it comes
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    for (qsizetype i = 0; i < sample.size(); ++i) {
        Note(sample[i], QChar(), { glyphs[i], 0, 0, true });
        if (i + 1 < sample.size())
            Note(sample[i], sample[i + 1], { glyphs[i], glyphs[i + 1], positions[i + 1].x() - positions[i].x(), true });
    }
}

void ComposedLine::Note(QChar first, QChar second, const Pair& pair)
{
    const quint32 key = Key(first, second);
    const auto at = fPairs.find(key);
    if (at == fPairs.end())
        fPairs.insert(key, pair);
    // A pair shaped differently in two places depends on more than its two characters.
    else if (at->first != pair.first || at->second != pair.second || at->offset != pair.offset)
        at->composes = false;
}

const ComposedLine::Pair& ComposedLine::Shaped(QChar first, QChar second)
{
    const quint32 key = Key(first, second);
    if (const auto found = fPairs.constFind(key); found != fPairs.constEnd())
        return *found;
    QString text(first);
    if (!second.isNull())
        text += second;
    const QList<QGlyphRun> runs = Layout(text);
    Pair pair;
    if (OneRun(runs, text.size())) {
        const QGlyphRun& run = runs[0];
        pair.first = run.glyphIndexes()[0];
        if (text.size() == 2) {
            pair.second = run.glyphIndexes()[1];
            pair.offset = run.positions()[1].x() - run.positions()[0].x();
        }
        pair.composes = true;
    }
    return *fPairs.insert(key, pair);
}

bool ComposedLine::Of(const QFont& font, const QPaintDevice* device) const
{
    return font == fFont && device == fDevice && (device ? device->logicalDpiY() : 0) == fDpi;
}

bool ComposedLine::Composes(const QFont& font, const QPaintDevice* device) const
{
    return fComposed && Of(font, device);
}

std::optional<QGlyphRun> ComposedLine::Compose(const QString& text, const QFont& font, QPaintDevice* device)
{
    if (!Of(font, device))
        StartAgain(font, device);
    if (text == fText && fComposed)
        return fRun;
    fComposed = Place(text);
    fText = text;
    if (!fComposed)
        return std::nullopt;
    if (!fRunHasFont) {
        fRun.setRawFont(*fRawFont);
        fRunHasFont = true;
    }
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
    Learn(text);
    if (text.size() == 1) {
        const Pair& single = Shaped(text[0], QChar());
        fGlyphs = { single.first };
        fPositions = { QPointF(0, 0) };
        return single.composes;
    }
    // The glyphs placed last are shared with the run handed out: one copy, as long as the text.
    fGlyphs.reserve(text.size());
    fPositions.reserve(text.size());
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
