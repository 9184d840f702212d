#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/app/VornAppBase.h"

#include "tests/support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using namespace test;

// How the destination's transparency flags stand when the blit runs.
enum class DestFlags {
    Opaque,      // both clear: the untinted normal blit takes the run-length path
    Translucent, // both set: the general path
};

struct PixelCase {
    const char* name;
    uint32_t source;
    uint32_t dest;
    Color color;
    int drawMode;
    DestFlags destFlags;
    uint32_t expected;
};

const PixelCase PixelCases[] = {
    // Run-length path over an opaque destination.
    {"opaque run is copied unchanged", 0xFF102030, 0xFF808080, Color::White, 0, DestFlags::Opaque, 0xFF102030},
    {"transparent run is skipped", 0x00FFFFFF, 0x7F123456, Color::White, 0, DestFlags::Opaque, 0x7F123456},
    {"partial run blends, red carries and blue does not", 0x80010001, 0xFF010001, Color::White, 0,
     DestFlags::Opaque, 0xFF010000},
    {"partial run forces the alpha to 255", 0x80FF0000, 0x00000000, Color::White, 0, DestFlags::Opaque, 0xFF7F0000},
    // General untinted path.
    {"half red over transparent black", 0x80FF0000, 0x00000000, Color::White, 0, DestFlags::Translucent,
     0x80FE0000},
    {"half red over opaque blue", 0x80FF0000, 0xFF0000FF, Color::White, 0, DestFlags::Translucent, 0xFF7F007F},
    {"quarter over half: m 159, v 102", 0x40FF8000, 0x80000000, Color::White, 0, DestFlags::Translucent,
     0x9F653300},
    {"general path skips alpha 0", 0x00FFFFFF, 0x7F123456, Color::White, 0, DestFlags::Translucent, 0x7F123456},
    // Grey tint: green keeps more precision than red and blue.
    {"grey 128", 0xFFFFFFFF, 0xFF000000, Color(128, 128, 128), 0, DestFlags::Opaque, 0xFF7E7F7E},
    {"white at alpha 128 is grey", 0xFFFFFFFF, 0xFF000000, Color(255, 255, 255, 128), 0, DestFlags::Opaque,
     0xFF7F7F7F},
    {"grey skips a weight of 0", 0x01FFFFFF, 0x12345678, Color(255, 255, 255, 128), 0, DestFlags::Opaque,
     0x12345678},
    // Any other tint.
    {"coloured tint", 0xFFFFFFFF, 0xFF204060, Color(255, 0, 128), 0, DestFlags::Opaque, 0xFFFD007F},
    {"coloured tint skips alpha 0", 0x00FFFFFF, 0x12345678, Color(255, 0, 128), 0, DestFlags::Opaque, 0x12345678},
    // Additive: the destination's alpha stays.
    {"add, untinted, source with partial alpha", 0x80FF8040, 0x10102030, Color::White, 1, DestFlags::Opaque,
     0x108F6050},
    {"add, untinted, sums clamp at 255", 0xFF909090, 0xFF808080, Color::White, 1, DestFlags::Opaque, 0xFFFFFFFF},
    {"add, untinted, transparent source adds its colour", 0x00102030, 0x40010101, Color::White, 1,
     DestFlags::Opaque, 0x40112131},
    {"add, tinted", 0xFFFFFFFF, 0xFF000000, Color(128, 255, 0), 1, DestFlags::Opaque, 0xFF7FFE00},
    {"add, tinted, source with partial alpha: blue rounds twice", 0xFE030303, 0xFF000000, Color(255, 255, 254),
     1, DestFlags::Opaque, 0xFF020201},
    // Other draw modes draw nothing.
    {"draw mode 2", 0xFFFFFFFF, 0xFF000000, Color::White, 2, DestFlags::Opaque, 0xFF000000},
    {"draw mode -1", 0xFFFFFFFF, 0xFF000000, Color::White, -1, DestFlags::Opaque, 0xFF000000},
};

void SetDestFlags(MemoryImage& dest, DestFlags flags)
{
    bool set = flags == DestFlags::Translucent;
    dest.SetTransparencyFlags(set, set);
}

