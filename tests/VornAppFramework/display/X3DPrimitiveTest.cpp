/*
 * Runs drawing operations on an X3DRecordingDevice and compares the primitives, vertices and
 * render state it recorded with values worked out by hand. The usual path is a
 * TextureGlobalsScope, a source image, a device, the drawing call, EndDrawing to bring out batched
 * geometry, and then a look at Draws(). Texture coordinates are fractions of the piece being
 * drawn, not of the whole image, which matters once device limits split an image. Where a second
 * drawing is counted on the same device, the recorded calls are cleared first unless the earlier
 * step left them empty.
 */
#include "VornAppFramework/display/X3DImage.h"
#include "VornAppFramework/display/X3DInterfaceImpl.h"
#include "VornAppFramework/display/X3DRecordingDevice.h"
#include "X3DTestSupport.h"
#include "tests/support/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace Vorn {
namespace {

using test::Pi;

using CallKind = X3DRecordingDevice::CallKind;

// Coordinates here reach about 140, where neighbouring floats are roughly 1.5e-5 apart, so this
// allows a few roundings while staying far below the half-pixel offsets being tested.
constexpr float Tolerance = 1e-4f;

// Pieces of at most 4 x 4, so that an 8 x 4 image is two of them side by side.
X3DRecordingDevice::Limits FourTexelPieces()
{
    X3DRecordingDevice::Limits limits;
    limits.maxWidth = 4;
    limits.maxHeight = 4;
    return limits;
}

// Position and texture coordinates expected at one index of the recorded vertex array. A row may
// list just some of its vertices, since the total is checked separately.
struct ExpectedVertex {
    size_t index;
    float x;
    float y;
    float u;
    float v;
};

// Every drawing operation of the screen image, with the primitive it becomes and some of its
// vertices as drawn without a transform; a translation by (100, 50) must move each of them by
// exactly that.
TEST(X3DPrimitives, EveryScreenImageOperationBecomesItsPrimitive)
{
    // Large enough to contain each shape both in place and moved by (100, 50), so clipping adds or
    // removes no vertices.
    const Rect full(0, 0, 800, 600);
    struct Row {
        const char* name;
        std::function<void(X3DImage&, MemoryImage&)> draw;
        PrimitiveType kind;
        size_t vertexCount;
        std::vector<ExpectedVertex> vertices;
    };
    // Filled and textured quads start half a pixel up and left: FillRect at (10, 20) sized 30 x 40
    // runs from 9.5, 19.5 to 10 + 30 - 0.5 = 39.5 and 20 + 40 - 0.5 = 59.5. Strips go top-left,
    // bottom-left, top-right, bottom-right, so indices 0 and 3 pin both opposite corners. DrawLine
    // keeps its coordinates and adds a third vertex half a pixel past the end.
    const Row rows[] = {
        { "FillRect", [](X3DImage& s, MemoryImage&) { s.FillRect(Rect(10, 20, 30, 40), Color(), 0); },
          PrimitiveType::TriangleStrip, 4, { { 0, 9.5f, 19.5f, 0, 0 }, { 3, 39.5f, 59.5f, 0, 0 } } },
        { "DrawLine", [](X3DImage& s, MemoryImage&) { s.DrawLine(10, 20, 30, 40, Color(), 0); },
          PrimitiveType::LineStrip, 3,
          { { 0, 10, 20, 0, 0 }, { 1, 30, 40, 0, 0 }, { 2, 30.5f, 40.5f, 0, 0 } } },
        { "PolyFill", [full](X3DImage& s, MemoryImage&) {
              // Polygon corners are used as given, without the half-pixel shift of the quads.
              const Point points[] = { Point(10, 20), Point(30, 20), Point(10, 40) };
              EXPECT_TRUE(s.PolyFill(points, 3, full, Color(), 0, 0, 0, false));
          },
          PrimitiveType::TriangleFan, 3, { { 0, 10, 20, 0, 0 }, { 2, 10, 40, 0, 0 } } },
        { "Blt", [](X3DImage& s, MemoryImage& i) { s.Blt(&i, 10, 20, Rect(0, 0, 4, 4), Color(), 0); },
          PrimitiveType::TriangleStrip, 4,
          { { 0, 9.5f, 19.5f, 0, 0 }, { 1, 9.5f, 23.5f, 0, 1 }, { 2, 13.5f, 19.5f, 1, 0 },
            { 3, 13.5f, 23.5f, 1, 1 } } },
        { "BltAtFloat", [full](X3DImage& s, MemoryImage& i) {
              // The fraction of x must survive: 10.25 - 0.5 = 9.75, where rounding to whole pixels
              // would give 9.5.
              s.BltAtFloat(&i, 10.25f, 20, Rect(0, 0, 4, 4), full, Color(), 0);
          },
          PrimitiveType::TriangleStrip, 4, { { 0, 9.75f, 19.5f, 0, 0 }, { 3, 13.75f, 23.5f, 1, 1 } } },
        { "BltMirror", [](X3DImage& s, MemoryImage& i) { s.BltMirror(&i, 10, 20, Rect(0, 0, 4, 4), Color(), 0); },
          PrimitiveType::TriangleStrip, 4, { { 0, 13.5f, 19.5f, 0, 0 }, { 3, 9.5f, 23.5f, 1, 1 } } },
        { "StretchBlt", [full](X3DImage& s, MemoryImage& i) {
              // The destination size sets the far corner, 10 + 8 - 0.5 = 17.5 and 20 + 12 - 0.5 =
              // 31.5, while the texture coordinates still span the whole source.
              s.StretchBlt(&i, Rect(10, 20, 8, 12), Rect(0, 0, 4, 4), full, Color(), 0, false);
          },
          PrimitiveType::TriangleStrip, 4, { { 0, 9.5f, 19.5f, 0, 0 }, { 3, 17.5f, 31.5f, 1, 1 } } },
        { "StretchBltMirror", [full](X3DImage& s, MemoryImage& i) {
              // Mirroring swaps the x positions and leaves u alone: the vertex with u = 0 now sits
              // on the right edge at 17.5.
              s.StretchBltMirror(&i, Rect(10, 20, 8, 12), Rect(0, 0, 4, 4), full, Color(), 0, false);
          },
          PrimitiveType::TriangleStrip, 4, { { 0, 17.5f, 19.5f, 0, 0 }, { 3, 9.5f, 31.5f, 1, 1 } } },
        // A quarter turn about the source's (2, 2): its top-left corner lands bottom-left.
        { "BltRotated", [full](X3DImage& s, MemoryImage& i) {
              // Relative to the centre the corner is (-2, -2) and turns to (-2, 2), which is (0,
              // 4) in the source's frame, hence 10 - 0.5 = 9.5 and 20 + 4 - 0.5 = 23.5.
              s.BltRotated(&i, 10, 20, Rect(0, 0, 4, 4), full, Color(), 0, Pi / 2, 2, 2);
          },
          PrimitiveType::TriangleStrip, 4, { { 0, 9.5f, 23.5f, 0, 0 }, { 3, 13.5f, 19.5f, 1, 1 } } },
        { "BltMatrix", [full](X3DImage& s, MemoryImage& i) {
              // Here (10, 20) is the centre of the quad, not its corner: 10 - 4 / 2 - 0.5 = 7.5
              // and 20 - 4 / 2 - 0.5 = 17.5.
              s.BltMatrix(&i, 10, 20, Matrix3(), full, Color(), 0, Rect(0, 0, 4, 4), true);
          },
          PrimitiveType::TriangleStrip, 4, { { 0, 7.5f, 17.5f, 0, 0 }, { 3, 11.5f, 21.5f, 1, 1 } } },
        { "BltTrianglesTex", [full](X3DImage& s, MemoryImage& i) {
              // Fields are x, y, u, v and colour. Unlike PolyFill, textured triangles do take the
              // half-pixel shift.
              const TriFillVertex triangle[3] = { { 10, 20, 0, 0, 0 }, { 14, 20, 1, 0, 0 }, { 10, 24, 0, 1, 0 } };
              s.BltTrianglesTex(&i, triangle, 1, full, Color(), 0, 0, 0, false);
          },
          PrimitiveType::TriangleList, 3,
          { { 0, 9.5f, 19.5f, 0, 0 }, { 1, 13.5f, 19.5f, 1, 0 }, { 2, 9.5f, 23.5f, 0, 1 } } },
    };
    for (const bool transformed : { false, true }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << (transformed ? " transformed" : ""));
            // Declared before the image and the device so that it is destroyed after both. Each
            // row gets a fresh set, so no transform or batch carries over to the next.
            TextureGlobalsScope globals;
            auto image = MakeOpaqueImage(4, 4);
            auto device = MakeDevice();
            X3DImage screen(device.get(), 800, 600);
            Matrix3 move;
            move.Translate(100, 50);
            // Must come before the drawing call, because the transform is applied to what is drawn
            // while it is pushed.
            if (transformed)
                device->PushTransform(move, false, false);
            row.draw(screen, *image);
            device->EndDrawing();
            const auto draws = device->Draws();
            // Fatal on purpose: the lines below index draws[0]. The vertex count is asserted for
            // the same reason before e.index is used.
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0]->value, static_cast<int32_t>(row.kind));
            ASSERT_EQ(draws[0]->vertices.size(), row.vertexCount);
            const float dx = transformed ? 100.0f : 0.0f;
            const float dy = transformed ? 50.0f : 0.0f;
            for (const ExpectedVertex& e : row.vertices) {
                SCOPED_TRACE(e.index);
                const X3DVertex& v = draws[0]->vertices[e.index];
                EXPECT_NEAR(v.x, e.x + dx, Tolerance);
                EXPECT_NEAR(v.y, e.y + dy, Tolerance);
                EXPECT_NEAR(v.u, e.u, Tolerance);
                EXPECT_NEAR(v.v, e.v, Tolerance);
                EXPECT_EQ(v.z, 0.0f);
            }
        }
    }
}

