#pragma once

#include "game/board/Station.h"

#include "game/items/drawing/ImageInfo.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

namespace Vorn {

class FillingStation;

// A static picture on the floor with an overlay that a glowing station can ask to be drawn again
// over the bodies drawn before it (the shake and fudge counter in front of its machines).
class ImageStation : public Station {
public:
    ImageStation();
    ~ImageStation() override;

    // The base picture, then the overlay, each whole.
    void DrawBackground(Graphics& g) override;
    // Only on request: the overlay again (only the overlay rectangle when it has a width), and the
    // partner machine glows with it.
    void Draw(Graphics& g) override;
    void OnMoved() override;

    bool overlayRequested = false;
    Rect overlayRect;
    // Not owned.
    FillingStation* partner = nullptr;
    RefPtr<ImageInfo> overlay;
    RefPtr<ImageInfo> base;
};

} // namespace Vorn
