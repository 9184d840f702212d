/*
 * Resamples voices by linear interpolation, adds them to a float stereo mix, and keeps the rings
 * of streams filled from their decoders. On the playing side ApplyControl brings a voice's
 * playback in line with its control record, MixVoice picks the loop for its sample type and
 * channel count, and ToPcm16 turns a mix into integers. On the producing side FillRing decodes
 * into a RingSegment under the stream's mutex. The two sides meet only in the ring's atomics: the
 * producer moves written, markersPushed and finished, the reader moves consumed and markersPopped,
 * and each publishes with release what the other loads with acquire.
 */
#include "host/audio/MixerVoices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorn::host::mixing {

namespace {

// Source frames handed to one inner-loop run at most, so that frames << 32 stays in 64 bits.
constexpr uint64_t MaxRunSourceFrames = uint64_t(1) << 24;
constexpr size_t FillChunkFrames = 4096;
// The largest count there is, so that the smaller of written and "no marker" is written.
constexpr uint64_t NoMarker = std::numeric_limits<uint64_t>::max();

// The mixer works in 16-bit units: an unsigned 8-bit sample becomes its 16-bit equivalent.
inline float Level(int16_t sample)
{
    return static_cast<float>(sample);
}
inline float Level(uint8_t sample)
{
    // The middle value 128 becomes 0, the lowest, 0, becomes -32768 and the highest, 255, becomes
    // 32512.
    return static_cast<float>((static_cast<int32_t>(sample) - 128) * 256);
}

// The top 24 bits of the fraction, so that the float holds them exactly.
inline float FractionOf(uint64_t position)
{
    // The cast drops the whole frames of the position. A fraction of 0x80000000 gives 0.5, and the
    // largest one still stays below 1, so the interpolation never reaches past its second frame.
    return static_cast<float>(static_cast<uint32_t>(position) >> 8) * (1.0f / 16777216.0f);
}

// The factors of a voice's left and right output.
struct Gain {
    float left = 1.0f;
    float right = 1.0f;
};

inline float Interpolate(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Mixes count output frames that read source frames from frames[0] on, the first one at position
// (32.32 fixed point, relative to frames[0]), each next one step further; every frame read, and the
// one after it, lie in the array.
template <typename Sample, size_t Channels>
void MixRun(const Sample* frames, uint64_t position, uint64_t step, size_t count, Gain gain, float* mix)
{
    for (size_t j = 0; j < count; ++j, position += step) {
        const Sample* at = frames + static_cast<size_t>(position >> 32) * Channels;
        const float t = FractionOf(position);
        if constexpr (Channels == 1) {
            const float value = Interpolate(Level(at[0]), Level(at[1]), t);
            mix[2 * j] += value * gain.left;
            mix[2 * j + 1] += value * gain.right;
        } else {
            mix[2 * j] += Interpolate(Level(at[0]), Level(at[2]), t) * gain.left;
            // Frames are interleaved: at[0] and at[1] are this frame's left and right, at[2] and
            // at[3] the next frame's.
            mix[2 * j + 1] += Interpolate(Level(at[1]), Level(at[3]), t) * gain.right;
        }
    }
}

// One output frame between two frames that do not lie side by side in memory.
template <size_t Channels>
void MixOne(const float* a, const float* b, uint32_t fraction, Gain gain, float* mix)
{
    const float t = FractionOf(fraction);
    if constexpr (Channels == 1) {
        const float value = Interpolate(a[0], b[0], t);
        mix[0] += value * gain.left;
        mix[1] += value * gain.right;
    } else {
        mix[0] += Interpolate(a[0], b[0], t) * gain.left;
        mix[1] += Interpolate(a[1], b[1], t) * gain.right;
    }
}

// The output frames, at most maxRun, that can be made from framesAhead (at least 2) source frames
// starting at the current one: each reads its frame and the next.
size_t RunLength(uint64_t framesAhead, uint32_t fraction, uint64_t step, size_t maxRun)
{
    // Of n frames only the first n - 1 have a successor in the array, so each position read must
    // lie below n - 1 whole frames.
    const uint64_t limit = std::min(framesAhead, MaxRunSourceFrames) - 1;
    const uint64_t span = (limit << 32) - fraction;
    // Rounded up, because a position just short of the limit may still be read. With 3 frames
    // ahead, fraction 0 and a step of 1.5 the limit is 2 and the run is 2: positions 0 and 1.5.
    // The span is never zero, so a run makes at least one frame when maxRun allows it, and the
    // calling loops move on. The step must not be zero.
    const uint64_t run = (span + step - 1) / step;
    return static_cast<size_t>(std::min<uint64_t>(run, maxRun));
}

// moved is measured from the start of the frame at index and already contains the old fraction, so
// the fraction is replaced, not added to. A move of 2.5 frames adds 2 to the index and leaves
// 0x80000000 as the fraction.
void Advance(VoicePlayback& playback, uint64_t moved)
{
    playback.fraction = static_cast<uint32_t>(moved);
    playback.index += moved >> 32;
}

// The caller passes the exact end, since a step of more than one frame may have carried the index
// beyond it. The end is counted in ends for a voice that stops, just as for one that loops.
void StopAtEnd(VoicePlayback& playback, uint64_t index)
{
    playback.ends += 1;
    playback.index = index;
    playback.fraction = 0;
    playback.transport = Transport::Stopped;
    playback.atEnd = true;
    playback.stalled = false;
}

// A wide step can cross the end of a short sample several times at once: with 4 frames and index
// 9, a looping voice counts 2 ends and goes on at frame 1. The fraction stays, so the loop keeps
// its phase.
void PassSampleEnd(VoicePlayback& playback, uint64_t frameCount, bool loop)
{
    if (loop) {
        playback.ends += playback.index / frameCount;
        playback.index %= frameCount;
    } else {
        StopAtEnd(playback, frameCount);
    }
}

// Alternates between runs, whose frames lie side by side, and single frames made at the last
// source frame. The voice only adds to the mix, so output frames left over when it stops keep what
// other voices put there.
template <typename Sample, size_t Channels>
void MixSampleVoice(const Sample* data, uint64_t frameCount, const VoiceParams& params, VoicePlayback& playback,
                    Gain gain, float* mix, size_t frames)
{
    size_t produced = 0;
    while (produced < frames && playback.transport == Transport::Playing) {
        // A seek can put the index at or past the end, so this comes before any read; the
        // subtraction below would wrap otherwise.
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
        // Checked here as well as at the top, so that an end reached with the last requested frame
        // is counted in this call and not in the next one.
        if (playback.index >= frameCount)
            PassSampleEnd(playback, frameCount, params.loop);
    }
}

// The reader alone moves markersPopped, so a relaxed load of it is enough. The acquire load of
// markersPushed pairs with the release store in FillRing and makes the marker itself visible. Both
// counters may wrap: the capacity of 8 divides their range, so the slots stay in order.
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
        // Gives the slot back to FillRing, which may overwrite it from here on; the marker has
        // been read by then.
        segment.markersPopped.store(segment.markersPopped.load(std::memory_order_relaxed) + 1,
                                    std::memory_order_release);
        if (!loop) {
            StopAtEnd(playback, marker);
            return;
        }
        // The index is not set back when looping, it counts on through the ring, and only the
        // origin moves. With a marker at 1000 and the index at 1003 the stream is at its frame 3.
        playback.ends += 1;
        playback.passOrigin = static_cast<int64_t>(marker);
    }
}

