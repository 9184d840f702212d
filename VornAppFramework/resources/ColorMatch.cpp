/*
 * Maps ARGB colours to the nearest entry of a 256-entry palette and uses that to turn an image's
 * pixels into palette indices. Building a matcher sorts the palette and makes start tables; a
 * colour then goes through a cache to a search of the opaque entries, the translucent ones, or the
 * whole palette when its own part is empty. ReadPaletteSection reads a palette from a stream and
 * calls the matcher through a replaceable function pointer.
 */
#include "VornAppFramework/resources/ColorMatch.h"

#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Vorn {

namespace {

// Never null, as SetMatchColorsFunction swaps null for the default, so ReadPaletteSection calls it
// without a check.
MatchColorsFunction gMatchColors = MatchColorsToPalette;

int32_t Alpha(uint32_t colour) { return static_cast<int32_t>(colour >> 24); }
int32_t Red(uint32_t colour) { return static_cast<int32_t>((colour >> 16) & 0xFF); }
int32_t Green(uint32_t colour) { return static_cast<int32_t>((colour >> 8) & 0xFF); }
int32_t Blue(uint32_t colour) { return static_cast<int32_t>(colour & 0xFF); }

int32_t Square(int32_t value) { return value * value; }

// Has to pick the same channel as SortKey, because MatchOpaque compares the two to decide when to
// stop.
int32_t ChannelOf(uint32_t colour, int32_t channel)
{
    switch (channel) {
    case 1:
        return Red(colour);
    case 2:
        return Green(colour);
    default:
        return Blue(colour);
    }
}

// For each key value v, the first position in [first, last] whose key is not below v, or last
// when there is none.
template <typename KeyOf>
void BuildStartTable(std::array<uint8_t, 256>& table, int32_t first, int32_t last, KeyOf keyOf)
{
    // Keys ascend with position, so one cursor carried across all v fills the table in a single
    // pass. With keys 10, 10, 40 at positions 5 to 7 and last 7, v up to 10 gives 5 and any higher
    // v gives 7. Callers pass a last of at most 255, so the result fits a byte and is a real
    // entry.
    int32_t position = first;
    for (int32_t v = 0; v < 256; ++v) {
        while (position < last && keyOf(position) < v)
            ++position;
        table[static_cast<size_t>(v)] = static_cast<uint8_t>(position);
    }
}

} // namespace

void ColorMapHash::Init(int32_t variant)
{
    switch (variant) {
    case 1:
        multiplier = 1664525;
        increment = 0x3C6EF35F;
        break;
    case 2:
        multiplier = 0x015A4E35;
        increment = 1;
        break;
    case 3:
        multiplier = 0x41C64E6D;
        increment = 12345;
        break;
    case 4:
        multiplier = 0x08088405;
        increment = 1;
        break;
    case 6:
        multiplier = 69069;
        increment = 1;
        break;
    default:
        multiplier = 214013;
        increment = 2531011;
        break;
    }
    slots.fill(Slot {});
    counter = 0;
}

void GetClosestColorHelperBase::Match(const uint32_t* /*colours*/, uint8_t* /*indices*/, int32_t /*count*/) {}

int32_t GetClosestColorHelperBase::GetCounter() const
{
    return 0;
}

template <typename Hash, int Variant>
GetClosestColorHelper<Hash, Variant>::GetClosestColorHelper(const ColorMatchOptions& options)
    : palette(options.palette), sortChannel(std::clamp(options.sortChannel, 1, 3))
{
    hash.Init(options.hashVariant);
    for (int32_t i = 0; i < 256; ++i) {
        const uint32_t value = palette[i];
        Record& record = records[static_cast<size_t>(i)];
        record.value = static_cast<int32_t>(value);
        record.index = i;
        record.alpha = Alpha(value);
        record.red = Red(value);
        record.green = Green(value);
        record.blue = Blue(value);
        record.minus2Red = -2 * record.red;
        record.minus2Green = -2 * record.green;
        record.minus2Blue = -2 * record.blue;
        record.squareSum = Square(record.red) + Square(record.green) + Square(record.blue);
        // Opaque entries leave alpha out of their terms, since MatchOpaque compares them only with
        // opaque colours, where the alpha difference is 0. MatchTranslucent needs the alpha terms
        // and stays below opaqueStart, where every entry has them.
        if (record.alpha < 255) {
            record.minus2Alpha = -2 * record.alpha;
            record.squareSum += Square(record.alpha);
        }
    }
    // Alpha first puts the opaque entries at the end as one run, ordered by the sort channel. The
    // index as last key fixes the order of equal entries, which std::sort alone doesn't promise.
    std::sort(records.begin(), records.end(), [this](const Record& left, const Record& right) {
        if (left.alpha != right.alpha)
            return left.alpha < right.alpha;
        if (SortKey(left) != SortKey(right))
            return SortKey(left) < SortKey(right);
        return left.index < right.index;
    });

    opaqueStart = 256;
    for (int32_t position = 0; position < 256; ++position) {
        if (records[static_cast<size_t>(position)].alpha == 255) {
            opaqueStart = position;
            break;
        }
    }
    // The last entry of alpha 0, or 0 when there is none. MatchTranslucent uses it as its lower
    // bound, so of several fully transparent entries only this one is a candidate there.
    lastTransparent = 0;
    for (int32_t position = 0; position < opaqueStart; ++position) {
        if (records[static_cast<size_t>(position)].alpha == 0)
            lastTransparent = position;
    }
    transparentAnswer = records[0].index;

    if (opaqueStart > 0) {
        BuildStartTable(alphaStart, 0, opaqueStart - 1,
                        [this](int32_t position) { return records[static_cast<size_t>(position)].alpha; });
    }
    if (opaqueStart < 256) {
        BuildStartTable(channelStart, opaqueStart, 255,
                        [this](int32_t position) { return SortKey(records[static_cast<size_t>(position)]); });
    }
}

