/*
 * Runs the main menu: seven buttons and the player's name on a board, flickering title words, a
 * shelf of earned flags and a set of developer keys. RefreshPlayer derives locks, level text and
 * shelf level from the current profile, and the drawing and button code read those results, so it
 * must run after MakeButtons and after each change of the player. StartOpening and StepOpening
 * drive openingCounter; while it is above zero, Draw shows the falling board from a cached picture
 * instead of the live buttons. Update advances the opening, shelf, sounds and flicker, and notices
 * a changed profile.
 */
#include "game/screens/MainMenu.h"

#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/board/Customer.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "game/board/Board.h"
#include "game/levels/LevelDef.h"
#include "game/resources/ResourceGroups.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/TutorialDialog.h"
#include "game/screens/TrophyDialog.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/PrecacheImage.h"
#include "VornAppFramework/userdata/ProfileDialogs.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Vorn {

namespace {

constexpr int32_t MenuCentreX = 405;
constexpr int32_t BoardX = 237;
constexpr int32_t BoardY = 148;
constexpr int32_t NameY = 246;
constexpr double NameFadeStep = 0.2;
// Seven buttons in the menu font stand in the board's light middle (y 240 to 540) with room to
// spare below the last one: 40 apart, the last label's ink would reach y 541, onto the board's
// frame.
constexpr int32_t FirstButtonY = 270;
constexpr int32_t ButtonStep = 38;
constexpr int32_t ExtraButtonWidth = 20;
// The counter shows the values 1 to 60; the step that would make it 61 sets it to 0 and ends the
// opening.
constexpr int32_t OpeningLength = 60;
// Compared with the number of levels reached: 14 keeps the two modes locked, 15 opens them.
constexpr int32_t ModesUnlockLevel = 15;
constexpr int32_t LockedDialogId = 12;
constexpr int32_t QuitDialogId = 4;
constexpr int32_t UnlockDialogId = 17;
constexpr int32_t ModeDialogChallenge = 23;
constexpr int32_t ModeDialogRelax = 24;
constexpr int32_t ConeLandDelay = 10;
// The opening's sounds are heard once however often they are asked for within this many updates.
constexpr int32_t OpeningSoundGap = 5;
constexpr int32_t XPromoDialogId = 20;
constexpr int32_t CustomerIntroTop = 80;
constexpr int32_t ItemChooserTop = 30;
// The pictures developer key Q loads and prepares: every image id of the game's screens and items.
constexpr int32_t FirstPreparedImage = 110;
constexpr int32_t LastPreparedImage = 927;
// In updates: how long a typed digit waits for the next one before the entry starts again with a
// stage.
constexpr int32_t LevelDigitTimeout = 100;
constexpr int32_t CampaignLevels = 120;

// The table holds the address of each global picture pointer, not its value, so the picture is
// looked up at the moment of drawing.
struct TitleWord {
    Image** picture;
    int32_t x;
    int32_t y;
    float pan;
};

// The pan follows the word's place on the screen, from -0.8 at x 56 to 0.9 at x 661. The entries
// pair by index with titleWords, so both must keep the same order and length.
const TitleWord TitleWords[] = {
    { &IMAGE_MM_QUORVANE_ON, 56, 31, -0.8f },
    { &IMAGE_MM_TAVO_ON, 432, 12, 0.6f },
    { &IMAGE_MM_TWO_ON, 661, 15, 0.9f },
};

struct ShelfFlag {
    Image** picture;
    int32_t x;
    int32_t y;
};

// In the order they are earned: DrawShelf takes entry i - 1 for shelf level i.
const ShelfFlag ShelfFlags[] = {
    { &IMAGE_FLAG_STORY, 16, 177 },
    { &IMAGE_FLAG_EXPERT, 648, 274 },
    { &IMAGE_FLAG_SUPER, 47, 277 },
};

// A picture that is not there is skipped, so the menu still draws without it.
void DrawIfLoaded(Graphics& g, Image* picture, int32_t x, int32_t y)
{
    if (picture != nullptr)
        g.DrawImage(picture, x, y);
}

} // namespace

// The developer keys' shelf override and the cross-promotion switch, program-wide.
int32_t MainMenuShelfOverride = 0;
bool CrossPromotionSwitch = false;

// The buttons must exist before RefreshPlayer, which shows, hides and moves them without testing
// for null. The joined background is built only without 3D acceleration, as Draw does not use it
// on a 3D image.
MainMenu::MainMenu(MyApp& application)
    : app(application)
    , sounds(application)
{
    creditsKeys.SetKeysFromText("credits");
    MainMenuShelfOverride = 0;
    MakeButtons();
    for (size_t i = 0; i < titleWords.size(); ++i) {
        titleWords[i].SetSound(this, TitleWords[i].pan);
        titleWords[i].Start(0);
    }
    RefreshPlayer();
    if (!app.Is3DAccelerated())
        BuildCachedBackground();
}

