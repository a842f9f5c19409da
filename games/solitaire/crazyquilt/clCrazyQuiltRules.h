// The rules of the Crazy Quilt family over its position: the 108 suit tiles, an 8 x 8 quilt of
// upright and turned tiles taken by their narrow ends, twelve foundations built up or down in
// suit, and a stock dealt one tile at a time onto a waste that quilt tiles may also build on.
// The four games differ only by the row of the variant table they are made with.
#pragma once

#include "framework/clMoveList.h"
#include "framework/clSymbols.h"
#include "games/solitaire/common/clFaces.h"
#include "games/solitaire/common/clSolitaireRules.h"
#include "games/solitaire/common/clStockWaste.h"

#include <string>
#include <vector>

// What sets one game of the family apart from the head game.
struct clCrazyQuiltVariant {
    clSolitaireInfo info;
    // The two 1s and two 9s of each suit start on the foundations, out of the shuffle.
    bool basesDealt;
    u32 redealLimit;
    // Quilt tiles may build on the waste's top, one rank up or down in its suit.
    bool wasteTakesQuilt;
    // The empty foundations show which end they start from.
    bool foundationMarks;
};

extern const clCrazyQuiltVariant kCrazyQuiltVariant;
extern const clCrazyQuiltVariant kIndianCarpetVariant;
extern const clCrazyQuiltVariant kJapaneseRugVariant;
extern const clCrazyQuiltVariant kCarParkVariant;

class clCrazyQuiltRules : public clSolitaireRules {
public:
    static constexpr u32 kQuiltSize = 8;
    static constexpr u32 kPiles = 12;
    static constexpr u32 kLevels = 9;
    static constexpr u32 kTiles = 108;
    static constexpr u32 kBases = 12;

    explicit clCrazyQuiltRules(const clCrazyQuiltVariant& variant);

    void ShuffleDeck() override;
    void DealTiles() override;
    bool IsLegal(const clMoveStep& step) const override;
    void ApplyMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;
    bool FindHint(clMoveStep* step) const override;
    void ListMoves(std::vector<clMoveStep>& out) const override;
    u32 Score() const override;
    void DumpPiles(std::string& out) const override;

    const clCrazyQuiltVariant& Variant() const { return variant; }

    // Turned a quarter exactly where the column and row add up to an odd number.
    static bool IsTurnedPlace(u32 column, u32 row) { return (column + row) % 2 == 1; }
    static bool BuildsDown(u32 pile) { return (pile & 2) != 0; }
    static u32 SuitOfPile(u32 pile) { return pile / 4 + 1; }
    // The mark of an empty foundation: the 1 or the 9 of its suit.
    static u32 FoundationMarkSymbol(u32 pile)
    {
        return kSymbolFirstSuitEnd + 2 * (SuitOfPile(pile) - 1) + (BuildsDown(pile) ? 1 : 0);
    }

    // The places of the step form: a quilt place is cell (column, row, 0).
    static clMove QuiltPlace(u32 column, u32 row);
    static clMove FoundationPlace(u32 pile, u32 level);
    static clMove StockPlace(u32 entry);
    static clMove WastePlace(u32 entry);

    // kNoTile for an empty place or one off the board.
    u16 QuiltAt(u32 column, u32 row) const;
    u16 FoundationAt(u32 pile, u32 level) const;
    u32 FoundationHeight(u32 pile) const;
    // The tile at a quilt place, a foundation place or any stock or waste entry.
    u16 TileAt(const clMove& place) const;

    // A quilt tile with a free narrow end (the quilt's border counts as free), or the waste's top.
    bool CanPick(const clMove& from) const;
    bool CanPlaceOnFoundation(u16 tile, u32 pile, u32 level) const;
    bool CanPlaceOnWaste(u16 tile, u32 entry) const;

    // A deal while the stock holds tiles; with an empty stock the redeal, when one is left and
    // the waste holds tiles; false when neither.
    bool BuildStockMove(clMoveStep* step) const;
    bool CanRedeal() const { return redeals < variant.redealLimit; }
    bool CanAccept() const { return piles.StockCount() > 0 || (CanRedeal() && piles.WasteCount() > 0); }
    u32 StockMarkerSymbol() const
    {
        return clStockWaste::StockMarkerSymbol(variant.redealLimit > 0 && CanRedeal());
    }
    // The status panes 1 to 4: score, stock, waste and the redeals.
    std::string PaneText(u32 pane) const;

    // The finders stop at the first step IsLegal accepts and leave it in the step.
    // Every foundation in order, each at its next level.
    bool FindFoundationMove(clMoveStep* step, u32 tile, const clMove& from) const;
    // The click move: a foundation, else the waste.
    bool FindAutoDestination(clMoveStep* step, u32 tile, const clMove& from) const;

    // Board position (column, row, layer in tile units) of a quilt, foundation, stock or waste
    // place; false for a place off the board.
    bool BoardPosition(const clMove& place, double* column, double* row, double* level) const;

    // The position. Every pile fills from entry 0 up; the quilt has holes where tiles left.
    u16 quilt[kQuiltSize][kQuiltSize];
    u16 foundations[kPiles][kLevels];
    clStockWaste piles;

private:
    bool IsStockMove(const clMoveStep& step) const;
    bool IsLegalTarget(u16 tile, const clMove& from, const clMove& to) const;
    bool IsSuitTile(u16 tile) const { return tile < faces.size() && IsSuitFace(faces[tile]); }
    // Takes the tile out of its quilt place or off the waste's top; kNoTile when it is not there.
    u16 TakeFrom(const clMove& from, u32 tile);
    void PutBack(const clMove& from, u16 tile);

    const clCrazyQuiltVariant& variant;
};

