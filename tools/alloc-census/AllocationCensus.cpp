// An allocation census of a running program, loaded into it with LD_PRELOAD. Every malloc,
// calloc, realloc and aligned allocation made between two marker calls is counted and filed under
// whoever asked for it; at the second marker the census is written to the file that
// ALLOC_CENSUS_REPORT names (standard error without it).
//
// The markers are calls of the C library's srand with two set seeds, which the game's input
// script makes with its "seed" command; the seeds are otherwise passed on unchanged.
//
// Who asked is decided as the benchmarks decide it (AllocationOrigin.h): the first frame of
// the allocating stack outside the C and C++ runtimes, in the main program (ours) or in a shared
// library (theirs). The game links its C++ runtime into the program, which changes nothing: a
// frame of it is passed over only when a frame of ours or a library's follows.
//
// The thread that made the first marker call is the main thread; the others are counted apart.
// SDL_RenderPresent calls are counted too, as the frames the window was shown.

#include "tools/alloc-census/AllocationOrigin.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

using Vorn::census::AllocationOrigin;
using Vorn::census::CodeKind;
using Vorn::census::LoadedCodeMap;
using Vorn::census::StackWalk;

constexpr unsigned StartSeed = 867531;
constexpr unsigned StopSeed = 867532;

// Frames kept per site, from the deciding frame outward: as many as a walk takes, so that a
// report can tell who asked from the callers far out (the scripted player behind a click).
constexpr int SiteFrames = StackWalk::MaxFrames;
constexpr size_t SiteSlots = 8192;

// One distinct allocating stack.
struct Site {
    uint64_t key = 0;
    uint64_t count = 0;
    bool mainThread = false;
    // The deciding object; -1 for code no object holds, -2 for a stack of the runtime alone and
    // -3 for one the walk could not follow.
    int16_t code = -1;
    uint8_t depth = 0;
    uintptr_t frames[SiteFrames] = {};
};

// Per thread kind: [0] the main thread, [1] the others.
struct Tally {
    uint64_t program = 0;
    uint64_t byCode[LoadedCodeMap::MaxObjects] = {};
    // Frames no loaded object holds (code loaded after the census began).
    uint64_t unknown = 0;
    // Stacks of nothing but the runtime, and stacks the walk could not follow.
    uint64_t runtimeOnly = 0;
    uint64_t unwalked = 0;
};

std::atomic<bool> counting { false };
pthread_t mainThread {};
LoadedCodeMap code;
Tally tallies[2];
Site sites[SiteSlots];
uint64_t lostSites = 0;
std::atomic<uint64_t> presents { 0 };
std::atomic_flag tableLock = ATOMIC_FLAG_INIT;
timespec windowStart {};

// Constant-initialised, so touching it from inside an allocator allocates nothing; initial-exec,
// as a preloaded library's thread data lives in the initial block. Set while a stack is walked:
// what the unwinder allocates is its own and not counted.
__attribute__((tls_model("initial-exec"))) thread_local bool walking = false;

void Lock()
{
    while (tableLock.test_and_set(std::memory_order_acquire)) {
    }
}

void Unlock()
{
    tableLock.clear(std::memory_order_release);
}

// Under the lock.
void RecordSite(bool onMain, int16_t owner, const uintptr_t* frames, int depth)
{
    uint64_t key = 1469598103934665603ull ^ static_cast<uint64_t>(onMain ? 1 : 2) ^
                   (static_cast<uint64_t>(static_cast<uint16_t>(owner)) << 32);
    for (int i = 0; i < depth; ++i)
        key = (key ^ frames[i]) * 1099511628211ull;
    size_t slot = key % SiteSlots;
    for (size_t probe = 0; probe < SiteSlots; ++probe, slot = (slot + 1) % SiteSlots) {
        Site& site = sites[slot];
        if (site.count == 0) {
            site.key = key;
            site.mainThread = onMain;
            site.code = owner;
            site.depth = static_cast<uint8_t>(depth);
            std::memcpy(site.frames, frames, sizeof(uintptr_t) * static_cast<size_t>(depth));
        }
        if (site.key == key) {
            ++site.count;
            return;
        }
    }
    ++lostSites;
}

void Count(const void* caller)
{
    if (!counting.load(std::memory_order_relaxed) || walking)
        return;
    walking = true;
    StackWalk walk;
    walk.Take();
    const AllocationOrigin origin = FindAllocationOrigin(code, walk, caller);
    const bool onMain = pthread_equal(pthread_self(), mainThread) != 0;
    Tally& tally = tallies[onMain ? 0 : 1];
    int16_t owner = static_cast<int16_t>(origin.code);
    Lock();
    if (!origin.callerFound) {
        ++tally.unwalked;
        owner = -3;
    } else if (origin.frame < 0) {
        ++tally.runtimeOnly;
        owner = -2;
    } else if (origin.code < 0) {
        ++tally.unknown;
    } else if (code[static_cast<size_t>(origin.code)].kind == CodeKind::Program) {
        ++tally.program;
    } else {
        ++tally.byCode[origin.code];
    }
    // The stack from the deciding frame on, or from the allocator's caller.
    const int from = origin.frame >= 0 ? origin.frame : 0;
    const int depth = walk.count - from < SiteFrames ? walk.count - from : SiteFrames;
    RecordSite(onMain, owner, walk.frames + from, depth > 0 ? depth : 0);
    Unlock();
    walking = false;
}

