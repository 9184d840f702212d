/*
 * Brings up the display on the main window, passes redraws and mode changes on to it, and reports
 * on video memory and textures. The first InitDisplay makes the display object and later calls
 * initialise the same one again; the other methods that use it test for null, so they can run
 * before that. The stored "Is3D" choice is read when the display is made, dropped after a fresh 3D
 * test, and set to false when the player declines acceleration. x3dType carries the renderer
 * choice from Cycle3DImpl into the next InitDisplay.
 */
#include "VornAppFramework/app/PlatformWin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/LockSection.h"
#include "VornAppFramework/display/D3D7Interface.h"
#include "VornAppFramework/display/D3DTester.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/display/X3DInterfaceImpl.h"
#include "VornAppFramework/display/X3DTextureData.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/ddraw/DDraw.h"
#include "host/msgbox/MsgBox.h"
#include "host/settings/Settings.h"

#include <array>
#include <cstdio>

namespace Vorn {

namespace {

// Direct3D 7 and Direct3D 9.
constexpr int32_t X3DTypeCount = 2;

// The format must hold exactly one %s. Results longer than 255 characters are cut off, which the
// short statistics lines do not reach.
std::string Format(const char* format, const std::string& value)
{
    char text[256];
    std::snprintf(text, sizeof text, format, value.c_str());
    return text;
}

// Caps only the upper end, at the largest int the formatter can take; negative values pass
// through.
std::string Thousands(int64_t value)
{
    const int64_t largest = 0x7FFFFFFF;
    return FormatThousandsNarrow(static_cast<int>(value > largest ? largest : value));
}

} // namespace

// Returns 0 on success and otherwise the display's own error code. The steps after Init run only
// on success, so after a failure the widget manager keeps the screen image it had.
int32_t PlatformWin::InitDisplay(bool createWindow)
{
    app->fullRedraw = false;
    bool displayMade = false;
    if (display == nullptr) {
        display = new DDInterface(app, x3dType);
        app->display = display;
        displayMade = true;
        bool stored3D = false;
        // Without a stored value nothing here changes, and try3D stays as it was. With one, a
        // pending try3D is turned into test3D, a stored true asks for the test as well, and the
        // display starts from the stored choice.
        if (app->RegistryReadBoolean("Is3D", stored3D)) {
            if (app->try3D) {
                app->try3D = false;
                app->test3D = true;
            }
            if (stored3D)
                app->test3D = true;
            display->is3D = stored3D;
        }
    }

    if (createWindow && !CreateMainWindow())
        std::fprintf(stderr, "the main window could not be made\n");

    app->BeforeDisplayInit();
    app->DeleteImageSoftwareBuffers();
    int32_t result = 0;
    {
        // The 3D test keeps its result among the settings: one write for all of it.
        const host::SettingsBatchScope batch;
        // The window may be one made by an earlier call, as createWindow can be false. x3dType is
        // negative until a renderer has been picked.
        result = display->Init(mainWindow.get(), app->isPhysWindowed, x3dType);
    }
    app->WriteDemoHeader();
    if (result != 0)
        return result;
    app->ApplyImageCommitOptions();
    // Init may have replaced the screen image, so the pointer is fetched again after each success,
    // and all widgets are marked to be drawn onto it.
    app->widgetManager->screenImage = display->GetScreenImage();
    app->widgetManager->MarkAllDirty();
    app->AfterDisplayInit();

    // A fresh 3D test means the video hardware may have changed: the stored choice goes.
    if (displayMade && display->tester != nullptr && display->tester->NewResult())
        static_cast<void>(app->RegistryEraseValue("Is3D"));

    // Focus is read again only for a window made in this call; otherwise the flag keeps its value.
    if (createWindow && mainWindow != nullptr)
        app->hasFocus = mainWindow->HasInputFocus();
    return 0;
}

// The display mode is put back only in full screen, but the window is hidden in both modes.
void PlatformWin::RestoreDisplayMode()
{
    if (display != nullptr && !app->isPhysWindowed)
        display->RestoreDisplayMode();
    if (mainWindow != nullptr)
        mainWindow->Hide();
}

void PlatformWin::EnterPopupMode()
{
    if (!app->isPhysWindowed && display != nullptr)
        display->OnFullScreenFocus(true);
}

// Unlike EnterPopupMode this does not look at the window mode, so the popup state also ends if the
// game became windowed in between.
void PlatformWin::LeavePopupMode()
{
    if (display != nullptr)
        display->OnFullScreenFocus(false);
}

// Returns true when the question was asked, whatever the answer. Only No changes the setting; any
// other answer leaves it alone.
bool PlatformWin::Confirm3DAcceleration()
{
    if (!RenderTargetFailed || app->IsScreenSaver())
        return false;
    const DualString caption = DualString(app->companyName) + " "
        + app->GetString("HARDWARE_ACCEL_CONFIRMATION", "Hardware Acceleration Confirmation");
    const DualString text = app->GetString(
        "HARDWARE_ACCEL_NOT_WORKING",
        "Hardware Acceleration may not have been working correctly during this session.\r\n"
        "If you noticed graphics problems, you may want to turn off Hardware Acceleration.\r\n"
        "Would you like to keep Hardware Acceleration switched on?");
    if (MessageBox(text, caption, host::MB_YESNO | host::MB_ICONQUESTION, false) == host::IDNO)
        static_cast<void>(app->RegistryWriteBoolean("Is3D", false));
    return true;
}

bool PlatformWin::NeedsNewWindowFor3D()
{
    return false;
}

// False means there is no display or the redraw failed. Clearing the flag on failure also keeps
// Confirm3DAcceleration from asking its question because of a lost device.
bool PlatformWin::RedrawDisplay(const Rect* updateRect)
{
    if (display == nullptr)
        return false;
    if (display->Redraw(updateRect))
        return true;
    // A device lost during a redraw is no sign that the hardware renderer misbehaves.
    RenderTargetFailed = false;
    return false;
}

// The caller receives a newly allocated image, or null before the display exists.
DDImage* PlatformWin::CreateDisplayImage()
{
    return display != nullptr ? new DDImage(display) : nullptr;
}

// Gathers the numbers first and then builds the text. Parts that depend on the renderer's type are
// left out when it is missing or not an X3DInterfaceImpl.
std::string PlatformWin::VideoStatsText()
{
    uint32_t totalVideo = 0;
    uint32_t freeVideo = 0;
    if (display != nullptr && display->directDraw != nullptr) {
        host::DDSCaps2 caps;
        caps.caps = host::DDSCAPS_VIDEOMEMORY;
        // After a failed query both values are cleared, so the report shows 0/0 and not a
        // half-filled pair.
        if (display->directDraw->GetAvailableVidMem(&caps, &totalVideo, &freeVideo) != host::DD_OK) {
            totalVideo = 0;
            freeVideo = 0;
        }
    }

    // Texture formats 1 A8R8G8B8, 2 A4R4G4B4, 4 R5G6B5, 8 Palette8.
    struct FormatTally {
        int32_t format = 0;
        const char* name = "";
        int32_t count = 0;
        int64_t bytes = 0;
    };
    std::array<FormatTally, 4> formats { { { 1, "A8R8G8B8" }, { 2, "A4R4G4B4" }, { 4, "R5G6B5" }, { 8, "Palette8" } } };
    int64_t imageMemory = 0;
    int64_t textureMemory = 0;
    size_t imageCount = 0;
    {
        // Held only while the images are counted; the text is built afterwards from the sums.
        LockScope lock(app->lock);
        imageCount = app->imageSet.size();
        for (MemoryImage* image : app->imageSet) {
            imageMemory += image->GetMemSize();
            if (image->textureData == nullptr)
                continue;
            textureMemory += image->textureData->memSize;
            // A texture in a format outside the table counts in textureMemory but in no tally, so
            // the lines per format can add up to less than the total.
            for (FormatTally& tally : formats) {
                if (tally.format == image->textureData->pixelFormat) {
                    ++tally.count;
                    tally.bytes += image->textureData->memSize;
                }
            }
        }
    }

    const bool is3D = app->Is3DAccelerated();
    const char* support = "Unsupported";
    // The stronger result is tested first, since a clean test would otherwise be reported as
    // merely passed.
    if (display != nullptr && display->Is3DTestClean())
        support = "Recommended";
    else if (display != nullptr && display->Is3DTestPassed())
        support = "Supported";
    std::string text = "3D-Mode is " + std::string(is3D ? "On" : "Off") + " (3D is " + support + " on this system)\r\n";
    const std::string implName = display != nullptr && display->renderer != nullptr ? display->renderer->name : "";
    text += "3D Impl Name: " + implName + "\r\n\r\n";
    auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    const auto* common = display != nullptr ? dynamic_cast<const X3DInterfaceImpl*>(display->renderer) : nullptr;
    if (common != nullptr) {
        text += "SharedTextures (alt-shift): " + onOff(common->SharedTextures) + "\r\n";
        text += "DrawPrimAccum (alt): " + onOff(common->DrawPrimAccum) + "\r\n";
        text += "LagPrevent (control-alt): " + onOff(common->LagPrevent) + "\r\n";
        text += "AllowNonPow2 (control-alt-shift): " + onOff(AllowNonPow2) + "\r\n";
        // The flag has the opposite sense of the label: textures that must be powers of two mean
        // "no".
        text += std::string("NonPow2Capable: ") + (Pow2TexturesRequired ? "no" : "yes") + "\r\n";
    }
    text += "\r\n";
    // The sum is divided once at the end, so less than 1 KB is lost overall and not for each
    // image.
    text += Format("Total Image Mem: %s KB\r\n", Thousands(imageMemory / 1024));
    text += "Num Images: " + std::to_string(imageCount) + "\r\n";
    const int32_t soundCount = app->soundManager != nullptr ? app->soundManager->GetNumSounds() : 0;
    text += "Num Sounds: " + std::to_string(soundCount) + "\r\n";
    // Shows used / total. With 67108864 bytes in all and 16777216 free, that is 49152 of 65536 KB.
    // The subtraction is done in 64 bits, so a free value above the total cannot wrap around.
    text += "Video Memory: " + Thousands((static_cast<int64_t>(totalVideo) - freeVideo) / 1024) + "/"
        + Thousands(static_cast<int64_t>(totalVideo) / 1024) + " KB\r\n";
    text += Format("Texture Memory: %s KB\r\n", Thousands(textureMemory / 1024));
    if (common != nullptr && !common->sharedTextureRegistry.empty()) {
        std::string pages;
        // Jumps from one key to the next, since the registry can hold several entries under one
        // key. Keys 1, 1 and 8 give "1 (2 0), 8 (1 0)".
        for (auto group = common->sharedTextureRegistry.begin(); group != common->sharedTextureRegistry.end();
             group = common->sharedTextureRegistry.upper_bound(group->first)) {
            if (!pages.empty())
                pages += ", ";
            // TODO: the atlases keep no last-use stamp yet, so their summed age shows as 0.
            pages += FormatStringNarrow("%d (%d 0)", group->first,
                            static_cast<int>(common->sharedTextureRegistry.count(group->first)));
        }
        text += "SharedTextures: " + pages + "\r\n";
    }
    for (const FormatTally& tally : formats)
        text += std::string(tally.name) + ": " + std::to_string(tally.count) + " - " + Thousands(tally.bytes / 1024)
            + " KB\r\n";
    return text;
}

void PlatformWin::ShowVideoStats()
{
    app->MsgBox(VideoStatsText(), "Video Stats", 0);
}

void PlatformWin::Cycle3DImpl(int32_t step)
{
    // No renderer was picked yet, so the step starts from the one in use.
    if (x3dType < 0 && display != nullptr)
        x3dType = display->rendererType;
    const int32_t next = x3dType + step;
    // Wraps at both ends: from 1 a step of +1 gives 2 % 2 = 0, and from 0 a step of -1 gives -1
    // and so the last type, 1.
    x3dType = next < 0 ? X3DTypeCount - 1 : next % X3DTypeCount;
    // Must come before the name is read, so that the message shows the renderer in use after the
    // change.
    app->ReapplyScreenMode();
    const std::string implName = display != nullptr && display->renderer != nullptr ? display->renderer->name : "";
    app->MsgBox("3D Impl Name: " + implName, "3D Impl Type", 0);
    app->widgetManager->MarkAllDirty();
}

} // namespace Vorn
