/*
 * Drives the app's developer tools from the outside: debug keys, the profiler, memory measures,
 * the debug overlay and the playback controls for demos. A fake platform logs the calls it gets
 * and the text that is drawn, and the app class collects message boxes instead of showing them.
 * Keys go through the normal input path, so a test also sees whether a key was swallowed or
 * reached the widgets. Timed tests install a test clock and move it by hand, so their numbers are
 * exact. Globals and folders that a test changes are put back at its end.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/devtools/Profiler.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/X3DRecordingDevice.h"
#include "VornAppFramework/display/X3DSharedTexture.h"
#include "VornAppFramework/display/X3DTextureData.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/settings/Settings.h"
#include "host/time/Time.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/support/ShippedFonts.h"
#include "tests/support/TestFolders.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using Log = std::vector<std::string>;

// Logs the developer functions it is asked for; its system font is the widget tests' logging
// font, or the shipped DejaVu face when realFont is set.
class DevPlatform : public Platform {
public:
    using Platform::Platform;
    void TakeScreenshot() override { calls.push_back("TakeScreenshot"); }
    void DumpImages() override { calls.push_back("DumpImages"); }
    void ShowVideoStats() override { calls.push_back("ShowVideoStats"); }
    // The step is part of the logged text, so going forward and going back can be told apart.
    void Cycle3DImpl(int32_t step) override { calls.push_back("Cycle3DImpl(" + std::to_string(step) + ")"); }
    void GetCursorPos(int32_t& x, int32_t& y) override
    {
        x = cursorX;
        y = 45;
    }
    // Exactly 3.5 MB, so the memory overlay has a fixed text to show.
    int32_t GetMemoryUsage() override { return 3 * 1048576 + 524288; }
    // Logs the request before choosing the font. The logging font notes texts and their positions
    // in drawn, while the real one is needed where pixels are compared.
    Font* CreateSysFont(const DualString& face, int32_t size, bool, bool, bool, bool) override
    {
        calls.push_back("CreateSysFont(" + face.ToNarrowString() + "," + std::to_string(size) + ")");
        if (realFont)
            return new SysFont("DejaVu Sans", size);
        return new test::LogFont(drawn);
    }

    bool RedrawDisplay(const Rect*) override
    {
        // Counts presented frames without showing them, and the answer of true lets the app go on
        // as after a successful one.
        ++presents;
        return true;
    }

    Log calls;
    Log drawn;
    bool realFont = false;
    int presents = 0;
    int32_t cursorX = 123;
};

class DevApp : public VornAppBase {
public:
    DevApp()
    {
        auto made = std::make_unique<DevPlatform>(this);
        // Kept before the pointer is moved into the app. Moving a unique_ptr leaves the object
        // where it is, so this raw pointer stays good as long as the app keeps the platform.
        fake = made.get();
        platform = std::move(made);
    }
    int MsgBox(const DualString& text, const DualString& boxTitle, int) override
    {
        // Joins title and text into one entry and answers at once, so no test waits for a click.
        boxes.push_back(boxTitle.ToNarrowString() + ": " + text.ToNarrowString());
        return 1;
    }

    DevPlatform* fake = nullptr;
    Log boxes;
};

using test::Deliver;

constexpr int32_t Shift = 0x10;
constexpr int32_t Ctrl = 0x11;
constexpr int32_t Alt = 0x12;

// Presses the modifiers, the key, and lets the modifiers go again; true when the key reached the
// widget manager.
bool PressKey(DevApp& app, std::initializer_list<int32_t> modifiers, int32_t key)
{
    for (int32_t modifier : modifiers)
        Deliver(app, InputEventType::KeyDown, modifier);
    // Cleared first, so that a true afterwards can come from this press alone.
    app.widgetManager->keyDown[static_cast<size_t>(key)] = false;
    Deliver(app, InputEventType::KeyDown, key);
    // Read before the key goes up, since the release clears the state again.
    const bool reached = app.widgetManager->keyDown[static_cast<size_t>(key)];
    Deliver(app, InputEventType::KeyUp, key);
    for (int32_t modifier : modifiers)
        Deliver(app, InputEventType::KeyUp, modifier);
    return reached;
}

// Developer keys start switched off, and Ctrl+Alt+D turns them on. A failed ASSERT leaves just
// this helper, so the calling test would run on.
void EnableDeveloperKeys(DevApp& app)
{
    PressKey(app, { Ctrl, Alt }, 'D');
    ASSERT_TRUE(app.debugKeysEnabled);
}

using test::ReadFile;

TEST(VornAppBaseDevTools, DeveloperKeysDoWhatTheirRowSaysThroughTheInputPath)
{
    struct Row {
        const char* name;
        std::vector<int32_t> modifiers;
        int32_t key;
        bool reachesWidgets;
        Log calls;
    };
    const Row rows[] = {
        { "W: video statistics", {}, 0x57, false, { "ShowVideoStats" } },
        { "Ctrl+W: next 3D implementation", { Ctrl }, 0x57, false, { "Cycle3DImpl(1)" } },
        { "Ctrl+Shift+W: previous one", { Ctrl, Shift }, 0x57, false, { "Cycle3DImpl(-1)" } },
        { "Z: screenshot", {}, 0x5A, false, { "TakeScreenshot" } },
        { "Ctrl+Z: screenshot", { Ctrl }, 0x5A, false, { "TakeScreenshot" } },
        { "Shift+Z: image dump", { Shift }, 0x5A, false, { "DumpImages" } },
        { "X: swallowed", {}, 0x58, false, {} },
        { "A: not a developer key", {}, 0x41, true, {} },
        // Lower-case letters are other keys (0x71 is F2): not developer keys.
        { "q is F2", {}, 0x71, true, {} },
        { "z is F11", {}, 0x7A, true, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DevApp app;
        EnableDeveloperKeys(app);
        // Drops what switching the developer keys on may have logged, so the comparison sees this
        // row's key alone.
        app.fake->calls.clear();
        const std::initializer_list<int32_t> none {};
        bool reached = false;
        // PressKey takes an initializer list, which cannot be made from a vector at run time, so
        // the rows are told apart by their number of modifiers.
        if (row.modifiers.empty())
            reached = PressKey(app, none, row.key);
        else if (row.modifiers.size() == 1)
            reached = PressKey(app, { row.modifiers[0] }, row.key);
        else
            reached = PressKey(app, { row.modifiers[0], row.modifiers[1] }, row.key);
        EXPECT_EQ(reached, row.reachesWidgets);
        EXPECT_EQ(app.fake->calls, row.calls);
    }
}

// The four Alt+W combinations each flip one switch and report its new state. The first part runs
// without a display and the second with a recording device.
TEST(VornAppBaseDevTools, AltWRowsSwitchTheHardwareRendererAndSayWhatTheyDid)
{
    DevApp app;
    EnableDeveloperKeys(app);
    // Without a hardware renderer the renderer's switches report nothing.
    EXPECT_FALSE(PressKey(app, { Alt }, 'W'));
    EXPECT_FALSE(PressKey(app, { Alt, Ctrl }, 'W'));
    EXPECT_EQ(app.boxes, Log {});

    auto display = std::make_unique<DDInterface>(&app, 0);
    auto* device = new X3DRecordingDevice(64, 64);
    display->renderer = device; // the display owns it
    display->is3D = true;
    app.display = display.get();
    // Textures large enough for the shared atlases.
    const bool allowNonPow2 = AllowNonPow2;
    // The texture limits are globals, so the old values are kept and put back for the tests that
    // run later in the same process.
    const int32_t maxWidth = MaxTextureWidth;
    const int32_t maxHeight = MaxTextureHeight;
    MaxTextureWidth = 1024;
    MaxTextureHeight = 1024;
    AllowNonPow2 = false;
    PressKey(app, { Alt }, 'W');
    PressKey(app, { Alt, Shift }, 'W');
    PressKey(app, { Alt, Ctrl }, 'W');
    PressKey(app, { Alt, Ctrl, Shift }, 'W');
    // The boxes follow the order of the presses: Alt, Alt+Shift, Alt+Ctrl, and all three
    // modifiers. SharedTextures and NonPow2 go on, while the other two go off.
    EXPECT_EQ(app.boxes, (Log { "DrawPrimAccum: DrawPrimAccum: off", "SharedTextures: SharedTextures: on",
                                "Prevent Lag: Prevent Lag: off", "Message: NonPow2: on" }));
    EXPECT_FALSE(device->DrawPrimAccum);
    EXPECT_TRUE(device->SharedTextures);
    EXPECT_FALSE(device->LagPrevent);
    EXPECT_TRUE(AllowNonPow2);
    AllowNonPow2 = allowNonPow2;
    MaxTextureWidth = maxWidth;
    MaxTextureHeight = maxHeight;

    // Each 1024 x 1024 atlas of the shared textures counts in the memory measure.
    device->sharedTextureRegistry.emplace(0, std::make_shared<X3DSharedTexture>());
    // The app holds no images here, so the atlas makes up the whole sum: 1024 x 1024 pixels at 4
    // bytes are 4,194,304.
    EXPECT_EQ(app.MeasureMemory(), 1024 * 1024 * 4);

    device->drawCalls = 17;
    EXPECT_EQ(app.DisplayPrimitiveCount(), 17);
    // The device still holds its 17 draw calls, but they do not count while 3D is off.
    display->is3D = false;
    EXPECT_EQ(app.DisplayPrimitiveCount(), 0);
    // The display is destroyed before the app, as it was declared later, so the app must let go of
    // it here.
    app.display = nullptr;
}

TEST(VornAppBaseDevTools, RKeysToggleTheOverlayItsExtraAndItsKindAndStillReachTheWidgets)
{
    DevApp app;
    EnableDeveloperKeys(app);
    EXPECT_TRUE(PressKey(app, {}, 'R'));
    EXPECT_TRUE(app.showOverlay);
    EXPECT_TRUE(PressKey(app, {}, 'R'));
    EXPECT_FALSE(app.showOverlay);
    EXPECT_TRUE(PressKey(app, { Ctrl }, 'R'));
    EXPECT_TRUE(app.showOverlay);
    EXPECT_TRUE(app.overlayExtra);
    // Shift+R steps the kind and leaves the rest alone. With Ctrl added, the press below steps it
    // again and also flips the extra, which Ctrl+R had switched on.
    EXPECT_TRUE(PressKey(app, { Shift }, 'R'));
    EXPECT_EQ(app.overlayKind, 1);
    EXPECT_TRUE(PressKey(app, { Ctrl, Shift }, 'R'));
    EXPECT_EQ(app.overlayKind, 2);
    EXPECT_FALSE(app.overlayExtra);
    PressKey(app, { Shift }, 'R');
    PressKey(app, { Shift }, 'R');
    EXPECT_EQ(app.overlayKind, 0); // past kind 3 the overlay starts again at 0
}

TEST(VornAppBaseDevTools, QStartsTheProfilerAndStopsItWithItsReport)
{
    host::TestClock clock;
    auto scope = host::InstallTestClock(clock);
    DevApp app;
    EnableDeveloperKeys(app);
    EXPECT_TRUE(PressKey(app, {}, 'Q'));
    EXPECT_TRUE(ProfileIsEnabled());
    // The sample is open for 30 ms of the 50 ms that the profiler runs, hence the 60 percent in
    // the report.
    ProfileAddSample("Update", true);
    clock.AdvanceMs(30);
    ProfileAddSample("Update", false);
    clock.AdvanceMs(20);
    EXPECT_TRUE(PressKey(app, {}, 'Q'));
    EXPECT_FALSE(ProfileIsEnabled());
    EXPECT_EQ(app.boxes, (Log { "Perf Results: Total Time: 50.00\n"
                                "Update (1 calls, %60.00 time): 30.00 (30.00 avg, 30.00 longest)\n" }));
}

// Two plain images and a paletted one, named, in a fresh user data folder.
struct ImageSetFixture {
    // The images are made for the app, so a fixture has to be declared after the app and go before
    // it. It also moves the app data folder, which is where the image report is written.
    explicit ImageSetFixture(VornAppBase& app)
    {
        previousFolder = GetAppDataFolder();
        SetAppDataFolder(folder.path);
        small = std::make_unique<MemoryImage>(&app);
        small->Create(10, 5);
        small->filePath = "images/small";
        large = std::make_unique<MemoryImage>(&app);
        large->Create(300, 200);
        large->filePath = "images/large";
        paletted = std::make_unique<MemoryImage>(&app);
        // One byte for each of the 64 x 32 pixels, and a full palette of 256 entries, all of one
        // colour.
        paletted->SetPaletteData(std::vector<uint8_t>(64 * 32, 1), 64, 32, std::vector<uint32_t>(256, 0xFF00FF00u));
        paletted->filePath = "images/paletted";
    }
    // The body runs before the members are destroyed, so the app data folder is switched back
    // before the temporary folder is removed.
    ~ImageSetFixture() { SetAppDataFolder(previousFolder); }

    test::TempFolder folder { "vorn-devtools" };
    std::string previousFolder;
    std::unique_ptr<MemoryImage> small;
    std::unique_ptr<MemoryImage> large;
    std::unique_ptr<MemoryImage> paletted;
};

TEST(VornAppBaseDevTools, CtrlShiftZWritesTheImageMemoryReportWithFourBytesAPixel)
{
    DevApp app;
    ImageSetFixture images(app);
    EnableDeveloperKeys(app);
    // The key is swallowed, and the report is written by the time the press returns.
    EXPECT_FALSE(PressKey(app, { Ctrl, Shift }, 'Z'));
    const std::string rule(58, '-');
    // 300 x 200 x 4 = 240,000; 10 x 5 x 4 = 200; the paletted 64 x 32 = 2,048.
    EXPECT_EQ(ReadFile(images.folder.path + "_pal.txt"),
              "Pal Mem: 2,048\n"
              "Not Pal Mem: 240,200\n"
              "Total Mem: 242,248\n\n"
                  + rule + "\n\n"
                  + "images/large\t240,000\t\tdim=(300 200)\n"
                    "images/small\t200\t\tdim=(10 5)\n"
                  + rule + "\n--------------------Already palletted---------------------\n" + rule + "\n\n"
                  + "images/paletted\t2,048\t\tdim=(64 32)\n");
}

TEST(VornAppBaseDevTools, MemoryMeasuresCountImagesByTheFrameTheyWereLastUsedIn)
{
    DevApp app;
    ImageSetFixture images(app);
    images.small->lastDrawnFrame = 5;
    images.large->lastDrawnFrame = 9;
    images.paletted->lastDrawnFrame = 10;
    const int64_t smallBytes = images.small->GetMemSize();
    const int64_t largeBytes = images.large->GetMemSize();
    const int64_t palettedBytes = images.paletted->GetMemSize();
    // One call measures everything: it returns the sum and also leaves the image and process
    // figures in the app's fields for the checks that follow.
    EXPECT_EQ(app.MeasureMemory(), smallBytes + largeBytes + palettedBytes);
    EXPECT_EQ(app.imageMemory, smallBytes + largeBytes + palettedBytes);
    EXPECT_EQ(app.processMemory, 3 * 1048576 + 524288);
    struct Row {
        int32_t from, to;
        int64_t expected;
    };
    // The range takes in its first frame and leaves out its last. From 5 to 10 the images of
    // frames 5 and 9 count but not the one of frame 10, which the range 10 to 11 picks up.
    const Row rows[] = { { 5, 10, smallBytes + largeBytes }, { 6, 10, largeBytes }, { 10, 11, palettedBytes },
                         { 0, 5, 0 }, { 9, INT32_MAX, largeBytes + palettedBytes } };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + ".." + std::to_string(row.to));
        EXPECT_EQ(app.MeasureImageMemory(row.from, row.to), row.expected);
    }
}

TEST(VornAppBaseDevTools, OverlayTextsOfEachKind)
{
    struct Row {
        const char* name;
        int32_t kind;
        bool extra;
        Log drawn;
    };
    // The part after the @ is the position the text was drawn at. The memory kind fills both
    // overlay images and so draws two texts.
    const Row rows[] = {
        { "frame rate", 0, false, { "FPS: 0@2,8" } },
        { "cursor", 1, false, { "123,45@2,8" } },
        // 3.5 MB of process memory; image B holds the measured total (no images: 0).
        { "memory", 2, false, { "3 . 50@2,8", "0 . 00@2,8" } },
        { "primitives", 3, false, { "P: 0@2,8" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DevApp app;
        app.SetDebugOverlay(true, row.kind, row.extra);
        app.UpdateDebugOverlay();
        EXPECT_EQ(app.fake->drawn, row.drawn);
        // One font request for each row, even for the memory kind with its two texts.
        EXPECT_EQ(app.fake->calls, (Log { "CreateSysFont(Tahoma,8)" }));
        ASSERT_NE(app.overlayImageA, nullptr);
        EXPECT_EQ(app.overlayImageA->width, 50);
        EXPECT_EQ(app.overlayImageA->height, 14);
    }
}

TEST(VornAppBaseDevTools, FrameRateIsZeroAfterTheFirstSecondThenFramesPerSecond)
{
    host::TestClock clock;
    auto scope = host::InstallTestClock(clock);
    DevApp app;
    app.SetDebugOverlay(true, 0, false);
    auto frames = [&](int count, uint32_t stepMs) {
        for (int i = 0; i < count; ++i) {
            clock.AdvanceMs(stepMs);
            app.UpdateDebugOverlay();
        }
    };
    // Each of the three calls covers one second in steps of its own: 20 x 50, 40 x 25 and 10 x 100
    // ms. The second and third rates are therefore 40 and 10 frames.
    frames(20, 50); // the first second: 20 frames, reported as 0
    frames(40, 25); // the next: 40 frames
    frames(10, 100);
    EXPECT_EQ(app.fake->drawn, (Log { "FPS: 0@2,8", "FPS: 0@2,8", "FPS: 40@2,8", "FPS: 10@2,8" }));
    // The cursor kind re-draws every frame; the others once a second.
    app.fake->drawn.clear();
    app.SetDebugOverlay(true, 1, false);
    // Just 30 ms pass, yet three texts are drawn, while a frame rate overlay would have drawn none
    // in that time.
    frames(3, 10);
    EXPECT_EQ(app.fake->drawn.size(), 3u);
}

// Nothing dirty, frames asked for every 10 ms for half a second: a shown overlay whose text
// changes is presented with each change, one redrawn with the same text waits for the frame a
// second brings.
TEST(VornAppBaseDevTools, AShownOverlayIsPresentedWhenItsTextChanges)
{
    struct Row {
        const char* name;
        int32_t kind;
        bool cursorMoves;
        int presents;
    };
    const Row rows[] = {
        { "frame rate, within its second", 0, false, 0 },
        { "cursor position, still", 1, false, 0 },
        { "cursor position, moving", 1, true, 50 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host::TestClock clock(100000);
        auto scope = host::InstallTestClock(clock);
        DevApp app;
        app.SetDebugOverlay(true, row.kind, false);
        // The first forced redraw may present for other reasons, so the counter is set to zero
        // after it.
        ASSERT_TRUE(app.Redraw(true));
        app.fake->presents = 0;
        for (int frame = 1; frame <= 50; ++frame) {
            // Fifty steps of 10 ms stay within one second, so the regular presentation once a
            // second cannot add to the count.
            clock.AdvanceMs(10);
            if (row.cursorMoves)
                app.fake->cursorX = frame;
            app.Redraw(false);
        }
        EXPECT_EQ(app.fake->presents, row.presents);
    }
}

TEST(VornAppBaseDevTools, DemoClockShowsThePlayTimeLeftAtMostOncePerSecondOfGameTime)
{
    host::TestClock clock;
    auto scope = host::InstallTestClock(clock);
    DevApp app;
    app.playingDemo = true;
    app.demoLength = 100000;
    app.updateCount = 40000; // 60,000 updates of 10 ms left: ten minutes
    app.SetDebugOverlay(true, 3, false);
    app.UpdateDebugOverlay();
    // 59,900 updates are left here, or 599 seconds, which is the 00:09:59 that the last text
    // shows.
    app.updateCount = 40100;
    clock.AdvanceMs(400);
    app.UpdateDebugOverlay(); // too soon for the clock
    // Doubling the speed halves the real time between two clock texts, so the 100 ms after this
    // line complete the wait.
    app.updateMultiplier = 2.0;
    clock.AdvanceMs(100);
    app.UpdateDebugOverlay(); // 500 ms is a second of game time at double speed
    EXPECT_EQ(app.fake->drawn, (Log { "P: 0@2,8", "00:10:00@2,8", "00:09:59@2,8" }));
}

TEST(VornAppBaseDevTools, OverlayImagesSitInTheBottomRightCornerAndTheirLooksArePinned)
{
    // The pixel hashes hold for the shipped font files. A font installed on the machine could draw
    // other shapes and change them.
    ASSERT_TRUE(test::UseShippedFonts());
    struct Row {
        const char* name;
        int32_t kind;
        bool playing;
        uint64_t hash;
    };
    const Row rows[] = {
        { "cursor", 1, false, 12001717672414115341u },
        { "memory", 2, false, 16501119734095416259u },
        { "demo clock", 3, true, 2793358180349182274u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DevApp app;
        app.fake->realFont = true;
        app.width = 200;
        app.height = 100;
        app.playingDemo = row.playing;
        app.demoLength = 100000;
        app.updateCount = 40000;
        MemoryImage screen;
        screen.Create(200, 100);
        // An even colour that is neither the box's black nor the text's white, so covered and
        // untouched pixels are easy to tell apart.
        std::fill(screen.GetBits(), screen.GetBits() + 200 * 100, 0xFF6080A0u);
        // The pixels were written directly, so the image has to be told before it is used again.
        screen.BitsChanged();
        app.SetDebugOverlay(true, row.kind, false);
        // Draws the texts into the overlay images. DrawDebugOverlay below then copies those images
        // to the screen, so the order matters.
        app.UpdateDebugOverlay();
        Graphics g(&screen);
        app.DrawDebugOverlay(g);
        const int32_t boxHeight = app.overlayImageA->height;
        // Image A's corner, 10 pixels in from the bottom right; above it the screen is untouched
        // where no image B lies.
        EXPECT_EQ(screen.GetBits()[(100 - 10 - boxHeight) * 200 + 200 - 60], 0xFF000000u);
        // Row 90 is the first one under image A, so it must still have the background colour.
        EXPECT_EQ(screen.GetBits()[(100 - 10) * 200 + 200 - 60], 0xFF6080A0u);
        // Written to the build folder for looking at: white text on black boxes.
        test::WritePpm(screen, std::string("overlay-") + row.name + ".ppm");
        EXPECT_EQ(test::HashPixels(screen), row.hash);
    }
}

TEST(VornAppBaseDevTools, PlaybackKeysChangeSpeedPauseStepAndJump)
{
    struct Row {
        const char* name;
        const char* keys;
        int32_t demoLength;
        int32_t updateCount;
        double multiplier;
        bool paused;
        int32_t fastForwardTo;
        bool marker;
        bool step;
    };
    // The speed keys multiply or divide by 1.5, so three presses give 1.5 x 1.5 x 1.5 = 3.375. The
    // jumps count back from the end at 100 updates a second: 2 minutes are 12,000 updates, so
    // 30,000 - 12,000 = 18,000. In a demo of 10,000 that target would be negative, and with 29,600
    // updates played the target 29,500 has passed, so both stay at 0. A single step is a jump to
    // the next update that also shows its frame.
    const Row rows[] = {
        { "three times faster", "+++", 30000, 100, 3.375, false, 0, false, false },
        { "slower", "-", 30000, 100, 1.0 / 1.5, false, 0, false, false },
        { "normal again", "++=", 30000, 100, 1.0, false, 0, false, false },
        { "pause", "p", 30000, 100, 1.0, true, 0, false, false },
        { "pause and resume", "Pp", 30000, 100, 1.0, false, 0, false, false },
        { "one step", "n", 30000, 100, 1.0, false, 101, false, true },
        { "next marker", "M", 30000, 100, 1.0, false, 0, true, false },
        { "to the end", "0", 30000, 100, 1.0, false, 30000, false, false },
        { "2 minutes before the end", "4", 30000, 100, 1.0, false, 18000, false, false },
        { "90 s", "5", 30000, 100, 1.0, false, 21000, false, false },
        { "60 s", "6", 30000, 100, 1.0, false, 24000, false, false },
        { "30 s", "7", 30000, 100, 1.0, false, 27000, false, false },
        { "10 s", "8", 30000, 100, 1.0, false, 29000, false, false },
        { "5 s", "9", 30000, 100, 1.0, false, 29500, false, false },
        { "2 minutes in a shorter demo goes nowhere", "4", 10000, 500, 1.0, false, 0, false, false },
        { "a target already passed goes nowhere", "9", 30000, 29600, 1.0, false, 0, false, false },
        { "other characters do nothing", "xq1", 30000, 100, 1.0, false, 0, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DevApp app;
        app.playingDemo = true;
        app.demoLength = row.demoLength;
        app.updateCount = row.updateCount;
        // A leftover that is not zero, so the check for the pause key can see that it was dropped.
        app.pendingMs = 7.0;
        // The keys take effect as they are posted during playback, so no queue has to be processed
        // before the checks.
        for (const char* key = row.keys; *key != '\0'; ++key)
            app.PostInputEvent(InputEventType::Char, *key, 0, 0, nullptr);
        EXPECT_DOUBLE_EQ(app.updateMultiplier, row.multiplier);
        EXPECT_EQ(app.paused, row.paused);
        EXPECT_EQ(app.fastForwardTo, row.fastForwardTo);
        EXPECT_EQ(app.fastForwardToMarker, row.marker);
        EXPECT_EQ(app.showFastForwardFrame, row.step);
        if (row.keys[0] == 'p' || row.keys[0] == 'P') {
            EXPECT_DOUBLE_EQ(app.pendingMs, 0.0);
        }
    }
}

TEST(VornAppBaseDevTools, JumpEntriesCountSecondsInBase60Places)
{
    struct Row {
        const char* text;
        int64_t seconds;
    };
    // Each place is worth 60 of the next: 1:30 is 1 x 60 + 30 = 90. Empty places are skipped, so
    // 1::30 is also 90 and not 3,630. Characters that are not digits are ignored, which turns
    // 2x:3y into 2 x 60 + 3 = 123.
    const Row rows[] = { { "0:10", 10 },  { "1:00:00", 3600 }, { "90", 90 },      { "1:30", 90 },  { "", 0 },
                         { "1::30", 90 }, { ":5", 5 },         { "2x:3y", 123 },  { "abc", 0 },   { "0:0:0:7", 7 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseDemoJumpSeconds(row.text), row.seconds);
    }
    // Absurdly long numbers are capped instead of overflowing.
    EXPECT_GT(ParseDemoJumpSeconds(std::string(40, '9')), 0);
}

TEST(VornAppBaseDevTools, JumpToTimeRunsToOneSecondPastTheEntryBeforeTheEndAndKeepsTheEntry)
{
    host::MemorySettingsStore store;
    auto scope = host::InstallSettingsStore(store);
    DevApp app;
    app.registryKey = "VornTest\\DevTools";
    app.playingDemo = true; // the entry is kept beside the demo, not in it
    app.demoLength = 10000;
    app.updateCount = 100;
    EXPECT_EQ(app.LastDemoJumpText(), "");
    app.DemoJumpToTime("0:10");
    // The entry is the time left at the end: 10 seconds are 1,000 updates, and one more second
    // adds 100, so the target is 8,900.
    EXPECT_EQ(app.fastForwardTo, 10000 - 1100);
    EXPECT_EQ(app.LastDemoJumpText(), "0:10");
    // Set back to 0, so a jump made by the next entry would be seen.
    app.fastForwardTo = 0;
    app.DemoJumpToTime("1:00:00"); // before the start of the recording: nothing
    EXPECT_EQ(app.fastForwardTo, 0);
    // The entry is kept even though the jump was refused, so the dialog can offer it again.
    EXPECT_EQ(app.LastDemoJumpText(), "1:00:00");
    app.DemoJumpToTime("90");
    // 90 seconds come to 9,100 updates with the extra second, which gives 900, still ahead of the
    // current update 100.
    EXPECT_EQ(app.fastForwardTo, 10000 - 9100);
}

TEST(VornAppBaseDevTools, JumpDialogTakesTheRealKeyboardWhilePlaybackStandsStill)
{
    ASSERT_TRUE(test::UseShippedFonts());
    host::TestClock clock;
    auto clockScope = host::InstallTestClock(clock);
    host::MemorySettingsStore store;
    auto settingsScope = host::InstallSettingsStore(store);
    DevApp app;
    app.registryKey = "VornTest\\DevTools";
    app.playingDemo = true;
    app.demoLength = 10000;
    app.updateCount = 100;
    MemoryImage screen;
    screen.Create(640, 480);
    app.widgetManager->screenImage = &screen;
    app.widgetManager->GotFocus();
    // What the player types once the dialog is up: "0:10" and Enter.
    for (char c : std::string("0:10")) {
        InputEvent typed;
        typed.type = InputEventType::Char;
        typed.param = c;
        app.QueueInputEvent(typed);
    }
    InputEvent enter;
    enter.type = InputEventType::KeyDown;
    enter.param = 13;
    app.QueueInputEvent(enter);

    // Opens the dialog, which takes the queued keys and closes on Enter, all within this one call.
    // The checks below therefore run after the jump has been set.
    app.PostInputEvent(InputEventType::Char, 'J', 0, 0, nullptr);
    EXPECT_EQ(app.fastForwardTo, 10000 - 1100);
    EXPECT_EQ(app.updateCount, 100); // playback stood still meanwhile
    EXPECT_EQ(app.LastDemoJumpText(), "0:10");
    EXPECT_FALSE(app.demoDialogOpen);
    EXPECT_EQ(app.GetDialogCount(), 0);
    // The closed dialog's pending deletion is carried out while the screen image still exists. The
    // pointer is cleared next because the screen is destroyed before the app.
    app.ProcessDelayedDeletes();
    app.widgetManager->screenImage = nullptr;
}

TEST(VornAppBaseDevTools, MarkerListShowsTheMarkersAheadWithTheTimeLeftAtThem)
{
    DevApp app;
    app.demoLength = 400000;
    app.updateCount = 1000;
    app.demoMarkers = { { "start", 500 }, { "level 2", 40000 }, { "boss", 39 * 6000 + 1000 }, { "end", 400000 } };
    // The start marker lies behind update 1,000 and is left out. For the boss, 400,000 - 235,000 =
    // 165,000 updates are left, or 1,650 seconds, which is 27:30. A marker at the very end is
    // still listed with no time left.
    const std::vector<std::pair<std::string, int32_t>> expected {
        { "level 2 (01:00:00)", 40000 }, { "boss (00:27:30)", 235000 }, { "end (00:00:00)", 400000 } };
    EXPECT_EQ(app.DemoMarkersAhead(), expected);
    EXPECT_TRUE(app.DemoJumpToMarker(40000));
    EXPECT_EQ(app.fastForwardTo, 40000);
    app.updateCount = 40001; // passed while the list was open
    app.fastForwardTo = 0;
    // The check is made again at the jump, since playback may have moved past the marker after the
    // list was built.
    EXPECT_FALSE(app.DemoJumpToMarker(40000));
    EXPECT_EQ(app.fastForwardTo, 0);
}

TEST(VornAppBaseDevTools, SKeyDuringPlaybackTogglesTheSound)
{
    DevApp app;
    app.playingDemo = true;
    // Two different volumes, so restoring them in the wrong places would show.
    app.musicVolume = 0.5;
    app.sfxVolume = 0.25;
    app.PostInputEvent(InputEventType::Char, 's', 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.0);
    EXPECT_DOUBLE_EQ(app.sfxVolume, 0.0);
    // The capital letter works like the small one, and the second press brings back the volumes
    // from before the first.
    app.PostInputEvent(InputEventType::Char, 'S', 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.5);
    EXPECT_DOUBLE_EQ(app.sfxVolume, 0.25);
}

} // namespace
} // namespace Vorn
