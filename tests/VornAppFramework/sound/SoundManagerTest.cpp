#include "VornAppFramework/sound/SoundManager.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/sound/MusicInterface.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

TEST(SilentSoundManager, AcceptsEverySoundAsIdZeroAndPlaysNothing)
{
    SoundManager silent;
    EXPECT_TRUE(silent.Initialized());
    EXPECT_EQ(silent.FindOrLoadSound("sounds/anything.ogg"), 0);
    // Success stores nothing: id 7 is accepted here, yet the free id stays 0 and the sound count
    // below is still 0.
    EXPECT_TRUE(silent.LoadSound(7, "sounds/anything.ogg"));
    EXPECT_EQ(silent.GetFreeSoundId(), 0);
    EXPECT_TRUE(silent.SetBaseVolume(0, 0.5));
    EXPECT_EQ(silent.GetSoundInstance(0), nullptr) << "callers play nothing and report nothing";
    EXPECT_TRUE(silent.SetBasePan(0, -10000));
    EXPECT_EQ(silent.GetNumSounds(), 0);
    EXPECT_EQ(silent.GetSampleMemory(), 0);
    EXPECT_EQ(silent.GetSampleMemoryUsed(0, 100), 0);
    SoundManager other;
    EXPECT_FALSE(silent.CopySoundsFrom(other));
    std::vector<SoundEnumEntry> entries;
    silent.CollectUnloadableSounds(entries);
    EXPECT_TRUE(entries.empty());
}

// Nothing loads, so the game's play list stays empty and no track is ever started.
TEST(SilentMusicInterface, LoadsNothingAndAnswersNo)
{
    MusicInterface silent;
    EXPECT_FALSE(silent.LoadMusic(0, "music/loading.ogg"));
    // Play, fade and update come before the queries, so the false answers hold even after a start
    // was requested for song 0.
    silent.PlayMusic(0, 0, true);
    silent.FadeIn(0, 0, 0.01, false);
    silent.Update();
    EXPECT_FALSE(silent.IsLoaded(0));
    EXPECT_FALSE(silent.IsPlaying(0));
    EXPECT_FALSE(silent.IsActive(0));
    EXPECT_FALSE(silent.TakeSongEnded());
    EXPECT_FALSE(silent.ReservedQuery());
    MusicInterface other;
    EXPECT_FALSE(silent.CopyMusicFrom(other));
}

// Without an audio device the application keeps the silent manager; a group with sounds must still
// load, or the program could not start on a machine without sound.
TEST(SilentSoundManager, ResourceGroupWithSoundsLoads)
{
    test::TempFolder folder { "vorn-silent" };
    std::filesystem::create_directories(folder.path + "properties");
    std::filesystem::create_directories(folder.path + "sounds");
    // These bytes are no valid Ogg data and missing.ogg is never written, so the group can load
    // only if neither file has to be decoded or found.
    folder.Write("sounds/bell.ogg", "not even a sound");
    // DataFolder outlives this test, so its old value is kept and put back at the end.
    const std::string previousDataFolder = DataFolder;
    SetDataFolder(folder.path);

    VornAppBase app;
    app.soundManager = std::make_unique<SoundManager>();
    // The manager holds a pointer to app, which is declared first and so destroyed after it.
    ResourceManager manager { &app };
    const std::string manifest = folder.Write(
        "properties/resources.xml",
        "<ResourceManifest>\n"
        "<Resources id=\"Init\">\n"
        "  <Sound id=\"bell\" path=\"sounds/bell.ogg\" volume=\"0.5\"/>\n"
        "  <Sound id=\"chime\" path=\"sounds/missing.ogg\"/>\n"
        "</Resources>\n"
        "</ResourceManifest>\n");
    ASSERT_TRUE(manager.LoadResourcesFile(manifest)) << manager.GetErrorText().ToNarrowString();
    EXPECT_TRUE(manager.LoadResources("Init")) << manager.GetErrorText().ToNarrowString();
    EXPECT_FALSE(manager.HadError());
    EXPECT_EQ(manager.GetSoundThrow("bell"), 0);
    DataFolder = previousDataFolder;
}

} // namespace Vorn
