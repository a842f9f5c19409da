// A status bar pane's label: drawn and sized as a plain-text label, and a new text repaints
// the pane alone, without a geometry change posted to the bar it stands in.
#include "platform/widgets/PaneLabel.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

using platform::PaneLabel;

namespace {

QImage Drawn(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Any pixel other than the background's (the top left corner stays clear of the text).
bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
        }
    }
    return false;
}

// Counts the events of some types a widget receives.
class EventCount : public QObject {
public:
    EventCount(QWidget* widget, QEvent::Type type)
        : fType(type)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == fType;
        return false;
    }

private:
    QEvent::Type fType;
};

} // namespace

TEST(PaneLabel, DrawsAndMeasuresAsAPlainTextLabel)
{
    struct Case {
        const char* text;
        QSize size;
        bool enabled;
    };
    const Case cases[] = {
        { " 00:00.0", QSize(60, 24), true },
        { " 12:34.5", QSize(60, 15), true }, // an odd spare height
        { "Game 1234567890123", QSize(70, 24), true }, // wider than the pane: cut off
        { "Tiles 144", QSize(80, 30), false },
        { "", QSize(40, 24), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        QLabel label(text);
        label.setTextFormat(Qt::PlainText);
        PaneLabel pane(text);
        EXPECT_EQ(pane.sizeHint(), label.sizeHint());
        label.setAutoFillBackground(true); // as the pane fills its own
        for (QWidget* widget : { static_cast<QWidget*>(&label), static_cast<QWidget*>(&pane) }) {
            widget->setEnabled(c.enabled);
            widget->resize(c.size);
        }
        const QImage drawn = Drawn(pane);
        EXPECT_EQ(drawn, Drawn(label));
        // Text was drawn, not only the background.
        EXPECT_EQ(HasInk(drawn), !text.isEmpty());
        EXPECT_EQ(pane.property("text").toString(), text);
    }
}

// Each text of a changing pane draws as a label draws it: the pane composes a text from the
// glyphs of the text before.
TEST(PaneLabel, EachNewTextDrawsAsALabelDrawsIt)
{
    PaneLabel pane(QStringLiteral(" 00:00.0"));
    pane.resize(160, 24);
    const char* texts[] = { " 00:00.1", " 00:00.9", " 00:01.0", " 00:59.9", " 01:00.0", "100:00.0",
        "AVATAR To Wa", "office flow", "Pairs left: 12 ", "Stra\xC3\x9F" "e \xC5\x81\xC3\xB3" "d\xC5\xBA", " 00:00.0" };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString value = QString::fromUtf8(text);
        pane.setText(value);
        QLabel label(value);
        label.setTextFormat(Qt::PlainText);
        label.setAutoFillBackground(true);
        label.resize(pane.size());
        EXPECT_EQ(Drawn(pane), Drawn(label));
    }
    // A new font: measured and composed again.
    const QFont larger(pane.font().family(), 17);
    pane.setFont(larger);
    pane.resize(160, 30);
    QLabel label(pane.text());
    label.setTextFormat(Qt::PlainText);
    label.setAutoFillBackground(true);
    label.setFont(larger);
    label.resize(pane.size());
    EXPECT_EQ(Drawn(pane), Drawn(label));
}

// A new text repaints the pane alone, and the same text nothing; a pane that draws at once
// has painted before anything queued after the change runs (a repaint is otherwise posted at
// low priority, for a later turn of the loop).
TEST(PaneLabel, ANewTextRepaintsThePaneAloneAndTheSameTextNothing)
{
    for (const bool atOnce : { false, true }) {
        SCOPED_TRACE(atOnce);
        QWidget bar;
        bar.resize(300, 24);
        auto* pane = new PaneLabel(QStringLiteral(" 00:00.0"), &bar);
        pane->setDrawsAtOnce(atOnce);
        pane->setGeometry(200, 0, pane->sizeHint().width(), 24);
        bar.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QRect frame = pane->geometry();
        EventCount barPaints(&bar, QEvent::Paint), barLayouts(&bar, QEvent::LayoutRequest);
        EventCount panePaints(pane, QEvent::Paint);

        int paintsSeenNext = -1;
        pane->setText(QStringLiteral(" 00:00.1"));
        QMetaObject::invokeMethod(pane, [&] { paintsSeenNext = panePaints.count; }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        EXPECT_EQ(paintsSeenNext, atOnce ? 1 : 0);
        EXPECT_EQ(panePaints.count, 1);
        pane->setText(QStringLiteral(" 00:00.1"));
        QCoreApplication::processEvents();
        EXPECT_EQ(panePaints.count, 1) << "the same text again";
        pane->setProperty("text", QStringLiteral(" 00:00.2"));
        QCoreApplication::processEvents();
        EXPECT_EQ(panePaints.count, 2);
        EXPECT_EQ(pane->text(), QStringLiteral(" 00:00.2"));

        EXPECT_EQ(barPaints.count, 0);
        EXPECT_EQ(barLayouts.count, 0);
        EXPECT_EQ(pane->geometry(), frame);
    }
}
