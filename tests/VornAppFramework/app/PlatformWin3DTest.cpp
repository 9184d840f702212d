// The desktop platform on the hardware path: Direct3D 9 over Mesa's software OpenGL on the X
// server. Every test skips without an X server.
#include "VornAppFramework/app/PlatformWin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/display/D3D7Interface.h"
#include "VornAppFramework/display/D3D9Errors.h"
#include "VornAppFramework/display/D3D9Interface.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/d3d7/D3D7.h"
#include "host/d3d9/D3D9.h"
#include "host/ddraw/DDraw.h"
#include "host/modules/Modules.h"
#include "host/msgbox/MsgBox.h"
#include "host/settings/Settings.h"
#include "host/window/Window.h"
#include "tests/support/FrameCompare.h"
#include "tests/support/SoftwareGl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {
namespace {

constexpr int32_t LogicalWidth = 64;
constexpr int32_t LogicalHeight = 48;

// An application with the desktop platform on a private settings store; nothing is shown to the
// player: boxes take their safe default.
class Platform3D : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server";
        app.companyName = "VornTest";
        app.productName = "Platform3DTest" + std::to_string(::getpid());
        app.registryKey = "VornTest\\Platform3DTest";
        app.useAppDataFolder = false;
        app.width = LogicalWidth;
        app.height = LogicalHeight;
    }

    void TearDown() override
    {
        if (platform != nullptr)
            platform->DestroyWindow();
    }

    // The stored 3D choice, then the platform's start-up.
    void Start(bool stored3D)
    {
        if (stored3D) {
            ASSERT_TRUE(app.RegistryWriteBoolean("Is3D", true));
        }
        app.platform = std::make_unique<PlatformWin>(&app);
        platform = static_cast<PlatformWin*>(app.platform.get());
        platform->Init();
    }

    // The frame the display presents, as the player's screenshot takes it.
    std::unique_ptr<Image> Capture() { return std::unique_ptr<Image>(app.display->CaptureScreenImage()); }

    host::MemorySettingsStore store;
    host::SettingsStoreScope settings = host::InstallSettingsStore(store);
    host::MessageBoxAnswerer boxes;
    host::MessageBoxAnswererScope answering = host::InstallMessageBoxAnswerer(boxes);
    host::WorkAreaOverrideScope workArea = host::OverrideWorkArea(host::WindowRect { 0, 0, 1280, 1024 });
    VornAppBase app;
    PlatformWin* platform = nullptr;
};

void Fill(Image* screen, uint32_t argb)
{
    Graphics g(screen);
    g.SetColor(Color(argb));
    g.FillRect(0, 0, LogicalWidth, LogicalHeight);
}

// Every pixel of the frame, opaque, equal to the colour within the rounding of one channel step.
void ExpectWholeFrame(Image* frame, uint32_t rgb)
{
    ASSERT_NE(frame, nullptr);
    auto* pixels = dynamic_cast<MemoryImage*>(frame);
    ASSERT_NE(pixels, nullptr);
    const uint32_t* bits = pixels->GetBits();
    int32_t wrong = 0;
    for (int32_t i = 0; i < frame->GetWidth() * frame->GetHeight(); ++i) {
        bool close = bits[i] >> 24 == 0xFFu;
        for (const uint32_t shift : { 0u, 8u, 16u })
            close = close && std::abs(static_cast<int32_t>(bits[i] >> shift & 0xFFu) -
                                      static_cast<int32_t>(rgb >> shift & 0xFFu)) <= 1;
        if (!close && wrong++ == 0)
            ADD_FAILURE() << "pixel " << i << " is " << std::hex << bits[i] << ", not " << rgb;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Platform3D, TheStoredChoiceAndAPassedTestDrawThroughDirect3D9)
{
    Start(true);
    ASSERT_NE(platform->d3d9Module, nullptr) << "no OpenGL context for Direct3D 9";
    ASSERT_EQ(platform->InitDisplay(true), 0) << app.display->errorText;

    EXPECT_TRUE(app.Is3DAccelerated());
    ASSERT_NE(app.display->renderer, nullptr);
    EXPECT_EQ(app.display->renderer->name, "D3D9");
    EXPECT_TRUE(app.display->GetScreenImage()->Is3D());
    EXPECT_EQ(app.widgetManager->screenImage, app.display->GetScreenImage());
    EXPECT_EQ(app.modeWidth, LogicalWidth);
    EXPECT_EQ(app.modeHeight, LogicalHeight);
    // The tester ran afresh and cached its pass; a fresh result drops the stored choice.
    std::string failure = "unread";
    EXPECT_TRUE(app.RegistryReadString("Test3D9\\FailureReason", failure));
    EXPECT_EQ(failure, "");
    bool stored = false;
    EXPECT_FALSE(app.RegistryReadBoolean("Is3D", stored));

    Fill(app.display->GetScreenImage(), 0xFF2060A0u);
    ASSERT_TRUE(platform->RedrawDisplay(nullptr));
    const std::unique_ptr<Image> frame = Capture();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth(), LogicalWidth);
    EXPECT_EQ(frame->GetHeight(), LogicalHeight);
    ExpectWholeFrame(frame.get(), 0x2060A0u);
}

