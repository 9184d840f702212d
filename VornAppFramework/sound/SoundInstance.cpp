#include "VornAppFramework/sound/SoundInstance.h"

namespace Vorn {

SoundInstance::~SoundInstance() = default;

void SoundInstance::SetPan(int /*pan*/) {}

bool SoundInstance::Play(bool /*looping*/, bool /*autoRelease*/)
{
    return false;
}

} // namespace Vorn
