// A status bar pane's label: drawn and sized as a plain-text label, and a new text repaints
// the pane alone, without a geometry change posted to the bar it stands in; a pane that draws
// at once shows in its window what its own paint would draw.
#include "platform/widgets/PaneLabel.h"

#include "support/ShownWindow.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <optional>

using platform::PaneLabel;

namespace {

QImage Drawn(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// What the window's picture holds where the widget stands.
QImage Shown(QWidget& widget)
{
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint(0, 0));
    return window->windowHandle()->screen()->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// The pane as its own paint draws it, from a twin that is not shown: grabbing the pane itself
// would paint it.
QImage DrawnTwin(const PaneLabel& pane)
{
    PaneLabel twin(pane.text());
    twin.setPalette(pane.palette());
    twin.setFont(pane.font());
    twin.setContentsMargins(pane.contentsMargins());
    twin.resize(pane.size());
    return Drawn(twin);
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void ShowAndSettle(QWidget& window)
{
    tilvora::test::ShowExposed(window);
    Settle();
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
// shows its text before anything queued after the change runs, with no paint event (a repaint
// is otherwise posted at low priority, for a later turn of the loop).
TEST(PaneLabel, ANewTextRepaintsThePaneAloneAndTheSameTextNothing)
{
    for (const bool atOnce : { false, true }) {
        SCOPED_TRACE(atOnce);
        QWidget bar;
        bar.resize(300, 24);
        auto* pane = new PaneLabel(QStringLiteral(" 00:00.0"), &bar);
        pane->setDrawsAtOnce(atOnce);
        pane->setGeometry(200, 0, pane->sizeHint().width(), 24);
        ShowAndSettle(bar);
        const QRect frame = pane->geometry();
        EventCount barPaints(&bar, QEvent::Paint), barLayouts(&bar, QEvent::LayoutRequest);
        EventCount panePaints(pane, QEvent::Paint);

        std::optional<bool> shownNext;
        pane->setText(QStringLiteral(" 00:00.1"));
        QMetaObject::invokeMethod(pane, [&] { shownNext = Shown(*pane) == DrawnTwin(*pane); }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownNext, atOnce);
        EXPECT_EQ(Shown(*pane), DrawnTwin(*pane));
        const int paints = panePaints.count;
        EXPECT_EQ(paints, atOnce ? 0 : 1);
        pane->setText(QStringLiteral(" 00:00.1"));
        QCoreApplication::processEvents();
        EXPECT_EQ(panePaints.count, paints) << "the same text again";
        pane->setProperty("text", QStringLiteral(" 00:00.2"));
        QCoreApplication::processEvents();
        EXPECT_EQ(panePaints.count, atOnce ? 0 : 2);
        EXPECT_EQ(pane->text(), QStringLiteral(" 00:00.2"));
        EXPECT_EQ(Shown(*pane), DrawnTwin(*pane));

        EXPECT_EQ(barPaints.count, 0);
        EXPECT_EQ(barLayouts.count, 0);
        EXPECT_EQ(pane->geometry(), frame);
    }
}

// Drawing at once, the pane copies into its window only the strip a new text changes, kept
// from the last time the same glyphs changed: the window must show every text as the pane's
// own paint draws it, through rollovers, longer and shorter texts, a new look and a new size,
// and with the pane cut by its bar's edge.
TEST(PaneLabel, DrawnAtOnceTheWindowShowsEachTextAsThePaneDrawsIt)
{
    // The bar stands in its window above a band of another colour; the pane reaches eight rows
    // below the bar's edge, into the band, which must stay as the window drew it.
    QWidget window;
    window.resize(300, 40);
    QPalette band = window.palette();
    band.setColor(QPalette::Window, Qt::magenta);
    window.setPalette(band);
    window.setAutoFillBackground(true);
    auto* bar = new QWidget(&window);
    bar->setGeometry(0, 0, 300, 24);
    bar->setAutoFillBackground(true);
    auto* pane = new PaneLabel(QStringLiteral(" 00:00.0"), bar);
    // The pane's own colours, which its twin takes (inherited ones would not pass to it).
    QPalette own = QApplication::palette();
    own.setColor(pane->backgroundRole(), Qt::lightGray);
    own.setColor(pane->foregroundRole(), Qt::black);
    pane->setPalette(own);
    pane->setDrawsAtOnce(true);
    pane->setGeometry(200, 2, 80, 30);
    ShowAndSettle(window);
    const auto bandUnder = [&] {
        return window.windowHandle()->screen()->grabWindow(window.winId(), 190, 24, 100, 16).toImage();
    };
    const QImage bandBefore = bandUnder();
    EventCount panePaints(pane, QEvent::Paint);
    const auto expectShown = [&](const QString& text) {
        SCOPED_TRACE(text.toStdString());
        pane->setText(text);
        const int inBar = bar->height() - pane->y();
        const QImage drawn = DrawnTwin(*pane).copy(0, 0, pane->width(), inBar);
        EXPECT_EQ(Shown(*pane).copy(0, 0, pane->width(), inBar), drawn);
        EXPECT_EQ(bandUnder(), bandBefore);
    };
    const auto expectTicks = [&](int from, int to) {
        for (int tenths = from; tenths <= to; ++tenths)
            expectShown(QString::asprintf(" %02d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10));
    };
    // Two seconds of ticks and their rollovers: the second second copies the strips kept in
    // the first, and every tick after the first copies a change worked out ahead.
    expectTicks(1, 25);
    EXPECT_EQ(panePaints.count, 0);
    // A new look between two ticks, before any repaint: the changes worked out ahead are of the
    // old one.
    QPalette between = pane->palette();
    between.setColor(pane->foregroundRole(), Qt::darkRed);
    pane->setPalette(between);
    expectTicks(26, 27);
    QFont larger = pane->font();
    larger.setPixelSize(larger.pixelSize() > 0 ? larger.pixelSize() + 3 : 15);
    pane->setFont(larger);
    expectTicks(28, 29);
    pane->setContentsMargins(3, 0, 0, 0);
    expectTicks(30, 31);
    // A paint in another look between two ticks, and the look back before the next: the
    // picture is of the other look until the next tick copies the whole pane.
    const QPalette kept = pane->palette();
    QPalette other = kept;
    other.setColor(pane->backgroundRole(), Qt::darkBlue);
    pane->setPalette(other);
    pane->repaint();
    pane->setPalette(kept);
    expectTicks(32, 33);
    Settle();
    const char* others[] = { " 00:59.9", " 01:00.0", " 9:00.0", "100:00.0", "W", "", "Tiles 144", " 00:00.1" };
    for (const char* text : others)
        expectShown(QString::fromUtf8(text));

    // A new colour and a new size: the strips kept before are of another picture.
    QPalette colours = pane->palette();
    colours.setColor(pane->backgroundRole(), Qt::darkCyan);
    colours.setColor(pane->foregroundRole(), Qt::yellow);
    pane->setPalette(colours);
    Settle();
    expectShown(QStringLiteral(" 00:00.2"));
    pane->resize(70, 30);
    Settle();
    expectShown(QStringLiteral(" 00:00.3"));
    expectShown(QStringLiteral(" 00:01.2"));
    // Slanted glyphs reach over their neighbours.
    QFont slanted = pane->font();
    slanted.setItalic(true);
    slanted.setBold(true);
    slanted.setPixelSize(17);
    pane->setFont(slanted);
    Settle();
    expectTicks(95, 112);
    // Into the next minute, which the changes worked out ahead count as a sixtieth second.
    expectTicks(585, 605);
}
