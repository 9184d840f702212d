/*
 * Keeps the table of loaded sounds, each a DirectSound buffer with a name, length, base volume and
 * base pan, and the channel table of instances that play them. Loading tries the cache file first
 * and then the source formats, each through ReadInto, and a decoded Ogg or Sun audio file is
 * written back as a cache. GetSoundInstance makes an instance from a loaded buffer and places it
 * in a free channel, which owns it. Without a device loading still reports success and the
 * instances are silent.
 */
#include "VornAppFramework/sound/DSoundManager.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/sound/DSoundFiles.h"
#include "VornAppFramework/sound/DSoundInstance.h"
#include "VornAppFramework/sound/SoundCachePath.h"
#include "VornAppFramework/sound/SoundChannels.h"
#include "VornAppFramework/sound/WaveOutVolume.h"

#include <algorithm>
#include <vector>

namespace Vorn {

namespace {

constexpr uint32_t MaxMixerVolume = 65535;
// Static, software-mixed, with frequency, pan and volume control, playing without the focus.
constexpr uint32_t SoundBufferFlags = host::DsbCapsStatic | host::DsbCapsLocSoftware | host::DsbCapsCtrlFrequency |
                                      host::DsbCapsCtrlPan | host::DsbCapsCtrlVolume | host::DsbCapsGlobalFocus;

host::DsWaveFormat WaveFormatOf(const SoundFormat& format)
{
    host::DsWaveFormat wave;
    wave.formatTag = host::WaveFormatPcm;
    wave.channels = format.channels;
    wave.samplesPerSec = format.rate;
    // For 16-bit stereo a frame is 4 bytes, so 44100 Hz gives 176400 bytes a second.
    wave.blockAlign = format.BlockAlign();
    wave.avgBytesPerSec = wave.blockAlign * format.rate;
    wave.bitsPerSample = format.bits;
    return wave;
}

// A static buffer made and locked for a reader to fill.
class BufferSink final : public SoundBufferSink {
public:
    explicit BufferSink(host::DirectSound& device) : directSound(device) {}

    uint8_t* Open(const SoundFormat& format, uint32_t bytes) override
    {
        const host::DsWaveFormat wave = WaveFormatOf(format);
        host::DsBufferDesc desc;
        desc.size = host::DsBufferDescSize;
        desc.flags = SoundBufferFlags;
        desc.bufferBytes = bytes;
        desc.format = &wave;
        host::DirectSoundBuffer* made = nullptr;
        if (!host::DsSucceeded(directSound.CreateSoundBuffer(&desc, &made, nullptr)))
            return nullptr;
        buffer.reset(made);
        void* part2 = nullptr;
        uint32_t bytes2 = 0;
        // The readers write one unbroken run of bytes, so a lock that returns less than the whole
        // buffer in its first part is refused and the buffer released.
        if (!host::DsSucceeded(buffer->Lock(0, bytes, &locked, &lockedBytes, &part2, &bytes2, 0)) ||
            lockedBytes != bytes) {
            buffer.reset();
            return nullptr;
        }
        length = bytes;
        return static_cast<uint8_t*>(locked);
    }
    bool Close() override { return buffer != nullptr && host::DsSucceeded(buffer->Unlock(locked, lockedBytes, nullptr, 0)); }

