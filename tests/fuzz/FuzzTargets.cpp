// The fuzz program: every fuzz target of the folder, linked once. It runs the target it is called
// as: the build puts a link named after each target beside it (XMLParserFuzz -> FuzzTargets).

#include "tests/fuzz/FuzzTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const Vorn::fuzz::FuzzTarget* chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* called = *argc > 0 ? (*argv)[0] : "";
    if (const char* slash = std::strrchr(called, '/'))
        called = slash + 1;
    for (const Vorn::fuzz::FuzzTarget& target : Vorn::fuzz::FuzzTargetTable) {
        if (std::strcmp(target.name, called) == 0) {
            chosen = &target;
            return 0;
        }
    }
    std::fprintf(stderr, "%s is no fuzz target; run it through a link named after one of:\n", called);
    for (const Vorn::fuzz::FuzzTarget& target : Vorn::fuzz::FuzzTargetTable)
        std::fprintf(stderr, "  %s\n", target.name);
    std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return chosen->run(data, size);
}

// Asked for at the leak check, once the target is chosen: only its own suppressions hold.
extern "C" const char* __lsan_default_suppressions()
{
    return chosen != nullptr && chosen->leaks != nullptr ? chosen->leaks() : "";
}
