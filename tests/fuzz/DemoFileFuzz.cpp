#include "VornAppFramework/app/Paths.h"
#include "VornAppFramework/app/VornAppBase.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class FuzzApp : public Vorn::VornAppBase {
public:
    FuzzApp() { versionString = "fuzz"; }
    void Shutdown() override { shutdown = true; }
    // A broken stream stops playback with a popup; the fuzzer answers none.
    void Popup(const Vorn::DualString&, bool) override {}
};

const std::string& DemoFolderRoot()
{
    static const std::string root =
        (std::filesystem::temp_directory_path() / ("vorn-demo-fuzz-" + std::to_string(getpid()) + "/")).string();
    return root;
}

} // namespace

// Any bytes as a demo file: opening must never crash, and a file that opens must replay, synced
// reads included, without crashing either.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vorn::SetAppDataFolder(DemoFolderRoot());
    std::filesystem::create_directories(DemoFolderRoot() + "demos");
    {
        std::ofstream file(DemoFolderRoot() + "demos/vornapp.dmo", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    FuzzApp app;
    app.playingDemo = true;
    std::string error;
    if (!app.OpenDemo(error))
        return 0;
    for (int32_t update = 0; update < 2000 && !app.shutdown; ++update) {
        app.updateCount = update;
        if (update % 5 == 0) {
            Vorn::Buffer buffer;
            static_cast<void>(app.ReadBufferFromFile("x", buffer, false));
            bool flag = false;
            app.DemoSyncBool(flag);
        }
        app.ProcessDemo();
    }
    return 0;
}
