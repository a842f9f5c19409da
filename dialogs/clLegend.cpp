/*
 * Paints the tile faces into one bitmap and shows it, with labels, in a floating window that is
 * toggled through the interface hooks. Open loads and shows the window, and Redraw composes the
 * picture, sizes the window to it and hands it to the image button. Draw must run before DrawFaces
 * and PlaceLabels, because it sets the tile size and the arrangement that both depend on. Layout
 * positions are in tile units, so the legend scales with the tiles.
 */
#include "dialogs/clLegend.h"

#include "framework/clDisplay.h"
#include "library/core/clFormat.h"
#include "platform/RunLoop.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <QFont>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

constexpr u32 kGrey = 0x404040;

// A run of faces, first and last included, with the top left corner of its first face in tile
// widths and heights.
struct Row {
    u32 first;
    u32 last;
    double x;
    double y;
};

// Nine faces from 0.5 end at 9.5 of the 10 tile widths, and the last row ends at 7.5 of the 8 tile
// heights Draw provides. Changing a row may mean changing those sizes.
constexpr Row kStandard[] = {
    { 0, 8, 0.5, 0.5 },
    { 9, 17, 0.5, 2 },
    { 18, 26, 0.5, 3.5 },
    { 27, 29, 1, 5 },
    { 30, 33, 5.5, 5 },
    { 34, 37, 0.5, 6.5 },
    { 38, 41, 5.5, 6.5 },
};

constexpr Row kAbstract2[] = {
    { 0, 8, 0.5, 0.5 },
    { 9, 17, 0.5, 1.75 },
    { 18, 26, 0.5, 3 },
    { 27, 33, 1.5, 4.25 },
    { 34, 37, 0.5, 5.5 },
    { 38, 41, 5.5, 5.5 },
};

// Faces 35 to 37 and 39 to 41 are left out here. Faces 27 to 34 end at 8.5, just where face 38
// follows.
constexpr Row kAbstract3[] = {
    { 0, 8, 0.5, 0.5 },
    { 9, 17, 0.5, 1.75 },
    { 18, 26, 0.5, 3 },
    { 27, 34, 0.5, 4.25 },
    { 38, 38, 8.5, 4.25 },
};

// The position is that of the row of faces below the label and must match kStandard; PlaceLabels
// moves the label up from there.
struct Label {
    const char* outlet;
    double x;
    double y;
    double width;
};

// Each label fills the 0.35 tile heights above its row's faces.
constexpr Label kLabels[] = {
    { "dots", 0.5, 0.5, 9 },
    { "bams", 0.5, 2, 9 },
    { "craks", 0.5, 3.5, 9 },
    { "dragons", 0.5, 5, 4 },
    { "winds", 5.5, 5, 4 },
    { "flowers", 0.5, 6.5, 4 },
    { "seasons", 5.5, 6.5, 4 },
};

// Where the player last left the legend in this run; none before its first closing.
std::optional<QPoint>& LastPlace()
{
    static std::optional<QPoint> place;
    return place;
}

// Reopened where it was left while that is on a screen; else beside the top right corner of
// the window in front (the play window, or the list), clear of its title and menu bars.
void PlaceLegend(QWidget* legend)
{
    const auto onScreen = [](const QPoint& at) { return QGuiApplication::screenAt(at) != nullptr; };
    // Tests a point a little inside the window, so a corner slightly off the screen is accepted: a
    // place of (-10, -10) is tested at (10, 10).
    if (LastPlace() && onScreen(*LastPlace() + QPoint(20, 20))) {
        legend->move(*LastPlace());
        return;
    }
    QWidget* front = gPlayWindow.GetWindow();
    if (!front || !front->isVisible())
        front = gMainWindow.GetWindow();
    // With neither window visible there is nothing to align to, and the legend stays where it is.
    if (!front || !front->isVisible())
        return;
    // The top of the content below the menu bar and the toolbar.
    const auto* main = qobject_cast<QMainWindow*>(front);
    const QWidget* content = main && main->centralWidget() ? main->centralWidget() : front;
    const int top = content->mapToGlobal(QPoint(0, 0)).y() + 8;
    QPoint at(front->frameGeometry().right() - legend->frameGeometry().width() - 24, top);
    if (const QScreen* screen = front->screen()) {
        const QRect free = screen->availableGeometry();
        // std::clamp needs its upper bound not to be below the lower one. For a legend wider than
        // the screen, the inner max makes both equal and pins it to the left edge; the height is
        // treated alike.
        at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - legend->width())));
        at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() - legend->height())));
    }
    legend->move(at);
}

} // namespace

// The place is noted before Close, while the window is still visible. A legend that was never
// shown leaves the earlier place untouched.
clLegend::~clLegend()
{
    if (legendController) {
        if (QWidget* window = legendController->window(); window && window->isVisible())
            LastPlace() = window->pos();
        Close();
        legendController.reset();
    }
}

