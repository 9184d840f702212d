// The guide's program in full screen on a screen larger than the program (1024 x 768, an X server
// of the test's own), on the 2D path and on the 3D one: what the screen shows is the program's
// 480 x 320 picture scaled to the screen's width keeping its shape, centred between black bars,
// and a click at the centre of the Count button as it stands on the screen is a click on that
// button. The screen is read and clicked through the X server, as a player's would be.
#include "VornAppFramework/resources/ImageLib.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/TestFolders.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
// The program's picture (480 x 320) at the screen's width: 1024 x 682, 43 rows of bar above.
constexpr int ShownTop = 43;
constexpr int ShownHeight = 682;
// The board's colour, and a point of it clear of its marker, coins, text and button: the
// program's (470, 250) on the screen.
constexpr uint32_t BoardColour = 0x203050;
constexpr int BoardX = 1002;
constexpr int BoardY = 575;
// The Count button's centre, the program's (80, 288), on the screen.
constexpr int ButtonX = 170;
constexpr int ButtonY = 656;

// The example program, which the test registration names in VORN_GUIDE_EXAMPLE.
std::string GuideProgram()
{
    const char* example = std::getenv("VORN_GUIDE_EXAMPLE");
    return example != nullptr ? example : "";
}

struct XDisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct XImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using XImagePtr = std::unique_ptr<XImage, XImageDestroyer>;

// The program's top-level window, by its title; 0 while there is none.
Window FindWindow(Display* display, const char* title)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (std::strcmp(name, title) == 0)
                found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

XImagePtr ReadScreen(Display* display)
{
    return XImagePtr(XGetImage(display, DefaultRootWindow(display), 0, 0, ScreenWidth, ScreenHeight, AllPlanes,
                               ZPixmap));
}

uint32_t At(XImage& screen, int x, int y)
{
    return static_cast<uint32_t>(XGetPixel(&screen, x, y)) & 0xFFFFFFu;
}

// Each channel within two steps: the 3D path filters the picture it scales.
bool Near(uint32_t colour, uint32_t wanted)
{
    for (const int shift : { 0, 8, 16 }) {
        const int difference = static_cast<int>((colour >> shift) & 0xFF) - static_cast<int>((wanted >> shift) & 0xFF);
        if (difference < -2 || difference > 2)
            return false;
    }
    return true;
}

// The screen as a PNG beside the test, for people to look at.
void WriteShot(XImage& screen, const std::string& path)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(ScreenWidth) * ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x)
            pixels[static_cast<size_t>(y) * ScreenWidth + static_cast<size_t>(x)] = 0xFF000000u | At(screen, x, y);
    }
    Vorn::ImageLib::Image shot(pixels.data(), ScreenWidth, ScreenHeight, false);
    EXPECT_TRUE(Vorn::ImageLib::WritePNG(path, shot)) << path;
}

void SendButton(Display* display, Window window, int type)
{
    XEvent event {};
    event.xbutton.type = type;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = ButtonX;
    event.xbutton.y = ButtonY;
    event.xbutton.x_root = ButtonX;
    event.xbutton.y_root = ButtonY;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
}

