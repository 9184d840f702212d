/*
 * Checks how colours are matched to a 256-entry palette, how the matcher's cache behaves, and how
 * a serialized palette section turns a picture into indices. Palettes come from fixed seeds or are
 * set by hand, and answers are compared either with a brute-force nearest distance or with indices
 * worked out from the entries. MatchOne wraps the batch call for single colours, while Section
 * builds the bytes that ReadPaletteSection consumes. The matching function is replaceable shared
 * state, so the test that swaps it puts the default back before it ends.
 */
#include "VornAppFramework/resources/ColorMatch.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace Vorn {
namespace {

using ColorPalette = std::array<uint32_t, 256>;

// The result is signed so that the subtraction in Distance can go below zero; unsigned operands
// would wrap.
int32_t Channel(uint32_t colour, int shift) { return static_cast<int32_t>((colour >> shift) & 0xFF); }

// Squared distance over the four bytes, alpha included. 0xFF690000 against 0xFF640000 differs by 5
// in red only, which gives 25; the largest possible sum is 4 * 255 * 255 = 260100, well inside
// int32_t.
int32_t Distance(uint32_t a, uint32_t b)
{
    int32_t sum = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t d = Channel(a, shift) - Channel(b, shift);
        sum += d * d;
    }
    return sum;
}

// Sends one colour through the batch function with a count of 1. The options take a pointer to the
// palette's entries, so the palette has to live through the call.
uint8_t MatchOne(const ColorPalette& palette, uint32_t colour, int32_t channel = 1, uint32_t mask = 0)
{
    ColorMatchOptions options(palette.data(), channel);
    options.colorMask = mask;
    uint8_t index = 0;
    MatchColorsToPalette(options, &colour, &index, 1);
    return index;
}

// Opaque entries of distinct colours from a fixed seed.
ColorPalette RandomOpaquePalette(uint32_t seed)
{
    // The standard fixes the sequence of mt19937 for a given seed, so a failure repeats with the
    // same palette.
    std::mt19937 random(seed);
    ColorPalette palette {};
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0xFF000000u | (static_cast<uint32_t>(random()) & 0xFFFFFF);
    return palette;
}

TEST(ColorMatch, EveryEntryMatchesItselfAndOthersTheNearest)
{
    // The channel must not change how near the answer is, and 7 is tried although a colour has
    // only four byte channels.
    for (int32_t channel : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(channel);
        const ColorPalette palette = RandomOpaquePalette(static_cast<uint32_t>(channel) + 11);
        // The entries themselves first (distance 0), then random colours.
        std::mt19937 random(99);
        std::vector<uint32_t> colours(palette.begin(), palette.end());
        for (int i = 0; i < 5000; ++i)
            colours.push_back(0xFF000000u | (static_cast<uint32_t>(random()) & 0xFFFFFF));
        std::vector<uint8_t> indices(colours.size());
        MatchColorsToPalette(ColorMatchOptions(palette.data(), channel), colours.data(), indices.data(),
                             static_cast<int32_t>(colours.size()));
        for (size_t i = 0; i < colours.size(); ++i) {
            // Brute force over the palette gives the reference. Distances are compared rather than
            // indices because two entries can be equally near, and then either one is a right
            // answer.
            int32_t best = Distance(colours[i], palette[0]);
            for (uint32_t entry : palette)
                best = std::min(best, Distance(colours[i], entry));
            ASSERT_EQ(Distance(colours[i], palette[indices[i]]), best) << std::hex << colours[i];
        }
    }
}

