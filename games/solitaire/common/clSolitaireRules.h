// The rules of one solitaire game over its position alone: deck, deal, legality, the one apply
// of a step with its take-back, the move finders and the score. Nothing here draws; the game
// classes call these and then animate, so a test deals and plays without a window.
#pragma once

#include "games/solitaire/common/clSolitaireInfo.h"
#include "library/core/clTypes.h"

#include <string>
#include <vector>

class clFoundationGroups;
class clMove;
class clMoveList;
class clMoveStep;

class clSolitaireRules {
public:
    explicit clSolitaireRules(const clSolitaireInfo& newInfo)
        : info(newInfo)
    {
    }
    virtual ~clSolitaireRules() = default;
    clSolitaireRules(const clSolitaireRules&) = delete;
    clSolitaireRules& operator=(const clSolitaireRules&) = delete;

    const clSolitaireInfo& Info() const { return info; }

    // Fills `faces` with the deck in its fixed order and shuffles it with gRandom alone, which
    // the caller has just seeded with the deal number.
    virtual void ShuffleDeck() = 0;
    // Lays the shuffled deck out into the piles (data only).
    virtual void DealTiles() = 0;
    // Every index of the step is checked before it is used: a step read from a file meets the
    // position here first.
    virtual bool IsLegal(const clMoveStep& step) const = 0;
    // Steps handed to these have passed IsLegal (or were recorded after passing it).
    virtual void ApplyMove(const clMoveStep& step) = 0;
    virtual void UndoMove(const clMoveStep& step) = 0;
    virtual bool FindAutoMove(clMoveStep* step) const;
    virtual bool FindHint(clMoveStep* step) const;
    // Legal steps of the position for a search; a family without a searcher lists none.
    virtual void ListMoves(std::vector<clMoveStep>& out) const;
    // For a search: a key equal for equal positions, and how promising the position is.
    virtual u64 PositionKey() const;
    virtual i64 SearchValue() const { return i64(Score()); }
    // A family whose steps do not carry what their take-back needs (a tile turned face up, a
    // redeal) takes such a step back by dealing again and replaying the history to its cursor.
    virtual bool UndoesByRebuild(const clMoveStep&) const { return false; }
    virtual u32 Score() const = 0;
    // One line per pile, bottom first: `-` before a face-down face, `.` for an empty place.
    virtual void DumpPiles(std::string& out) const = 0;

    // The tile from `source` onto the first pile of the grouped foundations it may go on, the
    // piles taken in order; the step is left set to the last one tried.
    bool FindGroupedFoundationMove(
        const clFoundationGroups& foundations, clMoveStep* step, u32 tile, const clMove& source) const;

    // The face of every tile, by tile number; it never changes after the shuffle.
    std::vector<u32> faces;
    // How often the stock was dealt again; 0 after every deal.
    u32 redeals = 0;

protected:
    clSolitaireInfo info;
};

// Seeds gRandom with the number, shuffles, deals and clears the redeals.
void DealNumber(clSolitaireRules& rules, u32 number);

// Deals the number again and applies the history's steps up to its cursor: the position the
// history stands for. The redo tail stays untouched.
void RebuildToCursor(clSolitaireRules& rules, u32 number, clMoveList& moves);

struct clVerifyResult {
    bool accepted = false;
    // 1 for the first step; 0 when the deal number itself is refused.
    u32 refusedStep = 0;
    // Steps of the redo tail cut because they do not follow from the position at the cursor.
    u32 tailCut = 0;
};

// Checks a history read from a file: deals the number, passes every step up to the cursor through
// IsLegal and applies it. A refused number or step refuses the history. A redo tail that does not
// replay legally is cut at its first bad step, so Redo never applies a step nobody checked. On
// acceptance the position stands at the cursor.
clVerifyResult VerifySteps(clSolitaireRules& rules, u32 number, clMoveList& moves);

// "deck:" with the faces of tiles 0 .. n - 1, the piles, "score: N".
std::string DumpPosition(const clSolitaireRules& rules);
