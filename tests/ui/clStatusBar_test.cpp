// The status bar: panes of fixed width from the left in the bar's own coordinates, the status
// text in between and centred, the right pane flush right, and placing the bar.
#include "library/core/clException.h"
#include "library/ui/clStatusBar.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A window's content with a bar 24 high along its bottom and the status text beside it.
class StatusBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        fWindow.resize(400, 300);
        fBarView = new QFrame(&fWindow);
        fBarView->setGeometry(0, 276, 400, 24);
        fTextField = new QLabel(&fWindow);
        fTextField->setGeometry(0, 276, 400, 16);
        ASSERT_TRUE(fBar.Initialize(&fWindow));
        ASSERT_TRUE(fBar.SetView(fBarView, fTextField));
    }

    int PaneWidth(const char* sample) const
    {
        QLabel probe(QString::fromUtf8(sample));
        return probe.sizeHint().width();
    }

    QWidget fWindow;
    QFrame* fBarView = nullptr;
    QLabel* fTextField = nullptr;
    clStatusBar fBar;
};

// The events of each type a widget receives.
class EventCounter : public QObject {
public:
    explicit EventCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count(QEvent::Type type) const { return fCounts.value(type); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        ++fCounts[event->type()];
        return false;
    }

private:
    QHash<QEvent::Type, int> fCounts;
};

