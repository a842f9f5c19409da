// The rules of the Klondike family over its position: twelve columns dealt as a staircase with
// only their tops face up, a stock dealt onto a waste, and twelve grouped foundations. The seven
// games differ only by the row of the variant table they are made with.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clColumnLayout.h"
#include "games/solitaire/common/clFaces.h"
#include "games/solitaire/common/clFoundationGroups.h"
#include "games/solitaire/common/clRotation.h"
#include "games/solitaire/common/clSolitaireRules.h"
#include "games/solitaire/common/clStockWaste.h"
#include "games/solitaire/common/clSuccession.h"

#include <span>
#include <vector>

// What an empty column takes.
enum class clKlondikeHead : u8 {
    kWind,
    kFlower,
    kAnyButDragon,
};

// What sets one game of the family apart from the head game.
struct clKlondikeVariant {
    static constexpr u32 kUnlimited = 0xFFFFFFFF;

    clSolitaireInfo info;
    u32 dealSize; // tiles one deal moves
    bool dealShrinks; // each redeal deals one tile fewer
    u32 redealLimit;
    bool pilesByThemselves; // a foundation pile rises without waiting for its group
    bool flowers; // flowers in the deck, heading the columns and topping the foundations
    clKlondikeHead emptyColumn;
    bool ownHint; // never sends a whole column or a lowest run to an empty column
};

extern const clKlondikeVariant kKlondikeVariant;
extern const clKlondikeVariant kStrictKlondikeVariant;
extern const clKlondikeVariant kKlondikeDealThreeVariant;
extern const clKlondikeVariant kKlondikeGoldRushVariant;
extern const clKlondikeVariant kLongKlondikeVariant;
extern const clKlondikeVariant kLooseKlondikeVariant;
extern const clKlondikeVariant kFreeKlondikeVariant;

// The column at which the click move and the hint start looking, shared by every game of the
// family for the whole run.
extern clRotation gNextColumn;

class clKlondikeRules : public clSolitaireRules {
public:
    static constexpr u32 kColumns = 12;
    static constexpr u32 kEntries = 24;
    static constexpr u32 kLevels = 13;
    static constexpr u32 kMaxTiles = 144;
    static constexpr u32 kAllColumns = (1u << kColumns) - 1;
    static constexpr clColumnLayoutRule kLayout { 9, 4 };

    explicit clKlondikeRules(const clKlondikeVariant& variant);

    void ShuffleDeck() override;
    void DealTiles() override;
    bool IsLegal(const clMoveStep& step) const override;
    void ApplyMove(const clMoveStep& step) override;
    // An exact take-back of the last step applied; the game takes a column move back by dealing
    // again instead (UndoesByRebuild), which turns the uncovered tile face down the same way.
    void UndoMove(const clMoveStep& step) override;
    bool UndoesByRebuild(const clMoveStep& step) const override;
    bool FindAutoMove(clMoveStep* step) const override;
    bool FindHint(clMoveStep* step) const override;
    void ListMoves(std::vector<clMoveStep>& out) const override;
    i64 SearchValue() const override;
    u32 Score() const override { return foundations.Count(); }
    void DumpPiles(std::string& out) const override;

    const clKlondikeVariant& Variant() const { return variant; }

    u32 ColumnCount(u32 column) const { return column < kColumns ? counts[column] : 0; }
    // kNoTile for an empty entry or one off the board.
    u16 ColumnAt(u32 column, u32 entry) const;
    bool IsFaceDown(u16 tile) const { return tile < kMaxTiles && faceDown[tile]; }
    // The column's lowest face-up entry; its count when it has none.
    u32 LowestFaceUp(u32 column) const;
    // The tile at a column entry, a foundation place or the top of the stock or the waste.
    u16 TileAt(const clMove& place) const;

    bool CanPlaceOnTableau(u16 tile, u32 column, u32 entry) const;
    bool CanPlaceOnFoundation(u16 tile, u32 pile, u32 level) const;

    // A deal while the stock holds tiles; with an empty stock a redeal, when the game allows one
    // more and the waste holds tiles; false when neither.
    bool BuildStockMove(clMoveStep* step) const;
    // How many tiles the next deal moves.
    u32 DealSize() const;
    bool CanRedeal() const;
    bool CanAccept() const;
    u32 StockMarkerSymbol() const { return clStockWaste::StockMarkerSymbol(CanRedeal()); }
    // The status panes 1 to 4: score, stock, waste and the redeals.
    std::string PaneText(u32 pane) const;

    // The finders stop at the first step IsLegal accepts and leave it in the step.
    bool FindFoundationMove(clMoveStep* step, u32 tile, const clMove& source) const;
    // The click move: a foundation, the columns holding tiles from `nextColumn` on, then every
    // column.
    bool FindAutoDestination(clMoveStep* step, u32 tile, const clMove& source, clRotation& nextColumn) const;
    // Free Klondike's hint: a foundation, then the columns 0 to 11 that hold tiles.
    bool FindOccupiedDestination(clMoveStep* step, u32 tile, const clMove& source) const;

    // The display place of every tile of the column; `out` holds kEntries places.
    u32 LayoutOf(u32 column, u32 openEntry, std::span<clColumnPlace> out) const;
    // Board position of a column's display place (cell: column, row, level), a foundation place,
    // or a stock or waste entry (the top one raised).
    bool BoardPosition(const clMove& place, double* column, double* row, double* level) const;

    // The columns whose tiles changed since the last call: a deal, and so a rebuild, changes all.
    u32 TakeChangedColumns();

    // The position: each column from entry 0 up without gaps, face-down tiles below face-up ones.
    u16 columns[kColumns][kEntries];
    u32 counts[kColumns];
    bool faceDown[kMaxTiles];
    clFoundationGroups foundations { kLevels };
    clStockWaste piles;

private:
    bool IsLegalFromColumn(u16 tile, u32 column, u32 entry, const clMove& to) const;
    bool IsLegalFromWaste(u16 tile, u32 entry, const clMove& to) const;
    bool IsStockMove(const clMoveStep& step) const;
    void MoveRun(u32 from, u32 entry, u32 to);
    // Turns the column's top face up when no face-up tile is left; the tile turned, or kNoTile.
    u16 TurnUpTop(u32 column);
    void PutOnColumn(u32 column, u16 tile);
    void ApplyFromColumn(u32 column, u32 entry, const clMove& to);
    void UndoToColumn(u32 column, u32 entry, const clMove& to);
    bool FindHeadHint(clMoveStep* step) const;
    bool FindFreeHint(clMoveStep* step) const;
    bool FindLateHint(clMoveStep* step) const;
    bool TryColumn(clMoveStep* step, u32 tile, const clMove& source, u32 column) const;

    const clKlondikeVariant& variant;
    clSuccession succession;
    clFoundationRule foundationRule;
    // For each step applied from a column, the tile it turned face up or kNoTile: what the exact
    // take-back turns down again.
    std::vector<u16> uncovered;
    u32 changedColumns = kAllColumns;
};

// A column entry (the form of every recorded step), a foundation place, a stock or a waste entry.
clMove KlondikeColumnEntry(u32 column, u32 entry);
