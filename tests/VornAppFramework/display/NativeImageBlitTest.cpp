/*
 * Checks the blitters by drawing small sprites onto images kept in memory and comparing the
 * resulting surface words bit for bit. A test builds a display for a pixel format, a source image
 * from 32-bit pixels and an opaque destination, calls the straight or the mirrored blit, and reads
 * the destination's surface or its kept pixels. The mask order and the blitters' code path are
 * program-wide, so scope objects set them before the drawing and put them back afterwards. Where
 * two routes must agree, both draw on equal backgrounds and the whole surfaces are compared.
 */
#include "VornAppFramework/display/NativeImage.h"

#include "VornAppFramework/rasteriser/TriFill.h"

#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/NativeImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace Vorn {
namespace {

using namespace test;

// Sets the program-wide mask order for one test and puts the old value back.
class MaskOrderScope {
public:
    // The initialiser reads the old value before the body overwrites it; assigning in the body
    // first would lose the value the destructor has to put back.
    explicit MaskOrderScope(bool rgbOrdered) : saved(RGBOrderedMasks) { RGBOrderedMasks = rgbOrdered; }
    ~MaskOrderScope() { RGBOrderedMasks = saved; }
    // A copied scope would restore the order a second time, perhaps after another scope had set a
    // new one.
    MaskOrderScope(const MaskOrderScope&) = delete;
    MaskOrderScope& operator=(const MaskOrderScope&) = delete;

private:
    bool saved = false;
};

enum class DisplayFormat { Argb32, R5G6B5, X1R5G5B5, B5G6R5 };

// Three formats come from ready-made helpers. B5G6R5 leaves the switch and is built from explicit
// masks below, which also gives the function a return for a value outside the enumeration.
std::unique_ptr<NativeDisplay> MakeFormat(DisplayFormat format)
{
    switch (format) {
    case DisplayFormat::Argb32:
        return MakeDisplay32();
    case DisplayFormat::R5G6B5:
        return MakeDisplay565();
    case DisplayFormat::X1R5G5B5:
        return MakeDisplay555();
    case DisplayFormat::B5G6R5:
        break;
    }
    // Red takes the low five bits and blue the high five, the reverse of 565. Thus 0xFF123456 is
    // stored as blue 10, green 13 and red 2, which is 0x51A2.
    return MakeTestDisplay(16, 0x001F, 0x07E0, 0xF800);
}

// Gives an image its 32-bit pixels without making a surface; the blit under test has to do that.
// The display is passed by address, so the tests keep it alive for as long as they use the image.
std::unique_ptr<MemorySurfaceImage> MakeDest(NativeDisplay& display, int width, int height, uint32_t pixel)
{
    auto image = std::make_unique<MemorySurfaceImage>(&display);
    // The product is taken in int before the cast, which is ample for these sizes; the widest
    // image made here has 300 pixels.
    image->SetBits(std::vector<uint32_t>(static_cast<size_t>(width * height), pixel), width, height);
    return image;
}

std::unique_ptr<MemoryImage> MakeSource(const std::vector<uint32_t>& pixels, int width, int height)
{
    return NewImage(width, height, pixels);
}

// One row of the exact-word table. Two source pixels let a single blit cover two alphas or two
// saturation cases, and they also show whether mirroring swaps the columns.
struct BlitCase {
    const char* name;
    DisplayFormat format;
    // The same 565 layout gives different words in the two orders, because the order picks the
    // blending arithmetic.
    bool rgbOrdered;
    // Two source pixels side by side over two destination pixels of one colour.
    uint32_t source[2];
    // A 32-bit pixel even for 16-bit displays. Its alpha is 0xFF in each row, because a
    // destination with transparency would be drawn as a memory image and have no surface words to
    // compare.
    uint32_t dest;
    Color color;
    // 0 blends and 1 adds; these are the two modes that draw.
    int drawMode;
    // The two surface words after the straight blit; the mirrored blit gives them swapped.
    uint32_t expected[2];
};

// The words pin down rounding. Alpha 0x64 over white leaves 155 for the destination: in packed 565
// that becomes 155 >> 3 = 19 and green is 63 * 19 >> 5 = 37 (0x94B2), while the 8-bit form gives
// 63 * 155 >> 8 = 38 (0x94D2). On 32 bits the top byte counts too: an opaque white copy leaves
// 0xFF there, an untouched pixel 0x00. A red tint of 0x12 gives 18 * 255 >> 8 = 17, or 0x11.
const BlitCase BlitCases[] = {
    // Normal mode, white.
    {"32-bit opaque run copies, translucent blends premultiplied", DisplayFormat::Argb32, false,
     {0xFF123456, 0x80FF0000}, 0xFFFFFFFF, Color::White, 0, {0xFF123456, 0x80FF7F7F}},
    {"32-bit opaque source copies, alpha 0 is left alone", DisplayFormat::Argb32, false, {0xFF123456, 0x00FFFFFF},
     0xFF808080, Color::White, 0, {0xFF123456, 0x00808080}},
    {"565 RGB-ordered blends in the packed form with 5-bit alpha", DisplayFormat::R5G6B5, true, {0xFF123456, 0x64000000},
     0xFFFFFFFF, Color::White, 0, {0x11AA, 0x94B2}},
    {"565 BGR-ordered blends channel by channel with 8-bit alpha", DisplayFormat::R5G6B5, false, {0xFF123456, 0x64000000},
     0xFFFFFFFF, Color::White, 0, {0x11AA, 0x94D2}},
    {"B5G6R5 blends channel by channel", DisplayFormat::B5G6R5, false, {0xFF123456, 0x64000000}, 0xFFFFFFFF,
     Color::White, 0, {0x51A2, 0x94D2}},
    {"555 RGB-ordered blends in the packed form", DisplayFormat::X1R5G5B5, true, {0xFF123456, 0x64000000}, 0xFFFFFFFF,
     Color::White, 0, {0x08CA, 0x4A52}},
    {"555 opaque source copies", DisplayFormat::X1R5G5B5, false, {0xFF123456, 0x00FFFFFF}, 0xFF000000, Color::White, 0,
     {0x08CA, 0x0000}},
    // Normal mode, grey.
    {"565 opaque grey scales by k = 128 >> 3", DisplayFormat::R5G6B5, true, {0xFFFFFFFF, 0x80FFFFFF}, 0xFF000000,
     Color(128, 128, 128), 0, {0x7BEF, 0x4208}},
    {"grey treats red and blue alike, whatever their order", DisplayFormat::B5G6R5, false, {0xFFFFFFFF, 0x80FFFFFF},
     0xFF000000, Color(128, 128, 128), 0, {0x7BEF, 0x4208}},
    {"555 opaque grey", DisplayFormat::X1R5G5B5, true, {0xFFFFFFFF, 0x80FFFFFF}, 0xFF000000, Color(128, 128, 128), 0,
     {0x3DEF, 0x2108}},
    {"32-bit opaque grey", DisplayFormat::Argb32, false, {0xFF123456, 0x80FFFFFF}, 0xFF000000, Color(128, 128, 128), 0,
     {0x00091A2B, 0x00404040}},
    {"32-bit half-transparent white counts as grey", DisplayFormat::Argb32, false, {0xFF123456, 0x80FFFFFF}, 0xFF000000,
     Color(255, 255, 255, 128), 0, {0x00091A2B, 0x00404040}},
    {"32-bit translucent grey keeps part of the destination", DisplayFormat::Argb32, false, {0xFF123456, 0x80FF0000},
     0xFFFFFFFF, Color(255, 255, 255, 128), 0, {0x008899AA, 0x00FFBFBF}},
    // Normal mode, any other colour.
    {"32-bit red tint", DisplayFormat::Argb32, false, {0xFF123456, 0x80FFFFFF}, 0xFF000000, Color(255, 0, 0), 0,
     {0x00110000, 0x007F0000}},
    {"565 red tint", DisplayFormat::R5G6B5, true, {0xFFFFFFFF, 0x80FFFFFF}, 0xFF000000, Color(255, 0, 0), 0,
     {0xF000, 0x7800}},
    {"16-bit grey below alpha 255 takes the masked tint", DisplayFormat::R5G6B5, true, {0xFFFFFFFF, 0x80FFFFFF},
     0xFF808080, Color(255, 255, 255, 128), 0, {0xBDF7, 0xA514}},
    // Additive mode.
    {"32-bit additive saturates and adds", DisplayFormat::Argb32, false, {0xFFFFFFFF, 0xFF010203}, 0xFF102030,
     Color::White, 1, {0x00FFFFFF, 0x00112233}},
    {"32-bit additive adds premultiplied, black is skipped", DisplayFormat::Argb32, false, {0x80FF0000, 0xFF000000},
     0xFFA01010, Color::White, 1, {0x00FF1010, 0x00A01010}},
    {"32-bit additive tint", DisplayFormat::Argb32, false, {0xFF804020, 0xFFFFFFFF}, 0xFF000000,
     Color(255, 255, 255, 128), 1, {0x00402010, 0x007F7F7F}},
    {"565 additive", DisplayFormat::R5G6B5, true, {0xFFFFFFFF, 0xFF080808}, 0xFF102030, Color::White, 1,
     {0xFFFF, 0x1947}},
    {"565 additive tint", DisplayFormat::R5G6B5, false, {0xFFFFFFFF, 0xFF808080}, 0xFF000000, Color(255, 0, 255), 1,
     {0xF01E, 0x780F}},
    {"555 additive white on white stays at the field maximum", DisplayFormat::X1R5G5B5, true, {0xFFFFFFFF, 0xFF080808},
     0xFFFFFFFF, Color::White, 1, {0x7FFF, 0x7FFF}},
};

TEST(NativeImageBlit, EveryVariantGivesItsExactWords)
{
    // Declared ahead of the displays, so it is destroyed after them and the layout is put back
    // last.
    TriFillContextScope context;
    for (const BlitCase& row : BlitCases) {
        SCOPED_TRACE(row.name);
        // Set before the display is made and held until the row ends, so set-up and both blits see
        // one mask order.
        MaskOrderScope order(row.rgbOrdered);
        auto display = MakeFormat(row.format);
        auto source = MakeSource({row.source[0], row.source[1]}, 2, 1);

        auto straight = MakeDest(*display, 2, 1, row.dest);
        straight->Blt(source.get(), 0, 0, Rect(0, 0, 2, 1), row.color, row.drawMode);
        EXPECT_EQ(Hex(straight->SurfacePixel(0, 0)), Hex(row.expected[0]));
        EXPECT_EQ(Hex(straight->SurfacePixel(1, 0)), Hex(row.expected[1]));
        // After a successful draw the surface is the sole copy. Keeping the 32-bit pixels as well
        // would leave a stale version of the image.
        EXPECT_TRUE(straight->bits.empty());
        // The locks taken while drawing have to be balanced when the blit returns.
        EXPECT_EQ(straight->lockCount, 0);

        // A new destination is needed, since the straight blit has already changed the first one
        // and a second blend would build on that result.
        auto mirrored = MakeDest(*display, 2, 1, row.dest);
        mirrored->BltMirror(source.get(), 0, 0, Rect(0, 0, 2, 1), row.color, row.drawMode);
        EXPECT_EQ(Hex(mirrored->SurfacePixel(0, 0)), Hex(row.expected[1])) << "mirrored";
        EXPECT_EQ(Hex(mirrored->SurfacePixel(1, 0)), Hex(row.expected[0])) << "mirrored";
        EXPECT_TRUE(mirrored->bits.empty());
    }
}

// Draws one sprite from plain pixels and from a palette and expects equal surfaces. The sprite has
// opaque, translucent and transparent pixels, and its first and last are the same colour, so two
// places can share a palette entry.
TEST(NativeImageBlit, PaletteSourcesDrawLikeTheirPixels)
{
    TriFillContextScope context;
    MaskOrderScope order(true);
    for (DisplayFormat format : {DisplayFormat::Argb32, DisplayFormat::R5G6B5}) {
        auto display = MakeFormat(format);
        const std::vector<uint32_t> pixels = {0xFF123456, 0x80FF0000, 0x00000000, 0xFF123456};
        auto plain = MakeSource(pixels, 4, 1);
        // A second image is needed because the conversion to a palette works in place; with one
        // image there would be nothing left to compare against.
        auto indexed = MakeSource(pixels, 4, 1);
        // If the conversion failed, the test would compare plain pixels with plain pixels and pass
        // without meaning.
        ASSERT_TRUE(indexed->Palletize());
        for (int drawMode : {0, 1}) {
            auto expected = MakeDest(*display, 4, 1, 0xFF406080);
            auto actual = MakeDest(*display, 4, 1, 0xFF406080);
            expected->Blt(plain.get(), 0, 0, Rect(0, 0, 4, 1), Color(200, 100, 50), drawMode);
            actual->Blt(indexed.get(), 0, 0, Rect(0, 0, 4, 1), Color(200, 100, 50), drawMode);
            EXPECT_EQ(actual->surface, expected->surface) << "draw mode " << drawMode;
            // The mirrored white blit goes on top of the tinted result on both sides, so it blends
            // over a background with several colours instead of a flat one.
            actual->BltMirror(indexed.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, drawMode);
            expected->BltMirror(plain.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, drawMode);
            EXPECT_EQ(actual->surface, expected->surface) << "mirrored, draw mode " << drawMode;
        }
    }
}

// A run length is held in one byte, so a longer run has to be read as several counts. From column
// 10 of a 300-pixel run, 290 pixels remain: 255, then 35. A walk that stopped after the first
// count would leave columns 265 to 299 of the straight blit undrawn.
TEST(NativeImageBlit, LongRunsAreWalkedInPiecesOfAtMost255)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto source = MakeSource(std::vector<uint32_t>(300, 0x80FF0000), 300, 1);
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror ? "mirrored" : "straight");
        auto dest = MakeDest(*display, 300, 1, 0xFFFFFFFF);
        // Start inside the run: its first byte counts the pixels from there.
        if (mirror)
            dest->BltMirror(source.get(), 10, 0, Rect(10, 0, 290, 1), Color::White, 0);
        else
            dest->Blt(source.get(), 10, 0, Rect(10, 0, 290, 1), Color::White, 0);
        // The ten columns left of the blit must keep the background, whose surface word has no
        // alpha byte. The assertion leaves the test at the first wrong column, which avoids
        // hundreds of reports for one fault.
        for (int32_t x = 0; x < 300; ++x)
            ASSERT_EQ(Hex(dest->SurfacePixel(x, 0)), Hex(x < 10 ? 0x00FFFFFFu : 0x80FF7F7Fu)) << "x " << x;
    }
}

