/*
 * Checks the sound device and its buffers by their return codes and by the exact samples that come
 * out. The tests built on the fixture get a device that already holds the priority level; most
 * then fill a 16-bit mono buffer through lock, copy and unlock, play it, and pull frames from a
 * manual output. Sound advances by the number of frames pulled, so the expected samples and byte
 * cursors can be written down exactly. The two creation tests at the top work without the fixture,
 * since they cover a missing output and the lookup through the module loader.
 */
#include "host/dsound/DSound.h"

#include "host/audio/Audio.h"
#include "host/modules/Modules.h"
#include "tests/host/audio/StereoFrames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Vorn::host {
namespace {

using DevicePtr = std::unique_ptr<DirectSound, DsReleaser>;
using BufferPtr = std::unique_ptr<DirectSoundBuffer, DsReleaser>;

int windowHandle = 0; // any non-null window will do

// The two derived fields follow from the arguments, so a row that wants an inconsistent format has
// to overwrite a field afterwards. Stereo 16-bit at 44100 Hz gives a block of 2 * 16 / 8 = 4 bytes
// and 4 * 44100 = 176400 bytes per second.
DsWaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    DsWaveFormat format;
    format.formatTag = WaveFormatPcm;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = format.blockAlign * rate;
    return format;
}

// The three control flags are what let a test set frequency, pan and volume; a buffer made with
// DsbCapsStatic alone gets DsErrControlUnavail from those setters.
constexpr uint32_t AllControls = DsbCapsStatic | DsbCapsCtrlFrequency | DsbCapsCtrlPan | DsbCapsCtrlVolume;

// The device on a manual output that the test pulls.
class DSound : public ::testing::Test {
protected:
    DSound()
    {
        DirectSound* made = nullptr;
        // EXPECT is used here and in Filled because the fatal ASSERT macros return without a
        // value, which does not compile in a constructor or in a function that returns something.
        EXPECT_EQ(DirectSoundCreate(nullptr, &made, nullptr), DsOk);
        device.reset(made);
        // Done once here because CreateSoundBuffer is refused until a level is set, and the
        // primary buffer takes a format only at the priority level.
        EXPECT_EQ(device->SetCooperativeLevel(&windowHandle, DsSclPriority), DsOk);
    }

    // A secondary buffer filled with 16-bit mono samples at 44100 Hz.
    BufferPtr Filled(const std::vector<int16_t>& samples, uint32_t flags = AllControls)
    {
        const DsWaveFormat format = Pcm(1, 44100, 16);
        DsBufferDesc desc;
        desc.size = DsBufferDescSize;
        desc.flags = flags;
        desc.bufferBytes = static_cast<uint32_t>(samples.size() * 2);
        // The description only points at the local format, which stays alive until the create call
        // below has returned.
        desc.format = &format;
        DirectSoundBuffer* made = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &made, nullptr), DsOk);
        BufferPtr buffer(made);
        void* part1 = nullptr;
        uint32_t bytes1 = 0;
        // With DsbLockEntireBuffer the zero offset and length do not matter. The whole buffer
        // comes back as one piece, so no second pointer is asked for, and the size check below
        // confirms that the copy fills all of it.
        EXPECT_EQ(buffer->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DsbLockEntireBuffer), DsOk);
        EXPECT_EQ(bytes1, desc.bufferBytes);
        std::memcpy(part1, samples.data(), bytes1); // little-endian host
        EXPECT_EQ(buffer->Unlock(part1, bytes1, nullptr, 0), DsOk);
        return buffer;
    }

    // The order of these three members matters. The output is installed before the constructor
    // body creates the device, and destruction runs backwards: the device is released first, then
    // the scope ends, then the output goes.
    ManualAudioDevice output;
    ManualAudioDeviceScope outputScope = InstallManualAudioDevice(output);
    DevicePtr device;
};

