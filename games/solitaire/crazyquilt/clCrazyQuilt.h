// Crazy Quilt, Indian Carpet, Japanese Rug and Car Park on the solitaire base: the quilt drawn with
// its turned tiles, the stock and the waste, the moves animated, and the mouse. The rules are
// clCrazyQuiltRules; this class asks them, then draws.
#pragma once

#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/common/clMouseCycle.h"
#include "games/solitaire/crazyquilt/clCrazyQuiltRules.h"
#include "library/core/clGeometry.h"

#include <array>

class clCrazyQuilt : public clSolitaire {
public:
    clCrazyQuilt();

    void Accept() override;
    void AutoPlay() override { }
    void MouseDown(const clPoint* point) override;
    void MouseUp(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;
    void MouseMoved(const clPoint*) override { }
    void MouseDragged(const clPoint* point) override;

    void BuildMenus() override;
    void RemoveMenus() override;
    bool CanAccept() override { return Board().CanAccept(); }
    void AddStatusFields() override;
    void AnimateDeal() override;
    void BuildBoard() override;
    void DrawMarkers() override;
    void DoMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;
    u32 UpdateScore() override;

    clCrazyQuiltRules& Board() { return static_cast<clCrazyQuiltRules&>(GameRules()); }
    const clCrazyQuiltRules& Board() const { return static_cast<const clCrazyQuiltRules&>(session->Rules()); }
    // Every tile record takes the present, face-down and turned flags and the board position of
    // its place.
    void PlaceTiles() override;

    // The deal from the stock and the turn of the waste, as a click on the stock makes them.
    void DealOne();
    void Redeal();

    // The face rectangle a tile has (or would have) at a place; false for a place off the board.
    bool PlaceRect(const clMove& place, clRect* rect) const;
    // The tile whose rectangle, shrunk by 2 pixels, holds the point: the foundations from the
    // last, the quilt from its last row, then the waste's top. kNoTile when none.
    u16 HitTest(const clPoint& point, clMove* place) const;
    // The foundation or the waste a drop at the point aims at (legal or not).
    bool FindDropTarget(const clPoint& point, clMove* place) const;

protected:
    explicit clCrazyQuilt(const char* key);

private:
    void ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit) override;
    template <class Visit> void ForEachPlacedTile(Visit&& visit);
    bool IsOnPlace(const clPoint& point, const clMove& place) const;
    // Shows the change since `before`: faces turned or redrawn, tiles sliding to their places.
    void ShowChange(const std::array<u8, clCrazyQuiltRules::kTiles>& before, u32 frames);
    std::array<u8, clCrazyQuiltRules::kTiles> FaceStates() const;
    // Only the two top waste tiles are drawn, however deep the waste.
    void ShowWasteTop();
    void PlayStockStep(const clMoveStep& step);
    void Lift();
    void PutBack() override;
    clMouseHooks Hooks();

};

class clIndianCarpet : public clCrazyQuilt {
public:
    clIndianCarpet();
};

class clJapaneseRug : public clCrazyQuilt {
public:
    clJapaneseRug();
};

class clCarPark : public clCrazyQuilt {
public:
    clCarPark();
};
