/*
 * Turns SDL events, posted messages and timers into one stream of Win32-style window messages.
 * Each PeekMessage first moves posted messages and then pending SDL events into a single queue,
 * translating the SDL ones on the way; when that queue is empty it makes up a paint or timer
 * message instead. GetMessage repeats this and sleeps between tries until something arrives, a
 * timer is due or its time runs out. Held buttons, modifiers, minimised windows and unfinished
 * drops are remembered between events, because later messages depend on them. Posting is guarded
 * by a mutex; the queue and the timers have no lock and belong to the pumping thread.
 */
#include "host/events/Events.h"

#include "host/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace Vorn::host {

namespace {

// Host/window marks a window that accepts dropped files with this SDL window data key.
constexpr const char* AcceptFilesKey = "vorn.acceptFiles";

// A repeating timer, known by its window and id together. dueMs is the next beat on the pump's
// wrapping clock; ready means that a beat has passed whose WM_TIMER has not been handed out yet.
// intervalMs must stay at least 1, since TakeLowPriority divides by it.
struct Timer {
    uint32_t window = 0;
    uint64_t id = 0;
    uint32_t intervalMs = 1;
    uint32_t dueMs = 0;
    bool ready = false;
};

// Names are added and never removed, which is what lets RegisterWindowMessage take the map's size
// as the next free number.
struct RegisteredMessages {
    std::mutex mutex;
    std::map<std::string, uint32_t> ids;
};

// One table for the whole process, built on first use, so a call during static initialisation
// finds it ready.
RegisteredMessages& Registered()
{
    static RegisteredMessages messages;
    return messages;
}

// Signed difference a - b of two wrapping millisecond readings.
int32_t TicksSince(uint32_t now, uint32_t then)
{
    // The unsigned subtraction wraps and the cast gives it a sign, so the order is right across
    // the clock's overflow as long as the readings lie less than 2^31 ms (about 24 days) apart.
    // With now = 5 and then = 0xFFFFFFFB the result is 10; a plain comparison would put now first.
    return static_cast<int32_t>(now - then);
}

// Buttons come from the mask the caller passes, Shift and Ctrl from SDL's modifier state at the
// time of translation.
uint64_t MouseKeyFlags(uint32_t buttons)
{
    uint64_t flags = 0;
    if ((buttons & SDL_BUTTON_LMASK) != 0)
        flags |= MK_LBUTTON;
    if ((buttons & SDL_BUTTON_RMASK) != 0)
        flags |= MK_RBUTTON;
    if ((buttons & SDL_BUTTON_MMASK) != 0)
        flags |= MK_MBUTTON;
    const SDL_Keymod mods = SDL_GetModState();
    if ((mods & KMOD_SHIFT) != 0)
        flags |= MK_SHIFT;
    if ((mods & KMOD_CTRL) != 0)
        flags |= MK_CONTROL;
    return flags;
}

// UTF-8 text from SDL as UTF-16 units, through SDL's own converter (invalid input gives nothing).
std::u16string Utf16Units(const char* utf8)
{
    std::u16string units;
    // The + 1 converts the terminating zero as well; the loop below has no length and stops only
    // at that zero unit.
    char* converted = SDL_iconv_string("UTF-16LE", "UTF-8", utf8, SDL_strlen(utf8) + 1);
    if (converted == nullptr)
        return units;
    const auto* bytes = reinterpret_cast<const unsigned char*>(converted);
    for (size_t at = 0;; at += 2) {
        // Puts each unit together from its low and high byte, so the host's byte order does not
        // matter. A character beyond U+FFFF comes out as two units and so later as two WM_CHAR
        // messages.
        const auto unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    // The converted string is SDL's allocation and has to go back through SDL_free.
    SDL_free(converted);
    return units;
}

} // namespace

// What the pump keeps between calls. Only posted is shared between threads, under postedMutex;
// videoStarted and wakeEventType are also read by PostMessage, but they are set in the constructor
// and not changed afterwards. The rest is used without a lock by the thread that pumps.
struct MessagePumpState {
    MessagePump::Clock clock;
    bool videoStarted = false;
    std::string videoError;
    bool textInputStarted = false;
    uint32_t mainWindow = 0;
    uint32_t wakeEventType = 0;

    std::mutex postedMutex;
    std::condition_variable postedArrived;
    std::deque<WindowMessage> posted;

