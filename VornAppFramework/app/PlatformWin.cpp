/*
 * Runs the application's main window through the host layer: creates and places it, answers size
 * and state queries, and turns window messages into input events. PumpMessages takes messages from
 * the pump and hands those of the main window to WindowProc, which first lets ScreenSaverFilter
 * swallow some when the application is a screen saver. WindowProc only notes a size change;
 * ApplyPendingResize passes it to the application on a later pass. CreateMainWindow makes the
 * window known to the application and the pump, and DestroyWindow takes it back from both, so a
 * handler may not assume that a window exists.
 */
#include "VornAppFramework/app/PlatformWin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/sound/Bass24Loader.h"
#include "VornAppFramework/sound/Bass24MusicInterface.h"
#include "VornAppFramework/sound/Bass24SoundManager.h"
#include "VornAppFramework/sound/BassMusicInterface.h"
#include "VornAppFramework/sound/DSoundManager.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/cursor/Cursor.h"
#include "host/events/Events.h"
#include "host/instance/Instance.h"
#include "host/modules/Modules.h"
#include "host/msgbox/MsgBox.h"
#include "host/text/Text.h"
#include "host/screensaver/ScreenSaver.h"
#include "host/time/Time.h"
#include "host/window/Window.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace Vorn {

namespace {

// Kept between a stored window position and the work area's edges.
constexpr int32_t EdgeMargin = 4;
// Where a window without a stored position is looked for until it is centred.
constexpr int32_t DefaultWindowPos = 64;
// A size change noticed this long ago is applied on the next main-loop pass.
constexpr uint32_t ResizeAlreadyDueMs = 2000;

// Narrow text is converted as Latin-1, wide text as UTF-16. WideCStr is called on a copy, which
// leaves the caller's text untouched; units is used only while that copy lives.
std::string ToUtf8(const DualString& text)
{
    if (!text.IsWide())
        return host::Latin1ToUtf8(text.ToNarrowString());
    DualString copy = text;
    const uint16_t* units = copy.WideCStr();
    // The whole text is gathered before the conversion, so the two halves of a surrogate pair
    // reach it together.
    std::u16string wide;
    for (int i = 0; i < copy.Length(); ++i)
        wide += static_cast<char16_t>(units[i]);
    return host::Utf16ToUtf8(wide);
}

// The input event of one of the four key messages.
int32_t KeyEventType(uint32_t message)
{
    switch (message) {
    case host::WM_KEYUP:
        return InputEventType::KeyUp;
    case host::WM_SYSKEYDOWN:
        return InputEventType::SysKeyDown;
    case host::WM_SYSKEYUP:
        return InputEventType::SysKeyUp;
    // Stands for WM_KEYDOWN. The caller passes only the four key messages, so nothing else ends up
    // here.
    default:
        return InputEventType::KeyDown;
    }
}

} // namespace

// Works on outer sizes, frame included. With a work area of 1920 x 1040 at 0,0 and a window of 816
// x 639, no stored position gives x = 552 and y = 153, a little above the middle. A stored
// 1500,700 would overrun both far edges and becomes 1100,397.
WindowPlacement PlaceFramedWindow(const host::WindowRect& workArea, int32_t outerWidth, int32_t outerHeight,
                                  bool hasStoredPosition, int32_t storedX, int32_t storedY)
{
    WindowPlacement placement;
    if (!hasStoredPosition) {
        placement.x = workArea.left + (workArea.Width() - outerWidth) / 2;
        placement.y = workArea.top + static_cast<int32_t>(0.382 * (workArea.Height() - outerHeight));
        return placement;
    }
    placement.x = std::max(storedX, workArea.left + EdgeMargin);
    placement.y = std::max(storedY, workArea.top + EdgeMargin);
    // The right and bottom limits are applied after the left and top ones, so they decide when the
    // window is larger than the work area.
    if (placement.x + outerWidth >= workArea.right - EdgeMargin)
        placement.x = workArea.right - outerWidth - EdgeMargin;
    if (placement.y + outerHeight >= workArea.bottom - EdgeMargin)
        placement.y = workArea.bottom - outerHeight - EdgeMargin;
    return placement;
}

