/*
 * Scores an ended level, stores what a won one earned and plays the results as a timed sequence of
 * states. The constructor sorts the customers, computes the outcome, chooses a tip and records a
 * win before it starts the animation, because the later steps read the tally, the outcome and the
 * board's money. From then on Step counts timer up to duration and NextState moves on: a won level
 * goes from Waiting through money lines, stars, badges and buttons towards Final, pausing in
 * Trophy when an award waits, and a lost one goes through Lost. The buttons then lead to another
 * board, the map or a menu.
 */
#include "game/screens/EndLevelScreen.h"

#include "game/app/HighScoreMgr.h"
#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/KitchenRobots.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/BadgeParticle.h"
#include "game/screens/TrophyDialog.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/widgets/ButtonWidget.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t PageWidth = 800;
constexpr int32_t PageHeight = 600;
constexpr int32_t ButtonMargin = 20;
constexpr int32_t StoryTip = 20;
// A chapter is due when currentLevel reaches a multiple of this: 15 gives chapter 1, 30 chapter 2,
// and 120 the last one, 8.
constexpr int32_t LevelsPerChapter = 15;
constexpr int32_t LastChapter = 8;
constexpr int32_t LevelsPerMapVisit = 3;
// As a pendingMeal value this is one past the looks 0 to 2, so the constructor's range check turns
// it into a rotation by round.
constexpr int32_t NewLookEachRound = 3;
constexpr int32_t LooksCount = 3;
constexpr int32_t SlideTicks = 20;
constexpr int32_t BadgeTicks = 150;
constexpr int32_t LineTicks = 10;
constexpr int32_t StarTicks = 12;
constexpr int32_t RowFadeTicks = 20;
constexpr int32_t FastSteps = 5;
// How long the buttons stand in their row on the uncovered page before they take a click: longer
// than between two clicks of a quick run, shorter than a player takes to read and aim at one.
constexpr int32_t ButtonArmTicks = 40;
constexpr float LineSoundPitch = -16.0f;
// One pitch for each star, rising to the sample's own pitch at the fifth.
constexpr std::array<float, 5> StarPitches { -16.0f, -12.0f, -9.0f, -4.0f, 0.0f };
constexpr int32_t BadgeSoundGap = 5;
// The level indexes whose tip is always the story tip.
constexpr int32_t StoryTipLevels[] = { 15, 90 };

bool IsStoryTipLevel(int32_t level)
{
    return std::find(std::begin(StoryTipLevels), std::end(StoryTipLevels), level) != std::end(StoryTipLevels);
}

} // namespace

