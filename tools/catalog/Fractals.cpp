// Fractals: Mandelbrot and Julia zooms, the burning ship and Newton basins, each with smooth
// colouring and a palette of its own.

#include "tools/catalog/Raster.h"
#include "tools/catalog/Themes.h"

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

enum class Kind { Mandelbrot, Julia, BurningShip, Newton };

// Everything one picture needs. The defaults give a plain Mandelbrot view, and the helpers further
// down change only what differs.
struct Fractal {
    Kind kind = Kind::Mandelbrot;
    double cx = 0, cy = 0; // centre of the view
    double width = 3;      // width of the view in the plane
    double angle = 0;      // rotation of the view, in turns
    double jr = 0, ji = 0; // Julia parameter
    int power = 2;         // z^power + c; Newton: the roots of z^power = 1
    int maxIter = 500;
    Gradient palette;
    double density = 1;  // palette cycles per unit of the colouring value
    double offset = 0;   // palette shift
    bool relief = false; // light the escape field as if it were a height map
    Colour interior = Colour::Hex(0x000000);
};

constexpr double Pi = 3.14159265358979323846;
// Compared with the squared distance from the origin, so an orbit counts as escaped beyond 1000.
// The set would need only 2; the wide limit makes the smooth count and the relief more exact.
constexpr double Bailout = 1e6;

// What Iterate reports for one point. Escaped points use nu and light, the others trap; the unused
// fields keep their defaults.
struct Orbit {
    bool escaped = false;
    double nu = 0;    // smooth iteration count
    double trap = 0;  // closest approach to the axes (inside points)
    double light = 1; // relief shade
};

// Orbits side by side in vector registers (two lanes with SSE2, present on every x86-64, four
// with AVX), in two registers at once so that independent chains of multiplications keep the
// processor busy. A lane whose orbit ends takes the next point at once, so no lane waits
// for a slow neighbour.
#ifdef __AVX__
constexpr int Width = 4;
#else
constexpr int Width = 2;
#endif
constexpr int Chains = 2;
// Points worked on at the same time: 4 with two-lane registers, 8 with AVX.
constexpr int Lanes = Width * Chains;
using Vec = double __attribute__((vector_size(Width * sizeof(double))));
using Mask = long long __attribute__((vector_size(Width * sizeof(double))));

// Comparison and choice work lane by lane on vectors, so this is an absolute value without a
// branch.
inline Vec Abs(Vec v) { return v < 0 ? -v : v; }
// A true lane in a mask has all bits set. movemask gathers the sign bit of each lane, so a result
// other than 0 means at least one is true.
inline bool Any(Mask m)
{
#if defined(__AVX__)
    return _mm256_movemask_pd(reinterpret_cast<__m256d>(m)) != 0;
#elif defined(__SSE2__)
    return _mm_movemask_pd(reinterpret_cast<__m128d>(m)) != 0;
#else
    long long any = 0;
    for (int k = 0; k < Width; ++k)
        any |= m[k];
    return any != 0;
#endif
}

// Closest approach of an inside orbit to the axes; only inside points need it, so it is
// worked out again for them rather than tracked for every orbit.
template <Kind K, int Power>
double Trap(const Fractal& f, double x, double y)
{
    // A Julia picture starts at the point itself with a fixed c; the others start at 0 and take
    // the point as c.
    double zr = K == Kind::Julia ? x : 0, zi = K == Kind::Julia ? y : 0;
    const double cr = K == Kind::Julia ? f.jr : x, ci = K == Kind::Julia ? f.ji : y;
    double trap = 1e9;
    // 48 steps are enough for the faint shading inside and bound the cost of this second run.
    const int steps = std::min(f.maxIter, 48);
    for (int i = 0; i < steps; ++i) {
        if constexpr (K == Kind::BurningShip) {
            zr = std::fabs(zr);
            zi = std::fabs(zi);
        }
        // Multiplying by z Power - 1 times gives z^Power; the count is a compile-time constant, so
        // the loop can be unrolled.
        double r = zr, im = zi;
        for (int k = 1; k < Power; ++k) {
            const double t = r * zr - im * zi;
            im = r * zi + im * zr;
            r = t;
        }
        zr = r + cr;
        zi = im + ci;
        // Measured only after a step. The start value 0 of a Mandelbrot orbit lies on both axes
        // and would make each trap 0.
        trap = std::min(trap, std::min(std::fabs(zr), std::fabs(zi)));
    }
    return trap;
}

