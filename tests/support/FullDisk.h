#pragma once

// Saving on a full disk, in a death test's child: every write past a file size fails with EFBIG
// as it does when the disk is full.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>

namespace Vorn::test {

// Runs work() while no file may grow past limitBytes, then ends the process: code 0 when work()
// answered true, 1 when it answered false, 2 when the limit could not be set. What work() wrote
// to standard error reaches it whole afterwards, through a pipe that the limit does not cut (the
// file catching this process's standard error would be cut short).
[[noreturn]] inline void RunOnAFullDiskAndExit(rlim_t limitBytes, const std::function<bool()>& work)
{
    int messages[2] = { -1, -1 };
    const int standardError = dup(STDERR_FILENO);
    if (pipe(messages) != 0 || standardError < 0 || dup2(messages[1], STDERR_FILENO) < 0
        || fcntl(messages[0], F_SETFL, O_NONBLOCK) != 0)
        _exit(2);
    // The signal would end the process at the first write past the limit.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit { limitBytes, RLIM_INFINITY };
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(2);
    const bool asExpected = work();
    limit.rlim_cur = RLIM_INFINITY;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || dup2(standardError, STDERR_FILENO) < 0)
        _exit(2);
    char text[4096];
    for (ssize_t got = read(messages[0], text, sizeof text); got > 0; got = read(messages[0], text, sizeof text))
        static_cast<void>(write(STDERR_FILENO, text, static_cast<size_t>(got)));
    _exit(asExpected ? 0 : 1);
}

} // namespace Vorn::test
