#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::host {

// The running program's own file; empty when the system does not tell.
std::string ExecutablePath();

// The program's arguments as it was started, the program name first, each exactly as given.
// False (and arguments untouched) when they cannot be read whole.
[[nodiscard]] bool CommandLineArguments(std::vector<std::string>& arguments);

// Memory the program holds in RAM now (its resident set), in bytes; 0 when unknown.
uint64_t ResidentMemoryBytes();

} // namespace Vorn::host
