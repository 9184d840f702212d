/*
 * Synthesises music as float samples: notes and drum hits are rendered to mono vectors, and a
 * stereo buffer collects and finishes them. RenderNote turns pitch and length into a frequency and
 * two frame counts, then hands them to one voice function, which fills a vector sample by sample
 * and ends in ShapeEdges. RenderDrum does the same from a table of lengths and filter settings.
 * StereoBuffer::Mix adds such vectors to the mix, and Reverb, BlockDc, Compress and Level work on
 * the buffer in place. For looped pieces Mix can wrap around the end, and the stages with memory
 * can run twice. Noise comes only from the caller's seed.
 */
#include "tools/datagen/MusicSynth.h"

#include "tools/datagen/Canvas.h"
#include "tools/datagen/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vorn::datagen {

namespace {

// Rounds to the nearest whole frame; a negative time gives 0 frames.
size_t Frames(float seconds)
{
    return static_cast<size_t>(std::max(0.0f, seconds) * Rate + 0.5f);
}

// A sine of a phase in cycles, from a table: the synth needs millions of them per piece.
float Sine(float cycles)
{
    constexpr size_t Size = 4096;
    // Built once, on first use. The extra last entry, sin of a full turn, lets the interpolation
    // read table[i + 1] at the last step without a wrap.
    static const std::array<float, Size + 1> table = [] {
        std::array<float, Size + 1> t {};
        for (size_t i = 0; i <= Size; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * static_cast<double>(i) / static_cast<double>(Size)));
        return t;
    }();
    // Taking the floor away also brings negative phases into one cycle.
    const float x = (cycles - std::floor(cycles)) * static_cast<float>(Size);
    // For a tiny negative phase such as -1e-9 the subtraction rounds to 1.0, so x is 4096. The
    // clamp then gives i = 4095 and f = 1, which reads the last entry and stays inside the table.
    const auto i = std::min(static_cast<size_t>(x), Size - 1);
    const float f = x - static_cast<float>(i);
    return table[i] + f * (table[i + 1] - table[i]);
}

// The factor that makes a level fall by e every tau seconds when applied once per sample.
float DecayPerSample(float tau)
{
    return std::exp(-1.0f / (tau * Rate));
}

// A saw with its step smoothed by a polynomial band-limited step, so that high notes do not alias.
class Saw {
public:
    float Next(float increment)
    {
        // The increment is frequency over sample rate. One subtraction is enough to wrap only
        // while it is below 1, and the two smoothed zones below stay apart only while it is below
        // 0.5.
        phase += increment;
        if (phase >= 1.0f)
            phase -= 1.0f;
        float v = 2.0f * phase - 1.0f;
        // Just after the wrap t runs from 0 to 1: at 0 the saw's -1 is corrected to 0, at 1 the
        // correction has faded out.
        if (phase < increment) {
            const float t = phase / increment;
            v -= t + t - t * t - 1.0f;
        } else if (phase > 1.0f - increment) {
            // Just before the wrap t runs from -1 to 0: no correction at -1, and at 0 the saw's +1
            // is brought down to 0, where the other side of the step picks up.
            const float t = (phase - 1.0f) / increment;
            v -= t * t + t + t + 1.0f;
        }
        return v;
    }

private:
    float phase = 0.0f;
};