TEST(DSoundCreate, WithoutAnOutputThereIsNoDriver)
{
    ManualAudioDevice output;
    output.SetAvailable(false);
    ManualAudioDeviceScope scope = InstallManualAudioDevice(output);
    // Starts as a non-null value that is not a device, so the null check below proves that the
    // failed call cleared it. It must not be dereferenced or released.
    DirectSound* made = reinterpret_cast<DirectSound*>(&windowHandle);
    EXPECT_EQ(DirectSoundCreate(nullptr, &made, nullptr), DsErrNoDriver);
    EXPECT_EQ(made, nullptr);
}

TEST(DSoundCreate, TheModuleHandsOutTheEntryPoint)
{
    // Registration comes before the load so that the name can be resolved.
    RegisterDSoundModule();
    const ModuleHandle module = LoadModule("dsound.dll");
    ASSERT_NE(module, nullptr);
    // Comparing against the function's own address proves more than a non-null check: the lookup
    // has to give the very same entry point.
    EXPECT_EQ(GetModuleFunctionAs<decltype(&DirectSoundCreate)>(module, "DirectSoundCreate"), &DirectSoundCreate);
    FreeModule(module);
}

TEST_F(DSound, BuffersNeedACooperativeLevelAndTheRightDescription)
{
    // A second device is needed because the fixture has already set a level on its own one. The
    // description is valid, so the refusal can only come from the missing level.
    DirectSound* fresh = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &fresh, nullptr), DsOk);
    DevicePtr second(fresh);
    const DsWaveFormat format = Pcm(1, 22050, 16);
    DsBufferDesc desc;
    desc.size = DsBufferDescSize;
    desc.flags = DsbCapsStatic;
    desc.bufferBytes = 100;
    desc.format = &format;
    DirectSoundBuffer* made = nullptr;
    EXPECT_EQ(second->CreateSoundBuffer(&desc, &made, nullptr), DsErrPrioLevelNeeded);
    EXPECT_EQ(second->SetCooperativeLevel(nullptr, DsSclNormal), DsErrInvalidParam);

    struct Row {
        const char* name;
        uint32_t size;
        uint32_t bytes;
        DsWaveFormat format;
        HResult expected;
    };
    DsWaveFormat badAlign = Pcm(2, 22050, 16);
    // Two channels of 16 bits need 4 bytes per frame, so 2 contradicts the other fields while the
    // rest of the format stays valid.
    badAlign.blockAlign = 2;
    DsWaveFormat floatTag = Pcm(1, 22050, 16);
    floatTag.formatTag = 3;
    // Each refused row breaks one thing only. The 24-bit row uses 99 bytes, which is 33 whole
    // frames of 3 bytes, and the three-channel row 120 bytes, which is 20 frames of 6, so the size
    // is not what fails. Limits are tested on both sides, such as 99 and 100 Hz.
    const Row rows[] = {
        { "good", DsBufferDescSize, 100, Pcm(1, 22050, 16), DsOk },
        { "smallest size", DsBufferDescSize, DsbSizeMin, Pcm(2, 44100, 16), DsOk },
        { "below the smallest", DsBufferDescSize, DsbSizeMin - 1, Pcm(1, 22050, 8), DsErrInvalidParam },
        { "wrong description size", 36, 100, Pcm(1, 22050, 16), DsErrInvalidParam },
        { "float samples", DsBufferDescSize, 100, floatTag, DsErrBadFormat },
        { "block align that does not fit", DsBufferDescSize, 100, badAlign, DsErrBadFormat },
        { "24-bit", DsBufferDescSize, 99, Pcm(1, 22050, 24), DsErrBadFormat },
        { "three channels", DsBufferDescSize, 120, Pcm(3, 22050, 16), DsErrBadFormat },
        { "rate 99", DsBufferDescSize, 100, Pcm(1, 99, 16), DsErrBadFormat },
        { "rate 100", DsBufferDescSize, 100, Pcm(1, 100, 16), DsOk },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DsBufferDesc rowDesc;
        rowDesc.size = row.size;
        rowDesc.flags = DsbCapsStatic;
        rowDesc.bufferBytes = row.bytes;
        rowDesc.format = &row.format;
        DirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&rowDesc, &buffer, nullptr), row.expected);
        EXPECT_EQ(buffer != nullptr, row.expected == DsOk);
        // Takes ownership after the checks so that a created buffer is released at the end of each
        // round; for a refused row the pointer is null and the deleter is not run.
        BufferPtr owned(buffer);
    }
}