    // Messages in delivery order. Paints and timer ticks are not put here: they wait in
    // paintPending and timers and are made into messages once this is empty.
    std::deque<WindowMessage> queue;
    // Windows that need a WM_PAINT, oldest first and each at most once, so a run of expose events
    // costs one paint.
    std::vector<uint32_t> paintPending;
    std::vector<Timer> timers;
    // Mouse buttons held, as SDL masks, from the button events seen.
    uint32_t buttons = 0;
    // Keyboard modifiers of the last key event: text typed while Alt is held is a system
    // character, made from the key event, so SDL's text for it is dropped.
    uint16_t keyMods = 0;
    // Windows last seen minimised; a restore sends WM_QUERYOPEN only for a window listed here.
    std::vector<uint32_t> minimised;
    // Drops in progress (between SDL's begin and complete), by window.
    std::map<uint32_t, std::vector<std::string>> drops;

    // All timer arithmetic goes through this, so a clock given to the constructor drives the
    // timers, while GetMessage's timeout runs on steady_clock regardless.
    uint32_t Now() const { return clock ? clock() : SDL_GetTicks(); }
    // SDL gives window 0 for events that belong to no window, such as keys without a focused
    // window; they go to the main window.
    uint32_t Addressee(uint32_t windowId) const { return windowId != 0 ? windowId : mainWindow; }
    void Add(uint32_t window, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0)
    {
        WindowMessage entry;
        entry.window = window;
        entry.message = message;
        entry.wParam = wParam;
        entry.lParam = lParam;
        queue.push_back(std::move(entry));
    }

    void Refill();
    void Translate(SDL_Event& event);
    void TranslateWindowEvent(const SDL_WindowEvent& event);
    void TranslateKey(const SDL_KeyboardEvent& event);
    void TranslateButton(const SDL_MouseButtonEvent& event);
    void TranslateDrop(SDL_DropEvent& event);
    bool TakeLowPriority(WindowMessage& message);
    int32_t MsUntilNextTimer() const;
};

// The same name gives the same id for the life of the process. Ids count up from
// FirstRegisteredMessage: the first name gets that value, the second one more. The lock covers
// both lookup and insertion, so two threads cannot give one number to two names.
uint32_t RegisterWindowMessage(const std::string& name)
{
    RegisteredMessages& messages = Registered();
    std::lock_guard<std::mutex> lock(messages.mutex);
    auto found = messages.ids.find(name);
    if (found != messages.ids.end())
        return found->second;
    const uint32_t id = FirstRegisteredMessage + static_cast<uint32_t>(messages.ids.size());
    messages.ids.emplace(name, id);
    return id;
}

MessagePump::MessagePump(Clock clock)
    : state(std::make_unique<MessagePumpState>())
{
    MessagePumpState& s = *state;
    s.clock = std::move(clock);
    // The application decides what closing its last window means: the close button gives
    // WM_CLOSE once, and SDL's quit event is kept for SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    s.videoStarted = StartVideo(std::string(), &s.videoError);
    if (s.videoStarted) {
        // SDL returns -1 when it has no event types left; wakeEventType then stays 0 and
        // PostMessage pushes no wake-up event.
        const uint32_t type = SDL_RegisterEvents(1);
        if (type != static_cast<uint32_t>(-1))
            s.wakeEventType = type;
        if (SDL_IsTextInputActive() == SDL_FALSE) {
            SDL_StartTextInput();
            s.textInputStarted = true;
        }
    }
}

MessagePump::~MessagePump()
{
    // Balances the StartVideo of the constructor, so it is skipped when that call failed.
    if (state->videoStarted)
        StopVideo();
}

bool MessagePump::VideoStarted() const
{
    return state->videoStarted;
}

const std::string& MessagePump::VideoError() const
{
    return state->videoError;
}

// Sets the receiver of events without a window, and of quit requests and display changes. Messages
// already queued keep the window they were given.
void MessagePump::SetMainWindow(uint32_t windowId)
{
    state->mainWindow = windowId;
}

// Never waits. A message handed out is removed; when there is none, the result is false and the
// argument is left as it was. SDL events are polled here, so input is only seen while someone
// keeps calling this or GetMessage.
bool MessagePump::PeekMessage(WindowMessage& message)
{
    MessagePumpState& s = *state;
    s.Refill();
    if (!s.queue.empty()) {
        message = std::move(s.queue.front());
        s.queue.pop_front();
        return true;
    }
    return s.TakeLowPriority(message);
}

// A negative timeout waits without limit, and 0 looks once and returns. The loop peeks again after
// every wake-up, because an SDL event may translate to no message at all and a timer's beat only
// becomes a message in PeekMessage.
bool MessagePump::GetMessage(WindowMessage& message, int32_t timeoutMs)
{
    MessagePumpState& s = *state;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (PeekMessage(message))
            return true;
        // The sleep ends at the nearer of the next timer and the caller's limit, with -1 for
        // neither. A timer due in 40 ms and 25 ms left give a wait of 25 ms.
        int32_t waitMs = s.MsUntilNextTimer();
        if (timeoutMs >= 0) {
            const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            const int64_t left = int64_t { timeoutMs } - passed.count();
            if (left <= 0)
                return false;
            waitMs = waitMs < 0 ? static_cast<int32_t>(left) : std::min(waitMs, static_cast<int32_t>(left));
        }
        // Waiting with a null event leaves the event in SDL's queue, where the next PeekMessage
        // polls it. The minimum of 1 ms keeps a timer that is just due from turning the loop into
        // a spin.
        if (s.videoStarted) {
            // Posted messages push a wake-up event, so this wait ends for them too.
            if (waitMs < 0)
                SDL_WaitEvent(nullptr);
            else
                SDL_WaitEventTimeout(nullptr, std::max(waitMs, int32_t { 1 }));
        } else {
            // Without video there is no SDL queue to wait on, so the condition variable does it.
            // The predicate is checked under the mutex, so a message posted just before the wait
            // is not slept through.
            std::unique_lock<std::mutex> lock(s.postedMutex);
            if (waitMs < 0)
                s.postedArrived.wait(lock, [&s] { return !s.posted.empty(); });
            else
                s.postedArrived.wait_for(lock, std::chrono::milliseconds(std::max(waitMs, int32_t { 1 })),
                                         [&s] { return !s.posted.empty(); });
        }
    }
}

