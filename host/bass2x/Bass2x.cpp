/*
 * Implements the BASS 2.0 and 2.2 calls on top of the shared audio output and its mixer. One
 * Library object holds the output, the settings and the tables of streams and syncs, all guarded
 * by one mutex, and most calls reach it through WithLibrary or WithStream. A new stream passes
 * from a byte source to a decoder, then to a mixer voice, and is known to the caller by a handle.
 * When a voice ends, the mixer calls back and the matching sync procedures run with the mutex
 * released. Each call leaves its outcome in a per-thread error code, and Bass2xExports binds the
 * functions to their exported names.
 */
#include "host/bass2x/Bass2x.h"

#include "host/audio/Audio.h"
#include "host/audio/SharedOutput.h"
#include "host/bass24/Bass24.h"
#include "host/bass24/ByteSource.h"
#include "host/bass24/OggVorbisFile.h"
#include "host/bass24/WaveFile.h"
#include "host/winmm/WinMM.h"

#include <algorithm>
#include <limits>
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
constexpr uint32_t MinBufferMs = 10;
constexpr uint32_t MaxBufferMs = 5000;
constexpr uint32_t DefaultBufferMs = 500;
constexpr uint32_t MaxVolume = 100;
constexpr int32_t MaxPan = 100;
constexpr uint32_t MinChannelFrequency = 100;
constexpr uint32_t MaxChannelFrequency = 100000;
constexpr uint32_t MaxWaveOutVolume = 65535;
constexpr uint32_t WaveOutVolumeControl = 1; // the one control of the wave-out line

// Keeps the values as the caller set them, for BASS_ChannelGetAttributes to return. The mixer
// receives figures derived from them, such as the volume combined with the global one.
struct StreamObject {
    VoiceId voice = 0;
    PcmFormat format;
    uint32_t flags = 0;
    uint32_t volume = MaxVolume;
    int32_t pan = 0;
    uint32_t frequency = 0;
    bool pausedByStop = false; // paused by BASS_Stop, to continue on BASS_Start
};

struct SyncObject {
    uint32_t channel = 0;
    Bass2xSyncProcedure procedure = nullptr;
    void* user = nullptr;
};

// A set output is what counts as initialised. The volumes and the buffer length are not cleared by
// BASS_Free, so they carry over to the next initialisation.
struct Library {
    std::mutex mutex;
    std::shared_ptr<SharedAudioOutput> output;
    uint32_t bufferMs = DefaultBufferMs;
    uint32_t streamVolume = MaxVolume;
    uint32_t musicVolume = MaxVolume;
    uint32_t sampleVolume = MaxVolume;
    uint32_t lastHandle = 0;
    std::map<uint32_t, StreamObject> streams;
    std::map<uint32_t, SyncObject> syncs;
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

// Per thread, so one thread's failure does not overwrite the code another is about to read.
thread_local int32_t lastError = Bass2xOk;
// True while this thread runs sync procedures. BASS_Free uses it to recognise a call made from
// inside one.
thread_local bool inSyncProcedure = false;

// Records the error and passes the failure value through, so that a call can do both in one return
// statement. Succeed is its counterpart and clears the error.
template <typename Result>
Result Fail(int32_t error, Result result)
{
    lastError = error;
    return result;
}

template <typename Result>
Result Succeed(Result result)
{
    lastError = Bass2xOk;
    return result;
}

// Streams and syncs draw from one counter, so a handle never names both. Zero is skipped because
// it means failure to callers: after 4294967295 the counter wraps to 0 and goes on to 1. The
// caller must hold the library mutex.
uint32_t NewHandle(Library& library)
{
    do {
        library.lastHandle += 1;
    } while (library.lastHandle == 0 || library.streams.count(library.lastHandle) != 0 ||
             library.syncs.count(library.lastHandle) != 0);
    return library.lastHandle;
}

void ApplyVolume(Library& library, const StreamObject& stream)
{
    // The two percentages multiply: a stream at 50 under a global volume of 80 plays at 0.5 * 0.8
    // = 0.4. The first division is done in float, so nothing is rounded away. The output must be
    // set.
    const float level = static_cast<float>(stream.volume) / MaxVolume * static_cast<float>(library.streamVolume) /
                        MaxVolume;
    library.output->Mixer().SetVolume(stream.voice, level);
}

// Removes the voice, then the syncs attached to the stream, and the stream entry last because
// found is still needed for the voice. The caller must hold the library mutex.
void EraseStream(Library& library, uint32_t handle)
{
    auto found = library.streams.find(handle);
    if (found == library.streams.end())
        return;
    library.output->Mixer().RemoveVoice(found->second.voice);
    // Erasing from a map invalidates only the erased iterator, so the loop continues from the one
    // that erase returns.
    for (auto sync = library.syncs.begin(); sync != library.syncs.end();)
        sync = sync->second.channel == handle ? library.syncs.erase(sync) : std::next(sync);
    library.streams.erase(found);
}

// Runs on the mixer's worker (or a manual device's pull) each time the stream reaches its end.
void DeliverEnd(uint32_t channel)
{
    // The due syncs are copied under the lock and called after it is released. A procedure may
    // call back into this library, and since the mutex is not recursive, calling it with the lock
    // held would deadlock.
    std::vector<std::pair<uint32_t, SyncObject>> due;
    {
        Library& library = TheLibrary();
        std::lock_guard<std::mutex> lock(library.mutex);
        for (const auto& [handle, sync] : library.syncs) {
            if (sync.channel == channel)
                due.emplace_back(handle, sync);
        }
    }
    // The former value is put back rather than false, so that a delivery nested inside another
    // leaves the outer one still marked.
    const bool wasInSync = std::exchange(inSyncProcedure, true);
    for (const auto& [handle, sync] : due)
        sync.procedure(handle, channel, 0, sync.user);
    inSyncProcedure = wasInSync;
}

// Runs the action with the mutex held and the output known to be set. The action must not call
// anything that locks the library again, such as IsInitialised or another exported call. It sets
// the error code itself through Fail or Succeed.
template <typename Result, typename Action>
Result WithLibrary(Result failure, Action action)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    if (!library.output)
        return Fail(Bass2xErrorInit, failure);
    return action(library);
}

