// The deal generator against the standard library's minimal standard engine, its seeding
// rules, range draws and the 15-bit generator.
#include "library/core/clRandom.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

// The default bounds 0, 0 ask for the plain draw over the full range. Other equal bounds, such as
// 3, 3, return that bound without drawing.
std::vector<i32> Draws(clRandom& random, int count, i32 lo = 0, i32 hi = 0)
{
    std::vector<i32> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.Next(lo, hi));
    return values;
}

} // namespace

TEST(clRandom, MatchesMinimalStandardEngineForAllowedSeeds)
{
    // 0, -1 and 2147483647 are missing because they do not simply set the state: the first two
    // have seeding rules of their own, and the last is the modulus.
    const i32 seeds[] = { 1, 2, 5, 44488, 48271, 123456789, 2147483646, -1234, -2147483646 };
    for (const i32 seed : seeds) {
        SCOPED_TRACE(seed);
        clRandom random;
        random.Seed(static_cast<u32>(seed));
        // A negative seed counts as its absolute value, so -1234 must give the sequence of 1234.
        std::minstd_rand oracle(static_cast<u32>(seed < 0 ? -seed : seed));
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(static_cast<u32>(random.Next()), oracle()) << "draw " << i;
    }
}

TEST(clRandom, KnownSequences)
{
    clRandom random;
    random.Seed(1);
    // Each draw is the last one times 48271 modulo 2147483647: 48271 squared is 2330089441, less
    // the modulus 182605794.
    EXPECT_EQ(Draws(random, 3), (std::vector<i32> { 48271, 182605794, 1291394886 }));
    random.Seed(5);
    EXPECT_EQ(Draws(random, 3), (std::vector<i32> { 241355, 913028970, 14523489 }));
    random.Seed(5);
    // The draws of the same seed modulo 6: 241355 leaves 5, 913028970 leaves 0 and 14523489 leaves
    // 3.
    EXPECT_EQ(Draws(random, 3, 0, 6), (std::vector<i32> { 5, 0, 3 }));
    random.Seed(static_cast<u32>(-5));
    EXPECT_EQ(Draws(random, 3), (std::vector<i32> { 241355, 913028970, 14523489 }));
}

TEST(clRandom, MinusOneRestartsTheLastSeeding)
{
    clRandom random;
    random.Seed(7);
    const i32 first = random.Next();
    random.Next();
    random.Next();
    random.Seed(static_cast<u32>(-1));
    EXPECT_EQ(random.Next(), first);
}

TEST(clRandom, ClockSeedIsFifteenBitsOfTheLcgState)
{
    // Seed(0), and Seed(-1) without an earlier seeding, leave the 15-bit generator at
    // ms * 214013 + 2531011 for some millisecond of the minute, and the seed its bits 16-30.
    for (const u32 n : { 0u, 0xFFFFFFFFu }) {
        SCOPED_TRACE(n);
        clRandom random;
        random.Seed(n);
        const u32 seed = random.GetSeed();
        EXPECT_LE(seed, 32767u);
        EXPECT_EQ(random.GetCurrent(), seed);
        // The 15-bit generator's state is shared by all callers, not kept in the clRandom object,
        // so it must be read before anything else seeds or advances it.
        const u32 following = NextLcg();
        bool found = false;
        // The millisecond used is not known here, so all 60000 are tried for one that explains
        // both the seed and the following value. Bits of 0 are accepted with any seed, because
        // another seed stands in for 0.
        for (u64 ms = 0; ms < 60000 && !found; ++ms) {
            const u64 state = ms * 214013 + 2531011;
            const u64 after = state * 214013 + 2531011;
            const u32 bits = (u32(state) >> 16) & 0x7FFF;
            found = (bits == seed || bits == 0) && ((u32(after) >> 16) & 0x7FFF) == following;
        }
        EXPECT_TRUE(found);
    }
}

TEST(clRandom, NoMillisecondSticksTheGenerator)
{
    // Bits 16-30 are 0 at 20057 and 50160 ms; seeded with 0 every draw was 2147483647.
    u32 zeroSeed = 0;
    for (u32 ms = 0; ms < 60000; ++ms) {
        clRandom random;
        random.SeedFromMilliseconds(ms);
        const u32 seed = random.GetSeed();
        ASSERT_NE(seed, 0u) << ms;
        ASSERT_LE(seed, 32767u) << ms;
        // Two equal draws in a row would mean a state that no longer moves.
        ASSERT_NE(random.Next(), random.Next()) << ms;
        if (ms == 20057)
            zeroSeed = seed;
    }
    clRandom random;
    random.SeedFromMilliseconds(50160);
    EXPECT_EQ(random.GetSeed(), zeroSeed) << "one fixed seed stands in for 0";
    EXPECT_EQ(NextLcg(), (((50160u * 214013u + 2531011u) * 214013u + 2531011u) >> 16) & 0x7FFF)
        << "the 15-bit generator goes on from the clock's state";
}

