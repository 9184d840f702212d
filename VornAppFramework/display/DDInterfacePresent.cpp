#include "VornAppFramework/display/DDInterface.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/LockSection.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/time/Time.h"
#include "host/window/Window.h"

#include <memory>
#include <optional>

namespace Vorn {

namespace {

// How long the beam is watched before a frame gives up waiting for it.
constexpr uint32_t BeamWaitLimitMs = 200;

// Set while a popup has sent the full-screen game to a window, so that a second popup report
// during the switch does not start another.
bool switchingForPopup = false;

host::DDRect ToDDRect(const Rect& rect)
{
    return { rect.x, rect.y, rect.x + rect.width, rect.y + rect.height };
}

} // namespace

bool DDInterface::Redraw(const Rect* clip)
{
    std::optional<LockScope> lock;
    if (application != nullptr)
        lock.emplace(application->lock);
    if (!initialised)
        return false;

    if (is3D) {
        // A renderer call failed since the last frame: give 3D up; the application initialises
        // the display again.
        if (!LastRendererError.empty()) {
            is3D = false;
            return false;
        }
        if (renderer != nullptr)
            renderer->EndDrawing();
        if (rendererType == 1)
            return renderer != nullptr && renderer->Present();
    }
    // After 3D was given up on the Direct3D 9 path there are no surfaces until the display is
    // initialised again.
    if (primary == nullptr || drawSurface == nullptr)
        return false;

    host::DDRect source;
    host::DDRect destination;
    if (clip == nullptr || scaled) {
        destination = ToDDRect(presentationRect);
        source = { 0, 0, drawWidth, drawHeight };
    } else {
        destination = ToDDRect(*clip);
        source = destination;
    }
    if (window != nullptr) {
        const host::WindowPoint origin = window->GetClientOrigin();
        destination.left += origin.x;
        destination.right += origin.x;
        destination.top += origin.y;
        destination.bottom += origin.y;
    }

    host::HResult result = host::DD_OK;
    const char* context = nullptr;
    if (!windowed) {
        const bool inPopup = application != nullptr && application->popupActive;
        const bool flipping = application == nullptr || application->allowPageFlip;
        if (!inPopup && flipping && backBuffer != nullptr) {
            backBuffer->Blt(&destination, drawSurface.get(), &source, host::DDBLT_WAIT, nullptr);
            result = primary->Flip(nullptr, host::DDFLIP_WAIT);
            context = "Redraw FullScreen Flip";
        } else {
            result = primary->Blt(&destination, drawSurface.get(), &source, host::DDBLT_WAIT, nullptr);
            context = "Redraw FullScreen Blt";
        }
    } else {
        // While the application paces its own frames, the frame is one blit without a beam wait.
        if (application != nullptr && application->waitForVSync && !application->softVSync)
            result = PresentWithBeamWait(source, destination);
        else
            result = primary->Blt(&destination, drawSurface.get(), &source, host::DDBLT_WAIT, nullptr);
        context = "Redraw Windowed";
    }
    return !CheckDDResult(result, context);
}

host::HResult DDInterface::PresentWithBeamWait(const host::DDRect& source, const host::DDRect& destination)
{
    const auto singleBlit = [&]() {
        directDraw->WaitForVerticalBlank(host::DDWAITVB_BLOCKBEGIN);
        return primary->Blt(&destination, drawSurface.get(), &source, host::DDBLT_WAIT, nullptr);
    };
    if (scanLineWaitFailures >= 3)
        return singleBlit();

    // The frame goes out in two halves: the upper one once the beam has passed it, the lower one
    // once the beam has wrapped or passed the picture, so that no half is torn.
    const int32_t half = (application != nullptr ? application->height : drawHeight) / 2;
    const int64_t splitLine = int64_t { destination.top } + half;
    const int64_t bottomLine = int64_t { destination.top } + drawHeight;
    const int64_t screenHeight = host::GetDesktopMode().height;
    bool sawAbove = false;
    bool split = false;
    uint32_t lineAtSplit = 0;
    const uint32_t start = host::TickCountMs();
    while (host::TickCountMs() - start < BeamWaitLimitMs) {
        uint32_t line = 0;
        const host::HResult read = directDraw->GetScanLine(&line);
        if (read == host::DD_OK && line < splitLine && line < screenHeight) {
            sawAbove = true;
        } else if (read == host::DD_OK || read == host::DDERR_VERTICALBLANKINPROGRESS) {
            if (sawAbove) {
                split = true;
                lineAtSplit = line;
                break;
            }
        } else {
            break;
        }
    }
    if (!split) {
        ++scanLineWaitFailures;
        return singleBlit();
    }

    scanLineWaitFailures = 0;
    const auto splitAt = static_cast<int32_t>(splitLine);
    const host::DDRect upperDestination = { destination.left, destination.top, destination.right, splitAt };
    const host::DDRect upperSource = { source.left, source.top, source.right, source.top + half };
    primary->Blt(&upperDestination, drawSurface.get(), &upperSource, host::DDBLT_WAIT, nullptr);

    // Failed reads are tried again, but never for longer than the first wait: a driver that keeps
    // failing must not hang the frame.
    const uint32_t secondStart = host::TickCountMs();
    while (host::TickCountMs() - secondStart < BeamWaitLimitMs) {
        uint32_t line = 0;
        if (directDraw->GetScanLine(&line) != host::DD_OK)
            continue;
        if (line < lineAtSplit || line >= bottomLine)
            break;
    }
    const host::DDRect lowerDestination = { destination.left, splitAt, destination.right, destination.bottom };
    const host::DDRect lowerSource = { source.left, source.top + half, source.right, source.bottom };
    return primary->Blt(&lowerDestination, drawSurface.get(), &lowerSource, host::DDBLT_WAIT, nullptr);
}

void DDInterface::OnFullScreenFocus(bool popup)
{
    if (!initialised || windowed)
        return;
    if (directDraw != nullptr) {
        // The system dialog is drawn on the desktop's surface: show that one.
        if (popup)
            directDraw->FlipToGDISurface();
        return;
    }
    if (renderer != nullptr && renderer->ReservedQuery(popup))
        return;
    if (!popup || switchingForPopup || application == nullptr)
        return;
    // Without DirectDraw the full-screen device cannot show a dialog over itself: go windowed.
    switchingForPopup = true;
    application->active = false;
    application->SetWindowed(true);
    if (application->widgetManager != nullptr)
        application->widgetManager->MarkAllDirty();
    application->Redraw(true);
    switchingForPopup = false;
}

Image* DDInterface::CaptureScreenImage()
{
    if (is3D && renderer != nullptr && renderer->name != "D3D7")
        return renderer->CaptureScreen();
    if (drawSurface == nullptr)
        return nullptr;

    auto image = std::make_unique<DDImage>(this);
    if (image->SetSurface(drawSurface.get()) != host::DD_OK)
        return nullptr;
    image->GetBits();
    // The copy keeps only its pixels: drawing into it must never reach the screen's surface.
    image->attachedSurface = false;
    image->DeleteSurface();
    if (image->bits.empty())
        return nullptr;
    return image.release();
}

void DDInterface::RestoreDisplayMode()
{
    if (directDraw != nullptr)
        directDraw->RestoreDisplayMode();
}

} // namespace Vorn
