/*
 * Holds the generators to exact sequences and fixed range rules, using the standard library's
 * mt19937 as the reference. GlobalRandom is shared state, so the tests seed it before relying on
 * its output.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "engine/base/Random.h"

using namespace kovolib;

TEST(Random, MatchesTheReferenceSequences) {
    Mt19937 unseeded;
    std::mt19937 reference8104(8104);
    // The state is 624 words long, so 2000 draws go through several refills and not just the
    // first.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(unseeded.Next(), reference8104()) << i;

    Mt19937 seeded;
    seeded.Seed(5489);
    EXPECT_EQ(seeded.Next(), 3499211612u);
    std::mt19937 reference5489(5489);
    // Drops the first reference value, because seeded has already spent its own on the check
    // above.
    reference5489();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(seeded.Next(), reference5489());
}

TEST(Random, UnitFloatConversion) {
    EXPECT_EQ(DrawToUnitFloat(0), 0.0f);
    EXPECT_EQ(DrawToUnitFloat(0x80000000u), 0.5f);
    // Floats just below 2^32 are 256 apart. The draw 2^32 - 129 rounds down to the last value
    // under 1, while 2^32 - 128 is a tie that rounds up to 1.0, so the unit range includes its
    // upper end.
    EXPECT_EQ(DrawToUnitFloat(0xFFFFFFFFu - 128), std::nextafter(1.0f, 0.0f));
    EXPECT_EQ(DrawToUnitFloat(0xFFFFFFFFu - 127), 1.0f);
    EXPECT_EQ(DrawToUnitFloat(0xFFFFFFFFu), 1.0f);
}

TEST(Random, RangesAndDegenerateArguments) {
    GlobalRandom().Seed(42);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RandomInt(1), 0u);
        EXPECT_EQ(RandomIntRange(1, 2), 1);
        const int32_t r = RandomIntRange(-5, 5);
        EXPECT_TRUE(r >= -5 && r < 5);
        const float f = RandomFloatRange(2.0f, -2.0f);
        EXPECT_TRUE(f >= -2.0f && f <= 2.0f);
    }
    EXPECT_EQ(RandomInt(0), 0u);
    EXPECT_EQ(RandomIntRange(7, 7), 7);
    EXPECT_EQ(RandomIntRange(7, -3), 7);
    // The span is 2^32 - 1, too large for a signed 32-bit difference, and the upper bound must
    // still be excluded.
    const int32_t wide = RandomIntRange(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, CLibraryStandInIsSeedableAndFifteenBit) {
    CSrand(1);
    const int first = CRand();
    CSrand(1);
    EXPECT_EQ(CRand(), first);
    for (int i = 0; i < 1000; ++i) {
        const int r = CRand();
        ASSERT_TRUE(r >= 0 && r <= kCRandMax);
    }
    SeedAllRandom(99);
    Mt19937 expected;
    expected.Seed(99);
    EXPECT_EQ(GlobalRandom().Next(), expected.Next());
}
