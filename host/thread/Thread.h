#pragma once

#include <mutex>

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

} // namespace Vorn::host
