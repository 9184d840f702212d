/*
 * Turns a composed score into a finished stereo loop, and plays the short result jingles from note
 * lists written out here. A note or drum hit goes to two places: dry and panned into a stereo mix,
 * and scaled by its send into a mono bus that feeds one reverb at the end. RenderPiece then
 * removes DC, levels, compresses, picks the loop's starting frame and levels again, in that order
 * because each step works on the samples the last one left. RenderJingle shares the placements and
 * the drum kit, but it does not wrap round and it folds its result to mono.
 */
#include "tools/datagen/Music.h"

#include "tools/datagen/Canvas.h"
#include "tools/datagen/Sounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace Vorn::datagen {

namespace {

// The send multiplies on top of the gain, so turning a part down also turns down its reverb: a
// bass at gain 0.42 and send 0.03 reaches the bus at 0.0126.
struct Placement {
    float gain = 1.0f;
    float pan = 0.0f;
    float send = 0.0f; // to the reverb
};

// How loud each lead plays: the plucked and struck voices lose their level fast, so they start
// louder than the held ones.
float LeadGain(Instrument lead)
{
    switch (lead) {
    case Instrument::Marimba:
        return 0.42f;
    case Instrument::Guitar:
        return 0.34f;
    case Instrument::Vibraphone:
        return 0.34f;
    case Instrument::Clarinet:
        return 0.26f;
    case Instrument::Brass:
        return 0.32f;
    case Instrument::Flute:
        return 0.3f;
    case Instrument::Harmonica:
        return 0.22f;
    default:
        return 0.3f;
    }
}

// The pad's pan of 0 is not used by RenderPiece, which sets its two voices at -0.6 and 0.6 itself
// and gives each of them the full pad gain. Surf sends its lead to the reverb at 0.55, about twice
// the 0.28 of the other styles.
Placement PartPlacement(Part part, Instrument instrument, Style style)
{
    switch (part) {
    case Part::Melody:
        return {LeadGain(instrument), 0.15f, style == Style::Surf ? 0.55f : 0.28f};
    case Part::Comp:
        return {style == Style::Calm ? 0.17f : 0.13f, -0.3f, 0.22f};
    case Part::Bass:
        return {instrument == Instrument::UprightBass ? 0.5f : 0.42f, 0.0f, 0.03f};
    case Part::Pad:
        return {0.035f, 0.0f, 0.35f};
    }
    return {};
}

// Both callers multiply these gains by the hit's velocity, because RenderDrum is not told how hard
// the drum is struck. Notes work the other way: their velocity goes into RenderNote and their
// placement gain stays as it is.
Placement DrumPlacement(Drum drum)
{
    switch (drum) {
    case Drum::Kick:
        return {0.62f, 0.0f, 0.02f};
    case Drum::Snare:
        return {0.3f, 0.05f, 0.15f};
    case Drum::Brush:
        return {0.2f, 0.05f, 0.1f};
    case Drum::Rim:
        return {0.16f, -0.2f, 0.2f};
    case Drum::ClosedHat:
        return {0.12f, 0.3f, 0.05f};
    case Drum::OpenHat:
        return {0.08f, 0.3f, 0.08f};
    case Drum::Ride:
        return {0.12f, -0.3f, 0.08f};
    case Drum::Crash:
        return {0.12f, -0.25f, 0.1f};
    case Drum::Shaker:
        return {0.1f, 0.35f, 0.05f};
    }
    return {};
}

// Size and damping build the reverb; wet is handed over later, when the bus is processed into the
// mix.
struct Room {
    float size = 0.5f;
    float damping = 0.5f;
    float wet = 1.0f;
};

Room StyleRoom(Style style)
{
    switch (style) {
    case Style::Surf:
        return {0.8f, 0.3f, 1.2f};
    case Style::Calm:
    case Style::Lounge:
        return {0.75f, 0.5f, 1.0f};
    case Style::Swing:
        return {0.5f, 0.6f, 0.8f};
    default:
        return {0.6f, 0.5f, 0.8f};
    }
}

// Adds into out rather than replacing it, so overlapping notes sum. The start may be negative or
// past the end: with wrap the samples come round to the other end, without it they are dropped.
// Wrapping divides by the length, so out must then hold at least one sample.
void MixMono(std::vector<float>& out, const std::vector<float>& in, int64_t at, float gain, bool wrap)
{
    const auto length = static_cast<int64_t>(out.size());
    for (size_t i = 0; i < in.size(); ++i) {
        int64_t position = at + static_cast<int64_t>(i);
        // The remainder of a negative number is negative in C++, hence the second step: with a
        // length of 100, position -3 gives -3, then 97, while 205 gives 5.
        if (wrap)
            position = ((position % length) + length) % length;
        else if (position < 0 || position >= length)
            continue;
        out[static_cast<size_t>(position)] += in[i] * gain;
    }
}

// The samples of a drum, a few takes of each so that repeated hits are not identical.
class DrumKit {
public:
    // Renders a take on its first request and keeps it. The returned reference stays valid while
    // later takes are added, since a std::map does not move its elements. Callers count hits over
    // all drums together, so the take depends on a hit's place in the whole list.
    const std::vector<float>& Take(Drum drum, uint32_t hit)
    {
        const auto key = std::make_pair(static_cast<int>(drum), static_cast<int>(hit % 4));
        // The take number is 0 to 3 and the drum is multiplied by 16 in the seed, so no two drums
        // share one.
        auto found = takes.find(key);
        if (found == takes.end())
            found = takes.emplace(key, RenderDrum(drum, 0xD1u + static_cast<uint64_t>(key.first) * 16 + static_cast<uint64_t>(key.second))).first;
        return found->second;
    }

private:
    std::map<std::pair<int, int>, std::vector<float>> takes;
};

// A loop may begin anywhere in its last 40 ms: it begins where the step from the sample before
// to the sample after is smallest, so that even after lossy encoding the seam does not click.
// The downbeat is then at most 40 ms into the file.
void StartLoopAtQuietestStep(StereoBuffer& buffer)
{
    // The buffer must hold at least one frame, because frames - 1 is unsigned and is also used as
    // a bound.
    const size_t frames = buffer.Frames();
    const size_t window = std::min(frames - 1, static_cast<size_t>(0.04f * Rate));
    size_t best = 0;
    float bestStep = 2.0f;
    for (size_t back = 0; back <= window; ++back) {
        // With 1000 frames, back 0 tests the present seam (frame 999 into frame 0) and back 3
        // tests frame 996 into frame 997. The louder channel's step counts, so one quiet channel
        // cannot hide a jump in the other.
        const size_t start = (frames - back) % frames;
        const size_t before = (start + frames - 1) % frames;
        const float step = std::max(std::abs(buffer.left[start] - buffer.left[before]), std::abs(buffer.right[start] - buffer.right[before]));
        // The strict comparison keeps the earliest find on a tie, which is the smallest shift of
        // the downbeat.
        if (step < bestStep) {
            bestStep = step;
            best = start;
        }
    }
    // Both channels turn by the same amount, or left and right would drift apart in time. The
    // length does not change.
    std::rotate(buffer.left.begin(), buffer.left.begin() + static_cast<long>(best), buffer.left.end());
    std::rotate(buffer.right.begin(), buffer.right.begin() + static_cast<long>(best), buffer.right.end());
}

} // namespace