// The state-variable filter of the topology-preserving transform (Zavalishin): stable however
// fast its cut-off moves.
class Filter {
public:
    // Must be called before the first Run, since the coefficients start at 0. It leaves the two
    // state values alone, which is why Horn can call it again in the middle of a note.
    void Set(float cutoff, float q)
    {
        // The tangent grows without bound towards half the sample rate, so the cut-off is held at
        // 0.45 of the rate.
        const float g = std::tan(Pi * std::min(cutoff, Rate * 0.45f) / Rate);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // One input sample updates low, band and high together, and callers read whichever they need
    // afterwards. The band output peaks at q times the input, so a higher q is also louder there.
    void Run(float v0)
    {
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        // The state is advanced only after v1 and v2 are worked out, because both depend on the
        // old values.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        low = v2;
        band = v1;
        high = v0 - k * v1 - v2;
    }

    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;

private:
    float k = 1.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float ic1 = 0.0f;
    float ic2 = 0.0f;
};

// Raised-cosine edges: the first `attack` samples rise from exactly 0, and from `held` on the
// samples fall to exactly 0 at the last one.
void ShapeEdges(std::vector<float>& out, size_t attack, size_t held)
{
    // Clamped before the loop, so that a vector shorter than the attack still gets a whole rise
    // over its own length.
    attack = std::min(attack, out.size());
    for (size_t i = 0; i < attack; ++i)
        out[i] *= 0.5f - 0.5f * std::cos(Pi * static_cast<float>(i) / static_cast<float>(attack));
    // Leaves at least one sample to silence. The vector must not be empty, as size() - 1 would
    // then wrap around.
    if (held >= out.size())
        held = out.size() - 1;
    const size_t release = out.size() - held;
    for (size_t i = 0; i < release; ++i) {
        // Dividing by release - 1 puts the zero on the last sample itself: a release of 3 samples
        // is scaled by 1, 0.5 and 0. A release of one sample goes straight to 0.
        const float k = release > 1 ? static_cast<float>(i) / static_cast<float>(release - 1) : 1.0f;
        out[held + i] *= 0.5f + 0.5f * std::cos(Pi * k);
    }
}

// A vibrato that fades in after `delay` seconds: the pitch factor at time t.
float Vibrato(float t, float delay, float depth, float rate)
{
    if (t <= delay)
        return 1.0f;
    // The sine runs on the note's own time, not from the end of the delay, so it may be anywhere
    // in its cycle here; growing the depth from 0 keeps the pitch from jumping.
    const float fadeIn = std::min(1.0f, (t - delay) / 0.3f);
    return 1.0f + depth * fadeIn * Sine(rate * t);
}

// Phase modulation by a sine of the same frequency, plus a short bell tone. Velocity raises the
// modulation depth and the bell as well as the volume, so harder notes are brighter. At velocity 1
// the depth starts at 2.5 + 0.15 and sinks to 0.15, leaving nearly a plain sine.
std::vector<float> ElectricPiano(float f, size_t held, size_t total, float velocity)
{
    std::vector<float> out(total);
    const float increment = f / Rate;
    const float index = 0.5f + 2.0f * velocity;
    const float tineLevel = 0.08f + 0.2f * velocity;
    // Higher notes die sooner: 1.8 s at 261.6 Hz and 0.9 s two octaves up. At 65.4 Hz the formula
    // gives 3.6 s, which is cut to 3.
    const float bodyDecay = DecayPerSample(std::clamp(1.8f * std::sqrt(261.6f / f), 0.5f, 3.0f));
    const float indexDecay = DecayPerSample(0.3f);
    const float tineDecay = DecayPerSample(0.03f);
    float phase = 0.0f;
    float body = 1.0f;
    float brightness = 1.0f;
    float tine = 1.0f;
    for (size_t i = 0; i < total; ++i) {
        const float modulator = Sine(phase);
        const float carrier = Sine(phase + (index * brightness + 0.15f) * modulator * 0.159f);
        // The inner 14 is a whole number, so wrapping the phase at 1 leaves this sine continuous.
        // The same holds for the whole-number harmonics in the other voices.
        const float bell = Sine(phase + 0.13f * Sine(14.0f * phase)) * tineLevel * tine;
        out[i] = (0.8f * carrier + bell) * body * velocity;
        phase += increment;
        if (phase >= 1.0f)
            phase -= 1.0f;
        body *= bodyDecay;
        brightness *= indexDecay;
        tine *= tineDecay;
    }
    ShapeEdges(out, Frames(0.002f), held);
    return out;
}

// Fundamental plus harmonics that fade faster than the body, and a brief thump at four times the
// pitch. The upright setting has a stronger thump, shorter decays and a lower sustain.
std::vector<float> Bass(float f, size_t held, size_t total, float velocity, bool upright)
{
    std::vector<float> out(total);
    const float increment = f / Rate;
    const float harmonicsDecay = DecayPerSample(upright ? 0.07f : 0.15f);
    const float bodyDecay = DecayPerSample(upright ? 0.6f : 0.8f);
    const float sustain = upright ? 0.15f : 0.35f;
    const float thumpDecay = DecayPerSample(0.02f);
    float phase = 0.0f;
    float harmonics = 1.0f;
    float body = 1.0f;
    float thump = upright ? 0.5f : 0.25f;
    for (size_t i = 0; i < total; ++i) {
        const float v = Sine(phase) + (0.45f * Sine(2.0f * phase) + 0.2f * Sine(3.0f * phase)) * harmonics +
                        thump * Sine(4.0f * phase);
        // The envelope comes after the tanh, so the amount of saturation does not fall as the note
        // fades. The body decays to the sustain level, not to 0; ShapeEdges ends the note.
        out[i] = std::tanh(1.2f * v) * (sustain + (1.0f - sustain) * body) * velocity;
        phase += increment;
        if (phase >= 1.0f)
            phase -= 1.0f;
        harmonics *= harmonicsDecay;
        body *= bodyDecay;
        thump *= thumpDecay;
    }
    ShapeEdges(out, Frames(0.004f), held);
    return out;
}

// Odd harmonics with a little lowpassed noise as breath. Velocity strengthens the harmonics, so
// loud notes are also brighter.
std::vector<float> Clarinet(float f, size_t held, size_t total, float velocity, Random& random)
{
    std::vector<float> out(total);
    const float bright = 0.5f + 0.5f * velocity;
    const float h3 = 0.4f * bright;
    // Harmonics that would reach 12 kHz are left out: the fifth from 2400 Hz upwards, the seventh
    // from about 1714 Hz.
    const float h5 = f * 5.0f < 12000.0f ? 0.22f * bright : 0.0f;
    const float h7 = f * 7.0f < 12000.0f ? 0.1f * bright : 0.0f;
    float phase = 0.0f;
    float breath = 0.0f;
    for (size_t i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float v = Sine(phase) + h3 * Sine(3.0f * phase) + h5 * Sine(5.0f * phase) + h7 * Sine(7.0f * phase);
        breath += 0.05f * (random.Range(-1.0f, 1.0f) - breath);
        out[i] = (0.85f * v + 0.4f * breath) * velocity;
        // The changing frequency is summed into the phase rather than multiplied by t, so vibrato
        // bends the pitch without breaks in the wave.
        phase += f * Vibrato(t, 0.25f, 0.004f, 5.2f) / Rate;
        if (phase >= 1.0f)
            phase -= 1.0f;
    }
    ShapeEdges(out, Frames(0.025f), held);
    return out;
}

// Karplus-Strong with a fractional delay: the averaging in the loop delays half a sample, the
// line the rest, read between two samples so that the pitch is exact.
std::vector<float> Guitar(float f, size_t held, size_t total, float velocity, Random& random)
{
    std::vector<float> out(total, 0.0f);
    const float period = Rate / f;
    const float delay = period - 0.5f;
    // A period of 100.2 samples gives a delay of 99.7: whole is 99 and part 0.7, so the loop reads
    // 70% of the way from the sample 99 back to the one 100 back.
    const auto whole = static_cast<size_t>(delay);
    const float part = delay - static_cast<float>(whole);
    // Applied once per trip round the loop. A second holds Rate / period trips, so this factor
    // alone makes the level fall by e in 1.4 s at any pitch.
    const float loss = std::exp(-period / (1.4f * Rate));
    // The pluck: noise lowpassed by the strength of the pick, its mean removed so that the string
    // carries no DC.
    const size_t pluck = std::min(total, static_cast<size_t>(std::ceil(period)) + 1);
    std::vector<float> excitation(pluck);
    float low = 0.0f;
    // A harder pluck follows the noise more closely and keeps more of its highs.
    const float pick = 0.35f + 0.5f * velocity;
    for (float& v : excitation) {
        low += pick * (random.Range(-1.0f, 1.0f) - low);
        v = low;
    }
    float mean = 0.0f;
    for (const float v : excitation)
        mean += v;
    mean /= static_cast<float>(pluck);
    std::vector<float> line(total, 0.0f);
    float previous = 0.0f;
    for (size_t i = 0; i < total; ++i) {
        float v = 0.0f;
        if (i < pluck)
            v = excitation[i] - mean;
        // Strictly greater, because the read also needs the sample at i - whole - 1.
        if (i > whole) {
            const float a = line[i - whole];
            const float b = line[i - whole - 1];
            const float delayed = a + part * (b - a);
            // Averaging two neighbouring reads dulls the high partials on each trip, so the tone
            // darkens as it rings.
            v += loss * 0.5f * (delayed + previous);
            previous = delayed;
        }
        line[i] = v;
        out[i] = v * velocity * 1.4f;
    }
    ShapeEdges(out, Frames(0.0015f), held);
    return out;
}

// A struck bar: the fundamental and two higher modes, each dying away at its own rate; the
// vibraphone's motor adds a tremolo.
struct BarVoice {
    float ring;       // the fundamental's decay at 440 Hz, longer for lower notes
    float ringLow;    // and its bounds
    float ringHigh;
    float decay4;     // the fourth partial's decay
    float decayHigh;  // the high mode's decay
    float level4;     // the fourth partial: level4 + level4Velocity * velocity
    float level4Velocity;
    float levelHigh;  // the high mode, times velocity
    float ratioHigh;  // the high mode's frequency over the fundamental's
    float tremolo;    // depth of the motor's 5 Hz tremolo
    float attack;     // seconds
};

// Both tables are filled by position, so their values must stay in the order of BarVoice's fields.
constexpr BarVoice MarimbaBar {0.9f, 0.25f, 1.2f, 0.1f, 0.025f, 0.1f, 0.3f, 0.08f, 9.8f, 0.0f, 0.001f};
constexpr BarVoice VibraphoneBar {2.6f, 1.0f, 4.0f, 0.35f, 0.08f, 0.0f, 0.25f, 0.05f, 10.0f, 0.3f, 0.0015f};

std::vector<float> Bar(const BarVoice& bar, float f, size_t held, size_t total, float velocity)
{
    std::vector<float> out(total);
    const float increment = f / Rate;
    // A vibraphone bar rings 2.6 s at 440 Hz; at 110 Hz the formula gives 5.2 s, held to the bound
    // of 4 s.
    const float decay1 = DecayPerSample(std::clamp(bar.ring * std::sqrt(440.0f / f), bar.ringLow, bar.ringHigh));
    const float decay4 = DecayPerSample(bar.decay4);
    const float decayHigh = DecayPerSample(bar.decayHigh);
    float phase = 0.0f;
    float a1 = 1.0f;
    float a4 = bar.level4Velocity * velocity + bar.level4;
    // A mode above 16 kHz would alias on the high notes.
    float aHigh = f * bar.ratioHigh < 16000.0f ? bar.levelHigh * velocity : 0.0f;
    for (size_t i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / Rate;
        // The motor only lowers the level: a depth of 0.3 moves it between 0.7 and 1, and a depth
        // of 0 leaves it at 1.
        const float motor = 1.0f - bar.tremolo * (0.5f + 0.5f * Sine(5.0f * t));
        out[i] = (a1 * Sine(phase) + a4 * Sine(4.0f * phase) + aHigh * Sine(bar.ratioHigh * phase)) * motor * velocity;
        phase += increment;
        if (phase >= 1.0f)
            phase -= 1.0f;
        a1 *= decay1;
        a4 *= decay4;
        aHigh *= decayHigh;
    }
    ShapeEdges(out, Frames(bar.attack), held);
    return out;
}

// Brass swells its filter open at the attack and settles; the wah trumpet opens over the first
// part of the note and closes towards its end.
std::vector<float> Horn(float f, size_t held, size_t total, float velocity, bool wah)
{
    std::vector<float> out(total);
    Saw first;
    Saw second;
    Filter filter;
    const float heldSeconds = static_cast<float>(held) / Rate;
    // The brass's second saw is 0.3% sharp, which at 440 Hz beats about 1.3 times a second. For
    // the wah both saws run in step and add up to one.
    const float detune = wah ? 1.0f : 1.003f;
    for (size_t i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / Rate;
        // The cut-off is refreshed every 16 samples to save the costly tan, pow and exp calls.
        // Sample 0 is included, so the filter is set before its first Run.
        if (i % 16 == 0) {
            float open = 0.0f;
            if (wah) {
                // k reaches 1 when the key is let go. With the factor 1.15 the arch peaks at about
                // 43% of the held time and is closed from about 87%, staying so through the
                // release. The 0.05 s floor keeps very short notes from sweeping too fast.
                const float k = std::min(1.0f, t / std::max(0.05f, heldSeconds));
                // sin(pi) in floats lies a hair below zero, whose power of 1.5 is not a number.
                const float arch = std::max(0.0f, std::sin(Pi * std::min(1.0f, k * 1.15f)));
                open = std::pow(arch, 1.5f) * (3.0f + 3.0f * velocity);
            } else {
                const float swell = 1.0f - std::exp(-t / 0.04f);
                // At velocity 1 the opening settles at 0.7 * 6.5 = 4.55, a cut-off of 5.75 times
                // the pitch.
                open = swell * (0.7f + 0.3f * std::exp(-t / 0.25f)) * (2.5f + 4.0f * velocity);
            }
            filter.Set(f * (1.2f + open), wah ? 2.5f : 0.9f);
        }
        const float pitch = f * Vibrato(t, wah ? 0.15f : 0.3f, wah ? 0.012f : 0.005f, wah ? 5.5f : 5.0f);
        filter.Run(0.5f * (first.Next(pitch / Rate) + second.Next(pitch * detune / Rate)));
        out[i] = filter.low * velocity;
    }
    ShapeEdges(out, Frames(wah ? 0.03f : 0.02f), held);
    return out;
}

// One saw through a fixed lowpass, so low notes keep more of their harmonics than high ones.
std::vector<float> Pad(float f, size_t held, size_t total, float velocity)
{
    std::vector<float> out(total);
    Saw saw;
    Filter filter;
    filter.Set(1400.0f, 0.7f);
    for (size_t i = 0; i < total; ++i) {
        filter.Run(saw.Next(f / Rate));
        out[i] = filter.low * velocity;
    }
    // The slow rise is cut to the held time, so on a short note it is over before the release
    // starts.
    ShapeEdges(out, std::min(Frames(0.35f), held), held);
    return out;
}

// Three harmonics plus noise from a band centred on the octave above the note. The noise starts at
// 0.78 and drops quickly to 0.18, which makes the breathy onset.
std::vector<float> Flute(float f, size_t held, size_t total, float velocity, Random& random)
{
    std::vector<float> out(total);
    Filter breath;
    breath.Set(f * 2.0f, 1.5f);
    const float chiffDecay = DecayPerSample(0.04f);
    float chiff = 0.6f;
    float phase = 0.0f;
    for (size_t i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / Rate;
        breath.Run(random.Range(-1.0f, 1.0f));
        const float tone = Sine(phase) + 0.12f * Sine(2.0f * phase) + 0.05f * Sine(3.0f * phase);
        out[i] = (tone + (0.18f + chiff) * breath.band) * velocity;
        phase += f * Vibrato(t, 0.3f, 0.005f, 4.8f) / Rate;
        if (phase >= 1.0f)
            phase -= 1.0f;
        chiff *= chiffDecay;
    }
    ShapeEdges(out, Frames(0.04f), held);
    return out;
}

// A sum of harmonics with the even ones weakened. Velocity lowers the exponent from 1.6 towards
// 1.1, so the upper harmonics come out more in loud notes.
std::vector<float> Harmonica(float f, size_t held, size_t total, float velocity)
{
    std::vector<float> out(total);
    // Harmonics up to 7 kHz, so that even the high notes stay soft rather than shrill.
    const auto harmonics = std::max(1, std::min(14, static_cast<int>(7000.0f / f)));
    float weights[14] = {};
    for (int n = 1; n <= harmonics; ++n)
        weights[n - 1] = (n % 2 == 1 ? 1.0f : 0.55f) / std::pow(static_cast<float>(n), 1.6f - 0.5f * velocity);
    float phase = 0.0f;
    for (size_t i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / Rate;
        float v = 0.0f;
        for (int n = 1; n <= harmonics; ++n)
            v += weights[n - 1] * Sine(static_cast<float>(n) * phase);
        // A tremolo that only dips, at most to 0.82, and grows in over the first 0.4 s.
        const float hand = 1.0f - 0.18f * (0.5f + 0.5f * Sine(5.5f * t)) * std::min(1.0f, t / 0.4f);
        out[i] = 0.6f * v * hand * velocity;
        phase += f * Vibrato(t, 0.35f, 0.003f, 5.5f) / Rate;
        if (phase >= 1.0f)
            phase -= 1.0f;
    }
    ShapeEdges(out, Frames(0.02f), held);
    return out;
}

// The 808's metallic source: six square waves at inharmonic frequencies.
float Metal(float t, float scale)
{
    static const float Frequencies[] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
    float v = 0.0f;
    for (const float f : Frequencies)
        v += Sine(f * scale * t) >= 0.0f ? 1.0f : -1.0f;
    return v / 6.0f;
}

} // namespace

