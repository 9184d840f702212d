#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// A music file as the game hears it: decoded to 16-bit PCM by the game's own Ogg Vorbis reader.
struct DecodedMusic {
    uint32_t rate = 0;
    uint16_t channels = 0;
    std::vector<int16_t> samples; // interleaved frames

    uint64_t Frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

// False with a message naming the file when it cannot be read or decoded.
bool DecodeMusic(const std::string& path, DecodedMusic& music, std::string& error);

// What a music file must be: 44100 Hz stereo, exactly `frames` long, peaks below -1 dBFS, no DC,
// within 3 dB of the music's loudness, and a step from its last frame to its first below 2 % of
// full scale in each channel, so that it plays round without a click. One message per fault;
// empty when the music passes.
std::vector<std::string> CheckMusic(const DecodedMusic& music, uint64_t frames);

// The data folder's music: every piece there, decoding and passing CheckMusic, and no other file
// in the music folder, so the playlist finds no more songs than the jukebox can name. Each fault
// is a message naming its file.
std::vector<std::string> CheckMusicFolder(const std::string& dataFolder);

} // namespace Vorn::datagen
