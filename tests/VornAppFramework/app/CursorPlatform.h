#pragma once

#include "VornAppFramework/app/Platform.h"

#include <vector>

namespace Vorn::test {

// A platform that writes down each showing (true) and hiding (false) of the system cursor.
class CursorPlatform final : public Platform {
public:
    explicit CursorPlatform(VornAppBase* application)
        : Platform(application)
    {
    }
    void ShowCursor(bool show) override { shows.push_back(show); }

    std::vector<bool> shows;
};

} // namespace Vorn::test
