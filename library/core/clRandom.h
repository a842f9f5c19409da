// The seedable generator behind every deal (Park-Miller minimal standard), and a global
// 15-bit generator for choices that need not be reproducible.
#pragma once

#include "library/core/clTypes.h"

class clRandom {
public:
    constexpr clRandom() = default;

    // 0 seeds from the clock; 4294967295 (-1) restarts the last seeding, or seeds from the
    // clock when there was none; any other n seeds with |n| as a signed 32-bit number.
    void Seed(u32 n);

    // Next() is a raw draw (1 .. 2147483646); Next(lo, hi) lies in lo .. hi - 1 for hi > lo.
    // hi = 0 stands for 2147483647; hi == lo answers lo without advancing.
    i32 Next(i32 lo = 0, i32 hi = 0);
    // One Fisher-Yates pass from the top: for i = n down to 1, items i - 1 and Next(0, i) change
    // places. The draws are Next's exactly, only cheaper: a shuffle of a board draws once a tile.
    void Permute(u32* items, u32 n);

    // The clock seed as taken at ms milliseconds into the minute (0 .. 59999): bits 16 to 30
    // of the 15-bit generator's new state, never 0.
    void SeedFromMilliseconds(u32 ms);

    u32 GetCurrent() const { return fCurrent; }
    u32 GetSeed() const { return fSeed; }

private:
    void SeedFromClock();
    void Advance();

    u32 fCurrent = 0; // last value drawn, 0 = not started
    u32 fSeed = 0; // value of the last seeding, 0 = none
};

// The generator of the deals and shuffles.
extern constinit clRandom gRandom;

void SeedLcg(u32 value);
// 0 .. 32767: bits 16 to 30 of the next state.
u32 NextLcg();
// Seeds the 15-bit generator with the milliseconds within the current minute and returns them.
u32 SeedLcgFromClock();
