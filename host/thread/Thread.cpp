#include "host/thread/Thread.h"

#include <system_error>

#include <sys/types.h>
#include <unistd.h>

namespace Vorn::host {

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
        handle.thread = std::thread([entry, argument] { entry(argument); });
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