TEST_F(DSound, ThePrimaryBufferTakesAFormatAtThePriorityLevel)
{
    // A primary buffer is described without a size or a format; the format is set on it
    // afterwards.
    DsBufferDesc desc;
    desc.size = DsBufferDescSize;
    desc.flags = DsbCapsPrimaryBuffer;
    DirectSoundBuffer* made = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &made, nullptr), DsOk);
    BufferPtr primary(made);
    const DsWaveFormat wanted = Pcm(2, 44100, 16);
    EXPECT_EQ(primary->SetFormat(&wanted), DsOk);
    DsWaveFormat read;
    EXPECT_EQ(primary->GetFormat(&read, sizeof(read), nullptr), DsOk);
    EXPECT_EQ(read.samplesPerSec, 44100u);
    EXPECT_EQ(read.avgBytesPerSec, 176400u);

    // Lowering the level after the buffer exists shows that SetFormat checks the device's current
    // level, not the one held at creation.
    EXPECT_EQ(device->SetCooperativeLevel(&windowHandle, DsSclNormal), DsOk);
    EXPECT_EQ(primary->SetFormat(&wanted), DsErrPrioLevelNeeded);
}

TEST_F(DSound, ControlsCheckTheirRangesAndTheirCapabilities)
{
    BufferPtr buffer = Filled({ 1000, 1000 });
    struct Row {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing, and it
        // lets one table drive three different setters.
        HResult (*set)(DirectSoundBuffer&, int32_t);
        int32_t value;
        HResult expected;
    };
    auto volume = [](DirectSoundBuffer& b, int32_t v) { return b.SetVolume(v); };
    auto pan = [](DirectSoundBuffer& b, int32_t v) { return b.SetPan(v); };
    auto frequency = [](DirectSoundBuffer& b, int32_t v) { return b.SetFrequency(static_cast<uint32_t>(v)); };
    const Row rows[] = {
        { "volume 0", volume, 0, DsOk },
        { "volume 1", volume, 1, DsErrInvalidParam },
        { "volume -10000", volume, -10000, DsOk },
        { "volume -10001", volume, -10001, DsErrInvalidParam },
        { "pan 10000", pan, 10000, DsOk },
        { "pan 10001", pan, 10001, DsErrInvalidParam },
        { "pan -10001", pan, -10001, DsErrInvalidParam },
        { "frequency 99", frequency, 99, DsErrInvalidParam },
        { "frequency 100", frequency, 100, DsOk },
        { "frequency 200000", frequency, 200000, DsOk },
        { "frequency 200001", frequency, 200001, DsErrInvalidParam },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.set(*buffer, row.value), row.expected);
    }
    // The rows ran in order on one buffer, so the last accepted values remain: volume -10000, pan
    // 10000 and frequency 200000. Reordering the table changes what is expected here.
    int32_t value = 0;
    EXPECT_EQ(buffer->GetVolume(&value), DsOk);
    EXPECT_EQ(value, -10000) << "a refused value keeps the last one set";
    EXPECT_EQ(buffer->GetPan(&value), DsOk);
    EXPECT_EQ(value, 10000);
    EXPECT_EQ(buffer->SetFrequency(DsbFrequencyOriginal), DsOk);
    uint32_t hz = 0;
    EXPECT_EQ(buffer->GetFrequency(&hz), DsOk);
    EXPECT_EQ(hz, 44100u) << "0 goes back to the format's rate";

    BufferPtr plain = Filled({ 1, 1 }, DsbCapsStatic);
    EXPECT_EQ(plain->SetVolume(0), DsErrControlUnavail);
    EXPECT_EQ(plain->SetPan(0), DsErrControlUnavail);
    EXPECT_EQ(plain->SetFrequency(22050), DsErrControlUnavail);
}

