// Glyph-strip blits: a palettised source whose visible entries share one colour blends from its
// coverage on the vector path, and text hands its glyphs to the destination in one call. Both
// must give exactly the bits of the per-pixel reference and of one Blt per glyph.
#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/rasteriser/TriFill.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"

#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/RasteriserTestSupport.h"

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

class GlyphBlits : public ::testing::Test {
protected:
    void TearDown() override { MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest); }

    // Runs draw onto a destination made from destPixels with the reference path and with each
    // vector path, and compares the results bit for bit.
    void ExpectSameOnEveryPath(const std::vector<uint32_t>& destPixels, int destWidth, int destHeight, bool opaque,
                               const std::function<void(MemoryImage&)>& draw)
    {
        auto prepare = [&](MemoryImage& dest, MemoryImage::BlitPath path) {
            dest.CopyBits(destPixels.data(), destWidth, destHeight, false);
            dest.SetTransparencyFlags(!opaque, !opaque);
            MemoryImage::SetBlitPath(path);
        };
        prepare(reference, MemoryImage::BlitPath::Reference);
        draw(reference);
        for (MemoryImage::BlitPath path : VectorPaths) {
            SCOPED_TRACE(path == MemoryImage::BlitPath::Sse2   ? "SSE2"
                         : path == MemoryImage::BlitPath::Avx2 ? "AVX2"
                                                               : "fastest");
            prepare(fast, path);
            draw(fast);
            EXPECT_TRUE(SamePixels(fast, reference));
        }
    }

    MemoryImage reference {nullptr};
    MemoryImage fast {nullptr};
};

// A palettised source of the given size whose entry i is alpha i in the colour; pixel (x, y)
// takes entry indexOf(x, y).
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
    bool opaqueDest;
};

// Every way a normal blit of a one-colour source can go: the run-length walk, the general
// untinted blend, grey and coloured tints with and without the tint's own alpha.
const TintCase TintCases[] = {
    {"run-length", Color::White, true},
    {"untinted general", Color::White, false},
    {"grey", Color(200, 200, 200, 180), false},
    {"grey, opaque tint", Color(90, 90, 90), true},
    {"coloured, opaque tint over opaque", Color(255, 214, 64), true},
    {"coloured over translucent", Color(30, 140, 250, 220), false},
    {"coloured, tint alpha 1", Color(200, 100, 50, 1), false},
};

// Every alpha of the source against every destination value of each channel, for source colours
// whose channels reach both ends; the destination's alphas run through every value too where it
// is not opaque.
TEST_F(GlyphBlits, EveryAlphaOverEveryDestinationValue)
{
    std::vector<uint32_t> opaqueDest(256 * 256);
    std::vector<uint32_t> translucentDest(256 * 256);
    for (uint32_t y = 0; y < 256; ++y) {
        for (uint32_t x = 0; x < 256; ++x) {
            opaqueDest[y * 256 + x] = 0xFF000000 | y << 16 | (255 - y) << 8 | (y ^ x);
            translucentDest[y * 256 + x] = (x * 7 + y) % 256 << 24 | (255 - y) << 16 | y << 8 | (y ^ x);
        }
    }
    for (uint32_t colour : {0xFFFFFFu, 0x000000u, 0xFFD640u, 0x01FE80u}) {
        SCOPED_TRACE(Hex(colour));
        auto source = SingleColourSource(256, 256, colour, [](int x, int) { return static_cast<uint8_t>(x); });
        for (const TintCase& row : TintCases) {
            SCOPED_TRACE(row.name);
            ExpectSameOnEveryPath(row.opaqueDest ? opaqueDest : translucentDest, 256, 256, row.opaqueDest,
                                  [&](MemoryImage& dest) {
                                      dest.Blt(source.get(), 0, 0, Rect(0, 0, 256, 256), row.color, 0);
                                  });
            if (HasFailure())
                return;
        }
    }
}

