// Helpers of the solitaire tests: faces by name, places, crafted FreeCell positions and
// hint-driven playouts.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clSolitaireRules.h"
#include "games/solitaire/freecell/clFreeCellRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace solitairetest {

constexpr u32 Suit(u32 rank, u32 suit)
{
    return (suit - 1) * 9 + rank - 1;
}
constexpr u32 Dragon(u32 n)
{
    return 26 + n;
}
constexpr u32 Wind(u32 n)
{
    return 29 + n;
}
constexpr u32 Season(u32 n)
{
    return 37 + n;
}

inline clMove Tableau(u32 column, u32 row, u32 level)
{
    clMove place;
    place.SetCell(column, row, level);
    return place;
}

inline clMove Foundation(u32 pile, u32 level)
{
    clMove place;
    place.SetFoundation(pile, level);
    return place;
}

inline clMove FreeCell(u32 cell)
{
    clMove place;
    place.SetFreeCell(cell);
    return place;
}

inline clMoveStep Step(u32 tile, const clMove& from, const clMove& to)
{
    clMoveStep step;
    step.SetMove(tile, &from, &to);
    return step;
}

// An empty FreeCell board on which a test lays tiles of the faces it names; tiles are numbered in
// the order they are laid.
class FreeCellBoard {
public:
    explicit FreeCellBoard(const clFreeCellVariant& variant = kFreeCellVariant)
        : rules(variant)
    {
        rules.faces.assign(variant.info.tileCount, 0);
        rules.DealTiles();
        for (auto& level : rules.tableau) {
            for (auto& column : level)
                std::fill(std::begin(column), std::end(column), kNoTile);
        }
        std::fill(std::begin(rules.freeCells), std::end(rules.freeCells), kNoTile);
    }

    u16 Put(const clMove& place, u32 face)
    {
        const u16 tile = next++;
        rules.faces[tile] = face;
        u32 a = 0, b = 0, c = 0;
        if (place.GetCell(&a, &b, &c))
            rules.tableau[c][a][b] = tile;
        else if (place.GetFoundation(&a, &b))
            rules.foundations.Put(a, b, tile);
        else if (place.GetFreeCell(&a))
            rules.freeCells[a] = tile;
        return tile;
    }

    // Faces at rows first, first + 1, ... of one column and level; the first tile laid.
    u16 Column(u32 column, u32 level, std::initializer_list<u32> faces, u32 first = 0)
    {
        const u16 start = next;
        u32 row = first;
        for (u32 face : faces)
            Put(Tableau(column, row++, level), face);
        return start;
    }

    void FillCells(u32 count)
    {
        for (u32 cell = 0; cell < count; ++cell)
            Put(FreeCell(cell), Suit(5, 3));
    }

    clFreeCellRules rules;

private:
    u16 next = 0;
};

// Checks the step against IsLegal and its take-back, then plays and pushes it.
inline void PlayChecked(clSolitaireRules& rules, const clMoveStep& step, clMoveList& moves)
{
    EXPECT_TRUE(rules.IsLegal(step)) << "step " << moves.count + 1;
    const std::string before = DumpPosition(rules);
    rules.ApplyMove(step);
    const std::string after = DumpPosition(rules);
    rules.UndoMove(step);
    EXPECT_EQ(DumpPosition(rules), before) << "take-back of step " << moves.count + 1;
    rules.ApplyMove(step);
    EXPECT_EQ(DumpPosition(rules), after);
    moves.Push(&step);
}

// Plays up to `limit` hints from the dealt number, each followed by the automatic moves, and
// checks every step against IsLegal and its take-back; the steps played. Where the hint has
// nothing, `whenStuck` may offer a step (a deal, as a player would make).
inline clMoveList PlayHints(clSolitaireRules& rules, u32 number, u32 limit,
    const std::function<bool(clMoveStep*)>& whenStuck = nullptr)
{
    clMoveList moves;
    DealNumber(rules, number);
    const auto play = [&](const clMoveStep& step) { PlayChecked(rules, step, moves); };
    clMoveStep step;
    for (u32 i = 0; i < limit && (rules.FindHint(&step) || (whenStuck && whenStuck(&step))); ++i) {
        play(step);
        while (rules.FindAutoMove(&step))
            play(step);
    }
    return moves;
}

} // namespace solitairetest