TEST_F(DSound, APlayedBufferIsHeardAtItsAttenuationAndStopsAtTheEnd)
{
    BufferPtr buffer = Filled({ 10000, 10000, 10000, 10000 });
    ASSERT_EQ(buffer->SetVolume(-602), DsOk); // about half: 10^(-602/2000)
    ASSERT_EQ(buffer->Play(0, 0, 0), DsOk);
    uint32_t status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), DsOk);
    EXPECT_EQ(status, DsbStatusPlaying);
    const Frames heard = output.Pull(6);
    // Frames hold left and right in turn, so four mono samples fill entries 0 to 7 and entry 8 is
    // the left side of the first silent frame.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(heard[i], 5000, 5) << i;
    EXPECT_EQ(heard[8], 0);
    EXPECT_EQ(buffer->GetStatus(&status), DsOk);
    EXPECT_EQ(status, 0u);
    // Starts at a value other than 0, so the check below shows that the call really wrote the
    // cursor.
    uint32_t cursor = 99;
    EXPECT_EQ(buffer->GetCurrentPosition(&cursor, nullptr), DsOk);
    EXPECT_EQ(cursor, 0u) << "a buffer that played to its end reports the start";
}

TEST_F(DSound, APanAttenuatesTheOtherSide)
{
    struct Row {
        int32_t pan;
        int16_t left;
        int16_t right;
    };
    // 2000 hundredths of a decibel are a factor of 10, 10000 silence.
    const Row rows[] = { { 0, 10000, 10000 }, { 2000, 1000, 10000 }, { -2000, 10000, 1000 }, { 10000, 0, 10000 },
                         { -10000, 10000, 0 } };
    // A positive pan lowers the left side and a negative one the right. Pan 2000 scales the left
    // by 10^(-2000/2000) = 0.1, from 10000 to 1000.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pan);
        BufferPtr buffer = Filled({ 10000, 10000 });
        ASSERT_EQ(buffer->SetPan(row.pan), DsOk);
        ASSERT_EQ(buffer->Play(0, 0, 0), DsOk);
        const Frames heard = output.Pull(1);
        EXPECT_NEAR(heard[0], row.left, 1);
        EXPECT_NEAR(heard[1], row.right, 1);
        // One of the two frames is still unplayed; pulling past it brings the buffer to its end
        // before the next row makes a new one.
        output.Pull(2);
    }
}

TEST_F(DSound, StopKeepsThePlaceAndAPositionMovesIt)
{
    BufferPtr buffer = Filled({ 1, 2, 3, 4, 5, 6 });
    ASSERT_EQ(buffer->Play(0, 0, 0), DsOk);
    EXPECT_EQ(output.Pull(2), Mono({ 1, 2 }));
    ASSERT_EQ(buffer->Stop(), DsOk);
    uint32_t cursor = 0;
    EXPECT_EQ(buffer->GetCurrentPosition(&cursor, nullptr), DsOk);
    // Positions count bytes, not samples: two 16-bit samples played make 4.
    EXPECT_EQ(cursor, 4u);
    // A stopped buffer gives silence and does not advance, so the next Play carries on with sample
    // 3.
    EXPECT_EQ(output.Pull(1), Mono({ 0 }));
    ASSERT_EQ(buffer->Play(0, 0, 0), DsOk);
    EXPECT_EQ(output.Pull(1), Mono({ 3 }));
    // Byte 10 is the sixth sample, 10 / 2 = 5 counted from zero. The buffer is still playing, so
    // the move takes effect with the next pull, which gives 6 and then silence.
    EXPECT_EQ(buffer->SetCurrentPosition(10), DsOk);
    EXPECT_EQ(output.Pull(2), Mono({ 6, 0 }));
    EXPECT_EQ(buffer->SetCurrentPosition(12), DsErrInvalidParam) << "past the end";
}