// What the window's picture holds where the widget stands.
QImage Shown(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    return window->windowHandle()->screen()->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST_F(StatusBarTest, PanesStandInTheBarsOwnCoordinatesWhereverItIsPlaced)
{
    fBar.Place(176, 0); // 176 above the bottom: the bar's top at 300 - 24 - 176 = 100
    EXPECT_EQ(fBarView->geometry(), QRect(1, 100, 400, 24));
    fBar.AddPane("Game 00000");
    fBar.AddPane("Tiles 144");
    fBar.SetRightPane(" 00:00.0");
    const int first = PaneWidth("Game 00000"), second = PaneWidth("Tiles 144"), right = PaneWidth(" 00:00.0");

    EXPECT_EQ(fBar.GetPane(0)->GetView()->geometry(), QRect(0, 0, first, 24));
    EXPECT_EQ(fBar.GetPane(1)->GetView()->geometry(), QRect(first + 8, 0, second, 24));
    EXPECT_EQ(fBar.GetRightPane()->GetView()->geometry(), QRect(400 - right, 0, right, 24));
    // The status text stands beside the bar, in the window: after the panes, centred.
    const int textLeft = first + 8 + second + 8;
    EXPECT_EQ(fTextField->geometry(), QRect(1 + textLeft, 100 + 4, 400 - right - 8 - textLeft, 16));

    fBar.SetPaneText(0, "Game 1234567890123");
    fBar.Layout();
    EXPECT_EQ(fBar.GetPane(0)->GetWidth(), first); // the sample fixed it for good
    EXPECT_EQ(fBar.GetPane(0)->GetText(), "Game 1234567890123");
}

// The clock's pane takes a new time ten times a second: it shows it at once, drawn, and nothing
// of the bar is laid out or drawn again.
TEST_F(StatusBarTest, TheRightPaneShowsEachNewTimeWithoutLayingOutTheBar)
{
    fBar.Place(0, 0);
    fBar.AddPane("Game 00000");
    fBar.SetRightPane(" 00:00.0");
    fWindow.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QWidget* pane = fBar.GetRightPane()->GetView();
    const QRect frame = pane->geometry(), text = fTextField->geometry();
    EventCounter barEvents(fBarView);
    EventCounter paneEvents(pane);

    for (const char* time : { " 00:00.1", " 00:00.2", " 59:59.9" }) {
        fBar.SetRightPaneText(time);
        EXPECT_EQ(fBar.GetRightPane()->GetText(), time);
        EXPECT_EQ(pane->property("text").toString(), time);
        // Drawn as it comes, before the loop turns (the pane's last column is past the window's
        // edge).
        const QImage shown = Shown(pane);
        EXPECT_EQ(shown, pane->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(shown.rect())) << time;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(barEvents.Count(QEvent::Paint), 0);
    EXPECT_EQ(barEvents.Count(QEvent::LayoutRequest), 0);
    EXPECT_EQ(pane->geometry(), frame);
    EXPECT_EQ(fTextField->geometry(), text);
}

TEST_F(StatusBarTest, PlaceTakesTheContentWidthOrOneLessThanTheWidthGiven)
{
    const std::pair<double, int> cases[] = { { 0, 400 }, { -5, 400 }, { 300, 299 }, { 300.9, 299 } };
    for (const auto& [width, expected] : cases) {
        fBar.Place(7, width);
        EXPECT_EQ(fBarView->geometry(), QRect(1, 300 - 24 - 7, expected, 24)) << width;
    }
}

TEST_F(StatusBarTest, TextAsHighAsTheBarTakesItsFullHeight)
{
    const std::pair<int, QRect> cases[] = {
        { 16, QRect(1, 276 + 4, 400, 16) },
        { 15, QRect(1, 276 + 4, 400, 15) }, // (24 - 15) / 2 truncates to 4
        { 24, QRect(1, 276, 400, 24) },
        { 30, QRect(1, 276, 400, 24) },
    };
    for (const auto& [height, expected] : cases) {
        fTextField->resize(fTextField->width(), height);
        fBar.Place(0, 0);
        EXPECT_EQ(fTextField->geometry(), expected) << height;
    }
}

TEST_F(StatusBarTest, SixteenPanesAtMostAndTextsOnlyForPanesThatExist)
{
    for (int i = 0; i < 17; ++i)
        fBar.AddPane("00");
    EXPECT_EQ(fBar.GetPaneCount(), 16u);
    fBar.SetPaneText(16, "ignored");
    fBar.SetPaneText(15, "15");
    EXPECT_EQ(fBar.GetPane(15)->GetText(), "15");
    EXPECT_EQ(fBar.GetPane(16), nullptr);
    fBar.SetRightPaneText("no right pane: ignored");
    EXPECT_EQ(fBar.GetRightPane(), nullptr);
    fBar.AddPane(static_cast<const char*>(nullptr));
    fBar.AddPane("\xFF");
    EXPECT_EQ(fBar.GetPaneCount(), 16u);
}

TEST_F(StatusBarTest, RemovePanesLeavesTheTextEmptyAcrossTheWholeBar)
{
    fBar.Place(0, 0);
    fBar.AddPane("Pane");
    fBar.SetRightPane("Clock");
    fBar.SetText("Status");
    QWidget* pane = fBar.GetPane(0)->GetView();
    fBar.RemovePanes();
    EXPECT_EQ(fBar.GetPaneCount(), 0u);
    EXPECT_EQ(fBar.GetRightPane(), nullptr);
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(fTextField->text(), "");
    EXPECT_EQ(fTextField->geometry(), QRect(1, 280, 400, 16));
}

TEST_F(StatusBarTest, ShowAndHideReachEveryPart)
{
    fWindow.show();
    fBar.AddPane("Pane");
    fBar.Hide();
    EXPECT_FALSE(fBar.IsVisible());
    EXPECT_TRUE(fBarView->isHidden());
    EXPECT_TRUE(fTextField->isHidden());
    fBar.Show();
    EXPECT_TRUE(fBar.IsVisible());
    EXPECT_FALSE(fTextField->isHidden());
    EXPECT_TRUE(fBar.GetPane(0)->GetView()->isVisible());
}

TEST(StatusBar, WithoutABarViewNothingHappens)
{
    QWidget window;
    clStatusBar bar(&window);
    bar.Show();
    EXPECT_FALSE(bar.IsVisible());
    bar.AddPane("Pane");
    bar.Place(0, 0);
    EXPECT_EQ(bar.GetPaneCount(), 0u);
    EXPECT_EQ(bar.GetWidth(), 0);
    EXPECT_FALSE(bar.SetView(nullptr, nullptr));
    EXPECT_THROW(clStatusBar(static_cast<QWidget*>(nullptr)), clException);

    // Without a text field, a detached one takes the status text.
    QFrame view(&window);
    view.setGeometry(0, 0, 200, 20);
    ASSERT_TRUE(bar.SetView(&view, nullptr));
    bar.SetText("somewhere");
    EXPECT_EQ(bar.GetStatusText().GetText(), "somewhere");
    EXPECT_EQ(bar.GetStatusText().GetView()->parentWidget(), nullptr);
    window.show();
    bar.Show();
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(bar.GetStatusText().GetView()->isVisible()) << "never a window of its own";
}
