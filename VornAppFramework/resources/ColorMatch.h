#pragma once

#include <array>
#include <cstdint>

namespace Vorn {

class DataReader;

namespace ImageLib {
class Image;
}

// How to match colours to a palette. A colour mask of Mask565 picks the matcher that first moves
// every colour to the middle of its 5-6-5 step.
struct ColorMatchOptions {
    static constexpr uint32_t Mask565 = 0xFFF8FCF8;

    ColorMatchOptions(const uint32_t* paletteEntries, int32_t channel)
        : palette(paletteEntries), sortChannel(channel)
    {
    }

    uint32_t colorMask = 0;
    int32_t hashVariant = 0;
    // 256 ARGB entries; must outlive the matcher made from the options.
    const uint32_t* palette = nullptr;
    // 1 red, 2 green, 3 blue; other values count as the nearer end of that range.
    int32_t sortChannel = 1;
};

// A direct-mapped cache of match answers: 16384 slots of (colour, palette index), index -1 for
// an empty slot.
class ColorMapHash {
public:
    static constexpr int32_t SlotCount = 16384;

    struct Slot {
        uint32_t key = 0;
        int32_t index = -1;
    };

    // Empties every slot, zeroes the counter and picks the variant's multiplier and increment.
    void Init(int32_t variant);
    // Whatever the variant, lookups use the multiplier 214013 and the increment 2531011.
    static uint32_t SlotOf(uint32_t colour) { return ((colour * 214013u + 2531011u) >> 16) & 0x3FFFu; }

    std::array<Slot, SlotCount> slots {};
    uint32_t multiplier = 214013;
    uint32_t increment = 2531011;
    // Searches run because the cache had no answer.
    int32_t counter = 0;
};

// A nearest-palette-entry matcher; the base matches nothing.
class GetClosestColorHelperBase {
public:
    GetClosestColorHelperBase() = default;
    GetClosestColorHelperBase(const GetClosestColorHelperBase&) = delete;
    GetClosestColorHelperBase& operator=(const GetClosestColorHelperBase&) = delete;
    virtual ~GetClosestColorHelperBase() = default;

    // One palette index per colour into indices.
    virtual void Match(const uint32_t* colours, uint8_t* indices, int32_t count);
    virtual int32_t GetCounter() const;
};

// Squared-distance matcher over the palette sorted by (alpha, sort channel, index): opaque
// colours search the opaque entries outward from the first entry whose sort channel is not below
// theirs, translucent ones the translucent entries by alpha, and each search stops in a direction
// once the sort key's difference alone exceeds the best distance. Colours of alpha 0 take the
// entry of the lowest alpha. Answers are cached per colour.
template <typename Hash, int Variant>
class GetClosestColorHelper : public GetClosestColorHelperBase {
public:
    explicit GetClosestColorHelper(const ColorMatchOptions& options);

    void Match(const uint32_t* colours, uint8_t* indices, int32_t count) override;
    int32_t GetCounter() const override { return hash.counter; }

protected:
    // One palette entry, with its distance terms worked out once.
    struct Record {
        int32_t value = 0;
        int32_t index = 0;
        int32_t alpha = 0;
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        int32_t minus2Alpha = 0;
        int32_t minus2Red = 0;
        int32_t minus2Green = 0;
        int32_t minus2Blue = 0;
        int32_t squareSum = 0;
    };

    // The cached answer for one colour.
    uint8_t MatchOne(uint32_t colour);
    int32_t MatchOpaque(uint32_t colour) const;
    int32_t MatchTranslucent(uint32_t colour) const;
    // Every entry by plain ARGB distance, for colours whose part of the palette is empty.
    int32_t MatchAll(uint32_t colour) const;
    int32_t SortKey(const Record& record) const;

    Hash hash;
    const uint32_t* palette = nullptr;
    int32_t sortChannel = 1;
    std::array<Record, 256> records {};
    int32_t opaqueStart = 256;
    int32_t lastTransparent = 0;
    int32_t transparentAnswer = 0;
    std::array<uint8_t, 256> alphaStart {};
    std::array<uint8_t, 256> channelStart {};
};

extern template class GetClosestColorHelper<ColorMapHash, 0>;

// The same matcher after moving each colour to the middle of its 5-6-5 step: colour & 0xFFFCFEFC
// | 0x00040204.
class GetClosestColorHelper565 : public GetClosestColorHelper<ColorMapHash, 0> {
public:
    explicit GetClosestColorHelper565(const ColorMatchOptions& options);

    void Match(const uint32_t* colours, uint8_t* indices, int32_t count) override;
};

// A new matcher for the options, owned by the caller.
GetClosestColorHelperBase* CreateClosestColorHelper(const ColorMatchOptions& options);
// Writes the nearest palette index of each of count colours into indices.
void MatchColorsToPalette(const ColorMatchOptions& options, const uint32_t* colours, uint8_t* indices,
                          int32_t count);

// What the image library matches colours with; MatchColorsToPalette from the start.
using MatchColorsFunction = void (*)(const ColorMatchOptions& options, const uint32_t* colours, uint8_t* indices,
                                     int32_t count);
// Replaces it (null puts MatchColorsToPalette back); answers the one replaced.
MatchColorsFunction SetMatchColorsFunction(MatchColorsFunction function);

// Reads a palette section (a has-mask bit alone in its byte, the sort channel byte, count - 1 as
// a byte, count int32 ARGB entries, the int32 colour mask when has-mask is set) and turns the
// picture's pixels into that palette's indices. Throws KelException when the section is cut
// short, with the picture unchanged. False, with the picture unchanged, when it has no pixels.
bool ReadPaletteSection(DataReader& reader, ImageLib::Image& image);

} // namespace Vorn