// Rows of every width up to 70 at every offset into a vector, cut on either side of the
// destination, with coverage of each alpha class in runs, as glyphs have it.
TEST_F(GlyphBlits, RowsOfEveryWidthAndOffset)
{
    std::mt19937 random(1214);
    auto next = [&]() { return static_cast<uint32_t>(random()); };
    const int destWidth = 80;
    std::vector<uint32_t> destPixels(static_cast<size_t>(destWidth * 4));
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
            for (uint32_t& p : destPixels)
                p = row.opaqueDest ? 0xFF000000 | next() : next();
            for (int offset = 0; offset < 8; ++offset) {
                const Rect srcRect(8 + offset % 2, offset / 4, width - offset % 2, 3 - offset / 4);
                ExpectSameOnEveryPath(destPixels, destWidth, 4, row.opaqueDest, [&](MemoryImage& dest) {
                    dest.Blt(source.get(), offset, 1, srcRect, row.color, 0);
                    dest.Blt(source.get(), -3 - offset, -1, Rect(0, 0, width, 3), row.color, 0);
                    dest.Blt(source.get(), destWidth - width / 2 - offset, 2, Rect(0, 0, width, 3), row.color, 0);
                });
            }
            if (HasFailure())
                return;
        }
    }
}

// Palettes that are not one colour, additive blits and a source with a 16-bit cut-off in its
// run lengths keep to the reference too (they do not take the coverage form, or must agree).
TEST_F(GlyphBlits, OtherSourcesAndModesAgree)
{
    std::vector<uint32_t> destPixels(16 * 4);
    for (size_t i = 0; i < destPixels.size(); ++i)
        destPixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x0A0B0C);

    // Two colours in the visible entries; entry 0 is transparent and of yet another colour.
    std::vector<uint32_t> palette(256, 0);
    palette[0] = 0x00123456;
    palette[1] = 0x80FFFFFF;
    palette[2] = 0xFF00FF00;
    auto twoColours = std::make_unique<MemoryImage>(nullptr);
    std::vector<uint8_t> indices(16 * 2);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i % 3);
    twoColours->SetPaletteData(indices, 16, 2, palette);
    for (const TintCase& row : TintCases) {
        SCOPED_TRACE(row.name);
        ExpectSameOnEveryPath(destPixels, 16, 4, row.opaqueDest, [&](MemoryImage& dest) {
            dest.Blt(twoColours.get(), 0, 1, Rect(0, 0, 16, 2), row.color, 0);
        });
    }

    auto glyph = SingleColourSource(16, 2, 0xFFFFFF, [](int x, int y) { return static_cast<uint8_t>(x * 17 + y); });
    for (const Color& color : {Color::White, Color(30, 140, 250, 220)}) {
        ExpectSameOnEveryPath(destPixels, 16, 4, true, [&](MemoryImage& dest) {
            dest.Blt(glyph.get(), 0, 1, Rect(0, 0, 16, 2), color, 1);
        });
    }

    // On a 16-bit display, alphas below the cut-off count as transparent in the run lengths, so
    // the run-length walk skips them where the plain blend would not.
    glyph->minAlpha16 = 40;
    ASSERT_NE(glyph->GetNativeBits(DisplayPixelFormat::FromMasks(16, 0xF800, 0x07E0, 0x001F)), nullptr);
    ExpectSameOnEveryPath(destPixels, 16, 4, true, [&](MemoryImage& dest) {
        dest.Blt(glyph.get(), 0, 1, Rect(0, 0, 16, 2), Color::White, 0);
    });
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
    MemoryImage dest(nullptr);
    dest.CopyBits(destPixels.data(), 16, 4, false);
    dest.SetTransparencyFlags(false, false);
    dest.Blt(glyph.get(), 0, 1, Rect(0, 0, 16, 2), Color::White, 0);
    // Pixel (1, 0) of the glyph has alpha 17, under the cut-off: its destination pixel stays.
    EXPECT_EQ(dest.GetBits()[16 + 1], destPixels[16 + 1]);
}

// A destination said to be opaque whose pixels are not takes the run-length walk: pixels of
// coverage 0 stay as they are, alpha and all, and the covered ones come out opaque. Rows of 13
// end in a short step, which reads and writes back the pixels after the area on a row of 20.
TEST_F(GlyphBlits, RunLengthKeepsUncoveredPixelsOfAMisflaggedDestination)
{
    std::vector<uint32_t> destPixels(20 * 3);
    for (size_t i = 0; i < destPixels.size(); ++i)
        destPixels[i] = static_cast<uint32_t>(i * 5) << 24 | static_cast<uint32_t>(i * 0x0A0B0C);
    // Every third column uncovered, the others opaque or partial.
    auto glyph = SingleColourSource(13, 2, 0xFFD640, [](int x, int y) {
        return static_cast<uint8_t>(x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : 40 + x * 9 + y);
    });
    const auto draw = [&](MemoryImage& dest) { dest.Blt(glyph.get(), 1, 1, Rect(0, 0, 13, 2), Color::White, 0); };
    ExpectSameOnEveryPath(destPixels, 20, 3, true, draw);

    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
    MemoryImage dest(nullptr);
    dest.CopyBits(destPixels.data(), 20, 3, false);
    dest.SetTransparencyFlags(false, false);
    draw(dest);
    // (1, 1) and (13, 2) lie under uncovered columns, (14, 1) past the area; (2, 1) is opaque.
    for (size_t at : {size_t {21}, size_t {53}, size_t {34}})
        EXPECT_EQ(dest.GetBits()[at], destPixels[at]) << at;
    EXPECT_EQ(dest.GetBits()[22], 0xFFFFD640u);
}