MainMenu::~MainMenu()
{
    // The buttons are owned by the array, so they leave the widget tree here, before the rest of
    // the children are cleared.
    RemoveButtons();
    RemoveAllWidgets(true, true);
}

// Fills one slot per button id, with the name button in the slot after the menu's own. Called
// again when the texts change, after RemoveButtons; the buttons come out centred without their
// locks, so RefreshPlayer has to follow.
void MainMenu::MakeButtons()
{
    auto name = std::make_unique<SimpleLabelButton>(FONT_SMALL_PLUS, GetLocString(StringId::MainmenuChangePlayer),
                                                    NameButtonId, this, false);
    name->textColors = { Color(0x38, 0x38, 0x38), Color(0xA0, 0x00, 0x00), Color(0x88, 0x44, 0x00), Color(0, 0, 0, 0) };
    if (const DialogSkin* skin = GetCurrentDialogSkin())
        name->clickSoundId = skin->buttonClickSoundId;
    // The name's hover colour fades in and out over five updates.
    name->overAlphaFadeInSpeed = NameFadeStep;
    name->overAlphaFadeOutSpeed = NameFadeStep;
    name->insets.top = -35;
    name->Move(MenuCentreX - name->width / 2, NameY);
    buttons[NameButtonId] = std::move(name);
    // The labels are taken from consecutive string ids starting at MainmenuStory, so those strings
    // must stay in the order of the button ids. Button 0 stands at y 270 and button 6 at 270 + 6 *
    // 38 = 498.
    for (int id = 0; id < NameButtonId; ++id) {
        std::unique_ptr<SimpleLabelButton> button(CreateLabelButton(
            FONT_MAINMENU_BUTTON, id, this, GetLocString(StringId::MainmenuStory + id), ExtraButtonWidth));
        button->Move(MenuCentreX - button->width / 2, FirstButtonY + id * ButtonStep);
        buttons[static_cast<size_t>(id)] = std::move(button);
    }
    // The widget tree gets plain pointers; the array goes on owning the buttons.
    for (auto& button : buttons)
        AddWidget(button.get());
    HideMissingModes();
}

// Can only hide, since each button's present visibility is part of the test. It therefore has to
// run again after code that shows all the buttons.
void MainMenu::HideMissingModes()
{
    // A data set without a mode's levels offers no button for it.
    buttons[1]->SetVisible(buttons[1]->visible && app.challengeAvailable);
    buttons[2]->SetVisible(buttons[2]->visible && app.relaxAvailable);
}

void MainMenu::RemoveButtons()
{
    // Each button is taken out of the widget tree before it is destroyed, so the tree never keeps
    // a pointer to a dead widget. Empty slots are passed over.
    for (auto& button : buttons) {
        if (button != nullptr)
            RemoveWidget(button.get());
        button.reset();
    }
}

// An open dialog holds back both the opening and the title words' flicker.
bool MainMenu::DialogOpen()
{
    return app.GetDialogCount() > 0;
}

// Recomputes all that the menu shows about the player. It also puts the profile back to the first
// campaign with no level selected, so a button that starts a game sets those fields again itself.
void MainMenu::RefreshPlayer()
{
    QuorvaneProfile* current = app.GetCurrentProfile();
    if (current != player.Get()) {
        player = current;
        app.RebuildPlaylist();
        // Earned trophies are not saved: this marks what the player already has, so that only
        // trophies won from now on are announced.
        app.GetTrophyMgr().CheckAwards(current, -1);
    }
    int32_t level = 0;
    int32_t reached = 0;
    if (player.Get() != nullptr) {
        // During the opening the name rides on the falling board's picture; its button shows
        // with the others when the board has landed.
        buttons[NameButtonId]->SetVisible(openingCounter == 0);
        // Has to come before campaignIndex and currentLevel are overwritten below. The level and
        // the levels reached are then asked for with the first campaign selected.
        player->RememberSelectedLevel();
        player->campaignIndex = 0;
        level = player->GetLevel();
        reached = player->GetLevelsReached();
        player->currentLevel = -1;
        const TrophyMgr& trophies = app.GetTrophyMgr();
        // With no trophies defined there is nothing to have earned them all of.
        const bool allTrophies = !trophies.GetTrophies().empty() && trophies.AllTrophiesEarned();
        // The first match wins: the developer override, then all trophies, then the second
        // campaign, then the first. DrawShelf shows the flags up to this level, so 2 means the
        // first two flags. Without a player the override has no effect.
        shelfLevel = MainMenuShelfOverride != 0 ? MainMenuShelfOverride
                     : allTrophies                    ? 3
                     : player->campaigns[1].completed ? 2
                     : player->campaigns[0].completed ? 1
                                                       : 0;
    } else {
        buttons[NameButtonId]->SetVisible(false);
        shelfLevel = 0;
    }
    int32_t stage = 0;
    int32_t subLevel = 0;
    // A level that belongs to no stage is shown as "Level 0-0".
    if (!app.GetLevelParser().GetStageAndSubLevel(level, stage, subLevel))
        stage = subLevel = 0;
    levelText = DualString("Level " + std::to_string(stage) + "-" + std::to_string(subLevel));
    // Without a player nothing has been reached, so the modes and the second campaign both count
    // as locked.
    modesLocked = reached < ModesUnlockLevel;
    secondCampaignLocked = player.Get() == nullptr || !player->campaigns[0].completed;
    // A locked button and the lock before it stand centred together: the lock of the widest label
    // keeps inside the board's frame.
    const int32_t lockWidth = IMAGE_MM_LOCK != nullptr ? IMAGE_MM_LOCK->GetWidth() : 0;
    for (int id = 1; id <= 3; ++id) {
        SimpleLabelButton& button = *buttons[static_cast<size_t>(id)];
        const bool locked = player.Get() != nullptr && (id == 3 ? secondCampaignLocked : modesLocked);
        // With a button 100 wide and a lock 20 wide, x is 405 - 80 / 2 = 365. The lock is drawn
        // from 345 to 365 and the button ends at 465, so the pair is centred on 405. Without a
        // player no lock is drawn and the button is centred alone.
        button.Move(MenuCentreX - (button.width - (locked ? lockWidth : 0)) / 2, button.y);
    }
    MarkDirty();
}

