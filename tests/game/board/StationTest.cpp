/*
 * Checks what the base Station gives to the stations built on it: movement relative to a home, the
 * fading glow, the blink countdown, and the default answers to drops, takes and hit tests. Glow
 * and blink are plain counters, so the tests set them and read the result directly; the blink test
 * also runs Update, which counts down by one per tick.
 */
#include "game/board/Station.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vorn {

namespace {

// Counts the OnMoved calls, which shows whether MoveTo treated a change of position as a movement.
class MoveCounter : public Station {
public:
    void OnMoved() override { ++moves; }
    int32_t moves = 0;
};

} // namespace

TEST(Station, AStationWithoutAHomeKeepsNoMovementAndStaysPut)
{
    RefPtr<MoveCounter> station(new MoveCounter());
    // Coordinates are cut toward zero, not rounded down: 12.9 becomes 12 and -3.7 becomes -3. With
    // no home set, the position changes but neither moveX nor OnMoved reports it.
    station->MoveTo(12.9f, -3.7f);
    EXPECT_EQ(station->x, 12);
    EXPECT_EQ(station->y, -3);
    EXPECT_EQ(station->moves, 0);
    EXPECT_EQ(station->moveX, 0);
    station->ResetToHome();
    EXPECT_EQ(station->x, 12);

    // The last position has to be set along with the home, because movement is measured from it:
    // 130 - 100 = 30 and 40 - 50 = -10.
    station->homeX = station->lastX = 100;
    station->homeY = station->lastY = 50;
    station->MoveTo(130.0f, 40.0f);
    EXPECT_EQ(station->moves, 1);
    EXPECT_EQ(station->moveX, 30);
    EXPECT_EQ(station->moveY, -10);
    EXPECT_EQ(station->homeOffsetX, 30);
    station->ResetToHome();
    EXPECT_EQ(station->x, 100);
    EXPECT_EQ(station->y, 50);
}

TEST(Station, TheGlowFadesOverItsLastTwentyTicksUnlessHeld)
{
    struct Row {
        const char* name;
        int32_t countdown;
        bool held;
        int32_t alpha;
    };
    // Within the last 20 ticks alpha is 255 * countdown / 20, cut to an integer: 10 gives 127 and
    // 1 gives 12. A countdown of 0 gives full alpha, not zero.
    static const Row rows[] = {
        { "no glow countdown", 0, false, 255 },
        { "halfway through the fade", 10, false, 127 },
        { "the last tick", 1, false, 12 },
        { "before the fade", 25, false, 255 },
        { "held", 10, true, 255 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Station> station(new Station());
        station->glowCount = row.countdown;
        station->glowHeld = row.held;
        EXPECT_EQ(station->GetGlowAlpha(), row.alpha);
    }
}

TEST(Station, ThreeBlinksLightUpThreeTimes)
{
    RefPtr<Station> station(new Station());
    station->SetBlinkCount(3);
    // 119 is 3 * 40 - 1, where 40 ticks make one dark and one lit phase.
    EXPECT_EQ(station->blinkCount, 119);
    int32_t lightUps = 0;
    bool wasOn = false;
    int32_t ticks = 0;
    while (station->blinkCount > 0) {
        const bool on = station->IsBlinkOn();
        // Counts only the change from dark to lit, so a phase lasting many ticks counts once.
        if (on && !wasOn)
            ++lightUps;
        wasOn = on;
        station->Update();
        ++ticks;
    }
    EXPECT_EQ(lightUps, 3);
    EXPECT_EQ(ticks, 119);
    EXPECT_FALSE(station->IsBlinkOn());
}

TEST(Station, APlainStationRefusesEverythingAndIsSixtyPixelsSquare)
{
    RefPtr<Station> station(new Station());
    station->SetPosition(100, 200);
    RefPtr<Item> item(CreateItem(ItemType::BottomBun));
    RefPtr<Item> hand;
    float distance = -1.0f;
    EXPECT_FALSE(station->AcceptDrop(*item, true, &hand));
    EXPECT_FALSE(station->AcceptDrop(*item, false, &hand));
    EXPECT_FALSE(station->GetDropDistance(*item, distance));
    EXPECT_FALSE(station->TakeItemAt(100, 200, false));
    EXPECT_FALSE(station->TakeItem(*item));
    EXPECT_FALSE(hand);
    Rect rect;
    // The default rectangle is centred on the station: 100 - 30 = 70 and 200 - 30 = 170.
    EXPECT_EQ(station->GetRectCopy(rect), Rect(70, 170, 60, 60));
    EXPECT_FALSE(station->HitTestItem(nullptr, 100, 200));
    // The left and top edges belong to hotRect and the right edge does not: 90 hits, 90 + 20 = 110
    // misses.
    station->hotRect = Rect(90, 190, 20, 20);
    EXPECT_TRUE(station->HitTestItem(item.Get(), 90, 190));
    EXPECT_FALSE(station->HitTestItem(item.Get(), 110, 200));
}

} // namespace Vorn