// Iterates the orbits of `count` points.
template <Kind K, bool Relief, int Power>
void Iterate(const Fractal& f, int count, const double* xs, const double* ys, double epsilon, Orbit* out)
{
    // Per chain: the orbit z, its constant c and the derivative d; below them the saved point, the
    // step count and the step at which to save next.
    Vec zr[Chains], zi[Chains], cr[Chains], ci[Chains], dr[Chains], di[Chains];
    Vec savedR[Chains], savedI[Chains], iter[Chains], saveAt[Chains];
    int point[Lanes]; // which point each lane works on; -1: idle
    int next = 0;
    int busy = 0;
    const double maxIter = f.maxIter;
    const double logPower = std::log(static_cast<double>(Power));

    // Points inside fall into a cycle: each lane compares its orbit with a point it saved,
    // saved again at doubling intervals, and stops once the orbit comes back to it.
    auto load = [&](int lane) {
        // Lane number to register and slot: with Width 2, lane 3 is slot 1 of chain 1.
        const int n = lane / Width, k = lane % Width;
        if (next < count) {
            const double x = xs[next], y = ys[next];
            point[lane] = next++;
            ++busy;
            if constexpr (K == Kind::Julia) {
                zr[n][k] = x, zi[n][k] = y, cr[n][k] = f.jr, ci[n][k] = f.ji;
            } else {
                zr[n][k] = 0, zi[n][k] = 0, cr[n][k] = x, ci[n][k] = y;
            }
        } else {
            point[lane] = -1; // idle: parked at a fixed point that neither escapes nor matters
            zr[n][k] = zi[n][k] = cr[n][k] = ci[n][k] = 0;
        }
        // The derivative follows c for Mandelbrot, starting at 0, and the start point for Julia,
        // starting at 1.
        dr[n][k] = K == Kind::Julia ? 1.0 : 0.0, di[n][k] = 0; // dz/dc or dz/dz0
        // Far beyond any orbit, so nothing can match before the first real save at step 8.
        savedR[n][k] = 1e300, savedI[n][k] = 1e300;
        iter[n][k] = 0, saveAt[n][k] = 8;
    };
    for (int lane = 0; lane < Lanes; ++lane)
        load(lane);

    // Ends once the points have run out and the last lane holding one has finished.
    while (busy > 0) {
        Mask finished[Chains];
        Mask anyFinished {};
#pragma GCC unroll 4
        for (int n = 0; n < Chains; ++n) {
            if constexpr (Relief) {
                // Needs z from before this step, so it comes ahead of the update of z; ndr is held
                // back because di still needs the old dr. The factor 2 belongs to z^2, the power
                // Catalogue uses with relief.
                const Vec ndr = 2 * (zr[n] * dr[n] - zi[n] * di[n]) + (K == Kind::Julia ? 0.0 : 1.0);
                di[n] = 2 * (zr[n] * di[n] + zi[n] * dr[n]);
                dr[n] = ndr;
            }
            if constexpr (K == Kind::BurningShip) {
                zr[n] = Abs(zr[n]);
                zi[n] = Abs(zi[n]);
            }
            Vec r = zr[n], im = zi[n];
            for (int k = 1; k < Power; ++k) {
                const Vec t = r * zr[n] - im * zi[n];
                im = r * zi[n] + im * zr[n];
                r = t;
            }
            zr[n] = r + cr[n];
            zi[n] = im + ci[n];
            iter[n] += 1;
            const Vec r2 = zr[n] * zr[n] + zi[n] * zi[n];
            // Both coordinates must return to within epsilon, a thousandth of a pixel. The test
            // precedes the save below; the other way round a point just saved would match itself
            // and end at once.
            const Mask back = (Abs(zr[n] - savedR[n]) < epsilon) & (Abs(zi[n] - savedI[n]) < epsilon);
            finished[n] = (r2 > Bailout) | back | (iter[n] >= maxIter);
            anyFinished |= finished[n];
            const Mask save = iter[n] == saveAt[n];
            savedR[n] = save ? zr[n] : savedR[n];
            savedI[n] = save ? zi[n] : savedI[n];
            // Saving at steps 8, 16, 32 and so on leaves ever longer gaps, so a cycle of any
            // length fits into one sooner or later, unless maxIter ends the orbit first.
            saveAt[n] = save ? saveAt[n] * 2 : saveAt[n];
        }
        // The usual case: no lane is done, so the slow loop over single lanes is skipped.
        if (!Any(anyFinished))
            continue;
        for (int lane = 0; lane < Lanes; ++lane) {
            const int n = lane / Width, k = lane % Width;
            // Idle lanes sit at 0 and match their saved point soon after step 8, so they show up
            // as finished and must be passed over.
            if (!finished[n][k] || point[lane] < 0)
                continue;
            Orbit& o = out[point[lane]];
            const double r2 = zr[n][k] * zr[n][k] + zi[n][k] * zi[n][k];
            o = Orbit {};
            if (r2 > Bailout) {
                o.escaped = true;
                // Makes the count continuous across bands. At r2 = 1e6 it is iter - 2.79 for power
                // 2; one squaring later, at 1e12, it is iter - 3.79 with iter one higher, the same
                // value.
                o.nu = iter[n][k] - std::log(std::log(r2) * 0.5) / logPower;
                if constexpr (Relief) {
                    // Normal of the potential: z / z', lit from the upper left.
                    const double zx = zr[n][k], zy = zi[n][k], dx = dr[n][k], dy = di[n][k];
                    const double den = dx * dx + dy * dy;
                    double ur = (zx * dx + zy * dy) / den;
                    double ui = (zy * dx - zx * dy) / den;
                    const double len = std::sqrt(ur * ur + ui * ui);
                    ur /= len, ui /= len;
                    // The light direction has length 1, so the shade runs from 0.3 / 2.3, about
                    // 0.13, facing away, to 1 facing the light.
                    constexpr double LightR = -0.6, LightI = 0.8, Height = 1.3;
                    o.light = std::max(0.0, (ur * LightR + ui * LightI + Height) / (1 + Height));
                }
            } else {
                // Reached by orbits that came back to a saved point and by those that used up
                // maxIter; both count as inside.
                o.trap = Trap<K, Power>(f, xs[point[lane]], ys[point[lane]]);
            }
            --busy;
            // Refills the lane, and busy rises again if a point is left. The result has to be
            // stored before this, since load overwrites point[lane].
            load(lane);
        }
    }
}

