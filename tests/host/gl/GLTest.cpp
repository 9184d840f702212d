#include "host/gl/GL.h"

#include "host/window/Window.h"
#include "tests/support/SoftwareGl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::host::gl {
namespace {

std::unique_ptr<Context> MakeContext()
{
    std::string error;
    auto context = Context::Create(&error);
    if (context == nullptr)
        ADD_FAILURE() << "no OpenGL context (an X server with Mesa is needed): " << error;
    return context;
}

std::vector<uint32_t> ReadAll(RenderTarget& target)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(target.Width() * target.Height()));
    EXPECT_TRUE(target.ReadPixels(0, 0, target.Width(), target.Height(), pixels.data(), target.Width()));
    return pixels;
}

// A quad in the Direct3D pixel grid: pixel centres on whole numbers, so covering pixels x0..x1-1
// means the edges at x0 - 0.5 and x1 - 0.5.
std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, uint32_t argb)
{
    const auto at = [argb](float x, float y, float u, float v) {
        Vertex vertex;
        vertex.x = x;
        vertex.y = y;
        vertex.argb = argb;
        vertex.u = u;
        vertex.v = v;
        return vertex;
    };
    return { at(x0 - 0.5f, y0 - 0.5f, 0, 0), at(x0 - 0.5f, y1 - 0.5f, 0, 1), at(x1 - 0.5f, y0 - 0.5f, 1, 0),
             at(x1 - 0.5f, y1 - 0.5f, 1, 1) };
}

TEST(GL, ContextReportsARendererAndLimits)
{
    auto context = MakeContext();
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(context->Renderer().empty());
    EXPECT_GE(context->MaxTextureSize(), 1024);
    EXPECT_EQ(context->CreateTexture(0, 4, 1), nullptr);
    EXPECT_EQ(context->CreateTexture(context->MaxTextureSize() + 1, 4, 1), nullptr);
    auto chain = context->CreateTexture(8, 2, 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->Levels(), 4);
}

// Rows come back top first and a pre-transformed quad with Direct3D's half-pixel edges covers
// exactly its pixels, whatever the size of the target.
TEST(GL, PixelQuadsCoverExactlyTheirPixels)
{
    auto context = MakeContext();
    ASSERT_NE(context, nullptr);
    struct Case {
        int32_t width, height;
        float x0, y0, x1, y1;
    };
    for (const Case& c : { Case { 5, 4, 1, 0, 3, 1 }, Case { 16, 9, 0, 8, 16, 9 }, Case { 3, 3, 2, 2, 3, 3 } }) {
        SCOPED_TRACE(c.width);
        auto target = context->CreateRenderTarget(c.width, c.height);
        ASSERT_NE(target, nullptr);
        context->SetRenderTarget(target.get());
        context->Clear(0xFF000000u);
        context->SetBlend(false, BlendFactor::One, BlendFactor::Zero);
        context->SetTexture(nullptr);
        context->SetPixelTransforms(true);
        const auto quad = Quad(c.x0, c.y0, c.x1, c.y1, 0xFF20C040u);
        context->Draw(Primitive::TriangleStrip, quad.data(), 4);
        const auto pixels = ReadAll(*target);
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                const auto fx = static_cast<float>(x);
                const auto fy = static_cast<float>(y);
                const bool inside = fx >= c.x0 && fx < c.x1 && fy >= c.y0 && fy < c.y1;
                EXPECT_EQ(pixels[static_cast<size_t>(y * c.width + x)], inside ? 0xFF20C040u : 0xFF000000u)
                    << x << "," << y;
            }
        }
    }
}

