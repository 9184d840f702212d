#include "VornAppFramework/crash/CrashHandler.h"

#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/crash/CrashWindows.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "host/crash/Crash.h"
#include "host/fs/Fs.h"
#include "host/window/Window.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t FillerRecord = 31;
constexpr int32_t MaxFrameWalk = 64;
constexpr size_t MaxAnnotatedReportSize = 4u * 1024u * 1024u;

struct ExceptionEntry {
    uint32_t code;
    const char* name;
};

constexpr ExceptionEntry ExceptionNames[] = {
    { 0x40000005, "Segment Notification" },    { 0x80000003, "Breakpoint" },
    { 0x80000004, "Single step" },             { 0x00000000, "Wait 0" },
    { 0x00000080, "Abandoned Wait 0" },        { 0x000000C0, "User APC" },
    { 0x00000102, "Timeout" },                 { 0x00000103, "Pending" },
    { 0x80000001, "Guard Page Violation" },    { 0x80000002, "Data Type Misalignment" },
    { 0xC0000005, "Access Violation" },        { 0xC0000006, "In Page Error" },
    { 0xC0000017, "No Memory" },               { 0xC000001D, "Illegal Instruction" },
    { 0xC0000025, "Noncontinuable Exception" }, { 0xC0000026, "Invalid Disposition" },
    { 0xC000008C, "Array Bounds Exceeded" },   { 0xC000008D, "Float Denormal Operand" },
    { 0xC000008E, "Divide by Zero" },          { 0xC000008F, "Float Inexact Result" },
    { 0xC0000090, "Float Invalid Operation" }, { 0xC0000091, "Float Overflow" },
    { 0xC0000092, "Float Stack Check" },       { 0xC0000093, "Float Underflow" },
    { 0xC0000094, "Integer Divide by Zero" },  { 0xC0000095, "Integer Overflow" },
    { 0xC0000096, "Privileged Instruction" },  { 0xC00000FD, "Stack Overflow" },
    { 0xC000013A, "Ctrl+C Exit" },
};

using U64 = unsigned long long;

std::string ModuleFileName(uint64_t address, uint32_t& section, uint32_t& offset)
{
    std::string modulePath;
    section = 0;
    offset = 0;
    if (!host::GetLogicalAddress(address, modulePath, section, offset)) {
        section = 0;
        offset = 0;
        return {};
    }
    return GetFileName(modulePath);
}

// The unwinder's stack: one line per frame with its symbol when the module names one, else its
// logical address, then the four stack words where the caller's stack arguments lie.
std::string UnwinderStackText(const host::CrashRecord& record)
{
    std::string text;
    for (int32_t i = 0; i < record.frameCount; ++i) {
        const host::CrashFrame& frame = record.frames[static_cast<size_t>(i)];
        std::string name;
        uint64_t displacement = 0;
        if (host::GetSymbolName(frame.programCounter, name, displacement)) {
            text += FormatStringNarrow("%08llX %08llX %s+%llX\r\n", static_cast<U64>(frame.frameAddress),
                                       static_cast<U64>(frame.programCounter), name.c_str(),
                                       static_cast<U64>(displacement));
        } else {
            uint32_t section = 0;
            uint32_t offset = 0;
            const std::string module = ModuleFileName(frame.programCounter, section, offset);
            text += FormatStringNarrow("%08llX %08llX %04X:%08X %s\r\n", static_cast<U64>(frame.frameAddress),
                                       static_cast<U64>(frame.programCounter), section, offset, module.c_str());
        }
        uint64_t params[4] = {};
        for (size_t p = 0; p < 4; ++p) {
            if (!host::ReadProcessWord(frame.frameAddress + 8 * p, params[p]))
                params[p] = 0;
        }
        text += FormatStringNarrow("Params: %08llX %08llX %08llX %08llX\r\n\r\n", static_cast<U64>(params[0]),
                                   static_cast<U64>(params[1]), static_cast<U64>(params[2]),
                                   static_cast<U64>(params[3]));
    }
    return text;
}