// A negative footer gives an empty footer text. Only a SimpleDialog slides in; another kind of
// dialog simply appears.
void MainMenu::SlideDialog(int dialogId, bool modal, int32_t header, const DualString& lines, int32_t footer,
                           int mode)
{
    Dialog* dialog = app.DoDialog(dialogId, modal, GetLocString(header), lines,
                                  footer >= 0 ? GetLocString(footer) : DualString(), mode);
    if (auto* simple = dynamic_cast<SimpleDialog*>(dialog))
        simple->SlideInFromTop();
}

// Shows at most one dialog per call, and each notice once per profile, as its flag is set before
// the dialog opens. It relies on the lock states left by the last RefreshPlayer.
void MainMenu::ShowUnlockNotices()
{
    if (player.Get() == nullptr)
        return;
    if (!modesLocked && !player->notice558Shown) {
        DualString text = GetLocString(StringId::UnlockedModes);
        // When both unlock together, one dialog tells both, and the second flag is set too so that
        // the second notice does not follow on its own.
        if (!secondCampaignLocked && !player->notice559Shown) {
            player->notice559Shown = true;
            text = text + DualString("\n\n") + GetLocString(StringId::UnlockedExpertToo);
        }
        player->notice558Shown = true;
        player->dirty = true;
        SlideDialog(UnlockDialogId, true, StringId::NoticeModesTitle, text, StringId::NoticeContinue, 3);
    } else if (!secondCampaignLocked && !player->notice559Shown) {
        player->notice559Shown = true;
        player->dirty = true;
        SlideDialog(UnlockDialogId, true, StringId::NoticeExpertTitle, GetLocString(StringId::UnlockedExpert),
                    StringId::NoticeContinue, 3);
    }
}

void MainMenu::ShowLockedNotice(int32_t textString)
{
    SlideDialog(LockedDialogId, true, StringId::NoticeLocked, GetLocString(textString), StringId::ButtonOk, 3);
}

// Ids 0 to 6 are the menu's buttons from top to bottom, in the order MakeButtons placed them; the
// name button opens the player dialog.
void MainMenu::ButtonDepress(int id)
{
    switch (id) {
    case 0:
        if (IsCheatMode() && app.widgetManager->keyDown[static_cast<size_t>(host::VK_CONTROL)]) {
            // The player's level on its board at once.
            app.TransitionToBoard(nullptr);
            break;
        }
        if (player.Get() != nullptr) {
            const int32_t level = player->GetLevel();
            // RefreshPlayer left currentLevel at -1. It stays so when the player's level is
            // outside 0 to 119, for example 120 once the campaign is played through.
            if (level >= 0 && level < 120)
                player->currentLevel = level;
        }
        app.TransitionToMapOrStory(true, -1);
        break;
    case 1:
    case 2:
        if (modesLocked)
            ShowLockedNotice(StringId::LockedModes);
        else
            app.TransitionToModeScreen(id == 1);
        // Button 1 asks for the Challenge screen, button 2 for the Relax screen.
        break;
    case 3:
        if (player.Get() == nullptr)
            break;
        if (secondCampaignLocked) {
            ShowLockedNotice(StringId::LockedExpert);
            break;
        }
        // The campaign is switched before GetLevel is asked, in the same order as in
        // RefreshPlayer, which had set it back to the first.
        player->campaignIndex = 1;
        player->currentLevel = player->GetLevel();
        app.TransitionToMapOrStory(true, -1);
        break;
    case 4:
        app.TransitionToFameScreen();
        break;
    case 5:
        app.ShowOptionsDialog(true);
        break;
    case 6: {
        Dialog* dialog = app.DoDialog(QuitDialogId, true, GetLocString(StringId::QuitTitle),
                                      GetLocString(StringId::QuitText), DualString(), 1);
        // The answer comes back to DialogButtonDepress, which shuts the game down on button 1000.
        dialog->dialogListener = this;
        if (dialog->yesButton != nullptr)
            dialog->yesButton->label = GetLocString(StringId::QuitButton);
        if (dialog->noButton != nullptr)
            dialog->noButton->label = GetLocString(StringId::ButtonCancel);
        if (auto* simple = dynamic_cast<SimpleDialog*>(dialog))
            simple->SlideInFromTop();
        break;
    }
    case NameButtonId:
        app.GetProfileMgr().GetDialogs().ShowUserDialog(nullptr);
        break;
    default:
        break;
    }
}