EndLevelScreen::EndLevelScreen(MyApp& application, Board* endedBoard)
    : LevelScreen(application)
    , sounds(application)
    , panelButton(std::make_unique<ButtonWidget>(PanelButtonId, this))
{
    board = endedBoard;
    const LevelDef& level = board->GetLevelDef();
    levelMode = static_cast<int32_t>(level.mode);
    showDescription = level.mode == LevelMode::Adventure;
    Resize(0, 0, PageWidth, PageHeight);
    round = board->roundNumber;
    if (level.mode == LevelMode::Challenge || level.mode == LevelMode::Relax) {
        // The look the board plays in: a run started from a restaurant's tile rotates whatever
        // look the mode page's boxes keep.
        const int32_t look = profile != nullptr ? profile->pendingMeal : NewLookEachRound;
        // A look from 0 to 2 is kept; anything else rotates with the round, so round 7 gives look
        // 1. The max keeps a negative round from giving a negative remainder.
        variant = look >= 0 && look < LooksCount ? look : std::max(round, 0) % LooksCount;
        if (level.mode == LevelMode::Challenge)
            bestScore = profile != nullptr ? profile->GetChallengeBest(board->restaurant) : 0;
        else
            bestScore = profile != nullptr ? profile->GetRelaxMoney(board->restaurant) : 0;
    }
    LoadDescription();

    leftButton->id = MainMenuId;
    middleButton->id = MiddleId;
    rightButton->id = ContinueId;
    // The row's height on the page is fixed here, before any button is hidden. ArmButtons and
    // PutButtonsInPlace both compare or move against it.
    buttonRowY = height - leftButton->height - ButtonMargin;
    if (Font* font = FONT_MEDIUM_OUTLINE)
        outlineFont = font->Duplicate();
    if (Font* font = FONT_MAINMENU_BUTTON)
        titleFont = font->Duplicate();

    sales = board->orderMoney;
    tips = board->tipMoney;
    powerupMoney = board->powerupMoney;
    // The bonus is left out: ComputeResults tests this sum against the earning goal and works out
    // the bonus afterwards.
    total = tips + sales + powerupMoney;
    // ComputeResults reads the tally that SortCustomers fills, so this order must stay.
    SortCustomers();
    ComputeResults();

    panelButton->Resize(40, 120, 180, 140);
    panelButton->btnNoDraw = true;
    panelButton->overAlphaFadeInSpeed = 0.2;
    panelButton->overAlphaFadeOutSpeed = 0.2;
    panelButton->doFinger = true;
    AddWidget(panelButton.get());

    // The story tip leaves the player's tip cursor alone, so the usual round of tips goes on from
    // the same place at the next level.
    if (IsStoryTipLevel(levelIndex))
        tipIndex = StoryTip;
    else
        ChooseTip();
    tipText = MakeTipText();
    // This has to follow ComputeResults, which adds the bonus to board->money and sets
    // outcome.expert, both of which are stored here. It comes before StartAnimation, so that
    // trophies are checked against a player who already has this level's results.
    if (board->won)
        RecordResults();
    StartAnimation();
    buttonArmTicks = ButtonArmTicks;
    // Called once here so that the buttons are disabled before the first Update.
    ArmButtons();
}

EndLevelScreen::~EndLevelScreen()
{
    // The panel button belongs to a unique_ptr member, so it is only detached here and freed by
    // its owner.
    RemoveAllWidgets(false, false);
    // Badge particles are made with a reference to this screen, so they are dropped while the
    // screen is still whole.
    particles.Clear();
}

bool EndLevelScreen::IsAdventureLike() const
{
    const auto mode = static_cast<LevelMode>(levelMode);
    return mode == LevelMode::Adventure || mode == LevelMode::Test;
}

// An override of 0 or more wins over the player's campaign total, which lets the developer keys
// preview other ranks without touching the profile.
int32_t EndLevelScreen::RankScore() const
{
    if (scoreOverride >= 0)
        return scoreOverride;
    return profile != nullptr ? profile->GetCampaignTotal() : 0;
}

int32_t EndLevelScreen::RelaxScore() const
{
    if (scoreOverride >= 0)
        return scoreOverride;
    return profile != nullptr ? profile->GetRelaxMoneyTotal() : 0;
}

bool EndLevelScreen::IsWon() const
{
    return board != nullptr && board->won;
}

void EndLevelScreen::SortCustomers()
{
    for (auto& row : customerRows)
        row.clear();
    std::vector<int32_t> hearts;
    for (const RefPtr<Customer>& customer : board->GetFinished()) {
        // This is the same clamp as in TallyHearts, so the size of each row equals the tally's
        // count for it.
        const int32_t row = std::clamp(customer->hearts, 0, HeartsTally::Rows - 1);
        customerRows[static_cast<size_t>(row)].push_back(customer);
        hearts.push_back(customer->hearts);
    }
    tally = TallyHearts(hearts);
}

// Meant to run once for an ended level: it adds the bonus to the board's money, and a second call
// would pay it again.
void EndLevelScreen::ComputeResults()
{
    const LevelMode mode = board->GetLevelDef().mode;
    outcome = StoryOutcome();
    bonus = 0;
    if (mode == LevelMode::Adventure || mode == LevelMode::Test) {
        const bool second = profile != nullptr && profile->campaignIndex != 0;
        outcome = ComputeStoryOutcome(total, board->earningGoal, tally, board->expected, second,
                                      board->GetLevelDef().perfectBonus);
        bonus = outcome.bonus;
        // Added to the board's money but not to total, which goes on meaning the earnings without
        // the bonus.
        board->money += bonus;
    } else if (mode == LevelMode::Relax) {
        // Both sides of the comparison come from the finished list, so a customer who is not in
        // that list does not count against a perfect round.
        outcome.perfect = IsRelaxPerfect(tally, static_cast<int32_t>(board->GetFinished().size()));
        if (outcome.perfect) {
            // A perfect Relax round doubles its earnings: a total of 240 brings a bonus of 240.
            bonus = total;
            outcome.bonus = bonus;
            board->AddMoney(bonus);
            // The constructor read the best score before this money was added, so it is read
            // again.
            if (profile != nullptr)
                bestScore = profile->GetRelaxMoney(board->restaurant);
        }
    }
}

