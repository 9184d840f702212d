// The loading screen's partner screens, read from the properties, and when it starts the
// loading thread; in the test process, without a window.
#include "game/screens/LoadingScreen.h"

#include "game/app/MyApp.h"

#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

struct AppSetup {
    test::TempFolder folder { "vorn-loading-screen" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    test::UserDataFolderScope folders { folder.path };
    MyApp app;
};

TEST(LoadingScreen, PartnerScreensComeFromTheNumberedProperties)
{
    struct Row {
        const char* value;
        bool logo;
        int32_t duration;
    };
    static const Row rows[] = {
        { "_zumel", true, 200 },
        { "_ZUMEL,90", true, 90 },
        { "_zumel,0", true, 200 },
        { "_zumel,-5", true, 200 },
        // A picture that cannot be loaded still holds its screen (black) for its time.
        { "missing.png,120", false, 120 },
        { "../../etc/passwd", false, 200 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        AppSetup setup;
        setup.app.SetString("PartnerImage1", DualString(row.value));
        LoadingScreen screen(setup.app);
        EXPECT_EQ(screen.makerLogo, row.logo);
        EXPECT_EQ(screen.partnerDuration, row.duration);
        EXPECT_EQ(screen.partnerImage, nullptr);
        EXPECT_FALSE(setup.app.autoStartLoadingThread);
    }
}

TEST(LoadingScreen, WithoutPartnersTheLoadingPhaseStartsAtOnceAndTheThreadAt40Updates)
{
    AppSetup setup;
    setup.app.loadingMusic = true;
    LoadingScreen screen(setup.app);
    EXPECT_EQ(screen.partnerDuration, 0);
    // The music starts with the screen: the loading music when the properties ask for it.
    EXPECT_EQ(setup.app.currentSong, MyApp::LoadingMusicId);
    for (int update = 1; update < 40; ++update)
        screen.Update();
    EXPECT_EQ(screen.loadingPhase, 39);
    EXPECT_FALSE(setup.app.loadingThreadStarted);
}

TEST(LoadingScreen, TheSecondPartnerFollowsTheFirstAndThenTheLoadingPhase)
{
    AppSetup setup;
    setup.app.SetString("PartnerImage1", DualString("_zumel,3"));
    setup.app.SetString("PartnerImage2", DualString("_zumel,2"));
    LoadingScreen screen(setup.app);
    for (int update = 1; update <= 3; ++update)
        screen.Update();
    EXPECT_EQ(screen.partnerIndex, 2);
    EXPECT_EQ(screen.partnerDuration, 2);
    for (int update = 1; update <= 2; ++update)
        screen.Update();
    EXPECT_EQ(screen.partnerDuration, 0);
    EXPECT_EQ(screen.loadingPhase, 0);
    screen.Update();
    EXPECT_EQ(screen.loadingPhase, 1);
}

} // namespace
} // namespace Vorn
