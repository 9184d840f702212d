/*
 * Tests the strip entry point of the triangle filler from two sides. One fixture swaps the whole
 * global TriFillFuncTable for recorders, so a test can see which slot was picked and which
 * vertices, texture record and colour record reached it, without a pixel being written. The other
 * fixture fills the table with the real fillers and inspects the pixels they leave. The recorders
 * append to the shared calls vector, so a test that draws several times clears it between draws.
 * Global operator new and delete are replaced for the whole test program, which lets one test
 * count the allocations made while drawing.
 */
#include "VornAppFramework/rasteriser/TriFill.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "tests/support/RasteriserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Counts the allocations made while counting is on, to show that drawing allocates nothing. A
// replacement allocator frees with free what it took with malloc, which GCC would take for a
// mismatch once it inlines the pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
// Plain globals without locking: the count is meaningful as long as no other thread allocates
// while counting is on.
bool countAllocations = false;
int allocationCount = 0;
} // namespace

// The default array form of new forwards here, and so does std::allocator for ordinary alignments,
// so vectors and strings are counted too.
void* operator new(std::size_t size)
{
    if (countAllocations)
        ++allocationCount;
    // malloc(0) may return null, which would look like a failure here, while operator new has to
    // return a usable pointer even for size 0. Asking for one byte settles that.
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// The sized form, which a compiler may call when it knows the size of the object. It has to match
// the malloc above just as the plain form does; free needs no size.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace Vorn {
namespace {

using test::Add8;

// What one filler call received.
struct FillerCall {
    // Vertices, texture and colour are copies taken during the call, so they can be checked after
    // the draw has returned. The bits pointer, and the pointers inside the texture record, stay
    // plain addresses and are compared with the buffers of the test.
    int32_t slot = 0;
    std::array<TriFillFixedVertex, 3> vertices {};
    void* bits = nullptr;
    uint32_t pitch = 0;
    TriFillTextureInfo texture;
    TriFillColour colour;
};

// Shared by all recorders, since a plain function pointer can carry no state of its own. In order
// of the calls, so calls[k] is the k-th triangle filled.
std::vector<FillerCall> calls;

// A filler is not told its slot number, so each table entry needs an instantiation of its own that
// knows the number from the template argument.
template <int32_t Slot>
void RecordCall(const TriFillFixedVertex* vertices, void* bits, uint32_t pitch, const TriFillTextureInfo* texture,
                const TriFillColour* colour)
{
    // Texture and colour are dereferenced without a check: the entry point has to pass both
    // records even when it draws without a texture.
    calls.push_back({Slot, {vertices[0], vertices[1], vertices[2]}, bits, pitch, *texture, *colour});
}

// Expands the sequence 0, 1, 2 and so on into one recorder for each number, so that the entry at
// index i reports slot i.
template <int32_t... Slots>
std::array<TriFillFunc, TriFillSlotCount> Recorders(std::integer_sequence<int32_t, Slots...>)
{
    return {&RecordCall<Slots>...};
}

// Every slot records its calls instead of drawing; the real table is back afterwards.
class TriFillEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is global and shared with the other fixture, so it is saved before it is
        // overwritten and put back in TearDown.
        saved = TriFillFuncTable;
        TriFillFuncTable = Recorders(std::make_integer_sequence<int32_t, TriFillSlotCount> {});
        calls.clear();
    }

    void TearDown() override { TriFillFuncTable = saved; }

    // Draws the strip into a throwaway 64 x 64 A8R8G8B8 buffer.
    void Draw(const std::vector<TriFillVertex>& strip, const Rect& clip = Rect(0, 0, 64, 64),
              MemoryImage* texture = nullptr, const Color& colour = Color::White, int32_t drawMode = 0,
              int32_t formatCode = TriFillFormatArgb, bool bilinear = false, bool perVertexColours = false)
    {
        // The pitch is in bytes: 64 pixels of 4 bytes make 256. A test may pass a 16-bit format
        // code with this 32-bit buffer, because the recorders do not write to it.
        TriFillDrawStrip(strip.data(), static_cast<int32_t>(strip.size()), texture, colour, drawMode, clip,
                         buffer.data(), 64 * 4, formatCode, bilinear, perVertexColours);
    }

    std::array<TriFillFunc, TriFillSlotCount> saved {};
    // Written as a copy from a constructor call because a member initialiser cannot use
    // parentheses directly, and braces would make a vector of the two elements 4096 and 0.
    std::vector<uint32_t> buffer = std::vector<uint32_t>(64 * 64, 0);
};

// The fields of a vertex run x, y, u, v, colour. Texture coordinates and colour start at 0, and
// tests that need others set them afterwards.
std::vector<TriFillVertex> Triangle(float x0, float y0, float x1, float y1, float x2, float y2)
{
    return {{x0, y0, 0, 0, 0}, {x1, y1, 0, 0, 0}, {x2, y2, 0, 0, 0}};
}

// The pixels are 0xAARRGGBB, row by row, and there should be width times height of them.
std::unique_ptr<MemoryImage> ImageOf(int width, int height, std::vector<uint32_t> pixels)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->SetBits(std::move(pixels), width, height);
    return image;
}