// Puts the blitters' code path back when the test ends.
class BlitPathScope {
public:
    // Setting a path returns the one in force before, so a single call both switches and saves.
    explicit BlitPathScope(MemoryImage::BlitPath path) : saved(MemoryImage::SetBlitPath(path)) {}
    ~BlitPathScope() { MemoryImage::SetBlitPath(saved); }
    BlitPathScope(const BlitPathScope&) = delete;
    BlitPathScope& operator=(const BlitPathScope&) = delete;

private:
    MemoryImage::BlitPath saved;
};

// Compares the fastest path with the reference path on random sprites. Widths 1 to 70 give every
// remainder for groups of 4, 8 or 16 pixels, so the leftover pixels at the end of a row are
// covered along with whole groups.
TEST(NativeImageBlit, VectorFormGivesTheReferenceBits)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    // A fixed seed makes the sprites the same on each run, so a failing width can be reproduced.
    std::mt19937 engine(1234);
    auto random = [&engine] { return static_cast<uint32_t>(engine()); };
    for (int width = 1; width <= 70; ++width) {
        SCOPED_TRACE(width);
        // Translucent runs of every length up to the width, with opaque and transparent pixels
        // between them; a misaligned destination column.
        std::vector<uint32_t> sprite(static_cast<size_t>(width * 2));
        for (uint32_t& pixel : sprite) {
            const uint32_t pick = random() % 8;
            // About one pixel in eight is transparent and one in eight opaque. The rest get 1 + (0
            // to 253), so 1 to 254, which keeps them from turning into either special case by
            // chance.
            const uint32_t alpha = pick == 0 ? 0 : pick == 1 ? 255 : 1 + random() % 254;
            pixel = alpha << 24 | (random() & 0xFFFFFF);
        }
        // Makes sure that wider sprites start with a translucent pixel at full channel values,
        // whatever the random draw gave.
        if (width > 2)
            sprite[0] = 0x80FFFFFF;
        auto source = MakeSource(sprite, width, 2);
        // Three extra columns on the left put the first drawn word 12 bytes into the row. They
        // also show a write that starts too early.
        std::vector<uint32_t> background(static_cast<size_t>((width + 3) * 2));
        // The background has to be opaque for the image to be drawn through a surface.
        for (uint32_t& pixel : background)
            pixel = 0xFF000000 | (random() & 0xFFFFFF);

        auto reference = std::make_unique<MemorySurfaceImage>(display.get());
        reference->SetBits(background, width + 3, 2);
        auto vector = std::make_unique<MemorySurfaceImage>(display.get());
        vector->SetBits(background, width + 3, 2);
        {
            // The inner block ends the scope before the second one begins, so the two path changes
            // don't overlap.
            BlitPathScope path(MemoryImage::BlitPath::Reference);
            reference->Blt(source.get(), 3, 0, Rect(0, 0, width, 2), Color::White, 0);
        }
        {
            BlitPathScope path(MemoryImage::BlitPath::Fastest);
            vector->Blt(source.get(), 3, 0, Rect(0, 0, width, 2), Color::White, 0);
        }
        // The whole surface is compared, margin columns included, and a mismatch ends the test at
        // that width.
        ASSERT_EQ(vector->surface, reference->surface);
    }
}