template <typename Hash, int Variant>
int32_t GetClosestColorHelper<Hash, Variant>::SortKey(const Record& record) const
{
    switch (sortChannel) {
    case 1:
        return record.red;
    case 2:
        return record.green;
    default:
        return record.blue;
    }
}

template <typename Hash, int Variant>
void GetClosestColorHelper<Hash, Variant>::Match(const uint32_t* colours, uint8_t* indices, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        indices[i] = MatchOne(colours[i]);
}

template <typename Hash, int Variant>
uint8_t GetClosestColorHelper<Hash, Variant>::MatchOne(uint32_t colour)
{
    const int32_t alpha = Alpha(colour);
    if (alpha == 0)
        return static_cast<uint8_t>(transparentAnswer);
    // Different colours can share a slot. The newer one takes it over, which may cost a repeated
    // search but can't give another colour's answer, because the full colour is compared.
    ColorMapHash::Slot& slot = hash.slots[ColorMapHash::SlotOf(colour)];
    if (slot.key != colour) {
        slot.key = colour;
        slot.index = -1;
    }
    if (slot.index < 0) {
        ++hash.counter;
        // The ordered searches read their start entry without checking that their part of the
        // palette has one, so an empty part must go to MatchAll.
        if (alpha == 255)
            slot.index = opaqueStart < 256 ? MatchOpaque(colour) : MatchAll(colour);
        else
            slot.index = opaqueStart > 0 ? MatchTranslucent(colour) : MatchAll(colour);
    }
    return static_cast<uint8_t>(slot.index);
}

template <typename Hash, int Variant>
int32_t GetClosestColorHelper<Hash, Variant>::MatchOpaque(uint32_t colour) const
{
    const int32_t r = Red(colour);
    const int32_t g = Green(colour);
    const int32_t b = Blue(colour);
    const int32_t v = ChannelOf(colour, sortChannel);
    const int32_t colourSum = r * r + g * g + b * b;
    // Each (c - p)^2 is expanded to c^2 - 2cp + p^2, with -2p and p^2 taken from the record: for c
    // = 100 and p = 90, 10000 - 18000 + 8100 = 100.
    auto distance = [&](const Record& record) {
        return colourSum + record.minus2Red * r + record.minus2Green * g + record.minus2Blue * b + record.squareSum;
    };

    int32_t best = channelStart[static_cast<size_t>(v)];
    int32_t bestDistance = distance(records[static_cast<size_t>(best)]);
    int32_t down = best;
    int32_t up = best;
    // Steps one entry down and one up in turn. A direction ends by moving its cursor out of range,
    // and the loop goes on until both have.
    while (down >= opaqueStart || up <= 255) {
        if (--down >= opaqueStart) {
            const Record& record = records[static_cast<size_t>(down)];
            // The sort channel's squared difference is a lower bound of the whole distance and
            // never shrinks further out, so no later entry this way can win. With a best of 50, a
            // difference of 8 (64) stops and 7 (49) goes on. An equal distance doesn't replace the
            // best.
            if (bestDistance < Square(v - SortKey(record))) {
                down = opaqueStart - 1;
            } else if (const int32_t d = distance(record); d < bestDistance) {
                best = down;
                bestDistance = d;
            }
        }
        if (++up < 256) {
            const Record& record = records[static_cast<size_t>(up)];
            if (bestDistance < Square(v - SortKey(record))) {
                up = 256;
            } else if (const int32_t d = distance(record); d < bestDistance) {
                best = up;
                bestDistance = d;
            }
        }
    }
    return records[static_cast<size_t>(best)].index;
}

