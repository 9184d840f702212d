/*
 * Covers the DirectSound manager from file reading to mixed output. Small builders put together
 * wave and Sun audio files byte by byte; the tests place them in a memory pak, load them by name
 * or id, and inspect the buffer's format and bytes, the instance settings or the samples pulled
 * from a manual output. Decoded sources also pass through a cache folder, so several tests count
 * how often the source was opened to tell a cached load from a decoded one. The library module
 * must be registered and loaded before a manager is made and freed after the last one is gone,
 * which the fixture sees to.
 */
#include "VornAppFramework/sound/DSoundManager.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/sound/DSoundFiles.h"
#include "VornAppFramework/sound/DSoundInstance.h"
#include "host/audio/Audio.h"
#include "host/dsound/DSound.h"
#include "host/modules/Modules.h"

#include "tests/VornAppFramework/sound/SoundTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::Bytes;
using test::SourceSeconds;

int windowHandle = 0; // any non-null window will do
// The Windows file time of SourceSeconds: 100 ns steps since 1601.
constexpr uint64_t SourceFileTime = uint64_t(SourceSeconds) * 10'000'000ULL + 116'444'736'000'000'000ULL;

// A WAVE file of the given chunks after "RIFF" size "WAVE".
std::string Riff(const Bytes& chunks)
{
    // The RIFF size counts the four bytes of "WAVE" and the chunks, but not the tag and the size
    // field themselves.
    Bytes file;
    test::PutTag(file, "RIFF");
    test::Put32(file, static_cast<uint32_t>(4 + chunks.size()));
    test::PutTag(file, "WAVE");
    file.insert(file.end(), chunks.begin(), chunks.end());
    return std::string(file.begin(), file.end());
}

// No padding byte follows a body of odd length. The one-byte "xor " chunk below is thus followed
// directly by "data", the same layout as in the cache file.
void Chunk(Bytes& out, const char* tag, const Bytes& body)
{
    test::PutTag(out, tag);
    test::Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// The two derived fields follow from the others: 16-bit stereo at 11025 Hz gives 11025 x 2 x 16 /
// 8 = 44100 bytes per second and a block of 4 bytes.
Bytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    Bytes body;
    test::Put16(body, tag);
    test::Put16(body, channels);
    test::Put32(body, rate);
    test::Put32(body, rate * channels * bits / 8); // bytes per second
    test::Put16(body, static_cast<uint16_t>(channels * bits / 8)); // block align
    test::Put16(body, bits);
    return body;
}

// A Sun audio file: ".snd", then big-endian data offset 24, size, encoding, rate and channels.
std::string SunAudio(uint32_t encoding, uint32_t channels, const Bytes& data, uint32_t sizeField = 0xFFFFFFFE)
{
    // The tag and five numbers of four bytes make the 24 bytes that the data offset names.
    Bytes file = { '.', 's', 'n', 'd' };
    auto put = [&](uint32_t value) {
        // Going from shift 24 down to 0 writes the highest byte first; 8000 comes out as 00 00 1F
        // 40.
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<uint8_t>(value >> shift));
    };
    put(24);
    // The default argument means "use the true size". Any other value is written as it is, which
    // lets a test declare more data than the file has.
    put(sizeField == 0xFFFFFFFE ? static_cast<uint32_t>(data.size()) : sizeField);
    put(encoding);
    put(8000);
    put(channels);
    file.insert(file.end(), data.begin(), data.end());
    return std::string(file.begin(), file.end());
}

// The bytes a buffer holds.
Bytes Contents(host::DirectSoundBuffer& buffer, uint32_t length)
{
    // The lock starts at 0 and asks for no more than the buffer holds, so it cannot wrap round,
    // and the second part can be left null.
    void* part1 = nullptr;
    uint32_t bytes1 = 0;
    // EXPECT is used because the function returns a value; the ASSERT forms need one that returns
    // void.
    EXPECT_EQ(buffer.Lock(0, length, &part1, &bytes1, nullptr, nullptr, 0), host::DsOk);
    // The bytes are copied out before Unlock, as the pointer is good only while the lock lasts.
    Bytes bytes(static_cast<uint8_t*>(part1), static_cast<uint8_t*>(part1) + bytes1);
    EXPECT_EQ(buffer.Unlock(part1, bytes1, nullptr, 0), host::DsOk);
    return bytes;
}

