/*
 * Writes a board as text by walking its positions from 0 up to the count, so lines come in
 * position order; tiles taken away are skipped, and coordinates are those the board holds after
 * recentring.
 */
#include "games/matching/clLayoutDump.h"

#include "games/matching/clLayout.h"

#include <cstdio>

std::string DumpBoard(const clLayout& board, const char* name, u32 number, bool winnable)
{
    std::string text = std::string("# ") + (name ? name : "") + " " + std::to_string(number) + " "
        + (winnable ? "1" : "0") + "\n";
    char line[160];
    for (u32 i = 0; i < board.count; ++i) {
        const clTilePiece* tile = board.GetTile(i);
        if (!tile->present)
            continue;
        std::snprintf(line, sizeof line, "%u %u %g %g %g\n", tile->number, tile->face, tile->column,
            tile->row, tile->layer);
        text += line;
    }
    return text;
}
