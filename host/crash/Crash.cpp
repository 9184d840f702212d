/*
 * Turns the first fatal signal of a process into one call of the reporter, then lets the signal's
 * default action end the process. InstallCrashHandler readies the unwinder, the alternate stack,
 * two pipes and a helper thread before it hooks the signals, so OnFatalSignal finds them in place.
 * The handler fills the static Record, wakes HelperMain through one pipe and blocks on the other
 * until the reporter returns; in a forked child it calls the reporter itself. The lookup functions
 * supply facts for a report: they go from an address to its segment and symbol through the
 * loader's module list and the ELF file on disk.
 */
#include "host/crash/Crash.h"

#include "host/fs/Fs.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <cxxabi.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

namespace Vorn::host {

namespace {

// The index of a signal here is also its index in PreviousActions, so installing and uninstalling
// must walk both arrays in step.
constexpr int FatalSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };
constexpr size_t FatalSignalCount = sizeof FatalSignals / sizeof FatalSignals[0];

// The handler's state lives in static storage: nothing is allocated once a signal has come.
struct sigaction PreviousActions[FatalSignalCount];
bool Installed = false;
CrashReporter Reporter = nullptr;
// Written by the one thread that wins CrashClaimed and read by the reporter only afterwards; the
// pipe handshake orders the two, so it needs no lock.
CrashRecord Record;
// Goes from 0 to 1 once and is not set back, which limits a process to one report.
std::atomic<int> CrashClaimed { 0 };
// The faulting thread wakes the helper through one pipe and waits on the other for it to finish.
int WakePipe[2] = { -1, -1 };
int DonePipe[2] = { -1, -1 };
pthread_t Helper {};
bool HelperStarted = false;
// The process that started the helper. A fork copies HelperStarted but not the thread, so
// comparing this with getpid() tells whether the helper really exists here.
pid_t HelperProcess = 0;
std::atomic<pid_t> HelperThreadId { 0 };
// Large enough for the unwinder and, after a fork (the child has no helper), the report itself.
constexpr size_t AltStackSize = 1024 * 1024;
alignas(16) char AltStack[AltStackSize];

// What CollectFrame carries from one frame to the next. The count in seen includes skipped frames,
// so the walk ends even if the fault's frame does not turn up or the stack loops.
struct UnwindState {
    CrashRecord* record = nullptr;
    uint64_t faultPc = 0;
    bool foundFault = false;
    int32_t seen = 0;
};

// Called by the unwinder for each frame, innermost first. It returns _URC_NO_REASON to go on and
// _URC_END_OF_STACK to stop, which happens at a zero pc, after 256 frames or when the record's 64
// slots are full.
_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* argument)
{
    auto* state = static_cast<UnwindState*>(argument);
    const uint64_t pc = _Unwind_GetIP(context);
    if (pc == 0 || ++state->seen > 256)
        return _URC_END_OF_STACK;
    // The frames of the handler itself and of the signal trampoline come first: skip to the fault.
    if (!state->foundFault) {
        // An exact match is enough because the unwinder reports the interrupted instruction itself
        // for the frame below the signal trampoline, and that is the rip saved in the signal
        // context.
        if (pc != state->faultPc)
            return _URC_NO_REASON;
        state->foundFault = true;
    }
    CrashRecord& record = *state->record;
    if (record.frameCount >= CrashRecord::MaxFrames)
        return _URC_END_OF_STACK;
    record.frames[static_cast<size_t>(record.frameCount)] = { _Unwind_GetCFA(context), pc };
    ++record.frameCount;
    return _URC_NO_REASON;
}

// Walks the stack up to twice: first looking for faultPc, then, if no frame had it, recording from
// this function outwards so that the report still has a stack.
void CaptureFrames(CrashRecord& record, uint64_t faultPc)
{
    UnwindState state;
    state.record = &record;
    state.faultPc = faultPc;
    _Unwind_Backtrace(&CollectFrame, &state);
    if (state.foundFault)
        return;
    // The unwinder could not pass the signal frame: keep what it saw from here on.
    state = UnwindState {};
    state.record = &record;
    state.foundFault = true;
    record.frameCount = 0;
    _Unwind_Backtrace(&CollectFrame, &state);
}

