// The rules of the Sea Towers family over its position: sixteen piles hanging from the top, up to
// six free cells and twelve grouped foundations built dragon, 1 to 9, wind. The five games differ
// only by the row of the variant table they are made with.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clCarriedMoves.h"
#include "games/solitaire/common/clFaces.h"
#include "games/solitaire/common/clFoundationGroups.h"
#include "games/solitaire/common/clFreeCellFinders.h"
#include "games/solitaire/common/clRotation.h"
#include "games/solitaire/common/clSolitaireRules.h"
#include "games/solitaire/common/clSuccession.h"

// What sets one game of the family apart from the head game.
struct clSeaTowersVariant {
    clSolitaireInfo info;
    u32 maxPileLength;
    u32 cellCount;
    bool dealsToPiles; // the last four tiles go onto piles 0, 5, 10 and 15, not into the cells
    bool limitFromCellsOnly; // empty piles do not lengthen a run
    bool emptyTakesWind; // an empty pile takes only a wind (else anything but a dragon)
    bool groupRises; // the four foundations of a group rise one level at a time
    bool otherSuit; // piles are built down in another suit
};

extern const clSeaTowersVariant kSeaTowersVariant;
extern const clSeaTowersVariant kSeaBreezeVariant;
extern const clSeaTowersVariant kSeaWindsVariant;
extern const clSeaTowersVariant kSeaLevelVariant;
extern const clSeaTowersVariant kSeaCellVariant;

// The pile at which the click move starts looking, shared by the five games for the whole run.
extern clRotation gNextPile;

class clSeaTowersRules : public clSolitaireRules {
public:
    static constexpr u32 kPiles = 16;
    static constexpr u32 kMaxPlaces = 10;
    static constexpr u32 kMaxCells = 6;
    static constexpr u32 kLevels = 11;

    explicit clSeaTowersRules(const clSeaTowersVariant& variant);

    void ShuffleDeck() override;
    void DealTiles() override;
    bool IsLegal(const clMoveStep& step) const override;
    void ApplyMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;
    bool FindAutoMove(clMoveStep* step) const override;
    bool FindHint(clMoveStep* step) const override;
    void ListMoves(std::vector<clMoveStep>& out) const override;
    u64 PositionKey() const override;
    i64 SearchValue() const override;
    u32 Score() const override { return foundations.Count(); }
    void DumpPiles(std::string& out) const override;

    const clSeaTowersVariant& Variant() const { return variant; }
    u32 MaxPileLength() const { return variant.maxPileLength; }
    u32 CellCount() const { return variant.cellCount; }

    // kNoTile for an empty place or one off the board.
    u16 PileAt(u32 pile, u32 place) const;
    u32 PileLength(u32 pile) const;
    u16 CellAt(u32 cell) const { return cell < variant.cellCount ? cells[cell] : kNoTile; }
    u16 TileAt(const clMove& place) const;
    u32 EmptyCells() const;
    u32 EmptyPiles() const;
    // The marker symbol of the group's foundations: 16 without a dragon, else 17 to 19.
    u32 MarkerSymbol(u32 group) const;
    // The status pane 1: the score.
    std::string PaneText(u32 pane) const;

    // May the tile at the place be taken with every tile after it? `toEmptyPile`: the run goes
    // into an empty pile, which then does not lengthen it.
    bool CanPickUpRun(u32 pile, u32 place, bool toEmptyPile) const;
    bool CanPlaceOnTableau(u16 tile, const clMove& to, u32 count) const;
    bool CanPlaceOnFoundation(u16 tile, const clMove& to, u32 count) const;
    // A free-cell tile, or a pile tile whose run may be picked up.
    bool CanPick(const clMove& from) const;
    // The order the hint reads a pile in, the same in all five games: down in one suit.
    bool CanStack(u16 tile, u16 onto) const;

    // Like the shared finders, it leaves the first place IsLegal accepts in the step.
    bool TryPile(clMoveStep* step, u32 tile, const clMove& source, u32 pile) const;
    // The click move: a foundation, the piles holding tiles from `nextPile` on, an empty pile for
    // a free-cell tile, a free cell, an empty pile.
    bool FindAutoDestination(clMoveStep* step, u32 tile, const clMove& source, clRotation& nextPile) const;
    // A refused drop: the foundations, the pile aimed at and its neighbours, or the free cells.
    bool RetryDrop(clMoveStep* step) const;

    static clMove PilePlace(u32 pile, u32 place);
    static clMove FoundationPlace(u32 pile, u32 level);
    static clMove CellPlace(u32 cell);
    // Where a tile at the place stands on the board, in tile units.
    static bool BoardPosition(const clMove& place, double* column, double* row, double* layer);

    u16 piles[kPiles][kMaxPlaces];
    clFoundationGroups foundations { kLevels };
    u16 cells[kMaxCells];

private:
    struct Carried {
        u16 tiles[kMaxPlaces];
        u32 count = 0;
    };

    Carried Lift(const clMove& from) const;
    bool CanReceive(const clMove& to, u32 count) const;
    void Remove(const clMove& from, const Carried& carried);
    void Place(const clMove& to, const Carried& carried);
    friend struct clCarriedMoves<clSeaTowersRules>;
    // The first place of the pile's ordered tail; false when the pile is empty or its tail is a
    // whole pile headed by a wind, which has nowhere better to go.
    bool OrderedHead(u32 pile, u32* head) const;
    bool FindEmptyPileMove(clMoveStep* step, u32 tile, const clMove& source) const;

    const clSeaTowersVariant& variant;
    clSuccession succession;
    clSuccession hintOrder;
    clFoundationRule foundationRule;
    clFreeCellFinders finders { *this, foundations, variant.cellCount };
};
