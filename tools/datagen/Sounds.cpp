/*
 * Synthesises the game's sound effects from oscillators, filtered noise and decaying bells, then
 * levels, checks and encodes them as WAV data. A name picks a recipe, which layers raw mono float
 * buffers with Mix and wraps the result as a one-shot, a loop or a machine fill. MakeSound hands
 * back that raw sound; FinishSound must then run once to close the loop seam or fade the ends and
 * to set the gain. The two checks measure samples with the same 10 ms block analysis that
 * FinishSound levels by, and EncodeWave turns them into 16-bit mono.
 */
#include "tools/datagen/Sounds.h"

#include "tools/datagen/Canvas.h"
#include "tools/datagen/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

namespace Vorn::datagen {

namespace {

using Buffer = std::vector<float>;

// The levels differ by shape: Square swings only between -0.6 and 0.6, while the other three reach
// full scale. Changing one shifts the balance of every recipe that layers it.
enum class Wave { Sine, Square, Saw, Triangle };

// Converts seconds to a sample count, rounding down. Negative times are clamped to 0 first,
// because converting a negative float to size_t is undefined.
size_t Samples(float seconds)
{
    return static_cast<size_t>(std::max(0.0f, seconds) * Rate);
}

// Phase counts cycles, not radians, and only its fraction matters, so callers may let it grow:
// 3.25 and 0.25 give the same value.
float Oscillator(Wave wave, float phase)
{
    const float p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2.0f * Pi * p);
    case Wave::Square:
        return p < 0.5f ? 0.6f : -0.6f;
    case Wave::Saw:
        return 2.0f * p - 1.0f;
    case Wave::Triangle:
        break;
    }
    // The triangle starts at its peak: p = 0 gives 1, p = 0.5 gives -1. It therefore relies on the
    // attack ramp of Tone to begin without a jump.
    return 4.0f * std::abs(p - 0.5f) - 1.0f;
}

// A tone whose pitch glides exponentially from f0 to f1, with an exponential decay (time
// constant tau seconds, 0 for none) and a 2 ms attack.
Buffer Tone(float seconds, float f0, float f1, Wave wave, float tau, float vibratoRate = 0.0f, float vibratoDepth = 0.0f)
{
    Buffer out(Samples(seconds));
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float k = out.size() > 1 ? static_cast<float>(i) / static_cast<float>(out.size() - 1) : 0.0f;
        // The glide multiplies by equal ratios in equal times, so both pitches must be above zero.
        // From 600 to 200 Hz the halfway pitch is about 346 Hz, not 400.
        float f = f0 * std::pow(f1 / f0, k);
        // The factor 1 - k shrinks the vibrato to nothing by the last sample, so the tone lands on
        // f1.
        if (vibratoDepth > 0.0f)
            f *= 1.0f + vibratoDepth * std::sin(2.0f * Pi * vibratoRate * t) * (1.0f - k);
        // Phase is accumulated rather than computed as f * t: with a moving pitch, f * t would
        // jump in phase whenever f changed and distort the glide.
        phase += f / Rate;
        // The attack factor is 0 at the first sample and reaches 1 after 2 ms, which hides the
        // step of waves that don't start at zero.
        const float envelope = std::min(1.0f, t / 0.002f) * (tau > 0.0f ? std::exp(-t / tau) : 1.0f);
        out[i] = Oscillator(wave, phase) * envelope;
    }
    return out;
}

// The last seconds of a sound faded out, so that a tone cut short ends without a click.
Buffer FadedOut(Buffer samples, float seconds)
{
    // The fade is limited to the whole buffer, so a short or empty one is handled without indexing
    // before its start.
    const size_t count = std::min(samples.size(), Samples(seconds));
    // Walks backwards from the end: i = 0 multiplies the last sample by 0, and the factor climbs
    // towards 1 further in.
    for (size_t i = 0; i < count; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
    return samples;
}

// A spring's boing: one unbroken sine whose pitch leaps from f0 up to f1 in rise seconds and
// settles back to f2, with a vibrato that dies away and a slow decay.
Buffer Boing(float seconds, float f0, float f1, float f2, float rise, float vibratoRate, float vibratoDepth)
{
    Buffer out(Samples(seconds));
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        // Both branches give f1 at t = rise, so the pitch has no step there. SOUND_ZUMEL_BOING
        // climbs from 180 to 420 Hz in 0.12 s, then sinks towards 260 Hz by 0.4 s.
        float f = t < rise ? f0 * std::pow(f1 / f0, t / rise) : f1 * std::pow(f2 / f1, (t - rise) / (seconds - rise));
        const float settle = std::exp(-t / (seconds * 0.4f));
        f *= 1.0f + vibratoDepth * settle * std::sin(2.0f * Pi * vibratoRate * t);
        phase += f / Rate;
        // The decay still leaves about 24% of the level at the end (exp(-1 / 0.7)), so the closing
        // fade in FinishSound is what prevents a click.
        out[i] = std::sin(2.0f * Pi * phase) * std::min(1.0f, t / 0.004f) * std::exp(-t / (seconds * 0.7f));
    }
    return out;
}

