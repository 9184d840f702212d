#include "host/process/Process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn::host {
namespace {

// The kernel's flags of the mapping that holds address ("VmFlags" of /proc/self/smaps); empty
// when no mapping holds it.
std::string MappingFlags(uintptr_t address)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long long from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = address >= from && address < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line.substr(8) + " ";
        }
    }
    return {};
}

uintptr_t HeapEnd()
{
    return reinterpret_cast<uintptr_t>(sbrk(0));
}

TEST(Process, KnowsItsOwnFileArgumentsAndMemory)
{
    const std::string path = ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("ProcessTest"), std::string::npos);

    std::vector<std::string> arguments;
    ASSERT_TRUE(CommandLineArguments(arguments));
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments.front().find("ProcessTest"), std::string::npos);

    // A running test holds at least a megabyte and surely less than a terabyte.
    const uint64_t bytes = ResidentMemoryBytes();
    EXPECT_GT(bytes, 1u << 20);
    EXPECT_LT(bytes, uint64_t {1} << 40);
}

TEST(Process, StartupHeapServesLargeBuffersFromLargePagesUntilItsEnd)
{
    // Only glibc's own allocator takes the settings; a sanitizer's allocator keeps its heap apart
    // from the program break.
    void* small = std::malloc(64);
    const bool glibcHeap = reinterpret_cast<uintptr_t>(small) < HeapEnd();
    std::free(small);
    if (!glibcHeap)
        GTEST_SKIP() << "the allocator is not glibc's";

    BeginStartupHeap();
    // Above glibc's own threshold, yet from the heap; its end lies past the first large-page
    // boundary of the room the start's heap grew by.
    constexpr size_t Buffer = size_t { 4 } << 20;
    auto* during = static_cast<char*>(std::malloc(Buffer));
    ASSERT_NE(during, nullptr);
    const auto last = reinterpret_cast<uintptr_t>(during + Buffer - 1);
    EXPECT_LT(last, HeapEnd());
    std::FILE* largePages = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (largePages != nullptr) {
        std::fclose(largePages);
        EXPECT_NE(MappingFlags(last).find(" hg "), std::string::npos) << MappingFlags(last);
    }
    std::free(during);

    // Held, only the holder's end counts; the framework's earlier one does nothing.
    HoldStartupHeap();
    EndStartupHeap();
    void* held = std::malloc(Buffer);
    ASSERT_NE(held, nullptr);
    EXPECT_LT(reinterpret_cast<uintptr_t>(held), HeapEnd());
    std::free(held);

    EndStartupHeap(true);
    void* after = std::malloc(Buffer);
    ASSERT_NE(after, nullptr);
    // Mapped on its own, far above the program break.
    EXPECT_GT(reinterpret_cast<uintptr_t>(after), HeapEnd());
    std::free(after);
}

} // namespace
} // namespace Vorn::host
