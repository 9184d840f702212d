#pragma once

#include <string>
#include <vector>

namespace Vorn::host {

// Hands a link to the desktop's handler: `xdg-open <link>`, started with an argument vector
// (never through a shell) and not waited for. Only links starting with "http:", "https:" or
// "mailto:" (in any case), with something after the colon and no control character, are
// accepted; anything else is refused with false. link is UTF-8. True when the handler started.
[[nodiscard]] bool OpenLink(const std::string& link);

// The test double: accepted links are recorded here instead of being opened. Not locked: for
// tests on one thread.
class LinkRecorder {
public:
    std::vector<std::string> links;
};

class LinkRecorderScope;

// Records links in recorder until the returned scope ends.
[[nodiscard]] LinkRecorderScope InstallLinkRecorder(LinkRecorder& recorder);

class LinkRecorderScope {
public:
    ~LinkRecorderScope();
    LinkRecorderScope(const LinkRecorderScope&) = delete;
    LinkRecorderScope& operator=(const LinkRecorderScope&) = delete;

private:
    friend LinkRecorderScope InstallLinkRecorder(LinkRecorder& recorder);
    explicit LinkRecorderScope(LinkRecorder& recorder);

    LinkRecorder* previous = nullptr;
};

} // namespace Vorn::host
