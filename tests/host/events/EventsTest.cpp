/*
 * Pushes hand-built SDL events into the real SDL queue and checks which Windows-style messages
 * MessagePump gives out for them. The fixture owns one pump, one small window and a clock the
 * tests move by hand, so timer cases never sleep. A typical test pushes a batch, empties the pump
 * with Drain, then compares message ids, wParam and order; lParam, window and files are checked
 * separately where they matter. Because the queue is shared, whatever creating the window put
 * there is thrown away before a test body starts. The cases at the end test id registration and
 * lParam packing alone and need no SDL video.
 */
#include "host/events/Events.h"

#include "host/window/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::host {
namespace {

// The part of a message that ExpectMessages compares. lParam is left out because it packs
// positions, sizes or key flags, which tests unpack with LowSigned and HighSigned.
struct Expected {
    uint32_t message = WM_NULL;
    uint64_t wParam = 0;
};

class Events : public testing::Test {
protected:
    // Order matters here. Video is checked before the window is created, and the main window is
    // set before any test pushes a quit or display event, since those carry no window of their
    // own. A skip or a failed assertion in SetUp keeps the test body from running, so bodies can
    // use window without a null check.
    void SetUp() override
    {
        // The pump reads time only through this callback, so adding to nowMs is all it takes to
        // make a timer due.
        pump = std::make_unique<MessagePump>([this] { return nowMs; });
        if (!pump->VideoStarted())
            GTEST_SKIP() << "no SDL video: " << pump->VideoError();
        window = Window::Create("events", 64, 48);
        ASSERT_NE(window, nullptr);
        id = window->GetId();
        pump->SetMainWindow(id);
        // Creating a window can queue events of its own; left there, they would show up in the
        // first comparison of the test.
        Drain();
    }

    // Takes messages until PeekMessage reports none, without waiting. Messages made only when
    // nothing else is left, such as a timer tick or a paint, are therefore included, at the end.
    std::vector<WindowMessage> Drain()
    {
        std::vector<WindowMessage> messages;
        WindowMessage message;
        while (pump->PeekMessage(message))
            messages.push_back(message);
        return messages;
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error, so anything but 1 fails. SDL copies the event, which is why a local one is
    // enough.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // The modifiers travel inside the event; SDL's own keyboard state is not touched. A test must
    // therefore pass the modifier with every key event that is meant to have it.
    void PushKey(uint32_t type, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod, uint8_t repeat = 0)
    {
        SDL_Event event {};
        event.type = type;
        event.key.windowID = id;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        Push(event);
    }

    void PushText(const char* utf8)
    {
        SDL_Event event {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = id;
        // The event holds a small fixed array, so the text is copied into it and cut to fit,
        // always with a terminator. Keep test strings short.
        SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
        Push(event);
    }

    void PushButton(uint32_t type, uint8_t button, uint8_t clicks, int32_t x, int32_t y)
    {
        SDL_Event event {};
        event.type = type;
        event.button.windowID = id;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }

    // data1 and data2 mean what SDL defines for the event: x and y for a move, width and height
    // for a size change, and nothing for the others used here.
    void PushWindowEvent(uint8_t what, int32_t data1 = 0, int32_t data2 = 0)
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = id;
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        Push(event);
    }

    static void ExpectMessages(const std::vector<WindowMessage>& got, const std::vector<Expected>& expected)
    {
        // Stops before the loop when the counts differ, so neither list is indexed past its end.
        // It leaves only this helper, not the test that called it.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t index = 0; index < got.size(); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(got[index].message, expected[index].message);
            EXPECT_EQ(got[index].wParam, expected[index].wParam);
        }
    }

