// The rules of the Spider family over its position: twelve columns dealt five face down and one
// face up, a reserve dealt one tile onto every column, and twelve foundations that each take one
// completed run. The three games differ only by the row of the variant table they are made with.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clColumnLayout.h"
#include "games/solitaire/common/clFaces.h"
#include "games/solitaire/common/clRotation.h"
#include "games/solitaire/common/clSolitaireRules.h"

#include <span>
#include <vector>

enum class clSpiderKind : u8 {
    kSpider, // wind, 9 to 1 of a suit, dragon
    kShort, // 9 to 1 of a suit
    kLong, // flower, wind, 9 to 1 of a suit, dragon
};

struct clSpiderVariant {
    clSolitaireInfo info;
    clSpiderKind kind;
    u32 runPoints; // tiles of a completed run and the points it scores
};

extern const clSpiderVariant kSpiderVariant;
extern const clSpiderVariant kShortSpiderVariant;
extern const clSpiderVariant kLongSpiderVariant;

// Where the rotating searches start, shared by the three games for the whole run.
extern clRotation gSpiderHintStart;
extern clRotation gSpiderBuildStart;
extern clRotation gSpiderAnyBuildStart;
extern clRotation gSpiderEmptyStart;

class clSpiderRules : public clSolitaireRules {
public:
    static constexpr u32 kColumns = 12;
    static constexpr u32 kEntries = 80;
    static constexpr u32 kFoundations = 12;
    static constexpr u32 kSlots = 12;
    static constexpr u32 kMaxTiles = 144;
    static constexpr u32 kDealt = 6;
    static constexpr u32 kRows = 9;

    explicit clSpiderRules(const clSpiderVariant& variant);

    void ShuffleDeck() override;
    void DealTiles() override;
    bool IsLegal(const clMoveStep& step) const override;
    void ApplyMove(const clMoveStep& step) override;
    // An exact take-back of the last step applied, for searches; the game takes every step back
    // by dealing again and replaying (UndoesByRebuild).
    void UndoMove(const clMoveStep& step) override;
    bool UndoesByRebuild(const clMoveStep& step) const override { return step.IsCompound(); }
    bool FindAutoMove(clMoveStep* step) const override;
    bool FindHint(clMoveStep* step) const override;
    void ListMoves(std::vector<clMoveStep>& out) const override;
    u64 PositionKey() const override;
    i64 SearchValue() const override;
    u32 Score() const override;
    void DumpPiles(std::string& out) const override;

    const clSpiderVariant& Variant() const { return variant; }
    u32 RunPoints() const { return variant.runPoints; }

    u32 ColumnCount(u32 column) const { return column < kColumns ? counts[column] : 0; }
    // kNoTile for an empty entry or one off the board.
    u16 ColumnAt(u32 column, u32 entry) const;
    bool IsFaceDown(u16 tile) const { return tile < kMaxTiles && faceDown[tile]; }
    u32 ReserveCount() const { return reserveCount; }
    u16 ReserveAt(u32 entry) const { return entry < reserveCount ? reserve[entry] : kNoTile; }
    // The tile in a foundation's slot; slot 0 holds the run's last tile.
    u16 FoundationAt(u32 foundation, u32 slot) const;
    bool IsFoundationEmpty(u32 foundation) const { return FoundationAt(foundation, 0) == kNoTile; }
    // The last tile the last ApplyMove moved to a column or a foundation; kNoTile after a deal.
    u16 LastMoved() const { return lastMoved; }

    // The tile heading a completed run of this game.
    bool IsRunHead(u16 tile) const;
    bool IsMovableRun(u32 column, u32 entry) const;
    bool CanPlaceOnTableau(u16 tile, const clMove& to, const clMove& from) const;
    bool CanRemoveRun(u16 tile, const clMove& to, const clMove& from) const;
    bool CanFollow(u16 below, u16 tile) const;
    bool IsWellPlaced(u16 tile, u32 column, u32 entry) const;
    // The reserve deal; false with an empty reserve.
    bool BuildReserveDeal(clMoveStep* step) const;
    // The reserve holds a tile and every column holds a tile.
    bool CanAccept() const;
    // The status panes 1 and 2: score and reserve.
    std::string PaneText(u32 pane) const;

    // The finders stop at the first step IsLegal accepts and leave it in the step.
    bool FindRunRemoval(clMoveStep* step, u32 tile, const clMove& from) const;
    bool FindBuildMove(clMoveStep* step, u32 tile, const clMove& from) const;
    bool FindAnyBuildMove(clMoveStep* step, u32 tile, const clMove& from) const;
    // The right click: FindAnyBuildMove, else an empty column.
    bool FindMoveFor(clMoveStep* step, u32 tile, const clMove& from) const;

    // The display place of every tile of the column; `out` holds kEntries places. The number of
    // tiles laid out.
    u32 LayoutOf(u32 column, u32 openEntry, std::span<clColumnPlace> out) const;
    // Board position of a column's display place (cell: column, row, level), a foundation slot
    // (foundation, slot) or the reserve.
    static bool BoardPosition(const clMove& place, double* column, double* row, double* level);

    // The position: each column from entry 0 up without gaps, face-down tiles below face-up ones.
    u16 columns[kColumns][kEntries];
    u32 counts[kColumns];
    bool faceDown[kMaxTiles];
    u16 foundations[kFoundations][kSlots];
    u16 reserve[kMaxTiles];
    u32 reserveCount = 0;

private:
    bool IsReserveDeal(const clMoveStep& step) const;
    bool IsLegalFromColumn(u32 tile, u32 column, u32 entry, const clMove& to) const;
    bool HasRunAt(u32 column, u32 entry) const;
    void ApplyFromColumn(u32 column, u32 entry, const clMove& to);
    void ApplyReserveDeal(u32 count);
    // Turns the column's exposed tile face up; the tile turned, or kNoTile.
    u16 TurnUpTop(u32 column);
    bool TryColumn(clMoveStep* step, u32 tile, const clMove& from, u32 column) const;
    template <class Candidate> bool HintPass(clMoveStep* step, Candidate&& candidate) const;

    const clSpiderVariant& variant;
    u16 lastMoved = kNoTile;
    // For each step applied, the tile it turned face up or kNoTile: what the exact take-back
    // turns down again.
    std::vector<u16> uncovered;
};

// A column entry (the form of every recorded step), a foundation or the reserve.
clMove SpiderColumnEntry(u32 column, u32 entry);
clMove SpiderFoundation(u32 foundation);
clMove SpiderReserve(u32 count);