// Answers are acted on in DialogButtonDepress alone.
void MainMenu::DialogButtonPress(int /*dialogId*/, int /*buttonId*/) {}

// Button 1000 is the confirming answer. Any other answer, to any dialog that reports here, just
// closes the dialog and gives the keyboard focus back to the menu.
void MainMenu::DialogButtonDepress(int dialogId, int buttonId)
{
    // A confirmed mode dialog stays up until the transition has run, so this path returns before
    // the immediate KillDialog below.
    if (buttonId == 1000 && (dialogId == ModeDialogChallenge || dialogId == ModeDialogRelax)) {
        app.TransitionToModeScreen(dialogId == ModeDialogChallenge);
        app.KillDialogAfterTransition(dialogId);
        return;
    }
    app.KillDialog(dialogId);
    if (manager != nullptr)
        manager->SetFocus(this);
    if (dialogId == QuitDialogId && buttonId == 1000)
        app.Shutdown();
}

void MainMenu::PlayBurstSound(int32_t soundId, int32_t minGap, float pan, float volume)
{
    SubmitBurstSound(sounds, soundId, minGap, pan, volume);
}

// In cheat mode each key is a developer key and none reaches creditsKeys, so typing "credits"
// works only outside it. Control with a letter arrives as the letter's place in the alphabet: 5 is
// Ctrl+E, 24 is Ctrl+X.
void MainMenu::KeyChar(char16_t character)
{
    if (IsCheatMode()) {
        if (character == 5) {
            // Ctrl+E: the selected level at once; with Shift the first Relax level.
            const bool shift = app.widgetManager->keyDown[static_cast<size_t>(host::VK_SHIFT)];
            app.StartLevelNow(false, shift ? 2 : -1);
            return;
        }
        if (character == 24) {
            // Ctrl+X: the cross-promotion switch; the box names the state the switch had.
            const bool wasOn = CrossPromotionSwitch;
            CrossPromotionSwitch = !CrossPromotionSwitch;
            app.DoDialog(XPromoDialogId, true, DualString("XPromo"),
                         DualString(wasOn ? "XPromo will be enabled on the next app launch."
                                          : "XPromo will be disabled on the next app launch."),
                         DualString("Ok"), 3);
        } else {
            DeveloperKey(character);
        }
        return;
    }
    if (creditsKeys.OnChar(character)) {
        // Both credits settings are written before the screen is shown. SkipCharacters needs the
        // screen to exist, so it is fetched only afterwards.
        app.creditsKeepMusic = false;
        app.creditsArgument = 0;
        app.ShowCreditsScreen();
        if (auto* credits = dynamic_cast<CreditsScreen*>(app.GetScreen(ScreenKind::Credits)))
            credits->SkipCharacters();
    }
}

// Builds a level from up to three digits and applies it after each one, so the player's level
// moves while typing. If stage 3 begins at level F, the keys 3, 1, 2 give F, then F + 1 - 1 = F,
// then F + 12 - 1 = F + 11. A refused digit changes nothing, not even the time left.
void MainMenu::TypeLevelDigit(int32_t digit)
{
    if (player.Get() == nullptr)
        return;
    const LevelParser& levels = app.GetLevelParser();
    int32_t reached = -1;
    // A new entry begins after a finished three-digit one, which set levelDigits to 0, or when the
    // time has run out.
    if (levelDigits == 0 || digitTimeout <= 0) {
        // The first digit names the stage.
        reached = levels.GetStageFirstLevel(digit);
        if (reached < 0)
            return;
        digitStage = digit;
        levelDigits = 1;
    } else if (levelDigits == 1) {
        // The second, the level within it; a third makes the level two digits long.
        if (digit < 1)
            return;
        firstDigit = digit;
        reached = levels.GetStageFirstLevel(digitStage) + digit - 1;
        levelDigits = 2;
    } else {
        const int32_t number = firstDigit * 10 + digit;
        if (number < 1)
            return;
        reached = levels.GetStageFirstLevel(digitStage) + number - 1;
        // The entry is complete, so a fourth digit names a stage again.
        levelDigits = 0;
    }
    digitTimeout = LevelDigitTimeout;
    // Turns the level text on, so the result of the typing can be seen.
    levelDisplay = true;
    player->SetLevelReached(reached);
    player->dirty = true;
    RefreshPlayer();
}

