// What every puzzle family shares: the deal numbers a saved game may name, the cap on repeated
// shuffles, the replay of step lists and the short face codes of position dumps.
#pragma once

#include "framework/clDealNumber.h"
#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "library/core/clRandom.h"
#include "library/core/clTypes.h"

#include <concepts>
#include <string>

// A shuffle repeated until the position offers a move stops after this many tries: deal 2147483647
// freezes the generator, which then repeats one arrangement for ever.
constexpr u32 kMaxPuzzleShuffles = 10000;

// 0 seeds the generator from the clock and 4294967295 repeats its last seeding: a saved game naming
// either could never be dealt again as it was played.
constexpr bool CanVerifyPuzzleDeal(u32 number)
{
    return number != 0 && number != 0xFFFFFFFFu;
}

// What a puzzle game's history can hold, read from a file. Each pair takes two tiles away, each
// from-only step a group of at least two and each compound step lays a stone of the stock that
// stays, so one line of play holds no more of them than its tiles allow; shuffles may repeat
// without end. A tile count of 0 (a game not yet set up) bounds nothing.
clGameSizes PuzzleSizes(u32 tileCount);

// A draw from gRandom in 0 .. n - 1.
inline u32 PuzzleDraw(u32 n)
{
    return u32(gRandom.Next(0, i32(n)));
}

// The same from a board's own copy of the generator: the shuffles draw from the state the deal left,
// so that nothing drawn elsewhere between a deal and a shuffle changes what the shuffle gives.
inline u32 PuzzleDraw(clRandom& random, u32 n)
{
    return u32(random.Next(0, i32(n)));
}

// A face drawn in 0 .. range - 1 again until `taken` refuses it no more. A frozen generator draws
// one face for ever: past kMaxPuzzleFaceDraws draws the lowest face not taken stands in.
constexpr u32 kMaxPuzzleFaceDraws = 1000;
template <class Taken> u32 DrawFreeFace(u32 range, Taken taken)
{
    u32 face = PuzzleDraw(range);
    for (u32 draws = 1; taken(face); ++draws) {
        if (draws == kMaxPuzzleFaceDraws) {
            for (face = 0; taken(face); ++face) { }
            break;
        }
        face = PuzzleDraw(range);
    }
    return face;
}

// A board that shuffles a run of markers in one go: which tiles a shuffle may move, and whether
// one can succeed, is then found once for the run.
template <class Board>
concept ShufflesRuns = requires(Board& board, u32 times) {
    { board.Shuffle(times) } -> std::same_as<bool>;
};

// A board that keeps positions along its history: its run of shuffles is told which steps it is.
template <class Board>
concept KeepsPositions = requires(Board& board, u32 first, u32 times) {
    { board.ShuffleSteps(first, times) } -> std::same_as<bool>;
};

// The run of markers from step n, shuffled on the board in one go; 0 when step n is no marker or
// the board shuffles one at a time. `shuffled` tells whether the run could be shuffled.
template <class Board> u32 ShuffleRun(Board& board, const clMoveList& moves, u32 n, bool* shuffled)
{
    if constexpr (ShufflesRuns<Board>) {
        const u32 run = moves.MarkersFrom(n, moves.cursor);
        if (run == 0)
            return 0;
        if constexpr (KeepsPositions<Board>)
            *shuffled = board.ShuffleSteps(n, run);
        else
            *shuffled = board.Shuffle(run);
        return run;
    } else {
        static_cast<void>(board);
        static_cast<void>(moves);
        static_cast<void>(n);
        static_cast<void>(shuffled);
        return 0;
    }
}

// The steps from `first` to the list's cursor applied without checks (undo and resume) to a board
// that stands before step `first`.
template <class Board> void ApplySteps(Board& board, const clMoveList& moves, u32 first = 0)
{
    for (u32 n = first; n < moves.cursor; ++n) {
        bool shuffled = false;
        if (const u32 run = ShuffleRun(board, moves, n, &shuffled)) {
            // A run that cannot shuffle is a marker applied as it stands, once: each would fail alike.
            if (!shuffled)
                board.ApplyMove(moves.StepAt(n));
            n += run - 1;
            continue;
        }
        const clMoveStep* step = moves.StepAt(n);
        if (!step)
            return;
        board.ApplyMove(step);
    }
}

// The same with every step first checked by the board's rules: false at the first step that does
// not fit, or that is missing because the cursor stands past the steps.
template <class Board> bool ApplyCheckedSteps(Board& board, const clMoveList& moves)
{
    for (u32 n = 0; n < moves.cursor; ++n) {
        bool shuffled = false;
        if (const u32 run = ShuffleRun(board, moves, n, &shuffled)) {
            if (!shuffled)
                return false;
            n += run - 1;
            continue;
        }
        const clMoveStep* step = moves.StepAt(n);
        if (!board.IsLegalMove(step))
            return false;
        board.ApplyMove(step);
    }
    return true;
}

// Lists of removable pairs that hints and a tile's partner search walk through. The hint is the
// entry at *cursor (wrapped to 0 past the end), which moves one on; null for an empty list.
const clMoveStep* NextListedPair(const clMoveStep* list, u32 count, u32* cursor);
// The next entry from *cursor, cyclically, that holds the tile; its other tile in *partner. The
// cursor moves past every entry looked at, so repeated searches cycle through the partners.
bool FindListedPartner(const clMoveStep* list, u32 count, u32 id, u32* cursor, u32* partner);

// One cell of a dump row: "id:face", or "   .  " for an empty cell; a space before every cell but
// the first of its row.
void AppendPuzzleCell(std::string& text, bool firstOfRow, bool empty, u32 id, u32 face);
