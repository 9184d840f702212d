/*
 * Feeds made-up allocations into the leak table and compares the report as text and as the file
 * mem_leaks.txt in the user data folder. The table and the folder setting are global, so the
 * fixture clears and restores them around a test. Nothing is really allocated or leaked: addresses
 * of local and static variables serve as keys. The last test needs a real program exit and
 * therefore runs in a child process.
 */
#include "VornAppFramework/devtools/LeakReport.h"

#include "VornAppFramework/base/Paths.h"
#include "host/fs/Fs.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Vorn {
namespace {

// The date brings its own newline; the report adds one more, which makes the blank line after the
// heading.
constexpr const char* Date = "Sun Dec 13 08:36:21 2026\n";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the user data folder at a fresh folder and empties the table, both undone at the end.
class LeakReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = GetAppDataFolder();
        SetAppDataFolder(folder.path);
        LeakTableClear();
    }
    void TearDown() override
    {
        // The entries point at variables of the finished test and must not reach a later report.
        LeakTableClear();
        SetLeakTracking(true);
        SetAppDataFolder(previousFolder);
    }

    test::TempFolder folder { "vorn-leaks" };
    std::string previousFolder;
};

TEST_F(LeakReportTest, RecordsInAddressOrderWithSingularAndPluralBytes)
{
    // Elements of one array have a defined address order. They are added as 2, 0, 1 and must be
    // listed as 0, 1, 2.
    const char block[4] = {};
    LeakTableAdd(&block[2], 2, "Board.cpp", 40);
    LeakTableAdd(&block[0], 1, "Item.cpp", 12);
    LeakTableAdd(&block[1], 2048, "Station.cpp", 7);
    // The total is 1 + 2048 + 2 = 2051 bytes, and the KB figure is cut to whole units of 1024,
    // hence 2.
    EXPECT_EQ(LeakReportText(Date), "Memory Leak Report for Sun Dec 13 08:36:21 2026\n\n"
                                    "Item.cpp(12) : Leak 1 byte\n"
                                    "Station.cpp(7) : Leak 2048 bytes\n"
                                    "Board.cpp(40) : Leak 2 bytes\n"
                                    "-----------------------------------------------------------\n"
                                    "Total Unfreed: 2051 bytes (2KB)\n\n");
}

TEST_F(LeakReportTest, FreedAllocationsLeaveTheReportAndLongFileNamesAreCut)
{
    const char block[2] = {};
    LeakTableAdd(&block[0], 8, "Gone.cpp", 1);
    LeakTableAdd(&block[1], 3, std::string(300, 'f').c_str(), 2);
    LeakTableRemove(&block[0]);
    // The removed 8 bytes count neither as a line nor in the total, and of the 300 letters 263 are
    // kept.
    EXPECT_EQ(LeakReportText(Date), "Memory Leak Report for Sun Dec 13 08:36:21 2026\n\n" + std::string(263, 'f')
                                        + "(2) : Leak 3 bytes\n"
                                          "-----------------------------------------------------------\n"
                                          "Total Unfreed: 3 bytes (0KB)\n\n");
}

TEST_F(LeakReportTest, ReportWritesTheFileOnlyWhenSomethingLeaked)
{
    const std::string path = folder.path + "mem_leaks.txt";
    ReportLeaks();
    EXPECT_FALSE(std::filesystem::exists(path));

    const int leaked = 0;
    LeakTableAdd(&leaked, 4, "Customer.cpp", 99);
    ReportLeaks();
    const std::string text = ReadFile(path);
    // ReportLeaks puts the current date into the heading, so only the text before and after the
    // date can be compared.
    EXPECT_EQ(text.rfind("Memory Leak Report for ", 0), 0u);
    const std::string body = "\n\nCustomer.cpp(99) : Leak 4 bytes\n"
                             "-----------------------------------------------------------\n"
                             "Total Unfreed: 4 bytes (0KB)\n\n";
    // Stops the test on a short text, where the unsigned subtraction below would wrap around.
    ASSERT_GE(text.size(), body.size());
    EXPECT_EQ(text.substr(text.size() - body.size()), body);
}

TEST_F(LeakReportTest, NothingIsReportedOnceTrackingIsOff)
{
    const int leaked = 0;
    LeakTableAdd(&leaked, 4, "Customer.cpp", 99);
    // The entry is already in the table, so this shows that switching off silences the report
    // itself.
    SetLeakTracking(false);
    ReportLeaks();
    EXPECT_FALSE(std::filesystem::exists(folder.path + "mem_leaks.txt"));
}

// The report at exit comes from a static's destructor after main has returned: the user data
// folder must still be known then. The table exists already when the program names itself, as
// in a program that tracks from its start; names too long to be kept inside a string object make
// a destroyed name show under AddressSanitizer.
TEST_F(LeakReportTest, TheReportAtExitReachesTheUserDataFolder)
{
    const test::TempFolder home("vorn-leaks-home");
    const std::string company = "VornTestCompanyOfALongName";
    const std::string product = "LeakReportTestOfALongName";
    // The statement runs in a child process. std::exit destroys statics but not the block's
    // locals, so XDG_DATA_HOME is still set when the report is written. _exit(2) skips the
    // destructors and gives a code other than the expected 0, so a refused identity fails the
    // test.
    EXPECT_EXIT(
        {
            const test::ScopedEnvironment dataHome("XDG_DATA_HOME", home.path);
            SetAppDataFolder("");
            static const int leaked = 0;
            LeakTableAdd(&leaked, 4, "Customer.cpp", 99);
            SetLeakReportAtExit(true);
            if (!host::SetProgramIdentity(company, product))
                _exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string report = test::ReadFile(home.path + company + "/" + product + "/mem_leaks.txt");
    EXPECT_EQ(report.rfind("Memory Leak Report for ", 0), 0u) << report;
}

} // namespace
} // namespace Vorn