// The loop's length comes from the piece's form and tempo, not from where the last note dies away,
// which is why the mixing below has to wrap.
StereoBuffer RenderPiece(const MusicPiece& piece)
{
    const Score score = Compose(piece);
    const size_t frames = PieceFrames(piece);
    StereoBuffer mix(frames);
    std::vector<float> send(frames, 0.0f);
    // Feel is drawn in a fixed order: loudness then timing for a note, and all notes before the
    // drums. An extra draw anywhere changes every later one, and with it the sound of the piece.
    Random feel(piece.seed * 977 + 5);
    // Whatever sounds past the end, and a first note played a little early, comes round to the
    // other end of the loop.
    constexpr bool wrap = true;
    // A player's feel: onsets a few milliseconds early or late and no two hits alike.
    const auto place = [&](double seconds) {
        return static_cast<int64_t>(std::llround((seconds + feel.Range(-0.004f, 0.004f)) * SampleRate));
    };
    uint64_t noteSeed = piece.seed * 65537;
    for (const ScoreNote& note : score.notes) {
        const double start = BeatSeconds(piece, note.beat);
        // The length is the difference of two swung times, not beats times the tempo. In a swung
        // piece at 112 bpm an eighth on the beat lasts 0.357 s and the one after it 0.179 s.
        const auto seconds = static_cast<float>(BeatSeconds(piece, note.beat + note.beats) - start);
        const float velocity = std::clamp(note.velocity * (1.0f + feel.Range(-0.06f, 0.06f)), 0.05f, 1.0f);
        const Placement placement = PartPlacement(note.part, note.instrument, piece.style);
        const int64_t at = place(start);
        if (note.part == Part::Pad) {
            // Two voices a little apart in pitch, one to each side.
            for (const float side : {-1.0f, 1.0f}) {
                // A pad note at pitch 60 sounds at 59.92 and 60.08. Each voice takes its own seed.
                const std::vector<float> samples =
                    RenderNote(note.instrument, static_cast<float>(note.pitch) + 0.08f * side, seconds, velocity, ++noteSeed);
                mix.Mix(samples, at, placement.gain, 0.6f * side, wrap);
                MixMono(send, samples, at, placement.gain * placement.send, wrap);
            }
            continue;
        }
        const std::vector<float> samples = RenderNote(note.instrument, static_cast<float>(note.pitch), seconds, velocity, ++noteSeed);
        mix.Mix(samples, at, placement.gain, placement.pan, wrap);
        MixMono(send, samples, at, placement.gain * placement.send, wrap);
    }
    DrumKit kit;
    uint32_t hitCount = 0;
    // Drum hits use the same feel generator after the notes, with a slightly narrower spread of
    // loudness, 5 % instead of 6 %.
    for (const DrumHit& hit : score.drums) {
        const float velocity = std::clamp(hit.velocity * (1.0f + feel.Range(-0.05f, 0.05f)), 0.05f, 1.0f);
        const Placement placement = DrumPlacement(hit.drum);
        const int64_t at = place(BeatSeconds(piece, hit.beat));
        const std::vector<float>& samples = kit.Take(hit.drum, hitCount++);
        mix.Mix(samples, at, placement.gain * velocity, placement.pan, wrap);
        MixMono(send, samples, at, placement.gain * velocity * placement.send, wrap);
    }
    const Room room = StyleRoom(piece.style);
    Reverb reverb(room.size, room.damping);
    // The reverb runs once over the complete bus, wrapped, so the tail of the last bar is heard
    // under the first.
    reverb.Process(send, mix, room.wet, wrap);
    BlockDc(mix);
    // Into the compressor at one loudness, so that its threshold means the same for every piece.
    Level(mix, -16.0f, 0.99f);
    // The mix arrives at -16, so the threshold of -19 lies 3 dB below its loudness.
    Compress(mix, -19.0f);
    // The search follows the compressor because compression reshapes the very samples whose steps
    // are compared.
    StartLoopAtQuietestStep(mix);
    Level(mix, MusicLoudness, MusicPeak);
    return mix;
}

