/*
 * Implements BASS functions on an AudioMixer and an AudioDevice and registers them as a module's
 * exports. One Library, guarded by its mutex, holds the mixer, the device and the tables of
 * samples, channels and syncs, which share one sequence of handles. Most calls go through
 * WithLibrary or WithObject, which lock, check for BASS_Init and look up the handle; Fail and
 * Succeed record the outcome for the calling thread. Loading opens and decodes its source outside
 * the lock and takes it only to add the result. When a channel ends, the mixer's callback reaches
 * DeliverEnd, which calls the sync procedures with the lock released.
 */
#include "host/bass24/Bass24.h"

#include "host/audio/Audio.h"
#include "host/bass24/ByteSource.h"
#include "host/bass24/OggVorbisFile.h"
#include "host/bass24/WaveFile.h"
#include "host/modules/Modules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::host {

namespace {

constexpr uint32_t MinInitFrequency = 8000;
constexpr uint32_t MaxInitFrequency = 192000;
constexpr uint32_t MaxPlaybacks = 65535;
constexpr uint32_t MinBufferMs = 10;
constexpr uint32_t MaxBufferMs = 5000;
constexpr uint32_t DefaultBufferMs = 500;
// Full volume on the scale of the settings: a value of 2500 reaches the mixer as 0.25.
constexpr uint32_t MaxGlobalVolume = 10000;

// channelCount is the number of entries in Library::channels that belong to this sample.
// BASS_SampleGetChannel raises it up to maxPlaybacks and EraseChannel lowers it, so channels must
// be added and removed through them.
struct SampleObject {
    std::shared_ptr<const PcmBuffer> pcm;
    uint32_t maxPlaybacks = 0;
    uint32_t flags = 0;
    uint32_t channelCount = 0;
};

// What a channel handle stands for. The sample field also tells the two kinds apart: NewHandle
// never gives 0, so 0 is free to mean a stream.
struct ChannelObject {
    VoiceId voice = 0;
    uint32_t sample = 0; // 0 for a stream
    PcmFormat format;    // of what the handle's positions count: the sample's, or the stream's 16-bit PCM
    uint32_t originalBits = 0;
    uint32_t flags = 0;
};

// Refers to its channel by handle, not by pointer. EraseChannel removes the syncs of the channel
// it erases, so an entry does not outlive its channel.
struct SyncObject {
    uint32_t channel = 0;
    BassSyncProcedure procedure = nullptr;
    void* user = nullptr;
};

// The whole state, read and written only with the mutex held. A mixer that is not null means
// initialised. The settings and lastHandle outlive BASS_Free, so the settings can be made before
// BASS_Init and stay for the next one.
struct Library {
    std::mutex mutex;
    // Set by BASS_Init: the device is destroyed before the mixer.
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<AudioDevice> device;
    uint32_t bufferMs = DefaultBufferMs;
    uint32_t streamVolume = MaxGlobalVolume;
    uint32_t musicVolume = MaxGlobalVolume;
    uint32_t lastHandle = 0;
    std::map<uint32_t, SampleObject> samples;
    std::map<uint32_t, ChannelObject> channels;
    // The entries of channels that were erased, kept for the next channels: a sound played and
    // stopped allocates no entry once as many have played at once as will.
    std::vector<std::map<uint32_t, ChannelObject>::node_type> spareChannels;
    std::map<uint32_t, SyncObject> syncs;
};

// Built on first use, which the language makes safe when several threads come at once.
Library& TheLibrary()
{
    static Library library;
    return library;
}

// One per thread, so a failure on a loading thread does not show up in BASS_ErrorGetCode on
// another.
thread_local int32_t lastError = BassOk;
// Set while this thread is inside DeliverEnd's procedures; BASS_Free refuses to run then.
thread_local bool inSyncProcedure = false;

// Hands the result back, so that a call can record its error and return in one statement.
template <typename Result>
Result Fail(int32_t error, Result result)
{
    lastError = error;
    return result;
}

// Success is recorded too, which clears the error of an earlier call.
template <typename Result>
Result Succeed(Result result)
{
    lastError = BassOk;
    return result;
}

// Samples, channels and syncs draw from the same numbers, so a handle of one kind is not found in
// the table of another. After the counter wraps, 0 is skipped, as it means failure to callers, and
// so are handles still in use. Call it with the lock held.
uint32_t NewHandle(Library& library)
{
    do {
        library.lastHandle += 1;
    } while (library.lastHandle == 0 || library.samples.count(library.lastHandle) != 0 ||
             library.channels.count(library.lastHandle) != 0 || library.syncs.count(library.lastHandle) != 0);
    return library.lastHandle;
}

// An entry outside the map may have its key changed, so a spare one takes the new handle and
// contents without an allocation. The handle must be one that NewHandle just gave: insert would
// not replace an existing entry.
void AddChannel(Library& library, uint32_t handle, const ChannelObject& channel)
{
    if (library.spareChannels.empty()) {
        library.channels.emplace(handle, channel);
        return;
    }
    auto entry = std::move(library.spareChannels.back());
    library.spareChannels.pop_back();
    entry.key() = handle;
    entry.mapped() = channel;
    library.channels.insert(std::move(entry));
}

// Takes a channel out with everything that depends on it: its voice, its place in the sample's
// count and its syncs. The entry itself is moved last, since the steps before still read it. A
// loop over channels must not call this for the entry it stands on.
void EraseChannel(Library& library, uint32_t handle)
{
    auto found = library.channels.find(handle);
    if (found == library.channels.end())
        return;
    library.mixer->RemoveVoice(found->second.voice);
    // The sample is still in the table here, because BASS_SampleFree erases the channels before
    // the sample; the index operator would otherwise add an empty one.
    if (found->second.sample != 0)
        library.samples[found->second.sample].channelCount -= 1;
    for (auto sync = library.syncs.begin(); sync != library.syncs.end();)
        sync = sync->second.channel == handle ? library.syncs.erase(sync) : std::next(sync);
    library.spareChannels.push_back(library.channels.extract(found));
}

// Runs on the mixer's worker (or a manual device's pull) each time the channel reaches its end.
void DeliverEnd(uint32_t channel)
{
    // The syncs are copied under the lock and called without it: a procedure may call BASS
    // functions, and these lock the same mutex, which a thread cannot take twice.
    std::vector<std::pair<uint32_t, SyncObject>> due;
    {
        Library& library = TheLibrary();
        std::lock_guard<std::mutex> lock(library.mutex);
        for (const auto& [handle, sync] : library.syncs) {
            if (sync.channel == channel)
                due.emplace_back(handle, sync);
        }
    }
    // The earlier value is put back afterwards, not false, so a delivery inside another one does
    // not clear the flag too soon.
    const bool wasInSync = std::exchange(inSyncProcedure, true);
    for (const auto& [handle, sync] : due)
        sync.procedure(handle, channel, 0, sync.user);
    inSyncProcedure = wasInSync;
}

// What decoding of a sound file gives: shared PCM for a sample, a decoder for a stream.
int32_t LoadSample(ByteSource& source, std::shared_ptr<const PcmBuffer>& pcm)
{
    if (StartsLikeWave(source))
        return LoadWaveSample(source, pcm);
    if (StartsLikeOgg(source))
        return LoadOggSample(source, pcm);
    return BassErrorFileFormat;
}

// Owns the source from the start: if neither format fits, the source is destroyed on return, and
// with it the caller's file is let go.
int32_t OpenDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<StreamDecoder>& decoder)
{
    if (StartsLikeWave(*source))
        return OpenWaveDecoder(std::move(source), decoder);
    if (StartsLikeOgg(*source))
        return OpenOggDecoder(std::move(source), decoder);
    return BassErrorFileFormat;
}

