#pragma once

#include <array>
#include <cstdint>

namespace Vorn {

// One colour channel of the display's pixel layout: its mask, its width in bits and the
// position of its lowest bit.
struct TriFillChannel {
    uint32_t mask = 0;
    int32_t bits = 0;
    int32_t shift = 0;
};

// What the fillers read besides their arguments, once at the start of every call: the
// application's saturating add table for additive drawing into A8R8G8B8 buffers, and the
// display's channel layout with one saturation table per channel for display surfaces. The
// application fills the first when it is constructed, the display the rest whenever it
// (re)initialises; tests install their own through TriFillContextScope. Only read while drawing.
struct TriFillContext {
    // The application's add8: 512 entries, entry i = min(i, 255). Not owned. While it is null,
    // additive fillers of A8R8G8B8 buffers draw nothing.
    const uint8_t* addTable = nullptr;
    // Whether addTable holds exactly that saturation, so a saturating byte add may stand in for it.
    bool addTableSaturates = false;
    // False until a display layout is set; fillers of display surfaces then draw nothing: with
    // no layout known, packing into empty masks would blacken every covered pixel of a surface
    // whose format is not known.
    bool hasDisplay = false;
    // Red, green, blue.
    std::array<TriFillChannel, 3> channels {};
    // Per channel of b bits, entry i = min(i, 2^b - 1) for i up to 2 x (2^b - 1).
    std::array<std::array<int32_t, 511>, 3> saturate {};
};

const TriFillContext& TriFillGetContext();

// The table stays the caller's and must outlive its use; null withdraws it.
void TriFillSetAddTable(const uint8_t* add8);

// Takes the display's red, green and blue masks and builds the saturation tables. Each mask must
// be one run of at most 8 set bits, or 0 (a channel that is always written 0); otherwise the
// display is withdrawn and the answer is false.
[[nodiscard]] bool TriFillSetDisplayLayout(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// Withdraws the display: fillers of display surfaces draw nothing until a layout is set again.
void TriFillClearDisplay();

// Keeps the context as it is at construction and puts it back at destruction.
class TriFillContextScope {
public:
    TriFillContextScope();
    ~TriFillContextScope();
    TriFillContextScope(const TriFillContextScope&) = delete;
    TriFillContextScope& operator=(const TriFillContextScope&) = delete;

private:
    TriFillContext saved;
};

} // namespace Vorn