// The same unsmoothed blit is issued twice, and the filter is read right after each.
TEST(X3DPrimitives, TransformedBlitsAreFilteredWhateverTheyAsk)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(4, 4);
    auto device = MakeDevice();
    device->Blt(image.get(), 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
    EXPECT_EQ(device->textureFilter, 0);
    // An identity matrix moves nothing, so the filter change comes from a transform being present,
    // not from what it does.
    device->PushTransform(Matrix3(), false, false);
    device->Blt(image.get(), 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
    EXPECT_EQ(device->textureFilter, 1);
}

TEST(X3DPrimitives, ABlitAcrossTwoPiecesBecomesTwoStripsMeetingAtTheSeam)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(8, 4);
    auto device = MakeDevice(FourTexelPieces());
    // Source columns 2 to 5 straddle the boundary at 4. The left strip takes two columns, u from 2
    // / 4 = 0.5 to 1 and x from 9.5 to 11.5; the right one starts again at u = 0, ends at 0.5, and
    // shares x = 11.5, so there is neither gap nor overlap.
    device->Blt(image.get(), 10, 20, Rect(2, 0, 4, 4), Color(), 0, false);
    device->EndDrawing();
    const auto draws = device->Draws();
    // Each piece is a texture of its own (an atlas puts both in one batch).
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws[0]->texture, draws[1]->texture);
    const auto& left = draws[0]->vertices;
    const auto& right = draws[1]->vertices;
    ExpectVertex(left[0], 9.5f, 19.5f, 0.5f, 0.0f);
    ExpectVertex(left[3], 11.5f, 23.5f, 1.0f, 1.0f);
    ExpectVertex(right[0], 11.5f, 19.5f, 0.0f, 0.0f);
    ExpectVertex(right[3], 13.5f, 23.5f, 0.5f, 1.0f);
}