host::DsWaveFormat FormatOf(host::DirectSoundBuffer& buffer)
{
    host::DsWaveFormat format;
    EXPECT_EQ(buffer.GetFormat(&format, sizeof(format), nullptr), host::DsOk);
    return format;
}

// The DirectSound library on a manual output, sounds served by a memory pak, a cache folder of
// its own.
class DSoundSounds : public ::testing::Test {
protected:
    // The manual output is a member, so it is already installed when the body loads the
    // DirectSound module.
    DSoundSounds() : previousCacheFolder(CacheFolder)
    {
        host::RegisterDSoundModule();
        module = host::LoadModule(host::DSoundModuleName);
        SetCacheFolder(cacheFolder);
    }
    ~DSoundSounds() override
    {
        CacheFolder = previousCacheFolder;
        // Managers are locals of the tests and end before the fixture does, so none of them still
        // uses the module here.
        host::FreeModule(module);
    }

    void AddSound(const std::string& name, const std::string& bytes, int64_t seconds = SourceSeconds)
    {
        pakScope.pak->files[name] = { bytes, seconds };
    }
    // Counts the times the pak opened exactly this name, extension included. It is how the tests
    // tell decoding from reading the cache.
    size_t Opened(const std::string& name) const
    {
        return static_cast<size_t>(std::count(pakScope.pak->opened.begin(), pakScope.pak->opened.end(), name));
    }
    // Each call gives a manager with an empty table. Sounds known to an earlier one can be shared
    // only through the cache on disk.
    std::unique_ptr<DSoundManager> Manager() { return std::make_unique<DSoundManager>(&windowHandle, module); }

    host::ManualAudioDevice output;
    host::ManualAudioDeviceScope outputScope = host::InstallManualAudioDevice(output);
    host::ModuleHandle module = nullptr;
    test::TempFolder temp { "vorn-dsound" };
    std::string cacheFolder = temp.path + "cache/";
    std::string previousCacheFolder;
    test::MemoryPakScope pakScope;
};

// Without a device the calls still answer as if they had worked, so a program can run silently
// without special cases. Only Initialized, the sound count and Play show that nothing is there.
TEST_F(DSoundSounds, WithoutAWindowThereIsNoDeviceAndEverythingIsSilent)
{
    AddSound("sfx/a.wav", test::MonoWave({ 1, 2 }));
    DSoundManager sounds(nullptr, module);
    EXPECT_FALSE(sounds.Initialized());
    EXPECT_TRUE(sounds.LoadSound(3, "sfx/a"));
    EXPECT_EQ(sounds.FindOrLoadSound("sfx/a"), 0);
    EXPECT_EQ(sounds.GetNumSounds(), 0);
    // An instance comes back rather than null, so callers can use it as usual, and its Play simply
    // reports false.
    SoundInstance* instance = sounds.GetSoundInstance(3);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->Play(false, false));
    EXPECT_FALSE(instance->IsPlaying());

    // The other missing half: a window but no library gives no device either.
    DSoundManager noLibrary(&windowHandle, nullptr);
    EXPECT_FALSE(noLibrary.Initialized());
}

