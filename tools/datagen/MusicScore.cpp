/*
 * Composes a piece as timed notes and drum hits from its style, key, form and seed; no sound is
 * made here. Compose takes the style's arrangement and lets a Composer lay chords, comp and pad,
 * bass, melody and drums in turn. LayChords fills the bars and sections that the later steps read,
 * and the melody is chosen against the harmony that LayComp and LayBass have gathered. Random
 * choices start from the piece's seed, so a piece composes the same way again. Times are in beats
 * until BeatSeconds turns them into seconds and adds the swing.
 */
#include "tools/datagen/MusicScore.h"

#include "tools/datagen/Canvas.h"
#include "tools/datagen/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Vorn::datagen {

namespace {

// One slot of the grid is half a beat, so slot 5 of a bar starts at beat 2.5.
constexpr int32_t BeatsPerBar = 4;
constexpr int32_t SlotsPerBar = 8; // the melody's grid: eighths
// SectionChords must deliver this many bars for an A or B section, since FormBars counts with it
// and LayChords and LayMelody index bars by it.
constexpr int32_t SectionBars = 8;

// Degrees as semitones above the tonic: I-vi-IV-V, ii-V-I and I-IV-I-V.
const int32_t Progressions[3][4] = {{0, 9, 5, 7}, {2, 7, 0, 0}, {0, 5, 0, 7}};

// The doubled remainder lets notes below the tonic be asked about: -1 becomes 11, the leading
// note, which is in the scale.
bool InScale(int32_t semitonesAboveTonic)
{
    static const bool Major[12] = {true, false, true, false, true, true, false, true, false, true, false, true};
    return Major[((semitonesAboveTonic % 12) + 12) % 12];
}

int32_t PitchClass(int32_t pitch)
{
    return ((pitch % 12) + 12) % 12;
}

// Degrees are semitones, not scale steps. The default covers the minor chords of the progressions,
// on 2 and 9; with jazz, degree 2 becomes a minor seventh and 7 a dominant seventh.
Chord DegreeChord(int32_t degree, bool jazz)
{
    switch (degree) {
    case 0:
        return {0, jazz ? ChordQuality::Major7 : ChordQuality::Major};
    case 5:
        return {5, jazz ? ChordQuality::Major7 : ChordQuality::Major};
    case 7:
        return {7, jazz ? ChordQuality::Dominant7 : ChordQuality::Major};
    default:
        return {degree, jazz ? ChordQuality::Minor7 : ChordQuality::Minor};
    }
}

// The last tonic chord: a sixth chord in the jazz styles, where the major seventh would rub
// against a melody that ends on the tonic.
Chord FinalChord(bool jazz)
{
    return {0, jazz ? ChordQuality::Major6 : ChordQuality::Major};
}

// Start and length in eighths. Slots that no cell covers are rests, as in a bar whose first cell
// starts at slot 2.
struct Cell {
    int32_t slot = 0;
    int32_t length = 1;
};
using BarRhythm = std::vector<Cell>;

// One-bar melody rhythms in eighths; a phrase repeats some of them, which is what makes a tune.
const std::vector<BarRhythm>& Rhythms()
{
    // Arrangements name these rhythms by index, so inserting or reordering entries changes the
    // tunes of the styles. Index 1, for instance, is a note of three eighths, one of one and one
    // of four.
    static const std::vector<BarRhythm> rhythms = {
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}},
        {{0, 3}, {3, 1}, {4, 4}},
        {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {6, 2}},
        {{0, 2}, {2, 1}, {3, 3}, {6, 2}},
        {{0, 2}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
        {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 4}},
        {{2, 2}, {4, 2}, {6, 1}, {7, 1}},
        {{0, 6}, {6, 2}},
        {{0, 2}, {3, 1}, {4, 2}, {6, 2}},
    };
    return rhythms;
}

// A phrase's last bar: a long note, then at least a beat of rest so that the tune breathes.
const std::vector<BarRhythm>& Cadences()
{
    static const std::vector<BarRhythm> cadences = {{{0, 6}}, {{0, 4}}, {{0, 2}, {2, 4}}};
    return cadences;
}

// A role is turned into a pitch for the chord of the bar at hand, so one pattern serves the whole
// piece.
enum class BassRole : uint8_t { Root, Fifth, Octave, Approach };

struct BassStep {
    double beat = 0.0;
    double beats = 1.0;
    BassRole role = BassRole::Root;
};

struct CompHit {
    double beat = 0.0;
    double beats = 1.0;
    float velocity = 0.6f;
};

// What a style decides about a piece; the Composer reads it and does not change it. Fields that a
// style leaves alone keep the defaults given here, and some of those choose a behaviour, such as
// an empty comp.
struct Arrangement {
    bool jazz = false;
    // Both are rows of Progressions, A's chords changing every bar and B's every second bar.
    int32_t progressionA = 0;
    int32_t progressionB = 0;
    Instrument lead = Instrument::Marimba;
    // The part of its written length for which a melody note sounds; the note that ends a phrase
    // is not shortened.
    float articulation = 0.9f;
    // Indices into Rhythms(). It must not be empty, as the melody draws from it.
    std::vector<int32_t> rhythms;
    std::vector<CompHit> comp; // empty: the chord is broken into eighths
    // With a walking bass the line is made up beat by beat in LayBass and the pattern in bass is
    // not read.
    bool walking = false;
    std::vector<BassStep> bass;
    Instrument bassInstrument = Instrument::Bass;
    std::vector<DrumHit> drums; // two bars, beats 0..8
    double fillFrom = 4.0;      // in a section's last bar, the fill replaces the drums from here
    std::vector<DrumHit> fill;
    bool crashes = false; // a crash opens every section
    bool pad = false;
    bool tremolo = false; // long lead notes are picked as repeated sixteenths
};

std::vector<DrumHit> TwoBars(std::vector<DrumHit> bar)
{
    // The count is taken before the loop because the vector grows inside it. A kick at beat 2.5
    // gets a twin at 6.5.
    const size_t count = bar.size();
    for (size_t i = 0; i < count; ++i)
        bar.push_back({bar[i].drum, bar[i].beat + BeatsPerBar, bar[i].velocity});
    return bar;
}

