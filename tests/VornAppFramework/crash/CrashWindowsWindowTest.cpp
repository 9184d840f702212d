// The crash windows drawn with the framework's widgets into a real window under an X server, driven
// by events posted into SDL's queue as the desktop would deliver them. What each window showed
// is written to "crash-window-*.png" in the working folder (the build folder under CTest) for
// people to look at, and pinned by the hash of the presented pixels. Without an X server the
// window tests are skipped; the headless ones run everywhere.
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/CrashTextArea.h"
#include "VornAppFramework/crash/CrashWindowWidgets.h"
#include "VornAppFramework/crash/CrashWindows.h"
#include "VornAppFramework/crash/HTTPTransfer.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"
#include "host/window/Window.h"
#include "tests/VornAppFramework/crash/CrashTestApp.h"
#include "tests/VornAppFramework/crash/LoopbackServer.h"
#include "tests/support/ShippedFonts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using HeadlessApp = test::CrashTestApp;

// Sets the report server and the crash texts for one test and clears them again.
struct CrashSetting {
    explicit CrashSetting(const std::string& server)
    {
        CrashReportServer = server;
        CrashTitle = "Exception at 0001:00011345";
        CrashReportText = "Exception: Access Violation (code 0xc0000005) at address 00412345 in thread 1F4\r\n"
                          "Module: Quorvane2\r\n"
                          "Logical Address: 0001:00011345\r\n"
                          "\r\n"
                          "7FFC1000 00412345 Vorn::Board::Draw()+345\r\n";
        CrashUserText.clear();
        CrashDemoAvailable = false;
    }
    ~CrashSetting()
    {
        CrashReportServer.clear();
        CrashUserText.clear();
        CrashUploadTransfer.Reset();
    }
};

// Frame positions worked out from the layout: a window at (x, y) has its client area at
// (x + 3, y + 3 + 20); the report window lies at (64, 64), the details window at (80, 80).
struct Point2 {
    int x;
    int y;
};
constexpr Point2 SendReportCentre { 67 + 8 + 94, 87 + 268 + 12 };
constexpr Point2 CloseNowCentre { 67 + 204 + 94, 87 + 268 + 12 };
constexpr Point2 CloseNowAloneCentre { 67 + 8 + 192, 87 + 268 + 12 };
constexpr Point2 ContinueCentre { 83 + 8 + 94, 103 + 268 + 12 };
constexpr Point2 DetailsAbortCentre { 83 + 204 + 94, 103 + 268 + 12 };
// The progress window at (64, 64): "Abort" at client (72, 36), 96 x 22.
constexpr Point2 ProgressAbortCentre { 67 + 72 + 48, 87 + 36 + 11 };
// The failure box at (96, 96): "Retry" at client (8, 48) and "Cancel" at (154, 48), 138 x 24.
constexpr Point2 RetryCentre { 99 + 8 + 69, 119 + 48 + 12 };
constexpr Point2 CancelCentre { 99 + 154 + 69, 119 + 48 + 12 };
// Over no window.
constexpr Point2 Aside { 700, 560 };

