#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

namespace host {
struct CrashRecord;
}

// Turns a fatal signal into a crash report: builds the text (exception, logical address, the
// unwinder's stack and the frame-pointer stack, registers, system and application information),
// annotates it from a linker map file, puts it on the clipboard, writes "crash.txt" and the demo
// being recorded into the user data folder, and shows the report windows. Runs once per process.
void HandleCrash(const host::CrashRecord& record);

// The report text of a record; title receives "Exception at %04X:%08X".
std::string BuildCrashReport(const host::CrashRecord& record, std::string& title);

// What decides whether the crash windows are drawn in the game's window.
struct CrashDrawingFacts {
    bool hasWindow = false;        // the application's main window exists
    bool onWindowThread = false;   // the fault came on the thread that owns the window
    bool inRedraw = false;         // the application was drawing a frame
    bool inDisplayLibrary = false; // the fault or a frame of its stack lies in a display library
    std::string videoDriver;       // SDL's running video driver; empty without video
};
// True when the game's window still draws: the fault came on the window's own thread, outside
// the application's drawing and the display libraries, and a screen shows the window.
bool CrashWindowsMayDraw(const CrashDrawingFacts& facts);

// Whether a module (its file name) draws, presents or reads the window's events: SDL, X11 and
// xcb, GL, EGL, DRM, Vulkan and Mesa's drivers. A fault inside one may have left the window or
// the display connection half changed, so the crash windows then use the message boxes.
bool IsDisplayLibraryName(const std::string& moduleName);

// The name the report gives an exception code; null for a code it does not know.
const char* CrashExceptionName(uint32_t code);

// Replaces every "SSSS:OOOOOOOO" logical address in the report by the symbol (and source line)
// that the map file's text places there.
void AnnotateWithMapText(std::string& report, const std::string& mapText);
// The same with the first "*.map" file of the current folder; nothing when there is none.
void AnnotateFromMapFile(std::string& report);

// Writes the report, up to its first NUL byte, as "crash.txt" in folder; false when it cannot.
bool WriteCrashFile(const std::string& report, const std::string& folder);

// The developer switch "-crash": raises the fault the crash handler reports.
[[noreturn]] void RaiseDeveloperCrash();

// Its construction installs the crash handler (the fatal-signal handlers and their helper
// thread); its destruction at exit puts the handlers before it back.
class CrashFilterInstaller {
public:
    CrashFilterInstaller();
    ~CrashFilterInstaller();
    CrashFilterInstaller(const CrashFilterInstaller&) = delete;
    CrashFilterInstaller& operator=(const CrashFilterInstaller&) = delete;
};

} // namespace Vorn