TEST(MemoryImageBlt, OnePixelInEveryCase)
{
    for (const PixelCase& row : PixelCases) {
        SCOPED_TRACE(row.name);
        auto source = NewFilled(1, 1, row.source);
        auto dest = NewFilled(1, 1, row.dest);
        SetDestFlags(*dest, row.destFlags);
        dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), row.color, row.drawMode);
        EXPECT_TRUE(HasPixels(*dest, {row.expected}));
    }
}

// A palettised source is read through its palette, with the same results, and stays palettised.
TEST(MemoryImageBlt, PalettisedSourceGivesTheSameResults)
{
    for (const PixelCase& row : PixelCases) {
        SCOPED_TRACE(row.name);
        auto source = std::make_unique<MemoryImage>(nullptr);
        std::vector<uint32_t> palette(256, 0xFF00FF00);
        palette[3] = row.source;
        source->SetPaletteData({3}, 1, 1, palette);
        auto dest = NewFilled(1, 1, row.dest);
        SetDestFlags(*dest, row.destFlags);
        dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), row.color, row.drawMode);
        EXPECT_TRUE(HasPixels(*dest, {row.expected}));
        EXPECT_FALSE(source->palette.empty());
        EXPECT_TRUE(source->bits.empty());
    }
}

TEST(MemoryImageBlt, RunLengthPathWalksRunsAcrossTheRow)
{
    // Runs: opaque 2, partial 1, transparent 2, opaque 1.
    auto source = NewImage(6, 1, {0xFF112233, 0xFF445566, 0x80FF0000, 0x00ABCDEF, 0x00000000, 0xFF778899});
    auto dest = NewFilled(6, 1, 0xFF0000FF);
    SetDestFlags(*dest, DestFlags::Opaque);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 6, 1), Color::White, 0);
    EXPECT_TRUE(HasPixels(*dest, {0xFF112233, 0xFF445566, 0xFF7F007F, 0xFF0000FF, 0xFF0000FF, 0xFF778899}));

    // Starting inside a run: the run's remaining length is its byte at that pixel.
    auto clipped = NewFilled(6, 1, 0xFF0000FF);
    SetDestFlags(*clipped, DestFlags::Opaque);
    clipped->Blt(source.get(), 0, 0, Rect(1, 0, 4, 1), Color::White, 0);
    EXPECT_TRUE(HasPixels(*clipped, {0xFF445566, 0xFF7F007F, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}));
}

TEST(MemoryImageBlt, RunsLongerThan255Pixels)
{
    // 300 opaque pixels then 300 transparent ones: bytes of 255 continue into the next run byte.
    std::vector<uint32_t> pixels(600, 0x00000000);
    for (size_t i = 0; i < 300; ++i)
        pixels[i] = 0xFF000000 | static_cast<uint32_t>(i);
    auto source = NewImage(600, 1, pixels);
    auto dest = NewFilled(600, 1, 0xFF123456);
    SetDestFlags(*dest, DestFlags::Opaque);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 600, 1), Color::White, 0);
    std::vector<uint32_t> expected(600, 0xFF123456);
    std::copy(pixels.begin(), pixels.begin() + 300, expected.begin());
    EXPECT_TRUE(HasPixels(*dest, expected));
}

TEST(MemoryImageBlt, PlacesTheSourceRectangleAndClampsToBothGrids)
{
    auto source = NewImage(3, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006});
    const uint32_t o = 0xFF000000;

    auto dest = NewFilled(4, 3, o);
    dest->Blt(source.get(), 2, 1, Rect(1, 0, 2, 2), Color::White, 0);
    EXPECT_TRUE(HasPixels(*dest, {o, o, o, o, o, o, 0xFF000002, 0xFF000003, o, o, 0xFF000005, 0xFF000006}));

    // Reaching past the destination on every side, and past the source: only the overlap draws.
    auto edge = NewFilled(4, 3, o);
    edge->Blt(source.get(), -1, 2, Rect(0, 0, 3, 2), Color::White, 0);
    EXPECT_TRUE(HasPixels(*edge, {o, o, o, o, o, o, o, o, 0xFF000002, 0xFF000003, o, o}));
    auto outside = NewFilled(4, 3, o);
    outside->Blt(source.get(), 3, 0, Rect(-5, -5, 100, 100), Color::White, 1);
    EXPECT_TRUE(HasPixels(*outside, {o, o, o, o, o, o, o, o, o, o, o, o}));
    outside->Blt(source.get(), 1000000000, 2000000000, Rect(2147483000, 0, 2147483000, 5), Color::White, 0);
    EXPECT_TRUE(HasPixels(*outside, {o, o, o, o, o, o, o, o, o, o, o, o}));
}

