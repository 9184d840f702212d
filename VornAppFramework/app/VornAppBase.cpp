/*
 * Builds the application object, connects it to the platform, images, sound and widgets, and gives
 * its hooks their default behaviour, often an empty body or a fixed answer. The constructor
 * creates the platform first, then publishes gVornApp and the interfaces, then makes the managers.
 * Open dialogs are held in a map by id and in a list, in step with the widget manager: AddDialog
 * enters them and KillDialog undoes it. Images register in a set that shares its lock with sound.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/rasteriser/TriFill.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/sound/SoundInstance.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "VornAppFramework/userdata/UserDataMgr.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/time/Time.h"

#include <algorithm>

namespace Vorn {

// Null until the constructor has made its platform, so code that can run earlier must test it.
VornAppBase* gVornApp = nullptr;

namespace {

constexpr int OkButtonId = 1000;
constexpr int CancelButtonId = 1001;

// The id an application's own dialog button reaches its ButtonListener operations under, or 0
// for a button that is not forwarded.
int ListenerIdFor(int dialogId, int buttonId)
{
    // Dialog 5 reports OK as 2005 and Cancel as 3005.
    if (buttonId == OkButtonId)
        return dialogId + 2000;
    if (buttonId == CancelButtonId)
        return dialogId + 3000;
    return 0;
}

const std::pair<const char*, const char*> DefaultTexts[] = {
    { "DIALOG_BUTTON_OK", "OK" },
    { "DIALOG_BUTTON_CANCEL", "CANCEL" },
    { "UPDATE_CHECK_TITLE", "Update Check" },
    { "UPDATE_CHECK_BODY", "Checking if there are any updates available for this product ..." },
    { "UP_TO_DATE_TITLE", "Up to Date" },
    { "UP_TO_DATE_BODY", "There are no updates available for this product at this time." },
    { "NEW_VERSION_TITLE", "New Version" },
    { "NEW_VERSION_BODY",
      "There is an update available for this product.  Would you like to visit the web site to download it?" },
};

} // namespace

// The lock and the field defaults come first, from the member initialisers.
VornAppBase::VornAppBase()
{
    startTick = host::TickCountMs();
    lastPresentTime = startTick;
    nextPresentTime = startTick;
    // An index up to 255 maps to itself and a larger one to 255, so two channels added as 200 +
    // 100 come out as 255 without a comparison.
    for (size_t i = 0; i < add8.size(); ++i)
        add8[i] = static_cast<uint8_t>(std::min<size_t>(i, 255));

    // The platform, the user-data store and the loaders reach the application through gVornApp
    // while this constructor still runs; images, fonts, section parsers and sound through the
    // interfaces installed with it.
    if (constructDesktopPlatform)
        platform = std::make_unique<PlatformWin>(this);
    else
        platform = std::make_unique<Platform>(this);
    gVornApp = this;
    SetDefaultImageRegistry(this);
    SetRetryPrompt(this);
    SetSoundOwner(this);
    userData = std::make_unique<UserDataMgr>(this);
    ImageLib::InstallLoaders();
    TriFillInitTable();
    // The additive fillers saturate through the application's table.
    TriFillSetAddTable(add8.data());

    const std::string executablePath = platform->GetExecutablePath();
    ProgramFolder = GetFileDir(executablePath, true);
    changeDir = GetFileDir(executablePath, false);
    // PlatformWin gives a version only for the running program's own path, so this must be the
    // very string GetExecutablePath returned.
    versionString = platform->GetFileVersion(executablePath);

    // Stored during construction, so a text set later under the same id replaces the default.
    for (const auto& [id, text] : DefaultTexts)
        stringProps[id] = text;

    widgetManager = std::make_unique<WidgetManager>(this);
    resourceManager = std::make_unique<ResourceManager>(this);
}

void VornAppBase::DialogButtonPress(int dialogId, int buttonId)
{
    if (const int id = ListenerIdFor(dialogId, buttonId); id != 0)
        ButtonPress(id);
}

void VornAppBase::DialogButtonDepress(int dialogId, int buttonId)
{
    // This notice closes whichever button is released, and its buttons are not forwarded as
    // listener ids.
    if (dialogId == SaveFailedDialogId) {
        KillDialog(dialogId);
        return;
    }
    if (const int id = ListenerIdFor(dialogId, buttonId); id != 0)
        ButtonDepress(id);
}

void VornAppBase::ApplyImageCommitOptions()
{
    for (MemoryImage* image : imageSet)
        image->ApplyCommitOptions();
}

void VornAppBase::DeleteImageSoftwareBuffers()
{
    for (MemoryImage* image : imageSet)
        image->DeleteSoftwareBuffers();
}

void VornAppBase::DeleteImageCachedData()
{
    // AddMemoryImage and RemoveMemoryImage change the set under the same lock, so another thread
    // cannot alter it during this walk.
    LockScope scope(lock);
    for (MemoryImage* image : imageSet)
        image->DeleteCachedData();
}

void VornAppBase::LoadingThreadCompleted() {}

void VornAppBase::Init() {}
void VornAppBase::Cleanup() {}
void VornAppBase::MainLoopExited() {}
void VornAppBase::LoadingThreadProc() {}

void VornAppBase::SendSuspendEvent()
{
    // The flag changes before the event goes out, so handlers already see the new state; resuming
    // keeps the same order.
    suspended = true;
    AppRequest request;
    AppEvent(26, request);
}

void VornAppBase::SendResumeEvent()
{
    suspended = false;
    AppRequest request;
    AppEvent(27, request);
}

void VornAppBase::PreTerminate() {}

Dialog* VornAppBase::NewDialog(int id, bool modal, const DualString& header, const DualString& lines,
                               const DualString& footer, int buttonMode)
{
    // The caller holds the new dialog until AddDialog registers it; KillDialog later arranges its
    // deletion.
    return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

void VornAppBase::PreDisplayHook() {}
void VornAppBase::PostLoadHook() {}
void VornAppBase::NewTestResultHook() {}
void VornAppBase::FilesDropped(void* /*dropHandle*/) {}

