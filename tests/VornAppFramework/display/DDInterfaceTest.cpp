/*
 * Tests the DirectDraw display from initialisation to the presented frame, with faults, desktop
 * modes, lost surfaces and beam positions supplied by test hooks. DisplayFixture holds the app,
 * window and display; a test sets app options and hooks, calls Init, draws into the screen image
 * and calls Redraw, then looks at result codes, error texts or pixels read back. Options have to
 * be set before Init, which works out sizes, surfaces and the presentation rectangle from them. A
 * display may be initialised again, and several tests depend on the second Init starting afresh.
 */
#include "VornAppFramework/display/DDInterface.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "DesktopModes.h"
#include "host/ddraw/DDraw.h"
#include "host/modules/Modules.h"
#include "host/time/Time.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// A renderer that can draw and initialises, so that the display's 3D decisions can be seen.
class DrawingRenderer : public X3DInterface {
public:
    // The name is a member of the base class, so it is assigned here and cannot stand in the
    // initialiser list.
    DrawingRenderer(NativeDisplay* owner, const char* rendererName) : X3DInterface(owner) { name = rendererName; }
    bool Init() override { return true; }
    bool CanDraw() override { return true; }
};

// An 800 x 600 game on a desktop of the row's kind, with a window on the video driver given (empty:
// the one SDL_VIDEODRIVER names).
class DisplayFixture {
public:
    // The driver and the desktop override are members initialised before this body runs, so the
    // window and the display are made under both. If the driver does not start, window stays null
    // and the test has to check for it.
    explicit DisplayFixture(const host::DesktopMode& desktopMode, const std::string& driver = std::string())
        : video(driver), desktop(host::OverrideDesktopMode(desktopMode))
    {
        host::RegisterDDrawModule();
        app.width = 800;
        app.height = 600;
        if (video.Started())
            window = host::Window::Create("display test", 800, 600);
        display = std::make_unique<DDInterface>(&app, 0);
    }
    // The display goes first, while the window, the app and the desktop override it was made with
    // still exist.
    ~DisplayFixture() { display.reset(); }

    // Makes the display draw in 3D through a renderer that can, under the type's name.
    void Use3DRenderer(const char* rendererName)
    {
        // The renderer is held by a plain owning pointer, so the old one is deleted before it is
        // replaced; on a fresh display it is null and the delete does nothing. Call this before
        // Init, which is given the renderer type set here.
        delete display->renderer;
        display->renderer = new DrawingRenderer(display.get(), rendererName);
        // "D3D9" gives type 1 and any other name type 0, so "D3D7" gives 0.
        display->rendererType = std::string(rendererName) == "D3D9" ? 1 : 0;
        display->is3D = true;
    }

    int32_t Init(bool windowed) { return display->Init(window.get(), windowed, display->rendererType); }

    // The order of these members matters: they are built from the top down and destroyed from the
    // bottom up, so the window and display live inside the driver and desktop scopes.
    TriFillContextScope rasteriser;
    host::VideoScope video;
    host::DesktopModeOverrideScope desktop;
    VornAppBase app;
    std::unique_ptr<host::Window> window;
    std::unique_ptr<DDInterface> display;
};

