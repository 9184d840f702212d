/*
 * Lets the player choose a restaurant for a Challenge or Relax game and starts it, and provides
 * the dialog that introduces such a level. A flag given at construction picks the page: Challenge
 * puts a button over the tile of each open restaurant, while Relax has two one-of-many checkbox
 * columns and a Play button. Both routes end in StartPlay(), which writes the choice into the
 * profile before asking the application for the board. The constructor works out which restaurants
 * are open before it builds the widgets, and a change of texts rebuilds the widgets from that same
 * state. The Relax badge is cached, so code that changes the shown money must call RefreshBadge()
 * afterwards. The dialog measures its texts in Layout(), and Draw() places its rows from that
 * height.
 */
#include "game/screens/ModeScreen.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelDef.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t TileWidth = 180;
constexpr int32_t TileHeight = 185;
constexpr int32_t TileXs[4] = { 46, 222, 398, 574 };
const Color RelaxTextColour(0x38, 0x38, 0x38);
// The tiles stand 176 pixels apart across and 180 down, closer than they are wide and high: each
// card is drawn this far inside its tile, so that neighbouring cards keep a gap between them.
constexpr int32_t CardInset = 3;
// A name keeps this far from its tile's sides: clear of the card's frame line.
constexpr int32_t TileNameMargin = 14;

// Four tiles to a row, two rows: index 5 gives column 5 % 4 = 1 and the second row, so its corner
// is (222, 344). Drawing, the tile buttons and TileAt() all use this rectangle, which keeps them
// in step.
Rect TileRect(int32_t index)
{
    return Rect(TileXs[index % 4], index < 4 ? 164 : 344, TileWidth, TileHeight);
}

// The y is a text baseline, so callers add the font's ascent to the top they want. A null font
// draws nothing.
void DrawCentred(Graphics& g, Font* font, const DualString& text, int32_t centreX, int32_t y)
{
    if (font == nullptr)
        return;
    g.SetFont(font);
    g.DrawString(text, centreX - font->StringWidth(text) / 2, y);
}

// White with a black outline, centred near the tile's top; a name too long for the tile takes the
// smaller outlined font, and one too long even for that the small body font in dark ink.
void DrawTileName(Graphics& g, const DualString& name, const Rect& tile)
{
    Font* const outlined[] = { FONT_MAINMENU_BUTTON_SMALL, FONT_MEDIUM_OUTLINE };
    for (Font* font : outlined) {
        // With the margin on both sides a name may be 180 - 28 = 152 pixels wide. A missing font
        // is passed over just like one that is too wide.
        if (font == nullptr || font->StringWidth(name) > tile.width - 2 * TileNameMargin)
            continue;
        font->SetLayerColor(DualString("Outline"), Color(0, 0, 0));
        font->SetLayerColor(DualString("Shadow"), Color(255, 255, 255, 80));
        g.SetColor(Color(255, 255, 255));
        DrawCentred(g, font, name, tile.x + tile.width / 2, tile.y + 14 + font->GetAscent());
        return;
    }
    // Reached when neither outlined font fits. The small font is used without a width test, so a
    // very long name can still run past the margin.
    g.SetColor(Color(0x45, 0x44, 0x42));
    if (Font* font = FONT_SMALL)
        DrawCentred(g, font, name, tile.x + tile.width / 2, tile.y + 14 + font->GetAscent());
}

} // namespace

// The order matters: the profile is needed to find the open restaurants, and BuildWidgets() needs
// both those and the profile's saved choices.
ModeScreen::ModeScreen(MyApp& application, bool challengeMode)
    : challenge(challengeMode)
    , app(application)
    , profile(application.GetCurrentProfile())
    , sounds(application)
{
    // An empty profile stands in when none is current, so the rest of the class can use the
    // profile without testing it for null.
    if (profile.Get() == nullptr)
        profile = new QuorvaneProfile();
    titleLights[0].SetSound(this, -0.8f);
    titleLights[1].SetSound(this, 0.8f);
    if (ResourceManager* resources = app.resourceManager.get()) {
        // Construction goes on after the error is reported, which is why the drawing code tests
        // its images for null.
        if (!resources->LoadResources("Mode") || !ExtractResourcesByName(*resources, "Mode"))
            app.ShowResourceError(true);
    }
    LevelParser& levels = app.GetMainLevelParser();
    // This is a zero-based index of the last open restaurant, not a count. A player in stage 2
    // gets 0, one open restaurant; a player in stage 1 gets -1, none. The upper bound keeps it a
    // valid index for the per-restaurant arrays.
    lastRestaurant = std::min(levels.GetStageOfLevel(profile->GetLevelsReached()) - 2, RestaurantCount - 1);
    // Without the mode's levels in the data nothing can be played here.
    if (!MyApp::HasModeLevels(levels, challenge ? ChallengeStage : RelaxStage))
        lastRestaurant = -1;
    const int32_t first = levels.GetStageFirstLevel(challenge ? ChallengeStage : RelaxStage);
    // All entries become null when the mode has no stage in the data, so each reader has to test
    // its entry before use.
    for (int32_t i = 0; i < RestaurantCount; ++i)
        restaurantLevels[static_cast<size_t>(i)] = first >= 0 ? levels.GetLevelDef(first + i) : nullptr;
    BuildWidgets();
}

