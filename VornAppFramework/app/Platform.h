#pragma once

#include "VornAppFramework/base/DualString.h"
#include "host/thread/Thread.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class VornAppBase;
class Image;
class Font;
class MusicInterface;
class SoundManager;
class Rect;
class SocialPost;
class DDImage;

// The show commands of Platform::ShowWindow, with the values the window layer expects.
constexpr int32_t ShowCommandHide = 0;
constexpr int32_t ShowCommandNormal = 1;
constexpr int32_t ShowCommandNoActivate = 4;
constexpr int32_t ShowCommandRestore = 9;

// The one seam between the framework and the operating system. Every operation has a harmless
// default (do nothing, answer false, 0 or an empty text), so an implementation overrides only
// what it supports and the application runs its logic even with no window at all. Operations
// that touch the window do nothing while there is none.
class Platform {
public:
    // application is never owned and must outlive the platform.
    explicit Platform(VornAppBase* application);
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    virtual void Init();
    virtual void AfterShutdown();
    virtual bool IsAnotherInstanceRunning();
    virtual void SignalOtherInstance();
    // True when edit widgets should keep an operating-system caret at their insertion point.
    virtual bool UseSystemCaret();
    virtual void InitAppDataFolder();
    // The last step of the application's clean-up, after the user data was saved.
    virtual void AfterCleanup();
    // Bytes of memory the process uses.
    virtual int32_t GetMemoryUsage();
    // True stops VornAppBase::Shutdown from shutting down.
    virtual bool VetoShutdown();
    // Creates the display (and the window when asked); a display result code.
    virtual int32_t InitDisplay(bool createWindow);
    virtual void DestroyWindow();
    virtual void RestoreDisplayMode();
    virtual void BeforeExit();
    virtual bool Confirm3DAcceleration();
    virtual bool NeedsNewWindowFor3D();
    // Presents updateRect of the frame, or the whole screen when it is null; false on failure.
    virtual bool RedrawDisplay(const Rect* updateRect);
    virtual void CheckScreenSaver(uint32_t nowMs);
    virtual void SetSystemCursor(int32_t cursorKind);
    virtual void ShowCursor(bool show);
    // True when the platform took image (not owned) as the cursor; null asks for no image cursor.
    virtual bool SetHardwareCursor(Image* image);
    // Client coordinates of the main window.
    virtual void SetCursorPos(int32_t x, int32_t y);
    // True when a full-screen display no longer has the size it asked for.
    virtual bool IsFullScreenLost();
    virtual void ShowWindow(int32_t showCommand);
    // A message box with the host/msgbox button set and icon in flags; the answer id.
    virtual int32_t MessageBox(const DualString& text, const DualString& caption, int32_t flags,
                               bool ownedByMainWindow);
    virtual void EnterPopupMode();
    virtual void LeavePopupMode();
    virtual bool IsMinimized();
    virtual void CaptureMouse();
    virtual void ReleaseMouse();
    virtual void BringToFront();
    virtual void SaveWindowPosition();
    // strict: any window over the game window counts as covering it.
    virtual bool IsMouseInWindow(bool strict);
    // The largest window size in pixels, of the window's monitor or of the whole desktop.
    virtual void GetMaxWindowSize(bool forWindowMonitor, int32_t& width, int32_t& height);
    // The cursor in client coordinates of the main window.
    virtual void GetCursorPos(int32_t& x, int32_t& y);
    // Where the redraw draws a custom cursor.
    virtual void GetDrawCursorPos(int32_t& x, int32_t& y);
    virtual void BeforeOverlayDraw();
    virtual void SetWindowTitle(const DualString& title);
    virtual void StartUpdateTimer();
    virtual void AttachSoundWindow();
    // Handles waiting window messages; true when there was one.
    virtual bool PumpMessages();
    virtual void ApplyPendingResize();

    // The factories hand over what they make: the caller owns it. Null when not supported.
    virtual MusicInterface* CreateMusicInterface();
    virtual SoundManager* CreateSoundManager();

    virtual void SetClipboard(const DualString& text);
    virtual DualString GetClipboard();

    // Owned by the caller; null when not supported.
    virtual DDImage* CreateDisplayImage();
    // Owned by the caller; null when not supported.
    virtual Font* CreateSysFont(const DualString& face, int32_t size, bool bold, bool italic,
                                bool underline, bool keepSystemFont);

    virtual void TakeScreenshot();
    virtual void DumpImages();
    virtual void ShowVideoStats();
    virtual void Cycle3DImpl(int32_t step);

    // The executable's full path; empty when unknown.
    virtual std::string GetExecutablePath();
    virtual std::string GetFileVersion(const std::string& path);
    // The process's command line as one text in the desktop's form; empty where the system gives
    // the arguments only one by one.
    virtual std::string GetCommandLine();
    // The program's arguments, the program itself first, each exactly as it was given; false when
    // they cannot be read whole. The default splits GetCommandLine's text (SplitCommandLine).
    [[nodiscard]] virtual bool GetCommandLineArguments(std::vector<std::string>& arguments);

    // The thread operations may be called from any thread.
    virtual uint32_t GetCurrentThreadId();
    // A handle owned by the caller, to be given back to WaitAndCloseThread; none on failure.
    virtual host::ThreadHandle CreateThread(host::ThreadEntry entry, void* argument);
    virtual void WaitAndCloseThread(host::ThreadHandle& thread);
    // A null thread means the calling thread.
    virtual void SetThreadPriority(host::ThreadHandle* thread, int32_t priority);
    virtual int32_t GetCPUCount();

    virtual bool IsSocialSessionValid();
    virtual void SocialLogin();
    virtual void SocialPost(const Vorn::SocialPost& post);
    // Asks a touch platform to show or hide its on-screen keyboard; it may report a value through
    // result. A desktop has no such keyboard: nothing happens and result is left alone.
    virtual void ShowKeyboard(bool show, int32_t& result);

    VornAppBase* app = nullptr;
    std::string exePath;            // filled on the first GetExecutablePath
    int32_t overlapTolerance = 0;   // pixels; a covering window smaller than this is tolerated, 0: none is
    int32_t overlapGraceMs = 3000;  // how long such a small covering window is tolerated
};

} // namespace Vorn