TEST(MemoryImageBlt, ImageDrawnOntoItselfGoesPixelByPixel)
{
    // Each pixel reads the one its left neighbour has just written, on every path.
    for (MemoryImage::BlitPath path : {MemoryImage::BlitPath::Reference, MemoryImage::BlitPath::Fastest}) {
        MemoryImage::SetBlitPath(path);
        auto image = NewImage(5, 1, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF000000, 0xFF000000});
        SetDestFlags(*image, DestFlags::Translucent);
        image->Blt(image.get(), 1, 0, Rect(0, 0, 4, 1), Color::White, 0);
        EXPECT_TRUE(HasPixels(*image, {0xFF0000FF, 0xFF0000FE, 0xFF0000FD, 0xFF0000FC, 0xFF0000FB}));
    }
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
}

TEST(MemoryImageBlt, RecordsTheDrawAndTheChange)
{
    auto source = NewFilled(2, 2, 0xFF00FF00);
    auto dest = NewFilled(2, 2, 0xFF000000);
    CurrentDrawFrame = 77;
    int changes = dest->changeCount;
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, 0);
    EXPECT_EQ(source->lastDrawnFrame, 77);
    EXPECT_EQ(dest->changeCount, changes + 1);

    // Another draw mode only records the draw.
    CurrentDrawFrame = 78;
    changes = dest->changeCount;
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, 2);
    EXPECT_EQ(source->lastDrawnFrame, 78);
    EXPECT_EQ(dest->changeCount, changes);
    CurrentDrawFrame = 0;
}

TEST(MemoryImageBlt, OnlyMemoryImagesAreDrawn)
{
    Image plain;
    plain.width = 2;
    plain.height = 2;
    auto dest = NewFilled(2, 2, 0xFF000000);
    int changes = dest->changeCount;
    dest->Blt(&plain, 0, 0, Rect(0, 0, 2, 2), Color::White, 0);
    dest->Blt(nullptr, 0, 0, Rect(0, 0, 2, 2), Color::White, 0);
    EXPECT_EQ(dest->changeCount, changes);
    EXPECT_TRUE(HasPixels(*dest, std::vector<uint32_t>(4, 0xFF000000)));
}

TEST(MemoryImageBlt, MirroredBlitsDrawNothing)
{
    // The software image leaves mirroring to the display's native blitters.
    auto source = NewFilled(2, 2, 0xFFFFFFFF);
    auto dest = NewFilled(2, 2, 0xFF000000);
    dest->BltMirror(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, 0);
    dest->StretchBltMirror(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 2, 2), Rect(0, 0, 2, 2), Color::White, 0,
                           true);
    EXPECT_TRUE(HasPixels(*dest, std::vector<uint32_t>(4, 0xFF000000)));
}

TEST(MemoryImageBlt, AdditiveSumsGoThroughTheApplicationsTable)
{
    VornAppBase app;
    for (size_t i = 0; i < app.add8.size(); ++i)
        app.add8[i] = static_cast<uint8_t>(std::min<size_t>(i, 200));
    auto source = NewFilled(4, 1, 0xFF909090);
    MemoryImage dest(&app);
    dest.SetBits(std::vector<uint32_t>(4, 0xFF808010), 4, 1);
    dest.Blt(source.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 1);
    EXPECT_TRUE(HasPixels(dest, std::vector<uint32_t>(4, 0xFFC8C8A0)));
}

