// Pictures of every preferences page, the six option sheets and the legends of the shipped tile
// sets over a play window, for a person to look at: tests/screenshots/preferences-dialogs.sh runs this
// under Xvfb with TILVORA_SCREENSHOT_DIR set. Without it every case is skipped.
#include "PreferencesFixture.h"

#include "dialogs/clGameOptions.h"
#include "dialogs/clLegend.h"
#include "framework/clDisplay.h"
#include "framework/clTileSet.h"

#include <QElapsedTimer>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

using namespace prefstest;

namespace {

// Keeps the event loop turning until the time is up, in slices of at most about 10 ms. A plain
// sleep would leave layouts, paints and window moves queued, and the next picture would show the
// screen from before them.
void Settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Grabs from window id 0, the root of the screen, instead of rendering a widget, so sheets and
// popups lying over the main window are in the picture. The rectangle is therefore in screen
// coordinates. A picture that cannot be saved fails the test but does not stop it, so the later
// ones are still taken.
void Snap(const QRect& frame, const QString& name)
{
    const QString folder = qEnvironmentVariable("TILVORA_SCREENSHOT_DIR");
    const QPixmap picture
        = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(picture.save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
}

class PreferencesScreenshots : public PreferencesTest {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so without a folder the fixture's own set-up and the test
        // body are not run.
        if (qEnvironmentVariableIsEmpty("TILVORA_SCREENSHOT_DIR"))
            GTEST_SKIP() << "set TILVORA_SCREENSHOT_DIR (tests/screenshots/preferences-dialogs.sh)";
        PreferencesTest::SetUp();
        fMain.setWindowTitle(QStringLiteral("Tilvora"));
        fMain.menuBar()->addMenu(QStringLiteral("Game"));
        fMain.menuBar()->addMenu(QStringLiteral("Help"));
        auto* field = new QLabel(QStringLiteral("Play field"));
        field->setAlignment(Qt::AlignCenter);
        field->setAutoFillBackground(true);
        field->setStyleSheet(QStringLiteral("background: #2e6b3f; color: #d8e8dc;"));
        fMain.setCentralWidget(field);
        fMain.statusBar()->showMessage(QStringLiteral("Game 12345    Tiles 144"));
        fMain.setGeometry(40, 30, 760, 600);
        Settle(200);
    }
    void TearDown() override
    {
        // The legend case installs hooks that refer to a tile set local to its loop. Replacing
        // them with empty ones keeps the global display from calling into a set that is gone.
        gDisplay.SetHooks({});
        PreferencesTest::TearDown();
    }
    QRect Frame() const { return fMain.frameGeometry(); }
};

} // namespace

TEST_F(PreferencesScreenshots, EveryPage)
{
    MakeCurrent(false);
    gSettings.currentBackground = 3;
    // The flags are filed before the window opens, so there are favourites on record when its
    // pages are pictured.
    for (const char* game : { "Crazy Quilt", "Great Wall", "Pelmanism", "Four Rivers" }) {
        clPrefKey key;
        gSettings.CreateGameKey(&key, game);
        key.SetBool("Favorite", true);
        key.Close();
    }
    RunSheet([&](QWidget* w) {
        for (const char* tab : { "general", "interface", "graphics", "background", "audio", "players", "favorites" }) {
            ShowTab(w, tab);
            Settle(250);
            Snap(Frame(), QStringLiteral("prefs-%1").arg(QString::fromLatin1(tab)));
        }
        ShowTab(w, "background");
        Click(w, "solid");
        Click(w, "colorbutton");
        Settle(300);
        // The colour panel need not lie inside the main window's frame, so the whole screen is
        // taken here.
        Snap(QGuiApplication::primaryScreen()->geometry(), QStringLiteral("prefs-colour-panel"));
        Click(w, "cancel");
    });
}

TEST_F(PreferencesScreenshots, OptionSheets)
{
    // The matching sheet has no name argument and labels its favourite box from this setting, so
    // the name is set before the sheet is made.
    std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "Standard");
    clMatchingOptions matching;
    clSolitaireOptions solitaire("Crazy Quilt");
    // Without this the autoplay box comes up disabled.
    solitaire.autoPlayOffered = true;
    clPuzzleOptions puzzle("Four Rivers");
    clWallOptions wall("Great Wall");
    clMemoryOptions memory("Pelmanism");
    clEditorOptions editor;
    editor.SetLayoutName("Bridge");
    const std::pair<clGameOptions*, const char*> sheets[] = { { &matching, "options-matching" },
        { &solitaire, "options-solitaire" }, { &puzzle, "options-puzzle" }, { &wall, "options-wall" },
        { &memory, "options-memory" }, { &editor, "options-editor" } };
    for (const auto& [sheet, name] : sheets) {
        // The responder is queued first because Run does not return until the sheet is answered.
        // The name is captured by an initialiser since C++17 lambdas cannot capture a structured
        // binding directly.
        platform::PushModalResponder([&, name = name](QWidget* w) {
            Settle(250);
            Snap(Frame(), QString::fromLatin1(name));
            Click(w, "cancel");
        });
        sheet->Run(&fMain);
    }
}

TEST_F(PreferencesScreenshots, LegendsOfTheShippedTileSets)
{
    for (u32 i = 0; i < gSettings.GetTileSetCount(); ++i) {
        clTileSetInfo* entry = gSettings.GetTileSet(i);
        ASSERT_NE(entry, nullptr);
        // The chunk nearest the large preset.
        u32 best = 0;
        // Starts at the largest u32 so that the first chunk replaces it. On a tie the earlier
        // chunk stays: widths 50 and 58 are both 4 away from 54, and whichever comes first is
        // kept.
        u32 bestDistance = ~0u;
        for (u32 c = 0; c < entry->tileSizeCount; ++c) {
            u32 w = 0, h = 0;
            entry->TileSize(c, w, h);
            // The width is made signed before the subtraction: 40 gives -14 and a distance of 14,
            // where unsigned arithmetic would wrap to a huge value.
            const u32 distance = u32(std::abs(i32(w) - 54));
            if (distance < bestDistance) {
                best = c;
                bestDistance = distance;
            }
        }
        clTileSet set;
        ASSERT_TRUE(set.Load(entry->path.get(), best)) << entry->path.get();
        clDisplayHooks hooks;
        // Both hooks hold the set by reference. It is declared before the legend, so it is
        // destroyed after it.
        hooks.loadedTiles = [&set] {
            clTileMetrics metrics;
            metrics.width = set.width;
            metrics.height = set.height;
            return metrics;
        };
        hooks.tilePicture = [&set](clTilePicture kind, u32 face) {
            return kind == clTilePicture::Face ? set.TileImage(face) : nullptr;
        };
        gDisplay.SetHooks(std::move(hooks));
        gSettings.SetTilesFile(entry->path.get());
        gSettings.abstractTiles = entry->IsAbstract();
        gSettings.abstractIndex = i;
        clLegend legend;
        legend.Open();
        legend.Redraw();
        QWidget* window = legend.GetWindow();
        ASSERT_NE(window, nullptr);
        window->move(Frame().x() + 60, Frame().y() + 40);
        Settle(300);
        // The union takes in the legend even where it sticks out of the main window's frame.
        Snap(Frame().united(window->frameGeometry()), QStringLiteral("legend-%1").arg(i));
        // Puts the flag back so that an abstract last set does not leave it on after the loop.
        gSettings.abstractTiles = false;
    }
}
