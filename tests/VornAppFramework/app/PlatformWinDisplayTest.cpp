// The desktop platform's display choices: the stored 3D choice when the display is made, the
// exit question about hardware acceleration, and the developer's cycling of 3D interfaces.
// Headless: SDL's offscreen driver.
#include "VornAppFramework/app/PlatformWin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/D3D7Interface.h"
#include "VornAppFramework/display/DDInterface.h"
#include "host/msgbox/MsgBox.h"
#include "host/settings/Settings.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

namespace Vorn {
namespace {

// An application with the desktop platform on a private settings store; its boxes answer from
// the test.
class PlatformWinDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These names also appear in what the tests expect: the company name begins the caption of
        // the exit question.
        app.companyName = "VornTest";
        app.productName = "PlatformWinDisplayTest" + std::to_string(::getpid());
        app.registryKey = "VornTest\\PlatformWinDisplayTest";
        app.useAppDataFolder = false;
        app.width = 64;
        app.height = 48;
        app.platform = std::make_unique<PlatformWin>(&app);
        platform = static_cast<PlatformWin*>(app.platform.get());
        platform->Init();
        // A global flag that outlives a test, so it is cleared here and again in TearDown.
        RenderTargetFailed = false;
    }

    void TearDown() override
    {
        // Takes down the window while the settings store and the message box answerer are still
        // installed.
        platform->DestroyWindow();
        RenderTargetFailed = false;
    }

    // Tells a stored false from no stored value: a failed read gives nullopt, and the value is
    // used only when the read succeeded.
    std::optional<bool> StoredIs3D()
    {
        bool value = false;
        return app.RegistryReadBoolean("Is3D", value) ? std::optional<bool>(value) : std::nullopt;
    }

    // The store and the answerer are declared before the scopes that install them, and these
    // before app. The application therefore never meets the real settings or a real message box,
    // not even while it is being destroyed.
    host::MemorySettingsStore store;
    host::SettingsStoreScope settings = host::InstallSettingsStore(store);
    host::MessageBoxAnswerer boxes;
    host::MessageBoxAnswererScope answering = host::InstallMessageBoxAnswerer(boxes);
    host::WorkAreaOverrideScope workArea = host::OverrideWorkArea(host::WindowRect { 0, 0, 1280, 1024 });
    VornAppBase app;
    PlatformWin* platform = nullptr;
};

TEST_F(PlatformWinDisplay, TheStoredChoiceSetsTheTestFlagsWhenTheDisplayIsMade)
{
    // The display made first takes the stored choice; without one both flags stay as they were.
    app.try3D = true;
    ASSERT_EQ(platform->InitDisplay(true), 0);
    EXPECT_TRUE(app.try3D);
    EXPECT_FALSE(app.test3D);
    // Ends the first display, so that the next InitDisplay makes a new one and reads the setting
    // again.
    platform->DestroyWindow();

    // Set to true again so that the false expected below can only come from the stored value.
    app.try3D = true;
    ASSERT_TRUE(app.RegistryWriteBoolean("Is3D", false));
    ASSERT_EQ(platform->InitDisplay(true), 0);
    EXPECT_FALSE(app.try3D);
    EXPECT_TRUE(app.test3D);
    EXPECT_FALSE(app.Is3DAccelerated());
}

TEST_F(PlatformWinDisplay, TroubleOfTheHardwareRendererIsAskedAboutAtExit)
{
    struct Row {
        const char* name;
        bool trouble;
        bool screenSaver;
        // Also set to No in the rows without a question: if one were asked after all, it would
        // show in the stored value too.
        int32_t answer;
        bool asked;
        // nullopt means that nothing may have been written.
        std::optional<bool> stored;
    };
    static const Row rows[] = {
        { "no trouble: no question", false, false, host::IDNO, false, std::nullopt },
        { "screen-saver mode: no question", true, true, host::IDNO, false, std::nullopt },
        { "No switches it off for the next run", true, false, host::IDNO, true, false },
        { "Yes changes nothing", true, false, host::IDYES, true, std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The result is dropped because the value may not exist, as in the first row.
        static_cast<void>(app.RegistryEraseValue("Is3D"));
        boxes.calls.clear();
        boxes.answers = { row.answer };
        app.screenSaver = row.screenSaver;
        RenderTargetFailed = row.trouble;
        // The return value tells whether the question was asked, not how it was answered.
        EXPECT_EQ(platform->Confirm3DAcceleration(), row.asked);
        // Has to stop the test on a mismatch, as calls[0] is read below.
        ASSERT_EQ(boxes.calls.size(), row.asked ? 1u : 0u);
        if (row.asked) {
            EXPECT_EQ(boxes.calls[0].caption, "VornTest Hardware Acceleration Confirmation");
            EXPECT_EQ(boxes.calls[0].text.rfind("Hardware Acceleration may not have been working correctly", 0), 0u);
            EXPECT_EQ(boxes.calls[0].flags, host::MB_YESNO | host::MB_ICONQUESTION);
        }
        EXPECT_EQ(StoredIs3D(), row.stored);
    }
}

TEST_F(PlatformWinDisplay, AFailedRedrawIsNoTroubleOfTheRenderer)
{
    // A display not initialised (as after a lost device) cannot present.
    platform->display = new DDInterface(&app, -1);
    // The application and the platform have to share the same display, as they do after a normal
    // start.
    app.display = platform->display;
    // Raised beforehand, so that the check below shows the failed redraw clearing it. Left
    // standing, it would bring up the question at exit.
    RenderTargetFailed = true;
    EXPECT_FALSE(platform->RedrawDisplay(nullptr));
    EXPECT_FALSE(RenderTargetFailed);
    EXPECT_FALSE(platform->Confirm3DAcceleration());
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(PlatformWinDisplay, CyclingThe3DInterfaceWrapsAroundBothWays)
{
    ASSERT_EQ(platform->InitDisplay(true), 0);
    struct Row {
        int32_t from;
        int32_t step;
        int32_t to;
    };
    // There are two interfaces, 0 and 1. From 0 by -1 gives -1, which wraps to 1; from 1 by 1
    // gives 2, which wraps to 0. The other two rows stay in range.
    static const Row rows[] = { { 0, -1, 1 }, { 1, 1, 0 }, { 0, 1, 1 }, { 1, -1, 0 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " by " + std::to_string(row.step));
        boxes.calls.clear();
        // Set directly, so a row does not depend on where the one before it ended.
        platform->x3dType = row.from;
        platform->Cycle3DImpl(row.step);
        EXPECT_EQ(platform->x3dType, row.to);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].caption, "3D Impl Type");
        // Only the beginning is compared, since the name that follows depends on the interface
        // chosen.
        EXPECT_EQ(boxes.calls[0].text.rfind("3D Impl Name: ", 0), 0u);
    }
}

} // namespace
} // namespace Vorn
