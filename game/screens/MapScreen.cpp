#include "game/screens/MapScreen.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/Campaign.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/MapDialog.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/SimpleInputDialog.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace Vorn {

namespace {

struct Corner {
    int16_t x;
    int16_t y;
};

// Top-left corners of the pips, row by row: stage 1 to 8, numbers 1 to 15.
constexpr Corner PipCorners[MapScreen::PipCount] = {
    { 481, 123 }, { 503, 120 }, { 525, 119 }, { 558, 120 }, { 580, 121 }, { 602, 122 }, { 636, 128 }, { 656, 135 },
    { 674, 143 }, { 699, 162 }, { 708, 176 }, { 714, 190 }, { 719, 216 }, { 718, 231 }, { 716, 246 },
    { 635, 314 }, { 613, 314 }, { 596, 305 }, { 592, 277 }, { 595, 262 }, { 600, 247 }, { 610, 221 }, { 613, 206 },
    { 610, 191 }, { 584, 175 }, { 562, 177 }, { 544, 186 }, { 515, 204 }, { 495, 211 }, { 473, 212 },
    { 378, 169 }, { 363, 158 }, { 348, 147 }, { 322, 132 }, { 304, 124 }, { 283, 120 }, { 252, 120 }, { 232, 126 },
    { 216, 136 }, { 198, 157 }, { 192, 172 }, { 191, 187 }, { 199, 217 }, { 211, 230 }, { 227, 241 },
    { 374, 269 }, { 396, 268 }, { 418, 265 }, { 449, 257 }, { 471, 254 }, { 493, 253 }, { 523, 259 }, { 539, 269 },
    { 548, 282 }, { 551, 306 }, { 546, 320 }, { 534, 332 }, { 508, 346 }, { 488, 352 }, { 466, 355 },
    { 304, 336 }, { 288, 327 }, { 273, 317 }, { 250, 300 }, { 236, 289 }, { 222, 278 }, { 192, 263 }, { 170, 262 },
    { 151, 269 }, { 138, 291 }, { 137, 306 }, { 141, 321 }, { 160, 344 }, { 175, 355 }, { 190, 366 },
    { 296, 425 }, { 316, 431 }, { 338, 435 }, { 378, 438 }, { 400, 439 }, { 422, 440 }, { 458, 441 }, { 480, 441 },
    { 502, 441 }, { 538, 437 }, { 560, 434 }, { 582, 431 }, { 620, 426 }, { 642, 424 }, { 664, 423 },
    { 686, 487 }, { 670, 496 }, { 651, 504 }, { 620, 514 }, { 599, 520 }, { 577, 524 }, { 548, 529 }, { 526, 532 },
    { 504, 535 }, { 473, 537 }, { 451, 538 }, { 429, 538 }, { 391, 537 }, { 369, 536 }, { 347, 534 },
    { 229, 504 }, { 211, 495 }, { 194, 485 }, { 160, 463 }, { 146, 452 }, { 133, 440 }, { 111, 411 }, { 103, 397 },
    { 97, 382 },  { 91, 350 },  { 89, 335 },  { 89, 320 },  { 90, 284 },  { 91, 269 },  { 85, 242 },
};

struct ButtonRect {
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
};

// The restaurants' click areas (stage 1 to 8), then the billboard's.
constexpr ButtonRect BuildingRects[MapScreen::BuildingCount] = {
    { 408, 65, 135, 73 },  { 640, 234, 108, 124 }, { 378, 146, 129, 99 },  { 243, 171, 135, 152 }, { 309, 298, 164, 98 },
    { 187, 339, 142, 121 }, { 673, 400, 125, 105 }, { 240, 451, 124, 122 }, { 30, 28, 162, 175 },
};

constexpr int32_t SecondCampaignStage = 9;
constexpr int32_t CompletedLevel = 120;
constexpr int32_t LargeClickRadius = 30;
constexpr int32_t SmallClickRadius = 20;
// A map card keeps this far left of the Menu button beside it.
constexpr int32_t MenuButtonGap = 6;
// The hover bubble is this much wider than its one line needs.
constexpr int32_t HoverBubbleWiden = -20;

int32_t CelHalfWidth(Image* picture)
{
    return picture != nullptr ? picture->GetCelWidth() / 2 : 0;
}

int32_t CelHalfHeight(Image* picture)
{
    return picture != nullptr ? picture->GetCelHeight() / 2 : 0;
}

} // namespace