// Untextured slots are format * 6 + colour * 2 + additive, so the keys 2, 2, 1 give 12 + 4 + 1 =
// 17, and the sampling key plays no part. Each textured block holds 3 formats * 3 colours * 2
// additive * 3 sampling = 54 slots: 18 to 71 for 32-bit textures and 72 to 125 for palettes.
TEST_F(TriFillEntryTest, DispatchUsesTheSlotFormulaAndRefusesOtherSlots)
{
    struct Row {
        std::string name;
        std::array<int32_t, 5> keys;
        int32_t slot;
    };
    static const Row rows[] = {
        {"first untextured", {0, 0, 0, 0, 0}, 0},
        {"last untextured", {0, 2, 2, 1, 0}, 17},
        {"first 32-bit textured", {1, 0, 0, 0, 0}, 18},
        {"32-bit textured on a 32-bit display", {1, 1, 0, 0, 0}, 36},
        {"last 32-bit textured", {1, 2, 2, 1, 2}, 71},
        {"first palette", {2, 0, 0, 0, 0}, 72},
        {"last palette", {2, 2, 2, 1, 2}, 125},
        {"untextured ignores the sampling key", {0, 1, 1, 0, 2}, 8},
        {"untextured, sampling key 0", {0, 1, 1, 0, 0}, 8},
        {"texture key 3", {3, 0, 0, 0, 0}, -1},
        {"negative slot", {0, -1, 0, 0, 0}, -1},
        {"huge keys", {0x40000000, 0, 0, 0, 0}, -1},
    };
    // The contents do not matter to the dispatch, but the recorder copies all three records, so
    // they have to exist.
    const TriFillFixedVertex vertices[3] {};
    const TriFillTextureInfo texture;
    const TriFillColour colour;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calls.clear();
        const auto& k = row.keys;
        // The casts let the table hold values that no enumerator has, such as texture key 3 or a
        // format key of -1.
        TriFillDispatch(TriFillTextureKey {k[0]}, TriFillFormatKey {k[1]}, TriFillColourKey {k[2]},
                        TriFillAdditiveKey {k[3]}, TriFillSamplingKey {k[4]}, vertices, buffer.data(), 256, &texture,
                        &colour);
        // A refused combination has to come out above 125, the last slot, when seen as unsigned. A
        // format key of -1 gives -1 * 6 = -6, which as a 32-bit unsigned number is 4294967290.
        if (row.slot < 0) {
            EXPECT_TRUE(calls.empty());
            EXPECT_GT(TriFillSlot(TriFillTextureKey {k[0]}, TriFillFormatKey {k[1]}, TriFillColourKey {k[2]},
                                  TriFillAdditiveKey {k[3]}, TriFillSamplingKey {k[4]}), 125u);
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].slot, row.slot);
            EXPECT_EQ(TriFillSlot(TriFillTextureKey {k[0]}, TriFillFormatKey {k[1]}, TriFillColourKey {k[2]},
                                  TriFillAdditiveKey {k[3]}, TriFillSamplingKey {k[4]}), static_cast<uint32_t>(row.slot));
            EXPECT_EQ(calls[0].pitch, 256u);
        }
    }

    calls.clear();
    // A slot in range may still be empty, and the dispatch has to skip it instead of calling null.
    // The keys below give 2 * 6 + 2 * 2 + 1 = 17. TearDown restores the entry.
    TriFillFuncTable[17] = nullptr;
    TriFillDispatch(TriFillTextureKey::None, TriFillFormatKey::Display16, TriFillColourKey::Vertex, TriFillAdditiveKey::Add,
                    TriFillSamplingKey::Nearest, vertices, buffer.data(), 256, &texture, &colour);
    EXPECT_TRUE(calls.empty());
}