    // Starts above zero and is declared before pump, so it outlives the callback that reads it.
    // Members are destroyed in reverse order, so the window goes before the pump.
    uint32_t nowMs = 1000;
    std::unique_ptr<MessagePump> pump;
    std::unique_ptr<Window> window;
    uint32_t id = 0;
};

// One key event and the exact messages it must give, in order. An empty list means the key must
// give none.
struct KeyRow {
    const char* name;
    uint32_t type;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    uint16_t mod;
    std::vector<Expected> expected;
};

TEST_F(Events, KeysBecomeVirtualKeysWithControlAndSystemCharacters)
{
    // Keys that produce a control character give it at once, after the key message: Ctrl+A is 1
    // and Ctrl+Z is 26, the letter's place in the alphabet. A plain letter gives no WM_CHAR here,
    // as its text arrives in a separate text event. With Alt held, both messages take their SYS
    // form; F10 does so even without Alt. The row with key code z on scancode Y shows that the key
    // code decides, not the physical position.
    const KeyRow rows[] = {
        { "letter (its text comes as text input)", SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, { { WM_KEYDOWN, 'A' } } },
        { "digit", SDL_KEYDOWN, SDLK_7, SDL_SCANCODE_7, KMOD_NONE, { { WM_KEYDOWN, '7' } } },
        { "letter of another layout by its key code", SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Y, KMOD_NONE, { { WM_KEYDOWN, 'Z' } } },
        { "F5", SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, { { WM_KEYDOWN, VK_F1 + 4 } } },
        { "left arrow", SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, { { WM_KEYDOWN, VK_LEFT } } },
        { "keypad 3", SDL_KEYDOWN, SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NUM, { { WM_KEYDOWN, VK_NUMPAD0 + 3 } } },
        { "right shift", SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, { { WM_KEYDOWN, VK_SHIFT } } },
        { "backspace", SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, { { WM_KEYDOWN, VK_BACK }, { WM_CHAR, 8 } } },
        { "tab", SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, { { WM_KEYDOWN, VK_TAB }, { WM_CHAR, 9 } } },
        { "enter", SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, { { WM_KEYDOWN, VK_RETURN }, { WM_CHAR, 13 } } },
        { "keypad enter", SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, { { WM_KEYDOWN, VK_RETURN }, { WM_CHAR, 13 } } },
        { "escape", SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, { { WM_KEYDOWN, VK_ESCAPE }, { WM_CHAR, 27 } } },
        { "ctrl+a", SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, { { WM_KEYDOWN, 'A' }, { WM_CHAR, 1 } } },
        { "ctrl+z", SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, { { WM_KEYDOWN, 'Z' }, { WM_CHAR, 26 } } },
        { "alt itself", SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, { { WM_SYSKEYDOWN, VK_MENU } } },
        { "alt+enter", SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, { { WM_SYSKEYDOWN, VK_RETURN }, { WM_SYSCHAR, 13 } } },
        { "alt+r", SDL_KEYDOWN, SDLK_r, SDL_SCANCODE_R, KMOD_LALT, { { WM_SYSKEYDOWN, 'R' }, { WM_SYSCHAR, 'r' } } },
        { "F10", SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, { { WM_SYSKEYDOWN, VK_F10 } } },
        { "release", SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, { { WM_KEYUP, 'A' } } },
        { "release with alt", SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_LALT, { { WM_SYSKEYUP, 'A' } } },
        { "key without a code", SDL_KEYDOWN, SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, KMOD_NONE, {} },
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        PushKey(row.type, row.sym, row.scancode, row.mod);
        std::vector<WindowMessage> got = Drain();
        // Each row is drained before the next is pushed, so a stray message is reported under the
        // row that caused it.
        ExpectMessages(got, row.expected);
        for (const WindowMessage& message : got)
            EXPECT_EQ(message.window, id);
    }
}

// The named codes a game compares key presses with, pinned to the Windows values.
TEST(VirtualKeyNames, FunctionAndKeypadKeysHaveTheirNamedCodes)
{
    // Holds both the named constant and its literal value. The rows in the test above are written
    // as VK_F1 + 4 and the like, so they would still pass if the constant itself were wrong.
    struct Row {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int32_t named;
        int32_t windowsValue;
    };
    const Row rows[] = {
        { "F1", SDLK_F1, SDL_SCANCODE_F1, VK_F1, 0x70 },
        { "F2", SDLK_F2, SDL_SCANCODE_F2, VK_F2, 0x71 },
        { "F9", SDLK_F9, SDL_SCANCODE_F9, VK_F9, 0x78 },
        { "F11", SDLK_F11, SDL_SCANCODE_F11, VK_F11, 0x7A },
        { "F12", SDLK_F12, SDL_SCANCODE_F12, VK_F12, 0x7B },
        { "keypad 1", SDLK_KP_1, SDL_SCANCODE_KP_1, VK_NUMPAD1, 0x61 },
        { "keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD5, 0x65 },
        { "keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, VK_NUMPAD9, 0x69 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.named, row.windowsValue);
        EXPECT_EQ(VirtualKeyFromSdl(row.sym, row.scancode), row.windowsValue);
    }
}

// Bit 30 of lParam says the key was already down and bit 31 that it is being released. First
// press, repeat and release thus give 0, 1 and 3 after the shift.
TEST_F(Events, KeyFlagsMarkRepeatsAndReleases)
{
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE);
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 1);
    PushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE);
    std::vector<WindowMessage> got = Drain();
    ASSERT_EQ(got.size(), 3u);
    // The shift is done unsigned and keeps everything above bit 30, so a release whose lParam was
    // sign-extended to 64 bits would not equal 3.
    const auto flags = [](int64_t lParam) { return static_cast<uint64_t>(lParam) >> 30; };
    EXPECT_EQ(flags(got[0].lParam), 0u);
    EXPECT_EQ(flags(got[1].lParam), 1u);
    EXPECT_EQ(flags(got[2].lParam), 3u);
}

