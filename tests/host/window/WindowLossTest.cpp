// Windows that vanish under the program: X11's own names (Window, Display) live here apart from
// the other window tests, which use ours.
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Vorn {

namespace {

unsigned long XWindowOf(const host::Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window.GetSdlWindow()), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

// What another X client does to our window: destroy it, or have the server drop our connection.
void ActAsAnotherClient(unsigned long xWindow, bool killOurConnection)
{
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    if (killOurConnection)
        XKillClient(other, xWindow);
    else
        XDestroyWindow(other, xWindow);
    XSync(other, False);
    XCloseDisplay(other);
}

bool PresentOnePixel(host::Window& window)
{
    const uint32_t pixel = 0xFF336699;
    host::PresentImage image;
    image.pixels = &pixel;
    image.pitchBytes = 4;
    image.width = 1;
    image.height = 1;
    return window.Present(image, false);
}

TEST(WindowLoss, DestroyedFromOutsideIsACloseRequestOnX11)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    host::VideoScope video("x11");
    ASSERT_TRUE(video.Started()) << video.Error();
    std::unique_ptr<host::Window> window = host::Window::Create("test", 4, 4);
    ASSERT_NE(window, nullptr);
    window->Show();
    ASSERT_TRUE(PresentOnePixel(*window)) << window->LastPresentError();
    const unsigned long xWindow = XWindowOf(*window);
    ASSERT_NE(xWindow, 0u);

    ActAsAnotherClient(xWindow, false);
    bool closeRequested = false;
    // Bounded: the server has already sent the notice; this only waits for it to be read.
    for (int round = 0; round < 100 && !closeRequested; ++round) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 50) == 0)
            continue;
        closeRequested = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                         event.window.windowID == window->GetId();
    }
    EXPECT_TRUE(closeRequested);
    // Drawing into the lost window and destroying it fail quietly; the process goes on.
    static_cast<void>(PresentOnePixel(*window));
    window.reset();
}

// The first accelerated renderer would make SDL swap an ordinary window's X window for an
// OpenGL-capable one, and the old window's DestroyNotify would read as a close request.
TEST(WindowLoss, TheFirstPresentKeepsTheWindow)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    host::VideoScope video("x11");
    ASSERT_TRUE(video.Started()) << video.Error();
    std::unique_ptr<host::Window> window = host::Window::Create("test", 4, 4);
    ASSERT_NE(window, nullptr);
    window->Show();
    const unsigned long before = XWindowOf(*window);
    ASSERT_TRUE(PresentOnePixel(*window)) << window->LastPresentError();
    EXPECT_EQ(XWindowOf(*window), before);

    bool closeRequested = false;
    // The server sends its notices at once; a quiet round means every event has been read.
    for (int round = 0; round < 40; ++round) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 50) == 0)
            break;
        closeRequested = closeRequested || (event.type == SDL_WINDOWEVENT &&
                                            event.window.event == SDL_WINDOWEVENT_CLOSE);
    }
    EXPECT_FALSE(closeRequested);
}

TEST(WindowLossDeathTest, LostDisplayConnectionRunsTheHandlerThenEndsWithCodeOne)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            host::VideoScope video("x11");
            if (!video.Started())
                _exit(2);
            host::SetDisplayLostHandler([] { std::fputs("settings written\n", stderr); });
            std::unique_ptr<host::Window> window = host::Window::Create("test", 4, 4);
            if (window == nullptr)
                _exit(3);
            window->Show();
            ActAsAnotherClient(XWindowOf(*window), true);
            for (int round = 0; round < 100; ++round) {
                SDL_Event event;
                SDL_WaitEventTimeout(&event, 50);
            }
            _exit(4);
        },
        ::testing::ExitedWithCode(1), "settings written");
}

} // namespace
} // namespace Vorn
