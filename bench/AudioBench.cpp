// The audio mixer and Ogg decoding.
// - Mixing: 32 looping voices, each at its own pitch and volume (16-bit and 8-bit, mono and
//   stereo, 22050 and 44100 Hz sources), rendered into a 44.1 kHz stereo output in the device's
//   1024-frame blocks. One iteration is one second of audio; "core %" is the share of one core
//   the audio thread spends mixing (the goal is under 1 %).
// - Ogg decoding: our decoder (the page walk, Tremor behind our byte source) beside Tremor called
//   directly on the same 3-second stereo file in memory, both writing 4096-frame blocks. The
//   ratio benchmark runs both in turn and reports Tremor's time over ours (the goal is 0.95 or
//   above). The file was made once with oggenc from a synthetic chord.

#include "host/audio/Audio.h"
#include "host/bass24/ByteSource.h"
#include "host/bass24/OggVorbisFile.h"

#include <benchmark/benchmark.h>
#include <tremor/ivorbisfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Vorn::host;

constexpr uint32_t OutputFrequency = 44100;
constexpr size_t DeviceBlockFrames = 1024;
constexpr int VoiceCount = 32;
constexpr size_t DecodeBlockFrames = 4096;

std::shared_ptr<const PcmBuffer> Tone(uint32_t frequency, uint16_t channels, PcmEncoding encoding, double pitch)
{
    const size_t samples = size_t(frequency) * channels;
    std::vector<uint8_t> unsigned8;
    std::vector<int16_t> signed16;
    for (size_t i = 0; i < samples; ++i) {
        const double level = std::sin(2.0 * M_PI * pitch * double(i / channels) / frequency);
        if (encoding == PcmEncoding::Unsigned8)
            unsigned8.push_back(static_cast<uint8_t>(std::lround(128.0 + 100.0 * level)));
        else
            signed16.push_back(static_cast<int16_t>(std::lround(20000.0 * level)));
    }
    return PcmBuffer::Create({ frequency, channels, encoding }, std::move(unsigned8), std::move(signed16));
}

void BM_MixThirtyTwoVoices(benchmark::State& state)
{
    AudioMixer mixer(OutputFrequency);
    const std::shared_ptr<const PcmBuffer> sources[] = {
        Tone(44100, 2, PcmEncoding::Signed16, 440.0),
        Tone(22050, 1, PcmEncoding::Signed16, 330.0),
        Tone(44100, 1, PcmEncoding::Unsigned8, 550.0),
        Tone(22050, 2, PcmEncoding::Unsigned8, 220.0),
    };
    for (int i = 0; i < VoiceCount; ++i) {
        const auto& pcm = sources[i % 4];
        const VoiceId voice = mixer.AddSampleVoice(pcm);
        // Semitones -8 to +7 and volumes 0.3 to 0.9: every voice is resampled and scaled.
        const double semitones = (i % 16) - 8 + 0.37;
        mixer.SetFrequency(voice, pcm->Format().frequency * std::pow(2.0, semitones / 12.0));
        mixer.SetVolume(voice, 0.3f + 0.6f * static_cast<float>(i) / VoiceCount);
        mixer.SetLooping(voice, true);
        mixer.Play(voice, true);
    }
    std::vector<int16_t> block(2 * DeviceBlockFrames);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t done = 0; done < OutputFrequency; done += DeviceBlockFrames) {
            mixer.Render(block.data(), std::min(DeviceBlockFrames, OutputFrequency - done));
            benchmark::DoNotOptimize(block.data());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["core %"] = 100.0 * seconds / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * int64_t(OutputFrequency) * VoiceCount);
}
BENCHMARK(BM_MixThirtyTwoVoices)->Unit(benchmark::kMillisecond);

