/*
 * Builds a dialog from the current skin and runs its animations. Update advances a slide by moving
 * the dialog, and a zoom by changing the scale and centre with which Draw paints the cached
 * picture. The buttons belong to the manager beside the dialog rather than inside it, so the third
 * one is added, removed, raised and hidden along with the dialog here. Both leaving animations end
 * in RemoveAndDelete.
 */
#include "VornAppFramework/widgets/SimpleDialog.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/Transform.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <cmath>
#include <cstdlib>

namespace Vorn {

SimpleDialog::SimpleDialog(int id, bool isModal, const DualString& header, const DualString& lines,
                           const DualString& footer, int mode)
    : Dialog(nullptr, nullptr, id, isModal, header, lines, footer, 0)
{
    // The reference-counted pointer keeps this skin alive even if another becomes current.
    skin = &RequireCurrentDialogSkin("a skinned dialog");
    backgroundImage = skin->dialogImage.object;
    buttonMode = mode;
    const DialogDefaults& defaults = GetDialogDefaults();
    // Modes other than 1, 2 and 3 leave both buttons null, and mode 3 makes only a yes button,
    // labelled with the footer.
    if (mode == 1 || mode == 2) {
        yesButton.reset(skin->MakeButton(1000, this, DualString(), nullptr));
        yesButton->label = mode == 1 ? defaults.yesLabel : defaults.okLabel;
        noButton.reset(skin->MakeButton(1001, this, DualString(), nullptr));
        noButton->label = mode == 1 ? defaults.noLabel : defaults.cancelLabel;
    } else if (mode == 3) {
        yesButton.reset(skin->MakeButton(1000, this, DualString(), nullptr));
        yesButton->label = footer;
    }
    if (const Image* picture = skin->dialogButtonImage.object; picture != nullptr)
        buttonHeight = picture->GetRows() > 1 ? picture->GetCelHeight() : picture->GetHeight() / 3;
    SetHeaderFont(skin->titleFont.object);
    SetLinesFont(skin->bodyFont.object);
    innerInsets = Insets(24, 10, 24, 24);
    headerGap = 20;
    // Comes last so that the skin finds fonts, insets and buttons in place. Subclass constructors
    // have not run yet, so virtual calls made from here stop at SimpleDialog's versions.
    skin->InitDialog(this);
}

SimpleDialog::~SimpleDialog()
{
    thirdButton.reset();
    cachedImage.reset();
    hiddenCompanions.clear();
    // The decoration is let go before the skin it came from.
    skinInst = nullptr;
    skin = nullptr;
}

void SimpleDialog::AddedToManager(WidgetManager* newManager)
{
    Dialog::AddedToManager(newManager);
    if (thirdButton != nullptr)
        newManager->AddWidget(thirdButton.get());
}

void SimpleDialog::RemovedFromManager(WidgetManager* oldManager)
{
    Dialog::RemovedFromManager(oldManager);
    if (thirdButton != nullptr)
        oldManager->RemoveWidget(thirdButton.get());
}

void SimpleDialog::ZOrderChanged()
{
    Dialog::ZOrderChanged();
    // Without this the raised dialog could cover its own third button.
    if (manager != nullptr && thirdButton != nullptr)
        manager->PutInFront(thirdButton.get(), this);
}

void SimpleDialog::SetVisible(bool show)
{
    if (show == visible)
        return;
    Dialog::SetVisible(show);
    if (thirdButton != nullptr)
        thirdButton->SetVisible(show);
}

void SimpleDialog::Update()
{
    Dialog::Update();
    if (skinInst)
        skinInst->Update();
    // SlideStep may end in RemoveAndDelete; the object still exists afterwards because its
    // deletion is delayed, so the zoom test below may read its members.
    if (slideDirection != 0)
        SlideStep();
    if (zoomState != 0)
        ZoomStep();
}

void SimpleDialog::RemoveAndDelete()
{
    // Taken before the removal, which leaves the dialog without a manager.
    VornAppBase* app = App();
    if (manager != nullptr)
        manager->RemoveWidget(this);
    if (app != nullptr)
        app->SafeDeleteLater(this);
}

void SimpleDialog::SlideStep()
{
    const int position = slideVertical ? y : x;
    int next = position + slideDirection * slideStep;
    // Clamps an overshoot: at 95 with step 20 and target 100, 115 becomes 100 and the slide ends.
    // Landing exactly on the target does not end it; the next update overshoots, is clamped and
    // finishes.
    if ((slideDirection > 0 && next > slideTarget) || (slideDirection < 0 && next < slideTarget)) {
        next = slideTarget;
        slideDirection = 0;
    }
    if (slideVertical)
        Move(x, next);
    else
        Move(next, y);
    if (slideDirection == 0 && removeWhenDone)
        RemoveAndDelete();
}

void SimpleDialog::ZoomStep()
{
    MarkDirty();
    ++zoomFrame;
    // Returns before the division below whenever zoomFrames is 0 or less, as zoomFrame is at least
    // 1 by now.
    if (zoomFrame >= zoomFrames) {
        if (zoomState < 0) {
            RemoveAndDelete();
            return;
        }
        zoomFrame = 0;
        zoomState = 0;
        ReleaseCachedImage();
        return;
    }
    const float frames = static_cast<float>(zoomFrames);
    const float from = zoomState > 0 ? 0.0f : 1.0f;
    const float to = zoomState > 0 ? 1.0f : 0.0f;
    // With 15 frames, frame 5 gives 5/15 when zooming in and 10/15 when zooming out.
    zoomScale = (from * frames + (to - from) * static_cast<float>(zoomFrame)) / frames;
    const float centreX = static_cast<float>(width / 2);
    const float centreY = static_cast<float>(height / 2);
    if (zoomOriginX == ZoomAboutCentre) {
        zoomCentreX = centreX;
        zoomCentreY = centreY;
    } else {
        // Turns the origin into dialog coordinates, then moves the centre from the origin (scale
        // 0) to the dialog's middle (scale 1). For x = 100, width 200 and zoomOriginX = 150, the
        // origin is 50 and the middle 100, so scale 0.5 gives 75.
        const float originX = zoomOriginX - static_cast<float>(x);
        const float originY = zoomOriginY - static_cast<float>(y);
        zoomCentreX = originX + (centreX - originX) * zoomScale;
        zoomCentreY = originY + (centreY - originY) * zoomScale;
    }
}

void SimpleDialog::Draw(Graphics& g)
{
    if (zoomState != 0 && cachedImage != nullptr) {
        if (zoomScale > 0.0f) {
            // The scaled picture may lie outside the dialog's own bounds when it grows from a
            // distant origin.
            g.ClearClipRect();
            Transform transform;
            transform.Scale(zoomScale, zoomScale);
            g.DrawImageTransformF(cachedImage.get(), transform, zoomCentreX, zoomCentreY);
        }
        return;
    }
    if (skinInst)
        skinInst->DrawBefore(g);
    Dialog::Draw(g);
    if (skinInst)
        skinInst->DrawAfter(g);
}

void SimpleDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Dialog::Resize(newX, newY, newWidth, newHeight);
    if (skinInst)
        skinInst->Resize(newX, newY, newWidth, newHeight);
    // Must follow the base call, since the third button is placed relative to the other two.
    LayoutThirdButton();
}

