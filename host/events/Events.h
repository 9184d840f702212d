#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The window messages of the desktop, made from SDL's events, and the message pump that hands
// them out one at a time, so that a window procedure stays a switch over message ids. Message
// ids, virtual-key codes and parameter layouts carry the values a Windows window procedure sees.
namespace Vorn::host {

// Message ids.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_ENABLE = 0x000A;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUERYOPEN = 0x0013;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SYSCOLORCHANGE = 0x0015;
constexpr uint32_t WM_ENDSESSION = 0x0016;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr uint32_t WM_NCACTIVATE = 0x0086;
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_SIZING = 0x0214;
constexpr uint32_t WM_DROPFILES = 0x0233;
// Ids handed out by RegisterWindowMessage start here.
constexpr uint32_t FirstRegisteredMessage = 0xC000;

// WM_SIZE's wParam.
constexpr uint64_t SIZE_RESTORED = 0;
constexpr uint64_t SIZE_MINIMIZED = 1;
constexpr uint64_t SIZE_MAXIMIZED = 2;

// WM_ACTIVATE's wParam (low half).
constexpr uint64_t WA_INACTIVE = 0;
constexpr uint64_t WA_ACTIVE = 1;

// WM_SETCURSOR's hit-test code (low half of lParam) for the client area.
constexpr int32_t HTCLIENT = 1;

// WM_SYSCOMMAND's commands. The desktop sends none of them on this system; the ids exist so that a
// window procedure written for them compiles and keeps its rules.
constexpr uint64_t SC_NEXTWINDOW = 0xF040;
constexpr uint64_t SC_PREVWINDOW = 0xF050;
constexpr uint64_t SC_CLOSE = 0xF060;
constexpr uint64_t SC_SCREENSAVE = 0xF140;
constexpr uint64_t SC_MONITORPOWER = 0xF170;

// Mouse messages' wParam: buttons and modifier keys held.
constexpr uint64_t MK_LBUTTON = 0x0001;
constexpr uint64_t MK_RBUTTON = 0x0002;
constexpr uint64_t MK_SHIFT = 0x0004;
constexpr uint64_t MK_CONTROL = 0x0008;
constexpr uint64_t MK_MBUTTON = 0x0010;

// One notch of the mouse wheel in WM_MOUSEWHEEL's delta.
constexpr int32_t WHEEL_DELTA = 120;

// Virtual-key codes (WM_KEYDOWN and the like carry them in wParam). Letters are their upper-case
// ASCII codes ('A' is 0x41) and digits theirs ('0' is 0x30).
constexpr int32_t VK_LBUTTON = 0x01;
constexpr int32_t VK_RBUTTON = 0x02;
constexpr int32_t VK_MBUTTON = 0x04;
constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_CLEAR = 0x0C;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12; // Alt
constexpr int32_t VK_PAUSE = 0x13;
constexpr int32_t VK_CAPITAL = 0x14;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_PRIOR = 0x21; // Page Up
constexpr int32_t VK_NEXT = 0x22;  // Page Down
constexpr int32_t VK_END = 0x23;
constexpr int32_t VK_HOME = 0x24;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_SELECT = 0x29;
constexpr int32_t VK_SNAPSHOT = 0x2C; // Print Screen
constexpr int32_t VK_INSERT = 0x2D;
constexpr int32_t VK_DELETE = 0x2E;
constexpr int32_t VK_HELP = 0x2F;
constexpr int32_t VK_LWIN = 0x5B;
constexpr int32_t VK_RWIN = 0x5C;
constexpr int32_t VK_APPS = 0x5D;
constexpr int32_t VK_NUMPAD0 = 0x60;
constexpr int32_t VK_NUMPAD1 = 0x61;
constexpr int32_t VK_NUMPAD2 = 0x62;
constexpr int32_t VK_NUMPAD3 = 0x63;
constexpr int32_t VK_NUMPAD4 = 0x64;
constexpr int32_t VK_NUMPAD5 = 0x65;
constexpr int32_t VK_NUMPAD6 = 0x66;
constexpr int32_t VK_NUMPAD7 = 0x67;
constexpr int32_t VK_NUMPAD8 = 0x68;
constexpr int32_t VK_NUMPAD9 = 0x69;
constexpr int32_t VK_MULTIPLY = 0x6A;
constexpr int32_t VK_ADD = 0x6B;
constexpr int32_t VK_SEPARATOR = 0x6C;
constexpr int32_t VK_SUBTRACT = 0x6D;
constexpr int32_t VK_DECIMAL = 0x6E;
constexpr int32_t VK_DIVIDE = 0x6F;
constexpr int32_t VK_F1 = 0x70; // F13 to F23 follow F12 one by one, up to VK_F24
constexpr int32_t VK_F2 = 0x71;
constexpr int32_t VK_F3 = 0x72;
constexpr int32_t VK_F4 = 0x73;
constexpr int32_t VK_F5 = 0x74;
constexpr int32_t VK_F6 = 0x75;
constexpr int32_t VK_F7 = 0x76;
constexpr int32_t VK_F8 = 0x77;
constexpr int32_t VK_F9 = 0x78;
constexpr int32_t VK_F10 = 0x79;
constexpr int32_t VK_F11 = 0x7A;
constexpr int32_t VK_F12 = 0x7B;
constexpr int32_t VK_F24 = 0x87;
constexpr int32_t VK_NUMLOCK = 0x90;
constexpr int32_t VK_SCROLL = 0x91;
constexpr int32_t VK_OEM_1 = 0xBA;      // ;:
constexpr int32_t VK_OEM_PLUS = 0xBB;   // =+
constexpr int32_t VK_OEM_COMMA = 0xBC;  // ,<
constexpr int32_t VK_OEM_MINUS = 0xBD;  // -_
constexpr int32_t VK_OEM_PERIOD = 0xBE; // .>
constexpr int32_t VK_OEM_2 = 0xBF;      // /?
constexpr int32_t VK_OEM_3 = 0xC0;      // `~
constexpr int32_t VK_OEM_4 = 0xDB;      // [{
constexpr int32_t VK_OEM_5 = 0xDC;      // backslash |
constexpr int32_t VK_OEM_6 = 0xDD;      // ]}
constexpr int32_t VK_OEM_7 = 0xDE;      // '"
constexpr int32_t VK_OEM_102 = 0xE2;    // the extra key of ISO keyboards

// Packs two signed 16-bit halves the way mouse and size messages carry positions in lParam:
// x (or width) in the low half, y (or height) in the high half.
constexpr int64_t MakeLParam(int32_t low, int32_t high)
{
    return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(low))) |
                                (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
// The low and high halves of lParam (or wParam) as signed 16-bit values.
constexpr int32_t LowSigned(int64_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFFu));
}
constexpr int32_t HighSigned(int64_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>((static_cast<uint64_t>(value) >> 16) & 0xFFFFu));
}

