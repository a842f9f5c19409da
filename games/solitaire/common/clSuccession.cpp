// The succession of faces down a column.
#include "games/solitaire/common/clSuccession.h"

#include "games/solitaire/common/clFaces.h"

// Branches on the upper face first, so only an upper suit tile above rank 1 reaches the rank and
// suit comparison.
bool clSuccession::Follows(u32 upper, u32 lower) const
{
    if (IsFlowerFace(upper))
        return flowerTakesWind && IsWindFace(lower);
    if (IsSeasonFace(upper))
        return seasonTakesWind && IsWindFace(lower);
    if (IsWindFace(upper))
        return RankOf(lower) == 9;
    if (!IsSuitFace(upper))
        return false;
    if (RankOf(upper) == 1)
        return IsDragonFace(lower);
    // Rank is settled before suit: an upper 7 needs a lower 6, as 6 + 1 = 7, and kAny asks nothing
    // more.
    if (RankOf(lower) + 1 != RankOf(upper))
        return false;
    switch (suits) {
    case Suits::kOther:
        return SuitOf(lower) != SuitOf(upper);
    case Suits::kSame:
        return SuitOf(lower) == SuitOf(upper);
    case Suits::kAny:
        break;
    }
    return true;
}
