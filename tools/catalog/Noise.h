#pragma once

#include <array>
#include <cmath>
#include <cstdint>

// Seeded 2-D gradient noise and its fractal sums; each picture owns its instances.
class Noise {
public:
    explicit Noise(std::uint64_t seed);

    // Smooth noise, roughly -1 .. 1, with features about one unit apart.
    double At(double x, double y) const
    {
        const double fx = std::floor(x);
        const double fy = std::floor(y);
        const int xi = static_cast<int>(fx) & 255;
        const int yi = static_cast<int>(fy) & 255;
        x -= fx;
        y -= fy;
        const double u = x * x * x * (x * (x * 6 - 15) + 10);
        const double v = y * y * y * (y * (y * 6 - 15) + 10);
        const int a = perm_[static_cast<size_t>(xi)] + yi;
        const int b = perm_[static_cast<size_t>(xi + 1)] + yi;
        const double n00 = Grad(perm_[static_cast<size_t>(a)], x, y);
        const double n10 = Grad(perm_[static_cast<size_t>(b)], x - 1, y);
        const double n01 = Grad(perm_[static_cast<size_t>(a + 1)], x, y - 1);
        const double n11 = Grad(perm_[static_cast<size_t>(b + 1)], x - 1, y - 1);
        const double top = n00 + (n10 - n00) * u;
        const double bottom = n01 + (n11 - n01) * u;
        return top + (bottom - top) * v;
    }
    // Sum of `octaves` layers, each `lacunarity` times finer and `gain` times weaker;
    // normalised to roughly -1 .. 1.
    double Fbm(double x, double y, int octaves, double lacunarity = 2.0, double gain = 0.5) const;
    // Sharp crests (mountain ridges, veins): 0 .. 1, high along the creases of the noise.
    double Ridged(double x, double y, int octaves, double lacunarity = 2.0, double gain = 0.5) const;

private:
    // Eight directions: the axes and the diagonals.
    static double Grad(int hash, double x, double y)
    {
        static constexpr double Gx[8] = { 1, -1, 1, -1, 1.4142, -1.4142, 0, 0 };
        static constexpr double Gy[8] = { 1, 1, -1, -1, 0, 0, 1.4142, -1.4142 };
        return Gx[hash & 7] * x + Gy[hash & 7] * y;
    }
    std::array<std::uint8_t, 512> perm_ {};
};
