/*
 * Turns a number into a colour in three ways: by hue, along a list of stops, or from a cosine per
 * channel.
 */
#include "tools/catalog/Colour.h"

Colour Colour::Hsv(double h, double s, double v)
{
    // Hue -0.25 wraps to 0.75, giving 4.5: sector 4, halfway through.
    h = (h - std::floor(h)) * 6.0;
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const auto p = static_cast<float>(v * (1 - s));
    const auto q = static_cast<float>(v * (1 - s * f));
    const auto t = static_cast<float>(v * (1 - s * (1 - f)));
    const auto w = static_cast<float>(v);
    switch (sector) {
    case 0: return { w, t, p };
    case 1: return { q, w, p };
    case 2: return { p, w, t };
    case 3: return { p, q, w };
    case 4: return { t, p, w };
    default: return { w, p, q };
    }
}

Colour Gradient::At(double t) const
{
    if (stops_.empty())
        return {};
    if (stops_.size() == 1)
        return stops_.front();
    const double pos = Clamp01(t) * static_cast<double>(stops_.size() - 1);
    // Capped so that i + 1 exists: with three stops, t = 1 gives pos 2 but i 1, and the mix by 1.0
    // yields the last stop.
    const auto i = std::min(static_cast<size_t>(pos), stops_.size() - 2);
    return Mix(stops_[i], stops_[i + 1], pos - static_cast<double>(i));
}

Colour Gradient::Cyclic(double t) const
{
    const double f = t - 2.0 * std::floor(t / 2.0); // 0..2
    // The second half runs backwards: 1.25 reads At(0.75).
    return At(f <= 1.0 ? f : 2.0 - f);
}

Colour CosinePalette::At(double t) const
{
    constexpr double Tau = 6.283185307179586;
    auto ch = [t](float a, float b, float c, float d) {
        return static_cast<float>(a + b * std::cos(Tau * (c * t + d)));
    };
    return { ch(a.r, b.r, c.r, d.r), ch(a.g, b.g, c.g, d.g), ch(a.b, b.b, c.b, d.b) };
}
