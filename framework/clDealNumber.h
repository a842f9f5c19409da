// Deal numbers: 1 to 2^31 - 2, and the steps of Next and Previous shared by every family. 0 would
// seed the generator from the clock and 4294967295 repeat the last seeding, so neither names a deal
// that can be dealt again; 2^31 - 1 seeds it with the value it never leaves, every draw the same,
// which lays no real deal.
#pragma once

#include "library/core/clTypes.h"

constexpr u32 kFirstDeal = 1;
constexpr u32 kLastDeal = 2147483646;

constexpr bool IsDealNumber(u32 number)
{
    return number >= kFirstDeal && number <= kLastDeal;
}

// After the last deal (or a number that is none) comes deal 1.
constexpr u32 NextDealNumber(u32 number)
{
    return number >= kFirstDeal && number < kLastDeal ? number + 1 : kFirstDeal;
}

// Before deal 1 (or from a number that is none) comes the last deal.
constexpr u32 PreviousDealNumber(u32 number)
{
    return number > kFirstDeal && number <= kLastDeal ? number - 1 : kLastDeal;
}
