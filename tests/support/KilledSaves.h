#pragma once

// Saves killed at random moments: a child process saves generation after generation and is
// killed with SIGKILL anywhere in a save, between the writes or inside one; the test then looks
// at what the disk holds.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace Vorn::test {

struct KilledSaveRounds {
    int rounds = 200;
    // Round r saves generations from (r + 1) * generationsPerRound on, so that each round's
    // generations are told apart from every other round's.
    int32_t generationsPerRound = 1000000;
    // The longest wait between the first save's start and the kill: about as long as the saves
    // take, so that kills spread over them. The test sleeps meanwhile, so the saves have the
    // processor to themselves.
    std::chrono::microseconds maxWait { 0 };
    uint32_t seed = 0;
};

// Round after round, forks a child that runs save(announceFd, firstGeneration), which writes a
// byte to announceFd as each save begins and never returns; once the first save has begun, kills
// it after a random wait, reaps it and calls check(firstGeneration, waitStatus). Stops
// at the first fatal failure.
inline void KillSavesInRounds(const KilledSaveRounds& settings, const std::function<void(int, int32_t)>& save,
                              const std::function<void(int32_t, int)>& check)
{
    std::mt19937 random(settings.seed);
    for (int round = 0; round < settings.rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int32_t firstGeneration = (round + 1) * settings.generationsPerRound;
        int pipeEnds[2] = { -1, -1 };
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            save(pipeEnds[1], firstGeneration);
            _exit(0);
        }
        close(pipeEnds[1]);
        char announce = 0;
        ASSERT_EQ(read(pipeEnds[0], &announce, 1), 1);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, settings.maxWait.count())(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeEnds[0]);
        check(firstGeneration, status);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace Vorn::test
