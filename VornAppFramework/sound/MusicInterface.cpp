#include "VornAppFramework/sound/MusicInterface.h"

namespace Vorn {

MusicInterface::~MusicInterface() = default;

void MusicInterface::SetVolume(double /*volume*/) {}
void MusicInterface::StopAllMusic() {}
void MusicInterface::PauseAllMusic() {}
void MusicInterface::ResumeAllMusic() {}
void MusicInterface::SetPaused(bool /*paused*/) {}
void MusicInterface::Update() {}

} // namespace Vorn