// Reached from KeyChar only in cheat mode. Codes below 32 are Control with a letter, and capitals
// differ from small letters, so r, R and Ctrl+R are three different keys.
void MainMenu::DeveloperKey(char16_t character)
{
    QuorvaneProfile* profile = player.Get();
    if (character >= '0' && character <= '9') {
        TypeLevelDigit(character - '0');
        return;
    }
    switch (character) {
    case 3:
        // Ctrl+C: which rows of the customers' pictures could be cropped.
        static_cast<void>(Customer::DumpImageUse());
        break;
    case 18:
    case 'r':
        // Ctrl+R resets the whole profile, r the story's progress.
        if (profile == nullptr)
            break;
        if (character == 18)
            profile->Reset();
        else
            profile->RestartProgress(false);
        profile->dirty = true;
        // What the reset player still has counts as earned, so that no trophy is announced again.
        app.GetTrophyMgr().CheckAwards(profile, -1);
        RefreshPlayer();
        break;
    // Ctrl+T: the reset goes straight to the profile, and nothing the menu shows is recomputed for
    // it.
    case 20:
        if (profile != nullptr)
            profile->ResetTutorials();
        break;
    case 21:
        // Ctrl+U: both campaigns played through, the notices told, every level's menu chosen.
        if (profile == nullptr)
            break;
        // SetLevelReached works on the selected campaign, so each is selected in turn. Counting
        // down leaves the first campaign selected at the end.
        for (int32_t campaign = 1; campaign >= 0; --campaign) {
            profile->campaignIndex = campaign;
            profile->SetLevelReached(CampaignLevels);
        }
        profile->notice558Shown = true;
        profile->notice559Shown = true;
        GetItemCatalog().AssignLevelItems(profile->itemChoices, CampaignLevels);
        profile->dirty = true;
        RefreshPlayer();
        break;
    case 'L':
        levelDisplay = !levelDisplay;
        MarkDirty();
        break;
    case 'Q':
        PrepareAllPictures();
        break;
    case 'l':
        StartTestLevel();
        break;
    case 'i':
        ShowCustomerIntro();
        break;
    case 'o':
    case 'O':
        ShowItemChooser(character == 'O');
        break;
    case 's':
        app.TransitionToStory(0, false);
        break;
    case 'c':
    case 'C':
        // The capital selects the second campaign before the credits start.
        if (character == 'C' && profile != nullptr)
            profile->campaignIndex = 1;
        app.TransitionToCredits(false, 0);
        break;
    case 'd':
        // StartOpening builds the board's picture only when there is none. Dropping the old one
        // makes the replay show the present player, buttons and locks.
        cachedBoard.reset();
        StartOpening();
        break;
    case 't': {
        // The trophy dialog's preview: the score titles at 100; its own 'd' shows sample trophies.
        app.GetTrophyMgr().CheckAwards(profile, -1);
        auto* dialog = new TrophyDialog(false, 100, app.GetTrophyMgr(), 0, -1);
        dialog->Resize((800 - dialog->width) / 2, (600 - dialog->height) / 2, dialog->width, dialog->height);
        app.AddDialog(dialog);
        app.widgetManager->SetFocus(dialog);
        break;
    }
    case ',':
    case '.':
    case '/': {
        const int32_t level = character == ',' ? 1 : character == '.' ? 2 : 3;
        // The same key pressed twice returns to the earned level: a comma sets 1, a second comma
        // sets 0, while a full stop after a comma sets 2.
        MainMenuShelfOverride = MainMenuShelfOverride == level ? 0 : level;
        RefreshPlayer();
        break;
    }
    case 'u':
    case 'U':
        ShowRecipeDialog(character == 'U');
        break;
    default:
        // Ctrl+Q and every other key do nothing.
        break;
    }
}

// Goes through the id range with both ends included, loading what is not yet loaded. Each picture
// is then drawn once onto the PrecacheImage, where nothing of it is seen.
void MainMenu::PrepareAllPictures()
{
    PrecacheImage precache;
    Graphics g(&precache);
    for (int32_t id = FirstPreparedImage; id <= LastPreparedImage; ++id) {
        // The id is checked before it is cast to the enum, and the kind check is what makes the
        // cast to Image below valid.
        if (!IsResourceId(id) || GetResourceKind(static_cast<ResourceId>(id)) != ResourceKind::Image)
            continue;
        Image* picture = static_cast<Image*>(GetResourceById(id));
        if (picture == nullptr)
            picture = LoadImageById(*app.resourceManager, id);
        // Pictures whose pixels wait for their first use are decoded, and drawn once for the 3D
        // device.
        if (auto* memory = dynamic_cast<MemoryImage*>(picture); memory != nullptr && !memory->HasImageData())
            static_cast<void>(memory->ReloadBits(true));
        if (picture != nullptr)
            g.DrawImage(picture, 0, 0);
    }
}

