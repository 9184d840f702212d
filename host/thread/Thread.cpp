#include "host/thread/Thread.h"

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

} // namespace Vorn::host
