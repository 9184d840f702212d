#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Vorn::test {

// The source tree's root, which the test registration hands every test in VORN_SOURCE_ROOT. A
// path compiled in would tie the objects to one checkout's folder, and a compiler cache could then
// serve no other. Throws, failing the test that asked, when the test runs outside ctest.
inline std::string SourceRoot()
{
    const char* root = std::getenv("VORN_SOURCE_ROOT");
    if (root == nullptr || *root == '\0')
        throw std::runtime_error("VORN_SOURCE_ROOT is not set: run the test through ctest, or set it to the source tree");
    return root;
}

} // namespace Vorn::test
