#include "tools/datagen/Music.h"

#include "tools/datagen/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn::datagen {
namespace {

// The RMS of each 100 ms block.
std::vector<double> BlockLevels(const std::vector<float>& samples)
{
    constexpr size_t Block = SampleRate / 10;
    std::vector<double> levels;
    for (size_t from = 0; from + Block <= samples.size(); from += Block) {
        double sum = 0.0;
        for (size_t i = from; i < from + Block; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        levels.push_back(std::sqrt(sum / Block));
    }
    return levels;
}

// The loading music is rendered once for all the tests that look at a whole piece.
const StereoBuffer& LoadingMusic()
{
    static const StereoBuffer music = RenderPiece(MusicPieces().front());
    return music;
}

TEST(DataGenMusic, PieceFillsItsLengthAtTheMusicLevel)
{
    const StereoBuffer& music = LoadingMusic();
    ASSERT_EQ(music.Frames(), PieceFrames(MusicPieces().front()));
    for (size_t i = 0; i < music.Frames(); ++i) {
        ASSERT_TRUE(std::isfinite(music.left[i]) && std::isfinite(music.right[i])) << i;
    }
    EXPECT_LE(StereoPeak(music), MusicPeak + 1e-6f);
    EXPECT_NEAR(StereoLoudness(music), MusicLoudness, 0.1f);
    // Music, not a drone or noise with gaps: every second of it sounds, and its level moves with
    // the notes.
    std::vector<float> mid(music.Frames());
    for (size_t i = 0; i < mid.size(); ++i)
        mid[i] = 0.5f * (music.left[i] + music.right[i]);
    const std::vector<double> levels = BlockLevels(mid);
    const double quietest = *std::min_element(levels.begin(), levels.end());
    const double loudest = *std::max_element(levels.begin(), levels.end());
    EXPECT_GT(quietest, 0.01);
    EXPECT_GT(loudest, 1.5 * quietest);
}

// The last frame leads into the first as closely as neighbouring frames inside the piece do.
TEST(DataGenMusic, PieceLoopsWithoutAStepAtItsSeam)
{
    const StereoBuffer& music = LoadingMusic();
    const size_t last = music.Frames() - 1;
    double largestInside = 0.0;
    for (size_t i = 1; i < music.Frames(); ++i)
        largestInside = std::max({largestInside, static_cast<double>(std::abs(music.left[i] - music.left[i - 1])),
                                  static_cast<double>(std::abs(music.right[i] - music.right[i - 1]))});
    const double seam = std::max(std::abs(music.left[0] - music.left[last]), std::abs(music.right[0] - music.right[last]));
    EXPECT_LT(seam, 0.005) << "a step of 0.5 % of full scale";
    EXPECT_LT(seam, 0.25 * largestInside);
}

TEST(DataGenMusic, PieceIsTheSameOnEveryRun)
{
    const StereoBuffer again = RenderPiece(MusicPieces().front());
    EXPECT_TRUE(again.left == LoadingMusic().left && again.right == LoadingMusic().right);
}

// Each result fanfare lasts 1.2 to 2.6 seconds and sounds all through: no block before its last
// few hundred milliseconds of ringing out falls silent.
TEST(DataGenMusic, JinglesSoundThroughTheirLength)
{
    struct Case {
        Jingle jingle;
        const char* name;
    };
    const Case cases[] = {{Jingle::Perfect, "perfect"},
                          {Jingle::Goal, "goal"},
                          {Jingle::ExpertBadge, "expert badge"},
                          {Jingle::LevelComplete, "level complete"},
                          {Jingle::LevelFail, "level fail"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> samples = RenderJingle(c.jingle);
        const double seconds = static_cast<double>(samples.size()) / SampleRate;
        EXPECT_GE(seconds, 1.2);
        EXPECT_LE(seconds, 2.6);
        for (const float v : samples)
            ASSERT_TRUE(std::isfinite(v));
        EXPECT_EQ(samples.front(), 0.0f);
        const std::vector<double> levels = BlockLevels(samples);
        const double loudest = *std::max_element(levels.begin(), levels.end());
        for (size_t block = 0; block + 4 < levels.size(); ++block)
            EXPECT_GT(levels[block], 0.05 * loudest) << "block " << block;
    }
}

} // namespace
} // namespace Vorn::datagen
