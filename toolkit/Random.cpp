/*
 * Steps one shared seed on each Random call, even when n <= 0.
 */
#include "toolkit/Random.h"

#include <ctime>

std::uint32_t RandSeed = 0;

void Randomize()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    RandSeed = static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

int Random(int n)
{
    RandSeed = RandSeed * 134775813u + 1u;
    if (n <= 0)
        return 0;
    // The high half of the product scales the seed: n = 6 with RandSeed 0x80000000 gives 3.
    return static_cast<int>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)) * RandSeed) >> 32);
}