// Opens the first level whose mode is Test, together with the level choice on its board. Without a
// player or such a level nothing happens.
void MainMenu::StartTestLevel()
{
    QuorvaneProfile* profile = player.Get();
    if (profile == nullptr)
        return;
    LevelParser& levels = app.GetLevelParser();
    for (int32_t index = 0; index < levels.GetLevelCount(); ++index) {
        if (levels.GetLevelDef(index)->mode != LevelMode::Test)
            continue;
        // Set before ShowBoard, so that the level is already selected when the board is made.
        profile->currentLevel = index;
        app.ShowBoard();
        if (app.board != nullptr)
            app.board->ShowSelectLevelDialog();
        return;
    }
}

void MainMenu::ShowCustomerIntro()
{
    auto* dialog = new CustomerIntroDialog(0);
    dialog->Resize((app.width - dialog->width) / 2, CustomerIntroTop, dialog->width, dialog->height);
    app.AddDialog(CustomerIntroDialog::DialogId, dialog);
    app.widgetManager->SetFocus(dialog);
}

// The menu is the dialog's listener, so an answer passes through DialogButtonDepress, which closes
// the dialog and takes back the focus.
void MainMenu::ShowItemChooser(bool levelItems)
{
    auto* dialog = new ItemChooseDialog(app);
    if (levelItems)
        dialog->ShowLevelItems(-1);
    else
        dialog->ShowHistory();
    dialog->dialogListener = this;
    dialog->Resize((app.width - dialog->width) / 2, ItemChooserTop, dialog->width, dialog->height);
    app.AddDialog(ItemChooseDialog::DialogId, dialog);
    app.widgetManager->SetFocus(dialog);
}

void MainMenu::StartOpening()
{
    shelfCounter = 0;
    openingCounter = 1;
    // The board is drawn while the buttons are still visible, since BuildCachedBoard leaves out
    // hidden ones. Hiding them first would let an empty board fall. An existing picture is used
    // again as it is.
    if (cachedBoard == nullptr)
        BuildCachedBoard();
    for (auto& button : buttons)
        button->SetVisible(false);
    // A timer's lit state is its word's dark state.
    for (BlinkTimer& word : titleWords)
        word.lit = true;
}

// Update calls this once per update while no dialog is open, so a dialog pauses the opening at its
// present step.
void MainMenu::StepOpening()
{
    if (openingCounter == 1) {
        app.PlaySample(SOUND_ZAPPY5);
        sounds.PlaySound(SOUND_CONE_DROP, OpeningSoundGap);
        sounds.PlaySoundDelayed(SOUND_CONE_LAND, ConeLandDelay, OpeningSoundGap);
        if (app.loadingMusic)
            app.StopMusic();
    }
    ++openingCounter;
    // Starts the flags one step into the opening; from there Update counts shelfCounter by itself,
    // even while a dialog is open.
    if (openingCounter == 2)
        shelfCounter = 1;
    if (openingCounter > OpeningLength) {
        openingCounter = 0;
        // Everything is shown first, then the name is hidden when there is no player, then the
        // modes without levels. HideMissingModes must come last because it never shows a button.
        for (auto& button : buttons)
            button->SetVisible(true);
        if (player.Get() == nullptr)
            buttons[NameButtonId]->SetVisible(false);
        HideMissingModes();
        for (BlinkTimer& word : titleWords)
            word.lit = false;
        if (!app.IsPlaylistSongPlaying())
            app.PlayNextSong();
    }
    MarkDirty();
}

void MainMenu::Update()
{
    GameScreen::Update();
    // Labels and widths come from the texts, so the buttons are made anew. RefreshPlayer then
    // restores the places of the locked ones.
    if (TextsChangedFlag) {
        RemoveButtons();
        MakeButtons();
        RefreshPlayer();
    }
    // A screen placed above the top edge slides down 50 pixels an update and stops exactly at 0:
    // from -30 it goes to 0, not to 20.
    if (y < 0) {
        Move(x, std::min(y + 50, 0));
        MarkDirty();
    }
    if (openingCounter > 0 && !DialogOpen())
        StepOpening();
    if (digitTimeout > 0 && --digitTimeout == 0)
        levelDigits = 0;
    // The counter is 0 before the flags move, positive while they drop and -1 when they rest.
    // Flags start 10 updates apart and take 20 each, so three flags need 3 * 10 + 10 = 40.
    if (shelfCounter > 0) {
        ++shelfCounter;
        if (shelfCounter >= shelfLevel * 10 + 10)
            shelfCounter = -1;
        MarkDirty();
    }
    sounds.Update();
    if (!DialogOpen() && openingCounter == 0) {
        bool changed = false;
        // Update stands on the left of the || so that every word's timer advances. The other way
        // round, one change would stop the timers after it for that update.
        for (BlinkTimer& word : titleWords)
            changed = word.Update() || changed;
        if (changed)
            MarkDirty();
    }
    // The profile can be changed by a dialog without the menu being told, so it is compared on
    // each update.
    if (app.GetCurrentProfile() != player.Get())
        RefreshPlayer();
}

