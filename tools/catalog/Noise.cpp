/*
 * Builds the shuffled table behind Noise::At from a seed and layers that noise into two kinds of
 * fractal sum. The sums only read the table, so one instance keeps giving the same value for the
 * same point.
 */
#include "tools/catalog/Noise.h"

#include "tools/catalog/Rng.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

Noise::Noise(std::uint64_t seed)
{
    std::array<std::uint8_t, 256> p {};
    std::iota(p.begin(), p.end(), 0);
    Rng rng(seed ^ 0x5EEDull);
    for (int i = 255; i > 0; --i)
        std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(rng.Int(i + 1))]);
    // Stored twice because At looks up sums as high as 255 + 255 + 1 = 511 without wrapping them.
    for (size_t i = 0; i < 512; ++i)
        perm_[i] = p[i & 255];
}

double Noise::Fbm(double x, double y, int octaves, double lacunarity, double gain) const
{
    double sum = 0;
    double amplitude = 1;
    double norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so the lattice points of the layers do not line up.
        sum += amplitude * At(x + i * 17.13, y - i * 9.71);
        norm += amplitude;
        amplitude *= gain;
        x *= lacunarity;
        y *= lacunarity;
    }
    return sum / norm * 1.4;
}

double Noise::Ridged(double x, double y, int octaves, double lacunarity, double gain) const
{
    double sum = 0;
    double amplitude = 1;
    double norm = 0;
    double weight = 1;
    for (int i = 0; i < octaves; ++i) {
        double n = 1.0 - std::fabs(At(x + i * 31.7, y + i * 12.3) * 1.4);
        n *= n * weight;
        // Each layer's strength weights the next, so fine detail gathers on the crests and hollows
        // stay smooth.
        weight = std::clamp(n * 1.5, 0.0, 1.0);
        sum += amplitude * n;
        norm += amplitude;
        amplitude *= gain;
        x *= lacunarity;
        y *= lacunarity;
    }
    return sum / norm;
}
