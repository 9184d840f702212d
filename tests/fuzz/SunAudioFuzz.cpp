// Hostile bytes for the Sun audio and Ogg Vorbis readers of the DirectSound path: the ".snd" header
// with its data offset, size, encoding, rate and channels, and Ogg pages handed to the integer
// decoder. A refusal is the expected failure; a crash, a hang, a buffer the file does not account
// for or a sanitizer report is a bug.

#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/sound/DSoundFiles.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class CheckingSink final : public Vorn::SoundBufferSink {
public:
    explicit CheckingSink(uint64_t most) : limit(most) {}

    uint8_t* Open(const Vorn::SoundFormat& format, uint32_t bytes) override
    {
        using Vorn::fuzz::Check;
        Check(!opened && bytes != 0 && bytes <= limit && bytes <= Vorn::MaxSoundBytes);
        Check((format.channels == 1 || format.channels == 2) && (format.bits == 8 || format.bits == 16));
        Check(format.rate >= Vorn::MinSoundRate && format.rate <= Vorn::MaxSoundRate);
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
    uint64_t limit;
    bool opened = false;
    std::vector<uint8_t> buffer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFF)
        return 0;
    {
        // Mu-law doubles the bytes of the data; nothing else grows.
        auto file = Vorn::MemFile::Create(data, static_cast<int32_t>(size), "rb", false);
        CheckingSink sink(uint64_t(size) * 2);
        (void)Vorn::ReadSunAudioSound(*file, sink);
    }
    {
        auto file = Vorn::MemFile::Create(data, static_cast<int32_t>(size), "rb", false);
        CheckingSink sink(Vorn::MaxSoundBytes);
        (void)Vorn::ReadOggSound(*file, sink);
    }
    return 0;
}
