#include "host/audio/Audio.h"

#include "host/audio/MixerVoices.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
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

using namespace mixing;

constexpr uint64_t MaxRingFrames = uint64_t(1) << 22;
constexpr uint32_t MaxVoiceCapacity = 65535;
constexpr int ControlReadAttempts = 3;

// A voice's slot. The first group is written under the sequence lock by control calls, the second
// only by the audio thread.
struct VoiceSlot {
    std::atomic<uint32_t> sequence { 0 };
    std::atomic<uint32_t> generation { 0 };
    std::atomic<VoiceKind> kind { VoiceKind::None };
    std::atomic<const void*> source { nullptr }; // PcmBuffer or RingSegment
    std::atomic<float> volume { 1.0f };
    std::atomic<float> left { 1.0f };
    std::atomic<float> right { 1.0f };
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
        params.left = slot.left.load(std::memory_order_relaxed);
        params.right = slot.right.load(std::memory_order_relaxed);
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

// What a control call unlinked, dropped once the call has let go of the control lock. Each
// thread lends its call the storage of its last one, so playing and removing voices allocates
// nothing once the list has grown; a call made while a drop runs (from a destructor) borrows an
// empty list and hands its own back.
class Garbage {
public:
    Garbage() { items.swap(Spare()); }
    ~Garbage()
    {
        items.clear();
        items.swap(Spare());
    }
    Garbage(const Garbage&) = delete;
    Garbage& operator=(const Garbage&) = delete;

    std::vector<std::shared_ptr<const void>> items;

private:
    static std::vector<std::shared_ptr<const void>>& Spare()
    {
        thread_local std::vector<std::shared_ptr<const void>> spare;
        return spare;
    }
};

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
        Garbage garbage;
        std::lock_guard<std::mutex> lock(controlMutex);
        uint32_t slotIndex = 0;
        VoiceShadow* shadow = Find(voice, slotIndex);
        if (shadow == nullptr)
            return unknown;
        Result result = action(slotIndex, *shadow);
        Reclaim(garbage.items);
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
        slot.left.store(shadow.record.left, std::memory_order_relaxed);
        slot.right.store(shadow.record.right, std::memory_order_relaxed);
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

    // Service's, empty between its turns.
    std::vector<std::shared_ptr<StreamState>> serviceStreams;
    std::vector<std::pair<std::function<void()>, uint64_t>> serviceDue;
    std::vector<std::shared_ptr<const void>> serviceGarbage;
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

bool AudioMixer::SetBalance(VoiceId voice, float left, float right)
{
    return !std::isnan(left) && !std::isnan(right) && state->Change(voice, [&](VoiceShadow& shadow) {
        shadow.record.left = std::clamp(left, 0.0f, 1.0f);
        shadow.record.right = std::clamp(right, 0.0f, 1.0f);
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
    // The worker's lists keep their storage from turn to turn, so a turn allocates nothing once
    // they have grown; each is emptied before the turn ends, dropping what it held.
    std::vector<std::shared_ptr<StreamState>>& streams = s.serviceStreams;
    std::vector<std::pair<std::function<void()>, uint64_t>>& due = s.serviceDue;
    std::vector<std::shared_ptr<const void>>& garbage = s.serviceGarbage;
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
    streams.clear();
    for (const auto& [callback, count] : due) {
        for (uint64_t i = 0; i < count; ++i)
            callback();
    }
    due.clear();
    garbage.clear();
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