TEST(X3DPrimitives, AnImageWhosePixelsOutnumberItsSizeIsMappedToItsTexels)
{
    TextureGlobalsScope globals;
    // 8 x 8 pixels shown as a 4 x 4 image: each reported pixel is two texels a side.
    auto image = MakeOpaqueImage(8, 8);
    image->SetLogicalSize(4, 4);
    auto device = MakeDevice();
    // The source rectangle is in logical pixels. Logical 1 to 3 is texels 2 to 6 of 8, so u and v
    // run from 0.25 to 0.75, while the quad on screen stays 2 x 2.
    device->Blt(image.get(), 10, 20, Rect(1, 1, 2, 2), Color(), 0, false);
    device->EndDrawing();
    ASSERT_EQ(device->Draws().size(), 1u);
    const auto& blit = device->Draws()[0]->vertices;
    ExpectVertex(blit[0], 9.5f, 19.5f, 0.25f, 0.25f);
    ExpectVertex(blit[3], 11.5f, 21.5f, 0.75f, 0.75f);

    // Centred on such an image, the quad takes no half-pixel offset.
    device->calls.clear();
    // The quad is centred on (10, 20) with its logical size of 4, giving 10 - 2 = 8 and 20 - 2 =
    // 18, whereas the BltMatrix row, whose image has equal pixel and logical sizes, gets 7.5 and
    // 17.5.
    device->BltTransformed(image.get(), nullptr, Color(), 0, Rect(0, 0, 4, 4), Matrix3(), false, 10, 20, true);
    device->EndDrawing();
    ASSERT_EQ(device->Draws().size(), 1u);
    const auto& centred = device->Draws()[0]->vertices;
    ExpectVertex(centred[0], 8.0f, 18.0f, 0.0f, 0.0f);
    ExpectVertex(centred[3], 12.0f, 22.0f, 1.0f, 1.0f);
}