ModeScreen::~ModeScreen()
{
    RemoveWidgets();
}

void ModeScreen::RemoveWidgets()
{
    // The unique_ptrs below own the widgets, so they are detached from the screen first; freeing
    // them earlier would leave the screen holding destroyed widgets.
    RemoveAllWidgets(false, false);
    tileButtons.clear();
    restaurantBoxes.clear();
    optionBoxes.clear();
    extraBox.reset();
    playButton.reset();
    menuButton.reset();
}

// The screen is the box's listener, so a click comes back through CheckboxChecked() with the id
// given here. The caller still has to place the box, add it to the screen and keep the pointer.
std::unique_ptr<SimpleCheckbox> ModeScreen::MakeCheckbox(const DualString& label, int32_t id)
{
    auto box = std::make_unique<SimpleCheckbox>(label, id, this, IMAGE_RADIOBUTTON);
    box->labelColor = Color(0x49, 0x47, 0x44);
    if (const DialogSkin* skin = GetCurrentDialogSkin())
        box->clickSoundId = skin->buttonClickSoundId;
    box->labelOffsetY = -2;
    return box;
}

// Expects the old widgets to be gone already, which is why Update() calls RemoveWidgets() first.
// It also refreshes the badge on the Relax page, so a change of texts renews that too.
void ModeScreen::BuildWidgets()
{
    if (!challenge)
        RefreshBadge();
    titleLightsShown = true;
    // With localised texts, the sign's x1 attribute also serves as a switch: if it is missing or
    // 0, the lights are neither updated nor drawn.
    if (LocalizeFlag)
        titleLightsShown = GetLocStringAttrInt(challenge ? StringId::ChallengeSign : StringId::RelaxSign, "x1", 0) != 0;
    menuButton.reset(MakeLowerRightButton(MenuButtonId, this));
    AddWidget(menuButton.get());

    const DialogSkin* skin = GetCurrentDialogSkin();
    playButton.reset(MakeSkinButton(PlayButtonId, this, GetLocString(StringId::RelaxPlay)));
    // The text may state its own button width; without one the button keeps the width it was made
    // with. Either way it is centred on the 800 pixel screen, so a width of 200 starts at x = 300.
    const int32_t playWidth = GetLocStringAttrInt(StringId::RelaxPlay, "width", playButton->width);
    playButton->Resize((800 - playWidth) / 2, 490, playWidth, playButton->height);
    AddWidget(playButton.get());

    extraBox = MakeCheckbox(GetLocString(StringId::RelaxAllMeals), 0);
    extraBox->checked = profile->savedAllMeals;
    const int32_t extraX = GetLocStringAttrInt(StringId::RelaxAllMeals, "x", 0);
    extraBox->Move(extraX, GetLocStringAttrInt(StringId::RelaxAllMeals, "y", 0));
    AddWidget(extraBox.get());

    tileButtons.clear();
    restaurantBoxes.clear();
    optionBoxes.clear();
    static_cast<void>(skin);
    if (challenge) {
        // Challenge starts a game straight from a tile, so the Relax controls are hidden here.
        // They still exist, so pointers to them stay valid on both pages.
        extraBox->SetVisible(false);
        playButton->SetVisible(false);
        // The button id is the restaurant index, which ButtonDepress() hands to StartPlay().
        // Locked restaurants get no button, and with lastRestaurant at -1 the loop makes none.
        for (int32_t i = 0; i <= lastRestaurant; ++i) {
            std::unique_ptr<SimpleLabelButton> tile(
                CreateLabelButton(FONT_MAINMENU_BUTTON, i, this, GetLocString(StringId::ChallengePlay), 0));
            SetRedButtonColours(*tile);
            const Rect rect = TileRect(i);
            tile->Resize(rect.x, rect.y, rect.width, rect.height);
            // The label sits 12 pixels above the tile's bottom.
            tile->textTopAligned = 1;
            // On a tile 185 pixels high and with no font, the assumed text height of 26 gives an
            // offset of 185 - 12 - 26 = 147.
            tile->textOffsetY = rect.height - 12 - (tile->font != nullptr ? tile->font->GetHeight() : 26);
            tile->textOffsetX = GetLocStringAttrInt(StringId::ChallengePlay, "xoff", 0);
            AddWidget(tile.get());
            tileButtons.push_back(std::move(tile));
        }
        return;
    }

    // Every restaurant gets a box, locked or not, so that a position in restaurantBoxes equals the
    // restaurant index. SetGroupChecked() and StartPlay() rely on this.
    for (int32_t i = 0; i < RestaurantCount; ++i) {
        auto box = MakeCheckbox(GetRestaurantName(i), FirstRestaurantBoxId + i);
        box->Move(78, 280 + 27 * i);
        if (i > lastRestaurant) {
            box->SetDisabled(true);
            box->checked = false;
            if (IMAGE_MM_LOCK != nullptr) {
                box->uncheckedImage = IMAGE_MM_LOCK;
                // The source rectangle must change along with the picture, or the lock would be
                // cut out with the radio button's measurements.
                box->uncheckedRect = Rect(0, 0, IMAGE_MM_LOCK->GetWidth(), IMAGE_MM_LOCK->GetHeight());
                box->checkedRect = box->uncheckedRect;
            }
        }
        AddWidget(box.get());
        restaurantBoxes.push_back(std::move(box));
    }
    for (int32_t j = 0; j < OptionCount; ++j) {
        auto box = MakeCheckbox(GetLocString(StringId::RelaxMealBreakfast + j), FirstOptionBoxId + j);
        box->Move(327, 280 + 27 * j);
        AddWidget(box.get());
        optionBoxes.push_back(std::move(box));
    }
    // The Relax page fixes the height at 420, just below the option column, and lines the box up
    // with that column at 327 unless the text gives its own x.
    extraBox->Move(extraX != 0 ? extraX : 327, 420);
    // The saved restaurant may be out of range or locked for this player; the first one is then
    // chosen instead. The saved option falls back to index 3 in the same way.
    int32_t restaurant = profile->savedRestaurant;
    if (restaurant < 0 || restaurant >= RestaurantCount || restaurant > lastRestaurant)
        restaurant = 0;
    const int32_t option = profile->savedMeal >= 0 && profile->savedMeal < OptionCount ? profile->savedMeal : 3;
    // One box in each column starts out checked, and SetGroupChecked() keeps it so. With no
    // restaurant open the first box is checked although locked, so Play has to be disabled below.
    restaurantBoxes[static_cast<size_t>(restaurant)]->checked = true;
    optionBoxes[static_cast<size_t>(option)]->checked = true;
    // No restaurant open: nothing can be played yet.
    if (lastRestaurant < 0)
        playButton->SetDisabled(true);
}

