// The scratch board on which a puzzle family checks a saved game's history: a copy of the live
// board, dealt and played by the family's own check, that takes the live board's place when the
// file is taken in. The live board never sees a refused file, and a file taken in is replayed once,
// also when it was handed over and checked before the game started.
#pragma once

#include "framework/clCheckedFile.h"

#include <optional>
#include <utility>

template <class Board> class clCheckedBoard {
public:
    // The check runs on a copy of the live board, so that what a deal keeps (options, cursors) is
    // as the live board has it.
    template <class Replay> bool Check(const Board& live, Replay check)
    {
        fBoard.emplace(live);
        return check(*fBoard);
    }
    // The board the last check played becomes the live board; false without one.
    bool TakeInto(Board& live)
    {
        if (!fBoard)
            return false;
        live = std::move(*fBoard);
        fBoard.reset();
        return true;
    }
    void Drop() { fBoard.reset(); }
    // The board a check of the same game played before the game started (a file handed over)
    // taken as this check's; false when the reading holds none of this type, or `same` says it
    // was dealt otherwise than the live board deals.
    template <class Same> bool Adopt(clCheckedFile& file, Same same)
    {
        Board* played = file.BoardAs<Board>();
        if (!played || !same(*played))
            return false;
        fBoard.emplace(std::move(*played));
        return true;
    }

private:
    std::optional<Board> fBoard;
};
