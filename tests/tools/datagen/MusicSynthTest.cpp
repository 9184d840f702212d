#include "tools/datagen/MusicSynth.h"

#include "tools/datagen/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Vorn::datagen {
namespace {

constexpr double TwoPi = 6.283185307179586;

// The strength of one frequency in samples[from, to) (a single DFT bin at any frequency).
double Strength(const std::vector<float>& samples, size_t from, size_t to, double frequency)
{
    double re = 0.0;
    double im = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double angle = TwoPi * frequency * static_cast<double>(i) / SampleRate;
        re += samples[i] * std::cos(angle);
        im += samples[i] * std::sin(angle);
    }
    return std::hypot(re, im);
}

size_t Frames(double seconds)
{
    return static_cast<size_t>(seconds * SampleRate + 0.5);
}

struct Voice {
    Instrument instrument;
    const char* name;
};

const Voice Voices[] = {
    {Instrument::ElectricPiano, "electric piano"}, {Instrument::Bass, "bass"},
    {Instrument::UprightBass, "upright bass"},     {Instrument::Marimba, "marimba"},
    {Instrument::Clarinet, "clarinet"},            {Instrument::Guitar, "guitar"},
    {Instrument::Vibraphone, "vibraphone"},        {Instrument::Brass, "brass"},
    {Instrument::WahTrumpet, "wah trumpet"},       {Instrument::Pad, "pad"},
    {Instrument::Flute, "flute"},                  {Instrument::Harmonica, "harmonica"},
};

TEST(DataGenMusicSynth, PitchesFollowEqualTemperamentFromA440)
{
    struct Case {
        float pitch;
        float hertz;
    };
    for (const Case c : {Case {69.0f, 440.0f}, Case {57.0f, 220.0f}, Case {81.0f, 880.0f}, Case {60.0f, 261.626f},
                         Case {36.0f, 65.406f}, Case {69.5f, 452.893f}}) {
        SCOPED_TRACE(c.pitch);
        EXPECT_NEAR(PitchFrequency(c.pitch), c.hertz, c.hertz * 1e-4f);
    }
}

// Every note, short or long, low or high, is made of finite samples, sounds, and starts and
// ends at exactly zero: a note that stops anywhere else clicks.
TEST(DataGenMusicSynth, EveryNoteIsFiniteAndStartsAndEndsAtZero)
{
    for (const Voice& voice : Voices) {
        for (const float pitch : {40.0f, 84.0f}) {
            for (const float seconds : {0.05f, 0.38f, 1.2f}) {
                SCOPED_TRACE(std::string(voice.name) + " pitch " + std::to_string(pitch) + " for " + std::to_string(seconds) + " s");
                const std::vector<float> note = RenderNote(voice.instrument, pitch, seconds, 0.8f, 7);
                ASSERT_EQ(note.size(), Frames(seconds) + Frames(ReleaseSeconds(voice.instrument)));
                float peak = 0.0f;
                size_t bad = 0;
                for (const float v : note) {
                    bad += std::isfinite(v) ? 0u : 1u;
                    peak = std::max(peak, std::abs(v));
                }
                EXPECT_EQ(bad, 0u) << "samples that are not numbers";
                EXPECT_GT(peak, 0.01f);
                EXPECT_EQ(note.front(), 0.0f);
                EXPECT_EQ(note.back(), 0.0f);
            }
        }
    }
}

// A held note keeps sounding to its release: the last tenth of the held part still carries a
// good part of the note's first tenth, for the voices that do not die away by nature.
TEST(DataGenMusicSynth, HeldVoicesSoundUntilTheirRelease)
{
    for (const Instrument instrument : {Instrument::Clarinet, Instrument::Brass, Instrument::WahTrumpet, Instrument::Pad,
                                        Instrument::Flute, Instrument::Harmonica}) {
        SCOPED_TRACE(static_cast<int>(instrument));
        const std::vector<float> note = RenderNote(instrument, 62.0f, 1.0f, 0.8f, 3);
        const auto rms = [&note](size_t from, size_t to) {
            double sum = 0.0;
            for (size_t i = from; i < to; ++i)
                sum += static_cast<double>(note[i]) * note[i];
            return std::sqrt(sum / static_cast<double>(to - from));
        };
        const size_t tenth = Frames(0.1);
        EXPECT_GT(rms(9 * tenth - tenth / 2, 9 * tenth + tenth / 2), 0.3 * rms(tenth, 2 * tenth));
    }
}