// Source column s lands on x = 1 + 2 - s, so column 0 goes to x 3 and column 2 to x 1. Rows keep
// their order. The blit at (1, 1) leaves an untouched column on either side and an untouched row
// on top, which would show a shift by one.
TEST(NativeImageBlit, MirroredBlitWritesTheFirstSourceColumnLast)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto source = MakeSource({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006}, 3, 2);
    auto dest = MakeDest(*display, 5, 3, 0xFF000000);
    dest->BltMirror(source.get(), 1, 1, Rect(0, 0, 3, 2), Color::White, 0);

    // Indexed by row, then column. Untouched words are 0 because the black background loses its
    // alpha byte in the surface.
    const uint32_t expected[3][5] = {
        {0, 0, 0, 0, 0},
        {0, 0xFF000003, 0xFF000002, 0xFF000001, 0},
        {0, 0xFF000006, 0xFF000005, 0xFF000004, 0},
    };
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(Hex(dest->SurfacePixel(x, y)), Hex(expected[y][x])) << x << ", " << y;
}

TEST(NativeImageBlit, RectanglesReachingPastAGridAreCut)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto source = MakeSource({0x80FF0000, 0xFF00FF00}, 2, 1);
    auto dest = MakeDest(*display, 2, 1, 0xFF000000);
    // Source column 0 falls at x -1 and is cut, so the opaque green of column 1 must land on x 0;
    // cutting the destination without moving the source start would put red there.
    dest->Blt(source.get(), -1, 0, Rect(0, 0, 2, 1), Color::White, 0);
    // The rectangle is wider than the source and also runs past the destination. One pixel is
    // left: red at alpha 0x80 over black at x 1, premultiplied to 0x80800000.
    dest->Blt(source.get(), 1, 0, Rect(0, 0, 4, 1), Color::White, 0);
    EXPECT_EQ(Hex(dest->SurfacePixel(0, 0)), Hex(0xFF00FF00));
    EXPECT_EQ(Hex(dest->SurfacePixel(1, 0)), Hex(0x80800000));
}

