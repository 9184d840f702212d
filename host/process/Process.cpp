#include "host/process/Process.h"

#include "host/fs/Fs.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace Vorn::host {

namespace {

// The /proc files are small; anything larger is not what they should hold.
std::string ReadProcFile(const char* path)
{
    std::string contents;
    if (ReadWholeFile(path, contents, 1 << 20) != ReadStatus::Read)
        return {};
    return contents;
}

} // namespace

std::string ExecutablePath()
{
    std::string buffer(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
        return {};
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

bool CommandLineArguments(std::vector<std::string>& arguments)
{
    // The kernel starts no program with more than a few MiB of arguments and environment, so
    // this bound reads every command line whole; a partial one must never pass as the whole.
    constexpr size_t MaxCommandLineBytes = size_t { 64 } << 20;
    std::string raw;
    if (ReadWholeFile("/proc/self/cmdline", raw, MaxCommandLineBytes) != ReadStatus::Read)
        return false;
    // NUL-separated, the last one NUL-terminated too.
    std::vector<std::string> read;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        read.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    arguments = std::move(read);
    return true;
}

uint64_t ResidentMemoryBytes()
{
    // The resident set is the second number of statm, in pages.
    const std::string statm = ReadProcFile("/proc/self/statm");
    unsigned long long totalPages = 0;
    unsigned long long residentPages = 0;
    if (std::sscanf(statm.c_str(), "%llu %llu", &totalPages, &residentPages) != 2)
        return 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return 0;
    return residentPages * static_cast<uint64_t>(pageSize);
}

} // namespace Vorn::host
