#pragma once

#include "VornAppFramework/app/Platform.h"
#include "host/modules/Modules.h"
#include "host/window/Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class DDInterface;
class MemoryImage;

namespace host {
class Cursor;
class InstanceLock;
class MessagePump;
struct WindowMessage;
} // namespace host

// The update timer's id; its ticks reach the application as input events of type 2.
constexpr int32_t UpdateTimerId = 100;

// Where a framed window goes: the outer window's top-left corner on the screen.
struct WindowPlacement {
    int32_t x = 0;
    int32_t y = 0;
};

// Places a framed window of outerWidth x outerHeight on workArea. Without a stored position it is
// centred across and put at 38.2 % of the free height; a stored position is kept 4 pixels inside
// every edge of the work area.
WindowPlacement PlaceFramedWindow(const host::WindowRect& workArea, int32_t outerWidth, int32_t outerHeight,
                                  bool hasStoredPosition, int32_t storedX, int32_t storedY);

// The client size that keeps aspect (width / height) for a window the player resized to
// clientWidth x clientHeight: the height follows the width when the window got relatively wider
// and the game is at least square, else the width follows the height.
void KeepAspectOnResize(float aspect, int32_t& clientWidth, int32_t& clientHeight);

// A built-in cursor as a monochrome cursor image: 32 rows of 4 bytes per plane, the most
// significant bit leftmost; transparent where AND = 1 and XOR = 0, black where both are 0, white
// where AND = 0 and XOR = 1, inverting where both are 1.
struct CursorBitmap {
    std::array<uint8_t, 128> andMask {};
    std::array<uint8_t, 128> xorMask {};
    int32_t hotX = 0;
    int32_t hotY = 0;
};

// The built-in shape of a cursor kind (0 to 10); false for the kinds without one (11, 12 and any
// outside 0..12).
bool GetCursorBitmap(int32_t kind, CursorBitmap& bitmap);

// The platform of the desktop: the main window on the host's windows, its message pump and window
// procedure, the display, cursors, capture, the clipboard, single instance and system services.
// The bytes of each memory form of an image, as the image dump lists them.
struct ImageMemoryForms {
    static ImageMemoryForms Of(MemoryImage& image);
    int64_t Total() const;

    int64_t bits = 0;
    int64_t palettized = 0;
    int64_t surface = 0;
    int64_t texture = 0;
    int32_t textureFormat = 0;
    int64_t nativeAlpha = 0;
    int64_t rlAlpha = 0;
    int64_t rlAdditive = 0;
};

// The highest n of the files "image<n>.png" in the folder; 0 when there is none.
int32_t HighestScreenshotNumber(const std::string& folder);

class PlatformWin : public Platform {
public:
    // application is never owned and must outlive the platform.
    explicit PlatformWin(VornAppBase* application);
    ~PlatformWin() override;

    // System services.
    void Init() override;
    bool IsAnotherInstanceRunning() override;
    void SignalOtherInstance() override;
    void InitAppDataFolder() override;
    void CheckScreenSaver(uint32_t nowMs) override;
    std::string GetExecutablePath() override;
    // The build's version string for the program's own executable; empty for any other file.
    std::string GetFileVersion(const std::string& path) override;
    // The arguments as the system handed them over: one text could not carry every argument back
    // (a double quote inside one has no form in it).
    bool GetCommandLineArguments(std::vector<std::string>& arguments) override;
    int32_t GetMemoryUsage() override;
    int32_t GetCPUCount() override;
    uint32_t GetCurrentThreadId() override;
    host::ThreadHandle CreateThread(host::ThreadEntry entry, void* argument) override;
    void WaitAndCloseThread(host::ThreadHandle& thread) override;
    void SetThreadPriority(host::ThreadHandle* thread, int32_t priority) override;

    // Window and message pump.
    void DestroyWindow() override;
    void BeforeExit() override;
    void ShowWindow(int32_t showCommand) override;
    int32_t MessageBox(const DualString& text, const DualString& caption, int32_t flags,
                       bool ownedByMainWindow) override;
    bool IsMinimized() override;
    void BringToFront() override;
    void SaveWindowPosition() override;
    void GetMaxWindowSize(bool forWindowMonitor, int32_t& width, int32_t& height) override;
    void SetWindowTitle(const DualString& title) override;
    void StartUpdateTimer() override;
    void AttachSoundWindow() override;
    bool PumpMessages() override;
    void ApplyPendingResize() override;

    // Sound: the BASS 2.4 pair, the only back end of this platform. Without an output device the
    // music interface is the silent one too.
    MusicInterface* CreateMusicInterface() override;
    SoundManager* CreateSoundManager() override;

