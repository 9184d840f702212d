/*
 * Exercises windows, desktop queries and frame presentation on the video driver in use. Tests that
 * need a certain driver hold a VideoScope, declared before the window so that it outlives it, and
 * the X11 ones skip when DISPLAY is unset. Frame tests present a tiny image, read the client area
 * back as 0xAARRGGBB words and compare every pixel; CheckPresentedLayouts does this for several
 * layouts on whichever driver its caller chose. Desktop mode and work area are replaced through
 * scope objects that put the earlier value back.
 */
#include "host/window/Window.h"

#include "tests/support/SoftwareGl.h"
#include "tests/support/WordsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Vorn::host;

// A failure here is only recorded, since a function that returns a value cannot use ASSERT;
// callers check for null again to stop before using the window.
std::unique_ptr<Window> MakeWindow(int32_t width, int32_t height)
{
    std::string error;
    std::unique_ptr<Window> window = Window::Create("test", width, height, &error);
    EXPECT_NE(window, nullptr) << error;
    return window;
}

// Words of one layout, stored little-endian at the layout's size.
std::vector<uint8_t> PackWords(const std::vector<uint32_t>& words, PixelLayout layout)
{
    const int32_t bytes = BytesPerPixel(layout);
    std::vector<uint8_t> packed;
    // The lowest byte goes first: 0xF800 in a two-byte layout becomes 00 F8. A three-byte layout
    // takes bits 0 to 23 and leaves out the top byte.
    for (uint32_t word : words)
        for (int32_t index = 0; index < bytes; ++index)
            packed.push_back(static_cast<uint8_t>(word >> (8 * index)));
    return packed;
}

// Equal images give an empty string, which is what the tests compare with.
std::string FirstPixelDifference(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected)
{
    return Vorn::test::FirstDifference(actual, expected, "pixel");
}

// The pixels equal as far as the layout carries them: SDL widens 5- and 6-bit channels its own way
// (full green of R5G6B5 reads back as 0xFE), so only the top bits of each channel count.
std::string FirstDifferenceIn(PixelLayout layout, const std::vector<uint32_t>& actual,
                              const std::vector<uint32_t>& expected)
{
    // The mask keeps the top five bits of a 5-bit channel (F8) and the top six of a 6-bit one
    // (FC). Full green read back as FE and the expected FF both become FC. Alpha stays whole, so
    // it must still be FF.
    uint32_t keep = 0xFFFFFFFF;
    if (layout == PixelLayout::R5G6B5 || layout == PixelLayout::B5G6R5)
        keep = 0xFFF8FCF8;
    else if (layout == PixelLayout::X1R5G5B5)
        keep = 0xFFF8F8F8;
    std::vector<uint32_t> a = actual;
    std::vector<uint32_t> e = expected;
    for (uint32_t& pixel : a)
        pixel &= keep;
    for (uint32_t& pixel : e)
        pixel &= keep;
    return FirstPixelDifference(a, e);
}

struct PresentedLayout {
    const char* name;
    PixelLayout layout;
    // Red, green, blue, white at full intensity.
    std::vector<uint32_t> words;
};

// Each row encodes the same four colours, so one expected image serves them all. The AA in the
// first word sits in the unused byte and must not show up in the result. B5G6R5 has red in its
// lowest bits, so its red and blue words are those of R5G6B5 swapped.
const PresentedLayout presentedLayouts[] = {
    { "X8R8G8B8", PixelLayout::X8R8G8B8, { 0xAAFF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF } },
    { "R5G6B5", PixelLayout::R5G6B5, { 0xF800, 0x07E0, 0x001F, 0xFFFF } },
    { "X1R5G5B5", PixelLayout::X1R5G5B5, { 0x7C00, 0x03E0, 0x001F, 0x7FFF } },
    { "B5G6R5", PixelLayout::B5G6R5, { 0x001F, 0x07E0, 0xF800, 0xFFFF } },
    { "R8G8B8", PixelLayout::R8G8B8, { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF } },
};

