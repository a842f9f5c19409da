// The layout editor's game operations: mouse editing with the placement ghost, drawing, and the
// commands that load, save and test-play layouts.
#include "games/matching/clEditor.h"

#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "framework/clTileView.h"
#include "games/matching/clLayoutIndex.h"

#include <cstdio>
#include <new>
#include <strings.h>

namespace {

constexpr char kEditorTitle[] = "VOZK Layout Editor";
constexpr char kSaveQuestion[] = "Do you want to save the current layout?";
constexpr char kSaveBeforePlay[]
    = "Please save the layout before playing it. The test play deals the layout as "
      "it is saved.";
constexpr u32 kBigLayout = 145;
// Symbol 0 at the centre and the four corners of the editing area.
constexpr double kMarkers[5][2] = { { 10, 5.5 }, { 0, 0 }, { 20, 0 }, { 20, 11 }, { 0, 11 } };

// Lets the model snap to the board through an interface, so it needs no knowledge of the display.
class clDisplayScreen : public clEditorScreen {
public:
    double ColumnAt(i32 x) const override { return gDisplay.ColumnAt(x); }
    double RowAt(i32 y) const override { return gDisplay.RowAt(y); }
};

// Services are optional: one that was not supplied is skipped silently. Any result is dropped, so
// services whose answer matters are tested and called directly.
template <typename F, typename... A> void Call(const F& f, A... args)
{
    if (f)
        f(args...);
}

// The tile count alone decides: 144 tiles make a custom layout, 145 a big one.
u32 KindFor(u32 count)
{
    return count < kBigLayout ? kLayoutKindCustom : kLayoutKindBig;
}

} // namespace

clEditor::clEditor(clEditorServices services, u32 gridMode, bool favorite)
    : fServices(std::move(services))
    , fFavorite(favorite)
{
    // A grid mode out of range, such as one from stored settings, falls back to the large grid.
    fModel.gridMode = gridMode <= kEditorGridTiny ? gridMode : kEditorGridLarge;
}

clEditor::~clEditor()
{
    RemoveAllSprites();
}

// The tile view comes first, so a failed allocation returns before any service or the display is
// touched. The board size must be set before New, which draws on it, and the menus are built
// before New updates them.
bool clEditor::Initialize()
{
    fTileView.reset(new (std::nothrow) clTileView);
    if (!fTileView)
        return false;
    Call(fServices.leaveGameList);
    gDisplay.SetBoardSize(kEditorBoardColumns, kEditorBoardRows, kEditorBoardLevels, 0);
    gDisplay.PaintBackground();
    BuildMenus();
    New();
    Call(fServices.showPlayWindow);
    gDisplay.AttachLayers();
    return true;
}

// The offer to save comes last but still finds the layout whole, since nothing before it changes
// the model.
void clEditor::Terminate()
{
    Call(fServices.setTilesPane, "");
    Status("");
    Call(fServices.leavePlayWindow);
    OfferSave();
}

// The question comes before Clear, which drops the tiles it asks about. Loading also goes through
// here, so opening another layout offers to save the current one too.
void clEditor::New()
{
    OfferSave();
    fModel.Clear();
    Redraw();
    UpdateTitle();
    UpdateMenus();
}

void clEditor::Select()
{
    Import();
}

void clEditor::Open()
{
    OpenLayout();
}

void clEditor::Save()
{
    // Without a title the options sheet is shown first; if it is cancelled the title stays empty
    // and nothing is saved.
    if (fModel.layoutName.empty())
        Options();
    // A layout saved without a title would enter the index nameless.
    if (!fModel.layoutName.empty())
        SaveLayoutAs();
    UpdateTitle();
    UpdateMenus();
}

void clEditor::Undo()
{
    Status("");
    if (!fModel.Undo())
        return;
    gAudio.PlayBlock();
    // A full redraw, because the step may have added or removed a tile anywhere and the sprites
    // have to match the model again.
    Redraw();
    UpdateMenus();
}

void clEditor::Redo()
{
    Status("");
    if (!fModel.Redo())
        return;
    gAudio.PlayTile();
    Redraw();
    UpdateMenus();
}

void clEditor::Snapshot()
{
    fModel.Snapshot();
    UpdateMenus();
}

void clEditor::UndoSnap()
{
    if (!fModel.UndoSnap())
        return;
    Redraw();
    UpdateMenus();
}

