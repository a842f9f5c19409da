/*
 * Shows tile pieces by turning their state into a picture and a place for their sprites, and runs
 * the moves, markers and drags on top of that. Drawing goes from TilePosition and TileImage
 * through ComposeTile to the sprite. A move from an origin takes two calls: the origin is recorded
 * while the piece still has its old place, and the move starts once the piece has its new one. A
 * drag hides the tiles' sprites and moves a separate picture, then EndDrag puts the sprites where
 * the picture was. The marker pool and the running drag are shared by the views, so starting a
 * drag in one view ends a drag in another.
 */
#include "framework/clTileView.h"

#include "framework/clDisplay.h"
#include "framework/clTilePiece.h"
#include "library/core/clImage.h"
#include "library/core/clRandom.h"
#include "platform/Animation.h"
#include "platform/RunLoop.h"

#include <algorithm>
#include <memory>

namespace {

// Shared by every view: the marker pool and the one drag that may run.
struct SharedViewState {
    // Created by the first marker and then kept; markerCount tells how many of its sprites are in
    // use.
    std::unique_ptr<std::array<clSprite, clTileView::kMarkerCount>> markers;
    u32 markerCount = 0;
    clTileView* dragView = nullptr;
};

// Never destroyed: views held by static objects may go after it at exit.
SharedViewState& Shared()
{
    static SharedViewState* state = new SharedViewState;
    return *state;
}

constexpr double kScatterSeconds = 0.2;
constexpr int kWaitLimitMs = 1000;
// The moves end in a frame, after which the wait looks at once; the step is only a backstop.
constexpr int kWaitStepMs = 16;

// A rotated tile swaps both the face sides and the added dx and dy. For a 40 x 56 face with dx 4
// and dy 5, the upright picture is 44 x 61 and the rotated one 61 x 44.
i32 PictureWidth(const clTileMetrics& t, bool rotated)
{
    return rotated ? t.height + t.dy : t.width + t.dx;
}

i32 PictureHeight(const clTileMetrics& t, bool rotated)
{
    return rotated ? t.width + t.dx : t.height + t.dy;
}

} // namespace

// Switches sprite animations off for one operation when the player turned them off, unless
// they are off already.
class clTileView::AnimationSetting {
public:
    // With always set, the player's setting is ignored and animations go off for the operation in
    // any case. The object must live until the sprite call is made, so callers declare it first.
    AnimationSetting(const clTileView& view, bool always = false)
        : fActive(
            (always || !gDisplay.Settings().animation) && !view.fAnimationSuspended && !IsAnimationDisabled())
    {
        if (fActive)
            DisableAnimation();
    }
    ~AnimationSetting()
    {
        // Only the object that switched animations off switches them on again, so the end of an
        // inner operation cannot cancel an outer one or a SuspendAnimation.
        if (fActive)
            EnableAnimation();
    }
    AnimationSetting(const AnimationSetting&) = delete;
    AnimationSetting& operator=(const AnimationSetting&) = delete;

private:
    bool fActive;
};

clTileView::clTileView()
{
    fDragSprite.Reset();
}

clTileView::~clTileView()
{
    // Keeps EndRunningDrag and IsDragRunning from reaching a view that no longer exists.
    if (Shared().dragView == this)
        Shared().dragView = nullptr;
}

void clTileView::ShowBackground()
{
    if (platform::Layer* root = gDisplay.RootLayer()) {
        clImage* canvas = gDisplay.Canvas();
        const QImage* picture = canvas ? canvas->GetCGImage() : nullptr;
        root->SetContentsGravity(platform::ContentsGravity::ResizeAspectFill);
        // Without a canvas picture the layer gets an empty image, which clears what it showed
        // before.
        root->SetContents(picture ? *picture : QImage());
    }
    // The sprites stay allocated; the next AddMarker starts again with the first of them.
    Shared().markerCount = 0;
}

void clTileView::TilePosition(const clTilePiece& tile, i32* x, i32* y, i32* level) const
{
    *x = gDisplay.TileX(tile.column, tile.layer);
    *y = gDisplay.TileY(tile.row, tile.layer);
    *level = i32(tile.layer + 0.01);
}