// Checks how the arguments of a draw turn into the five keys, using the slot number as the
// witness.
TEST_F(TriFillEntryTest, KeysComeFromTheArguments)
{
    // The three images differ in their first texel alone, so one texel with an alpha below 255 is
    // enough to change the sampling key.
    auto opaque = ImageOf(2, 2, {0xFF000000, 0xFF102030, 0xFFFFFFFF, 0xFF808080});
    auto transparent = ImageOf(2, 2, {0x00000000, 0xFF102030, 0xFFFFFFFF, 0xFF808080});
    auto translucent = ImageOf(2, 2, {0x80000000, 0xFF102030, 0xFFFFFFFF, 0xFF808080});
    auto palettised = std::make_unique<MemoryImage>(nullptr);
    // All 256 palette entries are opaque, which keeps the sampling key at 0 and gives slot 72. One
    // entry with a lower alpha would give 73.
    palettised->SetPaletteData({0, 1, 2, 3}, 2, 2, std::vector<uint32_t>(256, 0xFF123456));
    MemoryImage* none = nullptr;

    struct Row {
        std::string name;
        MemoryImage* texture;
        Color colour;
        bool perVertexColours;
        int32_t drawMode;
        int32_t formatCode;
        bool bilinear;
        int32_t slot;
    };
    // A colour that differs from white in any channel by 1 takes colour key 1, and per-vertex
    // colours take key 2 whatever the colour is. Draw mode 1 adds, while mode 2 lands in the same
    // slot as mode 0. Codes 0x565, 0x555 and 0 share format key 2, hence 2 * 6 = 12. Bilinear
    // gives sampling key 2 with or without alpha in the texture, hence 18 + 2 = 20 both times.
    const Row rows[] = {
        {"white untextured", none, Color::White, false, 0, 0x8888, false, 0},
        {"alpha 254 is a colour", none, Color(255, 255, 255, 254), false, 0, 0x8888, false, 2},
        {"red 254 is a colour", none, Color(254, 255, 255, 255), false, 0, 0x8888, false, 2},
        {"per-vertex colours whatever the colour", none, Color::White, true, 0, 0x8888, false, 4},
        {"draw mode 1 adds", none, Color::White, false, 1, 0x8888, false, 1},
        {"draw mode 2 blends", none, Color::White, false, 2, 0x8888, false, 0},
        {"code 0x888", none, Color::White, false, 0, 0x888, false, 6},
        {"code 0x565", none, Color::White, false, 0, 0x565, false, 12},
        {"code 0x555", none, Color::White, false, 0, 0x555, false, 12},
        {"code 0", none, Color::White, false, 0, 0, false, 12},
        {"opaque texture", opaque.get(), Color::White, false, 0, 0x8888, false, 18},
        {"a transparent texel", transparent.get(), Color::White, false, 0, 0x8888, false, 19},
        {"a translucent texel", translucent.get(), Color::White, false, 0, 0x8888, false, 19},
        {"bilinear", opaque.get(), Color::White, false, 0, 0x8888, true, 20},
        {"bilinear with alpha", translucent.get(), Color::White, false, 0, 0x8888, true, 20},
        {"every key at its last value", translucent.get(), Color(1, 2, 3, 4), true, 1, 0x555, true, 71},
        {"palette texture", palettised.get(), Color::White, false, 0, 0x8888, false, 72},
        {"palette texture, last slot", palettised.get(), Color::White, true, 1, 0x565, true, 125},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calls.clear();
        // The triangle lies wholly inside the clip, so it is not cut up and gives exactly one
        // call.
        Draw(Triangle(1, 1, 5, 1, 1, 5), Rect(0, 0, 64, 64), row.texture, row.colour, row.drawMode, row.formatCode,
             row.bilinear, row.perVertexColours);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].slot, row.slot);
    }
}

TEST_F(TriFillEntryTest, StripTrianglesKeepTheFirstOnesWinding)
{
    // Vertex i sits at x = i + 1 and alternates between rows 1 and 5.
    std::vector<TriFillVertex> strip;
    // Since x is the index plus 1, the x of a recorded vertex tells which strip vertex it was.
    for (int i = 0; i < 5; ++i)
        strip.push_back({static_cast<float>(i + 1), i % 2 == 0 ? 1.0f : 5.0f, 0, 0, 0});
    Draw(strip);
    ASSERT_EQ(calls.size(), 3u);
    // Odd triangles swap their last two vertices. Taken in plain strip order, the second one would
    // be 1, 2, 3 and wind the other way round from the first. Vertex 3 has x = 4, recorded as 4 <<
    // 16.
    const std::array<std::array<int32_t, 3>, 3> expected {{{0, 1, 2}, {1, 3, 2}, {2, 3, 4}}};
    for (size_t t = 0; t < 3; ++t)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(calls[t].vertices[k].x, (expected[t][k] + 1) << 16) << "triangle " << t << " vertex " << k;
}

TEST_F(TriFillEntryTest, FewerThanThreeVerticesDrawNothingButCommitTheTexture)
{
    auto image = ImageOf(1, 1, {0x80FFFFFF});
    const std::vector<TriFillVertex> strip = Triangle(1, 1, 5, 1, 1, 5);
    // Too short strips return after the texture has been committed, not before. The negative count
    // checks that the comparison is signed.
    for (int32_t count : {0, 1, 2, -1}) {
        SCOPED_TRACE(count);
        // Set back for each count, so that a true hasAlpha can come from the scan of this one
        // call. The texel 0x80FFFFFF is translucent and makes the scan answer true.
        image->needsAlphaScan = true;
        image->hasAlpha = false;
        TriFillDrawStrip(strip.data(), count, image.get(), Color::White, 0, Rect(0, 0, 64, 64), buffer.data(), 256,
                         TriFillFormatArgb, false, false);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(image->hasAlpha);
    }
}

TEST_F(TriFillEntryTest, InsideTriangleReachesTheFillerOnceInStripOrder)
{
    // The x values run 3, 1, 2, so a filler call that had been sorted by x would show up in the
    // checks.
    Draw(Triangle(3, 1, 1, 2, 2, 6));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].vertices[0].x, 3 << 16);
    EXPECT_EQ(calls[0].vertices[1].x, 1 << 16);
    EXPECT_EQ(calls[0].vertices[2].y, 6 << 16);
    EXPECT_EQ(calls[0].bits, buffer.data());
    EXPECT_EQ(calls[0].pitch, 256u);
}

