#pragma once

#include <cstdint>
#include <string>

// The table of allocations still alive, for a report of what was never freed. Whoever hooks
// allocations registers each with its size and source place and forgets it when freed; the
// table's lock makes both safe from any thread. Nothing registers allocations by default.

namespace Vorn {

struct LeakRecord {
    int size = 0;
    // NUL-terminated, cut to 263 characters.
    char file[264] = {};
    int line = 0;
};

void LeakTableAdd(const void* address, int size, const char* file, int line);
void LeakTableRemove(const void* address);
void LeakTableClear();
// While false (after SetLeakTracking(false)) the report does nothing.
void SetLeakTracking(bool enabled);
// Whether the report runs when the table is destroyed at exit.
void SetLeakReportAtExit(bool report);

// Writes "mem_leaks.txt" into the user data folder when the table holds anything, and the same
// report to standard error (the debugger's output) in any case.
void ReportLeaks();

// The report's text for the records as they stand; dateLine is the date as asctime gives it,
// ending in a line feed.
std::string LeakReportText(const std::string& dateLine);

} // namespace Vorn