// An opaque source can be copied from its surface or drawn from its pixels. The table covers the
// four placements of the two images, and the pixel route is expected where the source alone is in
// video memory.
TEST(NativeImageBlit, OpaqueSurfaceSourceUsesTheSurfaceCopyUnlessOnlyItIsInVideoMemory)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    struct Row {
        const char* name;
        bool sourceVideo;
        bool destVideo;
        bool surfaceCopy;
    };
    static const Row rows[] = {
        {"both in system memory", false, false, true},
        {"both in video memory", true, true, true},
        {"destination in video memory", false, true, true},
        {"only the source in video memory", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemorySurfaceImage source(display.get());
        source.SetBits({0xFF123456, 0xFF654321}, 2, 1);
        source.SetVideoMemory(row.sourceVideo);
        // The surface has to exist before the next step can change a word in it.
        ASSERT_TRUE(source.GenerateSurface());
        // The surface now differs from the pixels, so the two paths can be told apart.
        source.SetSurfacePixel(0, 0, 0x00ABCDEF);
        auto dest = MakeDest(*display, 2, 1, 0xFF000000);
        dest->SetVideoMemory(row.destVideo);

        dest->Blt(&source, 0, 0, Rect(0, 0, 2, 1), Color::White, 0);

        // The changed word appears if the surface was copied. The original colour with 0xFF in its
        // top byte appears if the pixels were drawn.
        EXPECT_EQ(Hex(dest->SurfacePixel(0, 0)), Hex(row.surfaceCopy ? 0x00ABCDEFu : 0xFF123456u));
        EXPECT_TRUE(dest->bits.empty());
    }
}