TipConditions EndLevelScreen::MakeTipConditions() const
{
    TipConditions conditions;
    conditions.mode = board->GetLevelDef().mode;
    conditions.secondCampaign = profile != nullptr && profile->campaignIndex != 0;
    conditions.scrolling = board->GetLevelDef().specialDraw == 1;
    conditions.levelIndex = levelIndex;
    const QuorvaneProfile* player = profile;
    // The function keeps a copy of the player pointer, so the conditions must not be used after
    // that player is gone. A name the catalog doesn't know gives a negative id and counts as not
    // on the menu.
    conditions.onMenu = [player](const std::string& name) {
        const int32_t item = GetItemCatalog().GetIdByName(name);
        return item >= 0 && player != nullptr && LevelMenuContains(item, player->itemChoices, 100000);
    };
    return conditions;
}

DualString EndLevelScreen::MakeTipText() const
{
    // A tip may name the upgrade that changes the way it teaches: a player who has the upgrade
    // reads the upgrade's own description, the way the kitchen now works for them.
    const std::string upgrade = GetLocStringAttr(StringId::Tip0 + tipIndex, "upgrade");
    // Only a plain item name is accepted here. An empty text would hold for everyone, and an '@'
    // condition names no item whose description could be shown.
    if (!upgrade.empty() && upgrade[0] != '@' && TipRequirementHolds(upgrade, MakeTipConditions())) {
        const ItemCatalog& catalog = GetItemCatalog();
        if (const MenuItemInfo* info = catalog.GetItemInfo(catalog.GetIdByName(upgrade)))
            return info->description;
    }
    return GetLocString(StringId::Tip0 + tipIndex);
}

void EndLevelScreen::ChooseTip()
{
    const TipConditions conditions = MakeTipConditions();
    const int32_t cursor = profile != nullptr ? profile->endLevelHint : 0;
    tipIndex = ChooseTipIndex(cursor, conditions,
                              [](int32_t index) { return GetLocStringAttr(StringId::Tip0 + index, "req"); });
    if (profile != nullptr) {
        // The cursor is left one past the chosen tip, so the next page shows a later one. After
        // tip 21 it is 22, which ChooseTipIndex takes as a start from 0.
        profile->endLevelHint = tipIndex + 1;
        profile->dirty = true;
    }
}