template <Kind K, bool Relief>
void Iterate(const Fractal& f, int count, const double* x, const double* y, double epsilon, Orbit* out)
{
    // Turns the run-time power into a template argument. Anything but 3 or 4 is run as 2, so a new
    // power needs a case here.
    switch (f.power) {
    case 3: return Iterate<K, Relief, 3>(f, count, x, y, epsilon, out);
    case 4: return Iterate<K, Relief, 4>(f, count, x, y, epsilon, out);
    default: return Iterate<K, Relief, 2>(f, count, x, y, epsilon, out);
    }
}

// Follows Newton's method from the point until the step is tiny, then colours by the root reached
// and the steps taken. The power must be at least 2, as n - 1 is a divisor below.
Colour NewtonBasins(const Fractal& f, double x, double y)
{
    // Roots of z^n = 1: the basin picks the colour, the speed of convergence the shading.
    const int n = f.power;
    constexpr double Tolerance = 1e-8;
    double zr = x, zi = y;
    double last = 1;
    int i = 0;
    for (; i < f.maxIter; ++i) {
        double pr = 1, pi = 0; // z^(n-1)
        for (int k = 1; k < n; ++k) {
            const double t = pr * zr - pi * zi;
            pi = pr * zi + pi * zr;
            pr = t;
        }
        // step = (z^n - 1) / (n z^(n-1))
        const double nr = pr * zr - pi * zi - 1, ni = pr * zi + pi * zr;
        const double dr = n * pr, di = n * pi;
        // The tiny addend guards z = 0, where the derivative vanishes: the step becomes 0 / 1e-300
        // = 0 and the loop ends at once.
        const double den = dr * dr + di * di + 1e-300;
        const double sr = (nr * dr + ni * di) / den, si = (ni * dr - nr * di) / den;
        zr -= sr, zi -= si;
        // The squared length of the step, so a Tolerance of 1e-8 means a step shorter than 1e-4.
        last = sr * sr + si * si;
        if (last < Tolerance)
            break;
    }
    double root = std::atan2(zi, zr) / (2 * Pi) * n;
    // Turns the angle into a root number from 0 to n - 1: with n = 5 the root at -72 degrees gives
    // -1 and becomes 4. The margin of 0.01 keeps a rounding error just below 0 from turning root 0
    // into 5.
    root = std::round(root < -0.01 ? root + n : root);
    // Convergence is quadratic near a root: the last step's size makes the count continuous.
    const double t = i - std::log2(std::max(1e-300, std::log(last + 1e-300) / std::log(Tolerance)));
    // Full brightness for the first three steps, then fading: 13 steps leave about 0.37.
    const double glow = std::exp(-std::max(0.0, t - 3) * 0.1);
    const Colour base = f.palette.At(root / (n - 1));
    const Colour band = f.palette.Cyclic(t * f.density + f.offset + root / n);
    const Colour c = Mix(band * 0.6f, base, 0.3 + 0.7 * glow);
    return c * static_cast<float>(0.45 + 0.55 * glow) + Colour(0.08f, 0.08f, 0.08f) * static_cast<float>(glow * glow);
}