TEST(DDInterface, InitResultCodes)
{
    struct Row {
        const char* name;
        bool windowed;
        host::PixelLayout desktopLayout;
        host::DDrawTestHooks hooks;
        int32_t result;
        const char* errorText;
        int32_t bitsPerPixel; // after a successful initialisation
        int32_t colorDepth;   // the application's, after the call
    };
    // Lets a row start from default hooks and change just the field it needs, all inside the
    // table.
    auto hooks = [](auto change) {
        host::DDrawTestHooks made;
        change(made);
        return made;
    };
    const auto none = [](host::DDrawTestHooks&) {};
    // The rows show the order of fallbacks. A window takes the desktop's format, so 24-bit and
    // 8-bit desktops end in 6, while full screen turns to 16 bits when 32 are refused. Error texts
    // join the failing step and the name of its result. Some DirectX results share one value,
    // which is why DDERR_GENERIC is reported as DSERR_GENERIC.
    const Row rows[] = {
        { "windowed 32-bit", true, host::PixelLayout::X8R8G8B8, hooks(none), 0, "", 32, 32 },
        { "windowed 565", true, host::PixelLayout::R5G6B5, hooks(none), 0, "", 16, 32 },
        { "windowed 24-bit", true, host::PixelLayout::R8G8B8, hooks(none), 6, "", 0, 32 },
        { "windowed 8-bit", true, host::PixelLayout::Palette8, hooks(none), 6, "", 0, 32 },
        { "full screen 32-bit", false, host::PixelLayout::X8R8G8B8, hooks(none), 0, "", 32, 32 },
        { "full screen, 32 bits refused", false, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.refusedModeDepths = { 32 }; }), 0, "", 16, 16 },
        { "full screen, every mode refused", false, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.refuseAllModes = true; }), 5,
          "SetDisplayMode FullScreen: DDERR_UNSUPPORTEDMODE", 0, 32 },
        { "exclusive mode refused", false, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.refuseExclusive = true; }), 4,
          "SetCooperativeLevel FullScreen: DDERR_EXCLUSIVEMODEALREADYSET", 0, 32 },
        { "no DirectDraw", true, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.directDrawCreateResult = host::DDERR_GENERIC; }), 2,
          "DirectDrawCreateEx: DSERR_GENERIC", 0, 32 },
        { "windowed primary fails", true, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.createSurfaceFailCaps = host::DDSCAPS_PRIMARYSURFACE; }), 3,
          "CreateSurface Windowed Primary: E_OUTOFMEMORY", 0, 32 },
        { "full-screen primary fails", false, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.createSurfaceFailCaps = host::DDSCAPS_PRIMARYSURFACE; }), 3,
          "CreateSurface FullScreen Primary: E_OUTOFMEMORY", 0, 32 },
        { "no back buffer", false, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.failGetAttachedSurface = true; }), 3,
          "GetAttachedSurface: DDERR_NOTFOUND", 0, 32 },
        { "windowed draw surface fails", true, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.createSurfaceFailCaps = host::DDSCAPS_OFFSCREENPLAIN; }), 3,
          "CreateSurface Windowed DrawSurface: E_OUTOFMEMORY", 0, 32 },
        { "full-screen draw surface fails", false, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.createSurfaceFailCaps = host::DDSCAPS_OFFSCREENPLAIN; }), 3,
          "CreateSurface FullScreen DrawSurface: E_OUTOFMEMORY", 0, 32 },
        { "windowed clipper fails", true, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.failCreateClipper = true; }), 1,
          "CreateClipper Windowed: DSERR_GENERIC", 0, 32 },
        { "full-screen clipper fails", false, host::PixelLayout::X8R8G8B8,
          hooks([](host::DDrawTestHooks& h) { h.failCreateClipper = true; }), 1,
          "CreateClipper FullScreen: DSERR_GENERIC", 0, 32 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new fixture for each row, so the application's colour depth and the count of
        // initialisations start afresh.
        DisplayFixture fixture(Desktop(1680, 1050, row.desktopLayout));
        ASSERT_NE(fixture.window, nullptr);
        // Installed after the fixture and so removed before it: the faults hit Init but not the
        // display's destruction.
        const host::DDrawTestHooksScope scope = host::InstallDDrawTestHooks(row.hooks);
        EXPECT_EQ(fixture.Init(row.windowed), row.result);
        EXPECT_EQ(fixture.display->errorText, row.errorText);
        EXPECT_EQ(fixture.app.colorDepth, row.colorDepth);
        EXPECT_EQ(fixture.display->initialised, row.result == 0);
        EXPECT_EQ(fixture.display->GetScreenImage() != nullptr, row.result == 0);
        // Failed rows carry 0 for the bits per pixel as a filler, so it is compared for successful
        // ones alone.
        if (row.result == 0) {
            EXPECT_EQ(fixture.display->bitsPerPixel, row.bitsPerPixel);
            // In a window this stays 32 even on a 565 desktop with 16 bits a pixel; in full screen
            // it follows the application's depth, which is 16 after the fallback.
            EXPECT_EQ(fixture.display->colourDepth, row.windowed ? 32 : row.colorDepth);
            EXPECT_EQ(fixture.display->initCount, 1);
        }
    }
}

