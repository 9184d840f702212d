// The board's developer keys, which act only in cheat mode.
#include "game/board/Board.h"

#include "game/board/BoardHost.h"
#include "game/board/BoardMenuHost.h"
#include "game/board/BoardProfile.h"
#include "game/board/Customer.h"
#include "game/board/KeyNumbers.h"

#include "game/items/drawing/GameState.h"
#include "game/items/drawing/StringIds.h"
#include "game/items/menu/MenuCatalog.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <cstdio>
#include <cwctype>

namespace Vorn {

namespace {

// Passed to ApplyPowerup as plain numbers, so the values themselves count and must not be
// renumbered.
enum DevPowerup : int32_t { DevCookie = 0, DevAllHappy = 1, DevMoney = 2, DevSpeed = 3 };

// A letter typed with Ctrl arrives as its place in the alphabet: B is 2, T is 20.
constexpr char16_t CtrlB = 2;
constexpr char16_t CtrlC = 3;
constexpr char16_t CtrlE = 5;
constexpr char16_t CtrlN = 14;
constexpr char16_t CtrlP = 16;
constexpr char16_t CtrlQ = 17;
constexpr char16_t CtrlR = 18;
constexpr char16_t CtrlS = 19;
constexpr char16_t CtrlT = 20;
constexpr int32_t OfferTicks = 3000;
constexpr int32_t SlotTicks = 3000;
constexpr int32_t BigMoney = 5000000;
constexpr int32_t SmallMoney = 500;
constexpr int32_t WaitCut = 1000;
constexpr int32_t LongAllHappy = 10000000;
constexpr int32_t LongSpeedBoost = 1000000000;
constexpr int32_t SpacingStep = 5;
constexpr int32_t NarrowestSpacing = 50;
constexpr int32_t WidestSpacing = 100;
constexpr int32_t NoticeFont = 1;
constexpr int32_t DeveloperServes = 100;
// This and PerfectHearts choose a rule in DebugFinishLevel and are not numbers of hearts;
// MaxHearts is one.
constexpr int32_t ExpertHearts = 2;
constexpr int32_t PerfectHearts = 3;
constexpr int32_t MaxHearts = 5;

} // namespace

// Works in three stages: Ctrl keys, then digits, then the remaining characters with upper and
// lower case folded together. The first two return when they handle the key. Menu, profile and
// belt may be null, so each use checks them.
void Board::DebugKey(char16_t character)
{
    BoardMenuHost* menu = GetMenuHost();
    BoardProfile* profile = GetProfile();
    switch (character) {
    case CtrlB:
        if (menu != nullptr)
            menu->TransitionToBeginLevel();
        return;
    case CtrlC:
        ShowCustomerIntro(0);
        return;
    case CtrlE:
        DebugFinishLevel(true, ExpertHearts);
        return;
    case CtrlN:
        if (profile != nullptr && menu != nullptr) {
            // Opens the level after the current one: from level 7 the level reached becomes 8
            // before the map is shown.
            menu->SetLevelReached(profile->GetCurrentLevel() + 1);
            host.TransitionToMapOrStory(0, -1);
        }
        return;
    case CtrlP:
        DebugFinishLevel(true, PerfectHearts);
        return;
    case CtrlQ:
        // Set before StartLevel, so that the restarted level finds the step waiting.
        PendingTutorialStep = LastDebugStep;
        StartLevel();
        return;
    case CtrlR:
        if (profile != nullptr) {
            // A reference, not a copy, so the new choice of items lands in the profile's own
            // choices. It is made before StartLevel so that the restart works with it.
            MenuChoices& choices = profile->GetItemChoices();
            choices.useScratch = false;
            GetItemCatalog().AssignLevelItems(choices, levelIndex);
        }
        CloseAllDialogs();
        StartLevel();
        return;
    case CtrlS:
        // RestartStep leaves the clearing of seats, belt and robot to its caller, so that comes
        // first.
        if (IsTutorialActive()) {
            FreeAllSeats();
            if (belt != nullptr)
                belt->ClearItems();
            if (chefTron != nullptr)
                chefTron->Reset();
            CloseAllDialogs();
            tutorial->RestartStep();
        }
        return;
    case CtrlT:
        if (menu != nullptr)
            menu->ResetTutorials();
        return;
    default:
        break;
    }

    // During a lesson a digit names the lesson to start the level again with, before the
    // digits' power-up offers.
    if (IsTutorialActive()) {
        const int32_t lesson = KeyToLevelNumber(character, 1000);
        if (lesson > 0) {
            PendingTutorialStep = lesson;
            StartLevel();
            // When the number started no lesson, the step that Ctrl+Q repeats goes back to 1.
            if (!IsTutorialActive())
                LastDebugStep = 1;
            return;
        }
    }
    // The offer counts from 0, so key 1 offers power-up 0 and key 6 offers number 5.
    if (character >= u'1' && character <= u'6') {
        if (belt != nullptr)
            belt->OfferPowerup(static_cast<int32_t>(character - u'1'), OfferTicks);
        return;
    }
    // The case is noted before it is folded away, because several letters do something else in
    // upper case. Signs such as $ have no case and pass through unchanged.
    const bool upper = std::iswupper(static_cast<wint_t>(character)) != 0;
    const auto key = static_cast<char16_t>(std::towlower(static_cast<wint_t>(character)));
    const auto jumpMoney = [this](int32_t amount) {
        AddMoney(amount);
        // Sets the shown amount equal to the real one, so the two do not differ after the jump.
        shownMoney = money;
    };
    switch (key) {
    case u'$':
        ApplyPowerup(DevMoney, nullptr, carried.Get(), 0);
        break;
    case u'&':
        jumpMoney(-BigMoney);
        break;
    case u'*':
        jumpMoney(BigMoney);
        break;
    case u'+':
        jumpMoney(SmallMoney);
        break;
    case u'-':
        jumpMoney(-SmallMoney);
        break;
    case u'.':
        StartFlyBy(StringId::HintHelp, 0);
        break;
    case u'>':
        StartFlyBy(StringId::HintChatterbox, 0);
        break;
    case u'<':
        StartFlyBy(StringId::HintDog, 0);
        break;
    case u'/':
        if (level.mode == LevelMode::Challenge)
            ++roundNumber;
        break;
    case u'?':
        if (level.mode == LevelMode::Challenge)
            --roundNumber;
        break;
    case u':':
        UseOldDinerPictures = !UseOldDinerPictures;
        // Raised only around this one drawing, so later drawings of the background do not reload
        // the pictures.
        ForceDinerReload = true;
        RenderBackground();
        ForceDinerReload = false;
        break;
    case u';':
        CloseSlot(nullptr, SlotTicks);
        break;
    case u'a':
        for (CustomerSlot& slot : slots) {
            if (slot.customer)
                slot.customer->ReduceWait(WaitCut);
        }
        break;
    case u'c':
        // Walks a copy, so a Refresh that changes the station list cannot break the loop.
        for (const RefPtr<Station>& station : std::vector<RefPtr<Station>>(stations))
            station->Refresh();
        if (carried)
            carried->Refresh();
        // Resuming shows the step again without repeating its one-time actions.
        if (tutorial->IsActive())
            tutorial->SetStep(tutorial->GetStep(), true);
        break;
    case u'h':
        // Upper case applies the power-up with its normal time. Lower case is a switch: it ends a
        // running one or starts a very long one, and the long time is written after ApplyPowerup
        // so that it is the value that stays.
        if (upper) {
            ApplyPowerup(DevAllHappy, nullptr, carried.Get(), 0);
        } else if (allHappyTimer > 0) {
            allHappyTimer = 0;
        } else {
            ApplyPowerup(DevAllHappy, nullptr, carried.Get(), 0);
            allHappyTimer = LongAllHappy;
        }
        break;
    case u'l':
        CloseAllDialogs();
        ShowSelectLevelDialog();
        break;
    case u'm':
        if (tipMeter != nullptr)
            tipMeter->ToggleFull();
        break;
    case u'o':
        ShowItemChooser(true, !upper);
        break;
    case u'r':
        CloseAllDialogs();
        // The run has to be saved before StartLevel begins the level again; upper case R restarts
        // without saving.
        if (!upper && level.mode == LevelMode::Challenge)
            SaveRunState();
        StartLevel();
        break;
    case u's': {
        // Both cases flip the timer first, since the lower case path derives on or off from it.
        // With an item in the hand its position is passed along, otherwise null.
        speedBoostTimer = speedBoostTimer == 0 ? LongSpeedBoost : 0;
        if (upper) {
            ApplyPowerup(DevSpeed, nullptr, carried.Get(), 0);
            break;
        }
        FPoint point;
        if (carried)
            carried->GetPos(point);
        SetSpeedBoost(speedBoostTimer > 0, carried ? &point : nullptr);
        break;
    }
    case u't':
        if (upper) {
            TrophyTestSwitch = true;
            DebugFinishLevel(true, 0);
        } else {
            ApplyPowerup(DevCookie, nullptr, carried.Get(), 0);
        }
        break;
    case u'u':
        // Lower case ends the level as won, upper case as lost.
        DebugFinishLevel(!upper, 0);
        break;
    case u'w':
        ToggleStillBackground();
        break;
    case u'z':
        if (menu != nullptr) {
            // Steps by 5 and wraps at both ends: 100 goes up to 105 and becomes 50, while 50 goes
            // down to 45 and becomes 100. Items placed at the old spacing are then cleared from
            // the belt.
            int32_t spacing = menu->GetBeltSpacing() + (upper ? -SpacingStep : SpacingStep);
            if (spacing > WidestSpacing)
                spacing = NarrowestSpacing;
            else if (spacing < NarrowestSpacing)
                spacing = WidestSpacing;
            menu->SetBeltSpacing(spacing);
            if (belt != nullptr)
                belt->ClearItems();
            floatingTexts.Clear();
            // After the wrap the number has at most three digits, so the longest text needs 18
            // bytes with its end mark.
            char text[40];
            std::snprintf(text, sizeof text, "Belt Spacing: %d", spacing);
            AddFloatingText(DualString(text), static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f,
                            NoticeFont);
        }
        break;
    case u'~':
        if (level.mode == LevelMode::Relax)
            host.TransitionToModeScreen(0);
        else if (level.mode == LevelMode::Challenge)
            host.TransitionToModeScreen(1);
        else
            host.TransitionToMapOrStory(1, -1);
        break;
    default:
        break;
    }
}

// Ends the level at once with made-up results and marks it as cheated. Outside Adventure and Test
// asWon changes nothing, and EndLevel is not told of it: the outcome lies in the money set here.
void Board::DebugFinishLevel(bool asWon, int32_t heartsKind)
{
    rightClickServes = DeveloperServes;
    cheated = true;
    CloseAllDialogs();
    FreeAllSeats();
    if (level.mode == LevelMode::Adventure || level.mode == LevelMode::Test) {
        // Customers still waiting join the finished ones, so that the loop below gives them hearts
        // too.
        for (const RefPtr<Customer>& customer : queue)
            finished.push_back(customer);
        const int32_t goal = earningGoal;
        // A goal already reached keeps its real figures. Otherwise, with a goal of 1000, orders
        // become 1000 and tips 400, for a total of 1400.
        if (asWon && money < goal) {
            orderMoney = goal;
            tipMoney = static_cast<int32_t>(goal * 0.4);
            powerupMoney = 0;
            heartsSum = static_cast<int32_t>(expected * 4.0);
            money = shownMoney = goal + tipMoney;
        } else if (!asWon) {
            // The shares add up to about 83 percent of the goal, so the level falls short: a goal
            // of 1000 gives 333 + 400 + 100 = 833.
            orderMoney = goal / 3;
            tipMoney = static_cast<int32_t>(goal * 0.4);
            powerupMoney = static_cast<int32_t>(goal * 0.1);
            heartsSum = static_cast<int32_t>(expected * 2.3);
            money = shownMoney = tipMoney + goal / 3 + powerupMoney;
        }
    }
    // The perfect kind gives 5 hearts and the expert kind 4 or 5. Kind 0 fills in only customers
    // without hearts, with 0 to 5. Rand is made unsigned before the remainder is taken, since a
    // negative number would give a negative remainder.
    for (const RefPtr<Customer>& customer : finished) {
        if (heartsKind == PerfectHearts)
            customer->hearts = MaxHearts;
        else if (heartsKind == ExpertHearts)
            customer->hearts = MaxHearts - 1 + static_cast<int32_t>(static_cast<uint32_t>(Rand()) % 2u);
        else if (heartsKind == 0 && customer->hearts == 0)
            customer->hearts = static_cast<int32_t>(static_cast<uint32_t>(Rand()) % (MaxHearts + 1));
    }
    EndLevel(true);
}

} // namespace Vorn