// The vector paths against the reference, bit for bit.
class BlitPaths : public ::testing::Test {
protected:
    void TearDown() override { MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest); }

    // Draws with the reference and with each vector path onto copies of the destination pixels
    // and compares. The images are reused, so that big tables do not spend their time allocating.
    void ExpectSameAsReference(MemoryImage& source, const std::vector<uint32_t>& destPixels, int destWidth,
                               int destHeight, DestFlags flags, int x, int y, const Rect& srcRect, const Color& color,
                               int drawMode)
    {
        reference.CopyBits(destPixels.data(), destWidth, destHeight, false);
        SetDestFlags(reference, flags);
        MemoryImage::SetBlitPath(MemoryImage::BlitPath::Reference);
        reference.Blt(&source, x, y, srcRect, color, drawMode);
        for (MemoryImage::BlitPath path : {MemoryImage::BlitPath::Sse2, MemoryImage::BlitPath::Fastest}) {
            SCOPED_TRACE(path == MemoryImage::BlitPath::Sse2 ? "SSE2" : "fastest");
            fast.CopyBits(destPixels.data(), destWidth, destHeight, false);
            SetDestFlags(fast, flags);
            MemoryImage::SetBlitPath(path);
            fast.Blt(&source, x, y, srcRect, color, drawMode);
            EXPECT_TRUE(SamePixels(fast, reference));
        }
    }

    MemoryImage reference {nullptr};
    MemoryImage fast {nullptr};
};

struct PathCase {
    const char* name;
    Color color;
    int drawMode;
    DestFlags flags;
};

const PathCase PathCases[] = {
    {"run-length", Color::White, 0, DestFlags::Opaque},
    {"untinted general", Color::White, 0, DestFlags::Translucent},
    {"grey", Color(200, 200, 200, 180), 0, DestFlags::Translucent},
    {"coloured", Color(30, 140, 250, 220), 0, DestFlags::Translucent},
    {"grey, opaque tint", Color(90, 90, 90), 0, DestFlags::Translucent},
    {"coloured, opaque tint", Color(255, 0, 128), 0, DestFlags::Translucent},
    {"coloured, tint alpha 1", Color(200, 100, 50, 1), 0, DestFlags::Translucent},
    {"additive", Color::White, 1, DestFlags::Opaque},
    {"additive tinted", Color(30, 140, 250, 220), 1, DestFlags::Opaque},
};

// Every source channel against every destination channel at every source alpha, for the paths
// that have vector forms. Red and green run through (s, d) = (x, y) and (y, x), blue through
// (x, y) again, since blue rounds differently. With an opaque destination the general path's
// share v equals the source alpha, so every v is reached too.
TEST_F(BlitPaths, AllChannelPairsAtEveryAlpha)
{
    const PathCase cases[] = {
        {"run-length", Color::White, 0, DestFlags::Opaque},
        {"untinted general", Color::White, 0, DestFlags::Translucent},
        {"additive", Color::White, 1, DestFlags::Opaque},
    };
    std::vector<uint32_t> destPixels(256 * 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x)
            destPixels[y * 256 + x] = 0xFF000000 | y << 16 | x << 8 | y;
    std::vector<uint32_t> sourcePixels(256 * 256);
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        SCOPED_TRACE(alpha);
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x)
                sourcePixels[y * 256 + x] = alpha << 24 | x << 16 | y << 8 | x;
        auto source = NewImage(256, 256, sourcePixels);
        for (const PathCase& row : cases) {
            SCOPED_TRACE(row.name);
            ExpectSameAsReference(*source, destPixels, 256, 256, row.flags, 0, 0, Rect(0, 0, 256, 256), row.color,
                                  row.drawMode);
        }
        if (HasFailure())
            return;
    }
}

// 256 x 256 pixels with random channels: source alpha = column, destination alpha = row.
void FillAlphaPairs(std::mt19937& random, std::vector<uint32_t>& sourcePixels, std::vector<uint32_t>& destPixels)
{
    sourcePixels.assign(256 * 256, 0);
    destPixels.assign(256 * 256, 0);
    for (uint32_t y = 0; y < 256; ++y) {
        for (uint32_t x = 0; x < 256; ++x) {
            sourcePixels[y * 256 + x] = x << 24 | (static_cast<uint32_t>(random()) & 0xFFFFFF);
            destPixels[y * 256 + x] = y << 24 | (static_cast<uint32_t>(random()) & 0xFFFFFF);
        }
    }
}