// White noise through a one-pole low-pass sweeping from lp0 to lp1 Hz and a one-pole high-pass
// at hp Hz, with a decay as in Tone.
Buffer Noise(float seconds, Random& random, float lp0, float lp1, float hp, float tau)
{
    Buffer out(Samples(seconds));
    float low = 0.0f;
    float highState = 0.0f;
    // Turns a corner frequency into a one-pole smoothing factor between 0 and 1. The high-pass
    // corner is fixed, so this is worked out once, while the low-pass factor follows its sweep on
    // every sample.
    const float hpA = 1.0f - std::exp(-2.0f * Pi * hp / Rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float k = out.size() > 1 ? static_cast<float>(i) / static_cast<float>(out.size() - 1) : 0.0f;
        const float cutoff = lp0 * std::pow(lp1 / lp0, k);
        const float lpA = 1.0f - std::exp(-2.0f * Pi * cutoff / Rate);
        // Draws one random number per sample, so changing the length of a noise also changes every
        // later draw in the same recipe.
        low += lpA * (random.Range(-1.0f, 1.0f) - low);
        // The second filter tracks the slow part of the already low-passed noise. Subtracting it
        // below leaves the band between hp and the cutoff.
        highState += hpA * (low - highState);
        const float envelope = std::min(1.0f, t / 0.002f) * (tau > 0.0f ? std::exp(-t / tau) : 1.0f);
        out[i] = (low - highState) * envelope * 2.5f;
    }
    return out;
}

// A bell: the base and its inharmonic partials, each decaying faster than the one below.
Buffer Chime(float seconds, float f, float tau)
{
    Buffer out(Samples(seconds));
    static const float Partials[3][2] = {{1.0f, 1.0f}, {2.76f, 0.45f}, {5.4f, 0.2f}};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        float v = 0.0f;
        // A partial's time constant is tau divided by its ratio. With tau = 0.4 the three decay
        // over 0.4, about 0.145 and about 0.074 s, so the bright strike soon leaves the base
        // ringing alone.
        for (const auto& partial : Partials)
            v += partial[1] * std::sin(2.0f * Pi * f * partial[0] * t) * std::exp(-t * partial[0] / tau);
        out[i] = v * std::min(1.0f, t / 0.002f);
    }
    return out;
}

// Adds in to out from the given second, lengthening out with silence where needed and never
// shortening it. Starting from an empty buffer is fine. The two must be different buffers, since
// resizing out would otherwise change the size of in too. Sums may pass 1, as FinishSound sets the
// final level.
void Mix(Buffer& out, const Buffer& in, float at, float gain)
{
    const size_t start = Samples(at);
    if (out.size() < start + in.size())
        out.resize(start + in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i)
        out[start + i] += in[i] * gain;
}

