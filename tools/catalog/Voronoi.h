#pragma once

#include <cstdint>

// Cells around sites scattered one per square of a grid (jitter 0: a regular grid, 1: fully
// random within the square). A site is a hash of its square; the sites around the last
// square asked for are kept, since neighbouring pixels ask for the same ones. Not for use
// by several threads at once.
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
    mutable int cachedI_ = 0, cachedJ_ = 0;
    mutable bool cached_ = false;
    mutable double sx_[25] {}, sy_[25] {};
    std::uint64_t seed_;
    double jitter_;
};
