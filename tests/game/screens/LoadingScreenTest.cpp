// The loading screen's partner screens, read from the properties, when it starts the loading
// thread and lets the main loop sleep, its pause for a full-screen mode and its darkened
// background; in the test process, without a window.
#include "game/screens/LoadingScreen.h"

#include "game/app/MyApp.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include "host/settings/Settings.h"
#include "tests/VornAppFramework/app/CursorPlatform.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/app/AppSetup.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::AppSetup;

TEST(LoadingScreen, PartnerScreensComeFromTheNumberedProperties)
{
    struct Row {
        const char* value;
        bool logo;
        int32_t duration;
    };
    static const Row rows[] = {
        { "_zumel", true, 200 },
        { "_ZUMEL,90", true, 90 },
        { "_zumel,0", true, 200 },
        { "_zumel,-5", true, 200 },
        // A picture that cannot be loaded still holds its screen (black) for its time.
        { "missing.png,120", false, 120 },
        { "../../etc/passwd", false, 200 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        AppSetup setup;
        setup.app.SetString("PartnerImage1", DualString(row.value));
        LoadingScreen screen(setup.app);
        EXPECT_EQ(screen.makerLogo, row.logo);
        EXPECT_EQ(screen.partnerDuration, row.duration);
        EXPECT_EQ(screen.partnerImage, nullptr);
        EXPECT_FALSE(setup.app.autoStartLoadingThread);
    }
}

TEST(LoadingScreen, WithoutPartnersTheLoadingPhaseStartsAtOnceAndTheThreadAt40Updates)
{
    AppSetup setup;
    setup.app.loadingMusic = true;
    LoadingScreen screen(setup.app);
    EXPECT_EQ(screen.partnerDuration, 0);
    // The music starts with the screen: the loading music when the properties ask for it.
    EXPECT_EQ(setup.app.currentSong, MyApp::LoadingMusicId);
    for (int update = 1; update < 40; ++update)
        screen.Update();
    EXPECT_EQ(screen.loadingPhase, 39);
    EXPECT_FALSE(setup.app.loadingThreadStarted);
}

TEST(LoadingScreen, TheSecondPartnerFollowsTheFirstAndThenTheLoadingPhase)
{
    AppSetup setup;
    setup.app.SetString("PartnerImage1", DualString("_zumel,3"));
    setup.app.SetString("PartnerImage2", DualString("_zumel,2"));
    LoadingScreen screen(setup.app);
    for (int update = 1; update <= 3; ++update)
        screen.Update();
    EXPECT_EQ(screen.partnerIndex, 2);
    EXPECT_EQ(screen.partnerDuration, 2);
    for (int update = 1; update <= 2; ++update)
        screen.Update();
    EXPECT_EQ(screen.partnerDuration, 0);
    EXPECT_EQ(screen.loadingPhase, 0);
    screen.Update();
    EXPECT_EQ(screen.loadingPhase, 1);
}

TEST(LoadingScreen, TheFullScreenPauseIsLeftOutWhenNoModeChanges)
{
    struct Row {
        const char* name;
        bool windowed;
        // 0: no display; else the display's width beside a desktop 1024 wide.
        int32_t displayWidth;
        int32_t delay;
    };
    static const Row rows[] = {
        { "windowed", true, 0, 0 },
        { "windowed with a display", true, 800, 0 },
        { "full screen in another mode", false, 800, 45 },
        { "full screen in the desktop's mode", false, 1024, 0 },
        { "full screen before any display", false, 0, 45 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AppSetup setup;
        setup.app.SetInteger("FSDelay", 45);
        setup.app.windowed = row.windowed;
        if (row.displayWidth != 0) {
            auto* display = new DDInterface(&setup.app, 0);
            display->displayWidth = row.displayWidth;
            display->displayHeight = 768;
            display->desktopWidth = 1024;
            display->desktopHeight = 768;
            setup.app.display = display;
        }
        LoadingScreen screen(setup.app);
        EXPECT_EQ(screen.fullScreenDelay, row.delay);
    }
}

// A full-screen start hides the system cursor before the window shows; the loading screen shows it
// once its pause for the display is over, and only once in the run, the next screens included.
TEST(LoadingScreen, TheSystemCursorShowsOnceAfterTheFullScreenPause)
{
    AppSetup setup;
    auto platform = std::make_unique<test::CursorPlatform>(&setup.app);
    test::CursorPlatform& cursor = *platform;
    setup.app.platform = std::move(platform);
    setup.app.SetInteger("FSDelay", 3);
    setup.app.windowed = false;
    {
        LoadingScreen screen(setup.app);
        for (int update = 0; update < 3; ++update)
            screen.Update();
        EXPECT_TRUE(cursor.shows.empty()) << "not during the pause";
        screen.Update();
        screen.Update();
        EXPECT_EQ(cursor.shows, std::vector<bool> { true });
    }
    LoadingScreen again(setup.app);
    for (int update = 0; update < 5; ++update)
        again.Update();
    EXPECT_EQ(cursor.shows, std::vector<bool> { true });
}

TEST(LoadingScreen, TheMainLoopMaySleepOnlyWhileAPartnerPictureStandsStill)
{
    struct Row {
        int32_t updates;
        bool loadingCompleted;
        bool sleep;
    };
    // A picture of 100 updates fades in over its first 30 and out over its last 30.
    static const Row rows[] = {
        { 1, false, false },  { 35, false, false }, { 36, false, true }, { 69, false, true },
        { 70, false, false }, { 99, false, false }, { 50, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.updates);
        AppSetup setup;
        setup.app.SetString("PartnerImage1", DualString("missing.png,100"));
        setup.app.loadingSleep = true;
        LoadingScreen screen(setup.app);
        EXPECT_FALSE(setup.app.loadingSleep);
        setup.app.loadingCompleted = row.loadingCompleted;
        for (int update = 0; update < row.updates; ++update)
            screen.Update();
        ASSERT_EQ(screen.partnerCounter, row.updates);
        EXPECT_EQ(setup.app.loadingSleep, row.sleep);
    }
}

TEST(LoadingScreen, TheMakerLogoKeepsTheMainLoopAwake)
{
    AppSetup setup;
    setup.app.SetString("PartnerImage1", DualString("_zumel,100"));
    LoadingScreen screen(setup.app);
    setup.app.loadingSleep = true;
    for (int update = 0; update < 50; ++update) {
        screen.Update();
        EXPECT_FALSE(setup.app.loadingSleep) << "update " << update + 1;
    }
}

TEST(LoadingScreen, StartingTheLoadingThreadLetsTheMainLoopSleep)
{
    AppSetup setup;
    LoadingScreen screen(setup.app);
    for (int update = 1; update < 40; ++update)
        screen.Update();
    EXPECT_FALSE(setup.app.loadingSleep);
    screen.Update();
    EXPECT_TRUE(setup.app.loadingThreadStarted);
    EXPECT_TRUE(setup.app.loadingSleep);
    setup.app.WaitForLoadingThread();
}

// An opaque black screen of 800 x 600, known to be opaque as a display's screen is.
void MakeScreen(MemoryImage& canvas)
{
    canvas.Create(800, 600);
    Graphics g(&canvas);
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, 800, 600);
    canvas.CommitBits();
}

// The pixels of a software drawing of the loading screen's background.
std::vector<uint32_t> DrawnBackground(LoadingScreen& screen)
{
    MemoryImage canvas;
    MakeScreen(canvas);
    Graphics g(&canvas);
    screen.Draw(g);
    const uint32_t* bits = canvas.GetBits();
    return std::vector<uint32_t>(bits, bits + 800 * 600);
}

TEST(LoadingScreen, TheDarkenedBackgroundIsDrawnOnceIntoAPictureAndLooksTheSame)
{
    AppSetup setup;
    MemoryImage background;
    background.Create(800, 600);
    {
        Graphics paint(&background);
        for (int32_t y = 0; y < 600; y += 50) {
            paint.SetColor(Color((y * 7) & 0xFF, 200 - y / 4, 90));
            paint.FillRect(0, y, 800, 50);
        }
    }
    // What drawing the background and darkening it every frame gives.
    MemoryImage direct;
    MakeScreen(direct);
    {
        Graphics g(&direct);
        g.DrawImage(&background, 0, 0);
        g.SetColor(Color(0, 0, 0, 128));
        g.FillRect(0, 0, 800, 600);
    }
    const uint32_t* directBits = direct.GetBits();
    const std::vector<uint32_t> expected(directBits, directBits + 800 * 600);

    IMAGE_MM_BACKGROUND = &background;
    LoadingScreen screen(setup.app);
    screen.Resize(0, 0, 800, 600);
    // Past the background's fade-in; without the bar's pictures nothing else is drawn.
    screen.loadingPhase = 20;
    ASSERT_EQ(screen.cachedBackground, nullptr);
    const std::vector<uint32_t> first = DrawnBackground(screen);
    ASSERT_NE(screen.cachedBackground, nullptr);
    MemoryImage* cached = screen.cachedBackground.get();
    const std::vector<uint32_t> second = DrawnBackground(screen);
    IMAGE_MM_BACKGROUND = nullptr;
    EXPECT_EQ(screen.cachedBackground.get(), cached) << "made once";
    EXPECT_TRUE(first == expected);
    EXPECT_TRUE(second == expected);
    // The first stripe, colour (0, 200, 90), at about half its brightness.
    const uint32_t pixel = first[800 * 10 + 10];
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_EQ((pixel >> 16) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 100, 1);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 45, 1);
}

} // namespace
} // namespace Vorn