// Adds the handle lookup to WithLibrary. The stream reference given to the action is valid only
// under the lock and only until the stream is erased.
template <typename Result, typename Action>
Result WithStream(uint32_t handle, Result failure, Action action)
{
    return WithLibrary(failure, [&](Library& library) {
        auto found = library.streams.find(handle);
        if (found == library.streams.end())
            return Fail(Bass2xErrorHandle, failure);
        return action(library, found->second);
    });
}

// The answer can be out of date as soon as the lock is released. It serves to refuse early with
// the right error; AddStream checks again through WithLibrary before it touches the mixer.
bool IsInitialised()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    return library.output != nullptr;
}

bool Init(int32_t device, uint32_t frequency, uint32_t flags, int32_t otherDevice)
{
    // Device -1 is accepted in both versions, together with the one number passed as otherDevice.
    // The 2.0 entry passes -1 again and so allows nothing else, while the 2.2 entry also allows 1.
    if (device != -1 && device != otherDevice)
        return Fail(Bass2xErrorDevice, false);
    if (flags != 0 || frequency < MinInitFrequency || frequency > MaxInitFrequency)
        return Fail(Bass2xErrorIllegalParameter, false);
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    if (library.output)
        return Fail(Bass2xErrorAlready, false);
    // The shared output mixes at its own rate; the frequency asked for is only checked.
    std::string error;
    // The error text is not passed on; the caller learns only that the driver failed.
    library.output = AcquireSharedAudioOutput(error);
    if (!library.output)
        return Fail(Bass2xErrorDriver, false);
    return Succeed(true);
}

// A file read through the caller's procedure, as one source of bytes. The library's file procedure
// takes 32-bit positions, so a longer file is read only as far as they reach.
class ProcedureSource final : public ByteSource {
public:
    ProcedureSource(Bass2xFileProcedure fileProcedure, void* fileUser)
        : procedure(fileProcedure)
        , user(fileUser)
        , size(procedure(Bass2xFileLength, 0, nullptr, user))
    {
    }
    // Closing belongs to the destructor alone, which is why copies are deleted.
    ~ProcedureSource() override { procedure(Bass2xFileClose, 0, nullptr, user); }
    ProcedureSource(const ProcedureSource&) = delete;
    ProcedureSource& operator=(const ProcedureSource&) = delete;

    uint64_t Size() const override { return size; }
    size_t ReadAt(uint64_t offset, void* dest, size_t count) override
    {
        if (offset >= size)
            return 0;
        // Keeps the read inside the length reported at the start. The range check above ensures
        // that the subtraction does not wrap.
        count = static_cast<size_t>(std::min<uint64_t>(count, size - offset));
        if (offset != position) {
            if (procedure(Bass2xFileSeek, static_cast<uint32_t>(offset), nullptr, user) == 0)
                return 0;
            position = offset;
        }
        size_t done = 0;
        while (done < count) {
            const auto want = static_cast<uint32_t>(std::min<size_t>(count - done, std::numeric_limits<int32_t>::max()));
            // A returned count above the request is cut to it, so done cannot pass count and the
            // next write stays inside dest.
            const uint32_t got =
                std::min(procedure(Bass2xFileRead, want, static_cast<uint8_t*>(dest) + done, user), want);
            // Only a count of 0 ends the read. A procedure that delivers in small pieces is asked
            // again until the request is filled.
            if (got == 0)
                break;
            done += got;
            position += got;
        }
        return done;
    }

private:
    Bass2xFileProcedure procedure;
    void* user;
    uint64_t size = 0;
    uint64_t position = 0;
};

