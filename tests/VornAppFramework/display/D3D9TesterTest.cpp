/*
 * Runs the Direct3D 9 test against a real window and checks what it reports, what it stores and
 * when a stored result is reused. The fixture installs a settings store in memory, so a second
 * tester can learn of an earlier run through the app object, and the tests can read or alter the
 * stored values between runs. Two tests at the end need no window: one takes the module handle
 * away, the other checks how 16-bit surface words become 32-bit pixels.
 */
#include "VornAppFramework/display/D3D9Tester.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/D3D9Interface.h"
#include "X3DTestSupport.h"
#include "host/d3d9/D3D9.h"
#include "host/settings/Settings.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Vorn {
namespace {

class D3D9TesterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.registryKey = "Zumel\\Quorvane2";
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server";
        // Comes after the DISPLAY check, so a machine without an X server skips before the
        // assertions below can fail.
        host::d3d9::RegisterD3D9Module();
        ASSERT_NE(ProbeD3D9(), nullptr);
        window = host::Window::Create("tester", 120, 90);
        ASSERT_NE(window, nullptr);
    }

    std::unique_ptr<D3D9Tester> RunTester()
    {
        // A new tester for each call: what a second run knows of the first has to come through the
        // settings.
        auto tester = std::make_unique<D3D9Tester>();
        tester->settings = &app;
        tester->SetMemoryLimits(6, 14);
        tester->Run(window.get(), nullptr);
        return tester;
    }

    // Declared before the scope that installs it, so it is destroyed after that scope.
    host::MemorySettingsStore store;
    host::SettingsStoreScope scope = host::InstallSettingsStore(store);
    VornAppBase app;
    TextureGlobalsScope globals;
    std::unique_ptr<host::Window> window;
};

// The software OpenGL passes the five read-back tests; the result goes to the settings and the
// next run takes it from there without drawing.
TEST_F(D3D9TesterTest, PassesAndCachesItsResult)
{
    auto first = RunTester();
    EXPECT_EQ(first->failureReason, "");
    EXPECT_EQ(first->warning, "");
    EXPECT_TRUE(first->NewResult());
    EXPECT_EQ(first->result.width, 100);
    EXPECT_EQ(first->result.height, 90);
    EXPECT_EQ(first->primary, nullptr);
    int32_t version = 0;
    EXPECT_TRUE(app.RegistryReadInteger("Test3D9\\Version", version));
    EXPECT_EQ(version, 2);
    std::string stored = "x";
    EXPECT_TRUE(app.RegistryReadString("Test3D9\\FailureReason", stored));
    EXPECT_EQ(stored, "");

    auto second = RunTester();
    EXPECT_FALSE(second->NewResult());
    EXPECT_EQ(second->failureReason, "");
    // Nothing was drawn: the read-back was never sized.
    EXPECT_EQ(second->result.width, 0);
}

// A stored failure is tested again and the pass written over it; other limits test afresh.
TEST_F(D3D9TesterTest, StoredFailureIsRetested)
{
    auto first = RunTester();
    ASSERT_EQ(first->failureReason, "");
    // The limits stay 6 and 14, so the planted failure reason is what makes the second run draw
    // again.
    ASSERT_TRUE(app.RegistryWriteString("Test3D9\\FailureReason", "Alpha blend Not Supported"));
    auto second = RunTester();
    EXPECT_EQ(second->failureReason, "");
    EXPECT_EQ(second->result.width, 100);
    std::string stored = "x";
    EXPECT_TRUE(app.RegistryReadString("Test3D9\\FailureReason", stored));
    EXPECT_EQ(stored, "");

    auto other = std::make_unique<D3D9Tester>();
    other->settings = &app;
    other->SetMemoryLimits(8, 14);
    other->Run(window.get(), nullptr);
    EXPECT_TRUE(other->NewResult());
}

TEST_F(D3D9TesterTest, TwentyFourBitDesktopCannotBeTested)
{
    host::DesktopMode mode;
    mode.width = 1024;
    mode.height = 768;
    mode.layout = host::PixelLayout::R8G8B8;
    host::DesktopModeOverrideScope desktop = host::OverrideDesktopMode(mode);
    auto tester = RunTester();
    EXPECT_EQ(tester->failureReason, "Can't test 24-bit mode.");
}

TEST(D3D9Tester, WithoutTheModuleTheTestFails)
{
    TextureGlobalsScope globals;
    // The handle is a global, so it is put back for the tests that follow.
    host::ModuleHandle kept = D3D9Module;
    D3D9Module = nullptr;
    D3D9Tester tester;
    tester.Run(nullptr, nullptr);
    EXPECT_EQ(tester.failureReason, "Failed to load d3d9.dll");
    D3D9Module = kept;
}

TEST(D3DTestImage, ReadBackPlacesChannelsByMask)
{
    D3DTestImage image;
    image.Create(2, 1);
    const uint16_t words[2] = { 0xF800u, 0x001Fu };
    // Five red bits, all set, are 31, and 31 * 8 is 0xF8; the low three bits stay zero and alpha
    // becomes 0xFF. The 4 is the pitch in bytes of two words.
    image.FromSurface16(reinterpret_cast<const uint8_t*>(words), 4, 0xF800u, 0x07E0u, 0x001Fu);
    EXPECT_EQ(image.pixels[0], 0xFFF80000u);
    EXPECT_EQ(image.pixels[1], 0xFF0000F8u);
    image.Create(0, 5);
    EXPECT_TRUE(image.pixels.empty());
    // Red differs by 1 (0x7F, 0x80) and blue by 1 (0x7F, 0x7E), so 1 + 0 + 1 = 2.
    EXPECT_EQ(ColorDistanceSq(0x7F007Fu, 0x80007Eu), 2);
}

} // namespace
} // namespace Vorn