// An early answer only. The lock is released on return and another thread may free the library, so
// the functions that use this check again through WithLibrary before they add anything.
bool IsInitialised()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    return library.mixer != nullptr;
}

// The frame of most calls: the library locked and initialised.
template <typename Result, typename Action>
Result WithLibrary(Result failure, Action action)
{
    // The action runs with the lock held, so it must not call a BASS function that locks. It
    // returns the same type as failure, which is the call's result when there is no mixer.
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    if (!library.mixer)
        return Fail(BassErrorInit, failure);
    return action(library);
}

// The same with the object of a handle found in one of the library's tables.
template <typename Object, typename Result, typename Action>
Result WithObject(std::map<uint32_t, Object> Library::*table, uint32_t handle, Result failure, Action action)
{
    // The table is given as a pointer to a member, so one body serves samples and channels. The
    // reference passed to the action is good only while the action runs, as the lock guards the
    // entry.
    return WithLibrary(failure, [&](Library& library) {
        auto found = (library.*table).find(handle);
        if (found == (library.*table).end())
            return Fail(BassErrorHandle, failure);
        return action(library, found->second);
    });
}

template <typename Result, typename Action>
Result WithChannel(uint32_t handle, Result failure, Action action)
{
    return WithObject(&Library::channels, handle, failure, action);
}

