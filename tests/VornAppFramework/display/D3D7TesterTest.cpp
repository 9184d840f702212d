/*
 * Runs the Direct3D 7 capability test on its own and as part of display initialisation, and checks
 * its verdict, its warnings and the result it stores in the settings. The fixture creates the
 * DirectDraw objects and an in-memory settings store; RunTester() then configures a tester, runs
 * it and hands it back for inspection. A stored result is reused only for the same memory limits,
 * so tests change the limits to force a fresh run. The last two tests work without a window.
 */
#include "VornAppFramework/display/D3D7Tester.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/D3D7Interface.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "DesktopModes.h"
#include "X3DTestSupport.h"
#include "host/d3d7/D3D7.h"
#include "host/ddraw/DDraw.h"
#include "host/settings/Settings.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {
namespace {

namespace d3d = host::d3d7;

// The application, counting the fresh 3D test results it is told of.
class TestResultCountingApp final : public VornAppBase {
public:
    void NewTestResultHook() override { ++freshResults; }

    int32_t freshResults = 0;
};

// A display on the X server whose DirectDraw objects exist, and the settings the cache lives in.
class D3D7TesterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.registryKey = "Zumel\\Quorvane2";
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server";
        host::RegisterDDrawModule();
        d3d::RegisterD3D7Module();
        ASSERT_NE(ProbeD3D7(), nullptr);
        window = host::Window::Create("tester", 120, 90);
        ASSERT_NE(window, nullptr);
        display = std::make_unique<DDInterface>(&app, 0);
        // Only the DirectDraw objects are created; the display is not initialised, so the tester
        // runs without the display having started its own 3D drawing.
        ASSERT_TRUE(display->CreateDirectDraw()) << display->errorText;
    }

    // Returns a tester that has already run. The upper memory limit is fixed at 14, so the minimum
    // alone decides whether an earlier result in the same store can be reused.
    std::unique_ptr<D3D7Tester> RunTester(int32_t minimum = 6)
    {
        auto tester = std::make_unique<D3D7Tester>();
        // The settings and the limits have to be in place before Run(), which looks for a stored
        // result and writes a new one. The tester only points at the application, which the
        // fixture keeps alive.
        tester->settings = &app;
        tester->SetMemoryLimits(minimum, 14);
        tester->Run(window.get(), display.get());
        return tester;
    }

    // The store is declared before the scope that installs it and the application that reads it,
    // so it is destroyed after both. Each test gets a new fixture and so begins with nothing
    // stored.
    host::MemorySettingsStore store;
    host::SettingsStoreScope scope = host::InstallSettingsStore(store);
    TestResultCountingApp app;
    TextureGlobalsScope globals;
    std::unique_ptr<host::Window> window;
    std::unique_ptr<DDInterface> display;
};

// The software OpenGL passes the five read-back tests; the result goes to the settings under
// "Test3D" and the next run takes it from there without drawing.
TEST_F(D3D7TesterTest, PassesAndCachesItsResult)
{
    auto first = RunTester();
    EXPECT_EQ(first->failureReason, "");
    EXPECT_EQ(first->warning, "");
    EXPECT_TRUE(first->NewResult());
    EXPECT_TRUE(TestTexture32Bit);
    // The size is filled in only when the test has drawn, which is how the later runs tell a drawn
    // result from a cached one.
    EXPECT_EQ(first->result.width, 100);
    EXPECT_EQ(first->result.height, 100);
    // After the run the tester keeps neither the primary surface nor the DirectDraw object,
    // although it was lent one by the display.
    EXPECT_EQ(first->primary, nullptr);
    EXPECT_EQ(first->directDraw, nullptr);
    // The adapter is the OpenGL implementation, named as Direct3D 9 names it.
    EXPECT_NE(first->description, host::DDrawDeviceDescription);
    EXPECT_FALSE(first->description.empty());
    int32_t version = 0;
    EXPECT_TRUE(app.RegistryReadInteger("Test3D\\Version", version));
    EXPECT_EQ(version, 2);
    // Starts with a marker, so a read that left the string alone would fail the comparison.
    std::string stored = "x";
    EXPECT_TRUE(app.RegistryReadString("Test3D\\FailureReason", stored));
    EXPECT_EQ(stored, "");

    // Same limits as the first run: the stored verdict is taken over, nothing is new, and the
    // width stays 0 because nothing was drawn.
    auto second = RunTester();
    EXPECT_FALSE(second->NewResult());
    EXPECT_EQ(second->failureReason, "");
    EXPECT_EQ(second->result.width, 0);

    // A minimum of 8 instead of 6 does not match the stored limits, so the test draws again.
    auto otherLimits = RunTester(8);
    EXPECT_TRUE(otherLimits->NewResult());
    EXPECT_EQ(otherLimits->result.width, 100);
}

