/*
 * Checks the written score before any of it becomes sound. The first tests put small hand-worked
 * tables through the chord, clash, form and timing helpers; the later ones go over the real list
 * from MusicPieces and look at what Compose returns for each piece. Those later tests measure with
 * FormBars, PieceSeconds and ChordTones, so a fault in a helper can show up there too. Chord roots
 * and tones count semitones up from the tonic, which is why a pitch has the piece's tonic taken
 * off before it is compared with them.
 */
#include "tools/datagen/MusicScore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace Vorn::datagen {
namespace {

// Folds a pitch or a difference of pitches into 0 to 11. C++ keeps the sign of the dividend in %,
// so a note one semitone below the tonic gives -1, which the added 12 turns into 11; without it
// the lookup in the scale table would index before its start.
int32_t PitchClass(int32_t pitch)
{
    return ((pitch % 12) + 12) % 12;
}

TEST(DataGenMusicScore, ChordsSpellTheirTonesFromTheRoot)
{
    struct Case {
        Chord chord;
        std::vector<int32_t> tones;
    };
    // Tones are listed root first and wrapped at the octave: a minor chord on 9 is 9, 12, 16 and
    // so 9, 0, 4. The vectors are compared in order, so the same tones in another order fail.
    const Case cases[] = {
        {{0, ChordQuality::Major}, {0, 4, 7}},        {{9, ChordQuality::Minor}, {9, 0, 4}},
        {{7, ChordQuality::Dominant7}, {7, 11, 2, 5}}, {{5, ChordQuality::Major7}, {5, 9, 0, 4}},
        {{2, ChordQuality::Minor7}, {2, 5, 9, 0}},     {{0, ChordQuality::Major6}, {0, 4, 7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord.root);
        EXPECT_EQ(ChordTones(c.chord), c.tones);
    }
}

TEST(DataGenMusicScore, OnlyMinorSecondsAndNinthsRub)
{
    struct Case {
        int32_t a;
        int32_t b;
        bool rubs;
    };
    // Distances of 1, 13 and 25 semitones rub, whichever note comes first. The major seventh, 60
    // to 71, is 11 apart and does not, so the distance must not be folded to the nearer side of
    // the octave.
    for (const Case c : {Case {60, 61, true}, Case {61, 60, true}, Case {60, 73, true}, Case {48, 73, true},
                         Case {60, 71, false}, Case {60, 62, false}, Case {60, 72, false}, Case {60, 60, false}}) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        EXPECT_EQ(Clashes(c.a, c.b), c.rubs);
    }
}

// 'I' and 'T' are two bars, 'A' and 'B' eight, 'E' one.
TEST(DataGenMusicScore, FormsCountTheirBarsAndTempoSetsTheLength)
{
    // 8 + 8 + 2 bars, then 2 + 8 + 8 + 8 + 1.
    EXPECT_EQ(FormBars("ABT"), 18);
    EXPECT_EQ(FormBars("IABAE"), 27);
    MusicPiece piece;
    piece.form = "ABT";
    piece.bpm = 96.0;
    EXPECT_DOUBLE_EQ(PieceSeconds(piece), 45.0); // 72 beats at 96 a minute
    // 45 seconds at 44100 frames each.
    EXPECT_EQ(PieceFrames(piece), 1984500u);
}

// At 120 a minute a beat is half a second; swing moves the off-beat eighth to the third triplet.
TEST(DataGenMusicScore, SwingDelaysTheOffBeatEighths)
{
    struct Case {
        Style style;
        double beat;
        double seconds;
    };
    // Bounce stays straight, so beat 1.5 is simply 0.75 s. In swing the second half of a beat is
    // squeezed into its last third: 0.75 lies halfway between the off-beat at 2/3 and the next
    // beat at 1, so it sounds at 5/6 of a beat, 0.4167 s.
    for (const Case c : {Case {Style::Bounce, 1.5, 0.75}, Case {Style::Bounce, 2.25, 1.125}, Case {Style::Swing, 0.5, 1.0 / 3.0},
                         Case {Style::Swing, 3.0, 1.5}, Case {Style::Shuffle, 1.5, 0.5 + 1.0 / 3.0},
                         Case {Style::Swing, 0.75, 0.25 + 1.0 / 6.0}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.style)) + " beat " + std::to_string(c.beat));
        MusicPiece piece;
        piece.style = c.style;
        piece.bpm = 120.0;
        EXPECT_NEAR(BeatSeconds(piece, c.beat), c.seconds, 1e-9);
    }
}

