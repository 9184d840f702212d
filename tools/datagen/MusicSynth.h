#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The voices of the generated music and the processing of a mix: pitched instruments, drums, a
// reverb, a gentle compressor and the levelling. Everything runs at SampleRate and is
// deterministic: noise comes from fixed seeds, never from the clock.
namespace Vorn::datagen {

enum class Instrument : uint8_t {
    ElectricPiano, // two-operator FM with a short metallic tine at the attack
    Bass,          // fingered electric bass
    UprightBass,   // a rounder, shorter bass for walking lines
    Marimba,       // wooden bar: the fundamental and its fourth and tenth partials
    Clarinet,      // odd harmonics with a delayed vibrato
    Guitar,        // a plucked string (Karplus-Strong)
    Vibraphone,    // metal bar with the motor's tremolo
    Brass,         // two detuned saws through a swelling low-pass
    WahTrumpet,    // a muted trumpet whose filter opens and closes over each note
    Pad,           // a slow saw pad for held chords
    Flute,         // a breathy sine with a chiff at the attack and a delayed vibrato
    Harmonica,     // a reed: all harmonics, the odd ones stronger, with a hand's tremolo
};

enum class Drum : uint8_t { Kick, Snare, Brush, Rim, ClosedHat, OpenHat, Ride, Crash, Shaker };

// The frequency of a MIDI pitch (69 = A4 = 440 Hz); fractions detune.
float PitchFrequency(float pitch);

// One note, mono: held for `seconds`, then released. The samples run to the end of the release
// and start and end at exactly 0, so that no note clicks. velocity 0..1 sets the loudness and,
// for most voices, the brightness; the seed varies the plucked and breathy voices.
std::vector<float> RenderNote(Instrument instrument, float pitch, float seconds, float velocity, uint64_t seed);
// How long a note sounds after its release starts, in seconds.
float ReleaseSeconds(Instrument instrument);

// One drum hit at full strength, mono, starting and ending at exactly 0.
std::vector<float> RenderDrum(Drum drum, uint64_t seed);

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBuffer(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t Frames() const { return left.size(); }
    // Adds mono samples from frame `at` on, panned (-1 left .. 1 right) at equal power. With wrap
    // the samples past the end continue at the start, as a loop plays them; otherwise they are cut.
    void Mix(const std::vector<float>& mono, int64_t at, float gain, float pan, bool wrap);
};

// A stereo room (the Freeverb design: eight damped combs and four all-passes per side, the right
// side's delays a little longer). size and damping 0..1.
class Reverb {
public:
    Reverb(float size, float damping);
    // Adds the room's answer to `send` into out, scaled by wet. With loop the send is played
    // through once beforehand, so that the room already rings with the loop's end at its start.
    void Process(const std::vector<float>& send, StereoBuffer& out, float wet, bool loop);

private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        size_t at = 0;
    };
    void Run(const std::vector<float>& send, StereoBuffer* out, float wet);

    float feedback = 0.0f;
    float damping = 0.0f;
    std::vector<Comb> combs[2];
    std::vector<AllPass> allPasses[2];
};

// Removes any DC with a 10 Hz high-pass. The buffer is a loop: it is run through twice, so that
// the filter starts from the state the loop's end leaves.
void BlockDc(StereoBuffer& buffer);

// A gentle stereo-linked compressor: ratio 2:1 above thresholdDb (soft knee), 10 ms attack,
// 250 ms release. The buffer is a loop: the detector is run through it once beforehand, as the
// reverb is.
void Compress(StereoBuffer& buffer, float thresholdDb);

// The mix's loudness (Loudness of the mid signal, dBFS) and its highest sample.
float StereoLoudness(const StereoBuffer& buffer);
float StereoPeak(const StereoBuffer& buffer);

// Scales the buffer to the loudness, lower where its peak would otherwise pass peakLimit.
void Level(StereoBuffer& buffer, float loudnessDb, float peakLimit);

} // namespace Vorn::datagen