TEST_F(Events, TextBecomesUtf16CharactersAndAltChordsDropTheirText)
{
    PushText("a\xC3\xA9");          // a, e acute
    PushText("\xF0\x9F\x98\x80");   // U+1F600: a surrogate pair
    ExpectMessages(Drain(), { { WM_CHAR, 'a' }, { WM_CHAR, 0xE9 }, { WM_CHAR, 0xD83D }, { WM_CHAR, 0xDE00 } });

    // Some drivers type the letter of an Alt chord as text too; it already came as WM_SYSCHAR.
    PushKey(SDL_KEYDOWN, SDLK_r, SDL_SCANCODE_R, KMOD_LALT);
    // Dropped, because Alt is down according to the key event before it. The same text after Alt's
    // release comes through as WM_CHAR.
    PushText("r");
    // The release of Alt carries no modifier, yet still counts as a system key, and it ends the
    // dropping of text.
    PushKey(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE);
    PushText("r");
    ExpectMessages(Drain(), { { WM_SYSKEYDOWN, 'R' }, { WM_SYSCHAR, 'r' }, { WM_SYSKEYUP, VK_MENU }, { WM_CHAR, 'r' } });
}

// SDL counts clicks on without limit, while Windows knows only single and double. The right
// button's counts of 2 and 3 both become a double click. One motion gives two messages,
// WM_SETCURSOR and then WM_MOUSEMOVE, and the extra button X1 gives none, so eleven events make
// eleven messages.
TEST_F(Events, MouseButtonsCountDoubleClicksAndNeverMore)
{
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = 30;
    // Negative on purpose: a position above the client area must keep its sign through the 16-bit
    // half of lParam.
    motion.motion.y = -4;
    Push(motion);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 3, 4);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 3, 4);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 3, 4);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 3, 4);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 5, 6);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 5, 6);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 5, 6);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 7, 8);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 7, 8);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 7, 8);
    std::vector<WindowMessage> got = Drain();
    ExpectMessages(got, {
                            { WM_SETCURSOR, id },
                            { WM_MOUSEMOVE, 0 },
                            { WM_LBUTTONDOWN, MK_LBUTTON },
                            { WM_LBUTTONUP, 0 },
                            { WM_LBUTTONDBLCLK, MK_LBUTTON },
                            { WM_LBUTTONUP, 0 },
                            { WM_RBUTTONDBLCLK, MK_RBUTTON },
                            { WM_RBUTTONDBLCLK, MK_RBUTTON },
                            { WM_RBUTTONUP, 0 },
                            { WM_MBUTTONDOWN, MK_MBUTTON },
                            { WM_MBUTTONUP, 0 },
                        });
    // Asserted again because a mismatch inside ExpectMessages does not end this test, and the
    // lines below index got.
    ASSERT_EQ(got.size(), 11u);
    EXPECT_EQ(LowSigned(got[0].lParam), HTCLIENT);
    EXPECT_EQ(HighSigned(got[0].lParam), static_cast<int32_t>(WM_MOUSEMOVE));
    EXPECT_EQ(LowSigned(got[1].lParam), 30);
    EXPECT_EQ(HighSigned(got[1].lParam), -4);
    EXPECT_EQ(LowSigned(got[6].lParam), 5);
    EXPECT_EQ(HighSigned(got[6].lParam), 6);
}

