#pragma once

#include "tools/datagen/MusicSynth.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The composition of the generated music: each piece's plan (key, tempo, form, style) and the
// score composed from it with fixed seeds: chords from a small table of progressions, voice-led
// electric-piano chords, a walking or root-fifth bass, a lead melody of chord tones with passing
// notes, and drums. Times are in beats of 4/4 bars; swing is applied when the score is played.
namespace Vorn::datagen {

enum class ChordQuality : uint8_t { Major, Minor, Dominant7, Major7, Minor7, Major6 };

struct Chord {
    int32_t root = 0; // semitones above the key's tonic, 0..11
    ChordQuality quality = ChordQuality::Major;

    bool operator==(const Chord& other) const { return root == other.root && quality == other.quality; }
};

// The chord's pitch classes above the tonic, root first.
std::vector<int32_t> ChordTones(const Chord& chord);

enum class Style : uint8_t { Calm, Bounce, Swing, Surf, Shuffle, Lounge, Finale };

// Every piece is a loop: its last bar leads into its first in time, and whatever still rings at
// the end (releases, cymbals, the room) sounds over its start, so it plays round without a seam.
struct MusicPiece {
    std::string file; // in the data folder
    std::string mood;
    Style style = Style::Calm;
    int32_t tonic = 0; // pitch class of the major key, 0 = C
    double bpm = 120.0;
    // One letter per section: 'I' a 2-bar intro, 'A' and 'B' 8-bar sections, 'T' a 2-bar
    // turnaround, 'E' a bar on the tonic that ends the tune before it starts again.
    std::string form;
    uint64_t seed = 0;
};

// The songs of the playlist, "music/music1.ogg" to "music/music6.ogg": as many as the jukebox
// has labels for. The params file's song order names these numbers, and datacheck holds it to them.
constexpr int32_t PlaylistSongs = 6;

// The loading loop first, then the songs music1 ... music6.
const std::vector<MusicPiece>& MusicPieces();

int32_t FormBars(const std::string& form);
double PieceSeconds(const MusicPiece& piece);
size_t PieceFrames(const MusicPiece& piece);
// Seconds from the start of the piece to a beat; with swing, off-beat eighths come late.
double BeatSeconds(const MusicPiece& piece, double beat);
// The swing of the piece's style: 0 straight, 1 triplet eighths.
double StyleSwing(Style style);

enum class Part : uint8_t { Melody, Comp, Bass, Pad };

struct ScoreNote {
    Part part = Part::Melody;
    Instrument instrument = Instrument::ElectricPiano;
    int32_t pitch = 60; // MIDI
    double beat = 0.0;  // onset from the start of the piece
    double beats = 1.0; // length
    float velocity = 0.8f;
};

struct DrumHit {
    Drum drum = Drum::Kick;
    double beat = 0.0;
    float velocity = 0.8f;
};

struct Score {
    std::vector<Chord> bars; // the chord of every bar
    // The first bar of every section, and the section's letter.
    std::vector<int32_t> sectionStarts;
    std::string sectionLetters;
    std::vector<ScoreNote> notes;
    std::vector<DrumHit> drums;
};

Score Compose(const MusicPiece& piece);

// Whether two notes sounding together rub: the upper one a semitone above the lower one or one of
// its octaves (a minor second or ninth). A major seventh does not rub.
bool Clashes(int32_t a, int32_t b);

} // namespace Vorn::datagen