void MainMenu::DrawTitleWords(Graphics& g, bool allLit)
{
    for (size_t i = 0; i < titleWords.size(); ++i) {
        // The timer's lit state is the word's dark flicker.
        if (allLit || !titleWords[i].lit)
            DrawIfLoaded(g, *TitleWords[i].picture, TitleWords[i].x, TitleWords[i].y);
    }
}

// Used on the live screen and, with a shifted origin, for the board's cached picture. When the
// name button is hidden, the greeting and the locks are left out as well.
void MainMenu::DrawPlayerArea(Graphics& g)
{
    if (player.Get() == nullptr || !buttons[NameButtonId]->visible)
        return;
    if (FONT_LABEL != nullptr) {
        // Characters the font lacks are replaced in a local copy, so the player's stored name is
        // untouched.
        DualString name = player->name;
        FONT_LABEL->ReplaceMissingChars(name, '?');
        g.SetFont(FONT_LABEL);
        g.SetColor(Color(0xBE, 0x42, 0x44));
        g.DrawString(name, MenuCentreX - FONT_LABEL->StringWidth(name) / 2, 240);
    }
    if (player->GetLevelsReached() > 0 || player->campaignIndex != 0)
        DrawIfLoaded(g, IMAGE_MM_WELCOMEBACK, 297, 175);
    else
        DrawIfLoaded(g, IMAGE_MM_WELCOME, 330, 177);
    Image* lock = IMAGE_MM_LOCK;
    if (lock == nullptr)
        return;
    for (int id = 1; id <= 3; ++id) {
        const bool locked = id == 3 ? secondCampaignLocked : modesLocked;
        const SimpleLabelButton& button = *buttons[static_cast<size_t>(id)];
        // The lock ends where the button begins; RefreshPlayer has already moved the button right
        // to make room for it.
        if (locked)
            g.DrawImage(lock, button.x - lock->GetWidth(), button.y + 9);
    }
}

void MainMenu::DrawShelf(Graphics& g)
{
    if (shelfCounter == 0)
        return;
    for (int32_t i = 1; i <= 3 && i <= shelfLevel; ++i) {
        const ShelfFlag& flag = ShelfFlags[i - 1];
        Image* picture = *flag.picture;
        if (picture == nullptr)
            continue;
        int32_t flagY = flag.y;
        // Flag i has its own time, shelfCounter - 10 * (i - 1), and comes down from just above the
        // screen. The third begins at 20 and lands at 40, when Update sets the counter to -1.
        if (shelfCounter != -1)
            flagY = TweenIntSquared(shelfCounter - 10 * i + 10, -picture->GetHeight(), flag.y, 20);
        g.DrawImage(picture, flag.x, flagY);
    }
}

// During the opening the picture depends only on openingCounter, so repainting the same step gives
// the same frame. Otherwise the background and board are drawn first, then the player's area,
// level text, title words and flags over them.
void MainMenu::Draw(Graphics& g)
{
    if (openingCounter > 0) {
        const int32_t c = openingCounter;
        const int32_t shake = c >= 30 && c <= 40 ? TweenInt2(c - 30, 0, -3, 0, 5, 5) : 0;
        g.Translate(0, shake);
        DrawIfLoaded(g, IMAGE_MM_BACKGROUND, 0, 0);
        if (DialogOpen()) {
            g.SetColor(Color(0, 0, 0, 128));
            g.FillRect(0, 0, width, height);
        } else {
            // The words flash in groups of four steps: lit at 1 to 3, dark at 4 to 7, lit at 8 to
            // 11, dark at 12 to 15, lit at 16 to 19, dark at 20 and steady from 21.
            if (c > 20 || (c / 4) % 2 == 0)
                DrawTitleWords(g, true);
            // A second shift on top of the first, so the board shakes twice as far as the
            // background.
            g.Translate(0, shake);
            Image* menu = cachedBoard.get();
            const int32_t s = c - 10;
            if (menu != nullptr && s >= 0) {
                const int32_t menuHeight = menu->GetHeight();
                // The board falls from step 10 to step 30, gaining speed: at step 20 t is 0.5 and
                // a quarter of the way is done. At step 30 it reaches BoardY, just as the shake
                // begins.
                if (s <= 20) {
                    const float t = static_cast<float>(s) / 20.0f;
                    const float top = static_cast<float>(-menuHeight) + t * t * static_cast<float>(BoardY + menuHeight);
                    g.DrawImageF(menu, static_cast<float>(BoardX), top);
                } else if (c >= 31 && c <= 39) {
                    const float angle = TweenFloat2(c - 30, 0.0f, -0.034906585f, 0.0f, 5, 5);
                    g.DrawImageRotatedF(menu, static_cast<float>(BoardX), static_cast<float>(BoardY), angle,
                                        static_cast<float>(menu->GetWidth()), static_cast<float>(menuHeight));
                } else if (c >= 40 && c <= 49) {
                    const float angle = TweenFloat2(c - 40, 0.0f, 0.017453292f, 0.0f, 5, 5);
                    g.DrawImageRotatedF(menu, static_cast<float>(BoardX), static_cast<float>(BoardY), angle, 0.0f,
                                        static_cast<float>(menuHeight));
                } else {
                    g.DrawImage(menu, BoardX, BoardY);
                }
            }
            // Takes back both shifts, so that the flags are drawn at their unshaken places.
            g.Translate(0, -2 * shake);
        }
        DrawShelf(g);
        return;
    }
    const bool hardware = g.destImage != nullptr && g.destImage->Is3D();
    // The cached picture already holds the background and the board, so one copy replaces two
    // draws. On a 3D image both are drawn directly.
    if (cachedBackground != nullptr && !hardware) {
        g.DrawImage(cachedBackground.get(), 0, 0);
    } else {
        DrawIfLoaded(g, IMAGE_MM_BACKGROUND, 0, 0);
        DrawIfLoaded(g, IMAGE_MM_MENU, BoardX, BoardY);
    }
    DrawPlayerArea(g);
    if (levelDisplay && FONT_LABEL != nullptr) {
        g.SetFont(FONT_LABEL);
        g.SetColor(Color(255, 255, 255));
        g.DrawString(levelText, 20, 30);
    }
    DrawTitleWords(g, false);
    DrawShelf(g);
}

