// Hostile bytes for the Sun audio and Ogg Vorbis readers of the DirectSound path: the ".snd" header
// with its data offset, size, encoding, rate and channels, and Ogg pages handed to the integer
// decoder. A refusal is the expected failure; a crash, a hang, a buffer the file does not account
// for or a sanitizer report is a bug.

#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/sound/DSoundFiles.h"

#include "tests/fuzz/SoundSinkFuzz.h"

#include <cstddef>
#include <cstdint>

// Tremor loses a few bytes on some headers it refuses, as the Ogg target says; our own allocations
// stay checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisidec.so";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFF)
        return 0;
    {
        // Mu-law doubles the bytes of the data; nothing else grows.
        auto file = Vorn::MemFile::Create(data, static_cast<int32_t>(size), "rb", false);
        Vorn::fuzz::CheckingSoundSink sink(uint64_t(size) * 2);
        (void)Vorn::ReadSunAudioSound(*file, sink);
    }
    {
        auto file = Vorn::MemFile::Create(data, static_cast<int32_t>(size), "rb", false);
        Vorn::fuzz::CheckingSoundSink sink(Vorn::MaxSoundBytes);
        (void)Vorn::ReadOggSound(*file, sink);
    }
    return 0;
}