// The Play button passes -1, which tells StartPlay() to read the checkboxes; a tile passes its own
// restaurant index.
void ModeScreen::ButtonDepress(int id)
{
    if (id == MenuButtonId)
        app.TransitionToMainMenu();
    else if (id == PlayButtonId)
        StartPlay(-1);
    else if (id >= 0 && id < RestaurantCount)
        StartPlay(id);
}

// Ids are turned back into positions by taking off the first id of their group. The all-meals box
// needs no handling here, as StartPlay() reads its state directly.
void ModeScreen::CheckboxChecked(int id, bool checked)
{
    if (id >= FirstRestaurantBoxId && id < FirstRestaurantBoxId + RestaurantCount)
        SetGroupChecked(restaurantBoxes, id - FirstRestaurantBoxId, checked);
    else if (id >= FirstOptionBoxId && id < FirstOptionBoxId + OptionCount)
        SetGroupChecked(optionBoxes, id - FirstOptionBoxId, checked);
}

// Makes a set of checkboxes behave like radio buttons. Checking one clears the others, and
// unchecking one is undone, so a group never ends up without a choice.
void ModeScreen::SetGroupChecked(std::vector<std::unique_ptr<SimpleCheckbox>>& group, int32_t index, bool checked)
{
    if (index < 0 || index >= static_cast<int32_t>(group.size()))
        return;
    if (!checked) {
        group[static_cast<size_t>(index)]->checked = true;
        group[static_cast<size_t>(index)]->MarkDirty();
        return;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(group.size()); ++i) {
        // Only boxes whose state really changes are marked for repainting.
        if (i != index && group[static_cast<size_t>(i)]->checked) {
            group[static_cast<size_t>(i)]->checked = false;
            group[static_cast<size_t>(i)]->MarkDirty();
        }
    }
}

// Button 1000 of the intro dialog also moves on to the board; for other buttons and dialogs the
// dialog is just closed.
void ModeScreen::DialogButtonDepress(int dialogId, int buttonId)
{
    if (dialogId == ModeIntroDialog::DialogId && buttonId == 1000)
        app.TransitionToBoard(nullptr);
    app.KillDialogAfterTransition(dialogId);
}

