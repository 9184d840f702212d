#include "host/shell/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace Vorn::host {
namespace {

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/vorn-shell-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path = std::string(made != nullptr ? made : "/tmp") + "/";
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path;
};

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* variableName, const std::string& value)
        : name(variableName)
    {
        if (const char* old = std::getenv(variableName))
            previous = old;
        setenv(variableName, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (previous)
            setenv(name.c_str(), previous->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};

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
    EXPECT_EQ(recorder.links, expected);
}

// A stand-in for xdg-open on $PATH writes its arguments into a FIFO; reading the FIFO waits for
// the launch without any sleep.
TEST(Shell, LinkReachesTheHandlerAsOneArgumentWithoutAShell)
{
    TempFolder temp;
    const std::string fifo = temp.path + "arguments";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string script = temp.path + "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << fifo << "'\n";
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    const ScopedEnvironment path("PATH", "relative:" + temp.path + ":/usr/bin:/bin");

    const std::string link = "https://example.com/?q=a b;echo 'x' \"$HOME\" `id` | cat > /tmp/no";
    ASSERT_TRUE(OpenLink(link));
    std::ifstream arguments(fifo);
    const std::string received((std::istreambuf_iterator<char>(arguments)), std::istreambuf_iterator<char>());
    EXPECT_EQ(received, "1\n" + link + "\n");
}

TEST(Shell, MissingOrBrokenHandlerFails)
{
    TempFolder temp;
    const ScopedEnvironment path("PATH", temp.path);
    EXPECT_FALSE(OpenLink("http://example.com/"));

    const std::string script = temp.path + "xdg-open";
    std::ofstream(script) << "#!/nonexistent/interpreter\n";
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    EXPECT_FALSE(OpenLink("http://example.com/")) << "the failed start is reported";
}

} // namespace
} // namespace Vorn::host