// Equal temperament: 69 gives 440 Hz, each 12 steps double it, and fractional pitches fall in
// between.
float PitchFrequency(float pitch)
{
    return 440.0f * std::pow(2.0f, (pitch - 69.0f) / 12.0f);
}

// The fade that RenderNote adds after the held time, so a note's samples last longer than its
// written length.
float ReleaseSeconds(Instrument instrument)
{
    switch (instrument) {
    case Instrument::ElectricPiano:
        return 0.12f;
    case Instrument::Bass:
    case Instrument::UprightBass:
        return 0.05f;
    case Instrument::Marimba:
        return 0.08f;
    case Instrument::Clarinet:
    case Instrument::Brass:
    case Instrument::WahTrumpet:
        return 0.08f;
    case Instrument::Guitar:
        return 0.06f;
    case Instrument::Vibraphone:
        return 0.15f;
    case Instrument::Pad:
        return 0.6f;
    case Instrument::Flute:
    case Instrument::Harmonica:
        return 0.08f;
    }
    return 0.1f;
}

// An electric-piano note of 0.5 s comes back 0.62 s long. Equal arguments give equal samples; the
// seed matters only to the clarinet, guitar and flute, which draw noise.
std::vector<float> RenderNote(Instrument instrument, float pitch, float seconds, float velocity, uint64_t seed)
{
    const float f = PitchFrequency(pitch);
    // These minimums give a vector of at least 3 samples, which ShapeEdges and the guitar's mean
    // need even for a note of length 0.
    const size_t held = std::max<size_t>(Frames(seconds), 1);
    const size_t total = held + std::max<size_t>(Frames(ReleaseSeconds(instrument)), 2);
    Random random(seed);
    switch (instrument) {
    case Instrument::ElectricPiano:
        return ElectricPiano(f, held, total, velocity);
    case Instrument::Bass:
    case Instrument::UprightBass:
        return Bass(f, held, total, velocity, instrument == Instrument::UprightBass);
    case Instrument::Marimba:
        return Bar(MarimbaBar, f, held, total, velocity);
    case Instrument::Clarinet:
        return Clarinet(f, held, total, velocity, random);
    case Instrument::Guitar:
        return Guitar(f, held, total, velocity, random);
    case Instrument::Vibraphone:
        return Bar(VibraphoneBar, f, held, total, velocity);
    case Instrument::Brass:
    case Instrument::WahTrumpet:
        return Horn(f, held, total, velocity, instrument == Instrument::WahTrumpet);
    case Instrument::Pad:
        return Pad(f, held, total, velocity);
    case Instrument::Flute:
        return Flute(f, held, total, velocity, random);
    case Instrument::Harmonica:
        return Harmonica(f, held, total, velocity);
    }
    return std::vector<float>(total, 0.0f);
}

