/*
 * Supplies the interface's destructor and a PlayOnce that forwards to Play.
 */
#include "VornAppFramework/sound/SoundInstance.h"

namespace Vorn {

SoundInstance::~SoundInstance() = default;

bool SoundInstance::PlayOnce(int /*ignored*/, bool autoRelease)
{
    return Play(false, autoRelease);
}

} // namespace Vorn
