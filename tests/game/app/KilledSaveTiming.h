#pragma once

// How the game's own files are saved and killed in rounds.
#include <chrono>
#include <cstdint>

namespace Vorn::test {

constexpr int32_t GenerationsPerRound = 1000000;
// About as long as a few saves take (each is synced to the disk), so that kills land before,
// between and inside the writes.
constexpr std::chrono::milliseconds MaxWait { 15 };

} // namespace Vorn::test