// Equal temperament: 12 semitones double the frequency. Note(0) is 440 Hz, Note(3) about 523 Hz
// and Note(15) about 1047 Hz.
float Note(float semitonesFromA4)
{
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

Buffer Arpeggio(const std::vector<float>& semitones, float step, Wave wave, float tau, float base = 0.0f)
{
    Buffer out;
    for (size_t i = 0; i < semitones.size(); ++i) {
        const float f = Note(base + semitones[i]);
        Mix(out, Tone(step + tau * 3.0f, f, f, wave, tau), step * static_cast<float>(i), 1.0f);
    }
    return out;
}

// Random short blips over a bed: bubbles in a pour, grains in a rattle.
Buffer Blips(float seconds, Random& random, int count, float f0, float f1, float length)
{
    Buffer out(Samples(seconds), 0.0f);
    for (int i = 0; i < count; ++i) {
        const float f = random.Range(f0, f1);
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float level = random.Range(0.3f, 0.7f);
        // Keeps each blip inside the bed, which requires length to be no greater than seconds.
        const float start = random.Range(0.0f, seconds - length);
        Mix(out, Tone(length, f, f * 1.4f, Wave::Sine, length / 3.0f), start, level);
    }
    // Pins the length, since Mix may lengthen the buffer and FinishSound measures the loop seam
    // from its end.
    out.resize(Samples(seconds));
    return out;
}

using Recipe = std::function<Sound(Random&)>;

// Takes the buffer by value and moves it on. FinishSound fades both ends of such a sound.
Sound OneShot(Buffer samples)
{
    return Sound {std::move(samples), false};
}

// The completion bell shared by the machines. It is cut while the base still rings at about a
// third of its level, and FinishSound fades that end.
Sound Ding(float f)
{
    return OneShot(Chime(0.45f, f, 0.4f));
}

// Loops are made a crossfade length longer than they play; FinishSound folds the tail back.
constexpr float LoopSeconds = 2.0f;
// Used both by the recipes, which add this much extra material, and by FinishSound, which removes
// it again. The two must agree, or a loop no longer lasts LoopSeconds.
constexpr float SeamSeconds = 0.1f;

// Expects a buffer of LoopSeconds + SeamSeconds: 2.1 s go in and about 2 s remain after
// FinishSound.
Sound Loop(Buffer samples)
{
    return Sound {std::move(samples), true, true};
}

// A machine's fill: it runs under play like a loop.
Sound Fill(Buffer samples)
{
    return Sound {std::move(samples), false, true};
}

// A steady hiss at half level with 24 bubbles of 30 ms over it, pitched between low and high Hz.
// The hiss is generated first and the bubbles draw from the same generator afterwards, so swapping
// the two steps would change the sound.
Sound Pour(Random& random, float seconds, float low, float high)
{
    Buffer out = Noise(seconds, random, 900.0f, 900.0f, 80.0f, 0.0f);
    for (float& v : out)
        v *= 0.5f;
    Mix(out, Blips(seconds, random, 24, low, high, 0.03f), 0.0f, 0.6f);
    return Fill(out);
}

// Builds the table on the first call and returns the same one from then on. It stores recipes, not
// samples, so a sound is rendered only when asked for. The recipes outlive the loops that create
// them, which is why they capture loop values by copy; a reference would dangle.
const std::map<std::string, Recipe>& Recipes()
{
    static const std::map<std::string, Recipe> recipes = [] {
        std::map<std::string, Recipe> r;
        r["SOUND_BUTTON_CLICK"] = [](Random& random) {
            Buffer out = Tone(0.02f, 2000, 2000, Wave::Sine, 0.004f);
            Mix(out, Noise(0.02f, random, 6000, 3000, 500, 0.003f), 0, 0.15f);
            return OneShot(out);
        };
        r["SOUND_RIGHTCLICK_COMPLETE"] = [](Random&) {
            // Each beep has decayed to only about 13% when its 60 ms are up. FinishSound fades
            // just the ends of the whole sound, so the join at 0.06 s needs its own 8 ms fades.
            Buffer out = FadedOut(Tone(0.06f, 880, 880, Wave::Sine, 0.03f), 0.008f);
            Mix(out, FadedOut(Tone(0.06f, 1320, 1320, Wave::Sine, 0.03f), 0.008f), 0.06f, 1.0f);
            return OneShot(out);
        };
        r["SOUND_ZUMEL_BOING"] = [](Random&) { return OneShot(Boing(0.4f, 180, 420, 260, 0.12f, 12, 0.08f)); };
        for (int i = 0; i < 5; ++i) {
            r["SOUND_ZAPPY" + std::to_string(i + 1)] = [i](Random& random) {
                // Higher numbers are brighter and longer: i = 0 gives 1200 Hz for 0.09 s, i = 4
                // gives 3000 Hz for 0.16 s. The noise band sits around this centre, from 0.7 to
                // 1.4 times it at the start, over a 60 Hz buzz.
                const float centre = 1200.0f + 450.0f * static_cast<float>(i);
                const float seconds = 0.09f + 0.0175f * static_cast<float>(i);
                Buffer out = Noise(seconds, random, centre * 1.4f, centre * 1.2f, centre * 0.7f, seconds * 0.5f);
                Mix(out, Tone(seconds, 60, 60, Wave::Square, 0.0f), 0, 0.25f);
                return OneShot(out);
            };
        }
        r["SOUND_TRANSITION_START"] = [](Random& random) { return OneShot(Noise(0.35f, random, 300, 5000, 60, 0.15f)); };
        r["SOUND_POP"] = [](Random&) { return OneShot(Tone(0.06f, 600, 200, Wave::Sine, 0.03f)); };
        r["SOUND_PICKUP"] = [](Random&) { return OneShot(Tone(0.04f, 1500, 1700, Wave::Sine, 0.015f)); };
        r["SOUND_CONE_DROP"] = [](Random&) { return OneShot(Tone(0.3f, 900, 300, Wave::Sine, 0.0f)); };
        r["SOUND_CONE_LAND"] = [](Random& random) {
            Buffer out = Tone(0.12f, 80, 60, Wave::Sine, 0.05f);
            Mix(out, Noise(0.12f, random, 1200, 400, 60, 0.03f), 0, 0.5f);
            return OneShot(out);
        };
        r["SOUND_SODA_FILL"] = [](Random& random) { return Pour(random, 2.0f, 300, 900); };
        r["SOUND_DRINK_FILL"] = [](Random& random) { return Pour(random, 2.0f, 250, 700); };
        r["SOUND_ICECREAM_FILL"] = [](Random& random) { return Pour(random, 2.0f, 150, 400); };
        r["SOUND_FUDGE_FILL"] = [](Random& random) { return Pour(random, 2.0f, 120, 300); };
        r["SOUND_SIDE_FILL"] = [](Random& random) {
            Buffer out = Noise(LoopSeconds + SeamSeconds, random, 7000, 7000, 1500, 0.0f);
            for (float& v : out)
                v *= 0.3f;
            Mix(out, Blips(LoopSeconds + SeamSeconds, random, 70, 2500, 5000, 0.008f), 0, 0.7f);
            return Loop(out);
        };
        // Three puffs from the can, the first as the machine starts.
        for (const char* name : {"SOUND_CONDIMENT_FILL", "SOUND_WHIPCREAM_FILL"}) {
            // Both names share this recipe, but MakeSound makes each a generator from its own
            // name. The puffs start at 0, 0.55 and 1.1 s and the last ends at 1.35 s; the rest of
            // the 2 s buffer stays silent.
            r[name] = [](Random& random) {
                Buffer out(Samples(2.0f), 0.0f);
                for (int puff = 0; puff < 3; ++puff)
                    Mix(out, Noise(0.25f, random, 2500, 800, 150, 0.1f), 0.55f * static_cast<float>(puff), 1.0f);
                return Fill(out);
            };
        }
        r["SOUND_MILKSHAKE"] = [](Random&) { return Fill(Tone(2.0f, 110, 110, Wave::Saw, 0.0f, 4, 0.06f)); };
        const std::pair<const char*, float> dings[] = {
            {"SOUND_SODA_FILL_DONE", 1320}, {"SOUND_DRINK_FILL_DONE", 1175}, {"SOUND_SIDE_FILL_DONE", 1047},
            {"SOUND_ICECREAM_FILL_DONE", 1568}, {"SOUND_MILKSHAKE_DONE", 1397}, {"SOUND_FUDGE_FILL_DONE", 988},
            {"SOUND_CONDIMENT_FILL_DONE", 1245}, {"SOUND_OATMEAL_DONE", 880}, {"SOUND_CEREAL_DONE", 1109},
            {"SOUND_CEREAL_MILK_DONE", 1661}, {"SOUND_WHIPCREAM_END", 1480}, {"SOUND_BOILINGPOT_END", 784},
        };
        for (const auto& [name, f] : dings) {
            // Copied to a plain variable because C++17 lambdas cannot capture a structured
            // binding, and by value because the dings array is gone when the recipe runs.
            const float pitch = f;
            r[name] = [pitch](Random&) { return Ding(pitch); };
        }
        r["SOUND_CEREAL_LOOP"] = [](Random& random) { return Loop(Blips(LoopSeconds + SeamSeconds, random, 120, 1800, 4000, 0.01f)); };
        for (const char* name : {"SOUND_OATMEAL_LOOP", "SOUND_SOUP", "SOUND_BOILINGPOT"}) {
            r[name] = [](Random& random) {
                Buffer out = Noise(LoopSeconds + SeamSeconds, random, 400, 400, 40, 0.0f);
                for (float& v : out)
                    v *= 0.35f;
                Mix(out, Blips(LoopSeconds + SeamSeconds, random, 26, 120, 350, 0.06f), 0, 1.0f);
                return Loop(out);
            };
        }
        r["SOUND_TOASTER_TICK"] = [](Random&) {
            Buffer out(Samples(LoopSeconds + SeamSeconds), 0.0f);
            // Twelve ticks fill the two seconds at six a second. The thirteenth, at 2 s, lies in
            // the tail that FinishSound folds onto the start, where it fades out as the first tick
            // fades in. Without it the first tick of the loop would be nearly lost.
            for (int tick = 0; tick < 13; ++tick)
                Mix(out, Tone(0.015f, 3000, 2500, Wave::Sine, 0.004f), static_cast<float>(tick) / 6.0f, 1.0f);
            out.resize(Samples(LoopSeconds + SeamSeconds));
            return Loop(out);
        };
        r["SOUND_AIRPLANE"] = [](Random&) {
            Buffer out = Tone(LoopSeconds + SeamSeconds, 90, 90, Wave::Saw, 0.0f);
            // An 18 Hz throb that moves the level between 0.2 and 1. In two seconds both the 90 Hz
            // tone (180 cycles) and the throb (36 cycles) complete whole cycles, so the folded
            // tail meets the start in step; other rates should keep that property.
            for (size_t i = 0; i < out.size(); ++i)
                out[i] *= 0.6f + 0.4f * std::sin(2.0f * Pi * 18.0f * static_cast<float>(i) / Rate);
            return Loop(out);
        };
        for (const char* name : {"SOUND_OVEN_OPEN", "SOUND_OVEN_CLOSE"}) {
            const bool open = std::string(name) == "SOUND_OVEN_OPEN";
            r[name] = [open](Random&) {
                Buffer out = Tone(0.25f, 210, 210, Wave::Sine, 0.08f);
                Mix(out, Tone(0.25f, 517, 517, Wave::Sine, 0.05f), 0, 0.6f);
                Mix(out, Tone(0.25f, 790, 790, Wave::Sine, 0.03f), 0, 0.4f);
                // Opening plays the first quarter, about 62 ms, backwards, so the level climbs
                // before the ring dies away. Closing keeps the plain strike.
                if (open)
                    std::reverse(out.begin(), out.begin() + static_cast<long>(out.size() / 4));
                return OneShot(out);
            };
        }
        r["SOUND_TOASTER_DROP"] = [](Random&) { return OneShot(Tone(0.3f, 500, 180, Wave::Sine, 0.12f, 20, 0.05f)); };
        r["SOUND_TOASTER_DONE"] = [](Random&) { return OneShot(Tone(0.3f, 180, 600, Wave::Sine, 0.12f, 20, 0.05f)); };
        r["SOUND_RECYCLE_SLURP"] = [](Random& random) { return OneShot(Noise(0.5f, random, 4000, 200, 60, 0.25f)); };
        r["SOUND_CONVEYOR"] = [](Random&) {
            Buffer out = Tone(0.6f, 100, 100, Wave::Saw, 0.0f);
            Mix(out, Tone(0.6f, 200, 200, Wave::Sine, 0.0f), 0, 0.4f);
            return OneShot(out);
        };
        r["SOUND_NEW_CUSTOMER"] = [](Random&) {
            Buffer out = Chime(0.7f, 1568, 0.5f);
            Mix(out, Chime(0.5f, 1319, 0.4f), 0.2f, 0.8f);
            return OneShot(out);
        };
        r["SOUND_ITEM_DELIVERED"] = [](Random&) {
            Buffer out;
            // All three notes start at 0, so this is a chord of semitones 3, 7 and 10, not a run.
            for (const float n : {3.0f, 7.0f, 10.0f})
                Mix(out, Tone(0.5f, Note(n), Note(n), Wave::Triangle, 0.25f), 0, 0.5f);
            return OneShot(out);
        };
        // Each higher payment keeps the lower one's notes and adds one on top. The bells start
        // 0.09 s apart, so the high one lasts 0.18 + 0.45 = 0.63 s.
        const std::pair<const char*, std::vector<float>> payments[] = {
            {"SOUND_CUSTOMER_FINISHED_LOW", {15}}, {"SOUND_CUSTOMER_FINISHED_MID", {15, 19}}, {"SOUND_CUSTOMER_FINISHED_HIGH", {15, 19, 22}},
        };
        for (const auto& [name, notes] : payments) {
            const std::vector<float> melody = notes;
            r[name] = [melody](Random&) {
                Buffer out;
                for (size_t i = 0; i < melody.size(); ++i)
                    Mix(out, Chime(0.45f, Note(melody[i]), 0.35f), 0.09f * static_cast<float>(i), 1.0f);
                return OneShot(out);
            };
        }
        r["SOUND_CUSTOMER_ANGRY"] = [](Random&) { return OneShot(Tone(0.3f, 150, 100, Wave::Square, 0.15f)); };
        r["SOUND_CUSTOMER_LOST"] = [](Random&) { return OneShot(Arpeggio({0, -2, -5}, 0.18f, Wave::Triangle, 0.12f, -5)); };
        r["SOUND_ERROR"] = [](Random&) {
            Buffer out = Tone(0.08f, 200, 200, Wave::Square, 0.0f);
            // The second beep starts at 0.12 s and the first ends at 0.08 s. Mix fills the 40 ms
            // between them with silence.
            Mix(out, Tone(0.08f, 200, 200, Wave::Square, 0.0f), 0.12f, 1.0f);
            return OneShot(out);
        };
        r["SOUND_DOG_MAD"] = [](Random& random) {
            Buffer out;
            for (int bark = 0; bark < 2; ++bark) {
                // Each bark draws its own noise, so the two differ slightly. The bark is assembled
                // in its own buffer so that growl and noise move together to its start time.
                Buffer one = Noise(0.07f, random, 1500, 800, 200, 0.03f);
                Mix(one, Tone(0.07f, 420, 360, Wave::Saw, 0.03f), 0, 0.6f);
                Mix(out, one, 0.15f * static_cast<float>(bark), 1.0f);
            }
            return OneShot(out);
        };
        r["SOUND_ANNOYING_MAD"] = [](Random&) { return OneShot(Tone(0.35f, 520, 430, Wave::Saw, 0.2f, 7, 0.03f)); };
        r["SOUND_EAT_COOKIE"] = [](Random& random) {
            Buffer out;
            for (int crunch = 0; crunch < 3; ++crunch)
                Mix(out, Noise(0.08f, random, 6000, 2000, 800, 0.025f), 0.14f * static_cast<float>(crunch), 1.0f);
            return OneShot(out);
        };
        r["SOUND_SHIRT_ON"] = [](Random& random) { return OneShot(Noise(0.3f, random, 1500, 4000, 400, 0.12f)); };
        r["SOUND_OLDCHAP_MENU"] = [](Random& random) {
            Buffer out = Noise(0.15f, random, 5000, 3000, 1200, 0.05f);
            Mix(out, Noise(0.15f, random, 4000, 2500, 1200, 0.05f), 0.18f, 0.8f);
            return OneShot(out);
        };
        r["SOUND_OLDCHAP_MENU2"] = [](Random& random) { return OneShot(Noise(0.25f, random, 3500, 5000, 1000, 0.08f)); };
        for (const char* name : {"SOUND_NINJAENTER", "SOUND_NINJALEAVE"}) {
            const bool enter = std::string(name) == "SOUND_NINJAENTER";
            r[name] = [enter](Random& random) {
                // The sweep is mirrored: entering rises from 1000 to 4000 Hz, leaving falls back.
                // The bell starts at 0.15 s, before the 0.2 s swish has ended.
                Buffer out = Noise(0.2f, random, enter ? 1000.0f : 4000.0f, enter ? 4000.0f : 1000.0f, 1500, 0.08f);
                Mix(out, Chime(0.3f, enter ? 2093.0f : 1568.0f, 0.2f), 0.15f, 0.5f);
                return OneShot(out);
            };
        }
        r["SOUND_CHEFBOT_ACTIVATED"] = [](Random&) { return OneShot(Arpeggio({0, 4, 7, 12}, 0.08f, Wave::Square, 0.05f, 3)); };
        r["SOUND_CHEFBOT_BEEP"] = [](Random&) { return OneShot(Tone(0.08f, 1000, 1000, Wave::Square, 0.0f)); };
        r["SOUND_CHEFBOT_BEEP2"] = [](Random&) {
            Buffer out = Tone(0.08f, 1200, 1200, Wave::Square, 0.0f);
            Mix(out, Tone(0.08f, 1400, 1400, Wave::Square, 0.0f), 0.11f, 1.0f);
            return OneShot(out);
        };
        r["SOUND_CHEFBOT_BEEP3"] = [](Random&) {
            Buffer out;
            for (int i = 0; i < 3; ++i)
                Mix(out, Tone(0.08f, 1200 + 200 * static_cast<float>(i), 1200 + 200 * static_cast<float>(i), Wave::Square, 0.0f),
                    0.11f * static_cast<float>(i), 1.0f);
            return OneShot(out);
        };
        for (int i = 0; i < 4; ++i) {
            r["SOUND_CHEFBOT_FLY_CD" + std::to_string(i + 1)] = [i](Random& random) {
                // Moves both ends of the sweep by the same factor: the first runs from 600 to 3000
                // Hz, the fourth, at 1.45, from 870 to 4350 Hz.
                const float shift = 1.0f + 0.15f * static_cast<float>(i);
                return OneShot(Noise(0.6f, random, 600 * shift, 3000 * shift, 200, 0.3f));
            };
        }
        r["SOUND_POWERUP"] = [](Random&) { return OneShot(Arpeggio({0, 4, 7, 12, 16}, 0.07f, Wave::Sine, 0.08f, 15)); };
        r["SOUND_FREEZE_POWERUP"] = [](Random&) { return OneShot(Arpeggio({0, 7, 12, 19, 24}, 0.09f, Wave::Sine, 0.12f, 27)); };
        r["SOUND_LOLLIPOP_POWERUP"] = [](Random&) { return OneShot(Arpeggio({0, 12, 4, 16, 7, 19}, 0.07f, Wave::Triangle, 0.05f, 15)); };
        r["SOUND_HAPPY_POWERUP"] = [](Random&) { return OneShot(Arpeggio({0, 4, 7, 12}, 0.1f, Wave::Triangle, 0.1f, 10)); };
        r["SOUND_MONEY_POWERUP"] = [](Random&) {
            Buffer out;
            for (int i = 0; i < 4; ++i)
                Mix(out, Chime(0.25f, 2637.0f + 300.0f * static_cast<float>(i % 2), 0.12f), 0.1f * static_cast<float>(i), 0.8f);
            return OneShot(out);
        };
        r["SOUND_NEW_MACHINE"] = [](Random&) { return OneShot(Tone(0.3f, 1568, 1568, Wave::Sine, 0.12f)); };
        r["SOUND_SLOTSTART"] = [](Random&) { return OneShot(Tone(0.5f, 200, 900, Wave::Saw, 0.0f, 30, 0.1f)); };
        r["SOUND_SLOTBEEP"] = [](Random&) { return OneShot(Tone(0.08f, 880, 880, Wave::Sine, 0.0f)); };
        // The result fanfares are played by the music's own instruments.
        r["SOUND_PERFECT"] = [](Random&) { return OneShot(RenderJingle(Jingle::Perfect)); };
        r["SOUND_GOAL"] = [](Random&) { return OneShot(RenderJingle(Jingle::Goal)); };
        r["SOUND_EXPERTBADGE"] = [](Random&) { return OneShot(RenderJingle(Jingle::ExpertBadge)); };
        r["SOUND_LEVELCOMPLETE"] = [](Random&) { return OneShot(RenderJingle(Jingle::LevelComplete)); };
        r["SOUND_LEVELFAIL"] = [](Random&) { return OneShot(RenderJingle(Jingle::LevelFail)); };
        return r;
    }();
    return recipes;
}

} // namespace

