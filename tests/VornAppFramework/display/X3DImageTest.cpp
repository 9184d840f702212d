/*
 * Checks what drawing through an X3DImage, and clipping polygons directly, leave on a recording
 * device: calls, vertices, state and texture contents. A draw goes into a pending batch first, and
 * the image tests end drawing before they count draws so that the batch has been flushed. The
 * clipping tests that use a device call BeginDrawing themselves and read the pending batch
 * instead. Interpolation, texture-coordinate clipping and the growth of the vertex list are
 * checked without a device.
 */
#include "VornAppFramework/display/X3DImage.h"

#include "VornAppFramework/display/X3DPolygonClip.h"
#include "VornAppFramework/display/X3DRecordingDevice.h"
#include "X3DTestSupport.h"
#include "tests/support/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Vorn {
namespace {

using test::Pi;

using CallKind = X3DRecordingDevice::CallKind;

// The destination covers x 10 to 14 and y 20 to 24. A clip from x = 12 cuts it, so the quad
// becomes a polygon drawn as a fan. A clip from x = 14 meets only its exclusive right edge, so
// nothing is left to draw.
TEST(X3DImage, AFloatBlitPicksThePlainOrTheClippedDraw)
{
    struct Row {
        const char* name;
        Rect clip;
        size_t draws;
        PrimitiveType kind;
    };
    const Row rows[] = {
        { "clip holds the destination", Rect(10, 20, 4, 4), 1, PrimitiveType::TriangleStrip },
        { "clip cuts the destination", Rect(12, 0, 100, 100), 1, PrimitiveType::TriangleFan },
        { "clip removes the destination", Rect(14, 0, 100, 100), 0, PrimitiveType::TriangleStrip },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextureGlobalsScope globals;
        auto image = MakeOpaqueImage(4, 4);
        auto device = MakeDevice();
        X3DImage screen(device.get(), 800, 600);
        screen.BltAtFloat(image.get(), 10, 20, Rect(0, 0, 4, 4), row.clip, Color(), 0);
        // A float blit asks for the linear filter, but one that the clip removes must leave the
        // filter as it was.
        EXPECT_EQ(device->textureFilter, row.draws > 0 ? 1 : 0);
        device->EndDrawing();
        const auto draws = device->Draws();
        ASSERT_EQ(draws.size(), row.draws);
        if (row.draws == 0)
            continue;
        EXPECT_EQ(draws[0]->value, static_cast<int32_t>(row.kind));
        for (const X3DVertex& v : draws[0]->vertices) {
            // The allowance on the left admits vertices moved half a pixel to the left to line up
            // with texels.
            EXPECT_GE(v.x, static_cast<float>(row.clip.x) - 0.5f);
            EXPECT_LE(v.x, static_cast<float>(row.clip.x + row.clip.width));
        }
    }
}

TEST(X3DImage, RectanglesLinesAndPolygonsAreForwarded)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    X3DImage screen(device.get(), 800, 600);
    EXPECT_TRUE(screen.Is3D());
    EXPECT_EQ(screen.GetWidth(), 800);
    screen.ClearRect(Rect(0, 0, 10, 10));
    EXPECT_TRUE(device->calls.empty());
    // Outlines are four one-pixel rectangles in one batch.
    screen.DrawRect(Rect(10, 10, 5, 5), Color(), 0);
    // A null span list with a count of 0 is accepted and adds no vertices, so the batch holds the
    // outline alone: 4 rectangles of 2 triangles of 3 vertices make 24.
    screen.FillScanLines(nullptr, 0, Color(), 0);
    device->EndDrawing();
    const auto draws = device->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->vertices.size(), 24u);
}

// Keeps the texels of each image's texture before the renderer lets it go.
class CapturingDevice : public X3DRecordingDevice {
public:
    CapturingDevice() : X3DRecordingDevice(800, 600) {}
    // The copy has to come first, because the base call lets the texture data go. Only the front
    // piece is read, and a later image replaces the texels of an earlier one.
    void Remove3DData(MemoryImage* image) override
    {
        if (image->textureData != nullptr) {
            auto* data = static_cast<X3DTextureData*>(image->textureData);
            captured = *dynamic_cast<RecordingTexturePiece*>(data->pieces.front().get());
        }
        X3DRecordingDevice::Remove3DData(image);
    }
    struct Texels {
        // Copies the texels by value, row by row, so they stay readable after the piece is gone.
        Texels& operator=(const RecordingTexturePiece& piece)
        {
            width = piece.width;
            values.clear();
            for (int32_t y = 0; y < piece.height; ++y) {
                for (int32_t x = 0; x < piece.width; ++x)
                    values.push_back(piece.Texel(x, y));
            }
            return *this;
        }
        // Row-major: with a width of 4, (3, 2) is value 11. An index past the end throws instead
        // of reading beyond the vector.
        uint32_t At(int32_t x, int32_t y) const { return values.at(static_cast<size_t>(y * width + x)); }
        int32_t width = 0;
        std::vector<uint32_t> values;
    } captured;
};