const std::string& OggFile()
{
    static const std::string bytes = [] {
        std::ifstream file(VORN_AUDIO_BENCH_OGG, std::ios::binary);
        std::string read((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (read.empty())
            throw std::runtime_error("cannot read " + std::string(VORN_AUDIO_BENCH_OGG));
        return read;
    }();
    return bytes;
}

// Frames decoded; the last block's first sample is folded in so the work cannot be thrown away.
uint64_t DecodeOurs(const std::string& bytes)
{
    std::unique_ptr<StreamDecoder> decoder;
    if (OpenOggDecoder(MakeMemorySource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), decoder) !=
        BassOk)
        throw std::runtime_error("our decoder refused the file");
    std::vector<int16_t> block(DecodeBlockFrames * decoder->Format().channels);
    uint64_t frames = 0;
    for (size_t got; (got = decoder->Decode(block.data(), DecodeBlockFrames)) != 0;)
        frames += got;
    return frames + static_cast<uint16_t>(block[0]);
}

struct MemoryReader {
    const std::string* bytes = nullptr;
    size_t at = 0;
};

size_t ReadFromMemory(void* dest, size_t size, size_t count, void* source)
{
    auto& reader = *static_cast<MemoryReader*>(source);
    const size_t taken = std::min(size * count, reader.bytes->size() - reader.at);
    std::memcpy(dest, reader.bytes->data() + reader.at, taken);
    reader.at += taken;
    return taken / size;
}

int SeekInMemory(void* source, ogg_int64_t offset, int whence)
{
    auto& reader = *static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader.bytes->size());
    const ogg_int64_t base = whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader.at) : whence == SEEK_END ? size : 0;
    if (base + offset < 0 || base + offset > size)
        return -1;
    reader.at = static_cast<size_t>(base + offset);
    return 0;
}

long TellInMemory(void* source)
{
    return static_cast<long>(static_cast<MemoryReader*>(source)->at);
}

uint64_t DecodeTremor(const std::string& bytes)
{
    MemoryReader reader { &bytes, 0 };
    OggVorbis_File vorbis {};
    if (ov_open_callbacks(&reader, &vorbis, nullptr, 0, { ReadFromMemory, SeekInMemory, nullptr, TellInMemory }) != 0)
        throw std::runtime_error("Tremor refused the file");
    const int channels = ov_info(&vorbis, -1)->channels;
    std::vector<int16_t> block(DecodeBlockFrames * static_cast<size_t>(channels));
    const int blockBytes = static_cast<int>(block.size() * sizeof(int16_t));
    uint64_t bytesDecoded = 0;
    for (;;) {
        int link = 0;
        long got = 0;
        // Fill a whole block, as our decoder does.
        int filled = 0;
        while (filled < blockBytes &&
               (got = ov_read(&vorbis, reinterpret_cast<char*>(block.data()) + filled, blockBytes - filled, &link)) > 0)
            filled += static_cast<int>(got);
        bytesDecoded += static_cast<uint64_t>(filled);
        if (got <= 0)
            break;
    }
    ov_clear(&vorbis);
    return bytesDecoded / (2u * static_cast<unsigned>(channels)) + static_cast<uint16_t>(block[0]);
}

void CheckBothDecode()
{
    static const bool checked = [] {
        const std::string& bytes = OggFile();
        std::unique_ptr<StreamDecoder> decoder;
        if (OpenOggDecoder(MakeMemorySource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), decoder) !=
                BassOk ||
            decoder->LengthFrames() != 3 * 44100)
            throw std::runtime_error("our decoder does not see three seconds");
        if (DecodeOurs(bytes) - DecodeTremor(bytes) != 0)
            throw std::runtime_error("the decoders disagree");
        return true;
    }();
    static_cast<void>(checked);
}

void BM_OggDecode(benchmark::State& state, uint64_t (*decode)(const std::string&))
{
    CheckBothDecode();
    for (auto _ : state)
        benchmark::DoNotOptimize(decode(OggFile()));
    state.SetItemsProcessed(state.iterations() * 3 * 44100);
}
BENCHMARK_CAPTURE(BM_OggDecode, Ours, &DecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OggDecode, Tremor, &DecodeTremor)->Unit(benchmark::kMillisecond);

// Ours and Tremor in turn; the time is ours, and "tremor/ours" is Tremor's time over ours.
void BM_OggOursVsTremor(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    CheckBothDecode();
    double oursSeconds = 0.0;
    double tremorSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(DecodeOurs(OggFile()));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(DecodeTremor(OggFile()));
        const auto end = Clock::now();
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        tremorSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["tremor/ours"] = oursSeconds > 0.0 ? tremorSeconds / oursSeconds : 0.0;
}
BENCHMARK(BM_OggOursVsTremor)->Unit(benchmark::kMillisecond);

} // namespace