// The position is written even when null is returned, so AddTile can still place a sprite without
// a picture. Besides choosing the picture, this records what was drawn: fDrewBacks for backs and
// one bit of fDrawnFaces for a face.
clImage* clTileView::TileImage(clTilePiece& tile, i32* x, i32* y, i32* level)
{
    TilePosition(tile, x, y, level);
    if (gDisplay.Tiles().width <= 0 || !tile.shown)
        return nullptr;
    if (tile.faceDown) {
        fDrewBacks = true;
        return gDisplay.TilePicture(tile.rotated ? clTilePicture::RotatedBack : clTilePicture::Back, 0);
    }
    // This test also bounds the shift below, so face numbers from kBlankFace up leave no bit
    // behind.
    if (tile.face >= kBlankFace)
        return gDisplay.TilePicture(tile.rotated ? clTilePicture::RotatedBlank : clTilePicture::Blank, 0);
    // Face 5 sets bit 5, the value 32. The one is widened to u64 first because a 32-bit shift has
    // no bit for face 32 or above.
    fDrawnFaces |= u64(1) << tile.face;
    return gDisplay.TilePicture(tile.rotated ? clTilePicture::RotatedFace : clTilePicture::Face, tile.face);
}

// Ignores the shown, faceDown and face fields, so the caller decides when a blank is right.
// BackImage is equally unconditional, but does record that a back was drawn.
clImage* clTileView::BlankImage(clTilePiece& tile, i32* x, i32* y, i32* level)
{
    TilePosition(tile, x, y, level);
    return gDisplay.TilePicture(tile.rotated ? clTilePicture::RotatedBlank : clTilePicture::Blank, 0);
}

clImage* clTileView::BackImage(clTilePiece& tile, i32* x, i32* y, i32* level)
{
    TilePosition(tile, x, y, level);
    fDrewBacks = true;
    return gDisplay.TilePicture(tile.rotated ? clTilePicture::RotatedBack : clTilePicture::Back, 0);
}

// Works on an image obtained from the sprite, so the display's shared tile picture is not altered.
clImage* clTileView::InvertedCopy(clSprite& sprite, clImage* image)
{
    if (!image)
        return nullptr;
    clImage* out = sprite.NewImage(image->width, image->height);
    // Without a separate target of exactly the same size the tile is shown uninverted, which is
    // better than nothing and avoids drawing an image onto itself.
    if (!out || out == image || out->width != image->width || out->height != image->height)
        return image;
    // The copy sets every pixel's alpha; the inverse is then blended over it by that alpha.
    out->DrawCopy(image, 0, 0);
    out->DrawInverse(image, 0, 0);
    return out;
}

// The source may itself be the result of an earlier call for the same sprite, as when ComposeTile
// puts a shade over a highlight. The test for out == image covers the case where NewImage returns
// that same image. A missing overlay leaves a plain copy.
clImage* clTileView::OverlayCopy(clSprite& sprite, clImage* image, clImage* overlay)
{
    if (!image)
        return nullptr;
    clImage* out = sprite.NewImage(image->width, image->height);
    if (!out || out == image || out->width != image->width || out->height != image->height)
        return image;
    out->DrawCopy(image, 0, 0);
    if (overlay && overlay->pixels)
        out->DrawBlend(overlay, 0, 0);
    return out;
}

// Face, then highlight, then shade; an inverted tile shows the inverse of its face alone.
clImage* clTileView::ComposeTile(clTilePiece& tile, i32* x, i32* y, i32* level)
{
    clImage* image = TileImage(tile, x, y, level);
    if (!image)
        return nullptr;
    if (tile.inverted)
        return InvertedCopy(tile.sprite, image);
    // Highlight and shade are kept in the tile but not drawn on its back; they appear once it is
    // face up.
    if (tile.faceDown)
        return image;
    if (tile.highlight)
        image = OverlayCopy(tile.sprite, image, gDisplay.HighlightImage(tile.highlight));
    if (tile.shade)
        image = OverlayCopy(tile.sprite, image, gDisplay.ShadeImage(tile.shade));
    return image;
}

void clTileView::AddTile(clTilePiece& tile)
{
    if (tile.shown)
        tile.sprite.Remove();
    // Has to be set before ComposeTile, because TileImage gives no picture for a tile that is not
    // shown.
    tile.shown = true;
    i32 x = 0, y = 0, level = 0;
    clImage* image = ComposeTile(tile, &x, &y, &level);
    if (image)
        tile.sprite.SetImage(image);
    tile.sprite.Place(x, y, level, false);
}

