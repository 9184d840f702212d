// Hostile bytes for the sound cache reader: the RIFF header, chunk lengths, the "fmt ", "dep " and
// "xor " chunks and the data. A refusal is the expected failure; a crash, a hang, a buffer larger
// than the file or a sanitizer report is a bug.

#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/sound/DSoundFiles.h"

#include "tests/fuzz/SoundSinkFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFF)
        return 0;
    auto file = Vorn::MemFile::Create(data, static_cast<int32_t>(size), "rb", false);
    Vorn::fuzz::CheckingSoundSink sink(size);
    // Every source is as old as the file says half the time: the time is a byte of the name.
    const auto fileTime = [](const std::string& name) -> uint64_t { return name.empty() ? 0 : uint8_t(name[0]); };
    (void)Vorn::ReadWaveSound(*file, sink, fileTime);
    return 0;
}
