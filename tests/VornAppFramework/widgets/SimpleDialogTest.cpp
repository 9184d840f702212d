/*
 * Steps dialogs through skinning, zooms, slides and button layout by calling Update by hand, one
 * call per frame, and reads their fields after each step. A skin has to be current before a dialog
 * is built, because the constructor takes its look from it and throws without one. Dialogs given
 * to the application are made with new: closing one, or letting its leaving animation finish,
 * takes it out of the widget manager and queues it, and ProcessDelayedDeletes then works off the
 * queue. Dialogs that stay outside the application's registry mostly live on the stack.
 */
#include "VornAppFramework/widgets/SimpleDialog.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Vorn {
namespace {

using test::ScriptedLoopApp;
using test::SkinScope;
using test::TestSkin;

// Replaces the skin's InitDialog hook with one that notes each dialog passed to it, so a test can
// check both how often the hook ran and for which dialog.
class CountingSkin final : public TestSkin {
public:
    void InitDialog(SimpleDialog* made) override { initialised.push_back(made); }
    // Addresses only, in call order; the skin does not own these dialogs.
    std::vector<SimpleDialog*> initialised;
};

// Tells whether a widget waits in the application's delete queue. It compares addresses and does
// not dereference the widget, so the answer depends only on the queue's entries.
bool Queued(const ScriptedLoopApp& app, const Widget* widget)
{
    return std::any_of(app.deferredDeletes.begin(), app.deferredDeletes.end(),
                       [widget](const auto& entry) { return entry.second == widget; });
}

TEST(SimpleDialog, TakesItsLookFromTheCurrentSkin)
{
    ScriptedLoopApp app;
    auto* skin = new CountingSkin;
    // The pictures go in before the dialog is built, since the constructor is what picks up the
    // background, the button picture and the sizes derived from it.
    skin->UsePictures();
    SkinScope scope(skin);
    SimpleDialog dialog(3, true, "Head", "Body", "", 2);
    EXPECT_EQ(dialog.backgroundImage, skin->dialog.get());
    EXPECT_EQ(dialog.skin.Get(), skin);
    // The 60-pixel button picture of one row: three 20-pixel states.
    EXPECT_EQ(dialog.buttonHeight, 20);
    EXPECT_EQ(dialog.yesButton->componentImage, skin->button.get());
    // Mode 2 gives an Ok and a Cancel button with their standard labels, although the button text
    // passed in is empty.
    EXPECT_EQ(dialog.yesButton->label, DualString("Ok"));
    EXPECT_EQ(dialog.noButton->label, DualString("Cancel"));
    EXPECT_EQ(dialog.innerInsets.top, 10);
    EXPECT_EQ(dialog.headerGap, 20);
    // Comparing the whole list proves exactly one call, made with this dialog and already done
    // when the constructor returns.
    EXPECT_EQ(skin->initialised, (std::vector<SimpleDialog*> { &dialog }));
}

TEST(SimpleDialog, KeepsItsSkinWhenTheCurrentOneIsReleased)
{
    ScriptedLoopApp app;
    auto* skin = new TestSkin;
    SetCurrentDialogSkin(skin);
    auto dialog = std::make_unique<SimpleDialog>(3, true, "", "", "", 0);
    // Drops the current-skin reference. The count of 1 that remains is the dialog's own, which
    // keeps the skin alive for as long as the dialog needs it.
    ReleaseDialogSkin();
    EXPECT_EQ(skin->GetRefCount(), 1);
    EXPECT_EQ(dialog->skin.Get(), skin);
    // An existing dialog carries on with its skin, but a new one has none to take and refuses to
    // be built.
    EXPECT_THROW(SimpleDialog(4, true, "", "", "", 0), DialogSkinMissing);
}

TEST(SimpleDialog, ZoomInScalesUpOverItsFramesThenDrawsNormally)
{
    ScriptedLoopApp app;
    TestSkin* skin = new TestSkin;
    skin->UsePictures();
    SkinScope scope(skin);
    auto* dialog = new SimpleDialog(3, true, "Zoom", "", "", 2);
    dialog->Resize(100, 100, 200, 120);
    app.AddDialog(dialog);
    dialog->StartZoomIn();
    // The zoom starts just above zero rather than at it, so there is a usable scale before the
    // first Update.
    EXPECT_FLOAT_EQ(dialog->zoomScale, 0.001f);
    EXPECT_FALSE(dialog->yesButton->visible);
    EXPECT_FALSE(dialog->drawChildren);
    // The frames below are drawn from this picture, which is why the buttons and the drawing of
    // children are switched off meanwhile.
    ASSERT_NE(dialog->cachedImage, nullptr);
    // Fourteen steps run from 1/15 to 14/15. The fifteenth, after the loop, ends the zoom instead
    // of setting another scale.
    for (int frame = 1; frame < 15; ++frame) {
        dialog->Update();
        EXPECT_FLOAT_EQ(dialog->zoomScale, static_cast<float>(frame) / 15.0f);
        // About its own centre at every scale.
        EXPECT_FLOAT_EQ(dialog->zoomCentreX, 100.0f);
        EXPECT_FLOAT_EQ(dialog->zoomCentreY, 60.0f);
    }
    // Ending the zoom drops the cached picture and shows the buttons again, so the dialog draws
    // itself live from here on.
    dialog->Update();
    EXPECT_EQ(dialog->zoomState, 0);
    EXPECT_EQ(dialog->cachedImage, nullptr);
    EXPECT_TRUE(dialog->yesButton->visible);
    EXPECT_TRUE(dialog->noButton->visible);
    EXPECT_TRUE(dialog->drawChildren);
    EXPECT_EQ(app.GetDialog(3), dialog);
}

TEST(SimpleDialog, ZoomOutShrinksAndRemovesItselfWithoutDrawingAtScaleZero)
{
    ScriptedLoopApp app;
    SkinScope scope(new TestSkin);
    auto* dialog = new SimpleDialog(3, true, "Zoom", "", "", 2);
    dialog->Resize(100, 100, 200, 120);
    app.AddDialog(dialog);
    // The point the dialog shrinks toward, in screen coordinates, while the zoom centre checked
    // below is relative to the dialog.
    dialog->zoomOriginX = 0.0f;
    dialog->zoomOriginY = 0.0f;
    dialog->ZoomOut();
    // The registry forgets it at once, so it stops being modal.
    EXPECT_EQ(app.GetDialog(3), nullptr);
    EXPECT_EQ(app.widgetManager->baseModalWidget, nullptr);
    // The dialog stays on screen while it shrinks, so its buttons must stop taking the mouse at
    // once.
    EXPECT_FALSE(dialog->hitChildren);
    EXPECT_FALSE(dialog->yesButton->mouseVisible);
    for (int frame = 1; frame < 15; ++frame) {
        dialog->Update();
        EXPECT_FLOAT_EQ(dialog->zoomScale, static_cast<float>(15 - frame) / 15.0f);
        // The origin (0, 0) is (-100, -100) from the dialog; the centre moves toward it.
        EXPECT_FLOAT_EQ(dialog->zoomCentreX, -100.0f + 200.0f * dialog->zoomScale);
        EXPECT_EQ(dialog->manager, app.widgetManager.get());
    }
    // This step would reach scale 0. The dialog leaves the manager and is queued for deletion
    // instead.
    dialog->Update();
    EXPECT_EQ(dialog->manager, nullptr);
    EXPECT_TRUE(Queued(app, dialog));
    app.ProcessDelayedDeletes();
}

TEST(SimpleDialog, ARenderCacheLeavesAHiddenButtonHidden)
{
    ScriptedLoopApp app;
    SkinScope scope(new TestSkin);
    auto* dialog = new SimpleDialog(3, false, "", "", "", 2);
    dialog->Resize(0, 0, 200, 100);
    app.AddDialog(dialog);
    // Hidden before the zoom begins, so the cache must not count it among the widgets it hid
    // itself.
    dialog->noButton->SetVisible(false);
    dialog->StartZoomIn();
    // Only widgets that were visible are remembered, and this list is what ReleaseCachedImage
    // shows again.
    EXPECT_EQ(dialog->hiddenCompanions, (std::vector<Widget*> { dialog->yesButton.get() }));
    dialog->ReleaseCachedImage();
    EXPECT_TRUE(dialog->yesButton->visible);
    EXPECT_FALSE(dialog->noButton->visible);
    app.KillDialog(3);
    app.ProcessDelayedDeletes();
}

TEST(SimpleDialog, ASlideThatLandsOnItsTargetEndsOnTheNextStep)
{
    ScriptedLoopApp app;
    SkinScope scope(new TestSkin);
    SimpleDialog dialog(3, false, "", "", "", 0);
    dialog.Resize(50, 100, 200, 100);
    dialog.SlideInFromTop();
    // The start is one dialog height above the screen. The way to y 100 is 200 pixels, covered in
    // ten steps of 20.
    EXPECT_EQ(dialog.y, -100);
    for (int step = 0; step < 10; ++step)
        dialog.Update();
    EXPECT_EQ(dialog.y, 100);
    // Landing exactly on the target does not end the slide; the next step notices it and clears
    // the direction without moving the dialog further.
    EXPECT_EQ(dialog.slideDirection, 1);
    dialog.Update();
    EXPECT_EQ(dialog.y, 100);
    EXPECT_EQ(dialog.slideDirection, 0);
}

TEST(SimpleDialog, SlidesInFromEitherSide)
{
    ScriptedLoopApp app;
    SkinScope scope(new TestSkin);
    SimpleDialog dialog(3, false, "", "", "", 0);
    dialog.Resize(100, 40, 200, 100);
    dialog.SlideInHorizontally(false);
    // From the right edge of the 800-pixel screen, 20 a step, back to x 100.
    EXPECT_EQ(dialog.x, 800);
    EXPECT_EQ(dialog.slideDirection, -1);
    // The 700 pixels from 800 to 100 take 35 steps of 20, and the 36th ends the slide.
    for (int step = 0; step < 36; ++step)
        dialog.Update();
    EXPECT_EQ(dialog.x, 100);
    EXPECT_EQ(dialog.slideDirection, 0);
    EXPECT_EQ(dialog.y, 40);
    dialog.SlideInHorizontally(true);
    // From the left the start is one dialog width outside the screen.
    EXPECT_EQ(dialog.x, -200);
    EXPECT_EQ(dialog.slideDirection, 1);
}

// The crash windows' manager has no application on purpose: the program's may be what broke.
TEST(SimpleDialog, InAManagerWithoutAnApplicationItLeavesTheProgramsAlone)
{
    ScriptedLoopApp app;
    // An arbitrary mark: rendering the dialog below must leave this application's value as it is.
    app.catchUpBlockMs = 7;
    SkinScope scope(new TestSkin);
    WidgetManager manager(nullptr);
    SimpleDialog dialog(3, false, "", "", "", 0);
    dialog.Resize(100, 40, 200, 100);
    manager.AddWidget(&dialog);
    // No screen width is known there, so the right edge is 0 rather than the program's 800.
    dialog.SlideInHorizontally(false);
    EXPECT_EQ(dialog.x, 0);
    dialog.SlideOut(1);
    EXPECT_EQ(dialog.slideTarget, 0);
    dialog.RenderToImage();
    EXPECT_EQ(app.catchUpBlockMs, 7);
    // Taken out by hand because dialog and manager are both locals, and the manager must not keep
    // a pointer to a dialog that is destroyed before it.
    manager.RemoveWidget(&dialog);
}

TEST(SimpleDialog, SlideStepsCoverTheDistanceInTheGivenFrames)
{
    ScriptedLoopApp app;
    SkinScope scope(new TestSkin);
    SimpleDialog dialog(3, false, "", "", "", 0);
    dialog.Resize(0, 600, 200, 100);
    dialog.slideTarget = 0;
    dialog.ComputeSlideSteps(30);
    // The dialog stands at y 600, so 600 pixels over 30 frames make 20 a step.
    EXPECT_EQ(dialog.slideStep, 20);
    dialog.slideTarget = 600;
    dialog.ComputeSlideSteps(30);
    // With no distance left the step is still 1, and so it is for a single pixel spread over 30
    // frames; a step of 0 would never arrive.
    EXPECT_EQ(dialog.slideStep, 1);
    dialog.slideTarget = 599;
    dialog.ComputeSlideSteps(30);
    EXPECT_EQ(dialog.slideStep, 1);
}

TEST(SimpleDialog, SlideOutGoesLeftForZeroAndRemovesItselfAtTheEdge)
{
    ScriptedLoopApp app;
    SkinScope scope(new TestSkin);
    auto* dialog = new SimpleDialog(3, true, "", "", "", 0);
    dialog->Resize(300, 100, 200, 100);
    app.AddDialog(dialog);
    dialog->SlideOut(0);
    // As with a zoom out, the registry lets go at once while the manager keeps the dialog until
    // the slide is over.
    EXPECT_EQ(app.GetDialog(3), nullptr);
    EXPECT_EQ(dialog->slideDirection, -1);
    EXPECT_EQ(dialog->slideTarget, -200);
    dialog->ComputeSlideSteps(5);
    // From x 300 to -200 is 500 pixels, in five frames of 100.
    EXPECT_EQ(dialog->slideStep, 100);
    // Five steps land on the target; the sixth ends the slide there.
    for (int step = 0; step < 5; ++step)
        dialog->Update();
    EXPECT_EQ(dialog->x, -200);
    EXPECT_EQ(dialog->manager, app.widgetManager.get());
    dialog->Update();
    EXPECT_EQ(dialog->x, -200);
    EXPECT_EQ(dialog->manager, nullptr);
    EXPECT_TRUE(Queued(app, dialog));
    app.ProcessDelayedDeletes();
}

TEST(SimpleDialog, AThirdButtonNeedsTwoButtonsAndComesOnce)
{
    ScriptedLoopApp app;
    TestSkin* skin = new TestSkin;
    skin->UsePictures();
    SkinScope scope(skin);
    SimpleDialog single(3, false, "", "", "Ok", 3);
    // Mode 3 has a single button, so the request is ignored.
    single.AddThirdButton("More", false);
    EXPECT_EQ(single.thirdButton, nullptr);

    SimpleDialog dialog(4, false, "", "", "", 1);
    const int before = dialog.GetPreferredHeight(300);
    dialog.AddThirdButton("Maybe", false);
    ASSERT_NE(dialog.thirdButton, nullptr);
    DialogButton* third = dialog.thirdButton.get();
    // A second request keeps the first button, the same object, rather than replacing it.
    dialog.AddThirdButton("Again", false);
    EXPECT_EQ(dialog.thirdButton.get(), third);
    EXPECT_EQ(third->id, 1002);
    EXPECT_EQ(dialog.GetPreferredHeight(300), before + 20 + 16);

    dialog.Resize(0, 0, 300, 200);
    // Above the row: the row's top is 200 - 24 - 20 = 156; 10 above it, 20 high.
    EXPECT_EQ(dialog.yesButton->y, 156);
    EXPECT_EQ(third->GetRect(), Rect(24, 126, 252, 20));

    // The two places swap: the third button takes the bottom position at 156 and the Ok and Cancel
    // row moves up to 126. The flag takes effect when the layout is refreshed.
    dialog.thirdButtonBelow = true;
    dialog.RefreshLayout();
    EXPECT_EQ(third->y, 156);
    EXPECT_EQ(dialog.yesButton->y, 126);
    EXPECT_EQ(dialog.noButton->y, 126);
}

TEST(SimpleDialog, SkinnedLookAsPinned)
{
    ScriptedLoopApp app;
    TestSkin* skin = new TestSkin;
    skin->UsePictures();
    SkinScope scope(skin);
    auto* dialog = new SimpleDialog(3, true, "Skinned", "A body of text in blocks.", "", 2);
    dialog->Resize(10, 10, 220, dialog->GetPreferredHeight(220));
    app.AddDialog(dialog);
    MemoryImage canvas = test::RenderScreen(*app.widgetManager, 240, dialog->height + 20);
    test::WritePpm(canvas, "SimpleDialog_skinned.ppm");
    // One pixel inside the dialog's corner. A mismatch here is easier to read than a changed hash,
    // and the written picture shows the rest.
    EXPECT_EQ(test::PixelAt(canvas, 11, 11), 0xFF203060u);
    EXPECT_EQ(test::HashPixels(canvas), 2611485337581761893u);

    // Zooming draws the cache alone; the buttons hide behind it.
    dialog->StartZoomIn();
    // Seven of the fifteen frames leave the scale at 7/15, so the dialog is shrunk about its
    // centre and no longer covers the pixel at (11, 11).
    for (int frame = 0; frame < 7; ++frame)
        dialog->Update();
    MemoryImage zoomed = test::RenderScreen(*app.widgetManager, 240, dialog->height + 20);
    test::WritePpm(zoomed, "SimpleDialog_zoom.ppm");
    EXPECT_EQ(test::PixelAt(zoomed, 11, 11), 0xFF305040u);
    EXPECT_EQ(test::HashPixels(zoomed), 9828462648256665969u);
    app.KillDialog(3);
    app.ProcessDelayedDeletes();
}

} // namespace
} // namespace Vorn
