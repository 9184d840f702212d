#include "VornAppFramework/sound/Bass24MusicInterface.h"

#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/sound/Bass24Loader.h"

#include "host/bass24/Bass24.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace Vorn {

namespace {

constexpr float LibraryVolumeScale = 10000.0f;
constexpr float AmplifyScale = 100.0f;

// The file procedures of a pak file's stream, called on the library's threads. The stream owns
// the file and closes it through the close procedure.
PFILE& File(void* user)
{
    return *static_cast<PFILE*>(user);
}

void CloseFile(void* user)
{
    delete static_cast<PFILE*>(user);
}

uint64_t FileLength(void* user)
{
    const int32_t size = File(user).GetSize();
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

uint32_t ReadFile(void* buffer, uint32_t length, void* user)
{
    const auto wanted = static_cast<int32_t>(std::min<uint32_t>(length, std::numeric_limits<int32_t>::max()));
    const int32_t read = File(user).Read(buffer, 1, wanted);
    return read > 0 ? static_cast<uint32_t>(read) : 0;
}

bool SeekFile(uint64_t offset, void* user)
{
    // A pak file's positions are 32-bit: nothing lies beyond.
    if (offset > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return false;
    return File(user).Seek(static_cast<int32_t>(offset), 0) == 0;
}

uint32_t CreateBass24StreamFromPak(const std::string& path)
{
    PakInterface* pak = GetPakInterface();
    if (pak == nullptr)
        return 0;
    std::unique_ptr<PFILE> file = pak->FOpen(path, "rb", true);
    if (file == nullptr)
        return 0;
    static const host::BassFileProcedures procedures { &CloseFile, &FileLength, &ReadFile, &SeekFile };
    // From here the library closes the file, also when it refuses it.
    return Bass24().BASS_StreamCreateFileUser(host::BassFileSystemNoBuffer, 0, &procedures, file.release());
}

// Runs on a library thread.
void Bass24SongEndSync(uint32_t /*sync*/, uint32_t /*channel*/, uint32_t /*data*/, void* /*user*/)
{
    MarkSongEnded();
}

} // namespace

uint32_t CreateBass24Stream(const std::string& path)
{
    if (GetBass24() == nullptr)
        return 0;
    uint32_t stream = CreateBass24StreamFromPak(path);
    if (stream == 0)
        stream = Bass24().BASS_StreamCreateFile(false, path.c_str(), 0, 0, 0);
    if (stream == 0)
        return 0;
    Bass24().BASS_ChannelSetSync(stream, host::BassSyncEnd, 0, &Bass24SongEndSync, nullptr);
    return stream;
}

Bass24MusicInterface::Bass24MusicInterface()
{
    // Without a device the interface still exists; its tracks just do not load.
    static_cast<void>(LoadBass24());
    // The library keeps its volumes between users; the master volume starts afresh at full.
    ApplyMasterVolume();
}

Bass24MusicInterface::~Bass24MusicInterface()
{
    // The streams go back to the library before it may be unloaded.
    UnloadAllMusic();
    ReleaseBass24();
}

void Bass24MusicInterface::SetStallExpected(bool expected)
{
    SetBass24StallExpected(expected);
}

void Bass24MusicInterface::SetPaused(bool paused)
{
    SetBass24Paused(paused);
}

void Bass24MusicInterface::Update()
{
    DefMusicInterface::Update();
}

std::unique_ptr<DefMusicInfo> Bass24MusicInterface::CreateMusicInfo(const std::string& fileName)
{
    const uint32_t stream = CreateBass24Stream(fileName);
    if (stream == 0)
        return nullptr;
    return std::make_unique<Bass24MusicInfo>(stream, fileName);
}

void Bass24MusicInterface::ApplyMasterVolume()
{
    if (GetBass24() == nullptr)
        return;
    // Kept inside the library's range before the conversion, which must not overflow.
    const float scaled = std::clamp(GetMasterMusicVolume() * LibraryVolumeScale, 0.0f, LibraryVolumeScale);
    const auto volume = static_cast<uint32_t>(scaled);
    Bass24().BASS_SetConfig(host::BassConfigMusicVolume, volume);
    Bass24().BASS_SetConfig(host::BassConfigStreamVolume, volume);
}

Bass24MusicInfo::Bass24MusicInfo(uint32_t streamHandle, std::string path)
    : stream(streamHandle), filePath(std::move(path))
{
}

Bass24MusicInfo::~Bass24MusicInfo()
{
    if (stream != 0)
        Bass24().BASS_StreamFree(stream);
}

void Bass24MusicInfo::UpdateBuffer(int milliseconds)
{
    Bass24().BASS_ChannelUpdate(stream, static_cast<uint32_t>(std::max(milliseconds, 0)));
}

void Bass24MusicInfo::SeekFromEnd(int bytes)
{
    const uint64_t length = Bass24().BASS_ChannelGetLength(stream, host::BassPositionBytes);
    // Unsigned arithmetic: a distance past the start wraps far past the end, which the library
    // refuses.
    const uint64_t position = length - static_cast<uint64_t>(static_cast<int64_t>(bytes));
    Bass24().BASS_ChannelSetPosition(stream, position, host::BassPositionBytes);
}

bool Bass24MusicInfo::IsPaused()
{
    return Bass24().BASS_ChannelIsActive(stream) == host::BassActivePaused;
}

bool Bass24MusicInfo::IsPlaying()
{
    const uint32_t activity = Bass24().BASS_ChannelIsActive(stream);
    return activity == host::BassActivePlaying || activity == host::BassActiveStalled;
}

void Bass24MusicInfo::Pause()
{
    Bass24().BASS_ChannelPause(stream);
}

void Bass24MusicInfo::Play(int offset, bool noLoop)
{
    if (!HasStream())
        return;
    started = true;
    Bass24().BASS_ChannelStop(stream);
    ApplyVolume();
    Bass24().BASS_ChannelFlags(stream, noLoop ? 0 : host::BassSampleLoop, host::BassSampleLoop);
    Bass24().BASS_ChannelPlay(stream, offset >= 0);
    if (offset > 0)
        Bass24().BASS_ChannelSetPosition(stream, static_cast<uint64_t>(offset), host::BassPositionBytes);
}

void Bass24MusicInfo::ApplyVolume()
{
    Bass24().BASS_ChannelSetAttribute(stream, host::BassAttribVolume, volume);
}

void Bass24MusicInfo::Resume()
{
    if (!HasStream())
        return;
    started = true;
    Bass24().BASS_ChannelPlay(stream, false);
}

void Bass24MusicInfo::SetAmplify(float amplify)
{
    Bass24().BASS_ChannelSetAttribute(stream, host::BassAttribMusicAmplify, amplify * AmplifyScale);
}

void Bass24MusicInfo::Stop()
{
    Bass24().BASS_ChannelStop(stream);
}

bool Bass24MusicInfo::HasStream()
{
    if (stream == 0)
        stream = CreateBass24Stream(filePath);
    return stream != 0;
}

} // namespace Vorn
