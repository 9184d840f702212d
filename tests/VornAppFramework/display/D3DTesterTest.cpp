#include "VornAppFramework/display/D3DTester.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/display/DDInterface.h"
#include "DesktopModes.h"
#include "host/settings/Settings.h"
#include "host/window/Window.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// The program's data folder is a fresh folder for as long as the object lives.
class DataFolderScope {
public:
    DataFolderScope() { SetDataFolder(folder.path); }
    ~DataFolderScope() { DataFolder = previous; }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

    test::TempFolder folder { "vorn-cards" };

private:
    std::string previous = DataFolder;
};

// A tester whose device reports the card, the driver's year and the video memory of its fields
// and makes no test surfaces: a run ends after the memory, cache and card checks.
class StubTester final : public D3DTester {
public:
    void Clear(uint32_t) override {}
    void SetNormalBlend() override {}
    void SetAdditiveBlend() override {}
    void SetAlphaAddBlend() override {}
    void SetAlphaModulatedBlend() override {}
    void EndScene() override {}
    void ReadIdentifier() override
    {
        description = card;
        driverYear = year;
    }
    uint32_t GetVideoMemory() override { return videoMemory; }
    bool CreateDirect3D() override { return true; }
    bool CreateTestSurfaces() override { return false; }

    std::string card = "NVIDIA Test";
    int32_t year = 0;
    uint32_t videoMemory = 0;
};

// Cards are judged by the lists of the program's data when there are any, else by the driver's
// year and the maker's name.
TEST(D3DTesterCards, ListsOfTheDataAndTheDriversYear)
{
    struct Case {
        const char* name;
        std::optional<std::string> refused;
        std::optional<std::string> accepted;
        int32_t year;
        std::string card;
        bool expected;
    };
    const std::string longName(3999, 'x');
    const std::vector<Case> cases = {
        { "ati with an old driver", std::nullopt, std::nullopt, 2001, "ATI Rage 128", true },
        { "unknown with an old driver", std::nullopt, std::nullopt, 2001, "Voodoo3", false },
        { "'ati' inside a word", std::nullopt, std::nullopt, 2001, "Creative Ultimate", false },
        { "any card with a new driver", std::nullopt, std::nullopt, 2006, "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "refused beats accepted", "radeon 7000\n", "Radeon\n", 2006, "ATI RADEON 7000", false },
        { "accepted list only", std::nullopt, "geforce\n", 2006, "NVIDIA GeForce2", true },
        { "not on the accepted list", std::nullopt, "geforce\n", 2006, "llvmpipe", false },
        { "an empty accepted list accepts nothing", std::nullopt, "", 2006, "NVIDIA GeForce2", false },
        { "an empty refused list refuses nothing", "", std::nullopt, 2006, "llvmpipe", true },
        { "blank lines name nothing", " \t\r\n\n", std::nullopt, 2006, "llvmpipe", true },
        { "lines are trimmed at both ends", "  S3 Savage \r\n", std::nullopt, 2006, "S3 Savage4", false },
        { "the last line needs no line feed", std::nullopt, "matrox\ngeforce", 2006, "GeForce 256", true },
        { "a line across two pieces of the read", std::nullopt, std::string(4094, '\n') + "geforce\n", 2006,
          "GeForce 256", true },
        { "a line is cut to 3999 characters", std::nullopt, longName + "tail\n", 2006, longName, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolderScope data;
        if (c.refused)
            data.folder.Write(RefusedCardList, *c.refused);
        if (c.accepted)
            data.folder.Write(AcceptedCardList, *c.accepted);
        StubTester tester;
        tester.driverYear = c.year;
        EXPECT_EQ(tester.CheckCard(c.card), c.expected);
    }
}

// The memory check counts the screen at the desktop's depth: 1024 x 1024 is 4 MiB at 32 bits and
// 2 MiB at 16, which with 3 MiB of video memory passes the limit of 6 MiB or falls short of it.
TEST(D3DTester, TheMemoryCheckCountsTheScreenAtTheDesktopsDepth)
{
    struct Row {
        const char* name;
        host::PixelLayout layout;
        const char* failure;
        const char* warning;
    };
    const Row rows[] = {
        { "32-bit desktop", host::PixelLayout::X8R8G8B8, "", "Low video memory." },
        { "16-bit desktop", host::PixelLayout::R5G6B5, "Not enough video memory.", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host::MemorySettingsStore store;
        host::SettingsStoreScope settings = host::InstallSettingsStore(store);
        DataFolderScope data;
        VornAppBase app;
        app.registryKey = "Zumel\\Quorvane2";
        DDInterface display(&app, 0);
        display.displayWidth = 1024;
        display.displayHeight = 1024;
        host::DesktopModeOverrideScope desktop = host::OverrideDesktopMode(Desktop(1920, 1080, row.layout));
        StubTester tester;
        tester.videoMemory = 3u << 20;
        tester.SetMemoryLimits(6, 14);
        tester.Run(nullptr, &display);
        EXPECT_EQ(tester.screenBitsPerPixel, host::BitsPerPixel(row.layout));
        EXPECT_EQ(tester.failureReason, row.failure);
        EXPECT_EQ(tester.warning, row.warning);
    }
}

// A card the check refuses gets the warning and the run goes on; the accepted list in the
// program's data lets it through.
TEST(D3DTester, ARefusedCardIsWarnedOfUnlessTheDataAcceptsIt)
{
    for (const bool listed : { false, true }) {
        SCOPED_TRACE(listed ? "on the accepted list" : "no list");
        host::MemorySettingsStore store;
        host::SettingsStoreScope settings = host::InstallSettingsStore(store);
        DataFolderScope data;
        if (listed)
            data.folder.Write(AcceptedCardList, "voodoo\n");
        VornAppBase app;
        app.registryKey = "Zumel\\Quorvane2";
        StubTester tester;
        tester.settings = &app;
        tester.card = "Voodoo3";
        tester.year = 2001;
        tester.Run(nullptr, nullptr);
        EXPECT_EQ(tester.failureReason, "");
        EXPECT_EQ(tester.warning, listed ? "" : "Unsupported video card: Voodoo3");
        std::string stored = "x";
        EXPECT_TRUE(app.RegistryReadString("Test3D\\Warning", stored));
        EXPECT_EQ(stored, tester.warning);
    }
}

} // namespace
} // namespace Vorn
