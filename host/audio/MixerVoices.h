#pragma once

#include "host/audio/Audio.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

// What a voice is to the audio thread, and how its samples are made: resampled, scaled and added
// into the mix, from shared PCM or from a stream's ring, which a producer fills from the decoder.
// Used by the mixer only.
namespace Vorn::host::mixing {

constexpr uint64_t FractionOne = uint64_t(1) << 32;
constexpr size_t MixChunkFrames = 1024;
// Ends of a stream that may wait in a ring at once; a short looping stream decodes no further ahead.
constexpr uint32_t MarkerCapacity = 8;

enum class VoiceKind : uint8_t { None, Sample, Stream };
enum class Transport : uint8_t { Stopped, Playing, Paused };

// The 32.32 fixed-point step through the source per output frame.
uint64_t StepFor(double frequency, uint32_t outputFrequency);

// Decoded frames of a stream between its decoder and the audio thread, from one start position.
// The counters count frames since that start; a frame's slot is its count modulo the capacity.
struct RingSegment {
    RingSegment(uint64_t capacityFrames, uint16_t channelCount, uint64_t firstFrame)
        : capacity(capacityFrames)
        , channels(channelCount)
        , startFrame(firstFrame)
        , samples(new int16_t[capacityFrames * channelCount]())
    {
    }

    const int16_t* FrameAt(uint64_t count) const { return samples.get() + (count % capacity) * channels; }
    int16_t* FrameAt(uint64_t count) { return samples.get() + (count % capacity) * channels; }

    const uint64_t capacity;
    const uint16_t channels;
    const uint64_t startFrame;
    std::unique_ptr<int16_t[]> samples;
    std::atomic<uint64_t> written { 0 };  // by the producer
    std::atomic<uint64_t> consumed { 0 }; // by the audio thread; never above written
    std::atomic<bool> finished { false }; // the producer will write nothing more
    // Counts at which the stream ended and the decoder went on from its first frame.
    std::array<std::atomic<uint64_t>, MarkerCapacity> markers {};
    std::atomic<uint32_t> markersPushed { 0 };
    std::atomic<uint32_t> markersPopped { 0 };
};

struct StreamState {
    std::mutex mutex; // the decoder, the segment being filled and the fields below
    std::unique_ptr<StreamDecoder> decoder;
    PcmFormat format;
    uint64_t length = 0;
    uint64_t ringFrames = 0;
    std::shared_ptr<RingSegment> segment;
    uint64_t passFrames = 0; // decoded since the decoder last started from a position
    bool decoderAtEnd = false;
};

// One consistent reading of a control record.
struct VoiceParams {
    uint32_t generation = 0;
    VoiceKind kind = VoiceKind::None;
    const void* source = nullptr;
    float volume = 1.0f;
    float left = 1.0f; // balance: factors of the left and right output
    float right = 1.0f;
    uint64_t step = FractionOne;
    bool loop = false;
    uint32_t transportSerial = 0;
    Transport transport = Transport::Stopped;
    uint32_t seekSerial = 0;
    uint64_t seekFrame = 0;
};

// The audio thread's own state of a voice.
struct VoicePlayback {
    uint32_t generation = 0;
    uint32_t transportSerial = 0;
    uint32_t seekSerial = 0;
    Transport transport = Transport::Stopped;
    bool atEnd = false;
    bool stalled = false;
    uint64_t index = 0; // sample: frame; stream: count in the ring segment
    uint32_t fraction = 0;
    int64_t passOrigin = 0; // stream: the count at which the stream's frame 0 lies
    uint64_t ends = 0;
};

// Applies the requests of a control record that the playback has not seen yet: a new voice in the
// slot, a seek, a change of transport.
void ApplyControl(const VoiceParams& params, VoicePlayback& playback);
// Adds frames stereo frames of the voice into mix (left, right), moving it on; a stream voice is
// also scaled by streamGain.
void MixVoice(const VoiceParams& params, VoicePlayback& playback, float streamGain, float* mix, size_t frames);
// Rounds and clamps the mix into 16-bit samples.
void ToPcm16(const float* mix, int16_t* out, size_t samples);
// Decodes into the stream's current ring until it holds wantBuffered frames, is full or finished.
// The stream's mutex is taken for each chunk, so a seek waits for one chunk at most.
void FillRing(StreamState& stream, uint64_t wantBuffered);

} // namespace Vorn::host::mixing