// The libraries load but make no Direct3D object, as on a machine without a GL context. A probe
// of an earlier test in this process must not stand in for this one's.
host::ModuleOverrideScope HideDirect3D9()
{
    D3D9Module = nullptr;
    return host::OverrideModule("d3d9.dll", host::ModuleExports { { "Direct3DCreate9",
                                                                    reinterpret_cast<host::ModuleFunction>(
                                                                        +[](uint32_t) -> host::d3d9::Direct3D9* {
                                                                            return nullptr;
                                                                        }) } });
}

host::ModuleOverrideScope HideDirect3D7()
{
    D3D7Module = nullptr;
    return host::OverrideModule(
        "d3dim700.dll",
        host::ModuleExports { { "Direct3DCreate7",
                                reinterpret_cast<host::ModuleFunction>(
                                    +[](host::DirectDraw*, host::d3d7::Direct3D7** out) -> host::HResult {
                                        *out = nullptr;
                                        return host::DDERR_GENERIC;
                                    }) } });
}

TEST_F(Platform3D, WithoutOpenGLTheGameStaysIn2D)
{
    const host::ModuleOverrideScope no9 = HideDirect3D9();
    const host::ModuleOverrideScope no7 = HideDirect3D7();
    Start(true);
    EXPECT_EQ(platform->d3d9Module, nullptr);
    EXPECT_EQ(D3D9Module, nullptr);
    EXPECT_EQ(D3D7Module, nullptr);
    app.MakeWindow();

    ASSERT_NE(app.display, nullptr);
    EXPECT_FALSE(app.Is3DAccelerated());
    ASSERT_NE(app.display->GetScreenImage(), nullptr);
    EXPECT_FALSE(app.display->GetScreenImage()->Is3D());
    EXPECT_TRUE(boxes.calls.empty());
    Fill(app.display->GetScreenImage(), 0xFF30C050u);
    ASSERT_TRUE(platform->RedrawDisplay(nullptr));
    const std::unique_ptr<Image> frame = Capture();
    ExpectWholeFrame(frame.get(), 0x30C050u);
}

