#include "VornAppFramework/display/D3D9Interface.h"

#include "VornAppFramework/display/D3D9Errors.h"
#include "VornAppFramework/display/D3DTester.h"
#include "VornAppFramework/display/X3DImage.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "X3DTestSupport.h"
#include "host/d3d9/D3D9.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

constexpr int32_t FrameWidth = 96;
constexpr int32_t FrameHeight = 64;

// A window on the X server and the Direct3D 9 module over OpenGL; skips without an X server.
class D3D9Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server";
        host::d3d9::RegisterD3D9Module();
        ASSERT_NE(ProbeD3D9(), nullptr) << "Direct3D 9 over OpenGL did not start";
        window = host::Window::Create("d3d9 test", FrameWidth, FrameHeight);
        ASSERT_NE(window, nullptr);
    }

    // A renderer without a display, drawing at the window's size.
    std::unique_ptr<D3D9Interface> MakeRenderer()
    {
        auto renderer = std::make_unique<D3D9Interface>(nullptr);
        renderer->window = window.get();
        renderer->width = FrameWidth;
        renderer->height = FrameHeight;
        EXPECT_TRUE(renderer->Init()) << LastRendererError;
        return renderer;
    }

    TextureGlobalsScope globals;
    TriFillContextScope rasteriser;
    std::unique_ptr<host::Window> window;
};

std::unique_ptr<MemoryImage> MakeSprite()
{
    // Opaque colour ramps with a translucent band and a transparent corner.
    return MakeImage(16, 16, [](int32_t x, int32_t y) {
        uint32_t alpha = y >= 10 ? 0x80u : 0xFFu;
        if (x < 3 && y < 3)
            alpha = 0;
        return alpha << 24 | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 16) << 8 | 0x40u;
    });
}

std::unique_ptr<MemoryImage> MakeGlyphs()
{
    // White strokes on transparency, as an image font's glyph sheet holds them.
    return MakeImage(24, 8, [](int32_t x, int32_t y) {
        const bool stroke = x % 8 == 1 || y == 3 || (x % 8 == 5 && y > 3);
        return stroke ? 0xFFFFFFFFu : 0x00FFFFFFu;
    });
}

struct Scene {
    const char* name;
    std::function<void(Image&, MemoryImage&, MemoryImage&)> draw;
};

const Rect Whole(0, 0, FrameWidth, FrameHeight);

std::vector<Scene> Scenes()
{
    const Color white(255, 255, 255, 255);
    return {
        { "blit", [=](Image& to, MemoryImage& sprite, MemoryImage&) { to.Blt(&sprite, 5, 7, Rect(0, 0, 16, 16), white, 0); } },
        { "colourised",
          [](Image& to, MemoryImage& sprite, MemoryImage&) {
              to.Blt(&sprite, 30, 20, Rect(0, 0, 16, 16), Color(255, 128, 64, 200), 0);
          } },
        { "additive",
          [=](Image& to, MemoryImage& sprite, MemoryImage&) {
              to.FillRect(Rect(0, 0, 40, 40), Color(40, 60, 80, 255), 0);
              to.Blt(&sprite, 10, 10, Rect(0, 0, 16, 16), white, 1);
          } },
        { "stretched",
          [=](Image& to, MemoryImage& sprite, MemoryImage&) {
              to.StretchBlt(&sprite, Rect(4, 4, 64, 32), Rect(0, 0, 16, 16), Whole, white, 0, true);
          } },
        { "text",
          [](Image& to, MemoryImage&, MemoryImage& glyphs) {
              for (int32_t i = 0; i < 3; ++i)
                  to.Blt(&glyphs, 10 + 9 * i, 40, Rect(8 * i, 0, 8, 8), Color(255, 220, 0, 255), 0);
          } },
    };
}

// Each scene drawn by the renderer matches the software path's frame within a small tolerance per
// channel, and the captured frame is opaque.
TEST_F(D3D9Fixture, ScenesMatchTheSoftwareFrame)
{
    auto sprite = MakeSprite();
    auto glyphs = MakeGlyphs();
    for (const Scene& scene : Scenes()) {
        SCOPED_TRACE(scene.name);
        auto reference = MakeImage(FrameWidth, FrameHeight, [](int32_t, int32_t) { return 0xFF000000u; });
        scene.draw(*reference, *sprite, *glyphs);
        const uint32_t* expected = reference->GetBits();

        auto renderer = MakeRenderer();
        ASSERT_NE(renderer->device, nullptr);
        X3DImage screen(renderer.get(), FrameWidth, FrameHeight);
        scene.draw(screen, *sprite, *glyphs);
        renderer->EndDrawing();
        std::unique_ptr<MemoryImage> frame(renderer->CaptureScreen());
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetWidth(), FrameWidth);
        ASSERT_EQ(frame->GetHeight(), FrameHeight);
        const uint32_t* got = frame->GetBits();
        int32_t worst = 0;
        int32_t far = 0;
        for (int32_t i = 0; i < FrameWidth * FrameHeight; ++i) {
            EXPECT_EQ(got[i] >> 24, 0xFFu);
            int32_t largest = 0;
            for (unsigned shift : { 0u, 8u, 16u }) {
                const int32_t difference = std::abs(static_cast<int32_t>(got[i] >> shift & 0xFFu) -
                                                    static_cast<int32_t>(expected[i] >> shift & 0xFFu));
                largest = std::max(largest, difference);
            }
            worst = std::max(worst, largest);
            if (largest > 6)
                ++far;
        }
        std::printf("%s: worst channel difference %d, %d pixels beyond 6\n", scene.name, worst, far);
        EXPECT_EQ(far, 0);
        renderer->Cleanup();
    }
}