TEST(DDInterface, InitReadsTheScreenFormat)
{
    struct Row {
        const char* name;
        host::PixelLayout layout;
        int32_t redShift, greenShift, blueShift;
        size_t greenTable;
        bool rgbOrdered;
    };
    // A shift is the position of the channel's lowest bit, so red in 565 starts at bit 11. The
    // table sizes fit one entry for each sum of two greens: 255 + 255 = 510 gives 511 entries, six
    // bits give 63 + 63 = 126 and 127 entries, five bits give 63. The last row has red below blue,
    // so its masks count as not RGB ordered.
    static const Row rows[] = {
        { "32-bit", host::PixelLayout::X8R8G8B8, 16, 8, 0, 511, true },
        { "565", host::PixelLayout::R5G6B5, 11, 5, 0, 127, true },
        { "555", host::PixelLayout::X1R5G5B5, 10, 5, 0, 63, true },
        { "B5G6R5", host::PixelLayout::B5G6R5, 0, 5, 11, 127, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DisplayFixture fixture(Desktop(1680, 1050, row.layout));
        ASSERT_EQ(fixture.Init(true), 0);
        const DDInterface& display = *fixture.display;
        EXPECT_EQ(display.redShift, row.redShift);
        EXPECT_EQ(display.greenShift, row.greenShift);
        EXPECT_EQ(display.blueShift, row.blueShift);
        EXPECT_EQ(display.greenAddTable.size(), row.greenTable);
        EXPECT_EQ(RGBOrderedMasks, row.rgbOrdered);
        EXPECT_EQ(display.refreshRate, 60);
        // 1000 ms / 60 is 16.67, cut to whole milliseconds.
        EXPECT_EQ(display.framePeriod, 16);
    }
}

// Full screen keeps the desktop's mode: the 800 x 600 picture is shown as large as it fits,
// centred, on the 2D path as on the 3D one; only Direct3D 9's wide-screen stretch fills a wider
// desktop.
TEST(DDInterface, FullScreenPresentationRectFitsThePictureToTheDesktop)
{
    struct Row {
        const char* name;
        int32_t desktopWidth, desktopHeight;
        const char* renderer; // null: 2D
        bool wsStretch;
        Rect presentation;
    };
    // The tighter side sets the scale. On 1680 x 1050 the height does: 1050 * 800 / 600 = 1400
    // wide, and the 280 columns left over are split into 140 on each side. On 1280 x 1024 the
    // width does: 1280 * 600 / 800 = 960 high, with 32 of the 64 spare lines above.
    static const Row rows[] = {
        { "2D on the game's size", 800, 600, nullptr, false, Rect(0, 0, 800, 600) },
        { "2D on 4:3, larger", 1024, 768, nullptr, false, Rect(0, 0, 1024, 768) },
        { "2D on 16:10, pillar-boxed", 1680, 1050, nullptr, false, Rect(140, 0, 1400, 1050) },
        { "2D on 16:9, pillar-boxed", 1920, 1080, nullptr, false, Rect(240, 0, 1440, 1080) },
        { "2D on 5:4, letter-boxed", 1280, 1024, nullptr, false, Rect(0, 32, 1280, 960) },
        { "2D on a smaller desktop", 640, 480, nullptr, false, Rect(0, 0, 640, 480) },
        { "3D on 16:10, pillar-boxed", 1680, 1050, "D3D7", false, Rect(140, 0, 1400, 1050) },
        { "3D on 16:9, pillar-boxed", 1920, 1080, "D3D9", false, Rect(240, 0, 1440, 1080) },
        { "3D on 5:4, letter-boxed", 1280, 1024, "D3D7", false, Rect(0, 32, 1280, 960) },
        // Direct3D 7 never stretches to the wide screen.
        { "Direct3D 7 with WSStretch", 1680, 1050, "D3D7", true, Rect(140, 0, 1400, 1050) },
        { "Direct3D 9 with WSStretch", 1680, 1050, "D3D9", true, Rect(0, 0, 1680, 1050) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DisplayFixture fixture(Desktop(row.desktopWidth, row.desktopHeight));
        // The stretch option and the renderer are both set before Init, which derives the
        // rectangle from them.
        fixture.app.wsStretch = row.wsStretch;
        if (row.renderer != nullptr)
            fixture.Use3DRenderer(row.renderer);
        EXPECT_EQ(fixture.Init(false), DisplayResultOk) << fixture.display->errorText;
        EXPECT_EQ(fixture.display->GetPresentationRect(), row.presentation);
        EXPECT_EQ(fixture.display->displayWidth, row.desktopWidth);
        EXPECT_EQ(fixture.display->displayHeight, row.desktopHeight);
        // Any size other than the game's counts as scaled, so the smaller 640 x 480 desktop does
        // too.
        EXPECT_EQ(fixture.display->scaled, row.desktopWidth != 800 || row.desktopHeight != 600);
        EXPECT_TRUE(fixture.display->MatchesDesktopSize());
        // The game still draws at its own size.
        EXPECT_EQ(fixture.display->drawWidth, 800);
        EXPECT_EQ(fixture.display->drawHeight, 600);
    }
}

TEST(DDInterface, ScaledDisplayNeeds3D)
{
    // A client area of another size than the game's has to be stretched, which only 3D can.
    DisplayFixture fixture(Desktop(1680, 1050));
    // The width is taken as given and the height falls back to 600, so the client area is 1024 x
    // 600 against a picture of 800 x 600.
    fixture.app.windowWidth = 1024;
    fixture.app.windowHeight = 0; // falls back to the draw height on its own
    EXPECT_EQ(fixture.Init(true), DisplayResultDisplayScaleFail);
    EXPECT_EQ(fixture.display->displayWidth, 1024);
    EXPECT_EQ(fixture.display->displayHeight, 600);
    // The result code is the sole report of this failure; no text goes with it.
    EXPECT_TRUE(fixture.display->errorText.empty());
}

TEST(DDInterface, ThreeDWithoutRendererFailsSoThe2DRetryCanFollow)
{
    DisplayFixture fixture(Desktop(800, 600));
    fixture.display->is3D = true;
    ASSERT_EQ(fixture.display->renderer, nullptr);
    EXPECT_EQ(fixture.Init(true), DisplayResultUnknown);
    // Nothing follows the colon, as there is no renderer to give a message.
    EXPECT_EQ(fixture.display->errorText, "3D init error: ");
    // Clearing the flag is all the retry needs: the same display object can be initialised again
    // after a failed Init.
    fixture.display->is3D = false;
    EXPECT_EQ(fixture.Init(true), DisplayResultOk);
}

TEST(DDInterface, OldEntryPointAndMissingModule)
{
    host::RegisterDDrawModule();
    host::ModuleExports oldOnly;
    // With DirectDrawCreateEx left out, the display has to fall back to the old entry point, so it
    // ends up with directDraw set and directDraw7 null.
    oldOnly["DirectDrawCreate"] = reinterpret_cast<host::ModuleFunction>(&host::DirectDrawCreate);
    {
        // Made before the fixture and removed after it, so the display lives wholly under the
        // override. The block ends it before the next case begins.
        const host::ModuleOverrideScope module = host::OverrideModule(host::DDrawModuleName, oldOnly);
        DisplayFixture fixture(Desktop(1680, 1050));
        EXPECT_EQ(fixture.Init(true), 0);
        EXPECT_EQ(fixture.display->directDraw7, nullptr);
        EXPECT_NE(fixture.display->directDraw, nullptr);
    }
    {
        const host::ModuleOverrideScope module = host::OverrideModule(host::DDrawModuleName, std::nullopt);
        DisplayFixture fixture(Desktop(1680, 1050));
        EXPECT_EQ(fixture.Init(true), DisplayResultDDCreateFail);
        // The text names DirectDrawCreate here; when the newer entry point exists and fails, as in
        // InitResultCodes, it names DirectDrawCreateEx.
        EXPECT_EQ(fixture.display->errorText, "DirectDrawCreate: DSERR_GENERIC");
    }
}

TEST(DDInterface, SurfaceWithoutPrimaryIsRefused)
{
    DisplayFixture fixture(Desktop(1680, 1050));
    host::DDSurfaceDesc2 description;
    description.flags = host::DDSD_CAPS | host::DDSD_WIDTH | host::DDSD_HEIGHT;
    description.caps.caps = host::DDSCAPS_SYSTEMMEMORY;
    description.width = 4;
    description.height = 4;
    host::DirectDrawSurface* made = nullptr;
    // Refused for want of a DirectDraw object. After CreateDirectDraw the same description is
    // refused again, this time because Init has not made a primary surface.
    EXPECT_EQ(fixture.display->CreateSurface(description, &made), host::DDERR_GENERIC);
    ASSERT_TRUE(fixture.display->CreateDirectDraw());
    EXPECT_EQ(fixture.display->CreateSurface(description, &made), host::DDERR_GENERIC);
    EXPECT_EQ(made, nullptr);
}

TEST(DDInterface, SecondInitReplacesTheSurfaces)
{
    DisplayFixture fixture(Desktop(1680, 1050));
    ASSERT_EQ(fixture.Init(true), 0);
    // Full screen has a back buffer and a window has none, so going from one to the other and back
    // shows that each Init drops the surfaces of the one before.
    ASSERT_EQ(fixture.Init(false), 0);
    // The count goes on across initialisations of one display and is not reset by the second.
    EXPECT_EQ(fixture.display->initCount, 2);
    EXPECT_NE(fixture.display->backBuffer, nullptr);
    ASSERT_EQ(fixture.Init(true), 0);
    EXPECT_EQ(fixture.display->backBuffer, nullptr);
    // Cleanup takes away the screen image and the DirectDraw object as well, not just the
    // surfaces.
    fixture.display->Cleanup();
    EXPECT_FALSE(fixture.display->initialised);
    EXPECT_EQ(fixture.display->GetScreenImage(), nullptr);
    EXPECT_EQ(fixture.display->directDraw, nullptr);
}

// The display leaves the screen size it used as the application's mode size; a later
// initialisation starts again from the logical size, so a changed game size is taken up.
TEST(DDInterface, ModeSizeIsTheSizeInEffect)
{
    DisplayFixture fixture(Desktop(1680, 1050));
    EXPECT_EQ(fixture.app.modeWidth, 0);
    ASSERT_EQ(fixture.Init(true), 0);
    EXPECT_EQ(fixture.app.modeWidth, 800);
    EXPECT_EQ(fixture.app.modeHeight, 600);
    EXPECT_EQ(fixture.app.GetWindowWidth(), 800);

    // The mode size is still 800 x 600 at this point. If Init started from it, the new logical
    // size would have no effect and drawWidth would stay 800.
    fixture.app.width = 640;
    fixture.app.height = 480;
    ASSERT_EQ(fixture.Init(false), 0);
    EXPECT_EQ(fixture.display->drawWidth, 640);
    EXPECT_EQ(fixture.display->drawHeight, 480);
    EXPECT_EQ(fixture.app.modeWidth, 640);
    EXPECT_EQ(fixture.app.modeHeight, 480);

    // A failed initialisation leaves no size of its own behind.
    fixture.app.width = 320;
    fixture.app.height = 240;
    const host::ModuleOverrideScope noDirectDraw = host::OverrideModule(host::DDrawModuleName, std::nullopt);
    // A second display on the same app. It fails for want of the module, and the 640 that the
    // earlier success left as mode width is cleared too.
    auto display = std::make_unique<DDInterface>(&fixture.app, 0);
    EXPECT_NE(display->Init(fixture.window.get(), true, 0), DisplayResultOk);
    EXPECT_EQ(fixture.app.modeWidth, 0);
    // With a mode width of 0 the window width comes from the logical width, 320.
    EXPECT_EQ(fixture.app.GetWindowWidth(), 320);
}

// Writes a pattern into the screen image's surface: 0x00RRGGBB words of a 32-bit screen.
void DrawPattern(DDInterface& display)
{
    auto* image = dynamic_cast<DDImage*>(display.GetScreenImage());
    // A failed ASSERT leaves this helper alone; the calling test goes on with its own checks.
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->Lock());
    for (int32_t y = 0; y < image->GetHeight(); ++y) {
        for (int32_t x = 0; x < image->GetWidth(); ++x) {
            // Red follows x, green follows y and blue mixes both, so a picture shifted by one
            // pixel shows. Pixel (300, 10) has red 300 & 0xFF = 0x2C, green 0x0A and blue 310 * 7
            // = 2170, & 0xFF = 0x7A, which makes 0x002C0A7A.
            const uint32_t word = static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 |
                static_cast<uint32_t>((x + y) * 7 & 0xFF);
            // Rows are found by the surface's pitch in bytes, and the pointer may be used only
            // between Lock and Unlock.
            std::memcpy(image->lockedBits + y * image->pitch + x * 4, &word, sizeof word);
        }
    }
    ASSERT_TRUE(image->Unlock());
}

uint32_t PatternPixel(int32_t x, int32_t y)
{
    // Has to stay in step with DrawPattern. It differs in the alpha of 0xFF, because the pixels
    // compared with it are opaque.
    return 0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 |
        static_cast<uint32_t>((x + y) * 7 & 0xFF);
}

// Reports the first pixel that differs from the pattern.
::testing::AssertionResult HoldsPattern(const uint32_t* pixels, int32_t width, int32_t height)
{
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The pixels are expected in packed rows, width words apart, with no pitch.
            const uint32_t pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            if (pixel != PatternPixel(x, y))
                return ::testing::AssertionFailure()
                    << "pixel (" << x << ", " << y << ") is " << std::hex << pixel << ", wanted " << PatternPixel(x, y);
        }
    }
    return ::testing::AssertionSuccess();
}

