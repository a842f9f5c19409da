// What a press, a drop and a click of the solitaire games decide, over the position: the game
// classes hit-test, ask these, then play the sound and animate what they answer.
#pragma once

#include "framework/clMoveList.h"

#include <functional>

// The family's part of the cycle.
struct clMouseHooks {
    // May the tile at this place be picked up (with its run)?
    std::function<bool(const clMove& from)> canPick;
    std::function<bool(const clMoveStep& step)> isLegal;
    // A refused drop: another destination near the one aimed at, written into the step.
    std::function<bool(clMoveStep* step)> retryDrop;
    // The click move: the first legal destination in the family's order.
    std::function<bool(clMoveStep* step, u32 tile, const clMove& from)> findDestination;
};

enum class clDropResult {
    kMove, // the step is legal: show it, push it, AfterMove
    kClick, // judge the press point as a click instead
};

enum class clClickResult {
    kNothing, // no tile under the point
    kWarning, // a tile that may not move: the warning sound
    kMove, // the step is legal: show it, push it, AfterMove
    kSlideBack, // no destination: the error sound, the tiles slide back
};

// A drop of `tile` taken from `from` on the place `to` (null: no place under the point).
clDropResult ResolveDrop(
    const clMouseHooks& hooks, u32 tile, const clMove& from, const clMove* to, clMoveStep* step);

// A click on `tile` at `from` (hasTile false: nothing under the point).
clClickResult ResolveClick(
    const clMouseHooks& hooks, bool hasTile, u32 tile, const clMove& from, clMoveStep* step);
