// Text on the native screen: a single-colour source blends into a 32-bit surface from its
// coverage on the vector path, and a string's glyphs reach the surface in one call. Both must give
// exactly the bits of the per-pixel run-length walk and of one Blt per glyph.
#include "VornAppFramework/display/NativeImage.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"

#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/NativeImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using namespace test;

// A screen of the display's format whose surface holds the given words, row by row.
std::unique_ptr<MemorySurfaceImage> Screen(NativeDisplay& display, int width, int height,
                                           const std::vector<uint32_t>& words)
{
    auto screen = MakeSurfaceImage(display, width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            screen->SetSurfacePixel(x, y, words[static_cast<size_t>(y * width + x)]);
    return screen;
}

class NativeGlyphBlits : public ::testing::Test {
protected:
    void TearDown() override { MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest); }

    // Runs draw on a screen made from words with the reference path and with each vector path,
    // and compares the surfaces, the slack after each row included, bit for bit.
    void ExpectSameOnEveryPath(const std::vector<uint32_t>& words, int width, int height,
                               const std::function<void(MemorySurfaceImage&)>& draw)
    {
        MemoryImage::SetBlitPath(MemoryImage::BlitPath::Reference);
        auto reference = Screen(*display, width, height, words);
        draw(*reference);
        for (MemoryImage::BlitPath path : VectorPaths) {
            SCOPED_TRACE(path == MemoryImage::BlitPath::Sse2   ? "SSE2"
                         : path == MemoryImage::BlitPath::Avx2 ? "AVX2"
                                                               : "fastest");
            MemoryImage::SetBlitPath(path);
            auto fast = Screen(*display, width, height, words);
            draw(*fast);
            ASSERT_EQ(fast->surface.size(), reference->surface.size());
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (fast->SurfacePixel(x, y) != reference->SurfacePixel(x, y)) {
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Hex(fast->SurfacePixel(x, y))
                                      << ", the reference " << Hex(reference->SurfacePixel(x, y));
                        return;
                    }
                }
            }
            EXPECT_EQ(fast->surface, reference->surface) << "the slack after a row was written";
        }
    }

    TriFillContextScope context;
    std::unique_ptr<NativeDisplay> display = MakeDisplay32();
};

// A palettised source whose entry i is alpha i in the colour; pixel (x, y) takes entry
// indexOf(x, y).
std::unique_ptr<MemoryImage> SingleColourSource(int width, int height, uint32_t colour,
                                                const std::function<uint8_t(int, int)>& indexOf)
{
    std::vector<uint32_t> palette(256);
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = i << 24 | colour;
    std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices[static_cast<size_t>(y * width + x)] = indexOf(x, y);
    auto source = std::make_unique<MemoryImage>(nullptr);
    source->SetPaletteData(std::move(indices), width, height, palette);
    return source;
}

struct TintCase {
    const char* name;
    Color color;
};

// Every operation the walk picks on a 32-bit screen: white, grey at full and partial alpha, other
// colours at full and partial alpha, the faintest tint.
const TintCase TintCases[] = {
    {"white", Color::White},
    {"white below full alpha counts as grey", Color(255, 255, 255, 254)},
    {"grey", Color(200, 200, 200, 180)},
    {"grey, opaque tint", Color(90, 90, 90)},
    {"coloured, opaque tint", Color(255, 214, 64)},
    {"coloured, translucent tint", Color(30, 140, 250, 220)},
    {"coloured, tint alpha 1", Color(200, 100, 50, 1)},
};

// Every coverage against every value of each channel of the surface, its top byte included, for
// source colours whose channels reach both ends.
TEST_F(NativeGlyphBlits, EveryCoverageOverEveryDestinationValue)
{
    std::vector<uint32_t> words(256 * 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x)
            words[y * 256 + x] = (x * 7 + y) % 256 << 24 | y << 16 | (255 - y) << 8 | (y ^ x);
    for (uint32_t colour : {0xFFFFFFu, 0x000000u, 0xFFD640u, 0x01FE80u}) {
        SCOPED_TRACE(Hex(colour));
        auto source = SingleColourSource(256, 256, colour, [](int x, int) { return static_cast<uint8_t>(x); });
        for (const TintCase& row : TintCases) {
            SCOPED_TRACE(row.name);
            ExpectSameOnEveryPath(words, 256, 256, [&](MemorySurfaceImage& screen) {
                screen.Blt(source.get(), 0, 0, Rect(0, 0, 256, 256), row.color, 0);
            });
            if (HasFailure())
                return;
        }
    }
}