namespace {

// A drum's length and the two filters its noise or metal runs through (a cut-off of 0: unused).
struct DrumShape {
    float seconds;
    float cutoff;
    float q;
    float secondCutoff;
    float secondQ;
};

// The lengths cut the exponential decays in RenderDrum short, so a slower decay there may need a
// longer time here.
DrumShape ShapeOf(Drum drum)
{
    switch (drum) {
    case Drum::Kick:
        return {0.45f, 0.0f, 0.0f, 0.0f, 0.0f};
    case Drum::Snare:
        return {0.35f, 1200.0f, 0.7f, 8000.0f, 0.7f};
    case Drum::Brush:
        return {0.3f, 4000.0f, 0.6f, 0.0f, 0.0f};
    case Drum::Rim:
        return {0.08f, 0.0f, 0.0f, 0.0f, 0.0f};
    case Drum::ClosedHat:
        return {0.12f, 7500.0f, 0.7f, 0.0f, 0.0f};
    case Drum::OpenHat:
        return {0.6f, 7500.0f, 0.7f, 0.0f, 0.0f};
    case Drum::Ride:
        return {1.4f, 6000.0f, 0.8f, 8000.0f, 0.7f};
    case Drum::Crash:
        return {2.2f, 3500.0f, 0.7f, 5000.0f, 0.8f};
    case Drum::Shaker:
        return {0.16f, 6500.0f, 1.0f, 0.0f, 0.0f};
    }
    return {0.3f, 0.0f, 0.0f, 0.0f, 0.0f};
}

} // namespace

