/*
 * Converts colours between packed RGB, float channels and HSL. Lighter takes a paint through
 * ToHsl, moves the lightness and returns through FromHsl, and Darker is the same with the sign
 * turned. Channels stay unrounded floats between steps; ToArgb clamps and rounds them at the end.
 */
#include "tools/datagen/Paint.h"

#include <algorithm>
#include <cmath>

namespace Vorn::datagen {

namespace {

// All three run from 0 to 1; the hue is a fraction of a full turn, not degrees.
struct Hsl {
    float h = 0.0f;
    float s = 0.0f;
    float l = 0.0f;
};

Hsl ToHsl(const Paint& paint)
{
    const float high = std::max({paint.r, paint.g, paint.b});
    const float low = std::min({paint.r, paint.g, paint.b});
    Hsl hsl;
    hsl.l = (high + low) / 2.0f;
    const float range = high - low;
    // A grey has no hue, and for black or white the saturation's divisor would be zero, so hue and
    // saturation stay 0.
    if (range <= 0.0f)
        return hsl;
    hsl.s = hsl.l > 0.5f ? range / (2.0f - high - low) : range / (high + low);
    // The strongest channel picks the third of the colour wheel. Red 1, green 0, blue 0.5 gives
    // -0.5, and the added 6 makes it 5.5, a hue of about 0.917 after the division.
    if (high == paint.r)
        hsl.h = (paint.g - paint.b) / range + (paint.g < paint.b ? 6.0f : 0.0f);
    else if (high == paint.g)
        hsl.h = (paint.b - paint.r) / range + 2.0f;
    else
        hsl.h = (paint.r - paint.g) / range + 4.0f;
    hsl.h /= 6.0f;
    return hsl;
}

// The callers shift the hue by a third of a turn either way, so t may leave 0..1 by less than one
// turn and is wrapped once. The channel then climbs from p to q, holds, falls back and rests at p.
float HueChannel(float p, float q, float t)
{
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (t < 1.0f / 6.0f)
        return p + (q - p) * 6.0f * t;
    if (t < 0.5f)
        return q;
    if (t < 2.0f / 3.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

Paint FromHsl(const Hsl& hsl, float alpha)
{
    if (hsl.s <= 0.0f)
        return {hsl.l, hsl.l, hsl.l, alpha};
    // q is the strongest channel and p the weakest: lightness 0.5 with saturation 1 gives 1 and 0.
    const float q = hsl.l < 0.5f ? hsl.l * (1.0f + hsl.s) : hsl.l + hsl.s - hsl.l * hsl.s;
    const float p = 2.0f * hsl.l - q;
    return {HueChannel(p, q, hsl.h + 1.0f / 3.0f), HueChannel(p, q, hsl.h), HueChannel(p, q, hsl.h - 1.0f / 3.0f),
            alpha};
}

uint32_t Channel(float value)
{
    return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Paint Paint::Hex(uint32_t rgb)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

Paint Paint::WithAlpha(float alpha) const
{
    return {r, g, b, alpha};
}

Paint Paint::Lighter(float delta) const
{
    Hsl hsl = ToHsl(*this);
    // Lightness stops at the ends, so a step that hits one cannot be undone by the opposite step.
    hsl.l = std::clamp(hsl.l + delta, 0.0f, 1.0f);
    return FromHsl(hsl, a);
}

Paint Paint::Darker(float delta) const
{
    return Lighter(-delta);
}

Paint Paint::Mix(const Paint& other, float t) const
{
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

uint32_t Paint::ToArgb() const
{
    return (Channel(a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
}

} // namespace Vorn::datagen