// Changes one side so that width / height matches aspect. With aspect 1.5, 1200 x 600 is too wide
// and becomes 1200 x 800, while 900 x 800 is too narrow and becomes 1200 x 800. For an aspect
// below 1 the width follows the height: 0.75 turns 600 x 600 into 450 x 600. Sizes or an aspect of
// zero or less are left alone.
void KeepAspectOnResize(float aspect, int32_t& clientWidth, int32_t& clientHeight)
{
    if (aspect <= 0.0f || clientWidth <= 0 || clientHeight <= 0)
        return;
    const float proposed = static_cast<float>(clientWidth) / static_cast<float>(clientHeight);
    if (proposed == aspect)
        return;
    if (aspect < proposed && aspect >= 1.0f)
        clientHeight = static_cast<int32_t>(static_cast<float>(clientWidth) / aspect);
    else
        clientWidth = static_cast<int32_t>(aspect * static_cast<float>(clientHeight));
}

PlatformWin::PlatformWin(VornAppBase* application)
    : Platform(application)
{
}

// After an explicit DestroyWindow both pointers are null and the call is skipped. The library
// module is freed last, once the display is gone.
PlatformWin::~PlatformWin()
{
    if (mainWindow != nullptr || display != nullptr)
        DestroyWindow();
    host::SetCursor(nullptr);
    host::SetDisplayLostHandler(nullptr);
    if (ddrawModule != nullptr)
        host::FreeModule(ddrawModule);
}

// The display goes before the window because its surfaces refer to it. The application's copies of
// both pointers are cleared as well, as they would dangle otherwise. A second call finds nothing
// left to delete.
void PlatformWin::DestroyWindow()
{
    delete display;
    display = nullptr;
    if (app != nullptr) {
        app->display = nullptr;
        app->hwnd = nullptr;
    }
    if (pump != nullptr)
        pump->SetMainWindow(0);
    mainWindow.reset();
}

void PlatformWin::BeforeExit()
{
    RestoreDisplayMode();
}

void PlatformWin::ShowWindow(int32_t showCommand)
{
    if (mainWindow != nullptr)
        mainWindow->ShowCommand(showCommand);
}

int32_t PlatformWin::MessageBox(const DualString& text, const DualString& caption, int32_t flags, bool)
{
    // Boxes are owned by nothing on this desktop: the box comes up above the game either way.
    return host::ShowMessageBox(ToUtf8(text), ToUtf8(caption), flags);
}

bool PlatformWin::IsMinimized()
{
    return mainWindow != nullptr && mainWindow->IsMinimized();
}

void PlatformWin::BringToFront()
{
    if (mainWindow != nullptr)
        mainWindow->Raise();
}

// Only a window in its normal state is recorded, since the frame of a minimised or maximised one
// is not the place to open at next time. The outer frame's corner is stored, which is what
// PlaceFramedWindow expects.
void PlatformWin::SaveWindowPosition()
{
    if (mainWindow == nullptr || mainWindow->GetShowState() != host::SW_SHOWNORMAL)
        return;
    const host::WindowRect frame = mainWindow->GetFrameRect();
    app->preferredX = frame.left;
    app->preferredY = frame.top;
}

void PlatformWin::GetMaxWindowSize(bool forWindowMonitor, int32_t& width, int32_t& height)
{
    if (!forWindowMonitor) {
        // Zero means not asked yet. The answer is kept afterwards, so later calls return the same
        // size without asking the host again.
        if (maxModeWidth == 0) {
            const host::WindowSize largest = host::GetLargestDisplayModeSize();
            maxModeWidth = largest.width;
            maxModeHeight = largest.height;
        }
        width = maxModeWidth;
        height = maxModeHeight;
        return;
    }
    host::WindowRect work;
    if (mainWindow != nullptr) {
        work = mainWindow->GetWorkArea();
    } else {
        // Without a window, the monitor is chosen by the stored position, or by the default point
        // when preferredX is -1.
        host::WindowPoint point;
        if (app->preferredX != -1)
            point = host::WindowPoint { app->preferredX, app->preferredY };
        work = host::GetWorkAreaAt(point);
    }
    // The largest client area whose framed window fits the work area.
    width = work.Width() - frameWidth;
    // For example, a work area of 1920 x 1040 and a frame that adds 16 x 39 leave 1904 x 1001.
    // CreateMainWindow measures the frame when it makes a framed window.
    height = work.Height() - frameHeight;
}

