#pragma once

// Who asked for an allocation. The allocating call stack is walked outward from the allocator;
// frames in the C and C++ runtimes (libc, the dynamic loader, libstdc++, libgcc) are skipped, and
// the first other frame decides: a frame in the main program makes the allocation the program's
// own, a frame in a shared library that library's. So a std::vector growing inside our code is
// ours wherever libstdc++ lives, and what SDL or Xlib allocate inside a call we made to them is
// theirs; a library that calls back into our code, which allocates, makes that allocation ours.
//
// Nothing here allocates: it runs inside allocators, both in the census preloaded into the game
// (AllocationCensus.cpp) and in the benchmarks' allocation counter.

#include <link.h>
#include <unwind.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Vorn::census {

enum class CodeKind : uint8_t { Program, Runtime, Library };

struct LoadedCode {
    uintptr_t start = 0;
    uintptr_t end = 0;
    // What the object's addresses are relative to: an address minus base is its place in the file.
    uintptr_t base = 0;
    CodeKind kind = CodeKind::Library;
    // The file name without its folder; "program" for the main program.
    char name[96] = {};
};

// The objects loaded into the process, as they were when last read.
class LoadedCodeMap {
public:
    static constexpr size_t MaxObjects = 256;

    // Reads the loaded objects again. The object holding `alsoRuntime` (the census, when it is
    // preloaded) counts as runtime. Code loaded afterwards is found in no object.
    void Read(const void* alsoRuntime = nullptr)
    {
        count = 0;
        runtimeAddress = reinterpret_cast<uintptr_t>(alsoRuntime);
        dl_iterate_phdr(AddObject, this);
    }

    // The index of the object holding the address, or -1.
    int Find(uintptr_t address) const
    {
        for (size_t i = 0; i < count; ++i) {
            if (address >= objects[i].start && address < objects[i].end)
                return static_cast<int>(i);
        }
        return -1;
    }

    size_t Count() const { return count; }
    const LoadedCode& operator[](size_t index) const { return objects[index]; }

private:
    static bool Contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

    static int AddObject(dl_phdr_info* info, size_t, void* mapState)
    {
        auto* map = static_cast<LoadedCodeMap*>(mapState);
        if (map->count == MaxObjects)
            return 1;
        LoadedCode& code = map->objects[map->count];
        code = LoadedCode {};
        code.base = info->dlpi_addr;
        code.start = UINTPTR_MAX;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& segment = info->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD)
                continue;
            const uintptr_t from = info->dlpi_addr + segment.p_vaddr;
            if (from < code.start)
                code.start = from;
            if (from + segment.p_memsz > code.end)
                code.end = from + segment.p_memsz;
        }
        if (code.start >= code.end)
            return 0;
        // The first object is the main program, whatever its name.
        const char* path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        const char* slash = std::strrchr(path, '/');
        std::snprintf(code.name, sizeof code.name, "%s",
                      map->count == 0 ? "program" : (slash != nullptr ? slash + 1 : path));
        const bool holdsCaller = map->runtimeAddress >= code.start && map->runtimeAddress < code.end;
        if (map->count == 0)
            code.kind = CodeKind::Program;
        else if (holdsCaller || Contains(path, "/libc.so") || Contains(path, "ld-linux") ||
                 Contains(path, "libstdc++.so") || Contains(path, "libgcc_s.so") || Contains(path, "/libm.so") ||
                 Contains(path, "linux-vdso"))
            code.kind = CodeKind::Runtime;
        else
            code.kind = CodeKind::Library;
        ++map->count;
        return 0;
    }

    LoadedCode objects[MaxObjects];
    size_t count = 0;
    uintptr_t runtimeAddress = 0;
};

// The return addresses of the calling thread's stack, innermost first.
struct StackWalk {
    static constexpr int MaxFrames = 64;

    void Take()
    {
        count = 0;
        _Unwind_Backtrace(AddFrame, this);
    }

    uintptr_t frames[MaxFrames] = {};
    int count = 0;

private:
    static _Unwind_Reason_Code AddFrame(_Unwind_Context* context, void* walkState)
    {
        auto* walk = static_cast<StackWalk*>(walkState);
        const uintptr_t address = _Unwind_GetIP(context);
        if (address == 0 || walk->count == MaxFrames)
            return _URC_END_OF_STACK;
        walk->frames[walk->count++] = address;
        return _URC_NO_REASON;
    }
};

// Where a walked allocation comes from: the deciding frame's index in the walk and the object
// holding it (-1 when no loaded object does). No frame decides when every frame after the
// allocator's caller is the runtime's, and none is found when the walk never reached that caller.
struct AllocationOrigin {
    bool callerFound = false;
    int frame = -1;
    int code = -1;
};

// caller is the return address the allocator was called with: frames inside the allocator (a
// counter's own code, wherever it lives) come before it and are passed over. Null looks at every
// frame.
inline AllocationOrigin FindAllocationOrigin(const LoadedCodeMap& map, const StackWalk& walk, const void* caller)
{
    AllocationOrigin origin;
    int first = 0;
    if (caller != nullptr) {
        while (first < walk.count && walk.frames[first] != reinterpret_cast<uintptr_t>(caller))
            ++first;
        if (first == walk.count)
            return origin;
    }
    origin.callerFound = true;
    for (int i = first; i < walk.count; ++i) {
        // A return address points past its call; the call lies one byte before it.
        const int code = map.Find(walk.frames[i] - 1);
        if (code < 0 || map[static_cast<size_t>(code)].kind != CodeKind::Runtime) {
            origin.frame = i;
            origin.code = code;
            break;
        }
    }
    return origin;
}

} // namespace Vorn::census
