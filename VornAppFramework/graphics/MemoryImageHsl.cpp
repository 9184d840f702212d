/*
 * Shifts the hue, saturation and lightness of packed 32-bit pixels by fixed offsets, leaving the
 * top byte, alpha, as it was. Each colour goes through ToHsl, takes the offsets in ShiftHSL, which
 * wraps hue and clamps the other two, and returns through FromHsl, which relies on those ranges.
 * CreateHSLShiftedImage applies this to a new image: to the pixels when the source has no palette,
 * else to the palette entries alone.
 */
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>

namespace Vorn {

namespace {

// Hue, saturation and lightness on 0..255 scales (saturation may reach 256 before clamping).
struct Hsl {
    // ToHsl can give 256 here: pure red has 1536 sixths, and 1536 / 6 is 256. FromHsl needs
    // 0..255, so the wrap in ShiftHSL must come between them.
    int64_t hue = 0;
    int64_t saturation = 0;
    int64_t lightness = 0;
};

Hsl ToHsl(int64_t red, int64_t green, int64_t blue)
{
    const int64_t high = std::max({ red, green, blue });
    const int64_t low = std::min({ red, green, blue });
    const int64_t range = high - low;
    Hsl hsl;
    hsl.lightness = (high + low) / 2;
    // A grey has no range to divide by and keeps hue and saturation 0.
    if (range == 0)
        return hsl;

    hsl.saturation = hsl.lightness <= 128 ? range * 256 / (high + low) : range * 256 / (512 - high - low);
    // The hue in sixths of the circle, each sixth 256 wide.
    int64_t sixths = 0;
    // When two channels tie for highest, the earlier test wins. Orange 255, 128, 0 gives 256 - 127
    // = 129 sixths, so hue 21.
    if (red == high)
        sixths = green == low ? (high - blue) * 256 / range + 0x500 : 0x100 - (high - green) * 256 / range;
    else if (green == high)
        sixths = blue == low ? (high - red) * 256 / range + 0x100 : 0x300 - (high - blue) * 256 / range;
    else
        sixths = red == low ? (high - green) * 256 / range + 0x300 : 0x500 - (high - red) * 256 / range;
    hsl.hue = sixths / 6;
    return hsl;
}

uint32_t FromHsl(const Hsl& hsl, uint32_t alpha)
{
    const int64_t l = hsl.lightness;
    const int64_t s = hsl.saturation;
    // m2 is the highest channel and m1 the lowest, mirrored about the lightness. Integer division
    // loses a little: pure red with zero offsets arrives as l 127, s 255 and returns as 254, 0, 0.
    const int64_t m2 = l >= 128 ? l + s - l * s / 255 : (s + 255) * l / 255;
    const int64_t m1 = 2 * l - m2;
    const int64_t sector = (6 * hsl.hue) >> 8;
    const int64_t fraction = hsl.hue - 256 * sector / 6;
    const double t = static_cast<double>((m2 - m1) * 6 * fraction) / 255.0;
    // The fraction can reach 43, so t may exceed m2 - m1. Hue 85 with m2 254 and m1 0 gives t near
    // 257, and down would fall below 0 without its limit.
    const int64_t up = std::min<int64_t>(static_cast<int64_t>(static_cast<double>(m1) + t), 255);
    const int64_t down = std::max<int64_t>(static_cast<int64_t>(static_cast<double>(m2) - t), 0);

    int64_t rgb[3] = {};
    switch (sector) {
    case 0: rgb[0] = m2, rgb[1] = up, rgb[2] = m1; break;
    case 1: rgb[0] = down, rgb[1] = m2, rgb[2] = m1; break;
    case 2: rgb[0] = m1, rgb[1] = m2, rgb[2] = up; break;
    case 3: rgb[0] = m1, rgb[1] = down, rgb[2] = m2; break;
    case 4: rgb[0] = up, rgb[1] = m1, rgb[2] = m2; break;
    default: rgb[0] = m2, rgb[1] = m1, rgb[2] = down; break;
    }
    const auto channel = [](int64_t value) { return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 255)); };
    return alpha << 24 | channel(rgb[0]) << 16 | channel(rgb[1]) << 8 | channel(rgb[2]);
}

} // namespace

void ShiftHSL(const uint32_t* source, uint32_t* target, size_t count, int hueOffset, int saturationOffset,
              int lightnessOffset)
{
    if (source == nullptr || target == nullptr)
        return;
    // Any offset is a turn of the colour circle, so reduce it to 0..255 first; then the sum of a
    // hue (0..256) and the offset needs at most one wrap.
    const int64_t hueShift = (int64_t { hueOffset } % 256 + 256) % 256;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t color = source[i];
        Hsl hsl = ToHsl((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
        hsl.hue += hueShift;
        if (hsl.hue >= 256)
            hsl.hue -= 256;
        hsl.saturation = std::clamp<int64_t>(hsl.saturation + saturationOffset, 0, 255);
        hsl.lightness = std::clamp<int64_t>(hsl.lightness + lightnessOffset, 0, 255);
        target[i] = FromHsl(hsl, color >> 24);
    }
}

std::unique_ptr<MemoryImage> CreateHSLShiftedImage(MemoryImage& source, int hueOffset, int saturationOffset,
                                                   int lightnessOffset)
{
    source.Precache(false);
    const int32_t gridWidth = source.GetBitsWidth();
    const int32_t gridHeight = source.GetBitsHeight();

    auto image = std::make_unique<MemoryImage>();
    image->Create(gridWidth, gridHeight);
    const size_t count = image->PixelCount();
    if (source.palette.empty()) {
        const uint32_t* pixels = source.GetBits();
        // The buffer must hold at least count + 1 words, as the guard word goes after the last
        // pixel.
        std::vector<uint32_t> shifted(CheckedPixelWords(count));
        ShiftHSL(pixels, shifted.data(), count, hueOffset, saturationOffset, lightnessOffset);
        shifted[count] = PixelGuardWord;
        image->bits = std::move(shifted);
    } else {
        image->colorIndices = source.colorIndices;
        image->colorIndices.resize(count, 0);
        // Entries past the end of a shorter source palette stay 0.
        image->palette.assign(256, 0);
        ShiftHSL(source.palette.data(), image->palette.data(), std::min<size_t>(source.palette.size(), 256),
                 hueOffset, saturationOffset, lightnessOffset);
    }
    image->SetLogicalSize(source.width, source.height);
    return image;
}

} // namespace Vorn
