#pragma once

#include <cstdint>

// Cells around sites scattered one per square of a grid (jitter 0: a regular grid, 1: fully
// random within the square). Nothing is stored: a site is a hash of its square.
class Voronoi {
public:
    Voronoi(double cell, std::uint64_t seed, double jitter = 0.9);

    struct Hit {
        std::uint64_t id;  // the same for every point of one cell
        double siteX, siteY;
        double distance;   // from the point to its site
        double edge;       // from the point to the nearest border of its cell
    };
    Hit At(double x, double y) const;

private:
    void Site(int i, int j, double& x, double& y) const;
    double cell_;
    std::uint64_t seed_;
    double jitter_;
};