// Presents a 2 x 2 frame of red, green / blue, white into a 3 x 2 client area and reads it back:
// the frame's pixels as 0xFFRRGGBB, black beside it.
void CheckPresentedLayouts(Window& window)
{
    for (const PresentedLayout& row : presentedLayouts) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> packed = PackWords(row.words, row.layout);
        PresentImage image;
        image.pixels = packed.data();
        // Rows are packed without padding, so R8G8B8 has a pitch of 6 bytes, which is not a
        // multiple of four.
        image.pitchBytes = 2 * BytesPerPixel(row.layout);
        image.width = 2;
        image.height = 2;
        image.layout = row.layout;
        // An ASSERT that fails here leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(window.Present(image, false)) << window.LastPresentError();
        std::vector<uint32_t> argb;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(window.ReadPresentedPixels(argb, width, height));
        ASSERT_EQ(width, 3);
        ASSERT_EQ(height, 2);
        // Row by row: red, green, black, then blue, white, black. The third column lies outside
        // the 2 x 2 frame, so black there shows that the frame was neither stretched nor centred
        // and that the rest was cleared.
        EXPECT_EQ(FirstDifferenceIn(row.layout, argb,
                                    { 0xFFFF0000, 0xFF00FF00, 0xFF000000, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000 }),
                  "");
    }
}

TEST(Window, CreatesHiddenAndShowsSizesAndMoves)
{
    std::unique_ptr<Window> window = MakeWindow(320, 200);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsShown());
    window->Show();
    EXPECT_TRUE(window->IsShown());
    window->Hide();
    EXPECT_FALSE(window->IsShown());

    WindowRect client = window->GetClientRect();
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.Width(), 320);
    EXPECT_EQ(client.Height(), 200);
    window->SetClientSize(400, 300);
    EXPECT_EQ(window->GetClientRect().Width(), 400);
    EXPECT_EQ(window->GetClientRect().Height(), 300);
    window->SetClientSize(0, 10); // refused
    EXPECT_EQ(window->GetClientRect().Width(), 400);

    window->MoveClientTo(30, 40);
    EXPECT_EQ(window->GetClientOrigin().x, 30);
    EXPECT_EQ(window->GetClientOrigin().y, 40);
    // The frame holds the client; setting it back keeps the client where it was.
    WindowRect frame = window->GetFrameRect();
    // A border may lie outside the client area, so the frame can start further left and be wider,
    // but not the reverse. With no border the two are equal.
    EXPECT_LE(frame.left, 30);
    EXPECT_GE(frame.Width(), 400);
    window->SetFrameRect(frame);
    EXPECT_EQ(window->GetClientOrigin().x, 30);
    EXPECT_EQ(window->GetClientRect().Height(), 300);

    // A size of zero gives no window at all, whereas SetClientSize above ignores it and keeps the
    // old size.
    EXPECT_EQ(Window::Create("bad", 0, 10), nullptr);
}

TEST(Window, FullScreenDesktopAndBack)
{
    std::unique_ptr<Window> window = MakeWindow(200, 100);
    ASSERT_NE(window, nullptr);
    window->Show();
    // Both the switch and the way back report success, and the client width must come back to the
    // 200 it was made with.
    ASSERT_TRUE(window->SetFullScreenDesktop(true));
    EXPECT_TRUE(window->IsFullScreenDesktop());
    ASSERT_TRUE(window->SetFullScreenDesktop(false));
    EXPECT_FALSE(window->IsFullScreenDesktop());
    EXPECT_EQ(window->GetClientRect().Width(), 200);
}

// The test command's Xvfb has no window manager to answer a request for full screen: the window
// still covers the screen, and comes back to its size and place after.
TEST(Window, FullScreenCoversTheScreenOnX11WithoutAWindowManager)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    VideoScope video("x11");
    if (!video.Started())
        GTEST_SKIP() << video.Error();
    std::unique_ptr<Window> window = MakeWindow(200, 100);
    ASSERT_NE(window, nullptr);
    window->MoveClientTo(30, 40);
    window->Show();
    const DesktopMode desktop = GetDesktopMode();
    // On a screen no wider than the window, the width checks below could not tell full screen from
    // the ordinary size.
    ASSERT_GT(desktop.width, 200);

    ASSERT_TRUE(window->SetFullScreenDesktop(true));
    EXPECT_EQ(window->GetClientRect().Width(), desktop.width);
    EXPECT_EQ(window->GetClientRect().Height(), desktop.height);
    EXPECT_EQ(window->GetClientOrigin().x, 0);
    EXPECT_EQ(window->GetClientOrigin().y, 0);

    ASSERT_TRUE(window->SetFullScreenDesktop(false));
    EXPECT_EQ(window->GetClientRect().Width(), 200);
    EXPECT_EQ(window->GetClientRect().Height(), 100);
}