// A vertex exactly on a clip edge is inside: the triangle reaches the filler once, with its own
// vertices. A hair beyond the edge, the edge cuts a corner off and the polygon is a fan.
TEST_F(TriFillEntryTest, VerticesOnTheClipEdgesAreInsideAndAHairBeyondIsCut)
{
    struct Row {
        const char* name;
        std::vector<TriFillVertex> triangle;
        size_t calls;
    };
    // Clip (2, 3, 10, 20): edges at x = 1.5 and 11.5, y = 2.5 and 22.5.
    const Row rows[] = {
        {"on the left edge", Triangle(1.5f, 5, 8, 4, 6, 12), 1},
        {"on the right edge", Triangle(11.5f, 5, 4, 4, 6, 12), 1},
        {"on the top edge", Triangle(5, 2.5f, 8, 6, 3, 12), 1},
        {"on the bottom edge", Triangle(5, 22.5f, 8, 6, 3, 12), 1},
        {"on two corners", Triangle(1.5f, 2.5f, 11.5f, 22.5f, 1.5f, 22.5f), 1},
        {"beyond the left edge", Triangle(1.49f, 5, 8, 4, 6, 12), 2},
        {"beyond the right edge", Triangle(11.51f, 5, 4, 4, 6, 12), 2},
        {"beyond the top edge", Triangle(5, 2.49f, 8, 6, 3, 12), 2},
        {"beyond the bottom edge", Triangle(5, 22.51f, 8, 6, 3, 12), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calls.clear();
        Draw(row.triangle, Rect(2, 3, 10, 20));
        // Cutting off one corner replaces one vertex by two, which leaves four vertices and
        // therefore a fan of two triangles.
        ASSERT_EQ(calls.size(), row.calls);
        // A cut triangle has new vertices at the intersections, so the comparison with the input
        // makes sense for the uncut rows alone.
        if (row.calls != 1)
            continue;
        for (size_t k = 0; k < 3; ++k) {
            // Exact equality works because these coordinates are whole or end in .5, which a float
            // holds exactly: 1.5 * 65536 = 98304.
            EXPECT_EQ(calls[0].vertices[k].x, static_cast<int32_t>(row.triangle[k].x * 65536));
            EXPECT_EQ(calls[0].vertices[k].y, static_cast<int32_t>(row.triangle[k].y * 65536));
        }
    }
}

TEST_F(TriFillEntryTest, ClippedPolygonIsFilledAsAFanFromItsFirstVertex)
{
    // This triangle loses a corner to every edge of (0, 0, 4, 4): seven vertices, five triangles.
    Draw(Triangle(1.0f, 5.5f, 4.5f, -1.0f, -1.5f, 0.5f), Rect(0, 0, 4, 4));
    // A fan over n vertices takes n - 2 triangles, here 7 - 2 = 5.
    ASSERT_EQ(calls.size(), 5u);
    // Each triangle after the first starts at the common first vertex and goes on from the last
    // vertex of the one before. Together the fan covers the polygon without gap or overlap.
    for (size_t k = 1; k < calls.size(); ++k) {
        EXPECT_EQ(calls[k].vertices[0].x, calls[0].vertices[0].x);
        EXPECT_EQ(calls[k].vertices[0].y, calls[0].vertices[0].y);
        EXPECT_EQ(calls[k].vertices[1].x, calls[k - 1].vertices[2].x);
        EXPECT_EQ(calls[k].vertices[1].y, calls[k - 1].vertices[2].y);
    }
    // In 16.16 numbers -0x8000 is -0.5 and 0x38000 is 3.5, the edges of a clip 4 pixels wide. The
    // slack of 16 is 16 / 65536, or 1/4096 of a pixel.
    for (const FillerCall& call : calls) {
        for (const TriFillFixedVertex& v : call.vertices) {
            // Intersections land on the edges up to the rounding of float clipping.
            EXPECT_GE(v.x, -0x8000 - 16);
            EXPECT_LE(v.x, 0x38000 + 16);
            EXPECT_GE(v.y, -0x8000 - 16);
            EXPECT_LE(v.y, 0x38000 + 16);
        }
    }
}

TEST_F(TriFillEntryTest, ClipEdgesLieHalfAPixelOutsideTheRectangle)
{
    // The long side runs along x + y = 300, while the far clip corner has 39.5 + 59.5 = 99. The
    // triangle thus covers the whole clip, and the extreme vertices left after clipping are the
    // clip edges themselves.
    Draw(Triangle(-100, -100, 400, -100, -100, 400), Rect(10, 20, 30, 40));
    ASSERT_FALSE(calls.empty());
    // The limits start the wrong way round, so the first vertex replaces all four of them.
    int32_t left = std::numeric_limits<int32_t>::max(), right = std::numeric_limits<int32_t>::min();
    int32_t top = std::numeric_limits<int32_t>::max(), bottom = std::numeric_limits<int32_t>::min();
    for (const FillerCall& call : calls) {
        for (const TriFillFixedVertex& v : call.vertices) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            top = std::min(top, v.y);
            bottom = std::max(bottom, v.y);
        }
    }
    // 9.5, 39.5, 19.5 and 59.5, up to the rounding of the intersections.
    EXPECT_NEAR(left, 0x98000, 16);
    EXPECT_NEAR(right, 0x278000, 16);
    EXPECT_NEAR(top, 0x138000, 16);
    EXPECT_NEAR(bottom, 0x3B8000, 16);
}

TEST_F(TriFillEntryTest, PositionsTruncateTowardZero)
{
    // -0.00001 * 65536 is about -0.66 and becomes 0, where rounding down would give -1. 1.99999 *
    // 65536 is about 131071.3 and becomes 131071, not 131072. The slightly negative positions are
    // still inside the clip, whose edges lie at -0.5.
    Draw(Triangle(-0.25f, -0.00001f, 1.99999f, 1, 1, 3));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].vertices[0].x, -16384);
    EXPECT_EQ(calls[0].vertices[0].y, 0);
    EXPECT_EQ(calls[0].vertices[1].x, 131071);
}