// Turns pixel positions into colours for one fractal. It keeps a reference, so the Fractal must
// outlive it.
class Sampler {
public:
    explicit Sampler(const Fractal& f)
        : f_(f)
        , scale_(f.width / PictureWidth)
        , cos_(std::cos(f.angle * 2 * Pi))
        , sin_(std::sin(f.angle * 2 * Pi))
        , epsilon_(scale_ * 1e-3)
    {
    }

    // Colours of `count` points given in pixel coordinates.
    void At(int count, const double* px, const double* py, Colour* out) const
    {
        std::vector<double> x(static_cast<size_t>(count)), y(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) {
            const double u = (px[k] - PictureWidth / 2.0) * scale_;
            // Pixel rows count downwards and the imaginary axis upwards, hence the swapped sign.
            const double v = (PictureHeight / 2.0 - py[k]) * scale_;
            x[static_cast<size_t>(k)] = f_.cx + u * cos_ - v * sin_;
            y[static_cast<size_t>(k)] = f_.cy + u * sin_ + v * cos_;
        }
        if (f_.kind == Kind::Newton) {
            for (int k = 0; k < count; ++k)
                out[k] = NewtonBasins(f_, x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]);
            return;
        }
        if (f_.kind == Kind::BurningShip) // flipped so the ship sails upright
            for (double& v : y)
                v = -v;
        std::vector<Orbit> orbits(static_cast<size_t>(count));
        // Kind and relief become template arguments here, so the inner loop carries no tests for
        // them. The burning ship ignores relief, and Newton has already returned.
        switch (f_.kind) {
        case Kind::Julia:
            f_.relief ? Iterate<Kind::Julia, true>(f_, count, x.data(), y.data(), epsilon_, orbits.data())
                      : Iterate<Kind::Julia, false>(f_, count, x.data(), y.data(), epsilon_, orbits.data());
            break;
        case Kind::BurningShip:
            Iterate<Kind::BurningShip, false>(f_, count, x.data(), y.data(), epsilon_, orbits.data());
            break;
        default:
            f_.relief ? Iterate<Kind::Mandelbrot, true>(f_, count, x.data(), y.data(), epsilon_, orbits.data())
                      : Iterate<Kind::Mandelbrot, false>(f_, count, x.data(), y.data(), epsilon_, orbits.data());
        }
        for (int k = 0; k < count; ++k)
            out[k] = Paint(orbits[static_cast<size_t>(k)]);
    }

