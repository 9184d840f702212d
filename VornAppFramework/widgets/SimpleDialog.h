#pragma once

#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/widgets/Dialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class DialogSkin;
class DialogSkinInst;
class MemoryImage;

// The skinned dialog every dialog of the game derives from: background picture, fonts, buttons
// and per-dialog decoration come from the skin that was current when it was built (which it keeps
// alive); it may carry a third button (id 1002) and can slide in and out and zoom in and out.
// A zoom draws one picture of the dialog and its buttons (the render cache) scaled each frame.
// A dialog that slides or zooms out is forgotten by the application's registry when the
// animation starts and removes itself from the manager, into the application's delayed
// deletion, when it ends.
//
// Building one needs an installed skin: DialogSkinMissing otherwise.
class SimpleDialog : public Dialog {
public:
    SimpleDialog(int id, bool isModal, const DualString& header, const DualString& lines, const DualString& footer,
                 int mode);
    ~SimpleDialog() override;

    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void ZOrderChanged() override;
    void SetVisible(bool show) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    // Dialog's, plus the button height and 16 with a third button.
    int GetPreferredHeight(int forWidth) override;
    // Draws the dialog and its visible buttons into the render cache (once) and hides them.
    virtual void RenderToImage();

    void SlideInFromTop();
    void SlideInHorizontally(bool fromLeft);
    // direction above 0: out to the right, else to the left.
    void SlideOut(int direction);
    // The step that covers the remaining distance in frames updates (at least 1).
    void ComputeSlideSteps(int frames);
    void StartZoomIn();
    void ZoomOut();
    void ReleaseCachedImage();
    // Only with both a yes and a no button, and once.
    void AddThirdButton(const DualString& label, bool below);
    void LayoutThirdButton();
    void RefreshLayout();

    RefPtr<DialogSkin> skin;
    RefPtr<DialogSkinInst> skinInst;
    std::unique_ptr<MemoryImage> cachedImage;
    int32_t slideTarget = 0;
    // +1, -1, or 0: not sliding.
    int32_t slideDirection = 0;
    int32_t slideStep = 20;
    bool slideVertical = true;
    int32_t zoomFrame = 0;
    int32_t zoomFrames = 15;
    // 1 zooming in, -1 zooming out, 0 none.
    int32_t zoomState = 0;
    // In the parent's coordinates; x = ZoomAboutCentre: the dialog scales about its own centre.
    static constexpr float ZoomAboutCentre = -1000.0f;
    float zoomOriginX = ZoomAboutCentre;
    float zoomOriginY = 0.0f;
    // The scaled picture's centre, relative to the dialog's top left.
    float zoomCentreX = 0.0f;
    float zoomCentreY = 0.0f;
    float zoomScale = 1.0f;
    // Set while RenderToImage draws.
    bool renderingCache = false;
    // Buttons hidden while the cache shows them; not owned.
    std::vector<Widget*> hiddenCompanions;
    bool removeWhenDone = false;
    std::unique_ptr<DialogButton> thirdButton;
    // The third button takes the bottom row and the others move above it.
    bool thirdButtonBelow = false;
    int32_t thirdButtonGap = 10;

private:
    void SlideStep();
    void ZoomStep();
    // The dialog stops taking the mouse and its registry entry is dropped (not removed).
    void BeginLeaving();
    void RemoveAndDelete();
};

} // namespace Vorn
