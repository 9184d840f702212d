/*
 * Plays sound effects through the BASS 2.4 library. The manager makes a record, the record loads
 * its file into a library sample, and the manager then asks that sample for a channel and wraps it
 * in an instance. The record's sample handle links these steps; while it is 0 the query methods
 * report failure or a size of 0 without calling the library.
 */
#include "VornAppFramework/sound/Bass24SoundManager.h"

#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/sound/Bass24Loader.h"
#include "VornAppFramework/sound/Bass24SoundInstance.h"

#include "host/bass24/Bass24.h"

#include <memory>

namespace Vorn {

namespace {

// Playbacks of one sample at once: more than the channels could ever ask for.
constexpr uint32_t MaxSamplePlaybacks = 1000;

} // namespace

Bass24SoundManager::Bass24SoundManager()
{
    if (LoadBass24())
        AllocateTables();
}

Bass24SoundManager::~Bass24SoundManager()
{
    // The instances and samples go back to the library before it may be unloaded.
    FreeTables();
    ReleaseBass24();
}

void Bass24SoundManager::SetPaused(bool paused)
{
    SetBass24Paused(paused);
}

// The cast is unchecked, so the record must be of the type CreateSoundInfo makes. Passing true
// asks the library for a new channel rather than one the sample already has; when it gives none,
// the result is null.
std::unique_ptr<DefSoundInstance> Bass24SoundManager::CreateInstance(DefSoundInfo& record)
{
    const uint32_t sample = static_cast<Bass24SoundInfo&>(record).sample;
    const uint32_t channel = Bass24().BASS_SampleGetChannel(sample, true);
    if (channel == 0)
        return nullptr;
    return std::make_unique<Bass24SoundInstance>(*this, sample, channel);
}

std::unique_ptr<DefSoundInfo> Bass24SoundManager::CreateSoundInfo()
{
    return std::make_unique<Bass24SoundInfo>();
}

Bass24SoundInfo::~Bass24SoundInfo()
{
    FreeSample();
}

void Bass24SoundInfo::FreeSample()
{
    if (sample != 0)
        Bass24().BASS_SampleFree(sample);
    sample = 0;
}

bool Bass24SoundInfo::LoadSample(const std::string& path)
{
    // Once the pak has the file its result is final: if no sample came of it, the disk is not
    // tried.
    if (LoadSampleFromPak(path))
        return sample != 0;
    sample = Bass24().BASS_SampleLoad(false, path.c_str(), 0, 0, MaxSamplePlaybacks, 0);
    return sample != 0;
}

bool Bass24SoundInfo::LoadSampleFromPak(const std::string& path)
{
    PakInterface* pak = GetPakInterface();
    if (pak == nullptr)
        return false;
    std::unique_ptr<PFILE> file = pak->FOpen(path, "rb", true);
    if (file == nullptr)
        return false;

    std::unique_ptr<uint8_t[]> owned;
    int32_t size = 0;
    MemFile* memFile = file->AsMemFile();
    // A memory file that owns its bytes hands them over without a copy; any other file is read
    // into a new buffer.
    if (memFile != nullptr && memFile->OwnsData()) {
        size = memFile->GetSize();
        owned = memFile->TakeOwnedData();
    } else {
        size = file->GetSize();
        if (size > 0) {
            owned = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
            // A short read counts as no data: 900 bytes out of 1000 set size to 0, and the load
            // below is skipped.
            if (file->Seek(0, 0) != 0 || file->Read(owned.get(), 1, size) != size)
                size = 0;
        }
    }
    file.reset();
    if (owned != nullptr && size > 0)
        sample = Bass24().BASS_SampleLoad(true, owned.get(), 0, static_cast<uint32_t>(size), MaxSamplePlaybacks, 0);
    return true;
}

int64_t Bass24SoundInfo::GetSampleSize()
{
    host::BassSampleInfo info;
    if (sample == 0 || !Bass24().BASS_SampleGetInfo(sample, &info))
        return 0;
    return info.length;
}

bool Bass24SoundInfo::GetFormat(uint32_t& length, uint16_t& channels, uint32_t& rate, uint16_t& bits)
{
    host::BassSampleInfo info;
    if (sample == 0 || !Bass24().BASS_SampleGetInfo(sample, &info))
        return false;
    length = info.length;
    channels = static_cast<uint16_t>(info.channels);
    rate = info.frequency;
    if ((info.flags & host::BassSample8Bits) != 0)
        bits = 8;
    else if ((info.flags & host::BassSampleFloat) != 0)
        bits = 32;
    else
        bits = 16;
    return true;
}

// The length must equal the sample's own, since it sizes the buffer that the library fills. The
// data goes through a temporary buffer, so a failed read leaves bytes as it was; on success it is
// added at the end.
bool Bass24SoundInfo::WriteSampleData(std::vector<uint8_t>& bytes, uint32_t length)
{
    // The library writes the sample's whole length.
    host::BassSampleInfo info;
    if (sample == 0 || !Bass24().BASS_SampleGetInfo(sample, &info) || info.length != length)
        return false;
    std::vector<uint8_t> data(length, 0);
    if (!Bass24().BASS_SampleGetData(sample, data.data()))
        return false;
    bytes.insert(bytes.end(), data.begin(), data.end());
    return true;
}

} // namespace Vorn