std::vector<DrumHit> Eighths(Drum drum, float onBeat, float offBeat)
{
    std::vector<DrumHit> hits;
    for (int32_t i = 0; i < SlotsPerBar; ++i)
        hits.push_back({drum, 0.5 * i, i % 2 == 0 ? onBeat : offBeat});
    return hits;
}

std::vector<DrumHit> Join(std::vector<DrumHit> a, const std::vector<DrumHit>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Arrangement Arrange(Style style)
{
    Arrangement a;
    switch (style) {
    // No comp hits, so the chords are broken into eighths, and no fill, so the drum pattern runs
    // on through the ends of sections.
    case Style::Calm:
        a.jazz = true;
        a.progressionA = 0;
        a.progressionB = 1;
        a.lead = Instrument::Vibraphone;
        a.rhythms = {1, 7, 6};
        a.bass = {{0, 1.9, BassRole::Root}, {2, 1.9, BassRole::Fifth}};
        a.drums = TwoBars(Join(Eighths(Drum::Shaker, 0.25f, 0.35f), {{Drum::Kick, 0, 0.35f}, {Drum::Kick, 2.5, 0.2f}}));
        a.pad = true;
        break;
    case Style::Bounce:
        a.progressionA = 2;
        a.progressionB = 0;
        a.lead = Instrument::Marimba;
        a.articulation = 0.8f;
        a.rhythms = {2, 4, 5, 0, 8};
        a.comp = {{0, 1.4, 0.7f}, {1.5, 0.45, 0.55f}, {2.5, 0.45, 0.6f}, {3, 0.9, 0.55f}};
        a.bass = {{0, 1.4, BassRole::Root}, {1.5, 0.45, BassRole::Root}, {2, 0.9, BassRole::Fifth},
                  {3, 0.45, BassRole::Octave}, {3.5, 0.45, BassRole::Approach}};
        a.drums = TwoBars(Join(Eighths(Drum::ClosedHat, 0.55f, 0.4f), {{Drum::Kick, 0, 0.9f}, {Drum::Kick, 1.5, 0.6f},
                                                                       {Drum::Kick, 2, 0.85f}, {Drum::Snare, 1, 0.8f},
                                                                       {Drum::Snare, 3, 0.8f}}));
        // From beat 3 the fill takes the place of the snare and the last two hats: four sixteenths
        // that grow from 0.55 to 0.85.
        a.fillFrom = 3.0;
        a.fill = {{Drum::Snare, 3, 0.55f}, {Drum::Snare, 3.25, 0.65f}, {Drum::Snare, 3.5, 0.75f}, {Drum::Snare, 3.75, 0.85f}};
        a.crashes = true;
        break;
    case Style::Swing:
        a.jazz = true;
        a.progressionA = 1;
        a.progressionB = 0;
        a.lead = Instrument::Clarinet;
        a.articulation = 0.95f;
        a.rhythms = {3, 4, 2, 8, 1};
        a.comp = {{0, 1.2, 0.6f}, {1.5, 0.45, 0.55f}};
        a.walking = true;
        a.bassInstrument = Instrument::UprightBass;
        a.drums = TwoBars({{Drum::Ride, 0, 0.7f}, {Drum::Ride, 1, 0.6f}, {Drum::Ride, 1.5, 0.45f}, {Drum::Ride, 2, 0.7f},
                           {Drum::Ride, 3, 0.6f}, {Drum::Ride, 3.5, 0.45f}, {Drum::ClosedHat, 1, 0.5f},
                           {Drum::ClosedHat, 3, 0.5f}, {Drum::Kick, 0, 0.3f}, {Drum::Kick, 2, 0.25f},
                           {Drum::Brush, 2.5, 0.3f}});
        // The cut at 2.5 removes the brush and the last ride strokes; the fill puts one ride
        // stroke back on beat 3. Fill hits need not be in order of time.
        a.fillFrom = 2.5;
        a.fill = {{Drum::Ride, 3, 0.6f}, {Drum::Snare, 2.5, 0.45f}, {Drum::Snare, 3.5, 0.6f}, {Drum::Kick, 3.5, 0.4f}};
        break;
    case Style::Surf:
        a.progressionA = 0;
        a.progressionB = 2;
        a.lead = Instrument::Guitar;
        a.articulation = 0.95f;
        a.rhythms = {0, 1, 5, 7};
        a.comp = {{0.5, 0.4, 0.5f}, {1.5, 0.4, 0.55f}, {2.5, 0.4, 0.5f}, {3.5, 0.4, 0.55f}};
        // Roots on the first four eighths and fifths on the next two; the octave and the approach
        // note fill the last beat.
        for (int32_t i = 0; i < 6; ++i)
            a.bass.push_back({0.5 * i, 0.45, i < 4 ? BassRole::Root : BassRole::Fifth});
        a.bass.push_back({3, 0.45, BassRole::Octave});
        a.bass.push_back({3.5, 0.45, BassRole::Approach});
        a.drums = TwoBars(Join(Eighths(Drum::ClosedHat, 0.5f, 0.4f),
                               {{Drum::Kick, 0, 0.9f}, {Drum::Kick, 1.5, 0.6f}, {Drum::Kick, 2, 0.8f}, {Drum::Kick, 2.5, 0.5f},
                                {Drum::Snare, 1, 0.85f}, {Drum::Snare, 3, 0.85f}, {Drum::OpenHat, 3.5, 0.45f}}));
        a.fillFrom = 3.0;
        a.fill = {{Drum::Snare, 3, 0.6f}, {Drum::Snare, 3.25, 0.7f}, {Drum::Snare, 3.5, 0.8f}, {Drum::Snare, 3.75, 0.9f}};
        a.crashes = true;
        a.tremolo = true;
        break;
    case Style::Shuffle:
        a.progressionA = 2;
        a.progressionB = 1;
        a.lead = Instrument::Harmonica;
        a.articulation = 0.9f;
        a.rhythms = {2, 4, 1, 3};
        a.comp = {{1, 0.45, 0.6f}, {3, 0.45, 0.6f}};
        a.bass = {{0, 0.9, BassRole::Root}, {2, 0.9, BassRole::Fifth}, {3, 0.9, BassRole::Approach}};
        a.drums = TwoBars(Join(Eighths(Drum::Brush, 0.35f, 0.3f),
                               {{Drum::Brush, 1, 0.8f}, {Drum::Brush, 3, 0.8f}, {Drum::Kick, 0, 0.85f}, {Drum::Kick, 2, 0.8f},
                                {Drum::ClosedHat, 1, 0.3f}, {Drum::ClosedHat, 3, 0.3f}}));
        a.fillFrom = 3.0;
        a.fill = {{Drum::Snare, 3, 0.6f}, {Drum::Snare, 3.5, 0.75f}};
        break;
    case Style::Lounge:
        a.jazz = true;
        a.progressionA = 1;
        a.progressionB = 0;
        a.lead = Instrument::Flute;
        a.rhythms = {1, 7, 3, 8};
        a.comp = {{0, 1.4, 0.55f}, {1.5, 1.4, 0.5f}, {3, 0.9, 0.5f}};
        a.bass = {{0, 1.4, BassRole::Root}, {1.5, 0.45, BassRole::Fifth}, {2, 1.4, BassRole::Fifth}, {3.5, 0.45, BassRole::Root}};
        // Written out over two bars because the rim differs between them: beats 0, 1.5 and 3 in
        // the first, then 5 and 6.5, which are 1 and 2.5 of the second. The shaker of the second
        // bar is added by the loop below.
        a.drums = Join(Join(Eighths(Drum::Shaker, 0.3f, 0.45f), {{Drum::Kick, 0, 0.6f}, {Drum::Kick, 1.5, 0.35f},
                                                                {Drum::Kick, 2, 0.55f}, {Drum::Kick, 3.5, 0.35f},
                                                                {Drum::Rim, 0, 0.5f}, {Drum::Rim, 1.5, 0.5f}, {Drum::Rim, 3, 0.5f}}),
                       {{Drum::Rim, 5, 0.5f}, {Drum::Rim, 6.5, 0.5f}, {Drum::Kick, 4, 0.6f}, {Drum::Kick, 5.5, 0.35f},
                        {Drum::Kick, 6, 0.55f}, {Drum::Kick, 7.5, 0.35f}});
        for (const DrumHit& hit : Eighths(Drum::Shaker, 0.3f, 0.45f))
            a.drums.push_back({hit.drum, hit.beat + BeatsPerBar, hit.velocity});
        a.pad = true;
        break;
    case Style::Finale:
        a.progressionA = 0;
        a.progressionB = 2;
        a.lead = Instrument::Brass;
        a.articulation = 0.85f;
        a.rhythms = {0, 1, 3, 7};
        a.comp = {{0, 0.9, 0.7f}, {1, 0.45, 0.6f}, {2, 0.9, 0.65f}, {3, 0.45, 0.6f}};
        a.bass = {{0, 0.9, BassRole::Root}, {1, 0.45, BassRole::Octave}, {1.5, 0.45, BassRole::Root}, {2, 0.9, BassRole::Fifth},
                  {3, 0.45, BassRole::Octave}, {3.5, 0.45, BassRole::Approach}};
        a.drums = TwoBars({{Drum::Kick, 0, 0.85f}, {Drum::Kick, 1, 0.8f}, {Drum::Kick, 2, 0.85f}, {Drum::Kick, 3, 0.8f},
                           {Drum::Snare, 1, 0.8f}, {Drum::Snare, 3, 0.85f}, {Drum::OpenHat, 0.5, 0.4f},
                           {Drum::OpenHat, 1.5, 0.4f}, {Drum::OpenHat, 2.5, 0.4f}, {Drum::OpenHat, 3.5, 0.4f},
                           {Drum::ClosedHat, 0, 0.35f}, {Drum::ClosedHat, 1, 0.35f}, {Drum::ClosedHat, 2, 0.35f},
                           {Drum::ClosedHat, 3, 0.35f}});
        a.fillFrom = 2.0;
        // Eight sixteenths from beat 2 to 3.75, rising from 0.45 to 0.87.
        for (int32_t i = 0; i < 8; ++i)
            a.fill.push_back({Drum::Snare, 2.0 + 0.25 * i, 0.45f + 0.06f * static_cast<float>(i)});
        a.fill.push_back({Drum::Kick, 2, 0.8f});
        a.crashes = true;
        break;
    }
    return a;
}

std::vector<Chord> SectionChords(char letter, const Arrangement& a)
{
    std::vector<Chord> chords;
    switch (letter) {
    case 'I':
        // An intro leads to the tonic by ii-V in the jazz styles and by IV-V in the others.
        return {DegreeChord(a.jazz ? 2 : 5, a.jazz), DegreeChord(7, a.jazz)};
    case 'T':
        return {DegreeChord(2, a.jazz), DegreeChord(7, a.jazz)};
    case 'E':
        return {FinalChord(a.jazz)};
    case 'A':
        for (int32_t pass = 0; pass < 2; ++pass)
            for (const int32_t degree : Progressions[a.progressionA])
                chords.push_back(DegreeChord(degree, a.jazz));
        return chords;
    default:
        for (const int32_t degree : Progressions[a.progressionB])
            for (int32_t twice = 0; twice < 2; ++twice)
                chords.push_back(DegreeChord(degree, a.jazz));
        return chords;
    }
}

constexpr int32_t CompLow = 53;
constexpr int32_t CompHigh = 76;
constexpr int32_t CompCentre = 64;

// Chooses where each chord tone lies so that the hand moves as little as it can from the last
// chord: no two notes rub, and the chord spans at most a ninth.
std::vector<int32_t> Voice(const Chord& chord, int32_t tonic, const std::vector<int32_t>& previous)
{
    // From 53 to 76 there are 24 pitches, so each chord tone has exactly two places to lie. That
    // makes 8 combinations for a triad and 16 for a four-note chord, few enough to try them all.
    std::vector<std::vector<int32_t>> options;
    for (const int32_t tone : ChordTones(chord)) {
        std::vector<int32_t> placed;
        for (int32_t p = CompLow; p <= CompHigh; ++p)
            if (PitchClass(p) == PitchClass(tonic + tone))
                placed.push_back(p);
        options.push_back(placed);
    }
    std::vector<int32_t> best;
    double bestCost = std::numeric_limits<double>::max();
    // One digit per chord tone, counted like an odometer: each round tries the combination the
    // digits show and then moves on by one.
    std::vector<size_t> pick(options.size(), 0);
    for (;;) {
        std::vector<int32_t> voicing;
        for (size_t i = 0; i < options.size(); ++i)
            voicing.push_back(options[i][pick[i]]);
        std::sort(voicing.begin(), voicing.end());
        bool usable = voicing.back() - voicing.front() <= 14;
        for (size_t i = 0; i < voicing.size() && usable; ++i)
            for (size_t j = i + 1; j < voicing.size() && usable; ++j)
                usable = voicing[i] != voicing[j] && !Clashes(voicing[i], voicing[j]);
        if (usable) {
            double mean = 0.0;
            for (const int32_t p : voicing)
                mean += p;
            mean /= static_cast<double>(voicing.size());
            // The cost is the sum of each note's distance to the nearest note of the last chord,
            // plus a weak pull to the centre. From 60, 64, 67 to 60, 65, 69 the hand moves 0 + 1 +
            // 2 = 3, and the mean of 64.67 adds 0.17. The first chord has nothing before it, so
            // there the centre alone decides.
            double cost = 0.25 * std::abs(mean - CompCentre);
            for (const int32_t p : voicing) {
                int32_t nearest = 24;
                for (const int32_t q : previous)
                    nearest = std::min(nearest, std::abs(p - q));
                cost += previous.empty() ? 0 : nearest;
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = voicing;
            }
        }
        // A digit that reaches its end goes back to 0 and carries into the next; when the carry
        // leaves the last digit, every combination has been tried.
        size_t digit = 0;
        while (digit < pick.size() && ++pick[digit] == options[digit].size())
            pick[digit++] = 0;
        if (digit == pick.size())
            break;
    }
    return best;
}

// Puts a root in the octave from 36 to 47. In a key with tonic 10 the chord on 7 gives 17, pitch
// class 5, so 41.
int32_t BassPitch(int32_t pitchClass)
{
    return 36 + PitchClass(pitchClass);
}

// Keeps the state that the steps of Compose share. It refers to the piece and the score without
// owning them, so both must outlive it. Compose fills the fields by position, which ties their
// order to that line.
struct Composer {
    const MusicPiece& piece;
    Arrangement arrangement;
    Score& score;
    // One voicing per bar, at the same index as score.bars.
    std::vector<std::vector<int32_t>> voicings;
    std::vector<ScoreNote> harmony; // comp, pad and bass: what the melody must not rub against
    int32_t melodyLow = 0;
    int32_t melodyHigh = 0;

    int32_t Bars() const { return static_cast<int32_t>(score.bars.size()); }

    char LetterOf(int32_t bar) const
    {
        // Searches from the back, so the first section found that starts at or before the bar is
        // the one that holds it.
        for (size_t s = score.sectionStarts.size(); s-- > 0;)
            if (score.sectionStarts[s] <= bar)
                return score.sectionLetters[s];
        return 'I';
    }

    // The chord after the bar; the first one follows the last.
    const Chord& NextChord(int32_t bar) const
    {
        return score.bars[static_cast<size_t>(bar + 1 < Bars() ? bar + 1 : 0)];
    }

    std::vector<int32_t> AbsoluteTones(const Chord& chord) const
    {
        std::vector<int32_t> tones;
        for (const int32_t tone : ChordTones(chord))
            tones.push_back(PitchClass(piece.tonic + tone));
        return tones;
    }

    // Works in three passes: lay the sections' chords end to end, mend the last bars of A and B so
    // that they lead on, then voice the result. Bars() is the count so far, which makes it the
    // start of the next section.
    void LayChords()
    {
        for (const char letter : piece.form) {
            score.sectionStarts.push_back(Bars());
            score.sectionLetters.push_back(letter);
            for (const Chord& chord : SectionChords(letter, arrangement))
                score.bars.push_back(chord);
        }
        const size_t sections = score.sectionStarts.size();
        for (size_t s = 0; s < sections; ++s) {
            const char letter = score.sectionLetters[s];
            if (letter != 'A' && letter != 'B')
                continue;
            // Before the ending, the last two bars become dominant and tonic, so the tune can
            // close. Elsewhere a tonic meeting a tonic gives way to the dominant: the swing
            // style's A ends on its tonic bar and its B begins on one, so A's eighth bar is
            // changed.
            const auto last = static_cast<size_t>(score.sectionStarts[s] + SectionBars - 1);
            const bool beforeEnd = s + 1 < sections && score.sectionLetters[s + 1] == 'E';
            if (beforeEnd) {
                score.bars[last - 1] = DegreeChord(7, arrangement.jazz);
                score.bars[last] = FinalChord(arrangement.jazz);
                continue;
            }
            // A section that would run from the tonic into the tonic turns to the dominant first.
            if (NextChord(static_cast<int32_t>(last)).root == 0 && score.bars[last].root == 0)
                score.bars[last] = DegreeChord(7, arrangement.jazz);
        }
        // Voicing waits until the chords are settled, because each voicing is chosen from the one
        // before it.
        std::vector<int32_t> previous;
        for (const Chord& chord : score.bars) {
            voicings.push_back(Voice(chord, piece.tonic, previous));
            previous = voicings.back();
        }
    }

    void AddHarmony(Part part, Instrument instrument, int32_t pitch, double beat, double beats, float velocity)
    {
        harmony.push_back({part, instrument, pitch, beat, beats, velocity});
    }

    void LayComp()
    {
        for (int32_t bar = 0; bar < Bars(); ++bar) {
            const std::vector<int32_t>& voicing = voicings[static_cast<size_t>(bar)];
            const double start = bar * BeatsPerBar;
            if (arrangement.pad) {
                for (const int32_t p : voicing)
                    AddHarmony(Part::Pad, Instrument::Pad, p, start, BeatsPerBar, 0.5f);
            }
            // The ending holds one chord for nearly the whole bar in place of the style's comp
            // pattern; a pad, if the style has one, still sounds under it.
            if (LetterOf(bar) == 'E') {
                for (const int32_t p : voicing)
                    AddHarmony(Part::Comp, Instrument::ElectricPiano, p, start, 3.8, 0.7f);
                continue;
            }
            if (arrangement.comp.empty()) {
                // Broken chord: up and down the voicing in eighths, each note left ringing.
                const size_t n = voicing.size();
                for (int32_t slot = 0; slot < SlotsPerBar; ++slot) {
                    // Up and down without repeating the turning points: four notes give a cycle of
                    // 6 and the order 0, 1, 2, 3, 2, 1, 0, 1. The ringing length is cut at the
                    // bar's end, so the note at beat 3.5 lasts 0.5 instead of 1.5 and does not
                    // sound into the next chord.
                    const size_t cycle = 2 * n - 2;
                    const size_t k = static_cast<size_t>(slot) % cycle;
                    const int32_t p = voicing[k < n ? k : cycle - k];
                    const double beat = 0.5 * slot;
                    AddHarmony(Part::Comp, Instrument::ElectricPiano, p, start + beat, std::min(1.5, BeatsPerBar - beat),
                               slot % 2 == 0 ? 0.45f : 0.38f);
                }
                continue;
            }
            for (const CompHit& hit : arrangement.comp)
                for (const int32_t p : voicing)
                    AddHarmony(Part::Comp, Instrument::ElectricPiano, p, start + hit.beat, hit.beats, hit.velocity);
        }
    }

    // Picks the note that leads from the current bass note into the next bar's root. With the same
    // chord ahead there is no new root to reach, so the fifth is played instead, above the root up
    // to pitch 50 and below it otherwise: root 43 gives 50, root 44 gives 39.
    int32_t Approach(int32_t from, int32_t bar, Random& random, bool chromatic)
    {
        const Chord& chord = score.bars[static_cast<size_t>(bar)];
        const Chord& next = NextChord(bar);
        const int32_t root = BassPitch(piece.tonic + chord.root);
        if (next == chord)
            return root + 7 <= 50 ? root + 7 : root - 5;
        const int32_t target = BassPitch(piece.tonic + next.root);
        std::vector<int32_t> candidates;
        // The note just played is left out to avoid a repeat. In the key, each chord root of the
        // progressions has exactly two scale notes within a whole step, so at least one candidate
        // remains for the front() below.
        for (const int32_t step : {-2, -1, 1, 2}) {
            const int32_t p = target + step;
            if ((chromatic || InScale(p - piece.tonic)) && p != from)
                candidates.push_back(p);
        }
        int32_t best = candidates.front();
        float bestCost = std::numeric_limits<float>::max();
        for (const int32_t p : candidates) {
            // Near notes are favoured, with some chance. From 40 towards 43 the distances are 1,
            // 2, 4 and 5; as chance adds at most 2.5, the note at distance 1 costs 3.5 at most,
            // and the two beyond the target cannot win.
            const float cost = static_cast<float>(std::abs(p - from)) + random.Range(0.0f, 2.5f);
            if (cost < bestCost) {
                bestCost = cost;
                best = p;
            }
        }
        return best;
    }

    void LayBass()
    {
        // The bass has a generator of its own, so its draws do not disturb those of the melody.
        Random random(piece.seed * 7 + 1);
        const Instrument instrument = arrangement.bassInstrument;
        int32_t previous = BassPitch(piece.tonic);
        for (int32_t bar = 0; bar < Bars(); ++bar) {
            const Chord& chord = score.bars[static_cast<size_t>(bar)];
            const double start = bar * BeatsPerBar;
            const int32_t root = BassPitch(piece.tonic + chord.root);
            const int32_t fifth = root + 7 <= 50 ? root + 7 : root - 5;
            // ChordTones wraps at the octave, so the third may be a smaller number than the root.
            // For the minor chord on 9 the third is 0, and 0 - 9 = -9 becomes 3 semitones above
            // the root.
            const int32_t third = root + PitchClass(ChordTones(chord)[1] - chord.root);
            if (LetterOf(bar) == 'E') {
                AddHarmony(Part::Bass, instrument, root, start, 3.8, 0.85f);
                continue;
            }
            if (arrangement.walking) {
                // Root, a chord tone or the step above the root, another chord tone, then a step
                // (chromatic or in the key) into the next root.
                const int32_t step = InScale(chord.root + 2) ? root + 2 : root + 1;
                const int32_t choices1[] = {third, fifth, step};
                const int32_t second = choices1[random.Int(0, 2)];
                // The third beat may not repeat the second or leap more than 9 semitones from it.
                // With root 36 and second note 39, both 43 and 48 stay, at 4 and 9. The list
                // cannot run empty, because the chord's third or its fifth is always within reach
                // and unlike the second note.
                std::vector<int32_t> choices2;
                for (const int32_t p : {third, fifth, root + 12})
                    if (p != second && std::abs(p - second) <= 9)
                        choices2.push_back(p);
                const int32_t thirdBeat = choices2[static_cast<size_t>(random.Int(0, static_cast<int32_t>(choices2.size()) - 1))];
                const int32_t line[4] = {root, second, thirdBeat, Approach(thirdBeat, bar, random, true)};
                for (int32_t beat = 0; beat < BeatsPerBar; ++beat)
                    AddHarmony(Part::Bass, instrument, line[beat], start + beat, 0.95, beat == 0 ? 0.85f : 0.72f);
                previous = line[3];
                continue;
            }
            for (const BassStep& step : arrangement.bass) {
                int32_t p = root;
                switch (step.role) {
                case BassRole::Root:
                    break;
                case BassRole::Fifth:
                    p = fifth;
                    break;
                case BassRole::Octave:
                    // The upper limit is 55, so roots up to 43 jump an octave and those from 44
                    // repeat the root.
                    p = root + 12 <= 55 ? root + 12 : root;
                    break;
                case BassRole::Approach:
                    // Starts from the note played just before, so the order of the pattern's steps
                    // matters here.
                    p = Approach(previous, bar, random, false);
                    break;
                }
                const bool onBeat = step.beat == std::floor(step.beat);
                AddHarmony(Part::Bass, instrument, p, start + step.beat, step.beats, onBeat ? 0.82f : 0.68f);
                previous = p;
            }
        }
    }

    // Sounding times count as half open: a note that ends at beat 1 does not rub against one that
    // begins there. Beats are compared as written, without swing.
    bool RubsAgainstHarmony(int32_t pitch, double from, double to) const
    {
        for (const ScoreNote& note : harmony)
            if (note.beat < to && note.beat + note.beats > from && Clashes(pitch, note.pitch))
                return true;
        return false;
    }

    void AddMelody(int32_t pitch, double beat, double beats, float velocity)
    {
        // Three eighths shortened to 0.95 are 1.425 beats, which round to six strokes of a
        // sixteenth; a shortened quarter, 0.95 beats, stays below the limit and is played plainly.
        // The first stroke is the loudest, then stronger and weaker ones alternate.
        if (arrangement.tremolo && beats >= 0.99) {
            // Picked fast on one string, as surf guitar plays long notes.
            const auto count = static_cast<int32_t>(std::round(beats / 0.25));
            for (int32_t i = 0; i < count; ++i)
                score.notes.push_back({Part::Melody, arrangement.lead, pitch, beat + 0.25 * i, 0.24,
                                       velocity * (i == 0 ? 1.0f : (i % 2 == 0 ? 0.72f : 0.62f))});
            return;
        }
        score.notes.push_back({Part::Melody, arrangement.lead, pitch, beat, beats, velocity});
    }

    // What one melody note hands on to the next within a section; each section starts afresh from
    // the centre of the range.
    struct Line {
        int32_t previous = 0;
        // Signed, in semitones: its direction is used to turn the tune back after a leap.
        int32_t lastMove = 0;
        bool passing = false; // the last note lay outside the chord and must step to a chord tone
    };

    // One section's tune: two four-bar phrases, each a motif, a second motif, the first again and
    // a long note that ends the phrase, then a rest.
    void LayMelody(int32_t firstBar, int32_t variation, bool final)
    {
        // The section's letter and its variation go into the seed. A sections share both, and as
        // the rhythms and cadences are drawn before any pitch, they get the same ones.
        Random random(piece.seed * 1000003 + static_cast<uint64_t>(LetterOf(firstBar)) * 131 + static_cast<uint64_t>(variation));
        const std::vector<int32_t>& set = arrangement.rhythms;
        const auto pickRhythm = [&] { return Rhythms()[static_cast<size_t>(set[static_cast<size_t>(random.Int(0, static_cast<int32_t>(set.size()) - 1))])]; };
        const auto pickCadence = [&] { return Cadences()[static_cast<size_t>(random.Int(0, static_cast<int32_t>(Cadences().size()) - 1))]; };
        const BarRhythm first = pickRhythm();
        const BarRhythm second = pickRhythm();
        const BarRhythm third = pickRhythm();
        // Only rhythms are repeated here; the pitches of each bar are chosen anew for its chord.
        const BarRhythm bars[SectionBars] = {first, second, first, pickCadence(), first, second, third, pickCadence()};
        const int32_t centre = (melodyLow + melodyHigh) / 2;
        Line line {centre, 0, false};
        for (int32_t i = 0; i < SectionBars; ++i) {
            const int32_t bar = firstBar + i;
            const Chord& chord = score.bars[static_cast<size_t>(bar)];
            const std::vector<int32_t> tones = AbsoluteTones(chord);
            const BarRhythm& rhythm = bars[i];
            for (size_t c = 0; c < rhythm.size(); ++c) {
                const Cell cell = rhythm[c];
                const int32_t length = std::min(cell.length, SlotsPerBar - cell.slot);
                const double beat = bar * BeatsPerBar + 0.5 * cell.slot;
                const double beats = 0.5 * length;
                const bool phraseEnd = (i == 3 || i == 7) && c + 1 == rhythm.size();
                // Quarter positions and notes of a quarter or longer have to fit the chord. That
                // leaves single eighths between the beats as the place for passing notes.
                const bool onBeat = cell.slot % 2 == 0 || length >= 2;
                // The position runs from 0 towards 1 over the 32 eighths of a phrase and bends the
                // target into an arch: it starts 2 below the centre, reaches 3 above it at the
                // third bar's first slot (16 / 32 = 0.5), and comes down again. The second phrase
                // lies a semitone higher.
                const double phrasePosition = ((i % 4) * SlotsPerBar + cell.slot) / 32.0;
                const double target = centre - 2.0 + 5.0 * std::sin(3.14159265 * phrasePosition) + (i >= 4 ? 1.0 : 0.0);
                int32_t best = -1;
                double bestCost = std::numeric_limits<double>::max();
                // Each pass asks for less: the first has a passing note resolve by step, the
                // second drops that, and the third takes any chord tone, rubbing or not. The range
                // spans 17 semitones and so holds every pitch class, which means the third pass
                // finds a note. Pitches are positive, so -1 can mark "none yet".
                for (int pass = 0; pass < 3 && best < 0; ++pass) {
                    for (int32_t p = melodyLow; p <= melodyHigh; ++p) {
                        const bool chordTone = std::find(tones.begin(), tones.end(), PitchClass(p)) != tones.end();
                        const int32_t move = p - line.previous;
                        const int32_t leap = std::abs(move);
                        // A short eighth off the beat follows the other branch: a chord tone
                        // within a fifth of the last note, or a scale note within a step when the
                        // last note was not itself a passing one.
                        if (onBeat || pass == 2) {
                            // Beats and held notes take chord tones that do not rub; the last pass
                            // lets go of the rub only when nothing else fits.
                            if (!chordTone || (pass < 2 && RubsAgainstHarmony(p, beat, beat + beats)))
                                continue;
                        } else if (!(chordTone && leap <= 7) && !(InScale(p - piece.tonic) && leap <= 2 && !line.passing)) {
                            continue;
                        }
                        // A note outside the chord resolves by a step.
                        if (line.passing && pass == 0 && leap > 2)
                            continue;
                        // Steps are free and larger leaps cost more: 5 semitones cost 2.0 and an
                        // octave 8.0. A repeated note costs a little, so the tune keeps moving
                        // without being forced to.
                        double cost = leap <= 2 ? 0.0 : leap <= 4 ? 0.8 : leap <= 7 ? 2.0 : leap <= 9 ? 4.0 : 8.0;
                        if (leap == 0)
                            cost += 0.9;
                        // After a leap of more than 4 semitones, going on in the same direction is
                        // made dear, so the tune tends to turn back.
                        if (std::abs(line.lastMove) > 4 && leap > 0 && (move > 0) == (line.lastMove > 0))
                            cost += 2.5;
                        cost += 0.18 * std::abs(p - target);
                        // The first phrase prefers to end away from the tonic and stay open, and
                        // the second prefers the tonic when its chord is the tonic one. In the
                        // last section the 30 outweighs the other costs together, so a tonic that
                        // gets past the filters above wins.
                        if (phraseEnd) {
                            const bool tonic = PitchClass(p) == PitchClass(piece.tonic);
                            if (final && i == 7)
                                cost += tonic ? 0.0 : 30.0;
                            else if (i == 3)
                                cost += tonic ? 2.5 : 0.0;
                            else if (chord.root == 0)
                                cost += tonic ? 0.0 : 3.0;
                        }
                        // At most 1.6 of chance, enough to choose between notes of similar cost
                        // but not to make up for a leap of an octave.
                        cost += random.Range(0.0f, 1.6f);
                        if (cost < bestCost) {
                            bestCost = cost;
                            best = p;
                        }
                    }
                }
                if (best < 0)
                    continue;
                const bool chordTone = std::find(tones.begin(), tones.end(), PitchClass(best)) != tones.end();
                float velocity = cell.slot == 0 ? 0.85f : cell.slot % 2 == 0 ? 0.78f : 0.68f;
                velocity += random.Range(-0.05f, 0.05f);
                AddMelody(best, beat, phraseEnd ? beats : beats * arrangement.articulation, velocity);
                // The move has to be taken before previous is overwritten.
                line.lastMove = best - line.previous;
                line.previous = best;
                line.passing = !chordTone;
            }
        }
        if (final) {
            // The last bar: the tonic once more, held.
            const int32_t endBar = firstBar + SectionBars;
            int32_t tonic = line.previous;
            for (int32_t p = melodyLow; p <= melodyHigh; ++p)
                if (PitchClass(p) == PitchClass(piece.tonic) && std::abs(p - line.previous) < std::abs(tonic - line.previous))
                    tonic = p;
            if (PitchClass(tonic) != PitchClass(piece.tonic))
                tonic = melodyLow + PitchClass(piece.tonic - melodyLow);
            // Added directly instead of through AddMelody, so in a tremolo style this last note is
            // held and not picked.
            score.notes.push_back({Part::Melody, arrangement.lead, tonic, static_cast<double>(endBar * BeatsPerBar), 3.5, 0.8f});
        }
    }

    // The harmony must be complete before this runs, since the check for rubbing looks only at
    // what is already in that list.
    void LayMelodies()
    {
        // The tonic an octave and a bit above middle C: the tune lies from a fifth below it to a
        // sixth above.
        const int32_t tonic = 66 + PitchClass(piece.tonic - 66);
        // For tonic 5 the tonic lies at 77 and the tune between 70 and 86; for tonic 0 it is 72,
        // with 65 to 81.
        melodyLow = tonic - 7;
        melodyHigh = tonic + 9;
        int32_t bSections = 0;
        const size_t sections = score.sectionStarts.size();
        for (size_t s = 0; s < sections; ++s) {
            const char letter = score.sectionLetters[s];
            if (letter != 'A' && letter != 'B')
                continue;
            // The section right before the ending is the one that must close on the tonic; its
            // LayMelody also writes the note of the ending bar.
            const bool final = s + 1 < sections && score.sectionLetters[s + 1] == 'E';
            // Every A carries the same tune; a bridge that comes back is varied.
            const int32_t variation = letter == 'B' ? bSections++ : 0;
            LayMelody(score.sectionStarts[s], variation, final);
        }
    }

    void LayDrums()
    {
        for (int32_t bar = 0; bar < Bars(); ++bar) {
            const double start = bar * BeatsPerBar;
            const char letter = LetterOf(bar);
            // upper_bound finds the first section that starts after the bar, and one back is the
            // bar's own. With starts at 0, 2, 10, 18 and 26, bar 9 finds the section at 10 and so
            // belongs to the one at 2.
            const auto section = static_cast<size_t>(std::upper_bound(score.sectionStarts.begin(), score.sectionStarts.end(), bar) -
                                                     score.sectionStarts.begin() - 1);
            const int32_t first = score.sectionStarts[section];
            const int32_t next = section + 1 < score.sectionStarts.size() ? score.sectionStarts[section + 1] : Bars();
            if (letter == 'E') {
                // The tune's last chord, and the fill that leads round into the start again.
                score.drums.push_back({Drum::Kick, start, 1.0f});
                score.drums.push_back({Drum::Crash, start, 0.75f});
                for (const DrumHit& hit : arrangement.fill)
                    score.drums.push_back({hit.drum, start + hit.beat, hit.velocity});
                continue;
            }
            // The last bar of each section but the last gets the fill; at the loop's end it is the
            // ending bar that plays it.
            const bool fill = bar == next - 1 && next < Bars() && !arrangement.fill.empty();
            // Even bars play the pattern's beats 0 to 4 and odd bars 4 to 8. In an odd bar a hit
            // at 5 lands on beat 1 and one at 2 becomes -2 and is skipped. Sections before the
            // ending have even lengths, so each starts on the pattern's first bar.
            const double cycle = (bar % 2) * BeatsPerBar;
            for (const DrumHit& hit : arrangement.drums) {
                const double beat = hit.beat - cycle;
                if (beat < 0.0 || beat >= BeatsPerBar || (fill && beat >= arrangement.fillFrom))
                    continue;
                score.drums.push_back({hit.drum, start + beat, hit.velocity});
            }
            if (fill)
                for (const DrumHit& hit : arrangement.fill)
                    score.drums.push_back({hit.drum, start + hit.beat, hit.velocity});
            if (arrangement.crashes && bar == first && letter != 'I')
                score.drums.push_back({Drum::Crash, start, 0.6f});
        }
    }
};

} // namespace