// Renders the named sound without levelling it. An unknown name returns false and leaves sound
// untouched.
bool MakeSound(const std::string& name, Sound& sound)
{
    const auto found = Recipes().find(name);
    if (found == Recipes().end())
        return false;
    // A fresh generator made from the name means the noise in one sound doesn't depend on which
    // sounds were rendered before it.
    Random random(name);
    sound = found->second(random);
    return true;
}

// Shapes the ends first and sets the gain last, because folding or fading changes the peak and
// loudness being measured. Call it once per sound: a second pass would cut another seam off a
// loop.
void FinishSound(Sound& sound)
{
    Buffer& s = sound.samples;
    if (sound.loop) {
        const size_t seam = Samples(SeamSeconds);
        // A loop too short to hold two separate seams is left unfolded, since its head and tail
        // would overlap.
        if (s.size() > 2 * seam) {
            const size_t length = s.size() - seam;
            for (size_t i = 0; i < seam; ++i) {
                const float w = static_cast<float>(i) / static_cast<float>(seam);
                // At i = 0 the weight is 0 and the start becomes s[length], the sample that
                // originally followed the new last one, so the wrap is continuous. By the end of
                // the seam the weight is almost 1 and the original start has taken over.
                s[i] = s[i] * w + s[length + i] * (1.0f - w);
            }
            s.resize(length);
        }
    } else {
        // Fades 5 ms at each end of one-shots and fills. Limiting it to half the buffer keeps the
        // two fades from overlapping in very short sounds.
        const size_t fade = std::min(Samples(0.005f), s.size() / 2);
        for (size_t i = 0; i < fade; ++i) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            s[i] *= w;
            s[s.size() - 1 - i] *= w;
        }
    }
    float peak = 0.0f;
    for (const float v : s)
        peak = std::max(peak, std::abs(v));
    const float loudness = Loudness(s);
    // Silent or empty sounds stop here, as neither gain below would be finite.
    if (peak <= 0.0f || !std::isfinite(loudness))
        return;
    // -3 dBFS at most.
    const float gain = std::min(std::pow(10.0f, (sound.TargetLoudness() - loudness) / 20.0f), 0.7079f / peak);
    for (float& v : s)
        v *= gain;
}

