// The decks of the solitaire families: faces laid out in a fixed order, then shuffled from the
// deal-seeded generator.
#pragma once

#include "library/core/clTypes.h"

#include <vector>

class clRandom;

// Appends faces in the fixed order a family's deck starts from.
class clDeckBuilder {
public:
    // Each face of first..last, `copies` times in a row: 0 0 0 0 1 1 1 1 ...
    clDeckBuilder& Grouped(u32 first, u32 last, u32 copies);
    // The run first..last, `times` over: 30 31 32 33 30 31 32 33 ...
    clDeckBuilder& Cycled(u32 first, u32 last, u32 times);

    const std::vector<u32>& Faces() const { return faces; }
    std::vector<u32> Take() { return std::move(faces); }

private:
    std::vector<u32> faces;
};

// For n from the deck's size down to first + 1: j = random.Next(first, n), and faces n - 1 and
// j change places. Every position draws once, the last one (a range of width 1) included, so
// the generator ends in the same state whatever the faces are. Positions below `first` stay.
void ShuffleFaces(std::vector<u32>& faces, clRandom& random, u32 first = 0);
