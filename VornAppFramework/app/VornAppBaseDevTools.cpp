// The developer tools of the application: memory statistics, the image memory report and the
// statistics overlay with the demo clock.
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/LockSection.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/devtools/TickStopwatch.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/X3DInterfaceImpl.h"
#include "VornAppFramework/display/X3DTextureData.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/time/Time.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// Gathers memory figures, renders them as small overlay texts and handles the keys that steer demo
// playback. UpdateDebugOverlay prepares text in two cached images and sets a flag when a text
// changes; DrawDebugOverlay later only paints those images, so nothing appears until an update has
// run. The memory methods walk the shared image set under the application lock. The playback keys
// mostly record a target update or a flag for the main loop to act on, rather than running updates
// themselves.
constexpr int64_t BytesPerMegabyte = 1048576;
constexpr int32_t OverlayImageWidth = 50;

// "whole . hundredths" of a megabyte.
std::string Megabytes(int64_t bytes)
{
    // The remainder is scaled to hundredths and cut, not rounded: 1572864 bytes leave 524288,
    // times 100 over 1048576 is 50, giving "1 . 50".
    return FormatStringNarrow("%d . %02d", static_cast<int>(bytes / BytesPerMegabyte),
                              static_cast<int>(bytes % BytesPerMegabyte * 100 / BytesPerMegabyte));
}