uint32_t AddStream(std::unique_ptr<ByteSource> source, uint32_t flags)
{
    // MP3 and module files have no decoder here.
    std::unique_ptr<StreamDecoder> decoder;
    // This error stands when neither mark is found, since then no opener runs.
    int32_t opened = Bass2xErrorFileFormat;
    // The checks read by offset and consume nothing, so the chosen opener starts from the first
    // byte. Opening is done before the lock is taken, because reading may run the caller's file
    // procedure.
    if (StartsLikeWave(*source))
        opened = OpenWaveDecoder(std::move(source), decoder);
    else if (StartsLikeOgg(*source))
        opened = OpenOggDecoder(std::move(source), decoder);
    // An error opening the file is passed on as such; all other refusals, including an empty sound
    // or an unsupported sample format, become a file format error.
    if (opened != BassOk)
        return Fail(opened == BassErrorFileOpen ? Bass2xErrorFileOpen : Bass2xErrorFileFormat, 0u);
    const PcmFormat format = decoder->Format();
    return WithLibrary(0u, [&](Library& library) {
        AudioMixer& mixer = library.output->Mixer();
        // The mixer takes over the decoder, and with it the source. The buffer length is the one
        // configured at this moment.
        const VoiceId voice = mixer.AddStreamVoice(std::move(decoder), library.bufferMs);
        if (voice == 0)
            return Fail(Bass2xErrorNoChannel, 0u);
        const uint32_t handle = NewHandle(library);
        mixer.SetLooping(voice, (flags & Bass2xSampleLoop) != 0);
        // The callback captures the handle and not the stream object, so it holds no pointer into
        // the table. If the stream is gone by then, no sync matches and nothing is called.
        mixer.SetEndCallback(voice, [handle] { DeliverEnd(handle); });
        StreamObject stream;
        stream.voice = voice;
        stream.format = format;
        stream.flags = flags;
        stream.frequency = format.frequency;
        // Applied before the first play so that the new voice starts with the current global
        // stream volume.
        ApplyVolume(library, stream);
        library.streams[handle] = stream;
        return Succeed(handle);
    });
}

// The output volume is the wave-out volume control of mixer device 0 (host/winmm).
template <typename Action>
bool WithWaveOutVolume(uint32_t& value, Action action)
{
    MixerHandle mixer = 0;
    if (mixerOpen(&mixer, 0, 0, 0, 0) != MmSysErrNoError)
        return false;
    // One channel stands for the same value on all channels of the line. The details point
    // straight at value, so a setter takes its input from there and a getter leaves its result
    // there.
    MixerControlDetails details;
    details.size = sizeof(details);
    details.controlId = WaveOutVolumeControl;
    details.channels = 1;
    details.detailSize = sizeof(value);
    details.details = &value;
    // The result is kept first so that the mixer handle is closed whether or not the action
    // succeeded.
    const bool done = action(mixer, details) == MmSysErrNoError;
    mixerClose(mixer);
    return done;
}

template <typename Result>
Result NotAvailable(Result result)
{
    return Fail(Bass2xErrorNotAvailable, result);
}

} // namespace

