/*
 * Converts colours between four separate ints and one packed 32-bit value, and passes them through
 * a DataSync. The packed constructors all end in the unsigned one, which alone chooses the default
 * alpha.
 */
#include "VornAppFramework/graphics/Color.h"

#include "VornAppFramework/resources/DataSync.h"

namespace Vorn {

const Color Color::White(255, 255, 255);

Color::Color(uint32_t packed)
    : red(static_cast<int32_t>((packed >> 16) & 0xFFu)),
      green(static_cast<int32_t>((packed >> 8) & 0xFFu)),
      blue(static_cast<int32_t>(packed & 0xFFu)),
      alpha(packed < 0x1000000u ? 255 : static_cast<int32_t>(packed >> 24))
{
}

// The cast keeps the bit pattern, so -1 becomes 0xFFFFFFFF, opaque white.
Color::Color(int32_t packed)
    : Color(static_cast<uint32_t>(packed))
{
}

Color::Color(int32_t packedRgb, int32_t alphaValue)
    : Color(static_cast<uint32_t>(packedRgb) & 0xFFFFFFu)
{
    // The masked value has a top byte of 0, so the delegated constructor has just set alpha to
    // 255; overwriting it here lets an alpha of 0 survive.
    alpha = alphaValue;
}

void Color::CopyOpaque(const Color& other)
{
    red = other.red;
    green = other.green;
    blue = other.blue;
    alpha = 255;
}

uint32_t Color::ToInt() const
{
    // Unsigned so that alpha reaching the sign bit, or a negative component, only spills bits.
    const auto a = static_cast<uint32_t>(alpha);
    const auto r = static_cast<uint32_t>(red);
    const auto g = static_cast<uint32_t>(green);
    const auto b = static_cast<uint32_t>(blue);
    return ((a << 8 | r) << 8 | g) << 8 | b;
}

bool Color::operator==(const Color& other) const
{
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
}

void Color::Sync(DataSync& sync)
{
    sync.SyncLong(red);
    sync.SyncLong(green);
    sync.SyncLong(blue);
    sync.SyncLong(alpha);
}

} // namespace Vorn