void FillRecord(int signalNumber, const siginfo_t* info, const void* context)
{
    Record.signalNumber = signalNumber;
    Record.signalCode = info != nullptr ? info->si_code : 0;
    // These signals carry an address in si_addr when the kernel raised them. A positive si_code
    // marks that; a signal sent with kill or raise has a code of 0 or less, and si_addr then holds
    // no address.
    const bool hasAddress = signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGFPE ||
                            signalNumber == SIGILL;
    Record.faultAddress = info != nullptr && hasAddress && info->si_code > 0
                              ? reinterpret_cast<uint64_t>(info->si_addr)
                              : 0;
    Record.threadId = static_cast<uint32_t>(gettid());
    if (context != nullptr) {
        const auto* user = static_cast<const ucontext_t*>(context);
        const greg_t* gregs = user->uc_mcontext.gregs;
        // Lists the context's indices in the order of CrashRegister. The shared segment word is
        // taken three times and cut into its parts below; adding a register means changing both
        // lists together.
        constexpr int Map[RegCount] = { REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP,
                                        REG_RSP, REG_RIP, REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12,
                                        REG_R13, REG_R14, REG_R15, REG_EFL, REG_CSGSFS, REG_CSGSFS, REG_CSGSFS };
        for (size_t i = 0; i < RegCount; ++i)
            Record.registers[i] = static_cast<uint64_t>(gregs[Map[i]]);
        // cs, gs and fs share one word, 16 bits each from the bottom.
        Record.registers[RegCs] &= 0xFFFF;
        // With a shared word of 0x002B000200010033, cs becomes 0x33, gs 1 and fs 2; the top 16
        // bits are dropped.
        Record.registers[RegGs] = (Record.registers[RegGs] >> 16) & 0xFFFF;
        Record.registers[RegFs] = (Record.registers[RegFs] >> 32) & 0xFFFF;
    }
    // For the other signals the instruction stands in for a missing address. SIGSEGV and SIGBUS
    // keep the 0, since a null access really does fault at address 0.
    if (Record.faultAddress == 0 && signalNumber != SIGSEGV && signalNumber != SIGBUS)
        Record.faultAddress = Record.registers[RegRip];
    CaptureFrames(Record, Record.registers[RegRip]);
}

// Restores the default action before raising, so that the second delivery ends the process instead
// of entering OnFatalSignal again. The parent process then sees the true signal in the exit
// status.
void EndWithSignal(int signalNumber)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    // Blocked while the handler runs, so it is delivered, with its default action, on return.
    raise(signalNumber);
}

// Runs on the faulting thread. The exchange on CrashClaimed picks one thread to report; a later
// one either ends the process, if it is the helper, or sleeps until the process ends.
void OnFatalSignal(int signalNumber, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    int expected = 0;
    if (!CrashClaimed.compare_exchange_strong(expected, 1)) {
        // The reporter itself failed: end now, with what was written so far.
        if (static_cast<pid_t>(gettid()) == HelperThreadId.load()) {
            EndWithSignal(signalNumber);
            return;
        }
        // Another thread is reporting; the process ends when it is done.
        for (;;)
            pause();
    }
    // The record must be complete before the wake byte is written, because the helper reads it as
    // soon as that byte arrives.
    FillRecord(signalNumber, info, context);
    Record.onHelperThread = HelperStarted && HelperProcess == getpid();
    if (Record.onHelperThread) {
        const char wake = 1;
        while (write(WakePipe[1], &wake, 1) < 0 && errno == EINTR) {
        }
        // Holds the faulting thread still while the reporter works. Returning earlier would let
        // the raised signal kill the process in the middle of the report.
        char finished = 0;
        while (read(DonePipe[0], &finished, 1) < 0 && errno == EINTR) {
        }
    } else if (Reporter != nullptr) {
        // A child made by fork has no helper thread: report from here, on the alternate stack.
        Reporter(Record);
    }
    errno = savedErrno;
    EndWithSignal(signalNumber);
}

