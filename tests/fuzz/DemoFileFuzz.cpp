#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "host/settings/Settings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class DemoApp : public Vorn::VornAppBase {
public:
    DemoApp()
    {
        versionString = "fuzz";
        registryKey = "Fuzz";
    }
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

// The synced record the replay holds for its operation is taken by an operation of that record
// type, so that every payload reader sees the fuzzer's bytes. False when none was held.
bool TakeHeldRecord(DemoApp& app)
{
    if (app.demoNeedHeader || app.demoShortForm || app.updateCount != app.lastDemoUpdate || app.demoClosed)
        return false;
    switch (app.demoNextType) {
    case 11: {
        char data[64] = {};
        uint32_t type = 0;
        uint32_t length = sizeof data;
        static_cast<void>(app.RegistryRead("Value", type, data, length));
        break;
    }
    case 12:
        app.RegistryWriteInteger("Value", 1);
        break;
    case 14:
        app.FileExistsSynced("x", true);
        break;
    case 15: {
        Vorn::Buffer buffer;
        static_cast<void>(app.ReadBufferFromFile("x", buffer, false));
        break;
    }
    case 16: {
        const uint8_t byte = 0;
        app.WriteBytesToFile("x", &byte, 1, false);
        break;
    }
    case 18: {
        // A generic buffer holds whatever its caller packed; try each reader of one.
        std::string text;
        Vorn::DualString dual;
        bool flag = false;
        switch (app.updateCount % 4) {
        case 0:
            app.DemoSyncString(text);
            break;
        case 1:
            app.DemoSyncDualString(dual);
            break;
        case 2:
            app.DemoSyncBool(flag);
            break;
        default:
            static_cast<void>(app.GetClipboard());
            break;
        }
        break;
    }
    default:
        // An HTTP result waits for its transfer, which is not part of this program.
        return false;
    }
    return true;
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
    // A played demo never touches the settings; should it, the fuzzer's runs stay out of the user's.
    Vorn::host::MemorySettingsStore store;
    const Vorn::host::SettingsStoreScope storeScope = Vorn::host::InstallSettingsStore(store);
    DemoApp app;
    app.playingDemo = true;
    std::string error;
    if (!app.OpenDemo(error))
        return 0;
    for (int32_t update = 0; update < 2000 && !app.shutdown; ++update) {
        app.updateCount = update;
        // Synced calls in an order of their own, which a damaged demo may not match.
        if (update % 5 == 0) {
            Vorn::Buffer buffer;
            static_cast<void>(app.ReadBufferFromFile("x", buffer, false));
            bool flag = false;
            app.DemoSyncBool(flag);
        }
        app.ProcessDemo();
        for (int taken = 0; taken < 8 && TakeHeldRecord(app); ++taken)
            app.ProcessDemo();
    }
    return 0;
}