TEST_F(TriFillEntryTest, TextureDescriptionAndTexelCoordinates)
{
    auto image = ImageOf(100, 50, std::vector<uint32_t>(5000, 0xFFFFFFFF));
    // u and v are fractions of the texture size: u = 0.5 on a width of 100 is texel 50, and u = -2
    // is texel -200. Values outside 0 to 1 are passed on as they are, not wrapped or clamped at
    // this point.
    std::vector<TriFillVertex> strip = Triangle(1, 1, 5, 1, 1, 5);
    strip[0].u = 0.5f;
    strip[0].v = 1.0f;
    strip[1].u = -2.0f;
    strip[2].v = 1e30f;
    Draw(strip, Rect(0, 0, 64, 64), image.get());
    ASSERT_EQ(calls.size(), 1u);
    const TriFillTextureInfo& info = calls[0].texture;
    // The filler reads the image's own pixels, not a copy, so the image must keep them in place
    // while it is drawn.
    EXPECT_EQ(info.texels, image->bits.data());
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(info.height, 50);
    EXPECT_EQ(info.size, 5000u);
    EXPECT_EQ(info.shift, 10);
    // The largest valid texel, width - 1 and height - 1, in 16.16 numbers. A v of 1.0 gives 50 <<
    // 16, one row past maxV, so the limit has to be applied when texels are fetched.
    EXPECT_EQ(info.maxU, 99 << 16);
    EXPECT_EQ(info.maxV, 49 << 16);
    EXPECT_EQ(calls[0].vertices[0].u, 50 << 16);
    EXPECT_EQ(calls[0].vertices[0].v, 50 << 16);
    EXPECT_EQ(calls[0].vertices[1].u, -200 * 65536);
    // Far beyond the texture: saturated, never undefined.
    EXPECT_EQ(calls[0].vertices[2].v, std::numeric_limits<int32_t>::max());
}

TEST_F(TriFillEntryTest, ShiftCountsTheHalvingsOfTheWidth)
{
    // The shift is 16 less the number of times the width can be halved before it reaches 1,
    // rounding down. Width 257 halves 8 times, as 256 does, and gives 16 - 8 = 8; widths 2 and 3
    // both halve once and give 15.
    for (const auto& [width, shift] : std::vector<std::pair<int, int32_t>> {{1, 16}, {2, 15}, {3, 15}, {256, 8}, {257, 8}}) {
        SCOPED_TRACE(width);
        calls.clear();
        auto image = ImageOf(width, 1, std::vector<uint32_t>(static_cast<size_t>(width), 0xFFFFFFFF));
        Draw(Triangle(1, 1, 5, 1, 1, 5), Rect(0, 0, 64, 64), image.get());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].texture.shift, shift);
    }
}

TEST_F(TriFillEntryTest, ColourRecordIsAlphaFirstAndClamped)
{
    // Color takes red, green, blue and then alpha, while the record puts alpha first. Four
    // different values make a mix-up of channels visible.
    Draw(Triangle(1, 1, 5, 1, 1, 5), Rect(0, 0, 64, 64), nullptr, Color(10, 20, 30, 40));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].colour.alpha, 40);
    EXPECT_EQ(calls[0].colour.red, 10);
    EXPECT_EQ(calls[0].colour.green, 20);
    EXPECT_EQ(calls[0].colour.blue, 30);

    calls.clear();
    // Channels outside 0 to 255 are cut to the nearest end: 300 and 1000 become 255, -5 becomes 0.
    Draw(Triangle(1, 1, 5, 1, 1, 5), Rect(0, 0, 64, 64), nullptr, Color(300, -5, 255, 1000));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].slot, 2);
    EXPECT_EQ(calls[0].colour.alpha, 255);
    EXPECT_EQ(calls[0].colour.red, 255);
    EXPECT_EQ(calls[0].colour.green, 0);
    EXPECT_EQ(calls[0].colour.blue, 255);
}

TEST_F(TriFillEntryTest, VertexColoursBecomeSixteenSixteenChannels)
{
    std::vector<TriFillVertex> strip = Triangle(1, 1, 5, 1, 1, 5);
    // The bytes from the top are alpha, red, green and blue. Each lands above 16 fraction bits, so
    // alpha 0x80 becomes 0x800000, which lets a filler step the channels in fractions across a
    // row.
    strip[0].colour = 0x80FF1001;
    Draw(strip, Rect(0, 0, 64, 64), nullptr, Color::White, 0, TriFillFormatArgb, false, true);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].vertices[0].a, 0x80 << 16);
    EXPECT_EQ(calls[0].vertices[0].r, 0xFF << 16);
    EXPECT_EQ(calls[0].vertices[0].g, 0x10 << 16);
    EXPECT_EQ(calls[0].vertices[0].b, 0x01 << 16);
}