bool VornAppBase::IncludeInImageDump(MemoryImage* /*image*/)
{
    return true;
}


void VornAppBase::RefreshAllWidgets()
{
    widgetManager->MarkAllDirty();
    widgetManager->RefreshAll();
}

int VornAppBase::AppEvent(int code, AppRequest& request)
{
    // Code 1 with a non-zero value starts the minimised pause only if AllowPause agrees, while
    // code 2 ends it without asking. In both cases the widgets still receive the event, and their
    // answer is the result.
    if (code == 1 && request.value != 0) {
        if (AllowPause())
            SetMinimizedPause(true);
    } else if (code == 2) {
        SetMinimizedPause(false);
    }
    return widgetManager->OnAppEvent(code, request);
}

void VornAppBase::UrlOpenFailed(const std::string& /*url*/)
{
    urlPending = false;
}

void VornAppBase::UrlOpened(const std::string& /*url*/)
{
    // Cleared on success as on failure, but only a successful opening can go on to shut the
    // program down.
    urlPending = false;
    if (quitAfterUrl)
        Shutdown();
}

void VornAppBase::CrashReportHook(std::map<std::string, std::string>& /*formFields*/) {}

void VornAppBase::BeforeDisplayInit() {}
void VornAppBase::AfterDisplayInit() {}

bool VornAppBase::SkipChangeDir(const std::string& /*folder*/)
{
    return false;
}

void VornAppBase::PlaySample(int soundId, int pan)
{
    // Running without a sound manager is allowed, and an id that yields no instance is likewise
    // passed over in silence.
    if (soundManager == nullptr)
        return;
    if (SoundInstance* sound = soundManager->GetSoundInstance(soundId); sound != nullptr) {
        // The pan is set before playing, so the sound does not start at another position.
        sound->SetPan(pan);
        sound->Play(false, true);
    }
}

void VornAppBase::PlaySample(int soundId)
{
    if (soundManager == nullptr)
        return;
    if (SoundInstance* sound = soundManager->GetSoundInstance(soundId); sound != nullptr)
        sound->Play(false, true);
}

double VornAppBase::GetMusicVolume()
{
    return musicVolume;
}

double VornAppBase::GetSfxVolume()
{
    return sfxVolume;
}

bool VornAppBase::IsMuted()
{
    // This is a count, not a flag: at 2, lowering it by one still leaves the sound muted.
    return muteCount > 0;
}

int VornAppBase::GetWindowWidth()
{
    // The window's own size counts only when useWindowSize and windowed are both set; otherwise
    // the display mode's does. A value of zero or less falls back to the application's size, so
    // modeWidth 0 with width 800 gives 800. GetWindowHeight follows the same rule.
    const int inEffect = useWindowSize && windowed ? windowWidth : modeWidth;
    return inEffect <= 0 ? width : inEffect;
}