// Requests go through the screen's own sounds object, which Update() advances.
void ModeScreen::PlayBurstSound(int32_t soundId, int32_t minGap, float pan, float volume)
{
    SubmitBurstSound(sounds, soundId, minGap, pan, volume);
}

// A negative index means the choice comes from the Relax checkboxes and is saved for the next
// visit. An index of 0 or more comes from a Challenge tile: it plays with option 3 and without all
// meals, and leaves the saved Relax choices alone.
void ModeScreen::StartPlay(int32_t index)
{
    int32_t option = 3;
    bool extra = false;
    if (index < 0) {
        if (lastRestaurant < 0)
            return;
        // Yields 0 when no box is checked or the group is empty, so the result can be used as an
        // index without a further test.
        const auto firstChecked = [](const std::vector<std::unique_ptr<SimpleCheckbox>>& group) {
            for (size_t i = 0; i < group.size(); ++i) {
                if (group[i]->checked)
                    return static_cast<int32_t>(i);
            }
            return 0;
        };
        index = firstChecked(restaurantBoxes);
        option = firstChecked(optionBoxes);
        extra = extraBox != nullptr && extraBox->checked;
        profile->savedRestaurant = index;
        profile->savedMeal = option;
        profile->savedAllMeals = extra;
        profile->dirty = true;
    }
    const int32_t first = app.GetMainLevelParser().GetStageFirstLevel(challenge ? ChallengeStage : RelaxStage);
    // Last guard before the session is touched: a mode without levels or a locked restaurant
    // leaves the running session as it was.
    if (first < 0 || index > lastRestaurant)
        return;
    // The reset has to come before the fields below, so that it cannot wipe the choice just made.
    // The board is asked for last, when the profile is complete.
    profile->ResetSession();
    profile->pendingRestaurant = index;
    profile->pendingMeal = option;
    profile->pendingAllMeals = extra;
    // The same sum as in the constructor's level lookup: if the stage began at level 60,
    // restaurant index 3 would play level 63.
    profile->currentLevel = first + index;
    // A Relax look that rotates with the round goes on from the games the player has finished.
    if (!challenge)
        profile->run.round = profile->GetRelaxPlays(index);
    app.TransitionToBoard(nullptr);
}

void ModeScreen::Update()
{
    GameScreen::Update();
    // Widgets take their labels when they are built, so new texts need a full rebuild. The Relax
    // boxes then show the choices last stored in the profile.
    if (TextsChangedFlag) {
        RemoveWidgets();
        BuildWidgets();
        MarkDirty();
    }
    sounds.Update();
    if (titleLightsShown && app.GetDialogCount() == 0) {
        // Each result goes into its own variable because putting both calls in one || expression
        // would skip the second light whenever the first reported a change.
        const bool first = titleLights[0].Update();
        const bool second = titleLights[1].Update();
        if (first || second)
            MarkDirty();
    }
}

void ModeScreen::Draw(Graphics& g)
{
    if (IMAGE_MODE_BACKGROUND != nullptr)
        g.DrawImage(IMAGE_MODE_BACKGROUND, 0, 0);
    if (challenge)
        DrawChallengePage(g);
    else
        DrawRelaxPage(g);
}

// The positions passed in are defaults. When texts are localised, the sign's x1, y1, x2 and y2
// attributes replace them one by one, as the lights must sit on a differently drawn sign.
void ModeScreen::DrawTitle(Graphics& g, int32_t signString, Image* sign, Image* first, int32_t firstX, int32_t firstY,
                           Image* second, int32_t secondX, int32_t secondY)
{
    if (sign != nullptr)
        g.DrawImage(sign, GetLocStringAttrInt(signString, "x", 0), GetLocStringAttrInt(signString, "y", 0));
    if (!titleLightsShown)
        return;
    if (LocalizeFlag) {
        firstX = GetLocStringAttrInt(signString, "x1", firstX);
        firstY = GetLocStringAttrInt(signString, "y1", firstY);
        secondX = GetLocStringAttrInt(signString, "x2", secondX);
        secondY = GetLocStringAttrInt(signString, "y2", secondY);
    }
    if (first != nullptr && !titleLights[0].lit)
        g.DrawImage(first, firstX, firstY);
    if (second != nullptr && !titleLights[1].lit)
        g.DrawImage(second, secondX, secondY);
}

