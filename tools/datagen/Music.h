#pragma once

#include "tools/datagen/MusicScore.h"
#include "tools/datagen/MusicSynth.h"

#include <vector>

// Plays the composed music through the synth: the pieces of the music folder and the short
// result jingles that the effects use.
namespace Vorn::datagen {

// Where the music sits: a little under the short cues (-18 dBFS), so that they stay on top, with
// peaks at -3 dBFS before encoding (the encoder may add a fraction of a decibel).
constexpr float MusicLoudness = -20.0f;
constexpr float MusicPeak = 0.7079f;

// The whole piece, PieceFrames(piece) stereo frames at SampleRate, compressed and levelled. Its
// end leads into its start as any two neighbouring samples do.
StereoBuffer RenderPiece(const MusicPiece& piece);

enum class Jingle : uint8_t { Perfect, Goal, ExpertBadge, LevelComplete, LevelFail };

// A result fanfare played by the music's instruments, mono and not yet levelled.
std::vector<float> RenderJingle(Jingle jingle);

} // namespace Vorn::datagen
