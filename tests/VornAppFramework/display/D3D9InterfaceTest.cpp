#include "VornAppFramework/display/D3D9Interface.h"

#include "VornAppFramework/display/D3D9Errors.h"
#include "VornAppFramework/display/D3DTester.h"
#include "VornAppFramework/display/X3DImage.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "D3DSceneTable.h"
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

// Each scene drawn by the renderer matches the software path's frame within a small tolerance per
// channel, and the captured frame is opaque.
TEST_F(D3D9Fixture, ScenesMatchTheSoftwareFrame)
{
    auto sprite = MakeSprite();
    auto glyphs = MakeGlyphs();
    for (const Scene& scene : Scenes(FrameWidth, FrameHeight)) {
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
        const SceneDifference difference = CompareFrames(expected, frame->GetBits(), FrameWidth * FrameHeight);
        EXPECT_EQ(difference.translucent, 0);
        std::printf("%s: worst channel difference %d, %d pixels beyond 6\n", scene.name, difference.worst,
                    difference.far);
        EXPECT_LE(difference.far, scene.knownDifferences);
        renderer->Cleanup();
    }
}

// Capture widens each channel of the back buffer's format to eight bits with the low bits zero
// and makes every pixel opaque.
// Each filter state is set and checked on its own: the one the device refuses is recorded, and
// the others are set all the same.
TEST_F(D3D9Fixture, ARefusedFilterStateLeavesTheOthersSet)
{
    namespace d3d = host::d3d9;
    auto renderer = MakeRenderer();
    ASSERT_NE(renderer->device, nullptr);
    renderer->device->RefuseSamplerState(d3d::D3DSAMP_MINFILTER);
    LastRendererError.clear();
    renderer->SetTextureFilter(true);
    EXPECT_EQ(LastRendererError, "SetSamplerState LINEAR: D3DERR_INVALIDCALL");
    uint32_t magnification = 0;
    uint32_t mip = 0;
    ASSERT_EQ(renderer->device->GetSamplerState(0, d3d::D3DSAMP_MAGFILTER, &magnification), d3d::D3D_OK);
    ASSERT_EQ(renderer->device->GetSamplerState(0, d3d::D3DSAMP_MIPFILTER, &mip), d3d::D3D_OK);
    EXPECT_EQ(magnification, d3d::D3DTEXF_LINEAR);
    EXPECT_EQ(mip, d3d::D3DTEXF_LINEAR);
    LastRendererError.clear();
    renderer->Cleanup();
}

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

// A full-screen device shows on the whole screen: it puts its window full screen, on the
// desktop's own mode, and gives the window back when it goes.
TEST_F(D3D9Fixture, AFullScreenDeviceHoldsItsWindowFullScreen)
{
    host::d3d9::Direct3D9* direct3D = host::d3d9::CreateDirect3D9(host::d3d9::D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    host::d3d9::PresentParameters parameters;
    parameters.windowed = false;
    parameters.backBufferWidth = 320;
    parameters.backBufferHeight = 240;
    parameters.backBufferFormat = host::d3d9::D3DFMT_X8R8G8B8;
    parameters.deviceWindow = window.get();
    window->Show();
    host::d3d9::Device* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(0, host::d3d9::D3DDEVTYPE_HAL, window.get(), 0, &parameters, &device),
              host::d3d9::D3D_OK);
    EXPECT_TRUE(window->IsFullScreenDesktop());
    device->Release();
    EXPECT_FALSE(window->IsFullScreenDesktop());
    EXPECT_EQ(window->GetClientRect().Width(), FrameWidth);
    direct3D->Release();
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

// An image made without an application, drawn and destroyed while the renderer lives: the
// renderer forgets it, so that cleaning up touches nothing of it.
TEST_F(D3D9Fixture, AnImageWithoutAnApplicationMayGoBeforeTheRenderer)
{
    auto renderer = MakeRenderer();
    ASSERT_NE(renderer->device, nullptr);
    auto image = MakeOpaqueImage(16, 16);
    renderer->Blt(image.get(), 4, 4, Rect(0, 0, 16, 16), Color(), 0, false);
    renderer->EndDrawing();
    ASSERT_NE(image->textureData, nullptr);
    image.reset();
    EXPECT_TRUE(renderer->texturedImages.empty());
    renderer->Cleanup();
}

} // namespace
} // namespace Vorn
