// Reads arbitrary bytes as a layout file and asks the board about every tile.
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    clLayoutHeader header;
    ParseLayoutHeader(data, u32(size), &header);
    static clLayout board;
    static const bool ready = board.Initialize();
    if (!ready || !board.LoadFromBytes(data, u32(size)))
        return 0;
    for (u32 i = 0; i < board.count; ++i)
        board.GetTile(i)->present = (i % 3) != 0;
    for (u32 i = 0; i < board.count; ++i)
        board.IsBlocked(board.GetTile(i));
    board.IsEmpty();
    return 0;
}
