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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace Vorn {
namespace {

class SavingApp : public VornAppBase {
public:
    void WriteToRegistry() override { std::fputs("settings written\n", stderr); }
};

// In the death test's child: the application's platform with its window on the X server, then
// body, whose answer is the child's exit code.
[[noreturn]] void WithPlatform(const std::string& home, const std::function<int(PlatformWin&)>& body)
{
    setenv("XDG_CONFIG_HOME", (home + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "data").c_str(), 1);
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
    auto& platform = static_cast<PlatformWin&>(*app.platform);
    platform.Init();
    app.registryRead = true;
    if (platform.InitDisplay(true) != 0 || platform.GetMainWindow() == nullptr)
        _exit(3);
    _exit(body(platform));
}

// A byte written into a pipe whose reading end is closed: true when the write failed with EPIPE.
bool WriteNobodyReadsFails()
{
    int ends[2] = { -1, -1 };
    if (pipe(ends) != 0)
        return false;
    close(ends[0]);
    const bool failed = write(ends[1], "x", 1) < 0 && errno == EPIPE;
    close(ends[1]);
    return failed;
}

TEST(PlatformWinDeathTest, ALostDisplayWritesTheSettingsBeforeTheProcessEnds)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    const test::TempFolder home("vorn-display-lost");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WithPlatform(home.path,
                             [](PlatformWin& platform) {
                                 SDL_SysWMinfo info;
                                 SDL_VERSION(&info.version);
                                 if (!SDL_GetWindowWMInfo(
                                         static_cast<SDL_Window*>(platform.GetMainWindow()->GetSdlWindow()), &info))
                                     return 4;
                                 // The connection drops as when the X server goes away.
                                 shutdown(XConnectionNumber(info.info.x11.display), SHUT_RDWR);
                                 for (int round = 0; round < 100; ++round) {
                                     SDL_Event event;
                                     SDL_WaitEventTimeout(&event, 50);
                                 }
                                 return 5;
                             }),
                ::testing::ExitedWithCode(1), "settings written");
}

// Which of the two ends a lost X connection first depends on timing: the handler that writes the
// settings, or, for a write that meets the closed connection before a read notices it, SIGPIPE,
// which ends the process at once unless ignored. Once the platform runs, a write into a pipe
// nobody reads any more fails with EPIPE and the program goes on to its error path.
TEST(PlatformWinDeathTest, AWriteNobodyReadsFailsRatherThanEndingTheProgram)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    const test::TempFolder home("vorn-broken-pipe");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WithPlatform(home.path,
                             [](PlatformWin&) {
                                 const bool failed = WriteNobodyReadsFails();
                                 std::fputs(failed ? "the write failed\n" : "the write went through\n", stderr);
                                 return failed ? 6 : 7;
                             }),
                ::testing::ExitedWithCode(6), "the write failed");
}

} // namespace
} // namespace Vorn
