/*
 * Checks the crash handler in two ways: its helper functions against tables of inputs and expected
 * results, and its whole path by letting another program crash. The crash tests go through
 * RunCrashChild, which forks and starts that program with its config, data and standard error
 * redirected into a temporary folder. They then decode the wait status and read back the report,
 * demo and error text left in that folder. The crash has to happen in a child because the signal
 * that follows the report ends the whole process.
 */
#include "VornAppFramework/crash/CrashHandler.h"

#include "host/window/Window.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Vorn {
namespace {

TEST(CrashHandler, NamesTheExceptionCodesOfItsTable)
{
    struct Row {
        uint32_t code;
        const char* name;
    };
    const Row rows[] = {
        { 0xC0000005, "Access Violation" }, { 0x00000000, "Wait 0" },
        { 0x80000002, "Data Type Misalignment" }, { 0xC0000094, "Integer Divide by Zero" },
        { 0xC000013A, "Ctrl+C Exit" }, { 0x40000005, "Segment Notification" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A code without a name ends the test here, so the rows after it go unchecked; the trace
        // tells which row it was.
        ASSERT_NE(CrashExceptionName(row.code), nullptr);
        EXPECT_STREQ(CrashExceptionName(row.code), row.name);
    }
    // Numbers of signals without an exception code of their own, and codes next to known ones.
    for (uint32_t unknown : { 0x6u, 0xC0000004u, 0xC0000007u, 0xFFFFFFFFu })
        EXPECT_EQ(CrashExceptionName(unknown), nullptr) << std::hex << unknown;
}

// Matching respects case: "libSDL2-2.0.so.0" counts as a display library and "libsdl2.so" does
// not. An empty module name counts as not display.
TEST(CrashHandler, FaultsInTheDisplayLibrariesAreKnownByTheirModules)
{
    struct Row {
        const char* module;
        bool display;
    };
    const Row rows[] = {
        { "libSDL2-2.0.so.0", true }, { "libX11.so.6", true },     { "libXext.so.6", true },
        { "libxcb.so.1", true },      { "libGLX_mesa.so.0", true }, { "libGL.so.1", true },
        { "libEGL.so.1", true },      { "swrast_dri.so", true },    { "libdrm.so.2", true },
        { "libvulkan.so.1", true },   { "libc.so.6", false },       { "libpng16.so.16", false },
        { "Quorvane2", false },       { "", false },                { "libsdl2.so", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.module);
        EXPECT_EQ(IsDisplayLibraryName(row.module), row.display);
    }
}

TEST(CrashHandler, TheCrashWindowsDrawInTheGameWindowOnlyWhereItStillDraws)
{
    struct Row {
        const char* name;
        // The rows fill this in order: a window exists, the crash is on the window's thread, it is
        // inside the application's drawing, it is inside a display library, and the name of the
        // video driver.
        CrashDrawingFacts facts;
        bool draws;
    };
    // Each row that refuses differs from the first row in exactly one fact, so a failing row
    // points to the condition that was lost.
    const Row rows[] = {
        { "the window's thread, outside drawing, on X", { true, true, false, false, "x11" }, true },
        { "on Wayland", { true, true, false, false, "wayland" }, true },
        { "no window yet", { false, true, false, false, "x11" }, false },
        { "a worker thread: the window's thread may be drawing", { true, false, false, false, "x11" }, false },
        { "inside the application's drawing", { true, true, true, false, "x11" }, false },
        { "inside a display library", { true, true, false, true, "x11" }, false },
        { "headless", { true, true, false, false, "offscreen" }, false },
        { "the dummy driver", { true, true, false, false, "dummy" }, false },
        { "video not running", { true, true, false, false, "" }, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CrashWindowsMayDraw(row.facts), row.draws);
    }
}

// " 0001:00011000       _DrawBoard ..." as the linker writes its public symbols: the address at
// bytes 1 to 13, the name from byte 21 to the next blank.
const std::string MapFixture =
    " Address         Publics by Value              Rva+Base       Lib:Object\n"
    "\n"
    " 0001:00011000       _DrawBoard                 00412000 f   board.obj\n"
    " 0001:00011400       _ZN4Vorn5Board4DrawEv      00412400 f   board.obj\n"
    " 0002:00000010       _gScore                    00450010     board.obj\n"
    "\n"
    "Line numbers for board.obj(C:\\src\\board.cpp) segment .text\n"
    "\n"
    // Four entries of 20 bytes: line number in 6, a blank, section:offset.
    "    12 0001:00011000    13 0001:00011340    14 0001:00011400    15 0001:00011500\n"
    // Three entries only (60 bytes plus padding to 78): not a line-number line.
    "    40 0001:00011010    41 0001:00011020    42 0001:00011030                  \n";

TEST(CrashHandler, MapFileAnnotationReplacesLogicalAddresses)
{
    struct Row {
        const char* name;
        const char* report;
        const char* annotated;
    };
    const Row rows[] = {
        { "inside a symbol, with its source line", "at 0001:00011345 x",
          "at _DrawBoard+0x345\r\n    C:\\src\\board.cpp line 13 +0x5 x" },
        { "at a symbol's own address: the name alone", "0001:00011000\r\n",
          "_DrawBoard\r\n    C:\\src\\board.cpp line 12 +0x0\r\n" },
        { "a mangled name is made readable", "0001:00011401",
          "Vorn::Board::Draw()+0x1\r\n    C:\\src\\board.cpp line 14 +0x1" },
        { "a section without lines", "0002:00000018", "_gScore+0x8" },
        { "a section the map does not know", "0003:00000010", "0003:00000010" },
        { "not hexadecimal", "ZZZZ:00011000", "ZZZZ:00011000" },
        { "a colon too near the start", "01:00011000", "01:00011000" },
        { "two addresses", "0002:00000010 0002:00000011", "_gScore _gScore+0x1" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string report = row.report;
        // The report is rewritten in place and grows on the way, so the search has to carry on
        // behind the inserted text; the row with two addresses covers that.
        AnnotateWithMapText(report, MapFixture);
        EXPECT_EQ(report, row.annotated);
    }
}

TEST(CrashHandler, AMapWithoutEntriesLeavesTheReport)
{
    std::string report = "Logical Address: 0001:00011345\r\n";
    // The lines look like the start of a symbol entry and of a line number heading but hold no
    // usable address, so the parser must drop them and leave the report's address alone.
    AnnotateWithMapText(report, "garbage\n 0001:zz\nLine numbers for x\n");
    EXPECT_EQ(report, "Logical Address: 0001:00011345\r\n");
}

TEST(CrashHandler, TheCrashFileHoldsTheReportUpToItsFirstNul)
{
    const test::TempFolder folder("vorn-crashfile");
    // The explicit length carries the text past its embedded NUL: 20 bytes for the two lines, the
    // NUL, 6 for "hidden" and the literal's own terminator make 28. Only the first 20 may reach
    // the file.
    ASSERT_TRUE(WriteCrashFile(std::string("line one\r\nline two\r\n\0hidden", 28), folder.path));
    std::ifstream file(folder.path + "crash.txt", std::ios::binary);
    const std::string written { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    EXPECT_EQ(written, "line one\r\nline two\r\n");
    // An empty folder name is refused with false.
    EXPECT_FALSE(WriteCrashFile("x", ""));
}

// A file that is missing or can't be opened reads as an empty string, so callers check for
// emptiness before they look at the contents.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// Matches may overlap, because the search resumes one character after the last hit: "\r\r" is
// found twice in three carriage returns in a row.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Runs the crash test's program (which the test registration names in VORN_CRASH_CHILD) in home
// with the given switches on the video driver (headless unless told otherwise), its standard error
// going to home's "stderr.txt"; its exit status.
int RunCrashChild(const test::TempFolder& home, const char* firstSwitch, const char* secondSwitch,
                  const char* videoDriver = "offscreen")
{
    const std::string program = test::HandedPath("VORN_CRASH_CHILD");
    const pid_t child = fork();
    if (child == 0) {
        // The redirected folders keep the child's files out of the user's own and tell the tests
        // where to look: the report ends up below home's "data/".
        setenv("XDG_CONFIG_HOME", (home.path + "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home.path + "data").c_str(), 1);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        // Close-on-exec applies to this descriptor only. The copy that dup2 makes as descriptor 2
        // doesn't inherit the flag, so standard error stays open in the new program.
        const int errors = open((home.path + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // _exit leaves the forked copy without running the test runner's exit handlers or flushing
        // its copied buffers. 126 means the setup failed and 127 that the program couldn't be
        // started; neither passes for an end by signal.
        if (errors < 0 || dup2(errors, 2) < 0 || chdir(home.path.c_str()) != 0)
            _exit(126);
        // A null secondSwitch ends the argument list early, so the program then gets one switch.
        // The cast is needed because a variadic call doesn't turn nullptr_t into the char pointer
        // type by itself in a documented parameter.
        execl(program.c_str(), program.c_str(), firstSwitch, secondSwitch, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    // This is the raw wait status; callers take it apart with WIFSIGNALED and WTERMSIG.
    return status;
}

TEST(CrashHandler, ACrashingProgramWritesItsReportAndDemoAndEndsWithTheSignal)
{
    const test::TempFolder home("vorn-crash");
    const int status = RunCrashChild(home, "-record", "-crash");
    // Stops here if the child ended in the normal way, since the files checked below are only
    // expected after a crash.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string folder = home.path + "data/QuorvaneTests/CrashChild/";
    const std::string report = ReadFile(folder + "crash.txt");
    ASSERT_FALSE(report.empty());
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // report's first words.
    EXPECT_EQ(report.rfind("Exception: Access Violation (code 0xc0000005) at address ", 0), 0u) << report;
    // The module is the file that holds the faulting function: the program, or the application
    // library when the libraries are shared; the test registration names it in VORN_CRASH_MODULE.
    const std::string module = "\r\nModule: " + test::HandedPath("VORN_CRASH_MODULE") + "\r\n";
    // The module entry has a line end on both sides, so it must fill its line exactly; a longer
    // file name that merely begins the same doesn't match.
    for (const char* part : { module.c_str(), "\r\nLogical Address: 0", "\r\nRAX:", "\r\nRIP:",
                              "  RBP:", "\r\nR8:", "\r\nCS:", "\r\nFlags:", "\r\nLinux Ver: Linux ",
                              "\r\nProduct: CrashChild\r\nVersion: 9.8.7\r\n", "\r\nParams: " })
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    // The fault lies in the developer switch's own function, called from the update; both walks
    // name them, demangled.
    EXPECT_GE(CountOf(report, "Vorn::RaiseDeveloperCrash()+"), 2u) << report;
    EXPECT_GE(CountOf(report, "Vorn::VornAppBase::UpdateApp()+"), 2u) << report;
    // Every line ends in exactly one carriage return and line feed.
    EXPECT_EQ(CountOf(report, "\r\r"), 0u);
    EXPECT_EQ(CountOf(report, "\n"), CountOf(report, "\r\n"));

    const std::string demo = ReadFile(folder + "demos/vornapp.dmo");
    // The recording must have reached the disk although the program died by a signal. The size
    // check comes first so that a truncated file is told apart from one with a wrong start.
    ASSERT_GE(demo.size(), 8u);
    EXPECT_EQ(demo.substr(0, 4), std::string("\x78\xEF\xBE\x42", 4));
}

TEST(CrashHandler, AWorkerThreadThatOverflowsItsStackIsReported)
{
    const test::TempFolder home("vorn-crash-overflow");
    // An overflowed stack leaves no room for a handler to run on, so a report from this child
    // shows that the worker's fault was handled on other memory.
    const int status = RunCrashChild(home, "-overflowworker", "-record");
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string report = ReadFile(home.path + "data/QuorvaneTests/CrashChild/crash.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.rfind("Exception: Access Violation (code 0xc0000005) at address ", 0), 0u) << report;
    // The faulting thread is the worker, not the program's first thread.
    const size_t primary = report.find("\r\nPrimary ThreadId: ");
    ASSERT_NE(primary, std::string::npos) << report;
    // 20 is the length of the searched text with its leading line end; the id runs from there to
    // the next carriage return. The 11 below is the length of " in thread " in the same way.
    const std::string primaryId = report.substr(primary + 20, report.find('\r', primary + 20) - primary - 20);
    const size_t thread = report.find(" in thread ");
    ASSERT_NE(thread, std::string::npos);
    EXPECT_NE(report.substr(thread + 11, report.find('\r', thread) - thread - 11), primaryId) << report;
    EXPECT_GE(CountOf(report, "RecurseWithoutEnd("), 2u) << report;
}

TEST(CrashHandler, ACrashOnTheGameThreadShowsTheWindowsInTheGameWindow)
{
    {
        // The probe lives in a block of its own, so it is destroyed before the child is forked and
        // starts video for itself.
        host::VideoScope video("x11");
        if (!video.Started())
            GTEST_SKIP() << "no X server: " << video.Error();
    }
    const test::TempFolder home("vorn-crash-window");
    // The game's fonts, as its data folder holds them: the program's font configuration and the
    // DejaVu faces it names.
    const std::string source = test::SourceRoot();
    // RunCrashChild makes home the child's working folder, so a "fonts" folder placed here is
    // found by a relative path.
    std::filesystem::create_directory(home.path + "fonts");
    std::filesystem::copy_file(source + "/tools/data/fonts.conf", home.path + "fonts/fonts.conf");
    // Creating a symbolic link doesn't check that its target exists, so a machine without these
    // faces gets past this step and can only fail further down.
    for (const char* face : { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf" })
        std::filesystem::create_symlink(std::string("/usr/share/fonts/truetype/dejavu/") + face,
                                        home.path + "fonts/" + face);

    // The driver has to be "x11" here, because the crash windows don't draw on the headless
    // default. The null second switch leaves "-quitthencrash" as the only one.
    const int status = RunCrashChild(home, "-quitthencrash", nullptr, "x11");

    // The windows took the waiting quit request as their close button, and the fault ended the
    // program; the message boxes would have written their text to standard error instead.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_FALSE(ReadFile(home.path + "data/QuorvaneTests/CrashChild/crash.txt").empty());
    const std::string errors = ReadFile(home.path + "stderr.txt");
    EXPECT_EQ(errors.find("Fatal Error!"), std::string::npos) << errors;
}

} // namespace
} // namespace Vorn
