#pragma once

#include <QColor>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

// Linear-ish working colour, components nominally 0..1 (may overshoot during blending).
struct Colour {
    float r = 0, g = 0, b = 0;

    constexpr Colour() = default;
    constexpr Colour(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}

    static constexpr Colour Hex(unsigned rgb)
    {
        return { ((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f };
    }
    static Colour FromRgb(QRgb rgb) { return { qRed(rgb) / 255.0f, qGreen(rgb) / 255.0f, qBlue(rgb) / 255.0f }; }
    static Colour Hsv(double h, double s, double v); // h in turns (0..1, wraps)

    QRgb ToRgb() const
    {
        auto c = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return qRgb(c(r), c(g), c(b));
    }
    QColor ToQColor(int alpha = 255) const
    {
        const QRgb rgb = ToRgb();
        return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha);
    }
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    friend constexpr Colour operator+(Colour a, Colour b) { return { a.r + b.r, a.g + b.g, a.b + b.b }; }
    friend constexpr Colour operator-(Colour a, Colour b) { return { a.r - b.r, a.g - b.g, a.b - b.b }; }
    friend constexpr Colour operator*(Colour a, Colour b) { return { a.r * b.r, a.g * b.g, a.b * b.b }; }
    friend constexpr Colour operator*(Colour a, float k) { return { a.r * k, a.g * k, a.b * k }; }
    friend constexpr Colour operator*(float k, Colour a) { return a * k; }
    Colour& operator+=(Colour o) { return *this = *this + o; }
};

inline Colour Mix(Colour a, Colour b, double t)
{
    const float k = static_cast<float>(t);
    return { a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k };
}

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double SmoothStep(double e0, double e1, double x)
{
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Piecewise-linear gradient through evenly spaced stops; t is clamped to 0..1.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::initializer_list<Colour> stops) : stops_(stops) {}
    explicit Gradient(std::vector<Colour> stops) : stops_(std::move(stops)) {}

    Colour At(double t) const;
    // The same gradient repeated (t wraps around and runs back and forth).
    Colour Cyclic(double t) const;
    bool Empty() const { return stops_.empty(); }

private:
    std::vector<Colour> stops_;
};

// a + b * cos(2 pi (c t + d)) per channel: smooth periodic palettes with few parameters.
struct CosinePalette {
    Colour a, b, c, d;
    Colour At(double t) const;
};
