/*
 * Checks what a Platform answers when nothing is overridden, and where its operations lean on each
 * other or on the application. The plain defaults are tested with a null application. Small
 * subclasses then replace one or two operations and leave the rest inherited, which shows that the
 * application passes its font and data-folder calls to the platform it owns, and that the
 * full-screen check combines the application's windowed flag with its display.
 */
#include "VornAppFramework/app/Platform.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Gives CreateThread a function of the right signature; the default hands back an invalid handle.
uint32_t ReturnZero(void*)
{
    return 0;
}

TEST(Platform, PlatformThatOverridesNothingAnswersTheDefaults)
{
    Platform platform(nullptr);
    EXPECT_EQ(platform.app, nullptr);
    EXPECT_EQ(platform.overlapTolerance, 0);
    EXPECT_EQ(platform.overlapGraceMs, 3000);

    // The desktop platform's tests take 0 as success, so the default 2 tells the caller that no
    // display was set up.
    EXPECT_EQ(platform.InitDisplay(true), 2);
    EXPECT_EQ(platform.InitDisplay(false), 2);
    EXPECT_FALSE(platform.IsAnotherInstanceRunning());
    EXPECT_FALSE(platform.UseSystemCaret());
    EXPECT_EQ(platform.GetMemoryUsage(), 0);
    EXPECT_FALSE(platform.VetoShutdown());
    EXPECT_FALSE(platform.Confirm3DAcceleration());
    EXPECT_FALSE(platform.NeedsNewWindowFor3D());
    EXPECT_TRUE(platform.RedrawDisplay(nullptr));
    EXPECT_FALSE(platform.SetHardwareCursor(nullptr));
    EXPECT_FALSE(platform.IsFullScreenLost());
    EXPECT_EQ(platform.MessageBox("text", "caption", 0x24, false), 0);
    EXPECT_FALSE(platform.IsMinimized());
    EXPECT_TRUE(platform.IsMouseInWindow(true));
    EXPECT_TRUE(platform.IsMouseInWindow(false));
    EXPECT_FALSE(platform.PumpMessages());
    EXPECT_EQ(platform.CreateMusicInterface(), nullptr);
    EXPECT_EQ(platform.CreateSoundManager(), nullptr);
    EXPECT_EQ(platform.CreateDisplayImage(), nullptr);
    EXPECT_EQ(platform.CreateSysFont("Arial", 12, true, false, false, false), nullptr);
    EXPECT_TRUE(platform.GetExecutablePath().empty());
    EXPECT_TRUE(platform.GetFileVersion("/bin/sh").empty());
    EXPECT_TRUE(platform.GetCommandLine().empty());
    EXPECT_EQ(platform.GetCurrentThreadId(), 0u);
    EXPECT_EQ(platform.GetCPUCount(), 1);
    EXPECT_FALSE(platform.IsSocialSessionValid());

    platform.SetClipboard("copied");
    EXPECT_TRUE(platform.GetClipboard().Empty());

    // Starting at -1 proves that the call writes both outputs, since an untouched variable would
    // not read 0.
    int32_t x = -1;
    int32_t y = -1;
    platform.GetCursorPos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The default keeps no position: 40, 50 must not come back from the query that follows.
    platform.SetCursorPos(40, 50);
    platform.GetDrawCursorPos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    for (const bool forWindowMonitor : { true, false }) {
        int32_t width = 0;
        int32_t height = 0;
        platform.GetMaxWindowSize(forWindowMonitor, width, height);
        EXPECT_EQ(width, 10000);
        EXPECT_EQ(height, 10000);
    }
}

TEST(Platform, DefaultThreadOperationsStartNothing)
{
    Platform platform(nullptr);
    // The invalid handle goes through the remaining calls on purpose: setting a priority must
    // accept it, and a null pointer too, and waiting on it must return at once.
    host::ThreadHandle thread = platform.CreateThread(ReturnZero, nullptr);
    EXPECT_FALSE(thread.IsValid());
    platform.SetThreadPriority(&thread, 2);
    platform.SetThreadPriority(nullptr, 2);
    platform.WaitAndCloseThread(thread);
    EXPECT_FALSE(thread.IsValid());
}

TEST(Platform, ExecutablePathAnswersTheCache)
{
    Platform platform(nullptr);
    platform.exePath = "/opt/quorvane/quorvane2";
    EXPECT_EQ(platform.GetExecutablePath(), "/opt/quorvane/quorvane2");
}

