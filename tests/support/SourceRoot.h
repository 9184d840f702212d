#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Vorn::test {

// The path the test registration hands the test in the variable. Throws, failing the test that
// asked, when the test runs outside ctest.
inline std::string HandedPath(const char* variable)
{
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == '\0')
        throw std::runtime_error(std::string(variable) + " is not set: run the test through ctest, or set it as the test's registration does");
    return path;
}

// The source tree's root, which the test registration hands every test in VORN_SOURCE_ROOT. A
// path compiled in would tie the objects to one checkout's folder, and a compiler cache could then
// serve no other.
inline std::string SourceRoot()
{
    return HandedPath("VORN_SOURCE_ROOT");
}

} // namespace Vorn::test
