// The board's heads-up display (one layout per mode kind), the goal picture and the pause
// overlay.
#include "game/board/Board.h"

#include "game/board/BoardHost.h"
#include "game/board/Customer.h"

#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Transform.h"

#include <cstdio>

namespace Vorn {

namespace {

constexpr int32_t BoardWidth = 800;
constexpr int32_t BoardHeight = 600;
constexpr int32_t TopLineY = 17;
constexpr int32_t HudTextColour = 0x454442;
constexpr int32_t GoalBarX = 31;
constexpr int32_t GoalBarY = 26;
constexpr int32_t GoalLabelY = 38;
// The goal picture grows over its first 20 values and shrinks over its last 20 of 100.
constexpr int32_t GoalGrowSteps = 20;
constexpr int32_t GoalPictureLength = 100;
constexpr int32_t GoalBlinkPhase = 20;
constexpr int32_t PausedPictureY = 180;

DualString Number(int32_t value)
{
    // The longest value, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return DualString(text);
}

void DrawRight(Graphics& g, const DualString& text, int32_t x, int32_t y)
{
    DrawStringRightAligned(g, text, x, y);
}

// Draws one text in another font and puts the previous font back, so that callers can mix it
// freely with DrawRight, which uses whatever font is set. A null font drops the text altogether.
void DrawWithFont(Graphics& g, Font* font, const DualString& text, int32_t x, int32_t y, bool centred)
{
    if (font == nullptr)
        return;
    Font* before = g.GetFont();
    g.SetFont(font);
    if (centred)
        DrawStringCentered(g, text, x, y);
    else
        DrawRight(g, text, x, y);
    g.SetFont(before);
}

void DrawSides(Graphics& g, Image* left, Image* right)
{
    if (left != nullptr)
        g.DrawImage(left, 0, 0);
    if (right != nullptr)
        g.DrawImage(right, BoardWidth - right->GetWidth(), 0);
}

} // namespace

// Gives the goal picture's size as a ramp up, a plateau and a ramp down: 5 gives 0.25, 20 to 80
// give 1, and 90 gives 0.5. Both 0 and 100 give 0, which DrawGoalOrPause keeps out by its own
// range test.
float Board::GoalPictureScale(int32_t value)
{
    if (value < GoalGrowSteps)
        return static_cast<float>(value) / GoalGrowSteps;
    if (value > GoalPictureLength - GoalGrowSteps)
        return static_cast<float>(GoalPictureLength - value) / GoalGrowSteps;
    return 1.0f;
}

// A hundred ticks make a second, and the rest is cut off: 7550 ticks are 75 seconds, shown as
// "1:15". Minutes are not wrapped into hours.
DualString Board::ChallengeClockText(int32_t ticks)
{
    const int32_t seconds = ticks / 100;
    char clock[24];
    std::snprintf(clock, sizeof clock, "%d:%02d", seconds / 60, seconds % 60);
    return DualString(clock);
}

// The font and colour set first hold for every plain DrawRight and DrawStringCentered below. Relax
// and Challenge draw their whole layout inside the switch and return; Adventure and Test break out
// and share the code after it.
void Board::DrawHud(Graphics& g)
{
    g.SetFont(FONT_SMALL);
    g.SetColor(Color(HudTextColour));
    const DualString moneyText = FormatNumber(shownMoney, false);
    switch (level.mode) {
    case LevelMode::Relax:
        DrawSides(g, IMAGE_INTERFACE_RELAX_LEFT, IMAGE_INTERFACE_RELAX_RIGHT);
        DrawRight(g, moneyText, 68, TopLineY);
        // Counts down the serves still needed in this round, not those made.
        DrawRight(g, FormatNumber(RelaxRoundServes - roundServed, false), 48, 38);
        DrawRight(g, FormatNumber(roundNumber + 1, false), 727, TopLineY);
        DrawWithFont(g, FONT_MEDIUM, GetLocString(StringId::HudMoneyRelax), 20, 16, false);
        DrawWithFont(g, SmallButtonFont, GetLocString(StringId::HudRound), 650 + LocRelaxDx, 18, true);
        return;
    case LevelMode::Challenge: {
        DrawSides(g, IMAGE_INTERFACE_CHALLENGE_LEFT, IMAGE_INTERFACE_CHALLENGE_RIGHT);
        DrawRight(g, moneyText, 78, TopLineY);
        DrawRight(g, ChallengeClockText(challengeClock), 70, 38);
        DrawRight(g, Number(roundNumber + 1), 732, TopLineY);
        DrawWithFont(g, SmallButtonFont, GetLocString(StringId::HudRound), 682 + LocChallengeDx, 18, true);
        DrawWithFont(g, FONT_MEDIUM, GetLocString(StringId::HudMoney), 9, TopLineY, true);
        return;
    }
    case LevelMode::Adventure:
    case LevelMode::Test:
        break;
    }
    DrawSides(g, IMAGE_INTERFACE_NORMAL_LEFT, IMAGE_INTERFACE_NORMAL_RIGHT);
    DrawRight(g, moneyText, 75, TopLineY);
    // The level's own customers: the lesson's guests come on top of them.
    int32_t toCome = static_cast<int32_t>(queue.size());
    for (const CustomerSlot& slot : slots) {
        // A seated customer counts until done, so the number drops when one is finished and not
        // when one leaves the queue for a seat.
        if (slot.customer && !slot.customer->done && !slot.customer->lessonGuest)
            ++toCome;
    }
    DrawRight(g, Number(toCome), 124, TopLineY);
    const int32_t shownLevel = level.levelIndex + 1 + (level.mode == LevelMode::Test ? testRemainder : 0);
    DrawRight(g, Number(shownLevel), 727, TopLineY);

    if (Image* bar = IMAGE_INTERFACE_PROGRESS_BAR) {
        DualString label;
        // Being above 0 and below the goal also means that the goal is positive, so the division
        // below cannot be by zero.
        if (shownMoney < earningGoal) {
            if (shownMoney > 0) {
                // Multiplied in 64 bits before dividing, so large sums do not overflow: a bar 200
                // wide with 300 of 1200 earned shows its left 50 pixels.
                const int64_t filled = int64_t { bar->GetWidth() } * shownMoney / earningGoal;
                g.DrawImage(bar, GoalBarX, GoalBarY, Rect(0, 0, static_cast<int32_t>(filled), bar->GetHeight()));
            }
            label = FormatNumber(earningGoal, true);
        } else {
            g.DrawImage(bar, GoalBarX, GoalBarY);
            // While goalPicture runs, the label blinks in phases of 20: shown for 1 to 19, hidden
            // for 20 to 39, shown again from 40. At 0 or below it stays on.
            if (goalPicture <= 0 || (goalPicture / GoalBlinkPhase) % 2 == 0)
                label = GetLocString(StringId::HudGoalReached);
        }
        DrawStringCentered(g, label, GoalBarX + bar->GetWidth() / 2, GoalLabelY);
    }
    DrawWithFont(g, SmallButtonFont, GetLocString(StringId::HudGoal), LocRx, 36, false);
    DrawStringCentered(g, GetLocString(StringId::HudLevel), 674, TopLineY);
    DrawWithFont(g, FONT_MEDIUM, GetLocString(StringId::HudMoney), 21, TopLineY, true);
}

void Board::DrawGoalOrPause(Graphics& g)
{
    // An open dialog keeps the pause overlay away even when the board is paused; without one, an
    // inactive host darkens the board just as a pause does.
    if ((!paused && host.IsActive()) || host.GetDialogCount() > 0) {
        if (goalPicture > 0 && goalPicture < GoalPictureLength && IMAGE_GOAL != nullptr) {
            Transform transform;
            const float scale = GoalPictureScale(goalPicture);
            transform.Scale(scale, scale);
            g.DrawImageTransform(IMAGE_GOAL, transform, 400, 200);
        }
        return;
    }
    // Board::Draw calls this last, so the half-transparent black dims the stations, the HUD and
    // the carried item alike.
    g.SetColor(Color(0, 0, 0, 128));
    g.FillRect(0, 0, BoardWidth, BoardHeight);
    if (Image* picture = IMAGE_PAUSED)
        g.DrawImage(picture, (BoardWidth - picture->GetWidth()) / 2, PausedPictureY);
}

} // namespace Vorn
