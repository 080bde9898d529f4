#pragma once

#include <array>
#include <cstdint>

// Seeded 2-D gradient noise and its fractal sums; each picture owns its instances.
class Noise {
public:
    explicit Noise(std::uint64_t seed);

    // Smooth noise, roughly -1 .. 1, with features about one unit apart.
    double At(double x, double y) const;
    // Sum of `octaves` layers, each `lacunarity` times finer and `gain` times weaker;
    // normalised to roughly -1 .. 1.
    double Fbm(double x, double y, int octaves, double lacunarity = 2.0, double gain = 0.5) const;
    // Sharp crests (mountain ridges, veins): 0 .. 1, high along the creases of the noise.
    double Ridged(double x, double y, int octaves, double lacunarity = 2.0, double gain = 0.5) const;

private:
    double Grad(int hash, double x, double y) const;
    std::array<std::uint8_t, 512> perm_ {};
};