// Each voice is heard at its pitch: its note at 220 Hz is far stronger there than a semitone
// above or below, and its octave below carries little.
TEST(DataGenMusicSynth, VoicesSoundAtTheirPitch)
{
    constexpr float Pitch = 57.0f; // A3, 220 Hz
    const double semitone = std::pow(2.0, 1.0 / 12.0);
    for (const Voice& voice : Voices) {
        SCOPED_TRACE(voice.name);
        const std::vector<float> note = RenderNote(voice.instrument, Pitch, 0.6f, 0.8f, 11);
        const size_t from = Frames(0.05);
        const size_t to = Frames(0.45);
        const double at = Strength(note, from, to, 220.0);
        EXPECT_GT(at, 4.0 * Strength(note, from, to, 220.0 * semitone));
        EXPECT_GT(at, 4.0 * Strength(note, from, to, 220.0 / semitone));
        EXPECT_GT(at, 4.0 * Strength(note, from, to, 110.0));
    }
}

TEST(DataGenMusicSynth, DrumHitsAreFiniteAndStartAndEndAtZero)
{
    for (const Drum drum : {Drum::Kick, Drum::Snare, Drum::Brush, Drum::Rim, Drum::ClosedHat, Drum::OpenHat, Drum::Ride,
                            Drum::Crash, Drum::Shaker}) {
        SCOPED_TRACE(static_cast<int>(drum));
        const std::vector<float> hit = RenderDrum(drum, 5);
        ASSERT_FALSE(hit.empty());
        float peak = 0.0f;
        for (const float v : hit) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_EQ(hit.front(), 0.0f);
        EXPECT_EQ(hit.back(), 0.0f);
    }
}

TEST(DataGenMusicSynth, MixPansAtEqualPowerAndWrapsOnlyWhenAsked)
{
    struct Case {
        const char* what;
        float pan;
        bool wrap;
        std::vector<float> left;
        std::vector<float> right;
    };
    // Three samples of 1.0 from frame 3 of a 4-frame buffer, at gain 2.
    const Case cases[] = {
        {"centre, cut at the end", 0.0f, false, {0, 0, 0, 1.41421f}, {0, 0, 0, 1.41421f}},
        {"centre, round to the start", 0.0f, true, {1.41421f, 1.41421f, 0, 1.41421f}, {1.41421f, 1.41421f, 0, 1.41421f}},
        {"hard left", -1.0f, false, {0, 0, 0, 2.0f}, {0, 0, 0, 0}},
        {"hard right, past the range", 3.0f, true, {0, 0, 0, 0}, {2.0f, 2.0f, 0, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StereoBuffer buffer(4);
        buffer.Mix({1.0f, 1.0f, 1.0f}, 3, 2.0f, c.pan, c.wrap);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(buffer.left[i], c.left[i], 1e-4f) << i;
            EXPECT_NEAR(buffer.right[i], c.right[i], 1e-4f) << i;
        }
    }
    StereoBuffer early(4);
    early.Mix({1.0f, 2.0f}, -1, 1.0f, -1.0f, true);
    EXPECT_EQ(early.left, (std::vector<float> {2.0f, 0.0f, 0.0f, 1.0f})) << "a note played before the start comes in at the end";
}

// A loop's room already rings at its start with what its end sent in; a one-off piece starts dry.
TEST(DataGenMusicSynth, ReverbOfALoopRingsRoundTheSeam)
{
    const size_t frames = Frames(1.0);
    std::vector<float> send(frames, 0.0f);
    send[frames - 100] = 1.0f;
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "one-off");
        StereoBuffer out(frames);
        Reverb(0.7f, 0.5f).Process(send, out, 1.0f, loop);
        float start = 0.0f;
        for (size_t i = 0; i < Frames(0.1); ++i)
            start = std::max({start, std::abs(out.left[i]), std::abs(out.right[i])});
        if (loop)
            EXPECT_GT(start, 1e-4f);
        else
            EXPECT_EQ(start, 0.0f);
    }
}

