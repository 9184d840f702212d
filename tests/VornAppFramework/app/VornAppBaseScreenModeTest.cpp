/*
 * Checks how the application picks its display mode and window size, and how it recovers when the
 * display cannot be initialised. ScreenApp has a logical size of 800 x 600 and owns a platform
 * that answers InitDisplay from a script and records each request with the mode then in force. A
 * test sets fields and the script, calls one screen operation and reads the outcome from the
 * application and the recorded requests. The script has to be filled before the call, since an
 * empty one means success.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Vorn {
namespace {

// A display whose initialisation answers from a script (then 0), on a work area of a given size.
class ScriptedDisplayPlatform : public Platform {
public:
    using Platform::Platform;
    // Takes one scripted result per call. Once the script is used up the answer is 0, success, so
    // a row lists just the failures it wants.
    int32_t InitDisplay(bool createWindow) override
    {
        requests.push_back(createWindow);
        // The mode is noted at the time of the attempt, so the list shows the fallback order and
        // not merely the final mode.
        modes.push_back(app->windowed);
        if (results.empty())
            return 0;
        const int32_t result = results.front();
        results.pop_front();
        return result;
    }
    void GetMaxWindowSize(bool, int32_t& areaWidth, int32_t& areaHeight) override
    {
        areaWidth = workWidth;
        areaHeight = workHeight;
    }
    void StartUpdateTimer() override { ++timerStarts; }

    std::deque<int32_t> results;
    std::vector<bool> requests;
    std::vector<bool> modes;
    int32_t workWidth = 1280;
    int32_t workHeight = 1024;
    int timerStarts = 0;
};

// The logical size of 800 x 600 set here is the base of the expected numbers below, which keep its
// 4:3 shape wherever the aspect is kept.
class ScreenApp : public VornAppBase {
public:
    ScreenApp()
    {
        auto made = std::make_unique<ScriptedDisplayPlatform>(this);
        // The raw pointer is taken before ownership moves to platform. It stays valid as long as
        // that platform is not replaced.
        fake = made.get();
        platform = std::move(made);
        width = 800;
        height = 600;
    }
    ScriptedDisplayPlatform* fake = nullptr;
};

TEST(VornAppBaseScreenMode, DisplayFailuresFallBackToAnotherMode)
{
    struct Row {
        const char* name;
        bool startWindowed;
        std::deque<int32_t> results;
        bool endWindowed;
        bool switchedToFullScreen;
        bool forceWindowed;
        std::vector<bool> modesTried;
    };
    // Traced for "exclusive mode refused": the first attempt is full screen and gets 4, windowed
    // mode is then forced, and the second attempt finds the script empty and succeeds, so the
    // modes tried are false, true. A desktop depth that a window cannot use goes the other way,
    // from windowed to full screen.
    const Row rows[] = {
        { "success", true, {}, true, false, false, { true } },
        { "exclusive mode refused", false, { 4 }, true, false, true, { false, true } },
        { "display change refused", false, { 5 }, true, false, true, { false, true } },
        { "unusable desktop depth", true, { 6 }, false, true, false, { true, false } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new application for each row, because forceWindowed and switchedToFullScreen remain
        // set after a fallback.
        ScreenApp app;
        app.windowed = row.startWindowed;
        app.fake->results = row.results;
        app.MakeWindow();
        EXPECT_EQ(app.windowed, row.endWindowed);
        EXPECT_EQ(app.switchedToFullScreen, row.switchedToFullScreen);
        EXPECT_EQ(app.forceWindowed, row.forceWindowed);
        EXPECT_EQ(app.fake->modes, row.modesTried);
    }
}

TEST(VornAppBaseScreenMode, ForcedModesOverrideTheRequest)
{
    ScreenApp app;
    app.forceWindowed = true;
    // The application starts windowed, so the overridden request changes nothing and the display
    // is not initialised again.
    app.SetWindowed(false);
    EXPECT_TRUE(app.windowed);
    EXPECT_TRUE(app.fake->requests.empty());

    ScreenApp other;
    other.switchedToFullScreen = true;
    // Here the override does change the mode, from the initial window to full screen, which costs
    // one initialisation.
    other.SetWindowed(true);
    EXPECT_FALSE(other.windowed);
    EXPECT_EQ(other.fake->requests.size(), 1u);
}

TEST(VornAppBaseScreenMode, ScaleFailureRetriesOnceWithoutThePreferredSize)
{
    ScreenApp app;
    app.preferredWidth = 1600;
    app.preferredHeight = 1200;
    // One failure with 8, then success. The preferred size is dropped between the two attempts, so
    // the retry does not ask for 1600 x 1200 again.
    app.fake->results = { 8 };
    app.MakeWindow();
    EXPECT_EQ(app.fake->requests.size(), 2u);
    EXPECT_EQ(app.preferredWidth, 0);
    EXPECT_EQ(app.preferredHeight, 0);
    EXPECT_TRUE(app.usePreferredSize);
    // The timer is started once although the display was initialised twice.
    EXPECT_EQ(app.fake->timerStarts, 1);
}

TEST(VornAppBaseScreenMode, SuccessComputesTheScaleFactors)
{
    ScreenApp app;
    app.useWindowSize = true;
    app.windowWidth = 1200;
    app.windowHeight = 900;
    ASSERT_EQ(app.SetDisplayMode(0), 0);
    // The window scale is window over logical size, 1200 / 800 = 1.5. The logical scale is the
    // inverse ratio, here 600 / 900 for the height.
    EXPECT_FLOAT_EQ(app.windowScaleX, 1.5f);
    EXPECT_FLOAT_EQ(app.logicalScaleY, 600.0f / 900.0f);
}

TEST(VornAppBaseScreenMode, SuccessMapsTheMouseThroughTheDisplaysPresentationRectangle)
{
    ScreenApp app;
    ASSERT_EQ(app.SetDisplayMode(0), 0);
    int x = 799;
    int y = 599;
    app.widgetManager->MapMouse(x, y);
    EXPECT_EQ(x, 799) << "one to one without a display";
    EXPECT_EQ(y, 599);

    // A frame shown letterboxed in a 1600 x 1080 window.
    app.display = new DDInterface(&app, 0);
    // The picture is 1440 wide in a window of 1600, leaving bars of 80 on each side. The rectangle
    // is set before SetDisplayMode because that call passes it on to the mouse mapping.
    app.display->presentationRect = Rect(80, 0, 1440, 1080);
    ASSERT_EQ(app.SetDisplayMode(0), 0);
    EXPECT_EQ(app.widgetManager->mouseDestRect, Rect(0, 0, 800, 600));
    x = 800;
    y = 540;
    app.widgetManager->MapMouse(x, y);
    // The bar is taken off before scaling: (800 - 80) * 800 / 1440 = 400. The height has no bar:
    // 540 * 600 / 1080 = 300.
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
}

TEST(VornAppBaseScreenMode, PreferredSizesAreClampedAndEnlarged)
{
    struct Row {
        const char* name;
        int32_t preferredWidth;
        int32_t preferredHeight;
        int32_t workWidth;
        int32_t workHeight;
        bool keepAspect;
        bool resizable;
        float fraction;
        int32_t windowWidth;
        int32_t windowHeight;
    };
    // With the aspect kept, 1000 x 900 grows to 900 * 800 / 600 = 1200 wide. A height of 1100 is
    // first cut to 1024; the matching width of 1365 exceeds 1280, so the width wins and the height
    // becomes 960. For the enlarged rows 0.8 of the shorter desktop side decides: 1080 * 0.8 =
    // 864, the height on a wide desktop and the width on a tall one.
    static const Row rows[] = {
        { "aspect kept", 1000, 900, 1280, 1024, true, false, 0.0f, 1200, 900 },
        { "aspect free", 1000, 900, 1280, 1024, false, false, 0.0f, 1000, 900 },
        { "taller than the work area", 1000, 1100, 1280, 1024, true, false, 0.0f, 1280, 960 },
        { "wider than the work area", 1400, 700, 1280, 1024, false, false, 0.0f, 1280, 700 },
        // The largest stored values must be cut before any scaling: scaled first, they leave int32.
        { "largest stored size, aspect kept", INT32_MAX, INT32_MAX, 1280, 1024, true, false, 0.0f, 1280, 960 },
        { "largest stored size, aspect free", INT32_MAX, INT32_MAX, 1280, 1024, false, false, 0.0f, 1280, 1024 },
        { "smaller than logical: discarded", 700, 500, 1280, 1024, true, false, 0.0f, 0, 0 },
        { "discarded, then enlarged on a wide desktop", 0, 0, 1920, 1080, true, true, 0.8f, 1152, 864 },
        { "discarded, then enlarged on a tall desktop", 0, 0, 1080, 1920, true, true, 0.8f, 864, 648 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScreenApp app;
        app.preferredWidth = row.preferredWidth;
        app.preferredHeight = row.preferredHeight;
        app.fake->workWidth = row.workWidth;
        app.fake->workHeight = row.workHeight;
        app.keepAspect = row.keepAspect;
        app.resizable = row.resizable;
        app.desktopFraction = row.fraction;
        app.ClampPreferredSize();
        EXPECT_EQ(app.windowWidth, row.windowWidth);
        EXPECT_EQ(app.windowHeight, row.windowHeight);
    }
}

TEST(VornAppBaseScreenMode, ResizeKeepsAtLeastTheLogicalSizeAndStoresThePreference)
{
    ScreenApp app;
    app.resizable = true;
    // 500 is below the logical height and is raised to 600. The corrected size is stored as the
    // preference, not the one asked for.
    app.ResizeWindow(1000, 500, false);
    EXPECT_EQ(app.windowWidth, 1000);
    EXPECT_EQ(app.windowHeight, 600);
    EXPECT_EQ(app.preferredWidth, 1000);
    EXPECT_EQ(app.preferredHeight, 600);
    const size_t initCalls = app.fake->requests.size();
    // The size is already in force, so the display is not initialised again.
    app.ResizeWindow(1000, 600, false);
    EXPECT_EQ(app.fake->requests.size(), initCalls);
    // A width of 0 is no usable size; the request is dropped instead of being raised to the
    // logical width.
    app.ResizeWindow(0, 700, true);
    EXPECT_EQ(app.fake->requests.size(), initCalls);

    ScreenApp fixed;
    // Without resizable the call has no effect and the window size stays at its initial 0.
    fixed.ResizeWindow(1000, 700, true);
    EXPECT_EQ(fixed.windowWidth, 0);
}

} // namespace
} // namespace Vorn