TEST_F(TriFillEntryTest, TrianglesWithCoordinatesThatAreNotFiniteAreDropped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    auto image = ImageOf(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    struct Row {
        std::string name;
        TriFillVertex bad;
        bool textured;
        size_t calls;
    };
    // Texture coordinates count when there is a texture to read: the same u that is not a number
    // passes untextured and drops the triangle when textured. An infinite position is dropped
    // before clipping, since intersections computed from it would not be finite.
    const Row rows[] = {
        {"x not a number", {nan, 2, 0, 0, 0}, false, 0},
        {"y infinite", {2, -infinity, 0, 0, 0}, false, 0},
        {"x infinite, outside the clip", {infinity, 2, 0, 0, 0}, false, 0},
        {"u not a number, untextured", {2, 2, nan, 0, 0}, false, 1},
        {"u not a number, textured", {2, 2, nan, 0, 0}, true, 0},
        {"v infinite, textured", {2, 2, 0, infinity, 0}, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calls.clear();
        // The second triangle of the strip is fine and drawn either way.
        std::vector<TriFillVertex> strip {row.bad, {6, 1, 0, 0, 0}, {1, 6, 0, 0, 0}, {9, 9, 0, 0, 0}};
        Draw(strip, Rect(0, 0, 64, 64), row.textured ? image.get() : nullptr);
        // The bad vertex is number 0 and belongs to the first triangle alone. The strip is judged
        // triangle by triangle, hence one more call than the row expects for its first triangle.
        EXPECT_EQ(calls.size(), row.calls + 1);
    }
}

TEST_F(TriFillEntryTest, TexturesWithoutPixelsDrawNothing)
{
    // An image that was given no pixels at all.
    auto empty = std::make_unique<MemoryImage>(nullptr);
    Draw(Triangle(1, 1, 5, 1, 1, 5), Rect(0, 0, 64, 64), empty.get());
    EXPECT_TRUE(calls.empty());

    // A width without a height: there is no row to read, although the width itself is valid.
    // Bilinear sampling is on, as it needs neighbouring texels as well.
    auto flat = ImageOf(4, 0, {});
    Draw(Triangle(1, 1, 5, 1, 1, 5), Rect(0, 0, 64, 64), flat.get(), Color::White, 0, TriFillFormatArgb, true);
    EXPECT_TRUE(calls.empty());

    // Index rows shorter than the grid set on the image: nothing to read from.
    auto shortIndices = std::make_unique<MemoryImage>(nullptr);
    // There are 4 indices, but the grid set below asks for 8 * 8 = 64.
    shortIndices->SetPaletteData({1, 2, 3, 4}, 2, 2, std::vector<uint32_t>(256, 0xFF000000));
    shortIndices->bitsWidth = 8;
    shortIndices->bitsHeight = 8;
    Draw(Triangle(1, 1, 5, 1, 1, 5), Rect(0, 0, 64, 64), shortIndices.get());
    EXPECT_TRUE(calls.empty());

    // 32-bit rows shorter than the grid are filled out before they are read.
    auto shortRows = ImageOf(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    // Committed while the sizes still agree, so that the larger grid is something the draw itself
    // has to notice.
    shortRows->CommitBits();
    shortRows->bitsWidth = 8;
    shortRows->bitsHeight = 8;
    Draw(Triangle(1, 1, 5, 1, 1, 5), Rect(0, 0, 64, 64), shortRows.get());
    EXPECT_EQ(calls.size(), 1u);
    // The grid has 64 texels, and the strict comparison asks for at least one entry beyond them.
    EXPECT_GT(shortRows->bits.size(), 64u);
}

TEST_F(TriFillEntryTest, PaletteTexturesAreReadFromTheirIndices)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    std::vector<uint32_t> palette(256, 0xFF000000);
    // Index 7 does not occur among the indices 1 to 6, so no texel of this image is in fact
    // transparent.
    palette[7] = 0x00FFFFFF;
    image->SetPaletteData({1, 2, 3, 4, 5, 6}, 3, 2, palette);
    Draw(Triangle(1, 1, 5, 1, 1, 5), Rect(0, 0, 64, 64), image.get());
    ASSERT_EQ(calls.size(), 1u);
    // An unused palette entry of alpha 0 still makes the image transparent: sampling key 1.
    EXPECT_EQ(calls[0].slot, 73);
    // For a palette texture the texel pointer leads to one-byte indices, and the colours come from
    // the palette pointer beside it. The filler chosen by the slot has to read the texels in that
    // form.
    EXPECT_EQ(calls[0].texture.texels, image->colorIndices.data());
    EXPECT_EQ(calls[0].texture.palette, image->palette.data());
    EXPECT_EQ(calls[0].texture.size, 6u);
    // Drawing must not expand the image to 32-bit pixels, which would cost memory and give up the
    // palette.
    EXPECT_TRUE(image->bits.empty());
    EXPECT_EQ(image->colorIndices.size(), 6u);
}

TEST_F(TriFillEntryTest, EmptyClipRectanglesDrawNothing)
{
    // The first three have no area. The last has one, but begins at column 40000, past the
    // rightmost point of the triangle at 400 and past 32766, the last column the filler draws.
    for (const Rect& clip : {Rect(0, 0, 0, 4), Rect(0, 0, 4, 0), Rect(4, 4, -2, 8), Rect(40000, 0, 10, 10)}) {
        Draw(Triangle(-100, -100, 400, -100, -100, 400), clip);
        EXPECT_TRUE(calls.empty());
    }
}

// The real fillers on a real buffer.
class TriFillDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a filled table nothing is drawn at all, and the draws in mode 1 need the table
        // of sums. Both are set again for each test, so tests do not depend on what another one
        // left behind.
        TriFillInitTable();
        TriFillSetAddTable(Add8().data());
    }

    // As a member it is constructed before SetUp touches the filler state and destroyed after the
    // test has ended.
    TriFillContextScope scope;
};