// May be called from another thread than the pumping one. The message is stored before either
// wake-up is sent, so a pump that wakes finds it; the lock is released first so that the woken
// thread does not run straight into it.
void MessagePump::PostMessage(const WindowMessage& message)
{
    MessagePumpState& s = *state;
    {
        std::lock_guard<std::mutex> lock(s.postedMutex);
        s.posted.push_back(message);
    }
    s.postedArrived.notify_all();
    if (s.videoStarted && s.wakeEventType != 0) {
        // The wake-up event carries nothing: Translate ignores its type, and the message itself
        // travels through posted.
        SDL_Event wake {};
        wake.type = s.wakeEventType;
        SDL_PushEvent(&wake);
    }
}

// Setting a timer that exists replaces it in place: the new interval counts from now, and a tick
// that was due but not yet delivered is dropped. An interval of 0 becomes 1.
void MessagePump::SetTimer(uint32_t windowId, uint64_t id, uint32_t intervalMs)
{
    MessagePumpState& s = *state;
    const uint32_t interval = std::max(intervalMs, uint32_t { 1 });
    Timer timer { windowId, id, interval, s.Now() + interval, false };
    for (Timer& existing : s.timers) {
        if (existing.window == windowId && existing.id == id) {
            existing = timer;
            return;
        }
    }
    s.timers.push_back(timer);
}

// A tick not yet delivered goes with the timer, since ticks are not queued. False when no timer
// has this window and id.
bool MessagePump::KillTimer(uint32_t windowId, uint64_t id)
{
    auto& timers = state->timers;
    auto found = std::find_if(timers.begin(), timers.end(),
                              [&](const Timer& timer) { return timer.window == windowId && timer.id == id; });
    if (found == timers.end())
        return false;
    timers.erase(found);
    return true;
}

// Posted messages go in ahead of the SDL events polled in the same call, but behind whatever was
// queued earlier. The lock is held only while moving them, not during translation.
void MessagePumpState::Refill()
{
    {
        std::lock_guard<std::mutex> lock(postedMutex);
        while (!posted.empty()) {
            queue.push_back(std::move(posted.front()));
            posted.pop_front();
        }
    }
    if (!videoStarted)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Translate(event);
}