// Runs on SDL's driver from SDL_VIDEODRIVER, and on "x11" when a display is there.
class DDInterfacePresent : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const std::string driver = GetParam();
        // Both skips happen in SetUp, so the test body does not run and may take it that the
        // fixture exists.
        if (driver == "x11" && std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
        // The fixture is optional because its driver is the test's parameter, and because a
        // skipped x11 run should not start a driver.
        fixture.emplace(Desktop(1680, 1050), driver);
        if (!fixture->video.Started())
            GTEST_SKIP() << "video driver " << driver << " does not start: " << fixture->video.Error();
        ASSERT_NE(fixture->window, nullptr);
        fixture->window->Show();
    }

    std::optional<DisplayFixture> fixture;
};

TEST_P(DDInterfacePresent, FrameIsPresentedAndCaptured)
{
    DDInterface& display = *fixture->display;
    ASSERT_EQ(fixture->Init(true), 0);
    DrawPattern(display);
    ASSERT_TRUE(display.Redraw(nullptr)) << display.errorText;

    std::vector<uint32_t> shown;
    int32_t width = 0;
    int32_t height = 0;
    // The frame is checked in two places: first as the window shows it, then as the display
    // captures it.
    ASSERT_TRUE(fixture->window->ReadPresentedPixels(shown, width, height));
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    EXPECT_TRUE(HoldsPattern(shown.data(), width, height));

    // The captured image belongs to the caller, so it is taken into a unique_ptr at once.
    std::unique_ptr<Image> captured(display.CaptureScreenImage());
    auto* capture = dynamic_cast<DDImage*>(captured.get());
    ASSERT_NE(capture, nullptr);
    ASSERT_EQ(capture->GetWidth(), 800);
    ASSERT_EQ(capture->GetHeight(), 600);
    EXPECT_TRUE(HoldsPattern(capture->GetBits(), 800, 600));
    // The copy keeps no hold on the screen's surface.
    EXPECT_FALSE(capture->HasSurface());
    EXPECT_FALSE(capture->attachedSurface);
}

