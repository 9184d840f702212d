#pragma once

#include <cstdint>
#include <string>

// A sampling profiler of named sections. Samples are appended cheaply while a profile runs and
// turned into per-section totals in batches (ProfileFlush), whose own time is left out of the
// total. A section name is kept by pointer, not copied: it must live until the report is made
// (string literals do). Names that differ only in case are one section; the first spelling seen
// is the one reported. Main thread only.

namespace Vorn {

struct ProfileSample {
    const char* name = nullptr;
    uint64_t ticks = 0;
    bool isStart = false;
};

struct ProfileEntry {
    uint64_t startTicks = 0;
    uint64_t totalTicks = 0;
    double totalMs = 0.0;
    // In ticks while profiling, in milliseconds after ProfileStop.
    double longest = 0.0;
    int depth = 0;
    int calls = 0;
};

// Forgets the last profile and starts a new one; with stayOff the samples are not taken yet.
void ProfileStart(bool stayOff = false);
void ProfileFlush();
void ProfileProcessSample(const ProfileSample& sample);
void ProfileStop();
bool ProfileIsEnabled();
// "Total Time: %.2f\n", then one line per section in case-insensitive order of the names.
std::string ProfileReport();
// Appends a sample at the counter's time now, only while a profile runs.
void ProfileAddSample(const char* name, bool isStart);
// The entry of a section of the last or the running profile; null when it has none.
const ProfileEntry* ProfileFindEntry(const char* name);
double ProfileTotalMs();

// Counter ticks per second; measured once, never less than 1.
uint64_t GetCpuTicksPerSecond();
uint64_t MeasureCpuTicksPerSecond();
// The counter the samples are stamped with.
uint64_t ProfileTicksNow();

// Marks a section for the life of the scope: a start sample now, an end sample when it ends.
class ProfileScope {
public:
    explicit ProfileScope(const char* sectionName) : name(sectionName) { ProfileAddSample(name, true); }
    ~ProfileScope() { ProfileAddSample(name, false); }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    const char* name;
};

} // namespace Vorn