// The same quad through a Direct3D style orthographic projection lands on the same pixels, and
// each texel of a point-sampled texture lands on its own pixel.
TEST(GL, ProjectedTexturedQuadMapsTexelsToPixels)
{
    auto context = MakeContext();
    ASSERT_NE(context, nullptr);
    auto target = context->CreateRenderTarget(8, 8);
    ASSERT_NE(target, nullptr);
    auto texture = context->CreateTexture(2, 2, 1);
    ASSERT_NE(texture, nullptr);
    const uint32_t texels[4] = { 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu };
    ASSERT_TRUE(texture->Upload(0, texels, 2));
    // Left-handed off-centre orthographic projection of 0..8 x 0..8, y down, written out.
    float projection[16] = { 2.0f / 8, 0, 0, 0, 0, -2.0f / 8, 0, 0, 0, 0, 0.5f, 0, -1, 1, 0.5f, 1 };
    float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    context->SetRenderTarget(target.get());
    context->Clear(0xFF000000u);
    context->SetTransforms(identity, identity, projection);
    context->SetPixelTransforms(false);
    context->SetBlend(false, BlendFactor::One, BlendFactor::Zero);
    context->SetTexture(texture.get());
    context->SetFilter(false, false, 0);
    context->SetWrap(false, false);
    const auto quad = Quad(3, 4, 5, 6, 0xFFFFFFFFu);
    context->Draw(Primitive::TriangleStrip, quad.data(), 4);
    const auto pixels = ReadAll(*target);
    EXPECT_EQ(pixels[4 * 8 + 3], 0xFFFF0000u);
    EXPECT_EQ(pixels[4 * 8 + 4], 0xFF00FF00u);
    EXPECT_EQ(pixels[5 * 8 + 3], 0xFF0000FFu);
    EXPECT_EQ(pixels[5 * 8 + 4], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[3 * 8 + 3], 0xFF000000u);
    EXPECT_EQ(pixels[4 * 8 + 5], 0xFF000000u);

    // A render target drawn into another keeps its rows the right way up.
    auto copy = context->CreateRenderTarget(8, 8);
    ASSERT_NE(copy, nullptr);
    context->SetRenderTarget(copy.get());
    context->SetTexture(target->ColorTexture());
    context->SetPixelTransforms(true);
    const auto whole = Quad(0, 0, 8, 8, 0xFFFFFFFFu);
    context->Draw(Primitive::TriangleStrip, whole.data(), 4);
    EXPECT_EQ(ReadAll(*copy), pixels);
}

TEST(GL, BlendingFollowsTheFactors)
{
    auto context = MakeContext();
    ASSERT_NE(context, nullptr);
    auto target = context->CreateRenderTarget(2, 2);
    ASSERT_NE(target, nullptr);
    context->SetRenderTarget(target.get());
    context->SetPixelTransforms(true);
    context->SetTexture(nullptr);
    struct Case {
        BlendFactor source, destination;
        uint32_t colour;
        uint32_t expectedRgb;
    };
    // Over a background of 0x204060: half red over it, and the same added.
    for (const Case& c : { Case { BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, 0x80FF0000u, 0x8F2030u },
                           Case { BlendFactor::SourceAlpha, BlendFactor::One, 0x80FF0000u, 0xA04060u },
                           Case { BlendFactor::One, BlendFactor::One, 0xFF404040u, 0x6080A0u } }) {
        context->SetBlend(false, BlendFactor::One, BlendFactor::Zero);
        context->Clear(0xFF204060u);
        context->SetBlend(true, c.source, c.destination);
        const auto quad = Quad(0, 0, 2, 2, c.colour);
        context->Draw(Primitive::TriangleStrip, quad.data(), 4);
        const uint32_t got = ReadAll(*target)[0] & 0xFFFFFFu;
        for (unsigned shift : { 0u, 8u, 16u }) {
            const int difference = static_cast<int>(got >> shift & 0xFFu) - static_cast<int>(c.expectedRgb >> shift & 0xFFu);
            EXPECT_LE(difference * difference, 1) << std::hex << got << " vs " << c.expectedRgb;
        }
    }
}

TEST(GL, SixteenBitTexelsWiden)
{
    EXPECT_EQ(Argb4444ToArgb(0xF84Cu), 0xFF8844CCu);
    EXPECT_EQ(Rgb565ToArgb(0xF800u), 0xFFFF0000u);
    EXPECT_EQ(Rgb565ToArgb(0x07E0u), 0xFF00FF00u);
    EXPECT_EQ(Rgb565ToArgb(0x0010u), 0xFF000084u);
}

// A player's machine whose OpenGL draws in software has no 3D card: the context is refused, and
// when that is known beforehand (no GPU device, an X server without direct rendering) no GL
// driver is loaded for it. A machine with a GPU gets its context. Run in a process of its own,
// which no earlier test has loaded a driver into.
TEST(GLDeathTest, SoftwareOpenGLIsRefusedWithoutLoadingItsDriver)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            test::SoftwareGlRefusedScope refused;
            VideoScope video;
            if (!video.Started())
                _exit(2);
            std::string error;
            auto context = Context::Create(&error);
            if (!GlIsSoftwareOnly())
                _exit(context != nullptr || error.find("software") != std::string::npos ? 0 : 3);
            if (context != nullptr)
                _exit(4);
            if (error.find("software") == std::string::npos)
                _exit(5);
            _exit(test::GlDriverLoaded() ? 6 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Vorn::host::gl