// The caller holds a lock on the destination while the surface copy runs. The copy has to release
// that lock, do its work and take it again, so that the caller's later unlock still matches.
TEST(NativeImageBlit, SurfaceCopyUnlocksAroundItAndRestoresTheLock)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    MemorySurfaceImage source(display.get());
    source.SetBits({0xFF123456}, 1, 1);
    ASSERT_TRUE(source.GenerateSurface());
    auto dest = MakeDest(*display, 1, 1, 0xFF000000);
    ASSERT_TRUE(dest->GenerateSurface());
    ASSERT_TRUE(dest->Lock());
    // Counted after the test's own lock, so the differences below belong to the blit alone.
    const int locks = dest->lockCalls;
    const int unlocks = dest->unlockCalls;

    dest->NormalBlt(&source, 0, 0, Rect(0, 0, 1, 1), Color::White);

    EXPECT_EQ(dest->lockCount, 1);
    EXPECT_EQ(dest->unlockCalls, unlocks + 1);
    EXPECT_EQ(dest->lockCalls, locks + 1);
    // The zero top byte shows that the word came from the source's surface; drawing from the
    // pixels would have left 0xFF123456.
    EXPECT_EQ(Hex(dest->SurfacePixel(0, 0)), Hex(0x00123456));
    dest->Unlock();
}