TEST(DataGenMusicScore, TheLoadingLoopComesFirstThenTheSongsInNumberOrder)
{
    const std::vector<MusicPiece>& pieces = MusicPieces();
    // Stops the test on a wrong count, because the loop below indexes up to PlaylistSongs. With
    // the loading loop at index 0, song n sits at index n.
    ASSERT_EQ(pieces.size(), static_cast<size_t>(PlaylistSongs) + 1);
    EXPECT_EQ(pieces.front().file, "music/loading.ogg");
    for (int32_t n = 1; n <= PlaylistSongs; ++n)
        EXPECT_EQ(pieces[static_cast<size_t>(n)].file, "music/music" + std::to_string(n) + ".ogg");
}

// The pieces differ from one another in key, tempo and lead voice, and each is short.
TEST(DataGenMusicScore, PiecesDifferInKeyTempoAndLead)
{
    // Sets drop duplicates, so each set is as large as the list of pieces only if no two pieces
    // share a value.
    std::set<int32_t> keys;
    std::set<double> tempos;
    std::set<Instrument> leads;
    for (const MusicPiece& piece : MusicPieces()) {
        SCOPED_TRACE(piece.file);
        EXPECT_GE(PieceSeconds(piece), 30.0);
        EXPECT_LE(PieceSeconds(piece), 60.0);
        keys.insert(piece.tonic);
        tempos.insert(piece.bpm);
        const Score score = Compose(piece);
        std::set<Instrument> lead;
        for (const ScoreNote& note : score.notes)
            if (note.part == Part::Melody)
                lead.insert(note.instrument);
        // The melody keeps to one instrument for the whole piece. This has to be fatal, since
        // dereferencing begin() of an empty set is undefined.
        ASSERT_EQ(lead.size(), 1u);
        leads.insert(*lead.begin());
    }
    EXPECT_EQ(keys.size(), MusicPieces().size());
    EXPECT_EQ(tempos.size(), MusicPieces().size());
    EXPECT_EQ(leads.size(), MusicPieces().size());
}

// What makes the tunes sound in key: every melody note lies in the major scale, every note on a
// beat is a tone of the bar's chord, every note and hit lies inside the piece, and a piece that
// ends on its 'E' bar ends its tune on the tonic.
TEST(DataGenMusicScore, MelodiesStayInTheKeyAndOnTheChords)
{
    // Indexed by semitones above the tonic: 0, 2, 4, 5, 7, 9 and 11 belong to the scale.
    static const bool Major[12] = {true, false, true, false, true, true, false, true, false, true, false, true};
    for (const MusicPiece& piece : MusicPieces()) {
        SCOPED_TRACE(piece.file);
        const Score score = Compose(piece);
        const double beats = 4.0 * FormBars(piece.form);
        // One chord for each bar; the lookup by beat below relies on it.
        ASSERT_EQ(score.bars.size(), static_cast<size_t>(FormBars(piece.form)));
        size_t melody = 0;
        for (const ScoreNote& note : score.notes) {
            EXPECT_GE(note.beat, 0.0);
            EXPECT_LT(note.beat, beats);
            EXPECT_GT(note.beats, 0.0);
            if (note.part != Part::Melody)
                continue;
            ++melody;
            EXPECT_TRUE(Major[PitchClass(note.pitch - piece.tonic)]) << "pitch " << note.pitch << " at beat " << note.beat;
            // Notes between the beats need only lie in the scale. On a whole beat the bar is beat
            // / 4 rounded down, so beat 9 is held against the chord of bar 2, counted from 0.
            if (note.beat == std::floor(note.beat)) {
                const Chord& chord = score.bars[static_cast<size_t>(note.beat / 4.0)];
                const std::vector<int32_t> tones = ChordTones(chord);
                EXPECT_NE(std::find(tones.begin(), tones.end(), PitchClass(note.pitch - piece.tonic)), tones.end())
                    << "pitch " << note.pitch << " on beat " << note.beat;
            }
        }
        // More melody notes than bars, so the checks above cannot pass merely because there was
        // nothing to check.
        EXPECT_GT(melody, static_cast<size_t>(FormBars(piece.form)));
        for (const DrumHit& hit : score.drums) {
            EXPECT_GE(hit.beat, 0.0);
            EXPECT_LT(hit.beat, beats);
        }
        if (piece.form.back() == 'E') {
            // Searches for the latest beat instead of taking the last element, so the order of the
            // notes in the score does not matter.
            const ScoreNote* last = nullptr;
            for (const ScoreNote& note : score.notes)
                if (note.part == Part::Melody && (last == nullptr || note.beat > last->beat))
                    last = &note;
            ASSERT_NE(last, nullptr);
            // Any octave of the tonic will do, but the chord under it must be rooted on the tonic
            // as well.
            EXPECT_EQ(PitchClass(last->pitch), PitchClass(piece.tonic));
            EXPECT_EQ(score.bars.back().root, 0);
        }
    }
}

} // namespace
} // namespace Vorn::datagen
