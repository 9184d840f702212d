#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) turned into one call of a reporter,
// and the facts a crash report is made of: where an address lies in its module, symbol names,
// frame-pointer walks and the system's description.
namespace Vorn::host {

// The x86-64 general registers of the faulting thread, in this order.
enum CrashRegister : int32_t {
    RegRax, RegRbx, RegRcx, RegRdx, RegRsi, RegRdi, RegRbp, RegRsp, RegRip,
    RegR8, RegR9, RegR10, RegR11, RegR12, RegR13, RegR14, RegR15,
    RegFlags, RegCs, RegGs, RegFs,
    RegCount
};

// One frame of the unwinder's stack: the frame's canonical address and its program counter.
struct CrashFrame {
    uint64_t frameAddress = 0;
    uint64_t programCounter = 0;
};

// What the signal handler records, with async-signal-safe calls only, before the reporter runs.
struct CrashRecord {
    int32_t signalNumber = 0;
    int32_t signalCode = 0;
    uint64_t faultAddress = 0; // the address the fault concerns (0 when the signal names none)
    uint32_t threadId = 0;
    std::array<uint64_t, RegCount> registers {};
    static constexpr int32_t MaxFrames = 64;
    std::array<CrashFrame, MaxFrames> frames {};
    int32_t frameCount = 0; // the unwinder's frames from the faulting one outwards
    // The reporter runs on the helper thread; false where there is none (a child made by fork),
    // when it runs inside the signal handler and should do no more than write the report.
    bool onHelperThread = false;
};

// Called once per process for the first fatal signal, on a helper thread started at installation
// (the faulting thread waits meanwhile), so it may allocate, format and write files. When the
// reporter returns, the signal's default action ends the process with the signal's status.
using CrashReporter = void (*)(const CrashRecord& record);

// Installs the handlers on an alternate stack and starts the helper thread; remembers the handlers
// it replaces. False when the system refused a part of it (what was installed stays).
bool InstallCrashHandler(CrashReporter reporter);
// Puts back the handlers installed before and ends the helper thread.
void UninstallCrashHandler();

// A write to a connection the other end has closed (the X server's, a socket, a pipe) fails with
// an error instead of ending the process with SIGPIPE, so that the caller's error path (saving
// before the exit) runs. For the whole process; false when the system refused.
bool IgnoreBrokenPipes();

// Where an address lies: the module's file path and, numbered from 1, the loadable segment that
// holds it, with the offset from that segment's start. False when no module holds it.
[[nodiscard]] bool GetLogicalAddress(uint64_t address, std::string& modulePath, uint32_t& section, uint32_t& offset);
// The demangled name of the function that holds the address and the distance from its start,
// from the module's exported names or else its file's symbol table; false when neither has one.
[[nodiscard]] bool GetSymbolName(uint64_t address, std::string& name, uint64_t& displacement);
// An Itanium C++ mangled name made readable; any other name comes back unchanged.
std::string DemangleName(const std::string& name);
// Reads a word of this process's memory without faulting; false when it is not mapped.
[[nodiscard]] bool ReadProcessWord(uint64_t address, uint64_t& value);
// The frames found by following saved frame pointers from pc and the frame register: the first
// is (frame, pc); each next frame pointer must be above the last and 8-byte aligned.
std::vector<CrashFrame> WalkFramePointers(uint64_t pc, uint64_t frame, int32_t maxFrames);
// "Linux Ver: ..." and the processor and memory lines, each ending in "\r\n".
std::string GetSystemInfoText();
// The exception code the report names for a signal and its cause (0xC0000005 for a bad memory
// access, 0xC0000094 for an integer division by zero, ...); a signal without one (SIGABRT) gives
// its own number.
uint32_t CrashExceptionCode(int32_t signalNumber, int32_t signalCode);

} // namespace Vorn::host
