#pragma once

#include "game/board/KeyNumbers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class Widget;

// Where a blink timer's burst sound goes: one of the zap sounds with a pan and a volume, not
// repeated within minGap updates.
class BurstSoundSink {
public:
    virtual ~BurstSoundSink() = default;
    virtual void PlayBurstSound(int32_t soundId, int32_t minGap, float pan, float volume) = 0;
};

class SoundMgr;

// A burst sound through a screen's sound queue.
void SubmitBurstSound(SoundMgr& sounds, int32_t soundId, int32_t minGap, float pan, float volume);

// A random flicker for neon signs: long random pauses, then a burst in which the light switches
// on and off at random each update. Dark while the application is inactive.
class BlinkTimer {
public:
    void SetTiming(int32_t newBurstLength, int32_t newMinPause, int32_t newPauseRange);
    // sink null: silent.
    void SetSound(BurstSoundSink* sink, float newPan);
    // A fresh pause of 0..range-1 updates (the pause range when range <= 0), so that several signs
    // do not blink together.
    void Start(int32_t range);
    // One update; true when lit changed.
    bool Update();

    bool lit = false;
    int32_t burstLeft = 0;
    int32_t burstLength = 50;
    int32_t minPause = 300;
    int32_t pauseRange = 800;
    bool silent = false;
    int32_t pauseLeft = 0;
    float pan = 0.0f;
    BurstSoundSink* sound = nullptr;
    float volume = 1.0f;
};

// Recognises a fixed sequence of typed keys; a wrong key starts over (and is not taken as a new
// first key).
class KeySequence {
public:
    void SetKeys(const int32_t* keys, int32_t count);
    void SetKeysFromText(const std::string& text);
    // True when key completes the sequence.
    bool OnKey(int32_t key);
    bool OnChar(char16_t character) { return OnKey(static_cast<int32_t>(character)); }

    int32_t position = 0;
    std::vector<int32_t> keyCodes;
};

// Moves widgets (not owned) to a target over a number of updates after a delay.
class WidgetSlider {
public:
    struct Slide {
        Widget* widget = nullptr;
        float startX = 0.0f;
        float startY = 0.0f;
        float targetX = 0.0f;
        float targetY = 0.0f;
        int32_t frames = 0;
        int32_t frame = 0;
    };

    // The widget's earlier slides end. With no frames and no delay the widget moves at once; a
    // widget already at the target gets no slide. The slide lives until it finishes or the widget's
    // slides are removed.
    Slide* AddSlide(Widget* widget, int32_t targetX, int32_t targetY, int32_t frames, int32_t delay);
    void RemoveWidget(Widget* widget);
    // One update of every slide; finished ones go.
    void RemoveFinished();
    size_t Count() const { return slides.size(); }

private:
    std::vector<Slide> slides;
};


} // namespace Vorn
