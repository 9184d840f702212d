/*
 * Refills the state of a Mersenne Twister in place and puts one program-wide generator behind two
 * free functions, so their callers share a single sequence.
 */
#include "VornAppFramework/base/TwisterRandom.h"

namespace Vorn {

TwisterRandom GlobalRand;

namespace {

constexpr uint32_t ShiftSize = 397;
constexpr uint32_t MatrixA = 0x9908B0DFu;
constexpr uint32_t UpperMask = 0x80000000u;
constexpr uint32_t LowerMask = 0x7FFFFFFFu;

constexpr uint32_t Twist(uint32_t current, uint32_t next, uint32_t shifted)
{
    uint32_t y = (current & UpperMask) | (next & LowerMask);
    return shifted ^ (y >> 1) ^ ((y & 1u) != 0 ? MatrixA : 0u);
}

} // namespace

void TwisterRandom::Regenerate()
{
    // Split where (k + 397) wraps past the end, so the inner loops carry no modulo.
    uint32_t k = 0;
    for (; k < StateSize - ShiftSize; ++k)
        state[k] = Twist(state[k], state[k + 1], state[k + ShiftSize]);
    // From here on the shifted word was already renewed in this pass, so the words must be filled
    // in ascending order.
    for (; k < StateSize - 1; ++k)
        state[k] = Twist(state[k], state[k + 1], state[k + ShiftSize - StateSize]);
    // The last word wraps round to state[0], which also holds its new value by now.
    state[StateSize - 1] = Twist(state[StateSize - 1], state[0], state[ShiftSize - 1]);
    index = 0;
}

void SRand(uint32_t seed)
{
    GlobalRand.SRand(seed);
}

int Rand()
{
    return GlobalRand.Next();
}

} // namespace Vorn