// Works like MixSampleVoice, but a run is also bounded by what the producer has written, by the
// next marker and by the ring's wrap, and the voice can stall.
template <size_t Channels>
void MixStreamVoice(RingSegment& segment, const VoiceParams& params, VoicePlayback& playback, Gain gain, float* mix,
                    size_t frames)
{
    size_t produced = 0;
    uint64_t written = 0;
    while (produced < frames && playback.transport == Transport::Playing) {
        // finished is loaded before written: if it is set, the count read next is the final one.
        // The other way round, the producer could add its last frames and finish between the two
        // loads, and the voice would stop with frames unplayed.
        const bool finished = segment.finished.load(std::memory_order_acquire);
        written = segment.written.load(std::memory_order_acquire);
        // Markers pushed from here on lie at or past the count just read, so past the current one.
        PassStreamMarkers(segment, playback, params.loop);
        if (playback.transport != Transport::Playing)
            break;
        // A step of more than one frame can carry the index past the newest frame, so it may be
        // above written and not just equal to it.
        if (playback.index >= written) {
            if (finished)
                StopAtEnd(playback, written);
            else
                playback.stalled = true;
            break;
        }
        const uint64_t marker = NextMarker(segment);
        const uint64_t passEnd = std::min(written, marker);
        // MixRun reads one unbroken stretch of memory. With a capacity of 8, index 13 and written
        // 20, seven frames wait, but slot 5 leaves only three before the wrap.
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
            // The neighbour of this frame is in the ring's first slot, belongs to the next pass,
            // is silence, or has not been decoded yet.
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
            // Without its neighbour the frame cannot be interpolated. The position stays as it is,
            // so the frame is played once the producer has caught up.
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
        // Frees the slots before the index; the current frame is still needed and stays. The count
        // is held at written because FillRing subtracts consumed from it, and a larger value would
        // wrap.
        segment.consumed.store(std::min(playback.index, written), std::memory_order_release);
    }
    // The last step may have reached a marker just as the output was full; its end is counted in
    // this call.
    PassStreamMarkers(segment, playback, params.loop);
    if (playback.transport != Transport::Playing)
        segment.consumed.store(std::min(playback.index, segment.written.load(std::memory_order_acquire)),
                               std::memory_order_release);
}

} // namespace

