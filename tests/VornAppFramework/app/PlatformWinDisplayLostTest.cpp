// The application when its X display goes away: X11's own names (Window, Display) stay in this
// file, apart from the other desktop-platform tests.
#include "VornAppFramework/app/PlatformWin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "host/window/Window.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace Vorn {
namespace {

class SavingApp : public VornAppBase {
public:
    void WriteToRegistry() override { std::fputs("settings written\n", stderr); }
};

TEST(PlatformWinDeathTest, ALostDisplayWritesTheSettingsBeforeTheProcessEnds)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    const test::TempFolder home("vorn-display-lost");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("XDG_CONFIG_HOME", (home.path + "config").c_str(), 1);
            setenv("XDG_DATA_HOME", (home.path + "data").c_str(), 1);
            host::VideoScope video("x11");
            if (!video.Started())
                _exit(2);
            SavingApp app;
            app.companyName = "VornTest";
            app.productName = "PlatformWinDisplayLost";
            app.useAppDataFolder = false;
            app.width = 64;
            app.height = 48;
            app.platform = std::make_unique<PlatformWin>(&app);
            auto* platform = static_cast<PlatformWin*>(app.platform.get());
            platform->Init();
            app.registryRead = true;
            if (platform->InitDisplay(true) != 0 || platform->GetMainWindow() == nullptr)
                _exit(3);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(platform->GetMainWindow()->GetSdlWindow()), &info))
                _exit(4);
            // The connection drops as when the X server goes away.
            shutdown(XConnectionNumber(info.info.x11.display), SHUT_RDWR);
            for (int round = 0; round < 100; ++round) {
                SDL_Event event;
                SDL_WaitEventTimeout(&event, 50);
            }
            _exit(5);
        },
        ::testing::ExitedWithCode(1), "settings written");
}

} // namespace
} // namespace Vorn