// Every pair of source and destination alpha, with random channels.
TEST_F(BlitPaths, AllAlphaPairs)
{
    std::mt19937 random(12345);
    std::vector<uint32_t> sourcePixels;
    std::vector<uint32_t> destPixels;
    FillAlphaPairs(random, sourcePixels, destPixels);
    auto source = NewImage(256, 256, sourcePixels);
    for (const PathCase& row : PathCases) {
        SCOPED_TRACE(row.name);
        ExpectSameAsReference(*source, destPixels, 256, 256, row.flags, 0, 0, Rect(0, 0, 256, 256), row.color,
                              row.drawMode);
    }
}

// The tinted normal blend scales the source alpha by the tint's first: every source alpha
// against every destination alpha at every tint alpha, with random channels and tints, grey
// and coloured.
TEST_F(BlitPaths, TintedBlendAtEveryAlphaTriple)
{
    std::mt19937 random(777);
    auto next = [&]() { return static_cast<uint32_t>(random()); };
    auto nextChannel = [&]() { return static_cast<int32_t>(next() & 0xFF); };
    std::vector<uint32_t> sourcePixels;
    std::vector<uint32_t> destPixels;
    FillAlphaPairs(random, sourcePixels, destPixels);
    auto source = NewImage(256, 256, sourcePixels);
    for (int32_t tintAlpha = 0; tintAlpha < 256; ++tintAlpha) {
        SCOPED_TRACE(tintAlpha);
        const int32_t grey = nextChannel();
        const Color colours[] = {Color(grey, grey, grey, tintAlpha),
                                 Color(nextChannel(), nextChannel(), nextChannel(), tintAlpha)};
        for (const Color& color : colours)
            ExpectSameAsReference(*source, destPixels, 256, 256, DestFlags::Translucent, 0, 0, Rect(0, 0, 256, 256),
                                  color, 0);
        if (HasFailure())
            return;
    }
}

// Every source channel against every tint channel at chosen source alphas, over opaque pixels
// of random channels (so v is the scaled alpha); tint channels out of range are clamped first.
TEST_F(BlitPaths, TintedBlendAtEveryChannelAndTintPair)
{
    std::mt19937 random(4242);
    std::vector<uint32_t> destPixels(256 * 256);
    for (uint32_t& p : destPixels)
        p = 0xFF000000 | (static_cast<uint32_t>(random()) & 0xFFFFFF);
    std::vector<uint32_t> sourcePixels(256 * 256);
    for (uint32_t alpha : {1u, 2u, 37u, 128u, 200u, 254u, 255u}) {
        SCOPED_TRACE(alpha);
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x)
                sourcePixels[y * 256 + x] = alpha << 24 | x << 16 | x << 8 | x;
        auto source = NewImage(256, 256, sourcePixels);
        for (int32_t t = -1; t <= 256; ++t) {
            SCOPED_TRACE(t);
            const Color colours[] = {Color(t, t, t), Color(t, 255 - t, t / 2), Color(t, t, t, 128)};
            for (const Color& color : colours)
                ExpectSameAsReference(*source, destPixels, 256, 256, DestFlags::Translucent, 0, 0,
                                      Rect(0, 0, 256, 256), color, 0);
            if (HasFailure())
                return;
        }
    }
}

