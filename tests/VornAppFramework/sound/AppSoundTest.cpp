/*
 * Tests the application's sound from InitSound to the samples that come out. Most tests use a
 * fixture with a recording BASS 2.4 library: they fill a memory pak or take the device away, call
 * InitSound, and then pull frames whose levels show which sounds were mixed and how loud. The last
 * test instead opens a real window and lets SDL's dummy driver consume the sound. Constant waves
 * with different levels let a single sum tell the song, the sound effect and silence apart.
 */
#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/sound/Bass24Loader.h"
#include "VornAppFramework/sound/Bass24MusicInterface.h"
#include "VornAppFramework/sound/Bass24SoundManager.h"
#include "VornAppFramework/sound/SoundInstance.h"
#include "host/window/Window.h"

#include "tests/VornAppFramework/sound/SoundTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Vorn {
namespace {

// The application on the desktop platform, its window not yet made.
PlatformWin& StartPlatform(VornAppBase& app, const std::string& product)
{
    app.companyName = "VornTest";
    // The process id keeps the names of test processes that run at the same time apart.
    app.productName = product + std::to_string(::getpid());
    app.useAppDataFolder = false;
    app.width = 320;
    app.height = 240;
    app.platform = std::make_unique<PlatformWin>(&app);
    app.platform->Init();
    // The cast holds because the platform was created as a PlatformWin just above. The application
    // owns it, so the reference must not outlive the application.
    return static_cast<PlatformWin&>(*app.platform);
}

// Its sound started as the program starts it, on the recording library.
class AppSound : public test::RecordedBass24 {
protected:
    // InitSound is left to each test, so that it can first change the pak, the device or the
    // application's settings.
    AppSound() { StartPlatform(app, "AppSoundTest"); }