std::vector<float> RenderDrum(Drum drum, uint64_t seed)
{
    Random random(seed);
    const DrumShape shape = ShapeOf(drum);
    std::vector<float> out(Frames(shape.seconds));
    Filter filter;
    Filter second;
    if (shape.cutoff > 0.0f)
        filter.Set(shape.cutoff, shape.q);
    if (shape.secondCutoff > 0.0f)
        second.Set(shape.secondCutoff, shape.secondQ);
    float kickPhase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        // Drawn on each sample whichever drum plays, so the noise sequence depends on the seed
        // alone.
        const float noise = random.Range(-1.0f, 1.0f);
        float v = 0.0f;
        switch (drum) {
        case Drum::Kick:
            // The pitch drops from 148 Hz towards 48 Hz within a few hundredths of a second.
            // Because it moves, the phase has to be summed; the fixed tones of the other drums can
            // use t directly.
            kickPhase += (48.0f + 100.0f * std::exp(-t / 0.025f)) / Rate;
            v = Sine(kickPhase) * std::exp(-t / 0.28f) + 0.15f * noise * std::exp(-t / 0.002f);
            break;
        case Drum::Snare:
            filter.Run(noise);
            // Feeding the first filter's high output to the second and taking its low keeps the
            // noise between about 1200 and 8000 Hz. The order of the two calls matters.
            second.Run(filter.high);
            v = 0.55f * (Sine(185.0f * t) + 0.5f * Sine(330.0f * t)) * std::exp(-t / 0.06f) +
                0.9f * second.low * std::exp(-t / 0.12f);
            break;
        case Drum::Brush:
            filter.Run(noise);
            v = 1.6f * filter.band * std::min(1.0f, t / 0.01f) * std::exp(-t / 0.09f);
            break;
        case Drum::Rim:
            v = (Sine(1700.0f * t) * std::exp(-t / 0.012f) + 0.5f * Sine(420.0f * t) * std::exp(-t / 0.02f) +
                 0.3f * noise * std::exp(-t / 0.003f));
            break;
        case Drum::ClosedHat:
        case Drum::OpenHat:
            filter.Run(Metal(t, 1.9f) + 0.5f * noise);
            // Open and closed hats share source and filter; only the decay here and the length in
            // ShapeOf differ.
            v = filter.high * std::exp(-t / (drum == Drum::OpenHat ? 0.22f : 0.03f));
            break;
        case Drum::Ride:
            // Here the filters work side by side, one on the metal and one on the noise; the crash
            // swaps the two sources.
            filter.Run(Metal(t, 2.2f));
            second.Run(noise);
            v = 0.5f * filter.band * std::exp(-t / 0.7f) + 0.15f * Sine(3200.0f * t) * std::exp(-t / 0.4f) +
                0.2f * second.high * std::exp(-t / 0.5f);
            break;
        case Drum::Crash:
            filter.Run(noise);
            second.Run(Metal(t, 2.5f));
            v = filter.high * std::exp(-t / 0.9f) + 0.5f * second.band * std::exp(-t / 0.6f);
            break;
        case Drum::Shaker:
            filter.Run(noise);
            v = 1.5f * filter.band * std::min(1.0f, t / 0.015f) * std::exp(-t / 0.045f);
            break;
        }
        out[i] = v;
    }
    // A 5 ms fade brings whatever still sounds to 0. The subtraction needs a drum longer than
    // that; the shortest in the table lasts 80 ms.
    ShapeEdges(out, Frames(0.0005f), out.size() - Frames(0.005f));
    return out;
}