// One message for one window.
//
// Parameters, as a window procedure expects them:
// - WM_MOVE: lParam = client origin (screen x, y).
// - WM_SIZE: wParam = SIZE_RESTORED, SIZE_MINIMIZED or SIZE_MAXIMIZED; lParam = client width,
//   height (0, 0 when minimised).
// - WM_ACTIVATEAPP: wParam = 1 when the window gained the input focus, 0 when it lost it; it is
//   followed by WM_ACTIVATE with WA_ACTIVE or WA_INACTIVE.
// - WM_PAINT, WM_CLOSE, WM_DISPLAYCHANGE, WM_QUERYOPEN: no parameters. WM_CLOSE comes from the
//   window's close button and, addressed to the main window, from SIGINT and SIGTERM.
//   WM_QUERYOPEN comes before a minimised window's restore (the restore itself cannot be refused
//   here: minimise the window again to keep it down).
// - WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP: wParam = virtual-key code; lParam = repeat
//   count 1, bit 29 when Alt is held, bit 30 for an auto-repeated press or any release, bit 31
//   for a release. Keys pressed with Alt held, Alt itself and F10 are system keys.
// - WM_CHAR, WM_SYSCHAR: wParam = one UTF-16 unit (a character beyond U+FFFF comes as two
//   messages, high surrogate first). Control characters come as Windows makes them: Backspace 8,
//   Tab 9, Enter 13, Esc 27, Ctrl+A..Z 1..26. With Alt held the key's character is WM_SYSCHAR.
// - WM_SETCURSOR: before every WM_MOUSEMOVE; lParam = HTCLIENT in the low half, WM_MOUSEMOVE in
//   the high half.
// - WM_MOUSEMOVE and the button messages: lParam = client x, y; wParam = MK_ flags. A second
//   press of the left or right button within the double-click time is WM_LBUTTONDBLCLK or
//   WM_RBUTTONDBLCLK (third and later presses count as second ones).
// - WM_MOUSEWHEEL: wParam's signed high half = notches x WHEEL_DELTA (positive away from the
//   user), low half = MK_ flags; lParam = the cursor's screen x, y.
// - WM_TIMER: wParam = the timer id.
// - WM_DROPFILES: files = the dropped paths (UTF-8), in the order dropped.
struct WindowMessage {
    uint32_t window = 0; // Window::GetId of the addressee; 0 for none
    uint32_t message = WM_NULL;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    std::vector<std::string> files;
};

