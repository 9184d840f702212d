/*
 * Checks how links and file dialogs are handed to the desktop. Some tests install an in-process
 * recorder or answerer for the length of a scope. The others point PATH at a temporary folder with
 * shell scripts named xdg-open or zenity, and judge the launch by what the script received or how
 * it ended. A script must be written and made executable before the call that is to find it.
 */
#include "host/shell/Shell.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace Vorn::host {
namespace {

TEST(Shell, OnlyWebAndMailLinksAreOpened)
{
    struct Row {
        const char* link;
        bool accepted;
    };
    static const Row rows[] = {
        { "http://example.com/", true },
        { "HTTPS://example.com/a?b=c&d=$(id);", true },
        { "mailto:someone@example.com", true },
        { "MailTo:x", true },
        { "http:", false },
        { "https", false },
        { "", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com", false },
        { "/usr/bin/xterm", false },
        { "--help", false },
        { " http://example.com", false },
        { "shttp://example.com", false },
        { "http://example.com/\nsecond", false },
        { "http://example.com/\x7F", false },
    };
    LinkRecorder recorder;
    const auto scope = InstallLinkRecorder(recorder);
    std::vector<std::string> expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        EXPECT_EQ(OpenLink(row.link), row.accepted);
        if (row.accepted)
            expected.push_back(row.link);
    }
    // Comparing whole lists shows that accepted links arrive in order and unaltered, and that
    // refused ones do not reach the recorder.
    EXPECT_EQ(recorder.links, expected);
}

// A stand-in for xdg-open on $PATH writes its arguments into a FIFO; reading the FIFO waits for
// the launch without any sleep.
TEST(Shell, LinkReachesTheHandlerAsOneArgumentWithoutAShell)
{
    const test::TempFolder temp("vorn-shell");
    const std::string fifo = temp.path + "arguments";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string script = temp.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + fifo + "'\n");
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    const test::ScopedEnvironment path("PATH", "relative:" + temp.path + ":/usr/bin:/bin");

    const std::string link = "https://example.com/?q=a b;echo 'x' \"$HOME\" `id` | cat > /tmp/no";
    // The script blocks on opening the FIFO until ReadFile opens the other end, so OpenLink must
    // return without waiting for the handler to finish; waiting would hang the test.
    ASSERT_TRUE(OpenLink(link));
    // The leading 1 is the script's argument count. A shell in between would have split the link
    // at its space and expanded $HOME and the backticks.
    EXPECT_EQ(test::ReadFile(fifo), "1\n" + link + "\n");
}

TEST(Shell, MissingOrBrokenHandlerFails)
{
    const test::TempFolder temp("vorn-shell");
    const test::ScopedEnvironment path("PATH", temp.path);
    EXPECT_FALSE(OpenLink("http://example.com/"));

    // This file exists and is executable, so only the exec itself fails, for want of its
    // interpreter; that late failure still has to reach the caller.
    const std::string script = temp.Write("xdg-open", "#!/nonexistent/interpreter\n");
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    EXPECT_FALSE(OpenLink("http://example.com/")) << "the failed start is reported";
}

OpenFileRequest DemoRequest()
{
    OpenFileRequest request;
    request.title = "Choose Demo File";
    // The space shows that the path stays one argument; folder and name are joined into a single
    // --filename value.
    request.startFolder = "/home/a b/demos/";
    request.startName = "last.dmo";
    request.filters = { { "*.dmo", "Demo Files" } };
    return request;
}

// A stand-in for zenity on $PATH writes its arguments, one a line, then answers as the player.
TEST(Shell, TheFileDialogGetsItsSettingsAsArgumentsAndGivesTheChosenPath)
{
    const test::TempFolder temp("vorn-shell");
    const std::string log = temp.path + "arguments";
    const std::string script = temp.Write("zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log +
                                                        "'\nprintf '/home/a b/demos/run 7.dmo\\n'\n");
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    const test::ScopedEnvironment path("PATH", temp.path + ":/usr/bin:/bin");
    std::string chosen;
    std::string problem = "stale";
    ASSERT_EQ(ShowOpenFileDialog(DemoRequest(), chosen, problem), FileDialogOutcome::Chosen);
    EXPECT_EQ(chosen, "/home/a b/demos/run 7.dmo");
    EXPECT_EQ(problem, "");
    EXPECT_EQ(test::ReadFile(log), "--file-selection\n--title=Choose Demo File\n--filename=/home/a b/demos/last.dmo\n"
                                   "--file-filter=Demo Files | *.dmo\n");
}

// A cancel and a dialog that could not be shown choose nothing; only the second has a problem,
// which names what went wrong.
TEST(Shell, ACancelledOrMissingFileDialogChoosesNothing)
{
    const test::TempFolder temp("vorn-shell");
    const test::ScopedEnvironment path("PATH", temp.path);
    std::string chosen = "unchanged";
    std::string problem;
    EXPECT_EQ(ShowOpenFileDialog(DemoRequest(), chosen, problem), FileDialogOutcome::Unavailable);
    EXPECT_NE(problem.find("zenity"), std::string::npos) << problem;
    EXPECT_NE(problem.find("not installed"), std::string::npos) << problem;
    // The rows share one problem string, so the first also checks that a cancel clears the text
    // left by the missing zenity. A zero exit without a path counts as a cancel, and a path
    // printed before status 5 is dropped.
    struct Row {
        const char* script;
        FileDialogOutcome outcome;
        const char* problem;
    };
    // zenity ends with 1 on Cancel; one that cannot open a window ends with another code.
    static const Row rows[] = {
        { "exit 1", FileDialogOutcome::Cancelled, "" },
        { "exit 0", FileDialogOutcome::Cancelled, "" },
        { "printf '/x.dmo\\n'; exit 5", FileDialogOutcome::Unavailable, "ended with status 5" },
        { "kill -9 $$", FileDialogOutcome::Unavailable, "could not be run, or was stopped" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        const std::string script = temp.Write("zenity", std::string("#!/bin/sh\n") + row.script + "\n");
        ASSERT_EQ(chmod(script.c_str(), 0700), 0);
        EXPECT_EQ(ShowOpenFileDialog(DemoRequest(), chosen, problem), row.outcome);
        if (*row.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(row.problem), std::string::npos) << problem;
    }
    EXPECT_EQ(chosen, "unchanged");
}

TEST(Shell, TheFileDialogAnswererAnswersInOrderAndThenCancels)
{
    FileDialogAnswerer answerer;
    // An empty answer stands for Cancel, and so does a call made after the list has run out, as
    // the third one below is.
    answerer.answers = { "/a.dmo", "" };
    const auto scope = InstallFileDialogAnswerer(answerer);
    std::string chosen;
    std::string problem;
    EXPECT_EQ(ShowOpenFileDialog(DemoRequest(), chosen, problem), FileDialogOutcome::Chosen);
    EXPECT_EQ(chosen, "/a.dmo");
    EXPECT_EQ(ShowOpenFileDialog(DemoRequest(), chosen, problem), FileDialogOutcome::Cancelled);
    EXPECT_EQ(ShowOpenFileDialog(DemoRequest(), chosen, problem), FileDialogOutcome::Cancelled);
    answerer.unavailable = "no display";
    EXPECT_EQ(ShowOpenFileDialog(DemoRequest(), chosen, problem), FileDialogOutcome::Unavailable);
    EXPECT_EQ(problem, "no display");
    ASSERT_EQ(answerer.requests.size(), 4u);
    EXPECT_EQ(answerer.requests[0].title, "Choose Demo File");
}

} // namespace
} // namespace Vorn::host
