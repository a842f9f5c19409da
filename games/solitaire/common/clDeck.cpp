// Deck order and the face shuffle shared by the solitaire families.
#include "games/solitaire/common/clDeck.h"

#include "library/core/clRandom.h"

#include <utility>

// Builds a deck's list of faces and shuffles it. For faces 1 to 2 twice, Grouped appends 1 1 2 2
// and Cycled 1 2 1 2.
clDeckBuilder& clDeckBuilder::Grouped(u32 first, u32 last, u32 copies)
{
    for (u32 face = first; face <= last; ++face)
        faces.insert(faces.end(), copies, face);
    return *this;
}

clDeckBuilder& clDeckBuilder::Cycled(u32 first, u32 last, u32 times)
{
    for (u32 time = 0; time < times; ++time) {
        for (u32 face = first; face <= last; ++face)
            faces.push_back(face);
    }
    return *this;
}

void ShuffleFaces(std::vector<u32>& faces, clRandom& random, u32 first)
{
    // One draw per place, from the end down to `first`: changing their number or order changes the
    // deal.
    for (u32 n = u32(faces.size()); n > first; --n) {
        const u32 j = u32(random.Next(i32(first), i32(n)));
        std::swap(faces[n - 1], faces[j]);
    }
}