TEST_F(TriFillDrawTest, QuadLargerThanTheClipFillsExactlyTheClip)
{
    std::vector<uint32_t> pixels(8 * 8, 0);
    const std::vector<TriFillVertex> quad {{-10, -10, 0, 0, 0}, {10, -10, 0, 0, 0}, {-10, 10, 0, 0, 0}, {10, 10, 0, 0, 0}};
    // Additive drawing on black makes overlap visible. One pass with red 2 leaves red 1, a gap
    // leaves 0, and a pixel on the diagonal shared by both triangles would be brighter if both of
    // them filled it. The buffer is larger than the clip, so spilling over an edge shows too.
    TriFillDrawStrip(quad.data(), 4, nullptr, Color(2, 0, 0, 255), 1, Rect(0, 0, 4, 4), pixels.data(), 8 * 4,
                     TriFillFormatArgb, false, false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[static_cast<size_t>(y * 8 + x)], x < 4 && y < 4 ? 0x00010000u : 0u) << x << ", " << y;
}

TEST_F(TriFillDrawTest, NothingIsDrawnBeforeTheTableIsFilled)
{
    const std::array<TriFillFunc, TriFillSlotCount> saved = TriFillFuncTable;
    // SetUp has already filled the table, so it has to be emptied by hand to reach this state.
    TriFillFuncTable.fill(nullptr);
    std::vector<uint32_t> pixels(8 * 8, 0x12345678);
    const std::vector<TriFillVertex> quad {{-10, -10, 0, 0, 0}, {10, -10, 0, 0, 0}, {-10, 10, 0, 0, 0}, {10, 10, 0, 0, 0}};
    TriFillDrawStrip(quad.data(), 4, nullptr, Color::White, 0, Rect(0, 0, 8, 8), pixels.data(), 8 * 4,
                     TriFillFormatArgb, false, false);
    // This fixture does not restore the table in a TearDown, so the test does it.
    TriFillFuncTable = saved;
    EXPECT_EQ(pixels, std::vector<uint32_t>(8 * 8, 0x12345678));
}

TEST_F(TriFillDrawTest, DisplaySurfacesNeedADisplay)
{
    // Makes the starting state certain: with no display layout a 16-bit draw has no way to pack
    // its colours and leaves the pixels as they are.
    TriFillClearDisplay();
    std::vector<uint16_t> pixels(8 * 8, 0x1234);
    const std::vector<TriFillVertex> quad {{-10, -10, 0, 0, 0}, {10, -10, 0, 0, 0}, {-10, 10, 0, 0, 0}, {10, 10, 0, 0, 0}};
    TriFillDrawStrip(quad.data(), 4, nullptr, Color::White, 0, Rect(0, 0, 8, 8), pixels.data(), 8 * 2, 0x565, false,
                     false);
    EXPECT_EQ(pixels, std::vector<uint16_t>(8 * 8, 0x1234));

    // The masks give red the top 5 bits, green the middle 6 and blue the low 5. Together they
    // cover all 16 bits, so white becomes 0xFFFF.
    ASSERT_TRUE(TriFillSetDisplayLayout(0xF800, 0x07E0, 0x001F));
    TriFillDrawStrip(quad.data(), 4, nullptr, Color::White, 0, Rect(0, 0, 8, 8), pixels.data(), 8 * 2, 0x565, false,
                     false);
    EXPECT_EQ(pixels, std::vector<uint16_t>(8 * 8, 0xFFFF));
}

TEST_F(TriFillDrawTest, ColumnsAndRowsPast32766AreNeverDrawn)
{
    constexpr size_t width = 32800;
    std::vector<uint32_t> pixels(width * 2, 0);
    // The quad covers the whole clip, so a column left empty inside the clip is due to the limit
    // and not to the shape. The limit keeps positions within 16.16 numbers, whose whole part ends
    // at 32767.
    const std::vector<TriFillVertex> quad {{32700, -1, 0, 0, 0}, {33000, -1, 0, 0, 0}, {32700, 3, 0, 0, 0}, {33000, 3, 0, 0, 0}};
    TriFillDrawStrip(quad.data(), 4, nullptr, Color::White, 0, Rect(32760, 0, 40, 1), pixels.data(),
                     static_cast<int32_t>(width * 4), TriFillFormatArgb, false, false);
    // The clip asks for columns 32760 to 32799, and the seven up to 32766 are filled. The loop
    // starts ten columns before the clip to catch pixels spilled to the left.
    for (size_t x = 32750; x < width; ++x)
        EXPECT_EQ(pixels[x], x >= 32760 && x <= 32766 ? 0xFFFFFFFFu : 0u) << x;
}

// Expects a 64 x 64 buffer that was all zero before a draw in a non-zero colour. The right and
// bottom ends of the clip are exclusive. A buffer with nothing drawn passes as well, which suits
// slivers that cover no pixel.
bool OnlyInside(const std::vector<uint32_t>& pixels, const Rect& clip)
{
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x < clip.x || x >= clip.x + clip.width || y < clip.y || y >= clip.y + clip.height) &&
                pixels[static_cast<size_t>(y * 64 + x)] != 0)
                return false;
    return true;
}

