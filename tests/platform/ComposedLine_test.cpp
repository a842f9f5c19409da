// A line composed from pairs of glyphs: the glyphs and places the whole text's layout gives, or
// nothing where composing would differ from it.
#include "platform/widgets/ComposedLine.h"

#include <QApplication>
#include <QTextLayout>
#include <QWidget>
#include <gtest/gtest.h>

using platform::ComposedLine;

namespace {

QGlyphRun LaidOut(const QString& text, const QFont& font, QPaintDevice* device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e7);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs[0] : QGlyphRun();
}

// The composed glyphs are the laid-out ones, at the same offsets from the first.
void ExpectAsLaidOut(const std::optional<QGlyphRun>& composed, const QString& text, const QFont& font,
    QPaintDevice* device)
{
    SCOPED_TRACE(text.toStdString());
    const QGlyphRun whole = LaidOut(text, font, device);
    // A font that joins letters (a ligature) leaves such a text to the layout.
    if (whole.glyphIndexes().size() != text.size()) {
        EXPECT_FALSE(composed.has_value());
        return;
    }
    ASSERT_TRUE(composed.has_value());
    EXPECT_EQ(composed->glyphIndexes(), whole.glyphIndexes());
    ASSERT_EQ(composed->positions().size(), whole.positions().size());
    for (qsizetype i = 0; i < whole.positions().size(); ++i) {
        EXPECT_DOUBLE_EQ(composed->positions()[i].x(), whole.positions()[i].x() - whole.positions()[0].x()) << i;
        EXPECT_DOUBLE_EQ(composed->positions()[i].y(), 0);
    }
    EXPECT_EQ(composed->rawFont(), whole.rawFont());
}

} // namespace

// A clock's run of texts on one line (each keeps the start it shares with the one before),
// texts with kerned pairs and Latin-1 letters, and the same texts in a larger font.
TEST(ComposedLine, ComposesWhatTheWholeTextsLayoutGives)
{
    QWidget device;
    ComposedLine line;
    const char* texts[] = {
        " 00:00.0", " 00:00.1", " 00:00.9", " 00:01.0", " 00:59.9", " 01:00.0", " 99:59.9",
        "100:00.0", "9", "Tiles 144", "AVATAR To Wa, LT Yo", "Ünïcödé ÿ ½ « »", "office flow", "Pairs left: 12 ", " 00:00.0",
    };
    for (const QFont& font : { device.font(), QFont(device.font().family(), 31) }) {
        for (const char* text : texts) {
            const QString value = QString::fromUtf8(text);
            ExpectAsLaidOut(line.Compose(value, font, &device), value, font, &device);
            // Asked again, the same glyphs.
            ExpectAsLaidOut(line.Compose(value, font, &device), value, font, &device);
        }
    }
}

// What composing would get wrong is left to the whole text's layout.
TEST(ComposedLine, LeavesToTheLayoutWhatPairsCannotCompose)
{
    QWidget device;
    ComposedLine line;
    QFont underlined = device.font();
    underlined.setUnderline(true);
    QFont capitals = device.font();
    capitals.setCapitalization(QFont::SmallCaps);
    struct Case {
        const char* text;
        QFont font;
    };
    const Case cases[] = {
        { "", device.font() },
        { "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", device.font() }, // right to left
        { "Stra\xC3\x9F" "e \xC5\x81\xC3\xB3" "d\xC5\xBA", device.font() }, // beyond Latin-1
        { "e\xCC\x81", device.font() }, // a combining mark
        { "\t tab", device.font() },
        { " 00:00.0", underlined },
        { " 00:00.0", capitals },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(line.Compose(QString::fromUtf8(c.text), c.font, &device).has_value());
    }
    // After those, the plain font composes again.
    ExpectAsLaidOut(line.Compose(QStringLiteral(" 00:00.0"), device.font(), &device), QStringLiteral(" 00:00.0"),
        device.font(), &device);
}