TEST(Window, DesktopModeOverrideNestsAndRestores)
{
    DesktopMode real = GetDesktopMode();
    EXPECT_GT(real.width, 0);
    EXPECT_GT(real.height, 0);
    {
        // The returned object must be kept in a named variable: the override lasts as long as it
        // does, and a discarded temporary would end it at once.
        auto wide = OverrideDesktopMode({ 1680, 1050, PixelLayout::X8R8G8B8, 60 });
        EXPECT_EQ(GetDesktopMode().width, 1680);
        {
            auto deep = OverrideDesktopMode({ 1280, 1024, PixelLayout::R8G8B8, 0 });
            EXPECT_EQ(GetDesktopMode().layout, PixelLayout::R8G8B8);
            EXPECT_EQ(BitsPerPixel(GetDesktopMode().layout), 24);
        }
        // The inner override has ended, so the outer one's 1050 lines and 60 Hz are back, not the
        // real mode.
        EXPECT_EQ(GetDesktopMode().height, 1050);
        EXPECT_EQ(GetDesktopMode().refreshRate, 60);
    }
    EXPECT_EQ(GetDesktopMode().width, real.width);
}

TEST(Window, WorkAreaHoldsThePointAndTheOverrideNests)
{
    const DesktopMode desktop = GetDesktopMode();
    // The work area may be narrower than the desktop, for instance beside a panel, but not wider.
    const WindowRect primary = GetWorkAreaAt({ 10, 10 });
    EXPECT_GT(primary.Width(), 0);
    EXPECT_LE(primary.Width(), desktop.width);
    // A point on no display gives the first display's work area.
    const WindowRect nowhere = GetWorkAreaAt({ -100000, -100000 });
    EXPECT_EQ(nowhere.left, primary.left);
    EXPECT_EQ(nowhere.Width(), primary.Width());
    {
        auto work = OverrideWorkArea({ 0, 0, 1280, 1024 });
        // While an override is in force the point does not matter: (5000, 5000) lies far outside
        // the rectangle and still gets it.
        EXPECT_EQ(GetWorkAreaAt({ 5000, 5000 }).Width(), 1280);
        {
            auto shifted = OverrideWorkArea({ 100, 30, 900, 630 });
            std::unique_ptr<Window> window = MakeWindow(40, 30);
            ASSERT_NE(window, nullptr);
            // A window's own query has to follow the innermost override too, not just the lookup
            // by point.
            EXPECT_EQ(window->GetWorkArea().top, 30);
        }
        EXPECT_EQ(GetWorkAreaAt({ 0, 0 }).Height(), 1024);
    }
    EXPECT_EQ(GetWorkAreaAt({ 10, 10 }).Width(), primary.Width());
    const WindowSize largest = GetLargestDisplayModeSize();
    EXPECT_GE(largest.width, 1);
    EXPECT_GE(largest.height, 1);
}

TEST(Window, ShowCommandsMinimiseAndRestore)
{
    std::unique_ptr<Window> window = MakeWindow(120, 80);
    ASSERT_NE(window, nullptr);
    window->ShowCommand(SW_SHOWNORMAL);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetShowState(), SW_SHOWNORMAL);
    window->ShowCommand(SW_MINIMIZE);
    // On X11 minimising is a request to the window manager, so without one the window stays as it
    // is and the rest of the test has nothing to check. Other drivers get no such excuse.
    if (VideoDriverName() == "x11" && !window->IsMinimized())
        GTEST_SKIP() << "no window manager to minimise the window";
    EXPECT_TRUE(window->IsMinimized());
    EXPECT_EQ(window->GetShowState(), SW_SHOWMINIMIZED);
    window->ShowCommand(SW_RESTORE);
    EXPECT_FALSE(window->IsMinimized());
    EXPECT_EQ(window->GetShowState(), SW_SHOWNORMAL);
    window->ShowCommand(SW_HIDE);
    EXPECT_FALSE(window->IsShown());
}

TEST(Window, SizeLimitsAndFileDrops)
{
    std::unique_ptr<Window> window = MakeWindow(300, 200);
    ASSERT_NE(window, nullptr);
    window->SetResizable(true);
    window->SetMinClientSize(200, 150);
    window->SetMaxClientSize(400, 300);
    window->SetClientSize(100, 100);
    // Sizes outside the limits are pulled to the nearest limit, not refused: 100 x 100 becomes 200
    // x 150, and 1000 x 1000 becomes 400 x 300.
    EXPECT_EQ(window->GetClientRect().Width(), 200);
    EXPECT_EQ(window->GetClientRect().Height(), 150);
    window->SetClientSize(1000, 1000);
    EXPECT_EQ(window->GetClientRect().Width(), 400);
    EXPECT_EQ(window->GetClientRect().Height(), 300);

    EXPECT_FALSE(window->AcceptsFiles());
    window->SetAcceptFiles(true);
    EXPECT_TRUE(window->AcceptsFiles());
    window->SetAcceptFiles(false);
    EXPECT_FALSE(window->AcceptsFiles());
}

