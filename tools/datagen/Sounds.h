#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

constexpr int32_t SampleRate = 44100;
// The same as the synthesis computes with it.
constexpr float Rate = static_cast<float>(SampleRate);

// Loudness as the design sets it, in dBFS (see Loudness): short cues, and the quieter beds that
// run under play (machine fills and work loops).
constexpr float CueLoudness = -18.0f;
constexpr float BedLoudness = -24.0f;
// How far a finished effect may lie from its loudness, and the highest peak it may reach (-1 dBFS;
// the generator levels to -3 at most).
constexpr float LoudnessTolerance = 3.0f;
constexpr float PeakLimit = 0.8913f;

// A synthesised effect: mono samples in -1..1, whether it must loop without a click, and whether
// it is a bed (a fill or a loop) rather than a cue.
struct Sound {
    std::vector<float> samples;
    bool loop = false;
    bool bed = false;

    float TargetLoudness() const { return bed ? BedLoudness : CueLoudness; }
};

// The effect of a sound resource name; false for a name no recipe knows.
bool MakeSound(const std::string& name, Sound& sound);

// Gives a one-shot 5 ms fades at both ends and a loop a crossfaded seam so that its last sample
// leads smoothly into its first, then levels the effect to its loudness, lower where its peak
// would otherwise pass -3 dBFS.
void FinishSound(Sound& sound);

// How loud samples play, in dBFS: the RMS over the 10 ms blocks that lie within 20 dB of the
// loudest block, so that pauses and fading tails do not make a short, loud effect seem quiet.
// A full-scale square wave measures 0, a full-scale sine -3.01; silence -inf.
float Loudness(const std::vector<float>& samples);

// Holds finished samples to a loudness (dBFS): within LoudnessTolerance of it, and peaks no higher
// than PeakLimit. One message per fault; empty when the samples pass.
std::vector<std::string> CheckSoundLevel(const std::vector<float>& samples, float targetLoudness);

// When an effect is first heard, in seconds: the start of the first 10 ms block whose RMS lies
// within 20 dB of the loudest block's (the blocks Loudness counts); infinity for silence.
float OnsetSeconds(const std::vector<float>& samples);

// The latest an effect may start: a cue answers the click or the event that plays it, and a fill
// starts with its machine.
constexpr float OnsetLimit = 0.02f;

// Holds an effect to start within OnsetLimit. One message per fault; empty when the samples pass.
std::vector<std::string> CheckSoundOnset(const std::vector<float>& samples);

// A canonical 44-byte-header WAVE file of 16-bit mono PCM at SampleRate.
std::vector<uint8_t> EncodeWave(const std::vector<float>& samples);

} // namespace Vorn::datagen
