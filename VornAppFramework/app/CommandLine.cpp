/*
 * Splits a command line in two stages: SplitCommandLine cuts off the program path by its own
 * quoting rule, then hands the rest to SplitCommandArguments, which scans it once, character by
 * character, gathering the argument in progress.
 */
#include "VornAppFramework/app/CommandLine.h"

#include <utility>

namespace Vorn {

namespace {

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

} // namespace

std::vector<std::string> SplitCommandArguments(const std::string& text)
{
    std::vector<std::string> arguments;
    std::string current;
    // An opening quote starts an argument even when nothing is stored in it.
    bool started = false;
    bool inQuotes = false;
    const auto endArgument = [&]() {
        if (started)
            arguments.push_back(current);
        current.clear();
        started = false;
    };

    for (const char ch : text) {
        if (ch == '"') {
            inQuotes = !inQuotes;
            started = true;
            // The closing quote ends the argument at once, with no blank needed: a"b c"d gives "ab
            // c" and "d".
            if (!inQuotes)
                endArgument();
        } else if (IsBlank(ch) && !inQuotes) {
            endArgument();
        } else {
            current += ch;
            started = true;
        }
    }
    endArgument();
    return arguments;
}

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    if (line.empty())
        return {};
    size_t pathEnd = 0;
    std::vector<std::string> arguments;
    if (line[0] == '"') {
        pathEnd = line.find('"', 1);
        if (pathEnd == std::string::npos)
            return { line.substr(1) };
        arguments.push_back(line.substr(1, pathEnd - 1));
    } else {
        pathEnd = line.find_first_of(" \t");
        arguments.push_back(line.substr(0, pathEnd));
    }
    // For an unquoted path without a blank, pathEnd is npos; a search from there finds nothing, so
    // only the path is returned.
    const size_t blank = line.find_first_of(" \t", pathEnd);
    if (blank == std::string::npos)
        return arguments;
    for (std::string& argument : SplitCommandArguments(line.substr(blank + 1)))
        arguments.push_back(std::move(argument));
    return arguments;
}

} // namespace Vorn
