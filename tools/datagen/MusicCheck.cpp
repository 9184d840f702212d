/*
 * Measures finished music files against the rules the generator works to and reports what is wrong
 * as text. CheckMusicFolder goes through the playlist, has DecodeMusic turn each file into 16-bit
 * samples, passes them to CheckMusic with the expected length, and puts the file's path before the
 * messages. Faults are collected rather than ending the run at the first, and an empty list means
 * that nothing was found.
 */
#include "tools/datagen/MusicCheck.h"

#include "tools/datagen/Music.h"
#include "tools/datagen/Sounds.h"

#include "host/bass24/ByteSource.h"
#include "host/bass24/OggVorbisFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

namespace Vorn::datagen {

namespace {

// 2 % of full scale: a larger jump between the last sample and the first is heard as a click.
constexpr int32_t LargestSeamStep = 655;
// A mean further from zero than 0.5 % of full scale wastes headroom and thumps when playback
// starts or stops.
constexpr double LargestDc = 0.005;

std::string Decibels(double level)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dBFS", level);
    return text;
}

} // namespace

// The output is written only after decoding has succeeded, so on false the caller's music is
// unchanged.
bool DecodeMusic(const std::string& path, DecodedMusic& music, std::string& error)
{
    std::unique_ptr<host::ByteSource> source;
    if (host::OpenFileSource(path, 0, 0, source) != host::BassOk) {
        error = path + ": cannot be opened";
        return false;
    }
    std::shared_ptr<const host::PcmBuffer> pcm;
    const int32_t result = host::LoadOggSample(*source, pcm);
    if (result != host::BassOk || !pcm) {
        error = path + ": does not decode as Ogg Vorbis (error " + std::to_string(result) + ")";
        return false;
    }
    music.rate = pcm->Format().frequency;
    music.channels = pcm->Format().channels;
    music.samples = pcm->Signed16();
    return true;
}

std::vector<std::string> CheckMusic(const DecodedMusic& music, uint64_t frames)
{
    std::vector<std::string> faults;
    // The measurements below read pairs of samples, left then right, so another channel count ends
    // the check here.
    if (music.rate != static_cast<uint32_t>(SampleRate) || music.channels != 2) {
        faults.push_back(std::to_string(music.rate) + " Hz with " + std::to_string(music.channels) +
                         " channels, not 44100 Hz stereo");
        return faults;
    }
    // A wrong length alone does not stop the check. No frames at all does, since the means divide
    // by the count and the seam test looks two samples back from the end.
    if (music.Frames() != frames)
        faults.push_back(std::to_string(music.Frames()) + " frames, not " + std::to_string(frames));
    if (music.Frames() == 0)
        return faults;
    int32_t peak = 0;
    double sums[2] = {0.0, 0.0};
    std::vector<float> mid(static_cast<size_t>(music.Frames()));
    for (size_t i = 0; i < mid.size(); ++i) {
        const int32_t left = music.samples[2 * i];
        const int32_t right = music.samples[2 * i + 1];
        peak = std::max({peak, std::abs(left), std::abs(right)});
        sums[0] += left;
        sums[1] += right;
        // The mean of the two channels, scaled to -1..1: left and right both at 32767 give 65534 /
        // 65534 = 1.
        mid[i] = static_cast<float>(left + right) / (2.0f * 32767.0f);
    }
    if (static_cast<float>(peak) / 32767.0f > PeakLimit)
        faults.push_back("peaks at " + Decibels(20.0 * std::log10(peak / 32767.0)) + ", above -1 dBFS");
    for (int channel = 0; channel < 2; ++channel) {
        // The limit corresponds to a mean of about 164 in 16-bit steps.
        if (std::abs(sums[channel] / static_cast<double>(mid.size()) / 32767.0) > LargestDc)
            faults.emplace_back(channel == 0 ? "the left channel carries DC" : "the right channel carries DC");
    }
    const float loudness = Loudness(mid);
    // Written as a negated "within" so that a loudness that is not a number counts as a fault too.
    if (!(std::abs(loudness - MusicLoudness) <= LoudnessTolerance))
        faults.push_back("plays at " + Decibels(static_cast<double>(loudness)) + ", not within 3 dB of " +
                         Decibels(static_cast<double>(MusicLoudness)));
    // The index of the last frame's left sample: 100 frames are 200 samples, so it is 198 and the
    // right one is 199. A step of 654 passes and 655 does not.
    const size_t last = music.samples.size() - 2;
    for (size_t channel = 0; channel < 2; ++channel) {
        if (std::abs(music.samples[last + channel] - music.samples[channel]) >= LargestSeamStep)
            faults.emplace_back(channel == 0 ? "the left channel clicks where the end meets the start"
                                             : "the right channel clicks where the end meets the start");
    }
    return faults;
}

// The folder's path must end in a separator, because file names are appended to it directly.
std::vector<std::string> CheckMusicFolder(const std::string& dataFolder)
{
    std::vector<std::string> faults;
    std::set<std::string> expected;
    for (const MusicPiece& piece : MusicPieces()) {
        // Entered before decoding, so a file that is broken is reported once and not again as a
        // stranger in the folder.
        expected.insert(std::filesystem::path(piece.file).filename().string());
        const std::string path = dataFolder + piece.file;
        DecodedMusic music;
        std::string error;
        if (!DecodeMusic(path, music, error)) {
            faults.push_back(error);
            continue;
        }
        for (const std::string& fault : CheckMusic(music, PieceFrames(piece)))
            faults.push_back(path + ": " + fault);
    }
    std::error_code code;
    // If the folder cannot be opened, the error code form gives an empty listing instead of
    // throwing, and the fault is added after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder + "music", code)) {
        if (expected.count(entry.path().filename().string()) == 0)
            faults.push_back(entry.path().string() + ": not a piece of the playlist (" + std::to_string(PlaylistSongs) +
                             " songs and the loading music)");
    }
    if (code)
        faults.push_back(dataFolder + "music: cannot be listed: " + code.message());
    return faults;
}

} // namespace Vorn::datagen
