/*
 * Supplies neutral default behaviour for the platform layer: hooks do nothing, queries give a
 * fixed answer, and factories return null or an empty handle. A few bodies hold logic.
 * IsFullScreenLost looks at the application's window mode and display, GetDrawCursorPos forwards
 * to GetCursorPos, and GetCommandLineArguments splits the text that GetCommandLine returns. No
 * method here changes the application or keeps state between calls.
 */
#include "VornAppFramework/app/Platform.h"

#include "VornAppFramework/app/CommandLine.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"

namespace Vorn {

Platform::Platform(VornAppBase* application)
    : app(application)
{
}

Platform::~Platform() = default;

void Platform::Init() { }

void Platform::AfterShutdown() { }

bool Platform::IsAnotherInstanceRunning()
{
    return false;
}

void Platform::SignalOtherInstance() { }

bool Platform::UseSystemCaret()
{
    return false;
}

void Platform::InitAppDataFolder() { }

void Platform::AfterCleanup() { }

int32_t Platform::GetMemoryUsage()
{
    return 0;
}

bool Platform::VetoShutdown()
{
    return false;
}

int32_t Platform::InitDisplay(bool)
{
    return 2;
}

void Platform::DestroyWindow() { }

void Platform::RestoreDisplayMode() { }

void Platform::BeforeExit() { }

bool Platform::Confirm3DAcceleration()
{
    return false;
}

bool Platform::NeedsNewWindowFor3D()
{
    return false;
}

// Reports success although nothing is drawn, and whatever rectangle is passed.
bool Platform::RedrawDisplay(const Rect*)
{
    return true;
}

void Platform::CheckScreenSaver(uint32_t) { }

void Platform::SetSystemCursor(int32_t) { }

void Platform::ShowCursor(bool) { }

bool Platform::SetHardwareCursor(Image*)
{
    return false;
}

void Platform::SetCursorPos(int32_t, int32_t) { }

bool Platform::IsFullScreenLost()
{
    // A null application or display and windowed mode all count as not lost, and the null tests
    // must come before the uses. Only a full-screen display whose size differs from the desktop's
    // gives true.
    if (app == nullptr || app->windowed || app->display == nullptr)
        return false;
    return !app->display->MatchesDesktopSize();
}

void Platform::ShowWindow(int32_t) { }

int32_t Platform::MessageBox(const DualString&, const DualString&, int32_t, bool)
{
    return 0;
}

void Platform::EnterPopupMode() { }

void Platform::LeavePopupMode() { }

bool Platform::IsMinimized()
{
    return false;
}

void Platform::CaptureMouse() { }

void Platform::ReleaseMouse() { }

void Platform::BringToFront() { }

void Platform::SaveWindowPosition() { }

bool Platform::IsMouseInWindow(bool)
{
    return true;
}

// The flag has no effect. Both references are written on each call, so the caller need not set
// them first.
void Platform::GetMaxWindowSize(bool, int32_t& width, int32_t& height)
{
    width = 10000;
    height = 10000;
}

void Platform::GetCursorPos(int32_t& x, int32_t& y)
{
    x = 0;
    y = 0;
}

void Platform::GetDrawCursorPos(int32_t& x, int32_t& y)
{
    GetCursorPos(x, y);
}

void Platform::BeforeOverlayDraw() { }

void Platform::SetWindowTitle(const DualString&) { }

void Platform::StartUpdateTimer() { }

void Platform::AttachSoundWindow() { }

bool Platform::PumpMessages()
{
    return false;
}

void Platform::ApplyPendingResize() { }

MusicInterface* Platform::CreateMusicInterface()
{
    return nullptr;
}

SoundManager* Platform::CreateSoundManager()
{
    return nullptr;
}

void Platform::SetClipboard(const DualString&) { }

DualString Platform::GetClipboard()
{
    return {};
}

DDImage* Platform::CreateDisplayImage()
{
    return nullptr;
}

Font* Platform::CreateSysFont(const DualString&, int32_t, bool, bool, bool, bool)
{
    return nullptr;
}

void Platform::TakeScreenshot() { }

void Platform::DumpImages() { }

void Platform::ShowVideoStats() { }

void Platform::Cycle3DImpl(int32_t) { }

std::string Platform::GetExecutablePath()
{
    return exePath;
}

std::string Platform::GetFileVersion(const std::string&)
{
    return {};
}

std::string Platform::GetCommandLine()
{
    return {};
}

bool Platform::GetCommandLineArguments(std::vector<std::string>& arguments)
{
    // The caller's list is replaced, not extended. An empty command line leaves it empty, and the
    // result is still true.
    arguments = SplitCommandLine(GetCommandLine());
    return true;
}

uint32_t Platform::GetCurrentThreadId()
{
    return 0;
}

// The entry function is not run and the handle is a default one, so work given to it does not
// happen.
host::ThreadHandle Platform::CreateThread(host::ThreadEntry, void*)
{
    return {};
}

void Platform::WaitAndCloseThread(host::ThreadHandle&) { }

void Platform::SetThreadPriority(host::ThreadHandle*, int32_t) { }

int32_t Platform::GetCPUCount()
{
    // One rather than zero, so that dividing work by the count stays defined.
    return 1;
}

bool Platform::IsSocialSessionValid()
{
    return false;
}

void Platform::SocialLogin() { }

// The type needs its namespace because inside the class the method of the same name hides it.
void Platform::SocialPost(const Vorn::SocialPost&) { }

// The result reference is left untouched, so the caller must give it a value before the call.
void Platform::ShowKeyboard(bool /*show*/, int32_t& /*result*/) { }

} // namespace Vorn
