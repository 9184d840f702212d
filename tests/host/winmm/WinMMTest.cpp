/*
 * Drives the mixer calls as a program would: open device 0, find the wave-out line by type, find
 * its volume control, then read and set the value through a details record. The fixture opens a
 * handle before each test and, after it, restores full volume and closes the handle, so a value
 * set in one test does not leak into the next.
 */
#include "host/winmm/WinMM.h"

#include <gtest/gtest.h>

namespace Vorn::host {
namespace {

// The record keeps the address of value, not a copy: a set reads from it and a get writes into it,
// so value must outlive every call made with the record.
MixerControlDetails VolumeDetails(uint32_t& value)
{
    MixerControlDetails details;
    details.size = sizeof(details);
    details.controlId = 1;
    details.channels = 1;
    details.detailSize = sizeof(value);
    details.details = &value;
    return details;
}

// Puts the program's wave-out volume back to full after a test.
class WaveOutVolume : public ::testing::Test {
protected:
    WaveOutVolume() { EXPECT_EQ(mixerOpen(&mixer, 0, 0, 0, 0), MmSysErrNoError); }
    ~WaveOutVolume() override
    {
        // Restoring comes before the close because the set call needs an open handle.
        uint32_t full = 65535;
        const MixerControlDetails details = VolumeDetails(full);
        mixerSetControlDetails(mixer, &details, 0);
        mixerClose(mixer);
    }

    MixerHandle mixer = 0;
};

TEST_F(WaveOutVolume, TheLineAndItsVolumeControlAreFoundByType)
{
    MixerCaps caps;
    EXPECT_EQ(mixerGetDevCapsA(0, &caps, sizeof(caps)), MmSysErrNoError);
    EXPECT_EQ(mixerGetDevCapsA(1, &caps, sizeof(caps)), MmSysErrBadDeviceId);
    MixerLine line;
    line.size = sizeof(line);
    line.componentType = 0x1004; // not the wave-out line
    EXPECT_EQ(mixerGetLineInfoA(mixer, &line, MixerGetLineInfoByComponentType), MixerErrInvalLine);
    line.componentType = MixerLineComponentTypeWaveOut;
    ASSERT_EQ(mixerGetLineInfoA(mixer, &line, MixerGetLineInfoByComponentType), MmSysErrNoError);
    MixerControl control;
    MixerLineControls controls;
    controls.size = sizeof(controls);
    // The line id found above is what ties this query to the wave-out line; the answer lands in
    // control through the pointer.
    controls.lineId = line.lineId;
    controls.controlType = MixerControlTypeVolume;
    controls.controlCount = 1;
    controls.controlSize = sizeof(control);
    controls.controls = &control;
    ASSERT_EQ(mixerGetLineControlsA(mixer, &controls, MixerGetLineControlsOneByType), MmSysErrNoError);
    EXPECT_EQ(control.controlType, MixerControlTypeVolume);
    EXPECT_EQ(control.maximum, 65535u);
    EXPECT_EQ(control.controlId, 1u);
}

TEST_F(WaveOutVolume, TheValueIsTheProgramsOwnAndStaysInRange)
{
    struct Row {
        uint32_t set;
        uint32_t read;
    };
    // Values past 65535 are clamped, not wrapped: 65536 reads back as 65535, where cutting it to
    // 16 bits would give 0.
    const Row rows[] = { { 0, 0 }, { 1234, 1234 }, { 65535, 65535 }, { 65536, 65535 }, { 0xFFFFFFFF, 65535 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        uint32_t value = row.set;
        const MixerControlDetails set = VolumeDetails(value);
        EXPECT_EQ(mixerSetControlDetails(mixer, &set, 0), MmSysErrNoError);
        // No row expects 7, so a get that reports success without writing fails the comparison.
        uint32_t read = 7;
        MixerControlDetails get = VolumeDetails(read);
        EXPECT_EQ(mixerGetControlDetailsA(mixer, &get, 0), MmSysErrNoError);
        EXPECT_EQ(read, row.read);
    }
}

TEST_F(WaveOutVolume, BadHandlesAndRecordsAreRefused)
{
    uint32_t value = 0;
    MixerControlDetails details = VolumeDetails(value);
    EXPECT_EQ(mixerGetControlDetailsA(mixer + 1000, &details, 0), MmSysErrInvalHandle);
    details.controlId = 2;
    EXPECT_EQ(mixerGetControlDetailsA(mixer, &details, 0), MixerErrInvalControl);
    // Rebuilding the record restores control id 1, so each refusal comes from a single wrong
    // field.
    details = VolumeDetails(value);
    details.detailSize = 2;
    EXPECT_EQ(mixerGetControlDetailsA(mixer, &details, 0), MmSysErrInvalParam);
    details = VolumeDetails(value);
    details.details = nullptr;
    EXPECT_EQ(mixerSetControlDetails(mixer, &details, 0), MmSysErrInvalParam);
    MixerHandle other = 0;
    EXPECT_EQ(mixerOpen(&other, 1, 0, 0, 0), MmSysErrBadDeviceId);
    ASSERT_EQ(mixerOpen(&other, 0, 0, 0, 0), MmSysErrNoError);
    EXPECT_EQ(mixerClose(other), MmSysErrNoError);
    EXPECT_EQ(mixerClose(other), MmSysErrInvalHandle) << "closed twice";
}

} // namespace
} // namespace Vorn::host