TEST(Window, LayoutMasksAndDepths)
{
    // The layout names run from the highest bits to the lowest: in B5G6R5 blue has the top five
    // bits and red the bottom five. Green in X1R5G5B5 is bits 5 to 9, hence 0x03E0.
    EXPECT_EQ(LayoutMasks(PixelLayout::B5G6R5).red, 0x001Fu);
    EXPECT_EQ(LayoutMasks(PixelLayout::B5G6R5).blue, 0xF800u);
    EXPECT_EQ(LayoutMasks(PixelLayout::X1R5G5B5).green, 0x03E0u);
    EXPECT_EQ(BytesPerPixel(PixelLayout::R8G8B8), 3);
    EXPECT_EQ(BitsPerPixel(PixelLayout::Palette8), 8);
}

TEST(Window, PresentsEveryLayoutUnscaled)
{
    std::unique_ptr<Window> window = MakeWindow(3, 2);
    ASSERT_NE(window, nullptr);
    std::vector<uint32_t> argb;
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(window->ReadPresentedPixels(argb, width, height)); // nothing presented yet
    CheckPresentedLayouts(*window);
}

TEST(Window, PresentsScaledKeepingTheAspect)
{
    std::unique_ptr<Window> window = MakeWindow(8, 4);
    ASSERT_NE(window, nullptr);
    const uint32_t pixels[4] = { 0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF };
    // The pitch in bytes comes before width and height: 8 is two pixels of four bytes. The source
    // words have a zero top byte, yet the pixels read back below are opaque.
    PresentImage image { pixels, 8, 2, 2, PixelLayout::X8R8G8B8 };
    ASSERT_TRUE(window->Present(image, true)) << window->LastPresentError();
    std::vector<uint32_t> argb;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(window->ReadPresentedPixels(argb, width, height));
    ASSERT_EQ(width, 8);
    ASSERT_EQ(height, 4);
    // 4 x 4 in the middle, bars of two columns on each side.
    const uint32_t K = 0xFF000000, R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;
    // The scale is the smaller of 8 / 2 and 4 / 2, so each source pixel becomes a 2 x 2 block, and
    // the remaining 8 - 4 columns are split evenly between the two sides.
    EXPECT_EQ(FirstPixelDifference(argb, { K, K, R, R, G, G, K, K, //
                                      K, K, R, R, G, G, K, K, //
                                      K, K, B, B, W, W, K, K, //
                                      K, K, B, B, W, W, K, K }),
              "");
}

TEST(Window, RefusesFramesItCannotShow)
{
    std::unique_ptr<Window> window = MakeWindow(4, 4);
    ASSERT_NE(window, nullptr);
    const uint8_t indices[16] = {};
    // Size and pitch fit the 16 bytes, so the palette layout is the only ground for refusal; an
    // image carries no palette to look the indices up in.
    EXPECT_FALSE(window->Present({ indices, 4, 4, 4, PixelLayout::Palette8 }, false));
    EXPECT_FALSE(window->LastPresentError().empty());
    const uint32_t pixels[4] = {};
    // Two pixels of four bytes need 8 bytes a row, but the pitch given is 4; reading such an image
    // would mix up its rows.
    EXPECT_FALSE(window->Present({ pixels, 4, 2, 2, PixelLayout::X8R8G8B8 }, false)); // pitch below a row
    EXPECT_FALSE(window->Present({ nullptr, 8, 2, 2, PixelLayout::X8R8G8B8 }, false));
}

TEST(Window, VideoStaysOnTheDriverItRunsOn)
{
    std::unique_ptr<Window> window = MakeWindow(4, 4);
    ASSERT_NE(window, nullptr);
    std::string running = VideoDriverName();
    EXPECT_FALSE(running.empty());
    // Asking for the driver already running succeeds, so scopes for one driver can be nested.
    VideoScope same(running);
    EXPECT_TRUE(same.Started());
    // The name is picked to differ from the running driver. The open window depends on that
    // driver, so the request must fail with a reason instead of switching.
    VideoScope other(running == "x11" ? "offscreen" : "x11");
    EXPECT_FALSE(other.Started());
    EXPECT_FALSE(other.Error().empty());
}

