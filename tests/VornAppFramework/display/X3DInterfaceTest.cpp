/*
 * Checks how draw calls become device calls, using a device that records them. A draw call opens a
 * scene on demand, passes the transform and the clip, and adds its vertices to a batch; the batch
 * is drawn when a differing primitive, the size limit, the removal of its texture or EndDrawing
 * calls for it. What a test sees therefore depends on whether it looks before or after EndDrawing.
 * The later tests follow the tie between an image and the renderer that made its texture: when
 * either goes, or the texture is freed, the other must not keep a stale pointer. Their fixture
 * hooks the recording device into an application's display.
 */
#include "VornAppFramework/display/X3DInterfaceImpl.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/display/X3DRecordingDevice.h"
#include "X3DTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

using CallKind = X3DRecordingDevice::CallKind;

TEST(X3DInterface, TwoFillRectsReachTheDeviceAsOneTriangleList)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    device->FillRect(Rect(10, 20, 30, 40), Color(255, 0, 0), 0);
    device->FillRect(Rect(0, 0, 2, 2), Color(255, 0, 0), 0);
    device->EndDrawing();

    // The second rectangle adds no calls of its own. The states are set once, ahead of the draw,
    // and nothing in its filter, blend mode or texture differs, so both rectangles share one
    // DrawPrimitive.
    const std::vector<CallKind> expected { CallKind::BeginScene, CallKind::SetTextureFilter, CallKind::SetBlendMode,
                                           CallKind::DrawPrimitive, CallKind::EndScene };
    EXPECT_EQ(Kinds(*device), expected);
    const auto draws = device->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->value, static_cast<int32_t>(PrimitiveType::TriangleList));
    const std::vector<X3DVertex>& v = draws[0]->vertices;
    ASSERT_EQ(v.size(), 12u);
    // The first strip's two triangles: (TL, BL, TR) and (BL, TR, BR), half a pixel up and left.
    ExpectVertex(v[0], 9.5f, 19.5f, 0, 0);
    ExpectVertex(v[1], 9.5f, 59.5f, 0, 0);
    ExpectVertex(v[2], 39.5f, 19.5f, 0, 0);
    ExpectVertex(v[3], 9.5f, 59.5f, 0, 0);
    ExpectVertex(v[4], 39.5f, 19.5f, 0, 0);
    ExpectVertex(v[5], 39.5f, 59.5f, 0, 0);
    // The last vertex is the second rectangle's bottom right corner: 0 + 2 - 0.5 = 1.5 on both
    // axes.
    ExpectVertex(v[11], 1.5f, 1.5f, 0, 0);
    EXPECT_EQ(v[0].diffuse, 0xFFFF0000u);
    EXPECT_EQ(device->drawCalls, 1);
}