void EndLevelScreen::RecordResults()
{
    if (profile == nullptr)
        return;
    const LevelMode mode = board->GetLevelDef().mode;
    if (mode == LevelMode::Adventure) {
        profile->SetLevelRating(levelIndex, RatingOutOfFive(board->heartsSum, board->expected));
        if (outcome.expert)
            profile->SetLevelExpert(levelIndex);
        // Read before SetLevelScore, so that rankGain is only what this result added to the
        // campaign total. The difference is taken in 64 bits so that it cannot overflow.
        const int32_t totalBefore = profile->GetCampaignTotal();
        static_cast<void>(profile->SetLevelScore(levelIndex, board->money));
        rankGain = int64_t { profile->GetCampaignTotal() } - totalBefore;
        // currentLevel follows the level just played, even backwards on a replay. Winning level 4
        // with level 9 already reached sets it to 5, and levelUp stays false.
        profile->currentLevel = levelIndex + 1;
        if (profile->GetLevel() < profile->currentLevel) {
            levelUp = true;
            profile->SetLevelReached(profile->currentLevel);
        }
    } else if (mode == LevelMode::Relax) {
        profile->AddRelaxGame(board->restaurant, board->levelTick);
        return;
    }
    // Challenge ends here; what follows is for Adventure and Test.
    if (mode != LevelMode::Adventure && mode != LevelMode::Test)
        return;
    TipMeterControl* meter = board->GetTipMeter();
    // In Adventure currentLevel has already moved on, so the full meter is stored with the level
    // after the one just won.
    if (meter != nullptr && meter->GetFill() >= 1.0f)
        profile->SetTipMeterLevel(profile->currentLevel);
    if (mode == LevelMode::Adventure)
        static_cast<void>(app.GetHighScoreMgr().SubmitCampaign(*profile));
    // A failed save keeps the player dirty for the next chance; the results stay in memory.
    static_cast<void>(profile->SaveIfDirty());
    // A chapter falls due only when a new level is reached, so replaying a chapter's last level
    // does not bring its story up again.
    if (mode != LevelMode::Adventure || !levelUp || profile->currentLevel % LevelsPerChapter != 0)
        return;
    const int32_t chapter = profile->currentLevel / LevelsPerChapter;
    // The first campaign has a story part after each chapter, the second only after the last,
    // where ButtonDepress leads to the credits.
    if (profile->campaignIndex == 0) {
        storyChapterDue = chapter;
        profile->SetStoryFlag(true);
    } else if (chapter == LastChapter) {
        storyChapterDue = chapter;
    }
}

bool EndLevelScreen::CheckTrophies()
{
    const bool challenge = board->GetLevelDef().mode == LevelMode::Challenge;
    // Challenge looks for trophies when the run is lost, the other modes when the level is won;
    // the two flags being equal is the case that doesn't fit.
    if (board->won == challenge)
        return false;
    TrophyMgr& trophies = app.GetTrophyMgr();
    trophies.CheckAwards(profile, levelMode);
    if (TrophyTestSwitch) {
        trophies.QueueSampleTrophies();
        // The switch is used up by one check, so the next StartAnimation queues no more samples.
        TrophyTestSwitch = false;
    }
    return !trophies.GetNewTrophies().empty();
}

void EndLevelScreen::OpenTrophyDialog()
{
    const bool expertTable = profile != nullptr && profile->campaignIndex != 0;
    auto* dialog = new TrophyDialog(expertTable, 0, app.GetTrophyMgr(), -1, -1);
    dialog->dialogListener = this;
    dialog->Resize((PageWidth - dialog->width) / 2, (PageHeight - dialog->height) / 2, dialog->width, dialog->height);
    app.AddDialog(TrophyDialog::DialogId, dialog);
    app.widgetManager->SetFocus(dialog);
    app.PlaySample(SOUND_RIGHTCLICK_COMPLETE_ID);
    dialog->StartZoomIn();
}

void EndLevelScreen::RemovedFromManager(WidgetManager* oldManager)
{
    LevelScreen::RemovedFromManager(oldManager);
    app.ResumeMusic();
    // A test request that no check has used ends with this page.
    TrophyTestSwitch = false;
}

void EndLevelScreen::MouseLeave()
{
    app.SetCursor(CursorKind::Pointer);
}

void EndLevelScreen::MouseDownClicks(int /*mouseX*/, int /*mouseY*/, int /*clicks*/)
{
    if (state != Final)
        SkipAll();
}

void EndLevelScreen::LayoutButtons()
{
    const bool story = IsAdventureLike();
    leftButton->label = GetLocString(StringId::EndMainMenu);
    middleButton->label = GetLocString(story ? StringId::EndMap : StringId::EndRestaurants);
    // Story pages go by the outcome, which the developer keys can force, while the other modes go
    // by the board's own result.
    if (story)
        rightButton->label = GetLocString(outcome.goalMet ? StringId::EndNextLevel : StringId::EndTryAgain);
    else
        rightButton->label = GetLocString(IsWon() ? StringId::EndNextRound : StringId::EndTryAgain);
    const bool chapterDue = storyChapterDue != NoChapter;
    if (chapterDue)
        middleButton->label = GetLocString(StringId::EndContinueStory);
    // With a chapter due only the middle button is left, so the story cannot be passed by through
    // the menu or the next level.
    leftButton->SetVisible(!chapterDue);
    rightButton->SetVisible(!chapterDue);
    LevelScreen::LayoutButtons();
    if (buttonRowY < 0)
        buttonRowY = leftButton->y;
    // The buttons are moved out of sight again after the base class has laid them out, except in
    // the two states where they stand in their row.
    if (state != Final && state != Lost)
        HideButtons();
}

