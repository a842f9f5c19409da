// The drawing service through which a game shows its tiles: pictures composed from the tile set
// and the overlays, moves on the shared animation clock, drags, markers and the victory scatter.
#pragma once

#include "framework/clSprite.h"
#include "library/core/clGeometry.h"
#include "library/core/clTypes.h"

#include <array>

class clImage;
class clTilePiece;

class clTileView {
public:
    // No game drags more tiles at once; longer lists are cut here.
    static constexpr u32 kMaxHidden = 144;
    static constexpr u32 kMarkerCount = 144;

    clTileView();
    ~clTileView();
    clTileView(const clTileView&) = delete;
    clTileView& operator=(const clTileView&) = delete;

    void ShowBackground();
    void AddTile(clTilePiece& tile);
    void ShowTile(clTilePiece* tile);
    void HideTile(clTilePiece* tile);
    clImage* ComposeTile(clTilePiece& tile, i32* x, i32* y, i32* level);
    clImage* TileImage(clTilePiece& tile, i32* x, i32* y, i32* level);
    clImage* BlankImage(clTilePiece& tile, i32* x, i32* y, i32* level);
    clImage* BackImage(clTilePiece& tile, i32* x, i32* y, i32* level);
    void RedrawTile(clTilePiece& tile);
    void ShowFace(clTilePiece* tile);
    void ShowBack(clTilePiece& tile);
    void BlankTile(clTilePiece& tile);
    void HideFace(clTilePiece* tile);
    void TurnFaceUp(clTilePiece* tile);
    void InvertTile(clTilePiece* tile);
    static clImage* InvertedCopy(clSprite& sprite, clImage* image);
    static clImage* OverlayCopy(clSprite& sprite, clImage* image, clImage* overlay);
    void SnapTile(clTilePiece& tile);
    void PutTile(clTilePiece* tile);
    void HidePair(clTilePiece* a, clTilePiece* b);
    void ShowPair(clTilePiece* a, clTilePiece* b);
    void HideTiles(u32 count, clTilePiece* const* tiles);
    void ShowTiles(u32 count, clTilePiece* const* tiles);
    bool TileRect(const clTilePiece& tile, clRect* out) const;
    bool TileFrame(const clTilePiece& tile, clFrame* out) const;
    bool HitTest(const clTilePiece* tile, i32 x, i32 y) const;
    void TilePosition(const clTilePiece& tile, i32* x, i32* y, i32* level) const;
    bool IsDisplaced(const clTilePiece* tile) const;

    void AddMarker(u32 symbol, double column, double row);
    void SetMarkerSymbol(u32 marker, u32 symbol);
    void HideMarker(u32 marker);
    void ShowMarker(u32 marker);
    static clSprite* NextMarkerSprite();
    static u32 MarkerCount();

    void SetOrigin(clTilePiece* tile, bool hide);
    void LiftTile(clTilePiece* tile);
    void SetStackOrigin(u32 count, clTilePiece* const* tiles);
    void MoveFromOrigin(clTilePiece* tile, u32 frames, u32 delay);
    void MoveStackFromOrigin(u32 count, clTilePiece* const* tiles, u32 frames, u32 delay);
    void SlideTile(clTilePiece& tile, u32 frames, u32 delay);
    void MoveTile(clTilePiece* tile, u32 frames, u32 delay);
    void WaitForMoves();
    void StopPendingMoves();
    void ScatterTile(clTilePiece& tile);
    bool IsMovePending() const { return fMovePending; }
    // Seconds of a move of frames x delay (0 when it does not move).
    static double MoveSeconds(u32 frames, u32 delay);

    void SuspendAnimation();
    void ResumeAnimation();

    void BeginDrag(clTilePiece* tile);
    void BeginDragStack(u32 count, clTilePiece* const* tiles);
    void BeginDragBlank(i32 x, i32 y);
    void DragTo(i32 x, i32 y);
    void EndDrag();
    void SetDragList(u32 count, clTilePiece* const* tiles);
    void MoveHiddenToDrag();
    void ShowHidden();
    static bool IsDragRunning();
    const clSprite& DragSprite() const { return fDragSprite; }
    u32 HiddenCount() const { return fHiddenCount; }

    // The game's own tiles as this view has drawn them: a bit per face (1 << face) and whether
    // it showed a tile face down. The victory rain flies these and no others.
    u64 DrawnFaces() const { return fDrawnFaces; }
    bool DrewBacks() const { return fDrewBacks; }

private:
    class AnimationSetting;
    void EndRunningDrag();
    void SetDragPicture(clImage* picture);

    clSprite fDragSprite;
    u32 fGrabX = 0;
    u32 fGrabY = 0;
    bool fMovePending = false;
    i32 fOriginX = 0;
    i32 fOriginY = 0;
    i32 fOriginLevel = 0;
    i32 fDestinationX = 0;
    i32 fDestinationY = 0;
    i32 fDestinationLevel = 0;
    bool fAnimationSuspended = false;
    i32 fDragX = 0;
    i32 fDragY = 0;
    std::array<clSprite*, kMaxHidden> fHidden {};
    u32 fHiddenCount = 0;
    u64 fDrawnFaces = 0;
    bool fDrewBacks = false;
};
