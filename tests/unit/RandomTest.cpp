/*
 * Pins the generator's arithmetic and its range; both tests set the global RandSeed first, so
 * their draws repeat from run to run.
 */
#include "toolkit/Random.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, FollowsTheLinearCongruentialStep)
{
    RandSeed = 1;
    // seed := 1 * 134775813 + 1; Random(n) = high 32 bits of n * seed.
    const std::uint32_t seed = 134775814u;
    // 1000 * 134775814 is 134775814000, whose high 32 bits are 31.
    EXPECT_EQ(Random(1000), static_cast<int>((1000ull * seed) >> 32));
    EXPECT_EQ(RandSeed, seed);
}

TEST(Random, StaysInRangeAndReachesEveryValue)
{
    RandSeed = 42;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
}