TEST_P(DDInterfacePresent, FullScreenFrameIsPresented)
{
    DDInterface& display = *fixture->display;
    // Both ways of presenting run on one display. The option is set before Init, and the second
    // Init replaces the flipping surfaces of the first.
    for (const bool flipping : { true, false }) {
        SCOPED_TRACE(flipping ? "flip" : "blit");
        fixture->app.allowPageFlip = flipping;
        ASSERT_EQ(fixture->Init(false), 0) << display.errorText;
        DrawPattern(display);
        ASSERT_TRUE(display.Redraw(nullptr)) << display.errorText;
        std::unique_ptr<Image> captured(display.CaptureScreenImage());
        ASSERT_NE(captured, nullptr);
        // The capture has the game's size, although the screen it is shown on is 1680 x 1050.
        EXPECT_TRUE(HoldsPattern(dynamic_cast<DDImage&>(*captured).GetBits(), 800, 600));

        // On the 1680 x 1050 screen the frame stands 1400 x 1050 in the middle, stretched from
        // the game's 800 x 600, between black bars. (A blit straight to the screen is clipped to
        // the window, which the video driver sizes to its own screen, not to the pretended one.)
        if (!flipping)
            continue;
        host::DDSurfaceDesc2 screen;
        ASSERT_EQ(display.primary->Lock(nullptr, &screen, host::DDLOCK_WAIT | host::DDLOCK_READONLY), host::DD_OK);
        ASSERT_EQ(screen.width, 1680u);
        ASSERT_EQ(screen.height, 1050u);
        // Reads through the pointer of the lock above, so it may be used only until the Unlock.
        // The top byte holds no colour and is filled with 0xFF to match PatternPixel.
        const auto at = [&screen](int32_t x, int32_t y) {
            uint32_t word = 0;
            std::memcpy(&word, static_cast<const uint8_t*>(screen.surface) + y * screen.pitch + x * 4, sizeof word);
            return word | 0xFF000000u;
        };
        struct Point {
            int32_t screenX, screenY, gameX, gameY;
        };
        // The picture is enlarged 1400 / 800 = 1.75 times and starts at column 140. Screen (490,
        // 175) is therefore (350 / 1.75, 175 / 1.75) = (200, 100) in the game, and the last
        // column, 1539, gives 1399 / 1.75 = 799.4, which is 799.
        for (const Point& point : { Point { 140, 0, 0, 0 }, Point { 1539, 1049, 799, 599 }, Point { 840, 525, 400, 300 },
                                    Point { 490, 175, 200, 100 } })
            EXPECT_EQ(at(point.screenX, point.screenY), PatternPixel(point.gameX, point.gameY))
                << "screen (" << point.screenX << ", " << point.screenY << ")";
        // Columns 139 and 1540 are the nearest ones outside the picture, which spans 140 to 1539.
        // The game coordinates are fillers here.
        for (const Point& bar : { Point { 0, 0, 0, 0 }, Point { 139, 1049, 0, 0 }, Point { 1540, 0, 0, 0 },
                                  Point { 1679, 1049, 0, 0 } })
            EXPECT_EQ(at(bar.screenX, bar.screenY), 0xFF000000u) << "bar at (" << bar.screenX << ", " << bar.screenY << ")";
        ASSERT_EQ(display.primary->Unlock(nullptr), host::DD_OK);
    }
}