// What the device's texture formats decide: the texels of the test, a warning, or a failure.
TEST_F(D3D7TesterTest, TextureFormatsDecideTheTexels)
{
    struct Case {
        const char* name;
        std::vector<host::DDPixelFormat> formats;
        const char* failure;
        const char* warning;
        bool texels32;
    };
    // R5G6B5 never counts as a usable format here. With only A4R4G4B4 the test passes with a
    // warning and switches to 16-bit texels. With neither format there is a failure as well as the
    // warning, and the texel switch keeps the true it was given before the run.
    const std::vector<Case> cases = {
        { "both", { d3d::PixelFormatA4R4G4B4(), d3d::PixelFormatA8R8G8B8() }, "", "", true },
        { "16-bit texels only", { d3d::PixelFormatR5G6B5(), d3d::PixelFormatA4R4G4B4() }, "",
          "A8R8G8B8 texture format not supported.", false },
        { "neither", { d3d::PixelFormatR5G6B5(), d3d::PixelFormatPalette8() },
          "A4R4G4B4 and A8R8G8B8 texture formats not supported.", "A8R8G8B8 texture format not supported.", true },
    };
    int32_t limit = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d3d::D3D7TestHooks hooks;
        hooks.textureFormats = c.formats;
        d3d::D3D7TestHooksScope installed(hooks);
        // The switch is global and the second row turns it off, so each row starts from true.
        TestTexture32Bit = true;
        // Limits of their own, so that no row takes another's cached result.
        auto tester = RunTester(++limit);
        EXPECT_EQ(tester->failureReason, c.failure);
        EXPECT_EQ(tester->warning, c.warning);
        EXPECT_EQ(TestTexture32Bit, c.texels32);
    }
    // Puts the global back to true whatever the last row left.
    TestTexture32Bit = true;
}

// The desktop mode is replaced after SetUp() has made the DirectDraw objects, so the tester has to
// look at the mode when it runs. It then gives this mode a failure reason of its own.
TEST_F(D3D7TesterTest, TwentyFourBitDesktopCannotBeTested)
{
    host::DesktopModeOverrideScope desktop = host::OverrideDesktopMode(Desktop(1024, 768, host::PixelLayout::R8G8B8, 0));
    auto tester = RunTester();
    EXPECT_EQ(tester->failureReason, "Can't test 24-bit mode.");
}

// A sixteen-bit desktop reads the target back through its masks and passes.
TEST_F(D3D7TesterTest, SixteenBitDesktopPasses)
{
    host::DesktopModeOverrideScope desktop = host::OverrideDesktopMode(Desktop(1024, 768, host::PixelLayout::R5G6B5, 0));
    auto tester = RunTester();
    EXPECT_EQ(tester->failureReason, "");
    // A width of 100 shows that the test really drew in this mode.
    EXPECT_EQ(tester->result.width, 100);
}

// With 3D asked for, the display of renderer type 0 runs the Direct3D 7 test, draws through the
// Direct3D 7 renderer and presents that frame; a failed renderer call gives 3D up at the next
// presentation.
TEST_F(D3D7TesterTest, DisplayTestsThenDrawsThroughDirect3D7)
{
    TriFillContextScope rasteriser;
    app.width = 120;
    app.height = 90;
    app.test3D = true;
    // Replaces the fixture's display once the application's size and 3D request are set. Here the
    // constructor itself picks the Direct3D 7 renderer, and is3D is switched on before Init() so
    // that initialisation runs the tester.
    display = std::make_unique<DDInterface>(&app, 0);
    ASSERT_NE(display->renderer, nullptr);
    EXPECT_EQ(display->renderer->name, "D3D7");
    display->is3D = true;
    ASSERT_EQ(display->Init(window.get(), true, 0), DisplayResultOk) << display->errorText << LastRendererError;
    ASSERT_NE(display->tester, nullptr);
    EXPECT_EQ(display->tester->failureReason, "");
    EXPECT_TRUE(display->is3D);
    EXPECT_EQ(app.freshResults, 1) << "the first test finds nothing stored and says so";
    std::string stored = "x";
    EXPECT_TRUE(app.RegistryReadString("Test3D\\FailureReason", stored));
    EXPECT_EQ(stored, "");

    Image* screen = display->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    screen->FillRect(Rect(10, 10, 20, 20), Color(0x12, 0x34, 0x56, 255), 0);
    EXPECT_TRUE(display->Redraw(nullptr)) << display->errorText;
    std::unique_ptr<Image> captured(display->CaptureScreenImage());
    auto* frame = dynamic_cast<MemoryImage*>(captured.get());
    ASSERT_NE(frame, nullptr);
    // Pixel (15, 15) is at index 15 * 120 + 15 = 1815, inside the filled square from 10 to 29, and
    // must have exactly the fill colour. Pixel 0 lies outside and stays opaque black.
    EXPECT_EQ(frame->GetBits()[15 * 120 + 15], 0xFF123456u);
    EXPECT_EQ(frame->GetBits()[0], 0xFF000000u);

    // Reports a failed call by hand instead of provoking one. The cast is needed because the code
    // has its top bit set, which makes it negative as an int32_t and marks it as a failure.
    CheckD3D7Result(static_cast<int32_t>(0x887601C2u), "DrawPrimitiveStrided");
    // The presentation finds the recorded error, returns false, switches 3D off and stores the
    // text in the settings.
    EXPECT_FALSE(display->Redraw(nullptr));
    EXPECT_FALSE(display->is3D);
    EXPECT_TRUE(app.RegistryReadString("Test3D\\RuntimeError", stored));
    EXPECT_EQ(stored, "DrawPrimitiveStrided: DDERR_SURFACELOST");
    LastRendererError.clear();
}