void clTileView::ShowTile(clTilePiece* tile)
{
    if (tile)
        AddTile(*tile);
}

void clTileView::HideTile(clTilePiece* tile)
{
    if (!tile || !tile->shown)
        return;
    tile->shown = false;
    tile->sprite.Remove();
}

void clTileView::RedrawTile(clTilePiece& tile)
{
    AnimationSetting setting(*this);
    // Cleared before composing, since ComposeTile would otherwise produce the inverse again. This
    // is how the effect of InvertTile ends.
    tile.inverted = false;
    i32 x = 0, y = 0, level = 0;
    clImage* image = tile.faceDown ? BackImage(tile, &x, &y, &level) : ComposeTile(tile, &x, &y, &level);
    tile.sprite.Fade(image);
}

void clTileView::ShowFace(clTilePiece* tile)
{
    if (tile)
        RedrawTile(*tile);
}

// Fades only when the tile actually changes sides; one already face down just has its picture
// replaced.
void clTileView::ShowBack(clTilePiece& tile)
{
    AnimationSetting setting(*this);
    const bool wasDown = tile.faceDown;
    tile.faceDown = true;
    i32 x = 0, y = 0, level = 0;
    clImage* image = BackImage(tile, &x, &y, &level);
    if (wasDown)
        tile.sprite.SetImage(image);
    else
        tile.sprite.Fade(image);
}

// Changes the sprite but no field of the tile, so RedrawTile can bring the face back. A face-down
// tile keeps its back and gives nothing away.
void clTileView::BlankTile(clTilePiece& tile)
{
    AnimationSetting setting(*this);
    i32 x = 0, y = 0, level = 0;
    clImage* image = tile.faceDown ? BackImage(tile, &x, &y, &level) : BlankImage(tile, &x, &y, &level);
    tile.sprite.Fade(image);
}

void clTileView::HideFace(clTilePiece* tile)
{
    if (tile)
        BlankTile(*tile);
}

void clTileView::TurnFaceUp(clTilePiece* tile)
{
    if (!tile)
        return;
    AnimationSetting setting(*this);
    // The old side is remembered for the choice between flip and plain show. The field must be
    // cleared before ComposeTile runs, or the picture would be the back.
    const bool wasDown = tile->faceDown;
    tile->faceDown = false;
    i32 x = 0, y = 0, level = 0;
    clImage* image = ComposeTile(*tile, &x, &y, &level);
    if (wasDown)
        tile->sprite.Flip(image, true);
    else
        tile->sprite.Show(image);
}

void clTileView::InvertTile(clTilePiece* tile)
{
    if (!tile)
        return;
    AnimationSetting setting(*this);
    // The flag makes later ComposeTile calls keep the inverse until RedrawTile clears it. The
    // picture comes straight from TileImage, so highlight and shade are left out.
    tile->inverted = true;
    i32 x = 0, y = 0, level = 0;
    tile->sprite.Fade(InvertedCopy(tile->sprite, TileImage(*tile, &x, &y, &level)));
}

void clTileView::SnapTile(clTilePiece& tile)
{
    // Animations are off here whatever the player chose, because the tile has to jump to its
    // place.
    AnimationSetting setting(*this, true);
    i32 x = 0, y = 0, level = 0;
    TilePosition(tile, &x, &y, &level);
    tile.sprite.Place(x, y, level, false);
}

void clTileView::PutTile(clTilePiece* tile)
{
    if (tile)
        SnapTile(*tile);
}

// Acts on the sprites alone: shown keeps its value, so ShowPair can undo this without composing
// the pictures again.
void clTileView::HidePair(clTilePiece* a, clTilePiece* b)
{
    for (clTilePiece* tile : { a, b }) {
        if (tile)
            tile->sprite.SetInvisible();
    }
}

void clTileView::ShowPair(clTilePiece* a, clTilePiece* b)
{
    for (clTilePiece* tile : { a, b }) {
        if (tile)
            tile->sprite.SetVisible();
    }
}