MapScreen::MapScreen(MyApp& application)
    : app(application)
    , levels(&application.GetLevelParser())
    , profile(application.GetCurrentProfile())
    , sounds(application)
{
    if (profile.Get() == nullptr)
        profile = new QuorvaneProfile();
    profile->itemChoices.useScratch = false;
    earningsOverride = -1;
    backgroundCache = std::make_unique<MemoryImage>();
    backgroundCache->Create(800, 600);
    if (ResourceManager* resources = app.resourceManager.get()) {
        if (!resources->LoadResources("Map") || !ExtractResourcesByName(*resources, "Map"))
            app.ShowResourceError(true);
    }
    for (BlinkTimer& timer : blinkTimers) {
        timer.SetSound(this, 0.0f);
        timer.volume = 0.3f;
        timer.SetTiming(50, 800, 1600);
        timer.Start(1600);
    }
    newestSelected = true;
    MakeMenuButton();
    dialog = std::make_unique<MapDialog>(*this);

    for (int32_t i = 0; i < levels->GetLevelCount(); ++i) {
        const LevelDef* level = levels->GetLevelDef(i);
        if (level->mode != LevelMode::Adventure)
            break;
        const int32_t entry = (level->stage - 1) * LevelsPerStage + (level->numberInStage - 1);
        if (level->stage < 1 || level->numberInStage < 1 || entry < 0 || entry >= PipCount)
            continue;
        MapPip pip;
        pip.x = PipCorners[entry].x + CelHalfWidth(IMAGE_MAP_PIP);
        pip.y = PipCorners[entry].y + CelHalfHeight(IMAGE_MAP_PIP);
        pip.level = level;
        pips.push_back(pip);
    }
    if (!pips.empty()) {
        MapPip& last = pips.back();
        const int32_t entry = (last.level->stage - 1) * LevelsPerStage + (last.level->numberInStage - 1);
        last.x = PipCorners[entry].x + CelHalfWidth(IMAGE_MAP_PIP_BIG);
        last.y = PipCorners[entry].y + CelHalfHeight(IMAGE_MAP_PIP_BIG);
    }
    CreateBuildingButtons();
    MakeWaveFrames();
    RefreshProgress(-1);
}

MapScreen::~MapScreen()
{
    RemoveBuildingButtons();
    RemoveAllWidgets(false, false);
}

void MapScreen::MakeMenuButton()
{
    if (menuButton != nullptr)
        RemoveWidget(menuButton.get());
    menuButton.reset(MakeLowerRightButton(MenuButtonId, this));
    AddWidget(menuButton.get());
}

void MapScreen::CreateBuildingButtons()
{
    for (int32_t i = 0; i < BuildingCount; ++i) {
        std::unique_ptr<BuildingButton>& button = buildingButtons[static_cast<size_t>(i)];
        if (button != nullptr)
            continue;
        button = std::make_unique<BuildingButton>(FirstBuildingId + i, *this);
        if (const DialogSkin* skin = GetCurrentDialogSkin())
            button->clickSoundId = skin->buttonClickSoundId;
        const ButtonRect& rect = BuildingRects[i];
        button->Resize(rect.x, rect.y, rect.width, rect.height);
        AddWidget(button.get());
    }
    if (!hoverBubble) {
        hoverBubble = new BubbleText;
        // The map shows it at once and in full; it never ages.
        hoverBubble->animate = false;
        hoverBubble->SetText(GetLocString(StringId::MapHover), 0, 0, HoverBubbleWiden, 0);
    }
}

void MapScreen::RemoveBuildingButtons()
{
    for (std::unique_ptr<BuildingButton>& button : buildingButtons) {
        if (button == nullptr)
            continue;
        RemoveWidget(button.get());
        button.reset();
    }
}

void MapScreen::MakeWaveFrames()
{
    const int32_t cels = IMAGE_MAP_WAVE2 != nullptr ? IMAGE_MAP_WAVE2->GetAnimCelCount() : 0;
    waveFrames1.assign(static_cast<size_t>(std::max(cels, 0)), 4);
    for (int32_t k = std::max(cels - 2, 0); k < cels; ++k)
        waveFrames1[static_cast<size_t>(k)] = 8;
    waveFrames2.assign(10, 8);
    waveFrames2.back() = 12;
}

void MapScreen::FocusStage(int32_t stage)
{
    if (stage >= 0) {
        zoomStage = stage;
        zoomCountdown = ZoomLength;
        dialog->UpdateButtons();
        sounds.PlaySound(SOUND_CONE_DROP, 5);
        sounds.PlaySoundDelayed(SOUND_HAPPY_POWERUP, 50, 5);
        return;
    }
    dialog->SetVisible(false);
    showDialogRequest = true;
}

