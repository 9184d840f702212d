#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Vorn {

namespace {

// The fatal popup of a display that cannot be initialised at all.
void DisplayFailurePopup(VornAppBase& app, int result)
{
    DualString text = app.GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ");
    std::string detail = NativeDisplay::ResultName(result) + " ";
    if (app.display != nullptr)
        detail += app.display->errorText;
    text.Append(detail);
    app.Popup(text, true);
}

// A scaled size as an int32: a float outside the int32 range, or NaN (a logical size of 0 gives an
// aspect of 0 or infinity), has no defined conversion, so it is clamped, NaN to 0.
int32_t SaturatingInt(float value)
{
    // 2^31 is exact in a float; INT32_MAX is not, it rounds up to 2^31.
    constexpr float Limit = 2147483648.0f;
    if (std::isnan(value))
        return 0;
    if (value >= Limit)
        return std::numeric_limits<int32_t>::max();
    if (value < -Limit)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace

int VornAppBase::SetDisplayMode(int mode)
{
    const int inEffectWidth = GetWindowWidth();
    const int inEffectHeight = GetWindowHeight();
    const int result = platform->InitDisplay(mode != 0);
    if (result != DisplayResultOk)
        return result;
    if (width > 0 && height > 0 && inEffectWidth > 0 && inEffectHeight > 0) {
        windowScaleX = static_cast<float>(inEffectWidth) / static_cast<float>(width);
        windowScaleY = static_cast<float>(inEffectHeight) / static_cast<float>(height);
        logicalScaleX = static_cast<float>(width) / static_cast<float>(inEffectWidth);
        logicalScaleY = static_cast<float>(height) / static_cast<float>(inEffectHeight);
    }
    // Window coordinates map onto the logical area through the part of the window the frame is
    // shown in; a platform that made no display keeps them one to one.
    const Rect logicalRect(0, 0, width, height);
    widgetManager->SetInputRects(logicalRect, display != nullptr ? display->GetPresentationRect() : logicalRect);
    return DisplayResultOk;
}

void VornAppBase::MakeWindow()
{
    inputQueue.clear();
    drawingSuspended = false;
    if (!usePreferredSize) {
        const int currentWidth = GetWindowWidth();
        const int currentHeight = GetWindowHeight();
        const int wantedWidth = windowWidth > 0 ? windowWidth : currentWidth;
        const int wantedHeight = windowHeight > 0 ? windowHeight : currentHeight;
        if (wantedWidth != currentWidth || wantedHeight != currentHeight) {
            windowWidth = currentWidth;
            windowHeight = currentHeight;
        }
    }
    const int result = SetDisplayMode(1);
    if (windowed && result == DisplayResultInvalidColorDepth) {
        if (forceWindowed) {
            Popup(GetString("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."), true);
            return;
        }
        switchedToFullScreen = true;
        SetWindowed(false);
        return;
    }
    if (!windowed && (result == DisplayResultExclusiveFail || result == DisplayResultDisplayChangeFail)) {
        forceWindowed = true;
        SetWindowed(true);
        return;
    }
    if (result == DisplayResultUnknown) {
        Set3D(false, true);
        return;
    }
    if (HandleDisplayError(result))
        return;
    if (result == DisplayResultOk) {
        minimizedNow = false;
        SetMinimized(false);
        UpdateActive();
        platform->StartUpdateTimer();
        return;
    }
    if (Is3DAccelerated())
        Set3D(false, true);
    else
        DisplayFailurePopup(*this, result);
}

bool VornAppBase::HandleDisplayError(int result)
{
    if (result != DisplayResultDisplayScaleFail || !usePreferredSize)
        return false;
    usePreferredSize = false;
    preferredWidth = 0;
    preferredHeight = 0;
    ReapplyScreenMode();
    usePreferredSize = true;
    return true;
}

void VornAppBase::SwitchScreenMode(bool toWindowed, bool to3D, bool force)
{
    bool wanted = toWindowed;
    if (switchedToFullScreen)
        wanted = false;
    else if (forceWindowed)
        wanted = true;
    if (wanted == windowed && !force) {
        Set3D(to3D, true);
        return;
    }
    Set3D(to3D, false);
    windowed = wanted;
    MakeWindow();
    if (!initDone)
        return;
    // While a link is pending the browser keeps the focus.
    platform->ShowWindow(urlPending ? ShowCommandNoActivate : ShowCommandNormal);
    if (!urlPending)
        platform->BringToFront();
    platform->AttachSoundWindow();
}

void VornAppBase::SetWindowed(bool toWindowed)
{
    SwitchScreenMode(toWindowed, Is3DAccelerated(), false);
}

void VornAppBase::ReapplyScreenMode()
{
    SwitchScreenMode(windowed, Is3DAccelerated(), true);
}

void VornAppBase::Set3D(bool on, bool reinitialise)
{
    // Without a display there is no renderer to switch; the display made later asks afresh.
    if (display == nullptr || display->is3D == on)
        return;
    is3DChanged = true;
    display->is3D = on;
    if (!reinitialise)
        return;
    if (platform->NeedsNewWindowFor3D()) {
        ReapplyScreenMode();
        return;
    }
    const int result = SetDisplayMode(0);
    if (result == DisplayResultOk || HandleDisplayError(result))
        return;
    if (on)
        Set3D(false, reinitialise);
    else
        DisplayFailurePopup(*this, result);
}

void VornAppBase::GetDesktopSize(int& outWidth, int& outHeight)
{
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    platform->GetMaxWindowSize(true, areaWidth, areaHeight);
    outWidth = areaWidth;
    outHeight = areaHeight;
}

void VornAppBase::ClampPreferredSize()
{
    int inEffectWidth = 0;
    int inEffectHeight = 0;
    GetWindowSize(inEffectWidth, inEffectHeight);
    if (preferredWidth < inEffectWidth || preferredHeight < inEffectHeight) {
        preferredWidth = 0;
        preferredHeight = 0;
        EnlargePreferredSize();
        return;
    }
    int areaWidth = 0;
    int areaHeight = 0;
    GetDesktopSize(areaWidth, areaHeight);
    const float aspect = static_cast<float>(inEffectWidth) / static_cast<float>(inEffectHeight);
    // The stored height is cut to the work area before the aspect scales it, so a stored value as
    // large as 2147483647 never reaches the product; the width then follows the height in both
    // cases, as the cut height's width would.
    if (preferredHeight >= areaHeight)
        preferredHeight = areaHeight;
    if (keepAspect)
        preferredWidth = SaturatingInt(static_cast<float>(preferredHeight) * aspect);
    if (preferredWidth >= areaWidth) {
        preferredWidth = areaWidth;
        if (keepAspect)
            preferredHeight = SaturatingInt(static_cast<float>(areaWidth) / aspect);
    }
    windowWidth = preferredWidth;
    windowHeight = preferredHeight;
}

void VornAppBase::EnlargePreferredSize()
{
    if (!resizable || desktopFraction <= 0.0f)
        return;
    const int64_t inEffectWidth = windowWidth > 0 ? windowWidth : GetWindowWidth();
    const int64_t inEffectHeight = windowHeight > 0 ? windowHeight : GetWindowHeight();
    if (inEffectWidth <= 0 || inEffectHeight <= 0)
        return;
    int areaWidth = 0;
    int areaHeight = 0;
    GetDesktopSize(areaWidth, areaHeight);
    // 64-bit products: a work area of 10000 pixels times a large window would overflow 32 bits.
    if (areaWidth < areaHeight) {
        const int64_t target = static_cast<int64_t>(static_cast<float>(areaWidth) * desktopFraction);
        if (inEffectWidth < target) {
            windowWidth = static_cast<int32_t>(target);
            windowHeight = static_cast<int32_t>(inEffectHeight * target / inEffectWidth);
        }
    } else {
        const int64_t target = static_cast<int64_t>(static_cast<float>(areaHeight) * desktopFraction);
        if (inEffectHeight < target) {
            windowWidth = static_cast<int32_t>(inEffectWidth * target / inEffectHeight);
            windowHeight = static_cast<int32_t>(target);
        }
    }
}

void VornAppBase::ResizeWindow(int32_t newWidth, int32_t newHeight, bool force)
{
    if (!windowed || !resizable || newWidth <= 0 || newHeight <= 0)
        return;
    // The window never gets smaller than the logical game area.
    newWidth = std::max(newWidth, width);
    newHeight = std::max(newHeight, height);
    int32_t& targetWidth = resizeChangesLogicalSize ? width : windowWidth;
    int32_t& targetHeight = resizeChangesLogicalSize ? height : windowHeight;
    if (targetWidth == newWidth && targetHeight == newHeight && !force)
        return;
    targetWidth = newWidth;
    targetHeight = newHeight;
    const int result = SetDisplayMode(0);
    if (result != DisplayResultOk) {
        if (!HandleDisplayError(result)) {
            windowWidth = 0;
            windowHeight = 0;
            ReapplyScreenMode();
        }
        return;
    }
    preferredWidth = newWidth;
    preferredHeight = newHeight;
    WindowResized();
    widgetManager->MarkAllDirty();
    Redraw(false);
}

} // namespace Vorn