// Sleeps in read until a byte asks for a report, and answers each with one byte on the other pipe.
// UninstallCrashHandler ends it by closing the write end, which makes read return 0.
void* HelperMain(void*)
{
    HelperThreadId = static_cast<pid_t>(gettid());
    char wake = 0;
    for (;;) {
        const ssize_t got = read(WakePipe[0], &wake, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return nullptr;
        if (Reporter != nullptr)
            Reporter(Record);
        const char finished = 1;
        while (write(DonePipe[1], &finished, 1) < 0 && errno == EINTR) {
        }
    }
}

// Skips ends already closed and marks the rest -1, so closing a pipe twice cannot hit a descriptor
// number that has since been reused.
void ClosePipe(int (&pipeEnds)[2])
{
    for (int& end : pipeEnds) {
        if (end >= 0)
            close(end);
        end = -1;
    }
}

// Returns the trimmed text after the colon of the first line that starts with key, or an empty
// string when the file or the key is missing. "MemTotal:   16314520 kB" gives "16314520 kB"; in a
// file that repeats the key for each processor, the first one counts.
std::string FirstLineValue(const char* path, const char* key)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "r"), &std::fclose);
    if (!file)
        return {};
    char line[512];
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, file.get()) != nullptr) {
        if (std::strncmp(line, key, keyLength) != 0)
            continue;
        const char* colon = std::strchr(line, ':');
        if (colon == nullptr)
            continue;
        std::string value(colon + 1);
        const size_t first = value.find_first_not_of(" \t");
        const size_t last = value.find_last_not_of(" \t\r\n");
        return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
    return {};
}

struct SegmentSearch {
    uint64_t address = 0;
    bool found = false;
    std::string path;
    uint64_t loadBias = 0;
    uint32_t section = 0;
    uint32_t offset = 0;
};

// Callback for dl_iterate_phdr; returning 1 ends the search over the modules. Only PT_LOAD headers
// are counted, from 1. With a load address of 0x7F0000000000 and a second loadable segment at
// 0x1000 of size 0x500, address 0x7F0000001234 gives section 2, offset 0x234.
int FindSegment(dl_phdr_info* info, size_t, void* argument)
{
    auto* search = static_cast<SegmentSearch*>(argument);
    uint32_t loadable = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        ++loadable;
        const uint64_t start = info->dlpi_addr + header.p_vaddr;
        // The start is compared first so that the subtraction cannot wrap; the sum of start and
        // size is never formed.
        if (search->address < start || search->address - start >= header.p_memsz)
            continue;
        search->found = true;
        search->section = loadable;
        search->offset = static_cast<uint32_t>(search->address - start);
        search->path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        search->loadBias = info->dlpi_addr;
        return 1;
    }
    return 0;
}

// The path of the running program, read from the kernel's link. readlink adds no terminator, so
// the returned length bounds the string; a failure gives an empty one.
std::string OwnExecutable()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Builds the number byte by byte, so the fields may lie at unaligned places in the file. The bytes
// 0x34, 0x12 give 0x1234; count may be at most 8.
uint64_t ReadLittle(const uint8_t* bytes, size_t count)
{
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
}

// The function symbol of the file's own symbol table (the one a program keeps unless stripped)
// that holds the file-relative address. The file is read as untrusted bytes: every offset and
// count is checked against its size.
bool FindFileSymbol(const std::string& path, uint64_t relative, std::string& name, uint64_t& displacement)
{
    MappedFile file;
    if (!file.Open(path) || file.Size() < 64)
        return false;
    const uint8_t* bytes = file.Data();
    const uint64_t size = file.Size();
    // An ELF file of 64-bit little-endian objects.
    if (std::memcmp(bytes, "\x7F" "ELF", 4) != 0 || bytes[4] != 2 || bytes[5] != 1)
        return false;
    // Offset, entry size and entry count of the section header table, at their fixed places in the
    // 64-byte ELF header.
    const uint64_t sectionTable = ReadLittle(bytes + 0x28, 8);
    const uint64_t entrySize = ReadLittle(bytes + 0x3A, 2);
    const uint64_t sectionCount = ReadLittle(bytes + 0x3C, 2);
    // The order matters: an entry size of at least 64 rules out division by zero, and the offset
    // check keeps the subtraction from wrapping. Dividing instead of multiplying avoids an
    // overflow with a huge count.
    if (entrySize < 64 || sectionTable > size || sectionCount > (size - sectionTable) / entrySize)
        return false;
    const auto section = [&](uint64_t index) { return bytes + sectionTable + index * entrySize; };
    bool found = false;
    uint64_t bestStart = 0;
    for (uint64_t s = 0; s < sectionCount; ++s) {
        const uint8_t* header = section(s);
        if (ReadLittle(header + 4, 4) != 2) // SHT_SYMTAB
            continue;
        const uint64_t symbols = ReadLittle(header + 0x18, 8);
        const uint64_t symbolsSize = ReadLittle(header + 0x20, 8);
        // A symbol table's link field is the index of the section that holds its names.
        const uint64_t link = ReadLittle(header + 0x28, 4);
        if (symbols > size || symbolsSize > size - symbols || link >= sectionCount)
            continue;
        const uint8_t* strings = section(link);
        const uint64_t stringsAt = ReadLittle(strings + 0x18, 8);
        const uint64_t stringsSize = ReadLittle(strings + 0x20, 8);
        if (stringsAt > size || stringsSize > size - stringsAt)
            continue;
        // Each symbol entry takes 24 bytes; a shorter remainder at the end is left unread.
        for (uint64_t at = symbols; at + 24 <= symbols + symbolsSize; at += 24) {
            const uint8_t* symbol = bytes + at;
            if ((symbol[4] & 0xF) != 2) // STT_FUNC
                continue;
            const uint64_t start = ReadLittle(symbol + 8, 8);
            const uint64_t length = ReadLittle(symbol + 16, 8);
            // A symbol of length 0 covers just its first byte. Where functions overlap, the one
            // that starts last wins: with 0x1000 (length 0x100) and 0x1040 (length 0x10), address
            // 0x1048 gives the second and a displacement of 8.
            if (relative < start || relative - start >= (length == 0 ? 1 : length) || (found && start < bestStart))
                continue;
            const uint64_t nameAt = ReadLittle(symbol, 4);
            if (nameAt >= stringsSize)
                continue;
            const char* text = reinterpret_cast<const char*>(bytes + stringsAt + nameAt);
            const size_t textLength = strnlen(text, static_cast<size_t>(stringsSize - nameAt));
            // When strnlen reaches the end of the string table, the name has no terminator and is
            // passed over, as is an empty one.
            if (textLength == 0 || textLength == stringsSize - nameAt)
                continue;
            name.assign(text, textLength);
            displacement = relative - start;
            bestStart = start;
            found = true;
        }
    }
    return found;
}

} // namespace