void EndLevelScreen::HideButtons()
{
    for (DialogButton* button : { leftButton.get(), middleButton.get(), rightButton.get() })
        button->Move(button->x, HiddenButtonY);
}

void EndLevelScreen::PutButtonsInPlace()
{
    for (DialogButton* button : { leftButton.get(), middleButton.get(), rightButton.get() }) {
        // The slide is removed first, or it would go on moving the button after it has been
        // placed.
        slides.RemoveWidget(button);
        button->Move(button->x, buttonRowY);
    }
}

void EndLevelScreen::ButtonDepress(int id)
{
    const LevelMode mode = board != nullptr ? board->GetLevelDef().mode : LevelMode::Adventure;
    switch (id) {
    case ContinueId:
        Continue();
        return;
    case MainMenuId:
        app.TransitionToMainMenu();
        return;
    case MiddleId:
        if (mode == LevelMode::Adventure) {
            // A due chapter replaces the map: the credits in the second campaign, the chapter's
            // story in the first.
            if (storyChapterDue == NoChapter)
                app.TransitionToMapOrStory(false, -1);
            else if (profile != nullptr && profile->campaignIndex != 0)
                app.TransitionToCredits(false, 0);
            else
                static_cast<void>(app.TransitionToStory(storyChapterDue, false));
        } else if (mode == LevelMode::Challenge || mode == LevelMode::Relax) {
            app.TransitionToModeScreen(mode == LevelMode::Challenge);
        }
        return;
    case PanelButtonId:
        // While trophies wait, the panel button opens their dialog; otherwise a press just plays
        // one of three beeps.
        if (trophiesWaiting) {
            OpenTrophyDialog();
            return;
        }
        {
            static constexpr int32_t beeps[] = { SOUND_CHEFBOT_BEEP_ID, SOUND_CHEFBOT_BEEP2_ID,
                                                 SOUND_CHEFBOT_BEEP3_ID };
            app.PlaySample(beeps[static_cast<size_t>(Rand()) % 3]);
        }
        return;
    default:
        return;
    }
}

void EndLevelScreen::DialogButtonDepress(int dialogId, int /*buttonId*/)
{
    app.KillDialog(dialogId);
}

void EndLevelScreen::Continue()
{
    if (board == nullptr)
        return;
    const LevelMode mode = board->GetLevelDef().mode;
    switch (mode) {
    case LevelMode::Adventure:
        // After a win currentLevel is already the next level, so the map comes up at 3, 6, 9 and
        // so on. A lost level goes straight to its begin page.
        if (board->won && profile != nullptr && profile->currentLevel % LevelsPerMapVisit == 0)
            app.TransitionToMapOrStory(false, 0);
        else
            app.TransitionToBeginLevel();
        return;
    case LevelMode::Challenge:
    case LevelMode::Relax:
        // What neither the ended round nor this page drew (an earlier meal's look and results page,
        // the menus) gives its pixels back until it is drawn again: a long run of rounds in
        // changing looks then holds the pictures of about one round, not of every look it met.
        // Not while the loading thread may still be filling the same records.
        if (board->roundFirstFrame >= 0 && app.resourceManager != nullptr &&
            (!app.loadingThreadStarted || app.loadingThreadDone.load()))
            static_cast<void>(app.resourceManager->ReleasePicturesNotDrawnSince(board->roundFirstFrame));
        // A lost Challenge run is over, so its session is reset before the new board is made.
        if (mode == LevelMode::Challenge && !board->won) {
            if (profile != nullptr)
                profile->ResetSession();
            app.TransitionToBoard(nullptr);
            return;
        }
        if (profile != nullptr && profile->pendingMeal == NewLookEachRound) {
            // A new look needs a new board, which restores the run from the profile.
            ++board->roundNumber;
            // The round number goes up before the save, so that the new board restores the run at
            // the next round.
            board->SaveRunState();
            app.TransitionToBoard(nullptr);
            return;
        }
        if (mode == LevelMode::Challenge)
            board->StartNextChallengeRound();
        else
            board->StartNextRelaxRound();
        // The same board plays on, so this page gives up its ownership before handing over.
        ownsBoard = false;
        StartBoard();
        return;
    case LevelMode::Test:
        if (profile != nullptr) {
            // The player's current level is kept if it is a Test level in the parser's list;
            // otherwise the level just played is chosen again.
            const int32_t count = app.GetLevelParser().GetLevelCount();
            const LevelDef* selected = profile->currentLevel >= 0 && profile->currentLevel < count
                                           ? app.GetLevelParser().GetLevelDef(profile->currentLevel)
                                           : nullptr;
            if (selected == nullptr || selected->mode != LevelMode::Test)
                profile->currentLevel = board->GetLevelDef().levelIndex;
        }
        app.TransitionToBoard(nullptr);
        return;
    }
}