// A message id unique to name in this process, from FirstRegisteredMessage up; the same name gives
// the same id. Any thread.
uint32_t RegisterWindowMessage(const std::string& name);

struct MessagePumpState;

// The queue of window messages of the main thread: SDL events translated on arrival, messages
// posted to it, and timer ticks. Messages come out in arrival order; WM_PAINT and WM_TIMER come
// only when nothing else waits, at most one of each per window (and per timer) however many were
// due, as on Windows. Everything but PostMessage runs on the thread that made the pump.
class MessagePump {
public:
    // Milliseconds, wrapping; timers are due by it. The default is SDL's tick count.
    using Clock = std::function<uint32_t()>;

    // Takes a reference on SDL video (see StartVideo) for its lifetime and keeps SDL's text
    // input on. Without video the pump still hands out posted messages and timer ticks.
    explicit MessagePump(Clock clock = Clock());
    ~MessagePump();
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    bool VideoStarted() const;
    const std::string& VideoError() const;

    // The window that gets the messages no window is named for: WM_CLOSE from SIGINT/SIGTERM and
    // WM_DISPLAYCHANGE. 0 (the default) addresses them to no window.
    void SetMainWindow(uint32_t windowId);

    // Takes the next message without waiting; false when there is none.
    bool PeekMessage(WindowMessage& message);
    // Takes the next message, waiting up to timeoutMs for one (negative: without limit); false
    // when the time passed without a message.
    bool GetMessage(WindowMessage& message, int32_t timeoutMs);
    // Queues a message behind those waiting. Any thread; wakes a waiting GetMessage.
    void PostMessage(const WindowMessage& message);

    // Starts (or restarts, with a new interval) the timer id of window: a WM_TIMER with wParam id
    // becomes due every intervalMs milliseconds (at least 1) from now.
    void SetTimer(uint32_t windowId, uint64_t id, uint32_t intervalMs);
    // Stops the timer; a tick already due is dropped. False when no such timer runs.
    bool KillTimer(uint32_t windowId, uint64_t id);

private:
    std::unique_ptr<MessagePumpState> state;
};

// Translates one SDL key to its virtual-key code: the SDL key code (SDL_Keycode) for letters and
// digits as the layout puts them, else the key's position (SDL_Scancode) on a US keyboard. 0 for a
// key without one.
int32_t VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode);

} // namespace Vorn::host