    std::unique_ptr<host::DirectSoundBuffer, host::DsReleaser> buffer;
    uint32_t length = 0;

private:
    host::DirectSound& directSound;
    void* locked = nullptr;
    uint32_t lockedBytes = 0;
};

// Closes a file opened through the pak when the read is over.
struct PakFileCloser {
    void operator()(PFILE* file) const { PakClose(file); }
};

// A name that starts at the root or with a drive letter gets no cache file.
bool IsRelativeName(const std::string& name)
{
    // The length test comes first so that the second character can be read; names of one or two
    // characters therefore get no cache file either.
    return name.size() >= 3 && name[0] != '\\' && name[0] != '/' && name[1] != ':';
}

} // namespace

// Each failed step ends the setup with what exists so far: no window, library function or device
// means no sound at all, while a missing primary buffer still leaves a device that can play.
DSoundManager::DSoundManager(void* window, host::ModuleHandle dsound)
{
    baseVolumes.fill(1.0);
    if (window == nullptr)
        return;
    // Looked up by name in the module the caller passes in, so a library without the function just
    // leaves the manager without a device.
    const auto create = host::GetModuleFunctionAs<decltype(&host::DirectSoundCreate)>(dsound, "DirectSoundCreate");
    if (create == nullptr)
        return;
    host::DirectSound* made = nullptr;
    if (!host::DsSucceeded(create(nullptr, &made, nullptr)))
        return;
    directSound.reset(made);
    // DirectSound lets a program set the primary buffer's format only at priority level. At the
    // normal level the device is kept, and the rest of the setup is skipped.
    if (!host::DsSucceeded(directSound->SetCooperativeLevel(window, host::DsSclPriority))) {
        directSound->SetCooperativeLevel(window, host::DsSclNormal);
        return;
    }
    host::DsBufferDesc desc;
    desc.size = host::DsBufferDescSize;
    desc.flags = host::DsbCapsPrimaryBuffer;
    host::DirectSoundBuffer* primary = nullptr;
    if (!host::DsSucceeded(directSound->CreateSoundBuffer(&desc, &primary, nullptr)))
        return;
    primaryBuffer.reset(primary);
    host::DsWaveFormat format;
    format.formatTag = host::WaveFormatPcm;
    format.channels = 2;
    format.samplesPerSec = 44100;
    format.bitsPerSample = 16;
    // Two channels of 16 bits make 4 bytes a frame, and 44100 of them make the 176400 bytes a
    // second below.
    format.blockAlign = 4;
    format.avgBytesPerSec = 176400;
    primaryBuffer->SetFormat(&format);
}

DSoundManager::~DSoundManager()
{
    // Instances go first, then the sounds they were duplicated from, then the primary buffer and
    // last the device that made them all.
    ReleaseChannels();
    ReleaseSounds();
    primaryBuffer.reset();
    directSound.reset();
}

bool DSoundManager::Initialized()
{
    return directSound != nullptr;
}

bool DSoundManager::CopySoundsFrom(SoundManager&)
{
    return false;
}

// Names are compared exactly, so another spelling or an added extension loads a second copy. With
// no free slot the answer is -1. Without a device no slot is ever filled, so every name is given
// id 0.
int DSoundManager::FindOrLoadSound(const std::string& fileName)
{
    for (int id = 0; id < MaxSounds; ++id) {
        const auto index = static_cast<size_t>(id);
        if (soundBuffers[index] != nullptr && fileNames[index] == fileName)
            return id;
    }
    const int id = GetFreeSoundId();
    if (id < 0)
        return -1;
    return LoadSound(id, fileName) ? id : -1;
}

bool DSoundManager::LoadSound(int id, const std::string& fileName)
{
    if (!IsValidId(id))
        return false;
    // The slot is emptied before anything is read, so a failed load leaves no old sound behind.
    ReleaseSound(id);
    if (directSound == nullptr)
        return true;
    const auto index = static_cast<size_t>(id);
    fileNames[index] = fileName;

    // Names usually come without an extension and the formats are tried in turn; a name that
    // carries one of them (as resource manifests write them) reads that file alone.
    std::string folder;
    std::string baseName;
    std::string extension;
    SplitPath(fileName, folder, baseName, extension, true);
    // Only these lower-case spellings count as a given extension. "hit.ogg" has the stem "hit" and
    // reads the Ogg file alone; "hit" tries all three kinds.
    const bool given = extension == ".wav" || extension == ".ogg" || extension == ".au";
    const std::string stem = given ? fileName.substr(0, fileName.size() - extension.size()) : fileName;
    auto tries = [&](const char* kind) { return !given || extension == kind; };

    std::string cachePath;
    // The cache holds decoded Ogg and Sun audio only, so a name ending in ".wav" skips it. For a
    // bare name a valid cache file wins even over a ".wav" source. A stale one fails in
    // ReadWaveSound and loading goes on with the sources.
    if (IsRelativeName(fileName) && (tries(".ogg") || tries(".au"))) {
        cachePath = SoundCacheFileFor(stem);
        if (!cachePath.empty() && ReadWavFile(id, cachePath))
            return true;
    }
    const std::string source = ResourceFolder + stem;
    // The given extension is opened as written: names on the disk have case.
    auto path = [&](const char* kind) { return given ? ResourceFolder + fileName : source + kind; };
    if (tries(".wav") && ReadWavFile(id, path(".wav")))
        return true;
    if (tries(".ogg") && ReadOggFile(id, path(".ogg"))) {
        // The result is not checked: a cache that can't be written only means decoding the source
        // again at the next load.
        WriteCacheFile(id, cachePath, path(".ogg"));
        return true;
    }
    if (tries(".au") && ReadAuFile(id, path(".au"))) {
        WriteCacheFile(id, cachePath, path(".au"));
        return true;
    }
    // A name without a sound would otherwise be found again by later searches.
    fileNames[index].clear();
    return false;
}

void DSoundManager::ReleaseSound(int id)
{
    if (!IsValidId(id))
        return;
    const auto index = static_cast<size_t>(id);
    if (soundBuffers[index] == nullptr)
        return;
    // Instances made from this sound have their own duplicate buffers and are not stopped here.
    soundBuffers[index].reset();
    dataLengths[index] = 0;
    fileNames[index].clear();
}

void DSoundManager::SetVolume(double newMasterVolume)
{
    // Stored before the loop, because each instance works out its loudness from the manager's
    // master volume.
    masterVolume = newMasterVolume;
    for (const std::unique_ptr<DSoundInstance>& instance : channels) {
        if (instance != nullptr)
            instance->ApplyVolume();
    }
}

bool DSoundManager::SetBaseVolume(int id, double volume)
{
    if (!IsValidId(id))
        return false;
    // Read when an instance is made; instances that already exist keep the base volume they were
    // given.
    baseVolumes[static_cast<size_t>(id)] = volume;
    return true;
}

bool DSoundManager::SetBasePan(int id, int pan)
{
    if (!IsValidId(id))
        return false;
    // Like the base volume, this reaches only instances made afterwards.
    basePans[static_cast<size_t>(id)] = pan;
    return true;
}

// The result belongs to the channel table and callers must not delete it. It is null for a bad id,
// when no channel is free, or when there is a device but nothing is loaded under the id.
SoundInstance* DSoundManager::GetSoundInstance(int id)
{
    if (!IsValidId(id))
        return nullptr;
    const int channel = FindFreeChannel(channels, lastCleanupTick);
    if (channel < 0)
        return nullptr;
    const auto index = static_cast<size_t>(id);
    host::DirectSoundBuffer* source = nullptr;
    if (directSound != nullptr) {
        source = soundBuffers[index].get();
        if (source == nullptr)
            return nullptr;
    }
    auto instance = std::make_unique<DSoundInstance>(*this, source, id);
    instance->SetBasePan(basePans[index]);
    instance->SetBaseVolume(baseVolumes[index]);
    // Takes over the slot that FindFreeChannel chose; an instance still stored there would be
    // destroyed by the assignment.
    channels[static_cast<size_t>(channel)] = std::move(instance);
    return channels[static_cast<size_t>(channel)].get();
}

void DSoundManager::StopSound(int id)
{
    for (std::unique_ptr<DSoundInstance>& instance : channels) {
        // Only auto-release instances are stopped and destroyed. The others stay in the table, so
        // pointers to them remain valid.
        if (instance != nullptr && instance->SoundId() == id && instance->IsAutoRelease()) {
            instance->Release();
            instance.reset();
        }
    }
}

void DSoundManager::ReleaseSounds()
{
    for (size_t index = 0; index < soundBuffers.size(); ++index) {
        // The names stay behind, but FindOrLoadSound looks at a name only when its slot has a
        // buffer, so they are not matched.
        soundBuffers[index].reset();
        dataLengths[index] = 0;
    }
}

void DSoundManager::ReleaseChannels()
{
    // Destroys instances whether or not they are playing, so pointers handed out by
    // GetSoundInstance end here.
    for (std::unique_ptr<DSoundInstance>& instance : channels)
        instance.reset();
}

void DSoundManager::StopAllSounds()
{
    for (const std::unique_ptr<DSoundInstance>& instance : channels) {
        if (instance == nullptr)
            continue;
        // Stop clears the flag, so it is saved and put back. Otherwise a stopped auto-release
        // instance would no longer report itself released, nor be found by StopSound.
        const bool autoRelease = instance->IsAutoRelease();
        instance->Stop(true);
        instance->SetAutoRelease(autoRelease);
    }
}

// Gives the lowest empty slot without reserving it: until a sound is loaded there, the next call
// gives the same id.
int DSoundManager::GetFreeSoundId()
{
    for (int id = 0; id < MaxSounds; ++id) {
        if (soundBuffers[static_cast<size_t>(id)] == nullptr)
            return id;
    }
    return -1;
}

int DSoundManager::GetNumSounds()
{
    return static_cast<int>(std::count_if(soundBuffers.begin(), soundBuffers.end(),
                                          [](const BufferPtr& buffer) { return buffer != nullptr; }));
}

// The loading and playing methods here don't take this lock themselves. A caller that needs
// several calls to act as one holds it around them and pairs each Lock with an Unlock.
void DSoundManager::Lock()
{
    lock.lock();
}

void DSoundManager::Unlock()
{
    lock.unlock();
}

// Sets the normal level even where the constructor had obtained priority.
void DSoundManager::SetCooperativeWindow(void* window, bool /*windowed*/)
{
    if (directSound != nullptr)
        directSound->SetCooperativeLevel(window, host::DsSclNormal);
}

double DSoundManager::GetMixerVolume()
{
    uint32_t value = 0;
    ReadWaveOutVolume(value);
    return value / 65535.0;
}

void DSoundManager::SetMixerVolume(double volume)
{
    // Values outside 0 to 1 are clamped first; 0.5 gives 32767.5, which the cast cuts to 32767.
    const double scaled = std::clamp(volume, 0.0, 1.0) * MaxMixerVolume;
    WriteWaveOutVolume(static_cast<uint32_t>(scaled));
}

// Runs one reader over one file with a sink of its own. The slot changes only after the reader
// succeeds; until then the new buffer belongs to the sink and is released with it, so LoadSound
// can try the next format on an untouched slot.
template <typename Reader>
bool DSoundManager::ReadInto(int id, const std::string& path, Reader reader)
{
    if (!IsValidId(id) || directSound == nullptr)
        return false;
    std::unique_ptr<PFILE, PakFileCloser> file(PakOpen(path, "rb"));
    if (file == nullptr)
        return false;
    BufferSink sink(*directSound);
    if (!reader(*file, sink))
        return false;
    const auto index = static_cast<size_t>(id);
    soundBuffers[index] = std::move(sink.buffer);
    dataLengths[index] = static_cast<int>(sink.length);
    return true;
}

bool DSoundManager::ReadWavFile(int id, const std::string& path)
{
    return ReadInto(id, path, [](PFILE& file, SoundBufferSink& sink) {
        // The file time function lets a cache file be checked against the source it names; WAVE
        // files without a "dep " chunk never call it.
        return ReadWaveSound(file, sink, [](const std::string& source) { return GetFileTime64(source); });
    });
}

bool DSoundManager::ReadOggFile(int id, const std::string& path)
{
    return ReadInto(id, path, [](PFILE& file, SoundBufferSink& sink) { return ReadOggSound(file, sink); });
}

bool DSoundManager::ReadAuFile(int id, const std::string& path)
{
    return ReadInto(id, path, [](PFILE& file, SoundBufferSink& sink) { return ReadSunAudioSound(file, sink); });
}

// Takes the PCM back out of the sound buffer that was just filled, so it has to run after a
// successful read into the same id. An empty cache path, as for names that are not relative,
// writes nothing.
bool DSoundManager::WriteCacheFile(int id, const std::string& cachePath, const std::string& sourcePath)
{
    if (cachePath.empty() || !IsValidId(id))
        return false;
    host::DirectSoundBuffer* buffer = soundBuffers[static_cast<size_t>(id)].get();
    if (buffer == nullptr)
        return false;
    host::DsWaveFormat wave;
    if (!host::DsSucceeded(buffer->GetFormat(&wave, sizeof(wave), nullptr)))
        return false;
    const auto length = static_cast<uint32_t>(dataLengths[static_cast<size_t>(id)]);
    void* part1 = nullptr;
    uint32_t bytes1 = 0;
    void* part2 = nullptr;
    uint32_t bytes2 = 0;
    if (!host::DsSucceeded(buffer->Lock(0, length, &part1, &bytes1, &part2, &bytes2, 0)))
        return false;
    SoundFormat format;
    format.channels = wave.channels;
    format.rate = wave.samplesPerSec;
    format.bits = wave.bitsPerSample;
    // The scrambled copy is made aside, so the buffer is never left scrambled; the file is
    // replaced as a whole, so a failed write leaves no partial cache.
    std::vector<uint8_t> file;
    // The time is asked for the same path that is stored, since the reader later asks by the
    // stored path and compares. A lock of the whole buffer from 0 comes back in one piece, so the
    // first part holds all the PCM.
    const bool made = MakeSoundCacheFile(format, sourcePath, GetFileTime64(sourcePath),
                                         static_cast<const uint8_t*>(part1), bytes1, file);
    const bool written = made && WriteBytesToDiskFile(cachePath, file.data(), file.size());
    // Unlocks whether or not the write worked, because the sound stays loaded and is played from
    // this buffer.
    const bool unlocked = host::DsSucceeded(buffer->Unlock(part1, bytes1, part2, bytes2));
    return written && unlocked;
}

int DSoundManager::GetDataLength(int id) const
{
    return IsValidId(id) ? dataLengths[static_cast<size_t>(id)] : 0;
}

// The reference is to the slot's own string, so loading or releasing that id changes what it
// shows. A bad id gives a shared empty string.
const std::string& DSoundManager::GetFileName(int id) const
{
    static const std::string none;
    return IsValidId(id) ? fileNames[static_cast<size_t>(id)] : none;
}

// The manager keeps ownership; the pointer is good only until the sound is released or its id is
// loaded again.
host::DirectSoundBuffer* DSoundManager::GetBuffer(int id) const
{
    return IsValidId(id) ? soundBuffers[static_cast<size_t>(id)].get() : nullptr;
}

} // namespace Vorn
