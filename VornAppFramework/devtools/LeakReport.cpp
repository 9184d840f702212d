/*
 * Keeps one record per live allocation in a map keyed by address and turns what is left into a
 * text report. Callers add and remove records as memory comes and goes; ReportLeaks formats the
 * remainder through LeakReportText and sends it to standard error and a file. All of it works on a
 * single table, whose lock guards the records and whose destructor can trigger the report at exit.
 */
#include "VornAppFramework/devtools/LeakReport.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/LockSection.h"
#include "VornAppFramework/base/Paths.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

namespace Vorn {

namespace {

// Destroyed at exit, after reporting when asked to.
class LeakTable {
public:
    ~LeakTable()
    {
        // Done in the destructor's body, while the records and the lock are still alive; members
        // are destroyed after it.
        if (reportAtExit)
            ReportLeaks();
        trackingEnabled = false;
    }

    std::map<const void*, LeakRecord> records;
    LockSection lock;
    bool trackingEnabled = true;
    bool reportAtExit = false;
};

LeakTable& Table()
{
    // Built on first use, so an allocation registered during another unit's static construction
    // already finds it.
    static LeakTable table;
    return table;
}

// The local time as asctime writes it, line feed included.
std::string AsciiTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char text[64] = {};
    // The fallback is a bare line feed, because ReportLeaks searches for the two line feeds that
    // end the header.
    if (localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local) == 0)
        return "\n";
    return text;
}

} // namespace

void LeakTableAdd(const void* address, int size, const char* file, int line)
{
    LeakRecord record;
    record.size = size;
    // The record starts zeroed and the last byte is never written, so a cut name is still
    // terminated.
    if (file != nullptr)
        std::strncpy(record.file, file, sizeof record.file - 1);
    record.line = line;
    LeakTable& table = Table();
    LockScope scope(table.lock);
    // An address registered again replaces its old record.
    table.records[address] = record;
}

void LeakTableRemove(const void* address)
{
    LeakTable& table = Table();
    LockScope scope(table.lock);
    // Removing an unknown address changes nothing.
    table.records.erase(address);
}

void LeakTableClear()
{
    LeakTable& table = Table();
    LockScope scope(table.lock);
    table.records.clear();
}

void SetLeakTracking(bool enabled)
{
    // Affects reporting only; records are still added and removed while it is off.
    Table().trackingEnabled = enabled;
}

void SetLeakReportAtExit(bool report)
{
    Table().reportAtExit = report;
}

std::string LeakReportText(const std::string& dateLine)
{
    LeakTable& table = Table();
    LockScope scope(table.lock);
    std::string text = "Memory Leak Report for " + dateLine + "\n";
    int64_t total = 0;
    for (const auto& [address, record] : table.records) {
        text += FormatStringNarrow("%s(%d) : Leak %d byte%s\n", record.file, record.line, record.size,
                                   record.size > 1 ? "s" : "");
        total += record.size;
    }
    text += "-----------------------------------------------------------\n";
    // Whole kilobytes, rounded down: 1536 bytes are shown as 1KB.
    text += FormatStringNarrow("Total Unfreed: %lld bytes (%lldKB)\n\n", static_cast<long long>(total),
                               static_cast<long long>(total / 1024));
    return text;
}

void ReportLeaks()
{
    LeakTable& table = Table();
    if (!table.trackingEnabled)
        return;
    // LeakReportText enters this lock again on the same thread, so LockSection has to allow nested
    // entry by its owner.
    LockScope scope(table.lock);
    const std::string text = LeakReportText(AsciiTimeNow());
    // The debugger's copy has a line feed of its own after the header (the date line's own and
    // the header's come first).
    const size_t headerEnd = text.find("\n\n") + 2;
    std::fputs((text.substr(0, headerEnd) + "\n" + text.substr(headerEnd)).c_str(), stderr);
    if (table.records.empty())
        return;
    const std::string folder = GetUserOutputFolder();
    // A failed write is ignored; standard error already has the report.
    if (!folder.empty())
        static_cast<void>(WriteBytesToDiskFile(folder + "mem_leaks.txt", text.data(), text.size()));
}

} // namespace Vorn