// Random sprites of every width up to 70, at shifted starts and reaching past the edges, so that
// every head and tail length of the vector loops appears.
TEST_F(BlitPaths, RandomRowsOfEveryWidthAndOffset)
{
    std::mt19937 random(2024);
    auto next = [&]() { return static_cast<uint32_t>(random()); };
    auto randomPixel = [&]() {
        // Mostly the alpha classes a sprite has, so runs of each class occur.
        uint32_t pick = next() % 4;
        uint32_t alpha = pick == 0 ? 0 : pick == 1 ? 255 : next() & 0xFF;
        return alpha << 24 | (next() & 0xFFFFFF);
    };
    for (int width = 1; width <= 70; ++width) {
        SCOPED_TRACE(width);
        std::vector<uint32_t> sourcePixels(static_cast<size_t>(width * 3));
        for (uint32_t& p : sourcePixels)
            p = randomPixel();
        auto source = NewImage(width, 3, sourcePixels);
        const int destWidth = 80;
        std::vector<uint32_t> destPixels(static_cast<size_t>(destWidth * 4));
        for (uint32_t& p : destPixels)
            p = next();
        for (const PathCase& row : PathCases) {
            SCOPED_TRACE(row.name);
            for (int offset = 0; offset < 4; ++offset) {
                Rect srcRect(offset % 2, offset / 2, width - offset % 2, 3 - offset / 2);
                ExpectSameAsReference(*source, destPixels, destWidth, 4, row.flags, offset, 1, srcRect, row.color,
                                      row.drawMode);
            }
            ExpectSameAsReference(*source, destPixels, destWidth, 4, row.flags, -3, -1, Rect(0, 0, width, 3),
                                  row.color, row.drawMode);
            ExpectSameAsReference(*source, destPixels, destWidth, 4, row.flags, destWidth - width / 2, 2,
                                  Rect(0, 0, width, 3), row.color, row.drawMode);
            if (HasFailure())
                return;
        }
    }
}

// The vector run-length walk blends and copies whole vectors of a run, then its tail: one row
// per run length up to 24, that length of each alpha class in turn after a lead-in of each length
// below 8, so every tail length starts at every offset of a vector.
TEST_F(BlitPaths, RunLengthRunsOfEveryLengthAndStart)
{
    std::mt19937 random(7);
    auto colour = [&]() { return static_cast<uint32_t>(random()) & 0xFFFFFF; };
    const int width = 8 + 3 * 24;
    std::vector<uint32_t> sourcePixels;
    int height = 0;
    for (int lead = 0; lead < 8; ++lead) {
        for (int length = 1; length <= 24; ++length, ++height) {
            std::vector<uint32_t> row;
            for (int i = 0; i < lead; ++i)
                row.push_back(0x80000000 | colour());
            for (uint32_t alpha : {0xFFu, 0x00u, 0x9Cu})
                for (int i = 0; i < length; ++i)
                    row.push_back(alpha << 24 | colour());
            while (row.size() < static_cast<size_t>(width))
                row.push_back(static_cast<uint32_t>(0x41 + row.size() % 3 * 0x5F) << 24 | colour());
            sourcePixels.insert(sourcePixels.end(), row.begin(), row.end());
        }
    }
    auto source = NewImage(width, height, sourcePixels);
    std::vector<uint32_t> destPixels(static_cast<size_t>(width * height));
    for (uint32_t& p : destPixels)
        p = 0xFF000000 | colour();
    ExpectSameAsReference(*source, destPixels, width, height, DestFlags::Opaque, 0, 0, Rect(0, 0, width, height),
                          Color::White, 0);
}

// The cached addend of the additive blit: for every alpha and channel value it holds exactly
// what the per-pixel form adds, whichever path builds it.
TEST_F(BlitPaths, AdditiveAddendHoldsWhatTheAdditiveBlitAdds)
{
    std::vector<uint32_t> pixels(256 * 256);
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
        for (uint32_t c = 0; c < 256; ++c)
            pixels[alpha * 256 + c] = alpha << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5A);
    auto scaled = [](uint32_t channel, uint32_t alpha) { return (channel * alpha) >> 8; };
    for (MemoryImage::BlitPath path :
         {MemoryImage::BlitPath::Reference, MemoryImage::BlitPath::Sse2, MemoryImage::BlitPath::Fastest}) {
        SCOPED_TRACE(static_cast<int>(path));
        MemoryImage::SetBlitPath(path);
        auto image = NewImage(256, 256, pixels);
        const uint32_t* addend = image->GetAdditiveAddend();
        ASSERT_NE(addend, nullptr);
        EXPECT_EQ(image->additiveAddend.size(), pixels.size());
        for (uint32_t alpha = 0; alpha < 256; ++alpha) {
            for (uint32_t c = 0; c < 256; ++c) {
                const uint32_t expected = scaled(c, alpha) << 16 | scaled(255 - c, alpha) << 8 | scaled(c ^ 0x5A, alpha);
                ASSERT_EQ(Hex(addend[alpha * 256 + c]), Hex(expected)) << "alpha " << alpha << ", channel " << c;
            }
        }
    }
}