void clEditor::Rules()
{
    Call(fServices.openHelp, "editor");
}

// Offers to save first, since SavedRow accepts only an unmodified layout whose path is in the
// index. The test-play flag is raised before the launch and lowered again by OpenFile.
void clEditor::Accept()
{
    Status("");
    OfferSave();
    const std::string& name = fModel.layoutName.empty() ? fModel.layoutPath : fModel.layoutName;
    if (name.empty() || !fServices.requestLaunch) {
        gAudio.PlayError();
        return;
    }
    // The matching game deals what the index lists, so only a saved layout can be played.
    u32 row = 0;
    if (!SavedRow(&row)) {
        gAudio.PlayError();
        Tell(kSaveBeforePlay);
        return;
    }
    // Launched by its file, the game is this layout's row whatever other games are called; the
    // index's title, distinct from every other, brings the editor back to this file.
    Call(fServices.setTestPlay, true);
    fServices.requestLaunch(GetLayoutPath(row), GetLayoutTitle(row));
}

// Paths are compared exactly, and the row is written only on success.
bool clEditor::SavedRow(u32* row) const
{
    if (fModel.modified || fModel.layoutPath.empty())
        return false;
    for (u32 k = 0; k < GetLayoutCount(); ++k) {
        if (fModel.layoutPath == GetLayoutPath(k)) {
            *row = k;
            return true;
        }
    }
    return false;
}

void clEditor::Options()
{
    // An untitled layout starts from its path as a suggestion. Cancelling leaves title and
    // modified flag alone, as the sheet edits this copy.
    std::string name = fModel.layoutName.empty() ? fModel.layoutPath : fModel.layoutName;
    if (!fServices.editOptions || !fServices.editOptions(&name, fModel.moves.count > 0))
        return;
    fModel.layoutName = CutLayoutTitle(name);
    fModel.modified = true;
    UpdateTitle();
    UpdateMenus();
}

// The stored flag when there is a store: the options sheet and the preferences' Favorites page
// change it while the editor is up.
bool clEditor::IsFavorite() const
{
    return fServices.storedFavorite ? fServices.storedFavorite() : fFavorite;
}

void clEditor::Favorites()
{
    // Flips the value in force, not the local copy, which may be out of date when there is a
    // store.
    fFavorite = !IsFavorite();
    Call(fServices.storeFavorite, fFavorite);
    UpdateMenus();
}

// The point must not be null; the mouse handlers test it. The status line is rewritten each time,
// so it follows the ghost.
clEditorSnap clEditor::Snap(const clPoint* point)
{
    const clEditorSnap snap = fModel.SnapPosition(clDisplayScreen(), *point);
    Status(clEditorModel::SnapText(snap).c_str());
    return snap;
}

// Starts a placement: fPlacing links this press to the drags and the release, which do nothing
// without it. The ghost stands at the snapped position, showing where a tile would go.
void clEditor::MouseDown(const clPoint* point)
{
    Status("");
    if (!point || !fTileView)
        return;
    const clEditorSnap snap = Snap(point);
    fTileView->BeginDragBlank(gDisplay.TileX(snap.column, snap.level), gDisplay.TileY(snap.row, snap.level));
    fPlacing = true;
}

void clEditor::MouseDragged(const clPoint* point)
{
    Status("");
    if (!point || !fPlacing)
        return;
    const clEditorSnap snap = Snap(point);
    // No test of the tile view is needed here, because fPlacing is set only when there is one.
    fTileView->DragTo(gDisplay.TileX(snap.column, snap.level), gDisplay.TileY(snap.row, snap.level));
}

void clEditor::MouseUp(const clPoint* point)
{
    if (!point || !fPlacing)
        return;
    // The release point is snapped afresh and decides the position, not the last drag.
    if (PlaceTile(point))
        gAudio.PlayTile();
    else
        gAudio.PlayError();
    fPlacing = false;
}

// Drops a placement in progress without adding a tile. The answer is false either way.
bool clEditor::EndPendingInput()
{
    if (!fPlacing)
        return false;
    if (fTileView)
        fTileView->EndDrag();
    fPlacing = false;
    Status("");
    return false;
}

void clEditor::RightMouseDown(const clPoint* point)
{
    Status("");
    if (point && DeleteTile(point))
        gAudio.PlayBlock();
    else
        gAudio.PlayError();
}