// A destination with transparent or translucent pixels stays in 32-bit form. The same blit on a
// plain memory image gives the expected pixels, so an exact match also shows that nothing was cut
// to 565 on the way.
TEST(NativeImageBlit, DestinationWithTransparencyDrawsAsAMemoryImage)
{
    TriFillContextScope context;
    auto display = MakeDisplay565();
    const std::vector<uint32_t> destPixels = {0xFF102030, 0x00000000, 0x80405060, 0xFFFFFFFF};
    auto source = MakeSource({0x80FF0000, 0xFF00FF00, 0xC0123456, 0x00FFFFFF}, 2, 2);
    for (int drawMode : {0, 1}) {
        SCOPED_TRACE(drawMode);
        auto reference = NewImage(2, 2, destPixels);
        reference->CommitBits();
        reference->Blt(source.get(), 0, 0, Rect(0, 0, 2, 2), Color(200, 100, 50), drawMode);
        auto dest = std::make_unique<MemorySurfaceImage>(display.get());
        dest->SetBits(destPixels, 2, 2);

        dest->Blt(source.get(), 0, 0, Rect(0, 0, 2, 2), Color(200, 100, 50), drawMode);

        EXPECT_FALSE(dest->HasSurface());
        EXPECT_TRUE(SamePixels(*dest, *reference));

        // There is no software mirrored blit.
        dest->BltMirror(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, drawMode);
        // The reference was not drawn on again, so equality here means that the mirrored call
        // changed nothing.
        EXPECT_TRUE(SamePixels(*dest, *reference));
    }
}

TEST(NativeImageBlit, SourcesThatAreNotMemoryImagesDrawNothing)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    Image plain;
    plain.width = 1;
    plain.height = 1;
    // A marker that the blits must overwrite with the current frame number: the source is stamped
    // as drawn even though it has no pixels to draw.
    plain.lastDrawnFrame = -5;
    auto dest = MakeDest(*display, 1, 1, 0xFF102030);
    dest->Blt(&plain, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
    dest->BltMirror(&plain, 0, 0, Rect(0, 0, 1, 1), Color::White, 1);
    dest->Blt(nullptr, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
    dest->BltMirror(nullptr, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
    EXPECT_EQ(plain.lastDrawnFrame, CurrentDrawFrame);
    // The destination keeps its 32-bit pixels, alpha byte included, after four calls that draw
    // nothing.
    EXPECT_TRUE(HasPixels(*dest, {0xFF102030}));
}

TEST(NativeImageBlit, OtherDrawModesDrawNothingButKeepThePixels)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto source = MakeSource({0xFFFFFFFF}, 1, 1);
    auto dest = MakeDest(*display, 1, 1, 0xFF102030);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 2);
    dest->BltMirror(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 2);
    // Mode 2 must return before the pixels are given up for a surface, otherwise the image would
    // change form without having been drawn on.
    EXPECT_TRUE(HasPixels(*dest, {0xFF102030}));
}