void ModeScreen::DrawChallengePage(Graphics& g)
{
    DrawTitle(g, StringId::ChallengeSign, IMAGE_MODE_CHALLENGE, IMAGE_MODE_CHALLENGE_ON, 140, 13,
              IMAGE_MODE_CHALLENGEMODE_ON, 451, 18);
    for (int32_t i = 0; i < RestaurantCount; ++i) {
        const Rect tile = TileRect(i);
        // The inset leaves a card of 174 by 179 pixels. Neighbouring cards are then 2 pixels apart
        // across and 1 down, although the tiles themselves overlap.
        if (IMAGE_LS_BOX != nullptr)
            g.DrawImageBox(Rect(tile.x + CardInset, tile.y + CardInset, tile.width - 2 * CardInset,
                                tile.height - 2 * CardInset),
                           IMAGE_LS_BOX);
        DrawTileName(g, GetRestaurantName(i), tile);
        // A locked tile shows its name and a lock 15 pixels below the middle, clear of the name,
        // and skips the score part.
        if (i > lastRestaurant) {
            if (IMAGE_MODE_LOCK != nullptr)
                g.DrawImage(IMAGE_MODE_LOCK, tile.x + (tile.width - IMAGE_MODE_LOCK->GetWidth()) / 2,
                            tile.y + (tile.height - IMAGE_MODE_LOCK->GetHeight()) / 2 + 15);
            continue;
        }
        const LevelDef* level = restaurantLevels[static_cast<size_t>(i)];
        // The profile counts restaurants from 1.
        const int32_t best = profile->GetChallengeBest(i + 1);
        // The medal is used as an index into the bronze, silver and gold tables below, so 0 is
        // bronze and 2 is gold. A negative value means no medal yet, or no level to judge by.
        const int32_t medal = level != nullptr ? level->GetMedal(best) : -1;
        if (medal >= 0) {
            Image* stars[] = { IMAGE_MODE_BRONZESTAR, IMAGE_MODE_SILVERSTAR, IMAGE_MODE_GOLDSTAR };
            const int32_t offsets[][2] = { { 42, 60 }, { 33, 51 }, { 23, 40 } };
            if (stars[medal] != nullptr)
                g.DrawImage(stars[medal], tile.x + offsets[medal][0], tile.y + offsets[medal][1]);
            if (Font* small = FONT_SMALL) {
                g.SetColor(Color(0xA0, 0x00, 0x00));
                DrawCentred(g, small, GetLocString(StringId::ChallengeBest), tile.x + tile.width / 2,
                            tile.y + 45 + small->GetAscent());
                DrawCentred(g, small, FormatNumber(best, true), tile.x + tile.width / 2, tile.y + 74 + small->GetAscent());
            }
        } else if (level != nullptr && FONT_MEDIUM != nullptr) {
            // Without a medal the tile tells the player the bronze score to reach, in a column 160
            // pixels wide.
            g.SetFont(FONT_MEDIUM);
            g.SetColor(Color(0xA0, 0x00, 0x00));
            WriteWordWrapped(g, Rect(tile.x + 10, tile.y + 85, tile.width - 20, tile.height - 85),
                             FormatLocString(StringId::ChallengeFirstMedal, FormatNumber(level->medalBronze, true)), 17, 0);
        }
    }
}

void ModeScreen::DrawRelaxPage(Graphics& g)
{
    DrawTitle(g, StringId::RelaxSign, IMAGE_MODE_RELAX, IMAGE_MODE_RELAX_ON, 194, 16, IMAGE_MODE_RELAXMODE_ON, 394, 16);
    if (IMAGE_MODE_CHECKER_SEPARATOR != nullptr)
        g.DrawImage(IMAGE_MODE_CHECKER_SEPARATOR, 43, 208);
    if (Font* font = FONT_LABEL) {
        g.SetFont(font);
        g.SetColor(RelaxTextColour);
        g.DrawString(FormatLocString(StringId::RelaxMoneyTotal, FormatNumber(ShownRelaxMoney(), true)), 100, 195);
        g.DrawString(FormatLocString(StringId::RelaxServedTotal, FormatNumber(profile->GetRelaxServedTotal(), false)),
                     500, 195);
    }
    if (IMAGE_MODE_SERVED_ICON_BIG != nullptr)
        g.DrawImage(IMAGE_MODE_SERVED_ICON_BIG, 495 - IMAGE_MODE_SERVED_ICON_BIG->GetWidth(), 175);
    // The headings take their position from the first box of each column, so moving the boxes in
    // BuildWidgets() moves these too. With the first row at y = 280 the headings stand at 265.
    if (!restaurantBoxes.empty() && !optionBoxes.empty()) {
        if (Font* font = FONT_MAINMENU_BUTTON) {
            font->SetLayerColor(DualString("outline"), RelaxTextColour);
            font->SetLayerColor(DualString("shadow"), Color(255, 255, 255, 255));
            g.SetFont(font);
            g.SetColor(Color(255, 255, 255));
            const int32_t headY = restaurantBoxes.front()->y - 15;
            g.DrawString(GetLocString(StringId::RelaxHeadRestaurant), restaurantBoxes.front()->x, headY);
            g.DrawString(GetLocString(StringId::RelaxHeadMeal), optionBoxes.front()->x, headY);
        }
    }
    if (IMAGE_MODE_RELAX_PANEL != nullptr)
        g.DrawImage(IMAGE_MODE_RELAX_PANEL, 538, 237);
    DrawBadgePanel(g);
}