namespace {

// The last block of a sound may be shorter than this, so SquareBlocks stores each block's own
// length beside its sum.
constexpr size_t LoudnessBlock = SampleRate / 100;

// The samples' 10 ms blocks as (sum of squares, length), and the mean square of the loudest.
std::vector<std::pair<double, size_t>> SquareBlocks(const std::vector<float>& samples, double& loudest)
{
    std::vector<std::pair<double, size_t>> blocks;
    loudest = 0.0;
    for (size_t start = 0; start < samples.size(); start += LoudnessBlock) {
        const size_t end = std::min(samples.size(), start + LoudnessBlock);
        double sum = 0.0;
        for (size_t i = start; i < end; ++i)
            sum += static_cast<double>(samples[i]) * static_cast<double>(samples[i]);
        blocks.emplace_back(sum, end - start);
        loudest = std::max(loudest, sum / static_cast<double>(end - start));
    }
    return blocks;
}

// Within 20 dB of the loudest block: a hundredth of its mean square.
bool Sounding(const std::pair<double, size_t>& block, double loudest)
{
    // The test for loudest above 0 matters in pure silence, where 0 >= 0 would otherwise count
    // every block as sounding.
    return loudest > 0.0 && block.first / static_cast<double>(block.second) >= loudest / 100.0;
}

} // namespace