void PlatformWin::SetWindowTitle(const DualString& title)
{
    if (mainWindow != nullptr)
        mainWindow->SetTitle(ToUtf8(title));
}

// The ticks come back through PumpMessages as WM_TIMER and are posted as Timer events. An interval
// of zero or less is raised to 1.
void PlatformWin::StartUpdateTimer()
{
    if (pump != nullptr && mainWindow != nullptr)
        pump->SetTimer(mainWindow->GetId(), UpdateTimerId, static_cast<uint32_t>(std::max(app->updateInterval, 1)));
}

// Hands over the bare window pointer, which is null while there is no window; the platform keeps
// the ownership. It has to be called again after the window is recreated, or the sound manager is
// left with the old one.
void PlatformWin::AttachSoundWindow()
{
    if (app->soundManager != nullptr)
        app->soundManager->SetCooperativeWindow(mainWindow.get(), app->windowed);
}

MusicInterface* PlatformWin::CreateMusicInterface()
{
    if (!app->useBass24)
        return new BassMusicInterface(app->SoundWindow());
    auto music = std::make_unique<Bass24MusicInterface>();
    // Tested only after the object has been built. On failure the unique_ptr deletes that object
    // and a plain MusicInterface takes its place, so the caller gets an object to own either way.
    if (!IsBass24Initialized())
        return new MusicInterface();
    return music.release();
}

SoundManager* PlatformWin::CreateSoundManager()
{
    // The loaded library stays for the life of the process, as a module handle never dangles.
    if (!app->useBass24)
        return new DSoundManager(mainWindow.get(), host::LoadModule(host::DSoundModuleName));
    return new Bass24SoundManager();
}

bool PlatformWin::PumpMessages()
{
    if (pump == nullptr)
        return false;
    // A later copy of the program asked this one to show itself.
    if (instanceLock != nullptr && instanceLock->IsHeld() && instanceLock->TakeShowRequest() && mainWindow != nullptr) {
        // The request is turned into an ordinary window message, so it reaches
        // HandleInstanceMessage by the same path through WindowProc as one that was posted.
        host::WindowMessage request;
        request.window = mainWindow->GetId();
        request.message = static_cast<uint32_t>(app->instanceMessage);
        pump->PostMessage(request);
    }
    bool found = false;
    host::WindowMessage message;
    while (pump->PeekMessage(message)) {
        found = true;
        // A handler may have shut the application down during this loop. The message just taken is
        // then dropped and the rest stay in the queue.
        if (app->shutdown)
            break;
        // The window is tested for each message, because handling the one before may have
        // destroyed or replaced it. Messages for other windows are dropped.
        if (mainWindow != nullptr && message.window == mainWindow->GetId())
            WindowProc(message);
        // Starts the next message from empty fields, so nothing such as a list of dropped files is
        // carried over.
        message = host::WindowMessage();
    }
    return found;
}

void PlatformWin::ApplyPendingResize()
{
    // Runs on every call, also when no resize is waiting.
    ApplyScreenSaverRule();
    if (resizePendingSince == 0 || host::TickCountMs() == resizePendingSince)
        return;
    // Cleared before the resize, because WindowProc notes a new change only while this is zero. A
    // size message handled during ResizeWindow is therefore not lost.
    resizePendingSince = 0;
    if (mainWindow == nullptr)
        return;
    // The size is read now and not taken from the message, so several changes since the last pass
    // lead to one resize to the latest size.
    const host::WindowRect client = mainWindow->GetClientRect();
    app->ResizeWindow(client.Width(), client.Height(), false);
}

void PlatformWin::ApplyScreenSaverRule()
{
    // The desktop may start its screen saver once the loading is done, while the game is in a
    // framed window, and blank the screen once the loading is done. The desktop has one switch
    // for both, so in full screen blanking is held off as well; a game that is itself the screen
    // saver holds off the desktop's.
    const bool allow = app->loadingCompleted && app->isPhysWindowed && !app->IsScreenSaver();
    // Asked every pass: video that starts again holds the screen saver off again.
    if (host::ScreenSaverAllowed() != allow)
        host::AllowScreenSaver(allow);
}

