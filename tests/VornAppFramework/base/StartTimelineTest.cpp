/*
 * Marks steps of a program start from two threads, writes the timeline to a temporary file and
 * parses it back into lines. The checks cover the order of the marks, the thread names and the
 * running totals. Writing closes the timeline, so every mark that should appear has to come before
 * the first write.
 */
#include "VornAppFramework/base/StartTimeline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Vorn {
namespace {

struct Line {
    long long wallUs = 0;
    std::string thread;
    long long cpuUs = 0;
    long long faults = 0;
    unsigned sleptMs = 0;
    std::string step;
};

std::vector<Line> WriteAndRead()
{
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    // The function returns a value, which rules out ASSERT_NE, so a missing file is handled by
    // hand.
    if (file == nullptr)
        return {};
    WriteStartTimeline(file);
    // The same stream is read after being written, and C requires a reposition between the two.
    std::rewind(file);
    std::string text;
    char chunk[512];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, got);
    std::fclose(file);
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row)) {
        std::istringstream words(row);
        std::string tag;
        Line line;
        EXPECT_TRUE(words >> tag >> line.wallUs >> line.thread >> line.cpuUs >> line.faults >> line.sleptMs) << row;
        EXPECT_EQ(tag, "starttimeline");
        // The step comes last because it may contain spaces, as in "program entry"; the rest of
        // the row belongs to it.
        std::getline(words >> std::ws, line.step);
        lines.push_back(line);
    }
    return lines;
}

// The table is the program's one timeline, so one test walks its whole life.
TEST(StartTimeline, MarksKeepOrderThreadsAndWaitsAndStopOnceWritten)
{
    MarkStartStep("program entry");
    // A wait counts from the next mark on and adds up across threads: the three marks show 0, 40
    // and 40 + 2 = 42.
    AddStartWaitMs(40);
    std::thread helper([] {
        NameStartThread("loading");
        MarkStartStep("group loaded");
    });
    // Joining here fixes the order, so the helper's mark is certain to be the second.
    helper.join();
    AddStartWaitMs(2);
    MarkStartStep("first frame");
    ASSERT_EQ(StartTimelineMarks(), 3);

    const std::vector<Line> lines = WriteAndRead();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].step, "program entry");
    EXPECT_EQ(lines[0].thread, "main");
    EXPECT_EQ(lines[0].sleptMs, 0u);
    EXPECT_EQ(lines[1].step, "group loaded");
    EXPECT_EQ(lines[1].thread, "loading");
    EXPECT_EQ(lines[1].sleptMs, 40u);
    EXPECT_EQ(lines[2].step, "first frame");
    EXPECT_EQ(lines[2].thread, "main");
    EXPECT_EQ(lines[2].sleptMs, 42u);
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_GE(lines[i].wallUs, lines[i - 1].wallUs) << lines[i].step;
        EXPECT_GE(lines[i].cpuUs, lines[i - 1].cpuUs) << lines[i].step;
        EXPECT_GE(lines[i].faults, lines[i - 1].faults) << lines[i].step;
    }

    // Written once: later steps are not taken, and a second write repeats the same table.
    MarkStartStep("after the timeline");
    EXPECT_EQ(StartTimelineMarks(), 3);
    EXPECT_EQ(WriteAndRead().size(), 3u);
}

} // namespace
} // namespace Vorn
