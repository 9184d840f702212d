#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn {

class Graphics;
class Image;

// The placement of one picture strip at a fixed board point, as stations use for their machine
// pictures: a column of cels (cel n is row n) drawn whole, by cel, by fraction, or as the progress
// of a running process with an intro, a loop stretched to fit and an outro that ends with the
// process. The image is not owned; a null image (a picture not loaded yet) is an empty 0 x 0
// picture that draws nothing.
class ImageInfo : public RefCount {
public:
    // Sets the image's row count to celCount (when it is at least 1). A loopStart of -1 means no
    // loop; a loopEnd of -1 becomes celCount; a loop that would end at or before its start is no
    // loop.
    ImageInfo(Image* stripImage, int32_t left, int32_t top, int32_t cels, int32_t firstLoopCel, int32_t loopEndCel,
              bool countInBounds);
    ~ImageInfo() override;

    // Cel 0 when there is more than one cel, else the whole image, at (x, y).
    void Draw(Graphics& g);
    // Nothing for a cel outside 0 to celCount - 1.
    void DrawCel(Graphics& g, int32_t cel);
    // Cel (int)(celCount · t), at most the last.
    void DrawCelByFraction(Graphics& g, float t);
    // That part of the image at (x, y).
    void DrawSrcRect(Graphics& g, const Rect& srcRect);
    // The cel of a process elapsed ticks into total ticks (ProgressCel).
    void DrawProgress(Graphics& g, int32_t elapsed, int32_t total);
    // The cel DrawProgress draws, or -1 when it draws nothing (always for a total of 0 or less).
    int32_t ProgressCel(int32_t elapsed, int32_t total) const;
    // Cel 0's rectangle at (x, y); replaces bounds when its width is negative, else grows bounds
    // to cover both.
    void GetBounds(Rect& bounds) const;

    // Read by the owning station: its rectangle includes this picture's bounds.
    bool inBounds = false;
    // Playback speed of DrawProgress, in percent of one cel per tick.
    int32_t speedPercent = 60;
    Image* image = nullptr;
    int32_t celCount = 0;
    // The plain progress form plays the strip during the last cels of the period.
    bool alignToEnd = false;
    int32_t loopStart = -1;
    // The cel after the loop.
    int32_t loopEnd = -1;
    // Ticks at the end of a period in which nothing is drawn.
    int32_t tailGap = 0;
    int32_t x = 0;
    int32_t y = 0;
};

} // namespace Vorn