// This manager hands out ids from 0 upwards. A match needs both the name and a buffer, which
// matters after a release because the names are kept.
TEST_F(DSoundSounds, FindOrLoadSoundFillsFromIdZeroAndMatchesOnlyHeldSounds)
{
    AddSound("sfx/a.wav", test::MonoWave({ 1, 2 }));
    AddSound("sfx/b.wav", test::MonoWave({ 3, 4 }));
    auto sounds = Manager();
    ASSERT_TRUE(sounds->Initialized());
    EXPECT_EQ(sounds->FindOrLoadSound("sfx/a"), 0);
    EXPECT_EQ(sounds->FindOrLoadSound("sfx/b"), 1);
    EXPECT_EQ(sounds->FindOrLoadSound("sfx/a"), 0);
    EXPECT_EQ(Opened("sfx/a.wav"), 1u) << "found, not loaded again";
    EXPECT_EQ(sounds->GetNumSounds(), 2);
    // Two mono samples of two bytes.
    EXPECT_EQ(sounds->GetDataLength(1), 4);

    sounds->ReleaseSounds();
    EXPECT_EQ(sounds->GetFileName(1), "sfx/b") << "names stay";
    // Record 1 still has the name but no buffer, so the search passes over it and loads b again
    // into the lowest free id.
    EXPECT_EQ(sounds->FindOrLoadSound("sfx/b"), 0) << "a name without its buffer is not a match";
    EXPECT_EQ(Opened("sfx/b.wav"), 2u);
    ASSERT_NE(sounds->GetSoundInstance(0), nullptr);

    EXPECT_FALSE(sounds->LoadSound(5, "sfx/missing"));
    // A leftover name would be reported for an id that holds no sound.
    EXPECT_EQ(sounds->GetFileName(5), "") << "a failed load leaves no name behind";
    EXPECT_EQ(sounds->FindOrLoadSound("sfx/missing"), -1);
    EXPECT_FALSE(sounds->LoadSound(256, "sfx/a"));
    EXPECT_FALSE(sounds->LoadSound(-1, "sfx/a"));
    EXPECT_EQ(sounds->GetSoundInstance(256), nullptr);
    EXPECT_EQ(sounds->GetSoundInstance(7), nullptr) << "an id without a sound";
}

TEST_F(DSoundSounds, VolumesBecomeAttenuations)
{
    struct Row {
        double volume;
        int32_t attenuation;
    };
    // 2333 x (log10(9v + 1) - 1), truncated; below -2000 silence.
    const Row rows[] = { { 1.0, 0 }, { 0.5, -605 }, { 0.1, -1682 }, { 0.04, -10000 }, { 0.0, -10000 },
                         { -1.0, -10000 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.volume);
        // For 0.5 the sum is 2333 x (log10(5.5) - 1) = -605.7, cut to -605. For 0.04 it comes to
        // about -2021, which is past -2000 and so becomes -10000, full silence.
        EXPECT_EQ(DSoundInstance::VolumeToAttenuation(row.volume), row.attenuation);
    }

    AddSound("sfx/a.wav", test::MonoWave({ 1, 2 }));
    auto sounds = Manager();
    ASSERT_EQ(sounds->FindOrLoadSound("sfx/a"), 0);
    auto* instance = static_cast<DSoundInstance*>(sounds->GetSoundInstance(0));
    ASSERT_NE(instance, nullptr);
    instance->SetVolume(0.5);
    // Starting from 1, which is not an expected result, shows up a GetVolume that writes nothing.
    int32_t volume = 1;
    ASSERT_EQ(instance->GetBuffer()->GetVolume(&volume), host::DsOk);
    EXPECT_EQ(volume, -605);

    sounds->SetBaseVolume(0, 0.8);
    // The instance is fetched after the base volume is set, so it starts out with 0.8.
    auto* second = static_cast<DSoundInstance*>(sounds->GetSoundInstance(0));
    second->SetVolume(0.5);
    // The manager's volume has to reach an instance that already exists: second is not asked to
    // set anything again.
    sounds->SetVolume(0.5); // 0.5 x 0.8 x 0.5 = 0.2: 2333 x (log10(2.8) - 1)
    ASSERT_EQ(second->GetBuffer()->GetVolume(&volume), host::DsOk);
    EXPECT_EQ(volume, -1289);
    EXPECT_FALSE(sounds->SetBaseVolume(256, 1.0));
}