TEST(ColorMatch, TranslucentColoursSearchTheTranslucentEntries)
{
    std::mt19937 random(5);
    ColorPalette palette {};
    for (size_t i = 0; i < palette.size(); ++i) {
        // Entries 0 to 7 are transparent, 8 to 127 translucent and the rest opaque. The remainder
        // is 0 to 253, so adding 1 gives alphas 1 to 254 and stays out of the other two groups.
        const uint32_t alpha = i < 8 ? 0 : (i < 128 ? static_cast<uint32_t>(random()) % 254 + 1 : 255);
        palette[i] = (alpha << 24) | (static_cast<uint32_t>(random()) & 0xFFFFFF);
    }
    // The search covers the translucent entries and the last transparent one in sorted order.
    std::vector<uint32_t> candidates;
    for (size_t i = 8; i < 128; ++i)
        candidates.push_back(palette[i]);
    std::vector<uint32_t> colours(3000);
    for (uint32_t& colour : colours)
        colour = ((static_cast<uint32_t>(random()) % 254 + 1) << 24) | (random() & 0xFFFFFF);
    std::vector<uint8_t> indices(colours.size());
    MatchColorsToPalette(ColorMatchOptions(palette.data(), 2), colours.data(), indices.data(),
                         static_cast<int32_t>(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint32_t answer = palette[indices[i]];
        const int32_t best = Distance(colours[i], answer);
        // The answer may also be the one transparent entry that is searched, which can lie nearer
        // than the candidates, so the check is "at most" rather than "equal".
        for (uint32_t entry : candidates)
            ASSERT_LE(best, Distance(colours[i], entry)) << std::hex << colours[i];
        ASSERT_NE(answer >> 24, 255u) << "translucent colours never take an opaque entry";
    }
}

TEST(ColorMatch, TiesAndTransparentColours)
{
    ColorPalette palette {};
    // The grey filler stays far from the opaque rows: red 105 is 23 away from it in red and 128 in
    // green and in blue.
    palette.fill(0xFF808080);
    palette[3] = 0xFF640000;  // red 100
    palette[9] = 0xFF6E0000;  // red 110
    palette[20] = 0x40102030;
    palette[21] = 0x10FFFFFF;
    palette[22] = 0x10000000;
    palette[30] = 0x00FF0000;
    palette[31] = 0x00000000;
    struct Row {
        const char* name;
        uint32_t colour;
        uint8_t expected;
    };
    // Red 105 is 5 from both entry 3 and entry 9 (25 each) and must give 9, while red 101 is 1
    // from entry 3 and 9 from entry 9. The colour 0x38102030 differs from entry 20 by 8 in alpha
    // only. For 0x01000000, entry 31 would be nearer (1) than entry 22 (15 * 15 = 225), but it
    // isn't in the searched range.
    const Row rows[] = {
        {"equal distance keeps the start position", 0xFF690000, 9},
        {"nearer below wins", 0xFF650000, 3},
        {"alpha 0 takes the lowest alpha, then lowest red", 0x00ABCDEF, 31},
        {"a translucent colour", 0x38102030, 20},
        {"of the transparent entries only the last sorted one is searched", 0x01000000, 22},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MatchOne(palette, row.colour, 1), row.expected);
    }
}

TEST(ColorMatch, The565VariantMatchesTheMiddleOfTheStep)
{
    ColorPalette palette {};
    palette.fill(0xFF000000);
    palette[1] = 0xFFF8FCF8;
    palette[2] = 0xFFFCFEFC;
    EXPECT_EQ(MatchOne(palette, 0xFFF8FCF8, 1, 0), 1);
    // With the mask the colour is matched as if it were 0xFFFCFEFC: half a step is added, 4 of 8
    // in the five-bit channels and 2 of 4 in the six-bit green. That makes entry 2 exact, where
    // the unmasked call finds entry 1 exact.
    EXPECT_EQ(MatchOne(palette, 0xFFF8FCF8, 1, ColorMatchOptions::Mask565), 2);

    ColorMatchOptions options(palette.data(), 1);
    options.colorMask = ColorMatchOptions::Mask565;
    // The factory picks the helper class from colorMask; dynamic_cast gives null if it made
    // another kind.
    const std::unique_ptr<GetClosestColorHelperBase> helper(CreateClosestColorHelper(options));
    EXPECT_NE(dynamic_cast<GetClosestColorHelper565*>(helper.get()), nullptr);
}

TEST(ColorMatch, CacheAnswersRepeatsAndSurvivesEviction)
{
    const ColorPalette palette = RandomOpaquePalette(3);
    // Two opaque colours that share a cache slot.
    const uint32_t first = 0xFF123456;
    // Starting one above the first colour keeps the two distinct, so a shared slot is a true
    // collision and not a repeat.
    uint32_t second = first + 1;
    while (ColorMapHash::SlotOf(second) != ColorMapHash::SlotOf(first))
        ++second;
    const uint8_t firstAnswer = MatchOne(palette, first);
    const uint8_t secondAnswer = MatchOne(palette, second);

    GetClosestColorHelper<ColorMapHash, 0> helper(ColorMatchOptions(palette.data(), 2));
    const uint32_t colours[] = {first, first, first, second, first, second, second};
    uint8_t indices[7] = {};
    // The second and third colours are cache hits. The fourth evicts the first one, the fifth and
    // sixth evict each other's entry in turn, and the seventh is a hit again: seven answers from
    // four searches.
    helper.Match(colours, indices, 7);
    const uint8_t expected[] = {firstAnswer, firstAnswer, firstAnswer, secondAnswer, firstAnswer, secondAnswer,
                                secondAnswer};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(indices[i], expected[i]) << "colour " << i;
    EXPECT_EQ(helper.GetCounter(), 4) << "searches: first, second, first again, second again";
}

TEST(ColorMatch, EmptySearchRangeFallsBackToEveryEntry)
{
    ColorPalette opaqueOnly {};
    opaqueOnly.fill(0xFF000000);
    opaqueOnly[77] = 0xFFFF0000;
    // Entry 77 is 127 away in alpha and 15 in red, 16354 in total; the black entries come to
    // 73729.
    EXPECT_EQ(MatchOne(opaqueOnly, 0x80F00000), 77) << "translucent colour, no translucent entries";

    ColorPalette translucentOnly {};
    translucentOnly.fill(0x80000000);
    translucentOnly[200] = 0xC000FF00;
    EXPECT_EQ(MatchOne(translucentOnly, 0xFF00F000), 200) << "opaque colour, no opaque entries";
}