// The delta sits in the high half of wParam, 120 per notch: -3 gives -360. A flipped wheel
// reverses the sign, so 2 gives -240. 1000 notches would be 120000, which does not fit in 16
// signed bits and is held at 32767. Unlike mouse moves, the position is in screen coordinates,
// hence the window's origin is added to 10 and 20.
TEST_F(Events, WheelGivesOneHundredTwentyANotchAtTheScreenPosition)
{
    const WindowPoint origin = window->GetClientOrigin();
    struct Row {
        const char* name;
        int32_t y;
        uint32_t direction;
        int32_t delta;
    };
    const Row rows[] = {
        { "three notches towards the user", -3, SDL_MOUSEWHEEL_NORMAL, -360 },
        { "one away", 1, SDL_MOUSEWHEEL_NORMAL, 120 },
        { "flipped", 2, SDL_MOUSEWHEEL_FLIPPED, -240 },
        { "beyond 16 bits is held at the edge", 1000, SDL_MOUSEWHEEL_NORMAL, 32767 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SDL_Event wheel {};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.windowID = id;
        wheel.wheel.y = row.y;
        wheel.wheel.direction = row.direction;
        wheel.wheel.mouseX = 10;
        wheel.wheel.mouseY = 20;
        Push(wheel);
        std::vector<WindowMessage> got = Drain();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
        EXPECT_EQ(HighSigned(static_cast<int64_t>(got[0].wParam)), row.delta);
        EXPECT_EQ(LowSigned(got[0].lParam), origin.x + 10);
        EXPECT_EQ(HighSigned(got[0].lParam), origin.y + 20);
    }
    // Only x is set, so there is no vertical movement and no message is expected.
    SDL_Event sideways {};
    sideways.type = SDL_MOUSEWHEEL;
    sideways.wheel.windowID = id;
    sideways.wheel.x = 1;
    Push(sideways);
    EXPECT_TRUE(Drain().empty());
}

// The timer starts at 1000 with a period of 10. At 1035 the ticks for 1010, 1020 and 1030 are due
// but give one message, after the key. The next stays on the original beat: nothing at 1039, one
// at 1040. Restarted there with a period of 50, it ticks at 1090 and not at 1089.
TEST_F(Events, QueuedTimerTicksComeAsOneAfterEverythingElse)
{
    pump->SetTimer(id, 100, 10);
    EXPECT_TRUE(Drain().empty());

    nowMs += 35; // three periods and a half
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE);
    std::vector<WindowMessage> got = Drain();
    ExpectMessages(got, { { WM_KEYDOWN, 'A' }, { WM_TIMER, 100 } });
    EXPECT_EQ(got[1].window, id);

    nowMs += 4; // the next tick is on the timer's beat, at 40
    EXPECT_TRUE(Drain().empty());
    nowMs += 1;
    ExpectMessages(Drain(), { { WM_TIMER, 100 } });

    // A restart begins a new period; a killed timer ticks no more.
    pump->SetTimer(id, 100, 50);
    nowMs += 49;
    EXPECT_TRUE(Drain().empty());
    nowMs += 1;
    ExpectMessages(Drain(), { { WM_TIMER, 100 } });
    EXPECT_TRUE(pump->KillTimer(id, 100));
    // The second kill returns false because the timer is already gone.
    EXPECT_FALSE(pump->KillTimer(id, 100));
    nowMs += 500;
    EXPECT_TRUE(Drain().empty());
}