// The list ends at count or at the first null pointer, whichever comes first. ShowTiles reads it
// the same way.
void clTileView::HideTiles(u32 count, clTilePiece* const* tiles)
{
    for (u32 i = 0; tiles && i < count && tiles[i]; ++i)
        tiles[i]->sprite.SetInvisible();
}

void clTileView::ShowTiles(u32 count, clTilePiece* const* tiles)
{
    for (u32 i = 0; tiles && i < count && tiles[i]; ++i)
        tiles[i]->sprite.SetVisible();
}

// Covers the face without dx and dy, and leaves out unwritten when the tile is not present. A
// negative corner is moved to 0 with the size kept: x of -3 and a width of 40 give 0 to 40.
bool clTileView::TileRect(const clTilePiece& tile, clRect* out) const
{
    if (!tile.present)
        return false;
    const clTileMetrics t = gDisplay.Tiles();
    i32 x = 0, y = 0, level = 0;
    TilePosition(tile, &x, &y, &level);
    x = std::max(x, 0);
    y = std::max(y, 0);
    const i32 w = tile.rotated ? t.height : t.width;
    const i32 h = tile.rotated ? t.width : t.height;
    *out = clRect(x, y, x + w, y + h);
    return true;
}

bool clTileView::TileFrame(const clTilePiece& tile, clFrame* out) const
{
    clRect rect;
    if (!TileRect(tile, &rect))
        return false;
    *out = clFrame(rect);
    return true;
}

// Tests the whole picture, including dx and dy, at its unclamped place. The far sides are
// excluded: with left 100, width 40 and dx 4, x from 100 to 143 hits and 144 misses.
bool clTileView::HitTest(const clTilePiece* tile, i32 x, i32 y) const
{
    if (!tile || !tile->present)
        return false;
    const clTileMetrics t = gDisplay.Tiles();
    i32 left = 0, top = 0, level = 0;
    TilePosition(*tile, &left, &top, &level);
    return x >= left && x < left + PictureWidth(t, tile->rotated) && y >= top
        && y < top + PictureHeight(t, tile->rotated);
}

// Compares the sprite's place with the one the tile's fields call for, as after a drag has left it
// elsewhere.
bool clTileView::IsDisplaced(const clTilePiece* tile) const
{
    if (!tile || !tile->present)
        return false;
    i32 x = 0, y = 0, level = 0;
    TilePosition(*tile, &x, &y, &level);
    return tile->sprite.DiffersFrom(x, y, level);
}

// Hands out the pool's sprites in order and returns null when they are used up. The number of a
// marker is therefore its place in that order, starting at 0.
clSprite* clTileView::NextMarkerSprite()
{
    SharedViewState& shared = Shared();
    if (!shared.markers)
        shared.markers = std::make_unique<std::array<clSprite, kMarkerCount>>();
    if (shared.markerCount >= kMarkerCount)
        return nullptr;
    return &(*shared.markers)[shared.markerCount++];
}

u32 clTileView::MarkerCount()
{
    return Shared().markerCount;
}

void clTileView::AddMarker(u32 symbol, double column, double row)
{
    clImage* image = gDisplay.SymbolPicture(symbol);
    // Checked before a sprite is taken, so a missing picture uses up no marker. The count test
    // also ensures that NextMarkerSprite does not return null here.
    if (!image || Shared().markerCount >= kMarkerCount)
        return;
    clSprite* sprite = NextMarkerSprite();
    const clTileMetrics t = gDisplay.Tiles();
    sprite->SetImage(image);
    // Level -1 is one less than the level of tiles on layer 0.
    sprite->Place(gDisplay.TileX(column, 0) + t.dx, gDisplay.TileY(row, 0) + t.dy, -1, true);
}

void clTileView::SetMarkerSymbol(u32 marker, u32 symbol)
{
    clImage* image = gDisplay.SymbolPicture(symbol);
    if (marker >= kMarkerCount || !image || !Shared().markers)
        return;
    AnimationSetting setting(*this);
    (*Shared().markers)[marker].Fade(image);
}

void clTileView::HideMarker(u32 marker)
{
    if (marker < kMarkerCount && Shared().markers)
        (*Shared().markers)[marker].SetInvisible();
}

void clTileView::ShowMarker(u32 marker)
{
    if (marker < kMarkerCount && Shared().markers)
        (*Shared().markers)[marker].SetVisible();
}

