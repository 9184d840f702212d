// The results page's developer keys: they force results, restart the animation and preview the
// right panel, so that every look of the page can be seen without playing for it.
#include "game/screens/EndLevelScreen.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t PowerupPreviewMoney = 60;
constexpr int32_t ForcedBonus = 100;

// Only the ASCII letters A to Z change, by adding 32, so Shift or Caps Lock does not alter which
// key KeyChar sees.
char16_t Lowered(char16_t character)
{
    return character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character + 32) : character;
}

} // namespace

void EndLevelScreen::KeyChar(char16_t character)
{
    if (!IsCheatMode() || board == nullptr)
        return;
    const bool shift = manager != nullptr && manager->keyDown[static_cast<size_t>(host::VK_SHIFT)];
    const char16_t key = Lowered(character);
    if (key == u'$') {
        powerupMoney = powerupMoney == 0 ? PowerupPreviewMoney : 0;
        MarkDirty();
    } else if (key == u',' || key == u'.') {
        StepScoreOverride(key == u'.');
    } else if (key >= u'0' && key <= u'5') {
        // The stars follow tally.average, so the row counts can stay as they are: '3' plays three
        // stars, and FinishStars then goes on by the unchanged outcome.
        tally.average = key - u'0';
        StartCustomersState();
    } else if (key == u'c') {
        if (!shift) {
            ChooseTip();
        } else if (profile != nullptr) {
            // endLevelHint stands one past the tip chosen last, so a first step back of 2 reaches
            // the tip before it. With tip 6 chosen it is 7 and the first try starts at 5; if tip 5
            // holds, the hint becomes 6, which differs from 7 and ends the search.
            StepTipCursorBack(profile->endLevelHint, [this](int32_t cursor) {
                profile->endLevelHint = cursor;
                ChooseTip();
                return profile->endLevelHint;
            });
        }
        MarkDirty();
    } else if (key == u'd') {
        StartAnimation();
    } else if (key == u'e' || key == u'g' || key == u'p' || key == u'z') {
        ForceResult(key, shift);
    } else if (key == u'r') {
        // RecordResults moved currentLevel past the won level, so one step back lets the new board
        // play that level again.
        if (board->won && board->GetLevelDef().mode == LevelMode::Adventure && levelIndex > 0 && profile != nullptr)
            profile->currentLevel -= 1;
        app.TransitionToBoard(nullptr);
    } else if (key == u's') {
        // Counting the customers' hearts anew also drops an average that a digit key forced.
        SortCustomers();
        StartAnimation();
    } else if (key == u't') {
        TrophyTestSwitch = !TrophyTestSwitch;
        // StartAnimation runs CheckTrophies, which reads the switch, so the switch has to change
        // before it.
        StartAnimation();
        SkipAll();
    }
}

void EndLevelScreen::ForceResult(char16_t key, bool shift)
{
    particles.Clear();
    // Each grade includes the ones below it: 'p' sets all three flags, 'e' expert and goalMet, 'g'
    // goalMet alone and 'z' none.
    outcome.perfect = key == u'p';
    outcome.expert = outcome.perfect || key == u'e';
    outcome.goalMet = outcome.expert || key == u'g';
    if (outcome.goalMet)
        board->won = true;
    bonus = outcome.expert ? ForcedBonus : 0;
    outcome.bonus = bonus;
    RandomizeHearts();
    // SortCustomers rebuilds the whole tally from the new hearts, average included. The old
    // average is therefore saved for 'z', and the forced 5, 4 or 3 must be written after the sort.
    const int32_t kept = tally.average;
    SortCustomers();
    tally.average = key == u'p' ? 5 : key == u'e' ? 4 : key == u'g' ? 3 : kept;
    if (shift) {
        StartAnimation();
        app.PlaySample(outcome.goalMet ? SOUND_LEVELCOMPLETE_ID : SOUND_LEVELFAIL_ID);
        // The page comes in again as it does after a level, under a transition that switches to
        // nothing.
        app.TransitionTo(nullptr, false);
        return;
    }
    // Without Shift the money lines and stars are passed over, and the page goes straight to
    // whatever follows the stars.
    FinishStars();
}

void EndLevelScreen::RandomizeHearts()
{
    auto& finished = board->EditFinished();
    const size_t count = finished.size();
    size_t position = 0;
    for (const RefPtr<Customer>& customer : finished) {
        // For expert the first two thirds, rounded down, get 5 hearts and the rest 4: of 7
        // customers, 4 get 5 and 3 get 4. The last branch draws 0 to 5; the unsigned cast keeps
        // the remainder from going negative.
        if (outcome.perfect)
            customer->hearts = 5;
        else if (outcome.expert)
            customer->hearts = position < count * 2 / 3 ? 5 : 4;
        else
            customer->hearts = static_cast<int32_t>(static_cast<uint32_t>(Rand()) % 6);
        ++position;
    }
}

void EndLevelScreen::StepScoreOverride(bool up)
{
    const LevelDef& level = board->GetLevelDef();
    if (level.mode == LevelMode::Challenge) {
        const int32_t thresholds[] = { level.medalBronze, level.medalSilver, level.medalGold };
        const int32_t score = scoreOverride >= 0 ? scoreOverride : board->money;
        const int32_t medal = level.GetMedal(score);
        // The medal number serves as an index into thresholds: at 0 a step up takes the silver
        // score and a step down gives 0, while at 2 a step up changes nothing.
        if (up && medal < 2)
            scoreOverride = thresholds[medal + 1];
        else if (!up)
            scoreOverride = medal >= 1 ? thresholds[medal - 1] : 0;
    } else if (level.mode == LevelMode::Relax) {
        int32_t lower = 0;
        const int32_t next = app.GetTrophyMgr().GetRelaxBadgeBounds(RelaxScore(), &lower);
        if (up && next > 0)
            scoreOverride = next;
        else if (!up)
            scoreOverride = lower;
    } else {
        const bool expert = profile != nullptr && profile->campaignIndex != 0;
        const int32_t score = RankScore();
        int32_t next = -1;
        int32_t previous = 0;
        int32_t reached = 0;
        static_cast<void>(GetScoreRank(expert, score, &next, nullptr, &previous, &reached));
        // A step down falls to reached first and only from there to previous: with reached at
        // 1000, a score of 1200 goes to 1000, and the next step goes to previous.
        if (up && next >= 0)
            scoreOverride = next;
        else if (!up)
            scoreOverride = score > reached ? reached : previous;
    }
    MarkDirty();
}

} // namespace Vorn