// Capture widens each channel of the back buffer's format to eight bits with the low bits zero
// and makes every pixel opaque.
TEST_F(D3D9Fixture, CaptureWidensTheBackBufferFormat)
{
    struct Case {
        host::PixelLayout layout;
        uint32_t expected;
    };
    for (const Case& c : { Case { host::PixelLayout::X8R8G8B8, 0xFF1234FFu }, Case { host::PixelLayout::R5G6B5, 0xFF1034F8u } }) {
        host::DesktopMode mode;
        mode.width = 1024;
        mode.height = 768;
        mode.layout = c.layout;
        host::DesktopModeOverrideScope desktop = host::OverrideDesktopMode(mode);
        auto renderer = MakeRenderer();
        ASSERT_NE(renderer->device, nullptr);
        X3DImage screen(renderer.get(), FrameWidth, FrameHeight);
        screen.FillRect(Rect(0, 0, 4, 4), Color(0x12, 0x34, 0xFF, 0x80), 0);
        screen.FillRect(Rect(0, 0, 4, 4), Color(0x12, 0x34, 0xFF, 0xFF), 0);
        renderer->EndDrawing();
        std::unique_ptr<MemoryImage> frame(renderer->CaptureScreen());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetBits()[0], c.expected);
        EXPECT_EQ(frame->GetBits()[FrameWidth * FrameHeight - 1], 0xFF000000u);
    }
}

TEST(D3D9Errors, NamesAndHexadecimal)
{
    EXPECT_EQ(GetD3D9ErrorName(static_cast<int32_t>(0x88760868u)), "D3DERR_DEVICELOST");
    EXPECT_EQ(GetD3D9ErrorName(0), "D3D_OK");
    EXPECT_EQ(GetD3D9ErrorName(static_cast<int32_t>(0x8876086Cu)), "D3DERR_INVALIDCALL");
    EXPECT_EQ(GetD3D9ErrorName(0x12345678), "12345678");
}

TEST(D3D9Errors, CheckRecordsFailuresOnly)
{
    LastRendererError.clear();
    EXPECT_FALSE(CheckD3D9Result(0, "Fine"));
    EXPECT_TRUE(LastRendererError.empty());
    EXPECT_TRUE(CheckD3D9Result(static_cast<int32_t>(0x8876086Cu), "DrawPrimitiveUP"));
    EXPECT_EQ(LastRendererError, "DrawPrimitiveUP: D3DERR_INVALIDCALL");
    LastRendererError.clear();
    try {
        CheckTestResult9(static_cast<int32_t>(0x88760868u), "Lock Primary");
        ADD_FAILURE() << "no exception";
    } catch (const D3DTester::TestException& error) {
        EXPECT_STREQ(error.what(), "DXError - Lock Primary: D3DERR_DEVICELOST");
    }
    EXPECT_NO_THROW(CheckTestResult9(1, "Fine"));
}

TEST(D3D9Interface, PrimitiveCountsPerKind)
{
    struct Case {
        PrimitiveType kind;
        int32_t vertices;
        int32_t primitives;
    };
    for (const Case& c : { Case { PrimitiveType::PointList, 5, 5 }, Case { PrimitiveType::LineList, 6, 3 },
                           Case { PrimitiveType::LineStrip, 6, 5 }, Case { PrimitiveType::TriangleList, 9, 3 },
                           Case { PrimitiveType::TriangleStrip, 6, 4 }, Case { PrimitiveType::TriangleFan, 6, 4 } })
        EXPECT_EQ(PrimitiveCount(c.kind, c.vertices), c.primitives);
    EXPECT_EQ(D3D9TextureFormat(TextureFormatA8R8G8B8), 21u);
    EXPECT_EQ(D3D9TextureFormat(TextureFormatA4R4G4B4), 26u);
    EXPECT_EQ(D3D9TextureFormat(TextureFormatR5G6B5), 23u);
    EXPECT_EQ(D3D9TextureFormat(TextureFormatPalette8), 40u);
    EXPECT_EQ(D3D9TextureFormat(3), 0u);
}

// A lost device stays lost while the cooperative test says so, and comes back through a reset.
TEST_F(D3D9Fixture, LostDeviceRecoversThroughReset)
{
    auto renderer = MakeRenderer();
    ASSERT_NE(renderer->device, nullptr);
    renderer->device->SetLostState(host::d3d9::D3DERR_DEVICELOST);
    EXPECT_FALSE(renderer->Present());
    EXPECT_TRUE(renderer->deviceLost);
    EXPECT_FALSE(renderer->CheckDevice());
    EXPECT_TRUE(renderer->deviceLost);
    renderer->device->SetLostState(host::d3d9::D3DERR_DEVICENOTRESET);
    EXPECT_TRUE(renderer->CheckDevice());
    EXPECT_FALSE(renderer->deviceLost);
    EXPECT_NE(renderer->backBuffer, nullptr);
    EXPECT_TRUE(renderer->Present());
}

} // namespace
} // namespace Vorn