// Makes a framed window for windowed mode and demo playback, or else a borderless one on top at
// 0,0, replacing a window that already exists. On failure it prints the host's error and returns
// false, with mainWindow null.
bool PlatformWin::CreateMainWindow()
{
    if (mainWindow != nullptr) {
        app->hwnd = nullptr;
        // The display's surfaces refer to the window: release them before it goes.
        if (display != nullptr)
            display->Cleanup();
        if (pump != nullptr)
            pump->SetMainWindow(0);
        mainWindow.reset();
        app->widgetManager->screenImage = nullptr;
    }

    const std::string title = host::Latin1ToUtf8(DualString(app->title).NarrowInPlace());
    const bool framed = app->playingDemo || app->windowed;
    std::string error;
    if (framed) {
        // A size above zero in windowWidth takes precedence over the application's own width; the
        // height follows the same rule.
        const int32_t clientWidth = app->windowWidth > 0 ? app->windowWidth : app->GetWindowWidth();
        const int32_t clientHeight = app->windowHeight > 0 ? app->windowHeight : app->GetWindowHeight();
        mainWindow = host::Window::Create(title, clientWidth, clientHeight, &error);
        if (mainWindow == nullptr) {
            std::cerr << "main window: " << error << '\n';
            return false;
        }
        mainWindow->SetBordered(true);
        mainWindow->SetResizable(app->resizable);
        // Measured after the border and resizing are set, as these decide how thick the frame is.
        // A client area of 800 x 600 with an outer size of 816 x 639 gives a frame of 16 x 39.
        const host::WindowRect outer = mainWindow->FrameRectForClient(host::WindowRect { 0, 0, clientWidth, clientHeight });
        frameWidth = outer.Width() - clientWidth;
        frameHeight = outer.Height() - clientHeight;

        // Only preferredX is tested: -1 there means that no position was stored, whatever
        // preferredY holds.
        const bool stored = app->preferredX != -1;
        const host::WindowPoint probe = stored ? host::WindowPoint { app->preferredX, app->preferredY }
                                               : host::WindowPoint { DefaultWindowPos, DefaultWindowPos };
        const host::WindowRect work = host::GetWorkAreaAt(probe);
        const WindowPlacement place =
            PlaceFramedWindow(work, outer.Width(), outer.Height(), stored, app->preferredX, app->preferredY);
        mainWindow->SetFrameRect(
            host::WindowRect { place.x, place.y, place.x + outer.Width(), place.y + outer.Height() });
        if (app->resizable)
            ApplySizeLimits();
        app->isPhysWindowed = true;
    } else {
        mainWindow = host::Window::Create(title, app->GetWindowWidth(), app->GetWindowHeight(), &error);
        if (mainWindow == nullptr) {
            std::cerr << "main window: " << error << '\n';
            return false;
        }
        mainWindow->SetBordered(false);
        mainWindow->SetAlwaysOnTop(true);
        mainWindow->MoveClientTo(0, 0);
        // This branch shows the window itself; the framed branch makes no such call.
        mainWindow->Show();
        app->isPhysWindowed = false;
    }
    mainWindow->SetAcceptFiles(app->acceptDroppedFiles);
    app->hwnd = mainWindow.get();
    if (pump != nullptr)
        pump->SetMainWindow(mainWindow->GetId());
    // The desktop reports no creation of a window; the screen saver's filter learns of it here,
    // where it takes the cursor's position as the one that is no movement.
    host::WindowMessage created;
    created.window = mainWindow->GetId();
    created.message = host::WM_CREATE;
    // Comes after mainWindow is set, since WindowProc ignores a message whose window is not the
    // current one.
    static_cast<void>(WindowProc(created));
    return true;
}