// An override of 0 or more, set by the cheat keys, replaces the real total for display and for the
// badge; the profile is not changed by it.
int32_t ModeScreen::ShownRelaxMoney() const
{
    return relaxMoneyOverride >= 0 ? relaxMoneyOverride : profile->GetRelaxMoneyTotal();
}

// Keeps the badge that belongs to the shown money, so that drawing need not look it up each time.
// It goes stale if the money changes without a call here.
void ModeScreen::RefreshBadge()
{
    badge = app.GetTrophyMgr().GetRelaxBadge(ShownRelaxMoney());
}

// PanelX and PanelTop describe where DrawRelaxPage() draws the panel picture, so moving that
// picture means changing them as well.
void ModeScreen::DrawBadgePanel(Graphics& g)
{
    constexpr int32_t NextBadgeAlpha = 70;
    constexpr int32_t PanelX = 628;
    constexpr int32_t PanelTop = 237;
    constexpr int32_t NextLineY = 454;
    Font* small = FONT_SMALL;
    Font* medium = FONT_MEDIUM;
    if (small == nullptr || medium == nullptr)
        return;
    // A picture over 100 pixels high needs more room: the heading moves up 5 pixels here and the
    // badge a further 12 below.
    const bool tall = badge.Get() != nullptr && badge->GetImageHeight() > 100;
    g.SetColor(RelaxTextColour);
    const int32_t headingY = PanelTop + 22 + small->GetAscent() - (tall ? 5 : 0);
    DrawCentred(g, small, GetLocString(StringId::BadgePanel), PanelX, headingY);
    if (badge.Get() == nullptr)
        return;
    // The badge and its label centred between the heading and the next-badge lines.
    const int32_t spaceTop = headingY + small->GetDescent();
    const int32_t spaceBottom = NextLineY - medium->GetAscent();
    const int32_t image = badge->GetImageHeight();
    const int32_t label = badge->GetLabelHeight();
    // Half of the space left over goes above the badge. With space from 260 to 440, a picture of
    // 90 and a label of 30, 60 pixels remain and the top is 290.
    int32_t top = spaceTop + (spaceBottom - spaceTop - image - label) / 2;
    if (tall)
        top -= 12;
    if (label == 0)
        top -= 20;
    // The first badge is its word alone, which over an empty panel reads as a caption of nothing:
    // the badge to be won next stands faded behind it, centred on the word.
    if (badge->IsPictureOwned() && badge->nextThreshold != 0) {
        // Asking for the badge at exactly the next threshold gives the one to be won next. It must
        // differ from the current badge, or that one would be drawn behind itself.
        const RelaxBadgeInfo* next = app.GetTrophyMgr().GetRelaxBadge(badge->nextThreshold);
        if (next != nullptr && next != badge.Get() && next->picture != nullptr) {
            Image* ghost = next->picture;
            // Colourising is what makes the alpha of 70 out of 255 apply to the picture. The
            // earlier setting is put back so that later images are drawn as before.
            const bool colourised = g.GetColorizeImages();
            g.SetColorizeImages(true);
            g.SetColor(Color(255, 255, 255, NextBadgeAlpha));
            g.DrawImage(ghost, PanelX - ghost->GetWidth() / 2, top + image / 2 - ghost->GetHeight() / 2);
            g.SetColorizeImages(colourised);
        }
    }
    badge->Draw(g, PanelX, top, top + image);
    g.SetColor(RelaxTextColour);
    // A threshold of 0 means there is no further badge. Amounts above 1000000 are replaced by a
    // text, while exactly 1000000 is still written as a number.
    if (badge->nextThreshold != 0) {
        DrawCentred(g, medium, GetLocString(StringId::BadgeNext), PanelX, NextLineY);
        const DualString amount = badge->nextThreshold > 1000000 ? GetLocString(StringId::BadgeFortune)
                                                                 : FormatNumber(badge->nextThreshold, true);
        DrawCentred(g, medium, amount, PanelX, NextLineY + medium->GetHeight());
    } else {
        DrawCentred(g, medium, GetLocString(StringId::BadgeAll), PanelX, NextLineY);
    }
}

// Tiles overlap by a few pixels, and the lowest index wins there: x = 224 lies in both of the
// first two columns and counts as the left one. Locked tiles are found too; -1 means the point is
// on no tile.
int32_t ModeScreen::TileAt(int32_t pointX, int32_t pointY) const
{
    for (int32_t i = 0; i < RestaurantCount; ++i) {
        const Rect tile = TileRect(i);
        if (pointX >= tile.x && pointX < tile.x + tile.width && pointY >= tile.y && pointY < tile.y + tile.height)
            return i;
    }
    return -1;
}

