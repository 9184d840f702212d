#pragma once

#include <array>
#include <cstdint>

namespace Vorn {

// The Mersenne Twister MT19937 (Matsumoto and Nishimura, 2002 seeding) with 31-bit results.
// Not locked: an instance is used by one thread at a time.
class TwisterRandom {
public:
    static constexpr uint32_t DefaultSeed = 4357;

    // constexpr so that the program-wide instance is ready before any other static object runs.
    constexpr TwisterRandom() { SRand(DefaultSeed); }

    // A seed of 0 is taken as the default seed.
    constexpr void SRand(uint32_t seed)
    {
        state[0] = seed != 0 ? seed : DefaultSeed;
        for (uint32_t i = 1; i < StateSize; ++i)
            state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
        index = StateSize;
    }

    // The next value, 0 to 2,147,483,647. Inline because callers draw in loops; the
    // regeneration every 624 draws is out of line.
    int Next()
    {
        if (index >= StateSize)
            Regenerate();
        uint32_t y = state[index++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return static_cast<int>(y & 0x7FFFFFFFu);
    }

private:
    static constexpr uint32_t StateSize = 624;

    void Regenerate();

    std::array<uint32_t, StateSize> state = {};
    uint32_t index = StateSize;
};

// The program's generator: every random decision of the game comes from it, so a demo replays
// exactly when the seed is the same. Seeded with the tick count at start-up.
extern TwisterRandom GlobalRand;

// GlobalRand.SRand and GlobalRand.Next.
void SRand(uint32_t seed);
int Rand();

} // namespace Vorn