// Each frame lasts delay times two milliseconds: 10 frames with a delay of 5 give 0.1 seconds. The
// result 0 means no move at all, and the move methods test for it.
double clTileView::MoveSeconds(u32 frames, u32 delay)
{
    if (frames == 0 || delay < 2)
        return 0;
    return double(frames * delay) * 0.002;
}

// Call this before the piece's column, row or layer changes, since the origin is computed from
// those fields; MoveFromOrigin later reads the new ones.
void clTileView::SetOrigin(clTilePiece* tile, bool hide)
{
    if (!tile)
        return;
    TilePosition(*tile, &fOriginX, &fOriginY, &fOriginLevel);
    if (hide)
        tile->sprite.SetInvisible();
    tile->sprite.Raise();
}

void clTileView::LiftTile(clTilePiece* tile)
{
    if (!tile)
        return;
    TilePosition(*tile, &fOriginX, &fOriginY, &fOriginLevel);
    tile->sprite.Raise();
}

void clTileView::SetStackOrigin(u32 count, clTilePiece* const* tiles)
{
    if (!tiles || count == 0 || !tiles[0])
        return;
    // The first tile alone defines the origin; the others keep their distance from it when the
    // stack moves. Null entries after the first are skipped.
    TilePosition(*tiles[0], &fOriginX, &fOriginY, &fOriginLevel);
    for (u32 i = 0; i < count; ++i) {
        if (tiles[i])
            tiles[i]->sprite.Raise();
    }
}

void clTileView::MoveFromOrigin(clTilePiece* tile, u32 frames, u32 delay)
{
    const double seconds = MoveSeconds(frames, delay);
    // A zero duration starts nothing and does not place the tile either.
    if (!tile || seconds <= 0)
        return;
    AnimationSetting setting(*this);
    fMovePending = true;
    TilePosition(*tile, &fDestinationX, &fDestinationY, &fDestinationLevel);
    tile->sprite.MoveFrom(
        fOriginX, fOriginY, fOriginLevel, fDestinationX, fDestinationY, fDestinationLevel, seconds);
}

void clTileView::MoveStackFromOrigin(u32 count, clTilePiece* const* tiles, u32 frames, u32 delay)
{
    const double seconds = MoveSeconds(frames, delay);
    if (!tiles || count == 0 || !tiles[0] || seconds <= 0)
        return;
    AnimationSetting setting(*this);
    fMovePending = true;
    TilePosition(*tiles[0], &fDestinationX, &fDestinationY, &fDestinationLevel);
    // The same shift applies to the whole stack, so it keeps its shape. With an origin of (100,
    // 50) and the first tile now at (300, 50), the shift is -200, and a second tile at (300, 80)
    // starts from (100, 80).
    const i32 shiftX = fOriginX - fDestinationX;
    const i32 shiftY = fOriginY - fDestinationY;
    const i32 shiftLevel = fOriginLevel - fDestinationLevel;
    BeginAnimationGroup();
    for (u32 i = 0; i < count; ++i) {
        if (!tiles[i])
            continue;
        i32 x = 0, y = 0, level = 0;
        TilePosition(*tiles[i], &x, &y, &level);
        tiles[i]->sprite.MoveFrom(x + shiftX, y + shiftY, level + shiftLevel, x, y, level, seconds);
    }
    EndAnimationGroup();
}

// Starts from wherever the sprite is now, so no origin has to be recorded first. This suits a tile
// left displaced by a drag.
void clTileView::SlideTile(clTilePiece& tile, u32 frames, u32 delay)
{
    const double seconds = MoveSeconds(frames, delay);
    if (seconds <= 0)
        return;
    AnimationSetting setting(*this);
    fMovePending = true;
    tile.sprite.Raise();
    i32 x = 0, y = 0, level = 0;
    TilePosition(tile, &x, &y, &level);
    tile.sprite.MoveTo(x, y, level, seconds);
}

void clTileView::MoveTile(clTilePiece* tile, u32 frames, u32 delay)
{
    if (tile)
        SlideTile(*tile, frames, delay);
}

