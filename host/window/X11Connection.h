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
// Without a window manager nothing answers a window's request to go full screen: the window is
// then moved and sized over the screen area (x, y, width, height) here, above the others. True
// when it was; false on other drivers and when a window manager runs (it does the work).
bool CoverScreenWithoutWindowManager(void* sdlWindow, int x, int y, int width, int height);
// Whether the X server offers direct rendering to a GPU (DRI2, DRI3 or NVIDIA's GLX), asked on a
// connection of its own; true when the server cannot be asked.
bool ServerOffersDirectRendering();

} // namespace Vorn::host::x11
