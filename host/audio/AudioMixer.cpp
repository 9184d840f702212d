#include "host/audio/Audio.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>
#include <utility>

#include <semaphore.h>

// How the audio thread and the control threads share a voice without a lock:
// - A control call changes the voice's control record (volume, rate, loop, its source, and the
//   transport and seek requests, each with a serial) inside a sequence lock. Render reads the record
//   once per call and, when a writer is half-way through it, leaves the voice out of that call
//   instead of waiting.
// - Only Render moves a voice: it applies a transport or seek request when its serial is new, and
//   publishes what it did (state, position, serials applied, ends reached) in atomics of its own.
//   A query uses those when every request has been applied, and the requests otherwise.
// - PCM and stream rings that a control call unlinks may still be read by a Render under way.
//   Render counts a render epoch up on entry and on exit (odd while it runs); the unlinked object
//   is kept until the epoch has moved on from the odd value seen after unlinking.
// - A stream's ring is filled by one producer at a time (the stream's mutex) and read by Render; a
//   seek replaces the ring with a new one, so the audio thread never has to flush anything.
namespace Vorn::host {

namespace {

constexpr uint64_t FractionOne = uint64_t(1) << 32;
constexpr size_t MixChunkFrames = 1024;
// Source frames handed to one inner-loop run at most, so that frames << 32 stays in 64 bits.
constexpr uint64_t MaxRunSourceFrames = uint64_t(1) << 24;
constexpr size_t FillChunkFrames = 4096;
constexpr uint64_t MaxRingFrames = uint64_t(1) << 22;
// Ends of a stream that may wait in a ring at once; a short looping stream decodes no further ahead.
constexpr uint32_t MarkerCapacity = 8;
constexpr uint32_t MaxVoiceCapacity = 65535;
constexpr uint64_t NoMarker = std::numeric_limits<uint64_t>::max();
constexpr int ControlReadAttempts = 3;

enum class VoiceKind : uint8_t { None, Sample, Stream };
enum class Transport : uint8_t { Stopped, Playing, Paused };

uint64_t StepFor(double frequency, uint32_t outputFrequency)
{
    return static_cast<uint64_t>(std::llround(frequency / outputFrequency * static_cast<double>(FractionOne)));
}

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

// A voice's slot. The first group is written under the sequence lock by control calls, the second
// only by the audio thread.
struct VoiceSlot {
    std::atomic<uint32_t> sequence { 0 };
    std::atomic<uint32_t> generation { 0 };
    std::atomic<VoiceKind> kind { VoiceKind::None };
    std::atomic<const void*> source { nullptr }; // PcmBuffer or RingSegment
    std::atomic<float> volume { 1.0f };
    std::atomic<uint64_t> step { FractionOne };
    std::atomic<bool> loop { false };
    std::atomic<uint32_t> transportSerial { 0 };
    std::atomic<Transport> transport { Transport::Stopped };
    std::atomic<uint32_t> seekSerial { 0 };
    std::atomic<uint64_t> seekFrame { 0 };

