// The tile legend over a display whose loaded tile set is a stand-in of plain faces: sizes,
// arrangements, labels, the title, and the close box followed by a new legend.
#include "dialogs/clLegend.h"

#include "framework/clDisplay.h"
#include "platform/Folders.h"
#include "platform/RunLoop.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// The legend runs against the real tile set list but draws from plain faces that the display hooks
// supply. Tests either own a clLegend directly or go through gInterface, which uses the hooks
// installed in SetUp.
class LegendTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process, so it is kept here and put back in
        // TearDown.
        fSaved = QDir::currentPath();
        QDir::setCurrent(platform::ResourcesFolder());
        gSettings.ScanTileSets();
        gSettings.FindTileSetIndices();
        clInterfaceHooks hooks;
        InstallLegendHooks(hooks);
        gInterface.SetHooks(std::move(hooks));
        UseFaces(54, 72);
    }
    void TearDown() override
    {
        // The legend closes while the hooks it was opened through are still in place.
        gInterface.CloseLegend();
        gInterface.SetHooks({});
        // The picture hook captures this fixture, so it is dropped before the faces are destroyed.
        gDisplay.SetHooks({});
        // A test that stops early may have left this on for the next one.
        gSettings.abstractTiles = false;
        QDir::setCurrent(fSaved);
    }

    // Every face a plain white picture of the size.
    void UseFaces(i32 width, i32 height)
    {
        for (clImage& face : fFaces) {
            face.Create(u32(width), u32(height));
            face.Fill(0xFFFFFF);
        }
        clDisplayHooks hooks;
        // The sizes are captured by value because the hook is called long after UseFaces has
        // returned.
        hooks.loadedTiles = [width, height] {
            clTileMetrics metrics;
            metrics.width = width;
            metrics.height = height;
            return metrics;
        };
        hooks.tilePicture = [this](clTilePicture kind, u32 face) {
            // Other kinds of picture, and faces from 42 up, have no picture and give null.
            return kind == clTilePicture::Face && face < fFaces.size() ? &fFaces[face] : nullptr;
        };
        gDisplay.SetHooks(std::move(hooks));
    }

    // Finds the legend that gInterface opened, which the test cannot reach otherwise; null when
    // none is showing.
    static QWidget* LegendWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // A closed legend can stay in the list until its deferred deletion, so a hidden one is
            // passed over.
            if (window->objectName() == QLatin1String("LegendDialog") && window->isVisible())
                return window;
        }
        return nullptr;
    }

    QString fSaved;
    std::array<clImage, 42> fFaces;
};

} // namespace

TEST_F(LegendTest, StandardSetAtLargeSize)
{
    clLegend legend;
    legend.Open();
    legend.Redraw();
    // Ten tile widths by eight tile heights: 10 * 54 = 540 and 8 * 72 = 576.
    EXPECT_EQ(legend.Bitmap().width, 540);
    EXPECT_EQ(legend.Bitmap().height, 576);
    ASSERT_EQ(legend.Faces().size(), 42u);
    // The three dragons are faces 27 to 29, at x 54, 108 and 162, on row 5 (5 * 72 = 360).
    for (u32 i = 0; i < 3; ++i) {
        const clLegend::Placed& dragon = legend.Faces()[27 + i];
        EXPECT_EQ(dragon.face, 27 + i);
        EXPECT_EQ(dragon.x, i32(54 * (i + 1)));
        EXPECT_EQ(dragon.y, 360);
    }
    // The grey shows between the faces; a face is drawn where the table puts it.
    const u8* grey = legend.Bitmap().PixelAt(0, 0);
    // White and this grey have equal channels, so one byte is enough to tell them apart.
    EXPECT_EQ(grey[1], 0x40);
    // This point lies half a tile in from both edges, 54 / 2 and 72 / 2, on a white face.
    const u8* dot = legend.Bitmap().PixelAt(27, 36);
    EXPECT_EQ(dot[1], 0xFF);
    QWidget* window = legend.GetWindow();
    ASSERT_NE(window, nullptr);
    const char* description = gSettings.GetTilesDescription();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tile Legend [%1]").arg(QString::fromUtf8(description ? description : "")));
    // Labels fill the 0.35 tile heights above their rows (dragons: row 5, so 334.8 to 360).
    auto* dragons = window->findChild<QLabel*>(QStringLiteral("dragons"));
    ASSERT_NE(dragons, nullptr);
    EXPECT_TRUE(dragons->isVisible());
    // The top, 334.8, is cut to 334 and the height, 0.35 * 72 = 25.2, to 25. The label starts half
    // a tile in and is four tiles wide (4 * 54 = 216).
    EXPECT_EQ(dragons->geometry(), QRect(27, 334, 216, 25));
    EXPECT_EQ(dragons->font().pixelSize(), 21);
}

