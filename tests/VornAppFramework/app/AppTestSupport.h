#pragma once

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/widgets/Widget.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::test {

// Posts one input event and lets the application handle its queue, as a pass of the loop does.
inline void Deliver(VornAppBase& app, int32_t type, int32_t param, int32_t x = 0, int32_t y = 0)
{
    app.PostInputEvent(type, param, x, y, nullptr);
    app.ProcessInputQueue(false);
}

// The text's lines, without their line ends.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// A widget that reports its own destruction.
class TrackedWidget : public Widget {
public:
    explicit TrackedWidget(bool* destroyedFlag) : destroyed(destroyedFlag) {}
    ~TrackedWidget() override { *destroyed = true; }

    bool* destroyed = nullptr;
};

// Command-line options as keys and values, in the order given.
using Options = std::vector<std::pair<std::string, std::string>>;

// Records the options the splitter hands on instead of acting on them.
class OptionRecordingApp : public VornAppBase {
public:
    void HandleCommandOption(const std::string& key, const std::string& value) override
    {
        options.emplace_back(key, value);
    }

    Options options;
};

} // namespace Vorn::test
