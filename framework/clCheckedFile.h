// A saved game read and replayed by its game's rules before that game started: the file's header,
// its steps and the board the replay left. The one who hands the file over keeps it, and the
// game's own reading of the same file takes the steps and the played board from it instead of
// reading and replaying the file a second time. A board of a type the game does not hold is left,
// and the game replays the steps itself.
#pragma once

#include "framework/clMoveList.h"
#include "library/core/clTypes.h"

#include <any>
#include <memory>
#include <string>
#include <strings.h>

class clCheckedFile {
public:
    // Whether it holds a checked reading of that file for the named game.
    bool Holds(const char* file, const char* game) const
    {
        return read && file && game && path == file && ::strcasecmp(name.c_str(), game) == 0;
    }
    // The played board as the family made it (null when there is none, or of another type): the
    // family's own to move from.
    template <class Board> Board* BoardAs()
    {
        auto* held = std::any_cast<std::shared_ptr<Board>>(&board);
        return held ? held->get() : nullptr;
    }
    template <class Board> void Keep(std::shared_ptr<Board> played) { board = std::move(played); }
    void Forget() { *this = clCheckedFile(); }

    bool read = false;
    std::string path;
    std::string name;
    u32 number = 0;
    u32 time = 0;
    bool winnable = true;
    // The tile set a puzzle's deal was drawn with, where it depends on one.
    i32 tileSetType = 0;
    clMoveList moves;
    std::unique_ptr<clMoveList> snapshot;

private:
    std::any board;
};
