#pragma once

#include <cstdint>
#include <vector>

// The desktop's screen saver and screen blanking, as the program sees and steers them. Main
// thread only. On X11 the settings and the idle time are the X server's (its screen-saver
// extension); other video drivers cannot be asked.
namespace Vorn::host {

struct ScreenSaverState {
    // The desktop could be asked; nothing else holds without it.
    bool known = false;
    // The desktop starts its screen saver (or blanks the screen) after timeoutSeconds without input.
    bool enabled = false;
    uint32_t timeoutSeconds = 0;
    // The screen saver runs (or the screen is blank) now.
    bool running = false;
    // Milliseconds since the last key or pointer input anywhere on the desktop.
    uint32_t idleMs = 0;
};

ScreenSaverState QueryScreenSaver();

// Lets the desktop start its screen saver and blank the screen while the program's video runs
// (true), or holds both off (false, as SDL does each time video starts). Nothing happens while
// video does not run.
void AllowScreenSaver(bool allow);
// What AllowScreenSaver last chose while video runs; false without video.
bool ScreenSaverAllowed();

// The test double: the desktop answers state, and each AllowScreenSaver call is written down.
class ScreenSaverDouble {
public:
    ScreenSaverState state;
    bool allowed = false;
    std::vector<bool> allowCalls;
};

class ScreenSaverDoubleScope;

// Lets the double stand in for the desktop until the returned scope ends.
[[nodiscard]] ScreenSaverDoubleScope InstallScreenSaverDouble(ScreenSaverDouble& desktop);

class ScreenSaverDoubleScope {
public:
    ~ScreenSaverDoubleScope();
    ScreenSaverDoubleScope(const ScreenSaverDoubleScope&) = delete;
    ScreenSaverDoubleScope& operator=(const ScreenSaverDoubleScope&) = delete;

private:
    friend ScreenSaverDoubleScope InstallScreenSaverDouble(ScreenSaverDouble& desktop);
    explicit ScreenSaverDoubleScope(ScreenSaverDouble& desktop);

    ScreenSaverDouble* previous = nullptr;
};

} // namespace Vorn::host