// A machine whose OpenGL is a software rasteriser (the test machines' Xvfb) is no 3D card: the
// start-up probe finds no Direct3D, the stored choice of 3D gives way to 2D, and no GL driver
// stays loaded for the probe. Run in a process of its own, which no earlier test has loaded a
// driver into.
using Platform3DDeathTest = Platform3D;
TEST_F(Platform3DDeathTest, ASoftwareOpenGLKeepsTheMachineIn2DWithoutItsDriverLoaded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            test::SoftwareGlRefusedScope refused;
            Start(true);
            if (!host::GlIsSoftwareOnly())
                _exit(2);
            if (platform->d3d9Module != nullptr || D3D9Module != nullptr || D3D7Module != nullptr)
                _exit(3);
            app.MakeWindow();
            if (app.display == nullptr || app.Is3DAccelerated() || app.display->GetScreenImage() == nullptr ||
                app.display->GetScreenImage()->Is3D())
                _exit(4);
            Fill(app.display->GetScreenImage(), 0xFF30C050u);
            if (!platform->RedrawDisplay(nullptr))
                _exit(5);
            _exit(test::GlDriverLoaded() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// With the stored choice and no Direct3D 9, the display's default renderer is Direct3D 7: its
// tester runs and the frame is drawn into the DirectDraw surface by it.
TEST_F(Platform3D, WithoutDirect3D9TheGameDrawsThroughDirect3D7)
{
    const host::ModuleOverrideScope no9 = HideDirect3D9();
    Start(true);
    ASSERT_NE(D3D7Module, nullptr) << "no OpenGL context for Direct3D 7";
    ASSERT_EQ(platform->InitDisplay(true), 0) << app.display->errorText;
    EXPECT_TRUE(app.Is3DAccelerated());
    ASSERT_NE(app.display->renderer, nullptr);
    EXPECT_EQ(app.display->renderer->name, "D3D7");
    EXPECT_TRUE(app.display->GetScreenImage()->Is3D());
    std::string failure = "unread";
    EXPECT_TRUE(app.RegistryReadString("Test3D\\FailureReason", failure));
    EXPECT_EQ(failure, "");

    Fill(app.display->GetScreenImage(), 0xFF2060A0u);
    ASSERT_TRUE(platform->RedrawDisplay(nullptr));
    const std::unique_ptr<Image> frame = Capture();
    ExpectWholeFrame(frame.get(), 0x2060A0u);
}

// Draws a frame in 3D, records a failed device call as the renderer does, and presents: 3D goes
// off at that presentation, the display comes back in 2D, and the next frame is shown.
void ExpectRendererErrorSwitchesTo2D(VornAppBase& app, PlatformWin& platform,
                                     const std::function<void()>& failDeviceCall, const char* settingsValue,
                                     const char* recordedText)
{
    ASSERT_EQ(platform.InitDisplay(true), 0) << app.display->errorText;
    ASSERT_TRUE(app.Is3DAccelerated());
    platform.ShowWindow(host::SW_SHOWNORMAL);
    Fill(app.display->GetScreenImage(), 0xFF2060A0u);
    app.Present(nullptr);
    ASSERT_FALSE(app.displayLost);

    Fill(app.display->GetScreenImage(), 0xFFA02060u);
    failDeviceCall();
    std::string recorded;
    EXPECT_TRUE(app.RegistryReadString(settingsValue, recorded));
    EXPECT_EQ(recorded, recordedText);
    app.Present(nullptr);

    EXPECT_FALSE(app.Is3DAccelerated());
    Image* screen = app.display->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Is3D());
    EXPECT_EQ(app.widgetManager->screenImage, screen);

    Fill(screen, 0xFF40A030u);
    app.Present(nullptr);
    EXPECT_FALSE(app.displayLost);
    const std::unique_ptr<Image> frame(app.display->CaptureScreenImage());
    ExpectWholeFrame(frame.get(), 0x40A030u);
    std::vector<uint32_t> shown;
    int32_t shownWidth = 0;
    int32_t shownHeight = 0;
    ASSERT_TRUE(platform.GetMainWindow()->ReadPresentedPixels(shown, shownWidth, shownHeight));
    ASSERT_EQ(shownWidth, LogicalWidth);
    ASSERT_EQ(shownHeight, LogicalHeight);
    EXPECT_NEAR(static_cast<int32_t>(shown[static_cast<size_t>(20 * shownWidth + 30)] >> 8 & 0xFFu), 0xA0, 1);
}

TEST_F(Platform3D, ADirect3D9ErrorSwitchesTo2DAtTheNextPresentationAndTheNextFrameDraws)
{
    Start(true);
    ASSERT_NE(platform->d3d9Module, nullptr) << "no OpenGL context for Direct3D 9";
    ExpectRendererErrorSwitchesTo2D(
        app, *platform, [] { EXPECT_TRUE(CheckD3D9Result(host::d3d9::D3DERR_INVALIDCALL, "DrawPrimitiveUP")); },
        "Test3D9\\RuntimeError", "DrawPrimitiveUP: D3DERR_INVALIDCALL");
}

TEST_F(Platform3D, ADirect3D7ErrorSwitchesTo2DAtTheNextPresentationAndTheNextFrameDraws)
{
    const host::ModuleOverrideScope no9 = HideDirect3D9();
    Start(true);
    ASSERT_NE(D3D7Module, nullptr) << "no OpenGL context for Direct3D 7";
    ExpectRendererErrorSwitchesTo2D(
        app, *platform, [] { EXPECT_TRUE(CheckD3D7Result(host::DDERR_SURFACELOST, "DrawPrimitive")); },
        "Test3D\\RuntimeError", "DrawPrimitive: DDERR_SURFACELOST");
}

// After the switch-off and before the display is initialised again there are no DirectDraw
// surfaces: presenting answers false and touches nothing.
TEST_F(Platform3D, AfterTheSwitchOffPresentationNeverReachesThe2DBlit)
{
    Start(true);
    ASSERT_NE(platform->d3d9Module, nullptr) << "no OpenGL context for Direct3D 9";
    ASSERT_EQ(platform->InitDisplay(true), 0) << app.display->errorText;
    LastRendererError = "DrawPrimitiveUP: D3DERR_INVALIDCALL";
    EXPECT_FALSE(app.display->Redraw(nullptr));
    EXPECT_FALSE(app.display->is3D);
    EXPECT_FALSE(app.display->Redraw(nullptr));
    EXPECT_EQ(app.display->CaptureScreenImage(), nullptr);
}

// A window twice the logical size: the frame is drawn into the stretch texture at the logical
// size and drawn over the whole window; the capture is the presented, stretched frame.
TEST_F(Platform3D, AScaledDisplayDrawsThroughTheStretchTexture)
{
    app.windowWidth = 2 * LogicalWidth;
    app.windowHeight = 2 * LogicalHeight;
    Start(true);
    ASSERT_NE(platform->d3d9Module, nullptr) << "no OpenGL context for Direct3D 9";
    ASSERT_EQ(platform->InitDisplay(true), 0) << app.display->errorText;
    ASSERT_TRUE(app.Is3DAccelerated());
    auto* renderer = dynamic_cast<D3D9Interface*>(app.display->renderer);
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(renderer->stretchTexture, nullptr);
    EXPECT_EQ(app.display->GetPresentationRect(), Rect(0, 0, 2 * LogicalWidth, 2 * LogicalHeight));

    // 8 x 8 blocks of four colours.
    const uint32_t colours[] = { 0xFFF00000u, 0xFF00F000u, 0xFF0000F0u, 0xFFF0F0F0u };
    {
        Graphics g(app.display->GetScreenImage());
        for (int32_t y = 0; y < LogicalHeight; y += 8) {
            for (int32_t x = 0; x < LogicalWidth; x += 8) {
                g.SetColor(Color(colours[(x / 8 + 2 * (y / 8)) % 4]));
                g.FillRect(x, y, 8, 8);
            }
        }
    }
    ASSERT_TRUE(platform->RedrawDisplay(nullptr));
    const std::unique_ptr<Image> frame = Capture();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetWidth(), 2 * LogicalWidth);
    ASSERT_EQ(frame->GetHeight(), 2 * LogicalHeight);
    const uint32_t* bits = dynamic_cast<MemoryImage&>(*frame).GetBits();
    // Block centres, away from the filtered edges, show each block's colour at twice the size.
    for (int32_t y = 0; y < LogicalHeight; y += 8) {
        for (int32_t x = 0; x < LogicalWidth; x += 8) {
            const size_t at = static_cast<size_t>((2 * y + 8) * 2 * LogicalWidth + 2 * x + 8);
            EXPECT_EQ(bits[at], colours[(x / 8 + 2 * (y / 8)) % 4]) << x << ", " << y;
        }
    }
}

