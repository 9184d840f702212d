/*
 * Enters a critical section on construction and leaves it count times on destruction; sleeping
 * goes to the host layer.
 */
#include "VornAppFramework/base/LockSection.h"

#include "host/time/Time.h"

namespace Vorn {

LockScope::LockScope(LockSection& guarded)
    : lock(&guarded.section)
{
    lock->Enter();
    count = 1;
}

LockScope::~LockScope()
{
    while (count > 0) {
        --count;
        lock->Leave();
    }
}

void SleepMs(uint32_t milliseconds)
{
    host::SleepMs(milliseconds);
}

} // namespace Vorn