// Averages the squares over the sounding blocks only, so pauses and faded tails don't make a sound
// seem quieter. Two blocks with a mean square of 0.01 and one silent block give -20 dB; averaging
// all three would give about -21.8. Empty or silent input gives minus infinity, which callers must
// expect.
float Loudness(const std::vector<float>& samples)
{
    double loudest = 0.0;
    const std::vector<std::pair<double, size_t>> blocks = SquareBlocks(samples, loudest);
    double sum = 0.0;
    size_t count = 0;
    for (const auto& block : blocks) {
        if (Sounding(block, loudest)) {
            sum += block.first;
            count += block.second;
        }
    }
    if (count == 0 || sum <= 0.0)
        return -std::numeric_limits<float>::infinity();
    // The factor is 10, not 20, because the value is already a square. A full-scale sine therefore
    // measures about -3 dB.
    return static_cast<float>(10.0 * std::log10(sum / static_cast<double>(count)));
}

// Returns the start of the first sounding block, so the result moves in steps of one block. A
// quiet lead-in more than 20 dB below the loudest block counts as silence. Empty or silent input
// gives infinity.
float OnsetSeconds(const std::vector<float>& samples)
{
    double loudest = 0.0;
    const std::vector<std::pair<double, size_t>> blocks = SquareBlocks(samples, loudest);
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (Sounding(blocks[i], loudest))
            return static_cast<float>(i * LoudnessBlock) / Rate;
    }
    return std::numeric_limits<float>::infinity();
}