private:
    Colour Paint(const Orbit& o) const
    {
        if (!o.escaped) {
            // Faint bands of the orbit trap, so the inside is not one flat area.
            const double band = 0.5 + 0.5 * std::cos(std::log(o.trap + 1e-9) * 2.0);
            return Mix(f_.interior, f_.palette.Cyclic(std::log(o.trap + 1e-9) * 0.15) * 0.5f, 0.25 + band * 0.5);
        }
        // The logarithm evens out the colour bands, which would crowd near the border where counts
        // shoot up. With density 3, going from 50 to 100 steps runs through about two palette
        // cycles.
        const Colour c = f_.palette.Cyclic(std::log(o.nu + 1) * f_.density + f_.offset);
        return f_.relief ? c * static_cast<float>(0.3 + 0.85 * o.light) : c;
    }

    const Fractal& f_;
    double scale_, cos_, sin_, epsilon_;
};

// The sum over three channels, from 0 for equal colours to 3 between black and white; Render
// compares it with 0.6 and 1.5.
float Difference(Colour a, Colour b)
{
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

QImage Render(const Fractal& f)
{
    // One sample per pixel, then two or four more wherever neighbours differ sharply: smooth
    // edges at a fraction of the cost of sampling everything several times.
    const Sampler sampler(f);
    const int w = PictureWidth, h = PictureHeight;
    // The whole first pass is kept, because refining a pixel also looks at the row below it.
    std::vector<Colour> first(static_cast<size_t>(w * h));
    std::vector<double> px(static_cast<size_t>(w)), py(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(x)] = x + 0.5, py[static_cast<size_t>(x)] = y + 0.5;
        // A full row per call keeps the lanes in Iterate filled; only the last few points leave
        // some idle.
        sampler.At(w, px.data(), py.data(), &first[static_cast<size_t>(y * w)]);
    }

    QImage image = NewPicture();
    // Offsets within a pixel. Both the first two and all four average to its centre, so refined
    // pixels do not shift.
    constexpr double SubX[] = { 0.2, 0.8, 0.3, 0.7 };
    constexpr double SubY[] = { 0.3, 0.7, 0.8, 0.2 };
    std::vector<double> ex, ey;
    std::vector<int> owner;
    std::vector<Colour> extra;
    for (int y = 0; y < h; ++y) {
        // The extra samples of one row are worked out together.
        ex.clear(), ey.clear(), owner.clear();
        // Starts at 1 for the sample from the first pass; with extras a pixel ends up with 3 or 5,
        // and the sum is divided by that.
        std::vector<int> samples(static_cast<size_t>(w), 1);
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<size_t>(y * w + x);
            float diff = 0;
            for (auto [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } }) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && nx < w && ny >= 0 && ny < h)
                    diff = std::max(diff, Difference(first[i], first[static_cast<size_t>(ny * w + nx)]));
            }
            if (diff < 0.6f)
                continue;
            const int count = diff < 1.5f ? 2 : 4;
            for (int k = 0; k < count; ++k)
                ex.push_back(x + SubX[k]), ey.push_back(y + SubY[k]), owner.push_back(x);
            samples[static_cast<size_t>(x)] += count;
        }
        extra.resize(ex.size());
        if (!ex.empty())
            sampler.At(static_cast<int>(ex.size()), ex.data(), ey.data(), extra.data());
        // A copy of the row, since the extras must not change `first`: the next row still compares
        // itself with it.
        std::vector<Colour> sum(first.begin() + y * w, first.begin() + (y + 1) * w);
        for (size_t k = 0; k < extra.size(); ++k)
            sum[static_cast<size_t>(owner[k])] += extra[k];
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = (sum[static_cast<size_t>(x)] * (1.0f / static_cast<float>(samples[static_cast<size_t>(x)]))).ToRgb();
    }
    return image;
}

