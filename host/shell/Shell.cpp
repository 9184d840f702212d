#include "host/shell/Shell.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Vorn::host {

namespace {

std::atomic<LinkRecorder*> installedRecorder { nullptr };
std::atomic<FileDialogAnswerer*> installedAnswerer { nullptr };

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool IsAcceptedLink(const std::string& link)
{
    size_t schemeLength = 0;
    for (const char* scheme : { "http:", "https:", "mailto:" }) {
        if (StartsWithNoCase(link, scheme))
            schemeLength = std::char_traits<char>::length(scheme);
    }
    if (schemeLength == 0 || link.size() == schemeLength)
        return false;
    for (const char c : link) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

// The program's full path from $PATH; empty when it is not there. Empty entries (the current
// folder) are skipped: a link must never start a program that happens to lie in the working folder.
std::string FindProgram(const std::string& name)
{
    const char* variable = std::getenv("PATH");
    const std::string path = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string folder = path.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
            continue;
        const std::string candidate = folder + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Starts program with one argument, detached: a child forks the grandchild that runs the program
// and ends at once, so the program is never waited for and leaves no zombie. The grandchild
// reports a failed exec through a close-on-exec pipe; a pipe closed without a word means the
// program runs. Between fork and exec only async-signal-safe calls are made.
bool StartDetached(const std::string& program, const std::string& argument)
{
    int pipeEnds[2] = { -1, -1 };
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    std::string programCopy = program;
    std::string argumentCopy = argument;
    char* arguments[] = { programCopy.data(), argumentCopy.data(), nullptr };

    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            execve(arguments[0], arguments, environ);
        }
        if (grandchild <= 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t ignored = write(pipeEnds[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return false;
    }
    // The child's status says nothing the pipe does not; reap it so it leaves no zombie.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(pipeEnds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(pipeEnds[0]);
    return got == 0;
}

// Runs program with the arguments and waits for it: its exit status (127 when it could not be
// started), or -1 when it could not be run or was ended by a signal, with what it wrote on its
// standard output in output. Its standard input and error are /dev/null. Between fork and exec
// only async-signal-safe calls are made.
int RunAndCollect(const std::string& program, std::vector<std::string> arguments, std::string& output)
{
    int pipeEnds[2] = { -1, -1 };
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    std::string programCopy = program;
    std::vector<char*> argv { programCopy.data() };
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(pipeEnds[1], STDOUT_FILENO) < 0 ||
            dup2(null, STDERR_FILENO) < 0)
            _exit(127);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    close(pipeEnds[1]);
    if (null >= 0)
        close(null);
    if (child < 0) {
        close(pipeEnds[0]);
        return -1;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

FileDialogOutcome ShowOpenFileDialog(const OpenFileRequest& request, std::string& chosen, std::string& problem)
{
    problem.clear();
    if (FileDialogAnswerer* answerer = installedAnswerer.load()) {
        answerer->requests.push_back(request);
        if (!answerer->unavailable.empty()) {
            problem = answerer->unavailable;
            return FileDialogOutcome::Unavailable;
        }
        if (answerer->answers.empty())
            return FileDialogOutcome::Cancelled;
        std::string answer = answerer->answers.front();
        answerer->answers.pop_front();
        if (answer.empty())
            return FileDialogOutcome::Cancelled;
        chosen = answer;
        return FileDialogOutcome::Chosen;
    }
    const std::string program = FindProgram("zenity");
    if (program.empty()) {
        problem = "zenity, which shows it, is not installed (not found in $PATH)";
        return FileDialogOutcome::Unavailable;
    }
    std::vector<std::string> arguments { "--file-selection", "--title=" + request.title,
                                         "--filename=" + request.startFolder + request.startName };
    for (const auto& [pattern, description] : request.filters)
        arguments.push_back("--file-filter=" + description + " | " + pattern);
    std::string output;
    const int status = RunAndCollect(program, std::move(arguments), output);
    // zenity ends with 1 on Cancel and with 0 on OK; any other end means it could not ask.
    if (status == 1)
        return FileDialogOutcome::Cancelled;
    if (status != 0) {
        if (status < 0)
            problem = program + " could not be run, or was stopped";
        else if (status == 127)
            problem = program + " could not be started";
        else
            problem = program + " ended with status " + std::to_string(status);
        return FileDialogOutcome::Unavailable;
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    if (output.empty())
        return FileDialogOutcome::Cancelled;
    chosen = output;
    return FileDialogOutcome::Chosen;
}

FileDialogAnswererScope::FileDialogAnswererScope(FileDialogAnswerer& answerer)
    : previous(installedAnswerer.exchange(&answerer))
{
}

FileDialogAnswererScope::~FileDialogAnswererScope()
{
    installedAnswerer.store(previous);
}

FileDialogAnswererScope InstallFileDialogAnswerer(FileDialogAnswerer& answerer)
{
    return FileDialogAnswererScope(answerer);
}

bool OpenLink(const std::string& link)
{
    if (!IsAcceptedLink(link))
        return false;
    if (LinkRecorder* recorder = installedRecorder.load()) {
        recorder->links.push_back(link);
        return true;
    }
    const std::string program = FindProgram("xdg-open");
    return !program.empty() && StartDetached(program, link);
}

LinkRecorderScope::LinkRecorderScope(LinkRecorder& recorder)
    : previous(installedRecorder.exchange(&recorder))
{
}

LinkRecorderScope::~LinkRecorderScope()
{
    installedRecorder.store(previous);
}

LinkRecorderScope InstallLinkRecorder(LinkRecorder& recorder)
{
    return LinkRecorderScope(recorder);
}

} // namespace Vorn::host
