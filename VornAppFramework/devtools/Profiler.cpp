/*
 * Measures how long named sections take. ProfileAddSample only stamps and stores start and end
 * marks; ProfileFlush later replays them in order through ProfileProcessSample, which pairs them
 * into entries per name. ProfileStop flushes the rest and converts ticks to milliseconds, which
 * ProfileReport then prints. All state is global and unguarded, so the calls belong on one thread.
 */
#include "VornAppFramework/devtools/Profiler.h"

#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/Formatting.h"
#include "host/time/Time.h"

#include <map>
#include <vector>

namespace Vorn {

namespace {

// Compares the text and not the pointers, so equal names from different literals share one entry.
// A name that is a prefix sorts first: "Draw" comes before "DrawAll".
struct CaseInsensitiveLess {
    bool operator()(const char* a, const char* b) const
    {
        for (size_t i = 0;; ++i) {
            const int ca = LowerAscii(ByteAt(a, i));
            const int cb = LowerAscii(ByteAt(b, i));
            if (ca != cb)
                return ca < cb;
            // Both names ended together, so they are equal; a strict ordering must answer false
            // here.
            if (ca == 0)
                return false;
        }
    }
};

bool profilerEnabled = false;
std::vector<ProfileSample> profileSamples;
// Counts the samples waiting for a flush. The vector itself never shrinks, so later batches reuse
// its elements without allocating.
size_t usedSamples = 0;
std::map<const char*, ProfileEntry, CaseInsensitiveLess> profileEntries;
uint64_t profileStartTicks = 0;
uint64_t profileOverheadTicks = 0;
double profileTotalMs = 0.0;
uint64_t cpuTicksPerSecond = 0;

} // namespace

uint64_t ProfileTicksNow()
{
    // The performance counter serves as the processor's time-stamp counter: it is as fine, the
    // same on every core, and follows the test clock.
    return host::PerformanceCounter();
}

void ProfileStart(bool stayOff)
{
    profileEntries.clear();
    // Samples not yet flushed are dropped with the old profile.
    usedSamples = 0;
    profileOverheadTicks = 0;
    if (!stayOff)
        profilerEnabled = true;
    profileStartTicks = ProfileTicksNow();
}

void ProfileAddSample(const char* name, bool isStart)
{
    if (!profilerEnabled || name == nullptr)
        return;
    const ProfileSample sample { name, ProfileTicksNow(), isStart };
    if (usedSamples < profileSamples.size())
        profileSamples[usedSamples] = sample;
    else
        profileSamples.push_back(sample);
    ++usedSamples;
}

void ProfileFlush()
{
    const uint64_t begin = ProfileTicksNow();
    // Order matters: an end mark is matched against the starts replayed before it.
    for (size_t i = 0; i < usedSamples; ++i)
        ProfileProcessSample(profileSamples[i]);
    usedSamples = 0;
    profileOverheadTicks += ProfileTicksNow() - begin;
}

void ProfileProcessSample(const ProfileSample& sample)
{
    if (sample.name == nullptr)
        return;
    if (sample.isStart) {
        ProfileEntry& entry = profileEntries[sample.name];
        ++entry.calls;
        // Only the outermost start sets the time, so recursion is not counted twice. Starts at 100
        // and 120 with ends at 150 and 180 give 2 calls and 80 ticks.
        if (++entry.depth == 1)
            entry.startTicks = sample.ticks;
        return;
    }
    const auto found = profileEntries.find(sample.name);
    // An end whose start was never seen, as when profiling began inside the section, is ignored.
    if (found == profileEntries.end())
        return;
    ProfileEntry& entry = found->second;
    if (--entry.depth != 0)
        return;
    const uint64_t span = sample.ticks - entry.startTicks;
    entry.totalTicks += span;
    if (static_cast<double>(span) > entry.longest)
        entry.longest = static_cast<double>(span);
}

// Call it once per profile, because longest is converted in place. A section still open here keeps
// its call count, but its unfinished span is not added.
void ProfileStop()
{
    const uint64_t now = ProfileTicksNow();
    // Before the conversion below, so that the last samples are in the totals.
    ProfileFlush();
    profilerEnabled = false;
    const auto perSecond = static_cast<double>(GetCpuTicksPerSecond());
    profileTotalMs = static_cast<double>(now - profileOverheadTicks - profileStartTicks) * 1000.0 / perSecond;
    for (auto& [name, entry] : profileEntries) {
        entry.totalMs = static_cast<double>(entry.totalTicks) * 1000.0 / perSecond;
        entry.longest = entry.longest * 1000.0 / perSecond;
    }
}

bool ProfileIsEnabled()
{
    return profilerEnabled;
}

double ProfileTotalMs()
{
    return profileTotalMs;
}

// The pointer holds until ProfileStart clears the entries. Samples still waiting for a flush are
// not in it.
const ProfileEntry* ProfileFindEntry(const char* name)
{
    const auto found = profileEntries.find(name);
    return found == profileEntries.end() ? nullptr : &found->second;
}

std::string ProfileReport()
{
    std::string report = FormatStringNarrow("Total Time: %.2f\n", profileTotalMs);
    for (const auto& [name, entry] : profileEntries) {
        // A section that never started has no calls; its average is 0, not a division by zero.
        const double average = entry.calls > 0 ? entry.totalMs / entry.calls : 0.0;
        const double share = profileTotalMs > 0.0 ? entry.totalMs / profileTotalMs * 100.0 : 0.0;
        // The percent sign comes before the number: 25 ms in 4 calls out of 200 ms prints "%12.50
        // time" and an average of 6.25.
        report += FormatStringNarrow("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", name, entry.calls,
                                     share, entry.totalMs, average, entry.longest);
    }
    return report;
}

uint64_t MeasureCpuTicksPerSecond()
{
    // The samples are stamped with the performance counter itself, so its own rate is exact and
    // no busy wait against a second clock is needed.
    return host::PerformanceFrequency();
}

uint64_t GetCpuTicksPerSecond()
{
    // Zero means not measured yet; the floor of 1 keeps the divisions in ProfileStop defined.
    if (cpuTicksPerSecond == 0) {
        cpuTicksPerSecond = MeasureCpuTicksPerSecond();
        if (cpuTicksPerSecond == 0)
            cpuTicksPerSecond = 1;
    }
    return cpuTicksPerSecond;
}

} // namespace Vorn