void StereoBuffer::Mix(const std::vector<float>& mono, int64_t at, float gain, float pan, bool wrap)
{
    const size_t frames = Frames();
    if (frames == 0)
        return;
    // Constant-power panning: the angle goes from 0 at the left to a quarter turn at the right. In
    // the centre both sides get about 0.707 of the gain, so the power stays the same as a sound
    // moves.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * Pi / 4.0f;
    const float leftGain = gain * std::cos(angle);
    const float rightGain = gain * std::sin(angle);
    const auto length = static_cast<int64_t>(frames);
    for (size_t i = 0; i < mono.size(); ++i) {
        // The start may be negative or the end may lie past the buffer. Without wrap those samples
        // are dropped; with it they are added at the other end.
        int64_t position = at + static_cast<int64_t>(i);
        if (wrap)
            position = ((position % length) + length) % length;
        else if (position < 0 || position >= length)
            continue;
        const auto p = static_cast<size_t>(position);
        left[p] += mono[i] * leftGain;
        right[p] += mono[i] * rightGain;
    }
}

// The feedback must stay below 1 or the combs would grow without end; a size of 1 gives 0.98.
Reverb::Reverb(float size, float damp)
    : feedback(0.7f + 0.28f * size), damping(0.4f * damp)
{
    static const size_t CombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const size_t AllPassLengths[] = {556, 441, 341, 225};
    constexpr size_t StereoSpread = 23;
    for (size_t side = 0; side < 2; ++side) {
        // The right side's lines are 23 samples longer, 1139 against 1116 for the first, so a mono
        // send returns different echoes left and right.
        for (const size_t length : CombLengths)
            combs[side].push_back(Comb {std::vector<float>(length + side * StereoSpread, 0.0f)});
        for (const size_t length : AllPassLengths)
            allPasses[side].push_back(AllPass {std::vector<float>(length + side * StereoSpread, 0.0f)});
    }
}

