// Reads arbitrary bytes as the score server's reply to a list of three entries.
#include "framework/clScore.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    clScore entries[3];
    clScoreList list;
    for (clScore& entry : entries) {
        entry.SetGame("game", clScore::kMatching, 1);
        list.Append(&entry);
    }
    list.BuildRequest("name", "place", "mail");
    const bool read = list.ReadReply(reinterpret_cast<const char*>(data), size);
    for (const clScore& entry : entries) {
        // Whatever the reply, a stored rank keeps 0 <= rank <= count with count >= 1.
        if (entry.overallCount < 1 || entry.overallRank < 0 || entry.overallRank > entry.overallCount
            || entry.bestCount < 1 || entry.bestRank < 0 || entry.bestRank > entry.bestCount)
            __builtin_trap();
    }
    if (read != (list.count == 0))
        __builtin_trap();
    return 0;
}
