// FreeCell and Long FreeCell on the solitaire base: the tiles shown at their places, the moves
// animated, and the mouse. The rules are clFreeCellRules; this class asks them, then draws.
#pragma once

#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/common/clRotation.h"
#include "games/solitaire/freecell/clFreeCellMouse.h"

#include <vector>

class clFreeCell : public clSolitaire {
public:
    clFreeCell();

    void Options() override;
    void AutoPlay() override;
    void MouseDown(const clPoint* point) override;
    void MouseUp(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;
    void MouseMoved(const clPoint*) override { }
    void MouseDragged(const clPoint* point) override;
    void BuildMenus() override;
    void RemoveMenus() override;

    void AnimateDeal() override;
    void BuildBoard() override;
    void DrawMarkers() override;
    void DoMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;

    clFreeCellRules& Board() { return static_cast<clFreeCellRules&>(GameRules()); }
    // Every tile record takes the present flag and the board position of its place.
    void PlaceTiles() override;

    // The column the click move starts at, shared by both games for the whole run.
    static clRotation nextColumn;

protected:
    explicit clFreeCell(const char* key);

private:
    void ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit) override;
    clFreeCellMouse Mouse();
    void PutBack() override;
    // Shows a move of the tiles that travel with it, from where they are shown to their places.
    void AnimateTiles(const std::vector<u16>& travelling, u32 frames);
    template <class Visit> void ForEachPlacedTile(Visit&& visit);

    std::vector<u16> carried;
};

class clLongFreeCell : public clFreeCell {
public:
    clLongFreeCell();
};