// The same two-way search as MatchOpaque, but over entries ordered by alpha, so alpha is both part
// of the distance and the stopping test.
template <typename Hash, int Variant>
int32_t GetClosestColorHelper<Hash, Variant>::MatchTranslucent(uint32_t colour) const
{
    const int32_t a = Alpha(colour);
    const int32_t r = Red(colour);
    const int32_t g = Green(colour);
    const int32_t b = Blue(colour);
    const int32_t colourSum = a * a + r * r + g * g + b * b;
    auto distance = [&](const Record& record) {
        return colourSum + record.minus2Alpha * a + record.minus2Red * r + record.minus2Green * g
            + record.minus2Blue * b + record.squareSum;
    };
    const int32_t first = lastTransparent;
    const int32_t last = opaqueStart - 1;

    int32_t best = std::max<int32_t>(alphaStart[static_cast<size_t>(a)], first);
    int32_t bestDistance = distance(records[static_cast<size_t>(best)]);
    int32_t down = best;
    int32_t up = best;
    while (down >= first || up <= last) {
        if (--down >= first) {
            const Record& record = records[static_cast<size_t>(down)];
            if (bestDistance < Square(a - record.alpha)) {
                down = first - 1;
            } else if (const int32_t d = distance(record); d < bestDistance) {
                best = down;
                bestDistance = d;
            }
        }
        if (++up <= last) {
            const Record& record = records[static_cast<size_t>(up)];
            if (bestDistance < Square(a - record.alpha)) {
                up = last + 1;
            } else if (const int32_t d = distance(record); d < bestDistance) {
                best = up;
                bestDistance = d;
            }
        }
    }
    return records[static_cast<size_t>(best)].index;
}

template <typename Hash, int Variant>
int32_t GetClosestColorHelper<Hash, Variant>::MatchAll(uint32_t colour) const
{
    int32_t best = 0;
    // -1 means nothing has been compared yet, as real distances are 0 or more. Of equal distances
    // the lowest palette index wins.
    int32_t bestDistance = -1;
    for (int32_t i = 0; i < 256; ++i) {
        const uint32_t entry = palette[i];
        const int32_t d = Square(Alpha(colour) - Alpha(entry)) + Square(Red(colour) - Red(entry))
            + Square(Green(colour) - Green(entry)) + Square(Blue(colour) - Blue(entry));
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Has to follow the member definitions above; the header's extern declaration makes other source
// files rely on this instantiation.
template class GetClosestColorHelper<ColorMapHash, 0>;

GetClosestColorHelper565::GetClosestColorHelper565(const ColorMatchOptions& options)
    : GetClosestColorHelper<ColorMapHash, 0>(options)
{
}

void GetClosestColorHelper565::Match(const uint32_t* colours, uint8_t* indices, int32_t count)
{
    // All colours within one 5-6-5 step and of equal alpha become the same value, so they share
    // one cached answer. Red 0x50 to 0x57 gives 0x54 and green 0x50 to 0x53 gives 0x52.
    for (int32_t i = 0; i < count; ++i)
        indices[i] = MatchOne((colours[i] & 0xFFFCFEFCu) | 0x00040204u);
}

GetClosestColorHelperBase* CreateClosestColorHelper(const ColorMatchOptions& options)
{
    if (options.colorMask == ColorMatchOptions::Mask565)
        return new GetClosestColorHelper565(options);
    return new GetClosestColorHelper<ColorMapHash, 0>(options);
}

void MatchColorsToPalette(const ColorMatchOptions& options, const uint32_t* colours, uint8_t* indices,
                          int32_t count)
{
    // Built anew for each call, so cached answers last only for this batch.
    const std::unique_ptr<GetClosestColorHelperBase> helper(CreateClosestColorHelper(options));
    helper->Match(colours, indices, count);
}

MatchColorsFunction SetMatchColorsFunction(MatchColorsFunction function)
{
    const MatchColorsFunction previous = gMatchColors;
    gMatchColors = function != nullptr ? function : MatchColorsToPalette;
    return previous;
}

bool ReadPaletteSection(DataReader& reader, ImageLib::Image& image)
{
    const bool hasMask = reader.ReadBool();
    // ReadByte and ReadLong don't look at the cached bits, so without this a later ReadBool would
    // take this byte's leftovers.
    reader.FlushBits();
    const int32_t sortChannel = reader.ReadByte();
    // A byte of 0 means one entry and 255 means 256, so the loop can't leave the array.
    const int32_t count = reader.ReadByte() + 1;
    // Entries past count stay 0, which is fully transparent black, and the matcher still sees them
    // as part of the palette.
    auto palette = std::make_unique<uint32_t[]>(256);
    for (int32_t i = 0; i < count; ++i)
        palette[static_cast<size_t>(i)] = static_cast<uint32_t>(reader.ReadLong());
    // The section is consumed in full before the picture is checked, so a return of false leaves
    // the reader just past it.
    const uint32_t colorMask = hasMask ? static_cast<uint32_t>(reader.ReadLong()) : 0;

    // The size limit also keeps the pixel count inside the matcher's int32 count.
    if (!ImageLib::IsImageSizeAllowed(image.width, image.height))
        return false;
    const uint32_t* pixels = image.GetBits();
    if (pixels == nullptr)
        return false;
    const auto pixelCount = static_cast<int32_t>(static_cast<int64_t>(image.width) * image.height);
    auto indices = std::make_unique<uint8_t[]>(static_cast<size_t>(pixelCount));

    ColorMatchOptions options(palette.get(), sortChannel);
    options.colorMask = colorMask;
    gMatchColors(options, pixels, indices.get(), pixelCount);

    // Released only now, so a throw during reading or matching still frees both arrays.
    image.SetPalette(palette.release(), true);
    image.SetIndices(indices.release(), image.width, image.height, true);
    return true;
}

} // namespace Vorn
