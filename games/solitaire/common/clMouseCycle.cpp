// The decisions of the mouse cycle.
#include "games/solitaire/common/clMouseCycle.h"

// Settles a drop or a click by asking the family's hooks in a fixed order, with the step to play
// left in `step`. A refused drop is judged as a click.
clDropResult ResolveDrop(
    const clMouseHooks& hooks, u32 tile, const clMove& from, const clMove* to, clMoveStep* step)
{
    if (!to)
        return clDropResult::kClick;
    step->SetMove(tile, &from, to);
    // retryDrop may be left empty and is tested first; isLegal is called without a test and must
    // be set.
    if (hooks.isLegal(*step) || (hooks.retryDrop && hooks.retryDrop(step)))
        return clDropResult::kMove;
    return clDropResult::kClick;
}

clClickResult ResolveClick(
    const clMouseHooks& hooks, bool hasTile, u32 tile, const clMove& from, clMoveStep* step)
{
    if (!hasTile)
        return clClickResult::kNothing;
    if (!hooks.canPick(from))
        return clClickResult::kWarning;
    return hooks.findDestination(step, tile, from) ? clClickResult::kMove : clClickResult::kSlideBack;
}