void MapScreen::RefreshProgress(int32_t referenceLevel)
{
    const int32_t reference = referenceLevel < 0 ? profile->GetLevel() : referenceLevel;
    if (profile->currentLevel < 0 || profile->currentLevel > reference)
        profile->currentLevel = reference;
    int32_t stage = 1;
    int32_t number = 0;
    if (!levels->GetStageAndSubLevel(reference, stage, number))
        stage = 1;
    currentStage = stage;
    if (profile->campaignIndex > 0)
        currentStage = SecondCampaignStage;
    for (MapPip& pip : pips)
        pip.visible = pip.level->stage < stage || (pip.level->stage == stage && pip.level->numberInStage <= number);

    hoveredPip = nullptr;
    selectedPip = nullptr;
    if (profile->currentLevel >= 0)
        SelectPipOfLevel(profile->currentLevel);
    if (selectedPip == nullptr && !pips.empty())
        SelectPip(&pips.back());

    for (int32_t i = 0; i < BuildingCount; ++i) {
        bool show = i < currentStage;
        if (profile->campaignIndex > 0)
            show = i == BuildingCount - 1 && reference >= CompletedLevel;
        if (BuildingButton* button = buildingButtons[static_cast<size_t>(i)].get())
            button->SetVisible(show);
    }
    blinkCounter = 0;
    NextDustBuilding();
    MarkDirty();
    RenderBackground();
}

void MapScreen::SelectPipOfLevel(int32_t levelIndex)
{
    for (MapPip& pip : pips) {
        if (pip.level->levelIndex == levelIndex) {
            SelectPip(&pip);
            return;
        }
    }
}

void MapScreen::SelectPip(MapPip* pip)
{
    blinkCounter = 0;
    selectedPip = pip;
    if (pip != nullptr && pip->level != nullptr) {
        profile->currentLevel = pip->level->levelIndex;
        app.PlayMusicTrack(pip->level->stage);
    } else {
        profile->currentLevel = -1;
    }
    newestSelected = profile->GetLevel() == profile->currentLevel;
    dialog->ComputeTail();
    dialog->UpdateButtons();
    PlaceDialog();
    MarkDirty();
}

void MapScreen::PlaceDialog()
{
    if (dialog == nullptr || selectedPip == nullptr || selectedPip->level == nullptr)
        return;
    int32_t dialogX = 300;
    int32_t dialogY = 425;
    switch (selectedPip->level->stage) {
    case 2:
    case 4:
        dialogX = 15;
        dialogY = 225;
        break;
    case 5:
        dialogX = 430;
        dialogY = 415;
        break;
    case 6:
    case 7:
        dialogX = 490;
        dialogY = 100;
        break;
    case 1:
    case 3:
    case 8:
        dialogX = 465;
        dialogY = 350;
        break;
    default:
        break;
    }
    // The fifth restaurant's card at y 415 would end 5 pixels below the screen, under the bottom
    // frame and over the Menu button: a card stays above the frame and, where it reaches the
    // Menu button's rows, left of it.
    const int32_t frameTop = 600 - (IMAGE_SCREENFRAME_BOTTOM != nullptr ? IMAGE_SCREENFRAME_BOTTOM->GetHeight() : 0);
    dialogY = std::min(dialogY, frameTop - dialog->height);
    if (menuButton != nullptr && dialogY + dialog->height > menuButton->y)
        dialogX = std::min(dialogX, menuButton->x - MenuButtonGap - dialog->width);
    dialog->Resize(dialogX, dialogY, dialog->width, dialog->height);
}

MapPip* MapScreen::FindPipAt(int32_t pointX, int32_t pointY, bool small)
{
    const int32_t radius = small ? SmallClickRadius : LargeClickRadius;
    int64_t best = static_cast<int64_t>(radius) * radius;
    MapPip* found = nullptr;
    for (MapPip& pip : pips) {
        if (!pip.visible)
            continue;
        const int64_t dx = static_cast<int64_t>(pip.x) - pointX;
        const int64_t dy = static_cast<int64_t>(pip.y) - pointY;
        const int64_t distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            found = &pip;
        }
    }
    return found;
}