// Rows of every width up to 70 at every offset into a vector, cut on either side of the screen
// and ending at its right edge (no room after the row), with coverage of each class in runs, as
// glyphs have it.
TEST_F(NativeGlyphBlits, RowsOfEveryWidthAndOffset)
{
    std::mt19937 random(1215);
    auto next = [&]() { return static_cast<uint32_t>(random()); };
    const int screenWidth = 80;
    std::vector<uint32_t> words(static_cast<size_t>(screenWidth * 4));
    for (int width = 1; width <= 70; ++width) {
        SCOPED_TRACE(width);
        // A strip 8 pixels wider than the glyph, as a font's has its neighbours beside it: the
        // first blit ends at the strip's end, the others lie inside it.
        auto source = SingleColourSource(width + 8, 3, next() & 0xFFFFFF, [&](int, int) {
            const uint32_t pick = next() % 4;
            return static_cast<uint8_t>(pick == 0 ? 0 : pick == 1 ? 255 : next() & 0xFF);
        });
        for (const TintCase& row : TintCases) {
            SCOPED_TRACE(row.name);
            for (uint32_t& word : words)
                word = next();
            for (int offset = 0; offset < 8; ++offset) {
                const Rect srcRect(8 + offset % 2, offset / 4, width - offset % 2, 3 - offset / 4);
                ExpectSameOnEveryPath(words, screenWidth, 4, [&](MemorySurfaceImage& screen) {
                    screen.Blt(source.get(), offset, 1, srcRect, row.color, 0);
                    screen.Blt(source.get(), -3 - offset, -1, Rect(0, 0, width, 3), row.color, 0);
                    screen.Blt(source.get(), screenWidth - width / 2 - offset, 2, Rect(0, 0, width, 3), row.color,
                               0);
                    screen.Blt(source.get(), screenWidth - width, 0, Rect(0, 0, width, 3), row.color, 0);
                });
            }
            if (HasFailure())
                return;
        }
    }
}

// Sources that are not of one colour, the additive mode and the mirrored blit keep to the walk.
TEST_F(NativeGlyphBlits, OtherSourcesAndModesAgree)
{
    std::vector<uint32_t> words(16 * 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t>(i * 0x0A0B0C0D);
    std::vector<uint32_t> palette(256, 0);
    palette[0] = 0x00123456;
    palette[1] = 0x80FFFFFF;
    palette[2] = 0xFF00FF00;
    std::vector<uint8_t> indices(16 * 2);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i % 3);
    auto twoColours = std::make_unique<MemoryImage>(nullptr);
    twoColours->SetPaletteData(indices, 16, 2, palette);
    auto glyph = SingleColourSource(16, 2, 0xFFD640, [](int x, int y) { return static_cast<uint8_t>(x * 17 + y); });
    for (const TintCase& row : TintCases) {
        SCOPED_TRACE(row.name);
        ExpectSameOnEveryPath(words, 16, 4, [&](MemorySurfaceImage& screen) {
            screen.Blt(twoColours.get(), 0, 1, Rect(0, 0, 16, 2), row.color, 0);
            screen.Blt(glyph.get(), 0, 0, Rect(0, 0, 16, 2), row.color, 1);
            screen.BltMirror(glyph.get(), 0, 2, Rect(0, 0, 16, 2), row.color, 0);
        });
    }
}

// Overlapping parts (their order shows), one cut by each edge, one wholly outside, one empty.
std::vector<BlitPart> Parts()
{
    std::vector<BlitPart> parts = {{2, 1, Rect(0, 0, 6, 3)},   {4, 2, Rect(1, 0, 6, 3)},
                                   {-3, 5, Rect(0, 0, 6, 3)},  {14, -1, Rect(0, 0, 6, 3)},
                                   {30, 30, Rect(0, 0, 6, 3)}, {1, 1, Rect(0, 0, 0, 3)},
                                   {6, 6, Rect(2, 1, 3, 2)}};
    // Then a long run of parts, each over the one before, as a page of text brings: more than
    // the blitters take in one go.
    for (int i = 0; i < 150; ++i)
        parts.push_back({i % 11, i % 6, Rect(i % 3, 0, 5, 3)});
    return parts;
}

