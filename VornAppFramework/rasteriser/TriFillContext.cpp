/*
 * Keeps the one shared context that fillers read. The add table and the display layout are set
 * independently. A layout is decoded into locals first, so a rejected mask withdraws the display
 * without leaving half a layout behind.
 */
#include "VornAppFramework/rasteriser/TriFillContext.h"

#include <cstddef>

namespace Vorn {
namespace {

TriFillContext context;

// A run of 0 to 8 set bits; false for a mask with a gap or a wider run.
bool DescribeChannel(uint32_t mask, TriFillChannel& channel)
{
    channel = TriFillChannel {};
    channel.mask = mask;
    if (mask == 0)
        return true;
    int32_t lowest = 0;
    while (((mask >> lowest) & 1u) == 0)
        ++lowest;
    const uint32_t run = mask >> lowest;
    // Adding 1 to an unbroken run clears all its bits: 0b111 & 0b1000 is 0, but 0b101 & 0b110
    // leaves 0b100.
    if ((run & (run + 1)) != 0)
        return false;
    int32_t bits = 0;
    while ((run >> bits) != 0)
        ++bits;
    if (bits > 8)
        return false;
    channel.bits = bits;
    channel.shift = lowest;
    return true;
}

} // namespace

const TriFillContext& TriFillGetContext()
{
    return context;
}

void TriFillSetAddTable(const uint8_t* add8)
{
    context.addTable = add8;
    context.addTableSaturates = add8 != nullptr;
    // A null table starts with the flag false, so it is never read; the first mismatch ends the
    // loop.
    for (size_t i = 0; i < 512 && context.addTableSaturates; ++i)
        context.addTableSaturates = add8[i] == (i < 255 ? i : 255);
}

bool TriFillSetDisplayLayout(uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    const std::array<uint32_t, 3> masks {redMask, greenMask, blueMask};
    std::array<TriFillChannel, 3> channels {};
    for (size_t c = 0; c < 3; ++c) {
        if (!DescribeChannel(masks[c], channels[c])) {
            TriFillClearDisplay();
            return false;
        }
    }
    for (size_t c = 0; c < 3; ++c) {
        // Five bits give max 31, so a sum of 20 + 15 reads 31; an empty mask gives all zeros.
        const int32_t max = (1 << channels[c].bits) - 1;
        for (size_t i = 0; i < context.saturate[c].size(); ++i)
            context.saturate[c][i] = static_cast<int32_t>(i) < max ? static_cast<int32_t>(i) : max;
    }
    context.channels = channels;
    context.hasDisplay = true;
    return true;
}

void TriFillClearDisplay()
{
    // The saturation tables stay filled; this flag keeps fillers from using them.
    context.hasDisplay = false;
    context.channels = {};
}

TriFillContextScope::TriFillContextScope() : saved(context) {}

TriFillContextScope::~TriFillContextScope()
{
    context = saved;
}

} // namespace Vorn