TEST_F(TriFillDrawTest, SliversAndHugeTrianglesStayInsideTheClip)
{
    struct Row {
        std::string name;
        std::vector<TriFillVertex> strip;
    };
    // Close to the float maximum of about 3.4e38. The distance from -big to big is 6e38, which
    // overflows to infinity, so edge arithmetic on unclipped vertices would break down.
    const float big = 3e38f;
    const Row rows[] = {
        {"sprite rotated by a tiny angle", {{-3, 10.49999f, 0, 0, 0}, {400, 10.50001f, 1, 0, 0}, {-3, 10.5f, 0, 1, 0}}},
        {"edge rising 1/1000 of a pixel across a row", {{-30, 6.999f, 0, 0, 0}, {90, 7.0001f, 0, 0, 0}, {90, 6.999f, 0, 0, 0}}},
        {"vertices near the float limit", {{-big, -big, 0, 0, 0}, {big, -big, 0, 0, 0}, {0, big, 0, 0, 0}}},
        {"long thin needle", {{-1e7f, 15.3f, 0, 0, 0}, {1e7f, 15.30001f, 0, 0, 0}, {1e7f, 15.3f, 0, 0, 0}}},
        {"far vertex and near ones", {{-1e9f, 3, 0, 0, 0}, {5, 2.5f, 0, 0, 0}, {6, 30, 0, 0, 0}}},
    };
    const Rect clip(10, 5, 40, 20);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Plain and additive drawing use different fillers, and each has to keep to the clip by
        // itself.
        for (int32_t drawMode : {0, 1}) {
            std::vector<uint32_t> pixels(64 * 64, 0);
            TriFillDrawStrip(row.strip.data(), static_cast<int32_t>(row.strip.size()), nullptr, Color::White, drawMode,
                             clip, pixels.data(), 64 * 4, TriFillFormatArgb, false, false);
            EXPECT_TRUE(OnlyInside(pixels, clip));
        }
    }

    // Slivers whose long sides cross a row boundary while rising less than 1/500 of a pixel.
    std::mt19937 random(11);
    // Wider than the 64 columns on both sides, so many slivers cross the clip edges.
    std::uniform_real_distribution<float> across(-40.0f, 100.0f);
    std::uniform_real_distribution<float> rise(-0.002f, 0.002f);
    for (int i = 0; i < 2000; ++i) {
        // Rows 5 to 25: the clip holds rows 5 to 24, so the last value lies just below it.
        const float y = static_cast<float>(5 + random() % 21);
        // Values in a braced list are evaluated from left to right, so the order of the random
        // draws is fixed. As function arguments they could be taken in any order.
        const std::vector<TriFillVertex> sliver {{across(random), y + rise(random), 0, 0, 0},
                                                 {across(random), y + rise(random), 0, 0, 0},
                                                 {across(random), y + rise(random), 0, 0, 0}};
        std::vector<uint32_t> pixels(64 * 64, 0);
        TriFillDrawStrip(sliver.data(), 3, nullptr, Color::White, 0, clip, pixels.data(), 64 * 4, TriFillFormatArgb,
                         false, false);
        // ASSERT stops at the first bad sliver instead of reporting up to 2000 of them.
        ASSERT_TRUE(OnlyInside(pixels, clip)) << "sliver " << i;
    }
}

TEST_F(TriFillDrawTest, DrawingAllocatesNothing)
{
    auto image = ImageOf(4, 4, std::vector<uint32_t>(16, 0x80FFFFFF));
    auto palettised = std::make_unique<MemoryImage>(nullptr);
    palettised->SetPaletteData(std::vector<uint8_t>(16, 3), 4, 4, std::vector<uint32_t>(256, 0x80FFFFFF));
    // Committed before counting starts, so that preparing the images is not charged to the
    // drawing.
    image->CommitBits();
    palettised->CommitBits();
    ASSERT_TRUE(TriFillSetDisplayLayout(0xF800, 0x07E0, 0x001F));
    std::vector<uint32_t> pixels(32 * 32, 0);
    const std::vector<TriFillVertex> quad {{-10, -10, 0, 0, 0xFFFFFFFF}, {40, -10, 1, 0, 0x80FF0000},
                                           {-10, 40, 0, 1, 0xFF00FF00}, {40, 40, 1, 1, 0x400000FF}};

    countAllocations = true;
    allocationCount = 0;
    {
        // One vector of four ints makes one allocation. If the replaced operator new were not
        // linked in, the count would stay 0 and the real check below would pass without proving
        // anything.
        const std::vector<int> probe(4);
    }
    ASSERT_EQ(allocationCount, 1) << "the counting allocator is not in use";
    // The probe and the check after it ran with counting on, so the count starts again here.
    allocationCount = 0;
    // Three textures, two formats and two sampling modes make 12 draws, with per-vertex colours
    // switched along with bilinear. The cast gives the braced list one element type, since a bare
    // nullptr among the pointers would stop its deduction.
    for (MemoryImage* texture : {static_cast<MemoryImage*>(nullptr), image.get(), palettised.get()})
        for (int32_t formatCode : {TriFillFormatArgb, 0x565})
            for (bool bilinear : {false, true})
                TriFillDrawStrip(quad.data(), 4, texture, Color(200, 100, 50, 128), 1, Rect(2, 3, 20, 20),
                                 pixels.data(), 32 * 4, formatCode, bilinear, bilinear);
    // Switched off before the checks, so that allocations made by the test library do not count.
    countAllocations = false;
    EXPECT_EQ(allocationCount, 0);
    // Pixel (5, 5) lies inside the clip. Without this check, draws that gave up at once would pass
    // as free of allocations.
    EXPECT_NE(pixels[5 * 32 + 5], 0u);
}

} // namespace
} // namespace Vorn