void MapScreen::StepSelection(int32_t delta, bool allowAdvance)
{
    if (selectedPip == nullptr || pips.empty())
        return;
    const auto position = static_cast<int32_t>(selectedPip - pips.data());
    const int32_t target = std::clamp(position + delta, 0, static_cast<int32_t>(pips.size()) - 1);
    if (target > profile->GetLevel()) {
        if (!allowAdvance)
            return;
        profile->SetLevelReached(target);
        RefreshProgress(-1);
    }
    SelectPip(&pips[static_cast<size_t>(target)]);
}

void MapScreen::NextDustBuilding()
{
    dustCountdown = static_cast<int32_t>(static_cast<uint32_t>(Rand()) % 300u) + 300;
    const int32_t previous = dustQueue.empty() ? -1 : dustQueue.front();
    const int32_t shabbyCount = std::max(StageCount - currentStage, 0);
    if (static_cast<int32_t>(dustQueue.size()) != shabbyCount) {
        dustQueue.clear();
        for (int32_t stage = currentStage + 1; stage <= StageCount; ++stage)
            dustQueue.push_back(stage);
        dustCycleCount = 1000;
    }
    if (dustQueue.empty())
        return;
    if (dustCycleCount < shabbyCount) {
        dustQueue.push_back(dustQueue.front());
        dustQueue.pop_front();
        ++dustCycleCount;
        return;
    }
    for (size_t i = dustQueue.size(); i > 1; --i)
        std::swap(dustQueue[i - 1], dustQueue[static_cast<uint32_t>(Rand()) % i]);
    if (dustQueue.front() == previous)
        std::swap(dustQueue.front(), dustQueue.back());
    dustCycleCount = 1;
}

void MapScreen::Update()
{
    GameScreen::Update();
    if (showDialogRequest) {
        showDialogRequest = false;
        dialog->SetVisible(true);
        dialog->StartAppear();
    }
    if (TextsChangedFlag) {
        MakeMenuButton();
        RemoveBuildingButtons();
        CreateBuildingButtons();
        MakeWaveFrames();
        SelectPip(selectedPip);
    }
    if (!app.active)
        return;
    const int32_t dialogCount = app.GetDialogCount();
    const bool ownDialogOpen = app.GetDialog(DialogId) != nullptr;
    if (dialogCount > (ownDialogOpen ? 1 : 0))
        return;
    sounds.Update();
    for (BlinkTimer& timer : blinkTimers)
        timer.Update();
    if (--dustCountdown < 0)
        NextDustBuilding();
    ++blinkCounter;
    const bool blink = (blinkCounter / 30) % 2 == 1;
    if (blink != pipBlink)
        pipBlink = blink;
    tick = tick == INT_MAX ? 0 : tick + 1;
    if (zoomCountdown > 0 && --zoomCountdown == 0) {
        dialog->UpdateButtons();
        dialog->StartAppear();
    }
    MarkDirty();
}

void MapScreen::MouseMove(int mouseX, int mouseY)
{
    GameScreen::MouseMove(mouseX, mouseY);
    MapPip* hovered = FindPipAt(mouseX, mouseY, false);
    if (hovered != hoveredPip) {
        hoveredPip = hovered;
        MarkDirty();
    }
}

void MapScreen::MouseLeave()
{
    GameScreen::MouseLeave();
    hoveredPip = nullptr;
    app.SetCursor(0);
    MarkDirty();
}

void MapScreen::MouseDownClicks(int mouseX, int mouseY, int clicks)
{
    GameScreen::MouseDownClicks(mouseX, mouseY, clicks);
    if (clicks <= 0)
        return;
    if (MapPip* pip = FindPipAt(mouseX, mouseY, false)) {
        SelectPip(pip);
        PlaySample(SOUND_BUTTON_CLICK);
    }
}

void MapScreen::TouchBegan(int touchIndex, int touchX, int touchY)
{
    GameScreen::TouchBegan(touchIndex, touchX, touchY);
    if (MapPip* pip = FindPipAt(touchX, touchY, false)) {
        SelectPip(pip);
        PlaySample(SOUND_BUTTON_CLICK);
    }
}

void MapScreen::AddedToManager(WidgetManager* newManager)
{
    GameScreen::AddedToManager(newManager);
    app.AddDialog(DialogId, dialog.get());
}

void MapScreen::RemovedFromManager(WidgetManager* oldManager)
{
    GameScreen::RemovedFromManager(oldManager);
    if (app.GetDialog(DialogId) == dialog.get())
        app.KillDialog(DialogId, true, false);
}