// Without the newer DirectDraw entry point the display has no DirectDraw 7 object to lend.
TEST(D3D7Tester, WithoutDirectDraw7TheTestFails)
{
    TextureGlobalsScope globals;
    host::MemorySettingsStore store;
    host::SettingsStoreScope scope = host::InstallSettingsStore(store);
    VornAppBase app;
    app.registryKey = "Zumel\\Quorvane2";
    DDInterface display(&app, 0);
    D3D7Tester tester;
    // CreateDirectDraw() was not called on this display. The run ends with a reason despite the
    // null window, and the failure still counts as a new result.
    tester.Run(nullptr, &display);
    EXPECT_EQ(tester.failureReason, "No DirectDrawCreateEx");
    EXPECT_TRUE(tester.NewResult());
}

// A format is recognised only if its flags, bit count and masks all fit, apart from the palette
// format, whose masks are ignored. Whatever does not fit gives 0, not the nearest match.
TEST(D3D7Tester, TexturePixelFormatsAreClassifiedExactly)
{
    struct Case {
        const char* name;
        host::DDPixelFormat format;
        int32_t expected;
    };
    // The masks are passed in the order alpha, red, green, blue.
    const auto make = [](uint32_t flags, uint32_t bits, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
        host::DDPixelFormat format;
        format.flags = flags;
        format.rgbBitCount = bits;
        format.alphaMask = a;
        format.redMask = r;
        format.greenMask = g;
        format.blueMask = b;
        return format;
    };
    // The rejected rows stay close to accepted ones: A1R5G5B5 differs from A4R4G4B4 only in its
    // masks, and A8B8G8R8 is A8R8G8B8 with red and blue exchanged.
    const std::vector<Case> cases = {
        { "A8R8G8B8", make(0x41, 32, 0xFF000000u, 0xFF0000u, 0xFF00u, 0xFFu), 1 },
        { "A4R4G4B4", make(0x41, 16, 0xF000u, 0x0F00u, 0x00F0u, 0x000Fu), 2 },
        { "R5G6B5", make(0x40, 16, 0, 0xF800u, 0x07E0u, 0x001Fu), 4 },
        { "8-bit palette, masks not compared", make(0x60, 8, 1, 2, 3, 4), 8 },
        { "X8R8G8B8: no alpha flag", make(0x40, 32, 0, 0xFF0000u, 0xFF00u, 0xFFu), 0 },
        { "A1R5G5B5", make(0x41, 16, 0x8000u, 0x7C00u, 0x03E0u, 0x001Fu), 0 },
        { "R5G6B5 with a stray alpha flag", make(0x41, 16, 0, 0xF800u, 0x07E0u, 0x001Fu), 0 },
        { "A8B8G8R8", make(0x41, 32, 0xFF000000u, 0xFFu, 0xFF00u, 0xFF0000u), 0 },
        { "FourCC", make(0x4, 0, 0, 0, 0, 0), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetTexturePixelFormat(c.format), c.expected);
    }
    // The two functions must agree: the description made for an id is classified as that same id.
    for (const int32_t id : { 1, 2, 4, 8 })
        EXPECT_EQ(GetTexturePixelFormat(TexturePixelFormatDesc(id)), id);
    // The ids are single bits, so 3 names no format and gives a description without flags.
    EXPECT_EQ(TexturePixelFormatDesc(3).flags, 0u);
}

} // namespace
} // namespace Vorn
