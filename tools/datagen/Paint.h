/*
 * Holds the colour type and the named colours built from it. A Paint is a plain value: its methods
 * return a new one and leave their own object alone, so steps can be chained from a palette entry,
 * as in shading, then setting the alpha, then packing. Nothing is clamped to the channel range on
 * construction or mixing; that happens in ToArgb.
 */
#pragma once

#include <cstdint>

namespace Vorn::datagen {

// A straight-alpha colour with channels in 0..1.
struct Paint {
    // The order of the four fields matters: the methods build their results with brace lists in
    // this order, so moving a field would swap channels without a compile error.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque unless told otherwise, so a default Paint is solid black, not transparent.
    float a = 1.0f;

    // From 0xRRGGBB, opaque.
    static Paint Hex(uint32_t rgb);
    // Replaces the alpha rather than scaling it: 0.5 on a paint already at 0.5 stays 0.5.
    Paint WithAlpha(float alpha) const;
    // HSL lightness moved by delta (0.18 is the highlight step, -0.18 the shade step).
    Paint Lighter(float delta = 0.18f) const;
    // Works on lightness, not by scaling the channels: white at lightness 1 goes to 0.82, which
    // packs as 209 in each colour channel.
    Paint Darker(float delta = 0.18f) const;
    // A straight mix toward other by t.
    Paint Mix(const Paint& other, float t) const;
    // Packed 0xAARRGGBB, rounded.
    uint32_t ToArgb() const;
};

// The palette of the art direction; every colour the generator draws with comes from here.
namespace Palette {
// Hex is not constexpr, so none of these can be used in a constant expression. Ink's lightness is
// about 0.15, less than the default step, so Darker() turns it fully black.
inline const Paint Ink = Paint::Hex(0x2B2522);
// Its lightness is about 0.93, so the default Lighter() reaches the upper end and gives plain
// white; a highlight on a colour this pale needs a smaller step to keep its tint.
inline const Paint Cream = Paint::Hex(0xFFF4DC);
inline const Paint White = Paint::Hex(0xFFFFFF);
inline const Paint PanelFill = Paint::Hex(0xF6EBD3);
inline const Paint CounterRed = Paint::Hex(0xC8383A);
inline const Paint TrimRed = Paint::Hex(0x8E1F24);
inline const Paint Teal = Paint::Hex(0x2FA7A0);
inline const Paint Mint = Paint::Hex(0x9FE0C8);
inline const Paint FloorLight = Paint::Hex(0xEDE3CC);
inline const Paint FloorDark = Paint::Hex(0x3C3C46);
inline const Paint SteelLight = Paint::Hex(0xC9D2DA);
inline const Paint SteelMid = Paint::Hex(0x96A3AE);
inline const Paint SteelDark = Paint::Hex(0x5E6A75);
inline const Paint Chrome = Paint::Hex(0xEEF3F6);
inline const Paint Sky = Paint::Hex(0x8FD3F4);
inline const Paint DeepSky = Paint::Hex(0x4AA6DC);
// Equal to White, but a separate entry: changing one leaves the other as it is.
inline const Paint Cloud = Paint::Hex(0xFFFFFF);
inline const Paint CloudShade = Paint::Hex(0xDCEAF4);
inline const Paint Grass = Paint::Hex(0x79C257);
inline const Paint Sand = Paint::Hex(0xF2D89B);
inline const Paint Sea = Paint::Hex(0x3A9AD9);
inline const Paint Bun = Paint::Hex(0xE0A044);
inline const Paint Crust = Paint::Hex(0xA95F22);
inline const Paint Toast = Paint::Hex(0xC9853A);
inline const Paint Patty = Paint::Hex(0x6E3A1F);
inline const Paint Bacon = Paint::Hex(0xC4473A);
inline const Paint BaconFat = Paint::Hex(0xF3B9A0);
inline const Paint Chicken = Paint::Hex(0xE9B86A);
inline const Paint Lettuce = Paint::Hex(0x6CC04A);
inline const Paint Tomato = Paint::Hex(0xE23D2E);
inline const Paint Onion = Paint::Hex(0xE9D8F0);
inline const Paint Pepper = Paint::Hex(0x3FA34D);
inline const Paint Carrot = Paint::Hex(0xF28C28);
inline const Paint Pea = Paint::Hex(0x8CCB4A);
inline const Paint Olive = Paint::Hex(0x3B3B2E);
inline const Paint Mushroom = Paint::Hex(0xD8C3A5);
inline const Paint Cheese = Paint::Hex(0xFFD23F);
inline const Paint Vanilla = Paint::Hex(0xFFF1C9);
inline const Paint Chocolate = Paint::Hex(0x6B3A22);
inline const Paint Strawberry = Paint::Hex(0xF49AC1);
inline const Paint Fudge = Paint::Hex(0x4A2414);
inline const Paint Cherry = Paint::Hex(0xC8102E);
inline const Paint Syrup = Paint::Hex(0xB5651D);
inline const Paint Cola = Paint::Hex(0x5A2A1A);
inline const Paint OrangeSoda = Paint::Hex(0xFF9A1F);
inline const Paint LemonLime = Paint::Hex(0xB7E04A);
inline const Paint Coffee = Paint::Hex(0x4B2E20);
inline const Paint Milk = Paint::Hex(0xFAFAF5);
inline const Paint Juice = Paint::Hex(0xFFB52E);
inline const Paint CupPaper = Paint::Hex(0xF7F7F2);
// The same value as CounterRed, held separately, so a new counter colour does not reach the cups
// unless this is changed too.
inline const Paint CupStripe = Paint::Hex(0xC8383A);
inline const Paint Plate = Paint::Hex(0xF7F7F2);
inline const Paint PlateRim = Paint::Hex(0xD5D8DA);
inline const Paint BowlFill = Paint::Hex(0xF2E6D0);
inline const Paint Gold = Paint::Hex(0xF2B61F);
inline const Paint Heart = Paint::Hex(0xE8364F);
inline const Paint GoodGreen = Paint::Hex(0x3DBB5A);
inline const Paint WarnAmber = Paint::Hex(0xF5A623);
inline const Paint BadRed = Paint::Hex(0xD7263D);
} // namespace Palette

} // namespace Vorn::datagen