// Images of every pixel count up to 70, so that the vector builders' tails are reached too.
TEST_F(BlitPaths, AdditiveAddendOfEveryLength)
{
    std::mt19937 random(99);
    for (int count = 1; count <= 70; ++count) {
        SCOPED_TRACE(count);
        std::vector<uint32_t> pixels(static_cast<size_t>(count));
        for (uint32_t& p : pixels)
            p = static_cast<uint32_t>(random());
        MemoryImage::SetBlitPath(MemoryImage::BlitPath::Reference);
        auto built = NewImage(count, 1, pixels);
        const std::vector<uint32_t> expected(built->GetAdditiveAddend(), built->GetAdditiveAddend() + count);
        for (MemoryImage::BlitPath path : {MemoryImage::BlitPath::Sse2, MemoryImage::BlitPath::Fastest}) {
            MemoryImage::SetBlitPath(path);
            auto image = NewImage(count, 1, pixels);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image->GetAdditiveAddend()));
        }
    }
}

// The vector paths add from the cached addend; it must follow every change of the source, also
// the pixels made again from the native copy after a purge, which differ from the first ones.
TEST_F(BlitPaths, AdditiveBlitFollowsChangesOfTheSource)
{
    std::vector<uint32_t> destPixels(16 * 2);
    for (size_t i = 0; i < destPixels.size(); ++i)
        destPixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x030507);
    std::vector<uint32_t> sourcePixels(16 * 2);
    for (size_t i = 0; i < sourcePixels.size(); ++i)
        sourcePixels[i] = static_cast<uint32_t>(i * 8) << 24 | 0xFF8040;
    auto source = NewImage(16, 2, sourcePixels);
    const Rect all(0, 0, 16, 2);
    auto draw = [&]() {
        ExpectSameAsReference(*source, destPixels, 16, 2, DestFlags::Opaque, 0, 0, all, Color::White, 1);
    };

    draw();
    EXPECT_FALSE(source->additiveAddend.empty());
    source->FillRect(Rect(3, 0, 9, 2), Color(20, 250, 90, 100), 0);
    EXPECT_TRUE(source->additiveAddend.empty());
    draw();
    source->PurgeBits();
    EXPECT_TRUE(source->additiveAddend.empty());
    draw();
    EXPECT_FALSE(source->bits.empty());
    source->SetBits(std::vector<uint32_t>(32, 0x80FFFFFF), 16, 2);
    draw();
}

// The additive kernels align their destination first: every start within 32 bytes, every width
// up to 70, sources with and without partial alpha.
TEST_F(BlitPaths, AdditiveBlitAtEveryDestinationAlignment)
{
    std::mt19937 random(31);
    auto next = [&]() { return static_cast<uint32_t>(random()); };
    const int destWidth = 80;
    std::vector<uint32_t> destPixels(static_cast<size_t>(destWidth * 2));
    for (uint32_t& p : destPixels)
        p = next();
    for (int width = 1; width <= 70; ++width) {
        SCOPED_TRACE(width);
        std::vector<uint32_t> translucent(static_cast<size_t>(width));
        std::vector<uint32_t> opaque(static_cast<size_t>(width));
        for (size_t i = 0; i < translucent.size(); ++i) {
            translucent[i] = next();
            opaque[i] = next() | 0xFF000000;
        }
        auto withAlpha = NewImage(width, 1, translucent);
        auto withoutAlpha = NewImage(width, 1, opaque);
        for (int x = 0; x < 8; ++x) {
            ExpectSameAsReference(*withAlpha, destPixels, destWidth, 2, DestFlags::Opaque, x, x % 2,
                                  Rect(0, 0, width, 1), Color::White, 1);
            ExpectSameAsReference(*withoutAlpha, destPixels, destWidth, 2, DestFlags::Opaque, x, x % 2,
                                  Rect(0, 0, width, 1), Color::White, 1);
        }
        if (HasFailure())
            return;
    }
}