    std::atomic<uint32_t> shownGeneration { 0 };
    std::atomic<uint32_t> shownTransportSerial { 0 };
    std::atomic<uint32_t> shownSeekSerial { 0 };
    std::atomic<VoiceActivity> shownActivity { VoiceActivity::Stopped };
    std::atomic<bool> shownAtEnd { false };
    std::atomic<uint64_t> shownPosition { 0 };
    std::atomic<uint64_t> shownEnds { 0 };
};

// One consistent reading of a control record.
struct VoiceParams {
    uint32_t generation = 0;
    VoiceKind kind = VoiceKind::None;
    const void* source = nullptr;
    float volume = 1.0f;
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

struct ActiveVoice {
    uint32_t slot = 0;
    VoiceParams params;
};

// What control calls keep of a voice, under the control mutex.
struct VoiceShadow {
    bool used = false;
    VoiceParams record; // as the next Publish writes it
    std::shared_ptr<const PcmBuffer> pcm;
    std::shared_ptr<StreamState> stream;
    uint64_t length = 0;
    std::function<void()> onEnd;
    uint64_t endsDelivered = 0;
};

struct Retired {
    uint64_t epoch = 0;
    std::shared_ptr<const void> object;
};

struct VoiceView {
    VoiceActivity activity = VoiceActivity::Stopped;
    bool atEnd = false;
    uint64_t position = 0;
};

bool ReadParams(const VoiceSlot& slot, VoiceParams& params)
{
    for (int attempt = 0; attempt < ControlReadAttempts; ++attempt) {
        const uint32_t before = slot.sequence.load(std::memory_order_acquire);
        if ((before & 1) != 0)
            continue;
        params.generation = slot.generation.load(std::memory_order_relaxed);
        params.kind = slot.kind.load(std::memory_order_relaxed);
        params.source = slot.source.load(std::memory_order_relaxed);
        params.volume = slot.volume.load(std::memory_order_relaxed);
        params.step = slot.step.load(std::memory_order_relaxed);
        params.loop = slot.loop.load(std::memory_order_relaxed);
        params.transportSerial = slot.transportSerial.load(std::memory_order_relaxed);
        params.transport = slot.transport.load(std::memory_order_relaxed);
        params.seekSerial = slot.seekSerial.load(std::memory_order_relaxed);
        params.seekFrame = slot.seekFrame.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.sequence.load(std::memory_order_relaxed) == before)
            return true;
    }
    return false;
}

// The mixer works in 16-bit units: an unsigned 8-bit sample becomes its 16-bit equivalent.
inline float Level(int16_t sample)
{
    return static_cast<float>(sample);
}
inline float Level(uint8_t sample)
{
    return static_cast<float>((static_cast<int32_t>(sample) - 128) * 256);
}

// The top 24 bits of the fraction, so that the float holds them exactly.
inline float FractionOf(uint64_t position)
{
    return static_cast<float>(static_cast<uint32_t>(position) >> 8) * (1.0f / 16777216.0f);
}

inline float Interpolate(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Mixes count output frames that read source frames from frames[0] on, the first one at position
// (32.32 fixed point, relative to frames[0]), each next one step further; every frame read, and the
// one after it, lie in the array.
template <typename Sample, size_t Channels>
void MixRun(const Sample* frames, uint64_t position, uint64_t step, size_t count, float gain, float* mix)
{
    for (size_t j = 0; j < count; ++j, position += step) {
        const Sample* at = frames + static_cast<size_t>(position >> 32) * Channels;
        const float t = FractionOf(position);
        if constexpr (Channels == 1) {
            const float value = Interpolate(Level(at[0]), Level(at[1]), t) * gain;
            mix[2 * j] += value;
            mix[2 * j + 1] += value;
        } else {
            mix[2 * j] += Interpolate(Level(at[0]), Level(at[2]), t) * gain;
            mix[2 * j + 1] += Interpolate(Level(at[1]), Level(at[3]), t) * gain;
        }
    }
}

// One output frame between two frames that do not lie side by side in memory.
template <size_t Channels>
void MixOne(const float* a, const float* b, uint32_t fraction, float gain, float* mix)
{
    const float t = FractionOf(fraction);
    if constexpr (Channels == 1) {
        const float value = Interpolate(a[0], b[0], t) * gain;
        mix[0] += value;
        mix[1] += value;
    } else {
        mix[0] += Interpolate(a[0], b[0], t) * gain;
        mix[1] += Interpolate(a[1], b[1], t) * gain;
    }
}

// The output frames, at most maxRun, that can be made from framesAhead (at least 2) source frames
// starting at the current one: each reads its frame and the next.
size_t RunLength(uint64_t framesAhead, uint32_t fraction, uint64_t step, size_t maxRun)
{
    const uint64_t limit = std::min(framesAhead, MaxRunSourceFrames) - 1;
    const uint64_t span = (limit << 32) - fraction;
    const uint64_t run = (span + step - 1) / step;
    return static_cast<size_t>(std::min<uint64_t>(run, maxRun));
}

void Advance(VoicePlayback& playback, uint64_t moved)
{
    playback.fraction = static_cast<uint32_t>(moved);
    playback.index += moved >> 32;
}

void StopAtEnd(VoicePlayback& playback, uint64_t index)
{
    playback.ends += 1;
    playback.index = index;
    playback.fraction = 0;
    playback.transport = Transport::Stopped;
    playback.atEnd = true;
    playback.stalled = false;
}

void PassSampleEnd(VoicePlayback& playback, uint64_t frameCount, bool loop)
{
    if (loop) {
        playback.ends += playback.index / frameCount;
        playback.index %= frameCount;
    } else {
        StopAtEnd(playback, frameCount);
    }
}

template <typename Sample, size_t Channels>
void MixSampleVoice(const Sample* data, uint64_t frameCount, const VoiceParams& params, VoicePlayback& playback,
                    float gain, float* mix, size_t frames)
{
    size_t produced = 0;
    while (produced < frames && playback.transport == Transport::Playing) {
        if (playback.index >= frameCount) {
            PassSampleEnd(playback, frameCount, params.loop);
            continue;
        }
        const uint64_t ahead = frameCount - playback.index;
        uint64_t moved = 0;
        if (ahead >= 2) {
            const size_t run = RunLength(ahead, playback.fraction, params.step, frames - produced);
            MixRun<Sample, Channels>(data + playback.index * Channels, playback.fraction, params.step, run, gain,
                                     mix + 2 * produced);
            produced += run;
            moved = playback.fraction + run * params.step;
        } else {
            // The last frame leads into the first one when looping, into silence otherwise.
            float a[Channels];
            float b[Channels];
            for (size_t c = 0; c < Channels; ++c) {
                a[c] = Level(data[playback.index * Channels + c]);
                b[c] = params.loop ? Level(data[c]) : 0.0f;
            }
            MixOne<Channels>(a, b, playback.fraction, gain, mix + 2 * produced);
            produced += 1;
            moved = playback.fraction + params.step;
        }
        Advance(playback, moved);
        if (playback.index >= frameCount)
            PassSampleEnd(playback, frameCount, params.loop);
    }
}

uint64_t NextMarker(const RingSegment& segment)
{
    const uint32_t popped = segment.markersPopped.load(std::memory_order_relaxed);
    if (popped == segment.markersPushed.load(std::memory_order_acquire))
        return NoMarker;
    return segment.markers[popped % MarkerCapacity].load(std::memory_order_relaxed);
}

// Passes the stream ends at or before the current count: a looping voice goes on into the next
// pass, another one stops at the end.
void PassStreamMarkers(RingSegment& segment, VoicePlayback& playback, bool loop)
{
    for (;;) {
        const uint64_t marker = NextMarker(segment);
        if (marker == NoMarker || marker > playback.index)
            return;
        segment.markersPopped.store(segment.markersPopped.load(std::memory_order_relaxed) + 1,
                                    std::memory_order_release);
        if (!loop) {
            StopAtEnd(playback, marker);
            return;
        }
        playback.ends += 1;
        playback.passOrigin = static_cast<int64_t>(marker);
    }
}

template <size_t Channels>
void MixStreamVoice(RingSegment& segment, const VoiceParams& params, VoicePlayback& playback, float gain, float* mix,
                    size_t frames)
{
    size_t produced = 0;
    uint64_t written = 0;
    while (produced < frames && playback.transport == Transport::Playing) {
        const bool finished = segment.finished.load(std::memory_order_acquire);
        written = segment.written.load(std::memory_order_acquire);
        // Markers pushed from here on lie at or past the count just read, so past the current one.
        PassStreamMarkers(segment, playback, params.loop);
        if (playback.transport != Transport::Playing)
            break;
        if (playback.index >= written) {
            if (finished)
                StopAtEnd(playback, written);
            else
                playback.stalled = true;
            break;
        }
        const uint64_t marker = NextMarker(segment);
        const uint64_t passEnd = std::min(written, marker);
        const uint64_t contiguous =
            std::min(passEnd - playback.index, segment.capacity - playback.index % segment.capacity);
        uint64_t moved = 0;
        if (contiguous >= 2) {
            const size_t run = RunLength(contiguous, playback.fraction, params.step, frames - produced);
            MixRun<int16_t, Channels>(segment.FrameAt(playback.index), playback.fraction, params.step, run, gain,
                                      mix + 2 * produced);
            produced += run;
            moved = playback.fraction + run * params.step;
        } else {
            const uint64_t next = playback.index + 1;
            const int16_t* nextFrame = nullptr;
            bool silentNext = false;
            if (next == marker) {
                // Past the end comes the next pass when looping, silence otherwise.
                if (!params.loop)
                    silentNext = true;
                else if (next < written)
                    nextFrame = segment.FrameAt(next);
            } else if (next < written) {
                nextFrame = segment.FrameAt(next);
            } else if (finished) {
                silentNext = true;
            }
            if (nextFrame == nullptr && !silentNext) {
                playback.stalled = true;
                break;
            }
            float a[Channels];
            float b[Channels];
            const int16_t* frame = segment.FrameAt(playback.index);
            for (size_t c = 0; c < Channels; ++c) {
                a[c] = Level(frame[c]);
                b[c] = silentNext ? 0.0f : Level(nextFrame[c]);
            }
            MixOne<Channels>(a, b, playback.fraction, gain, mix + 2 * produced);
            produced += 1;
            moved = playback.fraction + params.step;
        }
        playback.stalled = false;
        Advance(playback, moved);
        segment.consumed.store(std::min(playback.index, written), std::memory_order_release);
    }
    PassStreamMarkers(segment, playback, params.loop);
    if (playback.transport != Transport::Playing)
        segment.consumed.store(std::min(playback.index, segment.written.load(std::memory_order_acquire)),
                               std::memory_order_release);
}

void ApplyControl(const VoiceParams& params, VoicePlayback& playback)
{
    if (playback.generation != params.generation) {
        playback = VoicePlayback {};
        playback.generation = params.generation;
    }
    if (playback.seekSerial != params.seekSerial) {
        playback.seekSerial = params.seekSerial;
        playback.fraction = 0;
        playback.atEnd = false;
        playback.stalled = false;
        if (params.kind == VoiceKind::Sample) {
            playback.index = params.seekFrame;
        } else {
            // A stream seek comes with a new ring that starts at the frame.
            playback.index = 0;
            playback.passOrigin = -static_cast<int64_t>(params.seekFrame);
        }
    }
    if (playback.transportSerial != params.transportSerial) {
        playback.transportSerial = params.transportSerial;
        playback.transport = params.transport;
        playback.stalled = false;
    }
}

void PublishPlayback(VoiceSlot& slot, const VoiceParams& params, const VoicePlayback& playback)
{
    VoiceActivity activity = VoiceActivity::Stopped;
    if (playback.transport == Transport::Playing)
        activity = playback.stalled ? VoiceActivity::Stalled : VoiceActivity::Playing;
    else if (playback.transport == Transport::Paused)
        activity = VoiceActivity::Paused;
    uint64_t position = playback.index;
    if (params.kind == VoiceKind::Stream) {
        const int64_t fromOrigin = static_cast<int64_t>(playback.index) - playback.passOrigin;
        position = fromOrigin > 0 ? static_cast<uint64_t>(fromOrigin) : 0;
    }
    slot.shownActivity.store(activity, std::memory_order_relaxed);
    slot.shownAtEnd.store(playback.atEnd, std::memory_order_relaxed);
    slot.shownPosition.store(position, std::memory_order_relaxed);
    slot.shownEnds.store(playback.ends, std::memory_order_relaxed);
    slot.shownTransportSerial.store(playback.transportSerial, std::memory_order_relaxed);
    slot.shownSeekSerial.store(playback.seekSerial, std::memory_order_relaxed);
    slot.shownGeneration.store(playback.generation, std::memory_order_release);
}

void MixVoice(const VoiceParams& params, VoicePlayback& playback, float streamGain, float* mix, size_t frames)
{
    if (params.kind == VoiceKind::Sample) {
        const auto& pcm = *static_cast<const PcmBuffer*>(params.source);
        const bool stereo = pcm.Format().channels == 2;
        if (pcm.Format().encoding == PcmEncoding::Unsigned8) {
            if (stereo)
                MixSampleVoice<uint8_t, 2>(pcm.Unsigned8().data(), pcm.Frames(), params, playback, params.volume, mix,
                                           frames);
            else
                MixSampleVoice<uint8_t, 1>(pcm.Unsigned8().data(), pcm.Frames(), params, playback, params.volume, mix,
                                           frames);
        } else {
            if (stereo)
                MixSampleVoice<int16_t, 2>(pcm.Signed16().data(), pcm.Frames(), params, playback, params.volume, mix,
                                           frames);
            else
                MixSampleVoice<int16_t, 1>(pcm.Signed16().data(), pcm.Frames(), params, playback, params.volume, mix,
                                           frames);
        }
    } else if (params.source == nullptr) {
        playback.stalled = true;
    } else {
        // The record's source is const for the control side only; the audio thread owns the read side.
        auto& segment = *const_cast<RingSegment*>(static_cast<const RingSegment*>(params.source));
        const float gain = params.volume * streamGain;
        if (segment.channels == 2)
            MixStreamVoice<2>(segment, params, playback, gain, mix, frames);
        else
            MixStreamVoice<1>(segment, params, playback, gain, mix, frames);
    }
}

void ToPcm16(const float* mix, int16_t* out, size_t samples)
{
    for (size_t i = 0; i < samples; ++i) {
        const float value = std::clamp(mix[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(value));
    }
}

// Decodes into the stream's current ring until it holds wantBuffered frames, is full or finished.
// The stream's mutex is taken for each chunk, so a seek waits for one chunk at most.
void FillRing(StreamState& stream, uint64_t wantBuffered)
{
    for (;;) {
        std::lock_guard<std::mutex> lock(stream.mutex);
        if (!stream.segment)
            return;
        RingSegment& segment = *stream.segment;
        if (segment.finished.load(std::memory_order_relaxed))
            return;
        const uint64_t written = segment.written.load(std::memory_order_relaxed);
        const uint64_t buffered = written - segment.consumed.load(std::memory_order_acquire);
        if (buffered >= wantBuffered || buffered >= segment.capacity)
            return;
        if (stream.decoderAtEnd) {
            if (stream.passFrames == 0) {
                segment.finished.store(true, std::memory_order_release);
                return;
            }
            const uint32_t pushed = segment.markersPushed.load(std::memory_order_relaxed);
            if (pushed - segment.markersPopped.load(std::memory_order_acquire) >= MarkerCapacity)
                return;
            if (!stream.decoder->Seek(0)) {
                segment.finished.store(true, std::memory_order_release);
                return;
            }
            segment.markers[pushed % MarkerCapacity].store(written, std::memory_order_relaxed);
            segment.markersPushed.store(pushed + 1, std::memory_order_release);
            stream.decoderAtEnd = false;
            stream.passFrames = 0;
            continue;
        }
        const uint64_t room = std::min<uint64_t>(
            { segment.capacity - buffered, segment.capacity - written % segment.capacity, FillChunkFrames });
        const size_t decoded =
            std::min<size_t>(stream.decoder->Decode(segment.FrameAt(written), static_cast<size_t>(room)),
                             static_cast<size_t>(room));
        if (decoded == 0) {
            stream.decoderAtEnd = true;
            continue;
        }
        segment.written.store(written + decoded, std::memory_order_release);
        stream.passFrames += decoded;
    }
}

VoiceActivity ActivityOf(Transport transport)
{
    switch (transport) {
    case Transport::Playing:
        return VoiceActivity::Playing;
    case Transport::Paused:
        return VoiceActivity::Paused;
    case Transport::Stopped:
        break;
    }
    return VoiceActivity::Stopped;
}

} // namespace

struct AudioMixer::State {
    State(uint32_t frequency, uint32_t voiceCapacity)
        : outputFrequency(frequency)
        , capacity(voiceCapacity)
        , slots(new VoiceSlot[voiceCapacity])
        , playback(new VoicePlayback[voiceCapacity])
        , active(new ActiveVoice[voiceCapacity])
        , mix(new float[2 * MixChunkFrames])
        , shadows(new VoiceShadow[voiceCapacity])
    {
        sem_init(&workSignal, 0, 0);
    }
    ~State() { sem_destroy(&workSignal); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The frame of a control call: the control lock held, the voice found (unknown answered
    // otherwise); what the call unlinked and no Render reads any more is dropped after the lock.
    template <typename Result, typename Action>
    Result Control(VoiceId voice, Result unknown, Action action)
    {
        std::vector<std::shared_ptr<const void>> garbage;
        std::lock_guard<std::mutex> lock(controlMutex);
        uint32_t slotIndex = 0;
        VoiceShadow* shadow = Find(voice, slotIndex);
        if (shadow == nullptr)
            return unknown;
        Result result = action(slotIndex, *shadow);
        Reclaim(garbage);
        return result;
    }

    // A change of the voice's parameters, published to the audio thread.
    template <typename Action>
    bool Change(VoiceId voice, Action action)
    {
        return Control(voice, false, [&](uint32_t slotIndex, VoiceShadow& shadow) {
            action(shadow);
            Publish(slotIndex);
            return true;
        });
    }

    VoiceShadow* Find(VoiceId voice, uint32_t& slotIndex)
    {
        const uint32_t low = voice & 0xFFFF;
        if (low == 0 || low > capacity)
            return nullptr;
        slotIndex = low - 1;
        VoiceShadow& shadow = shadows[slotIndex];
        if (!shadow.used || (shadow.record.generation & 0xFFFF) != voice >> 16)
            return nullptr;
        return &shadow;
    }

    // Puts the voice into a free slot, under a new generation; 0 when every slot is taken.
    VoiceId Add(VoiceShadow voice)
    {
        std::lock_guard<std::mutex> lock(controlMutex);
        for (uint32_t slotIndex = 0; slotIndex < capacity; ++slotIndex) {
            VoiceShadow& shadow = shadows[slotIndex];
            if (shadow.used)
                continue;
            const uint32_t generation = shadow.record.generation + 1 == 0 ? 1 : shadow.record.generation + 1;
            shadow = std::move(voice);
            shadow.used = true;
            shadow.record.generation = generation;
            Publish(slotIndex);
            return IdOf(slotIndex);
        }
        return 0;
    }

    VoiceId IdOf(uint32_t slotIndex) const
    {
        return (shadows[slotIndex].record.generation & 0xFFFF) << 16 | (slotIndex + 1);
    }

    void Publish(uint32_t slotIndex)
    {
        const VoiceShadow& shadow = shadows[slotIndex];
        VoiceSlot& slot = slots[slotIndex];
        const uint32_t sequence = slot.sequence.load(std::memory_order_relaxed);
        slot.sequence.store(sequence + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        slot.generation.store(shadow.record.generation, std::memory_order_relaxed);
        slot.kind.store(shadow.used ? shadow.record.kind : VoiceKind::None, std::memory_order_relaxed);
        slot.source.store(shadow.used ? shadow.record.source : nullptr, std::memory_order_relaxed);
        slot.volume.store(shadow.record.volume, std::memory_order_relaxed);
        slot.step.store(shadow.record.step, std::memory_order_relaxed);
        slot.loop.store(shadow.record.loop, std::memory_order_relaxed);
        slot.transportSerial.store(shadow.record.transportSerial, std::memory_order_relaxed);
        slot.transport.store(shadow.record.transport, std::memory_order_relaxed);
        slot.seekSerial.store(shadow.record.seekSerial, std::memory_order_relaxed);
        slot.seekFrame.store(shadow.record.seekFrame, std::memory_order_relaxed);
        slot.sequence.store(sequence + 2, std::memory_order_release);
        if (slotIndex >= slotsUsed.load(std::memory_order_relaxed))
            slotsUsed.store(slotIndex + 1, std::memory_order_release);
    }

    // Keeps an object that was unlinked by a Publish until no Render can still read it.
    void Retire(std::shared_ptr<const void> object)
    {
        if (!object)
            return;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        const uint64_t epoch = renderEpoch.load(std::memory_order_seq_cst);
        retired.push_back(Retired { epoch, std::move(object) });
    }

    // Moves what no Render reads any more into garbage, to be dropped after the lock is released.
    void Reclaim(std::vector<std::shared_ptr<const void>>& garbage)
    {
        const uint64_t epoch = renderEpoch.load(std::memory_order_seq_cst);
        auto kept = std::remove_if(retired.begin(), retired.end(), [&](Retired& item) {
            // An even epoch: no Render was under way when the object was unlinked.
            if ((item.epoch & 1) != 0 && item.epoch == epoch)
                return false;
            garbage.push_back(std::move(item.object));
            return true;
        });
        retired.erase(kept, retired.end());
    }

    VoiceView View(uint32_t slotIndex) const
    {
        const VoiceShadow& shadow = shadows[slotIndex];
        const VoiceSlot& slot = slots[slotIndex];
        const bool shown = slot.shownGeneration.load(std::memory_order_acquire) == shadow.record.generation;
        const bool transportApplied =
            shown && slot.shownTransportSerial.load(std::memory_order_relaxed) == shadow.record.transportSerial;
        const bool seekApplied = shown && slot.shownSeekSerial.load(std::memory_order_relaxed) == shadow.record.seekSerial;
        VoiceView view;
        view.activity =
            transportApplied ? slot.shownActivity.load(std::memory_order_relaxed) : ActivityOf(shadow.record.transport);
        view.atEnd = seekApplied && slot.shownAtEnd.load(std::memory_order_relaxed);
        view.position = seekApplied ? slot.shownPosition.load(std::memory_order_relaxed) : shadow.record.seekFrame;
        view.position = std::min(view.position, shadow.length);
        return view;
    }

    // Makes the voice play on from frame; the replaced ring of a stream is to be retired after the
    // next Publish.
    bool Seek(uint32_t slotIndex, uint64_t frame, std::shared_ptr<RingSegment>& replaced)
    {
        VoiceShadow& shadow = shadows[slotIndex];
        if (frame >= shadow.length && frame != 0)
            return false;
        if (shadow.record.kind == VoiceKind::Stream) {
            // Always a new ring: the audio thread may still be reading the current one, and only it
            // knows how far.
            StreamState& stream = *shadow.stream;
            auto segment = std::make_shared<RingSegment>(stream.ringFrames, stream.format.channels, frame);
            std::lock_guard<std::mutex> lock(stream.mutex);
            if (!stream.decoder->Seek(frame)) {
                // Where the decoder stands is unknown now: the current ring ends with what it holds.
                if (stream.segment)
                    stream.segment->finished.store(true, std::memory_order_release);
                return false;
            }
            replaced = std::exchange(stream.segment, segment);
            stream.passFrames = 0;
            stream.decoderAtEnd = false;
            shadow.record.source = stream.segment.get();
        }
        shadow.record.seekSerial += 1;
        shadow.record.seekFrame = frame;
        return true;
    }

    const uint32_t outputFrequency;
    const uint32_t capacity;
    std::unique_ptr<VoiceSlot[]> slots;
    std::atomic<uint32_t> slotsUsed { 0 }; // slots at and above it have never held a voice
    std::atomic<float> streamVolume { 1.0f };
    std::atomic<uint64_t> renderEpoch { 0 };
    std::atomic<bool> workAsked { false };
    sem_t workSignal {};

    // The audio thread's.
    std::unique_ptr<VoicePlayback[]> playback;
    std::unique_ptr<ActiveVoice[]> active;
    std::unique_ptr<float[]> mix;

    // The control side's, under controlMutex.
    mutable std::mutex controlMutex;
    std::unique_ptr<VoiceShadow[]> shadows;
    std::vector<Retired> retired;
};

bool IsPlayableFormat(const PcmFormat& format)
{
    return (format.channels == 1 || format.channels == 2) && format.frequency >= MinPcmFrequency &&
           format.frequency <= MaxPcmFrequency;
}

std::shared_ptr<const PcmBuffer> PcmBuffer::Create(const PcmFormat& format, std::vector<uint8_t> unsigned8,
                                                   std::vector<int16_t> signed16)
{
    if (!IsPlayableFormat(format))
        return nullptr;
    const bool eightBit = format.encoding == PcmEncoding::Unsigned8;
    const size_t samples = eightBit ? unsigned8.size() : signed16.size();
    if ((eightBit ? !signed16.empty() : !unsigned8.empty()) || samples == 0 || samples % format.channels != 0)
        return nullptr;
    std::shared_ptr<PcmBuffer> buffer(new PcmBuffer());
    buffer->format = format;
    buffer->frames = samples / format.channels;
    buffer->unsigned8 = std::move(unsigned8);
    buffer->signed16 = std::move(signed16);
    return buffer;
}

AudioMixer::AudioMixer(uint32_t outputFrequency, uint32_t voiceCapacity)
    : state(std::make_unique<State>(std::clamp(outputFrequency, MinPcmFrequency, MaxPcmFrequency),
                                    std::clamp<uint32_t>(voiceCapacity, 1, MaxVoiceCapacity)))
{
}

AudioMixer::~AudioMixer() = default;

uint32_t AudioMixer::OutputFrequency() const
{
    return state->outputFrequency;
}

VoiceId AudioMixer::AddSampleVoice(std::shared_ptr<const PcmBuffer> pcm)
{
    if (!pcm)
        return 0;
    VoiceShadow voice;
    voice.record.kind = VoiceKind::Sample;
    voice.record.source = pcm.get();
    voice.record.step = StepFor(pcm->Format().frequency, state->outputFrequency);
    voice.length = pcm->Frames();
    voice.pcm = std::move(pcm);
    return state->Add(std::move(voice));
}

VoiceId AudioMixer::AddStreamVoice(std::unique_ptr<StreamDecoder> decoder, uint32_t ringMilliseconds)
{
    if (!decoder)
        return 0;
    const PcmFormat format = decoder->Format();
    if (!IsPlayableFormat(format) || format.encoding != PcmEncoding::Signed16)
        return 0;
    auto stream = std::make_shared<StreamState>();
    stream->format = format;
    stream->length = decoder->LengthFrames();
    stream->ringFrames =
        std::clamp<uint64_t>(uint64_t(format.frequency) * ringMilliseconds / 1000, 2, MaxRingFrames);
    stream->decoder = std::move(decoder);
    // The first ring is made when the stream first plays or seeks.
    VoiceShadow voice;
    voice.record.kind = VoiceKind::Stream;
    voice.record.step = StepFor(format.frequency, state->outputFrequency);
    voice.length = stream->length;
    voice.stream = std::move(stream);
    return state->Add(std::move(voice));
}

void AudioMixer::RemoveVoice(VoiceId voice)
{
    state->Control(voice, false, [&](uint32_t slot, VoiceShadow& shadow) {
        shadow.used = false;
        state->Publish(slot);
        state->Retire(std::move(shadow.pcm));
        // The ring goes with the stream; the worker may hold the stream a while longer.
        state->Retire(std::move(shadow.stream));
        shadow.onEnd = nullptr;
        return true;
    });
}

bool AudioMixer::Play(VoiceId voice, bool restart)
{
    return state->Control(voice, false, [&](uint32_t slot, VoiceShadow& shadow) {
        const VoiceView view = state->View(slot);
        std::shared_ptr<RingSegment> replaced;
        if (restart || (view.activity == VoiceActivity::Stopped && view.atEnd) || shadow.record.source == nullptr) {
            if (!state->Seek(slot, 0, replaced))
                return false;
        } else if (view.activity == VoiceActivity::Playing || view.activity == VoiceActivity::Stalled) {
            return true;
        }
        shadow.record.transport = Transport::Playing;
        shadow.record.transportSerial += 1;
        state->Publish(slot);
        state->Retire(std::move(replaced));
        if (shadow.record.kind == VoiceKind::Stream)
            WakeWorker();
        return true;
    });
}

bool AudioMixer::Pause(VoiceId voice)
{
    return state->Control(voice, false, [&](uint32_t slot, VoiceShadow& shadow) {
        const VoiceActivity activity = state->View(slot).activity;
        if (activity != VoiceActivity::Playing && activity != VoiceActivity::Stalled)
            return false;
        shadow.record.transport = Transport::Paused;
        shadow.record.transportSerial += 1;
        state->Publish(slot);
        return true;
    });
}

bool AudioMixer::Stop(VoiceId voice)
{
    return state->Control(voice, false, [&](uint32_t slot, VoiceShadow& shadow) {
        shadow.record.transport = Transport::Stopped;
        shadow.record.transportSerial += 1;
        state->Publish(slot);
        return true;
    });
}

bool AudioMixer::SetPosition(VoiceId voice, uint64_t frame)
{
    return state->Control(voice, false, [&](uint32_t slot, VoiceShadow& shadow) {
        std::shared_ptr<RingSegment> replaced;
        if (frame >= shadow.length || !state->Seek(slot, frame, replaced))
            return false;
        state->Publish(slot);
        state->Retire(std::move(replaced));
        return true;
    });
}

bool AudioMixer::SetVolume(VoiceId voice, float volume)
{
    return !std::isnan(volume) && state->Change(voice, [&](VoiceShadow& shadow) {
        shadow.record.volume = std::clamp(volume, 0.0f, 1.0f);
    });
}

bool AudioMixer::SetFrequency(VoiceId voice, double frequency)
{
    return frequency >= MinPcmFrequency && frequency <= MaxPcmFrequency && state->Change(voice, [&](VoiceShadow& shadow) {
        shadow.record.step = StepFor(frequency, state->outputFrequency);
    });
}

bool AudioMixer::SetLooping(VoiceId voice, bool looping)
{
    return state->Change(voice, [&](VoiceShadow& shadow) { shadow.record.loop = looping; });
}

bool AudioMixer::SetEndCallback(VoiceId voice, std::function<void()> callback)
{
    return state->Control(voice, false, [&](uint32_t slot, VoiceShadow& shadow) {
        // Ends reached before the callback was set are not reported to it.
        const VoiceSlot& voiceSlot = state->slots[slot];
        const bool shown = voiceSlot.shownGeneration.load(std::memory_order_acquire) == shadow.record.generation;
        shadow.endsDelivered = shown ? voiceSlot.shownEnds.load(std::memory_order_relaxed) : 0;
        shadow.onEnd = std::move(callback);
        return true;
    });
}

VoiceActivity AudioMixer::Activity(VoiceId voice) const
{
    return state->Control(voice, VoiceActivity::Stopped,
                          [&](uint32_t slot, VoiceShadow&) { return state->View(slot).activity; });
}

uint64_t AudioMixer::Position(VoiceId voice) const
{
    return state->Control(voice, uint64_t(0), [&](uint32_t slot, VoiceShadow&) { return state->View(slot).position; });
}

uint64_t AudioMixer::LengthFrames(VoiceId voice) const
{
    return state->Control(voice, uint64_t(0), [&](uint32_t, VoiceShadow& shadow) { return shadow.length; });
}

void AudioMixer::SetStreamVolume(float volume)
{
    if (!std::isnan(volume))
        state->streamVolume.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

bool AudioMixer::FillStream(VoiceId voice, uint32_t milliseconds)
{
    const std::shared_ptr<StreamState> stream = state->Control(
        voice, std::shared_ptr<StreamState>(), [](uint32_t, VoiceShadow& shadow) { return shadow.stream; });
    if (!stream)
        return false;
    const uint64_t want =
        milliseconds == 0 ? stream->ringFrames : uint64_t(stream->format.frequency) * milliseconds / 1000;
    FillRing(*stream, want);
    return true;
}

void AudioMixer::FillStreams(uint32_t milliseconds)
{
    std::vector<VoiceId> streams;
    {
        State& s = *state;
        std::lock_guard<std::mutex> lock(s.controlMutex);
        for (uint32_t slot = 0; slot < s.capacity; ++slot) {
            if (s.shadows[slot].used && s.shadows[slot].record.kind == VoiceKind::Stream)
                streams.push_back(s.IdOf(slot));
        }
    }
    for (VoiceId voice : streams)
        FillStream(voice, milliseconds);
}

void AudioMixer::Render(int16_t* stereoFrames, size_t frames) noexcept
{
    State& s = *state;
    s.renderEpoch.fetch_add(1, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);

    const uint32_t slotCount = s.slotsUsed.load(std::memory_order_acquire);
    const float streamGain = s.streamVolume.load(std::memory_order_relaxed);
    uint32_t activeCount = 0;
    for (uint32_t slot = 0; slot < slotCount; ++slot) {
        ActiveVoice& entry = s.active[activeCount];
        // A voice whose record is being rewritten sits this call out rather than wait.
        if (!ReadParams(s.slots[slot], entry.params) || entry.params.kind == VoiceKind::None)
            continue;
        ApplyControl(entry.params, s.playback[slot]);
        entry.slot = slot;
        activeCount += 1;
    }

    bool askService = false;
    for (size_t done = 0; done < frames;) {
        const size_t chunk = std::min(frames - done, MixChunkFrames);
        std::fill(s.mix.get(), s.mix.get() + 2 * chunk, 0.0f);
        for (uint32_t i = 0; i < activeCount; ++i) {
            const ActiveVoice& entry = s.active[i];
            VoicePlayback& playback = s.playback[entry.slot];
            if (playback.transport != Transport::Playing)
                continue;
            MixVoice(entry.params, playback, streamGain, s.mix.get(), chunk);
            askService = askService || entry.params.kind == VoiceKind::Stream;
        }
        ToPcm16(s.mix.get(), stereoFrames + 2 * done, 2 * chunk);
        done += chunk;
    }

    for (uint32_t i = 0; i < activeCount; ++i) {
        const ActiveVoice& entry = s.active[i];
        VoiceSlot& slot = s.slots[entry.slot];
        const VoicePlayback& playback = s.playback[entry.slot];
        askService = askService || playback.ends != slot.shownEnds.load(std::memory_order_relaxed);
        PublishPlayback(slot, entry.params, playback);
    }

    s.renderEpoch.fetch_add(1, std::memory_order_release);
    if (askService)
        WakeWorker();
}

void AudioMixer::Service()
{
    State& s = *state;
    std::vector<std::shared_ptr<StreamState>> streams;
    std::vector<std::pair<std::function<void()>, uint64_t>> due;
    std::vector<std::shared_ptr<const void>> garbage;
    {
        std::lock_guard<std::mutex> lock(s.controlMutex);
        s.Reclaim(garbage);
        const uint32_t slotCount = s.slotsUsed.load(std::memory_order_relaxed);
        for (uint32_t slot = 0; slot < slotCount; ++slot) {
            VoiceShadow& shadow = s.shadows[slot];
            if (!shadow.used)
                continue;
            const VoiceActivity activity = s.View(slot).activity;
            if (shadow.record.kind == VoiceKind::Stream &&
                (activity == VoiceActivity::Playing || activity == VoiceActivity::Stalled))
                streams.push_back(shadow.stream);
            const VoiceSlot& voiceSlot = s.slots[slot];
            if (!shadow.onEnd || voiceSlot.shownGeneration.load(std::memory_order_acquire) != shadow.record.generation)
                continue;
            const uint64_t ends = voiceSlot.shownEnds.load(std::memory_order_relaxed);
            if (ends != shadow.endsDelivered) {
                due.emplace_back(shadow.onEnd, ends - shadow.endsDelivered);
                shadow.endsDelivered = ends;
            }
        }
    }
    for (const auto& stream : streams)
        FillRing(*stream, stream->ringFrames);
    for (const auto& [callback, count] : due) {
        for (uint64_t i = 0; i < count; ++i)
            callback();
    }
}

void AudioMixer::WaitForWork(uint32_t milliseconds)
{
    State& s = *state;
    timespec deadline {};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const uint64_t nanoseconds = static_cast<uint64_t>(deadline.tv_nsec) + uint64_t(milliseconds % 1000) * 1000000;
    deadline.tv_sec += static_cast<time_t>(milliseconds / 1000 + nanoseconds / 1000000000);
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    while (sem_clockwait(&s.workSignal, CLOCK_MONOTONIC, &deadline) != 0 && errno == EINTR) {
    }
    s.workAsked.exchange(false, std::memory_order_acq_rel);
}

void AudioMixer::WakeWorker() noexcept
{
    State& s = *state;
    // sem_post neither blocks nor allocates, so the audio thread may call it.
    if (!s.workAsked.exchange(true, std::memory_order_acq_rel))
        sem_post(&s.workSignal);
}

} // namespace Vorn::host
