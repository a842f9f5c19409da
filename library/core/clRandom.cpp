#include "library/core/clRandom.h"

#include <chrono>
#include <utility>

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

// x * y mod (2^31 - 1) for x and y in 1 .. 2^31 - 2: the Mersenne modulus takes the remainder by
// a shift and an add, and the result stays in 1 .. 2^31 - 2.
constexpr u32 MulMod(u32 x, u32 y)
{
    const u64 product = u64(x) * u64(y);
    u64 next = (product & u64(kModulus)) + (product >> 31);
    if (next >= u64(kModulus))
        next -= u64(kModulus);
    return u32(next);
}

// 48271^k mod (2^31 - 1) for k = 1 .. kBlock: the k-th draw after a state is that state times
// the k-th power, so the draws of a block do not wait on one another as a chain of steps would.
constexpr u32 kBlock = 256;

struct clPowerTable {
    u32 power[kBlock + 1] = {};
    constexpr clPowerTable()
    {
        power[0] = 1;
        for (u32 k = 1; k <= kBlock; ++k)
            power[k] = MulMod(power[k - 1], u32(kMultiplier));
    }
};
constexpr clPowerTable kPowers;

// Below the modulus a state is one of the generator's own; 2^31 - 1 and a seed of 2^31 lie
// outside, where Schrage's answer stands.
bool InRange(u32 state)
{
    return state - 1 < u32(kModulus) - 1;
}

// The pass itself from a state inside the range: the draws of a block are products of that state,
// computed side by side (with AVX2 where the processor has it) before their exchanges. Answers
// the state after the last draw.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default"), optimize("O3")))
#endif
u32 PermuteInRange(u32 state, u32* items, u32 n)
{
    u32 draws[kBlock];
    for (u32 i = n; i >= 1;) {
        const u32 m = i < kBlock ? i : kBlock;
        for (u32 k = 0; k < m; ++k)
            draws[k] = MulMod(state, kPowers.power[k + 1]);
        state = draws[m - 1];
        for (u32 k = 0; k < m; ++k, --i)
            std::swap(items[i - 1], items[Remainder(draws[k], i)]);
    }
    return state;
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
    u32 i = n;
    for (; i >= 1 && !InRange(fCurrent); --i) {
        Advance();
        std::swap(items[i - 1], items[Remainder(fCurrent, i)]);
    }
    if (i >= 1)
        fCurrent = PermuteInRange(fCurrent, items, i);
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
