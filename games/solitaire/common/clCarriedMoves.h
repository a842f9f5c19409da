// The moves of the free-cell games: a tile, or a run of tiles off the tableau, lifted from one
// place and put down on another. A step is applied by moving its tiles from its source to its
// target and undone by moving them back. The rules class gives Lift, CanReceive, TileAt, Remove
// and Place (it befriends this for the private ones).
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clFaces.h"

template <class Rules> struct clCarriedMoves {
    // A step whose source is empty, names another tile or cannot land changes nothing. The source
    // is emptied first, so a run never lands on its own places half taken.
    static void MoveTiles(Rules& rules, u32 tile, const clMove& from, const clMove& to)
    {
        const auto carried = rules.Lift(from);
        if (carried.count == 0 || carried.tiles[0] != tile || rules.TileAt(to) != kNoTile
            || !rules.CanReceive(to, carried.count))
            return;
        rules.Remove(from, carried);
        rules.Place(to, carried);
    }

    static void Apply(Rules& rules, const clMoveStep& step, bool back)
    {
        u32 tile = 0;
        clMove from, to;
        if (step.GetMove(&tile, &from, &to))
            back ? MoveTiles(rules, tile, to, from) : MoveTiles(rules, tile, from, to);
    }
};
