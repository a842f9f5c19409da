#include "library/core/clRandom.h"

#include <chrono>

constinit clRandom gRandom;

namespace {

constexpr i64 kModulus = 2147483647; // 2^31 - 1
constexpr i64 kMultiplier = 48271;
constexpr i64 kQuotient = 44488; // kModulus / kMultiplier
constexpr i64 kRemainder = 3399; // kModulus % kMultiplier

// Only the low 32 bits of the state reach the results.
constinit u64 gLcgState = 0;

u32 LcgBits(u64 state)
{
    return (static_cast<u32>(state) >> 16) & 0x7FFF;
}

u32 MillisecondsInMinute()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<u32>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 60000);
}

} // namespace

void SeedLcg(u32 value)
{
    gLcgState = value;
}

u32 NextLcg()
{
    gLcgState = gLcgState * 214013 + 2531011;
    return LcgBits(gLcgState);
}

u32 SeedLcgFromClock()
{
    const u32 ms = MillisecondsInMinute();
    SeedLcg(ms);
    return ms;
}

void clRandom::SeedFromClock()
{
    SeedFromMilliseconds(MillisecondsInMinute());
}

void clRandom::SeedFromMilliseconds(u32 ms)
{
    // Two milliseconds of the minute give 0, from which the generator falls into its fixed
    // point: every draw would be 2147483647. They take a fixed seed instead.
    static constexpr u32 kSeedForZero = 0x5EED;
    gLcgState = u64(ms) * 214013 + 2531011;
    fSeed = LcgBits(gLcgState);
    if (fSeed == 0)
        fSeed = kSeedForZero;
    fCurrent = fSeed;
}

void clRandom::Seed(u32 n)
{
    if (n == 0) {
        SeedFromClock();
    } else if (n == 0xFFFFFFFFu) {
        if (fSeed != 0)
            fCurrent = fSeed;
        else
            SeedFromClock();
    } else {
        // |INT32_MIN| does not exist: that one value is stored as it is.
        const i32 value = static_cast<i32>(n);
        fSeed = value < 0 ? static_cast<u32>(0) - n : n;
        fCurrent = fSeed;
    }
}

// Schrage's method: current * 48271 mod (2^31 - 1) without overflow. The result lies in
// 1 .. 2^31 - 1 whatever the state was, so it reads the same as a signed number.
inline void clRandom::Advance()
{
    const i64 current = fCurrent;
    const i64 k = current / kQuotient;
    i64 next = kMultiplier * (current - kQuotient * k) - kRemainder * k;
    if (next <= 0)
        next += kModulus;
    fCurrent = static_cast<u32>(next);
}

namespace {

// ceil(2^64 / d) for the spans of a permutation: with it a remainder by d is two multiplications
// (exact for every 32-bit dividend), where a division would cost many times that.
constexpr u32 kFastSpans = 1024;

struct clSpanTable {
    u64 inverse[kFastSpans] = {};
    constexpr clSpanTable()
    {
        for (u32 d = 1; d < kFastSpans; ++d)
            inverse[d] = ~u64(0) / d + 1;
    }
};
constexpr clSpanTable kSpans;

u32 Remainder(u32 value, u32 span)
{
    if (span >= kFastSpans)
        return value % span;
    const u64 low = kSpans.inverse[span] * value;
    return u32((static_cast<unsigned __int128>(low) * span) >> 64);
}

} // namespace

void clRandom::Permute(u32* items, u32 n)
{
    if (!items || n == 0)
        return;
    if (fCurrent == 0) {
        if (fSeed == 0)
            SeedFromClock();
        fCurrent = fSeed;
    }
    for (u32 i = n; i >= 1; --i) {
        // Below the modulus, Schrage's result is the product's remainder, which the Mersenne
        // modulus gives by a shift and an add; the two states outside (2^31 - 1 and a seed of
        // 2^31) keep Schrage's own answer.
        if (fCurrent - 1 < u32(kModulus) - 1) {
            const u64 product = u64(fCurrent) * u64(kMultiplier);
            u64 next = (product & u64(kModulus)) + (product >> 31);
            if (next >= u64(kModulus))
                next -= u64(kModulus);
            fCurrent = u32(next);
        } else {
            Advance();
        }
        const u32 j = Remainder(fCurrent, i);
        const u32 item = items[i - 1];
        items[i - 1] = items[j];
        items[j] = item;
    }
}

i32 clRandom::Next(i32 lo, i32 hi)
{
    const i32 top = hi == 0 ? static_cast<i32>(kModulus) : hi;
    if (top == lo)
        return lo;
    if (fCurrent == 0) {
        if (fSeed == 0)
            SeedFromClock();
        fCurrent = fSeed;
    }
    Advance();
    if (lo == 0 && top == kModulus)
        return static_cast<i32>(fCurrent);
    const i32 span = static_cast<i32>(static_cast<u32>(top) - static_cast<u32>(lo));
    const i32 remainder = static_cast<i32>(fCurrent) % span;
    return static_cast<i32>(static_cast<u32>(lo) + static_cast<u32>(remainder));
}