// The minimum is the application's window size and the maximum is the desktop size, cut to the
// window's proportions when the aspect is kept. For 800 x 600 on a 1920 x 1080 desktop the maximum
// becomes 1440 x 1080; for 1200 x 600 on 1280 x 1024 it becomes 1280 x 640. It needs an existing
// window.
void PlatformWin::ApplySizeLimits()
{
    int32_t width = 0;
    int32_t height = 0;
    app->GetWindowSize(width, height);
    mainWindow->SetMinClientSize(width, height);
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    app->GetDesktopSize(maxWidth, maxHeight);
    if (app->keepAspect && width > 0 && height > 0 && maxWidth > 0 && maxHeight > 0) {
        const float ratio = static_cast<float>(app->GetWindowWidth()) / static_cast<float>(app->GetWindowHeight());
        const float desktop = static_cast<float>(maxWidth) / static_cast<float>(maxHeight);
        if (ratio < desktop)
            maxWidth = static_cast<int32_t>(static_cast<float>(maxHeight) * ratio);
        else if (ratio > desktop)
            maxHeight = static_cast<int32_t>(static_cast<float>(maxWidth) / ratio);
    }
    mainWindow->SetMaxClientSize(std::max(maxWidth, 0), std::max(maxHeight, 0));
}

// Answers 1 for a background erase and for a cursor it has set, the event's result for characters
// and for keys the application took, and 0 otherwise. PumpMessages ignores the answer.
int64_t PlatformWin::WindowProc(const host::WindowMessage& message)
{
    if (app == nullptr || mainWindow == nullptr || message.window != mainWindow->GetId())
        return 0;
    if (app->IsScreenSaver() && ScreenSaverFilter(message))
        return 0;

    // What the two halves hold depends on the message: the cursor position for mouse messages, the
    // client size for WM_SIZE, and the hit-test code in x for WM_SETCURSOR.
    const int32_t x = host::LowSigned(message.lParam);
    const int32_t y = host::HighSigned(message.lParam);
    int32_t result = 0;
    // The event's handler can write its answer to result, which the key and character cases
    // return.
    const auto post = [&](int32_t type, int32_t param) { return app->PostInputEvent(type, param, x, y, &result); };

    switch (message.message) {
    case host::WM_MOVE:
        post(InputEventType::Moved, 0);
        return 0;
    case host::WM_SIZE: {
        const bool restoredOrMaximised = message.wParam == host::SIZE_RESTORED || message.wParam == host::SIZE_MAXIMIZED;
        // Minimising and empty sizes never lead to a resize.
        if (app->resizable && restoredOrMaximised && x != 0 && y != 0) {
            int32_t width = x;
            int32_t height = y;
            if (display != nullptr && !display->CanDraw3D()) {
                // Without the 3D layer the picture cannot follow the window: it keeps its size.
                width = app->windowWidth > 0 ? app->windowWidth : app->GetWindowWidth();
                height = app->windowHeight > 0 ? app->windowHeight : app->GetWindowHeight();
            } else if (app->keepAspect && message.wParam == host::SIZE_RESTORED) {
                // The desktop reports a drag only when it has ended, so the aspect is put right
                // then rather than while the frame moves.
                const float aspect =
                    static_cast<float>(app->GetWindowWidth()) / static_cast<float>(app->GetWindowHeight());
                KeepAspectOnResize(aspect, width, height);
            }
            if (width != x || height != y)
                mainWindow->SetClientSize(width, height);
            const int32_t inEffectWidth = app->windowWidth > 0 ? app->windowWidth : app->GetWindowWidth();
            const int32_t inEffectHeight = app->windowHeight > 0 ? app->windowHeight : app->GetWindowHeight();
            // A message that only repeats the size in effect needs no resize. A stamp that is
            // already set stays, as the size is read when the resize is applied.
            if ((width != inEffectWidth || height != inEffectHeight) && resizePendingSince == 0) {
                // The stamp is set back so that it differs from the current tick and the next
                // ApplyPendingResize acts on it: at tick 5000 it becomes 3000. At tick 2000 it
                // would be 0, which means that nothing is pending, so 1 is used instead.
                resizePendingSince = host::TickCountMs() - ResizeAlreadyDueMs;
                if (resizePendingSince == 0)
                    resizePendingSince = 1;
            }
        }
        // The event's parameter is 0 for minimised, 1 for restored and 2 for maximised. It is
        // posted for windows that cannot be resized too.
        if (message.wParam == host::SIZE_RESTORED)
            post(InputEventType::ShowState, 1);
        else if (message.wParam == host::SIZE_MINIMIZED)
            post(InputEventType::ShowState, 0);
        else if (message.wParam == host::SIZE_MAXIMIZED)
            post(InputEventType::ShowState, 2);
        return 0;
    }
    case host::WM_ENABLE:
        app->windowDisabled = message.wParam == 0;
        return 0;
    case host::WM_PAINT:
        // Nothing is drawn before initialisation is done, after a crash or outside the main loop.
        if (app->initDone && !app->crashed && app->mainLoopActive) {
            if (app->fullRedraw) {
                app->widgetManager->MarkAllDirty();
                app->Redraw(false);
            } else {
                app->Present(nullptr);
            }
        }
        return 0;
    // Closing is only an event for the application here; the window itself stays until
    // DestroyWindow.
    case host::WM_CLOSE:
        post(InputEventType::Close, 0);
        return 0;
    case host::WM_QUERYOPEN:
        // The restore cannot be refused here: the window goes back down instead.
        if (!app->CanRestore())
            mainWindow->Minimize();
        return 0;
    case host::WM_ERASEBKGND:
        // A nonzero answer says that the background needs no erasing.
        return 1;
    case host::WM_SYSCOLORCHANGE:
        post(InputEventType::ColorChange, 0);
        return 0;
    case host::WM_ENDSESSION:
        app->Shutdown();
        return 0;
    case host::WM_ACTIVATEAPP:
        post(InputEventType::Activate, message.wParam != 0 ? 1 : 0);
        return 0;
    case host::WM_SETCURSOR:
        // The cursor is applied over the client area only; over the frame the answer 0 leaves it
        // to the system.
        if (!app->crashed && x == host::HTCLIENT) {
            app->ApplyCursor();
            return 1;
        }
        return 0;
    case host::WM_DISPLAYCHANGE:
        post(InputEventType::DisplayChange, 0);
        return 0;
    case host::WM_NCLBUTTONDOWN:
        app->ResetUpdateTimer(false);
        return 0;
    case host::WM_KEYDOWN:
    case host::WM_KEYUP:
    case host::WM_SYSKEYDOWN:
    case host::WM_SYSKEYUP: {
        const int32_t type = KeyEventType(message.message);
        const auto key = static_cast<int32_t>(message.wParam);
        if (post(type, key))
            return result;
        // Alt+F4 left to the system closes the window, as the system's own handling does.
        if (message.message == host::WM_SYSKEYDOWN && key == host::VK_F4 && pump != nullptr) {
            host::WindowMessage close;
            close.window = message.window;
            close.message = host::WM_CLOSE;
            pump->PostMessage(close);
        }
        return 0;
    }
    case host::WM_CHAR:
        post(InputEventType::Char, static_cast<int32_t>(message.wParam));
        return result;
    case host::WM_SYSCHAR:
        static_cast<void>(app->IsAltKeyUsed(static_cast<int>(message.wParam)));
        return 0;
    case host::WM_SYSCOMMAND:
        // EndScreenSaver compares later messages with this time. ScreenSaverFilter lets this
        // command through, so it is recorded while a screen saver runs as well.
        if (message.wParam == host::SC_MONITORPOWER)
            lastMonitorPowerMs = host::TickCountMs();
        return 0;
    case host::WM_TIMER:
        post(InputEventType::Timer, static_cast<int32_t>(message.wParam));
        return 0;
    case host::WM_MOUSEMOVE:
        post(InputEventType::MouseMove, 0);
        return 0;
    case host::WM_LBUTTONDOWN:
        post(InputEventType::LeftDown, 0);
        return 0;
    case host::WM_RBUTTONDOWN:
        post(InputEventType::RightDown, 0);
        return 0;
    case host::WM_MBUTTONDOWN:
        post(InputEventType::MiddleDown, 0);
        return 0;
    case host::WM_LBUTTONDBLCLK:
        post(InputEventType::LeftDoubleClick, 0);
        return 0;
    case host::WM_RBUTTONDBLCLK:
        post(InputEventType::RightDoubleClick, 0);
        return 0;
    case host::WM_LBUTTONUP:
        post(InputEventType::LeftUp, 0);
        return 0;
    case host::WM_RBUTTONUP:
        post(InputEventType::RightUp, 0);
        return 0;
    case host::WM_MBUTTONUP:
        post(InputEventType::MiddleUp, 0);
        return 0;
    case host::WM_MOUSEWHEEL:
        // The wheel's movement is the signed high half of wParam, while x and y still carry the
        // cursor position from lParam.
        post(InputEventType::Wheel, host::HighSigned(static_cast<int64_t>(message.wParam)));
        return 0;
    case host::WM_DROPFILES:
        if (!app->shutdown) {
            // FilesDropped takes a pointer to a list it may change, and message is const, so it
            // gets a copy.
            std::vector<std::string> files = message.files;
            app->FilesDropped(&files);
        }
        return 0;
    default:
        break;
    }
    // The number is known only at run time and so cannot be a case label. Zero means there is
    // none.
    if (app->instanceMessage != 0 && message.message == static_cast<uint32_t>(app->instanceMessage)) {
        app->HandleInstanceMessage(static_cast<int64_t>(message.wParam), message.lParam);
        return 0;
    }
    return 0;
}

