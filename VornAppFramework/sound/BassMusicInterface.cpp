/*
 * Plays songs, kept by id, through the shared BASS 2.x library, as streams or as module music.
 * LoadMusic opens a file and fills the record for its id; calls for a single song find that record
 * through Loaded and do nothing when it gives null. Play and fade calls set the record's volume,
 * fade speed and stop choice, and Update, which has to be called repeatedly, carries the fades on
 * and sends the new volumes to the library. The 2.0 and 2.2 forms differ in opening the device,
 * loading and flagging modules, and master volume, so those places test newApi.
 */
#include "VornAppFramework/sound/BassMusicInterface.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/sound/BassLoader.h"
#include "VornAppFramework/sound/WaveOutVolume.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Vorn {

// Set by the library's callback and cleared by TakeSongEnded; atomic because BASS runs the
// callback on a thread of its own. All songs share it, so it does not tell which one ended.
std::atomic<bool> gBassSongEnded { false };

namespace {

constexpr uint32_t OutputFrequency = 44100;
constexpr int32_t DefaultDevice20 = -1;
constexpr int32_t FirstDevice22 = 1;
constexpr uint32_t PlaybackBufferMs = 2000;
constexpr uint32_t LoopFlag = host::Bass2xSampleLoop;
constexpr uint32_t ModuleFlags22 = host::Bass2xMusicRamp | host::Bass2xSampleLoop;

// Cuts the fraction off: 0.5 gives 50, and 0.999 gives 99.
int32_t Percent(double volume)
{
    return static_cast<int32_t>(volume * 100.0);
}

void BassSongEndSync(uint32_t, uint32_t, uint32_t, void*)
{
    gBassSongEnded = true;
}

// The pak file a stream reads, through the library's one file procedure. The stream owns it.
uint32_t BassStreamFileProc(uint32_t action, uint32_t value, void* buffer, void* user)
{
    auto* file = static_cast<PFILE*>(user);
    switch (action) {
    case host::Bass2xFileClose:
        PakClose(file);
        return 0;
    case host::Bass2xFileRead: {
        // Read takes a signed 32-bit count, so a larger request is cut to INT32_MAX. An error and
        // the end of the file both return 0.
        const int32_t read = file->Read(buffer, 1, static_cast<int32_t>(std::min<uint32_t>(value, INT32_MAX)));
        return read > 0 ? static_cast<uint32_t>(read) : 0;
    }
    case host::Bass2xFileLength: {
        const int32_t size = file->GetSize();
        return size > 0 ? static_cast<uint32_t>(size) : 0;
    }
    case host::Bass2xFileSeek:
        return value <= INT32_MAX && file->Seek(static_cast<int32_t>(value), 0) == 0 ? 1 : 0;
    default:
        return 0;
    }
}

// Takes the text after the last dot in lower case, so "Theme.OGG" gives "ogg"; a name without a
// dot gives an empty string.
std::string LowerExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace

BassMusicInterface::BassMusicInterface(void* window)
{
    loaded = LoadBass();
    BASS_INSTANCE* bass = GetBass();
    if (!loaded || bass == nullptr)
        return;
    // Opening the device may reset the wave-out volume; the player's setting is put back.
    uint32_t waveOut = 0;
    ReadWaveOutVolume(waveOut);
    if (bass->newApi) {
        bass->BASS_Init22(FirstDevice22, OutputFrequency, 0, window, nullptr);
        bass->BASS_SetConfig(host::Bass2xConfigBuffer, PlaybackBufferMs);
    } else {
        bass->BASS_Init20(DefaultDevice20, OutputFrequency, 0, window);
    }
    WriteWaveOutVolume(waveOut);
    bass->BASS_Start();
    globalVolumeMax = 40;
}

BassMusicInterface::~BassMusicInterface()
{
    // The device is stopped and freed while the library is still held, since ReleaseBass may
    // unload it. The release also runs after a failed load, because LoadBass counted this user
    // anyway.
    if (BASS_INSTANCE* bass = GetBass(); loaded && bass != nullptr) {
        bass->BASS_Stop();
        bass->BASS_Free();
    }
    ReleaseBass();
}

bool BassMusicInterface::CopyMusicFrom(MusicInterface&)
{
    return false;
}

bool BassMusicInterface::LoadMusic(int id, const std::string& fileName)
{
    BASS_INSTANCE* bass = GetBass();
    if (!loaded || bass == nullptr || id < 0)
        return false;
    // An id in use is refused: UnloadMusic must free its song first, or the old handle would be
    // lost.
    if (const BassMusicRecord* existing = Record(id); existing != nullptr && existing->Handle() != 0)
        return false;
    const std::string extension = LowerExtension(fileName);
    uint32_t module = 0;
    uint32_t stream = 0;
    // These three are streams, read from the pak if it has the file, else from the disk. Any other
    // name is tried as module music, from the disk alone.
    if (extension == "wav" || extension == "ogg" || extension == "mp3") {
        PakInterface* pak = GetPakInterface();
        if (std::unique_ptr<PFILE> file = pak != nullptr ? pak->FOpen(fileName, "rb", true) : nullptr) {
            stream = bass->BASS_StreamCreateFileUser(host::Bass2xFileUnbuffered, 0, &BassStreamFileProc,
                                                     file.release());
        } else {
            stream = bass->BASS_StreamCreateFile(false, fileName.c_str(), 0, 0, 0);
        }
        if (stream == 0)
            return false;
    } else {
        module = bass->newApi ? bass->BASS_MusicLoad22(false, fileName.c_str(), 0, 0, ModuleFlags22, 0)
                              : bass->BASS_MusicLoad20(false, fileName.c_str(), 0, 0, LoopFlag);
        if (module == 0) {
            OutputDebug("Music \"%s\": module music cannot be played (error %d).", fileName.c_str(),
                        bass->BASS_ErrorGetCode());
            return false;
        }
    }
    // Ids index the list directly: loading id 3 into an empty list makes four records, with 0 to 2
    // left empty. Growing may move the records, so a pointer from Loaded must not be kept across a
    // load.
    if (songs.size() < static_cast<size_t>(id) + 1)
        songs.resize(static_cast<size_t>(id) + 1);
    BassMusicRecord& record = songs[static_cast<size_t>(id)];
    record = BassMusicRecord {};
    record.module = module;
    record.stream = stream;
    bass->BASS_ChannelSetSync(record.Handle(), host::Bass2xSyncEnd, 0, &BassSongEndSync, nullptr);
    return true;
}

const BassMusicRecord* BassMusicInterface::Record(int id) const
{
    if (id < 0 || static_cast<size_t>(id) >= songs.size())
        return nullptr;
    return &songs[static_cast<size_t>(id)];
}

// Gives a record only when both the song and the library are there. The helpers below use GetBass
// without a test and rely on their callers having come through here.
BassMusicRecord* BassMusicInterface::Loaded(int id)
{
    if (id < 0 || static_cast<size_t>(id) >= songs.size() || GetBass() == nullptr)
        return nullptr;
    BassMusicRecord& record = songs[static_cast<size_t>(id)];
    return record.Handle() != 0 ? &record : nullptr;
}

void BassMusicInterface::SendVolume(const BassMusicRecord& record, double volume)
{
    GetBass()->BASS_ChannelSetAttributes(record.Handle(), host::Bass2xKeepFrequency, Percent(volume),
                                         host::Bass2xKeepPan);
}

uint32_t BassMusicInterface::State(const BassMusicRecord& record)
{
    return GetBass()->BASS_ChannelIsActive(record.Handle());
}

// Starts a module at an order number; order 5, for example, becomes position 0xFFFFFFFF80000005.
// The mask keeps the order to 16 bits so that it cannot disturb the marker bits. Play is called
// without a restart, which would discard the position just set.
void BassMusicInterface::PlayModule(uint32_t module, int order, uint32_t flags)
{
    BASS_INSTANCE& bass = *GetBass();
    bass.BASS_ChannelStop(module);
    // The library reads a position with the top bit of the low word set and all high bits set as
    // an order number.
    const uint64_t position = 0xFFFFFFFF00000000ULL | (static_cast<uint32_t>(order) & 0xFFFF) | 0x80000000u;
    bass.BASS_ChannelSetPosition(module, position);
    bass.BASS_ChannelSetFlags(module, flags);
    bass.BASS_ChannelPlay(module, false);
}

// For a stream the offset is in bytes: -1 plays without a restart, 0 restarts, and 5000 restarts
// and then moves to byte 5000. For a module it is an order number. Only FadeIn asks for the
// special module case of -1, a plain restart that leaves the flags as they are.
void BassMusicInterface::PlayRecord(BassMusicRecord& record, int offset, bool noLoop, bool restartModuleAtMinusOne)
{
    BASS_INSTANCE& bass = *GetBass();
    if (record.module != 0) {
        if (restartModuleAtMinusOne && offset == -1) {
            bass.BASS_ChannelPlay(record.module, true);
            return;
        }
        uint32_t flags = noLoop ? 0 : LoopFlag;
        if (bass.newApi)
            flags |= host::Bass2xMusicPositionReset | host::Bass2xMusicRamp;
        PlayModule(record.module, offset, flags);
        return;
    }
    bass.BASS_ChannelSetFlags(record.stream, noLoop ? 0 : LoopFlag);
    bass.BASS_ChannelPlay(record.stream, offset != -1);
    // The seek follows the play call because a restart goes back to the beginning and would undo
    // it.
    if (offset > 0)
        bass.BASS_ChannelSetPosition(record.stream, static_cast<uint64_t>(offset));
}

void BassMusicInterface::PlayMusic(int id, int offset, bool noLoop)
{
    BassMusicRecord* record = Loaded(id);
    if (record == nullptr)
        return;
    // Starts at the song's maximum volume and ends a running fade, where FadeIn goes on from the
    // current volume.
    record->volume = record->maxVolume;
    record->fadeSpeed = 0;
    record->stopWhenFaded = noLoop;
    SendVolume(*record, record->volume);
    GetBass()->BASS_ChannelStop(record->Handle());
    PlayRecord(*record, offset, noLoop, false);
}

void BassMusicInterface::StopMusic(int id)
{
    if (BassMusicRecord* record = Loaded(id)) {
        // With the volume left at 0, a later FadeIn rises from silence.
        record->volume = 0;
        GetBass()->BASS_ChannelStop(record->Handle());
    }
}

void BassMusicInterface::StopAllMusic()
{
    for (BassMusicRecord& record : songs) {
        record.volume = 0;
        if (record.Handle() != 0 && GetBass() != nullptr)
            GetBass()->BASS_ChannelStop(record.Handle());
    }
}

void BassMusicInterface::PauseMusic(int id)
{
    if (BassMusicRecord* record = Loaded(id))
        GetBass()->BASS_ChannelPause(record->Handle());
}

void BassMusicInterface::ResumeMusic(int id)
{
    if (BassMusicRecord* record = Loaded(id))
        GetBass()->BASS_ChannelPlay(record->Handle(), false);
}

void BassMusicInterface::PauseAllMusic()
{
    for (int id = 0; id < static_cast<int>(songs.size()); ++id) {
        if (BassMusicRecord* record = Loaded(id); record != nullptr && State(*record) == host::Bass2xActivePlaying)
            GetBass()->BASS_ChannelPause(record->Handle());
    }
}

void BassMusicInterface::ResumeAllMusic()
{
    for (int id = 0; id < static_cast<int>(songs.size()); ++id) {
        if (BassMusicRecord* record = Loaded(id); record != nullptr && State(*record) == host::Bass2xActivePaused)
            GetBass()->BASS_ChannelPlay(record->Handle(), false);
    }
}

void BassMusicInterface::SeekMusicFromEnd(int id, int bytes)
{
    BassMusicRecord* record = Loaded(id);
    if (record == nullptr || GetBass()->BASS_ChannelGetLength == nullptr)
        return;
    // A distance past the start gives a position the library refuses.
    const uint64_t length = GetBass()->BASS_ChannelGetLength(record->Handle());
    // With a length of 1000 bytes, a distance of 200 seeks to byte 800; a negative distance counts
    // as 0.
    GetBass()->BASS_ChannelSetPosition(record->Handle(), length - static_cast<uint64_t>(std::max(bytes, 0)));
}

// The slot is emptied, not removed, so other ids keep their songs and LoadMusic accepts this id
// again.
void BassMusicInterface::UnloadMusic(int id)
{
    BassMusicRecord* record = Loaded(id);
    if (record == nullptr)
        return;
    StopMusic(id);
    if (record->stream != 0)
        GetBass()->BASS_StreamFree(record->stream);
    else
        GetBass()->BASS_MusicFree(record->module);
    *record = BassMusicRecord {};
}

void BassMusicInterface::UnloadAllMusic()
{
    StopAllMusic();
    for (int id = 0; id < static_cast<int>(songs.size()); ++id) {
        if (BassMusicRecord* record = Loaded(id)) {
            if (record->stream != 0)
                GetBass()->BASS_StreamFree(record->stream);
            else
                GetBass()->BASS_MusicFree(record->module);
        }
    }
    songs.clear();
}

void BassMusicInterface::FadeIn(int id, int offset, double speed, bool noLoop)
{
    BassMusicRecord* record = Loaded(id);
    if (record == nullptr)
        return;
    // Speed is the volume added at each Update, so the duration of a fade depends on how often
    // Update runs.
    record->fadeSpeed = speed;
    record->stopWhenFaded = noLoop;
    GetBass()->BASS_ChannelStop(record->Handle());
    SendVolume(*record, record->volume);
    PlayRecord(*record, offset, noLoop, true);
}

void BassMusicInterface::FadeOut(int id, bool stopWhenFaded, double speed)
{
    BassMusicRecord* record = Loaded(id);
    if (record == nullptr)
        return;
    // A song already at volume 0 gets no new fade from this call.
    if (record->volume != 0)
        record->fadeSpeed = -speed;
    record->stopWhenFaded = stopWhenFaded;
}

// Unlike FadeOut, this also starts a fade on songs at volume 0: with a positive speed the next
// Update takes them below 0, sets them back to 0 and stops them if asked. Records without a song
// are changed too, but Update passes over them.
void BassMusicInterface::FadeOutAll(bool stopWhenFaded, double speed)
{
    for (BassMusicRecord& record : songs) {
        record.stopWhenFaded = stopWhenFaded;
        record.fadeSpeed = -speed;
    }
}

void BassMusicInterface::SetSongVolume(int id, double volume)
{
    if (BassMusicRecord* record = Loaded(id)) {
        // A running fade is not ended; the next Update goes on from this volume.
        record->volume = volume;
        SendVolume(*record, volume);
    }
}

void BassMusicInterface::SetSongMaxVolume(int id, double volume)
{
    if (BassMusicRecord* record = Loaded(id)) {
        record->maxVolume = volume;
        // Lowering the maximum pulls the volume down with it, so 0.8 under a new limit of 0.5
        // becomes 0.5; raising it leaves the volume alone.
        record->volume = std::min(record->volume, volume);
        SendVolume(*record, record->volume);
    }
}

bool BassMusicInterface::IsPlaying(int id)
{
    BassMusicRecord* record = Loaded(id);
    if (record == nullptr)
        return false;
    const uint32_t state = State(*record);
    return state == host::Bass2xActivePlaying || state == host::Bass2xActiveStalled;
}

bool BassMusicInterface::IsActive(int id)
{
    BassMusicRecord* record = Loaded(id);
    if (record == nullptr)
        return false;
    const uint32_t state = State(*record);
    return state == host::Bass2xActivePlaying || state == host::Bass2xActiveStalled ||
           state == host::Bass2xActivePaused;
}

bool BassMusicInterface::TakeSongEnded()
{
    // Reading and clearing are one step, so an end reported meanwhile is not lost; several ends
    // before a call count as one.
    return gBassSongEnded.exchange(false);
}

bool BassMusicInterface::IsLoaded(int id)
{
    return Loaded(id) != nullptr;
}

void BassMusicInterface::SetVolume(double masterVolume)
{
    BASS_INSTANCE* bass = GetBass();
    if (!loaded || bass == nullptr)
        return;
    if (bass->newApi) {
        const auto volume = static_cast<uint32_t>(std::max(Percent(masterVolume), 0));
        bass->BASS_SetConfig(host::Bass2xConfigMusicVolume, volume);
        bass->BASS_SetConfig(host::Bass2xConfigStreamVolume, volume);
    } else {
        // Half volume gives 40 * 0.5 = 20 here, but 50 in the branch above.
        const auto volume = static_cast<int32_t>(globalVolumeMax * masterVolume);
        bass->BASS_SetGlobalVolumes(volume, volume, volume);
    }
}

void BassMusicInterface::SetSongAmplify(int id, double amplify)
{
    if (BassMusicRecord* record = Loaded(id))
        GetBass()->BASS_MusicSetAttribute(record->Handle(), 0, static_cast<uint32_t>(std::max(Percent(amplify), 0)));
}

void BassMusicInterface::Update()
{
    for (int id = 0; id < static_cast<int>(songs.size()); ++id) {
        BassMusicRecord* record = Loaded(id);
        if (record == nullptr || record->fadeSpeed == 0)
            continue;
        record->volume += record->fadeSpeed;
        // The tests are strict, so a fade landing exactly on a limit ends one call later. From 0.5
        // at -0.25 the volume goes to 0.25, to 0, then to -0.25, which is set back to 0 with the
        // speed cleared and, if asked, the channel stopped.
        if (record->volume > record->maxVolume) {
            record->volume = record->maxVolume;
            record->fadeSpeed = 0;
        } else if (record->volume < 0) {
            record->volume = 0;
            record->fadeSpeed = 0;
            if (record->stopWhenFaded)
                GetBass()->BASS_ChannelStop(record->Handle());
        }
        SendVolume(*record, record->volume);
    }
}

} // namespace Vorn