template <typename Result, typename Action>
Result WithSample(uint32_t handle, Result failure, Action action)
{
    return WithObject(&Library::samples, handle, failure, action);
}

// A path (offset and length select a part of the file) or length bytes of memory.
int32_t OpenSource(bool inMemory, const void* file, uint64_t offset, uint64_t length,
                   std::unique_ptr<ByteSource>& source)
{
    if (!inMemory)
        return OpenFileSource(static_cast<const char*>(file), offset, length, source);
    // The offset is not used for memory; the callers have already refused one that is not 0.
    source = MakeMemorySource(static_cast<const uint8_t*>(file), length);
    return BassOk;
}

// Shared end of both ways to create a stream. The decoder is opened before the lock is taken, so
// slow reading of headers does not hold up other calls.
uint32_t AddStream(std::unique_ptr<ByteSource> source, uint32_t flags)
{
    std::unique_ptr<StreamDecoder> decoder;
    if (const int32_t result = OpenDecoder(std::move(source), decoder); result != BassOk)
        return Fail(result, 0u);
    // Read now, because the decoder moves into the mixer below.
    const PcmFormat format = decoder->Format();
    return WithLibrary(0u, [&](Library& library) {
        // The buffer length is fixed here: a later BASS_SetConfig reaches only streams created
        // after it.
        const VoiceId voice = library.mixer->AddStreamVoice(std::move(decoder), library.bufferMs);
        if (voice == 0)
            return Fail(BassErrorNoChannel, 0u);
        const uint32_t handle = NewHandle(library);
        library.mixer->SetLooping(voice, (flags & BassSampleLoop) != 0);
        // The callback keeps the handle and no pointer. If the channel has been erased by the time
        // it runs, DeliverEnd finds no syncs for that number and does nothing.
        library.mixer->SetEndCallback(voice, [handle] { DeliverEnd(handle); });
        AddChannel(library, handle, ChannelObject { voice, 0, format, 16, flags & BassSampleLoop });
        return Succeed(handle);
    });
}

} // namespace

bool BASS_Init(int32_t device, uint32_t frequency, uint32_t flags, void* /*window*/, const void* /*classId*/)
{
    // The window only matters to DirectSound's focus handling; SDL plays without one.
    if (device != BassDefaultDevice && device != BassFirstDevice)
        return Fail(BassErrorDevice, false);
    // No flag is accepted, and the frequency must lie from 8000 to 192000.
    if (flags != 0 || frequency < MinInitFrequency || frequency > MaxInitFrequency)
        return Fail(BassErrorIllegalParameter, false);
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    if (library.mixer)
        return Fail(BassErrorAlready, false);
    // Mixer and device are built in locals and moved into the library only at the end, so a device
    // that fails to open leaves the library uninitialised and BASS_Init can be tried again.
    auto mixer = std::make_unique<AudioMixer>(frequency);
    std::string error;
    auto output = OpenAudioDevice(*mixer, error);
    if (!output)
        return Fail(BassErrorDriver, false);
    // Brings in a stream volume that was set before there was a mixer.
    mixer->SetStreamVolume(static_cast<float>(library.streamVolume) / MaxGlobalVolume);
    output->Start();
    library.mixer = std::move(mixer);
    library.device = std::move(output);
    return Succeed(true);
}