// Each row makes two draws, and the kinds recorded tell whether they were joined. A primitive
// alone in its batch keeps its own kind, 5 for a quad and 3 for a line; joined ones are turned
// into a list, 4 for triangles and 2 for lines. So { 5, 5 } means that the first quad was flushed
// before the second was added, and { 4 } that both went out together.
TEST(X3DInterface, ABatchIsFlushedBeforeAPrimitiveThatDiffersFromIt)
{
    struct Row {
        const char* name;
        std::function<void(X3DRecordingDevice&, MemoryImage&, MemoryImage&)> draw;
        std::vector<int32_t> drawKinds;
    };
    const Row rows[] = {
        { "same blend mode", [](X3DRecordingDevice& d, MemoryImage&, MemoryImage&) {
             d.FillRect(Rect(0, 0, 1, 1), Color(), 1);
             d.FillRect(Rect(0, 0, 1, 1), Color(), 1);
         }, { 4 } },
        { "other blend mode", [](X3DRecordingDevice& d, MemoryImage&, MemoryImage&) {
             d.FillRect(Rect(0, 0, 1, 1), Color(), 0);
             d.FillRect(Rect(0, 0, 1, 1), Color(), 1);
         }, { 5, 5 } },
        { "line after triangles", [](X3DRecordingDevice& d, MemoryImage&, MemoryImage&) {
             d.FillRect(Rect(0, 0, 1, 1), Color(), 0);
             d.DrawLine(0, 0, 5, 5, Color(), 0);
         }, { 5, 3 } },
        { "line after line", [](X3DRecordingDevice& d, MemoryImage&, MemoryImage&) {
             d.DrawLine(0, 0, 5, 5, Color(), 0);
             d.DrawLine(1, 0, 5, 5, Color(), 0);
         }, { 2 } },
        { "other texture", [](X3DRecordingDevice& d, MemoryImage& a, MemoryImage& b) {
             d.Blt(&a, 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
             d.Blt(&b, 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
         }, { 5, 5 } },
        { "same texture", [](X3DRecordingDevice& d, MemoryImage& a, MemoryImage&) {
             d.Blt(&a, 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
             d.Blt(&a, 9, 0, Rect(0, 0, 4, 4), Color(), 0, false);
         }, { 4 } },
        { "other filter", [](X3DRecordingDevice& d, MemoryImage& a, MemoryImage&) {
             d.Blt(&a, 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
             d.Blt(&a, 0, 0, Rect(0, 0, 4, 4), Color(), 0, true);
         }, { 5, 5 } },
        { "textured after untextured", [](X3DRecordingDevice& d, MemoryImage& a, MemoryImage&) {
             d.FillRect(Rect(0, 0, 1, 1), Color(), 0);
             d.Blt(&a, 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
         }, { 5, 5 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextureGlobalsScope globals;
        // Declared before the device, the images are destroyed after it, so the device never
        // outlives a picture it has made a texture for.
        auto first = MakeOpaqueImage(4, 4);
        auto second = MakeOpaqueImage(4, 4);
        auto device = MakeDevice();
        row.draw(*device, *first, *second);
        device->EndDrawing();
        std::vector<int32_t> kinds;
        for (const auto* draw : device->Draws())
            kinds.push_back(draw->value);
        EXPECT_EQ(kinds, row.drawKinds);
    }
}

// While forced, the filter goes linear whatever a draw asks for, except for a picture that snaps
// to window pixels: it gets the filter its draw asked for.
TEST(X3DInterface, AForcedLinearFilterSparesPicturesThatSnapToWindowPixels)
{
    struct Row {
        const char* name;
        bool forced;
        std::vector<int32_t> filters;
    };
    const Row rows[] = {
        { "not forced: both ask for point, which the scene starts with", false, { 0 } },
        { "forced: linear for the plain picture, point again for the snapping one", true, { 0, 1, 0 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextureGlobalsScope globals;
        auto plain = MakeOpaqueImage(4, 4);
        auto snapping = MakeOpaqueImage(4, 4);
        // The flag sits on the image, so the exception follows the picture and not the draw call;
        // both blits below ask for the same point filter.
        snapping->textureFlags |= TextureFlagSnap;
        auto device = MakeDevice();
        ForceLinearFilter = row.forced;
        device->Blt(plain.get(), 0, 0, Rect(0, 0, 4, 4), Color::White, 0, false);
        // What is remembered is the filter asked for, not the linear one in force. The snapping
        // picture needs this to get point filtering back while the forcing is still on.
        EXPECT_FALSE(device->requestedLinear) << "the filter asked for is remembered";
        device->Blt(snapping.get(), 8, 0, Rect(0, 0, 4, 4), Color::White, 0, false);
        device->EndDrawing();
        std::vector<int32_t> filters;
        for (const auto& call : device->calls) {
            // Only changes of the filter are recorded here, starting with the 0 set as the scene
            // opens. A plain picture under forcing adds 1, and the snapping one after it adds 0
            // again.
            if (call.kind == CallKind::SetTextureFilter)
                filters.push_back(call.value);
        }
        EXPECT_EQ(filters, row.filters);
    }
}

// With the check on, a batch whose vertices differ in colour is marked until it is drawn.
TEST(X3DInterface, TheColourCheckMarksABatchOfSeveralColours)
{
    struct Row {
        const char* name;
        bool check;
        Color second;
        bool marked;
    };
    const Row rows[] = {
        { "one colour", true, Color(255, 0, 0), false },
        { "two colours", true, Color(0, 255, 0), true },
        { "only the alpha differs", true, Color(255, 0, 0, 254), true },
        { "check off", false, Color(0, 255, 0), false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextureGlobalsScope globals;
        auto device = MakeDevice();
        MarkMixedColorBatches = row.check;
        device->FillRect(Rect(0, 0, 2, 2), Color(255, 0, 0), 0);
        // One rectangle has four vertices of the same colour, so a mark at this point could only
        // be a false one.
        EXPECT_FALSE(device->batchColorsMixed);
        device->FillRect(Rect(4, 0, 2, 2), row.second, 0);
        // Read before EndDrawing, because drawing the batch clears the mark. The comparison covers
        // the whole colour: an alpha of 254 against 255 is enough to set it.
        EXPECT_EQ(device->batchColorsMixed, row.marked);
        device->EndDrawing();
        EXPECT_FALSE(device->batchColorsMixed) << "a drawn batch leaves no mark";
    }
}

// With the transformed-clip switch set, a clip rectangle goes through the top matrix: the
// bounding box of its corners, narrowed to whole pixels.
TEST(X3DInterface, TheTransformedClipSwitchTakesTheClipThroughTheTopMatrix)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    const Rect clip(10, 20, 30, 40);
    // TransformClipRect does its work whether or not the switch is set; the switch, still off
    // here, decides only whether a draw uses the result.
    EXPECT_EQ(device->TransformClipRect(clip), clip) << "no transform";
    Matrix3 flip;
    flip.Scale(-1.0f, 1.0f);
    device->PushTransform(flip, false, false);
    // x 10 to 40 is mirrored to -40 to -10. The corners have to be sorted again, or the rectangle
    // would get a negative width.
    EXPECT_EQ(device->TransformClipRect(clip), Rect(-40, 20, 30, 40));
    device->PopTransform();
    // x 10..40 becomes 15.25..60.25, y 20..60 becomes 10.75..30.75.
    Matrix3 squeeze;
    squeeze.Scale(1.5f, 0.5f);
    squeeze.Translate(0.25f, 0.75f);
    device->PushTransform(squeeze, false, false);
    // Narrowing rounds the near edges up and the far ones down: 15.25 to 16 and 60.25 to 60 give a
    // width of 44, 10.75 to 11 and 30.75 to 30 a height of 19.
    EXPECT_EQ(device->TransformClipRect(clip), Rect(16, 11, 44, 19));

    const Point square[4] = { Point(0, 0), Point(100, 0), Point(100, 100), Point(0, 100) };
    const auto drawnBounds = [&]() {
        // Earlier calls are dropped so that Draws() holds this polygon alone, and EndDrawing is
        // needed to get it out of the batch.
        device->calls.clear();
        device->FillPoly(square, 4, &clip, Color::White, 0, 0, 0);
        device->EndDrawing();
        const auto draws = device->Draws();
        EXPECT_EQ(draws.size(), 1u);
        float left = 1e9f;
        float top = 1e9f;
        float right = -1e9f;
        float bottom = -1e9f;
        // An EXPECT does not stop the lambda, so the case without a draw is caught here before
        // draws[0] is used. The bounds then keep their inverted start values and fail the
        // comparison.
        for (const X3DVertex& v : draws.empty() ? std::vector<X3DVertex> {} : draws[0]->vertices) {
            left = std::min(left, v.x);
            top = std::min(top, v.y);
            right = std::max(right, v.x);
            bottom = std::max(bottom, v.y);
        }
        return std::array<float, 4> { left, top, right, bottom };
    };
    // Clipped edges are interpolated, so they land within a rounding step of the clip's.
    const auto expectBounds = [&](const std::array<float, 4>& expected) {
        const std::array<float, 4> bounds = drawnBounds();
        for (size_t i = 0; i < bounds.size(); ++i)
            EXPECT_NEAR(bounds[i], expected[i], 1e-3) << "edge " << i;
    };
    {
        SCOPED_TRACE("switch off: the clip as given, the square's bottom at 50.75");
        // The matrix takes the square to x 0.25 to 150.25 and y 0.75 to 50.75. Clipped by the
        // untransformed 10 to 40 and 20 to 60, it keeps its own bottom edge, since 50.75 lies
        // above 60.
        expectBounds({ 10, 20, 40, 50.75f });
    }
    device->transformedClip = true;
    {
        SCOPED_TRACE("switch on");
        // The clip is now 16 to 60 by 11 to 30, which lies wholly inside the transformed square,
        // so all four bounds are the clip's.
        expectBounds({ 16, 11, 60, 30 });
    }
    device->PopTransform();
    {
        SCOPED_TRACE("no transform to take the clip through");
        // The switch is still on, but with the stack empty the clip is used as given, and the
        // square is back at 0 to 100.
        expectBounds({ 10, 20, 40, 60 });
    }
}

// The test for a full batch looks at the vertices already waiting, not at the sum with the new
// ones. With 1000 waiting, 3 more still join and make 1003; with 1001 waiting, the batch is drawn
// first and the 3 start a new one. A batch can thus exceed the limit by the size of the last
// primitive.
TEST(X3DInterface, TheBatchIsCutOnlyAboveOneThousandVertices)
{
    struct Row {
        int32_t batched;
        std::vector<size_t> drawSizes;
    };
    const Row rows[] = { { 999, { 1002 } }, { 1000, { 1003 } }, { 1001, { 1001, 3 } } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.batched);
        TextureGlobalsScope globals;
        auto device = MakeDevice();
        ASSERT_TRUE(device->BeginDrawing());
        const std::vector<X3DVertex> many(static_cast<size_t>(row.batched));
        // One buffer serves both calls: the second takes just its first 3 vertices. The primitives
        // agree in kind and texture, so nothing but the size can separate them.
        device->AddPrimitive(PrimitiveType::TriangleList, nullptr, many.data(), row.batched);
        device->AddPrimitive(PrimitiveType::TriangleList, nullptr, many.data(), 3);
        device->EndDrawing();
        std::vector<size_t> sizes;
        for (const auto* draw : device->Draws())
            sizes.push_back(draw->vertices.size());
        EXPECT_EQ(sizes, row.drawSizes);
    }
}

TEST(X3DInterface, StripsAndFansJoinTheBatchAsLists)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    ASSERT_TRUE(device->BeginDrawing());
    X3DVertex v[5];
    // The x value serves as a label that shows which source vertex ended up where in the list.
    for (int i = 0; i < 5; ++i)
        v[i].x = static_cast<float>(i);
    // A fan or strip of n vertices becomes n - 2 triangles: 5 give 9 list vertices and 4 give 6,
    // 15 in all. Neither primitive could be appended as it stands, because a strip or fan has no
    // way to start afresh within one draw.
    device->AddPrimitive(PrimitiveType::TriangleFan, nullptr, v, 5);
    device->AddPrimitive(PrimitiveType::TriangleStrip, nullptr, v, 4);
    device->EndDrawing();
    const auto draws = device->Draws();
    ASSERT_EQ(draws.size(), 1u);
    std::vector<float> xs;
    for (const X3DVertex& vertex : draws[0]->vertices)
        xs.push_back(vertex.x);
    // Fan: (0 1 2) (0 2 3) (0 3 4); strip: (0 1 2) (1 2 3), each in its own vertex order.
    const std::vector<float> expected { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 1, 2, 1, 2, 3 };
    EXPECT_EQ(xs, expected);
    EXPECT_EQ(draws[0]->value, static_cast<int32_t>(PrimitiveType::TriangleList));
}

TEST(X3DInterface, WithoutAccumulationEveryPrimitiveIsOneDeviceCall)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    // With accumulation off, a primitive goes to the device at once and in its own kind. These
    // rectangles agree in every state and would otherwise share one batch, and the draws are
    // counted without EndDrawing, so nothing can have been waiting.
    device->DrawPrimAccum = false;
    for (int i = 0; i < 3; ++i)
        device->FillRect(Rect(i, 0, 1, 1), Color(), 0);
    const auto draws = device->Draws();
    ASSERT_EQ(draws.size(), 3u);
    for (const auto* draw : draws) {
        EXPECT_EQ(draw->value, static_cast<int32_t>(PrimitiveType::TriangleStrip));
        EXPECT_EQ(draw->vertices.size(), 4u);
    }
    EXPECT_EQ(device->drawCalls, 3);
}

TEST(X3DInterface, EndDrawingClosesAnOpenSceneAndForgetsTheRendererError)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    LastRendererError = "DrawPrimitive: failed";
    // No scene is open yet, so this call must do nothing at all: it records no EndScene and leaves
    // the error text in place.
    device->EndDrawing();
    EXPECT_TRUE(device->calls.empty());
    EXPECT_EQ(LastRendererError, "DrawPrimitive: failed");

    device->FillRect(Rect(0, 0, 1, 1), Color(), 0);
    device->EndDrawing();
    EXPECT_FALSE(device->sceneOpen);
    // Once a scene has been opened and closed, the old error text is gone, so a message found
    // later belongs to later drawing.
    EXPECT_TRUE(LastRendererError.empty());
    EXPECT_EQ(device->calls.back().kind, CallKind::EndScene);
}

TEST(X3DInterface, AFailedSceneDrawsNothing)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(4, 4);
    auto device = MakeDevice();
    // Rectangles, pictures and smoothed lines each have to give up when the scene cannot be
    // opened. The picture must do so before it makes a texture, which is why textureData is
    // checked as well.
    device->failBeginScene = true;
    device->FillRect(Rect(0, 0, 1, 1), Color(), 0);
    device->Blt(image.get(), 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
    device->DrawLineAA(0, 0, 9, 9, Color(), 0);
    device->EndDrawing();
    EXPECT_TRUE(device->calls.empty());
    EXPECT_EQ(image->textureData, nullptr);
}

TEST(X3DInterface, TheTransformStackConcatenatesAsAsked)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    // Popping an empty stack is allowed and leaves it empty.
    device->PopTransform();
    EXPECT_TRUE(device->transformStack.empty());

    Matrix3 move;
    move.Translate(10, 0);
    Matrix3 scale;
    scale.Scale(2, 2);
    // The second argument asks for concatenation with the top matrix, the third for the order. On
    // an empty stack there is nothing to concatenate with, so the matrix goes in as it is.
    device->PushTransform(move, true, true);
    device->PushTransform(scale, true, true);
    // top · m: scale first, then move.
    FPoint p = device->TopTransform().TransformPoint(FPoint(1, 1));
    // 1 is scaled to 2 and then moved by 10, which gives 12.
    EXPECT_FLOAT_EQ(p.x, 12);
    // Removes the product of both matrices, so the next push starts again from the move alone.
    device->PopTransform();
    device->PushTransform(scale, true, false);
    // m · top: move first, then scale.
    p = device->TopTransform().TransformPoint(FPoint(1, 1));
    // 1 is moved to 11 and then doubled, which gives 22; the two orders can be told apart only
    // because the move is not zero.
    EXPECT_FLOAT_EQ(p.x, 22);
    device->PushTransform(scale, false, false);
    p = device->TopTransform().TransformPoint(FPoint(1, 1));
    // Without concatenation the new matrix stands alone and the move below it has no effect, so 1
    // becomes 2. The entries below stay on the stack for later pops.
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_EQ(device->transformStack.size(), 3u);
}

TEST(X3DInterface, TransformsGoToTheDeviceOnlyWhenAskedAndSupported)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    Matrix3 move;
    move.Translate(5, 0);
    struct Row {
        bool useDevice;
        bool supported;
        size_t software;
        size_t onDevice;
    };
    // Only the last row, with both the request and the support, uses the device's stack. In the
    // other two the matrix goes to the software stack, so a transform is not lost when the device
    // cannot apply it.
    const Row rows[] = { { false, true, 1, 0 }, { true, false, 1, 0 }, { true, true, 0, 1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.useDevice << row.supported);
        UseDeviceTransforms = row.useDevice;
        device->deviceTransformsSupported = row.supported;
        device->PushTransform(move, false, false);
        EXPECT_EQ(device->transformStack.size(), row.software);
        EXPECT_EQ(device->deviceTransformStack.size(), row.onDevice);
        // The pop has to take from the stack that the push used. Both are checked for being empty,
        // because a leftover entry would also spoil the counts of the next row.
        device->PopTransform();
        EXPECT_TRUE(device->transformStack.empty());
        EXPECT_TRUE(device->deviceTransformStack.empty());
    }
    UseDeviceTransforms = false;
}

TEST(X3DInterface, AnIdentityTransformCoversTheSamePixelsAsNone)
{
    TextureGlobalsScope globals;
    auto plain = MakeDevice();
    plain->FillRect(Rect(3, 4, 5, 6), Color(), 0);
    plain->EndDrawing();
    auto transformed = MakeDevice();
    // An identity matrix sends the rectangle through the transforming path, which has to apply the
    // same half-pixel shift as the plain one. Here the corners run from (2.5, 3.5) to (7.5, 9.5)
    // either way.
    transformed->PushTransform(Matrix3(), false, false);
    transformed->FillRect(Rect(3, 4, 5, 6), Color(), 0);
    transformed->EndDrawing();
    ASSERT_EQ(plain->Draws().size(), 1u);
    ASSERT_EQ(transformed->Draws().size(), 1u);
    const auto& a = plain->Draws()[0]->vertices;
    const auto& b = transformed->Draws()[0]->vertices;
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x);
        EXPECT_FLOAT_EQ(a[i].y, b[i].y);
    }
}

TEST(X3DInterface, RemovingAnImageWhoseTextureIsBoundUnbindsItFirst)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(4, 4);
    auto device = MakeDevice();
    device->Blt(image.get(), 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
    ASSERT_NE(device->currentTexture, nullptr);
    // Called while the quad is still waiting in the batch. The order that has to hold is draw,
    // unbind, free: the waiting vertices need the texture, and the device must not keep one that
    // is gone.
    device->Remove3DData(image.get());
    EXPECT_EQ(device->currentTexture, nullptr);
    EXPECT_EQ(image->textureData, nullptr);
    EXPECT_TRUE(device->texturedImages.empty());
    // The quad that used the texture went to the device before the texture was let go.
    const size_t n = device->calls.size();
    ASSERT_GE(n, 2u);
    EXPECT_EQ(device->calls[n - 2].kind, CallKind::DrawPrimitive);
    EXPECT_EQ(device->calls[n - 1].kind, CallKind::SetTexture);
    EXPECT_EQ(device->calls[n - 1].texture, nullptr);
}

// For a device of 800 by 600, a clip is needed if x or y is above 0, or if the width is below 800
// or the height below 600. Right and bottom edges are not worked out, so (-5, -5, 800, 600) needs
// none although it ends at 795.
TEST(X3DInterface, ClipNeededComparesOnlyPositionAndSize)
{
    TextureGlobalsScope globals;
    auto device = MakeDevice();
    struct Row {
        Rect rect;
        bool needed;
    };
    const Row rows[] = {
        { Rect(0, 0, 800, 600), false },   { Rect(-5, -5, 800, 600), false }, { Rect(1, 0, 800, 600), true },
        { Rect(0, 1, 800, 600), true },    { Rect(0, 0, 799, 600), true },    { Rect(0, 0, 800, 599), true },
        { Rect(-5, 0, 900, 700), false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rect.x << "," << row.rect.y << " " << row.rect.width << "x"
                                        << row.rect.height);
        EXPECT_EQ(device->ClipNeeded(row.rect), row.needed);
    }
}

TEST(X3DInterface, InitFailsWhenTheDeviceDoes)
{
    TextureGlobalsScope globals;
    X3DRecordingDevice device(800, 600);
    device.failInitDevice = true;
    EXPECT_FALSE(device.Init());
    X3DRecordingDevice working(800, 600);
    // A successful Init has to clear an error left over from before, and afterwards the half-pixel
    // texture offset is in force.
    LastRendererError = "old";
    EXPECT_TRUE(working.Init());
    EXPECT_TRUE(LastRendererError.empty());
    EXPECT_FLOAT_EQ(TexturePixelOffset, 0.5f);
}

TEST(X3DInterface, CleanupForgetsEveryTextureWithoutDrawingThePendingBatch)
{
    TextureGlobalsScope globals;
    auto first = MakeOpaqueImage(4, 4);
    auto second = MakeOpaqueImage(8, 8);
    auto device = MakeDevice();
    device->Blt(first.get(), 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
    device->Blt(second.get(), 0, 0, Rect(0, 0, 8, 8), Color(), 0, false);
    // The second picture has another texture, so its blit already flushed the first quad: one draw
    // is recorded and one quad waits. Cleanup drops the waiting quad, but still closes the scene.
    const size_t drawsBefore = device->Draws().size();
    device->Cleanup();
    EXPECT_EQ(device->Draws().size(), drawsBefore);
    EXPECT_EQ(first->textureData, nullptr);
    EXPECT_EQ(second->textureData, nullptr);
    EXPECT_TRUE(device->texturedImages.empty());
    EXPECT_FALSE(device->sceneOpen);
    EXPECT_EQ(device->calls.back().kind, CallKind::EndScene);
}

// The renderer that made an image's texture hears of the image going, and of its texture being
// freed, whether or not the image's registry reaches that renderer.
TEST(X3DInterface, TheRendererForgetsAnImageThatGoesWithoutItsRegistryTellingIt)
{
    struct Row {
        const char* name;
        bool withApplication; // registered with an application that has no display
        bool destroy;         // else only its texture is freed
    };
    static const Row rows[] = {
        { "an image without a registry is destroyed", false, true },
        { "an image without a registry frees its texture", false, false },
        { "an image of an application without this renderer is destroyed", true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextureGlobalsScope globals;
        VornAppBase app;
        // Without an application the image has no registry at all; with this one it has a registry
        // that leads to no display. In both cases only the texture itself can lead back to the
        // renderer.
        auto image = std::make_unique<MemoryImage>(row.withApplication ? &app : nullptr);
        image->SetBits(std::vector<uint32_t>(16, 0xFF336699u), 4, 4);
        auto device = MakeDevice();
        device->Blt(image.get(), 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
        // The batch is drawn first, so the rows deal only with the device's record of the image
        // and its bound texture.
        device->EndDrawing();
        ASSERT_EQ(device->texturedImages.count(image.get()), 1u);
        if (row.destroy) {
            image.reset();
        } else {
            image->Delete3DData();
            EXPECT_EQ(image->textureData, nullptr);
        }
        EXPECT_TRUE(device->texturedImages.empty());
        EXPECT_EQ(device->currentTexture, nullptr);
        // Runs after the image may already be destroyed. It has to rely on the set of textured
        // images being empty by now, as a pointer left in it would lead to freed memory.
        device->Cleanup();
    }
}

TEST(X3DInterface, SuspendedDrawingOpensNoScene)
{
    TextureGlobalsScope globals;
    VornAppBase app;
    auto device = MakeDevice();
    device->application = &app;
    // A suspended draw is discarded, not kept for later: after the suspension ends, only the
    // second rectangle shows up, as a single draw in a scene of its own.
    app.drawingSuspended = true;
    device->FillRect(Rect(0, 0, 4, 4), Color(255, 0, 0), 0);
    device->EndDrawing();
    EXPECT_TRUE(device->calls.empty());
    EXPECT_FALSE(device->sceneOpen);

    app.drawingSuspended = false;
    device->FillRect(Rect(0, 0, 4, 4), Color(255, 0, 0), 0);
    device->EndDrawing();
    ASSERT_FALSE(device->calls.empty());
    EXPECT_EQ(device->calls.front().kind, CallKind::BeginScene);
    EXPECT_EQ(device->Draws().size(), 1u);
}

// An application whose display runs the recording device; the device is unhooked before either
// goes, so that images freed later find no renderer.
class AppWithRenderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = std::make_unique<DDInterface>(&app, 0);
        device = MakeDevice();
        // The renderer the display held before is deleted, and the display only borrows the new
        // one. The fixture's unique_ptr stays the owner, so the pointer has to be cleared again in
        // TearDown.
        delete std::exchange(display->renderer, device.get());
        app.display = display.get();
    }

    void TearDown() override
    {
        // The images go while the display and its renderer are still hooked up, so their textures
        // are given back along the usual way. Only then are the pointers cut.
        for (auto& image : images)
            image.reset();
        app.display = nullptr;
        display->renderer = nullptr;
    }

    // Opaque pixels whose channels survive every texture format the device offers (5, 6 and
    // 4 bits), registered with the application.
    MemoryImage* MakeRegisteredImage()
    {
        auto image = std::make_unique<MemoryImage>(&app);
        image->SetBits(std::vector<uint32_t>(Pixels.begin(), Pixels.end()), 2, 2);
        images.push_back(std::move(image));
        return images.back().get();
    }

    // The colour channels are 0x00, 0x40, 0x80 or 0xF0. Their low four bits are zero, so cutting
    // them to 4 bits or more loses nothing, and the pixels can be compared exactly after a round
    // trip.
    static constexpr std::array<uint32_t, 4> Pixels { 0xFFF08040u, 0xFF000000u, 0xFF40F080u, 0xFF8040F0u };
    // Members are destroyed in reverse order: images, device, display, application. An image
    // therefore never outlives the application it is registered with.
    TextureGlobalsScope globals;
    VornAppBase app;
    std::unique_ptr<DDInterface> display;
    std::unique_ptr<X3DRecordingDevice> device;
    std::vector<std::unique_ptr<MemoryImage>> images;
};

TEST_F(AppWithRenderer, PrecacheMakesTheTextureOnlyWhileTheDisplayDrawsIn3D)
{
    MemoryImage* image = MakeRegisteredImage();
    // The texture needs two things, an argument of true and a display that draws in 3D. The first
    // two calls each lack one of them, and the same image is used throughout to show that they
    // left nothing behind.
    image->Precache(true);
    EXPECT_EQ(image->textureData, nullptr);
    display->is3D = true;
    image->Precache(false);
    EXPECT_EQ(image->textureData, nullptr);
    image->Precache(true);
    EXPECT_NE(image->textureData, nullptr);
    EXPECT_EQ(device->texturedImages.count(image), 1u);
}

TEST_F(AppWithRenderer, DeletingTheImagesTextureGoesThroughTheRenderer)
{
    display->is3D = true;
    MemoryImage* image = MakeRegisteredImage();
    image->Precache(true);
    ASSERT_NE(image->textureData, nullptr);
    image->Delete3DData();
    EXPECT_EQ(image->textureData, nullptr);
    EXPECT_EQ(device->texturedImages.count(image), 0u);
    // Without a texture there is nothing to tell the renderer.
    image->Delete3DData();
    EXPECT_EQ(image->textureData, nullptr);
}

// Pixels freed after texturing come back from the texture when it can be read and is as new as
// they were; otherwise the image reads as transparent black.
TEST_F(AppWithRenderer, FreedPixelsComeBackFromTheTexture)
{
    struct Row {
        const char* name;
        // Runs between the freeing of the pixels and the request for them, and takes away one
        // condition for reading them back.
        std::function<void(X3DRecordingDevice&, DDInterface&, MemoryImage&)> before;
        std::array<uint32_t, 4> expected;
    };
    const Row rows[] = {
        { "readable texture", [](X3DRecordingDevice&, DDInterface&, MemoryImage&) {}, Pixels },
        { "unreadable texture",
          [](X3DRecordingDevice& renderer, DDInterface&, MemoryImage&) {
              for (const auto& made : renderer.madePieces) {
                  // The device refers to its pieces weakly, so those of textures already freed in
                  // earlier rows give null and are skipped.
                  if (const auto piece = made.lock())
                      piece->readable = false;
              }
          },
          { 0, 0, 0, 0 } },
        { "texture older than the pixels",
          [](X3DRecordingDevice&, DDInterface&, MemoryImage& image) { ++image.changeCount; },
          { 0, 0, 0, 0 } },
        { "renderer gone", [](X3DRecordingDevice&, DDInterface& screen, MemoryImage&) { screen.renderer = nullptr; },
          { 0, 0, 0, 0 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        display->renderer = device.get();
        display->is3D = true;
        MemoryImage* image = MakeRegisteredImage();
        image->Precache(true);
        ASSERT_NE(image->textureData, nullptr);
        // Purging needs this permission. The check that the bits are empty matters, since pixels
        // still in memory would make each row pass or fail for the wrong reason.
        image->purgeAllowed = true;
        image->PurgeBits();
        ASSERT_TRUE(image->bits.empty());
        row.before(*device, *display, *image);
        const uint32_t* pixels = image->GetBits();
        // Even when nothing can be recovered, the caller gets a buffer to read and not a null
        // pointer.
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ((std::array<uint32_t, 4> { pixels[0], pixels[1], pixels[2], pixels[3] }), row.expected);
        // The last row took the renderer away; it is put back so that the texture is released
        // through it before the next row.
        display->renderer = device.get();
        image->Delete3DData();
    }
}

} // namespace
} // namespace Vorn
