#include "host/process/Process.h"

#include "host/fs/Fs.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Vorn::host {

namespace {

// The /proc files are small; anything larger is not what they should hold.
std::string ReadProcFile(const char* path)
{
    std::string contents;
    if (ReadWholeFile(path, contents, 1 << 20) != ReadStatus::Read)
        return {};
    return contents;
}

#if defined(__GLIBC__)
// The system's large page (x86-64 and arm64 with 4 KiB pages).
constexpr uintptr_t LargePageBytes = uintptr_t { 2 } << 20;
// How far the heap grows ahead at the start: more than the start's pictures, sounds and files
// take. What is never touched costs address space only.
constexpr int StartHeapAheadBytes = 96 << 20;
// glibc's highest mapping threshold on 64-bit systems: nothing a start allocates is mapped alone.
constexpr int StartMapThresholdBytes = 32 << 20;
// glibc's own values of the two settings the start changes (the default threshold also adapts,
// which an explicit setting ends; the program sets its own threshold anyway).
constexpr int DefaultTopPadBytes = 128 * 1024;
constexpr int DefaultTrimThresholdBytes = 128 * 1024;
// Pictures' pixel buffers come and go with screens and rounds. At a fixed threshold each large
// one is mapped on its own and goes back to the system when freed; glibc's default raises the
// threshold past every large buffer freed, after which they stay in the heap and the program's
// memory keeps its highest level.
constexpr int LargeBufferBytes = 128 * 1024;
#endif

// Main thread only.
bool startupHeapHeld = false;
bool startupHeapEnded = false;

} // namespace

std::string ExecutablePath()
{
    std::string buffer(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
        return {};
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

bool CommandLineArguments(std::vector<std::string>& arguments)
{
    // The kernel starts no program with more than a few MiB of arguments and environment, so
    // this bound reads every command line whole; a partial one must never pass as the whole.
    constexpr size_t MaxCommandLineBytes = size_t { 64 } << 20;
    std::string raw;
    if (ReadWholeFile("/proc/self/cmdline", raw, MaxCommandLineBytes) != ReadStatus::Read)
        return false;
    // NUL-separated, the last one NUL-terminated too.
    std::vector<std::string> read;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        read.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    arguments = std::move(read);
    return true;
}

uint64_t ResidentMemoryBytes()
{
    // The resident set is the second number of statm, in pages.
    const std::string statm = ReadProcFile("/proc/self/statm");
    unsigned long long totalPages = 0;
    unsigned long long residentPages = 0;
    if (std::sscanf(statm.c_str(), "%llu %llu", &totalPages, &residentPages) != 2)
        return 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return 0;
    return residentPages * static_cast<uint64_t>(pageSize);
}

void BeginStartupHeap()
{
#if defined(__GLIBC__)
    // One arena for good: glibc fixes the number of arenas the first time a second thread
    // allocates. The game's threads other than the main one load, decode and mix; they seldom
    // contend, and their own heaps would each be fresh memory.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, StartMapThresholdBytes);
    mallopt(M_TOP_PAD, StartHeapAheadBytes);
    mallopt(M_TRIM_THRESHOLD, 2 * StartHeapAheadBytes);
    // A block larger than the heap's free top grows the heap by it and the pad; freed, the room
    // stays as the top, and the large-page advice covers the whole of it at once.
    void* probe = std::malloc(4 * LargePageBytes);
    if (probe == nullptr)
        return;
    const auto start = reinterpret_cast<uintptr_t>(probe);
    std::free(probe);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t from = (start + LargePageBytes - 1) & ~(LargePageBytes - 1);
    const uintptr_t to = end & ~(LargePageBytes - 1);
    // Where the system refused to grow the heap, glibc mapped the block elsewhere: no advice.
    if (start < end && to > from && to - from <= 2 * static_cast<uintptr_t>(StartHeapAheadBytes))
        static_cast<void>(madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE));
#endif
}

void HoldStartupHeap()
{
    startupHeapHeld = true;
}

void EndStartupHeap(bool heldEnd)
{
    if (startupHeapEnded || (startupHeapHeld && !heldEnd))
        return;
    startupHeapEnded = true;
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, LargeBufferBytes);
    mallopt(M_TOP_PAD, DefaultTopPadBytes);
    mallopt(M_TRIM_THRESHOLD, DefaultTrimThresholdBytes);
    malloc_trim(0);
#endif
}

} // namespace Vorn::host