// Each side sums eight combs in parallel, then passes the sum through four all-passes in series.
// Only the wet sound is added to out, which must hold at least as many frames as send. The lines
// keep their contents, so a later call carries on from the ringing tail.
void Reverb::Run(const std::vector<float>& send, StereoBuffer* out, float wet)
{
    for (size_t i = 0; i < send.size(); ++i) {
        // At a feedback of 0.98 a comb can build low frequencies up 50 times, and eight are
        // summed, so the input is scaled far down.
        const float input = send[i] * 0.015f;
        for (size_t side = 0; side < 2; ++side) {
            float sum = 0.0f;
            for (Comb& comb : combs[side]) {
                // The oldest sample is read before its slot is overwritten. The fed-back copy
                // passes a one-pole lowpass, so highs die away sooner than lows.
                const float v = comb.line[comb.at];
                comb.store = v * (1.0f - damping) + comb.store * damping;
                comb.line[comb.at] = input + comb.store * feedback;
                comb.at = comb.at + 1 == comb.line.size() ? 0 : comb.at + 1;
                sum += v;
            }
            for (AllPass& pass : allPasses[side]) {
                const float delayed = pass.line[pass.at];
                pass.line[pass.at] = sum + delayed * 0.5f;
                pass.at = pass.at + 1 == pass.line.size() ? 0 : pass.at + 1;
                sum = delayed - sum;
            }
            if (out != nullptr)
                (side == 0 ? out->left : out->right)[i] += sum * wet;
        }
    }
}