void Post(SDL_Event& event)
{
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void MoveTo(uint32_t window, Point2 at)
{
    SDL_Event event {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window;
    event.motion.x = at.x;
    event.motion.y = at.y;
    Post(event);
}

void Click(uint32_t window, Point2 at)
{
    MoveTo(window, at);
    for (const bool down : { true, false }) {
        SDL_Event event {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = window;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
        Post(event);
    }
    MoveTo(window, Aside);
}

void Type(uint32_t window, const char* text)
{
    SDL_Event event {};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    Post(event);
}

void PressEnter(uint32_t window)
{
    for (const bool down : { true, false }) {
        SDL_Event event {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = window;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        Post(event);
    }
}

void CloseWindow(uint32_t window)
{
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Post(event);
}

uint64_t HashPixels(const std::vector<uint32_t>& pixels)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint32_t pixel : pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixel >> shift) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

// What the window showed: written to fileName, and its hash.
uint64_t SaveShown(host::Window& window, const MemoryImage& frame, const std::string& fileName)
{
    std::vector<uint32_t> shown;
    int32_t width = 0;
    int32_t height = 0;
    if (!window.ReadPresentedPixels(shown, width, height)) {
        ADD_FAILURE() << "nothing presented";
        return 0;
    }
    EXPECT_EQ(width, frame.GetBitsWidth());
    EXPECT_EQ(height, frame.GetBitsHeight());
    ImageLib::Image picture(shown.data(), width, height, false);
    EXPECT_TRUE(ImageLib::WritePNG(fileName, picture));
    return HashPixels(shown);
}

// First in this file: CTest runs the binary in a folder without the game's "fonts/", and no test
// has set a font configuration yet, so no font file can be found.
TEST(CrashWindowsWithoutFonts, TheMessageBoxesTakeOver)
{
    CrashSetting setting("");
    EXPECT_FALSE(CrashWindowScreen(800, 600, false, false).HasFonts());
    host::VideoScope video("x11");
    if (!video.Started())
        GTEST_SKIP() << "no X server: " << video.Error();
    std::unique_ptr<host::Window> window = host::Window::Create("Quorvane 2", 800, 600);
    ASSERT_NE(window, nullptr);
    bool observed = false;
    EXPECT_FALSE(RunCrashWindowsInWindow(*window, 800, 600, false, true,
                                         [&](CrashWindowStage, int32_t, host::Window&, const MemoryImage&) {
                                             observed = true;
                                         }));
    EXPECT_FALSE(observed);
    EXPECT_FALSE(window->IsShown());
}

// One real window with video on the X server, the test's fonts and an application object.
class CrashWindowsRealWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!video.Started())
            GTEST_SKIP() << "no X server: " << video.Error();
        ASSERT_TRUE(test::UseShippedFonts());
        std::string error;
        window = host::Window::Create("Quorvane 2", 800, 600, &error);
        ASSERT_NE(window, nullptr) << error;
        window->MoveClientTo(0, 0);
        // Events of the desktop from before (the window's mapping, the pointer's entry) go first.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    uint32_t Id() const { return window->GetId(); }

    // Runs the windows; at each stage's pass given in steps, runs that step with the frame shown.
    using Step = std::function<void(const MemoryImage& frame)>;
    bool Run(std::map<std::pair<CrashWindowStage, int32_t>, Step> steps, std::vector<CrashWindowStage>* stages = nullptr)
    {
        return RunCrashWindowsInWindow(*window, 800, 600, CrashUploadOffered(), gVornApp != nullptr,
                                       [&](CrashWindowStage stage, int32_t pass, host::Window&, const MemoryImage& frame) {
                                           if (stages != nullptr && pass == 0)
                                               stages->push_back(stage);
                                           const auto step = steps.find({ stage, pass });
                                           if (step != steps.end())
                                               step->second(frame);
                                       });
    }

    host::VideoScope video { "x11" };
    std::unique_ptr<host::Window> window;
    HeadlessApp app;
};

TEST_F(CrashWindowsRealWindow, SendReportAndContinueUploadTheTypedText)
{
    test::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false);
    CrashSetting setting(server.Address());
    uint64_t reportHash = 0;
    uint64_t detailsHash = 0;
    std::vector<CrashWindowStage> stages;
    const bool shown = Run(
        {
            { { CrashWindowStage::Report, 0 },
              [&](const MemoryImage& frame) {
                  reportHash = SaveShown(*window, frame, "crash-window-report.png");
                  Click(Id(), SendReportCentre);
              } },
            { { CrashWindowStage::Details, 0 },
              [&](const MemoryImage&) {
                  // More lines than the box shows: it scrolls to keep the caret in view.
                  Type(Id(), "It froze on the map, twice.");
                  for (int step = 1; step <= 12; ++step) {
                      PressEnter(Id());
                      Type(Id(), ("Step " + std::to_string(step) + ".").c_str());
                  }
                  PressEnter(Id());
                  Type(Id(), "Then it closed.");
              } },
            { { CrashWindowStage::Details, 1 },
              [&](const MemoryImage& frame) {
                  detailsHash = SaveShown(*window, frame, "crash-window-details.png");
                  Click(Id(), ContinueCentre);
              } },
        },
        &stages);

    ASSERT_TRUE(shown);
    // Looked at in crash-window-report.png: "Fatal Error!" over the explanation in bold, the
    // report in a white box, its long first line wrapped at a blank, beside a disabled scroll bar,
    // "Send Report" and "Close Now" side by side.
    EXPECT_EQ(reportHash, 11362751048005184037u);
    // Looked at in crash-window-details.png: "Error Details" over the request for details, the
    // typed lines in a white box as tall as the report's, scrolled so that the last ones show with
    // the caret after "Then it closed.", its scroll bar's thumb at the bottom of the track, then
    // "Continue" and "Abort".
    EXPECT_EQ(detailsHash, 14562598963384486840u);
    ASSERT_GE(stages.size(), 2u);
    EXPECT_EQ(stages[0], CrashWindowStage::Report);
    EXPECT_EQ(stages[1], CrashWindowStage::Details);
    std::string typed = "It froze on the map, twice.";
    for (int step = 1; step <= 12; ++step)
        typed += "\r\nStep " + std::to_string(step) + ".";
    typed += "\r\nThen it closed.";
    EXPECT_EQ(CrashUserText, typed);
    EXPECT_EQ(CrashUploadTransfer.GetResult(), HTTPTransfer::Finished);
    const std::string request = server.Request();
    EXPECT_NE(request.find("name=\"usertext\"\r\n\r\n" + typed + "\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("name=\"errortitle\"\r\n\r\nException at 0001:00011345\r\n"), std::string::npos);
}

