/*
 * Runs a level from loading to its result and on to the next round. StartLevel clears the state,
 * loads the level, sets goals and challenge settings from the loaded customers and, in the endless
 * modes, puts back the saved run before it sets running. Update then drives the ticks unless a
 * pause holds them. CheckLevelEnd decides when play is over, EndLevel judges it by mode, and
 * ContinueAfterLevel picks a new round, a restart or another screen. The finished list, the money
 * counters and the profile's run record are what these steps share.
 */
#include "game/board/Board.h"

#include "game/board/BoardHost.h"
#include "game/board/BoardMenuHost.h"
#include "game/board/BoardProfile.h"
#include "game/board/Customer.h"
#include "game/board/LessonIds.h"

#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Vorn {

namespace {

constexpr int32_t ManyRightClicks = 5;
constexpr int32_t HintNearMiss = 4;
constexpr int32_t HintGiveUp = 1000;
constexpr int32_t DogBagHint = 0;
constexpr int32_t AnnoyingHint = 1;
// A menu with the tip meter's dishes raises the meter and gives it its serve-everyone button.
constexpr int32_t TipMeterCategory = 3;
// New stations blink in before the robot starts and the first customer comes.
constexpr int32_t IntroRobotDelay = 150;

bool IsBalanceSeparator(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == ',';
}

// The whole text must be a number: "12" passes, while "12x" and an empty text fail and leave value
// as it was.
bool ParseStrictInt(const std::string& text, int32_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// Unlike the integer version this may write value even when it fails, so callers must test the
// result before using it.
bool ParseStrictFloat(const std::string& text, float& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

} // namespace

bool StationExtrasFlag = true;
// ResetForStart puts this flag and the offset below back to their defaults before each load, so
// one level's layout does not leak into the next.
bool LayoutHasIceCream = false;
Point LayoutIceCreamOffset;

// CreateLesson receives the board while its members are still being initialised, before it has a
// size or a menu button. A host that returns no lesson gets a plain BoardLesson, which lets the
// rest of the class use tutorial without a null check.
Board::Board(BoardHost& owner) : host(owner), sounds(owner), tutorial(owner.CreateLesson(*this))
{
    if (!tutorial)
        tutorial = std::make_unique<BoardLesson>();
    Resize(0, 0, 800, 600);
    lastOfferTick.fill(NoOffer);
    // The board draws its menu button itself, between the HUD and the hand.
    drawChildren = false;
    CreateMenuButton();
}

Board::~Board()
{
    if (menuButton != nullptr)
        RemoveWidget(menuButton.get());
    for (CustomerSlot& slot : slots)
        slot.customer = nullptr;
}

void Board::AddSparkleLine(const FPoint& from, const FPoint& to, int32_t delaySpread, uint32_t colour, float spacing)
{
    particles.AddSparkleLine(from, to, delaySpread, colour, spacing);
}

void Board::AddParticle(int32_t kind, uint32_t colour, int32_t lifetime, const FPoint& at, float motionX, float motionY)
{
    const RefPtr<Particle> particle(new Particle(kind));
    particle->colour = colour;
    particle->lifetime = lifetime;
    particle->x = at.x;
    particle->y = at.y;
    particle->vx = motionX;
    particle->vy = motionY;
    particles.AddParticle(*particle);
}

bool Board::IsPaused()
{
    return !host.IsActive() || paused || host.GetDialogCount() > 0;
}

void Board::Update()
{
    Widget::Update();
    if (BoardMenuHost* menu = GetMenuHost(); menu != nullptr && menu->TextsJustChanged()) {
        CreateMenuButton();
        // Also while a dialog pauses the board: the lesson's own dialog is opened again in the
        // new words then.
        tutorial->Refresh();
        MarkDirty();
    }
    // The board draws no frame of its own yet: the pointer follows the hand once per update.
    UpdateCursor();
    if (IsPaused()) {
        // A lesson's own dialog pauses the play but not its effects: the robot's banner plane
        // flies on behind it. Every other pause stills them too, and the plane's engine with them.
        if (!host.IsActive() || paused || FrontDialogId() != BoardLesson::DialogId) {
            particles.SetPaused(true);
            return;
        }
        particles.Update();
        if (particles.IsActive())
            MarkDirty();
        return;
    }
    // The tick count is read once, so a fast-forwarded update runs all its ticks with a single
    // pointer update before them and a single repaint request after them.
    for (int32_t tick = FastForwardTicks(); tick > 0; --tick)
        Tick();
    MarkDirty();
}

// Gives -1 when no dialog is open. Both the host's count and the application's list are checked,
// because back() on an empty list is undefined.
int32_t Board::FrontDialogId()
{
    VornAppBase* app = App();
    if (host.GetDialogCount() <= 0 || app == nullptr || app->dialogList.empty())
        return -1;
    return app->dialogList.back()->dialogId;
}

int32_t Board::FastForwardTicks() const
{
    // The developer's fast-forward: F held runs ten ticks an update, with Shift a hundred.
    constexpr int32_t FastTicks = 10;
    constexpr int32_t FasterTicks = 100;
    if (manager == nullptr || !IsCheatMode() || !manager->keyDown[static_cast<size_t>('F')])
        return 1;
    return manager->keyDown[static_cast<size_t>(host::VK_SHIFT)] ? FasterTicks : FastTicks;
}

BoardProfile* Board::GetProfile()
{
    return host.GetCurrentProfile();
}

// Challenge takes its patience from patienceFactor, which ApplyChallengeSettings can change from
// round to round; the other modes keep the level's fixed value.
float Board::GetPatienceMult() const
{
    return level.mode == LevelMode::Challenge ? patienceFactor : level.patienceMult;
}

// Relax reports the current round alone, while the other modes report the total since the level
// began or, in Challenge, since the run began.
int32_t Board::GetMoney() const
{
    return level.mode == LevelMode::Relax ? roundMoney : money;
}

// Nothing is earned while a lesson is active. Relax income is booked on the profile at once under
// restaurant, so StartLevel must have set that number before any money comes in.
void Board::AddMoney(int32_t amount)
{
    if (IsTutorialActive())
        return;
    money += amount;
    roundMoney += amount;
    BoardProfile* profile = GetProfile();
    if (level.mode == LevelMode::Relax && profile != nullptr)
        profile->AddRelaxMoney(restaurant, amount);
}

// Brings the board back to an empty, stopped state. StartLevel relies on this before loading, and
// again when loading is given up, so that no half-loaded level stays behind.
void Board::ResetForStart()
{
    running = false;
    introBlink = false;
    LevelTickCount = 0;
    won = false;
    endless = false;
    levelTick = roundTick = 0;
    present = waitingThisTick = served = lost = expected = 0;
    money = shownMoney = roundMoney = roundServed = 0;
    orderMoney = tipMoney = powerupMoney = heartsSum = 0;
    earningGoal = expertGoal = goalPicture = endGrace = 0;
    challengeClock = 0;
    roundNumber = 0;
    roundFirstFrame = -1;
    allHappyTimer = speedBoostTimer = 0;
    speedBoostOn = false;
    rightClickServes = 0;
    hintReference = 0;
    testRemainder = 0;
    cheated = false;
    annoyingCount = 0;
    generatedCustomers = 0;
    refillBackoff = 0;
    wrongDrop = false;
    hoveredItem = nullptr;
    hoveredStation = nullptr;
    carried = nullptr;
    autoSendTicks = 0;
    autoSendTarget = nullptr;
    handFlag = false;
    particles.Clear();
    floatingTexts.Clear();
    sounds.Clear();
    for (CustomerSlot& slot : slots)
        slot.customer = nullptr;
    slots.clear();
    ClearStations();
    LayoutHasIceCream = false;
    LayoutIceCreamOffset = Point();
    queue.clear();
    finished.clear();
    host.ResetLevelResults();
    // Challenge settings start from the current factor, so without this reset a new run would
    // begin with the patience of the last one.
    patienceFactor = 1.0f;
    lastOfferTick.fill(NoOffer);
    offered.fill(false);
    powerupsUsed.fill(0);
    powerupStart = PowerupStartTick;
    robotBusy = false;
}

// Returns false without a profile or when the load is given up, and running then stays false. The
// order of the steps matters: goals need the loaded queue, and the saved run is restored over the
// seats and stations that the earlier steps set up.
bool Board::StartLevel()
{
    ResetForStart();
    BoardProfile* profile = GetProfile();
    if (profile == nullptr) {
        host.Popup(DualString("A level needs a player: no player profile is chosen."));
        return false;
    }
    // A current level of -1 means none is chosen, and the profile's own level is taken and stored
    // instead.
    if (profile->GetCurrentLevel() == -1)
        profile->SetCurrentLevel(profile->GetLevel());
    levelIndex = profile->GetCurrentLevel();

    while (!LoadLevelForPlay(levelIndex)) {
        if (host.AskRetryLevelLoad(host.GetLevelParser().GetErrorText()))
            continue;
        host.ExitAfterLevelLoadFailure();
        // Only a test's host comes back here.
        ResetForStart();
        return false;
    }
    levelName = level.name;
    if (tipMeter != nullptr) {
        tipMeter->SetLevelParams(level);
        tipMeter->SetRaised(GetItemCatalog().Contains(TipMeterCategory));
    }

    restaurant = level.stage;
    endless = false;
    // In the endless modes numberInStage, not stage, names the restaurant. Music, scores and Relax
    // earnings all go by this number.
    if (level.mode == LevelMode::Challenge || level.mode == LevelMode::Relax) {
        endless = true;
        restaurant = level.numberInStage;
    }
    BoardRunRecord& run = profile->GetRunRecord();
    if (level.mode == LevelMode::Challenge) {
        challengeClock = ChallengeRoundTicks;
        roundNumber = run.round;
        money = shownMoney = run.money;
        // From the second Challenge round on, and in every Relax game, the powerup start is 0
        // instead of PowerupStartTick.
        if (roundNumber > 0)
            powerupStart = 0;
    } else if (level.mode == LevelMode::Relax) {
        roundNumber = profile->GetRelaxPlays(restaurant);
        shownMoney = 0;
        powerupStart = 0;
    }
    if (level.mode == LevelMode::Test)
        testRemainder = level.numberInStage - level.levelIndex - 1;

    char marker[200];
    // For levelIndex 4, stage 2 and numberInStage 3 the marker begins " 5. 2-03 - ". A name too
    // long for the buffer is cut off.
    std::snprintf(marker, sizeof marker, "%2d. %d-%02d - %s", level.levelIndex + 1, level.stage, level.numberInStage,
                  levelName.c_str());
    host.AddDemoMarker(marker);

    // Taken while the queue still holds everyone; CheckLevelEnd later compares served plus lost
    // with this count.
    expected = static_cast<int32_t>(queue.size());
    ComputeGoals();
    ApplyChallengeSettings();
    CloseAllDialogs();
    host.ResetUpdateTimer();
    if (level.mode == LevelMode::Adventure && tipMeter != nullptr && profile->GetTipMeterLevel() == levelIndex) {
        // Setting the full customer count here lets this level meet both hintReference tests in
        // EndLevel, the one for a loss and the one for a win.
        hintReference = expected;
        tipMeter->MakeReady(true);
    }
    if (introBlink && chefTron != nullptr) {
        chefTron->SetDelay(IntroRobotDelay);
        // The first customer is held back by the same 150 ticks as the robot, so neither acts
        // while the new stations blink.
        nextCustomerCountdown += IntroRobotDelay;
    }
    // The loop walks a copy of the list, so a station that changes the board's stations from its
    // callback cannot invalidate it.
    for (const RefPtr<Station>& station : std::vector<RefPtr<Station>>(stations))
        station->OnAddedToBoard(*this);
    // The player's still sky, switched on in an earlier level, holds in this one too.
    if (BoardMenuHost* menu = GetMenuHost())
        stillBackground = menu->GetStillBackground();
    // Every shadow of the room and its stations takes the level's colour (0xAARRGGBB).
    const uint32_t shadow = level.shadowColor;
    // The low 24 bits are the colour and the top 8 the alpha: 0x80102030 splits into 0x102030 and
    // 128.
    HighlightColor = Color(static_cast<int32_t>(shadow & 0xFFFFFFu), static_cast<int32_t>(shadow >> 24));
    RenderBackground();
    // The customers' animations, shared by kind, are made now with the level's other pictures,
    // not as each customer arrives.
    for (const RefPtr<Customer>& customer : queue)
        customer->BuildAnimations();
    host.PlayMusicTrack(restaurant);
    StartLevelTutorial();
    CountAnnoyingCustomers();
    if (endless)
        RestoreRunState();
    // Set only after everything is in place. The mode intro below is marked as shown first, so it
    // comes up once per profile.
    running = true;
    if (endless && !profile->IsModeIntroShown()) {
        profile->SetModeIntroShown();
        host.ShowModeIntro(*this);
    }
    return true;
}

bool Board::IsTutorialActive()
{
    return tutorial->IsActive();
}

bool Board::AllowsItemGlow()
{
    return tutorial->AllowsItemGlow();
}

// A pending step works once: it is remembered in LastDebugStep and cleared, and the next level
// starts its usual lesson again.
void Board::StartLevelTutorial()
{
    if (PendingTutorialStep > 0) {
        tutorial->StartByNumber(PendingTutorialStep);
        LastDebugStep = PendingTutorialStep;
        PendingTutorialStep = 0;
    } else {
        tutorial->StartForLevel();
    }
}

bool Board::RestartLevel()
{
    CloseAllDialogs();
    return StartLevel();
}

// Sums the prices of all queued orders, so it has to run before customers leave the queue. A
// negative goal in the level is a percentage of that sum; zero or more is an amount used as it
// stands.
void Board::ComputeGoals()
{
    int64_t total = 0;
    for (const RefPtr<Customer>& customer : queue)
        total += customer->OrderPrice();
    // Rounds down to a multiple of 5. A total of 1230 at 80 percent gives 98400 / 500 = 196, and
    // so a goal of 980. The 64-bit product keeps large totals from overflowing.
    const auto percentGoal = [total](int32_t percent) {
        return static_cast<int32_t>(5 * (total * static_cast<int64_t>(percent) / 500));
    };
    // A percentage goal is at least 1, so a level with a tiny order total cannot be won with no
    // money. The expert goal has no such floor.
    earningGoal = level.earningGoal < 0 ? std::max(percentGoal(-level.earningGoal), 1) : level.earningGoal;
    expertGoal = level.expertGoal < 0 ? percentGoal(-level.expertGoal) : level.expertGoal;
}

// The text holds one entry per round, and all entries from the first up to this round are applied
// in turn, so a round names only what changes. With "p1.5:s1, p1.2", round 1 gets patience 1.2 and
// keeps 1 seat. Rounds past the last entry keep its result, and settings that no entry names keep
// the caller's values.
void ReadChallengeSettings(const std::string& text, int32_t round, ChallengeSettings& settings)
{
    size_t pos = 0;
    for (int32_t entry = 0; entry <= round; ++entry) {
        while (pos < text.size() && IsBalanceSeparator(text[pos]))
            ++pos;
        if (pos >= text.size())
            return;
        size_t end = pos;
        while (end < text.size() && !IsBalanceSeparator(text[end]))
            ++end;
        for (size_t itemStart = pos; itemStart < end;) {
            size_t itemEnd = text.find(':', itemStart);
            // The search can find a colon in a later entry, so the item is cut at the end of its
            // own.
            if (itemEnd == std::string::npos || itemEnd > end)
                itemEnd = end;
            // An empty item, as between two colons in a row, gets the letter '\0' and is refused
            // below.
            const char letter = itemStart < itemEnd ? text[itemStart] : '\0';
            const std::string number =
                itemStart < itemEnd ? text.substr(itemStart + 1, itemEnd - itemStart - 1) : std::string();
            int32_t intValue = 0;
            float floatValue = 0.0f;
            if (letter == 'p' && ParseStrictFloat(number, floatValue) && floatValue > 0.0f) {
                settings.patience = floatValue;
            } else if (letter == 's' && ParseStrictInt(number, intValue) && intValue >= 1 &&
                       intValue <= Board::MaxSeats) {
                settings.seats = intValue;
            } else if (letter == 'w' && ParseStrictInt(number, intValue) && intValue >= 1 &&
                       intValue <= Board::MaxSeatWait) {
                settings.wait = intValue;
            } else {
                // Reading stops at the first bad item and reports everything from there to the end
                // of the text. Values read before it stay in settings and are still applied.
                settings.invalidRest = text.substr(itemStart);
                return;
            }
            itemStart = itemEnd + 1;
        }
        pos = end;
    }
}

// Must run after roundNumber has its new value, since that decides how many entries are read.
// Seats start from the level's own count each time, while patience and wait start from the values
// now in use.
void Board::ApplyChallengeSettings()
{
    if (level.mode != LevelMode::Challenge)
        return;
    ChallengeSettings settings;
    settings.seats = static_cast<int32_t>(level.customerSlots);
    settings.wait = defaultWait;
    settings.patience = patienceFactor;
    ReadChallengeSettings(level.levelBalance, roundNumber, settings);
    if (!settings.invalidRest.empty())
        host.Popup(DualString("Warning: Invalid challenge settings: " + settings.invalidRest));
    patienceFactor = settings.patience;
    defaultWait = settings.wait;
    SetCustomerSlotCount(settings.seats);
}

// Called while a level plays; each mode has its own end. Nothing is decided while goalPicture is
// above 0.
void Board::CheckLevelEnd()
{
    if (goalPicture > 0)
        return;
    switch (level.mode) {
    case LevelMode::Challenge:
        // One lost customer ends a Challenge at once, even with others still seated. Otherwise the
        // clock runs out first, and the round then waits for those present to leave.
        if (lost > 0) {
            EndLevel(false);
            return;
        }
        if (challengeClock > 0) {
            --challengeClock;
            return;
        }
        if (present > 0)
            return;
        break;
    case LevelMode::Relax:
        if (present > 0 || WantsMoreCustomers())
            return;
        break;
    case LevelMode::Adventure:
    case LevelMode::Test:
        // Every expected customer must have been served or lost, and nobody may still be present.
        if (served + lost < expected || present > 0)
            return;
        break;
    }
    // An item in the hand delays the end so the player can still finish with it. Counting from 0,
    // the delay lasts EndGraceTicks + 1 calls, and the next call ends the level.
    if (carried && endGrace <= EndGraceTicks) {
        ++endGrace;
        return;
    }
    EndLevel(false);
}

// Counts the finished customers of two kinds and updates a hint only after at least two of that
// kind, leaving the stored hint alone otherwise.
void Board::UpdateCustomerHints()
{
    BoardProfile* profile = GetProfile();
    if (profile == nullptr)
        return;
    int32_t dogBags = 0;
    int32_t dogBagsMet = 0;
    int32_t annoying = 0;
    int32_t annoyingShirted = 0;
    for (const RefPtr<Customer>& customer : finished) {
        if (customer->kind == CustomerKind::DogBag) {
            ++dogBags;
            if (customer->extraServed)
                ++dogBagsMet;
        } else if (customer->kind == CustomerKind::Annoying) {
            ++annoying;
        } else if (customer->kind == CustomerKind::AnnoyingWithShirt) {
            ++annoying;
            ++annoyingShirted;
        }
    }
    // The half is rounded down. Of four dog bag customers, one met switches the hint on (1 < 2);
    // of three, one met switches it off (1 < 1 fails). Three or more met switch it off in any
    // case.
    if (dogBags >= 2)
        profile->SetCustomerHint(DogBagHint, dogBagsMet < 3 && dogBagsMet < dogBags / 2);
    if (annoying >= 2)
        profile->SetCustomerHint(AnnoyingHint, annoyingShirted < 3 && annoyingShirted < annoying / 2);
}

// Stops play and settles the result, reading the finished list and counters before a following
// round clears them. skipProfileHints leaves the hint flag and customer hints alone but not the
// hint counter, scores or tutorial bits.
void Board::EndLevel(bool skipProfileHints)
{
    StopStationSounds();
    BoardProfile* profile = GetProfile();
    if (!skipProfileHints && profile != nullptr) {
        // More than five right-click serves switch the flag off in any mode, but only Adventure
        // switches it on again.
        if (rightClickServes > ManyRightClicks)
            profile->SetHintFlag(false);
        else if (level.mode == LevelMode::Adventure)
            profile->SetHintFlag(true);
        if (level.mode == LevelMode::Adventure)
            UpdateCustomerHints();
    }
    running = false;
    won = false;
    host.ClearPendingTrophies();
    switch (level.mode) {
    case LevelMode::Adventure:
    case LevelMode::Test: {
        won = money >= earningGoal;
        if (profile != nullptr) {
            // With 20 customers expected, a loss with hintReference at 16 or more sets the counter
            // to 1000, while a win counts one up only at exactly 20. A cheated level clears it
            // whatever the result.
            if (cheated)
                profile->SetHintCounter(0);
            else if (!won && hintReference >= expected - HintNearMiss)
                profile->SetHintCounter(HintGiveUp);
            else if (won && hintReference == expected)
                profile->SetHintCounter(profile->GetHintCounter() + 1);
        }
        host.PlayLevelEndJingle(won, ComputeMedal());
        break;
    }
    case LevelMode::Challenge:
        won = lost == 0;
        if (!won && profile != nullptr) {
            profile->SetTutorialBits(LessonBit::ChallengeLost);
            host.SubmitScore(*profile, restaurant, money, roundNumber, served);
            // The profile is saved here only when the money is accepted as a new best.
            if (profile->SetChallengeBest(restaurant, money))
                profile->Save();
        }
        host.PlayLevelEndJingle(won, 0);
        break;
    case LevelMode::Relax: {
        won = true;
        if (profile != nullptr)
            profile->SetTutorialBits(LessonBit::RelaxPlayed);
        // Six finished customers need 30 hearts. The sum and the list are cleared together for
        // each round, which keeps the comparison valid.
        const bool allHearts = heartsSum == 5 * static_cast<int32_t>(finished.size());
        host.PlayLevelEndJingle(true, allHearts ? 3 : 0);
        break;
    }
    }
}

// The tests run from worst to best: 0 below the earning goal, 1 once anyone was lost, 3 when every
// finished customer has five hearts. What is left earns 1 or 2 by a rule that depends on the
// campaign.
int32_t Board::ComputeMedal()
{
    if (money < earningGoal)
        return 0;
    if (lost > 0)
        return 1;
    int32_t sum = 0;
    bool allFive = true;
    bool allAboveThree = true;
    for (const RefPtr<Customer>& customer : finished) {
        sum += customer->hearts;
        allFive = allFive && customer->hearts == 5;
        allAboveThree = allAboveThree && customer->hearts > 3;
    }
    if (allFive)
        return 3;
    BoardProfile* profile = GetProfile();
    // In this campaign a single customer with three hearts or fewer limits the medal to 1;
    // elsewhere the overall rating has to reach 4.
    if (profile != nullptr && profile->GetCampaignIndex() == 1)
        return allAboveThree ? 2 : 1;
    return RatingOutOfFive(sum, static_cast<int32_t>(finished.size())) >= 4.0f ? 2 : 1;
}

void Board::ContinueAfterLevel(bool nextRound)
{
    roundMoney = roundServed = roundTick = 0;
    if (level.mode == LevelMode::Adventure && won) {
        host.TransitionToMapOrStory(1, -1);
    } else if (level.mode == LevelMode::Challenge) {
        if (won)
            StartNextChallengeRound();
        else
            host.TransitionToModeScreen(1);
    } else if (level.mode == LevelMode::Relax) {
        if (nextRound)
            StartNextRelaxRound();
        else
            host.TransitionToModeScreen(0);
    } else {
        // A lost Adventure level and any Test level come here and go through a full StartLevel.
        StartLevel();
    }
}

// Goes on with the same stations and total money, and clears only what is counted per round. The
// record gets the new round and money, and ApplyChallengeSettings then reads the entry for the new
// round.
void Board::StartNextChallengeRound()
{
    finished.clear();
    ++roundNumber;
    roundFirstFrame = -1;
    orderMoney = tipMoney = powerupMoney = 0;
    challengeClock = ChallengeRoundTicks;
    BoardProfile* profile = GetProfile();
    if (profile != nullptr) {
        ++profile->GetRunRecord().round;
        profile->GetRunRecord().money = money;
    }
    ApplyChallengeSettings();
    running = true;
    nextCustomerCountdown = level.initCustomerDelay;
}

void Board::StartNextRelaxRound()
{
    char marker[200];
    std::snprintf(marker, sizeof marker, "%2d. %d-%02d - %s", level.levelIndex + 1, level.stage, level.numberInStage,
                  levelName.c_str());
    host.AddDemoMarker(marker);
    finished.clear();
    ++roundNumber;
    roundFirstFrame = -1;
    BoardProfile* profile = GetProfile();
    if (profile != nullptr)
        ++profile->GetRunRecord().round;
    // shownMoney goes back to 0 with roundMoney, because in Relax GetMoney reports the round's
    // amount.
    roundMoney = roundServed = roundTick = shownMoney = 0;
    heartsSum = powerupMoney = orderMoney = tipMoney = 0;
    SetCustomerSlotCount(SeatCountNow());
    running = true;
    nextCustomerCountdown = 10;
}

// Writes what RestoreRunState reads back, so a field added to one needs its match in the other.
void Board::SaveRunState()
{
    BoardProfile* profile = GetProfile();
    if (profile == nullptr)
        return;
    BoardRunRecord& run = profile->GetRunRecord();
    run.round = roundNumber;
    run.money = money;
    run.meterFull = tipMeter != nullptr && tipMeter->IsFull();
    run.meterFill = tipMeter != nullptr ? tipMeter->GetFill() : 0.0f;
    run.served = served;
    const TreatSupply* treats = FindTreatSupply();
    // -1 records that there is no treat supply, and RestoreRunState skips negative counts; 0 means
    // a supply that is empty.
    run.treats = treats != nullptr ? treats->GetTreatCount() : -1;
    // The smaller count keeps the loop inside both the record's arrays and the slots. Seats beyond
    // SeatCount are not kept.
    const int32_t seats = std::min(BoardRunRecord::SeatCount, SeatCountNow());
    for (int32_t i = 0; i < seats; ++i) {
        run.seatClosedAt[static_cast<size_t>(i)] = slots[static_cast<size_t>(i)].closedAt;
        run.seatClosedFor[static_cast<size_t>(i)] = slots[static_cast<size_t>(i)].closedFor;
    }
    run.allHappyTimer = allHappyTimer;
    run.speedBoostTimer = speedBoostTimer;
}

// Needs the level's stations and seats in place, as it writes the saved values into them. Only
// Challenge takes round, money and served from here; Relax keeps the ones StartLevel set.
void Board::RestoreRunState()
{
    BoardProfile* profile = GetProfile();
    if (profile == nullptr)
        return;
    const BoardRunRecord& run = profile->GetRunRecord();
    // Running timers are lengthened by the wait before the first customer, so that wait does not
    // use them up: 500 ticks left with a delay of 200 become 700. Timers at 0 or below are not
    // running and stay as they are.
    const int32_t delay = level.mode == LevelMode::Challenge ? level.initCustomerDelay : 0;
    if (level.mode == LevelMode::Challenge) {
        roundNumber = run.round;
        money = run.money;
        served = run.served;
    }
    if (tipMeter != nullptr) {
        if (run.meterFull)
            tipMeter->MakeReady(true);
        else if (run.meterFill > 0.0f)
            tipMeter->SetFill(run.meterFill);
    }
    const int32_t seats = std::min(BoardRunRecord::SeatCount, SeatCountNow());
    for (int32_t i = 0; i < seats; ++i) {
        CustomerSlot& slot = slots[static_cast<size_t>(i)];
        slot.closedAt = run.seatClosedAt[static_cast<size_t>(i)];
        const int32_t duration = run.seatClosedFor[static_cast<size_t>(i)];
        slot.closedFor = duration > 0 ? duration + delay : duration;
    }
    if (TreatSupply* treats = FindTreatSupply(); treats != nullptr && run.treats >= 0)
        treats->SetTreatCount(run.treats);
    allHappyTimer = run.allHappyTimer > 0 ? run.allHappyTimer + delay : run.allHappyTimer;
    if (run.speedBoostTimer > 0) {
        SetSpeedBoost(true, nullptr);
        // Written after the boost is switched on, so that the saved remainder is the value that
        // stands.
        speedBoostTimer = run.speedBoostTimer + delay;
    }
}

void Board::StopStationSounds()
{
    for (const RefPtr<Station>& station : stations)
        station->StopSound();
}

// The first match in the order of adding wins, and the result is null when no station has the
// name.
Station* Board::FindStationById(const std::string& name)
{
    for (const RefPtr<Station>& station : stations) {
        if (SameNameNoCase(station->id, name))
            return station.Get();
    }
    return nullptr;
}

void Board::AddStation(Station& station)
{
    stations.emplace_back(&station);
}

// The three shortcuts go together with the list, so code that tests them for null, as StartLevel
// does, does not meet a station of the level before.
void Board::ClearStations()
{
    belt = nullptr;
    chefTron = nullptr;
    tipMeter = nullptr;
    stations.clear();
}

// Finds the supply by its type rather than its name. Callers must expect null, since a level need
// not have one.
TreatSupply* Board::FindTreatSupply() const
{
    for (const RefPtr<Station>& station : stations) {
        if (auto* supply = dynamic_cast<TreatSupply*>(station.Get()))
            return supply;
    }
    return nullptr;
}

void Board::SetBelt(BeltControl* newBelt, ChefTronControl* newRobot)
{
    belt = newBelt;
    chefTron = newRobot;
}

} // namespace Vorn