// A picture of the application: colour ramps, with a translucent band and a clear corner unless
// opaque.
std::unique_ptr<MemoryImage> MakeSprite(VornAppBase& app, bool opaque = false)
{
    std::vector<uint32_t> pixels(16 * 16);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            uint32_t alpha = x < 3 && y < 3 ? 0u : (y >= 10 ? 0x80u : 0xFFu);
            if (opaque)
                alpha = 0xFFu;
            pixels[y * 16 + x] = alpha << 24 | x * 16 << 16 | y * 16 << 8 | 0x40u;
        }
    }
    auto sprite = std::make_unique<MemoryImage>(&app);
    sprite->SetBits(std::move(pixels), 16, 16);
    return sprite;
}

struct Scene {
    const char* name;
    std::function<void(Graphics&, MemoryImage&, MemoryImage&)> draw;
    // The largest difference per channel the scene may show.
    int32_t tolerance = 6;
};

std::vector<Scene> Scenes()
{
    return {
        { "blit", [](Graphics& g, MemoryImage& sprite, MemoryImage&) { g.DrawImage(&sprite, 5, 7); } },
        { "colourised",
          [](Graphics& g, MemoryImage& sprite, MemoryImage&) {
              g.SetColorizeImages(true);
              g.SetColor(Color(255, 128, 64, 200));
              g.DrawImage(&sprite, 30, 20);
          } },
        { "additive blit",
          [](Graphics& g, MemoryImage& sprite, MemoryImage&) {
              g.SetColor(Color(40, 60, 80, 255));
              g.FillRect(0, 0, 40, 40);
              g.SetDrawMode(1);
              g.DrawImage(&sprite, 10, 10);
          } },
        { "additive fill over a translucent fill",
          [](Graphics& g, MemoryImage&, MemoryImage&) {
              g.SetColor(Color(200, 100, 0, 128));
              g.FillRect(4, 4, 30, 20);
              g.SetDrawMode(1);
              g.FillRect(14, 10, 30, 20);
          } },
        // An opaque picture, whole: the 2D path's smooth stretch and the 3D path's bilinear
        // sampling place their samples differently, so they agree within one step (16) of the
        // picture's ramps; a translucent edge, or the texels beside a part of the picture, would
        // turn that offset into large steps.
        { "stretched",
          [](Graphics& g, MemoryImage&, MemoryImage& opaque) {
              g.DrawImage(&opaque, Rect(4, 4, 48, 32), Rect(0, 0, 16, 16));
          },
          16 },
        { "line",
          [](Graphics& g, MemoryImage&, MemoryImage&) {
              g.SetColor(Color(0xFFFFC000u));
              g.DrawLine(2, 40, 60, 40);
          } },
        { "fills",
          [](Graphics& g, MemoryImage&, MemoryImage&) {
              g.SetColor(Color(0xFFE0C020u));
              g.FillRect(2, 2, 20, 10);
              g.SetColor(Color(20, 200, 220, 100));
              g.FillRect(10, 6, 30, 30);
          } },
    };
}