int VornAppBase::GetWindowHeight()
{
    const int inEffect = useWindowSize && windowed ? windowHeight : modeHeight;
    return inEffect <= 0 ? height : inEffect;
}

void VornAppBase::GetWindowSize(int& outWidth, int& outHeight)
{
    outWidth = GetWindowWidth();
    outHeight = GetWindowHeight();
}

bool VornAppBase::CanMakeDialogs()
{
    return true;
}

bool VornAppBase::AllowPause()
{
    return false;
}

Dialog* VornAppBase::DoDialog(int id, bool modal, const DualString& header, const DualString& lines,
                              const DualString& footer, int buttonMode)
{
    // An open dialog with this id is closed before its successor is built, so its modal state has
    // ended by then.
    KillDialog(id);
    Dialog* dialog = NewDialog(id, modal, header, lines, footer, buttonMode);
    AddDialog(id, dialog);
    return dialog;
}

Dialog* VornAppBase::GetDialog(int id)
{
    const auto found = dialogMap.find(id);
    return found == dialogMap.end() ? nullptr : found->second;
}

void VornAppBase::AddDialog(Dialog* dialog)
{
    AddDialog(dialog->dialogId, dialog);
}

void VornAppBase::AddDialog(int id, Dialog* dialog)
{
    // Overwriting the map entry alone would leave the old dialog in dialogList and the widget
    // manager, with no id to close it by.
    KillDialog(id);
    // Width 0 marks a dialog nobody has placed. It gets half the application's width, centred,
    // with its top a fifth of the way down: at 800 by 600 that is x 200, y 120, width 400. The
    // height is the one the dialog prefers at that width.
    if (dialog->width == 0) {
        const int dialogWidth = width / 2;
        dialog->Resize((width - dialogWidth) / 2, height / 5, dialogWidth, dialog->GetPreferredHeight(dialogWidth));
    }
    dialogMap[id] = dialog;
    dialogList.push_back(dialog);
    // Read once, so the layer pushed before the widget is added and the base-modal entry made
    // after it go together.
    const bool modal = dialog->IsModal();
    if (modal)
        widgetManager->PushModalLayer(dialog);
    widgetManager->AddWidget(dialog);
    if (dialog->initialFocusWidget != nullptr)
        widgetManager->SetFocus(dialog->initialFocusWidget);
    if (modal) {
        widgetManager->AddBaseModal(dialog);
        // Answered by the ModalClose in KillDialog, so an override that counts open modals stays
        // balanced.
        ModalOpen();
    }
}

bool VornAppBase::KillDialog(Dialog* dialog)
{
    return KillDialog(dialog->dialogId);
}

bool VornAppBase::KillDialog(int id)
{
    return KillDialog(id, true, true);
}

bool VornAppBase::KillDialog(int id, bool removeWidget, bool deleteDialog)
{
    const auto found = dialogMap.find(id);
    if (found == dialogMap.end())
        return false;
    Dialog* dialog = found->second;
    // A dialog closed while its result is still -1 ends with 0; a result already set is kept.
    if (dialog->result == -1)
        dialog->result = 0;
    // Both records go before the widget manager and ModalClose are called, so code reached from
    // there no longer finds this dialog and cannot close it twice.
    dialogList.remove(dialog);
    dialogMap.erase(found);
    // Deletion forces the removal even when removeWidget is false, since the widget manager must
    // not keep a pointer to a dialog about to go.
    if (removeWidget || deleteDialog)
        widgetManager->RemoveWidget(dialog);
    if (dialog->IsModal()) {
        ModalClose();
        widgetManager->RemoveBaseModal(dialog);
    }
    // Deletion is put off because the dialog may still be running its own button code, as when
    // DialogButtonDepress closes it. Without deleteDialog the object stays alive and the caller
    // must see to it.
    if (deleteDialog)
        SafeDeleteLater(dialog);
    return true;
}

int VornAppBase::GetDialogCount()
{
    return static_cast<int>(dialogMap.size());
}

void VornAppBase::ModalOpen() {}
void VornAppBase::ModalClose() {}

void VornAppBase::CloseRequested(bool force)
{
    // An unforced request has no effect here.
    if (force)
        Shutdown();
}

void VornAppBase::GotFocus()
{
    AppRequest request;
    AppEvent(5, request);
}

void VornAppBase::LostFocus() {}

bool VornAppBase::IsAltKeyUsed(int character)
{
    return character == '\r' || character == 'r' || character == 'R';
}