int SimpleDialog::GetPreferredHeight(int forWidth)
{
    return Dialog::GetPreferredHeight(forWidth) + (thirdButton != nullptr ? buttonHeight + 16 : 0);
}

void SimpleDialog::RenderToImage()
{
    if (cachedImage != nullptr)
        return;
    renderingCache = true;
    auto picture = std::make_unique<MemoryImage>();
    picture->Create(width, height);
    picture->hasTransparency = true;
    picture->hasAlpha = true;
    Graphics g(picture.get());
    // Maps the coordinates shared by dialog and buttons onto the picture: for a dialog at (100,
    // 50), a button at (130, 250) lands at (30, 200).
    g.Translate(-x, -y);
    auto drawInto = [this, &g](Widget* widget) {
        // Each widget gets its own copy, so one widget's translation does not add to the next
        // one's.
        Graphics copy(g);
        if (manager != nullptr)
            manager->PrepareWidgetGraphics(copy);
        copy.Translate(widget->x, widget->y);
        ModalFlags flags;
        flags.flags = WidgetFlag::Draw | WidgetFlag::Clip;
        flags.belowModalFlags = WidgetFlag::Draw | WidgetFlag::Clip;
        widget->DrawAll(flags, copy);
    };
    drawInto(this);
    for (Widget* button : { static_cast<Widget*>(yesButton.get()), static_cast<Widget*>(noButton.get()),
                            static_cast<Widget*>(thirdButton.get()) }) {
        // A button that was already hidden is not recorded, so ReleaseCachedImage will not reveal
        // it.
        if (button == nullptr || !button->visible)
            continue;
        hiddenCompanions.push_back(button);
        button->SetVisible(false);
        drawInto(button);
    }
    cachedImage = std::move(picture);
    if (VornAppBase* app = App(); app != nullptr) {
        // The time spent rendering must not turn into catch-up updates.
        app->ResetUpdateTimer(true);
        app->catchUpBlockMs = 50;
    }
    renderingCache = false;
    // Cleared only after the drawing above, so that the children are not left out of the picture.
    drawChildren = false;
}

