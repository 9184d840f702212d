/*
 * Compares the generator with fixed values and with std::mt19937, whose output it matches once the
 * top bit is cleared. The other cases check that seeding restarts the sequence and that the global
 * functions share one generator.
 */
#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <random>

namespace Vorn {
namespace {

TEST(TwisterRandom, DefaultSeedGivesTheKnownSequence)
{
    TwisterRandom random;
    for (int expected : {2146374468, 699692587, 1213834231, 1920714022, 994957275})
        EXPECT_EQ(random.Next(), expected);
}

TEST(TwisterRandom, SeedZeroIsTheDefaultSeed)
{
    TwisterRandom zero;
    zero.SRand(0);
    TwisterRandom standard;
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(zero.Next(), standard.Next()) << "draw " << i;
}

TEST(TwisterRandom, MatchesTheReferenceGeneratorWithoutItsTopBit)
{
    // std::mt19937 is the reference MT19937 with the same seeding; 3 regenerations deep.
    for (uint32_t seed : {5489u, 1u, 4357u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        TwisterRandom random;
        random.SRand(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 624 * 3 + 1; ++i)
            ASSERT_EQ(random.Next(), static_cast<int>(reference() & 0x7FFFFFFFu)) << "draw " << i;
    }
    TwisterRandom random;
    random.SRand(5489);
    // The full 32-bit draw is 3499211612; without its top bit, 2147483648, it is 1351727964.
    EXPECT_EQ(random.Next(), 1351727964);
    EXPECT_EQ(random.Next(), 581869302);
}

TEST(TwisterRandom, ReseedingRestartsTheSequence)
{
    TwisterRandom random;
    random.SRand(77);
    int first = random.Next();
    // The 1001 draws go past the 624-word state, so reseeding must rebuild the state as well as
    // the position in it.
    for (int i = 0; i < 1000; ++i)
        random.Next();
    random.SRand(77);
    EXPECT_EQ(random.Next(), first);
}

TEST(TwisterRandom, GlobalFunctionsDriveTheProgramGenerator)
{
    SRand(4357);
    EXPECT_EQ(Rand(), 2146374468);
    // Drawing from GlobalRand directly continues the sequence that Rand began, so both use the
    // same state.
    EXPECT_EQ(GlobalRand.Next(), 699692587);
    SRand(0);
    EXPECT_EQ(Rand(), 2146374468);
}

} // namespace
} // namespace Vorn
