/*
 * Gathers the pairs already taken into parallel arrays of faces and history indices, and lets the
 * player pick one from a strip of six previews. LoadMoves has to fill the arrays before Run opens
 * the window, and GetUndoIndex then turns the selection into a history position. The slider sets
 * the first pair in view, a click on a preview sets the selected one, and both end in Draw, which
 * repaints the whole strip on one canvas.
 */
#include "games/matching/clBulkUndo.h"

#include "framework/clMoveList.h"
#include "framework/clTileSetList.h"
#include "games/matching/clLayout.h"
#include "shell/clSettings.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace {

constexpr u32 kBackground = 0x808080;

// The last preview clicked and when, shared by every multiple-undo window: a second click on the
// same preview within the double-click interval accepts.
struct LastClick {
    bool set = false;
    u32 index = 0;
    QElapsedTimer time;
};

LastClick& Clicked()
{
    static LastClick last;
    return last;
}

} // namespace

// Outlets are numbered from 0, so slot 3 is looked up as "tile3".
QWidget* KWBBulkUndoDialog::tile(u32 k) const
{
    const QByteArray name = "tile" + QByteArray::number(k);
    return Outlet<QWidget>(name.constData());
}

clBulkUndo::~clBulkUndo() = default;

// Steps without a pair of tiles get no preview but still use up a history index: pair, shuffle,
// pair gives undoIndices 0 and 2. The selection follows each pair stored and so ends on the
// newest.
bool clBulkUndo::LoadMoves(const clMoveList* moves, const clLayout* board)
{
    count = 0;
    if (!moves || !board)
        return false;
    for (u32 n = 0; n < moves->cursor && count < kMaxLayoutTiles; ++n) {
        // Runs of shuffles are passed over in one go.
        n += moves->MarkersFrom(n, moves->cursor);
        if (n >= moves->cursor)
            break;
        const clMoveStep* step = moves->StepAt(n);
        u32 a = 0, b = 0;
        if (!step || !step->GetTiles(&a, &b))
            continue;
        const clTilePiece* tile = board->GetTile(a);
        faces[count] = tile ? tile->face : kBlankFace;
        undoIndices[count] = n;
        selected = count++;
    }
    return count > 0;
}

bool clBulkUndo::Run()
{
    // Set before Load and DoModal, because OnInit takes its outlets from fController.
    fController = std::make_shared<KWBBulkUndoDialog>();
    if (!Load(fController, "BulkUndoDialog"))
        return false;
    return DoModal();
}

// With no pairs loaded this gives 0, which is also the index of a real first step, so the result
// of LoadMoves has to be checked first.
u32 clBulkUndo::GetUndoIndex() const
{
    return selected < count ? undoIndices[selected] : 0;
}

void clBulkUndo::OnInit()
{
    clDialog::OnInit();
    image.Initialize(fController->image());
    slider.Initialize(fController->slider());
    for (u32 k = 0; k < kSlots; ++k)
        tileButtons[k].Initialize(fController->tile(k));
    if (canvas.CreateImage(kCanvasWidth, kCanvasHeight)) {
        canvas.Fill(kBackground);
        image.SetImage(canvas);
    }
    LoadTileSet();
    first = count > kSlots ? count - kSlots : 0;
    // When all pairs fit, the range is 0 to 1 rather than empty, and the slider is disabled. With
    // 10 pairs it is 0 to 4, and position 4 shows pairs 4 to 9.
    const u32 last = count > kSlots ? count - kSlots : 1;
    slider.SetRange(0u, last);
    if (count <= kSlots)
        slider.Disable();
    else
        slider.Enable();
    // Every pair is in view when they all fit; a longer strip opens on the last six. The newest
    // pair stays selected either way, so the default button undoes one pair.
    slider.SetValue(count <= kSlots ? 0u : std::min(selected < 2 ? 0u : selected - 2, last));
    Draw(true);
}

// The current tile set at the preview size: a chunk of exactly that size, else the smallest
// larger one (or the largest there is) resampled.
void clBulkUndo::LoadTileSet()
{
    const clTileSetInfo* entry = gSettings.GetCurrentTileSet();
    if (!entry || !entry->path)
        return;
    i32 exact = -1, larger = -1, largest = -1;
    u32 largerArea = 0, largestArea = 0;
    for (u32 i = 0; i < entry->tileSizeCount; ++i) {
        u32 w = 0, h = 0;
        if (!entry->TileSize(i, w, h))
            continue;
        const u32 area = w * h;
        if (i32(w) == kPreviewWidth && i32(h) == kPreviewHeight)
            exact = i32(i);
        if (i32(w) >= kPreviewWidth && i32(h) >= kPreviewHeight && (larger < 0 || area < largerArea))
            larger = i32(i), largerArea = area;
        if (largest < 0 || area > largestArea)
            largest = i32(i), largestArea = area;
    }
    if (exact >= 0) {
        tileSet.Load(entry->path.get(), u32(exact));
        return;
    }
    // Shrinking is preferred to enlarging: from 64x88, 80x106 and 96x128 the 80x106 chunk is
    // taken, the smallest that covers 72x96 both ways.
    const i32 chosen = larger >= 0 ? larger : largest;
    if (chosen >= 0 && tileSet.Load(entry->path.get(), u32(chosen)))
        tileSet.Rescale(kPreviewWidth, kPreviewHeight);
}

// Slider moves that leave the first pair unchanged are skipped unless forced. A change of
// selection needs forcing, since the slider stays where it was.
void clBulkUndo::Draw(bool forced)
{
    const u32 value = slider.GetUIntValue();
    if (!forced && value == first)
        return;
    first = value;
    canvas.Fill(kBackground);
    for (u32 k = 0; k < kSlots && first + k < count; ++k) {
        const clImage* picture = tileSet.TileImage(faces[first + k]);
        if (!picture)
            continue;
        const i32 x = 2 + kPreviewWidth * i32(k);
        if (first + k == selected)
            canvas.DrawInverse(picture, x, 2);
        else
            canvas.DrawBlend(picture, x, 2);
    }
    canvas.RefreshCGImage();
    image.SetImage(canvas);
}

void clBulkUndo::SliderValueChanged(QObject* sender)
{
    clDialog::SliderValueChanged(sender);
    Draw(false);
}

void clBulkUndo::ButtonPressed(QObject* sender)
{
    clDialog::ButtonPressed(sender);
    LastClick& last = Clicked();
    if (!last.set) {
        last.set = true;
        // count is never a valid selection, so it stands for no earlier preview and the first
        // click cannot accept.
        last.index = count;
    }
    for (u32 k = 0; k < kSlots; ++k) {
        if (sender != tileButtons[k].GetView())
            continue;
        if (first + k < count)
            selected = first + k;
        else
            last.index = count;
    }
    Draw(true);
    // Measured before the timer restarts below, or every click would look quick.
    const bool quick = last.time.isValid() && last.time.elapsed() < QApplication::doubleClickInterval();
    const bool again = selected == last.index && quick;
    last.index = selected;
    last.time.start();
    if (again && fController)
        fController->AcceptButton(sender);
}
