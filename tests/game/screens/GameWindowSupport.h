#pragma once

// Running the real game in a real window for tests: an X server of the test's own, the game as a
// child process with its folders in a temporary one, and hashes of the pictures it writes.
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/TestFolders.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::test {

inline ChildRun RunGame(const TempFolder& folder, const std::vector<std::string>& arguments,
                        const std::string& display, const std::string& videoDriver)
{
    std::vector<std::string> argv { VORN_QUORVANE2 };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunChild(folder.path, argv,
                    { { "XDG_CONFIG_HOME", folder.path + "config" },
                      { "XDG_DATA_HOME", folder.path + "data" },
                      { "XDG_RUNTIME_DIR", folder.path },
                      { "DISPLAY", display },
                      { "SDL_VIDEODRIVER", videoDriver },
                      { "SDL_AUDIODRIVER", "dummy" } });
}

// The first lines of a window test's script: a new player named Tester on the game's first start,
// then the main menu once the dialog has gone. `onMenu` holds lines to run as the menu shows, before
// the dialog is answered.
// From the main menu on the game runs at full speed: a shot draws the frame of its own update, so
// the frames between shots need neither be drawn nor waited for. The loading screen keeps the
// clock's pace, since waits count updates and the loading takes the time it takes.
inline std::string NewPlayerScript(const std::string& onMenu = "")
{
    return "seed 7\n"
           "wait mainmenu\n"
           "speed 1000\n" +
           onMenu +
           "wait dialog 1\n"
           "updates 30\n"
           "chars Tester\n"
           "key 13\n"
           "wait nodialog\n"
           "updates 70\n";
}

// FNV-1a over the size and the pixels of the area of the picture (the whole picture when the
// area is empty) as the PNG holds them; 0 when the file does not load or the area does not fit.
inline uint64_t PictureHash(const std::string& path, const Rect& area = Rect())
{
    ImageLoadRequest request(path, false);
    std::unique_ptr<ImageLib::Image> picture(ImageLib::LoadPNG(path, request));
    if (picture == nullptr || picture->GetBits() == nullptr)
        return 0;
    const Rect cut = area.width > 0 ? area : Rect(0, 0, picture->width, picture->height);
    if (cut.x < 0 || cut.y < 0 || cut.x + cut.width > picture->width || cut.y + cut.height > picture->height)
        return 0;
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    mix(static_cast<uint32_t>(cut.width));
    mix(static_cast<uint32_t>(cut.height));
    const uint32_t* bits = picture->GetBits();
    for (int32_t row = cut.y; row < cut.y + cut.height; ++row) {
        for (int32_t column = cut.x; column < cut.x + cut.width; ++column)
            mix(bits[static_cast<int64_t>(row) * picture->width + column] & 0xFFFFFFu);
    }
    return hash;
}

} // namespace Vorn::test