// Restoring asks first with WM_QUERYOPEN and then reports the size; each focus change gives
// WM_ACTIVATEAPP before WM_ACTIVATE. The exposures are pushed first and third, yet their single
// paint comes last.
TEST_F(Events, WindowEventsBecomeMoveSizeActivatePaintAndClose)
{
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(SDL_WINDOWEVENT_MOVED, -10, 200);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    std::vector<WindowMessage> got = Drain();
    ExpectMessages(got, {
                            { WM_MOVE, 0 },
                            { WM_SIZE, SIZE_RESTORED },
                            { WM_SIZE, SIZE_MINIMIZED },
                            { WM_QUERYOPEN, 0 },
                            { WM_SIZE, SIZE_RESTORED },
                            { WM_ACTIVATEAPP, 0 },
                            { WM_ACTIVATE, WA_INACTIVE },
                            { WM_ACTIVATEAPP, 1 },
                            { WM_ACTIVATE, WA_ACTIVE },
                            { WM_CLOSE, 0 },
                            { WM_PAINT, 0 }, // two exposures, one paint, when nothing else waits
                        });
    ASSERT_EQ(got.size(), 11u);
    EXPECT_EQ(LowSigned(got[0].lParam), -10);
    EXPECT_EQ(HighSigned(got[0].lParam), 200);
    EXPECT_EQ(LowSigned(got[1].lParam), 640);
    EXPECT_EQ(HighSigned(got[1].lParam), 480);
    EXPECT_EQ(got[2].lParam, 0);
    for (const WindowMessage& message : got)
        EXPECT_EQ(message.window, id);
}

// Uses the window's real minimise and restore rather than pushed events, so it depends on the
// desktop. Other messages may come before the minimised WM_SIZE, so only the last one is checked.
TEST_F(Events, MinimisingAndRestoringTheWindowReachThePump)
{
    window->Show();
    Drain();
    window->Minimize();
    if (!window->IsMinimized())
        GTEST_SKIP() << "no window manager to minimise the window";
    std::vector<WindowMessage> got = Drain();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().message, WM_SIZE);
    EXPECT_EQ(got.back().wParam, SIZE_MINIMIZED);
    window->Restore();
    got = Drain();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_QUERYOPEN);
    EXPECT_EQ(got[1].message, WM_SIZE);
    EXPECT_EQ(got[1].wParam, SIZE_RESTORED);
    EXPECT_FALSE(window->IsMinimized());
}

// Neither event names a window, so the pump addresses both to the one given to SetMainWindow.
TEST_F(Events, QuitAndDisplayChangesGoToTheMainWindow)
{
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    Push(quit);
    SDL_Event display {};
    display.type = SDL_DISPLAYEVENT;
    display.display.event = SDL_DISPLAYEVENT_CONNECTED;
    Push(display);
    std::vector<WindowMessage> got = Drain();
    ExpectMessages(got, { { WM_CLOSE, 0 }, { WM_DISPLAYCHANGE, 0 } });
    EXPECT_EQ(got[0].window, id);
    EXPECT_EQ(got[1].window, id);
}