TEST_F(CrashWindowsRealWindow, EveryWayOutOfTheFirstTwoWindowsSendsNothing)
{
    test::LoopbackServer server("", false, false);
    struct Row {
        const char* name;
        bool withServer;
        // The step on the report window, and (when set) on the details window after "Send Report".
        std::function<void(uint32_t)> onReport;
        std::function<void(uint32_t)> onDetails;
    };
    const Row rows[] = {
        { "Close Now", true, [](uint32_t id) { Click(id, CloseNowCentre); }, nullptr },
        { "Close Now alone, without a server", false, [](uint32_t id) { Click(id, CloseNowAloneCentre); }, nullptr },
        { "Enter takes the default button, Close Now", true, [](uint32_t id) { PressEnter(id); }, nullptr },
        { "closing the report window", true, [](uint32_t id) { CloseWindow(id); }, nullptr },
        { "Abort in the details", true, [](uint32_t id) { Click(id, SendReportCentre); },
          [](uint32_t id) { Click(id, DetailsAbortCentre); } },
        { "closing the details window", true, [](uint32_t id) { Click(id, SendReportCentre); },
          [](uint32_t id) { CloseWindow(id); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CrashSetting setting(row.withServer ? server.Address() : "");
        std::vector<CrashWindowStage> stages;
        std::map<std::pair<CrashWindowStage, int32_t>, Step> steps;
        steps[{ CrashWindowStage::Report, 0 }] = [&](const MemoryImage& frame) {
            if (!row.withServer) {
                // Looked at in crash-window-report-close.png: the report as above, one "Close Now"
                // across the window.
                EXPECT_EQ(SaveShown(*window, frame, "crash-window-report-close.png"), 7013441152416305007u);
            }
            row.onReport(Id());
        };
        if (row.onDetails)
            steps[{ CrashWindowStage::Details, 0 }] = [&](const MemoryImage&) { row.onDetails(Id()); };
        ASSERT_TRUE(Run(steps, &stages));
        EXPECT_EQ(stages.size(), row.onDetails ? 2u : 1u);
        EXPECT_EQ(CrashUploadTransfer.GetResult(), HTTPTransfer::Idle);
        EXPECT_EQ(CrashUserText, "");
    }
}

TEST_F(CrashWindowsRealWindow, AbortStopsAnUploadThatWaits)
{
    // A server that never takes the connection: the upload waits until it is aborted.
    test::LoopbackServer server("", false, false);
    CrashSetting setting(server.Address());
    uint64_t progressHash = 0;
    std::vector<CrashWindowStage> stages;
    ASSERT_TRUE(Run(
        {
            { { CrashWindowStage::Report, 0 }, [&](const MemoryImage&) { Click(Id(), SendReportCentre); } },
            { { CrashWindowStage::Details, 0 }, [&](const MemoryImage&) { Click(Id(), ContinueCentre); } },
            { { CrashWindowStage::Progress, 0 },
              [&](const MemoryImage& frame) {
                  progressHash = SaveShown(*window, frame, "crash-window-progress.png");
                  Click(Id(), ProgressAbortCentre);
              } },
        },
        &stages));
    // Looked at in crash-window-progress.png: "Submitting Report" over "Please Wait" in large bold
    // and a small "Abort".
    EXPECT_EQ(progressHash, 16985170142742227193u);
    EXPECT_EQ(stages, (std::vector<CrashWindowStage> { CrashWindowStage::Report, CrashWindowStage::Details,
                                                        CrashWindowStage::Progress }));
    EXPECT_EQ(CrashUserText, "");
}

TEST_F(CrashWindowsRealWindow, AFailedUploadOffersRetryThenCancel)
{
    test::LoopbackServer server("HTTP/1.1 500 Busy\r\n\r\n", false, true, 2);
    CrashSetting setting(server.Address());
    uint64_t failedHash = 0;
    int failures = 0;
    ASSERT_TRUE(Run({
        { { CrashWindowStage::Report, 0 }, [&](const MemoryImage&) { Click(Id(), SendReportCentre); } },
        { { CrashWindowStage::Details, 0 }, [&](const MemoryImage&) { Click(Id(), ContinueCentre); } },
        { { CrashWindowStage::Failed, 0 },
          [&](const MemoryImage& frame) {
              ++failures;
              if (failures == 1) {
                  failedHash = SaveShown(*window, frame, "crash-window-failed.png");
                  Click(Id(), RetryCentre);
              } else {
                  Click(Id(), CancelCentre);
              }
          } },
    }));
    // Looked at in crash-window-failed.png: "Connection Failed" over "Failed to connect to
    // server." with "Retry" and "Cancel".
    EXPECT_EQ(failedHash, 13460698799010152931u);
    EXPECT_EQ(failures, 2);
    const std::string requests = server.Request();
    size_t count = 0;
    for (size_t at = requests.find("POST /tamblix_error.php"); at != std::string::npos;
         at = requests.find("POST /tamblix_error.php", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

// Clicks in frame coordinates straight into the screen's widget manager.
void ClickScreen(CrashWindowScreen& screen, Point2 at)
{
    screen.GetManager().MouseMove(at.x, at.y);
    screen.GetManager().MouseDown(at.x, at.y, 1);
    screen.GetManager().MouseUp(at.x, at.y, 1);
    screen.FinishInput();
}

TEST(CrashWindowScreen, WithoutAnApplicationSendReportAndContinueDoNothing)
{
    CrashSetting setting("");
    CrashWindowScreen screen(800, 600, true, false);
    ClickScreen(screen, SendReportCentre);
    EXPECT_EQ(screen.GetStage(), CrashWindowStage::Report);
    ClickScreen(screen, CloseNowCentre);
    EXPECT_EQ(screen.GetStage(), CrashWindowStage::Done);
}

TEST(CrashWindowScreen, ASmallGameStillGetsAFrameThatHoldsTheWindows)
{
    CrashSetting setting("");
    CrashWindowScreen small(160, 120, false, false);
    EXPECT_EQ(small.GetFrameWidth(), 640);
    EXPECT_EQ(small.GetFrameHeight(), 480);
    CrashWindowScreen large(1024, 768, false, false);
    EXPECT_EQ(large.GetFrameWidth(), 1024);
    EXPECT_EQ(large.GetFrameHeight(), 768);
}

TEST(CrashWindowScreen, TypedTextIsKeptAndCutAt8191Characters)
{
    HeadlessApp app;
    // A server that never takes the connection; each upload is aborted.
    test::LoopbackServer server("", false, false);
    CrashSetting setting(server.Address());
    struct Row {
        const char* name;
        std::string typed;
        std::string kept;
    };
    const Row rows[] = {
        { "nothing", "", "" },
        { "a sentence", "Lost my save", "Lost my save" },
        { "lines, broken by Enter", "Lost\rmy save\r", "Lost\r\nmy save\r\n" },
        { "a line break across the limit", std::string(8190, 'w') + "\n", std::string(8190, 'w') + "\r" },
        { "one below the limit", std::string(8190, 'x'), std::string(8190, 'x') },
        { "at the limit", std::string(8191, 'y'), std::string(8191, 'y') },
        { "one past the limit", std::string(8191, 'z') + "!", std::string(8191, 'z') },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CrashWindowScreen screen(800, 600, true, true);
        ClickScreen(screen, SendReportCentre);
        ASSERT_EQ(screen.GetStage(), CrashWindowStage::Details);
        // Typing is for short texts; a long one goes into the focused box at once, as a paste
        // would.
        auto* field = dynamic_cast<CrashTextArea*>(screen.GetManager().focusWidget);
        ASSERT_NE(field, nullptr);
        if (row.typed.size() < 100) {
            for (char ch : row.typed)
                screen.GetManager().KeyChar(static_cast<char16_t>(ch));
        } else {
            field->SetText(DualString(row.typed));
        }
        ClickScreen(screen, ContinueCentre);
        EXPECT_EQ(screen.GetStage(), CrashWindowStage::Progress);
        EXPECT_EQ(CrashUserText, row.kept);
        screen.CloseRequested();
        while (screen.GetStage() == CrashWindowStage::Progress)
            screen.Update();
        EXPECT_EQ(screen.GetStage(), CrashWindowStage::Done);
        CrashUploadTransfer.Reset();
    }
}

std::vector<uint32_t> FramePixels(CrashWindowScreen& screen)
{
    screen.Draw();
    const uint32_t* pixels = screen.GetFramePixels();
    return std::vector<uint32_t>(pixels, pixels + screen.GetFrameWidth() * screen.GetFrameHeight());
}

TEST(CrashWindowScreen, ALongReportScrollsByKeysAndWheelAndAShortOneStays)
{
    ASSERT_TRUE(test::UseShippedFonts());
    CrashSetting setting("");
    struct Row {
        const char* name;
        int lines;
        bool scrolls;
    };
    // The report box is 168 pixels high: about a dozen lines fit.
    const Row rows[] = { { "one line", 1, false }, { "ten lines", 10, false }, { "eighty lines", 80, true } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CrashReportText.clear();
        for (int i = 0; i < row.lines; ++i)
            CrashReportText += "Line " + std::to_string(i) + "\r\n";
        CrashWindowScreen screen(800, 600, false, false);
        WidgetManager& manager = screen.GetManager();
        const std::vector<uint32_t> top = FramePixels(screen);
        manager.KeyDown(host::VK_DOWN);
        const std::vector<uint32_t> down = FramePixels(screen);
        EXPECT_EQ(down != top, row.scrolls);
        manager.KeyDown(host::VK_HOME);
        EXPECT_TRUE(FramePixels(screen) == top);
        manager.KeyDown(host::VK_END);
        const std::vector<uint32_t> end = FramePixels(screen);
        EXPECT_EQ(end != top, row.scrolls);
        // Past the end nothing moves; the wheel away from the player scrolls back up.
        manager.KeyDown(host::VK_NEXT);
        EXPECT_TRUE(FramePixels(screen) == end);
        manager.MouseWheel(100);
        EXPECT_TRUE(FramePixels(screen) == top);
    }
}

} // namespace
} // namespace Vorn