TEST_P(DDInterfacePresent, LostSurfaceFailsTheFrame)
{
    struct Row {
        const char* name;
        bool windowed;
        bool flipping;
        const char* errorText;
    };
    static const Row rows[] = {
        { "windowed", true, true, "Redraw Windowed: DDERR_SURFACELOST" },
        { "full screen, flipping", false, true, "Redraw FullScreen Flip: DDERR_SURFACELOST" },
        { "full screen, copying", false, false, "Redraw FullScreen Blt: DDERR_SURFACELOST" },
    };
    DDInterface& display = *fixture->display;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fixture->app.allowPageFlip = row.flipping;
        ASSERT_EQ(fixture->Init(row.windowed), 0);
        // The surfaces are lost after a successful Init, so Redraw is the first to meet the loss.
        // The Init of the next row has to make new ones.
        display.directDraw->TestLoseAllSurfaces();
        EXPECT_FALSE(display.Redraw(nullptr));
        // The text names the way of presenting, so it also proves which one was taken; in a window
        // that is the same with page flipping allowed.
        EXPECT_EQ(display.errorText, row.errorText);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DDInterfacePresent, ::testing::Values("", "x11"),
                         [](const ::testing::TestParamInfo<const char*>& driver) {
                             // A test name may not be empty, so the parameter without characters
                             // is given a name of its own.
                             return std::string(driver.param).empty() ? std::string("Default")
                                                                    : std::string(driver.param);
                         });