    // Display mode, 3D choice and video statistics.
    int32_t InitDisplay(bool createWindow) override;
    void RestoreDisplayMode() override;
    void EnterPopupMode() override;
    void LeavePopupMode() override;
    bool Confirm3DAcceleration() override;
    bool NeedsNewWindowFor3D() override;
    bool RedrawDisplay(const Rect* updateRect) override;
    DDImage* CreateDisplayImage() override;
    Font* CreateSysFont(const DualString& face, int32_t size, bool bold, bool italic, bool underline,
                        bool keepSystemFont) override;
    void ShowVideoStats() override;
    void Cycle3DImpl(int32_t step) override;
    // With Ctrl held, the presented frame becomes "_screenshots/image<n>.png" in the user data
    // folder, n one past the highest already there. The clipboard takes text only here, so the
    // picture is not copied to it.
    void TakeScreenshot() override;
    // Every image into "_dump/" of the user data folder: a PNG each, a JPEG thumbnail each, and an
    // HTML page and a CSV list of their memory forms, largest first.
    void DumpImages() override;
    // The text ShowVideoStats shows.
    std::string VideoStatsText();

    // Cursors, capture and clipboard.
    void SetSystemCursor(int32_t cursorKind) override;
    void ShowCursor(bool show) override;
    void SetCursorPos(int32_t x, int32_t y) override;
    void GetCursorPos(int32_t& x, int32_t& y) override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool IsMouseInWindow(bool strict) override;
    void SetClipboard(const DualString& text) override;
    DualString GetClipboard() override;

    // The main window procedure: handles one message of the main window and answers its result.
    int64_t WindowProc(const host::WindowMessage& message);
    // The main window; null before InitDisplay made it. Lives until DestroyWindow or the next
    // window of a screen-mode switch.
    host::Window* GetMainWindow() const { return mainWindow.get(); }
    // The message queue of the main thread; null before Init. Lives as long as the platform.
    host::MessagePump* GetMessagePump() const { return pump.get(); }

    // Not owned: the application's display, made by the first InitDisplay.
    DDInterface* display = nullptr;
    host::ModuleHandle ddrawModule = nullptr;
    // Kept loaded after a successful probe: the Direct3D 9 renderer and tester look it up.
    host::ModuleHandle d3d9Module = nullptr;
    // The single-instance lock: held by the first copy; a later copy keeps it unheld to signal.
    std::unique_ptr<host::InstanceLock> instanceLock;
    // The cursor per kind, null for kinds 11 and 12 and for a cursor that could not be made. The
    // entries point into ownedCursors (kind 11 borrows kind 4's during demo playback).
    std::array<const host::Cursor*, 13> cursors {};
    std::array<std::unique_ptr<host::Cursor>, 11> ownedCursors;
    std::unique_ptr<host::Cursor> arrowCursor;
    int32_t x3dType = -1;
    // Tick count at which a size change was noticed and not yet applied; 0 for none.
    uint32_t resizePendingSince = 0;
    bool cursorShown = true;
    // Width and height of the frame around the client area of a framed window.
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    // The largest display mode, measured once (0 x 0 until then).
    int32_t maxModeWidth = 0;
    int32_t maxModeHeight = 0;
    // Screen-saver rules: the time of the last poll of the system's settings, the idle threshold,
    // whether the system's screen saver is enabled, and the last monitor-power command.
    uint32_t screenSaverPollMs = 0;
    uint32_t screenSaverThresholdMs = 60000;
    bool screenSaverEnabled = true;
    uint32_t lastMonitorPowerMs = 0;
    // The screen-saver mode's message filter.
    bool filterStarted = false;
    bool filterClosing = false;
    int32_t filterMoveCount = 0;
    int32_t filterMouseX = 0;
    int32_t filterMouseY = 0;
    // Tick count at which another window was first seen over the game window; 0 while none is.
    uint32_t coveredSince = 0;

protected:
    // Makes (or remakes) the main window for the current screen mode; false when it failed.
    bool CreateMainWindow();
    // The screen-saver mode's filter; true when it swallowed the message.
    // Lets the desktop's screen saver and blanking through, or holds them off, as the loading
    // and the window's kind allow (called every pass).
    void ApplyScreenSaverRule();
    bool ScreenSaverFilter(const host::WindowMessage& message);
    void EndScreenSaver(const host::WindowMessage& message, bool& handled);
    void BuildCursors();
    // The size-limit rules for a resizable window: minimum and maximum client sizes.
    void ApplySizeLimits();

    std::unique_ptr<host::MessagePump> pump;
    std::unique_ptr<host::Window> mainWindow;
};

} // namespace Vorn