// The walk along saved frame pointers: pc, frame, logical address and module, and the symbol's
// name when the module exports one.
std::string FramePointerStackText(const host::CrashRecord& record)
{
    std::string text;
    for (const host::CrashFrame& frame :
         host::WalkFramePointers(record.registers[host::RegRip], record.registers[host::RegRbp], MaxFrameWalk)) {
        uint32_t section = 0;
        uint32_t offset = 0;
        const std::string module = ModuleFileName(frame.programCounter, section, offset);
        text += FormatStringNarrow("%08llX  %08llX  %04X:%08X %s", static_cast<U64>(frame.programCounter),
                                   static_cast<U64>(frame.frameAddress), section, offset, module.c_str());
        std::string name;
        uint64_t displacement = 0;
        if (host::GetSymbolName(frame.programCounter, name, displacement))
            text += FormatStringNarrow(" %s+%llX", name.c_str(), static_cast<U64>(displacement));
        text += "\r\n";
    }
    return text;
}

std::string RegistersText(const host::CrashRecord& record)
{
    const auto reg = [&record](host::CrashRegister which) {
        return static_cast<U64>(record.registers[static_cast<size_t>(which)]);
    };
    return FormatStringNarrow("RAX:%016llX RBX:%016llX RCX:%016llX RDX:%016llX RSI:%016llX RDI:%016llX\r\n",
                              reg(host::RegRax), reg(host::RegRbx), reg(host::RegRcx), reg(host::RegRdx),
                              reg(host::RegRsi), reg(host::RegRdi)) +
           FormatStringNarrow("RIP:%016llX RSP:%016llX  RBP:%016llX\r\n", reg(host::RegRip), reg(host::RegRsp),
                              reg(host::RegRbp)) +
           FormatStringNarrow("R8:%016llX R9:%016llX R10:%016llX R11:%016llX\r\n", reg(host::RegR8),
                              reg(host::RegR9), reg(host::RegR10), reg(host::RegR11)) +
           FormatStringNarrow("R12:%016llX R13:%016llX R14:%016llX R15:%016llX\r\n", reg(host::RegR12),
                              reg(host::RegR13), reg(host::RegR14), reg(host::RegR15)) +
           FormatStringNarrow("CS:%04llX GS:%04llX FS:%04llX\r\n", reg(host::RegCs), reg(host::RegGs),
                              reg(host::RegFs)) +
           FormatStringNarrow("Flags:%08llX\r\n\r\n", reg(host::RegFlags));
}

bool ParseHexField(const std::string& text, size_t start, size_t length, uint32_t& value)
{
    if (start + length > text.size())
        return false;
    return HexToUInt(text.substr(start, length), value);
}

using MapKey = std::pair<uint32_t, uint32_t>;

// The entry at or just below the key within the same section, as a map lookup by address. An
// address past the map's last symbol gets that symbol too when it lies in its section: the last
// function of a section covers the code after its start, and leaving such an address bare would
// hide the one name the report could give it.
template <class Value>
typename std::map<MapKey, Value>::const_iterator FindCovering(const std::map<MapKey, Value>& table, MapKey key)
{
    auto found = table.lower_bound(key);
    if (found != table.begin() && (found == table.end() || found->first.second != key.second))
        --found;
    if (found == table.end() || found->first.first != key.first)
        return table.end();
    return found;
}

bool InDisplayLibrary(uint64_t address)
{
    uint32_t section = 0;
    uint32_t offset = 0;
    return IsDisplayLibraryName(ModuleFileName(address, section, offset));
}

CrashWindowTarget GameWindowThatStillDraws(VornAppBase* app, const host::CrashRecord& record)
{
    if (app == nullptr)
        return {};
    auto* platform = dynamic_cast<PlatformWin*>(app->platform.get());
    CrashDrawingFacts facts;
    host::Window* window = platform != nullptr ? platform->GetMainWindow() : nullptr;
    facts.hasWindow = window != nullptr;
    facts.onWindowThread = record.threadId == app->mainThreadId;
    facts.inRedraw = app->inRedraw;
    facts.inDisplayLibrary = InDisplayLibrary(record.registers[host::RegRip]);
    for (int32_t i = 0; i < record.frameCount && !facts.inDisplayLibrary; ++i)
        facts.inDisplayLibrary = InDisplayLibrary(record.frames[static_cast<size_t>(i)].programCounter);
    facts.videoDriver = host::VideoDriverName();
    if (!CrashWindowsMayDraw(facts))
        return {};
    return { window, app->width, app->height };
}

} // namespace

bool CrashWindowsMayDraw(const CrashDrawingFacts& facts)
{
    // The faulting thread owns the window and waits while the handler's thread runs the windows,
    // so no other thread draws into it or takes its events meanwhile.
    if (!facts.hasWindow || !facts.onWindowThread)
        return false;
    // A fault while drawing or inside the display's libraries may have left the window, the
    // renderer or the display connection half changed.
    if (facts.inRedraw || facts.inDisplayLibrary)
        return false;
    // Without a screen nobody could answer: the message boxes take their defaults.
    return !facts.videoDriver.empty() && facts.videoDriver != "offscreen" && facts.videoDriver != "dummy";
}