TEST(DDInterface, NoFrameWithoutSurfaces)
{
    DisplayFixture fixture(Desktop(1680, 1050));
    // Init has not run yet, so there is nothing to present; the call reports failure.
    EXPECT_FALSE(fixture.display->Redraw(nullptr));

    // Direct3D 9 switched off after a renderer error: no DirectDraw surfaces until the next
    // initialisation, and no frame.
    fixture.Use3DRenderer("D3D9");
    ASSERT_EQ(fixture.Init(true), 0);
    EXPECT_EQ(fixture.display->directDraw, nullptr);
    EXPECT_TRUE(fixture.display->Redraw(nullptr));
    // Plays the part of a renderer that failed to present. The next Redraw finds the text, fails
    // the frame and turns 3D off.
    LastRendererError = "Present: DDERR_SURFACELOST";
    EXPECT_FALSE(fixture.display->Redraw(nullptr));
    EXPECT_FALSE(fixture.display->is3D);
    // The error is a global and is cleared here. The last Redraw then fails for another reason:
    // the display is 2D now and has no DirectDraw surfaces.
    LastRendererError.clear();
    EXPECT_FALSE(fixture.display->Redraw(nullptr));
}

TEST(DDInterface, ScaledWindowPresentsTheWholeBuffer)
{
    DisplayFixture fixture(Desktop(1680, 1050));
    fixture.app.windowWidth = 1000;
    fixture.app.windowHeight = 750;
    // Without 3D this window size would be refused, as ScaledDisplayNeeds3D shows.
    fixture.Use3DRenderer("D3D7");
    ASSERT_EQ(fixture.Init(true), 0);
    ASSERT_TRUE(fixture.display->scaled);
    const Rect clip(10, 10, 20, 20);
    // The clip is ignored: the whole 800 x 600 buffer goes into the 1000 x 750 presentation.
    EXPECT_TRUE(fixture.display->Redraw(&clip)) << fixture.display->errorText;
    EXPECT_EQ(fixture.display->GetPresentationRect(), Rect(0, 0, 1000, 750));
}

// Scripted beam positions; once the script is used up every read fails. Each read advances the
// test clock by 1 ms, so the waits end without real time passing.
struct BeamScript {
    // Entry i of results goes with entry i of lines, so both need the same length, even where a
    // result makes its line meaningless.
    std::vector<host::HResult> results;
    std::vector<uint32_t> lines;
    size_t next = 0;
    int32_t reads = 0;
    // Not owned; it has to be set before the first read.
    host::TestClock* clock = nullptr;

    host::HResult Read(uint32_t& line)
    {
        // Counted before the script is looked at, so failed reads beyond its end are included.
        ++reads;
        clock->AdvanceMs(1);
        if (next >= results.size())
            return host::DDERR_UNSUPPORTED;
        line = lines[next];
        return results[next++];
    }
};

class DDInterfaceBeamWait : public ::testing::Test {
protected:
    DDInterfaceBeamWait()
    {
        script.clock = &clock;
        // Set in the constructor, before any test calls Init.
        fixture.app.waitForVSync = true;
        fixture.app.softVSync = false;
        // The hook reads the script at the time of each call, so a test may fill or replace the
        // script after this point.
        hooks.scanLine = [this](uint32_t& line) { return script.Read(line); };
    }

    // Declared ahead of the scope and the fixture, so the display is made under the test clock and
    // the clock outlives both.
    host::TestClock clock;
    host::TestClockScope clockScope = host::InstallTestClock(clock);
    DisplayFixture fixture { Desktop(1680, 1050) };
    BeamScript script;
    host::DDrawTestHooks hooks;
};

