/*
 * Asks the X server about the desktop's screen saver and switches it through SDL. Each public
 * function first looks at installedDouble and, when a double is set, works on that alone.
 * Otherwise queries go over a separate X connection and switching goes through SDL, both only
 * while SDL video runs.
 */
#include "host/screensaver/ScreenSaver.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <atomic>
#include <cstring>

namespace Vorn::host {

namespace {

// Null means the real desktop is used.
std::atomic<ScreenSaverDouble*> installedDouble { nullptr };

// A connection of our own, kept for the questions asked every few seconds: SDL's is not ours to
// use. Opened on the first question while the x11 driver runs; null when the server cannot be
// reached or has no screen-saver extension.
Display* QueryConnection()
{
    static Display* connection = nullptr;
    // Remembers a failed attempt too, so an unreachable server is not tried again at every
    // question.
    static bool tried = false;
    if (!tried) {
        tried = true;
        connection = XOpenDisplay(nullptr);
        int eventBase = 0;
        int errorBase = 0;
        if (connection != nullptr && !XScreenSaverQueryExtension(connection, &eventBase, &errorBase)) {
            XCloseDisplay(connection);
            connection = nullptr;
        }
    }
    return connection;
}

// The driver is asked for only once video is up; without it the answer is false.
bool X11VideoRuns()
{
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

} // namespace

ScreenSaverState QueryScreenSaver()
{
    if (ScreenSaverDouble* desktop = installedDouble.load())
        return desktop->state;
    // Starts as not known, and is returned that way wherever a step below fails.
    ScreenSaverState state;
    Display* display = X11VideoRuns() ? QueryConnection() : nullptr;
    if (display == nullptr)
        return state;
    int timeout = 0;
    int interval = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &preferBlanking, &allowExposures);
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info == nullptr)
        return state;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0) {
        state.known = true;
        // The X server reports a timeout of 0 when its screen saver is off.
        state.enabled = timeout > 0;
        state.timeoutSeconds = timeout > 0 ? static_cast<uint32_t>(timeout) : 0;
        state.running = info->state == ScreenSaverOn;
        state.idleMs = static_cast<uint32_t>(info->idle);
    }
    XFree(info);
    return state;
}

void AllowScreenSaver(bool allow)
{
    if (ScreenSaverDouble* desktop = installedDouble.load()) {
        desktop->allowed = allow;
        desktop->allowCalls.push_back(allow);
        return;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (allow)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

bool ScreenSaverAllowed()
{
    if (ScreenSaverDouble* desktop = installedDouble.load())
        return desktop->allowed;
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

ScreenSaverDoubleScope InstallScreenSaverDouble(ScreenSaverDouble& desktop)
{
    return ScreenSaverDoubleScope(desktop);
}

// exchange installs the new double and fetches the old one in one step.
ScreenSaverDoubleScope::ScreenSaverDoubleScope(ScreenSaverDouble& desktop)
    : previous(installedDouble.exchange(&desktop))
{
}

ScreenSaverDoubleScope::~ScreenSaverDoubleScope()
{
    // Nested scopes must end in reverse order, or an earlier double comes back.
    installedDouble.store(previous);
}

} // namespace Vorn::host
