// Hostile argument text for the application's command-line parser: blanks, quotes that open and
// close options, "=" inside and outside quotes, and every known option with any value. A crash, a
// hang or a sanitizer report is a bug; so is an empty option, a quote handed on inside an option,
// or, for a text without quotes, options other than its blank-separated words split at their
// first "=". Unknown options are recorded, not handed to the application, which would end the
// process as it should for a user's mistyped option.
//
// Input: the argument text after the program's name.

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/DualString.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vorn::fuzz::Check;
using Option = std::pair<std::string, std::string>;

class CommandLineApp : public Vorn::VornAppBase {
public:
    void Popup(const Vorn::DualString&, bool) override {}

    void HandleCommandOption(const std::string& key, const std::string& value) override
    {
        options.emplace_back(key, value);
        static const char* const known[] = {
            "-play", "-playnum", "-record", "-recnum", "-demofile", "-crash", "-screensaver", "-changedir",
        };
        for (const char* name : known) {
            if (key == name) {
                VornAppBase::HandleCommandOption(key, value);
                return;
            }
        }
    }

    std::vector<Option> options;
};

// Made once: the application object is the process's one global and is costly to build.
CommandLineApp& TheCommandLineApp()
{
    static CommandLineApp app;
    return app;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The options of a text without quotes: its blank-separated words, each split at its first "=",
// the ones without a name dropped.
std::vector<Option> UnquotedOptions(const std::string& text)
{
    std::vector<Option> options;
    size_t at = 0;
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        const std::string word = text.substr(at, end - at);
        const size_t equals = word.find('=');
        if (equals != 0) {
            options.emplace_back(word.substr(0, equals),
                                 equals == std::string::npos ? std::string() : word.substr(equals + 1));
        }
        at = end;
    }
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CommandLineApp& app = TheCommandLineApp();
    app.options.clear();
    app.ParseCommandLineArgs(text);

    size_t handedBytes = 0;
    for (const Option& option : app.options) {
        Check(!option.first.empty());
        Check(option.first.find('"') == std::string::npos && option.second.find('"') == std::string::npos);
        handedBytes += option.first.size() + option.second.size();
    }
    Check(handedBytes <= text.size());
    if (text.find('"') == std::string::npos)
        Check(app.options == UnquotedOptions(text));
    return 0;
}
