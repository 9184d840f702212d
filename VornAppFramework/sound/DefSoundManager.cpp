/*
 * Keeps a table of sound records and a table of channels holding the instances made from them.
 * Loading fills a record through LoadSoundFile, and GetSoundInstance turns that record into an
 * instance parked in a free channel. A non-empty name marks an id as taken, whether its sample is
 * in memory or deferred. Until AllocateTables has run both tables are empty, so lookups answer
 * null and loads fail.
 */
#include "VornAppFramework/sound/DefSoundManager.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/LockSection.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/sound/DefSoundInfo.h"
#include "VornAppFramework/sound/DefSoundInstance.h"
#include "VornAppFramework/sound/SoundCachePath.h"
#include "VornAppFramework/sound/SoundChannels.h"
#include "VornAppFramework/sound/SoundOwner.h"
#include "host/fs/Fs.h"

#include <optional>

namespace Vorn {

namespace {

int32_t CurrentUpdate()
{
    SoundOwner* owner = InstalledSoundOwner();
    return owner != nullptr ? owner->SoundUpdateCount() : 0;
}

// Runs later through a SoundEnumEntry. The cast is unchecked, so object has to be the DefSoundInfo
// that CollectUnloadableSounds stored. The size is read before Unload, while the sample is still
// there to measure.
int64_t UnloadRecord(void* object)
{
    auto& record = *static_cast<DefSoundInfo*>(object);
    const int64_t bytes = record.GetSampleSize();
    record.Unload();
    return bytes;
}

} // namespace

DefSoundManager::~DefSoundManager()
{
    // The derived part is already gone here. After a back end's own FreeTables call this second
    // one finds empty tables and does nothing.
    FreeTables();
}

bool DefSoundManager::Initialized()
{
    return initialised;
}

bool DefSoundManager::CopySoundsFrom(SoundManager& other)
{
    auto* source = dynamic_cast<DefSoundManager*>(&other);
    if (!initialised || source == nullptr)
        return false;
    // Ids unnamed in the source keep what they hold here, and a sound that fails to load does not
    // change the result.
    for (int id = 0; id < source->soundCount; ++id) {
        const std::string name = source->sounds[static_cast<size_t>(id)]->name;
        if (!name.empty())
            LoadSound(id, name);
    }
    return true;
}

int DefSoundManager::FindOrLoadSound(const std::string& fileName)
{
    // Free records have an empty name too.
    if (fileName.empty())
        return -1;
    // The optional keeps the lock to the end of the function, covering both loops and the load,
    // yet lets the search run without one when no owner is installed.
    std::optional<LockScope> hold;
    if (SoundOwner* owner = InstalledSoundOwner(); owner != nullptr)
        hold.emplace(owner->SoundLock());
    for (int id = 0; id < soundCount; ++id) {
        if (sounds[static_cast<size_t>(id)]->name == fileName)
            return id;
    }
    // New sounds fill the table from the top: an empty table of 256 gives 255, then 254.
    // GetFreeSoundId searches from 0, so the two meet only when the table is nearly full. One free
    // id is tried; if its load fails, no other is.
    for (int id = soundCount - 1; id >= 0; --id) {
        if (sounds[static_cast<size_t>(id)]->name.empty())
            return LoadSound(id, fileName) ? id : -1;
    }
    return -1;
}

bool DefSoundManager::LoadSound(int id, const std::string& fileName)
{
    DefSoundInfo* record = Record(id);
    if (!initialised || record == nullptr)
        return false;
    // Clears whatever the id held before the new name goes in, since the reset would wipe it
    // afterwards.
    ReleaseSound(id);
    record->name = fileName;
    record->lastUse = CurrentUpdate();
    SoundOwner* owner = InstalledSoundOwner();
    const bool defer = owner != nullptr && owner->DeferSoundLoading();
    if (LoadSoundFile(fileName, *record, defer))
        return true;
    // A named record that holds nothing would answer every later search for the name with a
    // dead id; free, the id is tried again.
    record->Reset();
    return false;
}

void DefSoundManager::ReleaseSound(int id)
{
    if (DefSoundInfo* record = Record(id); record != nullptr && !record->name.empty())
        record->Reset();
}

void DefSoundManager::SetVolume(double newMasterVolume)
{
    masterVolume = newMasterVolume;
    // Live instances follow a new master volume at once, while the base volume and pan of a record
    // reach an instance only when it is made.
    for (const std::unique_ptr<DefSoundInstance>& instance : channels) {
        if (instance != nullptr)
            instance->ApplyVolume();
    }
}

bool DefSoundManager::SetBaseVolume(int id, double volume)
{
    DefSoundInfo* record = Record(id);
    if (record == nullptr)
        return false;
    record->baseVolume = volume;
    return true;
}

bool DefSoundManager::SetBasePan(int id, int pan)
{
    DefSoundInfo* record = Record(id);
    if (record == nullptr)
        return false;
    record->basePan = pan;
    return true;
}

SoundInstance* DefSoundManager::GetSoundInstance(int id)
{
    DefSoundInfo* record = Record(id);
    if (record == nullptr)
        return nullptr;
    // The channel is sought before any loading, so no file is read when all are busy.
    const int channel = FindFreeChannel();
    if (channel < 0 || record->name.empty())
        return nullptr;
    record->lastUse = CurrentUpdate();
    // The record is named but has no sample: its load was deferred or it was unloaded. Passing
    // false for defer forces the sample in now.
    if (!record->loaded) {
        if (!record->filePath.empty())
            LoadSoundFile(record->filePath, *record, false);
        if (!record->loaded)
            return nullptr;
    }
    std::unique_ptr<DefSoundInstance> instance = CreateInstance(*record);
    if (instance == nullptr)
        return nullptr;
    // StopSound finds the instance by this id.
    instance->soundId = id;
    instance->SetBasePan(record->basePan);
    instance->SetBaseVolume(record->baseVolume);
    channels[static_cast<size_t>(channel)] = std::move(instance);
    return channels[static_cast<size_t>(channel)].get();
}

void DefSoundManager::StopSound(int id)
{
    for (std::unique_ptr<DefSoundInstance>& instance : channels) {
        // Instances without auto-release are left alone, because their owner still holds the
        // pointer that a reset would leave dangling.
        if (instance != nullptr && instance->soundId == id && instance->IsAutoRelease()) {
            instance->Release();
            instance.reset();
        }
    }
}

void DefSoundManager::PrepareSound(int id)
{
    // Making an instance forces the deferred load; releasing it at once lets the channel be
    // reused. With every channel busy nothing is loaded.
    if (SoundInstance* instance = GetSoundInstance(id); instance != nullptr)
        instance->Release();
}

void DefSoundManager::ReleaseSounds()
{
    for (int id = 0; id < soundCount; ++id)
        ReleaseSound(id);
}

void DefSoundManager::ReleaseChannels()
{
    for (std::unique_ptr<DefSoundInstance>& instance : channels)
        instance.reset();
}

void DefSoundManager::StopAllSounds()
{
    for (const std::unique_ptr<DefSoundInstance>& instance : channels) {
        if (instance == nullptr)
            continue;
        // Saved and put back so that the flag survives whatever Stop does to it.
        const bool autoRelease = instance->IsAutoRelease();
        instance->Stop(true);
        instance->SetAutoRelease(autoRelease);
    }
}

int DefSoundManager::GetFreeSoundId()
{
    for (int id = 0; id < soundCount; ++id) {
        if (sounds[static_cast<size_t>(id)]->name.empty())
            return id;
    }
    return -1;
}

int DefSoundManager::GetNumSounds()
{
    int count = 0;
    for (const std::unique_ptr<DefSoundInfo>& record : sounds) {
        if (!record->name.empty())
            ++count;
    }
    return count;
}

int64_t DefSoundManager::GetSampleMemory()
{
    int64_t bytes = 0;
    for (const std::unique_ptr<DefSoundInfo>& record : sounds)
        bytes += record->GetSampleSize();
    return bytes;
}

int64_t DefSoundManager::GetSampleMemoryUsed(int firstUpdate, int endUpdate)
{
    // A long sound may have been started well before the range. At update 500, the range 400 to
    // 500 includes now, so a loop last used at 50 counts while it plays; the range 100 to 200 goes
    // by dates alone.
    const bool includesNow = endUpdate >= CurrentUpdate();
    int64_t bytes = 0;
    for (const std::unique_ptr<DefSoundInfo>& record : sounds) {
        const bool usedInRange = record->lastUse >= firstUpdate && record->lastUse < endUpdate;
        if (usedInRange || (includesNow && IsSoundPlaying(*record)))
            bytes += record->GetSampleSize();
    }
    return bytes;
}

void DefSoundManager::CollectUnloadableSounds(std::vector<SoundEnumEntry>& entries)
{
    if (!allowDeferred)
        return;
    CleanupChannels();
    for (const std::unique_ptr<DefSoundInfo>& record : sounds) {
        if (!record->loaded || IsSoundPlaying(*record) || record->GetSampleSize() == 0)
            continue;
        SoundEnumEntry entry;
        // The entry holds a raw pointer to the record, good only until the tables are freed or
        // allocated again.
        entry.Set(record->lastUse, record.get(), &UnloadRecord);
        entries.push_back(entry);
    }
}

bool DefSoundManager::LoadSoundFile(const std::string& fileName, DefSoundInfo& record, bool defer)
{
    if (!allowDeferred)
        defer = false;
    std::string folder;
    std::string baseName;
    std::string extension;
    SplitPath(fileName, folder, baseName, extension);
    const std::string stem = folder + baseName;
    // With both files present ".ogg" wins: "click" becomes "click.ogg" before "click.wav" is
    // tried.
    if (extension.empty()) {
        if (FileExists(stem + ".ogg"))
            extension = ".ogg";
        else if (FileExists(stem + ".wav"))
            extension = ".wav";
        else
            return false;
    }
    // The extension is compared without case, but the file is opened under its own name: file
    // names on the disk have case.
    const std::string path = stem + extension;
    const bool isWave = LowerCaseNarrow(extension) == ".wav";

    if (wavCache && !isWave) {
        if (const std::string cachePath = SoundCacheFileFor(stem); !cachePath.empty()) {
            const int64_t sourceTime = GetFileDate(path);
            // A date of 0 counts as a missing source and fails the load, even if a cached copy
            // exists.
            if (sourceTime == 0)
                return false;
            // The cache file carries its source's date, and the two must be equal: a source
            // replaced by an older file is decoded again too. The nested call gets a ".wav" name,
            // so it skips this block and goes no deeper.
            if (GetDiskFileDate(cachePath) == sourceTime && LoadSoundFile(cachePath, record, defer))
                return true;
            // Decoding happens now whatever defer says: the cache is written from the sample.
            if (!record.LoadFromFile(path))
                return false;
            // A failed write loses only the cache; the sample is already in memory, so the load
            // still succeeds.
            if (record.WriteWavFile(cachePath, sourceTime))
                record.filePath = cachePath;
            return true;
        }
    }

    if (!defer)
        return record.LoadFromFile(path);
    // Checked now so that a missing file fails the load instead of the first play. The record
    // stays without a sample, and GetSoundInstance loads it from filePath.
    if (!FileExists(path))
        return false;
    record.filePath = path;
    return true;
}

void DefSoundManager::AllocateTables()
{
    soundCount = MaxSounds;
    channelCount = MaxChannels;
    sounds.clear();
    // CreateSoundInfo is pure virtual here, so this must run once the back end's own constructor
    // has begun. Other methods use the records without a null check, so it has to return one for
    // each id.
    for (int id = 0; id < soundCount; ++id)
        sounds.push_back(CreateSoundInfo());
    channels.clear();
    channels.resize(static_cast<size_t>(channelCount));
    masterVolume = 1.0;
    lastCleanupTick = 0;
    initialised = true;
}

void DefSoundManager::FreeTables()
{
    // Instances go before the records they were made from, and the counts are cleared last because
    // ReleaseSounds loops up to soundCount.
    ReleaseChannels();
    ReleaseSounds();
    channels.clear();
    sounds.clear();
    soundCount = 0;
    channelCount = 0;
    initialised = false;
}

int DefSoundManager::FindFreeChannel()
{
    // The qualifier is needed: the member's own name hides the template.
    return Vorn::FindFreeChannel(channels, lastCleanupTick);
}

void DefSoundManager::CleanupChannels()
{
    CleanupReleasedChannels(channels);
}

bool DefSoundManager::IsSoundPlaying(const DefSoundInfo& record)
{
    for (const std::unique_ptr<DefSoundInstance>& instance : channels) {
        if (instance != nullptr && instance->IsFromSound(record) && instance->IsPlaying())
            return true;
    }
    return false;
}

DefSoundInfo* DefSoundManager::Record(int id)
{
    // soundCount is 0 until the tables exist, so every id is refused then.
    if (id < 0 || id >= soundCount)
        return nullptr;
    return sounds[static_cast<size_t>(id)].get();
}

} // namespace Vorn
