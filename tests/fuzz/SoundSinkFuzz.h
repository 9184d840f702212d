#pragma once

#include "VornAppFramework/sound/DSoundFiles.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <vector>

namespace Vorn::fuzz {

// Takes the PCM a sound reader decodes as the DirectSound buffer would, checking what the reader
// asks for: one buffer at most, of a playable format, no larger than the file accounts for.
class CheckingSoundSink final : public SoundBufferSink {
public:
    explicit CheckingSoundSink(uint64_t mostBytes) : limit(mostBytes) {}

    uint8_t* Open(const SoundFormat& format, uint32_t bytes) override
    {
        Check(!opened && bytes != 0 && bytes <= limit && bytes <= MaxSoundBytes);
        Check((format.channels == 1 || format.channels == 2) && (format.bits == 8 || format.bits == 16));
        Check(format.rate >= MinSoundRate && format.rate <= MaxSoundRate);
        opened = true;
        buffer.assign(bytes, 0);
        return buffer.data();
    }
    bool Close() override
    {
        Check(opened);
        return true;
    }

private:
    uint64_t limit;
    bool opened = false;
    std::vector<uint8_t> buffer;
};

} // namespace Vorn::fuzz