// What a window manager sends when the player closes the window.
void SendClose(Display* display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

struct PathCase {
    const char* name;
    // The stored settings the program starts with, beside full screen.
    const char* settings;
    const char* shot;
    bool threeD;
};

class GuideFullScreen : public ::testing::TestWithParam<PathCase> {};

TEST_P(GuideFullScreen, ThePictureIsCentredScaledBetweenBlackBarsAndClicksReachTheButton)
{
    const PathCase& path = GetParam();
    const Vorn::test::OwnXServer server("1024x768x24");
    if (server.display.empty())
        GTEST_SKIP() << "no Xvfb";
    const Vorn::test::TempFolder home("vorn-guide-full-screen");
    const std::string settingsFile = home.path + "config/QuorvaneExamples/Guide/user.settings";
    std::filesystem::create_directories(std::filesystem::path(settingsFile).parent_path());
    std::ofstream(settingsFile) << "[SOFTWARE\\QuorvaneExamples\\Guide]\nScreenMode=number:1\n" << path.settings;

    // The program runs on its own thread's child; it ends when the test closes its window, and
    // by itself after a minute should the test never get that far.
    Vorn::test::ChildRun run;
    std::thread program([&] {
        run = Vorn::test::RunChild("/", { GuideProgram(), "-quitafter=6000" },
                                   { { "DISPLAY", server.display },
                                     { "SDL_VIDEODRIVER", "x11" },
                                     { "XDG_CONFIG_HOME", home.path + "config" },
                                     { "XDG_DATA_HOME", home.path + "data" },
                                     { "XDG_RUNTIME_DIR", home.path } });
    });
    // A failed assertion leaves early: the program still ends, by itself, before the test does.
    struct Joiner {
        std::thread& thread;
        ~Joiner()
        {
            if (thread.joinable())
                thread.join();
        }
    } joiner { program };

    const std::unique_ptr<Display, XDisplayCloser> display(XOpenDisplay(server.display.c_str()));
    ASSERT_NE(display, nullptr);
    // The program makes its window again when it changes mode: one the test found may be gone by
    // the time it asks about it, which is no reason to end.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // The window over the whole screen, and a frame on the screen that shows the board.
    Window window = 0;
    XWindowAttributes attributes {};
    XImagePtr screen;
    bool shown = false;
    for (int tries = 0; tries < 600 && !shown; ++tries) {
        std::this_thread::sleep_for(100ms);
        window = FindWindow(display.get(), "Guide");
        if (window == 0 || XGetWindowAttributes(display.get(), window, &attributes) == 0 ||
            attributes.map_state != IsViewable || attributes.width != ScreenWidth || attributes.height != ScreenHeight)
            continue;
        screen = ReadScreen(display.get());
        shown = screen != nullptr && Near(At(*screen, BoardX, BoardY), BoardColour);
    }
    if (!shown && screen != nullptr)
        WriteShot(*screen, path.shot);
    ASSERT_TRUE(shown) << "no full-screen window showing the board; the window is " << attributes.width << " x "
                       << attributes.height << " at " << attributes.x << ", " << attributes.y << "\n"
                       << run.output;
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    // A frame more, so that no half-presented one is judged.
    std::this_thread::sleep_for(500ms);
    screen = ReadScreen(display.get());
    ASSERT_NE(screen, nullptr);
    WriteShot(*screen, path.shot);

    // Black bars above and below, nothing of the picture in them.
    int barPixels = 0;
    for (const int y : { 0, ShownTop / 2, ShownTop - 1, ShownTop + ShownHeight, ScreenHeight - 1 }) {
        for (int x = 0; x < ScreenWidth; ++x)
            barPixels += At(*screen, x, y) != 0 ? 1 : 0;
    }
    EXPECT_EQ(barPixels, 0) << "pixels of the bars that are not black";
    // The board, which covers the program's window, fills the screen's width and the 682 rows
    // between the bars: 480 x 320 scaled by the same 2.13 both ways.
    for (const int x : { 0, ScreenWidth / 2, ScreenWidth - 1 }) {
        EXPECT_TRUE(Near(At(*screen, x, ShownTop), BoardColour)) << "top row at x " << x;
        EXPECT_TRUE(Near(At(*screen, x, ShownTop + ShownHeight - 1), BoardColour)) << "bottom row at x " << x;
    }
    for (const int y : { ShownTop, ScreenHeight / 2, ShownTop + ShownHeight - 1 }) {
        EXPECT_TRUE(Near(At(*screen, 0, y), BoardColour)) << "left column at y " << y;
        EXPECT_TRUE(Near(At(*screen, ScreenWidth - 1, y), BoardColour)) << "right column at y " << y;
    }

    // The pointer goes to the button's centre on the screen (the server moves it, as a mouse
    // would), and the button is pressed and let go there.
    XWarpPointer(display.get(), None, DefaultRootWindow(display.get()), 0, 0, 0, 0, ButtonX, ButtonY);
    XSync(display.get(), False);
    std::this_thread::sleep_for(300ms);
    SendButton(display.get(), window, ButtonPress);
    XSync(display.get(), False);
    std::this_thread::sleep_for(300ms);
    SendButton(display.get(), window, ButtonRelease);
    XSync(display.get(), False);
    std::this_thread::sleep_for(500ms);
    SendClose(display.get(), window);
    XSync(display.get(), False);
    program.join();

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("quit after"), std::string::npos) << "the program ended before the test closed it\n"
                                                                << run.output;
    // The click counted, and kept at the end.
    const std::string kept = Vorn::test::ReadFile(settingsFile);
    EXPECT_NE(kept.find("Clicks=number:1\n"), std::string::npos) << kept;
    // The path taken: the 3D path's test ran and passed, and 3D stayed on to the end (a 3D path
    // that failed gives way to 2D and stores that); the 2D path never tried 3D.
    const bool tested3D = kept.find("\\Test3D9]\nDisplayGUID=") != std::string::npos;
    EXPECT_EQ(tested3D, path.threeD) << kept;
    if (path.threeD) {
        EXPECT_NE(kept.find("FailureReason=string:\n"), std::string::npos) << kept;
        EXPECT_EQ(kept.find("Is3D=number:0"), std::string::npos) << kept;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, GuideFullScreen,
                         ::testing::Values(PathCase { "TwoD", "", "guide-full-screen-2d.png", false },
                                           PathCase { "ThreeD", "Is3D=number:1\n", "guide-full-screen-3d.png", true }),
                         [](const ::testing::TestParamInfo<PathCase>& pathCase) {
                             return std::string(pathCase.param.name);
                         });

} // namespace
