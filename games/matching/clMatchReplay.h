// The deal numbers of the matching game and the replay of its history on a board: the checked
// replay of a history read from a file, shared by the game and the dump tool.
#pragma once

#include "framework/clDealNumber.h"
#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "library/core/clTypes.h"

class clLayout;

// After a number that reads as negative as a signed number comes deal 1.
constexpr u32 NextMatchDeal(u32 number)
{
    return i32(number) < 0 ? 1 : number + 1;
}

// 0 seeds the generator from the clock and 4294967295 repeats its last seeding: a deal of either
// number can never be dealt again as it was played.
constexpr bool CanReplayMatchDeal(u32 number)
{
    return number != 0 && number != 0xFFFFFFFFu;
}

// Deals the number as a new deal does, then plays the steps before the history's cursor on the
// board alone (no tile reaches the play field). With checked, every step must follow the rules:
// a pair of two different present, free tiles of one match class, a shuffle only where a pair can
// become free. Answers whether all steps played; on false `reason` says why (when given) and the
// board stands at the first step that failed. The history's cursor ends where it was.
bool ReplayMatchSteps(clLayout& board, u32 number, bool winnable, const clMoveList& moves, bool checked,
    const char** reason = nullptr);

// The position a replay left on another board of the same layout (the check of a file handed
// over) taken in as if the board had replayed the history itself: the deal of the number dealt
// again (a deal alone, which leaves the generators as the replay leaves them), then the faces, the
// tiles taken and the shuffle generator of the played board. False, with the board as it was,
// when the played board has other positions.
bool TakeReplayedBoard(clLayout& board, const clLayout& played, u32 number, bool winnable);

// The board brought to the history's cursor without checks, from the nearest position it kept
// along the history since its deal (number and winnable), or else replayed from that deal. The
// board ends as ReplayMatchSteps would leave it.
void RewindMatchSteps(clLayout& board, u32 number, bool winnable, const clMoveList& moves);

// What a matching game's history can hold: tiles of the largest board, pairs and shuffle
// markers only, and no more pairs than that board has pairs of tiles.
clGameSizes MatchSizes();