// Returns an empty list when the sound starts in time, otherwise one message. A silent sound has
// an infinite onset and so is reported too.
std::vector<std::string> CheckSoundOnset(const std::vector<float>& samples)
{
    const float onset = OnsetSeconds(samples);
    if (onset <= OnsetLimit)
        return {};
    char text[96];
    std::snprintf(text, sizeof text, "starts after %.0f ms of silence, not within %.0f ms",
                  static_cast<double>(onset) * 1000.0, static_cast<double>(OnsetLimit) * 1000.0);
    return {text};
}

// Returns one message per broken limit, so none, one or two. A sound whose gain FinishSound capped
// at the peak may still be reported here as too quiet.
std::vector<std::string> CheckSoundLevel(const std::vector<float>& samples, float targetLoudness)
{
    std::vector<std::string> faults;
    float peak = 0.0f;
    for (const float v : samples)
        peak = std::max(peak, std::abs(v));
    if (peak > PeakLimit)
        faults.push_back("peak above -1 dBFS");
    const float loudness = Loudness(samples);
    // Written as a negated <= so that a result that is not a number would also count as a fault.
    // Silence, at minus infinity, fails it as well.
    if (!(std::abs(loudness - targetLoudness) <= LoudnessTolerance)) {
        char text[96];
        std::snprintf(text, sizeof text, "plays at %.1f dBFS, not within %.0f dB of %.0f dBFS", static_cast<double>(loudness),
                      static_cast<double>(LoudnessTolerance), static_cast<double>(targetLoudness));
        faults.emplace_back(text);
    }
    return faults;
}

// Builds a 44-byte header followed by two bytes per sample. Numbers are written byte by byte,
// lowest first, so the output is little-endian on any host.
std::vector<uint8_t> EncodeWave(const std::vector<float>& samples)
{
    std::vector<uint8_t> out;
    const auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const auto put16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Copies exactly four characters without the terminator, which is why "fmt " carries a
    // trailing space.
    const auto tag = [&out](const char* text) { out.insert(out.end(), text, text + 4); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    // Counts everything after this field: the 36 header bytes that follow plus the data. Three
    // samples give 6 data bytes, 42 here and 50 bytes in total.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    // Uncompressed PCM, then one channel. The byte rate, the frame size of 2 and the 16 bits below
    // all follow from mono 16-bit samples and must change together.
    put16(1);
    put16(1);
    put32(SampleRate);
    put32(SampleRate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (const float v : samples) {
        // Clamping comes before scaling so that an overshoot flattens at full scale instead of
        // wrapping to the opposite sign. 0.5 becomes 16384, and -1 becomes -32767.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return out;
}

} // namespace Vorn::datagen