// Rows whose ends add nothing (alpha 0 with a colour, or dark pixels whose sums round to 0) on
// either side of runs that add, of every short length, and a row that adds nothing: drawn whole
// at every destination alignment and cut on either side, in the source and at the screen's edges.
TEST_F(BlitPaths, AdditiveBlitOfRowsWithEndsThatAddNothing)
{
    std::mt19937 random(5150);
    auto next = [&]() { return static_cast<uint32_t>(random()); };
    // Adds 0 to every channel: (channel x alpha) >> 8 is 0.
    auto addsNothing = [&]() { return next() % 2 == 0 ? next() & 0x00FFFFFF : 0xC0000001 | (next() & 0x00000100); };
    // A span's first and last pixels add at least 1 to one channel.
    auto addsSomething = [&]() { return 0xFF000002 | (next() & 0x00FFFFFF); };
    const int width = 40;
    std::vector<uint32_t> sourcePixels;
    int height = 0;
    for (int lead : {0, 1, 3, 7, 8, 9, 15}) {
        for (int length : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24}) {
            if (lead + length > width)
                continue;
            std::vector<uint32_t> row(static_cast<size_t>(width));
            for (int i = 0; i < width; ++i) {
                const bool inside = i >= lead && i < lead + length;
                const bool end = i == lead || i == lead + length - 1;
                row[static_cast<size_t>(i)] = !inside ? addsNothing() : end ? addsSomething() : next();
            }
            sourcePixels.insert(sourcePixels.end(), row.begin(), row.end());
            ++height;
        }
    }
    for (int i = 0; i < width; ++i)
        sourcePixels.push_back(addsNothing());
    ++height;
    auto source = NewImage(width, height, sourcePixels);
    // Partial alpha: the vector paths add from the cached addend.
    source->CommitBits();
    ASSERT_TRUE(source->hasAlpha);

    const int destWidth = 64;
    std::vector<uint32_t> destPixels(static_cast<size_t>(destWidth * height));
    for (uint32_t& p : destPixels)
        p = next();
    const Rect all(0, 0, width, height);
    for (int x = 0; x < 8; ++x) {
        SCOPED_TRACE(x);
        ExpectSameAsReference(*source, destPixels, destWidth, height, DestFlags::Opaque, x, 0, all, Color::White, 1);
    }
    struct Cut {
        int left;
        int right;
    };
    for (const Cut& cut : {Cut {1, 0}, Cut {0, 1}, Cut {2, 5}, Cut {8, 0}, Cut {9, 14}, Cut {16, 8}, Cut {20, 19}}) {
        SCOPED_TRACE(testing::Message() << "cut " << cut.left << ", " << cut.right);
        const Rect srcRect(cut.left, 0, width - cut.left - cut.right, height);
        for (int x : {0, 3})
            ExpectSameAsReference(*source, destPixels, destWidth, height, DestFlags::Opaque, x, 0, srcRect,
                                  Color::White, 1);
    }
    for (int x : {-1, -5, -8, -13, destWidth - 31, destWidth - 20, destWidth - 9}) {
        SCOPED_TRACE(testing::Message() << "at " << x);
        ExpectSameAsReference(*source, destPixels, destWidth, height, DestFlags::Opaque, x, 0, all, Color::White, 1);
    }
}

// The reference path computes every sum itself and leaves the source without the cached form.
TEST(MemoryImageBlt, ReferenceAdditiveBlitMakesNoAddend)
{
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Reference);
    auto source = NewFilled(4, 1, 0x80FF8040);
    auto dest = NewFilled(4, 1, 0xFF000000);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 1);
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
    EXPECT_TRUE(HasPixels(*dest, std::vector<uint32_t>(4, 0xFF7F4020)));
    EXPECT_TRUE(source->additiveAddend.empty());
}

} // namespace
} // namespace Vorn
