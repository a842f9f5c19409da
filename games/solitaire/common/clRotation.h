// A search over columns that starts where the last successful one ended: the click move tries
// the columns in turn from there, and the column that took the tile is the next start.
#pragma once

#include "library/core/clTypes.h"

struct clRotation {
    u32 start = 0;

    // Tries k = (start + i) mod size for i = 0 .. size - 1; the first k that `attempt` accepts
    // becomes the start. A search that fails leaves the start where it was.
    template <class Attempt> bool Search(u32 size, Attempt&& attempt)
    {
        for (u32 i = 0; i < size; ++i) {
            const u32 k = (start + i) % size;
            if (attempt(k)) {
                start = k;
                return true;
            }
        }
        return false;
    }
};
