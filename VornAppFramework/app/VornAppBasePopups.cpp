#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/fs/Fs.h"
#include "host/msgbox/MsgBox.h"
#include "host/text/Text.h"
#include "host/time/Time.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Vorn {

namespace {


// The first screen-saver log line of a run empties the file; later ones are appended. One flag
// for the whole process, as there is one application object.
bool screenSaverLogStarted = false;

std::string ToUtf8(const DualString& text)
{
    if (!text.IsWide())
        return host::Latin1ToUtf8(text.Bytes());
    const std::string& bytes = text.Bytes();
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(low | high << 8);
    }
    return host::Utf16ToUtf8(units);
}

// The platform's box owned by the main window. A platform without boxes answers 0, which no box
// gives, so the host's box answers instead: it never blocks, and a test's answerer sees it.
int ShowBox(Platform& platform, const DualString& text, const DualString& caption, int flags)
{
    const int answer = platform.MessageBox(text, caption, flags, true);
    if (answer != 0)
        return answer;
    return host::ShowMessageBox(ToUtf8(text), ToUtf8(caption), flags);
}

} // namespace

void VornAppBase::BeginPopup()
{
    platform->EnterPopupMode();
    // Full screen, window events arriving while the box is up would reach a game nobody sees.
    if (!isPhysWindowed)
        popupActive = true;
}

void VornAppBase::EndPopup()
{
    platform->LeavePopupMode();
    popupActive = false;
    // The time the box was up is not caught up.
    ResetUpdateTimer(false);
    // After an OS box no key or modifier may stay down: its key-up went to the box.
    ClearKeyStates();
    if (widgetManager != nullptr && widgetManager->heldButtons != 0) {
        widgetManager->ReleaseMouseCapture();
        platform->ReleaseMouse();
    }
}

int VornAppBase::MsgBox(const DualString& text, const DualString& caption, int flags)
{
    if (screenSaver) {
        LogScreenSaverError(text);
        return host::IDOK;
    }
    BeginPopup();
    const int answer = ShowBox(*platform, text, caption, flags);
    EndPopup();
    return answer;
}

void VornAppBase::Popup(const DualString& text, bool fatal)
{
    // Nothing may appear on screen in screen-saver mode, and a fatal error must not end it either.
    if (screenSaver) {
        LogScreenSaverError(text);
        return;
    }
    BeginPopup();
    if (!shutdown)
        ShowBox(*platform, text, GetString("FATAL_ERROR", "FATAL ERROR"), host::MB_ICONERROR);
    EndPopup();
    if (fatal)
        DoExit(1);
}

void VornAppBase::LogScreenSaverError(const DualString& text)
{
    // The user data folder is empty when it cannot be had; the working folder is no substitute.
    const std::string folder = host::UserDataFolder();
    if (folder.empty())
        return;
    std::FILE* file = host::OpenFile(folder + "ScrError.txt", screenSaverLogStarted ? "a+" : "w");
    if (file == nullptr)
        return;
    screenSaverLogStarted = true;

    char clock[16] = "00:00:00";
    const std::time_t now = std::time(nullptr);
    // Popups run on the main thread only, so the shared result of localtime is safe here.
    if (const std::tm* local = std::localtime(&now); local != nullptr)
        std::strftime(clock, sizeof(clock), "%H:%M:%S", local);
    std::fprintf(file, "%s %s %u\n", text.ToNarrowString().c_str(), clock,
                 static_cast<unsigned>(host::TickCountMs()));
    std::fclose(file);
}

bool VornAppBase::IsScreenSaver() const
{
    return screenSaver;
}

// std::_Exit rather than std::exit: static destructors must not run while the loading thread
// may still use the objects they destroy. Buffered output would be lost with them, so the
// standard streams are flushed first.
void VornAppBase::DoExit(int exitCode)
{
    if (platform != nullptr)
        platform->BeforeExit();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void VornAppBase::ExitProgram(int exitCode)
{
    DoExit(exitCode);
}

void VornAppBase::ShowResourceError(bool doExit)
{
    ShowResourceError(resourceManager != nullptr ? resourceManager->GetErrorText() : DualString(), doExit);
}

void VornAppBase::ShowResourceError(const DualString& errorText, bool doExit)
{
    const bool onMainThread = mainThreadId == 0 || platform->GetCurrentThreadId() == mainThreadId;
    if (!onMainThread) {
        // A popup cannot open here and ending the process here would hide the error: hand both
        // to the main loop. The text is written before the flag that publishes it.
        pendingError = errorText;
        errorPending.store(true, std::memory_order_release);
        Shutdown();
        return;
    }
    Popup(errorText, false);
    if (doExit)
        DoExit(1);
}

void VornAppBase::OnCrash()
{
    SetMusicVolume(0.0);
    platform->ShowWindow(ShowCommandHide);
    crashed = true;
    // The system cursor comes back for the crash report.
    ApplyCursor();
}

std::string VornAppBase::GetCrashInfo(const std::string& text)
{
    const uint32_t loadedSeconds = (host::TickCountMs() - startTick) / 1000;
    return text + "Product: " + productName + "\r\n" + "Version: " + versionString + "\r\n"
        + "Time Loaded: "
        + FormatStringNarrow("%02u:%02u:%02u", loadedSeconds / 3600, loadedSeconds / 60 % 60, loadedSeconds % 60)
        + "\r\nFullscreen: " + (windowed ? "No" : "Yes") + "\r\nPrimary ThreadId: "
        + FormatStringNarrow("%X", mainThreadId) + "\r\n";
}

DualString VornAppBase::GetString(const std::string& id, const DualString& dflt) const
{
    const auto found = stringProps.find(id);
    return found == stringProps.end() ? dflt : found->second;
}

std::string VornAppBase::GetNarrowString(const std::string& id, const std::string& dflt) const
{
    const auto found = stringProps.find(id);
    return found == stringProps.end() ? dflt : found->second.ToNarrowString();
}

bool VornAppBase::GetBoolean(const std::string& id, bool dflt) const
{
    const auto found = boolProps.find(id);
    return found == boolProps.end() ? dflt : found->second;
}

int VornAppBase::GetInteger(const std::string& id, int dflt) const
{
    const auto found = intProps.find(id);
    return found == intProps.end() ? dflt : found->second;
}

void VornAppBase::SetString(const std::string& id, const DualString& value)
{
    stringProps[id] = value;
}

void VornAppBase::SetBoolean(const std::string& id, bool value)
{
    boolProps[id] = value;
}

void VornAppBase::SetInteger(const std::string& id, int value)
{
    intProps[id] = value;
}

void VornAppBase::SetDouble(const std::string& id, double value)
{
    doubleProps[id] = value;
}

} // namespace Vorn