// A source of 22050 Hz played at 44100 Hz steps by half a frame, 0x80000000.
uint64_t StepFor(double frequency, uint32_t outputFrequency)
{
    return static_cast<uint64_t>(std::llround(frequency / outputFrequency * static_cast<double>(FractionOne)));
}

// Requests are told apart by their serials, so the same record can be applied again and again and
// each request acts once. The order matters: a new generation clears everything, then the seek
// sets the position, then the transport takes effect.
void ApplyControl(const VoiceParams& params, VoicePlayback& playback)
{
    if (playback.generation != params.generation) {
        // The serials go back to zero too, so a seek or start that the new voice's record already
        // carries under another serial is applied just below.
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
            // After a seek to frame 500 the ring's count 0 is the stream's frame 500, so its frame
            // 0 lies at count -500.
            playback.passOrigin = -static_cast<int64_t>(params.seekFrame);
        }
    }
    // The mixing loops stop a voice by themselves at its end. Comparing serials and not states
    // keeps the old request to play from starting it again.
    if (playback.transportSerial != params.transportSerial) {
        playback.transportSerial = params.transportSerial;
        playback.transport = params.transport;
        playback.stalled = false;
    }
}

void MixVoice(const VoiceParams& params, VoicePlayback& playback, float streamGain, float* mix, size_t frames)
{
    if (params.kind == VoiceKind::Sample) {
        const Gain gain { params.volume * params.left, params.volume * params.right };
        const auto& pcm = *static_cast<const PcmBuffer*>(params.source);
        const bool stereo = pcm.Format().channels == 2;
        if (pcm.Format().encoding == PcmEncoding::Unsigned8) {
            if (stereo)
                MixSampleVoice<uint8_t, 2>(pcm.Unsigned8().data(), pcm.Frames(), params, playback, gain, mix,
                                           frames);
            else
                MixSampleVoice<uint8_t, 1>(pcm.Unsigned8().data(), pcm.Frames(), params, playback, gain, mix,
                                           frames);
        } else {
            if (stereo)
                MixSampleVoice<int16_t, 2>(pcm.Signed16().data(), pcm.Frames(), params, playback, gain, mix,
                                           frames);
            else
                MixSampleVoice<int16_t, 1>(pcm.Signed16().data(), pcm.Frames(), params, playback, gain, mix,
                                           frames);
        }
    } else if (params.source == nullptr) {
        // With no ring to read, the voice adds nothing and keeps its position.
        playback.stalled = true;
    } else {
        // The record's source is const for the control side only; the audio thread owns the read side.
        auto& segment = *const_cast<RingSegment*>(static_cast<const RingSegment*>(params.source));
        const float level = params.volume * streamGain;
        const Gain gain { level * params.left, level * params.right };
        if (segment.channels == 2)
            MixStreamVoice<2>(segment, params, playback, gain, mix, frames);
        else
            MixStreamVoice<1>(segment, params, playback, gain, mix, frames);
    }
}