TEST_F(DSoundSounds, PitchIsKeptBetweenItsLimitsAndPanIsTheSum)
{
    Bytes chunks;
    Chunk(chunks, "fmt ", Format(1, 1, 22050, 16));
    Chunk(chunks, "data", Bytes(8, 0));
    AddSound("sfx/low.wav", Riff(chunks));
    AddSound("sfx/high.wav", test::MonoWave({ 1, 2 }, 44100));
    auto sounds = Manager();
    ASSERT_EQ(sounds->FindOrLoadSound("sfx/low"), 0);
    ASSERT_EQ(sounds->FindOrLoadSound("sfx/high"), 1);
    struct Row {
        int id;
        double semitones;
        uint32_t frequency;
    };
    // Twelve semitones double the rate. Up 24 gives 44100 x 4 = 176400, held at 100000; down 48
    // gives 22050 / 16 = 1378.1; down 120 gives 22050 / 1024 = 21.5, raised to 100.
    const Row rows[] = {
        { 1, 24, 100000 },  // 176400 Hz, over the limit
        { 0, -48, 1378 },   // 22050 / 16, truncated
        { 0, -120, 100 },   // 21.5 Hz, under the limit
        { 0, 0, 22050 },    // every call starts from the sound's own frequency
        { 1, 0.0, 44100 },
    };
    // The same two instances serve all rows, so a pitch that built on the previous one instead of
    // the sound's own rate would show in the row with 0 semitones.
    auto* low = static_cast<DSoundInstance*>(sounds->GetSoundInstance(0));
    auto* high = static_cast<DSoundInstance*>(sounds->GetSoundInstance(1));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.semitones);
        DSoundInstance* instance = row.id == 0 ? low : high;
        instance->AdjustPitch(row.semitones);
        uint32_t frequency = 0;
        ASSERT_EQ(instance->GetBuffer()->GetFrequency(&frequency), host::DsOk);
        EXPECT_EQ(frequency, row.frequency);
    }

    sounds->SetBasePan(0, 300);
    auto* panned = static_cast<DSoundInstance*>(sounds->GetSoundInstance(0));
    panned->SetPan(-1000);
    int32_t pan = 0;
    ASSERT_EQ(panned->GetBuffer()->GetPan(&pan), host::DsOk);
    // The sound's base pan and the instance's pan are added: 300 - 1000 = -700.
    EXPECT_EQ(pan, -700);
    // The new base gives 10000 - 1000 = 9000, which is accepted. The next pan would make 15000,
    // past the 10000 that DirectSound allows.
    panned->SetBasePan(10000);
    panned->SetPan(5000);
    ASSERT_EQ(panned->GetBuffer()->GetPan(&pan), host::DsOk);
    EXPECT_EQ(pan, 9000) << "a sum past the range is refused and the last pan stays";
}

TEST_F(DSoundSounds, AnInstancePlaysOnceAndIsCollectedWhenDone)
{
    AddSound("sfx/beep.wav", test::MonoWave({ 8000, 8000, 8000 }));
    auto sounds = Manager();
    ASSERT_EQ(sounds->FindOrLoadSound("sfx/beep"), 0);
    SoundInstance* instance = sounds->GetSoundInstance(0);
    // The first argument is looping, the second asks the instance to release itself when it has
    // finished.
    ASSERT_TRUE(instance->Play(false, true));
    EXPECT_TRUE(instance->IsPlaying());
    // Three frames of sound on both sides, then a frame of silence. Pulling beyond the end is what
    // lets the instance notice it is done.
    EXPECT_EQ(output.Pull(4), std::vector<int16_t>({ 8000, 8000, 8000, 8000, 8000, 8000, 0, 0 }));
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_TRUE(instance->IsReleased()) << "a finished fire-and-forget instance releases itself";
}

TEST_F(DSoundSounds, StopWithoutResetContinuesAndWithResetStartsOver)
{
    AddSound("sfx/steps.wav", test::MonoWave({ 1, 2, 3, 4 }));
    auto sounds = Manager();
    ASSERT_EQ(sounds->FindOrLoadSound("sfx/steps"), 0);
    SoundInstance* instance = sounds->GetSoundInstance(0);
    ASSERT_TRUE(instance->Play(true, false));
    EXPECT_EQ(output.Pull(1), std::vector<int16_t>({ 1, 1 }));
    instance->Stop(false);
    EXPECT_FALSE(instance->IsPlaying());
    // Positions are in bytes: one 16-bit mono sample has been played, so it is 2 and not 1.
    EXPECT_EQ(instance->GetPosition(), 2);
    ASSERT_TRUE(instance->Play(true, false));
    // The second sample comes next, so the stop without reset kept the place.
    EXPECT_EQ(output.Pull(1), std::vector<int16_t>({ 2, 2 }));
    instance->Stop(true);
    EXPECT_EQ(instance->GetPosition(), 0);
    ASSERT_TRUE(instance->Play(true, false));
    EXPECT_EQ(output.Pull(1), std::vector<int16_t>({ 1, 1 }));
}

