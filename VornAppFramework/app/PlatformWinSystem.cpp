#include "VornAppFramework/app/PlatformWin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/display/D3D7Interface.h"
#include "VornAppFramework/display/D3D9Interface.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/bass24/Bass24.h"
#include "host/bass2x/Bass2x.h"
#include "host/crash/Crash.h"
#include "host/d3d7/D3D7.h"
#include "host/d3d9/D3D9.h"
#include "host/ddraw/DDraw.h"
#include "host/dsound/DSound.h"
#include "host/events/Events.h"
#include "host/fs/Fs.h"
#include "host/instance/Instance.h"
#include "host/msgbox/MsgBox.h"
#include "host/process/Process.h"
#include "host/screensaver/ScreenSaver.h"
#include "host/thread/Thread.h"
#include "host/time/Time.h"
#include "host/window/Window.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>

namespace Vorn {

namespace {

// The build may name its version; a build that does not is a development build.
#ifdef VORN_VERSION
constexpr const char* BuildVersion = VORN_VERSION;
#else
constexpr const char* BuildVersion = "1.0.0.0";
#endif

constexpr const char* VideoDownloadPage = "https://www.libsdl.org/";

} // namespace

void PlatformWin::Init()
{
    // The audio library is the host layer's, loaded by its file name like the one it stands in for.
    host::RegisterBass24Module();
    host::RegisterDSoundModule();
    host::RegisterBass2xModule();
    // SDL's video stands in for the DirectX libraries: without it there is no window to show.
    host::RegisterDDrawModule();
    pump = std::make_unique<host::MessagePump>();
    if (!pump->VideoStarted()) {
        // One message, with the reason, so that a start without a display says so in one line.
        const DualString text = app->GetString(
            "APP_REQUIRES_DIRECTX",
            DualString("This application requires DirectX to run.  You can get DirectX at ") + VideoDownloadPage);
        MessageBox(text + DualString(" (" + pump->VideoError() + ")"),
                   app->GetString("YOU_NEED_DIRECTX", "You need DirectX"), host::MB_ICONERROR, false);
        app->DoExit(1);
    }
    ddrawModule = host::LoadModule("ddraw.dll");
    // Direct3D 7 and 9 stand on OpenGL: without a GL context the probes find nothing and the
    // display keeps to DirectDraw; both are optional, as on the system they stand in for.
    host::d3d7::RegisterD3D7Module();
    if (D3D7Module == nullptr)
        static_cast<void>(ProbeD3D7());
    host::d3d9::RegisterD3D9Module();
    if (d3d9Module == nullptr)
        d3d9Module = ProbeD3D9();
    // Without the display nothing more can be shown, but the settings and saves still can be kept.
    // A lost X connection must reach that handler as a failed write, not end the process first.
    if (!host::IgnoreBrokenPipes())
        std::cerr << "broken pipes: SIGPIPE could not be ignored; a lost display may end the game unsaved\n";
    host::SetDisplayLostHandler([application = app] { application->SaveBeforeExit(); });
    app->instanceMessage = static_cast<int32_t>(host::RegisterWindowMessage("Notify" + app->productName));

    const std::string company = app->fullCompanyName.empty() ? app->companyName : app->fullCompanyName;
    if (!host::SetProgramIdentity(company, app->productName))
        std::cerr << "user data folder: company or product name unusable: \"" << company << "\", \""
                  << app->productName << "\"\n";

    // The user's private runtime folder, never a shared one where another account could plant
    // files under our names.
    if (std::string temp = host::InstanceRuntimeFolder(); !temp.empty())
        SetTempFolder(AddTrailingSlash(temp) + app->companyName + "/" + app->productName + "/");
    if (app->useAppDataFolder)
        InitAppDataFolder();
    BuildCursors();
}

void PlatformWin::InitAppDataFolder()
{
    // The user's own data folder is made private (0700) by host/fs; nothing is opened to other
    // accounts: each account keeps its own players.
    std::string folder = host::UserDataFolder();
    if (folder.empty())
        return;
    if (!app->dataSubfolder.empty())
        folder = AddTrailingSlash(folder + app->dataSubfolder);
    SetAppDataFolder(folder);
    static_cast<void>(MakeFolderTree(folder));
}

bool PlatformWin::IsAnotherInstanceRunning()
{
    if ((instanceLock != nullptr && instanceLock->IsHeld()) || !app->singleInstance)
        return false;
    instanceLock = std::make_unique<host::InstanceLock>(app->productName);
    switch (instanceLock->Claim()) {
    case host::InstanceClaim::First:
        return false;
    case host::InstanceClaim::AnotherRunning:
        // Kept, unheld, to signal the copy that runs.
        return true;
    case host::InstanceClaim::Failed:
        break;
    }
    // Without a safe lock folder this copy runs on its own rather than not at all.
    std::cerr << "single instance: " << instanceLock->Error() << '\n';
    instanceLock.reset();
    return false;
}

void PlatformWin::SignalOtherInstance()
{
    if (app->instanceMessage != 0 && instanceLock != nullptr && !instanceLock->IsHeld())
        static_cast<void>(instanceLock->SignalOther());
}

void PlatformWin::CheckScreenSaver(uint32_t nowMs)
{
    if (app->IsScreenSaver() || !app->isPhysWindowed)
        return;
    // The desktop here is the X server: its screen-saver timeout stands for the system's setting and
    // its idle time for the last input's. One question gives both; the settings count as read every
    // 10 s.
    const host::ScreenSaverState desktop = host::QueryScreenSaver();
    if (nowMs - screenSaverPollMs > 10000) {
        screenSaverPollMs = nowMs;
        // A desktop that cannot be asked (no X server) never has its screen saver start.
        screenSaverEnabled = desktop.known && desktop.enabled;
        const int64_t thresholdMs = (int64_t { desktop.timeoutSeconds } - 2) * 1000;
        screenSaverThresholdMs = static_cast<uint32_t>(std::clamp<int64_t>(thresholdMs, 1000, UINT32_MAX));
        if (!screenSaverEnabled)
            app->updatesSuspended = false;
    }
    if (desktop.known)
        app->lastInputTick = nowMs - desktop.idleMs;
    if (!screenSaverEnabled)
        return;
    const uint32_t idleMs = nowMs - app->lastInputTick;
    if (app->updatesSuspended) {
        if (desktop.running)
            return;
        if (idleMs < screenSaverThresholdMs) {
            app->updatesSuspended = false;
            app->widgetManager->MarkAllDirty();
        }
        return;
    }
    // The game stops before the screen saver would start, so that it does not play on unseen.
    if (idleMs > screenSaverThresholdMs)
        app->updatesSuspended = true;
}

Font* PlatformWin::CreateSysFont(const DualString& face, int32_t size, bool bold, bool italic, bool underline,
                                bool keepSystemFont)
{
    auto sysFont = std::make_unique<SysFont>(face, size, bold, italic, underline);
    if (!keepSystemFont) {
        // The bitmap form draws and measures without the font library.
        if (std::unique_ptr<ImageFont> imageFont = sysFont->CreateImageFont())
            return imageFont.release();
    }
    return sysFont.release();
}

std::string PlatformWin::GetExecutablePath()
{
    if (exePath.empty())
        exePath = host::ExecutablePath();
    return exePath;
}

std::string PlatformWin::GetFileVersion(const std::string& path)
{
    if (path.empty() || path != GetExecutablePath())
        return {};
    return BuildVersion;
}

bool PlatformWin::GetCommandLineArguments(std::vector<std::string>& arguments)
{
    return host::CommandLineArguments(arguments);
}

int32_t PlatformWin::GetMemoryUsage()
{
    constexpr auto largest = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::min(host::ResidentMemoryBytes(), largest));
}

int32_t PlatformWin::GetCPUCount()
{
    return host::GetCPUCount();
}

uint32_t PlatformWin::GetCurrentThreadId()
{
    return host::GetCurrentThreadId();
}

host::ThreadHandle PlatformWin::CreateThread(host::ThreadEntry entry, void* argument)
{
    return host::CreateThread(entry, argument);
}

void PlatformWin::WaitAndCloseThread(host::ThreadHandle& thread)
{
    host::WaitAndCloseThread(thread);
}

void PlatformWin::SetThreadPriority(host::ThreadHandle* thread, int32_t priority)
{
    host::SetThreadPriority(thread, priority);
}

} // namespace Vorn
