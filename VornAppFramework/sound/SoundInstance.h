#pragma once

namespace Vorn {

// One playable copy of a loaded sound. The base plays nothing.
class SoundInstance {
public:
    SoundInstance() = default;
    virtual ~SoundInstance();
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;

    virtual void SetPan(int pan);
    virtual bool Play(bool looping, bool autoRelease);
};

} // namespace Vorn
