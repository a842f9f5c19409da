// The board on the play field: its tile view and sprites, the display told of a loaded layout,
// the deal animation, the hit test and the two status panes.
#include "games/matching/clLayout.h"

#include "framework/clAnimationsOff.h"
#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "framework/clTileView.h"
#include "library/core/clFile.h"
#include "library/core/clFormat.h"
#include "shell/clSettings.h"

#include <new>
#include <vector>

namespace {

// Pixels taken off every side of a face before a point counts as on it.
constexpr i32 kHitInset = 2;

} // namespace

clLayout::clLayout() = default;

// Sprites come down in the body because members are destroyed only after it has run. A layout set
// up by InitializeOffField alone has no view and skips the call.
clLayout::~clLayout()
{
    if (fView)
        RemoveAllSprites();
}

// Needs both the view and the tiles. If either allocation fails both are released, so the methods
// that test fView and fTiles return early instead of meeting a half-made board.
bool clLayout::Initialize()
{
    fView.reset(new (std::nothrow) clTileView);
    if (!fView || !InitializeOffField()) {
        fView.reset();
        fTiles.reset();
        return false;
    }
    return true;
}

// Sets up tiles without a view, enough to load a layout that is not drawn. Each tile's number is
// its array index: the move history stores these numbers and later hands them to GetTile.
bool clLayout::InitializeOffField()
{
    fTiles.reset(new (std::nothrow) clTilePiece[kMaxLayoutTiles]);
    if (!fTiles)
        return false;
    for (u32 i = 0; i < kMaxLayoutTiles; ++i)
        fTiles[i].number = i;
    return true;
}

bool clLayout::LoadFileAlone(const char* path)
{
    clFile file;
    if (!path || !file.Open(path))
        return false;
    const u32 size = file.GetSize();
    file.Seek(0);
    // The size is checked before the buffer is allocated, so a huge file cannot ask for a huge
    // vector. The limit is the header, the largest number of tile records and 1,048,576 bytes
    // more.
    if (size == 0 || size > kLayoutHeaderSize + kMaxLayoutTiles * kLayoutRecordSize + (1u << 20))
        return false;
    std::vector<u8> bytes(size);
    return file.ReadData(bytes.data(), size) && LoadFromBytes(bytes.data(), size);
}

// The setting and the display change only after the file has loaded, so a failed load leaves both
// as they were.
bool clLayout::LoadFile(const char* path)
{
    if (!LoadFileAlone(path))
        return false;
    gSettings.virtualPlayField = false;
    if (gDisplay.Tiles().width > 0)
        gDisplay.SetBoardSize(width, height, depth, 0);
    return true;
}

clTilePiece* clLayout::HitTest(const clPoint* point)
{
    if (!point || !fView || !fTiles)
        return nullptr;
    // Searched from the last tile to the first, so where faces overlap the later tile wins. The
    // test comes before the decrement: index 0 is still visited, and a count of 0 ends at once
    // without wrapping.
    for (u32 i = count; i-- > 0;) {
        clRect rect;
        if (!fView->TileRect(fTiles[i], &rect))
            continue;
        // With a face from left 100 to right 140, columns 102 to 137 count as a hit.
        if (point->v >= rect.top + kHitInset && point->v < rect.bottom - kHitInset
            && point->h >= rect.left + kHitInset && point->h < rect.right - kHitInset)
            return &fTiles[i];
    }
    return nullptr;
}

void clLayout::UpdateStatus() const
{
    if (!setPaneText)
        return;
    u32 tiles = 0;
    u32 matches = 0;
    CountTiles(&tiles, &matches);
    char text[32];
    FormatString(text, sizeof text, " tiles: %u", tiles);
    setPaneText(1, text);
    FormatString(text, sizeof text, " matches: %u", matches);
    setPaneText(2, text);
}

// Tiles fly in one after another from the bottom centre of the board, each starting a little
// before the one before it has landed.
void clLayout::ShowAll()
{
    if (!fView || !fTiles)
        return;
    if (!gSettings.dealAnimation) {
        AddWithoutAnimation();
        return;
    }
    RemoveAllSprites();
    fView->ShowBackground();
    for (u32 i = 0; i < count; ++i) {
        clTilePiece& tile = fTiles[i];
        if (!tile.present)
            continue;
        const double column = tile.column;
        const double row = tile.row;
        const double level = tile.layer;
        // The tile takes the start place just while it is shown and its origin is set; its own
        // coordinates return before the move, which ends there. A board 15 wide starts tiles at
        // column 7.
        tile.column = (double(width) - 1) * 0.5;
        tile.row = double(height);
        tile.layer = 0;
        fView->ShowTile(&tile);
        fView->SetOrigin(&tile, true);
        tile.column = column;
        tile.row = row;
        tile.layer = level;
        fView->MoveFromOrigin(&tile, 4, 8);
        AdvanceAnimationClock(-0.02);
    }
}

void clLayout::AddAllSprites()
{
    if (fView && fTiles)
        AddWithoutAnimation();
}

void clLayout::AddWithoutAnimation()
{
    // A named object, so animations stay off until the method returns.
    const clAnimationsOff placedAtOnce;
    RemoveAllSprites();
    fView->ShowBackground();
    for (u32 i = 0; i < count; ++i) {
        fTiles[i].inverted = false;
        if (fTiles[i].present)
            fView->AddTile(fTiles[i]);
    }
}

// Redraws sprites in place and drops every inverted mark. A caller that still holds a selection
// must highlight it again, as Pause does through ShowHeld.
void clLayout::RefreshAll()
{
    for (u32 i = 0; fView && fTiles && i < count; ++i) {
        fTiles[i].inverted = false;
        if (fTiles[i].present)
            fView->RedrawTile(fTiles[i]);
    }
}

// The list must hold no null pointers: every entry is written to before the view is tested.
void clLayout::RefreshTiles(const std::vector<clTilePiece*>& tiles)
{
    for (clTilePiece* tile : tiles) {
        tile->inverted = false;
        if (fView && tile->present)
            fView->RedrawTile(*tile);
    }
}

void clLayout::RedrawMarks()
{
    for (u32 i = 0; fView && fTiles && i < count; ++i) {
        fTiles[i].inverted = false;
        if (fTiles[i].present)
            fView->BlankTile(fTiles[i]);
    }
}

// A tile with a sprite is redrawn, one without gets a new one, so the same call serves a
// deselected tile and a pair put back by undo.
void clLayout::ShowTile(clTilePiece* tile)
{
    if (!tile || !fView)
        return;
    tile->inverted = false;
    if (tile->shown)
        fView->RedrawTile(*tile);
    else
        fView->AddTile(*tile);
}

void clLayout::HighlightTile(clTilePiece* tile)
{
    if (tile && fView)
        fView->InvertTile(tile);
}

// Changes the view alone; callers clear the tile's present flag themselves.
void clLayout::HideTile(clTilePiece* tile)
{
    if (tile && fView)
        fView->HideTile(tile);
}