bool BASS_Free()
{
    std::unique_ptr<AudioDevice> device;
    std::unique_ptr<AudioMixer> mixer;
    {
        Library& library = TheLibrary();
        std::lock_guard<std::mutex> lock(library.mutex);
        if (!library.mixer)
            return Fail(BassErrorInit, false);
        // The worker that runs the procedure would have to wait for itself.
        if (inSyncProcedure)
            return Fail(BassErrorNotAvailable, false);
        // Once the mixer is moved out, calls on other threads fail with BassErrorInit, although
        // the device may run on until it is destroyed below.
        device = std::move(library.device);
        mixer = std::move(library.mixer);
        library.samples.clear();
        library.channels.clear();
        library.spareChannels.clear();
        library.syncs.clear();
    }
    // Outside the lock: the worker may be delivering an end, which takes the lock.
    device.reset();
    // The order is spelled out because locals are destroyed in reverse, which would take the mixer
    // before the device that was opened on it.
    mixer.reset();
    return Succeed(true);
}

bool BASS_Start()
{
    return WithLibrary(false, [](Library& library) {
        library.device->Start();
        return Succeed(true);
    });
}

bool BASS_Pause()
{
    return WithLibrary(false, [](Library& library) {
        library.device->Pause();
        return Succeed(true);
    });
}

bool BASS_Stop()
{
    // The channels are not touched, so their handles stay valid and BASS_Start sets the device
    // going again.
    return BASS_Pause();
}

uint32_t BASS_GetVersion()
{
    return BassVersion;
}

int32_t BASS_ErrorGetCode()
{
    // Reading the code does not reset it; it stays until the thread's next call that records one.
    return lastError;
}

bool BASS_SetConfig(uint32_t option, uint32_t value)
{
    // Locks by itself and not through WithLibrary, since settings are allowed before BASS_Init.
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    switch (option) {
    case BassConfigBuffer:
        // Values out of range are pulled in, not refused: 5 becomes 10 and 9000 becomes 5000.
        library.bufferMs = std::clamp(value, MinBufferMs, MaxBufferMs);
        return Succeed(true);
    case BassConfigStreamVolume:
        library.streamVolume = std::min(value, MaxGlobalVolume);
        // Without a mixer the value just waits for BASS_Init.
        if (library.mixer)
            library.mixer->SetStreamVolume(static_cast<float>(library.streamVolume) / MaxGlobalVolume);
        return Succeed(true);
    case BassConfigMusicVolume:
        library.musicVolume = std::min(value, MaxGlobalVolume);
        return Succeed(true);
    default:
        return Fail(BassErrorIllegalParameter, false);
    }
}

bool BASS_Update(uint32_t milliseconds)
{
    return WithLibrary(false, [&](Library& library) {
        library.mixer->FillStreams(milliseconds);
        return Succeed(true);
    });
}

uint32_t BASS_SampleLoad(bool inMemory, const void* file, uint64_t offset, uint32_t length, uint32_t maxPlaybacks,
                         uint32_t flags)
{
    // Asked first, so that nothing is opened or decoded in vain when there is no library to add it
    // to.
    if (!IsInitialised())
        return Fail(BassErrorInit, 0u);
    // Looping is the one flag accepted. Memory needs its length, as it has no end of its own to
    // find; for a file, a length of 0 is passed on to OpenFileSource.
    if (file == nullptr || maxPlaybacks == 0 || maxPlaybacks > MaxPlaybacks || (flags & ~BassSampleLoop) != 0 ||
        (inMemory && (offset != 0 || length == 0)))
        return Fail(BassErrorIllegalParameter, 0u);
    std::unique_ptr<ByteSource> source;
    if (const int32_t opened = OpenSource(inMemory, file, offset, length, source); opened != BassOk)
        return Fail(opened, 0u);
    // Decoding happens outside the lock, so the main thread plays on while another thread loads.
    std::shared_ptr<const PcmBuffer> pcm;
    if (const int32_t result = LoadSample(*source, pcm); result != BassOk)
        return Fail(result, 0u);

    // The library may have been freed during decoding; WithLibrary then fails and the decoded
    // sound is dropped.
    return WithLibrary(0u, [&](Library& library) {
        const uint32_t handle = NewHandle(library);
        library.samples[handle] = SampleObject { std::move(pcm), maxPlaybacks, flags, 0 };
        return Succeed(handle);
    });
}

