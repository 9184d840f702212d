#include "host/window/X11Connection.h"

#include "host/window/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace Vorn::host {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IOErrorHandler = int (*)(Display*);

struct TrackedWindow {
    unsigned long xWindow = 0;
    uint32_t sdlId = 0;
};

// Xlib's handlers are process-wide, so this state is too. The lock is never held across an X
// call, so a handler running inside one can always take it.
struct ConnectionState {
    std::mutex lock;
    bool watching = false;
    ErrorHandler previousError = nullptr;
    IOErrorHandler previousIOError = nullptr;
    std::vector<TrackedWindow> windows;
    // SDL's connection, known from the first window; valid until video stops.
    Display* display = nullptr;
    // Windows another client destroyed; their ids stay, since our own later calls on them (the
    // renderer's, SDL_DestroyWindow's) still raise errors that must not end the program.
    std::vector<unsigned long> lost;
    std::function<void()> displayLost;
};

ConnectionState& State()
{
    static ConnectionState state;
    return state;
}

// Once per window: the pump turns the event into the window's WM_CLOSE.
void MarkLost(ConnectionState& state, unsigned long xWindow)
{
    uint32_t sdlId = 0;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (std::find(state.lost.begin(), state.lost.end(), xWindow) != state.lost.end())
            return;
        const auto tracked = std::find_if(state.windows.begin(), state.windows.end(),
                                          [xWindow](const TrackedWindow& window) { return window.xWindow == xWindow; });
        if (tracked == state.windows.end())
            return;
        state.lost.push_back(xWindow);
        sdlId = tracked->sdlId;
    }
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = sdlId;
    SDL_PushEvent(&event);
}

bool IsOurs(ConnectionState& state, unsigned long xid)
{
    std::lock_guard<std::mutex> guard(state.lock);
    return std::any_of(state.windows.begin(), state.windows.end(),
                       [xid](const TrackedWindow& window) { return window.xWindow == xid; }) ||
           std::find(state.lost.begin(), state.lost.end(), xid) != state.lost.end();
}

// Xlib's default handler ends the process on any error. An error about one of our windows means
// another client destroyed it: a close request, not a reason to end. Once a window is lost, the
// resources the renderer made for it fail too (under ids we never saw), so those are let pass.
int OnXError(Display* display, XErrorEvent* error)
{
    ConnectionState& state = State();
    if (IsOurs(state, error->resourceid)) {
        MarkLost(state, error->resourceid);
        return 0;
    }
    ErrorHandler previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.lost.empty())
            return 0;
        previous = state.previousError;
    }
    return previous != nullptr ? previous(display, error) : 0;
}

// Xlib cannot go on once the connection is gone: after this handler it ends the process. The
// program's handler gets its chance to write what it must keep first.
int OnXIOError(Display*)
{
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        handler = State().displayLost;
    }
    std::fputs("X display connection lost\n", stderr);
    if (handler)
        handler();
    // Not exit(): the atexit and static destructors would call into the dead connection again.
    _exit(1);
}

// SDL hands on the raw X events; DestroyNotify for one of our windows is the other half of a
// window destroyed from outside (the half that arrives even when we are not drawing).
int WatchEvents(void*, SDL_Event* event)
{
    if (event->type != SDL_SYSWMEVENT || event->syswm.msg == nullptr ||
        event->syswm.msg->subsystem != SDL_SYSWM_X11)
        return 0;
    const XEvent& xevent = event->syswm.msg->msg.x11.event;
    if (xevent.type == DestroyNotify)
        MarkLost(State(), xevent.xdestroywindow.window);
    return 0;
}

bool X11InfoOf(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

void SetDisplayLostHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().displayLost = std::move(handler);
}

namespace x11 {

void WatchConnection()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0)
        return;
    ConnectionState& state = State();
    // Set after SDL's own: SDL restores the handler it found when video stops.
    const ErrorHandler previousError = XSetErrorHandler(OnXError);
    const IOErrorHandler previousIOError = XSetIOErrorHandler(OnXIOError);
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.watching = true;
        state.previousError = previousError;
        state.previousIOError = previousIOError;
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(WatchEvents, nullptr);
}

void UnwatchConnection()
{
    ConnectionState& state = State();
    ErrorHandler previousError = nullptr;
    IOErrorHandler previousIOError = nullptr;
    Display* display = nullptr;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.watching)
            return;
        state.watching = false;
        previousError = state.previousError;
        previousIOError = state.previousIOError;
        display = state.display;
        state.windows.clear();
        state.display = nullptr;
    }
    // Errors still on their way (SDL_DestroyWindow of a lost window) arrive here, while the
    // handler that expects them is in place, not in SDL's closing of the connection.
    if (display != nullptr)
        XSync(display, False);
    SDL_DelEventWatch(WatchEvents, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    XSetErrorHandler(previousError);
    XSetIOErrorHandler(previousIOError);
}

void TrackWindow(void* sdlWindow)
{
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, info))
        return;
    const uint32_t sdlId = SDL_GetWindowID(window);
    ConnectionState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.watching)
        return;
    state.windows.push_back({info.info.x11.window, sdlId});
    state.display = info.info.x11.display;
}

void ForgetWindow(void* sdlWindow)
{
    const uint32_t sdlId = SDL_GetWindowID(static_cast<SDL_Window*>(sdlWindow));
    ConnectionState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.windows.erase(std::remove_if(state.windows.begin(), state.windows.end(),
                                       [sdlId](const TrackedWindow& window) { return window.sdlId == sdlId; }),
                        state.windows.end());
}

bool CoverScreenWithoutWindowManager(void* sdlWindow, int x, int y, int width, int height)
{
    SDL_SysWMinfo info;
    if (width < 1 || height < 1 || !X11InfoOf(static_cast<SDL_Window*>(sdlWindow), info))
        return false;
    Display* display = info.info.x11.display;
    // A window manager of today names its own window in this property of the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        const int read = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                            &type, &format, &count, &left, &data);
        const bool managed = read == Success && type == XA_WINDOW && count == 1;
        if (data != nullptr)
            XFree(data);
        if (managed)
            return false;
    }
    XMoveResizeWindow(display, info.info.x11.window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XRaiseWindow(display, info.info.x11.window);
    XSync(display, False);
    return true;
}

bool ServerOffersDirectRendering()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return true;
    bool direct = false;
    for (const char* extension : { "DRI3", "DRI2", "NV-GLX" }) {
        int opcode = 0;
        int firstEvent = 0;
        int firstError = 0;
        direct = direct || XQueryExtension(display, extension, &opcode, &firstEvent, &firstError) != 0;
    }
    XCloseDisplay(display);
    return direct;
}

} // namespace x11
} // namespace Vorn::host
