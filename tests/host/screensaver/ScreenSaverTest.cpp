// The X server's screen-saver settings and idle time as the program reads them, and SDL's switch
// as the program sets it, on the test's X server.
#include "host/screensaver/ScreenSaver.h"

#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

namespace Vorn {
namespace {

// Sets the X server's screen-saver timeout for the test's length, then puts back what was there.
class ServerTimeout {
public:
    explicit ServerTimeout(int seconds)
        : display(XOpenDisplay(nullptr))
    {
        if (display == nullptr)
            return;
        XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
        XSetScreenSaver(display, seconds, interval, blanking, exposures);
        XSync(display, False);
    }
    ~ServerTimeout()
    {
        if (display == nullptr)
            return;
        XSetScreenSaver(display, timeout, interval, blanking, exposures);
        XCloseDisplay(display);
    }
    ServerTimeout(const ServerTimeout&) = delete;
    ServerTimeout& operator=(const ServerTimeout&) = delete;

    Display* display = nullptr;

private:
    int timeout = 0;
    int interval = 0;
    int blanking = 0;
    int exposures = 0;
};

TEST(ScreenSaver, TheServersTimeoutAndIdleTimeAreReadAndTheSwitchIsSet)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    EXPECT_FALSE(host::QueryScreenSaver().known) << "without video nothing is asked";
    host::VideoScope video("x11");
    ASSERT_TRUE(video.Started()) << video.Error();
    {
        const ServerTimeout saver(600);
        ASSERT_NE(saver.display, nullptr);
        const host::ScreenSaverState state = host::QueryScreenSaver();
        ASSERT_TRUE(state.known);
        EXPECT_TRUE(state.enabled);
        EXPECT_EQ(state.timeoutSeconds, 600u);
        EXPECT_FALSE(state.running);
        EXPECT_LT(state.idleMs, 24u * 3600 * 1000);
    }
    {
        const ServerTimeout none(0);
        const host::ScreenSaverState state = host::QueryScreenSaver();
        ASSERT_TRUE(state.known);
        EXPECT_FALSE(state.enabled);
    }
    EXPECT_FALSE(host::ScreenSaverAllowed()) << "SDL holds it off from the start of video";
    host::AllowScreenSaver(true);
    EXPECT_TRUE(host::ScreenSaverAllowed());
    host::AllowScreenSaver(false);
    EXPECT_FALSE(host::ScreenSaverAllowed());
}

} // namespace
} // namespace Vorn