// The coverage form follows the source: a new palette, pixels changed through the 32-bit form,
// and the image palettised again.
TEST_F(GlyphBlits, CoverageFollowsChangesOfTheSource)
{
    std::vector<uint32_t> destPixels(8 * 2, 0xFF204060);
    auto source = SingleColourSource(8, 1, 0xFFFFFF, [](int x, int) { return static_cast<uint8_t>(x * 36); });
    auto drawAll = [&](MemoryImage& dest) {
        dest.Blt(source.get(), 0, 0, Rect(0, 0, 8, 1), Color(255, 214, 64), 0);
    };
    ExpectSameOnEveryPath(destPixels, 8, 2, true, drawAll);

    std::vector<uint32_t> palette(256);
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = i << 24 | 0x3366CC;
    source->SetPaletteData(std::vector<uint8_t>(source->colorIndices), 8, 1, palette);
    ExpectSameOnEveryPath(destPixels, 8, 2, true, drawAll);
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
    MemoryImage dest(nullptr);
    dest.CopyBits(destPixels.data(), 8, 2, false);
    dest.SetTransparencyFlags(false, false);
    source->palette[0] = 0xFF3366CC;
    // Entry 0 is now opaque: the whole row shows, in the new colour at full alpha at x = 0.
    source->BitsChanged();
    dest.Blt(source.get(), 0, 0, Rect(0, 0, 8, 1), Color::White, 0);
    EXPECT_EQ(dest.GetBits()[0], 0xFF3366CCu);

    uint32_t* bits = source->GetBits();
    for (int x = 0; x < 8; ++x)
        bits[x] = 0x80FF0000 | static_cast<uint32_t>(x);
    source->BitsChanged();
    ExpectSameOnEveryPath(destPixels, 8, 2, true, drawAll);
    ASSERT_TRUE(source->Palletize());
    ExpectSameOnEveryPath(destPixels, 8, 2, true, drawAll);
}

// A destination that records what it is asked to draw, and draws it too.
class RecordingImage : public MemoryImage {
public:
    RecordingImage() : MemoryImage(nullptr) {}

    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override
    {
        blits.push_back({x, y, srcRect});
        MemoryImage::Blt(image, x, y, srcRect, color, drawMode);
    }

    std::vector<BlitPart> blits;
};