TEST(X3DImage, ACoverageFillDrawsEachPixelWithItsOwnMaskByte)
{
    TextureGlobalsScope globals;
    CapturingDevice device;
    ASSERT_TRUE(device.Init());
    X3DImage screen(&device, 800, 600);
    std::vector<uint8_t> mask(16);
    // Sixteen different bytes from 3 to 243, so a texel taken from the wrong place is noticed.
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = static_cast<uint8_t>(16 * i + 3);
    // Row, first column, length: columns 12 and 13 of row 21, then column 11 of row 22.
    const Span spans[] = { Span(21, 12, 2), Span(22, 11, 1) };

    // An alpha of 0 and a span count of 0 each end the fill before a scene is opened.
    screen.FillScanLinesWithCoverage(spans, 2, Color(10, 20, 30, 0), 0, mask.data(), 10, 20, 4, 4);
    screen.FillScanLinesWithCoverage(spans, 0, Color(10, 20, 30, 200), 0, mask.data(), 10, 20, 4, 4);
    EXPECT_TRUE(device.calls.empty());

    screen.FillScanLinesWithCoverage(spans, 2, Color(10, 20, 30, 200), 1, mask.data(), 10, 20, 4, 4);
    device.EndDrawing();
    const auto draws = device.Draws();
    ASSERT_EQ(draws.size(), 1u);
    const auto& v = draws[0]->vertices;
    ASSERT_EQ(v.size(), 4u);
    // Columns 11 to 13 and rows 21 to 22 are the mask's (1, 1) to (3, 2).
    ExpectVertex(v[0], 10.5f, 20.5f, 0.25f, 0.25f);
    ExpectVertex(v[3], 13.5f, 22.5f, 1.0f, 0.75f);
    // Alpha 200 is 0xC8, followed by 10, 20 and 30. The colour travels in the vertices; the
    // texture carries only the coverage.
    EXPECT_EQ(v[0].diffuse, 0xC80A141Eu);
    EXPECT_EQ(device.blendMode, 1);
    // White with the mask byte as alpha, texel for texel.
    EXPECT_EQ(device.captured.At(1, 1), static_cast<uint32_t>(mask[5]) << 24 | 0xFFFFFF);
    EXPECT_EQ(device.captured.At(3, 2), static_cast<uint32_t>(mask[11]) << 24 | 0xFFFFFF);
    EXPECT_TRUE(device.texturedImages.empty());
}

void Fill(VertexList& list, std::initializer_list<X3DVertex> vertices)
{
    for (const X3DVertex& v : vertices)
        list.Append(v);
}

X3DVertex At(float x, float y, uint32_t diffuse = 0xFFFFFFFF, float u = 0, float v = 0)
{
    return MakeX3DVertex(x, y, diffuse, u, v);
}

// The first triangle begins at x = 10, the clip's right edge, and is dropped whole. The second
// touches x = 0 and keeps that corner unmoved. A lone polygon is still a fan while it waits in the
// batch.
TEST(X3DPolygonClip, TheRightAndBottomEdgesAreExclusiveTheLeftAndTopInclusive)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    ASSERT_TRUE(device->BeginDrawing());
    VertexList right;
    Fill(right, { At(10, 2), At(12, 2), At(11, 5) });
    ClipPolygonToRect(Rect(0, 0, 10, 10), right, device.get(), nullptr);
    EXPECT_TRUE(device->batch.empty());

    VertexList touching;
    Fill(touching, { At(0, 5), At(5, 1), At(5, 9) });
    ClipPolygonToRect(Rect(0, 0, 10, 10), touching, device.get(), nullptr);
    ASSERT_EQ(device->batch.size(), 3u);
    EXPECT_EQ(device->batchKind, PrimitiveType::TriangleFan);
    EXPECT_FLOAT_EQ(device->batch[0].x, 0.0f);
    EXPECT_FLOAT_EQ(device->batch[0].y, 5.0f);
}