bool BASS_SampleFree(uint32_t sample)
{
    return WithSample(sample, false, [&](Library& library, SampleObject&) {
        // The handles are collected first, because EraseChannel takes entries out of the map that
        // the loop walks.
        std::vector<uint32_t> channels;
        for (const auto& [handle, channel] : library.channels) {
            if (channel.sample == sample)
                channels.push_back(handle);
        }
        for (uint32_t handle : channels)
            EraseChannel(library, handle);
        // Goes last, since EraseChannel still lowers this sample's channelCount.
        library.samples.erase(sample);
        return Succeed(true);
    });
}

bool BASS_SampleGetInfo(uint32_t sample, BassSampleInfo* info)
{
    return WithSample(sample, false, [&](Library&, SampleObject& object) {
        if (info == nullptr)
            return Fail(BassErrorIllegalParameter, false);
        const PcmFormat& format = object.pcm->Format();
        const bool eightBit = format.encoding == PcmEncoding::Unsigned8;
        *info = BassSampleInfo {};
        info->frequency = format.frequency;
        // The 8-bit flag follows from the decoded data; the flags given at loading can only hold
        // looping.
        info->flags = object.flags | (eightBit ? BassSample8Bits : 0);
        info->length = static_cast<uint32_t>(object.pcm->Bytes());
        info->maxPlaybacks = object.maxPlaybacks;
        info->originalBits = eightBit ? 8 : 16;
        info->channels = format.channels;
        return Succeed(true);
    });
}

bool BASS_SampleGetData(uint32_t sample, void* buffer)
{
    return WithSample(sample, false, [&](Library&, SampleObject& object) {
        // No size is passed, so the caller's buffer must have room for the whole sample: one byte
        // for each 8-bit value, two for each 16-bit value.
        if (buffer == nullptr)
            return Fail(BassErrorIllegalParameter, false);
        const PcmBuffer& pcm = *object.pcm;
        auto* out = static_cast<uint8_t*>(buffer);
        if (pcm.Format().encoding == PcmEncoding::Unsigned8) {
            std::copy(pcm.Unsigned8().begin(), pcm.Unsigned8().end(), out);
        } else {
            // 16-bit samples go out little-endian, as a WAVE file holds them.
            for (int16_t value : pcm.Signed16()) {
                // Taken as unsigned so that the shift gives the plain upper byte: -2 is 0xFFFE and
                // goes out as FE, then FF.
                const auto bits = static_cast<uint16_t>(value);
                *out++ = static_cast<uint8_t>(bits & 0xFF);
                *out++ = static_cast<uint8_t>(bits >> 8);
            }
        }
        return Succeed(true);
    });
}

uint32_t BASS_SampleGetChannel(uint32_t sample, bool /*onlyNew*/)
{
    return WithSample(sample, 0u, [&](Library& library, SampleObject& object) {
        // Counts the channels that exist, playing or not. With maxPlaybacks at 3 a fourth request
        // fails, and no older channel is taken over for it; a place comes free when a channel is
        // stopped.
        if (object.channelCount >= object.maxPlaybacks)
            return Fail(BassErrorNoChannel, 0u);
        const VoiceId voice = library.mixer->AddSampleVoice(object.pcm);
        if (voice == 0)
            return Fail(BassErrorNoChannel, 0u);
        const uint32_t handle = NewHandle(library);
        library.mixer->SetLooping(voice, (object.flags & BassSampleLoop) != 0);
        library.mixer->SetEndCallback(voice, [handle] { DeliverEnd(handle); });
        // Raised only once there is a voice, so a refused request uses up no place.
        object.channelCount += 1;
        const PcmFormat format = object.pcm->Format();
        // The channel gets its own copy of the loop flag, so BASS_ChannelFlags changes this
        // channel and not the sample or its other channels.
        AddChannel(library, handle,
                   ChannelObject { voice, sample, format, format.encoding == PcmEncoding::Unsigned8 ? 8u : 16u,
                                   object.flags & BassSampleLoop });
        return Succeed(handle);
    });
}

