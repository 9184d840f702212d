// A player saved while the program is killed: the file stays either the old player or the new
// one, and always loads.
#include "game/app/QuorvaneProfile.h"

#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/app/KilledSaveTiming.h"
#include "tests/support/KilledSaves.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::GenerationsPerRound;
using test::MaxWait;

// Every counted field of a generation follows from its number, so that a file mixing two
// generations is told apart.
void SetGeneration(QuorvaneProfile& player, int32_t generation)
{
    // Generation 122 gives 122 customers, served items 122, 123 and so on, and one best score of
    // 122.
    player.customersServed = generation;
    for (size_t k = 0; k < player.servedItems.size(); ++k)
        player.servedItems[k] = generation + static_cast<int32_t>(k);
    // The remainder keeps the list at 0 to 120 entries, within the 121 the file reader takes, and
    // changes the file's length from one generation to the next.
    player.campaigns[0].bestScores.assign(static_cast<size_t>(generation % 121), generation);
    // The fields were set directly, so the mark of unsaved changes has to be raised by hand.
    player.dirty = true;
}

bool IsGeneration(const QuorvaneProfile& player, int32_t generation)
{
    if (player.customersServed != generation)
        return false;
    for (size_t k = 0; k < player.servedItems.size(); ++k) {
        if (player.servedItems[k] != generation + static_cast<int32_t>(k))
            return false;
    }
    return player.campaigns[0].bestScores == std::vector<int32_t>(static_cast<size_t>(generation % 121), generation);
}

[[noreturn]] void SaveUntilKilled(int pipeOut, int32_t firstGeneration)
{
    RefPtr<QuorvaneProfile> player(new QuorvaneProfile());
    player->id = 1;
    for (int32_t generation = firstGeneration; generation < firstGeneration + GenerationsPerRound; ++generation) {
        SetGeneration(*player, generation);
        const char announce = 1;
        // The byte goes out before the save, telling the other end of the pipe that one is
        // starting. Code 5 or, past the loop, code 0 means the process ended by itself, which the
        // test refuses.
        if (write(pipeOut, &announce, 1) != 1 || !player->Save())
            _exit(5);
    }
    _exit(0);
}

TEST(ProfileSaveSafety, KilledSavesLeaveTheOldOrTheNewPlayerAndItLoads)
{
    test::PlayerDataSetup setup;
    std::filesystem::create_directories(setup.Path("users"));
    {
        QuorvaneProfile first;
        first.id = 1;
        SetGeneration(first, 1);
        ASSERT_TRUE(first.Save());
    }
    int32_t previous = 1;
    test::KilledSaveRounds rounds;
    rounds.generationsPerRound = GenerationsPerRound;
    rounds.maxWait = MaxWait;
    rounds.seed = 20250611;
    test::KillSavesInRounds(rounds, SaveUntilKilled, [&](int32_t firstGeneration, int status) {
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended with " << WEXITSTATUS(status);
        RefPtr<QuorvaneProfile> loaded(new QuorvaneProfile());
        loaded->id = 1;
        loaded->Load();
        const int32_t generation = loaded->customersServed;
        // A kill before the round's first finished save leaves the previous player; a later one
        // leaves some generation of this round.
        const bool oldOrNew = generation == previous
            || (generation >= firstGeneration && generation < firstGeneration + GenerationsPerRound);
        ASSERT_TRUE(oldOrNew && IsGeneration(*loaded, generation)) << "the file holds generation " << generation;
        // A refused file is kept aside under this name, so its absence shows that the load
        // accepted the file.
        ASSERT_FALSE(std::filesystem::exists(setup.Path("users/user1.dat.bad")));
        // The generation found is the old player of the next round.
        previous = generation;
    });
}

} // namespace
} // namespace Vorn