void clLegend::Open()
{
    legendController = std::make_shared<KWBLegendDialog>();
    const bool loaded = Load(legendController, "LegendDialog");
    // Qt hides a visible window when its flags change, so they are set before DoModal shows it.
    if (QWidget* window = legendController->window()) {
        // Floats above the document windows.
        window->setWindowFlag(Qt::Tool, true);
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    if (loaded)
        DoModal();
}

// Prepares the bitmap and the labels only; sizing the window and handing the picture to the button
// is left to Redraw.
void clLegend::OnInit()
{
    clUtility::OnInit();
    imageButton.Initialize(legendController->image());
    if (Draw()) {
        DrawFaces();
        PlaceLabels();
    }
}

bool clLegend::OnCancel()
{
    // Deleting the legend here would pull its window from under the close box's handler.
    platform::PerformLater([] { gInterface.CloseLegend(); });
    return false;
}

bool clLegend::Draw()
{
    const clTileMetrics tiles = gDisplay.Tiles();
    tileWidth = u32(std::max(tiles.width, 0));
    tileHeight = u32(std::max(tiles.height, 0));
    arrangement = 1;
    if (gSettings.abstractTiles) {
        const clTileSetInfo* entry = gSettings.GetAbstractTileSet();
        arrangement = entry ? entry->type : 1;
    }
    const u32 width = 10 * tileWidth;
    // With tiles 64 high this gives 368, 448 or 512 pixels. The 5.75 tile heights are multiplied
    // out before the division, so that only the final result is rounded down.
    const u32 height = arrangement == 3 ? (23 * tileHeight) / 4 : arrangement == 2 ? 7 * tileHeight : 8 * tileHeight;
    // Created apart and moved in on success, so a failure leaves the previous picture in place.
    clImage made;
    if (!made.Create(width, height))
        return false;
    bitmap = std::move(made);
    bitmap.Fill(kGrey);
    return true;
}

void clLegend::DrawRow(u32 first, u32 last, double x, double y)
{
    for (u32 face = first; face <= last; ++face) {
        // Each position is worked out from the row's start, so rounding does not add up: at a tile
        // width of 45 the second face from 0.5 lies at 67.5, cut to 67.
        const i32 px = i32((x + (face - first)) * tileWidth);
        const i32 py = i32(y * tileHeight);
        // A face without a picture leaves its place grey and is not recorded in fPlaced.
        if (clImage* picture = gDisplay.TilePicture(clTilePicture::Face, face)) {
            bitmap.DrawBlend(picture, px, py);
            fPlaced.push_back({ face, px, py });
        }
    }
}

void clLegend::DrawFaces()
{
    fPlaced.clear();
    // Generic because the tables are arrays of different lengths, and so of different types.
    const auto draw = [this](const auto& rows) {
        for (const Row& row : rows)
            DrawRow(row.first, row.last, row.x, row.y);
    };
    if (arrangement == 2)
        draw(kAbstract2);
    else if (arrangement == 3)
        draw(kAbstract3);
    else
        draw(kStandard);
}

void clLegend::PlaceLabels()
{
    const bool shown = arrangement != 2 && arrangement != 3;
    QWidget* image = legendController ? legendController->image() : nullptr;
    // The labels are placed in the window rather than in the picture, so the picture's own offset
    // is added.
    const QPoint origin = image ? image->pos() : QPoint();
    for (const Label& label : kLabels) {
        QWidget* field = legendController ? legendController->label(label.outlet) : nullptr;
        if (!field)
            continue;
        field->setVisible(shown);
        if (!shown)
            continue;
        const double tw = tileWidth;
        const double th = tileHeight;
        // With tiles 64 high, the label for the row at 2 starts at 105 below the picture's top and
        // is 22 high, which fills the gap above the faces.
        field->setGeometry(origin.x() + i32(label.x * tw), origin.y() + i32(label.y * th - 0.35 * th),
            i32(label.width * tw), i32(0.35 * th));
        QFont font = field->font();
        // Qt accepts only pixel sizes above zero, and very small tiles would round to 0.
        font.setPixelSize(std::max(1, i32(0.3 * th)));
        field->setFont(font);
        field->raise();
    }
}

// If no bitmap can be made, the window keeps its title, size and picture.
void clLegend::Redraw()
{
    if (!Draw())
        return;
    char title[96];
    const char* description = gSettings.GetTilesDescription();
    FormatString(title, sizeof title, "Tile Legend [%s]", description ? description : "");
    if (QWidget* window = legendController ? legendController->window() : nullptr) {
        window->setWindowTitle(QString::fromUtf8(title));
        if (QWidget* image = legendController->image())
            image->setGeometry(image->x(), image->y(), i32(bitmap.width), i32(bitmap.height));
        SetContentSize(i32(bitmap.width), i32(bitmap.height));
        // Placed once it has its size, the first time it is drawn.
        if (!fWindowPlaced) {
            PlaceLegend(window);
            fWindowPlaced = true;
        }
    }
    DrawFaces();
    PlaceLabels();
    // Comes after the last face is drawn, so that the button receives the finished picture.
    bitmap.RefreshCGImage();
    imageButton.SetImage(bitmap);
}

void InstallLegendHooks(clInterfaceHooks& hooks)
{
    // The three hooks share this one slot, which lives as long as any of them. Whether it is
    // filled is the open or closed state.
    auto legend = std::make_shared<std::unique_ptr<clLegend>>();
    hooks.toggleLegend = [legend] {
        if (*legend) {
            legend->reset();
            return;
        }
        *legend = std::make_unique<clLegend>();
        // A failure while opening or drawing empties the slot again, so the next toggle starts
        // afresh instead of closing a half-made legend. The exception goes no further.
        try {
            (*legend)->Open();
            (*legend)->Redraw();
        } catch (...) {
            legend->reset();
        }
    };
    // Resetting an empty slot does nothing, so a queued close may arrive after the legend has
    // gone.
    hooks.closeLegend = [legend] { legend->reset(); };
    hooks.redrawLegend = [legend] {
        if (*legend)
            (*legend)->Redraw();
    };
}
