#pragma once

#include <cstdint>
#include <cstdio>

namespace Vorn {

// The steps of the program's start, from the entry to the first frame of its first real screen:
// each mark keeps when it happened (the monotonic clock, so another process can set it against
// its own readings), on which thread, the processor time and page faults of the whole process so
// far, and how long the main loop had slept so far. Marking is cheap and takes no memory of its
// own (a fixed table; marks beyond it are dropped), so it is always on; the program writes the
// table out when asked to.

// Records step, a text that lives as long as the program (a literal), on the calling thread.
void MarkStartStep(const char* step);
// Names the calling thread in the marks it makes from now on (a literal); unnamed threads are
// "main" until named.
void NameStartThread(const char* name);
// Adds a wait of the main loop to the running total the marks record.
void AddStartWaitMs(uint32_t milliseconds);
// Writes one line per mark, in the order they were made:
//   starttimeline <monotonic µs> <thread> <process cpu µs> <page faults> <slept ms> <step>
// Once written, no further marks are taken.
void WriteStartTimeline(std::FILE* out);
// The marks made so far (for tests).
int32_t StartTimelineMarks();

} // namespace Vorn
