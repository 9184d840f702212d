#include "VornAppFramework/app/PlatformWin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/clipboard/Clipboard.h"
#include "host/cursor/Cursor.h"
#include "host/events/Events.h"
#include "host/screensaver/ScreenSaver.h"
#include "host/time/Time.h"
#include "host/window/Window.h"

#include "tests/support/TestFolders.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

TEST(PlatformWin, PlacesFramedWindowsOnTheWorkArea)
{
    struct Row {
        const char* name;
        host::WindowRect work;
        int32_t outerWidth;
        int32_t outerHeight;
        bool stored;
        int32_t storedX;
        int32_t storedY;
        int32_t x;
        int32_t y;
    };
    static const Row rows[] = {
        { "centred at 0.382 of the free height", { 0, 0, 1280, 1024 }, 806, 629, false, 0, 0, 237, 150 },
        { "centred on a work area with an offset", { 100, 30, 1380, 1054 }, 806, 629, false, 0, 0, 337, 180 },
        { "stored position kept", { 0, 0, 1280, 1024 }, 806, 629, true, 100, 200, 100, 200 },
        { "stored far outside, clamped 4 px inside", { 0, 0, 1280, 1024 }, 806, 629, true, -500, 5000, 4, 391 },
        { "stored beyond the right and top edges", { 0, 0, 1280, 1024 }, 806, 629, true, 5000, -5, 470, 4 },
        { "reaching the right margin exactly is moved in", { 0, 0, 1280, 1024 }, 806, 629, true, 470, 4, 470, 4 },
        { "one pixel short of the right margin stays", { 0, 0, 1280, 1024 }, 806, 629, true, 469, 4, 469, 4 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WindowPlacement place =
            PlaceFramedWindow(row.work, row.outerWidth, row.outerHeight, row.stored, row.storedX, row.storedY);
        EXPECT_EQ(place.x, row.x);
        EXPECT_EQ(place.y, row.y);
    }
}

TEST(PlatformWin, KeepsTheAspectWhenAResizeEnds)
{
    struct Row {
        const char* name;
        float aspect;
        int32_t width;
        int32_t height;
        int32_t expectedWidth;
        int32_t expectedHeight;
    };
    static const Row rows[] = {
        { "wider than 4:3: the height follows", 4.0f / 3.0f, 1000, 600, 1000, 750 },
        { "taller than 4:3: the width follows", 4.0f / 3.0f, 800, 900, 1200, 900 },
        { "already 4:3", 4.0f / 3.0f, 800, 600, 800, 600 },
        { "portrait game: the width always follows", 0.75f, 1000, 600, 450, 600 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int32_t width = row.width;
        int32_t height = row.height;
        KeepAspectOnResize(row.aspect, width, height);
        EXPECT_EQ(width, row.expectedWidth);
        EXPECT_EQ(height, row.expectedHeight);
    }
}

// Bounding box of the drawn (not transparent) pixels of a cursor bitmap.
host::WindowRect DrawnBox(const CursorBitmap& bitmap)
{
    host::WindowRect box { 32, 32, -1, -1 };
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            const auto byte = static_cast<size_t>(y * 4 + x / 8);
            const auto bit = static_cast<uint8_t>(0x80u >> (x % 8));
            const bool transparent = (bitmap.andMask[byte] & bit) != 0 && (bitmap.xorMask[byte] & bit) == 0;
            if (transparent)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

TEST(PlatformWin, BuiltInCursorsHaveTheirSizesAndHotspots)
{
    struct Row {
        int32_t kind;
        int32_t width;
        int32_t height;
        int32_t hotX;
    };
    static const Row rows[] = {
        { 0, 12, 21, 10 }, { 1, 17, 22, 10 }, { 2, 18, 22, 15 }, { 3, 7, 16, 10 },  { 4, 20, 20, 10 }, { 5, 21, 21, 10 },
        { 6, 15, 15, 10 }, { 7, 9, 21, 10 },  { 8, 15, 15, 10 }, { 9, 21, 9, 10 }, { 10, 13, 22, 10 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(row.kind));
        CursorBitmap bitmap;
        ASSERT_TRUE(GetCursorBitmap(row.kind, bitmap));
        const host::WindowRect box = DrawnBox(bitmap);
        EXPECT_EQ(box.Width(), row.width);
        EXPECT_EQ(box.Height(), row.height);
        EXPECT_EQ(bitmap.hotX, row.hotX);
        EXPECT_EQ(bitmap.hotY, 10);
        EXPECT_TRUE(bitmap.hotX >= box.left && bitmap.hotX < box.right && bitmap.hotY >= box.top
                    && bitmap.hotY < box.bottom);
    }
    for (const int32_t kind : { -1, 11, 12, 13 }) {
        CursorBitmap bitmap;
        EXPECT_FALSE(GetCursorBitmap(kind, bitmap)) << kind;
    }
}

class RecordingApp : public VornAppBase {
public:
    void HandleInstanceMessage(int64_t param, int64_t extra) override
    {
        ++instanceSignals;
        VornAppBase::HandleInstanceMessage(param, extra);
    }

    int instanceSignals = 0;
};

// An application with the desktop platform, its window and its 2D display on a 1280 x 1024 work
// area.
class PlatformWinApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.companyName = "VornTest";
        app.productName = "PlatformWinTest" + std::to_string(::getpid());
        app.useAppDataFolder = false;
        app.width = 320;
        app.height = 240;
        app.platform = std::make_unique<PlatformWin>(&app);
        platform = static_cast<PlatformWin*>(app.platform.get());
        platform->Init();
    }

    void TearDown() override { platform->DestroyWindow(); }

    host::WorkAreaOverrideScope workArea = host::OverrideWorkArea(host::WindowRect { 0, 0, 1280, 1024 });
    RecordingApp app;
    PlatformWin* platform = nullptr;
};

// Opens the window on the 1280 x 1024 work area, runs a few updates, draws a frame into the
// display and reads back what the window shows.
void OpenDrawAndPresent(VornAppBase& app, PlatformWin* platform)
{
    ASSERT_EQ(platform->InitDisplay(true), 0);
    host::Window* window = platform->GetMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(app.hwnd, window);
    EXPECT_EQ(app.display, platform->display);
    EXPECT_TRUE(app.isPhysWindowed);
    EXPECT_FALSE(window->IsShown());

    const host::WindowRect frame = window->GetFrameRect();
    EXPECT_EQ(frame.left, (1280 - frame.Width()) / 2);
    EXPECT_EQ(frame.top, static_cast<int32_t>(0.382 * (1024 - frame.Height())));
    EXPECT_EQ(window->GetClientRect().Width(), 320);
    EXPECT_EQ(window->GetClientRect().Height(), 240);

    platform->ShowWindow(host::SW_SHOWNORMAL);
    EXPECT_TRUE(window->IsShown());
    for (int i = 0; i < 3; ++i)
        app.UpdateApp();
    EXPECT_EQ(app.updateCount, 3);

    Image* screen = app.display->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    Graphics g(screen);
    g.SetColor(Color(0xFF20C040u));
    g.FillRect(0, 0, 320, 240);
    ASSERT_TRUE(platform->RedrawDisplay(nullptr));

    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(window->ReadPresentedPixels(pixels, width, height));
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    // The fill may round each channel by one on its way to the display's format.
    const uint32_t shown = pixels[static_cast<size_t>(120 * width + 160)];
    for (const int32_t shift : { 16, 8, 0 }) {
        const int32_t expected = static_cast<int32_t>((0xFF20C040u >> shift) & 0xFFu);
        EXPECT_NEAR(static_cast<int32_t>((shown >> shift) & 0xFFu), expected, 1) << shift;
    }

    std::unique_ptr<DDImage> image(platform->CreateDisplayImage());
    EXPECT_NE(image, nullptr);
}

TEST_F(PlatformWinApp, OpensItsWindowDrawsAndPresentsAFrame)
{
    OpenDrawAndPresent(app, platform);
}

TEST(PlatformWin, OpensItsWindowDrawsAndPresentsAFrameOnX11)
{
    host::VideoScope video("x11");
    if (!video.Started())
        GTEST_SKIP() << "no X server: " << video.Error();
    host::WorkAreaOverrideScope workArea = host::OverrideWorkArea(host::WindowRect { 0, 0, 1280, 1024 });
    RecordingApp app;
    app.companyName = "VornTest";
    app.productName = "PlatformWinTestX11" + std::to_string(::getpid());
    app.useAppDataFolder = false;
    app.width = 320;
    app.height = 240;
    app.platform = std::make_unique<PlatformWin>(&app);
    auto* platform = static_cast<PlatformWin*>(app.platform.get());
    platform->Init();
    EXPECT_EQ(host::VideoDriverName(), "x11");
    OpenDrawAndPresent(app, platform);
    platform->DestroyWindow();
}

// The desktop platform, counting the frames it hands its display to present.
class PresentCountingPlatform : public PlatformWin {
public:
    using PlatformWin::PlatformWin;
    bool RedrawDisplay(const Rect* updateRect) override
    {
        ++presents;
        return PlatformWin::RedrawDisplay(updateRect);
    }

    int presents = 0;
};

// An 800 x 600 window whose one widget does not change, after a widget changed the cursor, run
// for five seconds of updates on the test clock: its display presents the first frame and the
// once-a-second frame, not one frame per update.
TEST(PlatformWinIdle, AnUnchangedWindowIsNotPresentedAgainEveryUpdate)
{
    host::TestClock clock(100000);
    auto clockScope = host::InstallTestClock(clock);
    host::WorkAreaOverrideScope workArea = host::OverrideWorkArea(host::WindowRect { 0, 0, 1280, 1024 });
    VornAppBase app;
    app.companyName = "VornTest";
    app.productName = "PlatformWinIdleTest" + std::to_string(::getpid());
    app.useAppDataFolder = false;
    app.width = 800;
    app.height = 600;
    auto counting = std::make_unique<PresentCountingPlatform>(&app);
    PresentCountingPlatform* platform = counting.get();
    app.platform = std::move(counting);
    platform->Init();
    ASSERT_EQ(platform->InitDisplay(true), 0);
    platform->ShowWindow(host::SW_SHOWNORMAL);
    Widget board;
    board.Resize(0, 0, 800, 600);
    app.widgetManager->AddWidget(&board);
    app.mouseIn = true;
    app.SetCursor(CursorKind::Hand);
    app.ResetUpdateTimer(false);

    const auto runFor = [&](uint32_t spanMs) {
        const uint32_t start = clock.NowMs();
        bool updated = false;
        for (int pass = 0; pass < 100000 && clock.NowMs() - start < spanMs; ++pass)
            app.RunAppStep(updated);
    };
    runFor(5000);
    EXPECT_GE(app.updateCount, 499);
    EXPECT_GE(platform->presents, 1);
    EXPECT_LE(platform->presents, 1 + 5);

    // A changed widget is presented at the next frame; an uncovered window at once.
    const int idlePresents = platform->presents;
    board.MarkDirty();
    runFor(30);
    EXPECT_EQ(platform->presents, idlePresents + 1);
    app.initDone = true;
    app.mainLoopActive = true;
    host::WindowMessage paint;
    paint.window = platform->GetMainWindow()->GetId();
    paint.message = host::WM_PAINT;
    platform->WindowProc(paint);
    EXPECT_EQ(platform->presents, idlePresents + 2);

    app.widgetManager->RemoveWidget(&board);
    platform->DestroyWindow();
}

TEST_F(PlatformWinApp, StoredPreferredSizeIsClampedToTheWorkAreaWithItsAspect)
{
    app.width = 800;
    app.height = 600;
    app.preferredWidth = 1000;
    app.preferredHeight = 900;
    app.keepAspect = true;
    app.ClampPreferredSize();
    EXPECT_EQ(app.preferredWidth, 1200);
    EXPECT_EQ(app.preferredHeight, 900);
}

TEST_F(PlatformWinApp, CloseButtonEndsTheProgramNormally)
{
    ASSERT_EQ(platform->InitDisplay(true), 0);
    host::WindowMessage close;
    close.window = platform->GetMainWindow()->GetId();
    close.message = host::WM_CLOSE;
    platform->GetMessagePump()->PostMessage(close);

    EXPECT_TRUE(platform->PumpMessages());
    ASSERT_FALSE(app.inputQueue.empty());
    EXPECT_EQ(app.inputQueue.back().type, 17);
    EXPECT_FALSE(app.shutdown);
    // The main loop's input phase turns the close request into the normal shut-down, after which
    // the program entry returns 0.
    app.ProcessInputQueue(false);
    EXPECT_TRUE(app.shutdown);
    // Nothing is pumped once shut-down began.
    platform->GetMessagePump()->PostMessage(close);
    const size_t queued = app.inputQueue.size();
    platform->PumpMessages();
    EXPECT_EQ(app.inputQueue.size(), queued);
}

TEST_F(PlatformWinApp, WindowMessagesBecomeInputEvents)
{
    ASSERT_EQ(platform->InitDisplay(true), 0);
    const uint32_t id = platform->GetMainWindow()->GetId();
    struct Row {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
        int32_t type;
        int32_t param;
        int32_t x;
        int32_t y;
    };
    static const Row rows[] = {
        { host::WM_KEYDOWN, 0x41, 1, 12, 0x41, 1, 0 },
        { host::WM_CHAR, 13, 1, 16, 13, 1, 0 },
        { host::WM_LBUTTONDOWN, 0, host::MakeLParam(30, -2), 3, 0, 30, -2 },
        { host::WM_RBUTTONDBLCLK, 0, host::MakeLParam(5, 6), 7, 0, 5, 6 },
        { host::WM_MOUSEWHEEL, static_cast<uint64_t>(host::MakeLParam(0, -360)), host::MakeLParam(7, 8), 18, -360, 7, 8 },
        { host::WM_TIMER, UpdateTimerId, 0, 2, UpdateTimerId, 0, 0 },
        { host::WM_ACTIVATEAPP, 0, 0, 21, 0, 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        app.inputQueue.clear();
        host::WindowMessage message;
        message.window = id;
        message.message = row.message;
        message.wParam = row.wParam;
        message.lParam = row.lParam;
        platform->WindowProc(message);
        ASSERT_EQ(app.inputQueue.size(), 1u);
        EXPECT_EQ(app.inputQueue.front().type, row.type);
        EXPECT_EQ(app.inputQueue.front().param, row.param);
        EXPECT_EQ(app.inputQueue.front().x, row.x);
        EXPECT_EQ(app.inputQueue.front().y, row.y);
    }
}

// Screen-saver mode: where the cursor stood when the window opened is no movement; three moves
// are swallowed, the fourth ends the screen saver, and any key or button ends it at once. Ending
// it lets the message through and asks the window to close.
TEST_F(PlatformWinApp, ScreenSaverModeEndsOnTheFourthMoveOrAnyKeyOrButton)
{
    // A window under the cursor first, so that the screen saver's window, which covers the
    // screen from its corner, opens with the cursor away from that corner.
    ASSERT_EQ(platform->InitDisplay(true), 0);
    platform->SetCursorPos(40, 30);
    app.screenSaver = true;
    app.windowed = false;
    ASSERT_EQ(platform->InitDisplay(true), 0);
    int32_t x = 0;
    int32_t y = 0;
    platform->GetCursorPos(x, y);
    ASSERT_NE(host::MakeLParam(x, y), 0) << "the cursor is in the window's corner";

    host::WindowMessage message;
    message.window = platform->GetMainWindow()->GetId();
    const auto types = [this] {
        std::vector<int32_t> seen;
        for (const InputEvent& event : app.inputQueue)
            seen.push_back(event.type);
        app.inputQueue.clear();
        return seen;
    };
    // What the window's opening reported is not this test's.
    platform->PumpMessages();
    types();
    message.message = host::WM_MOUSEMOVE;
    for (int32_t step = 0; step <= 3; ++step) {
        message.lParam = host::MakeLParam(x + step, y);
        platform->WindowProc(message);
        platform->PumpMessages();
        EXPECT_EQ(types(), std::vector<int32_t>()) << step;
    }
    message.lParam = host::MakeLParam(x + 4, y);
    platform->WindowProc(message);
    platform->PumpMessages();
    EXPECT_EQ(types(), (std::vector<int32_t> { InputEventType::MouseMove, InputEventType::Close }));

    struct Row {
        uint32_t message;
        int32_t type;
    };
    static const Row rows[] = {
        { host::WM_KEYDOWN, InputEventType::KeyDown },     { host::WM_SYSKEYDOWN, InputEventType::SysKeyDown },
        { host::WM_LBUTTONDOWN, InputEventType::LeftDown }, { host::WM_RBUTTONDOWN, InputEventType::RightDown },
        { host::WM_MBUTTONDOWN, InputEventType::MiddleDown },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        platform->filterClosing = false;
        message.message = row.message;
        message.wParam = row.message == host::WM_SYSKEYDOWN ? 0x41 : 0;
        message.lParam = 0;
        platform->WindowProc(message);
        platform->PumpMessages();
        EXPECT_EQ(types(), (std::vector<int32_t> { row.type, InputEventType::Close }));
    }
}

// The desktop may start its screen saver and blank the screen once the loading is done while the
// game is in a framed window; during the loading, in full screen and while the game is itself the
// screen saver both stay held off. The desktop is told only of a change.
TEST_F(PlatformWinApp, TheDesktopsScreenSaverIsLetThroughOnceLoadedInAWindow)
{
    host::ScreenSaverDouble desktop;
    const host::ScreenSaverDoubleScope installed = host::InstallScreenSaverDouble(desktop);
    struct Row {
        const char* name;
        bool loaded;
        bool framed;
        bool screenSaverMode;
        bool allowed;
    };
    const Row rows[] = {
        { "loading in a window", false, true, false, false },
        { "loaded in a window", true, true, false, true },
        { "loaded, full screen", true, false, false, false },
        { "back in a window", true, true, false, true },
        { "the game is the screen saver", true, true, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app.loadingCompleted = row.loaded;
        app.isPhysWindowed = row.framed;
        app.screenSaver = row.screenSaverMode;
        platform->ApplyPendingResize();
        platform->ApplyPendingResize();
        EXPECT_EQ(desktop.allowed, row.allowed);
    }
    EXPECT_EQ(desktop.allowCalls, (std::vector<bool> { true, false, true, false }));
}

// The game stops updating and drawing shortly before the desktop's screen saver would start (2 s
// before its timeout, after at least 1 s of idling), stays stopped while it runs, and goes on at
// the first input after it. A desktop without a screen saver, one that cannot be asked and a game
// in full screen never stop.
TEST(PlatformWinScreenSaver, UpdatesStopBeforeTheDesktopsScreenSaverStarts)
{
    host::ScreenSaverDouble desktop;
    const host::ScreenSaverDoubleScope installed = host::InstallScreenSaverDouble(desktop);
    struct Row {
        const char* name;
        bool known;
        bool enabled;
        uint32_t timeoutSeconds;
        bool framed;
        uint32_t idleMs;
        bool stops;
    };
    const Row rows[] = {
        { "60 s, idle 58 s", true, true, 60, true, 58000, false },
        { "60 s, idle just past 58 s", true, true, 60, true, 58001, true },
        { "2 s: the 1 s floor", true, true, 2, true, 1001, true },
        { "1 s: the 1 s floor", true, true, 1, true, 1000, false },
        { "no screen saver", true, false, 60, true, 600000, false },
        { "a desktop that cannot be asked", false, true, 60, true, 600000, false },
        { "full screen", true, true, 60, false, 600000, false },
    };
    constexpr uint32_t Now = 5000000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VornAppBase app;
        PlatformWin platform(&app);
        app.isPhysWindowed = row.framed;
        desktop.state = host::ScreenSaverState { row.known, row.enabled, row.timeoutSeconds, false, row.idleMs };
        platform.CheckScreenSaver(Now);
        EXPECT_EQ(app.updatesSuspended, row.stops);
        if (!row.stops)
            continue;
        desktop.state.running = true;
        desktop.state.idleMs = 0;
        platform.CheckScreenSaver(Now + 1000);
        EXPECT_TRUE(app.updatesSuspended) << "while the screen saver runs";
        desktop.state.running = false;
        platform.CheckScreenSaver(Now + 2000);
        EXPECT_FALSE(app.updatesSuspended) << "input came";
        EXPECT_EQ(app.lastInputTick, Now + 2000);
    }
}

// The desktop's settings count as read every 10 s: a screen saver switched on in between starts to
// count at the next reading.
TEST(PlatformWinScreenSaver, TheSettingsAreReadEveryTenSeconds)
{
    host::ScreenSaverDouble desktop;
    const host::ScreenSaverDoubleScope installed = host::InstallScreenSaverDouble(desktop);
    VornAppBase app;
    PlatformWin platform(&app);
    desktop.state = host::ScreenSaverState { true, false, 60, false, 600000 };
    constexpr uint32_t Now = 5000000;
    platform.CheckScreenSaver(Now);
    desktop.state.enabled = true;
    platform.CheckScreenSaver(Now + 10000);
    EXPECT_FALSE(app.updatesSuspended);
    platform.CheckScreenSaver(Now + 10001);
    EXPECT_TRUE(app.updatesSuspended);
    desktop.state.enabled = false;
    platform.CheckScreenSaver(Now + 20002);
    EXPECT_FALSE(app.updatesSuspended) << "switched off: the game goes on at the next reading";
}

TEST_F(PlatformWinApp, CursorKindsSelectBuiltInCursorsAndHide)
{
    for (int32_t kind = 0; kind <= 10; ++kind) {
        platform->SetSystemCursor(kind);
        ASSERT_NE(host::GetSelectedCursor(), nullptr) << kind;
        EXPECT_FALSE(host::GetSelectedCursor()->IsStandardArrow()) << kind;
    }
    for (const int32_t kind : { 11, 12 }) {
        platform->SetSystemCursor(kind);
        EXPECT_EQ(host::GetSelectedCursor(), nullptr) << kind;
    }
    for (const int32_t kind : { -1, 13 }) {
        platform->SetSystemCursor(kind);
        ASSERT_NE(host::GetSelectedCursor(), nullptr) << kind;
        EXPECT_TRUE(host::GetSelectedCursor()->IsStandardArrow()) << kind;
    }

    platform->ShowCursor(false);
    platform->ShowCursor(false);
    EXPECT_FALSE(host::IsCursorShown());
    platform->ShowCursor(true);
    EXPECT_TRUE(host::IsCursorShown());
}

TEST_F(PlatformWinApp, ClipboardRoundTripsWideAndNarrowText)
{
    ASSERT_EQ(platform->InitDisplay(true), 0);
    if (!host::SetClipboardText(u"probe"))
        GTEST_SKIP() << "the video driver has no clipboard";

    const uint16_t euroText[] = { 'p', 0x20AC, 0xD83D, 0xDE00, 0 };
    DualString euro;
    euro.AssignWide(euroText);
    platform->SetClipboard(euro);
    const DualString back = platform->GetClipboard();
    EXPECT_TRUE(back.IsWide());
    EXPECT_TRUE(back == euro);

    platform->SetClipboard(DualString("caf\xE9"));
    const DualString narrow = platform->GetClipboard();
    EXPECT_FALSE(narrow.IsWide());
    EXPECT_TRUE(narrow == DualString("caf\xE9"));
}

TEST_F(PlatformWinApp, SecondInstanceSignalsTheFirst)
{
    ASSERT_EQ(platform->InitDisplay(true), 0);
    EXPECT_FALSE(platform->IsAnotherInstanceRunning());
    // Holding the lock already: asking again is no sign of another copy.
    EXPECT_FALSE(platform->IsAnotherInstanceRunning());

    PlatformWin second(&app);
    EXPECT_TRUE(second.IsAnotherInstanceRunning());
    second.SignalOtherInstance();

    // The first copy's pump turns the signal into the instance message; it may take a few passes
    // for the connection to arrive.
    for (int pass = 0; pass < 1000 && app.instanceSignals == 0; ++pass)
        platform->PumpMessages();
    EXPECT_EQ(app.instanceSignals, 1);

    app.singleInstance = false;
    PlatformWin third(&app);
    EXPECT_FALSE(third.IsAnotherInstanceRunning());
}

using test::Options;

// Set only in the copy of this program that ArgumentsReachTheOptionsExactlyAsGiven starts: the
// file that the copy writes the options it parsed to.
constexpr const char* OptionsFileVariable = "VORN_TEST_OPTIONS_FILE";
constexpr const char* CommandLineTestName = "PlatformWinCommandLine.ArgumentsReachTheOptionsExactlyAsGiven";

using test::OptionRecordingApp;

// Every text with its length in front, so that any byte survives the trip through the file.
std::string EncodeOptions(const Options& options)
{
    std::string encoded;
    for (const auto& [key, value] : options) {
        for (const std::string* text : { &key, &value })
            encoded += std::to_string(text->size()) + ':' + *text;
    }
    return encoded;
}

// Starts this test program again with this test only and the extra arguments, and waits for it.
// The copy's exit code; written gets what the copy wrote.
int RunCopy(const std::vector<std::string>& extra, std::string& written)
{
    test::TempFolder folder { "vorn-command-line" };
    const std::string outPath = folder.path + "options";
    std::vector<std::string> arguments = { "PlatformWinTest", std::string("--gtest_filter=") + CommandLineTestName };
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.emplace_back(*variable);
    environment.push_back(std::string(OptionsFileVariable) + "=" + outPath);
    // Pointer arrays made before the fork: the child only execs.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        execve("/proc/self/exe", argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    written = test::ReadFile(outPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PlatformWinCommandLine, ArgumentsReachTheOptionsExactlyAsGiven)
{
    if (const char* outPath = std::getenv(OptionsFileVariable)) {
        // The copy: parse this process's own command line.
        OptionRecordingApp app;
        app.platform = std::make_unique<PlatformWin>(&app);
        app.ParseCommandLine();
        std::ofstream(outPath, std::ios::binary) << EncodeOptions(app.options);
        return;
    }

    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        Options options;
    };
    std::vector<Row> rows = {
        { "quotes, backslashes, blanks and equals signs",
          { "-demofile=my \"best\" run.dmo", "-play\" -changedir=/somewhere \"", "-changedir=C:\\a b\\\"c\\\\",
            "-demofile==x=y", " \t" },
          { { "-demofile", "my \"best\" run.dmo" },
            { "-play\" -changedir", "/somewhere \"" },
            { "-changedir", "C:\\a b\\\"c\\\\" },
            { "-demofile", "=x=y" },
            { " \t", "" } } },
        { "empty arguments", { "", "-play", "" }, { { "-play", "" } } },
    };
    // More than 1 MiB in all, in arguments below the system's limit of 128 KiB each.
    Row longLine { "longer than 1 MiB", {}, {} };
    for (int i = 0; i < 11; ++i) {
        const std::string value(100000, static_cast<char>('a' + i));
        longLine.arguments.push_back("-part" + std::to_string(i) + "=" + value);
        longLine.options.emplace_back("-part" + std::to_string(i), value);
    }
    rows.push_back(longLine);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string written;
        ASSERT_EQ(RunCopy(row.arguments, written), 0);
        Options expected = { { "--gtest_filter", CommandLineTestName } };
        expected.insert(expected.end(), row.options.begin(), row.options.end());
        // Compared as texts of a megabyte: only where they part is worth printing.
        const std::string wanted = EncodeOptions(expected);
        const size_t common = std::min(written.size(), wanted.size());
        const size_t parting = static_cast<size_t>(
            std::mismatch(wanted.begin(), wanted.begin() + static_cast<std::ptrdiff_t>(common), written.begin()).first
            - wanted.begin());
        EXPECT_TRUE(written == wanted) << "they part at byte " << parting << ": wanted \""
                                       << wanted.substr(parting, 60) << "\", got \"" << written.substr(parting, 60)
                                       << "\"";
    }
}

} // namespace
} // namespace Vorn
