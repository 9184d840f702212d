/*
 * Steps the screens' small input and animation helpers by hand, with no window: characters go in
 * one at a time, and one update call stands for one frame. Table rows give typed keys and the
 * expected result, while the slide and blink tests compare positions or counts after each step.
 * The blink tests also pass a recording sink to the timer, so its sounds can be checked against
 * its bursts.
 */
#include "game/screens/ScreenHelpers.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/widgets/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

TEST(KeySequence, AWrongKeyStartsOverWithoutCountingAsTheFirstKey)
{
    struct Row {
        const char* typed;
        int matches;
    };
    // In "ccredits" the second c breaks the sequence and is itself dropped, so "redits" finds no
    // start. A full match starts over, hence 2 for "creditscredits".
    static const Row rows[] = {
        { "credits", 1 },
        { "ccredits", 0 },
        { "creditscredits", 2 },
        { "credit", 0 },
        { "xcredits", 1 },
        { "CREDITS", 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        KeySequence sequence;
        sequence.SetKeysFromText("credits");
        int matches = 0;
        for (const char* ch = row.typed; *ch != '\0'; ++ch)
            matches += sequence.OnChar(static_cast<char16_t>(*ch)) ? 1 : 0;
        EXPECT_EQ(matches, row.matches);
    }
}

TEST(KeySequence, AnEmptySequenceNeverMatches)
{
    // With no keys set, the sequence is complete from the start, yet a key must not count as
    // finishing it.
    KeySequence sequence;
    EXPECT_FALSE(sequence.OnKey('a'));
}

TEST(KeyToLevelNumber, DigitsAndShiftedDigitsUpToTheMaximum)
{
    struct Row {
        char16_t character;
        int32_t maximum;
        int32_t expected;
    };
    // Plain digits give 1 to 10, with 0 as 10; their shifted characters on a US keyboard add 10,
    // so & (Shift+7) is 17. A number above the maximum gives 0, not the maximum.
    static const Row rows[] = {
        { u'1', 20, 1 },  { u'9', 20, 9 },  { u'0', 20, 10 }, { u'!', 20, 11 }, { u'&', 16, 0 },
        { u'&', 17, 17 }, { u'(', 20, 19 }, { u')', 20, 20 }, { u')', 19, 0 },  { u'a', 20, 0 },
        { u'0', 9, 0 },   { u'5', 5, 5 },   { u' ', 20, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.character) + " max " + std::to_string(row.maximum));
        EXPECT_EQ(KeyToLevelNumber(row.character, row.maximum), row.expected);
    }
}

TEST(WidgetSlider, ADelayedSlideWaitsThenReachesItsTargetOnTime)
{
    Widget widget;
    widget.Resize(0, 100, 10, 10);
    WidgetSlider slider;
    ASSERT_NE(slider.AddSlide(&widget, 100, 0, 10, 5), nullptr);
    std::vector<int> xs;
    for (int update = 1; update <= 16; ++update) {
        // This call also moves the widget; nothing else advances the slide here.
        slider.RemoveFinished();
        xs.push_back(widget.x);
    }
    // Still through update 5, 10 pixels a step after it, at the target on update 15.
    const std::vector<int> expected { 0, 0, 0, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100 };
    EXPECT_EQ(xs, expected);
    EXPECT_EQ(widget.y, 0);
    EXPECT_EQ(slider.Count(), 0u);
}

TEST(WidgetSlider, NoFramesMovesAtOnceAndAWidgetAtItsTargetGetsNoSlide)
{
    Widget widget;
    widget.Resize(5, 5, 10, 10);
    WidgetSlider slider;
    // Null means that no slide was queued, not that the call failed: with 0 frames the widget has
    // already moved.
    EXPECT_EQ(slider.AddSlide(&widget, 40, 50, 0, 0), nullptr);
    EXPECT_EQ(widget.x, 40);
    EXPECT_EQ(widget.y, 50);
    EXPECT_EQ(slider.AddSlide(&widget, 40, 50, 10, 0), nullptr);
    EXPECT_EQ(slider.Count(), 0u);
    ASSERT_NE(slider.AddSlide(&widget, 0, 0, 10, 0), nullptr);
    slider.RemoveWidget(&widget);
    EXPECT_EQ(slider.Count(), 0u);
}

// The expected pan matches the 0.5 both blink tests pass to SetSound; another value there would
// fail here.
class CountingSink : public BurstSoundSink {
public:
    void PlayBurstSound(int32_t soundId, int32_t minGap, float pan, float volume) override
    {
        sounds.push_back(soundId);
        EXPECT_EQ(minGap, 5);
        EXPECT_FLOAT_EQ(pan, 0.5f);
        EXPECT_FLOAT_EQ(volume, 1.0f);
    }
    std::vector<int32_t> sounds;
};

TEST(BlinkTimer, BurstsOf50UpdatesAfterPausesOf300To1099)
{
    SRand(1234);
    BlinkTimer timer;
    CountingSink sink;
    timer.SetSound(&sink, 0.5f);
    timer.Start(0);
    // Updates that flicker (a burst was running) and the quiet ones between two bursts: the update
    // that ends a burst picks the pause, which then counts down to the next burst.
    int32_t burstUpdates = 0;
    int32_t quietUpdates = 0;
    int32_t bursts = 0;
    for (int update = 0; update < 20000; ++update) {
        const bool flickering = timer.burstLeft > 0;
        timer.Update();
        if (flickering) {
            // The wait before the first burst comes from Start, so it is not checked. Later, a
            // pause of 300 gives 301 quiet updates: one picks it and 300 count it down.
            if (burstUpdates == 0 && bursts > 0) {
                EXPECT_GE(quietUpdates, 301);
                EXPECT_LE(quietUpdates, 1100);
            }
            ++burstUpdates;
            continue;
        }
        // A burst is counted only on the first quiet update after it.
        if (burstUpdates > 0) {
            EXPECT_EQ(burstUpdates, 50);
            ++bursts;
            burstUpdates = 0;
            quietUpdates = 0;
        }
        EXPECT_FALSE(timer.lit);
        ++quietUpdates;
    }
    // The sound plays when a burst starts, so one begun or not yet counted at the loop's end adds
    // one sound.
    const bool inBurst = burstUpdates > 0 || timer.burstLeft > 0;
    EXPECT_GT(bursts, 10);
    EXPECT_EQ(sink.sounds.size(), static_cast<size_t>(bursts + (inBurst ? 1 : 0)));
}

TEST(BlinkTimer, ASilentTimerPlaysNoSound)
{
    BlinkTimer timer;
    CountingSink sink;
    timer.SetSound(&sink, 0.5f);
    timer.silent = true;
    // One update uses up this pause and starts a burst; silent holds back only the sound.
    timer.pauseLeft = 1;
    timer.Update();
    EXPECT_EQ(timer.burstLeft, 50);
    EXPECT_TRUE(sink.sounds.empty());
}

} // namespace
} // namespace Vorn
