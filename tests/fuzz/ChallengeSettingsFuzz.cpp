// The Challenge settings text of a level file, read for every round from 0 to 20.
#include "game/board/Board.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int32_t round = 0; round <= 20; ++round) {
        Vorn::ChallengeSettings settings;
        Vorn::ReadChallengeSettings(text, round, settings);
        if (settings.seats < 1 || settings.seats > Vorn::Board::MaxSeats || settings.wait < 1 ||
            settings.wait > Vorn::Board::MaxSeatWait || !(settings.patience > 0.0f))
            __builtin_trap();
    }
    return 0;
}