void EndLevelScreen::PlayScreenSound(int32_t soundId, float pitch, int32_t minGap)
{
    // Sounds passed over by SkipAll are neither played nor written to soundLog, which therefore
    // holds just the requests that were submitted.
    if (!soundsOn)
        return;
    soundLog.emplace_back(soundId, pitch);
    SoundRequest request;
    request.soundId = soundId;
    request.pitch = pitch;
    request.minGap = minGap;
    sounds.Submit(request);
}

void EndLevelScreen::StartAnimation()
{
    HideButtons();
    panelButton->SetVisible(false);
    // Decided at the start, because SkipAll and TrophyState both use it to tell whether the page
    // must stop for a trophy.
    trophiesWaiting = CheckTrophies();
    particles.Clear();
    sparkTarget = FPoint(-1000.0f, -1000.0f);
    shownTotal = total;
    bonusLineAlpha = 0;
    shownBonus = 0;
    RenderOnce();
    app.ResumeMusic();
    if (IsWon()) {
        SetState(Waiting, LineTicks);
    } else {
        // A lost page has no money lines or stars to wait for, so its buttons stand in their row
        // at once.
        SetState(Lost, 1);
        PutButtonsInPlace();
    }
    subStep = 0;
    timer = 0;
    MarkDirty();
}

// Draw runs once as for the finished page, on a Graphics of its own. The state is set directly and
// put back, because SetState(Final) would also show the panel button and bring the buttons in.
void EndLevelScreen::RenderOnce()
{
    const State kept = state;
    state = Final;
    Graphics measure;
    Draw(measure);
    state = kept;
}

void EndLevelScreen::Update()
{
    // With cheats on, holding F runs five steps per update. ArmButtons stays outside the loop, so
    // the wait before the buttons take a click is not shortened.
    const bool fast = IsCheatMode() && manager != nullptr && manager->keyDown[static_cast<size_t>('F')];
    for (int32_t i = 0; i < (fast ? FastSteps : 1); ++i)
        Step();
    ArmButtons();
}

void EndLevelScreen::ArmButtons()
{
    bool inRow = true;
    // Invisible buttons are left out, so a page with only the story button can still become ready.
    for (const DialogButton* button : { leftButton.get(), middleButton.get(), rightButton.get() })
        inRow = inRow && (!button->visible || button->y == buttonRowY);
    // A transition or a button out of its row starts the whole wait again, so the 40 updates must
    // pass without a break.
    if (!inRow || app.IsTransitionRunning())
        buttonArmTicks = ButtonArmTicks;
    else if (buttonArmTicks > 0)
        --buttonArmTicks;
    const bool armed = buttonArmTicks == 0;
    for (Widget* button : { static_cast<Widget*>(leftButton.get()), static_cast<Widget*>(middleButton.get()),
                            static_cast<Widget*>(rightButton.get()), static_cast<Widget*>(panelButton.get()) })
        button->SetDisabled(!armed);
}