// When the logical size differs from the pixel grid, a one-to-one copy is impossible and the blit
// has to scale. Its result must match a direct rasteriser call with the same place, rectangle,
// colour and mode.
TEST(NativeImageBlit, SourceOfAnotherSizeGoesThroughTheRasteriser)
{
    TriFillContextScope context;
    TriFillInitTable();
    for (DisplayFormat format : {DisplayFormat::Argb32, DisplayFormat::R5G6B5}) {
        auto display = MakeFormat(format);
        auto source = MakeSource({0xFF0000FF, 0x80FF0000, 0xFF00FF00, 0xFFFFFFFF}, 2, 2);
        // The 2 x 2 pixels now stand for a 4 x 4 image, so a source pixel spreads over two columns
        // and two rows.
        source->SetLogicalSize(4, 4);
        for (int drawMode : {0, 1}) {
            SCOPED_TRACE(drawMode);
            auto viaRasteriser = MakeDest(*display, 7, 7, 0xFF204060);
            viaRasteriser->BltTri(source.get(), 1.0f, 1.0f, Color(255, 255, 255, 200), drawMode, Rect(0, 0, 4, 4),
                                  true);
            auto dest = MakeDest(*display, 7, 7, 0xFF204060);
            dest->Blt(source.get(), 1, 1, Rect(0, 0, 4, 4), Color(255, 255, 255, 200), drawMode);

            // Two untouched surfaces would be equal as well, which is why the next checks look at
            // single pixels. The quad covers columns and rows 1 to 4, so (2, 2) is inside and (0,
            // 0) and (6, 6) are outside.
            EXPECT_EQ(dest->surface, viaRasteriser->surface);
            // The rasteriser drew something inside the quad and nothing outside it.
            EXPECT_NE(dest->SurfacePixel(2, 2), dest->SurfacePixel(0, 0));
            EXPECT_EQ(dest->SurfacePixel(6, 6), dest->SurfacePixel(0, 0));
        }
    }
}

// On a 16-bit display faint alphas below the image's cut-off become transparent; making that
// native form drops the run lengths made before it, and the first blit must still draw.
TEST(NativeImageBlit, FirstBlitWithAnAlphaCutOffDraws)
{
    TriFillContextScope context;
    auto display = MakeDisplay565();
    // The alphas are 255, 32, 128 and 0. With a cut-off of 40 the second pixel falls away and the
    // third stays, so the run layout of the native form differs from that of the original pixels.
    const std::vector<uint32_t> pixels = {0xFFFFFFFF, 0x20FFFFFF, 0x80FFFFFF, 0x00000000};
    for (bool palettised : {false, true}) {
        SCOPED_TRACE(palettised ? "palettised" : "32-bit pixels");
        auto source = MakeSource(pixels, 4, 1);
        if (palettised) {
            ASSERT_TRUE(source->Palletize());
        }
        // Set before the first blit, so the native form is made with the cut-off already in force.
        source->minAlpha16 = 40;
        auto first = MakeDest(*display, 4, 1, 0xFF000000);
        first->Blt(source.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 0);
        // Drawn again now that every form exists.
        auto again = MakeDest(*display, 4, 1, 0xFF000000);
        again->Blt(source.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 0);

        // Fixed words are checked on the second drawing, so that the comparison below cannot be
        // met by two blank surfaces.
        EXPECT_EQ(Hex(again->SurfacePixel(0, 0)), Hex(0xFFFF));
        EXPECT_EQ(Hex(again->SurfacePixel(1, 0)), Hex(0x0000)) << "alpha 0x20 is under the cut-off";
        EXPECT_EQ(first->surface, again->surface);
    }
}

} // namespace
} // namespace Vorn
