#pragma once

// The X11 driver's connection as the window layer watches it: windows that another client
// destroys become close requests, and a lost connection runs the display-lost handler before the
// process ends. Internal to host/window; every call is a no-op on other video drivers.
namespace Vorn::host::x11 {

// After SDL video has started (video lock held): takes over Xlib's error handlers and watches
// SDL's events for the destruction of our windows.
void WatchConnection();
// Before SDL video stops (video lock held): gives the handlers back.
void UnwatchConnection();
// sdlWindow is an SDL_Window*.
void TrackWindow(void* sdlWindow);
void ForgetWindow(void* sdlWindow);

} // namespace Vorn::host::x11
