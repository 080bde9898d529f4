// Fractals: Mandelbrot and Julia zooms, the burning ship and Newton basins, each with smooth
// colouring and a palette of its own.

#include "tools/catalog/Raster.h"
#include "tools/catalog/Themes.h"

#include <cmath>
#include <vector>

namespace {

enum class Kind { Mandelbrot, Julia, BurningShip, Newton };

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
constexpr double Bailout = 1e6;

struct Orbit {
    bool escaped = false;
    double nu = 0;    // smooth iteration count
    double trap = 0;  // closest approach to the axes (inside points)
    double light = 1; // relief shade
};

// Orbits side by side: two per vector register (SSE2, present on every x86-64), and two
// registers at once, so that independent chains of multiplications keep the processor busy.
constexpr int Width = 2;
constexpr int Chains = 2;
constexpr int Lanes = Width * Chains;
using Vec = double __attribute__((vector_size(Width * sizeof(double))));
using Mask = long long __attribute__((vector_size(Width * sizeof(double))));

inline Vec Abs(Vec v) { return v < 0 ? -v : v; }
inline Vec Min(Vec a, Vec b) { return a < b ? a : b; }
inline bool Any(Mask m) { return (m[0] | m[1]) != 0; }

// Closest approach of an inside orbit to the axes; only inside points need it, so it is
// worked out again for them rather than tracked for every orbit.
template <Kind K, int Power>
double Trap(const Fractal& f, double x, double y)
{
    double zr = K == Kind::Julia ? x : 0, zi = K == Kind::Julia ? y : 0;
    const double cr = K == Kind::Julia ? f.jr : x, ci = K == Kind::Julia ? f.ji : y;
    double trap = 1e9;
    const int steps = std::min(f.maxIter, 100);
    for (int i = 0; i < steps; ++i) {
        if constexpr (K == Kind::BurningShip) {
            zr = std::fabs(zr);
            zi = std::fabs(zi);
        }
        double r = zr, im = zi;
        for (int k = 1; k < Power; ++k) {
            const double t = r * zr - im * zi;
            im = r * zi + im * zr;
            r = t;
        }
        zr = r + cr;
        zi = im + ci;
        trap = std::min(trap, std::min(std::fabs(zr), std::fabs(zi)));
    }
    return trap;
}

template <Kind K, bool Relief, int Power>
void Iterate(const Fractal& f, const double* x, const double* y, double epsilon, Orbit* out)
{
    const Vec zero {};
    Vec zr[Chains], zi[Chains], cr[Chains], ci[Chains], dr[Chains], di[Chains];
    Vec savedR[Chains], savedI[Chains];
    Mask done[Chains];
    for (int n = 0; n < Chains; ++n) {
        const Vec vx = { x[n * Width], x[n * Width + 1] };
        const Vec vy = { y[n * Width], y[n * Width + 1] };
        if constexpr (K == Kind::Julia) {
            zr[n] = vx, zi[n] = vy, cr[n] = zero + f.jr, ci[n] = zero + f.ji;
        } else {
            zr[n] = zero, zi[n] = zero, cr[n] = vx, ci[n] = vy;
        }
        dr[n] = zero + (K == Kind::Julia ? 1.0 : 0.0), di[n] = zero; // dz/dc or dz/dz0
        savedR[n] = zr[n], savedI[n] = zi[n];
        done[n] = Mask {};
    }
    // Points inside fall into a cycle: compare with a saved point, saved at doubling
    // intervals, and stop once the orbit comes back to it.
    int saveAt = 8;
    int remaining = Lanes;
    for (int i = 0; i < f.maxIter && remaining > 0; ++i) {
#pragma GCC unroll 4
        for (int n = 0; n < Chains; ++n) {
            if constexpr (Relief) {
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
        }
#pragma GCC unroll 4
        for (int n = 0; n < Chains; ++n) {
            const Vec r2 = zr[n] * zr[n] + zi[n] * zi[n];
            const Mask escaped = (r2 > Bailout) & ~done[n];
            if (Any(escaped)) {
                for (int k = 0; k < Width; ++k) {
                    if (!escaped[k])
                        continue;
                    --remaining;
                    Orbit& o = out[n * Width + k];
                    o.escaped = true;
                    o.nu = i + 1 - std::log(std::log(r2[k]) * 0.5) / std::log(static_cast<double>(Power));
                    if constexpr (Relief) {
                        // Normal of the potential: z / z', lit from the upper left.
                        const double zx = zr[n][k], zy = zi[n][k], dx = dr[n][k], dy = di[n][k];
                        const double den = dx * dx + dy * dy;
                        double ur = (zx * dx + zy * dy) / den;
                        double ui = (zy * dx - zx * dy) / den;
                        const double len = std::hypot(ur, ui);
                        ur /= len, ui /= len;
                        constexpr double LightR = -0.6, LightI = 0.8, Height = 1.3;
                        o.light = std::max(0.0, (ur * LightR + ui * LightI + Height) / (1 + Height));
                    }
                }
                done[n] |= escaped;
            }
        }
        if ((i & 3) != 3)
            continue;
        // Checked every fourth step only: a cycle of period p still comes back within 4p steps.
#pragma GCC unroll 4
        for (int n = 0; n < Chains; ++n) {
            const Mask back = (Abs(zr[n] - savedR[n]) < epsilon) & (Abs(zi[n] - savedI[n]) < epsilon) & ~done[n];
            if (Any(back)) {
                remaining -= static_cast<int>((back[0] != 0) + (back[1] != 0));
                done[n] |= back;
            }
        }
        if (i + 1 == saveAt) {
            for (int n = 0; n < Chains; ++n)
                savedR[n] = zr[n], savedI[n] = zi[n];
            saveAt *= 2;
        }
    }
    for (int k = 0; k < Lanes; ++k)
        if (!out[k].escaped)
            out[k].trap = Trap<K, Power>(f, x[k], y[k]);
}

template <Kind K, bool Relief>
void Iterate(const Fractal& f, const double* x, const double* y, double epsilon, Orbit* out)
{
    switch (f.power) {
    case 3: return Iterate<K, Relief, 3>(f, x, y, epsilon, out);
    case 4: return Iterate<K, Relief, 4>(f, x, y, epsilon, out);
    default: return Iterate<K, Relief, 2>(f, x, y, epsilon, out);
    }
}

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
        const double den = dr * dr + di * di + 1e-300;
        const double sr = (nr * dr + ni * di) / den, si = (ni * dr - nr * di) / den;
        zr -= sr, zi -= si;
        last = sr * sr + si * si;
        if (last < Tolerance)
            break;
    }
    double root = std::atan2(zi, zr) / (2 * Pi) * n;
    root = std::round(root < -0.01 ? root + n : root);
    // Convergence is quadratic near a root: the last step's size makes the count continuous.
    const double t = i - std::log2(std::max(1e-300, std::log(last + 1e-300) / std::log(Tolerance)));
    const double glow = std::exp(-std::max(0.0, t - 3) * 0.1);
    const Colour base = f.palette.At(root / (n - 1));
    const Colour band = f.palette.Cyclic(t * f.density + f.offset + root / n);
    const Colour c = Mix(band * 0.6f, base, 0.3 + 0.7 * glow);
    return c * static_cast<float>(0.45 + 0.55 * glow) + Colour(0.08f, 0.08f, 0.08f) * static_cast<float>(glow * glow);
}