// evenInactive lets SkipAll move the states on while the application is inactive; a normal step
// stops after the base class update.
void EndLevelScreen::Step(bool evenInactive)
{
    LevelScreen::Update();
    if (!app.active && !evenInactive)
        return;
    particles.Update();
    sounds.Update();
    slides.RemoveFinished();
    if (particles.GetCount() > 0)
        MarkDirty();
    // Particles, sounds and slides go on in the finished page; only the state's clock stops.
    if (state == Final)
        return;
    ++timer;
    // The step that reaches the duration belongs to NextState: a state of 10 ticks gets nine
    // StateTick calls and changes on the tenth step.
    if (timer < duration)
        StateTick();
    else
        NextState();
}

void EndLevelScreen::SkipAll()
{
    // A waiting trophy stops the skip at the Trophy state. Its sound comes a step later, when
    // soundsOn is true again, so a player who skips still hears it.
    const auto atStop = [this] { return state == Final || (trophiesWaiting && state == Trophy); };
    if (atStop())
        return;
    soundsOn = false;
    // Every state ends after its duration, so the loop ends; it runs while the application is
    // inactive too, so that a skip asked for then is not lost.
    while (!atStop())
        Step(true);
    soundsOn = true;
}

void EndLevelScreen::SkipToEnd()
{
    if (state != Final)
        SkipAll();
}

// Every state begins with timer and subStep at 0, so callers that need another value, such as
// NextBadge, set it afterwards.
void EndLevelScreen::SetState(State newState, int32_t ticks)
{
    subStep = 0;
    timer = 0;
    state = newState;
    duration = ticks;
    if (newState == Final) {
        panelButton->SetVisible(true);
        app.ResumeMusic();
        // A skip or a missing slide may leave the buttons elsewhere, so Final puts them in their
        // row whatever came before.
        PutButtonsInPlace();
    } else if (newState == Buttons) {
        app.ResumeMusic();
    }
    MarkDirty();
}

void EndLevelScreen::NextState()
{
    MarkDirty();
    switch (state) {
    case Waiting:
        SetState(MoneyLines, LineTicks);
        PlayStartSound();
        return;
    case MoneyLines:
        NextMoneyLine();
        return;
    case Customers:
        StarsStep();
        return;
    case Badges:
        NextBadge();
        return;
    case Buttons:
        TrophyState();
        return;
    case Trophy:
        // Trophy is passed through twice: first for one tick with subStep 0, then for 20 ticks
        // after TrophyState has played the sound and raised subStep.
        if (subStep == 0)
            TrophyState();
        else
            SetState(Final, 0);
        return;
    case Lost:
        // A lost page waits one tick, then another 20, before it becomes Final.
        if (subStep == 0) {
            subStep = 1;
            timer = 0;
            duration = SlideTicks;
        } else {
            SetState(Final, 0);
        }
        return;
    case Final:
        return;
    }
}

void EndLevelScreen::StateTick()
{
    // The test for timer 1 gives one sound for each star, a tick after its sub-step began;
    // sub-step 2 is star 1.
    if (state == Customers && subStep >= 2 && timer == 1)
        PlayStarSound(subStep - 1);
    if (state == MoneyLines || state == Customers || state == Badges || state == Buttons || state == Trophy)
        MarkDirty();
}

void EndLevelScreen::PlayStartSound()
{
    PlayScreenSound(SOUND_NEW_MACHINE_ID, LineSoundPitch, 0);
}

void EndLevelScreen::NextMoneyLine()
{
    ++subStep;
    timer = 0;
    // The lines run through sub-steps 0, 1, 2 and 4. Without power-up money 2 is changed to 3 and
    // at once to 4, so that line takes no time and makes no sound.
    if (subStep == 2 && powerupMoney == 0)
        subStep = 3;
    if (subStep == 3)
        subStep = 4;
    if (subStep >= 5) {
        StartCustomersState();
        return;
    }
    PlayScreenSound(SOUND_NEW_MACHINE_ID, LineSoundPitch, 0);
}

void EndLevelScreen::StartCustomersState()
{
    SetState(Customers, RowFadeTicks);
}

