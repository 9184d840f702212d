#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/resources/ResourceManager.h"
#include "VornAppFramework/resources/UserDataMgr.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/WidgetManager.h"

namespace Vorn {

VornAppBase::~VornAppBase()
{
    // TODO: the shut-down, the platform's pre-destruction step and the hardware-acceleration
    // question come with start-up and shut-down.
    for (auto& [id, dialog] : dialogMap) {
        widgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    dialogMap.clear();
    dialogList.clear();
    // Objects still waiting for deletion belong to nobody else; nothing can use them any more.
    for (auto& [depth, object] : deferredDeletes)
        delete object;
    deferredDeletes.clear();
    widgetManager.reset();
    resourceManager.reset();
    // TODO: delete the image cache, the debug overlay objects and the shared images once they exist.
    musicInterface.reset();
    soundManager.reset();
    // TODO: the platform destroys the window together with the display once windows exist.
    delete display;
    display = nullptr;
    gVornApp = nullptr;
    // TODO: write the demo file when recording, and delete the program-wide pak.
    platform.reset();
    userData.reset();
}

// TODO: the platform's sound manager and music interface choice is missing; the silent ones serve.
void VornAppBase::InitSound()
{
    soundManager = std::make_unique<SoundManager>();
    musicInterface.reset(CreateMusicInterface());
}

// TODO: the platform's music interface is not asked yet; the silent one serves.
MusicInterface* VornAppBase::CreateMusicInterface()
{
    return new MusicInterface();
}

// TODO: the orderly shut-down is missing.
void VornAppBase::Shutdown() {}

// TODO: bringing this instance to the front is missing.
void VornAppBase::HandleInstanceMessage(int64_t /*param*/, int64_t /*extra*/) {}

// TODO: signalling the running instance is missing.
void VornAppBase::SwitchToOtherInstance() {}

// TODO: the loading thread and the main loop are not started yet.
void VornAppBase::Start() {}

// TODO: the start-up sequence is missing.
void VornAppBase::InitApp() {}

// TODO: opening the default pak is missing.
void VornAppBase::OpenPak() {}

// TODO: loading progress is missing; reports none.
double VornAppBase::GetLoadingThreadProgress()
{
    return 0.0;
}

} // namespace Vorn
