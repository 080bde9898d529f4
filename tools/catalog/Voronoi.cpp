/*
 * Finds the cell a point lies in by generating the sites of the squares around it, picking the
 * nearest and measuring to the closest bisector. Sites follow from hashes, so only the last block
 * of them is stored, and At() refills it when the point enters another square.
 */
#include "tools/catalog/Voronoi.h"

#include "tools/catalog/Rng.h"

#include <cmath>
#include <limits>

Voronoi::Voronoi(double cell, std::uint64_t seed, double jitter) : cell_(cell), seed_(seed), jitter_(jitter) {}

void Voronoi::Site(int i, int j, double& x, double& y) const
{
    x = (i + 0.5 + (HashUnit(i, j, seed_) - 0.5) * jitter_) * cell_;
    y = (j + 0.5 + (HashUnit(i, j, seed_ + 1) - 0.5) * jitter_) * cell_;
}

Voronoi::Hit Voronoi::At(double x, double y) const
{
    const int ci = static_cast<int>(std::floor(x / cell_));
    const int cj = static_cast<int>(std::floor(y / cell_));
    // Sites of the 5 x 5 squares around: enough for the nearest site and its neighbours.
    if (!cached_ || ci != cachedI_ || cj != cachedJ_) {
        // k runs row by row over offsets -2 .. 2: k = 12 is the point's own square, 13 the one to
        // its right.
        for (int k = 0; k < 25; ++k)
            Site(ci + k % 5 - 2, cj + k / 5 - 2, sx_[k], sy_[k]);
        cachedI_ = ci, cachedJ_ = cj, cached_ = true;
    }
    const double* sx = sx_;
    const double* sy = sy_;
    int best = 0;
    double bestD = std::numeric_limits<double>::max();
    for (int k = 0; k < 25; ++k) {
        const double d = (sx[k] - x) * (sx[k] - x) + (sy[k] - y) * (sy[k] - y);
        if (d < bestD)
            bestD = d, best = k;
    }
    // Distance to the border: to the nearest bisector between the own site and another.
    double edge = std::numeric_limits<double>::max();
    for (int k = 0; k < 25; ++k) {
        if (k == best)
            continue;
        const double dx = sx[k] - sx[best], dy = sy[k] - sy[best];
        const double len = std::sqrt(dx * dx + dy * dy);
        const double mx = (sx[k] + sx[best]) / 2, my = (sy[k] + sy[best]) / 2;
        // Projects the way to the midpoint onto the line between the sites: sites at 0 and 4 and a
        // point at 1 give 2 - 1 = 1.
        edge = std::min(edge, ((mx - x) * dx + (my - y) * dy) / len);
    }
    // The id hashes the site's square, not k, which changes as the point moves between squares.
    const int bi = ci + best % 5 - 2, bj = cj + best / 5 - 2;
    return { Hash(bi, bj, seed_ + 2), sx[best], sy[best], std::sqrt(bestD), edge };
}