// Runs the loop without user input, so that no click or close can end the game while one of
// its operations waits here; deferred requests are held until the wait ends.
void clTileView::WaitForMoves()
{
    platform::WaitUntil(
        [] { return !IsAnyMoveRunning(); }, kWaitStepMs, kWaitLimitMs, platform::WaitInput::ExcludeUser);
    // After the time limit, moves still running are stopped only if this view has started one;
    // otherwise they are left to finish.
    if (IsAnyMoveRunning() && fMovePending) {
        StopAllAnimations();
        fMovePending = false;
    }
}

void clTileView::StopPendingMoves()
{
    // The flag says that this view has started a move since the last stop, not that one is still
    // running: a wait that ends in time leaves it set.
    if (!fMovePending)
        return;
    StopAllAnimations();
    fMovePending = false;
}

void clTileView::ScatterTile(clTilePiece& tile)
{
    const clTileMetrics t = gDisplay.Tiles();
    i32 viewW = 0, viewH = 0;
    gDisplay.WindowContentSize(&viewW, &viewH);
    // The span is the room left beside the picture. In a view 800 wide, a picture 44 wide leaves
    // 756, so x falls between 0 and 755 and the tile stays fully inside.
    const i32 spanX = viewW - PictureWidth(t, tile.rotated);
    const i32 spanY = viewH - PictureHeight(t, tile.rotated);
    // A view no larger than a tile (below the window's minimum size) drops it at the corner.
    const i32 x = spanX > 0 ? i32(NextLcg() % u32(spanX)) : 0;
    const i32 y = spanY > 0 ? i32(NextLcg() % u32(spanY)) : 0;
    if (!tile.shown) {
        // A tile not shown is added at its own place first, so it has a picture and a starting
        // point for the move.
        AddTile(tile);
        tile.present = true;
        tile.sprite.Raise();
    }
    i32 px = 0, py = 0, level = 0;
    clImage* image = tile.faceDown ? BackImage(tile, &px, &py, &level) : ComposeTile(tile, &px, &py, &level);
    tile.sprite.Show(image);
    tile.sprite.MoveTo(x, y, 0, kScatterSeconds);
}

void clTileView::SuspendAnimation()
{
    DisableAnimation();
    // While this is set, AnimationSetting leaves animations alone, so single operations do not
    // switch them on before ResumeAnimation.
    fAnimationSuspended = true;
}

void clTileView::ResumeAnimation()
{
    EnableAnimation();
    fAnimationSuspended = false;
}

bool clTileView::IsDragRunning()
{
    return Shared().dragView != nullptr;
}

void clTileView::EndRunningDrag()
{
    if (clTileView* running = Shared().dragView)
        running->EndDrag();
}

// The last drag's end took the picture off the field with a hide: each drag starts visible again,
// without that animation.
void clTileView::SetDragPicture(clImage* picture)
{
    if (!picture)
        return;
    fDragSprite.ResetAndSetImage(picture);
    if (platform::Layer* layer = fDragSprite.Layer())
        layer->RemoveAllAnimations();
    fDragSprite.SetVisible();
}

void clTileView::BeginDrag(clTilePiece* tile)
{
    // Comes before SetDragList overwrites the hidden list; otherwise the sprites of the previous
    // drag would stay invisible. A null tile still ends that drag.
    EndRunningDrag();
    if (!tile)
        return;
    const clTileMetrics t = gDisplay.Tiles();
    i32 x = 0, y = 0, level = 0;
    clImage* face = TileImage(*tile, &x, &y, &level);
    // The pointer holds the middle of the face, without dx and dy. A width of 40 gives 20, and a
    // negative size counts as 0 before the conversion to unsigned.
    fGrabX = u32(std::max(t.width, 0) / 2);
    fGrabY = u32(std::max(t.height, 0) / 2);
    if (face) {
        if (clImage* picture = fDragSprite.NewImage(face->width, face->height)) {
            picture->DrawCopy(face, 0, 0);
            SetDragPicture(picture);
        }
    }
    clTilePiece* list[] = { tile };
    SetDragList(1, list);
    Shared().dragView = this;
}