// SIG_IGN makes such a write return EPIPE. The setting is inherited by child processes and stays
// in force across exec.
bool IgnoreBrokenPipes()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    return sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

// A second call while installed only swaps the reporter. A refused step makes the result false but
// does not stop the later ones; without the helper, the handler calls the reporter itself.
bool InstallCrashHandler(CrashReporter reporter)
{
    Reporter = reporter;
    if (Installed)
        return true;
    // Loads and readies the unwinder now: the first unwind may allocate, which a handler must not.
    CrashRecord warmUp;
    // No frame has a pc of 0, so this runs both passes of CaptureFrames, the same paths a real
    // fault may take.
    CaptureFrames(warmUp, 0);

    bool complete = true;
    stack_t alternate {};
    alternate.ss_sp = AltStack;
    alternate.ss_size = AltStackSize;
    // An alternate stack belongs to the calling thread alone, so install from the thread whose
    // stack overflow must still be reported. Each call stands before "&& complete" so that it runs
    // even after an earlier failure.
    complete = sigaltstack(&alternate, nullptr) == 0 && complete;

    // O_CLOEXEC keeps the ends out of programs started by exec. A copy of the write end held there
    // would keep the helper from seeing the end of the pipe on uninstall.
    if (pipe2(WakePipe, O_CLOEXEC) == 0 && pipe2(DonePipe, O_CLOEXEC) == 0) {
        // The helper takes no signals: they belong to the threads of the program.
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        // A new thread inherits its creator's mask, so everything is blocked just for the creation
        // and the caller's mask is put back right after.
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        HelperStarted = pthread_create(&Helper, nullptr, &HelperMain, nullptr) == 0;
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        HelperProcess = getpid();
    }
    complete = HelperStarted && complete;

    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Hooked last: from here on a signal may arrive at any moment and needs the pipes, the helper
    // and HelperProcess.
    for (size_t i = 0; i < FatalSignalCount; ++i)
        complete = sigaction(FatalSignals[i], &action, &PreviousActions[i]) == 0 && complete;
    Installed = true;
    return complete;
}

// The order matters: the old handlers return first, so that no new crash looks for the helper;
// closing the write end then ends its read; and the read end is closed only after the join, when
// the thread has stopped using it.
void UninstallCrashHandler()
{
    if (!Installed)
        return;
    for (size_t i = 0; i < FatalSignalCount; ++i)
        sigaction(FatalSignals[i], &PreviousActions[i], nullptr);
    Installed = false;
    if (WakePipe[1] >= 0)
        close(WakePipe[1]);
    WakePipe[1] = -1;
    // A forked child has no such thread to join and only closes its copies of the pipes.
    if (HelperStarted && HelperProcess == getpid())
        pthread_join(Helper, nullptr);
    HelperStarted = false;
    ClosePipe(WakePipe);
    ClosePipe(DonePipe);
}