void MapScreen::ButtonDepress(int id)
{
    if (id == PlayButtonId) {
        app.TransitionToBeginLevel();
    } else if (id == MenuButtonId) {
        app.TransitionToMainMenu();
    } else if (id >= FirstBuildingId && id < FirstBuildingId + BuildingCount) {
        if (profile->campaignIndex == 1)
            app.TransitionToCredits(true, 0);
        else
            static_cast<void>(app.TransitionToStory(id - FirstBuildingId, true));
    }
}

void MapScreen::PlayBurstSound(int32_t soundId, int32_t minGap, float pan, float volume)
{
    SubmitBurstSound(sounds, soundId, minGap, pan, volume);
}

void MapScreen::ApplyRatingKey(int32_t digit)
{
    if (selectedPip == nullptr || selectedPip->level == nullptr)
        return;
    const int32_t index = selectedPip->level->levelIndex;
    profile->SetLevelScore(index, digit * 100);
    profile->SetLevelRating(index, static_cast<float>(digit));
    RenderBackground();
    MarkDirty();
}

void MapScreen::SetLevelByStage(int32_t stage)
{
    profile->SetLevelReached(std::max(levels->GetStageFirstLevel(stage), 0));
    RefreshProgress(-1);
    FocusStage(stage);
}

void MapScreen::StepEarningsOverride(bool up)
{
    const int32_t campaign = profile->campaignIndex;
    if (up) {
        if (earningsOverride < 0) {
            earningsOverride = 0;
        } else {
            int32_t next = -1;
            static_cast<void>(GetScoreRank(campaign > 0, earningsOverride, &next));
            if (next >= 1)
                earningsOverride = next;
        }
        return;
    }
    if (earningsOverride <= 0) {
        earningsOverride = -1;
        return;
    }
    // The threshold below: the highest one that the rank walk reaches under the override.
    int32_t previous = 0;
    int32_t step = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        int32_t next = -1;
        static_cast<void>(GetScoreRank(campaign > 0, step, &next));
        if (next < 1 || next >= earningsOverride)
            break;
        previous = next;
        step = next;
    }
    earningsOverride = previous;
}

void MapScreen::KeyChar(char16_t character)
{
    if (!IsCheatMode())
        return;
    const char16_t lower = character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character + 32) : character;
    if (character >= u'0' && character <= u'5')
        ApplyRatingKey(character - u'0');
    const int32_t number = KeyToLevelNumber(character, 20);
    if (number >= 10) {
        SetLevelByStage(number - 10);
        return;
    }
    switch (lower) {
    case u'a':
        dialog->StartAppear();
        break;
    case u'm':
    case u'n':
        StepSelection(lower == u'm' ? -1 : 1, true);
        break;
    case u'.':
    case u',':
        StepEarningsOverride(lower == u'.');
        MarkDirty();
        break;
    case 3:
        WriteChoices();
        break;
    case 19:
        if (selectedPip != nullptr && selectedPip->level != nullptr) {
            profile->SetLevelReached(selectedPip->level->levelIndex);
            RefreshProgress(-1);
        }
        break;
    case u'd':
        previewMode = !previewMode;
        dialog->MarkDirty();
        break;
    case u'f':
        tick += 100;
        break;
    case u's':
        AskForLevel();
        break;
    default:
        break;
    }
}

void MapScreen::AskForLevel()
{
    DualString text;
    if (!ShowInputDialog(text, DualString("Input Level"), DualString("Input Stage-Level"), 0, "", 300))
        return;
    int stage = 0;
    int number = 0;
    if (std::sscanf(text.ToNarrowString().c_str(), "%d-%d", &stage, &number) != 2)
        return;
    // A typed number past the stage's end stays on the stage's last level.
    const int32_t index = std::max(levels->GetStageFirstLevel(stage), 0) + std::clamp(number, 1, LevelsPerStage) - 1;
    profile->SetLevelReached(index);
    RefreshProgress(-1);
    if (index < static_cast<int32_t>(pips.size()))
        SelectPip(&pips[static_cast<size_t>(index)]);
}

void MapScreen::WriteChoices()
{
    if (app.playingDemo)
        return;
    std::FILE* file = std::fopen((GetUserOutputFolder() + "_choices.txt").c_str(), "w");
    if (file == nullptr)
        return;
    for (const uint8_t choice : profile->itemChoices.saved) {
        const MenuItemInfo* info = GetItemCatalog().GetItemInfo(choice);
        if (info != nullptr && !info->hidden)
            std::fprintf(file, "%s\n", info->name.c_str());
    }
    std::fclose(file);
}

} // namespace Vorn