uint32_t BASS_StreamCreateFile(bool inMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags)
{
    if (!IsInitialised())
        return Fail(BassErrorInit, 0u);
    // The same rules as for BASS_SampleLoad: looping is the one flag, and memory comes with a
    // length and no offset.
    if (file == nullptr || (flags & ~BassSampleLoop) != 0 || (inMemory && (offset != 0 || length == 0)))
        return Fail(BassErrorIllegalParameter, 0u);
    std::unique_ptr<ByteSource> source;
    if (const int32_t opened = OpenSource(inMemory, file, offset, length, source); opened != BassOk)
        return Fail(opened, 0u);
    return AddStream(std::move(source), flags);
}

uint32_t BASS_StreamCreateFileUser(uint32_t fileSystem, uint32_t flags, const BassFileProcedures* procedures,
                                   void* user)
{
    if (procedures == nullptr || procedures->close == nullptr || procedures->length == nullptr ||
        procedures->read == nullptr || procedures->seek == nullptr) {
        // No source exists yet to close the file, so it is closed here if there is a procedure for
        // it. The caller's file is thus let go on this failure as on the later ones.
        if (procedures != nullptr && procedures->close != nullptr)
            procedures->close(user);
        return Fail(BassErrorIllegalParameter, 0u);
    }
    // From here on the source owns the file and closes it on every way out.
    std::unique_ptr<ByteSource> source = MakeProcedureSource(*procedures, user);
    if (fileSystem != BassFileSystemNoBuffer)
        return Fail(BassErrorNotAvailable, 0u);
    if ((flags & ~BassSampleLoop) != 0)
        return Fail(BassErrorIllegalParameter, 0u);
    if (!IsInitialised())
        return Fail(BassErrorInit, 0u);
    return AddStream(std::move(source), flags);
}

bool BASS_StreamFree(uint32_t stream)
{
    return WithChannel(stream, false, [&](Library& library, ChannelObject& channel) {
        // The channel of a sample is reported as an unknown handle; BASS_ChannelStop or
        // BASS_SampleFree removes it.
        if (channel.sample != 0)
            return Fail(BassErrorHandle, false);
        EraseChannel(library, stream);
        return Succeed(true);
    });
}

bool BASS_MusicFree(uint32_t /*music*/)
{
    // Nothing here creates music, so no handle can be a valid one.
    return Fail(BassErrorHandle, false);
}

bool BASS_ChannelPlay(uint32_t channel, bool restart)
{
    return WithChannel(channel, false, [&](Library& library, ChannelObject& object) {
        return library.mixer->Play(object.voice, restart) ? Succeed(true) : Fail(BassErrorPosition, false);
    });
}

bool BASS_ChannelPause(uint32_t channel)
{
    return WithChannel(channel, false, [&](Library& library, ChannelObject& object) {
        return library.mixer->Pause(object.voice) ? Succeed(true) : Fail(BassErrorNotPlaying, false);
    });
}

bool BASS_ChannelStop(uint32_t channel)
{
    return WithChannel(channel, false, [&](Library& library, ChannelObject& object) {
        // Stopping ends a sample's channel for good: the handle becomes invalid and its place
        // under maxPlaybacks is free again. A stream keeps its handle and can be played again,
        // until BASS_StreamFree.
        if (object.sample != 0)
            EraseChannel(library, channel);
        else
            library.mixer->Stop(object.voice);
        return Succeed(true);
    });
}

uint32_t BASS_ChannelIsActive(uint32_t channel)
{
    // An unknown handle also gives BassActiveStopped; only the error code tells it from a channel
    // that has stopped.
    return WithChannel(channel, BassActiveStopped, [&](Library& library, ChannelObject& object) {
        switch (library.mixer->Activity(object.voice)) {
        case VoiceActivity::Playing:
            return Succeed(BassActivePlaying);
        case VoiceActivity::Stalled:
            return Succeed(BassActiveStalled);
        case VoiceActivity::Paused:
            return Succeed(BassActivePaused);
        case VoiceActivity::Stopped:
            break;
        }
        return Succeed(BassActiveStopped);
    });
}