// Palettes shared by several pictures.
const Gradient Classic { Colour::Hex(0x000764), Colour::Hex(0x206BCB), Colour::Hex(0xEDFFFF),
                         Colour::Hex(0xFFAA00), Colour::Hex(0x310230) };
const Gradient Fire { Colour::Hex(0x100000), Colour::Hex(0x8A1500), Colour::Hex(0xF05A00),
                      Colour::Hex(0xFFC23A), Colour::Hex(0xFFF6D0) };
const Gradient Ocean { Colour::Hex(0x021024), Colour::Hex(0x05507A), Colour::Hex(0x2AB3C4),
                       Colour::Hex(0xE8F8F0), Colour::Hex(0xF2B950), Colour::Hex(0x7A2C12) };
const Gradient Forest { Colour::Hex(0x061A06), Colour::Hex(0x2F6B1E), Colour::Hex(0xB9D35A),
                        Colour::Hex(0xFFF3B0), Colour::Hex(0xA0522D) };
const Gradient Orchid { Colour::Hex(0x12002A), Colour::Hex(0x6A1B9A), Colour::Hex(0xF06292),
                        Colour::Hex(0xFFE0F0), Colour::Hex(0x26C6DA), Colour::Hex(0x0D2A4A) };
const Gradient Ice { Colour::Hex(0x000814), Colour::Hex(0x1B3A6B), Colour::Hex(0x7FB2E5),
                     Colour::Hex(0xFFFFFF), Colour::Hex(0x9AD0C2), Colour::Hex(0x204050) };
const Gradient Copper { Colour::Hex(0x140A05), Colour::Hex(0x6B2E12), Colour::Hex(0xC8743A),
                        Colour::Hex(0xF7D9A8), Colour::Hex(0x3D6B6B), Colour::Hex(0x0C1E24) };
const Gradient Rainbow { Colour::Hex(0xE53935), Colour::Hex(0xFB8C00), Colour::Hex(0xFDD835),
                         Colour::Hex(0x43A047), Colour::Hex(0x1E88E5), Colour::Hex(0x8E24AA) };
const Gradient Candy { Colour::Hex(0x2B0F54), Colour::Hex(0xAB1F65), Colour::Hex(0xFF4F5A),
                       Colour::Hex(0xFFD35C), Colour::Hex(0x5CE1E6), Colour::Hex(0x1B4D89) };
const Gradient Jade { Colour::Hex(0x03140F), Colour::Hex(0x0E5E4A), Colour::Hex(0x4FC3A1),
                      Colour::Hex(0xF5F1D0), Colour::Hex(0xC9A227), Colour::Hex(0x4A1F0A) };

Fractal Mandelbrot(double cx, double cy, double width, int iter, const Gradient& palette,
                   double density, double offset, bool relief = false, double angle = 0)
{
    Fractal f;
    f.cx = cx, f.cy = cy, f.width = width, f.maxIter = iter, f.palette = palette;
    f.density = density, f.offset = offset, f.relief = relief, f.angle = angle;
    return f;
}