void clTileView::BeginDragStack(u32 count, clTilePiece* const* tiles)
{
    if (!tiles || count == 0 || !tiles[0])
        return;
    // Without block dragging, the first tile of the stack is dragged alone.
    if (!gDisplay.Settings().blockDrag) {
        BeginDrag(tiles[0]);
        return;
    }
    EndRunningDrag();
    // Keeps the picture in step with SetDragList, which hides at most kMaxHidden sprites.
    count = std::min(count, kMaxHidden);
    const clTileMetrics t = gDisplay.Tiles();
    fGrabX = u32(std::max(t.width, 0) / 2);
    fGrabY = u32(std::max(t.height, 0) / 2);
    // The pictures hold the display's pixel ratio times the pixels of the sizes in points.
    const i32 r = i32(gDisplay.PixelRatio());
    // Tiles are stacked one face height apart and dy is added once, for the last. With r 2, three
    // 40 x 56 tiles and dx 4, dy 5, the picture is 88 x 346 pixels and the third tile starts at
    // 224.
    if (clImage* picture = fDragSprite.NewImage((t.width + t.dx) * r, (i32(count) * t.height + t.dy) * r)) {
        // Fill makes the pixels opaque: the slanted corners of the tiles would show black.
        picture->Fill(0);
        picture->SetAlpha(0);
        for (u32 i = 0; i < count && tiles[i]; ++i) {
            i32 x = 0, y = 0, level = 0;
            // A later tile is drawn over the bottom dy of the one before it.
            if (clImage* face = TileImage(*tiles[i], &x, &y, &level))
                picture->DrawComposite(face, 0, i32(i) * t.height * r);
        }
        SetDragPicture(picture);
    }
    SetDragList(count, tiles);
    Shared().dragView = this;
}

void clTileView::BeginDragBlank(i32 x, i32 y)
{
    EndRunningDrag();
    const clTileMetrics t = gDisplay.Tiles();
    clImage* blank = gDisplay.TilePicture(clTilePicture::Blank, 0);
    if (blank) {
        SetDragPicture(blank);
        // Half the picture's size in points, not in its pixels.
        fGrabX = u32(std::max(fDragSprite.width, 0) / 2);
        fGrabY = u32(std::max(fDragSprite.height, 0) / 2);
    } else {
        fGrabX = u32(std::max(t.width, 0) / 2);
        fGrabY = u32(std::max(t.height, 0) / 2);
    }
    // No tile of the board is hidden by this drag, so EndDrag has none to move or show.
    fHiddenCount = 0;
    // Must precede DragTo, which ignores a view that does not own the running drag.
    Shared().dragView = this;
    DragTo(x, y);
}

void clTileView::DragTo(i32 x, i32 y)
{
    if (Shared().dragView != this)
        return;
    // The grab offset is converted so that the subtraction is signed: x of 10 with a grab of 20
    // gives -10.
    fDragX = x - i32(fGrabX);
    fDragY = y - i32(fGrabY);
    fDragSprite.MoveOnTop(fDragX, fDragY);
}

void clTileView::EndDrag()
{
    // The order avoids a flash at the old place: the hidden sprites go to the drop position while
    // still invisible, then the drag picture is removed, and only then do they appear. Afterwards
    // they stand where they were dropped until something moves them.
    MoveHiddenToDrag();
    fDragSprite.Remove();
    if (Shared().dragView == this)
        Shared().dragView = nullptr;
    ShowHidden();
}

void clTileView::SetDragList(u32 count, clTilePiece* const* tiles)
{
    fHiddenCount = 0;
    for (u32 i = 0; tiles && i < count && fHiddenCount < kMaxHidden; ++i) {
        if (!tiles[i])
            continue;
        tiles[i]->sprite.SetInvisible();
        // Pointers into the tiles themselves are kept, so those tiles must stay in memory until
        // the drag has ended.
        fHidden[fHiddenCount++] = &tiles[i]->sprite;
    }
}

void clTileView::MoveHiddenToDrag()
{
    const i32 h = gDisplay.Tiles().height;
    // Uses the same spacing as the picture in BeginDragStack, but in points: with a height of 56
    // the third sprite lands 112 below the first.
    for (u32 i = 0; i < fHiddenCount; ++i)
        fHidden[i]->MoveOnTop(fDragX, fDragY + i32(i) * h);
}

void clTileView::ShowHidden()
{
    for (u32 i = 0; i < fHiddenCount; ++i)
        fHidden[i]->SetVisible();
    // Emptying the list makes a repeated EndDrag leave the tiles alone.
    fHiddenCount = 0;
}
