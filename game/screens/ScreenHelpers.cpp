/*
 * Small helpers that screens drive themselves: a random flicker, a typed key sequence and a mover
 * for widgets. The flicker and the mover count calls, not time, so their speed depends on how
 * often the screen calls BlinkTimer::Update and WidgetSlider::RemoveFinished. The key sequence
 * advances only when a key is passed in.
 */
#include "game/screens/ScreenHelpers.h"

#include "game/board/SoundMgr.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/widgets/Widget.h"

#include <algorithm>

namespace Vorn {

void SubmitBurstSound(SoundMgr& sounds, int32_t soundId, int32_t minGap, float pan, float volume)
{
    SoundRequest request;
    request.soundId = soundId;
    request.minGap = minGap;
    request.pan = pan;
    request.volume = volume;
    sounds.Submit(request);
}


namespace {

constexpr int32_t ZapSoundCount = 5;
constexpr int32_t BurstSoundGap = 5;

// Without an application object the timer counts as active and keeps running.
bool ApplicationInactive()
{
    return gVornApp != nullptr && !gVornApp->active;
}

int32_t NextRandom()
{
    return Rand();
}

} // namespace

void BlinkTimer::SetTiming(int32_t newBurstLength, int32_t newMinPause, int32_t newPauseRange)
{
    burstLength = newBurstLength;
    minPause = newMinPause;
    pauseRange = newPauseRange;
}

void BlinkTimer::SetSound(BurstSoundSink* sink, float newPan)
{
    sound = sink;
    pan = newPan;
}

void BlinkTimer::Start(int32_t range)
{
    burstLeft = 0;
    // If both ranges are 0 or less the pause is 0, and the next Update draws a regular pause
    // instead of starting a burst.
    const int32_t span = range > 0 ? range : pauseRange;
    pauseLeft = span > 0 ? NextRandom() % span : 0;
}

// A pause counts down, its last update loads the burst and plays the sound, and the flicker starts
// one update later. With the default values 50 random updates follow, then one that turns the
// light off and draws a new pause of 300 to 1099.
bool BlinkTimer::Update()
{
    const bool before = lit;
    if (ApplicationInactive()) {
        lit = false;
        // Clearing both counters means that a return to the application begins with a fresh pause,
        // not in the middle of a burst.
        pauseLeft = 0;
        burstLeft = 0;
        return lit != before;
    }
    if (pauseLeft > 0) {
        --pauseLeft;
        if (pauseLeft == 0) {
            if (!silent && sound != nullptr) {
                const int32_t zaps[ZapSoundCount] = { SOUND_ZAPPY1_ID, SOUND_ZAPPY2_ID, SOUND_ZAPPY3_ID,
                                                      SOUND_ZAPPY4_ID, SOUND_ZAPPY5_ID };
                sound->PlayBurstSound(zaps[NextRandom() % ZapSoundCount], BurstSoundGap, pan, volume);
            }
            burstLeft = burstLength;
        }
        return lit != before;
    }
    if (burstLeft > 0) {
        --burstLeft;
        lit = (NextRandom() & 1) != 0;
    } else {
        lit = false;
        pauseLeft = minPause + (pauseRange > 0 ? NextRandom() % pauseRange : 0);
    }
    return lit != before;
}

void KeySequence::SetKeys(const int32_t* keys, int32_t count)
{
    keyCodes.assign(keys, keys + std::max(count, 0));
    position = 0;
}

void KeySequence::SetKeysFromText(const std::string& text)
{
    keyCodes.clear();
    // The cast keeps characters above 127 positive where char is signed; as negative codes they
    // could not equal the values OnChar passes.
    for (const char ch : text)
        keyCodes.push_back(static_cast<unsigned char>(ch));
    position = 0;
}

// An empty sequence matches nothing. For the keys A, B the input A, A, B fails: the second A
// resets the position and is used up, so B meets a sequence waiting for A.
bool KeySequence::OnKey(int32_t key)
{
    if (position < 0 || static_cast<size_t>(position) >= keyCodes.size())
        return false;
    if (key != keyCodes[static_cast<size_t>(position)]) {
        position = 0;
        return false;
    }
    ++position;
    if (static_cast<size_t>(position) < keyCodes.size())
        return false;
    position = 0;
    return true;
}

WidgetSlider::Slide* WidgetSlider::AddSlide(Widget* widget, int32_t targetX, int32_t targetY, int32_t frames,
                                            int32_t delay)
{
    // Removing first keeps one slide per widget, also when the call then returns without adding
    // one.
    RemoveWidget(widget);
    if (frames == 0 && delay == 0) {
        widget->Move(targetX, targetY);
        return nullptr;
    }
    if (widget->x == targetX && widget->y == targetY)
        return nullptr;
    Slide slide;
    slide.widget = widget;
    slide.startX = static_cast<float>(widget->x);
    slide.startY = static_cast<float>(widget->y);
    slide.targetX = static_cast<float>(targetX);
    slide.targetY = static_cast<float>(targetY);
    slide.frames = frames;
    // Negative frames are the delay. With a delay of 10 and 20 frames the widget rests for 10
    // updates and reaches its target on the 30th.
    slide.frame = -delay;
    slides.push_back(slide);
    // The pointer refers into the vector, so use it before the next AddSlide, RemoveWidget or
    // RemoveFinished call, which can move or drop the element.
    return &slides.back();
}

// Slides hold plain pointers, so a widget has to be removed here before it is destroyed.
void WidgetSlider::RemoveWidget(Widget* widget)
{
    slides.erase(std::remove_if(slides.begin(), slides.end(),
                                [widget](const Slide& slide) { return slide.widget == widget; }),
                 slides.end());
}

// Advances every slide as well as dropping the finished ones. A slide with 0 frames and a delay
// jumps to its target at frame 1, without reaching the division.
void WidgetSlider::RemoveFinished()
{
    std::vector<Slide> left;
    for (Slide& slide : slides) {
        ++slide.frame;
        if (slide.frame <= 0) {
            left.push_back(slide);
        } else if (slide.frame < slide.frames) {
            const float t = static_cast<float>(slide.frame) / static_cast<float>(slide.frames);
            // Each place is computed from the stored start, so rounding does not add up: from 100
            // to 200 in 4 frames, frame 1 gives 50 + 75 = 125.
            slide.widget->Move(static_cast<int>(slide.targetX * t + slide.startX * (1.0f - t)),
                               static_cast<int>(slide.targetY * t + slide.startY * (1.0f - t)));
            left.push_back(slide);
        } else {
            slide.widget->Move(static_cast<int>(slide.targetX), static_cast<int>(slide.targetY));
        }
    }
    slides.swap(left);
}

} // namespace Vorn
