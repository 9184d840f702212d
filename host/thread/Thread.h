#pragma once

#include <cstdint>
#include <mutex>
#include <thread>

namespace Vorn::host {

// A critical section: re-entrant for the thread that holds it, which must leave it as often as
// it entered.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter();
    void Leave();
    // Enters when no other thread holds the section; never waits.
    [[nodiscard]] bool TryEnter();

private:
    std::recursive_mutex mutex;
};

// A thread's entry: takes the argument given at creation and returns an exit code.
using ThreadEntry = uint32_t (*)(void*);

// A started thread, or none. Dropping a handle without WaitAndCloseThread lets the thread run on
// by itself, as closing a thread handle does on Windows.
class ThreadHandle {
public:
    ThreadHandle() = default;
    ~ThreadHandle();
    ThreadHandle(ThreadHandle&& other) noexcept = default;
    ThreadHandle& operator=(ThreadHandle&& other) noexcept;
    ThreadHandle(const ThreadHandle&) = delete;
    ThreadHandle& operator=(const ThreadHandle&) = delete;

    // True while the handle names a thread that was not waited for.
    bool IsValid() const { return thread.joinable(); }

private:
    friend ThreadHandle CreateThread(ThreadEntry entry, void* argument);
    friend void WaitAndCloseThread(ThreadHandle& handle);

    std::thread thread;
};

// Starts entry(argument) on a new thread with the default stack size; none when the system
// refuses a thread. The thread has an alternate signal stack of its own while entry runs, so the
// crash handler also runs after the thread has overflowed its stack.
[[nodiscard]] ThreadHandle CreateThread(ThreadEntry entry, void* argument);
// Waits until the thread has ended, then leaves the handle as none. Nothing for none, and nothing
// when called by the thread itself (it cannot wait for its own end).
void WaitAndCloseThread(ThreadHandle& handle);
// Accepts any priority for the thread (none: the calling thread) and does nothing.
void SetThreadPriority(const ThreadHandle* handle, int32_t priority);
// The calling thread's id: non-zero, the same for the thread's whole life.
uint32_t GetCurrentThreadId();
// Processors online; at least 1.
int32_t GetCPUCount();

} // namespace Vorn::host