// Called when the queue is empty, so paints and timers wait until input and posted messages are
// used up, and timers also wait for paints. At most one message comes out per call.
bool MessagePumpState::TakeLowPriority(WindowMessage& message)
{
    if (!paintPending.empty()) {
        message = WindowMessage();
        message.window = paintPending.front();
        message.message = WM_PAINT;
        paintPending.erase(paintPending.begin());
        return true;
    }
    const uint32_t now = Now();
    for (Timer& timer : timers) {
        const int32_t late = TicksSince(now, timer.dueMs);
        if (late >= 0) {
            // However many periods passed, one tick is due; the next comes on the timer's beat.
            timer.ready = true;
            // With an interval of 100, a beat due at 1000 and now at 1250, late is 250 and periods
            // 3, so the next beat is 1300: later than now, and still on the hundreds.
            const uint32_t periods = static_cast<uint32_t>(late) / timer.intervalMs + 1;
            timer.dueMs += periods * timer.intervalMs;
        }
    }
    // All due timers were marked above, so those not chosen here stay ready for later calls.
    // Timers earlier in the list go first.
    for (Timer& timer : timers) {
        if (timer.ready) {
            timer.ready = false;
            message = WindowMessage();
            message.window = timer.window;
            message.message = WM_TIMER;
            message.wParam = timer.id;
            return true;
        }
    }
    return false;
}

// -1 without timers, 0 when one is already due.
int32_t MessagePumpState::MsUntilNextTimer() const
{
    if (timers.empty())
        return -1;
    const uint32_t now = Now();
    int32_t soonest = INT32_MAX;
    for (const Timer& timer : timers)
        soonest = std::min(soonest, std::max(TicksSince(timer.dueMs, now), int32_t { 0 }));
    return soonest;
}