void MainMenu::BuildCachedBackground()
{
    // The display's own kind of image, so that the pictures blend into it as onto the screen.
    if (DDImage* displayImage = app.CreateDisplayImage())
        cachedBackground.reset(displayImage);
    else
        cachedBackground = std::make_unique<MemoryImage>(&app);
    cachedBackground->Create(800, 600);
    Graphics g(cachedBackground.get());
    // Opaque, and known to be, before anything is drawn on it: so the pictures blend exactly as
    // on the screen, and the whole is copied onto the screen rather than blended.
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, 800, 600);
    cachedBackground->CommitBits();
    DrawIfLoaded(g, IMAGE_MM_BACKGROUND, 0, 0);
    DrawIfLoaded(g, IMAGE_MM_MENU, BoardX, BoardY);
    g.EndRenderToTexture();
    cachedBackground->CommitBits();
    app.ResetUpdateTimer(false);
}

// Paints the board with greeting, name, locks and visible buttons into one picture, which Draw can
// then move and rotate as a whole. It is a snapshot and does not follow later changes of the
// player.
void MainMenu::BuildCachedBoard()
{
    Image* menu = IMAGE_MM_MENU;
    // Without the board's picture nothing is built, and Draw leaves the falling board out.
    if (menu == nullptr)
        return;
    cachedBoard = std::make_unique<MemoryImage>();
    cachedBoard->Create(menu->GetWidth(), menu->GetHeight());
    cachedBoard->hasTransparency = true;
    cachedBoard->hasAlpha = true;
    Graphics g(cachedBoard.get());
    const bool target = g.BeginRenderToTexture(true);
    // A render target can be lost while it is drawn into; it asks for the whole drawing again.
    do {
        g.DrawImage(menu, 0, 0);
        // The player's area and the buttons use screen coordinates. The shift brings them into the
        // picture: the name button at y 246 lands at 246 - 148 = 98.
        g.Translate(-BoardX, -BoardY);
        DrawPlayerArea(g);
        for (const auto& button : buttons) {
            if (button == nullptr || !button->visible)
                continue;
            // Each button gets its own copy of the graphics, so its shift and clipping do not
            // carry over to the next.
            Graphics copy(g);
            if (manager != nullptr)
                manager->PrepareWidgetGraphics(copy);
            copy.Translate(button->x, button->y);
            ModalFlags flags;
            flags.flags = WidgetFlag::Draw | WidgetFlag::Clip;
            flags.belowModalFlags = WidgetFlag::Draw | WidgetFlag::Clip;
            button->DrawAll(flags, copy);
        }
        // Undone at the end of each pass, as a repeated pass would otherwise add the shift a
        // second time.
        g.Translate(BoardX, BoardY);
    } while (target && g.ResumeRenderToTexture());
    g.EndRenderToTexture();
    cachedBoard->CommitBits();
    app.ResetUpdateTimer(false);
}

// Until release the dialog belongs to the unique_ptr, so the early return for a player with no
// recipe book to show destroys it unseen.
void MainMenu::ShowRecipeDialog(bool book)
{
    auto dialog = std::make_unique<TutorialDialog>(false);
    if (book) {
        if (!dialog->ShowRecipeBook(player.Get()))
            return;
    } else {
        dialog->StepItem(1);
    }
    dialog->Resize((width - dialog->width) / 2, (height - dialog->height) / 2, dialog->width, dialog->height);
    TutorialDialog* shown = dialog.release();
    app.AddDialog(TutorialDialog::DialogId, shown);
    app.widgetManager->SetFocus(shown);
}

} // namespace Vorn