TEST(X3DPrimitives, ATriangleCrossingAPieceBoundaryBecomesOneFanPerPiece)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(8, 4);
    auto device = MakeDevice(FourTexelPieces());
    // u reaches 0.25, texel 2 of 8, so the triangle stays within the first piece and gives a
    // single draw.
    const TriFillVertex inside[3] = { { 0, 0, 0.0f, 0, 0 }, { 2, 0, 0.25f, 0, 0 }, { 0, 4, 0, 1, 0 } };
    device->DrawTriangleTex(inside[0], inside[1], inside[2], Rect(0, 0, 800, 600), Color(), 0, image.get(), false);
    device->EndDrawing();
    ASSERT_EQ(device->Draws().size(), 1u);
    EXPECT_EQ(device->Draws()[0]->value, static_cast<int32_t>(PrimitiveType::TriangleFan));

    device->calls.clear();
    // u covers the whole image over x from 0 to 8, so the triangle is cut at u = 0.5, which is x =
    // 4 before the shift.
    const TriFillVertex across[3] = { { 0, 0, 0, 0, 0 }, { 8, 0, 1, 0, 0 }, { 0, 4, 0, 1, 0 } };
    device->DrawTriangleTex(across[0], across[1], across[2], Rect(0, 0, 800, 600), Color(), 0, image.get(), false);
    device->EndDrawing();
    const auto draws = device->Draws();
    ASSERT_EQ(draws.size(), 2u);
    // The seam lies where u crosses the piece boundary, x = 4 - 0.5 on the top edge.
    const auto hasSeam = [](const std::vector<X3DVertex>& fan, float u) {
        for (const X3DVertex& v : fan) {
            if (std::fabs(v.x - 3.5f) < Tolerance && std::fabs(v.y + 0.5f) < Tolerance &&
                std::fabs(v.u - u) < Tolerance)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(hasSeam(draws[0]->vertices, 1.0f));
    EXPECT_TRUE(hasSeam(draws[1]->vertices, 0.0f));
    for (const auto* draw : draws) {
        EXPECT_EQ(draw->value, static_cast<int32_t>(PrimitiveType::TriangleFan));
        for (const X3DVertex& v : draw->vertices) {
            // Coordinates have to be rescaled to the piece after cutting; image-wide values or an
            // uncut corner would leave this range.
            EXPECT_GE(v.u, -Tolerance);
            EXPECT_LE(v.u, 1.0f + Tolerance);
        }
    }
}

// Notes the triangle count of each DrawTrianglesTex call and then forwards it, so drawing goes on
// as usual. This sees the grouping because DrawTrianglesTexStrip passes its triangles on through
// that virtual method.
class CountingDevice : public X3DRecordingDevice {
public:
    CountingDevice() : X3DRecordingDevice(800, 600) {}
    void DrawTrianglesTex(const TriFillVertex (*triangles)[3], int count, const Rect& clipRect, const Color& color,
                          int drawMode, Image* texture, float tx, float ty, bool smooth) override
    {
        groups.push_back(count);
        X3DRecordingDevice::DrawTrianglesTex(triangles, count, clipRect, color, drawMode, texture, tx, ty, smooth);
    }
    std::vector<int> groups;
};

TEST(X3DPrimitives, AStripIsDrawnInGroupsOfAtMostOneHundredTriangles)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(4, 4);
    CountingDevice device;
    // Built directly instead of through MakeDevice, so it is initialised here before any drawing.
    ASSERT_TRUE(device.Init());
    // A strip of n triangles needs n + 2 vertices, so 250 triangles take 252. The loop zigzags
    // through (0, 0), (0, 1), (1, 0), (1, 1) and so on, which gives each triangle a real area.
    std::vector<TriFillVertex> strip(252);
    for (size_t i = 0; i < strip.size(); ++i) {
        strip[i].x = static_cast<float>(i / 2);
        strip[i].y = static_cast<float>(i % 2);
    }
    device.DrawTrianglesTexStrip(strip.data(), 250, Rect(0, 0, 800, 600), Color(), 0, image.get(), 0, 0, false);
    // Two full groups and the remainder: 100 + 100 + 50 = 250.
    EXPECT_EQ(device.groups, (std::vector<int> { 100, 100, 50 }));
    // Called while both objects exist; the device is declared after the image and is therefore
    // destroyed first.
    device.Remove3DData(image.get());
}

