/*
 * Draws a still picture in two passes: base and overlay as background, then the overlay once more,
 * but only if overlayRequested was set since the last such draw. That draw uses the request up and
 * passes a highlight request on to the partner.
 */
#include "game/board/stations/ImageStation.h"

#include "game/board/stations/FillingStation.h"

#include "VornAppFramework/graphics/Graphics.h"

namespace Vorn {

ImageStation::ImageStation() = default;

ImageStation::~ImageStation() = default;

void ImageStation::DrawBackground(Graphics& g)
{
    if (base)
        base->Draw(g);
    if (overlay)
        overlay->Draw(g);
}

void ImageStation::Draw(Graphics& g)
{
    if (!overlayRequested || !overlay)
        return;
    overlayRequested = false;
    // The part goes back where it lies in the whole picture.
    if (overlayRect.width > 0 && overlay->image != nullptr)
        g.DrawImage(overlay->image, overlay->x + overlayRect.x, overlay->y + overlayRect.y, overlayRect);
    else
        overlay->Draw(g);
    if (partner != nullptr)
        partner->highlightRequested = true;
}

// Both pictures keep positions of their own, so each is shifted by the station's move.
void ImageStation::OnMoved()
{
    for (ImageInfo* info : { overlay.Get(), base.Get() }) {
        if (info == nullptr)
            continue;
        info->x += moveX;
        info->y += moveY;
    }
}

} // namespace Vorn