// The same scenes presented by the 2D display and, after switching 3D on, by the Direct3D 9
// display: the captured frames agree within a few steps per channel.
TEST_F(Platform3D, The3DFrameMatchesThe2DFrameOfEachScene)
{
    Start(false);
    ASSERT_NE(platform->d3d9Module, nullptr) << "no OpenGL context for Direct3D 9";
    ASSERT_EQ(platform->InitDisplay(true), 0) << app.display->errorText;
    ASSERT_FALSE(app.Is3DAccelerated());
    auto sprite = MakeSprite(app);
    auto opaque = MakeSprite(app, true);

    const auto present = [&](const Scene& scene) {
        {
            Graphics g(app.display->GetScreenImage());
            g.SetColor(Color(0xFF000000u));
            g.FillRect(0, 0, LogicalWidth, LogicalHeight);
            g.SetColor(Color(0xFFFFFFFFu));
            scene.draw(g, *sprite, *opaque);
        }
        EXPECT_TRUE(platform->RedrawDisplay(nullptr));
        return Capture();
    };
    std::vector<std::unique_ptr<Image>> frames2D;
    for (const Scene& scene : Scenes())
        frames2D.push_back(present(scene));

    app.Set3D(true, true);
    ASSERT_TRUE(app.Is3DAccelerated());
    ASSERT_TRUE(app.display->GetScreenImage()->Is3D());
    size_t index = 0;
    for (const Scene& scene : Scenes()) {
        SCOPED_TRACE(scene.name);
        const std::unique_ptr<Image> frame3D = present(scene);
        ASSERT_NE(frame3D, nullptr);
        ASSERT_NE(frames2D[index], nullptr);
        const uint32_t* got = dynamic_cast<MemoryImage&>(*frame3D).GetBits();
        const uint32_t* expected = dynamic_cast<MemoryImage&>(*frames2D[index]).GetBits();
        ++index;
        const SceneDifference difference = CompareFrames(expected, got, LogicalWidth * LogicalHeight, scene.tolerance);
        if (difference.far > 0)
            ADD_FAILURE() << "first difference at (" << difference.firstFar % LogicalWidth << ", "
                          << difference.firstFar / LogicalWidth << "): 3D " << std::hex << got[difference.firstFar]
                          << ", 2D " << expected[difference.firstFar];
        EXPECT_EQ(difference.far, 0) << "worst channel difference " << difference.worst;
    }
}

} // namespace
} // namespace Vorn