// The same presentation on a real X server (Xvfb under the test command) when there is one.
TEST(Window, PresentsEveryLayoutOnX11)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    VideoScope video("x11");
    if (!video.Started())
        GTEST_SKIP() << video.Error();
    std::unique_ptr<Window> window = MakeWindow(3, 2);
    ASSERT_NE(window, nullptr);
    window->Show();
    // Confirms that the frames below really go through X11 and not through the driver used by the
    // other tests.
    EXPECT_EQ(VideoDriverName(), "x11");
    CheckPresentedLayouts(*window);
}

} // namespace

// The test command's X server is Xvfb, whose GL is Mesa's software rasteriser: frames go through
// SDL's software renderer there, not through GL drawn by the processor.
TEST(Window, PresentsWithoutGlWhenNoGpuDrawsOnX11)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    VideoScope video("x11");
    ASSERT_TRUE(video.Started()) << video.Error();
    std::unique_ptr<Window> window = MakeWindow(3, 2);
    ASSERT_NE(window, nullptr);
    window->Show();
    // The name stays empty until a frame is presented: creating and showing the window does not
    // yet settle how it draws.
    EXPECT_EQ(window->PresenterName(), "");
    CheckPresentedLayouts(*window);
    EXPECT_EQ(window->PresenterName(), "software");
}

TEST(Window, SoftwareRasterisersAreToldByTheirRendererName)
{
    struct Row {
        const char* renderer;
        bool software;
    };
    // The hardware rows guard against matching too much: the AMD name contains LLVM, just as
    // llvmpipe's does, and must not count as software. An empty name, which tells nothing, does
    // not count either.
    const Row rows[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "softpipe", true },
        { "Mesa DRI swrast", true },
        { "Software Rasterizer", true },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
        { "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false },
        { "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false },
        { "virgl (Intel(R) Iris(R) Xe Graphics)", false },
        { "", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.renderer);
        EXPECT_EQ(IsSoftwareGlRenderer(row.renderer), row.software);
    }
}

// Xvfb offers no direct rendering, so its GL is Mesa's software rasteriser: that is known without
// a GL context, and a window made and presented there loads no GL driver into the process. Run in
// a process of its own, which no earlier test has loaded a driver into.
TEST(WindowDeathTest, AWindowOnAnXServerWithoutDirectRenderingLoadsNoGlDriver)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    // In this style the child starts the test program afresh and runs only this test, where a
    // plain fork would inherit libraries that earlier tests had loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells the failures apart: 2 for the video start or the GL check, 3 for the
    // window, 4 for the frame, 1 for a GL driver found in the process. Only 0 passes.
    EXPECT_EXIT(
        {
            VideoScope video("x11");
            if (!video.Started() || !GlIsSoftwareOnly())
                _exit(2);
            std::unique_ptr<Window> window = Window::Create("test", 64, 48);
            if (window == nullptr)
                _exit(3);
            window->Show();
            std::vector<uint32_t> frame(64 * 48, 0xFF336699u);
            PresentImage image;
            image.pixels = frame.data();
            image.width = 64;
            image.height = 48;
            image.pitchBytes = 64 * 4;
            image.layout = PixelLayout::X8R8G8B8;
            if (!window->Present(image, false))
                _exit(4);
            _exit(Vorn::test::GlDriverLoaded() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Window, HeadlessDriversPresentInSoftware)
{
    // This driver needs no display, so the test does not skip when DISPLAY is unset, and a failed
    // start is an error.
    VideoScope video("offscreen");
    ASSERT_TRUE(video.Started()) << video.Error();
    std::unique_ptr<Window> window = MakeWindow(3, 2);
    ASSERT_NE(window, nullptr);
    CheckPresentedLayouts(*window);
    EXPECT_EQ(window->PresenterName(), "software");
}

// Opening the X display fails now and then (the server resets or refuses a connection while busy
// with the one before); each start must still succeed, or window tests fail at random.
TEST(Window, X11VideoStartsEveryTimeItIsAsked)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // The scope lives inside the loop body, so each one ends before the next begins and the
        // start is asked for again; a scope outside the loop would ask just once.
        VideoScope video("x11");
        ASSERT_TRUE(video.Started()) << video.Error();
    }
}
