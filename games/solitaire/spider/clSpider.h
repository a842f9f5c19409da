// The three Spider games on the solitaire base: the columns laid out in display places, the
// reserve deal cascading over the columns, completed runs flying to the foundations, and the
// mouse. The rules are clSpiderRules; this class asks them, then draws.
#pragma once

#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/spider/clSpiderRules.h"
#include "library/core/clGeometry.h"

#include <vector>

class clSpider : public clSolitaire {
public:
    static constexpr u32 kLevels = 15;
    static constexpr u32 kColumns = clSpiderRules::kColumns;
    static constexpr u32 kRows = clSpiderRules::kRows;

    clSpider();
    ~clSpider() override;

    void Accept() override;
    void Options() override;
    void AutoPlay() override;
    void MouseDown(const clPoint* point) override;
    void MouseUp(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;
    void MouseMoved(const clPoint*) override { }
    void MouseDragged(const clPoint* point) override;

    bool CanAccept() override;
    void AddStatusFields() override;
    void AnimateDeal() override;
    void BuildBoard() override;
    void ShowTiles() override;
    void HideTiles() override;
    void DrawMarkers() override;
    void DoMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;
    u32 UpdateScore() override;

    clSpiderRules& Board() { return static_cast<clSpiderRules&>(GameRules()); }
    const clSpiderRules& Board() const { return static_cast<const clSpiderRules&>(session->Rules()); }
    // The tile drawn in a display place, or kNoTile.
    u16 PlaceAt(u32 level, u32 column, u32 row) const;
    // Fills the column's display places from its tiles; `focus` (an entry, or kNoOpenEntry)
    // stands alone in its row. The column's tile records take their places.
    void LayoutColumn(u32 column, u32 focus = kNoOpenEntry);
    // Every tile record takes the present flag, the side and the board position of its place.
    void PlaceTiles() override;

    // The tile under the point, topmost first: a display place (column, row, level) or a
    // foundation's shown tile (foundation, 0).
    u16 HitTest(const clPoint& point, clMove* place) const;
    bool IsOnReserve(const clPoint& point) const;
    bool FindDropTarget(const clPoint& point, clMove* place) const;
    bool IsInColumnArea(const clPoint& point, u32 column, u32 row) const;
    bool IsInFoundationArea(const clPoint& point, u32 group, u32 place) const;
    // A press on a stacked display place spreads its column with the place's bottom tile
    // alone in its row; true when the press was used up so.
    bool FanOutColumn(const clMove& place);
    // A refused drop: the first empty foundation taking the run, or the neighbouring columns.
    bool TryNeighbourColumns(clMoveStep* step) const;
    void AnimateFoundation(u32 group, u32 place);

protected:
    explicit clSpider(const char* key);

private:
    bool IsIn(const clPoint& point, const clMove& place, i32 inset) const;
    bool BeginRedraw();
    template <class Visit> void ForEachPlaced(Visit&& visit) const;
    void LayoutAll();
    // The column entry of the tile, or the column's count when it is not there.
    u32 EntryOf(u32 column, u16 tile) const;
    // The tiles from the entry to the column's end.
    std::vector<u16> RunFrom(u32 column, u32 entry) const;
    void ShowColumn(u32 column);
    void ShowAndSlide(u16 tile, u32 frames);
    void PressReserve();
    void Lift();
    void PutBack() override;
    // The legal step shown, pushed and ended with AfterMove, with the sound of its kind.
    void Commit(const clMoveStep& step, bool deal);

    u16 places[kLevels][kColumns][kRows];
};

class clShortSpider : public clSpider {
public:
    clShortSpider();
};

class clLongSpider : public clSpider {
public:
    clLongSpider();
};
