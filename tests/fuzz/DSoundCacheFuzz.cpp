// Hostile bytes for the sound cache reader: the RIFF header, chunk lengths, the "fmt ", "dep " and
// "xor " chunks and the data. A refusal is the expected failure; a crash, a hang, a buffer larger
// than the file or a sanitizer report is a bug.

#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/sound/DSoundFiles.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Takes the PCM as the DirectSound buffer would, checking what the reader asks for.
class CheckingSink final : public Vorn::SoundBufferSink {
public:
    explicit CheckingSink(size_t inputSize) : limit(inputSize) {}

    uint8_t* Open(const Vorn::SoundFormat& format, uint32_t bytes) override
    {
        using Vorn::fuzz::Check;
        Check(!opened && bytes != 0 && bytes <= limit);
        Check((format.channels == 1 || format.channels == 2) && (format.bits == 8 || format.bits == 16));
        opened = true;
        buffer.assign(bytes, 0);
        return buffer.data();
    }
    bool Close() override
    {
        Vorn::fuzz::Check(opened);
        return true;
    }

private:
    size_t limit;
    bool opened = false;
    std::vector<uint8_t> buffer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFF)
        return 0;
    auto file = Vorn::MemFile::Create(data, static_cast<int32_t>(size), "rb", false);
    CheckingSink sink(size);
    // Every source is as old as the file says half the time: the time is a byte of the name.
    const auto fileTime = [](const std::string& name) -> uint64_t { return name.empty() ? 0 : uint8_t(name[0]); };
    (void)Vorn::ReadWaveSound(*file, sink, fileTime);
    return 0;
}
