/*
 * Checks the generator against known outputs of the 32-bit Mersenne Twister, both as an object and
 * through the shared generator behind the free functions.
 */
#include "frameworks/RUDazizodazi/MersenneTwister.h"

#include <gtest/gtest.h>

TEST(MersenneTwister, DefaultSeedGivesReferenceOutputs)
{
    MersenneTwister generator;
    for (const uint32_t expected : {3499211612U, 581869302U, 3890346734U, 3586334585U, 545404204U})
        EXPECT_EQ(generator.int32(), expected);
    // Five numbers are drawn already and the loop draws 9994 more, so the check after it sees the
    // 10000th.
    for (int i = 5; i < 9999; ++i)
        generator.int32();
    EXPECT_EQ(generator.int32(), 4123659995U);
}

TEST(MersenneTwister, ReseedingRestartsTheSequence)
{
    MersenneTwister generator(1);
    const uint32_t first = generator.int32();
    EXPECT_EQ(first, 1791095845U);
    generator.seed(1);
    EXPECT_EQ(generator.int32(), first);
}

TEST(MersenneTwister, SharedGeneratorDrawsRealsInHalfOpenUnitRange)
{
    // The shared generator keeps its state between calls, so it is seeded first to make the draws
    // predictable.
    init_genrand(MersenneTwister::DefaultSeed);
    EXPECT_DOUBLE_EQ(genrand_real2(), 3499211612.0 / 4294967296.0);
    // The second output without its lowest bit, 290934651, which fits a signed 32-bit number.
    EXPECT_EQ(genrand_int31(), static_cast<int32_t>(581869302U >> 1));
    for (int i = 0; i < 2000; ++i) {
        const double r = genrand_real2();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}