// A steady level of 0.5 (-6.02 dB) lies 12.98 dB over a -19 dB threshold, past the knee, so the
// 2:1 ratio takes half of that off: 6.49 dB, to 0.5 * 10^(-6.49 / 20) = 0.2373. The detector has
// run round the loop once, so the very first frame is already turned down. 0.05 (-26 dB) lies
// below the knee and passes untouched.
TEST(DataGenMusicSynth, CompressorHalvesTheLevelOverItsThreshold)
{
    struct Case {
        float level;
        float expected;
    };
    for (const Case c : {Case {0.5f, 0.2373f}, Case {0.05f, 0.05f}}) {
        SCOPED_TRACE(c.level);
        StereoBuffer buffer(Frames(0.5));
        for (size_t i = 0; i < buffer.Frames(); ++i) {
            buffer.left[i] = (i / 50) % 2 == 0 ? c.level : -c.level;
            buffer.right[i] = -buffer.left[i];
        }
        Compress(buffer, -19.0f);
        for (const size_t i : {size_t {0}, buffer.Frames() / 2, buffer.Frames() - 1}) {
            EXPECT_NEAR(std::abs(buffer.left[i]), c.expected, c.expected * 0.01f) << i;
            EXPECT_NEAR(std::abs(buffer.right[i]), c.expected, c.expected * 0.01f) << i;
        }
    }
}

TEST(DataGenMusicSynth, DcIsRemovedAndTonesPass)
{
    StereoBuffer buffer(Frames(1.0));
    for (size_t i = 0; i < buffer.Frames(); ++i) {
        // 441 Hz: a whole number of periods, so the loop is seamless.
        const auto tone = static_cast<float>(0.3 * std::sin(TwoPi * 441.0 * static_cast<double>(i) / SampleRate));
        buffer.left[i] = 0.2f + tone;
        buffer.right[i] = tone;
    }
    BlockDc(buffer);
    double mean = 0.0;
    for (const float v : buffer.left)
        mean += v;
    EXPECT_NEAR(mean / static_cast<double>(buffer.Frames()), 0.0, 1e-3);
    EXPECT_NEAR(StereoPeak(buffer), 0.3f, 0.01f) << "the tone keeps its level and the offset is gone from the start on";
}

// A steady 0.1 measures -20 dBFS; raised to -14 dBFS it becomes 0.1995, unless the peak limit
// holds it lower.
TEST(DataGenMusicSynth, LevelReachesTheLoudnessUnderThePeakLimit)
{
    struct Case {
        float loudness;
        float peakLimit;
        float expected;
    };
    for (const Case c : {Case {-14.0f, 0.7079f, 0.19953f}, Case {-26.0f, 0.7079f, 0.050119f}, Case {-2.0f, 0.7079f, 0.7079f}}) {
        SCOPED_TRACE(c.loudness);
        StereoBuffer buffer(Frames(0.5));
        for (size_t i = 0; i < buffer.Frames(); ++i)
            buffer.left[i] = buffer.right[i] = (i / 40) % 2 == 0 ? 0.1f : -0.1f;
        Level(buffer, c.loudness, c.peakLimit);
        EXPECT_NEAR(StereoPeak(buffer), c.expected, c.expected * 0.002f);
    }
}

} // namespace
} // namespace Vorn::datagen