class Sampler {
public:
    static constexpr int MaxBatch = 8;

    explicit Sampler(const Fractal& f)
        : f_(f)
        , scale_(f.width / PictureWidth)
        , cos_(std::cos(f.angle * 2 * Pi))
        , sin_(std::sin(f.angle * 2 * Pi))
        , epsilon_(scale_ * 1e-3)
    {
    }

    // Colours of `count` points (a multiple of Lanes) given in pixel coordinates.
    void At(int count, const double* px, const double* py, Colour* out) const
    {
        double x[MaxBatch], y[MaxBatch];
        for (int k = 0; k < count; ++k) {
            const double u = (px[k] - PictureWidth / 2.0) * scale_;
            const double v = (PictureHeight / 2.0 - py[k]) * scale_;
            x[k] = f_.cx + u * cos_ - v * sin_;
            y[k] = f_.cy + u * sin_ + v * cos_;
        }
        if (f_.kind == Kind::Newton) {
            for (int k = 0; k < count; ++k)
                out[k] = NewtonBasins(f_, x[k], y[k]);
            return;
        }
        if (f_.kind == Kind::BurningShip) // flipped so the ship sails upright
            for (int k = 0; k < count; ++k)
                y[k] = -y[k];
        for (int base = 0; base < count; base += Lanes) {
            const double* vx = x + base;
            const double* vy = y + base;
            Orbit orbits[Lanes];
            switch (f_.kind) {
            case Kind::Julia:
                f_.relief ? Iterate<Kind::Julia, true>(f_, vx, vy, epsilon_, orbits)
                          : Iterate<Kind::Julia, false>(f_, vx, vy, epsilon_, orbits);
                break;
            case Kind::BurningShip:
                Iterate<Kind::BurningShip, false>(f_, vx, vy, epsilon_, orbits);
                break;
            default:
                f_.relief ? Iterate<Kind::Mandelbrot, true>(f_, vx, vy, epsilon_, orbits)
                          : Iterate<Kind::Mandelbrot, false>(f_, vx, vy, epsilon_, orbits);
            }
            for (int k = 0; k < Lanes; ++k)
                out[base + k] = Paint(orbits[k]);
        }
    }

private:
    Colour Paint(const Orbit& o) const
    {
        if (!o.escaped) {
            // Faint bands of the orbit trap, so the inside is not one flat area.
            const double band = 0.5 + 0.5 * std::cos(std::log(o.trap + 1e-9) * 2.0);
            return Mix(f_.interior, f_.palette.Cyclic(std::log(o.trap + 1e-9) * 0.15) * 0.5f, 0.25 + band * 0.5);
        }
        const Colour c = f_.palette.Cyclic(std::log(o.nu + 1) * f_.density + f_.offset);
        return f_.relief ? c * static_cast<float>(0.3 + 0.85 * o.light) : c;
    }