double SecondsSince(const timespec& start)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) + static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

void Begin()
{
    code.Read(reinterpret_cast<const void*>(&Begin));
    for (Tally& tally : tallies)
        tally = Tally {};
    for (Site& site : sites)
        site = Site {};
    lostSites = 0;
    presents = 0;
    mainThread = pthread_self();
    clock_gettime(CLOCK_MONOTONIC, &windowStart);
    counting = true;
}

void WriteTally(std::FILE* out, const char* name, const Tally& tally)
{
    uint64_t libraries = tally.unknown;
    for (size_t i = 0; i < code.Count(); ++i)
        libraries += tally.byCode[i];
    // A stack of the runtime alone, or one the walk could not follow, might be ours: counted so.
    const uint64_t ours = tally.program + tally.runtimeOnly + tally.unwalked;
    std::fprintf(out, "%s: ours %llu, libraries %llu\n", name, static_cast<unsigned long long>(ours),
                 static_cast<unsigned long long>(libraries));
    for (size_t i = 0; i < code.Count(); ++i) {
        if (tally.byCode[i] != 0)
            std::fprintf(out, "  library %s %llu\n", code[i].name, static_cast<unsigned long long>(tally.byCode[i]));
    }
    if (tally.unknown != 0)
        std::fprintf(out, "  library (unknown code) %llu\n", static_cast<unsigned long long>(tally.unknown));
    if (tally.runtimeOnly + tally.unwalked != 0)
        std::fprintf(out, "  of ours: runtime alone %llu, not walked %llu\n",
                     static_cast<unsigned long long>(tally.runtimeOnly),
                     static_cast<unsigned long long>(tally.unwalked));
}

const char* OwnerName(int16_t owner)
{
    switch (owner) {
    case -1:
        return "?";
    case -2:
        return "runtime";
    case -3:
        return "unwalked";
    default: {
        const Vorn::census::LoadedCode& object = code[static_cast<size_t>(owner)];
        return object.kind == CodeKind::Program ? "program" : object.name;
    }
    }
}

void End()
{
    counting = false;
    const double seconds = SecondsSince(windowStart);
    const char* path = std::getenv("ALLOC_CENSUS_REPORT");
    std::FILE* out = path != nullptr ? std::fopen(path, "w") : nullptr;
    if (out == nullptr)
        out = stderr;
    std::fprintf(out, "seconds %.3f\npresents %llu\n", seconds, static_cast<unsigned long long>(presents.load()));
    WriteTally(out, "main thread", tallies[0]);
    WriteTally(out, "other threads", tallies[1]);
    std::fprintf(out, "sites lost %llu\n", static_cast<unsigned long long>(lostSites));
    // One line per distinct stack: count, thread, the deciding object, then each frame as
    // object+offset (an offset in the program is its address in the program's file).
    for (const Site& site : sites) {
        if (site.count == 0)
            continue;
        std::fprintf(out, "site %llu %s %s", static_cast<unsigned long long>(site.count),
                     site.mainThread ? "main" : "other", OwnerName(site.code));
        for (int i = 0; i < site.depth; ++i) {
            const int object = code.Find(site.frames[i] - 1);
            if (object < 0)
                std::fprintf(out, " ?+0x%zx", static_cast<size_t>(site.frames[i]));
            else
                std::fprintf(out, " %s+0x%zx", code[static_cast<size_t>(object)].name,
                             static_cast<size_t>(site.frames[i] - 1 - code[static_cast<size_t>(object)].base));
        }
        std::fprintf(out, "\n");
    }
    if (out != stderr)
        std::fclose(out);
}

template <typename Function>
Function Next(const char* name)
{
    void* address = dlsym(RTLD_NEXT, name);
    Function function = nullptr;
    static_assert(sizeof function == sizeof address);
    std::memcpy(&function, &address, sizeof function);
    return function;
}

} // namespace

extern "C" {

void* malloc(size_t size)
{
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size)
{
    Count(__builtin_return_address(0));
    return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size)
{
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    Count(__builtin_return_address(0));
    void* made = __libc_memalign(alignment, size);
    if (made == nullptr && size != 0)
        return ENOMEM;
    *block = made;
    return 0;
}

void srand(unsigned seed)
{
    using Srand = void (*)(unsigned);
    static const Srand next = Next<Srand>("srand");
    if (seed == StopSeed && counting)
        End();
    next(seed);
    if (seed == StartSeed)
        Begin();
}

void SDL_RenderPresent(void* renderer)
{
    using Present = void (*)(void*);
    static const Present next = Next<Present>("SDL_RenderPresent");
    if (counting)
        presents.fetch_add(1, std::memory_order_relaxed);
    if (next != nullptr)
        next(renderer);
}
}