TEST_F(LegendTest, AbstractArrangements)
{
    struct Case {
        u32 type;
        i32 width, height;
        i32 bitmapWidth, bitmapHeight;
        size_t faces;
        bool labels;
    };
    // All three are ten tiles wide (400). The heights are 5.75, 7 and 8 tiles of 50; the first
    // gives 287.5 and is cut to 287.
    const Case cases[] = {
        { 3, 40, 50, 400, 287, 36, false },
        { 2, 40, 50, 400, 350, 42, false },
        { 5, 40, 50, 400, 400, 42, true },
    };
    clTileSetInfo* entry = gSettings.GetAbstractTileSet();
    ASSERT_NE(entry, nullptr);
    // The entry belongs to gSettings and is changed in place, so its type is kept here and
    // restored after the loop.
    const u32 type = entry->type;
    for (const Case& c : cases) {
        // The type, the switch and the faces are all set before Open, so each legend is laid out
        // for its own case.
        entry->type = c.type;
        gSettings.abstractTiles = true;
        UseFaces(c.width, c.height);
        clLegend legend;
        legend.Open();
        legend.Redraw();
        EXPECT_EQ(legend.Bitmap().width, c.bitmapWidth) << c.type;
        EXPECT_EQ(legend.Bitmap().height, c.bitmapHeight) << c.type;
        EXPECT_EQ(legend.Faces().size(), c.faces) << c.type;
        auto* dots = legend.GetWindow()->findChild<QLabel*>(QStringLiteral("dots"));
        // The label exists in every arrangement; only its visibility tells whether the arrangement
        // uses it.
        EXPECT_EQ(dots->isVisible(), c.labels) << c.type;
        if (c.type == 3) {
            // With 36 faces placed, a last face of 38 means that some numbers are left out. Its x
            // of 340 is eight and a half tiles.
            EXPECT_EQ(legend.Faces().back().face, 38u);
            EXPECT_EQ(legend.Faces().back().x, 340);
        }
    }
    entry->type = type;
    gSettings.abstractTiles = false;
    // The entry still exists, but with the switch off the legend goes back to the standard
    // arrangement.
    clLegend legend;
    legend.Open();
    legend.Redraw();
    EXPECT_EQ(legend.Arrangement(), 1u) << "a game without abstract tiles";
}

TEST_F(LegendTest, CloseBoxThenLegendAgain)
{
    gInterface.ToggleLegend();
    QWidget* first = LegendWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
    // The QPointer turns null when the window is destroyed, so it can be asked safely after that;
    // first cannot.
    QPointer<QWidget> watch(first);
    QCloseEvent close;
    // sendEvent runs the close handler before it returns, so the next check sees the moment just
    // after it.
    QApplication::sendEvent(first, &close);
    // The legend goes on a later turn of the loop, not under the close box's handler.
    EXPECT_FALSE(watch.isNull());
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Outside a running event loop, processEvents does not carry out deleteLater, so the deletions
    // are delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    gInterface.ToggleLegend();
    QWidget* second = LegendWindow();
    ASSERT_NE(second, nullptr);
    // The second legend is redrawn to show that nothing still points at the first.
    gInterface.RedrawLegend();
    gInterface.ToggleLegend();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LegendWindow(), nullptr);
}

TEST_F(LegendTest, ReopensWhereItWasLeftOrBesideThePlayWindowBelowItsBars)
{
    QMainWindow play;
    play.setMenuBar(new QMenuBar(&play));
    play.menuBar()->addMenu(QStringLiteral("Game"));
    play.setCentralWidget(new QWidget(&play));
    play.setGeometry(40, 40, 700, 500);
    play.show();
    gPlayWindow.Initialize(&play);
    // Closes and opens again. The deletion in between frees the old window, so a pointer from
    // before the call must be replaced by the returned one.
    const auto reopen = [] {
        gInterface.ToggleLegend();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gInterface.ToggleLegend();
        return LegendWindow();
    };
    gInterface.ToggleLegend();
    ASSERT_NE(LegendWindow(), nullptr);
    // Moved as a user would drag it; the place has to survive the destruction of this window.
    LegendWindow()->move(300, 200);
    QWidget* legend = reopen();
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->pos(), QPoint(300, 200));
    // Left off every screen: it comes back beside the play window, under its menu bar.
    legend->move(-5000, -5000);
    legend = reopen();
    ASSERT_NE(legend, nullptr);
    // The top of the central widget in screen coordinates, the first line below the menu bar
    // inside the window.
    const int contentTop = play.centralWidget()->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_GE(legend->y(), contentTop) << "not over the menu bar";
    EXPECT_GE(legend->x(), play.screen()->availableGeometry().left());
    // The origin is where a window lands when nothing has placed it.
    EXPECT_NE(legend->pos(), QPoint(0, 0));
    gInterface.ToggleLegend();
    // gPlayWindow holds a pointer to the local window and has to let go before it is destroyed.
    gPlayWindow.Close();
}
