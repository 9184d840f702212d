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

// The heap while the program starts (glibc; elsewhere nothing): every thread allocates from the
// one main heap, large buffers come from it instead of each being mapped on its own, and the heap
// grows ahead in one step over which the system is asked for large pages. A start touches some
// forty megabytes of fresh memory, a fault per 4 KiB page otherwise, and on a virtual machine each
// fault costs tens of microseconds. Call once, before the program's threads start.
void BeginStartupHeap();
// For a program whose first screen after the loading builds large pictures: the start's heap
// then lasts until that screen calls EndStartupHeap(true), however early the framework asks.
void HoldStartupHeap();
// Ends the start's heap, once (later calls do nothing), unless it is held and heldEnd is false:
// buffers from 128 KiB on are mapped on their own (and go back to the system when freed), and
// what the heap holds free goes back to the system. The one heap for every thread stays.
void EndStartupHeap(bool heldEnd = false);

} // namespace Vorn::host