TEST_F(DSound, ALoopingBufferGoesRoundAndReportsIt)
{
    BufferPtr buffer = Filled({ 1, 2 });
    ASSERT_EQ(buffer->Play(0, 0, DsbPlayLooping), DsOk);
    EXPECT_EQ(output.Pull(5), Mono({ 1, 2, 1, 2, 1 }));
    uint32_t status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), DsOk);
    EXPECT_EQ(status, DsbStatusPlaying | DsbStatusLooping);
}

TEST_F(DSound, DuplicatesShareTheMemoryButNotThePlace)
{
    BufferPtr original = Filled({ 100, 200, 300 });
    DirectSoundBuffer* made = nullptr;
    ASSERT_EQ(device->DuplicateSoundBuffer(original.get(), &made), DsOk);
    BufferPtr duplicate(made);
    // Changed after the duplicate was made, so the 44100 read below shows that the two rates are
    // separate.
    ASSERT_EQ(original->SetFrequency(22050), DsOk);
    uint32_t hz = 0;
    EXPECT_EQ(duplicate->GetFrequency(&hz), DsOk);
    EXPECT_EQ(hz, 44100u) << "a duplicate has its own frequency";

    ASSERT_EQ(duplicate->SetCurrentPosition(2), DsOk);
    ASSERT_EQ(duplicate->Play(0, 0, 0), DsOk);
    EXPECT_EQ(output.Pull(3), Mono({ 200, 300, 0 }));
    original.reset();
    // The duplicate ran to its end in the pull above, so this Play starts again at the first
    // sample and not at the position set earlier.
    ASSERT_EQ(duplicate->Play(0, 0, 0), DsOk) << "the memory outlives the original";
    EXPECT_EQ(output.Pull(1), Mono({ 100 }));
}

TEST_F(DSound, LockChecksItsRangeAndAllowsOneLockAtATime)
{
    BufferPtr buffer = Filled({ 0, 0, 0, 0 });
    void* part1 = nullptr;
    uint32_t bytes1 = 0;
    void* part2 = nullptr;
    uint32_t bytes2 = 0;
    EXPECT_EQ(buffer->Lock(8, 1, &part1, &bytes1, &part2, &bytes2, 0), DsErrInvalidParam) << "offset past the end";
    EXPECT_EQ(buffer->Lock(0, 9, &part1, &bytes1, &part2, &bytes2, 0), DsErrInvalidParam) << "more than the buffer";
    // The buffer has 8 bytes, so 4 bytes from offset 6 split into bytes 6 and 7 and bytes 0 and 1.
    // That this succeeds also shows that the two refused calls above left no lock behind.
    ASSERT_EQ(buffer->Lock(6, 4, &part1, &bytes1, &part2, &bytes2, 0), DsOk);
    EXPECT_EQ(bytes1, 2u);
    EXPECT_EQ(bytes2, 2u) << "the rest wraps to the start";
    // Separate variables keep the first lock's pointers and sizes intact for the Unlock below.
    void* again = nullptr;
    uint32_t againBytes = 0;
    EXPECT_EQ(buffer->Lock(0, 2, &again, &againBytes, nullptr, nullptr, 0), DsErrInvalidCall);
    const int16_t last = 7;
    const int16_t first = 9;
    std::memcpy(part1, &last, 2);
    std::memcpy(part2, &first, 2);
    EXPECT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DsOk);
    EXPECT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DsErrInvalidCall) << "not locked";
    ASSERT_EQ(buffer->Play(0, 0, 0), DsOk);
    // The first part was the end of the buffer and the second its start, so 7 is heard last and 9
    // first, with the untouched zeros between.
    EXPECT_EQ(output.Pull(4), Mono({ 9, 0, 0, 7 }));
}

} // namespace
} // namespace Vorn::host
