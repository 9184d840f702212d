#pragma once

#include "tools/datagen/MusicSynth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// libvorbisenc's quality-based bit rate for the music: 4 on its -1..10 scale.
constexpr float MusicQuality = 0.4f;

// Encodes stereo samples (-1..1 at SampleRate) as one Ogg Vorbis stream with libvorbisenc,
// quality on its 0..1 scale. The stream's serial number is given, so the same samples always give
// the same bytes. False with a message, and out untouched, when the channels differ in length,
// hold nothing or hold a sample that is not a finite number, or the quality lies outside -0.1..1.
bool EncodeOggVorbis(const StereoBuffer& audio, float quality, uint32_t serial, std::vector<uint8_t>& out, std::string& error);

} // namespace Vorn::datagen
