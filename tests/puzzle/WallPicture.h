// Wall positions drawn as pictures for the tests of the Wall, Waterfall and Wall Pairs rules: one
// picture per level, a string per row from the top, '.' for an empty cell and 'A'-'E' for a tile
// of that face of the deal.
#pragma once

#include "games/puzzle/wall/clWallBoard.h"

#include <string>
#include <vector>

namespace tilvora::test {

using WallPicture = std::vector<std::vector<std::string>>;

inline constexpr u32 kPictureFaces[kWallMaxFaces] = { 0, 9, 18, 27, 30 };

inline void Paint(clWallBoard& board, const WallPicture& levels)
{
    for (u32 k = 0; k < kWallMaxFaces; ++k)
        board.faces[k] = kPictureFaces[k];
    u16 next = 0;
    for (u32 level = 0; level < board.levels; ++level) {
        for (u32 row = 0; row < board.rows; ++row) {
            for (u32 column = 0; column < board.columns; ++column) {
                const char c = levels[level][row][column];
                if (c == '.') {
                    board.grid[level][column][row] = kWallNoTile;
                    continue;
                }
                board.tileFaces[next] = kPictureFaces[c - 'A'];
                board.grid[level][column][row] = next++;
            }
        }
    }
    board.ClearMarks();
}

inline WallPicture Picture(const clWallBoard& board)
{
    WallPicture levels(board.levels);
    for (u32 level = 0; level < board.levels; ++level) {
        for (u32 row = 0; row < board.rows; ++row) {
            std::string line;
            for (u32 column = 0; column < board.columns; ++column) {
                const u16 id = board.TileAt(column, row, level);
                line += id == kWallNoTile ? '.' : char('A' + board.ColourIndex(id) - 1);
            }
            levels[level].push_back(line);
        }
    }
    return levels;
}

inline clMoveStep Removal(u32 column, u32 row, u32 level = 0)
{
    clMove cell;
    cell.SetCell(column, row, level);
    clMoveStep step;
    step.SetFrom(&cell);
    return step;
}

} // namespace tilvora::test