// Returns true to swallow a message and false to let WindowProc go on with it. Messages that end
// the screen saver are passed on too, because EndScreenSaver always sets handled to false.
bool PlatformWin::ScreenSaverFilter(const host::WindowMessage& message)
{
    // Once the end has begun everything passes, so the WM_CLOSE posted by EndScreenSaver reaches
    // WindowProc and becomes a Close event.
    if (filterClosing)
        return false;
    bool handled = false;
    switch (message.message) {
    case host::WM_CREATE:
        // The starting position is taken once; a window created again later does not reset it.
        if (!filterStarted) {
            filterStarted = true;
            GetCursorPos(filterMouseX, filterMouseY);
        }
        return false;
    case host::WM_ACTIVATE:
    case host::WM_ACTIVATEAPP:
    case host::WM_NCACTIVATE:
        if (message.wParam != 0)
            return false;
        EndScreenSaver(message, handled);
        return handled;
    case host::WM_SYSCOMMAND:
        return message.wParam == host::SC_CLOSE || message.wParam == host::SC_NEXTWINDOW
            || message.wParam == host::SC_PREVWINDOW || message.wParam == host::SC_SCREENSAVE;
    case host::WM_MOUSEMOVE: {
        const int32_t x = static_cast<int32_t>(static_cast<uint64_t>(message.lParam) & 0xFFFFu);
        const int32_t y = static_cast<int32_t>((static_cast<uint64_t>(message.lParam) >> 16) & 0xFFFFu);
        // Only a real change of position counts, since a move message can repeat the same place.
        // The first three changes are swallowed and the fourth ends the screen saver. The count is
        // not reset, so if EndScreenSaver holds back, the next move message tries again.
        if (x != filterMouseX || y != filterMouseY) {
            ++filterMoveCount;
            filterMouseX = x;
            filterMouseY = y;
        }
        if (filterMoveCount < 4)
            return true;
        EndScreenSaver(message, handled);
        return handled;
    }
    case host::WM_CLOSE:
    case host::WM_KEYDOWN:
    case host::WM_SYSKEYDOWN:
    case host::WM_LBUTTONDOWN:
    case host::WM_RBUTTONDOWN:
    case host::WM_MBUTTONDOWN:
        EndScreenSaver(message, handled);
        return handled;
    default:
        return false;
    }
}

