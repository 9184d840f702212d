#pragma once

#include "host/thread/Thread.h"

#include <cstdint>

namespace Vorn {

// A critical section: re-entrant for the thread that holds it.
class LockSection {
public:
    LockSection() = default;
    ~LockSection() = default;
    LockSection(const LockSection&) = delete;
    LockSection& operator=(const LockSection&) = delete;

    host::CriticalSection section;
};

// Holds a section for the life of the guard; leaves it as often as it entered, also when the
// guard is destroyed by an exception unwinding the stack.
class LockScope {
public:
    explicit LockScope(LockSection& guarded);
    ~LockScope();
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

    host::CriticalSection* lock = nullptr;
    int count = 0; // entries not yet left; 1 after construction
};

// Suspends the calling thread (a test clock, when installed, advances instead).
void SleepMs(uint32_t milliseconds);

} // namespace Vorn