TEST(clRandom, FirstDrawWithoutSeedTakesAClockSeed)
{
    clRandom random;
    const i32 value = random.Next();
    EXPECT_GE(value, 1);
    EXPECT_LE(random.GetSeed(), 32767u);
}

TEST(clRandom, EqualBoundsDoNotAdvance)
{
    clRandom a;
    clRandom b;
    a.Seed(9);
    b.Seed(9);
    EXPECT_EQ(a.Next(3, 3), 3);
    // Had the call with equal bounds used up a draw, a would now be one ahead of b.
    EXPECT_EQ(a.Next(), b.Next());
}

TEST(clRandom, RangeDraws)
{
    clRandom random;
    random.Seed(11);
    // With the upper bound below the lower, the distance of 5 is counted upwards from the first:
    // 10 to 14, not down towards 5.
    for (const i32 v : Draws(random, 200, 10, 5)) {
        EXPECT_GE(v, 10);
        EXPECT_LE(v, 14);
    }
    for (const i32 v : Draws(random, 200, -3, 4)) {
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
    }
    // A span past 32 bits wraps instead of overflowing.
    for (const i32 v : Draws(random, 50, -2147483647 - 1, 2147483647))
        EXPECT_EQ(v, -2147483647 - 1);
}

TEST(clRandom, ExtremeSeeds)
{
    clRandom random;
    random.Seed(2147483647);
    // The modulus is a fixed point: a state of 2147483647 gives itself back on every draw.
    EXPECT_EQ(Draws(random, 3), (std::vector<i32> { 2147483647, 2147483647, 2147483647 }));

    random.Seed(0x80000000u); // -2147483648 has no absolute value and is kept as it is
    EXPECT_EQ(random.GetSeed(), 0x80000000u);
    // Read as unsigned, 2147483648 is one more than the modulus, so the first draw equals that of
    // seed 1.
    EXPECT_EQ(random.Next(), 48271);
}

TEST(NextLcg, KnownValues)
{
    SeedLcg(1);
    // 1 x 214013 + 2531011 = 2745024, and its bits from 16 up are 41. From 0 the sum is 2531011,
    // which gives 38.
    EXPECT_EQ(NextLcg(), 41u);
    SeedLcg(0);
    EXPECT_EQ(NextLcg(), 38u);
    const u32 ms = SeedLcgFromClock();
    EXPECT_LT(ms, 60000u);
    // Seeding from the clock alone leaves the state at the millisecond itself, so one step is
    // enough here, while Seed(0) has already taken one.
    EXPECT_EQ(NextLcg(), ((ms * 214013u + 2531011u) >> 16) & 0x7FFF);
}

TEST(clRandom, PermuteDrawsAsNextDoes)
{
    // Seeds that run the state through its ends, lengths about a block of draws, and lengths past
    // the table of fast spans.
    for (const u32 seed : { 1u, 5u, 2147483646u, 2147483647u, 0x80000000u, 123456789u }) {
        for (const u32 n : { 1u, 2u, 144u, 255u, 256u, 257u, 576u, 1500u }) {
            clRandom permuted;
            clRandom drawn;
            permuted.Seed(seed);
            drawn.Seed(seed);
            std::vector<u32> items(n);
            for (u32 i = 0; i < n; ++i)
                items[i] = i;
            std::vector<u32> expected = items;
            // The loop below spells out the shuffle Permute must reproduce: from the last item
            // down, each is swapped with one drawn from those up to and including itself. It calls
            // Next even for the final single item, and that call counts towards the state.
            permuted.Permute(items.data(), n);
            for (i32 i = i32(n); i >= 1; --i)
                std::swap(expected[size_t(i) - 1], expected[size_t(drawn.Next(0, i))]);
            EXPECT_EQ(items, expected) << "seed " << seed << ", " << n << " items";
            // Equal order is not enough: the state must match too, or draws made after a shuffle
            // would differ.
            EXPECT_EQ(permuted.GetCurrent(), drawn.GetCurrent());
        }
    }
}