    // Declared before the application so that it is destroyed after it: the pak is still installed
    // while the application shuts its sound down.
    test::MemoryPakScope pakScope;
    VornAppBase app;
};

TEST_F(AppSound, ResourceSoundsAndSongsPlayThroughTheLibrary)
{
    test::TempFolder data { "vorn-appsound" };
    std::filesystem::create_directories(data.path + "properties");
    const std::string previousDataFolder = DataFolder;
    SetDataFolder(data.path);
    // The manifest names its sounds inside the data folder.
    pakScope.pak->files[data.path + "sounds/bell.wav"] = { test::MonoWave({ 1000, 1000, 1000, 1000 }), 1 };
    pakScope.pak->files["music/music0.wav"] = { test::MonoWave({ 2000, 2000, 2000, 2000 }), 1 };

    app.InitSound();
    ASSERT_NE(dynamic_cast<Bass24SoundManager*>(app.soundManager.get()), nullptr);
    ASSERT_NE(dynamic_cast<Bass24MusicInterface*>(app.musicInterface.get()), nullptr);
    app.SetSfxVolume(1.0);
    app.SetMusicVolume(1.0);

    ResourceManager resources { &app };
    const std::string manifest = data.Write(
        "properties/resources.xml",
        "<ResourceManifest><Resources id=\"Init\">"
        "<Sound id=\"bell\" path=\"sounds/bell.wav\" volume=\"0.5\"/>"
        "</Resources></ResourceManifest>\n");
    ASSERT_TRUE(resources.LoadResourcesFile(manifest)) << resources.GetErrorText().ToNarrowString();
    ASSERT_TRUE(resources.LoadResources("Init")) << resources.GetErrorText().ToNarrowString();
    const int bell = resources.GetSoundThrow("bell");
    // The id is 255 although one sound is loaded, so an id must not be read as a count or as a
    // position counted from 0.
    EXPECT_EQ(bell, 255);
    EXPECT_EQ(app.soundManager->GetNumSounds(), 1);

    ASSERT_TRUE(app.musicInterface->LoadMusic(0, "music/music0.wav"));
    app.musicInterface->PlayMusic(0, 0, true);
    app.PlaySample(bell);
    // The manifest's volume of 0.5 turns the bell's 1000 into 500, and the song adds 2000, so each
    // sample is 2500.
    EXPECT_EQ(Pull(2), test::Levels(4, 2000 + 500)) << "the song and the bell at its base volume";
    // Both waves are four frames long. These two frames use up the rest, so the song reports its
    // end and the next frame is silent.
    Pull(2);
    EXPECT_TRUE(app.musicInterface->TakeSongEnded());
    EXPECT_EQ(Pull(1), test::Levels(2, 0));
    DataFolder = previousDataFolder;
}

TEST_F(AppSound, MuteAndMinimiseSilenceEverythingUntilTheyEnd)
{
    pakScope.pak->files["sounds/hum.wav"] = { test::MonoWave({ 1000, 1000 }), 1 };
    pakScope.pak->files["music/loop.wav"] = { test::MonoWave({ 2000, 2000 }), 1 };
    // With this set a mute pauses the song itself, which is why IsPlaying is checked further down
    // and not only the output level.
    app.muteStopsMusic = true;
    app.InitSound();
    app.SetSfxVolume(1.0);
    app.SetMusicVolume(1.0);
    SoundInstance* hum = app.soundManager->GetSoundInstance(app.soundManager->FindOrLoadSound("sounds/hum.wav"));
    ASSERT_NE(hum, nullptr);
    // The hum and the song both loop, so two frames of data last for every pull in this test. The
    // level is 1000 + 2000 = 3000 whenever neither is paused.
    hum->Play(true, false);
    ASSERT_TRUE(app.musicInterface->LoadMusic(0, "music/loop.wav"));
    app.musicInterface->PlayMusic(0, 0, false);
    EXPECT_EQ(Pull(1), test::Levels(2, 3000));

    app.Mute(false);
    EXPECT_EQ(Pull(2), test::Levels(4, 0));
    app.Unmute(false);
    EXPECT_EQ(Pull(1), test::Levels(2, 3000));

    app.SetMinimizedPause(true);
    EXPECT_EQ(Pull(2), test::Levels(4, 0));
    app.SetMinimizedPause(false);
    EXPECT_EQ(Pull(1), test::Levels(2, 3000));

    // Coming back from a minimise does not undo the pause of a mute that is still on.
    app.Mute(false);
    // Two reasons to pause overlap here. Ending the minimise removes one of them, and the song may
    // start again only when Unmute removes the other.
    app.SetMinimizedPause(true);
    app.SetMinimizedPause(false);
    EXPECT_FALSE(app.musicInterface->IsPlaying(0));
    app.Unmute(false);
    EXPECT_TRUE(app.musicInterface->IsPlaying(0));
    EXPECT_EQ(Pull(1), test::Levels(2, 3000));
}

// The only test of this program that finds no device: the notice is once per process.
TEST_F(AppSound, WithoutAnAudioDeviceTheSilentDefaultsTakeOverAndSaySoOnce)
{
    // Has to come before InitSound, because the silent classes are chosen when the device cannot
    // be opened.
    device.SetAvailable(false);
    ::testing::internal::CaptureStderr();
    app.InitSound();
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(app.soundManager, nullptr);
    ASSERT_NE(app.musicInterface, nullptr);
    const SoundManager& soundManager = *app.soundManager;
    const MusicInterface& musicInterface = *app.musicInterface;
    // On a reference to a polymorphic object typeid gives the dynamic type, so this demands
    // exactly the base class. A dynamic_cast would accept a derived class as well.
    EXPECT_EQ(typeid(soundManager), typeid(SoundManager));
    EXPECT_EQ(typeid(musicInterface), typeid(MusicInterface));
    EXPECT_EQ(said, "No sound card (audio error 3): sound effects and music stay silent.\n");
    EXPECT_EQ(Bass24UserCount(), 0) << "the library is not kept for nothing";
    // The silent manager answers 0 even for a file that the pak does not hold, so the game gets an
    // id that it can pass on. A Bass24SoundManager without a device answers -1 instead.
    EXPECT_EQ(app.soundManager->FindOrLoadSound("sounds/any.wav"), 0);
    app.PlaySample(0);
}

// A real window under an X server, with SDL's dummy audio driver (as CI machines have it): the
// application plays a sound and a song without an error.
TEST(AppSoundOnX11, PlaysASoundAndASongWithTheDummyAudioDriver)
{
    host::VideoScope video("x11");
    if (!video.Started())
        GTEST_SKIP() << "no X server: " << video.Error();
    test::ScopedEnvironment audioDriver("SDL_AUDIODRIVER", "dummy");
    // This test does not use the recording fixture, so it registers the library module itself
    // before InitSound needs it.
    host::RegisterBass24Module();
    test::MemoryPakScope pakScope;
    pakScope.pak->files["sounds/bell.ogg"] = { test::OggTone(), 1 };
    pakScope.pak->files["music/music0.ogg"] = { test::OggTone(), 1 };
    test::TempFolder userData { "vorn-appsound-x11" };
    const std::string previousCacheFolder = CacheFolder;
    // Set before the sound is loaded, because the decoded copy checked at the end is written below
    // this folder.
    SetCacheFolder(userData.path + "cached/");
    {
        VornAppBase app;
        PlatformWin& platform = StartPlatform(app, "AppSoundTestX11");
        ASSERT_EQ(platform.InitDisplay(true), 0);
        app.InitSound();
        ASSERT_TRUE(app.soundManager->Initialized());
        ASSERT_NE(dynamic_cast<Bass24MusicInterface*>(app.musicInterface.get()), nullptr);

        // The name has no extension, yet the sound is found as bell.ogg in the pak.
        const int bell = app.soundManager->FindOrLoadSound("sounds/bell");
        ASSERT_GE(bell, 0);
        ASSERT_TRUE(app.musicInterface->LoadMusic(0, "music/music0.ogg"));
        app.musicInterface->PlayMusic(0, 0, true);
        SoundInstance* sound = app.soundManager->GetSoundInstance(bell);
        ASSERT_NE(sound, nullptr);
        ASSERT_TRUE(sound->Play(false, true));
        EXPECT_TRUE(app.musicInterface->IsActive(0));
        for (int update = 0; update < 100; ++update)
            app.UpdateApp();
        // The cached file is the decoded sound as a WAV: a 44-byte header and 2205 samples of two
        // bytes, 4454 bytes together.
        EXPECT_EQ(test::ReadFile(userData.path + "cached/sounds/bell.wav").size(), 44u + 2205 * 2);
        platform.DestroyWindow();
    }
    CacheFolder = previousCacheFolder;
}

} // namespace
} // namespace Vorn
