// Hostile test input scripts. A refused script must say which line; a crash, a hang or a
// sanitizer report is a bug.
//
// Input: the bytes of the script file.

#include "game/app/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vorn::InputScript script;
    std::string error;
    const bool parsed = script.Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (parsed && !error.empty())
        __builtin_trap();
    if (!parsed && (error.compare(0, 5, "line ") != 0 || !script.steps.empty()))
        __builtin_trap();
    return 0;
}
