/*
 * Runs the application from a resource manifest to mixed output samples while BASS 2.4 is turned
 * off. A memory pak supplies two short waves, a temporary data folder holds the manifest, and a
 * manual output device hands the mixed frames to the test. The output, the pak and the data folder
 * are in place before the application is made, the window is made before sound is started, and the
 * window is destroyed before the application goes out of scope.
 */
#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/sound/BassMusicInterface.h"
#include "VornAppFramework/sound/DSoundManager.h"
#include "host/audio/Audio.h"
#include "host/window/Window.h"

#include "tests/VornAppFramework/sound/SoundTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace Vorn {
namespace {

// With BASS 2.4 switched off, the application's sounds and songs go through DirectSound and BASS
// 2.x, on one output that the test pulls. The window is made on SDL's offscreen video driver.
TEST(AppDSound, ResourceSoundsAndSongsPlayOnTheAlternativePath)
{
    host::VideoScope video("offscreen");
    if (!video.Started())
        GTEST_SKIP() << "no offscreen video: " << video.Error();
    host::ManualAudioDevice output;
    const host::ManualAudioDeviceScope outputScope = host::InstallManualAudioDevice(output);
    test::MemoryPakScope pakScope;
    test::TempFolder data { "vorn-appdsound" };
    std::filesystem::create_directories(data.path + "properties");
    const std::string previousDataFolder = DataFolder;
    SetDataFolder(data.path);
    // The key includes the data folder because the manifest's relative path is looked up there,
    // while the song is found under the plain path given to LoadMusic.
    pakScope.pak->files[data.path + "sounds/bell.wav"] = { test::MonoWave({ 1000, 1000, 1000, 1000 }), 1 };
    pakScope.pak->files["music/music0.wav"] = { test::MonoWave({ 2000, 2000, 2000, 2000 }), 1 };
    {
        // This scope destroys the resource manager and then the application while the temporary
        // data folder is still the current one.
        VornAppBase app;
        app.companyName = "VornTest";
        app.productName = "AppDSoundTest" + std::to_string(::getpid());
        app.useAppDataFolder = false;
        app.width = 320;
        app.height = 240;
        // Must be set before InitSound, which chooses the two classes checked below.
        app.useBass24 = false;
        app.platform = std::make_unique<PlatformWin>(&app);
        app.platform->Init();
        auto& platform = static_cast<PlatformWin&>(*app.platform);
        ASSERT_EQ(platform.InitDisplay(true), 0);
        app.InitSound();
        ASSERT_NE(dynamic_cast<DSoundManager*>(app.soundManager.get()), nullptr);
        ASSERT_NE(dynamic_cast<BassMusicInterface*>(app.musicInterface.get()), nullptr);
        app.SetSfxVolume(1.0);
        app.SetMusicVolume(1.0);

        ResourceManager resources { &app };
        const std::string manifest = data.Write("properties/resources.xml",
                                                "<ResourceManifest><Resources id=\"Init\">"
                                                "<Sound id=\"bell\" path=\"sounds/bell.wav\"/>"
                                                "</Resources></ResourceManifest>\n");
        ASSERT_TRUE(resources.LoadResourcesFile(manifest)) << resources.GetErrorText().ToNarrowString();
        ASSERT_TRUE(resources.LoadResources("Init")) << resources.GetErrorText().ToNarrowString();
        const int bell = resources.GetSoundThrow("bell");
        EXPECT_EQ(bell, 0);

        ASSERT_TRUE(app.musicInterface->LoadMusic(0, "music/music0.wav"));
        app.musicInterface->PlayMusic(0, 0, true);
        app.PlaySample(bell);
        // Two stereo frames are four samples. With both volumes at 1.0 each sample is the plain
        // sum, 3000, so the two libraries do share one output.
        EXPECT_EQ(output.Pull(2), test::Levels(4, 2000 + 1000)) << "the song and the bell";
        platform.DestroyWindow();
    }
    SetDataFolder(previousDataFolder);
}

} // namespace
} // namespace Vorn