namespace bass2x {

bool BASS_Init20(int32_t device, uint32_t frequency, uint32_t flags, void* /*window*/)
{
    return Init(device, frequency, flags, -1);
}

bool BASS_Init22(int32_t device, uint32_t frequency, uint32_t flags, void* /*window*/, const void* /*classId*/)
{
    return Init(device, frequency, flags, 1);
}

uint32_t BASS_GetVersion20()
{
    return Bass2xVersion20;
}

// No module file can be decoded, so once the library is initialised each one is answered as an
// unknown format. Before that, the missing initialisation is the error.
uint32_t BASS_MusicLoad20(bool, const void*, uint32_t, uint32_t, uint32_t)
{
    return Fail(IsInitialised() ? Bass2xErrorFileFormat : Bass2xErrorInit, 0u);
}

uint32_t BASS_MusicLoad22(bool, const void*, uint64_t, uint32_t, uint32_t, uint32_t)
{
    return Fail(IsInitialised() ? Bass2xErrorFileFormat : Bass2xErrorInit, 0u);
}

uint32_t BASS_GetVersion()
{
    return Bass2xVersion22;
}

// Detaches everything under the lock, then lets go of the output after it. Other users may share
// the same output, so the voices are removed one by one and are not left to disappear with it.
bool BASS_Free()
{
    std::shared_ptr<SharedAudioOutput> output;
    {
        Library& library = TheLibrary();
        std::lock_guard<std::mutex> lock(library.mutex);
        if (!library.output)
            return Fail(Bass2xErrorInit, false);
        // The worker that runs the procedure would have to wait for itself.
        if (inSyncProcedure)
            return Fail(Bass2xErrorNotAvailable, false);
        for (const auto& [handle, stream] : library.streams)
            library.output->Mixer().RemoveVoice(stream.voice);
        library.streams.clear();
        library.syncs.clear();
        // Moving leaves the library's pointer null, so other threads see it as not initialised as
        // soon as the lock is released.
        output = std::move(library.output);
    }
    // Outside the lock: closing the last user's output waits for the worker, which may be
    // delivering an end that takes the lock.
    output.reset();
    return Succeed(true);
}

// Continues only the streams that BASS_Stop paused, from where they were. Streams the caller
// paused one by one stay paused.
bool BASS_Start()
{
    return WithLibrary(false, [](Library& library) {
        for (auto& [handle, stream] : library.streams) {
            if (stream.pausedByStop)
                library.output->Mixer().Play(stream.voice, false);
            stream.pausedByStop = false;
        }
        return Succeed(true);
    });
}

bool BASS_Stop()
{
    return WithLibrary(false, [](Library& library) {
        // The result of Pause is stored, so a voice that was not playing is not started by a later
        // BASS_Start.
        for (auto& [handle, stream] : library.streams)
            stream.pausedByStop = library.output->Mixer().Pause(stream.voice);
        return Succeed(true);
    });
}

// Reading the code does not clear it; it stays until this thread's next call sets another.
int32_t BASS_ErrorGetCode()
{
    return lastError;
}

bool BASS_SetGlobalVolumes(int32_t music, int32_t sample, int32_t stream)
{
    return WithLibrary(false, [&](Library& library) {
        // A negative value keeps the old setting and one above 100 is cut to 100. Handling the
        // sign first matters, since -1 converted to unsigned would otherwise become the maximum.
        auto keep = [](int32_t value, uint32_t old) {
            return value < 0 ? old : std::min(static_cast<uint32_t>(value), MaxVolume);
        };
        library.musicVolume = keep(music, library.musicVolume);
        library.sampleVolume = keep(sample, library.sampleVolume);
        library.streamVolume = keep(stream, library.streamVolume);
        // The level of each voice is a product with the global volume, so all of them have to be
        // computed again.
        for (const auto& [handle, object] : library.streams)
            ApplyVolume(library, object);
        return Succeed(true);
    });
}

bool BASS_SetVolume(uint32_t volume)
{
    if (volume > MaxVolume)
        return Fail(Bass2xErrorIllegalParameter, false);
    // Multiplying first keeps the precision, and the largest product, 100 * 65535 = 6553500, fits
    // 32 bits. A volume of 50 gives 32767.
    uint32_t value = volume * MaxWaveOutVolume / MaxVolume;
    const bool set = WithWaveOutVolume(value, [](MixerHandle mixer, const MixerControlDetails& details) {
        return mixerSetControlDetails(mixer, &details, MixerSetControlDetailsValue);
    });
    return set ? Succeed(true) : Fail(Bass2xErrorNotAvailable, false);
}

uint32_t BASS_GetVolume()
{
    uint32_t value = 0;
    const bool read = WithWaveOutVolume(value, [](MixerHandle mixer, MixerControlDetails& details) {
        return mixerGetControlDetailsA(mixer, &details, MixerGetControlDetailsValue);
    });
    // Failure is the largest 32-bit value because 0 is a real volume.
    if (!read)
        return Fail(Bass2xErrorNotAvailable, std::numeric_limits<uint32_t>::max());
    // Half the divisor is added to round to nearest, which undoes the rounding down in
    // BASS_SetVolume. From 32767, (3276700 + 32767) / 65535 gives 50 again; without the addition
    // it would give 49.
    return Succeed((value * MaxVolume + MaxWaveOutVolume / 2) / MaxWaveOutVolume);
}

bool BASS_GetInfo(Bass2xInfo* info)
{
    return WithLibrary(false, [&](Library& library) {
        if (info == nullptr)
            return Fail(Bass2xErrorIllegalParameter, false);
        *info = Bass2xInfo {};
        info->size = sizeof(Bass2xInfo);
        info->minRate = MinChannelFrequency;
        info->maxRate = MaxChannelFrequency;
        // This is the rate the shared output mixes at, which may differ from the one passed to
        // BASS_Init.
        info->frequency = library.output->Mixer().OutputFrequency();
        info->speakers = 2;
        return Succeed(true);
    });
}

// Works before initialisation too, so it takes the lock directly instead of going through
// WithLibrary.
bool BASS_SetConfig(uint32_t option, uint32_t value)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    switch (option) {
    case Bass2xConfigBuffer:
        // Out-of-range lengths are moved to the nearest limit and not refused: 5 becomes 10 and
        // 9000 becomes 5000.
        library.bufferMs = std::clamp(value, MinBufferMs, MaxBufferMs);
        return Succeed(true);
    case Bass2xConfigStreamVolume:
        library.streamVolume = std::min(value, MaxVolume);
        // Without an output there is no mixer to tell. The stored volume is then applied when
        // streams are created.
        if (library.output) {
            for (const auto& [handle, stream] : library.streams)
                ApplyVolume(library, stream);
        }
        return Succeed(true);
    case Bass2xConfigMusicVolume:
        library.musicVolume = std::min(value, MaxVolume);
        return Succeed(true);
    default:
        return Fail(Bass2xErrorIllegalParameter, false);
    }
}