std::vector<BlitPart> Parts()
{
    // Overlapping parts (their order shows), one cut by each edge, one wholly outside, one empty.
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

TEST_F(GlyphBlits, PartsDrawAsOneBltEach)
{
    std::vector<uint32_t> destPixels(16 * 8);
    for (size_t i = 0; i < destPixels.size(); ++i)
        destPixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x030507);
    auto glyph = SingleColourSource(8, 3, 0xFFD640, [](int x, int y) { return static_cast<uint8_t>(x * 40 + y * 9); });
    std::vector<uint32_t> spritePixels(8 * 3);
    for (size_t i = 0; i < spritePixels.size(); ++i)
        spritePixels[i] = static_cast<uint32_t>(i * 11) << 24 | static_cast<uint32_t>(i * 0x0F1E2D);
    auto sprite = NewImage(8, 3, spritePixels);
    const std::vector<BlitPart> parts = Parts();

    for (MemoryImage* source : {glyph.get(), sprite.get()}) {
        for (const Color& color : {Color::White, Color(30, 140, 250, 220)}) {
            for (int drawMode : {0, 1}) {
                MemoryImage oneByOne(nullptr);
                oneByOne.CopyBits(destPixels.data(), 16, 8, false);
                for (const BlitPart& part : parts)
                    oneByOne.Blt(source, part.x, part.y, part.srcRect, color, drawMode);
                MemoryImage together(nullptr);
                together.CopyBits(destPixels.data(), 16, 8, false);
                together.BltParts(source, parts.data(), parts.size(), color, drawMode);
                EXPECT_TRUE(SamePixels(together, oneByOne));
            }
        }
    }

    // An image drawn onto itself, part after part, sees the parts drawn before.
    MemoryImage self(nullptr);
    self.CopyBits(destPixels.data(), 16, 8, false);
    MemoryImage selfOneByOne(nullptr);
    selfOneByOne.CopyBits(destPixels.data(), 16, 8, false);
    const std::vector<BlitPart> selfParts = {{1, 0, Rect(0, 0, 8, 3)}, {2, 0, Rect(0, 0, 8, 3)}};
    self.BltParts(&self, selfParts.data(), selfParts.size(), Color::White, 1);
    for (const BlitPart& part : selfParts)
        selfOneByOne.Blt(&selfOneByOne, part.x, part.y, part.srcRect, Color::White, 1);
    EXPECT_TRUE(SamePixels(self, selfOneByOne));

    // A derived image gets each part through its own Blt.
    RecordingImage recording;
    recording.CopyBits(destPixels.data(), 16, 8, false);
    recording.BltParts(glyph.get(), parts.data(), parts.size(), Color::White, 0);
    ASSERT_EQ(recording.blits.size(), parts.size());
    EXPECT_EQ(recording.blits[1].x, 4);
    EXPECT_EQ(recording.blits[1].srcRect, Rect(1, 0, 6, 3));
}

// DrawImageParts is DrawImage of each part: translated by whole and fractional amounts, clipped,
// with source rectangles cut to the image or refused past its edge, through more parts than one
// batch holds, and under a transform.
TEST_F(GlyphBlits, GraphicsDrawsPartsAsDrawImageDoes)
{
    // A transformed draw goes through the rasteriser.
    TriFillInitTable();
    TriFillSetAddTable(Add8().data());
    const TriFillContextScope context;
    auto glyph = SingleColourSource(8, 3, 0xFFFFFF, [](int x, int y) { return static_cast<uint8_t>(x * 36 + y); });
    std::vector<BlitPart> parts = Parts();
    parts.push_back({0, 0, Rect(-2, -1, 5, 3)}); // cut at the image's top-left: drawn
    parts.push_back({5, 5, Rect(4, 0, 6, 3)});   // past the image's right edge: refused
    std::mt19937 random(99);
    for (int i = 0; i < 150; ++i)
        parts.push_back({static_cast<int32_t>(random() % 40) - 10, static_cast<int32_t>(random() % 30) - 10,
                         Rect(static_cast<int32_t>(random() % 4), 0, 4, 3)});

    struct Translation {
        float x;
        float y;
        bool transformed;
    };
    const Translation translations[] = {
        {3.0f, 2.0f, false},  {-4.0f, 5.0f, false}, {2.5f, -1.25f, false}, {-0.75f, 3.5f, false},
        {-0.75f, 2.0f, false}, {3.0f, -1.5f, false}, {3.0f, 2.0f, true},
    };
    for (const Translation& translation : translations) {
        SCOPED_TRACE(testing::Message() << "by " << translation.x << ", " << translation.y
                                        << (translation.transformed ? ", transformed" : ""));
        const bool transformed = translation.transformed;
        auto draw = [&](bool together) {
            MemoryImage dest(nullptr);
            dest.CopyBits(std::vector<uint32_t>(24 * 16, 0xFF102030).data(), 24, 16, false);
            Graphics g(&dest);
            // A fractional translation comes only from the state's fields.
            g.transX = translation.x;
            g.transY = translation.y;
            g.ClipRect(Rect(1, 1, 18, 12));
            g.SetColorizeImages(true);
            g.SetColor(Color(255, 214, 64));
            if (transformed)
                g.PushTransform(Matrix3(true));
            if (together) {
                g.DrawImageParts(glyph.get(), parts.data(), parts.size());
            } else {
                for (const BlitPart& part : parts)
                    g.DrawImage(glyph.get(), part.x, part.y, part.srcRect);
            }
            return std::vector<uint32_t>(dest.GetBits(), dest.GetBits() + dest.PixelCount());
        };
        const std::vector<uint32_t> oneByOne = draw(false);
        EXPECT_NE(oneByOne, std::vector<uint32_t>(24 * 16, 0xFF102030));
        EXPECT_EQ(draw(true), oneByOne);
    }
}

} // namespace
} // namespace Vorn
