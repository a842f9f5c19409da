// The four Pyramid games on the solitaire base: the stock, the pyramid and the hand shown at
// their places, closed tiles showing their backs, the placements animated, and the mouse. The
// rules are clPyramidRules; this class asks them, then draws.
#pragma once

#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/pyramid/clPyramidMouse.h"

#include <vector>

class clPyramid : public clSolitaire {
public:
    clPyramid();

    void MouseDown(const clPoint* point) override;
    void MouseUp(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;
    void MouseMoved(const clPoint*) override { }
    // The family has no automatic moves: the item stays off and disabled.
    void AutoPlay() override { }
    void MouseDragged(const clPoint* point) override;

    void BuildMenus() override;
    void RemoveMenus() override;
    void AddStatusFields() override;
    void AnimateDeal() override;
    void BuildBoard() override;
    void DrawMarkers() override;
    void DoMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;
    u32 UpdateScore() override;

    clPyramidRules& Board() { return static_cast<clPyramidRules&>(GameRules()); }
    // Every tile record takes the present and face-down flags and the board position of its
    // place; closed pyramid tiles and the stock lie face down.
    void PlaceTiles() override;
    clPyramidMouse Mouse();

protected:
    explicit clPyramid(const char* key);

private:
    // The tiles on the field: those ForEachPlacedTile visits but the buried stock.
    void ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit) override;
    // Stock from the bottom, the pyramid level by level (columns, then rows), then the hand.
    template <class Visit> void ForEachPlacedTile(Visit&& visit);
    // Redraws the tiles and slides them to their places, then shows every tile's side.
    void SlideTiles(const std::vector<u16>& travelling);
    // Only the stock's top two tiles are on the field. Each tile further down lies exactly under
    // the one above it and would add nothing but a trace of its picture's soft rim, while every
    // frame of a move, which slides the top off the pile, would draw all of them again and walk
    // them in each restacking of the field.
    bool IsBuried(const clMove& place);
    // The stock's top two shown where they are not yet, the buried tiles taken off the field.
    void ShowStockTop();
    void HideBuriedStock();
};

class clPyramidComplete : public clPyramid {
public:
    clPyramidComplete();
};

class clContinuousPyramid : public clPyramid {
public:
    clContinuousPyramid();
};

class clEasyPyramid : public clPyramid {
public:
    clEasyPyramid();
};