uint32_t BASS_GetConfig(uint32_t option)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    switch (option) {
    case Bass2xConfigBuffer:
        return Succeed(library.bufferMs);
    case Bass2xConfigStreamVolume:
        return Succeed(library.streamVolume);
    case Bass2xConfigMusicVolume:
        return Succeed(library.musicVolume);
    default:
        // Zero can be a valid setting, so an unknown option returns the largest value.
        return Fail(Bass2xErrorIllegalParameter, std::numeric_limits<uint32_t>::max());
    }
}

uint32_t BASS_StreamCreateFile(bool inMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags)
{
    if (!IsInitialised())
        return Fail(Bass2xErrorInit, 0u);
    // Looping is the only flag accepted. Data in memory must start at offset 0 and state its
    // length, whereas for a file a length of 0 means the rest of it.
    if (file == nullptr || (flags & ~Bass2xSampleLoop) != 0 || (inMemory && (offset != 0 || length == 0)))
        return Fail(Bass2xErrorIllegalParameter, 0u);
    std::unique_ptr<ByteSource> source;
    if (inMemory) {
        // The bytes are read in place while the stream plays, so the caller has to keep them for
        // as long as the stream exists.
        source = MakeMemorySource(static_cast<const uint8_t*>(file), length);
    } else if (const int32_t opened = OpenFileSource(static_cast<const char*>(file), offset, length, source);
               opened != BassOk) {
        // Apart from a file that cannot be opened, the remaining failure is a range outside the
        // file, which is the caller's parameter.
        return Fail(opened == BassErrorFileOpen ? Bass2xErrorFileOpen : Bass2xErrorIllegalParameter, 0u);
    }
    return AddStream(std::move(source), flags);
}

uint32_t BASS_StreamCreateFileUser(uint32_t buffered, uint32_t flags, Bass2xFileProcedure procedure, void* user)
{
    // Checked before the source is made, because its constructor calls the procedure at once.
    if (procedure == nullptr)
        return Fail(Bass2xErrorIllegalParameter, 0u);
    // From here on the source owns the file and closes it on every way out.
    auto source = std::make_unique<ProcedureSource>(procedure, user);
    if (buffered != Bass2xFileUnbuffered)
        return Fail(Bass2xErrorNotAvailable, 0u);
    if ((flags & ~Bass2xSampleLoop) != 0)
        return Fail(Bass2xErrorIllegalParameter, 0u);
    if (!IsInitialised())
        return Fail(Bass2xErrorInit, 0u);
    return AddStream(std::move(source), flags);
}

bool BASS_StreamFree(uint32_t stream)
{
    // The action leaves its stream reference unused, since EraseStream destroys that object.
    return WithStream(stream, false, [&](Library& library, StreamObject&) {
        EraseStream(library, stream);
        return Succeed(true);
    });
}

// No music is ever created here, so no handle can be a valid one.
bool BASS_MusicFree(uint32_t /*music*/)
{
    return Fail(Bass2xErrorHandle, false);
}

bool BASS_ChannelPlay(uint32_t channel, bool restart)
{
    return WithStream(channel, false, [&](Library& library, StreamObject& stream) {
        // An explicit play takes the stream out of the set that BASS_Start resumes. If the caller
        // pauses it afterwards, BASS_Start will leave it alone.
        stream.pausedByStop = false;
        return library.output->Mixer().Play(stream.voice, restart) ? Succeed(true)
                                                                    : Fail(Bass2xErrorPosition, false);
    });
}

bool BASS_ChannelPause(uint32_t channel)
{
    return WithStream(channel, false, [&](Library& library, StreamObject& stream) {
        return library.output->Mixer().Pause(stream.voice) ? Succeed(true) : Fail(Bass2xErrorNotPlaying, false);
    });
}

bool BASS_ChannelStop(uint32_t channel)
{
    return WithStream(channel, false, [&](Library& library, StreamObject& stream) {
        // Keeps BASS_Start from bringing back a stream that was stopped after BASS_Stop had paused
        // it.
        stream.pausedByStop = false;
        library.output->Mixer().Stop(stream.voice);
        return Succeed(true);
    });
}

// A bad handle also returns the stopped state, so only the error code tells it from a stream that
// has really stopped.
uint32_t BASS_ChannelIsActive(uint32_t channel)
{
    return WithStream(channel, Bass2xActiveStopped, [&](Library& library, StreamObject& stream) {
        switch (library.output->Mixer().Activity(stream.voice)) {
        case VoiceActivity::Playing:
            return Succeed(Bass2xActivePlaying);
        case VoiceActivity::Stalled:
            return Succeed(Bass2xActiveStalled);
        case VoiceActivity::Paused:
            return Succeed(Bass2xActivePaused);
        case VoiceActivity::Stopped:
            break;
        }
        return Succeed(Bass2xActiveStopped);
    });
}

