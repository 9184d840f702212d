#include "host/process/Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::host {
namespace {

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

} // namespace
} // namespace Vorn::host
