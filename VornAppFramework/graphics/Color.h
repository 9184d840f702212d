#pragma once

#include <cstdint>

namespace Vorn {

class DataSync;

// A colour as four ints. Components are meant to lie in 0..255; nothing clamps them.
class Color {
public:
    // Opaque black.
    constexpr Color() = default;
    // Packed 0xAARRGGBB. A value below 0x1000000 (top byte 0) is opaque, not transparent: it
    // unpacks with alpha 255, so 0xFFFFFF is opaque white and a fully transparent colour has no
    // packed form.
    Color(int32_t packed);
    Color(uint32_t packed);
    // Packed 0xRRGGBB (only the low 24 bits are used) and an alpha stored unchanged.
    Color(int32_t packedRgb, int32_t alphaValue);
    constexpr Color(int32_t redValue, int32_t greenValue, int32_t blueValue)
        : red(redValue), green(greenValue), blue(blueValue) {}
    constexpr Color(int32_t redValue, int32_t greenValue, int32_t blueValue, int32_t alphaValue)
        : red(redValue), green(greenValue), blue(blueValue), alpha(alphaValue) {}

    // Red, green and blue of the other colour with alpha 255.
    void CopyOpaque(const Color& other);

    int32_t GetRed() const { return red; }
    int32_t GetGreen() const { return green; }
    int32_t GetBlue() const { return blue; }
    // 0xAARRGGBB without masking: a component outside 0..255 spills into its neighbour. A colour
    // with alpha 0 packs to 0x00RRGGBB, which unpacks again as opaque.
    uint32_t ToInt() const;

    bool operator==(const Color& other) const;
    bool operator!=(const Color& other) const { return !(*this == other); }

    // Four int32 in the order red, green, blue, alpha; writes when saving, fills when loading.
    void Sync(DataSync& sync);

    // Opaque white; constant-initialised, so it is ready before any constructor runs.
    static const Color White;

    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 255;
};

} // namespace Vorn