// The section's bytes: the has-mask bit alone in its byte, the channel, count - 1, the entries,
// the mask when present.
std::vector<uint8_t> Section(bool hasMask, uint8_t channel, const std::vector<uint32_t>& entries, uint32_t mask)
{
    // The count is stored minus one so that 256 entries fit in a byte. The list must hold 1 to 256
    // entries: an empty one would wrap to 255.
    std::vector<uint8_t> bytes {static_cast<uint8_t>(hasMask ? 1 : 0), channel,
                                static_cast<uint8_t>(entries.size() - 1)};
    // Writes the low byte first, so 0xFFF8FCF8 becomes F8 FC F8 FF.
    auto word = [&bytes](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    for (uint32_t entry : entries)
        word(entry);
    if (hasMask)
        word(mask);
    return bytes;
}

TEST(ColorMatch, ReadPaletteSectionTurnsThePictureIntoPaletteForm)
{
    const std::vector<uint8_t> bytes =
        Section(true, 3, {0xFFFF0000, 0xFF0000FF, 0xFFF8FCF8, 0xFFFCFEFC}, ColorMatchOptions::Mask565);
    // The last argument leaves ownership with the vector, which therefore has to outlive the
    // reader.
    DataReader reader(bytes.data(), static_cast<int>(bytes.size()), false);
    ImageLib::Image image(2, 2, false);
    image.bits[0] = 0xFFEE1010;
    image.bits[1] = 0xFF1010EE;
    image.bits[2] = 0xFFF8FCF8;
    image.bits[3] = 0x00000000;
    ASSERT_TRUE(ReadPaletteSection(reader, image));
    EXPECT_EQ(reader.GetBytesLeft(), 0);
    // The conversion swaps the 32-bit pixels for an index array and a palette, so a converted
    // picture no longer has bits.
    EXPECT_EQ(image.bits, nullptr);
    ASSERT_NE(image.indices, nullptr);
    ASSERT_NE(image.palette, nullptr);
    EXPECT_EQ(image.palette[3], 0xFFFCFEFCu);
    EXPECT_EQ(image.palette[4], 0u) << "entries past the count are 0";
    EXPECT_EQ(image.palette[255], 0u);
    const uint8_t expected[] = {0, 1, 3, 4};  // the 565 step's middle; alpha 0 takes entry 4 (the first 0)
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(image.indices[i], expected[i]) << "pixel " << i;
}

TEST(ColorMatch, ReadPaletteSectionRefusals)
{
    // Cut short anywhere: the reader throws and the picture keeps its pixels.
    const std::vector<uint8_t> whole = Section(true, 1, {0xFF000000, 0xFFFFFFFF}, 0);
    // The section is 3 + 2 * 4 + 4 = 15 bytes, so lengths 0 to 14 cut it in the header, in an
    // entry or in the mask. The picture may be changed only once the whole section has been read.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        DataReader reader(whole.data(), static_cast<int>(length), false);
        ImageLib::Image image(1, 1, false);
        image.bits[0] = 0xFF123456;
        EXPECT_THROW(ReadPaletteSection(reader, image), KelException);
        ASSERT_NE(image.bits, nullptr);
        EXPECT_EQ(image.bits[0], 0xFF123456u);
        EXPECT_EQ(image.indices, nullptr);
    }

    // A picture without pixels reads the section and stays as it was.
    DataReader reader(whole.data(), static_cast<int>(whole.size()), false);
    // The return value is false, yet the section is consumed to its end, so whatever follows it in
    // the stream would still be read from the right place.
    ImageLib::Image sizeOnly(nullptr, 4, 4, false);
    EXPECT_FALSE(ReadPaletteSection(reader, sizeOnly));
    EXPECT_EQ(sizeOnly.indices, nullptr);
    EXPECT_EQ(reader.GetBytesLeft(), 0);
}

// Stands in for the real matcher and ignores palette and colours, so a 7 in the indices shows
// which function was called.
void MatchEverythingToSeven(const ColorMatchOptions&, const uint32_t*, uint8_t* indices, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        indices[i] = 7;
}

TEST(ColorMatch, ReadPaletteSectionMatchesThroughTheReplaceableFunction)
{
    // The setter returns the function it replaces, which lets the test confirm that the default
    // was active beforehand.
    const MatchColorsFunction previous = SetMatchColorsFunction(MatchEverythingToSeven);
    EXPECT_EQ(previous, &MatchColorsToPalette);
    const std::vector<uint8_t> bytes = Section(false, 2, {0xFF000000}, 0);
    DataReader reader(bytes.data(), static_cast<int>(bytes.size()), false);
    ImageLib::Image image(3, 1, false);
    ASSERT_TRUE(ReadPaletteSection(reader, image));
    // The last of three pixels is checked, which shows that the count passed covered the whole
    // picture.
    EXPECT_EQ(image.indices[2], 7);
    EXPECT_EQ(SetMatchColorsFunction(nullptr), &MatchEverythingToSeven);
    EXPECT_EQ(SetMatchColorsFunction(nullptr), &MatchColorsToPalette) << "null puts the default back";
}

} // namespace
} // namespace Vorn
