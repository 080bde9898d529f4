#pragma once

#include <cstdint>

// The one process-wide generator: a 32-bit linear congruential generator.
// Nothing relies on its exact sequence, but tests seed it to make runs repeatable.
extern std::uint32_t RandSeed;

// Seeds the generator from the system tick count (milliseconds since boot).
void Randomize();

// A uniform integer in 0 .. n - 1; 0 when n <= 0.
int Random(int n);