// Records the font and data-folder requests that reach it.
class FontFolderPlatform : public Platform {
public:
    explicit FontFolderPlatform(VornAppBase* application) : Platform(application) {}

    Font* CreateSysFont(const DualString& face, int32_t size, bool bold, bool italic, bool underline,
                        bool keepSystemFont) override
    {
        // Flags appear only when set, so a swapped argument changes the string: bold and underline
        // give "Arial 10 bold underline".
        fonts.push_back(face.ToNarrowString() + " " + std::to_string(size) + (bold ? " bold" : "") +
                        (italic ? " italic" : "") + (underline ? " underline" : "") + (keepSystemFont ? " kept" : ""));
        return nullptr;
    }
    void InitAppDataFolder() override { ++folderSetUps; }

    std::vector<std::string> fonts;
    int folderSetUps = 0;
};

TEST(Platform, TheApplicationsFontAndDataFolderOperationsGoToItsPlatform)
{
    VornAppBase app;
    EXPECT_EQ(app.CreateSysFont("Tahoma", 8, false, false, false, false), nullptr);
    app.InitAppDataFolder();

    auto own = std::make_unique<FontFolderPlatform>(&app);
    // Taken before the move, which leaves own empty. The object itself stays where it is, now
    // owned by the application, so the reference remains valid while app keeps it.
    FontFolderPlatform& platform = *own;
    app.platform = std::move(own);
    EXPECT_EQ(app.CreateSysFont("Arial", 10, true, false, true, false), nullptr);
    EXPECT_EQ(app.CreateSysFont("Tahoma", 8, false, true, false, true), nullptr);
    app.InitAppDataFolder();
    EXPECT_EQ(platform.fonts, (std::vector<std::string> { "Arial 10 bold underline", "Tahoma 8 italic kept" }));
    // One and not two: the first InitAppDataFolder call came before this platform was installed.
    EXPECT_EQ(platform.folderSetUps, 1);
}

class CursorOnlyPlatform : public Platform {
public:
    CursorOnlyPlatform()
        : Platform(nullptr)
    {
    }

    void GetCursorPos(int32_t& x, int32_t& y) override
    {
        x = 123;
        y = -45;
    }
};

TEST(Platform, DrawCursorPositionFollowsAnOverriddenCursorPosition)
{
    CursorOnlyPlatform platform;
    int32_t x = 0;
    int32_t y = 0;
    // Only GetCursorPos is overridden, so these values can arrive only if the inherited function
    // calls it virtually and does not answer 0, 0 by itself.
    platform.GetDrawCursorPos(x, y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, -45);
}

class SizedDisplay : public DDInterface {
public:
    SizedDisplay(VornAppBase* owner, bool unchanged)
        : DDInterface(owner, -1)
        , sizeUnchanged(unchanged)
    {
    }

    bool MatchesDesktopSize() override { return sizeUnchanged; }

    bool sizeUnchanged = true;
};

struct FullScreenLostRow {
    const char* name;
    bool windowed;
    bool hasDisplay;
    bool sizeUnchanged;
    bool lost;
};

// The windowed rows try both size answers to show that the size does not matter there. The row
// without a display must answer false before anything is asked of the null pointer. Only the last
// row meets all three conditions.
const FullScreenLostRow fullScreenLostRows[] = {
    { "windowed, size changed", true, true, false, false },
    { "windowed, size kept", true, true, true, false },
    { "full screen without a display", false, false, false, false },
    { "full screen, size kept", false, true, true, false },
    { "full screen, size changed", false, true, false, true },
};

TEST(Platform, FullScreenIsLostOnlyWhenAFullScreenDisplayChangedSize)
{
    for (const FullScreenLostRow& row : fullScreenLostRows) {
        SCOPED_TRACE(row.name);
        VornAppBase app;
        app.windowed = row.windowed;
        // The application owns its display and deletes it.
        if (row.hasDisplay)
            app.display = new SizedDisplay(&app, row.sizeUnchanged);
        // Declared after the application it points to, so it is destroyed first. A new application
        // per row keeps one row's display out of the next.
        Platform platform(&app);
        EXPECT_EQ(platform.IsFullScreenLost(), row.lost);
    }
}

} // namespace
} // namespace Vorn