void MessagePumpState::Translate(SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // SIGINT and SIGTERM arrive as SDL's quit: a request to close, like the close button.
        Add(mainWindow, WM_CLOSE);
        break;
    case SDL_DISPLAYEVENT:
        // Any real display change is reported to the main window, whichever display it concerns.
        if (event.display.event != SDL_DISPLAYEVENT_NONE)
            Add(mainWindow, WM_DISPLAYCHANGE);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT: {
        // Text typed with AltGr must get through; AltGr shows up as Ctrl with Alt or as the mode
        // modifier, so either of them lifts the Alt rule.
        const bool alt = (keyMods & KMOD_ALT) != 0 && (keyMods & (KMOD_CTRL | KMOD_MODE)) == 0;
        if (alt)
            break;
        const uint32_t window = Addressee(event.text.windowID);
        for (char16_t unit : Utf16Units(event.text.text))
            Add(window, WM_CHAR, unit);
        break;
    }
    case SDL_MOUSEMOTION: {
        const uint32_t window = Addressee(event.motion.windowID);
        // WM_SETCURSOR goes ahead of each move, so the window can choose its cursor before it
        // handles the new position.
        Add(window, WM_SETCURSOR, window, MakeLParam(HTCLIENT, static_cast<int32_t>(WM_MOUSEMOVE)));
        Add(window, WM_MOUSEMOVE, MouseKeyFlags(buttons), MakeLParam(event.motion.x, event.motion.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL: {
        int32_t notches = event.wheel.y;
        // SDL marks reversed ("natural") scrolling as flipped; negating gives the wheel's own
        // direction back.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (notches == 0)
            break;
        const uint32_t window = Addressee(event.wheel.windowID);
        // The distance has to fit the signed upper 16 bits of wParam. With Win32's WHEEL_DELTA of
        // 120, one notch down is -120, stored as 0xFF88; 274 notches would be 32880 and are held
        // at 32767.
        const int64_t delta = std::clamp(int64_t { notches } * WHEEL_DELTA, int64_t { INT16_MIN }, int64_t { INT16_MAX });
        int32_t x = event.wheel.mouseX;
        int32_t y = event.wheel.mouseY;
        // The wheel message carries screen coordinates, unlike the other mouse messages here, so
        // the window's position is added to SDL's window-relative point.
        if (SDL_Window* sdlWindow = SDL_GetWindowFromID(window)) {
            int left = 0;
            int top = 0;
            SDL_GetWindowPosition(sdlWindow, &left, &top);
            x += left;
            y += top;
        }
        const uint64_t wParam = (uint64_t { static_cast<uint16_t>(delta) } << 16) | MouseKeyFlags(buttons);
        Add(window, WM_MOUSEWHEEL, wParam, MakeLParam(x, y));
        break;
    }
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        TranslateDrop(event.drop);
        break;
    default:
        break;
    }
}

void MessagePumpState::TranslateWindowEvent(const SDL_WindowEvent& event)
{
    const uint32_t window = Addressee(event.windowID);
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window);
    // Maximise and restore events carry no size, so it is asked of the window; the arguments are
    // the fallback when SDL no longer knows the window.
    auto clientSize = [sdlWindow](int32_t width, int32_t height) {
        if (sdlWindow != nullptr)
            SDL_GetWindowSize(sdlWindow, &width, &height);
        return MakeLParam(width, height);
    };
    // Looked up before the switch; the iterator is good for one erase and must not be used after
    // the list has changed.
    auto wasMinimised = std::find(minimised.begin(), minimised.end(), window);
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        if (std::find(paintPending.begin(), paintPending.end(), window) == paintPending.end())
            paintPending.push_back(window);
        break;
    case SDL_WINDOWEVENT_MOVED:
        Add(window, WM_MOVE, 0, MakeLParam(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        const bool maximised = sdlWindow != nullptr && (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MAXIMIZED) != 0;
        Add(window, WM_SIZE, maximised ? SIZE_MAXIMIZED : SIZE_RESTORED, MakeLParam(event.data1, event.data2));
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        if (wasMinimised == minimised.end())
            minimised.push_back(window);
        Add(window, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (wasMinimised != minimised.end())
            minimised.erase(wasMinimised);
        Add(window, WM_SIZE, SIZE_MAXIMIZED, clientSize(0, 0));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // WM_QUERYOPEN comes before the new size, and only when the window was minimised;
        // restoring a maximised window gives the size alone.
        if (wasMinimised != minimised.end()) {
            minimised.erase(wasMinimised);
            Add(window, WM_QUERYOPEN);
        }
        Add(window, WM_SIZE, SIZE_RESTORED, clientSize(0, 0));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The application's change is queued before the window's, for gaining and for losing the
        // focus alike.
        Add(window, WM_ACTIVATEAPP, 1);
        Add(window, WM_ACTIVATE, WA_ACTIVE);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Add(window, WM_ACTIVATEAPP, 0);
        Add(window, WM_ACTIVATE, WA_INACTIVE);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Add(window, WM_CLOSE);
        break;
    default:
        break;
    }
}

// Queues the key message and, for a press, the character that belongs to it right behind. Keys
// without a virtual key code give nothing, but their modifiers are still recorded first, since the
// text event that follows is judged by them.
void MessagePumpState::TranslateKey(const SDL_KeyboardEvent& event)
{
    const bool down = event.type == SDL_KEYDOWN;
    keyMods = event.keysym.mod;
    const int32_t key = VirtualKeyFromSdl(event.keysym.sym, event.keysym.scancode);
    if (key == 0)
        return;
    const uint32_t window = Addressee(event.windowID);
    const bool alt = (keyMods & KMOD_ALT) != 0;
    const bool ctrl = (keyMods & KMOD_CTRL) != 0;
    // Alt without Ctrl makes a system key. Alt itself is named because its release may arrive with
    // the Alt modifier already cleared; F10 counts with or without Alt.
    const bool system = (alt && !ctrl) || key == VK_MENU || key == VK_F10;
    // Win32's key layout: repeat count 1 in the low word, scan code in bits 16 to 23 (SDL's
    // number, not the PC keyboard's), bit 29 for Alt, bit 30 for a key that was down before, bit
    // 31 for a release. Letter A has SDL scancode 4: its first press gives 0x00040001, an
    // autorepeat 0x40040001, the release 0xC0040001.
    uint32_t lParam = 1u | ((static_cast<uint32_t>(event.keysym.scancode) & 0xFFu) << 16);
    if (alt)
        lParam |= 1u << 29;
    if (!down || event.repeat != 0)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Add(window, message, static_cast<uint64_t>(key), int64_t { lParam });
    if (!down)
        return;

    // Characters SDL's text input never gives: control characters, and the characters of Alt
    // chords (system characters, which a window procedure may take as menu keys).
    char16_t character = 0;
    // The order matters: the named keys come first, so Ctrl changes Backspace and Enter in its own
    // way before the letter rule, where Ctrl+A gives 1 and Ctrl+Z 26. Ctrl together with Alt is
    // left to SDL's text, as it may be AltGr.
    if (key == VK_BACK)
        character = ctrl ? 0x7F : 0x08;
    else if (key == VK_TAB)
        character = 0x09;
    else if (key == VK_RETURN)
        character = ctrl ? 0x0A : 0x0D;
    else if (key == VK_ESCAPE)
        character = 0x1B;
    else if (ctrl && !alt && key >= 'A' && key <= 'Z')
        character = static_cast<char16_t>(key - 'A' + 1);
    else if (alt && !ctrl && event.keysym.sym >= 0x20 && event.keysym.sym < 0x7F) {
        // The key code is that of the unshifted key, so Shift is applied by hand, to letters only.
        character = static_cast<char16_t>(event.keysym.sym);
        if ((keyMods & KMOD_SHIFT) != 0 && character >= u'a' && character <= u'z')
            character = static_cast<char16_t>(character - u'a' + u'A');
    }
    if (character != 0)
        Add(window, system ? WM_SYSCHAR : WM_CHAR, character, int64_t { lParam });
}

// A double click replaces the second press: down, up, double click, up. Buttons other than these
// three give no message and do not enter the held mask.
void MessagePumpState::TranslateButton(const SDL_MouseButtonEvent& event)
{
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const uint32_t window = Addressee(event.windowID);
    uint32_t message = 0;
    // A third or later press within the double-click time counts as a second one.
    const bool twice = event.clicks >= 2;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        message = down ? (twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
        break;
    case SDL_BUTTON_RIGHT:
        message = down ? (twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
        break;
    case SDL_BUTTON_MIDDLE:
        message = down ? (twice ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
        break;
    default:
        return;
    }
    const uint32_t mask = SDL_BUTTON(event.button);
    // Updated before the flags are built, so a press includes its own button and a release no
    // longer does.
    buttons = down ? (buttons | mask) : (buttons & ~mask);
    Add(window, message, MouseKeyFlags(buttons), MakeLParam(event.x, event.y));
}

// Collects the files of one drop and sends them as a single WM_DROPFILES when SDL reports it
// complete. Dropped text is ignored.
void MessagePumpState::TranslateDrop(SDL_DropEvent& event)
{
    const uint32_t window = Addressee(event.windowID);
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window);
    const bool accepted = sdlWindow != nullptr && SDL_GetWindowData(sdlWindow, AcceptFilesKey) != nullptr;
    std::string file;
    if (event.file != nullptr) {
        // SDL hands the string over with the event, so it is copied and freed before any return,
        // also for windows that take no files.
        file = event.file;
        SDL_free(event.file);
        event.file = nullptr;
    }
    if (!accepted)
        return;
    auto open = drops.find(window);
    switch (event.type) {
    case SDL_DROPBEGIN:
        // Makes the entry even if no file follows; its presence tells the file event that a drop
        // is open. Files left from an unfinished drop are cleared.
        drops[window].clear();
        break;
    case SDL_DROPFILE:
        if (open != drops.end()) {
            open->second.push_back(file);
        } else {
            // A file without a begin (older drivers): a drop of its own.
            WindowMessage message;
            message.window = window;
            message.message = WM_DROPFILES;
            message.files.push_back(file);
            queue.push_back(std::move(message));
        }
        break;
    case SDL_DROPCOMPLETE:
        if (open != drops.end()) {
            // A drop that brought no files sends nothing, but its entry is still removed.
            if (!open->second.empty()) {
                WindowMessage message;
                message.window = window;
                message.message = WM_DROPFILES;
                message.files = std::move(open->second);
                queue.push_back(std::move(message));
            }
            drops.erase(open);
        }
        break;
    default:
        break;
    }
}

// Letters and digits go by the key code first, so they follow the keyboard layout: on a French
// layout the key marked A gives 'A', though it sits where Q is on a US one. Everything else goes
// by position, which also serves layouts whose letters are not Latin. 0 means no equivalent, and
// TranslateKey then drops the key.
int32_t VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode)
{
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return 'A' + (sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return '0' + (sdlKeycode - SDLK_0);
    const auto scancode = static_cast<SDL_Scancode>(sdlScancode);
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL numbers the digit row 1 to 9 and then 0, as on the keyboard, so 0 does not fit the range
    // and is handled in the switch; the keypad is the same.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    // F13 to F24 do not follow F12 in SDL's scancodes but do in the virtual keys, hence a range of
    // their own starting 12 after VK_F1.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return VK_F1 + 12 + (scancode - SDL_SCANCODE_F13);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_COMMA: return VK_SEPARATOR;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_HELP: return VK_HELP;
    case SDL_SCANCODE_SELECT: return VK_SELECT;
    case SDL_SCANCODE_CLEAR: return VK_CLEAR;
    // Left and right Ctrl, Shift and Alt share one code each, and TranslateKey relies on VK_MENU
    // standing for both Alt keys. The two GUI keys stay apart.
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    default: return 0;
    }
}

} // namespace Vorn::host