// A copy by value of what the report prints, so no image has to be touched once the lock is
// released.
struct ImageSize {
    std::string name;
    int64_t bytes = 0;
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace

// Adds up sound samples, the renderer's pixel bytes and every image in the set. It also refreshes
// imageMemory and processMemory, so calling it is more than a query.
int64_t VornAppBase::MeasureMemory()
{
    int64_t total = 0;
    {
        LockScope scope(lock);
        if (soundManager != nullptr)
            total += soundManager->GetSampleMemory();
        // The cast yields null both for a missing renderer and for one of another class; either
        // way that share counts as 0.
        if (const auto* common = display != nullptr ? dynamic_cast<const X3DInterfaceImpl*>(display->renderer) : nullptr)
            total += common->ComputeGlobalPixelBytes();
        for (MemoryImage* image : imageSet)
            total += image->GetMemSize();
    }
    // The field holds 32 bits, so the stored figure stops at INT32_MAX while the returned total
    // stays exact.
    imageMemory = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    processMemory = platform != nullptr ? platform->GetMemoryUsage() : 0;
    return total;
}

// The image range is half open: one last drawn in fromFrame counts, one last drawn in toFrame does
// not.
int64_t VornAppBase::MeasureImageMemory(int32_t fromFrame, int32_t toFrame)
{
    LockScope scope(lock);
    int64_t total = soundManager != nullptr ? soundManager->GetSampleMemoryUsed(fromFrame, toFrame) : 0;
    for (MemoryImage* image : imageSet) {
        if (image->lastDrawnFrame >= fromFrame && image->lastDrawnFrame < toFrame)
            total += image->GetMemSize();
    }
    return total;
}

// Sizes are computed from the dimensions, not asked of the images: one byte a pixel with a
// palette, four without. A 100 by 50 image counts 5000 or 20000 bytes.
std::string VornAppBase::ImageMemoryReport()
{
    std::vector<ImageSize> paletted;
    std::vector<ImageSize> plain;
    {
        // The lock covers only the copying; sorting and formatting work on the copies and don't
        // hold up other threads.
        LockScope scope(lock);
        for (MemoryImage* image : imageSet) {
            const int64_t pixels = int64_t { image->width } * image->height;
            if (!image->palette.empty())
                paletted.push_back({ image->filePath, pixels, image->width, image->height });
            else
                plain.push_back({ image->filePath, pixels * 4, image->width, image->height });
        }
    }
    auto largestFirst = [](const ImageSize& a, const ImageSize& b) { return a.bytes > b.bytes; };
    std::stable_sort(paletted.begin(), paletted.end(), largestFirst);
    std::stable_sort(plain.begin(), plain.end(), largestFirst);
    int64_t palettedSum = 0;
    int64_t plainSum = 0;
    for (const ImageSize& size : paletted)
        palettedSum += size.bytes;
    for (const ImageSize& size : plain)
        plainSum += size.bytes;
    auto thousands = [](int64_t value) {
        // The formatter takes an int, so larger sums are shown as INT_MAX instead of wrapping.
        return FormatThousandsNarrow(static_cast<int>(std::min<int64_t>(value, INT_MAX)));
    };
    const std::string rule(58, '-');
    std::string text = "Pal Mem: " + thousands(palettedSum) + "\n";
    text += "Not Pal Mem: " + thousands(plainSum) + "\n";
    text += "Total Mem: " + thousands(palettedSum + plainSum) + "\n\n";
    text += rule + "\n\n";
    // Each line shows the same bytes its list is sorted and summed by.
    auto line = [&thousands](const ImageSize& size) {
        return size.name + "\t" + thousands(size.bytes) + "\t\t"
            + FormatStringNarrow("dim=(%d %d)\n", size.width, size.height);
    };
    for (const ImageSize& size : plain)
        text += line(size);
    text += rule + "\n";
    text += "--------------------Already palletted---------------------\n";
    text += rule + "\n\n";
    for (const ImageSize& size : paletted)
        text += line(size);
    return text;
}

void VornAppBase::DumpImageMemory()
{
    const std::string folder = GetUserOutputFolder();
    if (folder.empty())
        return;
    const std::string text = ImageMemoryReport();
    static_cast<void>(WriteBytesToDiskFile(folder + "_pal.txt", text.data(), text.size()));
}

// Creates the slot's image on first use and returns the same one afterwards. The result is null
// only while the slot is empty and there is no font, since the height comes from the font.
MemoryImage* VornAppBase::OverlayImage(std::unique_ptr<MemoryImage>& slot)
{
    if (slot == nullptr && overlayFont != nullptr) {
        std::unique_ptr<MemoryImage> image(CreateDisplayImage());
        if (image == nullptr)
            image = std::make_unique<MemoryImage>(this);
        image->Create(OverlayImageWidth, overlayFont->GetHeight() + 4);
        slot = std::move(image);
    }
    return slot.get();
}

void VornAppBase::DrawOverlayText(std::unique_ptr<MemoryImage>& slot, const std::string& text)
{
    // Must be read before OverlayImage fills the slot, otherwise a new image whose text equals the
    // remembered one would not ask for a frame.
    const bool made = slot == nullptr;
    MemoryImage* image = OverlayImage(slot);
    if (image == nullptr)
        return;
    // A changed text asks for a frame; an idle window presents nothing for a text redrawn the same.
    std::string& shown = &slot == &overlayImageA ? overlayTextA : overlayTextB;
    if (made || text != shown)
        overlayChanged = true;
    shown = text;
    Graphics g(image);
    g.SetColor(Color(0, 0, 0));
    // The image is reused, so the black fill is what removes the previous text.
    g.FillRect(0, 0, image->width, image->height);
    g.SetFont(overlayFont.get());
    g.SetColor(Color(255, 255, 255));
    g.DrawString(DualString(text.c_str()), 2, overlayFont->GetAscent());
}

void VornAppBase::UpdateDebugOverlay()
{
    if (!showOverlay)
        return;
    // The flag limits font creation to one attempt; after a failure the overlay stays off without
    // retrying on each call.
    if (overlayFont == nullptr && !overlayFontTried) {
        overlayFontTried = true;
        overlayFont.reset(CreateSysFont("Tahoma", 8, false, false, false, false));
    }
    if (overlayFont == nullptr)
        return;

    // Calls are what is counted, so the rate is only a frame rate if this runs once per frame.
    ++overlayFrames;
    const bool firstDraw = overlayImageA == nullptr;
    bool secondPassed = false;
    if (gFrameStopwatch.GetDuration() >= 1000.0) {
        const double intervalMs = gFrameStopwatch.GetDuration();
        // Scaled by the real interval, which may exceed a second: 90 frames in 1500 ms give 60.
        // The first interval reports 0 because its start need not match the start of counting.
        overlayRate = overlayFirstMeasure ? 0 : static_cast<int32_t>(std::lround(overlayFrames * 1000.0 / intervalMs));
        overlayFirstMeasure = false;
        overlayFrames = 0;
        gFrameStopwatch.Start();
        secondPassed = true;
    }
    // The cursor position is redrawn on every call, the other kinds once a second, which also
    // keeps the walk over all images rare.
    if (firstDraw || secondPassed || overlayKind == 1) {
        switch (overlayKind) {
        case 0:
            DrawOverlayText(overlayImageA, FormatStringNarrow("FPS: %d", overlayRate));
            break;
        case 1: {
            int32_t cursorX = 0;
            int32_t cursorY = 0;
            if (platform != nullptr)
                platform->GetCursorPos(cursorX, cursorY);
            DrawOverlayText(overlayImageA, FormatStringNarrow("%d,%d", cursorX, cursorY));
            break;
        }
        case 2: {
            const int64_t shown = overlayExtra ? MeasureImageMemory(CurrentDrawFrame, INT32_MAX)
                                               : (platform != nullptr ? platform->GetMemoryUsage() : 0);
            DrawOverlayText(overlayImageA, Megabytes(shown));
            // During a demo the second image belongs to the clock below.
            if (!playingDemo)
                DrawOverlayText(overlayImageB, Megabytes(MeasureMemory()));
            break;
        }
        default:
            DrawOverlayText(overlayImageA, FormatStringNarrow("P: %d", DisplayPrimitiveCount()));
            break;
        }
    }

    if (playingDemo) {
        const uint32_t now = host::TickCountMs();
        // The clock is redrawn once per second of recording: at a multiplier of 2 that is every
        // 500 ms.
        const double periodMs = updateMultiplier > 0.0 ? 1000.0 / updateMultiplier : 1000.0;
        if (overlayImageB == nullptr || now - demoClockDrawnMs >= periodMs) {
            demoClockDrawnMs = now;
            // Clamped so the clock stops at zero past the end. With 6000 updates left at 10 ms
            // each it shows 00:01:00.
            const int64_t leftMs = int64_t { std::max(demoLength - updateCount, 0) } * updateInterval;
            const int64_t seconds = leftMs / 1000;
            DrawOverlayText(overlayImageB, FormatStringNarrow("%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                                                              static_cast<int>(seconds / 60 % 60),
                                                              static_cast<int>(seconds % 60)));
        }
    }
}

void VornAppBase::DrawDebugOverlay(Graphics& g)
{
    if (!showOverlay || overlayImageA == nullptr)
        return;
    MemoryImage& a = *overlayImageA;
    g.DrawImage(&a, width - a.width - 10, height - a.height - 10);
    if (overlayImageB == nullptr)
        return;
    MemoryImage& b = *overlayImageB;
    // The second image can outlive the mode that filled it, so it is painted only for the demo
    // clock or the memory kind.
    if (playingDemo)
        g.DrawImage(&b, width - b.width - 10, height - a.height - b.height - 15);
    else if (overlayKind == 2)
        g.DrawImage(&b, width - b.width - 10, height - a.height - b.height - 10);
}

int32_t VornAppBase::DisplayPrimitiveCount()
{
    // The software display draws no primitives: 0 is its true count.
    if (display == nullptr || !display->is3D || display->renderer == nullptr)
        return 0;
    return display->renderer->drawCalls;
}

void VornAppBase::ToggleRendererSwitch(bool ctrl, bool shift)
{
    auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    // The combination is tested first because either single-key branch would otherwise catch it.
    // It needs no renderer.
    if (ctrl && shift) {
        AllowNonPow2 = !AllowNonPow2;
        MsgBox(DualString(("NonPow2: " + onOff(AllowNonPow2)).c_str()), "Message", 0);
        DeleteImageCachedData();
        return;
    }
    X3DInterface* renderer = display != nullptr && display->is3D ? display->renderer : nullptr;
    if (ctrl) {
        // Lag prevention belongs to the hardware renderer; without one there is nothing to switch.
        if (renderer == nullptr)
            return;
        renderer->LagPrevent = !renderer->LagPrevent;
        MsgBox(DualString(("Prevent Lag: " + onOff(renderer->LagPrevent)).c_str()), "Prevent Lag", 0);
        return;
    }
    auto* common = dynamic_cast<X3DInterfaceImpl*>(renderer);
    if (common == nullptr)
        return;
    if (shift) {
        // The message reads the field back after the setter, so it reports the state actually in
        // force.
        common->SetShareTextures(!common->SharedTextures);
        MsgBox(DualString(("SharedTextures: " + onOff(common->SharedTextures)).c_str()), "SharedTextures", 0);
    } else {
        common->DrawPrimAccum = !common->DrawPrimAccum;
        MsgBox(DualString(("DrawPrimAccum: " + onOff(common->DrawPrimAccum)).c_str()), "DrawPrimAccum", 0);
    }
}

// Turns a distance from the end into an update number: with length 60000 and 10 ms updates, 30000
// ms gives 57000. The lower bound of 1 prevents a division by zero.
void VornAppBase::DemoJumpBeforeEnd(int64_t timeMs)
{
    const int64_t target = demoLength - timeMs / std::max(updateInterval, 1);
    // Playback cannot go back: the main loop only runs updates up to a target ahead.
    if (target > updateCount)
        fastForwardTo = static_cast<int32_t>(target);
}

void VornAppBase::DemoPlaybackKey(int32_t character)
{
    switch (character) {
    case '+':
        updateMultiplier *= 1.5;
        break;
    case '-':
        updateMultiplier /= 1.5;
        break;
    case '=':
        updateMultiplier = 1.0;
        break;
    case 'P':
    case 'p':
        paused = !paused;
        // Pending time is dropped and the clock restarted at both ends of a pause, so the pause
        // itself is not counted as elapsed time.
        pendingMs = 0.0;
        lastClockTime = host::TickCountMs();
        break;
    case 'N':
    case 'n':
        // Steps a single update ahead.
        fastForwardTo = updateCount + 1;
        showFastForwardFrame = true;
        break;
    case 'M':
    case 'm':
        fastForwardToMarker = true;
        break;
    case 'L':
    case 'l':
        // Returns only after the dialog has closed, as does the jump dialog below.
        ShowMarkerListDialog();
        break;
    case 'J':
    case 'j':
        ShowJumpToTimeDialog();
        break;
    case 'S':
    case 's':
        ToggleSound();
        break;
    case '0':
        fastForwardTo = demoLength;
        break;
    case '4':
        // Keys 4 to 9 land ever closer to the end, from 120 seconds down to 5; a key whose point
        // has already passed does nothing.
        DemoJumpBeforeEnd(120000);
        break;
    case '5':
        DemoJumpBeforeEnd(90000);
        break;
    case '6':
        DemoJumpBeforeEnd(60000);
        break;
    case '7':
        DemoJumpBeforeEnd(30000);
        break;
    case '8':
        DemoJumpBeforeEnd(10000);
        break;
    case '9':
        DemoJumpBeforeEnd(5000);
        break;
    default:
        break;
    }
}

} // namespace Vorn
