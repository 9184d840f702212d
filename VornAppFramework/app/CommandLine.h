#pragma once

#include <string>
#include <vector>

// Command line texts in the desktop's form, split into the arguments a program is given.
namespace Vorn {

// Blanks and tabs outside double quotes separate the arguments. A double quote is never kept: it
// starts quoting, or ends quoting and the argument with it ("a"b gives a and b, "" an empty
// argument). A quote left open runs to the end of the text.
std::vector<std::string> SplitCommandArguments(const std::string& text);

// The program path first, then the arguments. A path that starts with a double quote ends at the
// next one, and without that quote the line holds only the path; any other path ends at the first
// blank. The arguments follow the first blank after the path, so text glued to a quoted path is
// dropped. An empty line gives nothing.
std::vector<std::string> SplitCommandLine(const std::string& line);

} // namespace Vorn
