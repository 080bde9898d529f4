#include "tools/catalog/Noise.h"

#include "tools/catalog/Rng.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
double Lerp(double a, double b, double t) { return a + (b - a) * t; }

} // namespace

Noise::Noise(std::uint64_t seed)
{
    std::array<std::uint8_t, 256> p {};
    std::iota(p.begin(), p.end(), 0);
    Rng rng(seed ^ 0x5EEDull);
    for (int i = 255; i > 0; --i)
        std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(rng.Int(i + 1))]);
    for (size_t i = 0; i < 512; ++i)
        perm_[i] = p[i & 255];
}

double Noise::Grad(int hash, double x, double y) const
{
    // Eight directions: the axes and the diagonals.
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return 1.4142 * x;
    case 5: return -1.4142 * x;
    case 6: return 1.4142 * y;
    default: return -1.4142 * y;
    }
}

double Noise::At(double x, double y) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int xi = static_cast<int>(fx) & 255;
    const int yi = static_cast<int>(fy) & 255;
    x -= fx;
    y -= fy;
    const double u = Fade(x);
    const double v = Fade(y);
    const int a = perm_[static_cast<size_t>(xi)] + yi;
    const int b = perm_[static_cast<size_t>(xi + 1)] + yi;
    const double n00 = Grad(perm_[static_cast<size_t>(a)], x, y);
    const double n10 = Grad(perm_[static_cast<size_t>(b)], x - 1, y);
    const double n01 = Grad(perm_[static_cast<size_t>(a + 1)], x, y - 1);
    const double n11 = Grad(perm_[static_cast<size_t>(b + 1)], x - 1, y - 1);
    return Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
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
        weight = std::clamp(n * 1.5, 0.0, 1.0);
        sum += amplitude * n;
        norm += amplitude;
        amplitude *= gain;
        x *= lacunarity;
        y *= lacunarity;
    }
    return sum / norm;
}
