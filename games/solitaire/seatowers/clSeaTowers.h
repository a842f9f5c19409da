// The five Sea Towers games on the solitaire base: the tiles shown at their places, the group
// markers, the moves animated and the mouse. The rules are clSeaTowersRules; this class asks
// them, then draws.
#pragma once

#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/seatowers/clSeaTowersRules.h"
#include "library/core/clGeometry.h"

#include <vector>

class clSeaTowers : public clSolitaire {
public:
    clSeaTowers();
    ~clSeaTowers() override;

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
    u32 UpdateScore() override;

    clSeaTowersRules& Board() { return static_cast<clSeaTowersRules&>(GameRules()); }
    const clSeaTowersRules& Board() const { return static_cast<const clSeaTowersRules&>(session->Rules()); }
    // Every tile record takes the present flag and the board position of its place.
    void PlaceTiles() override;

    // The first tile whose rectangle, shrunk by 2 pixels, holds the point: the piles from their
    // top, then the foundations' top tiles, then the free cells.
    u16 HitTest(const clPoint& point, clMove* place) const;
    // The place a drop at the point aims at (legal or not): any pile place, a foundation's next
    // level, a free cell.
    bool FindDropTarget(const clPoint& point, clMove* place) const;
    // Empty places are tested with the whole rectangle a tile would have there.
    bool IsOnPilePlace(const clPoint& point, u32 pile, u32 place) const;
    bool IsOnFoundationPlace(const clPoint& point, u32 group, u32 index, u32 level) const;
    bool IsOnCell(const clPoint& point, u32 cell) const;
    // The tile at the place and, in a pile, every tile after it: what a drag carries.
    std::vector<u16> RunAt(const clMove& place) const;

    const std::vector<u16>& Carried() const { return carried; }
    bool IsLifted() const { return lifted; }

protected:
    explicit clSeaTowers(const char* key);

private:
    void ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit) override;
    bool IsIn(const clPoint& point, const clMove& place, i32 inset) const;
    template <class Visit> void ForEachPlace(Visit&& visit) const;
    void Lift();
    void PutBack() override;
    void Slide(const std::vector<u16>& tiles, u32 frames);

    std::vector<u16> carried;
};

class clSeaBreeze : public clSeaTowers {
public:
    clSeaBreeze();

protected:
    explicit clSeaBreeze(const char* key);
};

class clSeaWinds : public clSeaBreeze {
public:
    clSeaWinds();
};

class clSeaLevel : public clSeaTowers {
public:
    clSeaLevel();
};

class clSeaCell : public clSeaTowers {
public:
    clSeaCell();
};