// The tones come as root, third, fifth and then the fourth note if there is one; LayBass takes the
// third from index 1. They are semitones above the key's tonic, brought into one octave: a
// dominant seventh on 7 gives 7, 11, 2 and 5.
std::vector<int32_t> ChordTones(const Chord& chord)
{
    std::vector<int32_t> intervals;
    switch (chord.quality) {
    case ChordQuality::Major:
        intervals = {0, 4, 7};
        break;
    case ChordQuality::Minor:
        intervals = {0, 3, 7};
        break;
    case ChordQuality::Dominant7:
        intervals = {0, 4, 7, 10};
        break;
    case ChordQuality::Major7:
        intervals = {0, 4, 7, 11};
        break;
    case ChordQuality::Minor7:
        intervals = {0, 3, 7, 10};
        break;
    case ChordQuality::Major6:
        intervals = {0, 4, 7, 9};
        break;
    }
    for (int32_t& v : intervals)
        v = (v + chord.root) % 12;
    return intervals;
}

// True for a semitone and for a semitone plus octaves, such as 1 or 13. A major seventh, 11, is
// let through, which the major seventh chords need.
bool Clashes(int32_t a, int32_t b)
{
    return std::abs(a - b) % 12 == 1;
}

// The complete playlist and the loading music: CheckMusicFolder reports other files in the folder.
// A piece's seed, form, key and tempo settle what is composed, so changing one of them changes the
// piece.
const std::vector<MusicPiece>& MusicPieces()
{
    static const std::vector<MusicPiece> pieces = {
        {"music/loading.ogg", "calm", Style::Calm, 0, 96.0, "ABT", 11},
        {"music/music1.ogg", "breakfast bounce", Style::Bounce, 5, 116.0, "IABAE", 23},
        {"music/music2.ogg", "swing", Style::Swing, 10, 112.0, "IABAE", 37},
        {"music/music3.ogg", "surf", Style::Surf, 4, 126.0, "IABAE", 41},
        {"music/music4.ogg", "country shuffle", Style::Shuffle, 7, 100.0, "IABE", 53},
        {"music/music5.ogg", "lounge", Style::Lounge, 3, 92.0, "IABE", 67},
        {"music/music6.ogg", "festive finale", Style::Finale, 2, 122.0, "IABAE", 79},
    };
    return pieces;
}