// BltParts is Blt of each part, whatever the source, colour, draw mode and display, on every path;
// the checks and the lock are taken once for all parts.
TEST_F(NativeGlyphBlits, PartsDrawAsOneBltEach)
{
    std::vector<uint32_t> pixels(16 * 8);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x030507);
    auto glyph = SingleColourSource(8, 3, 0xFFD640, [](int x, int y) { return static_cast<uint8_t>(x * 40 + y * 9); });
    std::vector<uint32_t> spritePixels(8 * 3);
    for (size_t i = 0; i < spritePixels.size(); ++i)
        spritePixels[i] = static_cast<uint32_t>(i * 11) << 24 | static_cast<uint32_t>(i * 0x0F1E2D);
    auto sprite = NewImage(8, 3, spritePixels);
    auto opaque = NewImage(8, 3, std::vector<uint32_t>(8 * 3, 0xFF336699));
    auto scaled = NewImage(4, 2, std::vector<uint32_t>(4 * 2, 0x80FF8040));
    scaled->SetLogicalSize(8, 3);
    const std::vector<BlitPart> parts = Parts();

    for (SurfaceFormat format : {SurfaceFormat::Argb32, SurfaceFormat::Rgb565}) {
        auto formatDisplay = MakeDisplay(format);
        for (MemoryImage::BlitPath path : {MemoryImage::BlitPath::Reference, MemoryImage::BlitPath::Fastest}) {
            MemoryImage::SetBlitPath(path);
            for (MemoryImage* source : {glyph.get(), sprite.get(), opaque.get(), scaled.get()}) {
                for (const Color& color : {Color::White, Color(30, 140, 250, 220)}) {
                    for (int drawMode : {0, 1, 2}) {
                        SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format) << ", path "
                                                        << static_cast<int>(path) << ", mode " << drawMode);
                        MemorySurfaceImage oneByOne(formatDisplay.get());
                        oneByOne.SetBits(pixels, 16, 8);
                        for (const BlitPart& part : parts)
                            oneByOne.Blt(source, part.x, part.y, part.srcRect, color, drawMode);
                        MemorySurfaceImage together(formatDisplay.get());
                        together.SetBits(pixels, 16, 8);
                        together.BltParts(source, parts.data(), parts.size(), color, drawMode);
                        EXPECT_EQ(together.surface, oneByOne.surface);
                        EXPECT_EQ(together.HasSurface(), oneByOne.HasSurface());
                        EXPECT_TRUE(SamePixels(together, oneByOne));
                    }
                }
            }
        }
    }
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);

    // A screen with transparent pixels draws as a MemoryImage, part by part.
    std::vector<uint32_t> holes = pixels;
    holes[5] = 0x00000000;
    MemorySurfaceImage oneByOne(display.get());
    oneByOne.SetBits(holes, 16, 8);
    for (const BlitPart& part : parts)
        oneByOne.Blt(glyph.get(), part.x, part.y, part.srcRect, Color::White, 0);
    MemorySurfaceImage together(display.get());
    together.SetBits(holes, 16, 8);
    together.BltParts(glyph.get(), parts.data(), parts.size(), Color::White, 0);
    EXPECT_FALSE(together.HasSurface());
    EXPECT_TRUE(SamePixels(together, oneByOne));

    // An image drawn onto itself, part after part, sees the parts drawn before.
    const std::vector<BlitPart> selfParts = {{1, 0, Rect(0, 0, 8, 3)}, {2, 0, Rect(0, 0, 8, 3)}};
    MemorySurfaceImage self(display.get());
    self.SetBits(pixels, 16, 8);
    self.BltParts(&self, selfParts.data(), selfParts.size(), Color::White, 0);
    MemorySurfaceImage selfOneByOne(display.get());
    selfOneByOne.SetBits(pixels, 16, 8);
    for (const BlitPart& part : selfParts)
        selfOneByOne.Blt(&selfOneByOne, part.x, part.y, part.srcRect, Color::White, 0);
    EXPECT_EQ(self.surface, selfOneByOne.surface);

    // The glyphs of a batch share one lock of the surface.
    MemorySurfaceImage locks(display.get());
    locks.SetBits(pixels, 16, 8);
    ASSERT_TRUE(locks.GenerateSurface());
    const int before = locks.lockCalls;
    locks.BltParts(glyph.get(), parts.data(), parts.size(), Color::White, 0);
    EXPECT_EQ(locks.lockCalls, before + 1);
    EXPECT_EQ(locks.lockCount, 0);
}

// A string drawn through Graphics onto the native screen reaches it as runs of glyphs: the same
// surface as the glyphs drawn one DrawImage each, with one lock of the surface for the string.
TEST_F(NativeGlyphBlits, TextReachesTheScreenAsOneBatch)
{
    auto strip = SingleColourSource(40, 10, 0xFFFFFF, [](int x, int y) { return static_cast<uint8_t>(x * 6 + y); });
    auto* stripImage = strip.release();
    ImageFont font(stripImage, true);
    FontLayer& layer = *font.data->layers[0];
    layer.ascent = 8;
    const char* const codes = "ABCD";
    for (int i = 0; i < 4; ++i) {
        CharData& record = layer.GetCharData(codes[i]);
        record.imageRect = Rect(i * 10, 0, 9, 10);
        record.width = 9;
    }
    font.activeLayersReady = false;
    const std::vector<uint32_t> pixels(64 * 16, 0xFF204060);
    for (const Color& color : {Color::White, Color(255, 214, 64)}) {
        MemorySurfaceImage asText(display.get());
        asText.SetBits(pixels, 64, 16);
        ASSERT_TRUE(asText.GenerateSurface());
        Graphics text(&asText);
        text.SetFont(&font);
        text.SetColor(color);
        const int before = asText.lockCalls;
        text.DrawString(DualString("ABCDDCBA"), 1, 9);
        EXPECT_EQ(asText.lockCalls, before + 1);

        MemorySurfaceImage asImages(display.get());
        asImages.SetBits(pixels, 64, 16);
        Graphics images(&asImages);
        images.SetColorizeImages(true);
        images.SetColor(color);
        const std::string drawn = "ABCDDCBA";
        for (size_t i = 0; i < drawn.size(); ++i) {
            const int index = drawn[i] - 'A';
            images.DrawImage(stripImage, 1 + static_cast<int>(i) * 9, 1, Rect(index * 10, 0, 9, 10));
        }
        EXPECT_EQ(asText.surface, asImages.surface);
    }
}

} // namespace
} // namespace Vorn
