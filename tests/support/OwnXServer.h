#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace Vorn::test {

// An Xvfb server on a display number it picks itself, with one screen of the given size and depth
// ("1024x768x24"); ended with the object.
class OwnXServer {
public:
    explicit OwnXServer(const std::string& screen = "1024x768x24")
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        server = fork();
        if (server == 0) {
            close(ends[0]);
            const std::string fd = std::to_string(ends[1]);
            if (std::freopen("/dev/null", "w", stderr) == nullptr)
                _exit(126);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        char text[16] = {};
        ssize_t got = 0;
        size_t used = 0;
        while (used + 1 < sizeof text && (got = read(ends[0], text + used, 1)) == 1 && text[used] != '\n')
            ++used;
        close(ends[0]);
        if (used > 0)
            display = ":" + std::string(text, used);
    }
    ~OwnXServer()
    {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Empty when no server started.
    std::string display;

private:
    pid_t server = -1;
};

} // namespace Vorn::test
