#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::test {

struct ChildRun {
    // -1 when the program did not exit by itself.
    int exitCode = -1;
    // Its standard output and standard error together.
    std::string output;
};

// Runs argv (the program looked up on PATH) in folder, with the variables set on top of this
// process's environment, and waits for it to end. prepare, when given, runs in the child before
// the program starts (limits, a file system of its own); when it answers false the child ends
// with code 125 instead.
inline ChildRun RunChild(const std::string& folder, const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& variables = {},
                         const std::function<bool()>& prepare = {})
{
    ChildRun run;
    int pipeEnds[2];
    if (argv.empty() || pipe(pipeEnds) != 0)
        return run;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        for (const auto& [name, value] : variables)
            setenv(name.c_str(), value.c_str(), 1);
        if (prepare && !prepare())
            _exit(125);
        std::vector<char*> arguments;
        for (const std::string& argument : argv)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return run;
    run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace Vorn::test