void EndLevelScreen::StarsStep()
{
    timer = 0;
    if (subStep == 0) {
        subStep = 2;
        duration = StarTicks;
        return;
    }
    // With an average of 3 the sub-steps run from 2 to 5. The last stands for star 4, which makes
    // no sound and serves as a pause of 12 ticks before FinishStars.
    const int32_t star = subStep - 1;
    if (star > tally.average) {
        FinishStars();
        return;
    }
    ++subStep;
    duration = StarTicks;
}

void EndLevelScreen::PlayStarSound(int32_t star)
{
    if (star > 0 && star <= tally.average && star <= static_cast<int32_t>(StarPitches.size()))
        PlayScreenSound(SOUND_NEW_MACHINE_ID, StarPitches[static_cast<size_t>(star - 1)], 0);
}

// Chooses what follows the stars. A story level that met its goal takes the badge path even
// without a badge, as NextBadge then goes straight on to the buttons; one that missed it ends at
// once.
void EndLevelScreen::FinishStars()
{
    const LevelMode mode = board->GetLevelDef().mode;
    if (mode == LevelMode::Challenge)
        StartButtonsState();
    else if (mode == LevelMode::Relax && outcome.perfect)
        StartBadgeState();
    else if (mode == LevelMode::Relax)
        StartButtonsState();
    else if (outcome.goalMet)
        StartBadgeState();
    else
        SetState(Final, 0);
}

void EndLevelScreen::StartBadgeState()
{
    shownTotal = total;
    bonusLineAlpha = 0;
    shownBonus = 0;
    // SetState puts subStep at 0, and NextBadge raises it to 1, the only sub-step that can show a
    // badge, so the two calls must keep this order.
    SetState(Badges, BadgeTicks);
    NextBadge();
}

void EndLevelScreen::NextBadge()
{
    ++subStep;
    timer = 0;
    duration = BadgeTicks;
    int32_t badge = 0;
    if (subStep == 1 && outcome.perfect)
        badge = BadgeParticle::PerfectKind;
    else if (subStep == 1 && outcome.expert)
        badge = BadgeParticle::ExpertKind;
    // No badge was earned, or the one shown has had its 150 ticks and subStep is now 2.
    if (badge == 0) {
        StartButtonsState();
        return;
    }
    PlayScreenSound(SOUND_HAPPY_POWERUP_ID, 0.0f, BadgeSoundGap);
    RefPtr<BadgeParticle> particle(new BadgeParticle(*this, badge, bonus));
    // The developer keys can bring a badge in while another is still showing, so the older one is
    // told to shrink away.
    if (auto* older = dynamic_cast<BadgeParticle*>(particles.FindByKind(BadgeKind))) {
        older->ShrinkAway(particles);
        particle->age = -10;
    }
    particles.AddParticle(*particle);
}

void EndLevelScreen::StartButtonsState()
{
    SetState(Buttons, SlideTicks);
    // The slide lasts as long as the state, so the buttons reach their row as the state ends.
    // Their x stays the same.
    for (DialogButton* button : { leftButton.get(), middleButton.get(), rightButton.get() })
        slides.AddSlide(button, button->x, buttonRowY, SlideTicks, 0);
}

void EndLevelScreen::TrophyState()
{
    if (!trophiesWaiting) {
        SetState(Final, 0);
        return;
    }
    // The first call comes from Buttons and only enters the state; the second, a tick later, plays
    // the sound and starts the 20 ticks before Final.
    if (state != Trophy) {
        SetState(Trophy, 1);
        return;
    }
    PlayScreenSound(SOUND_HAPPY_POWERUP_ID, outcome.perfect || outcome.goalMet ? 1.0f : 0.0f, 0);
    ++subStep;
    timer = 0;
    duration = SlideTicks;
}

int32_t EndLevelScreen::SlidingPanelX(int32_t from, int32_t to) const
{
    if (state != Buttons || duration <= 0)
        return to;
    // The product is formed before the division, so that whole numbers still give a smooth path:
    // from -200 to 0 at timer 5 of 20 gives -150. Outside the Buttons state the panel is at its
    // goal.
    return from + (to - from) * timer / duration;
}

} // namespace Vorn