// Times here are plain seconds, without tempo, swing or random feel. Events are collected first
// and rendered afterwards, because the buffer's length depends on the note that ends last.
std::vector<float> RenderJingle(Jingle jingle)
{
    struct Note {
        Instrument instrument;
        int32_t pitch;
        float start;
        float seconds;
        float velocity;
    };
    struct Hit {
        Drum drum;
        float start;
        float velocity;
    };
    std::vector<Note> notes;
    std::vector<Hit> hits;
    const auto play = [&notes](Instrument instrument, int32_t pitch, float start, float seconds, float velocity) {
        notes.push_back({instrument, pitch, start, seconds, velocity});
    };
    const auto chord = [&play](std::initializer_list<int32_t> pitches, float start, float seconds, float velocity) {
        for (const int32_t p : pitches)
            play(Instrument::ElectricPiano, p, start, seconds, velocity);
    };
    const auto strike = [&hits](Drum drum, float start, float velocity) { hits.push_back({drum, start, velocity}); };
    switch (jingle) {
    // The climb uses notes.size() as its step counter, so it must come before any other play call.
    // Its notes start at 0, 0.09, 0.18 and 0.27 s, and the chord falls on the next step, 0.36 s.
    case Jingle::Perfect:
        // C major: a quick climb up the triad, then the full chord with a cymbal.
        for (const int32_t pitch : {67, 72, 76, 79})
            play(Instrument::Marimba, pitch, 0.09f * static_cast<float>(notes.size()), 0.09f, 0.8f);
        play(Instrument::Brass, 84, 0.36f, 0.85f, 0.85f);
        play(Instrument::Brass, 79, 0.36f, 0.85f, 0.7f);
        chord({60, 64, 67, 72}, 0.36f, 0.9f, 0.75f);
        play(Instrument::Bass, 36, 0.36f, 0.9f, 0.85f);
        strike(Drum::Kick, 0.36f, 1.0f);
        strike(Drum::Crash, 0.36f, 0.7f);
        break;
    case Jingle::Goal:
        // G major to C major under "da-da-daaa".
        play(Instrument::Brass, 67, 0.0f, 0.11f, 0.8f);
        play(Instrument::Brass, 67, 0.15f, 0.11f, 0.8f);
        play(Instrument::Brass, 72, 0.3f, 0.8f, 0.9f);
        play(Instrument::Bass, 43, 0.0f, 0.28f, 0.8f);
        play(Instrument::Bass, 36, 0.3f, 0.8f, 0.85f);
        chord({55, 59, 62}, 0.0f, 0.28f, 0.6f);
        chord({55, 60, 64}, 0.3f, 0.8f, 0.7f);
        strike(Drum::Snare, 0.0f, 0.5f);
        strike(Drum::Snare, 0.15f, 0.6f);
        strike(Drum::Kick, 0.3f, 1.0f);
        strike(Drum::Crash, 0.3f, 0.6f);
        break;
    // Here too the loop has to run first. Six notes 0.07 s apart and 0.5 s long ring into one
    // another; the second ride stroke, at 0.42 s, falls where a seventh would start.
    case Jingle::ExpertBadge:
        // F major: a sparkle of vibraphone over a held chord and a horn.
        for (const int32_t pitch : {77, 81, 84, 89, 93, 96})
            play(Instrument::Vibraphone, pitch, 0.07f * static_cast<float>(notes.size()), 0.5f, 0.75f);
        play(Instrument::Brass, 77, 0.0f, 1.1f, 0.75f);
        chord({65, 69, 72}, 0.0f, 1.2f, 0.65f);
        play(Instrument::Bass, 41, 0.0f, 1.2f, 0.8f);
        strike(Drum::Kick, 0.0f, 0.9f);
        strike(Drum::Ride, 0.0f, 0.8f);
        strike(Drum::Ride, 0.42f, 0.6f);
        break;
    case Jingle::LevelComplete: {
        // IV - V - I in C with the horn climbing to the high tonic.
        const std::pair<int32_t, float> horn[] = {{72, 0.14f}, {76, 0.14f}, {77, 0.28f}, {79, 0.14f}, {83, 0.14f}, {84, 0.95f}};
        float at = 0.0f;
        // A note of 0.14 s moves the time on by 0.15 and one of 0.28 s by 0.3, which leaves a
        // short gap for the next attack. The starts are 0, 0.15, 0.3, 0.6, 0.75 and 0.9 s,
        // matching the chord changes at 0.6 and 0.9.
        for (const auto& [pitch, seconds] : horn) {
            play(Instrument::Brass, pitch, at, seconds, pitch == 84 ? 0.9f : 0.8f);
            at += seconds < 0.2f ? 0.15f : 0.3f;
        }
        play(Instrument::Bass, 41, 0.0f, 0.58f, 0.8f);
        play(Instrument::Bass, 43, 0.6f, 0.28f, 0.8f);
        play(Instrument::Bass, 36, 0.9f, 0.95f, 0.85f);
        chord({57, 60, 65}, 0.0f, 0.58f, 0.6f);
        chord({59, 62, 67}, 0.6f, 0.28f, 0.65f);
        chord({60, 64, 67}, 0.9f, 0.95f, 0.7f);
        strike(Drum::Kick, 0.0f, 0.8f);
        strike(Drum::Kick, 0.6f, 0.8f);
        // A rising pickup at 0.675, 0.75 and 0.825 s, with velocities 0.5, 0.6 and 0.7, into the
        // final chord at 0.9 s.
        for (int32_t i = 0; i < 3; ++i)
            strike(Drum::Snare, 0.675f + 0.075f * static_cast<float>(i), 0.5f + 0.1f * static_cast<float>(i));
        strike(Drum::Kick, 0.9f, 1.0f);
        strike(Drum::Crash, 0.9f, 0.7f);
        break;
    }
    case Jingle::LevelFail:
        // A slow "wah-wah-wah-waaah" down to the fifth of C minor, the last note held over the
        // minor chord.
        for (const int32_t pitch : {58, 57, 56})
            play(Instrument::WahTrumpet, pitch, 0.42f * static_cast<float>(notes.size()), 0.38f, 0.8f - 0.05f * static_cast<float>(notes.size()));
        // 1.26 s is the fourth step of 0.42 s, so the long note enters in time with the three
        // before it.
        play(Instrument::WahTrumpet, 55, 1.26f, 0.95f, 0.75f);
        play(Instrument::Bass, 36, 1.26f, 0.95f, 0.7f);
        chord({48, 51, 55}, 1.26f, 0.95f, 0.45f);
        break;
    }
    // Only the notes, with their releases, set the length; drum hits have no part in it. The extra
    // quarter of a second leaves room for the reverb to fade.
    float end = 0.0f;
    for (const Note& note : notes)
        end = std::max(end, note.start + note.seconds + ReleaseSeconds(note.instrument));
    StereoBuffer mix(static_cast<size_t>((end + 0.25f) * Rate));
    std::vector<float> send(mix.Frames(), 0.0f);
    uint64_t seed = 0x5EED + static_cast<uint64_t>(jingle);
    for (const Note& note : notes) {
        const std::vector<float> samples = RenderNote(note.instrument, static_cast<float>(note.pitch), note.seconds, note.velocity, ++seed);
        // The instrument decides the part, since jingle notes carry none: electric piano counts as
        // comp, bass as bass, and the rest as melody. Finale stands for any style but Surf and
        // Calm, which have values of their own. The pan is left out because the result becomes
        // mono.
        const Placement placement = PartPlacement(note.instrument == Instrument::ElectricPiano ? Part::Comp
                                                  : note.instrument == Instrument::Bass       ? Part::Bass
                                                                                              : Part::Melody,
                                                  note.instrument, Style::Finale);
        const auto at = static_cast<int64_t>(note.start * Rate);
        mix.Mix(samples, at, placement.gain, 0.0f, false);
        MixMono(send, samples, at, placement.gain * placement.send, false);
    }
    DrumKit kit;
    uint32_t count = 0;
    for (const Hit& hit : hits) {
        const Placement placement = DrumPlacement(hit.drum);
        const auto at = static_cast<int64_t>(hit.start * Rate);
        const std::vector<float>& samples = kit.Take(hit.drum, count++);
        mix.Mix(samples, at, placement.gain * hit.velocity, 0.0f, false);
        MixMono(send, samples, at, placement.gain * hit.velocity * placement.send, false);
    }
    Reverb reverb(0.5f, 0.5f);
    reverb.Process(send, mix, 0.8f, false);
    std::vector<float> mono(mix.Frames());
    // Averaging, not adding, keeps the mono signal within the range of the two channels.
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (mix.left[i] + mix.right[i]);
    return mono;
}

} // namespace Vorn::datagen