// "IABAE" is 2 + 8 + 8 + 8 + 1 = 27 bars and "ABT" is 18.
int32_t FormBars(const std::string& form)
{
    int32_t bars = 0;
    for (const char letter : form)
        bars += letter == 'A' || letter == 'B' ? SectionBars : letter == 'E' ? 1 : 2;
    return bars;
}

// The loading music has 18 bars of 4 beats at 96 bpm: 72 * 60 / 96 = 45 seconds. Swing does not
// enter, since it moves notes only inside their beat.
double PieceSeconds(const MusicPiece& piece)
{
    return FormBars(piece.form) * BeatsPerBar * 60.0 / piece.bpm;
}

// Rounded to the nearest frame; 45 seconds at 44100 Hz are 1984500. The renderer and the check
// both take the length from here, so they agree.
size_t PieceFrames(const MusicPiece& piece)
{
    return static_cast<size_t>(std::llround(PieceSeconds(piece) * SampleRate));
}

// 1 is full triplet swing and 0 is even eighths; BeatSeconds accepts values in between.
double StyleSwing(Style style)
{
    return style == Style::Swing || style == Style::Shuffle ? 1.0 : 0.0;
}

// Stretches the first half of a beat and squeezes the second, leaving whole beats where they are.
// With full swing the off-beat moves from 0.5 to 2/3, so beat 2.5 becomes 2.667, which is 1.6 s at
// 100 bpm; beat 2.25 becomes 2.333, keeping its place within the longer half.
double BeatSeconds(const MusicPiece& piece, double beat)
{
    const double whole = std::floor(beat);
    const double part = beat - whole;
    const double offBeat = 0.5 + StyleSwing(piece.style) / 6.0;
    const double swung = part < 0.5 ? part * offBeat / 0.5 : offBeat + (part - 0.5) * (1.0 - offBeat) / 0.5;
    return (whole + swung) * 60.0 / piece.bpm;
}

Score Compose(const MusicPiece& piece)
{
    Score score;
    Composer composer {piece, Arrange(piece.style), score, {}, {}, 0, 0};
    composer.LayChords();
    composer.LayComp();
    composer.LayBass();
    composer.LayMelodies();
    // The harmony is kept apart until the melody is done and then added behind it. The renderer
    // draws its random feel and its seeds in list order, so changing this order changes the sound.
    score.notes.insert(score.notes.end(), composer.harmony.begin(), composer.harmony.end());
    composer.LayDrums();
    return score;
}

} // namespace Vorn::datagen