// The position is kept because KeyChar() gets no coordinates and has to know which tile the
// pointer is over.
void ModeScreen::MouseMove(int mouseX, int mouseY)
{
    GameScreen::MouseMove(mouseX, mouseY);
    pointerX = mouseX;
    pointerY = mouseY;
}

// Test keys that work only in cheat mode. They change Relax totals, the shown money or a Challenge
// score, and return without effect for other characters.
void ModeScreen::KeyChar(char16_t character)
{
    if (!IsCheatMode())
        return;
    if (character == 18 && !challenge) {
        profile->relaxServed.fill(0);
        profile->relaxMoney.fill(0);
        profile->relaxGames.fill(0);
        profile->dirty = true;
        RefreshBadge();
        MarkDirty();
        return;
    }
    if (character == u'.' || character == u',') {
        TrophyMgr& trophies = app.GetTrophyMgr();
        if (character == u'.') {
            const int32_t next = trophies.GetRelaxBadgeBounds(relaxMoneyOverride);
            // The first press goes from the real total to 0, and later ones climb from threshold
            // to threshold. At the top the reported bound is 0 and the value stays where it is.
            if (relaxMoneyOverride < 0)
                relaxMoneyOverride = 0;
            else if (next != 0)
                relaxMoneyOverride = next;
        } else {
            int32_t lower = 0;
            static_cast<void>(trophies.GetRelaxBadgeBounds(relaxMoneyOverride, &lower));
            // Stepping down ends at -1, which switches the override off and shows the real total
            // again.
            relaxMoneyOverride = lower > 0 ? lower : -1;
        }
        RefreshBadge();
        MarkDirty();
        return;
    }
    if (!challenge)
        return;
    const int32_t tile = TileAt(pointerX, pointerY);
    // A restaurant without a level definition has no medal scores to take, so the keys do nothing
    // there.
    if (tile < 0 || restaurantLevels[static_cast<size_t>(tile)] == nullptr)
        return;
    const LevelDef& level = *restaurantLevels[static_cast<size_t>(tile)];
    int32_t score = -1;
    switch (character) {
    case u'b':
        score = level.medalBronze;
        break;
    case u's':
        score = level.medalSilver;
        break;
    case u'g':
        score = level.medalGold;
        break;
    case u'n':
        // Ten points short of bronze, to show a score that just misses the medal: a limit of 5000
        // gives 4990.
        score = level.medalBronze - 10;
        break;
    case u'z':
        score = 0;
        break;
    case u't':
        score = 200142;
        break;
    default:
        return;
    }
    profile->challengeBest[static_cast<size_t>(tile)] = score;
    profile->dirty = true;
    MarkDirty();
}

// A negative restaurant selects button mode 3 and keeps the usual label and footer; otherwise the
// mode is 2, with a play label and no footer. Layout() comes last because the dialog's height
// depends on these texts.
ModeIntroDialog::ModeIntroDialog(const LevelDef& levelDef, int32_t restaurant)
    : SimpleDialog(DialogId, true, DualString(), DualString(), GetLocString(0), restaurant < 0 ? 3 : 2)
    , relax(levelDef.mode == LevelMode::Relax)
    , level(levelDef)
{
    if (restaurant >= 0) {
        if (yesButton != nullptr)
            yesButton->label = GetLocString(StringId::ChallengePlay);
        footerText = DualString();
    }
    Layout();
}

void ModeIntroDialog::Layout()
{
    // Levels are numbered from 1 within their stage, while restaurant names are looked up from 0.
    const DualString name = GetRestaurantName(level.numberInStage - 1);
    if (relax) {
        headerText = FormatLocString(StringId::RelaxTitle, name);
        bodyText = FormatLocString(StringId::RelaxText, name);
        bodyText.Append(GetLocString(StringId::RelaxMore));
    } else {
        headerText = FormatLocString(StringId::ChallengeTitle, name);
        bodyText = FormatLocString(StringId::ChallengeText, name);
        bodyText.Append(GetLocString(StringId::ChallengeMore));
    }
    int32_t dialogWidth = 575;
    // A long header widens the dialog: one of 450 pixels gives 650, while any up to 375 keep the
    // minimum of 575.
    if (headerFont != nullptr)
        dialogWidth = std::max(575, headerFont->StringWidth(headerText) + 200);
    const int32_t preferred = GetPreferredHeight(dialogWidth);
    // The height without the button area, which is where Draw() begins its own rows.
    textHeight = preferred - (buttonMode != 0 ? buttonHeight + innerInsets.bottom : 0);
    // Three medal rows of up to 96 pixels each fit below the texts, above the button: rows of the
    // text's height and 60 with 200 pixels more would put the bronze row under the button.
    const int32_t dialogHeight = preferred + (relax ? 80 : 325);
    // Centred on the 800 by 600 screen but never above its top edge: a height of 625 would give
    // -12 and is held at 0.
    Resize((800 - dialogWidth) / 2, std::max((600 - dialogHeight) / 2, 0), dialogWidth, dialogHeight);
}