bool BASS_ChannelSetFlags(uint32_t channel, uint32_t flags)
{
    return WithStream(channel, false, [&](Library& library, StreamObject& stream) {
        // Replaces the whole set of flags, so leaving out the loop bit turns looping off. Other
        // bits are stored without effect on the mixer, while the create calls refuse them.
        stream.flags = flags;
        library.output->Mixer().SetLooping(stream.voice, (flags & Bass2xSampleLoop) != 0);
        return Succeed(true);
    });
}

bool BASS_ChannelSetAttributes(uint32_t channel, int32_t frequency, int32_t volume, int32_t pan)
{
    return WithStream(channel, false, [&](Library& library, StreamObject& stream) {
        // All three values are checked before any is applied, so a refused call changes nothing.
        // Each has its own value meaning "leave as it is".
        const bool frequencyOk = frequency == Bass2xKeepFrequency || frequency == 0 ||
                                 (frequency >= static_cast<int32_t>(MinChannelFrequency) &&
                                  frequency <= static_cast<int32_t>(MaxChannelFrequency));
        const bool volumeOk = volume == Bass2xKeepVolume || (volume >= 0 && volume <= static_cast<int32_t>(MaxVolume));
        const bool panOk = pan == Bass2xKeepPan || (pan >= -MaxPan && pan <= MaxPan);
        if (!frequencyOk || !volumeOk || !panOk)
            return Fail(Bass2xErrorIllegalParameter, false);
        AudioMixer& mixer = library.output->Mixer();
        if (frequency != Bass2xKeepFrequency) {
            // Zero returns to the rate the sound was recorded at. The resolved rate is what
            // BASS_ChannelGetAttributes later reports.
            stream.frequency = frequency == 0 ? stream.format.frequency : static_cast<uint32_t>(frequency);
            mixer.SetFrequency(stream.voice, stream.frequency);
        }
        if (volume != Bass2xKeepVolume) {
            stream.volume = static_cast<uint32_t>(volume);
            ApplyVolume(library, stream);
        }
        if (pan != Bass2xKeepPan) {
            // A pan turns the other side down linearly, to silence at the end of the range.
            stream.pan = pan;
            // A pan of 40 gives the levels 0.6 and 1.0, and a pan of -100 gives 1.0 and 0.0. In
            // the centre both stay at 1.0.
            mixer.SetBalance(stream.voice, pan > 0 ? static_cast<float>(MaxPan - pan) / MaxPan : 1.0f,
                             pan < 0 ? static_cast<float>(MaxPan + pan) / MaxPan : 1.0f);
        }
        return Succeed(true);
    });
}

bool BASS_ChannelGetAttributes(uint32_t channel, uint32_t* frequency, uint32_t* volume, int32_t* pan)
{
    return WithStream(channel, false, [&](Library&, StreamObject& stream) {
        // Each pointer may be null when that value is not wanted. The volume is the stream's own,
        // without the global one.
        if (frequency != nullptr)
            *frequency = stream.frequency;
        if (volume != nullptr)
            *volume = stream.volume;
        if (pan != nullptr)
            *pan = stream.pan;
        return Succeed(true);
    });
}

bool BASS_ChannelSetPosition(uint32_t channel, uint64_t position)
{
    return WithStream(channel, false, [&](Library& library, StreamObject& stream) {
        // Callers count in bytes of the decoded format and the mixer in frames. In 16-bit stereo,
        // byte 1002 becomes frame 250. Since the decoders deliver 16-bit, an 8-bit mono file
        // counts 2 bytes per frame here.
        return library.output->Mixer().SetPosition(stream.voice, position / stream.format.BytesPerFrame())
                   ? Succeed(true)
                   : Fail(Bass2xErrorPosition, false);
    });
}

uint64_t BASS_ChannelGetPosition(uint32_t channel)
{
    // Failure is the largest 64-bit value, because 0 is the position at the start.
    return WithStream(channel, std::numeric_limits<uint64_t>::max(), [&](Library& library, StreamObject& stream) {
        return Succeed(library.output->Mixer().Position(stream.voice) * stream.format.BytesPerFrame());
    });
}

uint64_t BASS_ChannelGetLength(uint32_t channel)
{
    return WithStream(channel, std::numeric_limits<uint64_t>::max(), [&](Library& library, StreamObject& stream) {
        // The length is in the same decoded bytes as the positions, so the two can be compared
        // directly.
        return Succeed(library.output->Mixer().LengthFrames(stream.voice) * stream.format.BytesPerFrame());
    });
}

bool BASS_ChannelPreBuf(uint32_t channel, uint32_t /*length*/)
{
    return WithStream(channel, false, [&](Library& library, StreamObject& stream) {
        library.output->Mixer().FillStream(stream.voice, 0);
        return Succeed(true);
    });
}

