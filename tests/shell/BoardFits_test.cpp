// Every game of the list, started from the list in a play window the size of a common screen,
// shows its whole board with the automatic tile size: the field is the view, no scroll bar shows
// and every tile lies inside it; a resize fits the board again, and a smaller fixed size leaves
// no strip of the field uncovered.
#include "../solitaire/SolitaireShellFixture.h"

#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayoutIndex.h"
#include "platform/Animation.h"
#include "shell/PlayField.h"
#include "shell/clGameList.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QScrollBar>

#include <string>

using namespace solitairetest;

namespace {

struct Screen {
    int width;
    int height;
};

constexpr Screen kScreens[] = { { 1600, 1000 }, { 1280, 1024 }, { 1280, 800 } };

class BoardFitsTest : public SolitaireShell {
protected:
    void SetUp() override
    {
        SolitaireShell::SetUp();
        InstallGameFactories();
        SetLayoutCatalogue(LayoutIndexCatalogue());
        clGameList::RebuildGameTable();
        gSettings.confirm = false;
        gSettings.prompt = false;
        gInterface.SetTileSize(0);
    }

    void TearDown() override
    {
        SolitaireShell::TearDown();
        SetLayoutCatalogue(nullptr);
    }

    static QWidget* PlayWindow() { return gPlayWindow.GetWindow(); }
    QGraphicsView* View() const { return fEngine->screen->View(); }

    // The play window as the program opens it on a screen of that size: filling it.
    static void SizeWindow(const Screen& screen)
    {
        QWidget* window = PlayWindow();
        window->setWindowState(Qt::WindowNoState);
        window->setGeometry(0, 0, screen.width, screen.height);
        Settle();
    }

    bool StartFromTheList(clGameInfo& entry)
    {
        auto* list = dynamic_cast<clGameList*>(gCurrentGame);
        if (!list || !list->StartEntry(&entry))
            return false;
        Settle();
        return gCurrentGame && !gCurrentGame->IsGameList();
    }

    void BackToTheList()
    {
        if (gCurrentGame)
            gCurrentGame->EndPendingInput();
        fEngine->PerformAction(QStringLiteral("Close:"), nullptr);
        Settle();
    }

    // The field covers the view and no more, and every tile shown lies inside it.
    void ExpectWhole(const std::string& what) const
    {
        SCOPED_TRACE(what);
        QGraphicsView* view = View();
        const QSize seen = view->viewport()->size();
        const clSize field = gDisplay.LayerSize();
        EXPECT_EQ(field.width, seen.width()) << "field " << field.width << " x " << field.height;
        EXPECT_EQ(field.height, seen.height()) << "field " << field.width << " x " << field.height;
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view->verticalScrollBar()->isVisible());
        const QRectF inside(0, 0, field.width, field.height);
        u32 outside = 0;
        QRectF first;
        for (const platform::Layer* sprite : SpriteRoot()->Sublayers()) {
            if (sprite->IsHidden() || sprite->Contents().isNull())
                continue;
            const QRectF rect = sprite->Item()->sceneBoundingRect();
            if (!inside.contains(rect) && outside++ == 0)
                first = rect;
        }
        EXPECT_EQ(outside, 0u) << "pictures outside the field at " << gDisplay.Tiles().width << " x "
                               << gDisplay.Tiles().height << ", the first at " << first.x() << ", " << first.y() << " in "
                               << field.width << " x " << field.height;
    }
};

TEST_F(BoardFitsTest, EveryGameShowsItsWholeBoardAtTheScreensOfTheTable)
{
    ASSERT_GT(gGameTable.size(), 80u);
    for (const Screen& screen : kScreens) {
        SizeWindow(screen);
        for (clGameInfo& entry : gGameTable) {
            const std::string what
                = std::to_string(screen.width) + " x " + std::to_string(screen.height) + " " + entry.name.GetText();
            ASSERT_TRUE(StartFromTheList(entry)) << what;
            ExpectWhole(what);
            BackToTheList();
            ASSERT_TRUE(gCurrentGame && gCurrentGame->IsGameList()) << what;
        }
    }
}

// A window made smaller takes smaller tiles, made larger again the tiles it opened with; and a
// board bigger than the window at a fixed size, then smaller at another, covers the view.
TEST_F(BoardFitsTest, AResizeAndASmallerFixedSizeFitTheBoardAgain)
{
    for (const char* name : { "RudUdize FreeCell", "Pyramid of Wild Dragons", "Great Wall", "Standard" }) {
        SCOPED_TRACE(name);
        SizeWindow(kScreens[0]);
        clGameInfo* entry = nullptr;
        for (clGameInfo& row : gGameTable)
            if (std::string(row.name.GetText()) == name)
                entry = &row;
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(StartFromTheList(*entry));
        const i32 opened = gDisplay.Tiles().width;
        ExpectWhole("opened");
        SizeWindow({ 1024, 700 });
        EXPECT_LT(gDisplay.Tiles().width, opened);
        ExpectWhole("made small");
        SizeWindow(kScreens[0]);
        EXPECT_EQ(gDisplay.Tiles().width, opened);
        ExpectWhole("made large again");

        SizeWindow(kScreens[2]);
        fEngine->PerformAction(QStringLiteral("SizeHuge:"), nullptr);
        Settle();
        // Resized while the bars show: the view is still measured as it is without them.
        SizeWindow({ 1200, 760 });
        SizeWindow(kScreens[2]);
        fEngine->PerformAction(QStringLiteral("SizeTiny:"), nullptr);
        Settle();
        ExpectWhole("Huge, then Tiny");
        fEngine->PerformAction(QStringLiteral("SizeAuto:"), nullptr);
        Settle();
        ExpectWhole("Automatic again");
        BackToTheList();
    }
}

} // namespace