    const Fractal& f_;
    double scale_, cos_, sin_, epsilon_;
};

float Difference(Colour a, Colour b)
{
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

QImage Render(const Fractal& f)
{
    // One sample per pixel, then two or four more wherever neighbours differ: smooth edges at
    // a fraction of the cost of sampling everything several times.
    const Sampler sampler(f);
    constexpr int Batch = Sampler::MaxBatch;
    const int w = PictureWidth, h = PictureHeight;
    static_assert(PictureWidth % Batch == 0);
    std::vector<Colour> sum(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; x += Batch) {
            double px[Batch], py[Batch];
            for (int k = 0; k < Batch; ++k)
                px[k] = x + k + 0.5, py[k] = y + 0.5;
            sampler.At(Batch, px, py, &sum[static_cast<size_t>(y * w + x)]);
        }
    }

    struct Extra {
        double x, y;
        int pixel;
    };
    std::vector<Extra> extras;
    std::vector<unsigned char> samples(static_cast<size_t>(w * h), 1);
    constexpr double SubX[] = { 0.2, 0.8, 0.3, 0.7 };
    constexpr double SubY[] = { 0.3, 0.7, 0.8, 0.2 };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            float diff = 0;
            for (auto [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } }) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && nx < w && ny >= 0 && ny < h)
                    diff = std::max(diff, Difference(sum[static_cast<size_t>(i)], sum[static_cast<size_t>(ny * w + nx)]));
            }
            if (diff < 0.25f)
                continue;
            const int count = diff < 0.7f ? 2 : 4;
            for (int k = 0; k < count; ++k)
                extras.push_back({ x + SubX[k], y + SubY[k], i });
            samples[static_cast<size_t>(i)] = static_cast<unsigned char>(1 + count);
        }
    }
    // Evaluated after the scan, so the differences above all compare first samples.
    for (size_t start = 0; start < extras.size(); start += Batch) {
        double px[Batch], py[Batch];
        Colour c[Batch];
        const size_t n = std::min<size_t>(Batch, extras.size() - start);
        for (size_t k = 0; k < Batch; ++k) {
            const Extra& e = extras[start + std::min(k, n - 1)];
            px[k] = e.x, py[k] = e.y;
        }
        sampler.At(Batch, px, py, c);
        for (size_t k = 0; k < n; ++k)
            sum[static_cast<size_t>(extras[start + k].pixel)] += c[k];
    }

    QImage image = NewPicture();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<size_t>(y * w + x);
            line[x] = (sum[i] * (1.0f / samples[i])).ToRgb();
        }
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
const Gradient Basins { Colour::Hex(0xD84315), Colour::Hex(0xFFB300), Colour::Hex(0x2E7D32),
                        Colour::Hex(0x00838F), Colour::Hex(0x3949AB) };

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
    Fractal f = Mandelbrot(0, 0, width, iter, palette, density, offset, relief, angle);
    f.kind = Kind::Julia;
    f.jr = jr, f.ji = ji;
    return f;
}