uint32_t BASS_ChannelSetSync(uint32_t channel, uint32_t type, uint64_t /*parameter*/, Bass2xSyncProcedure procedure,
                             void* user)
{
    // Only end syncs exist, so the parameter has no use. A stream may have several; DeliverEnd
    // calls them in ascending order of handle, because that is how the map is sorted.
    return WithStream(channel, 0u, [&](Library& library, StreamObject&) {
        if (type != Bass2xSyncEnd)
            return Fail(Bass2xErrorIllegalType, 0u);
        if (procedure == nullptr)
            return Fail(Bass2xErrorIllegalParameter, 0u);
        const uint32_t handle = NewHandle(library);
        library.syncs[handle] = SyncObject { channel, procedure, user };
        return Succeed(handle);
    });
}

bool BASS_ChannelRemoveSync(uint32_t channel, uint32_t sync)
{
    return WithStream(channel, false, [&](Library& library, StreamObject&) {
        auto found = library.syncs.find(sync);
        // The sync must belong to the channel named; one that belongs to another stream is treated
        // as an unknown handle.
        if (found == library.syncs.end() || found->second.channel != channel)
            return Fail(Bass2xErrorHandle, false);
        library.syncs.erase(found);
        return Succeed(true);
    });
}

// These calls have nothing behind them and check neither the initialisation nor their handles.
// Each returns its failure value, which is false, 0 or the largest number according to its type.
// BASS_MusicSetAttribute differs in reporting a bad handle, as BASS_MusicFree does.
bool BASS_ChannelSlideAttributes(uint32_t, int32_t, int32_t, int32_t, uint32_t) { return NotAvailable(false); }
uint32_t BASS_ChannelIsSliding(uint32_t) { return NotAvailable(0u); }
uint32_t BASS_ChannelGetLevel(uint32_t) { return NotAvailable(std::numeric_limits<uint32_t>::max()); }
uint32_t BASS_ChannelGetData(uint32_t, void*, uint32_t) { return NotAvailable(std::numeric_limits<uint32_t>::max()); }
uint32_t BASS_ChannelSetFX(uint32_t, uint32_t, int32_t) { return NotAvailable(0u); }
bool BASS_ChannelRemoveFX(uint32_t, uint32_t) { return NotAvailable(false); }
bool BASS_FXSetParameters(uint32_t, const void*) { return NotAvailable(false); }
bool BASS_FXGetParameters(uint32_t, void*) { return NotAvailable(false); }
uint32_t BASS_MusicGetAttribute(uint32_t, uint32_t) { return NotAvailable(std::numeric_limits<uint32_t>::max()); }
bool BASS_MusicSetAttribute(uint32_t, uint32_t, uint32_t) { return Fail(Bass2xErrorHandle, false); }
uint32_t BASS_MusicGetOrders(uint32_t) { return NotAvailable(std::numeric_limits<uint32_t>::max()); }
uint32_t BASS_MusicGetOrderPosition(uint32_t) { return NotAvailable(std::numeric_limits<uint32_t>::max()); }
uint32_t BASS_PluginLoad(const char*) { return NotAvailable(0u); }
uint32_t BASS_SampleLoad(bool, const void*, uint32_t, uint32_t, uint32_t, uint32_t) { return NotAvailable(0u); }
bool BASS_SampleFree(uint32_t) { return NotAvailable(false); }
bool BASS_SampleSetInfo(uint32_t, const Bass2xSampleInfo*) { return NotAvailable(false); }
bool BASS_SampleGetInfo(uint32_t, Bass2xSampleInfo*) { return NotAvailable(false); }
uint32_t BASS_SampleGetChannel(uint32_t, bool) { return NotAvailable(0u); }
bool BASS_SampleStop(uint32_t) { return NotAvailable(false); }

} // namespace bass2x

