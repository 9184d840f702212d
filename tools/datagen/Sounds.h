#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

constexpr int32_t SampleRate = 44100;

// A synthesised effect: mono samples in -1..1, and whether it must loop without a click.
struct Sound {
    std::vector<float> samples;
    bool loop = false;
};

// The effect of a sound resource name; false for a name no recipe knows.
bool MakeSound(const std::string& name, Sound& sound);

// Levels the effect to a peak of -3 dBFS; a one-shot gets 5 ms fades at both ends, a loop a
// crossfaded seam so that its last sample leads smoothly into its first.
void FinishSound(Sound& sound);

// A canonical 44-byte-header WAVE file of 16-bit mono PCM at SampleRate.
std::vector<uint8_t> EncodeWave(const std::vector<float>& samples);

} // namespace Vorn::datagen