void ModeIntroDialog::Update()
{
    SimpleDialog::Update();
    VornAppBase* application = App();
    // The counter drives the money animation in Draw(), so it runs only for Relax and stands still
    // while the application is inactive.
    if (relax && application != nullptr && application->active) {
        ++frameCount;
        MarkDirty();
    }
    if (TextsChangedFlag) {
        Layout();
        MarkDirty();
    }
}

void ModeIntroDialog::Draw(Graphics& g)
{
    SimpleDialog::Draw(g);
    // The rows are positioned for the dialog at rest, so they are left out while it zooms or
    // slides.
    if (zoomState != 0 || slideDirection != 0)
        return;
    if (!relax) {
        // These three tables run in parallel, gold first, and one index picks the picture, name
        // and score of a row.
        Image* medals[] = { IMAGE_LS_CHALLENGE_GOLD, IMAGE_LS_CHALLENGE_SILVER, IMAGE_LS_CHALLENGE_BRONZE };
        const int32_t names[] = { StringId::MedalRowGold, StringId::MedalRowSilver, StringId::MedalRowBronze };
        const int32_t thresholds[] = { level.medalGold, level.medalSilver, level.medalBronze };
        Font* font = linesFont != nullptr ? linesFont.get() : FONT_SMALL;
        // The rows start below the texts; each is as tall as its medal, with its text centred
        // beside it, as a medal picture is taller than the two lines.
        int32_t rowTop = textHeight + 25;
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t medalHeight = medals[i] != nullptr ? medals[i]->GetHeight() : 40;
            if (medals[i] != nullptr)
                g.DrawImage(medals[i], width / 2 - 65 - medals[i]->GetWidth() / 2, rowTop);
            DualString text = GetLocString(names[i]);
            text.Append("\n");
            text.Append(FormatLocString(StringId::MedalRowAt, FormatNumber(thresholds[i], true)));
            int32_t rowHeight = 40;
            if (font != nullptr) {
                g.SetFont(font);
                g.SetColor(Color(0x49, 0x47, 0x44));
                // Measured with the same width as the text is written with, so both wrap alike.
                // Beside a medal of 96 pixels, a text of 34 starts (96 - 34) / 2 = 31 pixels below
                // the row's top.
                rowHeight = GetWordWrappedHeight(g, width / 2 + 80, text, -1);
                WriteWordWrapped(g, Rect(width / 2 - 120, rowTop + (medalHeight - rowHeight) / 2, width / 2 + 80, rowHeight + 20),
                                 text, -1, 0);
            }
            // The taller of text and medal sets the step, so rows cannot overlap whichever is
            // larger.
            rowTop += std::max(rowHeight, medalHeight);
        }
        return;
    }
    Image* money = IMAGE_POWERUP_MONEY;
    const int32_t top = textHeight + 20;
    if (money != nullptr) {
        // At least one cel is assumed, as a count of 0 would make the remainder below divide by
        // zero. Each cel lasts four counted updates, so count 23 shows cel 5 if there are that
        // many.
        const int32_t cels = std::max(money->GetAnimCelCount(), 1);
        g.DrawImageCel(money, width / 2 - money->GetCelWidth() - 2, top, (frameCount / 4) % cels);
    }
    int32_t moneyLevel = level.powerupLevels[2];
    if (Font* font = FONT_SMALL) {
        g.SetFont(font);
        g.SetColor(Color(0x49, 0x47, 0x44));
        // Pictures end 2 pixels left of the middle and texts start 2 pixels right of it. The
        // baseline lies 2 pixels above the picture's bottom, with 16 standing in for its height
        // when there is no picture.
        g.DrawString(FormatLocString(StringId::RelaxMoneyPowerup, FormatNumber(moneyLevel, true)), width / 2 + 2,
                     (money != nullptr ? money->GetCelHeight() : 16) + top - 2);
        if (IMAGE_PERFECT_TINY != nullptr) {
            g.DrawImage(IMAGE_PERFECT_TINY, width / 2 - IMAGE_PERFECT_TINY->GetWidth() - 2, top + 30);
            g.DrawString(GetLocString(StringId::RelaxRound), width / 2 + 2, IMAGE_PERFECT_TINY->GetHeight() + top + 20);
        }
    }
}

} // namespace Vorn
