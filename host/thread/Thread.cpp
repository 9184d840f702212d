#include "host/thread/Thread.h"

#include <csignal>
#include <system_error>

#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

namespace Vorn::host {

namespace {

// Room for the crash handler's record and unwinding, and for a whole report where no helper
// thread exists (a forked child). Pages are only backed once touched.
constexpr size_t SignalStackSize = 1024 * 1024;

// The thread's own alternate signal stack for its life: a fault that has used up the thread's
// stack (a runaway recursion) can then still run the crash handler. Whatever stack was set
// before (a sanitizer's) is put back before this one is freed.
class SignalStackScope {
public:
    SignalStackScope()
    {
        const long page = sysconf(_SC_PAGESIZE);
        guardSize = page > 0 ? static_cast<size_t>(page) : 4096;
        void* memory = mmap(nullptr, guardSize + SignalStackSize, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED)
            return;
        mapping = static_cast<char*>(memory);
        // A handler that overflows this stack faults on the guard instead of writing below it.
        mprotect(mapping, guardSize, PROT_NONE);
        stack_t stack {};
        stack.ss_sp = mapping + guardSize;
        stack.ss_size = SignalStackSize;
        installed = sigaltstack(&stack, &previous) == 0;
    }
    ~SignalStackScope()
    {
        if (installed)
            sigaltstack(&previous, nullptr);
        if (mapping != nullptr)
            munmap(mapping, guardSize + SignalStackSize);
    }
    SignalStackScope(const SignalStackScope&) = delete;
    SignalStackScope& operator=(const SignalStackScope&) = delete;

private:
    char* mapping = nullptr;
    size_t guardSize = 0;
    bool installed = false;
    stack_t previous {};
};

} // namespace

void CriticalSection::Enter()
{
    mutex.lock();
}

void CriticalSection::Leave()
{
    mutex.unlock();
}

bool CriticalSection::TryEnter()
{
    return mutex.try_lock();
}

ThreadHandle::~ThreadHandle()
{
    if (thread.joinable())
        thread.detach();
}

ThreadHandle& ThreadHandle::operator=(ThreadHandle&& other) noexcept
{
    if (this != &other) {
        if (thread.joinable())
            thread.detach();
        thread = std::move(other.thread);
    }
    return *this;
}

ThreadHandle CreateThread(ThreadEntry entry, void* argument)
{
    ThreadHandle handle;
    if (entry == nullptr)
        return handle;
    try {
        handle.thread = std::thread([entry, argument] {
            const SignalStackScope signalStack;
            entry(argument);
        });
    } catch (const std::system_error&) {
        // Out of threads or memory: the caller is told by a handle that is none.
    }
    return handle;
}

void WaitAndCloseThread(ThreadHandle& handle)
{
    if (!handle.thread.joinable() || handle.thread.get_id() == std::this_thread::get_id())
        return;
    handle.thread.join();
}

void SetThreadPriority(const ThreadHandle* /*handle*/, int32_t /*priority*/)
{
    // Raising a thread's priority on Linux needs CAP_SYS_NICE, which a game does not have; the
    // threads keep the priority they started with.
}

uint32_t GetCurrentThreadId()
{
    // The kernel's thread id: positive and fixed for the thread's life, and the one a debugger shows.
    return static_cast<uint32_t>(gettid());
}

int32_t GetCPUCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    if (count < 1)
        return 1;
    return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

} // namespace Vorn::host