Fractal With(Fractal f, Kind kind, int power = 2)
{
    f.kind = kind;
    f.power = power;
    return f;
}

std::vector<Fractal> Catalogue()
{
    return {
        Mandelbrot(-0.743643887037151, 0.131825904205330, 0.0032, 600, Classic, 3.0, 0.3),
        Julia(-0.70176, -0.3842, 1.1, 400, Candy, 3.0, 0.1, true, 0.05),
        Mandelbrot(0.2855, 0.0115, 0.012, 400, Ocean, 3.0, 0.5, false, 0.1),
        Mandelbrot(-0.761574, -0.0847596, 0.003, 500, Orchid, 3.0, 0.0, true),
        Mandelbrot(-1.768778833, -0.001738996, 0.00012, 500, Ice, 3.0, 0.2),
        Mandelbrot(-0.1011, 0.9563, 0.015, 500, Forest, 4.5, 0.4),
        Mandelbrot(-0.77477, -0.13737, 0.00025, 700, Copper, 3.5, 0.0, true),
        Julia(-0.75, 0.11, 2.2, 500, Candy, 2.5, 0.6),
        Mandelbrot(-0.16070135, 1.0375665, 0.00012, 600, Jade, 2.5, 0.1, true),
        Mandelbrot(-0.235125, 0.827215, 0.0002, 600, Rainbow, 1.5, 0.0),
        Julia(-0.1, 0.651, 2.8, 400, Classic, 2.5, 1.1, true, 0.1),
        Mandelbrot(-0.5, 0.0, 3.0, 300, Ocean, 2.0, 0.2, true),
        Julia(-0.8, 0.156, 3.2, 400, Fire, 2.5, 0.2),
        Julia(-0.7269, 0.1889, 0.9, 300, Ice, 2.5, 0.0, true, 0.2),
        Julia(0.285, 0.01, 2.4, 400, Orchid, 2.5, 0.3),
        Julia(-0.4, 0.6, 3.0, 400, Jade, 2.5, 0.2, true),
        Julia(-0.123, 0.745, 3.0, 300, Candy, 2.5, 0.5),
        Julia(-0.835, -0.2321, 1.4, 400, Copper, 3.0, 0.1, true, -0.1),
        Julia(0.355, 0.355, 2.6, 400, Rainbow, 1.8, 0.0),
        With(Julia(0.4, 0.0, 2.6, 300, Classic, 2.5, 0.0), Kind::Julia, 3),
        With(Julia(-0.6, 0.42, 2.4, 300, Forest, 2.5, 0.3), Kind::Julia, 4),
        With(Mandelbrot(-1.762, 0.028, 0.09, 300, Fire, 2.5, 0.0), Kind::BurningShip),
        Julia(-0.8, 0.156, 0.6, 250, Jade, 3.0, 0.4, false, 0.15),
        With(Mandelbrot(0, 0, 2.4, 50, Basins, 0.08, 0.0), Kind::Newton, 3),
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
        theme.pictures.push_back({ QString("fractal%1").arg(number, 2, 10, QChar('0')), [f] { return Render(f); } });
    }
    return theme;
}
