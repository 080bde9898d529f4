#pragma once

#include <cmath>
#include <cstdint>

// The pictures' own generator (SplitMix64): every picture seeds one, so the catalog comes out
// the same on every build and no picture depends on the order the others were drawn in.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform integer in 0 .. n - 1.
    int Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    int Between(int lo, int hi) { return lo + Int(hi - lo + 1); }
    bool Chance(double p) { return Uniform() < p; }
    // Standard normal (Box-Muller; the second value is dropped for simplicity).
    double Gauss()
    {
        const double u = 1.0 - Uniform();
        const double v = Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::uint64_t state_;
};

// A well-mixed hash of up to three integers (grid cells, tiles): the same input always gives
// the same value, so per-cell choices need no stored tables.
inline std::uint64_t Hash(std::int64_t a, std::int64_t b = 0, std::uint64_t seed = 0)
{
    std::uint64_t z = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull
        ^ static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full ^ (seed + 0x165667B19E3779F9ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Hash mapped to [0, 1).
inline double HashUnit(std::int64_t a, std::int64_t b = 0, std::uint64_t seed = 0)
{
    return static_cast<double>(Hash(a, b, seed) >> 11) * 0x1.0p-53;
}
