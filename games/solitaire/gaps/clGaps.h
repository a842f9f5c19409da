// The Gaps games on the solitaire base: the grid drawn with its markers, moves and redeals
// animated, and the mouse. The rules are clGapsRules; this class asks them, then draws.
#pragma once

#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/gaps/clGapsRules.h"

class clGaps : public clSolitaire {
public:
    clGaps();
    ~clGaps() override;

    void Accept() override;
    void MouseDown(const clPoint* point) override;
    void MouseUp(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;
    void MouseMoved(const clPoint*) override { }
    void MouseDragged(const clPoint* point) override;

    void BuildMenus() override;
    void RemoveMenus() override;
    bool CanAccept() override { return Board().CanRedeal(); }
    void AddStatusFields() override;
    void AnimateDeal() override;
    void BuildBoard() override;
    void DrawMarkers() override;
    void DoMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;
    u32 UpdateScore() override;

    // Board positions of a cell and of the redeal place; nothing for a null tile or a cell off
    // the grid.
    virtual void CellPosition(clTilePiece* tile, u32 column, u32 row) const;
    virtual void RedealPosition(clTilePiece* tile) const;

    // Records and plays a redeal when one is left; the error sound otherwise.
    void TryRedeal();
    // The position of the history at its cursor, dealt again and shown; the undo of a redeal.
    void ReplayToCursor();

    // The tile under a point (its rectangle shrunk by 2 pixels) and its cell; null for none.
    clTilePiece* HitTest(const clPoint& point, clMove* cell);
    bool IsOnRedealPlace(const clPoint& point) const;
    bool IsInCell(const clPoint& point, u32 column, u32 row) const;

    clGapsRules& Board() { return static_cast<clGapsRules&>(GameRules()); }
    const clGapsRules& Board() const { return static_cast<const clGapsRules&>(session->Rules()); }
    // Every tile record takes its face, and the present flag and position of its cell.
    void PlaceTiles() override;

protected:
    explicit clGaps(const char* key);

    // Marker 0: the redeal place, live while a redeal is left.
    void AddRedealMarker();

private:
    void ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit) override;
    bool IsInRect(const clPoint& point, const clTilePiece& scratch, i32 inset) const;
    // The first cell, column by column, whose whole tile rectangle holds the point.
    bool FindDropCell(const clPoint& point, clMove* cell) const;
    void PutBack() override;
    // Every grid tile slides to its place, column by column.
    void SlideAll(u32 frames);
    template <class Visit> void ForEachCell(Visit&& visit) const;
};

class clMontana : public clGaps {
public:
    clMontana();
};

class clSimpleGaps : public clGaps {
public:
    clSimpleGaps();
};

class clValetParking : public clGaps {
public:
    clValetParking();

protected:
    explicit clValetParking(const char* key);
};

class clFreeParking : public clValetParking {
public:
    clFreeParking();
};

class clSlideGaps : public clGaps {
public:
    clSlideGaps();
};

// Two blocks of five rows of nine, each cell with its marker.
class clCompulsiveGaps : public clGaps {
public:
    clCompulsiveGaps();

    void CellPosition(clTilePiece* tile, u32 column, u32 row) const override;
    void RedealPosition(clTilePiece* tile) const override;
    void DrawMarkers() override;
};