TEST(X3DPrimitives, AZeroWideStretchedSourceStillDrawsOneTexelColumn)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(4, 4);
    auto device = MakeDevice();
    // A source of width 0 at x = 3 draws the column to its left, texel 2, so u runs from 2 / 4 =
    // 0.5 to 3 / 4 = 0.75 across the full destination width of 5.
    device->StretchBltF(image.get(), FRect(10, 20, 5, 8), Rect(3, 0, 0, 4), Color(), 0, false);
    device->EndDrawing();
    ASSERT_EQ(device->Draws().size(), 1u);
    const auto& v = device->Draws()[0]->vertices;
    ExpectVertex(v[0], 9.5f, 19.5f, 0.5f, 0.0f);
    ExpectVertex(v[3], 14.5f, 27.5f, 0.75f, 1.0f);

    device->calls.clear();
    // At x = 0 there is no column to the left, so nothing is drawn.
    device->StretchBltF(image.get(), FRect(10, 20, 5, 8), Rect(0, 0, 0, 4), Color(), 0, false);
    device->EndDrawing();
    EXPECT_TRUE(device->Draws().empty());
}

TEST(X3DPrimitives, PolygonsNeedThreePointsAndAreClippedOnlyWhenTheClipCuts)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    const Point points[] = { Point(-10, 0), Point(10, 0), Point(10, 10), Point(-10, 10) };
    const Rect full(0, 0, 800, 600);
    // Two points enclose no area; the empty call list shows that no state change is recorded
    // either.
    device->FillPoly(points, 2, &full, Color(), 0, 0, 0);
    device->EndDrawing();
    EXPECT_TRUE(device->calls.empty());

    // Cuts the rectangle on both sides, at x = 0 and x = 5. The PolyFill row above covers a clip
    // that leaves the polygon whole.
    const Rect cut(0, 0, 5, 600);
    device->FillPoly(points, 4, &cut, Color(), 0, 0, 0);
    device->EndDrawing();
    const auto draws = device->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->value, static_cast<int32_t>(PrimitiveType::TriangleFan));
    for (const X3DVertex& v : draws[0]->vertices) {
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 5.0f);
    }
    // Each cut replaces two outside corners with two points on the clip edge, so four corners
    // remain.
    EXPECT_EQ(draws[0]->vertices.size(), 4u);
}

TEST(X3DPrimitives, AnUntexturedTriangleModulatesEachVertexColour)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    // A vertex colour of 0 stands for the draw colour itself, taken unmultiplied as 0xFF8080FF.
    // White is not equivalent: it goes through the multiplication, and 0xFF * 0xFF / 256 = 0xFE.
    const TriFillVertex a { 1, 2, 0, 0, 0 };
    const TriFillVertex b { 3, 4, 0, 0, 0x80FF4020 };
    const TriFillVertex c { 5, 6, 0, 0, 0xFFFFFFFF };
    device->DrawTriangle(a, b, c, Color(128, 128, 255, 255), 0);
    device->EndDrawing();
    ASSERT_EQ(device->Draws().size(), 1u);
    const auto& v = device->Draws()[0]->vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].diffuse, 0xFF8080FFu);
    // Each channel a * b / 256: 0x80 * 0xFF / 256 = 0x7F, 0xFF * 0x80 / 256 = 0x7F, 0x40 * 0x80 / 256 = 0x20,
    // 0x20 * 0xFF / 256 = 0x1F.
    EXPECT_EQ(v[1].diffuse, 0x7F7F201Fu);
    EXPECT_EQ(v[2].diffuse, 0xFE7F7FFEu);
    // Untextured triangles keep their exact positions, with no half-pixel shift.
    ExpectVertex(v[1], 3, 4, 0, 0);
}