bool clEditor::PlaceTile(const clPoint* point)
{
    // The ghost goes first, so it disappears even when the model refuses the position.
    fTileView->EndDrag();
    u32 slot = 0;
    if (!fModel.PlaceTile(Snap(point), &slot))
        return false;
    // The list is collected again and then sorted, since the new tile is in neither yet.
    // RedrawOrder then repaints in that order, so the new sprite does not cover tiles that belong
    // in front.
    fModel.CollectTiles();
    fModel.OrderTiles();
    fTileView->AddTile(fModel.Tile(slot));
    RedrawOrder();
    UpdateMenus();
    return true;
}

bool clEditor::DeleteTile(const clPoint* point)
{
    if (!fTileView)
        return false;
    fModel.CollectTiles();
    const std::vector<clEditorTile*>& order = fModel.Order();
    // Walks the drawing order backwards, so where tiles overlap the one drawn last is hit first.
    for (size_t k = order.size(); k-- > 0;) {
        clRect r;
        if (!fTileView->TileRect(*order[k]->tile, &r))
            continue;
        // Two pixels on each side do not count as a hit: a tile from 100 to 140 is hit from 102 to
        // 137.
        if (point->v < r.top + 2 || point->v >= r.bottom - 2 || point->h < r.left + 2
            || point->h >= r.right - 2)
            continue;
        // Taken while the list still holds this entry; once the tiles are collected again,
        // position k may belong to another tile.
        clTilePiece* tile = order[k]->tile;
        // A refusal ends the search, so a click never reaches through to a tile underneath.
        if (!fModel.DeleteTile(order[k]->slot))
            return false;
        fTileView->HideTile(tile);
        fModel.CollectTiles();
        fModel.OrderTiles();
        RedrawOrder();
        UpdateMenus();
        return true;
    }
    return false;
}

// Repaints existing sprites only; Redraw is the one that rebuilds them from the model.
void clEditor::RedrawOrder()
{
    for (clEditorTile* work : fModel.Order())
        fTileView->RedrawTile(*work->tile);
    ShowTileCount();
}

void clEditor::Redraw()
{
    if (!fTileView)
        return;
    // All sprites go first, or the tiles added below would be there twice. Markers are added
    // before the tiles, which follow in the model's order.
    RemoveAllSprites();
    fTileView->ShowBackground();
    for (const auto& marker : kMarkers)
        fTileView->AddMarker(0, marker[0], marker[1]);
    fModel.CollectTiles();
    fModel.OrderTiles();
    for (clEditorTile* work : fModel.Order())
        fTileView->AddTile(*work->tile);
    ShowTileCount();
}

void clEditor::Refresh()
{
    Redraw();
    UpdateMenus();
    gDisplay.UpdateSize();
}

// The question is put only when there are tiles and unsaved changes. No result is returned, so
// callers carry on after a No, a cancelled panel or a failed save.
void clEditor::OfferSave()
{
    if (fModel.moves.count == 0 || !fModel.modified || !Ask(kSaveQuestion))
        return;
    if (fModel.layoutName.empty())
        Options();
    if (!fModel.layoutName.empty())
        SaveLayoutAs();
}

bool clEditor::SaveLayoutAs()
{
    // Refused before the panel: no file name makes an unplayable layout playable.
    std::string message;
    if (fModel.CheckPlayable(&message) != clEditorSaveCheck::Ready) {
        gAudio.PlayError();
        Tell(message);
        return false;
    }
    // An imported file is offered by its layout's name: saving beside it as "x.lay.layout" helps no one.
    const bool saved = fModel.layoutPath == clEditorModel::SavePath(fModel.layoutPath);
    const std::string& fallback = saved ? fModel.layoutPath : fModel.layoutName;
    const std::string chosen = fServices.chooseSavePath ? fServices.chooseSavePath(fallback.c_str()) : "";
    if (chosen.empty())
        return false;
    // Completed before the check, so the overwrite question concerns the file that will really be
    // written.
    const std::string path = clEditorModel::SavePath(chosen);
    switch (fModel.CheckSave(path, &message)) {
    case clEditorSaveCheck::Ready:
        break;
    case clEditorSaveCheck::Overwrite:
        if (!Ask(message.c_str()))
            return false;
        break;
    default:
        Tell(message);
        return false;
    }
    if (!fModel.SaveLayout(path)) {
        Tell("The layout could not be saved.");
        return false;
    }
    // Announced only after a successful write; the refusals above leave the list of layouts as it
    // was.
    Call(fServices.layoutsChanged);
    return true;
}