TEST_F(DSoundSounds, ThirtyTwoLoopingInstancesFillEveryChannel)
{
    AddSound("sfx/loop.wav", test::MonoWave({ 1, 2 }));
    auto sounds = Manager();
    ASSERT_EQ(sounds->FindOrLoadSound("sfx/loop"), 0);
    std::vector<SoundInstance*> playing;
    for (int i = 0; i < DSoundManager::MaxChannels; ++i) {
        SoundInstance* instance = sounds->GetSoundInstance(0);
        ASSERT_NE(instance, nullptr) << i;
        // Looping keeps a channel busy for good, and without the release mark it cannot be taken
        // back on its own.
        ASSERT_TRUE(instance->Play(true, false));
        playing.push_back(instance);
    }
    EXPECT_EQ(sounds->GetSoundInstance(0), nullptr);
    // Release alone is enough to free the channel; the instance was still looping when it was
    // called.
    playing[5]->Release();
    EXPECT_NE(sounds->GetSoundInstance(0), nullptr) << "a released channel is taken again";
}

TEST_F(DSoundSounds, WaveFilesOfTheFormatsTheReaderTakes)
{
    struct Row {
        const char* name;
        std::string file;
        bool loads;
        uint16_t bits;
        uint32_t rate;
        Bytes data;
    };
    Bytes plain;
    Chunk(plain, "fmt ", Format(1, 2, 11025, 16));
    // A chunk the reader has no use for, placed between the format and the data to show that it is
    // skipped by its size.
    Chunk(plain, "LIST", { 'x', 'y' });
    Chunk(plain, "data", { 1, 2, 3, 4 });
    Bytes eightBit;
    Chunk(eightBit, "fmt ", Format(1, 1, 8000, 8));
    Chunk(eightBit, "data", { 0x00, 0x80, 0xFF, 0x10 });
    // The data is well formed, so the format tag 3 is what makes this file fail.
    Bytes floats;
    Chunk(floats, "fmt ", Format(3, 1, 8000, 32));
    Chunk(floats, "data", Bytes(8, 0));
    Bytes noFormat;
    Chunk(noFormat, "data", { 9, 8, 7, 6 });
    // Each data byte is combined with the key by exclusive or: 0x0F with 0xFF gives 0xF0, and 0x00
    // gives 0xFF. The key chunk comes before the data it applies to.
    Bytes scrambled;
    Chunk(scrambled, "fmt ", Format(1, 1, 8000, 16));
    Chunk(scrambled, "xor ", { 0xFF });
    Chunk(scrambled, "data", { 0x00, 0x0F, 0xF0, 0xFF });
    Bytes cut;
    Chunk(cut, "fmt ", Format(1, 1, 8000, 16));
    // Written by hand because Chunk would put the true size. This one declares 100 bytes and
    // supplies 4, and the load must fail rather than take the four.
    test::PutTag(cut, "data");
    test::Put32(cut, 100); // more than is left
    cut.insert(cut.end(), { 1, 2, 3, 4 });
    Bytes noData;
    Chunk(noData, "fmt ", Format(1, 1, 8000, 16));
    const Row rows[] = {
        { "plain wave, no key", Riff(plain), true, 16, 11025, { 1, 2, 3, 4 } },
        { "8-bit", Riff(eightBit), true, 8, 8000, { 0x00, 0x80, 0xFF, 0x10 } },
        { "format tag 3", Riff(floats), false, 0, 0, {} },
        { "no format: 16-bit mono at 22050 Hz", Riff(noFormat), true, 16, 22050, { 9, 8, 7, 6 } },
        { "scrambled with its key", Riff(scrambled), true, 16, 8000, { 0xFF, 0xF0, 0x0F, 0x00 } },
        { "data past the end", Riff(cut), false, 0, 0, {} },
        { "no data chunk", Riff(noData), false, 0, 0, {} },
        { "not a RIFF file", "RIFX....WAVE", false, 0, 0, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row replaces the file under the same name, and the new manager below has no sound
        // from the row before.
        AddSound("sfx/row.wav", row.file);
        auto sounds = Manager();
        ASSERT_EQ(sounds->LoadSound(0, "sfx/row"), row.loads);
        if (!row.loads) {
            // A refused file must leave no half-made buffer under the id.
            EXPECT_EQ(sounds->GetBuffer(0), nullptr);
            continue;
        }
        host::DirectSoundBuffer* buffer = sounds->GetBuffer(0);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(FormatOf(*buffer).bitsPerSample, row.bits);
        EXPECT_EQ(FormatOf(*buffer).samplesPerSec, row.rate);
        EXPECT_EQ(sounds->GetDataLength(0), static_cast<int>(row.data.size()));
        EXPECT_EQ(Contents(*buffer, static_cast<uint32_t>(row.data.size())), row.data);
    }
}

TEST_F(DSoundSounds, ANameTriesEachFormatInTurnUnlessItCarriesOne)
{
    struct Row {
        const char* name;
        std::vector<std::string> files;
        const char* given;
        const char* read; // null: the load fails
    };
    // A bare name is tried with .wav, then .ogg, then .au. An ending outside those formats is kept
    // as part of the name, so x.mp3 leads to x.mp3.au while the file x.mp3 itself is passed over.
    const Row rows[] = {
        { "wave first", { "sfx/x.wav", "sfx/x.ogg", "sfx/x.au" }, "sfx/x", "sfx/x.wav" },
        { "then Ogg", { "sfx/x.ogg", "sfx/x.au" }, "sfx/x", "sfx/x.ogg" },
        { "then Sun audio", { "sfx/x.au" }, "sfx/x", "sfx/x.au" },
        { "a wave by its name", { "sfx/x.wav", "sfx/x.ogg" }, "sfx/x.wav", "sfx/x.wav" },
        { "an Ogg by its name", { "sfx/x.wav", "sfx/x.ogg" }, "sfx/x.ogg", "sfx/x.ogg" },
        { "an extension's case is kept", { "sfx/x.WAV" }, "sfx/x.WAV", "sfx/x.WAV" },
        { "another extension is part of the name", { "sfx/x.mp3", "sfx/x.mp3.au" }, "sfx/x.mp3", "sfx/x.mp3.au" },
        { "nothing there", { "sfx/y.wav" }, "sfx/x", nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pakScope.pak->files.clear();
        // The counts are per row; several rows read the same file name.
        pakScope.pak->opened.clear();
        for (const std::string& file : row.files) {
            const bool ogg = file.find(".ogg") != std::string::npos;
            const bool au = file.find(".au") != std::string::npos;
            // The contents follow the ending, so a file opened under a given name can really be
            // read as that format.
            AddSound(file, ogg ? test::OggTone() : au ? SunAudio(2, 1, { 1, 2, 3, 4 }) : test::MonoWave({ 1, 2 }));
        }
        auto sounds = Manager();
        EXPECT_EQ(sounds->LoadSound(0, row.given), row.read != nullptr);
        if (row.read != nullptr) {
            EXPECT_EQ(Opened(row.read), 1u);
        }
        // Rows that read an Ogg or Sun file leave a cached wave with the same source time. Kept,
        // it would serve a later row with that source, and the count of opened sources would be 0
        // instead of 1.
        DeleteFolderTree(cacheFolder);
    }
}

// Follows one Ogg sound through the cache: decoded and written, read back by a second manager,
// then decoded again by a third after its source has a new time. The cache is a wave file with two
// extra chunks, one naming the source and its time, the other holding the key its data is
// scrambled with.
TEST_F(DSoundSounds, AnOggSourceIsCachedWithItsDependencyAndScrambled)
{
    AddSound("sfx/click.ogg", test::OggTone());
    const std::string cachePath = cacheFolder + "sfx/click.wav";
    Bytes decoded;
    {
        auto sounds = Manager();
        ASSERT_TRUE(sounds->LoadSound(4, "sfx/click"));
        ASSERT_EQ(sounds->GetDataLength(4), 2205 * 2);
        // The samples are copied here because the buffer ends with the manager. They are the
        // reference for the scrambled file and for the later load.
        decoded = Contents(*sounds->GetBuffer(4), 2205 * 2);
    }
    const std::string cache = test::ReadFile(cachePath);
    const std::string source = "sfx/click.ogg"; // 13 characters
    // The parts besides the source name and the samples are 8 bytes of RIFF head and 63 of the
    // rest, so the samples start at 8 + 13 + 63 = 84.
    ASSERT_EQ(cache.size(), 8u + 13 + 2205 * 2 + 63);
    EXPECT_EQ(cache.substr(0, 4), "RIFF");
    EXPECT_EQ(test::Get32(cache, 4), 13u + 2205 * 2 + 63);
    EXPECT_EQ(cache.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(test::Get32(cache, 16), 16u);
    EXPECT_EQ(test::Get16(cache, 20), 1u);      // PCM
    EXPECT_EQ(test::Get16(cache, 22), 1u);      // channels
    EXPECT_EQ(test::Get32(cache, 24), 22050u);  // rate
    EXPECT_EQ(test::Get32(cache, 28), 44100u);  // bytes per second
    EXPECT_EQ(test::Get16(cache, 32), 2u);      // block align
    EXPECT_EQ(test::Get16(cache, 34), 16u);     // bits
    EXPECT_EQ(cache.substr(36, 4), "dep ");
    // The ten bytes are a two-byte name length and an eight-byte file time.
    EXPECT_EQ(test::Get32(cache, 40), 23u);     // name + 10
    EXPECT_EQ(test::Get16(cache, 44), 13u);
    EXPECT_EQ(cache.substr(46, 13), source);
    // The time follows the name at 46 + 13 = 59, low half first. It ends at 67, where the next tag
    // starts at once although the chunk's length of 23 is odd.
    EXPECT_EQ(test::Get32(cache, 59), static_cast<uint32_t>(SourceFileTime));
    EXPECT_EQ(test::Get32(cache, 63), static_cast<uint32_t>(SourceFileTime >> 32));
    EXPECT_EQ(cache.substr(67, 4), "xor ");
    EXPECT_EQ(test::Get32(cache, 71), 1u);
    const auto key = static_cast<uint8_t>(cache[75]);
    // A key of 0 would leave the data as it was, and the check of the bytes below would then prove
    // nothing.
    EXPECT_NE(key, 0);
    EXPECT_EQ(cache.substr(76, 4), "data");
    EXPECT_EQ(test::Get32(cache, 80), 2205u * 2);
    for (size_t i = 0; i < decoded.size(); ++i)
        ASSERT_EQ(static_cast<uint8_t>(cache[84 + i]), decoded[i] ^ key) << i;

    auto again = Manager();
    ASSERT_TRUE(again->LoadSound(0, "sfx/click"));
    EXPECT_EQ(Opened("sfx/click.ogg"), 1u) << "the cache was read, the source not decoded";
    // The same samples come out of the cache as out of the decoder, so the key was applied again
    // on reading.
    EXPECT_EQ(Contents(*again->GetBuffer(0), 2205 * 2), decoded);

    AddSound("sfx/click.ogg", test::OggTone(), SourceSeconds + 60);
    auto stale = Manager();
    ASSERT_TRUE(stale->LoadSound(0, "sfx/click"));
    EXPECT_EQ(Opened("sfx/click.ogg"), 2u) << "a changed source is decoded again";
    const std::string rewritten = test::ReadFile(cachePath);
    const uint64_t newTime = SourceFileTime + 60 * 10'000'000ULL;
    // Sixty seconds are 600,000,000 steps of 100 ns added to the stored time.
    EXPECT_EQ(test::Get32(rewritten, 59), static_cast<uint32_t>(newTime));
}

TEST_F(DSoundSounds, NamesThatCouldLeaveTheCacheFolderGetNoCacheFile)
{
    // The absolute name needs a real file, so the tone is written to a folder on disk and not put
    // into the pak.
    test::TempFolder sources { "vorn-dsound-src" };
    sources.Write("tone.ogg", test::OggTone());
    const std::string absolute = sources.path + "tone";
    AddSound("../up.ogg", test::OggTone());
    const std::string rows[] = { absolute, "../up" };
    for (const std::string& name : rows) {
        SCOPED_TRACE(name);
        // A second manager would find a cache file if the first had left one, and the source would
        // then be opened once and not twice.
        for (int load = 0; load < 2; ++load) {
            auto sounds = Manager();
            ASSERT_TRUE(sounds->LoadSound(0, name));
        }
    }
    EXPECT_EQ(Opened("../up.ogg"), 2u) << "decoded on every load";
    EXPECT_FALSE(FindFileExists(cacheFolder + "*"));
    // This is where ../up would lead from the cache folder.
    EXPECT_FALSE(FindFileExists(temp.path + "up.wav"));
}

TEST_F(DSoundSounds, WithoutACacheFolderSoundsAreDecodedEveryTimeAndNothingIsWritten)
{
    const test::TempFolder work { "vorn-dsound-work" };
    // Work becomes the current folder, so a path built from an empty cache folder would put its
    // file there, where the check at the end looks. The folder is declared first, so it is left
    // again before it is removed.
    const test::WorkingFolderScope inWork(work.path);
    const test::NoUserDataFolderScope noUserData;
    const std::string previousAppData = AppDataFolder;
    // The app data folder is emptied along with the cache folder, so neither of them gives a place
    // to write to.
    SetAppDataFolder("");
    CacheFolder.clear();
    AddSound("sfx/click.ogg", test::OggTone());
    for (int load = 0; load < 2; ++load) {
        auto sounds = Manager();
        ASSERT_TRUE(sounds->LoadSound(0, "sfx/click"));
    }
    EXPECT_EQ(Opened("sfx/click.ogg"), 2u) << "decoded on every load";
    EXPECT_EQ(test::FolderNames(work.path), std::vector<std::string> {});
    // The fixture puts back CacheFolder but knows nothing of this setting, so the test has to
    // restore it.
    SetAppDataFolder(previousAppData);
}

TEST_F(DSoundSounds, SunAudioFilesGiveMuLawAsSixteenBitsAndLinearAsUnsigned)
{
    // One mu-law byte becomes one 16-bit sample, which is why 1000 bytes of data give a length of
    // 2000 below.
    AddSound("sfx/law.au", SunAudio(1, 1, Bytes(1000, 0xFF)));
    AddSound("sfx/linear.au", SunAudio(2, 1, { 0x00, 0x7F, 0x80, 0xFF }));
    AddSound("sfx/float.au", SunAudio(3, 1, Bytes(8, 0)));
    // The header declares five bytes and the file has four.
    AddSound("sfx/long.au", SunAudio(1, 1, Bytes(4, 0), 5));
    auto sounds = Manager();
    ASSERT_TRUE(sounds->LoadSound(0, "sfx/law"));
    EXPECT_EQ(sounds->GetDataLength(0), 2000);
    EXPECT_EQ(FormatOf(*sounds->GetBuffer(0)).bitsPerSample, 16u);
    ASSERT_TRUE(sounds->LoadSound(1, "sfx/linear"));
    EXPECT_EQ(FormatOf(*sounds->GetBuffer(1)).bitsPerSample, 8u);
    // Signed bytes become unsigned by moving them up by 0x80: 0x00 turns into 0x80, 0x7F into 0xFF
    // and 0x80 into 0x00.
    EXPECT_EQ(Contents(*sounds->GetBuffer(1), 4), Bytes({ 0x80, 0xFF, 0x00, 0x7F }));
    EXPECT_FALSE(sounds->LoadSound(2, "sfx/float"));
    EXPECT_FALSE(sounds->LoadSound(3, "sfx/long")) << "a size past the end of the file";
    EXPECT_TRUE(FindFileExists(cacheFolder + "sfx/law.wav")) << "decoded sources are cached";

    struct Row {
        uint8_t byte;
        int16_t sample;
    };
    // The values fit a byte with its bits inverted: four low bits as the step, three as a shift
    // and the top one as the sign. 0xE0 inverts to 0x1F, step 15 and shift 1, so (15 x 8 + 128) x
    // 2 - 128 = 368. 0xFF and 0x7F are both zero, one for each sign.
    const Row rows[] = { { 0xFF, 0 },    { 0x7F, 0 },     { 0x80, 31616 }, { 0x00, -31616 },
                         { 0xF0, 120 },  { 0xE0, 368 },   { 0xA0, 7808 },  { 0x20, -7808 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.byte);
        EXPECT_EQ(SunMuLawSample(row.byte), row.sample);
    }
}

TEST_F(DSoundSounds, TheMixerVolumeIsTheProgramsOwn)
{
    auto sounds = Manager();
    sounds->SetMixerVolume(0.5);
    // The volume is kept in 16 bits: 0.5 x 65535 = 32767.5 is cut to 32767, so what is read back
    // is slightly under one half. Full volume has no such loss.
    EXPECT_DOUBLE_EQ(sounds->GetMixerVolume(), 32767 / 65535.0);
    sounds->SetMixerVolume(1.0);
    EXPECT_DOUBLE_EQ(sounds->GetMixerVolume(), 1.0);
}

} // namespace
} // namespace Vorn