bool VornAppBase::KeyHook(int /*key*/, bool /*ctrl*/, bool /*alt*/)
{
    return false;
}

bool VornAppBase::KeyEventHook(int /*kind*/, int /*code*/, int /*flags*/)
{
    return false;
}

bool VornAppBase::PointerEventHook(int /*kind*/, int /*pointer*/, int /*pointerX*/, int /*pointerY*/)
{
    return false;
}

void VornAppBase::CloseHook() {}
void VornAppBase::DisplayInitHook() {}

std::string VornAppBase::GetCrashExtraText()
{
    return {};
}

void VornAppBase::WindowResized() {}

void VornAppBase::Maximized()
{
    // forceWindowed wins over the wish to go full screen.
    if (maximizeGoesFullScreen && !forceWindowed)
        SetWindowed(false);
}

void VornAppBase::PreDrawWidgets(Graphics& /*g*/) {}
void VornAppBase::PostDrawWidgets(Graphics& /*g*/) {}

void VornAppBase::LoadData() {}

bool VornAppBase::CanRestore()
{
    return !windowDisabled;
}

bool VornAppBase::Is3DAccelerated()
{
    // Without a display the answer is false, and the three display queries below follow the same
    // rule.
    return display != nullptr && display->is3D;
}

bool VornAppBase::GetDisplayStat()
{
    return display != nullptr && display->Is3DTestPassed();
}

bool VornAppBase::GetDisplayStat2()
{
    return display != nullptr && display->Is3DTestClean();
}

bool VornAppBase::GetDisplayStat3()
{
    return display != nullptr && display->PrefersHardware3D();
}

bool VornAppBase::IsResizable()
{
    return resizable;
}

void VornAppBase::SharedImageReleased()
{
    // Only leaves a mark; nothing is freed during the release itself.
    sharedImagesDirty = true;
}

const uint8_t* VornAppBase::SaturationTable() const
{
    // The same table the constructor gives to the additive fillers. The pointer leads into this
    // object and must not be used after it is gone.
    return add8.data();
}

void VornAppBase::ImageReloaded()
{
    ResetUpdateTimer(false);
}

void* VornAppBase::SoundWindow()
{
    // The hidden window is preferred whenever there is one; the result can still be null if
    // neither window exists.
    return hiddenHwnd != nullptr ? hiddenHwnd : hwnd;
}

int32_t VornAppBase::SoundUpdateCount()
{
    return updateCount;
}

LockSection& VornAppBase::SoundLock()
{
    // Sound shares the lock that guards the image set, so holding it for long also delays images
    // being added or removed.
    return lock;
}

bool VornAppBase::DeferSoundLoading()
{
    return deferLoading;
}

void VornAppBase::AddMemoryImage(MemoryImage* image)
{
    LockScope scope(lock);
    // The set holds plain pointers and owns nothing: an image must be taken out through
    // RemoveMemoryImage before it is destroyed, or the walks over the set would reach freed
    // memory.
    imageSet.insert(image);
}

void VornAppBase::RemoveMemoryImage(MemoryImage* image)
{
    LockScope scope(lock);
    imageSet.erase(image);
    // The display's 3D data for the image goes under the same lock, while the image is still there
    // to identify it.
    if (display != nullptr)
        display->Remove3DData(image);
}

void VornAppBase::PrepareImageTexture(MemoryImage* image)
{
    // Without a 3D display and its renderer there is no texture to prepare, and the image is left
    // as it is.
    if (display != nullptr && display->is3D && display->renderer != nullptr)
        display->renderer->CreateImageTexture(image);
}

void VornAppBase::RemoveImageFromDisplay(MemoryImage* image)
{
    // Unlike RemoveMemoryImage, this keeps the image in the set, so later walks still reach it.
    LockScope scope(lock);
    if (display != nullptr)
        display->Remove3DData(image);
}

bool VornAppBase::RecoverImageBits(MemoryImage* image)
{
    // False also when there is no display or renderer to ask.
    return display != nullptr && display->renderer != nullptr && display->renderer->RecoverBits(image);
}

bool VornAppBase::GetDisplayFormat(DisplayPixelFormat& format) const
{
    // Until the display reads its surface it has no depth and empty masks, which would pack
    // every pixel to nothing.
    if (display == nullptr || (display->bitsPerPixel != 16 && display->bitsPerPixel != 32))
        return false;
    // Written only on success; after false the caller's format is untouched.
    format = display->GetPixelFormat();
    return true;
}

} // namespace Vorn