TEST(X3DPrimitives, AnAntiAliasedLineIsOneStripOverTheDiscTexture)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    // With alpha 0 the line is dropped before anything reaches the device.
    device->DrawLineAA(10, 20, 30, 20, Color(255, 255, 255, 0), 0);
    EXPECT_TRUE(device->calls.empty());

    device->DrawLineAA(10, 20, 30, 20, Color(255, 255, 255, 200), 1);
    // No EndDrawing is needed here: the strip is already recorded when DrawLineAA returns.
    const auto draws = device->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->value, static_cast<int32_t>(PrimitiveType::TriangleStrip));
    const auto& v = draws[0]->vertices;
    ASSERT_EQ(v.size(), 8u);
    // Direction (1, 0), normal (0, 1); the start is pulled back half a pixel.
    ExpectVertex(v[0], 10.5f, 19.0f, 1.25f, 0.25f);
    // Even and odd vertices lie one pixel to either side of the line, y = 20 - 1 and 20 + 1.
    // Indices 0 to 3 belong to the start and 4 to 7 to the end.
    ExpectVertex(v[1], 10.5f, 21.0f, 0.25f, 0.25f);
    ExpectVertex(v[2], 9.5f, 19.0f, 1.25f, 0.75f);
    ExpectVertex(v[3], 9.5f, 21.0f, 0.25f, 0.75f);
    ExpectVertex(v[4], 30.0f, 19.0f, 1.25f, 0.75f + 0.0001f / 128.0f);
    ExpectVertex(v[7], 29.0f, 21.0f, 0.25f, 0.25f);
    EXPECT_EQ(v[0].diffuse, 0xC8FFFFFFu);

    // u reaches 1.25, beyond the texture's edge, so the result depends on the wrap setting. The
    // changes are collected in order, and the last must be the pair (1, 1).
    std::vector<std::pair<int32_t, int32_t>> wraps;
    for (const auto& call : device->calls) {
        if (call.kind == CallKind::SetTextureWrap)
            wraps.emplace_back(call.value, call.second);
    }
    EXPECT_EQ(wraps, (std::vector<std::pair<int32_t, int32_t>> { { 0, 0 }, { 1, 1 } }));
    // State left behind by the call: filter 0, no texture bound, and the blend mode equal to the
    // draw mode of 1 passed in.
    EXPECT_EQ(device->textureFilter, 0);
    EXPECT_EQ(device->currentTexture, nullptr);
    EXPECT_EQ(device->blendMode, 1);

    // The disc: full inside, and the rim pixel at offsets (31, 1) from the centre corner weighs
    // (1 - (ceil(r) - r)) * 255 with r = sqrt(961 - 1), mirrored into every quadrant.
    auto* piece = dynamic_cast<RecordingTexturePiece*>(
        static_cast<X3DTextureData*>(device->lineImage->textureData)->pieces.front().get());
    // The dynamic_cast gives null if the piece is not a recording one, and the texel reads below
    // need it.
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Texel(96, 96), 0xFFFFFFFFu);
    EXPECT_EQ(piece->Texel(96, 126), 0xFFFFFFFFu);
    // r is about 30.984 and its ceiling 31, so the weight is 0.984 * 255 = 250.9, cut to 250 =
    // 0xFA. The next two texels are the same offset mirrored to the opposite quadrant and with its
    // axes swapped.
    EXPECT_EQ(piece->Texel(127, 97), 0xFAFFFFFFu);
    EXPECT_EQ(piece->Texel(64, 94), 0xFAFFFFFFu);
    EXPECT_EQ(piece->Texel(97, 127), 0xFAFFFFFFu);
    // Outside the disc the alpha is zero but the colour channels stay white, so coverage is
    // carried by alpha alone.
    EXPECT_EQ(piece->Texel(10, 10), 0x00FFFFFFu);
}

TEST(X3DPrimitives, AnAntiAliasedLineFallsBackToAPlainLineWithoutASinglePieceTexture)
{
    TextureGlobalsScope globals;
    X3DRecordingDevice::Limits limits;
    // The disc texture has texels up to index 127, so pieces of at most 64 a side cannot hold it
    // in one.
    limits.maxWidth = 64;
    limits.maxHeight = 64;
    auto device = MakeDevice(limits);
    device->DrawLineAA(10, 20, 30, 20, Color(), 0);
    // The plain line goes through the batch, so unlike the anti-aliased strip it is flushed before
    // being read.
    device->EndDrawing();
    const auto draws = device->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->value, static_cast<int32_t>(PrimitiveType::LineStrip));
}

} // namespace
} // namespace Vorn
