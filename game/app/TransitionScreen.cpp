/*
 * Runs and draws the animated cover between two screens. Update moves the time on: an optional
 * jingle holds it first, then the cover closes, and at SwitchPoint the queued dialogs are removed
 * and the application's callback changes the screen; at Length the application is told to remove
 * the cover. Draw keeps no position of its own but works out the buns' places from the elapsed
 * updates. The jingle counter is shared, as Update advances it and Draw reads it to decide whether
 * the buns may show yet.
 */
#include "game/app/TransitionScreen.h"

#include "game/app/MyApp.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Transform.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <initializer_list>

namespace Vorn {

namespace {

// Number of updates over which the jingle's picture grows to full size and the shade reaches
// JingleShadeAlpha.
constexpr int32_t JingleGrowTime = 20;
constexpr int32_t JingleShadeAlpha = 128;

} // namespace

TransitionScreen::TransitionScreen(MyApp& application, Callback switchCallback, bool startSound)
    : app(application)
    , callback(switchCallback)
    , playStartSound(startSound)
{
    Resize(0, 0, application.width, application.height);
    hasAlpha = true;
    priority = 100;
    zOrder = 1000;
    // The buns are ready for the display before the first frame of the closing needs them.
    for (Image* bun : { IMAGE_SW_GIANTBUN_TOP, IMAGE_SW_GIANTBUN_BOTTOM }) {
        if (bun != nullptr)
            bun->Precache(true);
    }
}

TransitionScreen::~TransitionScreen() = default;

void TransitionScreen::Update()
{
    // Returning before Widget::Update keeps the transition's own time standing still. For a hold
    // of 100 the counter runs from 1 to 100 in 99 updates, and the next update starts the closing.
    if (jingleCounter > 0 && jingleCounter < jingleHold) {
        ++jingleCounter;
        MarkDirty();
        return;
    }
    Widget::Update();
    MarkDirty();
    const int32_t elapsed = updateCount;
    if (elapsed == 1 && playStartSound)
        PlaySample(SOUND_TRANSITION_START);
    if (elapsed == SwitchPoint) {
        // Cleared before the redraws below, so the jingle's shade and picture are gone when the
        // cover opens.
        jingleCounter = 0;
        KillQueuedDialogs();
        if (callback != nullptr) {
            // Draws the closed cover once more before the callback, which may keep the program
            // busy; the music is told to expect a stall for just that time.
            app.Redraw(false);
            if (app.musicInterface != nullptr)
                app.musicInterface->SetStallExpected(true);
            (app.*callback)();
            if (app.musicInterface != nullptr)
                app.musicInterface->SetStallExpected(false);
            app.Redraw(false);
            app.ResetUpdateTimer(false);
            app.UpdateScreenFlags();
        }
    }
    if (elapsed == SwitchPoint + 1)
        app.ResetUpdateTimer(false);
    // Kept as the last step, so nothing of this object is used after the application has been
    // asked to remove it.
    if (elapsed >= Length)
        app.RemoveTransition();
}

void TransitionScreen::RemovedFromManager(WidgetManager* oldManager)
{
    Widget::RemovedFromManager(oldManager);
    KillQueuedDialogs();
}

void TransitionScreen::KillDialogAtSwitch(int32_t dialogId)
{
    // A callback that asks for a dialog's removal during the switch comes here with updateCount
    // already at SwitchPoint, so its request is carried out at once and not left in a queue that
    // has been emptied.
    if (updateCount >= SwitchPoint)
        app.KillDialog(dialogId);
    else
        dialogsToKill.push_back(dialogId);
}

void TransitionScreen::KillQueuedDialogs()
{
    // The queue is emptied into a local list first, so a KillDialog that leads back here finds
    // nothing to remove twice and cannot disturb the loop.
    std::vector<int32_t> ids;
    ids.swap(dialogsToKill);
    for (const int32_t id : ids)
        app.KillDialog(id);
}

// The counter starts at 1 because 0 means that no jingle runs. A kind of 0 or below leaves counter
// and hold as they are.
void TransitionScreen::SetJingleKind(int32_t kind)
{
    jingleKind = kind;
    if (kind > 0) {
        jingleCounter = 1;
        jingleHold = kind == 3 ? 150 : 100;
    }
}

bool TransitionScreen_Buns::DrawJingle(Graphics& g)
{
    const int32_t shade = std::clamp(jingleCounter, 0, JingleGrowTime);
    // Multiplying before dividing keeps the steps in whole numbers: counter 10 gives 10 * 128 / 20
    // = 64, and from 20 on the alpha stays at 128.
    g.SetColor(Color(0, 0, 0, shade * JingleShadeAlpha / JingleGrowTime));
    g.FillRect(0, 0, width, height);
    if (jingleCounter > 0) {
        Image* picture = jingleKind == 2 ? IMAGE_EXPERT : jingleKind == 3 ? IMAGE_PERFECT : IMAGE_LEVELUP;
        const float scale = jingleCounter < JingleGrowTime ? static_cast<float>(jingleCounter) / JingleGrowTime : 1.0f;
        if (picture != nullptr) {
            Transform transform;
            transform.Scale(scale, scale);
            g.DrawImageTransformF(picture, transform, 400.0f, 250.0f);
        }
    }
    return jingleCounter >= jingleHold;
}

void TransitionScreen_Buns::Draw(Graphics& g)
{
    // The buns wait until the hold is over. After that the jingle is still drawn beneath them
    // until Update clears its counter at the switch.
    if (jingleCounter > 0 && !DrawJingle(g))
        return;
    Image* top = IMAGE_SW_GIANTBUN_TOP;
    Image* bottom = IMAGE_SW_GIANTBUN_BOTTOM;
    if (top == nullptr || bottom == nullptr)
        return;
    const int32_t topHeight = top->GetHeight();
    const int32_t bottomHeight = bottom->GetHeight();
    const int32_t elapsed = Elapsed();
    int32_t topY = 0;
    int32_t bottomY = 0;
    // The cover closes within ClosingTime, 19 updates, and the switch waits until 31. Opening
    // takes the remaining 50 - 31 = 19 updates with the start and end places exchanged.
    if (elapsed <= SwitchPoint) {
        topY = TweenInt(elapsed, -topHeight, 0, ClosingTime);
        bottomY = TweenInt(elapsed, height, height - bottomHeight, ClosingTime);
    } else {
        const int32_t opening = elapsed - SwitchPoint;
        topY = TweenInt(opening, 0, -topHeight, Length - SwitchPoint);
        bottomY = TweenInt(opening, height - bottomHeight, height, Length - SwitchPoint);
    }
    g.DrawImage(top, 0, topY);
    g.DrawImage(bottom, 0, bottomY);
}

} // namespace Vorn