void ToPcm16(const float* mix, int16_t* out, size_t samples)
{
    for (size_t i = 0; i < samples; ++i) {
        // Clamped before the conversion, since a sum of loud voices such as 40000 does not fit 16
        // bits; it becomes 32767.
        const float value = std::clamp(mix[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(value));
    }
}

void FillRing(StreamState& stream, uint64_t wantBuffered)
{
    // Each turn takes the lock anew and does one thing, a chunk or the start of a new pass, and
    // looks up the segment again, since it may have been replaced in between.
    for (;;) {
        std::lock_guard<std::mutex> lock(stream.mutex);
        if (!stream.segment)
            return;
        RingSegment& segment = *stream.segment;
        if (segment.finished.load(std::memory_order_relaxed))
            return;
        const uint64_t written = segment.written.load(std::memory_order_relaxed);
        // The producer's own counters change only under the mutex, so relaxed loads do for them.
        // consumed comes from the audio thread: the acquire makes sure a slot is overwritten only
        // after it was read.
        const uint64_t buffered = written - segment.consumed.load(std::memory_order_acquire);
        if (buffered >= wantBuffered || buffered >= segment.capacity)
            return;
        if (stream.decoderAtEnd) {
            // The decoder gave nothing since its last start. Going back again would repeat
            // forever, so the ring is finished.
            if (stream.passFrames == 0) {
                segment.finished.store(true, std::memory_order_release);
                return;
            }
            const uint32_t pushed = segment.markersPushed.load(std::memory_order_relaxed);
            if (pushed - segment.markersPopped.load(std::memory_order_acquire) >= MarkerCapacity)
                return;
            // The decoder goes back to the start whether or not the voice loops; PassStreamMarkers
            // decides at the marker, so looping can be switched while frames are already waiting.
            if (!stream.decoder->Seek(0)) {
                segment.finished.store(true, std::memory_order_release);
                return;
            }
            // The marker is published before any frame of the next pass. A reader that sees such a
            // frame in written therefore sees the marker as well.
            segment.markers[pushed % MarkerCapacity].store(written, std::memory_order_relaxed);
            segment.markersPushed.store(pushed + 1, std::memory_order_release);
            stream.decoderAtEnd = false;
            stream.passFrames = 0;
            continue;
        }
        // Limited by the free slots, by the slots before the wrap and by the chunk. With a
        // capacity of 8, written 13 and consumed 9, four slots are free, but only three lie before
        // the wrap.
        const uint64_t room = std::min<uint64_t>(
            { segment.capacity - buffered, segment.capacity - written % segment.capacity, FillChunkFrames });
        const size_t decoded =
            std::min<size_t>(stream.decoder->Decode(segment.FrameAt(written), static_cast<size_t>(room)),
                             static_cast<size_t>(room));
        // No frames means the end of the stream; the next turn starts a new pass or finishes the
        // ring.
        if (decoded == 0) {
            stream.decoderAtEnd = true;
            continue;
        }
        segment.written.store(written + decoded, std::memory_order_release);
        stream.passFrames += decoded;
    }
}

} // namespace Vorn::host::mixing