TEST_F(DDInterfaceBeamWait, ThreeFailedWaitsLeaveOnlyTheBlankWait)
{
    const host::DDrawTestHooksScope scope = host::InstallDDrawTestHooks(hooks);
    ASSERT_EQ(fixture.Init(true), 0);
    // The script is empty, so a wait fails at its first read. Frames 1 to 3 read once each and
    // bring the failures to 3; frames 4 and 5 no longer ask for the beam. Each of the five frames
    // waits for the vertical blank once.
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(fixture.display->Redraw(nullptr)) << fixture.display->errorText;
    EXPECT_EQ(script.reads, 3);
    EXPECT_EQ(fixture.display->scanLineWaitFailures, 3);
    EXPECT_EQ(fixture.display->directDraw->TestVerticalBlankWaits(), 5u);
}

TEST_F(DDInterfaceBeamWait, BeamThatNeverPassesTimesOut)
{
    // Always above the split line: the wait ends after 200 ms and the frame still goes out.
    script.results.assign(1000, host::DD_OK);
    script.lines.assign(1000, 5);
    const host::DDrawTestHooksScope scope = host::InstallDDrawTestHooks(hooks);
    ASSERT_EQ(fixture.Init(true), 0);
    EXPECT_TRUE(fixture.display->Redraw(nullptr));
    // Each read takes 1 ms of the test clock, so 200 ms are 200 reads. Running out of time counts
    // as one failure, just as a failed read does.
    EXPECT_EQ(script.reads, 200);
    EXPECT_EQ(fixture.display->scanLineWaitFailures, 1);
}

TEST_F(DDInterfaceBeamWait, SplitPresentation)
{
    struct Row {
        const char* name;
        std::vector<host::HResult> results;
        std::vector<uint32_t> lines;
        int32_t reads;
    };
    const host::HResult ok = host::DD_OK;
    const host::HResult blank = host::DDERR_VERTICALBLANKINPROGRESS;
    // One frame uses up a row's entries in order. The first wait wants the beam above the split
    // and then past it or in the blank; the second wants it back at the top or past the picture.
    // In the last row the first wait takes 2 reads and the second fails for 200 ms, which makes
    // 202.
    const std::vector<Row> rows = {
        // Above the split (the window's top + 300), beyond the screen's 1050 lines, then wrapped.
        { "beam wraps", { ok, ok, ok }, { 10, 5000, 50 }, 3 },
        // The second wait also ends when the beam has passed the picture.
        { "vertical blank starts the split", { ok, blank, ok }, { 10, 0, 5000 }, 3 },
        // Beyond the split is not enough before the beam was seen above it.
        { "first seen below", { ok, ok, ok, ok }, { 5000, 10, 5000, 10 }, 4 },
        // The second wait repeats failed reads, up to its own 200 ms.
        { "second wait keeps failing", { ok, ok }, { 10, 5000 }, 202 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        script.results = row.results;
        script.lines = row.lines;
        // The script is rewound before Init, yet the counts below are exact, so Init itself reads
        // no beam position.
        script.next = 0;
        script.reads = 0;
        const host::DDrawTestHooksScope scope = host::InstallDDrawTestHooks(hooks);
        ASSERT_EQ(fixture.Init(true), 0);
        // One short of the 3 that stop the beam waits, to show that a successful first wait sets
        // the count back to 0. In the last row the failed second wait does not add to it.
        fixture.display->scanLineWaitFailures = 2;
        DrawPattern(*fixture.display);
        ASSERT_TRUE(fixture.display->Redraw(nullptr)) << fixture.display->errorText;
        EXPECT_EQ(script.reads, row.reads);
        EXPECT_EQ(fixture.display->scanLineWaitFailures, 0);
        // A frame presented in two parts does without the wait for the vertical blank.
        EXPECT_EQ(fixture.display->directDraw->TestVerticalBlankWaits(), 0u);

        std::vector<uint32_t> shown;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(fixture.window->ReadPresentedPixels(shown, width, height));
        ASSERT_EQ(height, 600);
        // The whole pattern is compared, so a part left out or a gap at the split would show.
        EXPECT_TRUE(HoldsPattern(shown.data(), width, height));
    }
}

TEST(DDInterface, PopupInFullScreen)
{
    DisplayFixture fixture(Desktop(1680, 1050));
    ASSERT_EQ(fixture.Init(false), 0);
    // Both values are passed in turn on a full-screen display, which has to stay initialised
    // through them. The mode is restored afterwards, while the surfaces still exist.
    fixture.display->OnFullScreenFocus(true);
    fixture.display->OnFullScreenFocus(false);
    EXPECT_TRUE(fixture.display->initialised);
    fixture.display->RestoreDisplayMode();
}

} // namespace
} // namespace Vorn
