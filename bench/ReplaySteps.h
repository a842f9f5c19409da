// Long histories of the benches: shuffle markers, and a solitaire move with the move that takes it
// back, found by the rules' own lists.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clSolitaireRules.h"

#include <vector>

namespace ReplaySteps {

inline void Markers(clMoveList& moves, u32 n)
{
    moves.Reserve(moves.count + n);
    for (u32 i = 0; i < n; ++i)
        moves.PushMarker();
}

// A legal move of the position and the move that takes it back; false when there is none.
inline bool MoveThereAndBack(clSolitaireRules& rules, clMoveStep* there, clMoveStep* back)
{
    std::vector<clMoveStep> steps;
    rules.ListMoves(steps);
    const u64 dealt = rules.PositionKey();
    for (const clMoveStep& step : steps) {
        rules.ApplyMove(step);
        std::vector<clMoveStep> returns;
        rules.ListMoves(returns);
        for (const clMoveStep& candidate : returns) {
            rules.ApplyMove(candidate);
            const bool restored = rules.PositionKey() == dealt;
            rules.UndoMove(candidate);
            if (restored) {
                rules.UndoMove(step);
                *there = step;
                *back = candidate;
                return true;
            }
        }
        rules.UndoMove(step);
    }
    return false;
}

// n steps of the move and its way back, from the deal of the number; false without such a move.
inline bool ThereAndBack(clSolitaireRules& rules, u32 number, u32 n, clMoveList& moves)
{
    DealNumber(rules, number);
    clMoveStep there;
    clMoveStep back;
    if (!MoveThereAndBack(rules, &there, &back))
        return false;
    moves.Reserve(n);
    for (u32 i = 0; i < n; ++i)
        moves.Push(i % 2 ? &back : &there);
    return true;
}

} // namespace ReplaySteps