uint32_t BASS_ChannelFlags(uint32_t channel, uint32_t flags, uint32_t mask)
{
    return WithChannel(channel, BassFailedFlags, [&](Library& library, ChannelObject& object) {
        // Only looping can be changed, and only when the mask names it. A mask of 0 changes
        // nothing and just reads the flags.
        if ((mask & BassSampleLoop) != 0) {
            object.flags = (object.flags & ~BassSampleLoop) | (flags & BassSampleLoop);
            library.mixer->SetLooping(object.voice, (object.flags & BassSampleLoop) != 0);
        }
        const bool eightBit = object.format.encoding == PcmEncoding::Unsigned8;
        // Worked out from the format on each call, so the caller cannot switch the 8-bit flag.
        return Succeed(object.flags | (eightBit ? BassSample8Bits : 0u));
    });
}

bool BASS_ChannelSetAttribute(uint32_t channel, uint32_t attribute, float value)
{
    return WithChannel(channel, false, [&](Library& library, ChannelObject& object) {
        if (attribute == BassAttribFrequency) {
            // A frequency of 0 goes back to the sound's own.
            const double frequency = value == 0.0f ? object.format.frequency : static_cast<double>(value);
            return library.mixer->SetFrequency(object.voice, frequency) ? Succeed(true)
                                                                        : Fail(BassErrorIllegalParameter, false);
        }
        if (attribute == BassAttribVolume) {
            return library.mixer->SetVolume(object.voice, value) ? Succeed(true)
                                                                 : Fail(BassErrorIllegalParameter, false);
        }
        return Fail(BassErrorIllegalType, false);
    });
}

uint64_t BASS_ChannelGetLength(uint32_t channel, uint32_t mode)
{
    return WithChannel(channel, BassFailedPosition, [&](Library& library, ChannelObject& object) {
        if (mode != BassPositionBytes)
            return Fail(BassErrorNotAvailable, BassFailedPosition);
        // The mixer counts frames and the caller bytes: 44100 frames of 16-bit stereo are 176400
        // bytes.
        return Succeed(library.mixer->LengthFrames(object.voice) * object.format.BytesPerFrame());
    });
}

uint64_t BASS_ChannelGetPosition(uint32_t channel, uint32_t mode)
{
    return WithChannel(channel, BassFailedPosition, [&](Library& library, ChannelObject& object) {
        if (mode != BassPositionBytes)
            return Fail(BassErrorNotAvailable, BassFailedPosition);
        return Succeed(library.mixer->Position(object.voice) * object.format.BytesPerFrame());
    });
}

bool BASS_ChannelSetPosition(uint32_t channel, uint64_t position, uint32_t mode)
{
    return WithChannel(channel, false, [&](Library& library, ChannelObject& object) {
        if (mode != BassPositionBytes)
            return Fail(BassErrorNotAvailable, false);
        // Rounds down to a whole frame: with 4 bytes to a frame, byte 10 leads to frame 2.
        return library.mixer->SetPosition(object.voice, position / object.format.BytesPerFrame())
                   ? Succeed(true)
                   : Fail(BassErrorPosition, false);
    });
}

uint32_t BASS_ChannelSetSync(uint32_t channel, uint32_t type, uint64_t /*parameter*/, BassSyncProcedure procedure,
                             void* user)
{
    return WithChannel(channel, 0u, [&](Library& library, ChannelObject&) {
        // The end of the channel is the one event supported, and it needs no parameter, so that
        // argument is ignored.
        if (type != BassSyncEnd)
            return Fail(BassErrorIllegalType, 0u);
        if (procedure == nullptr)
            return Fail(BassErrorIllegalParameter, 0u);
        const uint32_t handle = NewHandle(library);
        // The entry stays after it has been called, so the procedure runs at each end of a looping
        // channel, until the channel is erased or the library freed.
        library.syncs[handle] = SyncObject { channel, procedure, user };
        return Succeed(handle);
    });
}

bool BASS_ChannelUpdate(uint32_t channel, uint32_t milliseconds)
{
    return WithChannel(channel, false, [&](Library& library, ChannelObject& object) {
        // A sample is already decoded in full, so there is no buffer to fill ahead.
        if (object.sample != 0)
            return Fail(BassErrorNotAvailable, false);
        library.mixer->FillStream(object.voice, milliseconds);
        return Succeed(true);
    });
}

