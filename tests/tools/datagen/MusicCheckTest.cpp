#include "tools/datagen/MusicCheck.h"

#include "tools/datagen/Music.h"

#include "tests/support/SourceRoot.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace Vorn::datagen {
namespace {

// A second of 441 Hz in both channels, a whole number of periods so that it loops without a
// step. A sine of amplitude a measures 20 log10(a) - 3.01 dBFS, so 0.1415 plays at -20 dBFS.
DecodedMusic Tone(double amplitude = 0.1415)
{
    DecodedMusic music;
    music.rate = 44100;
    music.channels = 2;
    for (int i = 0; i < 44100; ++i) {
        const auto v = static_cast<int16_t>(std::lround(32767.0 * amplitude * std::sin(6.283185307179586 * 441.0 * i / 44100.0)));
        music.samples.push_back(v);
        music.samples.push_back(v);
    }
    return music;
}

TEST(DataGenMusicCheck, FindsEachFaultOfADecodedPiece)
{
    ASSERT_NEAR(MusicLoudness, -20.0f, 0.01f) << "the tone below is made for this level";
    DecodedMusic slow = Tone();
    slow.rate = 22050;
    DecodedMusic mono = Tone();
    mono.channels = 1;
    DecodedMusic clipped = Tone();
    clipped.samples[1000] = 32000;
    DecodedMusic offset = Tone();
    for (size_t i = 0; i < offset.samples.size(); i += 2)
        offset.samples[i] = static_cast<int16_t>(offset.samples[i] + 400);
    DecodedMusic clicks = Tone();
    clicks.samples[clicks.samples.size() - 1] = 2000;
    struct Case {
        const char* what;
        DecodedMusic music;
        uint64_t frames;
        const char* fault;
    };
    const Case cases[] = {
        {"a clean loop", Tone(), 44100, nullptr},
        {"half the rate", slow, 44100, "not 44100 Hz stereo"},
        {"one channel", mono, 44100, "not 44100 Hz stereo"},
        {"a frame short", Tone(), 44101, "44100 frames, not 44101"},
        {"a clipped sample", clipped, 44100, "above -1 dBFS"},
        {"the left channel off centre", offset, 44100, "the left channel carries DC"},
        {"10 dB quiet", Tone(0.04475), 44100, "not within 3 dB"},
        {"a step at the seam", clicks, 44100, "the right channel clicks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> faults = CheckMusic(c.music, c.frames);
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << faults.front();
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
    }
}

// The decoder is the game's own; the fixture is a short stereo tone of the framework's tests.
TEST(DataGenMusicCheck, DecodesThroughTheGamesReader)
{
    DecodedMusic music;
    std::string error;
    ASSERT_TRUE(DecodeMusic(test::SourceRoot() + "/tests/host/bass24/tone-stereo-44100.ogg", music, error)) << error;
    EXPECT_EQ(music.rate, 44100u);
    EXPECT_EQ(music.channels, 2u);
    EXPECT_GT(music.Frames(), 1000u);

    const test::TempFolder folder("datagen-music");
    for (const std::string& path : {folder.path + "missing.ogg", folder.Write("text.ogg", "not an Ogg stream at all")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(DecodeMusic(path, music, error));
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
    }
}

// A folder without the pieces has one fault per missing piece, and a file the playlist does not
// name is one more: the game would take a "music7.ogg" for a seventh song.
TEST(DataGenMusicCheck, FolderHoldsThePiecesAndNothingElse)
{
    const test::TempFolder folder("datagen-music");
    std::filesystem::create_directory(folder.path + "music");
    folder.Write("music/music7.ogg", "x");
    const std::vector<std::string> faults = CheckMusicFolder(folder.path);
    ASSERT_EQ(faults.size(), MusicPieces().size() + 1);
    size_t stray = 0;
    for (const std::string& fault : faults)
        stray += fault.find("music7.ogg: not a piece of the playlist") != std::string::npos ? 1u : 0u;
    EXPECT_EQ(stray, 1u);
}

} // namespace
} // namespace Vorn::datagen