bool IsDisplayLibraryName(const std::string& moduleName)
{
    for (const char* prefix : { "libSDL2", "libX", "libxcb", "libGL", "libEGL", "libOpenGL", "libdrm", "libvulkan" }) {
        if (moduleName.compare(0, std::char_traits<char>::length(prefix), prefix) == 0)
            return true;
    }
    // Mesa's drivers: "swrast_dri.so", "iris_dri.so", ...
    return moduleName.find("_dri") != std::string::npos;
}

const char* CrashExceptionName(uint32_t code)
{
    for (const ExceptionEntry& entry : ExceptionNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

std::string BuildCrashReport(const host::CrashRecord& record, std::string& title)
{
    const uint32_t code = host::CrashExceptionCode(record.signalNumber, record.signalCode);
    const uint64_t pc = record.registers[host::RegRip];
    std::string report;
    if (const char* name = CrashExceptionName(code))
        report += FormatStringNarrow("Exception: %s (code 0x%x) at address %08llX in thread %X\r\n", name, code,
                                     static_cast<U64>(pc), record.threadId);
    else
        report += FormatStringNarrow("Unknown exception: (code 0x%x) at address %08llX in thread %X\r\n", code,
                                     static_cast<U64>(pc), record.threadId);
    uint32_t section = 0;
    uint32_t offset = 0;
    const std::string module = ModuleFileName(pc, section, offset);
    report += "Module: " + module + "\r\n";
    report += FormatStringNarrow("Logical Address: %04X:%08X\r\n\r\n", section, offset);
    title = FormatStringNarrow("Exception at %04X:%08X", section, offset);
    // Both walks, not the second only when the first fails: the unwinder stops early at a frame
    // without unwind data (a JIT-ed driver, a stripped library) and the frame-pointer walk at a
    // frame built without a frame pointer, so either alone can lose the frames that matter.
    report += UnwinderStackText(record);
    report += "\r\n";
    report += FramePointerStackText(record);
    report += "\r\n";
    report += RegistersText(record);
    report += host::GetSystemInfoText();
    return report;
}

void AnnotateWithMapText(std::string& report, const std::string& mapText)
{
    std::map<MapKey, std::string> symbols;
    std::map<MapKey, std::pair<std::string, int>> lines;
    std::string sourceFile;
    size_t lineStart = 0;
    while (lineStart < mapText.size()) {
        size_t lineEnd = mapText.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = mapText.size();
        std::string line = mapText.substr(lineStart, std::min<size_t>(lineEnd - lineStart, 4095));
        lineStart = lineEnd + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        uint32_t section = 0;
        uint32_t offset = 0;
        if (line.size() > 22 && line[5] == ':') {
            // " 0001:00011000       _DrawBoard    00412000 f   board.obj"
            const size_t nameEnd = line.find(' ', 21);
            if (ParseHexField(line, 1, 4, section) && ParseHexField(line, 6, 8, offset) && line[20] == ' ' &&
                nameEnd != std::string::npos)
                symbols[{ section, offset }] = line.substr(21, nameEnd - 21);
        } else if (line.compare(0, 12, "Line numbers") == 0) {
            const size_t open = line.find('(');
            const size_t close = line.rfind(')');
            if (open != std::string::npos)
                sourceFile = line.substr(open + 1, close == std::string::npos || close < open ? std::string::npos
                                                                                            : close - open - 1);
        } else if (!sourceFile.empty() && line.size() == 80) {
            // Four entries of 20 bytes: "LLLLLL SSSS:OOOOOOOO".
            for (size_t entry = 0; entry < 80; entry += 20) {
                int lineNumber = 0;
                if (!StringToIntNarrow(TrimNarrow(line.substr(entry, 6)), lineNumber))
                    continue;
                if (ParseHexField(line, entry + 7, 4, section) && ParseHexField(line, entry + 12, 8, offset))
                    lines[{ section, offset }] = { sourceFile, lineNumber };
            }
        }
    }
    if (symbols.empty() && lines.empty())
        return;
    for (size_t k = 4; k < report.size(); ++k) {
        if (report[k] != ':')
            continue;
        uint32_t section = 0;
        uint32_t offset = 0;
        const size_t offsetLength = std::min<size_t>(8, report.size() - k - 1);
        if (offsetLength == 0 || !HexToUInt(report.substr(k - 4, 4), section) ||
            !HexToUInt(report.substr(k + 1, offsetLength), offset))
            continue;
        const auto symbol = FindCovering(symbols, { section, offset });
        if (symbol == symbols.end())
            continue;
        std::string text = host::DemangleName(symbol->second);
        if (offset != symbol->first.second)
            text += FormatStringNarrow("+0x%X", offset - symbol->first.second);
        const auto line = FindCovering(lines, { section, offset });
        if (line != lines.end())
            text += FormatStringNarrow("\r\n    %s line %d +0x%X", line->second.first.c_str(), line->second.second,
                                       offset - line->first.second);
        // A map whose names hold addresses again could otherwise grow the report without end.
        if (report.size() + text.size() > MaxAnnotatedReportSize)
            return;
        report.replace(k - 4, 5 + offsetLength, text);
    }
}

void AnnotateFromMapFile(std::string& report)
{
    std::vector<host::FolderEntry> entries;
    if (!host::ListFolder(".", entries))
        return;
    std::string mapName;
    for (const host::FolderEntry& entry : entries) {
        if (!entry.isFolder && entry.name.size() > 4 && entry.name.compare(entry.name.size() - 4, 4, ".map") == 0 &&
            (mapName.empty() || entry.name < mapName))
            mapName = entry.name;
    }
    std::string mapText;
    constexpr size_t MaxMapFileSize = 64u * 1024u * 1024u;
    if (mapName.empty() || host::ReadWholeFile(mapName, mapText, MaxMapFileSize) != host::ReadStatus::Read)
        return;
    AnnotateWithMapText(report, mapText);
}

bool WriteCrashFile(const std::string& report, const std::string& folder)
{
    if (folder.empty())
        return false;
    const size_t end = report.find('\0');
    // Written as the report holds it, without a further line feed after it: every line already
    // ends in "\r\n", and with no text mode to turn a lone "\n" into "\r\n" a further one would
    // end the file with a line break of another kind.
    const std::string text = report.substr(0, end);
    return host::WriteFileAtomic(AddTrailingSlash(folder) + "crash.txt", text.data(), text.size());
}

void HandleCrash(const host::CrashRecord& record)
{
    VornAppBase* app = gVornApp;
    // Decided before OnCrash, which hides the window the crash windows would then show again.
    const CrashWindowTarget target = GameWindowThatStillDraws(app, record);
    if (app != nullptr)
        app->OnCrash();
    std::string title;
    std::string report = BuildCrashReport(record, title);
    if (app != nullptr) {
        const std::string info = app->GetCrashInfo("");
        if (!info.empty())
            report += "\r\n" + info;
        app->CopyToClipboard(DualString(report));
    }
    AnnotateFromMapFile(report);
    // Before the platform has set the application's folder the user data folder still takes it.
    const std::string folder = GetAppDataFolder();
    WriteCrashFile(report, folder.empty() ? host::UserDataFolder() : folder);
    if (app != nullptr) {
        if (app->recordingDemo) {
            app->WriteDemoTimingBlock(FillerRecord, false);
            app->WriteDemoFile();
            CrashDemoFile = app->GetDemoFilePath();
        }
        CrashDemoAvailable = app->recordingDemo;
        const std::string extra = app->GetCrashExtraText();
        if (!extra.empty()) {
            CrashDemoFile = extra;
            CrashDemoAvailable = true;
        }
        app->recordingDemo = false;
        app->playingDemo = false;
    }
    // Windows wait for the player, which a signal handler must not.
    if (CrashShowWindows && record.onHelperThread)
        ShowCrashWindow(title, report, target);
}

void RaiseDeveloperCrash()
{
    // A real bad access in the program's own code, so the report shows a fault as players get
    // them: its registers, the frame chain and the stack through the game.
    // Read through a volatile, so the optimiser neither drops the store nor warns about it.
    volatile uintptr_t unmappedAddress = 16;
    *reinterpret_cast<volatile int*>(unmappedAddress) = 0;
    std::raise(SIGSEGV);
    // A handler that returned (none installed ends the process above): end as the fault would.
    std::abort();
}

CrashFilterInstaller::CrashFilterInstaller()
{
    host::InstallCrashHandler(&HandleCrash);
}

CrashFilterInstaller::~CrashFilterInstaller()
{
    host::UninstallCrashHandler();
}

} // namespace Vorn