Fractal Julia(double jr, double ji, double width, int iter, const Gradient& palette,
              double density, double offset, bool relief = false, double angle = 0)
{
    // Julia views are centred on the origin; only the parameter and the width tell them apart.
    Fractal f = Mandelbrot(0, 0, width, iter, palette, density, offset, relief, angle);
    f.kind = Kind::Julia;
    f.jr = jr, f.ji = ji;
    return f;
}

// Works on its own copy. Leaving out `power` sets it back to 2, whatever the fractal had before.
Fractal With(Fractal f, Kind kind, int power = 2)
{
    f.kind = kind;
    f.power = power;
    return f;
}

// The order decides the names, as FractalTheme numbers the entries from 1. Adding one in the
// middle renames all that follow, so new ones fit best at the end.
std::vector<Fractal> Catalogue()
{
    return {
        Mandelbrot(-0.743643887037151, 0.131825904205330, 0.0032, 400, Classic, 3.0, 0.3),
        Julia(-0.70176, -0.3842, 1.1, 400, Candy, 3.0, 0.1, true, 0.05),
        Mandelbrot(0.2860, 0.0130, 0.006, 300, Ocean, 3.0, 0.5, false, 0.1),
        Mandelbrot(-0.761574, -0.0847596, 0.003, 280, Orchid, 3.0, 0.0, true),
        Mandelbrot(-1.768778833, -0.001738996, 0.00012, 500, Ice, 3.0, 0.2),
        Mandelbrot(-0.1011, 0.9563, 0.015, 500, Forest, 4.5, 0.4),
        Mandelbrot(-0.77477, -0.13737, 0.00025, 450, Copper, 3.5, 0.0, true),
        Julia(-0.75, 0.11, 2.2, 500, Candy, 2.5, 0.6),
        Mandelbrot(-0.16070135, 1.0375665, 0.00012, 300, Jade, 2.5, 0.1, true),
        Mandelbrot(-0.235125, 0.827215, 0.0002, 400, Rainbow, 1.5, 0.0),
        Julia(-0.1, 0.651, 2.8, 400, Classic, 2.5, 1.1, true, 0.1),
        Mandelbrot(-0.5, 0.0, 3.0, 300, Ocean, 2.0, 0.2, true),
        Julia(-0.8, 0.156, 3.2, 400, Fire, 2.5, 0.2),
        Julia(-0.391, -0.587, 2.9, 300, Ice, 2.5, 0.0, true, 0.1),
        Julia(0.285, 0.01, 2.4, 400, Orchid, 2.5, 0.3),
        Julia(-0.4, 0.6, 3.0, 400, Jade, 2.5, 0.2, true),
        Julia(-0.123, 0.745, 3.0, 300, Candy, 2.5, 0.5),
        Julia(-0.835, -0.2321, 1.4, 400, Copper, 3.0, 0.1, true, -0.1),
        Julia(0.355, 0.355, 2.6, 400, Rainbow, 1.8, 0.0),
        With(Julia(0.4, 0.0, 2.6, 300, Classic, 2.5, 0.0), Kind::Julia, 3),
        With(Mandelbrot(-1.762, 0.028, 0.09, 200, Fire, 2.5, 0.0), Kind::BurningShip),
        Mandelbrot(-0.7453, 0.1127, 0.008, 220, Fire, 3.0, 0.1, true, 0.125),
        With(Mandelbrot(0.3, 0.3, 1.2, 50, Orchid, 0.07, 0.2), Kind::Newton, 5),
    };
}

} // namespace

Theme FractalTheme()
{
    Theme theme { "fractals", "Фракталы", {} };
    int number = 0;
    for (const Fractal& f : Catalogue()) {
        ++number;
        // Captures the fractal by value, because the list from Catalogue is gone when the picture
        // is drawn later. Numbers are padded to two digits, as in fractal01.
        theme.pictures.push_back({ QString("fractal%1").arg(number, 2, 10, QChar('0')), [f] { return Render(f); } });
    }
    return theme;
}