bool GetLogicalAddress(uint64_t address, std::string& modulePath, uint32_t& section, uint32_t& offset)
{
    SegmentSearch search;
    search.address = address;
    dl_iterate_phdr(&FindSegment, &search);
    if (!search.found)
        return false;
    // The program itself has no name in the loader's list.
    modulePath = search.path.empty() ? OwnExecutable() : search.path;
    section = search.section;
    offset = search.offset;
    return true;
}

// Asks the loader first, then the module's file. Either way displacement counts from the
// function's start.
bool GetSymbolName(uint64_t address, std::string& name, uint64_t& displacement)
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_sname != nullptr && info.dli_saddr != nullptr) {
        name = DemangleName(info.dli_sname);
        displacement = address - reinterpret_cast<uint64_t>(info.dli_saddr);
        return true;
    }
    // Names the module does not export may still be in its file's symbol table.
    SegmentSearch search;
    search.address = address;
    dl_iterate_phdr(&FindSegment, &search);
    if (!search.found)
        return false;
    std::string fileName;
    // Symbols in the file are relative to the load address: with a bias of 0x555555554000, address
    // 0x555555556010 is looked up as 0x2010.
    if (!FindFileSymbol(search.path.empty() ? OwnExecutable() : search.path, address - search.loadBias, fileName,
                        displacement))
        return false;
    name = DemangleName(fileName);
    return true;
}

// "_Z3foov" becomes "foo()". The demangler returns a malloc'ed buffer, hence free as the deleter;
// a name it rejects comes back as it was.
std::string DemangleName(const std::string& name)
{
    if (name.compare(0, 2, "_Z") != 0)
        return name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : name;
}

bool ReadProcessWord(uint64_t address, uint64_t& value)
{
    // The kernel copies the word or reports EFAULT: an unmapped address cannot fault this thread.
    iovec local { &value, sizeof value };
    iovec remote { reinterpret_cast<void*>(address), sizeof value };
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(sizeof value);
}

// Relies on code that keeps frame pointers: the word at frame is the caller's frame pointer and
// the word at frame + 8 the return address. The pair is stored before memory is read, so even an
// unreadable frame yields the first entry. Frames must rise, which rules out endless loops in a
// damaged chain.
std::vector<CrashFrame> WalkFramePointers(uint64_t pc, uint64_t frame, int32_t maxFrames)
{
    std::vector<CrashFrame> frames;
    while (static_cast<int32_t>(frames.size()) < maxFrames) {
        frames.push_back({ frame, pc });
        uint64_t next = 0;
        uint64_t returnAddress = 0;
        if (frame == 0 || !ReadProcessWord(frame, next) || !ReadProcessWord(frame + 8, returnAddress))
            break;
        if (next % 8 != 0 || next <= frame || returnAddress == 0)
            break;
        pc = returnAddress;
        frame = next;
    }
    return frames;
}

// A line whose source cannot be read is left out, so the text may have fewer lines or be empty.
std::string GetSystemInfoText()
{
    std::string text;
    utsname names {};
    if (uname(&names) == 0)
        text += std::string("Linux Ver: ") + names.sysname + " " + names.release + " " + names.version + " " +
                names.machine + "\r\n";
    const std::string cpu = FirstLineValue("/proc/cpuinfo", "model name");
    if (!cpu.empty())
        text += "CPU: " + cpu + "\r\n";
    const std::string memory = FirstLineValue("/proc/meminfo", "MemTotal");
    if (!memory.empty())
        text += "Memory: " + memory + "\r\n";
    return text;
}

// Signals sent by another process carry no hardware cause and fall to the defaults: a SIGFPE with
// code 0 gives 0xC0000090. SIGABRT, number 6, gives 6.
uint32_t CrashExceptionCode(int32_t signalNumber, int32_t signalCode)
{
    switch (signalNumber) {
    case SIGSEGV:
        return 0xC0000005; // access violation
    case SIGBUS:
        return signalCode == BUS_ADRALN ? 0x80000002 : 0xC0000006; // misalignment, in-page error
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTSUB: return 0xC000008C;
        default: return 0xC0000090; // invalid operation
        }
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    default:
        return static_cast<uint32_t>(signalNumber);
    }
}

} // namespace Vorn::host