// Also cancels a running zoom, because it resets zoomState; callers starting a zoom must set their
// state after this call.
void SimpleDialog::ReleaseCachedImage()
{
    cachedImage.reset();
    zoomState = 0;
    zoomFrame = 0;
    drawChildren = true;
    for (Widget* companion : hiddenCompanions)
        companion->SetVisible(true);
    hiddenCompanions.clear();
}

void SimpleDialog::SlideInFromTop()
{
    // The current position is the destination, so the dialog must be laid out first, and the
    // target read before Move changes it.
    slideTarget = y;
    slideVertical = true;
    slideDirection = 1;
    removeWhenDone = false;
    Move(x, -height);
}

void SimpleDialog::SlideInHorizontally(bool fromLeft)
{
    removeWhenDone = false;
    slideVertical = false;
    slideTarget = x;
    if (fromLeft) {
        slideDirection = 1;
        Move(-width, y);
    } else {
        slideDirection = -1;
        const VornAppBase* app = App();
        Move(app != nullptr ? app->width : 0, y);
    }
}

void SimpleDialog::BeginLeaving()
{
    VornAppBase* app = App();
    // Another dialog may have been registered under the same id; the comparison keeps that one
    // from being dropped.
    if (manager != nullptr && app != nullptr && app->GetDialog(dialogId) == this)
        app->KillDialog(dialogId, false, false);
    hitChildren = false;
    for (Widget* button : { static_cast<Widget*>(yesButton.get()), static_cast<Widget*>(noButton.get()),
                            static_cast<Widget*>(thirdButton.get()) })
        if (button != nullptr)
            button->mouseVisible = false;
}

void SimpleDialog::SlideOut(int direction)
{
    // Makes SlideStep remove the dialog once it has passed the edge.
    removeWhenDone = true;
    BeginLeaving();
    slideVertical = false;
    if (direction > 0) {
        slideDirection = 1;
        const VornAppBase* app = App();
        slideTarget = app != nullptr ? app->width : 0;
    } else {
        slideDirection = -1;
        slideTarget = -width;
    }
}

// Call this after starting a slide, since it measures from the current position to slideTarget
// along the current axis.
void SimpleDialog::ComputeSlideSteps(int frames)
{
    const int position = slideVertical ? y : x;
    const float distance = static_cast<float>(std::abs(position - slideTarget));
    // Rounded up so the slide fits: 250 pixels in 15 frames is 16.7, so 17 a step, and SlideStep
    // clamps the excess. A step of 0 would never arrive, hence the minimum of 1.
    const int step = frames > 0 ? static_cast<int>(std::ceil(distance / static_cast<float>(frames))) : 0;
    slideStep = step > 0 ? step : 1;
}

void SimpleDialog::StartZoomIn()
{
    // Discards an older picture, which RenderToImage would otherwise keep, and shows the buttons
    // again so that they are drawn into the new one.
    ReleaseCachedImage();
    RenderToImage();
    zoomScale = 0.001f;
    zoomState = 1;
    zoomFrame = 0;
}

void SimpleDialog::ZoomOut()
{
    ReleaseCachedImage();
    RenderToImage();
    zoomScale = 1.0f;
    zoomState = -1;
    zoomFrame = 0;
    BeginLeaving();
}

void SimpleDialog::AddThirdButton(const DualString& label, bool below)
{
    if (yesButton == nullptr || noButton == nullptr || thirdButton != nullptr)
        return;
    thirdButton.reset(skin->MakeButton(1002, this, label, nullptr));
    thirdButtonBelow = below;
    LayoutThirdButton();
    // Without a manager yet, AddedToManager adds the button later.
    if (manager != nullptr)
        manager->AddWidget(thirdButton.get());
}

// Expects the yes and no buttons on the bottom row. With thirdButtonBelow set, a second run
// without putting them back there would move them up by another row.
void SimpleDialog::LayoutThirdButton()
{
    if (thirdButton == nullptr)
        return;
    DialogButton* left = GetLeftButton();
    DialogButton* right = GetRightButton();
    thirdButton->Layout(LayoutFlag::MatchHeight | LayoutFlag::PlaceAbove | LayoutFlag::AlignLeft, left, 0,
                        -thirdButtonGap, 0, 0);
    thirdButton->Layout(LayoutFlag::StretchToRight, right, 0, 0, 0, 0);
    if (!thirdButtonBelow)
        return;
    // Swaps the rows: with the third button at y 160 and the others at 200, it goes to 200 and
    // they go to 160.
    const int upperY = thirdButton->y;
    thirdButton->Move(thirdButton->x, left->y);
    left->Move(left->x, upperY);
    right->Move(right->x, upperY);
}

void SimpleDialog::RefreshLayout()
{
    // Resize is virtual, so a subclass's own layout is redone too.
    Resize(x, y, width, height);
}

} // namespace Vorn