void clEditor::Import()
{
    // The file is chosen before New, so cancelling keeps the current layout. Unlike OpenLayout, an
    // import is not entered in the index.
    const std::string path = fServices.chooseFile ? fServices.chooseFile() : "";
    if (path.empty())
        return;
    New();
    std::string reason;
    if (fModel.ImportFile(path, &reason))
        Redraw();
    else
        Tell("The layout could not be imported. " + reason);
    fModel.modified = false;
    UpdateTitle();
    UpdateMenus();
}

void clEditor::OpenLayout()
{
    const std::string path = fServices.chooseFile ? fServices.chooseFile() : "";
    if (path.empty())
        return;
    New();
    std::string reason;
    if (fModel.LoadLayoutFile(path, &reason)) {
        Redraw();
        AddLayout(fModel.layoutName.c_str(), path.c_str(), KindFor(u32(fModel.moves.count)));
        Call(fServices.layoutsChanged);
    } else {
        Tell("The layout could not be opened. " + reason);
    }
    // Loading is not an edit: with the flag down, OfferSave does not ask about a layout nobody has
    // changed.
    fModel.modified = false;
    UpdateTitle();
    UpdateMenus();
}

void clEditor::OpenFile(const char* title)
{
    Call(fServices.setTestPlay, false);
    if (!title)
        return;
    // The first row that loads: the one the matching game played, which looks titles up the same way.
    for (u32 row = 0; row < GetLayoutCount(); ++row) {
        if (strcasecmp(GetLayoutTitle(row), title) != 0)
            continue;
        // Run for each matching row, so whatever a failed load left behind is cleared before the
        // next attempt.
        New();
        std::string reason;
        if (!fModel.LoadLayoutFile(GetLayoutPath(row), &reason))
            continue;
        // Keeps the kind the row already has, where OpenLayout derives it from the tile count.
        AddLayout(fModel.layoutName.c_str(), GetLayoutPath(row), GetLayoutKind(row));
        Call(fServices.layoutsChanged);
        Redraw();
        break;
    }
    fModel.modified = false;
    UpdateTitle();
    UpdateMenus();
}

void clEditor::SetView(u32 mode)
{
    if (mode > kEditorGridTiny)
        return;
    fModel.gridMode = mode;
    Call(fServices.storeGridSize, mode);
    UpdateMenus();
}

void clEditor::UpdateTitle()
{
    const std::string& name = fModel.layoutName.empty() ? fModel.layoutPath : fModel.layoutName;
    // The fixed text takes 21 characters plus the terminator, so a name of kMaxLayoutPath
    // characters fits with 10 to spare; a longer one is cut by snprintf.
    char title[kMaxLayoutPath + 32];
    if (name.empty())
        std::snprintf(title, sizeof title, "%s", kEditorTitle);
    else
        std::snprintf(title, sizeof title, "%s [%s]", kEditorTitle, name.c_str());
    Call(fServices.setWindowTitle, static_cast<const char*>(title));
}

void clEditor::BuildMenus()
{
    Call(fServices.buildMenus);
    UpdateMenus();
}

// The menus hold no link to the model, so each change to undo, snapshot, favorite or grid has to
// be followed by this call.
void clEditor::UpdateMenus()
{
    const clEditorMenuState state
        = { fModel.CanUndo(), fModel.CanRedo(), fModel.HasSnapshot(), IsFavorite(), fModel.gridMode };
    Call(fServices.updateMenus, state);
}

void clEditor::Status(const char* text)
{
    Call(fServices.setStatusText, text);
}

void clEditor::ShowTileCount()
{
    char text[32];
    std::snprintf(text, sizeof text, " tiles: %u", fModel.TileCount());
    Call(fServices.setTilesPane, static_cast<const char*>(text));
}

bool clEditor::Ask(const char* question)
{
    // Without a service to ask, the answer is No: nothing is saved on leaving and no file is
    // overwritten.
    return fServices.ask && fServices.ask(question);
}

void clEditor::Tell(const std::string& message)
{
    Call(fServices.showMessage, message.c_str());
}