bool BASS_ChannelGetInfo(uint32_t channel, BassChannelInfo* info)
{
    return WithChannel(channel, false, [&](Library&, ChannelObject& object) {
        if (info == nullptr)
            return Fail(BassErrorIllegalParameter, false);
        const bool eightBit = object.format.encoding == PcmEncoding::Unsigned8;
        *info = BassChannelInfo { object.format.frequency, object.format.channels,
                                  object.flags | (eightBit ? BassSample8Bits : 0u), object.originalBits,
                                  object.sample };
        return Succeed(true);
    });
}

uint32_t BASS_ChannelGetData(uint32_t channel, void* /*buffer*/, uint32_t /*length*/)
{
    // Fails for a valid channel too; the lookup only decides which error is recorded, that of a
    // missing library, of an unknown handle or of a function not available.
    return WithChannel(channel, BassFailedFlags,
                       [&](Library&, ChannelObject&) { return Fail(BassErrorNotAvailable, BassFailedFlags); });
}

void RegisterBass24Module()
{
    // Brings functions of different signatures to the one pointer type the table holds. Whoever
    // calls one must turn it back into its real type first.
    auto entry = [](auto function) { return reinterpret_cast<ModuleFunction>(function); };
    // A function can be found by name only if it has a line here, so a new BASS function must be
    // added to this table as well.
    ModuleExports exports;
    exports["BASS_ChannelGetData"] = entry(&BASS_ChannelGetData);
    exports["BASS_ChannelGetInfo"] = entry(&BASS_ChannelGetInfo);
    exports["BASS_ChannelGetLength"] = entry(&BASS_ChannelGetLength);
    exports["BASS_ChannelGetPosition"] = entry(&BASS_ChannelGetPosition);
    exports["BASS_ChannelFlags"] = entry(&BASS_ChannelFlags);
    exports["BASS_ChannelIsActive"] = entry(&BASS_ChannelIsActive);
    exports["BASS_ChannelPause"] = entry(&BASS_ChannelPause);
    exports["BASS_ChannelPlay"] = entry(&BASS_ChannelPlay);
    exports["BASS_ChannelSetAttribute"] = entry(&BASS_ChannelSetAttribute);
    exports["BASS_ChannelSetPosition"] = entry(&BASS_ChannelSetPosition);
    exports["BASS_ChannelSetSync"] = entry(&BASS_ChannelSetSync);
    exports["BASS_ChannelStop"] = entry(&BASS_ChannelStop);
    exports["BASS_ChannelUpdate"] = entry(&BASS_ChannelUpdate);
    exports["BASS_ErrorGetCode"] = entry(&BASS_ErrorGetCode);
    exports["BASS_Free"] = entry(&BASS_Free);
    exports["BASS_GetVersion"] = entry(&BASS_GetVersion);
    exports["BASS_Init"] = entry(&BASS_Init);
    exports["BASS_MusicFree"] = entry(&BASS_MusicFree);
    exports["BASS_Pause"] = entry(&BASS_Pause);
    exports["BASS_SampleFree"] = entry(&BASS_SampleFree);
    exports["BASS_SampleGetData"] = entry(&BASS_SampleGetData);
    exports["BASS_SampleGetInfo"] = entry(&BASS_SampleGetInfo);
    exports["BASS_SampleGetChannel"] = entry(&BASS_SampleGetChannel);
    exports["BASS_SampleLoad"] = entry(&BASS_SampleLoad);
    exports["BASS_SetConfig"] = entry(&BASS_SetConfig);
    exports["BASS_Start"] = entry(&BASS_Start);
    exports["BASS_Stop"] = entry(&BASS_Stop);
    exports["BASS_StreamCreateFile"] = entry(&BASS_StreamCreateFile);
    exports["BASS_StreamCreateFileUser"] = entry(&BASS_StreamCreateFileUser);
    exports["BASS_StreamFree"] = entry(&BASS_StreamFree);
    exports["BASS_Update"] = entry(&BASS_Update);
    RegisterModule(Bass24ModuleName, std::move(exports));
}

} // namespace Vorn::host