// Begins the end of the screen saver by setting filterClosing and posting WM_CLOSE to its window.
void PlatformWin::EndScreenSaver(const host::WindowMessage& message, bool& handled)
{
    handled = false;
    const bool lateMessage = message.message == host::WM_ACTIVATE || message.message == host::WM_ACTIVATEAPP
        || message.message == host::WM_NCACTIVATE || message.message == host::WM_CLOSE
        || message.message == host::WM_MOUSEMOVE;
    // Within a second of a monitor power command, these messages do not end the screen saver.
    // After a command at tick 50000, a mouse move at 50400 is ignored and one at 51000 counts.
    // Keys and mouse buttons are not in the list and end it at once. A zero time means no such
    // command was seen.
    if (lateMessage && lastMonitorPowerMs != 0 && host::TickCountMs() - lastMonitorPowerMs < 1000)
        return;
    // No password check exists on this desktop: the screen saver ends at once.
    filterClosing = true;
    // A WM_CLOSE that got here goes on to WindowProc by itself, so posting another would close
    // twice.
    if (pump != nullptr && message.message != host::WM_CLOSE) {
        host::WindowMessage close;
        close.window = message.window;
        close.message = host::WM_CLOSE;
        pump->PostMessage(close);
    }
}

} // namespace Vorn
