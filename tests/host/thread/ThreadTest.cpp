/*
 * Checks the critical section, thread creation and the signal stack that started threads get. The
 * thread tests pass a probe on the test's own stack to an entry function, which fills it in;
 * WaitAndCloseThread must return before the probe is read or goes out of scope. The overflow test
 * runs in a forked child, as its fault handler ends the whole process.
 */
#include "host/thread/Thread.h"

#include "tests/host/thread/RunawayRecursion.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <thread>
#include <utility>

namespace Vorn::host {
namespace {

// Asks from another thread, as the section's owner itself would always get in.
bool OtherThreadCanEnter(CriticalSection& section)
{
    bool entered = false;
    std::thread other([&] {
        entered = section.TryEnter();
        if (entered)
            section.Leave();
    });
    other.join();
    return entered;
}

TEST(CriticalSection, OwnerReentersAndOthersWaitUntilEveryEntryIsLeft)
{
    CriticalSection section;
    section.Enter();
    // The section now has two entries by this thread, so the first Leave below must still keep
    // others out and only the second lets them in.
    ASSERT_TRUE(section.TryEnter());
    EXPECT_FALSE(OtherThreadCanEnter(section));
    section.Leave();
    EXPECT_FALSE(OtherThreadCanEnter(section));
    section.Leave();
    EXPECT_TRUE(OtherThreadCanEnter(section));
}

struct Probe {
    std::atomic<uint32_t> threadId { 0 };
    std::atomic<bool> ran { false };
};

uint32_t RecordThreadId(void* argument)
{
    auto* probe = static_cast<Probe*>(argument);
    probe->threadId = GetCurrentThreadId();
    probe->ran = true;
    return 7;
}

TEST(Thread, CreatedThreadRunsItsEntryWithTheArgumentAndIsWaitedFor)
{
    Probe probe;
    ThreadHandle handle = CreateThread(RecordThreadId, &probe);
    ASSERT_TRUE(handle.IsValid());
    // Waiting also resets the handle, so it cannot be waited for twice by mistake.
    WaitAndCloseThread(handle);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(probe.ran);
    EXPECT_NE(probe.threadId, 0u);
    EXPECT_NE(probe.threadId, GetCurrentThreadId());
}

TEST(Thread, NoneHandleIsAcceptedEverywhere)
{
    // A null entry starts no thread and gives an invalid handle, which the calls below must take
    // without effect, as they must a null pointer to a handle.
    ThreadHandle none = CreateThread(nullptr, nullptr);
    EXPECT_FALSE(none.IsValid());
    WaitAndCloseThread(none);
    SetThreadPriority(&none, 2);
    SetThreadPriority(nullptr, -2);
    EXPECT_FALSE(none.IsValid());
}

TEST(Thread, PriorityChangeOfARunningThreadIsAccepted)
{
    Probe probe;
    ThreadHandle handle = CreateThread(RecordThreadId, &probe);
    SetThreadPriority(&handle, 15);
    WaitAndCloseThread(handle);
    EXPECT_TRUE(probe.ran);
}

TEST(Thread, MovedHandleStillWaitsForItsThread)
{
    Probe probe;
    ThreadHandle first = CreateThread(RecordThreadId, &probe);
    ThreadHandle second;
    // The move empties the source, leaving a single handle that waits for the thread.
    second = std::move(first);
    EXPECT_FALSE(first.IsValid());
    WaitAndCloseThread(second);
    EXPECT_TRUE(probe.ran);
}

TEST(Thread, CurrentThreadIdIsNonZeroAndStable)
{
    const uint32_t id = GetCurrentThreadId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetCurrentThreadId(), id);
}

struct SignalStackProbe {
    stack_t stack {};
    bool asked = false;
};

uint32_t AskSignalStack(void* argument)
{
    auto* probe = static_cast<SignalStackProbe*>(argument);
    // With a null first argument sigaltstack changes nothing and only reports the calling thread's
    // setting, so this has to run on the started thread itself.
    probe->asked = sigaltstack(nullptr, &probe->stack) == 0;
    return 0;
}

TEST(Thread, AStartedThreadHasAnAlternateSignalStack)
{
    SignalStackProbe probe;
    ThreadHandle handle = CreateThread(AskSignalStack, &probe);
    WaitAndCloseThread(handle);
    ASSERT_TRUE(probe.asked);
    EXPECT_EQ(probe.stack.ss_flags & SS_DISABLE, 0);
    EXPECT_NE(probe.stack.ss_sp, nullptr);
    // Room for a crash handler that unwinds the stack and writes its report.
    EXPECT_GE(probe.stack.ss_size, size_t { 256 * 1024 });
}

// A signal handler gets no argument of the caller's choosing, so the pipe's write end is passed to
// it here.
int CaughtPipe = -1;

void ReportOverflow(int, siginfo_t*, void*)
{
    const char caught = 'S';
    const ssize_t written = write(CaughtPipe, &caught, 1);
    // Both write and _exit may be called from a signal handler. The child's exit code tells the
    // cases apart: 0 when the byte was written, 5 when it was not, 4 when the worker came back
    // without a fault.
    _exit(written == 1 ? 0 : 5);
}

TEST(Thread, AThreadThatOverflowsItsStackStillRunsTheFaultHandler)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        CaughtPipe = ends[1];
        struct sigaction action {};
        action.sa_sigaction = &ReportOverflow;
        // SA_ONSTACK moves the handler to the thread's alternate stack; the ordinary one has no
        // room left when the fault comes.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(SIGSEGV, &action, nullptr);
        ThreadHandle worker = CreateThread(test::OverflowStack, nullptr);
        WaitAndCloseThread(worker);
        _exit(4);
    }
    // The parent's copy of the write end must go before the read: otherwise a child that died
    // without writing would leave the read waiting forever instead of returning 0.
    close(ends[1]);
    char caught = 0;
    const ssize_t got = read(ends[0], &caught, 1);
    close(ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Without a stack of its own the handler could not run and the child would die of SIGSEGV.
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(caught, 'S');
}

TEST(Thread, CPUCountIsAtLeastOne)
{
    EXPECT_GE(GetCPUCount(), 1);
}

} // namespace
} // namespace Vorn::host