TEST(X3DPolygonClip, ACutEdgeBlendsPositionTextureAndColour)
{
    const X3DVertex a = At(0, 0, 0xFF000000, 0, 0);
    const X3DVertex b = At(10, 20, 0x00FF00FF, 1, 2);
    const X3DVertex mid = LerpX3DVertex(a, b, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 5);
    EXPECT_FLOAT_EQ(mid.y, 10);
    EXPECT_FLOAT_EQ(mid.u, 0.5f);
    EXPECT_FLOAT_EQ(mid.v, 1);
    // Each channel (b * 128 + a * 128) / 256, truncated: 0xFF with 0 gives 0x7F.
    EXPECT_EQ(mid.diffuse, 0x7F7F007Fu);
    // Equal colours must come back unchanged, or a polygon of one colour would change shade at its
    // cut corners. That holds because the two weights add up to 256.
    EXPECT_EQ(LerpX3DVertex(At(0, 0, 0x12345678), At(1, 1, 0x12345678), 0.3f).diffuse, 0x12345678u);
    EXPECT_EQ(LerpX3DVertex(a, b, 1.0f).diffuse, 0x00FF00FFu);
}

TEST(X3DPolygonClip, PolygonsOfMoreThanAHundredVerticesAreClipped)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    ASSERT_TRUE(device->BeginDrawing());
    // 200 corners of a circle about (100, 100), none on the cut at x = 100.
    VertexList circle;
    for (int i = 0; i < 200; ++i) {
        // The half step keeps corners off the cut: the cosine is 0 at steps 50 and 150, and i +
        // 0.5 is never whole. Only the clip's left edge meets the circle.
        const double angle = (i + 0.5) * 2 * Pi / 200;
        circle.Append(
            At(static_cast<float>(100 + 50 * std::cos(angle)), static_cast<float>(100 + 50 * std::sin(angle))));
    }
    EXPECT_EQ(circle.Size(), 200);
    EXPECT_GE(circle.Capacity(), 200);
    ClipPolygonToRect(Rect(100, 0, 200, 300), circle, device.get(), nullptr);
    // The 100 corners right of the cut and the two crossing points.
    ASSERT_EQ(device->batch.size(), 102u);
    for (const X3DVertex& v : device->batch)
        EXPECT_GE(v.x, 100.0f);
}

TEST(X3DPolygonClip, TextureCoordinatesAreClippedInPlace)
{
    VertexList triangle;
    Fill(triangle, { At(0, 0, 0, -1, 0), At(10, 0, 0, 1, 0), At(0, 10, 0, -1, 1) });
    // Cutting at u = 0 leaves (0, 0), (1, 0) and (0, 0.5) in texture space; cutting at u = 0.5
    // then replaces the corner (1, 0) with (0.5, 0) and (0.5, 0.25), hence four vertices.
    ClipPolygonToUV(0, 0, 0.5f, 2, triangle);
    ASSERT_EQ(triangle.Size(), 4);
    for (int32_t i = 0; i < triangle.Size(); ++i) {
        EXPECT_GE(triangle[i].u, 0.0f);
        EXPECT_LE(triangle[i].u, 0.5f);
    }
    VertexList single;
    // The point lies within the range, yet the list ends up empty, since one vertex encloses
    // nothing.
    Fill(single, { At(0, 0) });
    ClipPolygonToUV(0, 0, 1, 1, single);
    EXPECT_EQ(single.Size(), 0);
}

TEST(X3DPolygonClip, AVertexListGrowsByDoubling)
{
    VertexList list;
    EXPECT_EQ(list.Capacity(), 100);
    // The 101st append is the first that does not fit, and the elements already there must survive
    // the move.
    for (int i = 0; i < 101; ++i)
        list.Append(At(static_cast<float>(i), 0));
    EXPECT_EQ(list.Capacity(), 200);
    EXPECT_FLOAT_EQ(list[100].x, 100.0f);
    EXPECT_FLOAT_EQ(list[0].x, 0.0f);
    // Reserve takes the size asked for, not the next doubling, which would be 400.
    list.Reserve(350);
    EXPECT_EQ(list.Capacity(), 350);
    EXPECT_FLOAT_EQ(list[57].x, 57.0f);
}

} // namespace
} // namespace Vorn