ModuleExports Bass2xExports(Bass2xForm form)
{
    // The cast erases the signature, so the compiler no longer checks it. Each function must
    // therefore match exactly what callers of that name expect.
    auto entry = [](auto function) { return reinterpret_cast<ModuleFunction>(function); };
    const bool newApi = form == Bass2xForm::Version22;
    ModuleExports exports;
    // These three names exist in both versions but lead to different functions. For BASS_Init and
    // BASS_MusicLoad the parameters differ too, so binding the wrong one would make it misread its
    // arguments.
    exports["BASS_GetVersion"] = newApi ? entry(&bass2x::BASS_GetVersion) : entry(&bass2x::BASS_GetVersion20);
    exports["BASS_Init"] = newApi ? entry(&bass2x::BASS_Init22) : entry(&bass2x::BASS_Init20);
    exports["BASS_MusicLoad"] = newApi ? entry(&bass2x::BASS_MusicLoad22) : entry(&bass2x::BASS_MusicLoad20);
    // Names found in one version only. The configuration options of 2.2 cover the stream and music
    // volumes that 2.0 sets through BASS_SetGlobalVolumes.
    if (newApi) {
        exports["BASS_SetConfig"] = entry(&bass2x::BASS_SetConfig);
        exports["BASS_GetConfig"] = entry(&bass2x::BASS_GetConfig);
        exports["BASS_ChannelGetLength"] = entry(&bass2x::BASS_ChannelGetLength);
        exports["BASS_ChannelPreBuf"] = entry(&bass2x::BASS_ChannelPreBuf);
        exports["BASS_PluginLoad"] = entry(&bass2x::BASS_PluginLoad);
    } else {
        exports["BASS_SetGlobalVolumes"] = entry(&bass2x::BASS_SetGlobalVolumes);
    }
    exports["BASS_Free"] = entry(&bass2x::BASS_Free);
    exports["BASS_Stop"] = entry(&bass2x::BASS_Stop);
    exports["BASS_Start"] = entry(&bass2x::BASS_Start);
    exports["BASS_SetVolume"] = entry(&bass2x::BASS_SetVolume);
    exports["BASS_GetVolume"] = entry(&bass2x::BASS_GetVolume);
    exports["BASS_GetInfo"] = entry(&bass2x::BASS_GetInfo);
    exports["BASS_ErrorGetCode"] = entry(&bass2x::BASS_ErrorGetCode);
    exports["BASS_ChannelStop"] = entry(&bass2x::BASS_ChannelStop);
    exports["BASS_ChannelPlay"] = entry(&bass2x::BASS_ChannelPlay);
    exports["BASS_ChannelPause"] = entry(&bass2x::BASS_ChannelPause);
    exports["BASS_ChannelSetAttributes"] = entry(&bass2x::BASS_ChannelSetAttributes);
    exports["BASS_ChannelGetAttributes"] = entry(&bass2x::BASS_ChannelGetAttributes);
    exports["BASS_ChannelSetPosition"] = entry(&bass2x::BASS_ChannelSetPosition);
    exports["BASS_ChannelGetPosition"] = entry(&bass2x::BASS_ChannelGetPosition);
    exports["BASS_ChannelSetFlags"] = entry(&bass2x::BASS_ChannelSetFlags);
    exports["BASS_ChannelIsActive"] = entry(&bass2x::BASS_ChannelIsActive);
    exports["BASS_ChannelSlideAttributes"] = entry(&bass2x::BASS_ChannelSlideAttributes);
    exports["BASS_ChannelIsSliding"] = entry(&bass2x::BASS_ChannelIsSliding);
    exports["BASS_ChannelGetLevel"] = entry(&bass2x::BASS_ChannelGetLevel);
    exports["BASS_ChannelSetFX"] = entry(&bass2x::BASS_ChannelSetFX);
    exports["BASS_ChannelRemoveFX"] = entry(&bass2x::BASS_ChannelRemoveFX);
    exports["BASS_ChannelGetData"] = entry(&bass2x::BASS_ChannelGetData);
    exports["BASS_ChannelSetSync"] = entry(&bass2x::BASS_ChannelSetSync);
    exports["BASS_ChannelRemoveSync"] = entry(&bass2x::BASS_ChannelRemoveSync);
    exports["BASS_MusicFree"] = entry(&bass2x::BASS_MusicFree);
    exports["BASS_StreamCreateFile"] = entry(&bass2x::BASS_StreamCreateFile);
    exports["BASS_StreamCreateFileUser"] = entry(&bass2x::BASS_StreamCreateFileUser);
    exports["BASS_StreamFree"] = entry(&bass2x::BASS_StreamFree);
    exports["BASS_FXSetParameters"] = entry(&bass2x::BASS_FXSetParameters);
    exports["BASS_FXGetParameters"] = entry(&bass2x::BASS_FXGetParameters);
    exports["BASS_MusicGetAttribute"] = entry(&bass2x::BASS_MusicGetAttribute);
    exports["BASS_MusicSetAttribute"] = entry(&bass2x::BASS_MusicSetAttribute);
    exports["BASS_MusicGetOrders"] = entry(&bass2x::BASS_MusicGetOrders);
    exports["BASS_MusicGetOrderPosition"] = entry(&bass2x::BASS_MusicGetOrderPosition);
    exports["BASS_SampleLoad"] = entry(&bass2x::BASS_SampleLoad);
    exports["BASS_SampleFree"] = entry(&bass2x::BASS_SampleFree);
    exports["BASS_SampleSetInfo"] = entry(&bass2x::BASS_SampleSetInfo);
    exports["BASS_SampleGetInfo"] = entry(&bass2x::BASS_SampleGetInfo);
    exports["BASS_SampleGetChannel"] = entry(&bass2x::BASS_SampleGetChannel);
    exports["BASS_SampleStop"] = entry(&bass2x::BASS_SampleStop);
    return exports;
}

// Registers the 2.2 table; the 2.0 table has to be requested through Bass2xExports.
void RegisterBass2xModule()
{
    RegisterModule(Bass2xModuleName, Bass2xExports(Bass2xForm::Version22));
}

} // namespace Vorn::host
