// The seven rescaling filters and the contribution lists of the two-pass filtered rescaling.
#pragma once

#include "library/core/clTypes.h"

#include <cstddef>
#include <vector>

enum class clFilterKind : u32 {
    Box = 1,
    Triangle = 2,
    Bell = 3,
    BSpline = 4,
    Hermite = 5,
    Lanczos3 = 6,
    Mitchell = 7,
};

struct clFilter {
    clFilterKind kind = clFilterKind::Lanczos3;
    double support = 3.0;

    // Filter numbers 1-7 as above; any other number is Lanczos-3.
    static clFilter FromNumber(u32 filter);
    // The filter's value at distance x; 0 at and beyond its support (the box is 1 at +0.5).
    double operator()(double x) const;
};

struct clContribution {
    i32 pixel;
    double weight;
};

// For every destination index the source pixels that feed it and their weights (not
// normalised); source indices outside the source are reflected at its edges.
class clContributionTable {
public:
    clContributionTable(i32 destinationSize, i32 sourceSize, const clFilter& filter);

    i32 Size() const { return i32(fStart.size()) - 1; }
    const clContribution* begin(i32 index) const { return fEntries.data() + fStart[std::size_t(index)]; }
    const clContribution* end(i32 index) const { return fEntries.data() + fStart[std::size_t(index) + 1]; }

private:
    std::vector<clContribution> fEntries;
    std::vector<std::size_t> fStart; // entries of index i are fStart[i] to fStart[i + 1]
};
