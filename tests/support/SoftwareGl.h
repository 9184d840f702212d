#pragma once

#include "host/window/Window.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace Vorn::test {

// Whether a GL driver is mapped into this process: one of Mesa's DRI drivers or its gallium
// library, the LLVM that llvmpipe compiles with, or NVIDIA's GL library.
inline bool GlDriverLoaded()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        for (const char* driver : { "_dri.so", "libgallium", "libLLVM", "libnvidia-glcore" })
            if (line.find(driver) != std::string::npos)
                return true;
    }
    return false;
}

// The test command lets the hardware 3D path run on Mesa's software rasteriser; within this
// scope the machine's OpenGL is judged as it is for a player.
class SoftwareGlRefusedScope {
public:
    SoftwareGlRefusedScope()
    {
        if (const char* value = std::getenv(host::AllowSoftwareGlVariable))
            previous = value;
        unsetenv(host::AllowSoftwareGlVariable);
    }
    ~SoftwareGlRefusedScope()
    {
        if (previous)
            setenv(host::AllowSoftwareGlVariable, previous->c_str(), 1);
    }
    SoftwareGlRefusedScope(const SoftwareGlRefusedScope&) = delete;
    SoftwareGlRefusedScope& operator=(const SoftwareGlRefusedScope&) = delete;

private:
    std::optional<std::string> previous;
};

} // namespace Vorn::test