TEST_F(Events, InterruptSignalClosesTheMainWindow)
{
    struct sigaction current {};
    // With a null new action, sigaction only reads the current handler. Raising SIGINT under the
    // default one would end the test process, and an ignored signal would give no message.
    ASSERT_EQ(sigaction(SIGINT, nullptr, &current), 0);
    if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)
        GTEST_SKIP() << "SDL did not take SIGINT here";
    std::raise(SIGINT);
    ExpectMessages(Drain(), { { WM_CLOSE, 0 } });
}

TEST_F(Events, DroppedFilesArriveTogetherOnlyWhereAccepted)
{
    const auto pushDrop = [&](uint32_t type, const char* file) {
        SDL_Event event {};
        event.type = type;
        event.drop.windowID = id;
        // The receiver of a drop event frees its file string with SDL_free, so it must come from
        // SDL's allocator; a literal would not do.
        event.drop.file = file != nullptr ? SDL_strdup(file) : nullptr;
        Push(event);
    };
    pushDrop(SDL_DROPBEGIN, nullptr);
    pushDrop(SDL_DROPFILE, "/tmp/a.dmo");
    pushDrop(SDL_DROPCOMPLETE, nullptr);
    // The window has not accepted files yet, so the whole drop vanishes. The exact list compared
    // at the end also shows that nothing of it is carried into the next drop.
    EXPECT_TRUE(Drain().empty());

    window->SetAcceptFiles(true);
    EXPECT_TRUE(window->AcceptsFiles());
    pushDrop(SDL_DROPBEGIN, nullptr);
    pushDrop(SDL_DROPFILE, "/tmp/a.dmo");
    pushDrop(SDL_DROPFILE, "/tmp/\xC3\xA9.png");
    pushDrop(SDL_DROPTEXT, "not a file");
    pushDrop(SDL_DROPCOMPLETE, nullptr);
    // Four events between them give one message at the completion, with the files in drop order
    // and the dropped text left out.
    std::vector<WindowMessage> got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_DROPFILES);
    EXPECT_EQ(got[0].window, id);
    EXPECT_EQ(got[0].files, (std::vector<std::string> { "/tmp/a.dmo", "/tmp/\xC3\xA9.png" }));
}

TEST_F(Events, PostedMessagesComeFirstAndWakeAWaitingPump)
{
    WindowMessage posted;
    posted.window = id;
    posted.message = RegisterWindowMessage("NotifyEventsTest");
    posted.wParam = 0;
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE);
    // Posted after the key was pushed, yet expected before it.
    pump->PostMessage(posted);
    ExpectMessages(Drain(), { { posted.message, 0 }, { WM_KEYDOWN, 'A' } });

    // The post may land before or during the wait below; the result is the same either way.
    // Afterwards a call with no waiting time finds nothing left.
    std::thread poster([&] { pump->PostMessage(posted); });
    WindowMessage got;
    ASSERT_TRUE(pump->GetMessage(got, -1));
    poster.join();
    EXPECT_EQ(got.message, posted.message);
    EXPECT_FALSE(pump->GetMessage(got, 0));
}

TEST(EventsRegistration, NamesGiveStableDistinctIdsFromC000)
{
    const uint32_t first = RegisterWindowMessage("NotifyQuorvane2");
    EXPECT_GE(first, FirstRegisteredMessage);
    EXPECT_EQ(RegisterWindowMessage("NotifyQuorvane2"), first);
    EXPECT_NE(RegisterWindowMessage("NotifyOther"), first);
}

// Each half is cut to 16 bits, so a negative low half does not spill into the high one: with -1
// below it, -32768 still reads back unchanged.
TEST(EventsParams, HalvesPackAndUnpackSigned)
{
    EXPECT_EQ(MakeLParam(1, 2), 0x00020001);
    EXPECT_EQ(LowSigned(MakeLParam(-1, 5)), -1);
    EXPECT_EQ(HighSigned(MakeLParam(-1, -32768)), -32768);
    EXPECT_EQ(HighSigned(MakeLParam(7, 32767)), 32767);
}

} // namespace
} // namespace Vorn::host