void Reverb::Process(const std::vector<float>& send, StereoBuffer& out, float wet, bool loop)
{
    // The silent first run fills the lines with the tail of the piece's end, and the second then
    // begins with that tail sounding, as it does when the loop comes round.
    if (loop)
        Run(send, nullptr, wet);
    Run(send, &out, wet);
}

void BlockDc(StereoBuffer& buffer)
{
    // A one-pole highpass at about 10 Hz: nearer to 1 means a lower corner and a longer settling
    // time.
    const float r = 1.0f - 2.0f * Pi * 10.0f / Rate;
    for (std::vector<float>* channel : {&buffer.left, &buffer.right}) {
        std::vector<float>& s = *channel;
        float lastIn = 0.0f;
        float lastOut = 0.0f;
        // The first pass only settles the state and leaves the samples alone. The second starts
        // from the end of the buffer, so the filter runs on across the loop's join.
        for (int pass = 0; pass < 2; ++pass) {
            for (float& v : s) {
                const float out = v - lastIn + r * lastOut;
                lastIn = v;
                lastOut = out;
                if (pass == 1)
                    v = out;
            }
        }
    }
}

// Halves, in dB, what rises above the threshold, with a soft knee 6 dB wide. The first pass only
// follows the level, so the gain at the start already reflects the end of the loop.
void Compress(StereoBuffer& buffer, float thresholdDb)
{
    const float attack = DecayPerSample(0.01f);
    const float release = DecayPerSample(0.25f);
    constexpr float Ratio = 2.0f;
    constexpr float Knee = 6.0f;
    float level = 0.0f;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < buffer.Frames(); ++i) {
            // The louder channel drives one gain for both, so the stereo image does not shift. It
            // is read before the sample is scaled, so the detector sees the uncompressed signal.
            const float power = std::max(buffer.left[i] * buffer.left[i], buffer.right[i] * buffer.right[i]);
            const float k = power > level ? attack : release;
            level = power + k * (level - power);
            if (pass == 0)
                continue;
            // The level is a power, hence 10 and not 20 times the logarithm. The small term keeps
            // silence at -120 dB instead of minus infinity.
            const float db = 10.0f * std::log10(level + 1e-12f);
            const float over = db - thresholdDb;
            float cut = 0.0f;
            // At 10 dB over the cut is 5 dB. The curve of the knee meets this line at 3 dB over,
            // where both give 1.5 dB, and reaches 0 at 3 dB under.
            if (over >= Knee / 2.0f)
                cut = over * (1.0f - 1.0f / Ratio);
            else if (over > -Knee / 2.0f)
                cut = (1.0f - 1.0f / Ratio) * (over + Knee / 2.0f) * (over + Knee / 2.0f) / (2.0f * Knee);
            if (cut > 0.0f) {
                const float gain = std::pow(10.0f, -cut / 20.0f);
                buffer.left[i] *= gain;
                buffer.right[i] *= gain;
            }
        }
    }
}

// Measures the average of the two channels, so parts in opposite phase cancel and do not count.
float StereoLoudness(const StereoBuffer& buffer)
{
    std::vector<float> mid(buffer.Frames());
    for (size_t i = 0; i < mid.size(); ++i)
        mid[i] = 0.5f * (buffer.left[i] + buffer.right[i]);
    return Loudness(mid);
}

// The largest absolute sample of either channel, or 0 for an empty buffer.
float StereoPeak(const StereoBuffer& buffer)
{
    float peak = 0.0f;
    for (size_t i = 0; i < buffer.Frames(); ++i)
        peak = std::max({peak, std::abs(buffer.left[i]), std::abs(buffer.right[i])});
    return peak;
}

// One gain for the whole buffer, so dynamics and balance stay as they are. Later steps that raise
// the level would undo the peak limit.
void Level(StereoBuffer& buffer, float loudnessDb, float peakLimit)
{
    const float loudness = StereoLoudness(buffer);
    const float peak = StereoPeak(buffer);
    // Silence has no gain that would reach the target, and a peak of 0 would be a division by
    // zero, so the buffer is left as it is.
    if (peak <= 0.0f || !std::isfinite(loudness))
        return;
    // The smaller gain wins. From -20 to -14 dB asks for about 2.0, but a peak of 0.6 under a
    // limit of 0.95 allows only 1.58, so the piece stays quieter than the target.
    const float gain = std::min(std::pow(10.0f, (loudnessDb - loudness) / 20.0f), peakLimit / peak);
    for (size_t i = 0; i < buffer.Frames(); ++i) {
        buffer.left[i] *= gain;
        buffer.right[i] *= gain;
    }
}

} // namespace Vorn::datagen
