/*
 * Runs a page with four tabs: trophies, campaign scores, challenge scores and statistics. The
 * chosen page, trophy page, restaurant and scroll position live in the static savedState, so they
 * outlast the screen object. A tab press stores its page id and calls Rebuild, which drops the old
 * page's widgets and fills in the new page's buttons, list or FameTable; Draw then paints from
 * these. The tabs and the back button belong to the screen rather than to a page: they are made in
 * the constructor, attached in AddedToManager before the first Rebuild, and remade when the texts
 * change.
 */
#include "game/screens/FameScreen.h"

#include "game/app/HighScoreMgr.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelDef.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/widgets/ButtonWidget.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <string>

namespace Vorn {

namespace {

// A campaign entry of this level or more finished the campaign.
constexpr int32_t CampaignDoneLevel = 120;
// The first level of this stage plus a restaurant's index gives the level whose GetMedal rates
// that restaurant's challenge scores.
constexpr int32_t ChallengeStage = 12;
// Application notification: the pictures made at run time are to be let go.
constexpr int ReleasePicturesEvent = 6;

constexpr int32_t TabXs[4] = { 25, 216, 408, 599 };
constexpr int32_t TabY = 133;
constexpr int32_t TabButtonY = 138;
// A tab's button id is also the page it opens and the offset of its label string. Ids and
// positions are not the same thing: the fourth tab, at index 3, has id 4.
constexpr int32_t TabIds[4] = { FameScreen::TrophyPage, FameScreen::CampaignPage, FameScreen::ChallengePage,
                                FameScreen::StatisticsPage };

struct SignWord {
    // Holds the address of the global picture pointer, not its value, so that a picture set after
    // this table was built is still found when the word is drawn.
    Image** picture;
    int32_t x;
    int32_t y;
    float pan;
};
const SignWord SignWords[3] = {
    { &IMAGE_FAME_SIGN_HALL, 165, 10, -0.85f },
    { &IMAGE_FAME_SIGN_OF, 322, 8, 0.0f },
    { &IMAGE_FAME_SIGN_FAME, 408, 12, 0.85f },
};

const Color RuleColour(0xBD4244);
const Color HeadColour(0x343432);
const Color RowColour(0xBD4244);
const Color InfoColour(0x202020);
const Color PageCaptionColour(0x494744);
const Color DescriptionColour(0x900000);

constexpr int32_t RuleY = 240;
// The info line's bar as the text panel's picture is laid, with its clear margin: the bar shows
// from y 555 to 591 round the line's baseline at 579, left of the back button.
constexpr int32_t InfoBarX = 15;
constexpr int32_t InfoBarY = 545;
constexpr int32_t InfoBarWidth = 680;
constexpr int32_t InfoBarHeight = 56;
constexpr int32_t HeadY = 233;
constexpr int32_t FirstRowY = 271;
constexpr int32_t TitleCentreX = 400;

void DrawImageIfLoaded(Graphics& g, Image* image, int32_t x, int32_t y)
{
    if (image != nullptr)
        g.DrawImage(image, x, y);
}

constexpr int32_t SlotsTop = 208;
constexpr int32_t ArrowY = 175;
constexpr int32_t RestaurantRowStep = 494 - 457;

// The remainder of a by b in 0 to b - 1, also for a negative a; 0 when b is not positive.
int32_t PositiveMod(int32_t a, int32_t b)
{
    if (b <= 0)
        return 0;
    const int32_t r = a % b;
    // C++ gives the remainder the sign of a, so with 5 pages a step back from page 0 yields -1 % 5
    // = -1, which becomes 4, the last page.
    return r < 0 ? r + b : r;
}

Image* TrophyCutout(int32_t shape)
{
    // The array is filled on each call, so it follows the global pictures as they are now. Shapes
    // count from 1; a shape outside 1 to 7 gives null and the slot shows no silhouette.
    Image* const cutouts[7] = { IMAGE_FAME_TROPHY1_CUTOUT, IMAGE_FAME_TROPHY2_CUTOUT, IMAGE_FAME_TROPHY3_CUTOUT,
                                IMAGE_FAME_TROPHY4_CUTOUT, IMAGE_FAME_TROPHY5_CUTOUT, IMAGE_FAME_TROPHY6_CUTOUT,
                                IMAGE_FAME_TROPHY7_CUTOUT };
    return shape >= 1 && shape <= 7 ? cutouts[shape - 1] : nullptr;
}

// Where a cell of the column starts.
int32_t CellX(const FameTable::Column& column, int32_t textWidth)
{
    if (column.align == FameTable::Left)
        return column.leftX;
    if (column.align == FameTable::Right)
        return column.rightX - textWidth;
    return column.centreX - textWidth / 2;
}

} // namespace

FameScreenState FameScreen::savedState;

FameScreen::FameScreen(MyApp& application)
    : app(application)
    , highScores(application.GetHighScoreMgr())
    , trophyMgr(application.GetTrophyMgr())
    , profile(application.GetCurrentProfile())
    , sounds(application)
{
    // Without a current player a new profile stands in, because the award check and the statistics
    // page both need an object to work on.
    if (profile.Get() == nullptr)
        profile = new QuorvaneProfile();
    // The names are refreshed before a table is built, since the rows take entry.name at that
    // time.
    highScores.RefreshNames(app.GetProfileMgr());
    // Slots forced by the developer keys end with the screen, while cheatDisplayMode is left as it
    // was.
    savedState.forcedSlots = 0;
    if (ResourceManager* resources = app.resourceManager.get()) {
        // The pictures are extracted only if the group has loaded. A failure is reported but the
        // screen is still built, which is why the drawing code tests pictures for null.
        if (!resources->LoadResources("Fame") || !ExtractFameResources(*resources))
            app.ShowResourceError(true);
    }
    for (size_t i = 0; i < signs.size(); ++i) {
        signs[i].SetSound(this, SignWords[i].pan);
        signs[i].SetTiming(50, 1600, 1600);
    }
    MakeTabButtons();
    // The check comes before AddedToManager builds the page, so the earned flags and texts are
    // read after it.
    trophyMgr.CheckAwards(profile.Get(), -1);
}

FameScreen::~FameScreen()
{
    // The widgets belong to unique_ptr members, so each is taken out of the container before it is
    // deleted; otherwise the container would keep a dangling pointer.
    ClearPage();
    DropTabButtons(false);
    RemoveAllWidgets(false, false);
}

void FameScreen::MakeTabButtons()
{
    // In a localized game the FameSign string decides: an x1 attribute that is missing or 0 hides
    // all three words, which also stops their blinking in Update.
    signsShown = !LocalizeFlag || GetLocStringAttrInt(StringId::FameSign, "x1", 0) != 0;
    const int32_t tabWidth = IMAGE_FAME_TAB_FRONT1 != nullptr ? IMAGE_FAME_TAB_FRONT1->GetWidth() : 176;
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        const int32_t id = TabIds[i];
        std::unique_ptr<SimpleLabelButton> tab(CreateShadowLabelButton(
            FONT_MAINMENU_BUTTON_SMALL, id, this, GetLocString(StringId::FameTabTrophies + id), 0, 128));
        tab->Resize(TabXs[i], TabButtonY, tabWidth, tab->height);
        // The new tabs are owned here but not yet attached. The caller adds them: AddedToManager
        // for a new screen, Update after a change of texts.
        tabButtons[i] = std::move(tab);
    }
    backButton.reset(MakeLowerRightButton(BackButtonId, this));
}

void FameScreen::DropTabButtons(bool later)
{
    for (auto& tab : tabButtons) {
        if (tab == nullptr)
            continue;
        RemoveWidget(tab.get());
        // With later set, release hands the button to the application for deletion and the reset
        // below finds nothing left to delete. Otherwise that reset deletes the button at once.
        if (later)
            app.SafeDeleteLater(tab.release());
        tab.reset();
    }
    if (backButton != nullptr) {
        RemoveWidget(backButton.get());
        if (later)
            app.SafeDeleteLater(backButton.release());
        backButton.reset();
    }
}

void FameScreen::AddedToManager(WidgetManager* newManager)
{
    GameScreen::AddedToManager(newManager);
    for (auto& tab : tabButtons)
        AddWidget(tab.get());
    AddWidget(backButton.get());
    // Rebuild comes after the base class call because it uses manager to set the focus.
    Rebuild();
}

void FameScreen::RemovedFromManager(WidgetManager* oldManager)
{
    // The page's widgets are deleted here, but the tabs and the back button are only detached, so
    // AddedToManager can attach the same objects again.
    ClearPage();
    for (auto& tab : tabButtons)
        RemoveWidget(tab.get());
    RemoveWidget(backButton.get());
    GameScreen::RemovedFromManager(oldManager);
}

// Detaches and deletes the widgets of whichever page was built; empty lists and null pointers are
// fine, so it may run twice. It leaves infoText and the table alone: ButtonPress clears the text
// and ResetTable the table.
void FameScreen::ClearPage()
{
    for (auto& slot : slotButtons)
        RemoveWidget(slot.get());
    slotButtons.clear();
    for (auto& button : restaurantButtons)
        RemoveWidget(button.get());
    restaurantButtons.clear();
    for (auto* arrow : { &previousArrow, &nextArrow }) {
        if (*arrow != nullptr)
            RemoveWidget(arrow->get());
        arrow->reset();
    }
    if (statsList != nullptr)
        RemoveWidget(statsList.get());
    statsList.reset();
    statsPage.Clear();
}

void FameScreen::ResetTable()
{
    // A fresh table drops the previous page's cells, marks, title and medal column, so a builder
    // sets only what it needs. The name column is the same in both score tables and is set here.
    table = FameTable();
    table.columns[0].leftX = 80;
    table.columns[0].centreX = 163;
    table.columns[0].align = FameTable::Left;
    table.heads[0] = GetLocString(StringId::FameHeadName);
    // No medal is -1, because 0 already stands for bronze in DrawTable.
    table.medals.fill(-1);
}

void FameScreen::Rebuild()
{
    ClearPage();
    ResetTable();
    // ClearPage may just have deleted the statistics list that held the focus, so the screen takes
    // it back. The statistics page passes it on to its new list below.
    if (manager != nullptr)
        manager->SetFocus(this);
    switch (savedState.page) {
    case TrophyPage:
        BuildTrophyPage();
        break;
    case CampaignPage:
        BuildCampaignTable();
        break;
    case ChallengePage:
        BuildChallengeTable(true);
        break;
    case StatisticsPage:
        // The list starts at the saved scroll position, which Update keeps current while the list
        // exists.
        statsList = statsPage.MakeList(*profile, savedState.scrollPosition);
        AddWidget(statsList.get());
        if (manager != nullptr)
            manager->SetFocus(statsList.get());
        break;
    default:
        break;
    }
    MarkDirty();
}

void FameScreen::BuildTrophyPage()
{
    // Wraps the saved page number and fetches its trophies before the slot buttons and arrows are
    // made.
    RefreshTrophyPage();
    Image* border = IMAGE_FAME_TROPHY_BORDER_COMPLETE;
    const int32_t slotWidth = border != nullptr ? border->GetWidth() : 168;
    const int32_t slotHeight = border != nullptr ? border->GetHeight() : 170;
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        const int32_t row = slot / 4;
        const int32_t column = slot % 4;
        auto button = std::make_unique<ButtonWidget>(FirstSlotId + slot, this);
        // The button only catches the mouse; DrawTrophySlot paints the trophy inside its
        // rectangle.
        button->btnNoDraw = true;
        // The width left over from 732 is shared by the three gaps: slots 168 wide leave 60, so
        // the gaps are 20 and the columns start at 34, 222, 410 and 598. Rows overlap by 4 pixels:
        // with a height of 170 they start at 208 and 374.
        button->Resize(34 + column * (slotWidth + (732 - 4 * slotWidth) / 3), SlotsTop + row * (slotHeight - 4),
                       slotWidth, slotHeight);
        AddWidget(button.get());
        slotButtons.push_back(std::move(button));
    }
    previousArrow.reset(MakeArrowButton(PreviousTrophyPageId, this, true));
    nextArrow.reset(MakeArrowButton(NextTrophyPageId, this, false));
    // Both arrows get the larger width so that they stand evenly about x 400. With the default
    // space of 90 the left one ends at 355 and the right one starts at 445.
    const int32_t arrowWidth = std::max(previousArrow->width, nextArrow->width);
    const int32_t space = GetLocStringAttrInt(StringId::FameTrophyPage, "space", 90);
    previousArrow->Resize(400 - space / 2 - arrowWidth, ArrowY, arrowWidth, previousArrow->height);
    nextArrow->Resize(400 + space / 2, ArrowY, arrowWidth, nextArrow->height);
    AddWidget(previousArrow.get());
    AddWidget(nextArrow.get());
}

void FameScreen::RefreshTrophyPage()
{
    // The saved number may come from an earlier screen, so it is brought into the present page
    // count; with no pages it becomes 0.
    savedState.trophyPage = PositiveMod(savedState.trophyPage, trophyMgr.GetPageCount());
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        // An entry may be null, and the slot then stays blank: IsShownEarned, GetSlotText and
        // DrawTrophySlot each test for it.
        pageTrophies[static_cast<size_t>(slot)] =
            trophyMgr.GetTrophy(savedState.trophyPage * TrophyMgr::TrophiesPerPage + slot, false);
    }
    // The count comes from the trophy manager, so slots forced by the developer keys do not change
    // it. ButtonMouseLeave restores this line after a slot's own text was shown.
    defaultInfoText = FormatLocString(StringId::FameTrophiesEarned, DualString(std::to_string(trophyMgr.CountEarned())),
                                      DualString(std::to_string(trophyMgr.GetTrophies().size())));
    infoText = defaultInfoText;
}

// Changes only the trophies behind the existing slot buttons. No widget is rebuilt, so the arrow
// whose click led here stays alive.
void FameScreen::TurnTrophyPage(int32_t step)
{
    savedState.trophyPage = PositiveMod(savedState.trophyPage + step, trophyMgr.GetPageCount());
    RefreshTrophyPage();
    MarkDirty();
}

bool FameScreen::IsShownEarned(int32_t slot) const
{
    if (slot < 0 || slot >= SlotCount || pageTrophies[static_cast<size_t>(slot)].Get() == nullptr)
        return false;
    // A forced slot wins over the display mode, so it shows as earned even in mode 2, which hides
    // real awards. The bits belong to slot positions, not trophies, and therefore stay in place
    // while the pages turn.
    if ((savedState.forcedSlots & (1u << slot)) != 0 || savedState.cheatDisplayMode == 1)
        return true;
    return savedState.cheatDisplayMode != 2 && pageTrophies[static_cast<size_t>(slot)]->earned;
}

DualString FameScreen::GetSlotText(int32_t slot) const
{
    // The range test also serves ButtonMouseEnter, which passes in the id of whatever button was
    // entered; other buttons get an empty text.
    if (slot < 0 || slot >= SlotCount || pageTrophies[static_cast<size_t>(slot)].Get() == nullptr)
        return DualString();
    const TrophyInfo& trophy = *pageTrophies[static_cast<size_t>(slot)];
    if (!IsShownEarned(slot))
        return trophy.statusText;
    DualString text = trophy.description;
    if (trophy.progressText.Empty())
        return text;
    // The progress goes in before the closing full stop: "Serve 100." with the progress " (120)"
    // becomes "Serve 100 (120)."
    const bool fullStop = text.Length() > 0 && text.CharAt(text.Length() - 1) == '.';
    if (fullStop)
        text.Erase(text.Length() - 1);
    text.Append(trophy.progressText);
    if (fullStop)
        text.Append(".");
    return text;
}

void FameScreen::BuildCampaignTable()
{
    table.heads = { GetLocString(StringId::FameHeadName), GetLocString(StringId::FameHeadScore),
                    GetLocString(StringId::FameHeadLevel), GetLocString(StringId::FameHeadRating) };
    // Heading and cells have separate positions: this heading is centred on x 380, while the
    // right-aligned scores end at 415.
    table.columns[1] = { 380, 0, 415, FameTable::Right };
    table.columns[2] = { 520, 0, 545, FameTable::Right };
    table.columns[3] = { 665, 0, 0, FameTable::Centred };
    const auto& entries = highScores.campaignList.entries;
    // Entries beyond the table's rows are left out. With fewer entries the remaining cells stay
    // empty and DrawTable skips them.
    const size_t count = std::min<size_t>(entries.size(), FameTable::RowCount);
    for (size_t row = 0; row < count; ++row) {
        const HighScoreInfo& entry = *entries[row];
        auto& cells = table.cells[row];
        cells[0] = entry.name;
        cells[1] = FormatNumber(entry.score, true);
        // Levels are stored from 0, so 119 is shown as 120, while 120 and above give the text for
        // a finished campaign.
        cells[2] = entry.level >= CampaignDoneLevel ? GetLocString(StringId::FameAllLevels)
                                                    : DualString(std::to_string(entry.level + 1));
        cells[3] = FormatLocString(StringId::FameRating,
                                   DualString(FormatStringNarrow("%1.2f", static_cast<double>(entry.rating))));
        // A marked row gets the expert sign to the right of its level column.
        table.marked[row] = entry.secondCampaign;
    }
    ShiftColumns(StringId::FameTabTrophies + CampaignPage);
}

// Fills the table for the saved restaurant. A restaurant button passes withWidgets as false,
// because remaking the buttons would pile up a second set.
void FameScreen::BuildChallengeTable(bool withWidgets)
{
    const int32_t restaurant = std::clamp(savedState.restaurant, 0, RestaurantCount - 1);
    table.rowStep = 19;
    table.title = FormatLocString(StringId::ChallengeTitle, GetRestaurantName(restaurant));
    table.heads = { GetLocString(StringId::FameHeadName), GetLocString(StringId::FameHeadScore),
                    GetLocString(StringId::FameHeadRounds), GetLocString(StringId::FameHeadServed) };
    table.columns[1] = { 380, 0, 415, FameTable::Right };
    table.columns[2] = { 520, 0, 545, FameTable::Right };
    table.columns[3] = { 665, 0, 685, FameTable::Right };
    LevelParser& levels = app.GetMainLevelParser();
    const int32_t first = levels.GetStageFirstLevel(ChallengeStage);
    // If the stage or its level is not found, level stays null: the scores still appear, but the
    // medal column is not turned on and the medals remain -1.
    const LevelDef* level = first >= 0 ? levels.GetLevelDef(first + restaurant) : nullptr;
    if (level != nullptr)
        table.medalColumn = 1;
    // Restaurants count from 0 and their lists from 1. A null list leaves the headings over empty
    // rows.
    if (const HighScoreList* list = highScores.GetModeList(restaurant + 1)) {
        const size_t count = std::min<size_t>(list->entries.size(), FameTable::RowCount);
        for (size_t row = 0; row < count; ++row) {
            const HighScoreInfo& entry = *list->entries[row];
            // The level field is counted from 0 and serves as the round here, so a stored 4 is
            // shown as round 5.
            table.cells[row] = { entry.name, FormatNumber(entry.score, true), FormatThousands(entry.level + 1),
                                 FormatThousands(entry.served) };
            if (level != nullptr)
                table.medals[row] = level->GetMedal(entry.score);
        }
    }
    if (withWidgets)
        MakeRestaurantButtons();
    // The Challenge table takes its column shifts from the first tab's label.
    ShiftColumns(StringId::FameTabTrophies);
}

void FameScreen::MakeRestaurantButtons()
{
    DialogSkin& skin = RequireCurrentDialogSkin("the fame screen's restaurant buttons");
    for (int32_t r = 0; r < RestaurantCount; ++r) {
        const int32_t labelString = StringId::Restaurant1 + r;
        std::unique_ptr<DialogButton> button(skin.MakeButtonWithImage(FirstRestaurantButtonId + r, this,
                                                                      IMAGE_DIALOG_BUTTON,
                                                                      GetLocString(labelString), nullptr));
        // Only a label with its own non-zero spacing changes the font, so other labels keep the
        // spacing the button was made with.
        const int32_t spacing = GetLocStringAttrInt(labelString, "spacing", 0);
        if (spacing != 0 && button->font != nullptr)
            button->font->SetSpacing(spacing);
        // The rows stand 37 pixels apart: a taller button is made lower, so that the rows stay apart.
        button->Resize(40 + 183 * (r % 4), r < 4 ? 457 : 494, 165, std::min(button->height, RestaurantRowStep - 3));
        AddWidget(button.get());
        restaurantButtons.push_back(std::move(button));
    }
}

// Moves the columns by the attributes c1 to c4 of a string; a missing one counts as 0. The three
// positions shift together, so heading and cells keep their distance, and so do the medals and
// expert marks that hang on rightX. The shifts add up, so the columns must be freshly set before
// each call.
void FameScreen::ShiftColumns(int32_t stringId)
{
    for (int32_t n = 1; n <= FameTable::ColumnCount; ++n) {
        const int32_t shift = GetLocStringAttrInt(stringId, "c" + std::to_string(n), 0);
        FameTable::Column& column = table.columns[static_cast<size_t>(n - 1)];
        column.centreX += shift;
        column.leftX += shift;
        column.rightX += shift;
    }
}

void FameScreen::ButtonPress(int id)
{
    // Tabs act on the press, while the other buttons wait for the release in ButtonDepress.
    // Pressing the current tab does nothing and keeps its scroll position and info line.
    const bool tab = std::find(std::begin(TabIds), std::end(TabIds), id) != std::end(TabIds);
    if (!tab || id == savedState.page)
        return;
    // Cleared here because only the trophy page sets a new line; without this its text would
    // remain under the tables.
    infoText = DualString();
    defaultInfoText = DualString();
    savedState.page = id;
    Rebuild();
}

void FameScreen::ButtonDepress(int id)
{
    if (id == BackButtonId) {
        app.TransitionToMainMenu();
    } else if (id == NextTrophyPageId || id == PreviousTrophyPageId) {
        TurnTrophyPage(id == NextTrophyPageId ? 1 : -1);
    } else if (id >= FirstRestaurantButtonId && id < FirstRestaurantButtonId + RestaurantCount) {
        savedState.restaurant = id - FirstRestaurantButtonId;
        // The reset must come first: the builder does not set the name column again, so its shift
        // would otherwise be added once more with each click.
        ResetTable();
        BuildChallengeTable(false);
        MarkDirty();
    }
}

void FameScreen::ButtonMouseEnter(int id)
{
    // An id below FirstSlotId gives a negative slot and one past the last slot is too large; both
    // yield an empty text and leave the line alone.
    const DualString text = GetSlotText(id - FirstSlotId);
    if (text.Empty())
        return;
    infoText = text;
    MarkDirty();
}

void FameScreen::ButtonMouseLeave(int id)
{
    if (id >= FirstSlotId && id < FirstSlotId + SlotCount) {
        infoText = defaultInfoText;
        MarkDirty();
    }
}

void FameScreen::DialogButtonDepress(int dialogId, int /*buttonId*/)
{
    if (dialogId == TrophyDialogId)
        app.KillDialog(TrophyDialogId);
}

void FameScreen::PlayBurstSound(int32_t soundId, int32_t minGap, float pan, float volume)
{
    SubmitBurstSound(sounds, soundId, minGap, pan, volume);
}

int FameScreen::OnAppEvent(int code, AppRequest& request)
{
    // DrawTrophySlot calls EnsurePicture before it uses an earned trophy's picture, so letting the
    // pictures go does not need a rebuild of the page.
    if (code == ReleasePicturesEvent)
        trophyMgr.ReleaseBadgeImages();
    return GameScreen::OnAppEvent(code, request);
}

void FameScreen::Update()
{
    GameScreen::Update();
    if (TextsChangedFlag) {
        // The trophy texts are brought up to date before Rebuild reads them. The tabs hold labels
        // in the old language and are replaced too, with their deletion left to the application.
        trophyMgr.CheckAwards(profile.Get(), -1);
        DropTabButtons(true);
        MakeTabButtons();
        for (auto& tab : tabButtons)
            AddWidget(tab.get());
        AddWidget(backButton.get());
        Rebuild();
    }
    // Saved at each update, because the list is gone by the time another page or a new screen
    // needs the position.
    if (statsList != nullptr)
        savedState.scrollPosition = statsList->list->scrollPosition;
    sounds.Update();
    if (signsShown && app.GetDialogCount() == 0) {
        bool changed = false;
        // Each timer's Update stands before the || so that it runs even after an earlier sign has
        // changed; the other way round the later signs would stall for that tick.
        for (BlinkTimer& sign : signs)
            changed = sign.Update() || changed;
        if (changed)
            MarkDirty();
    }
    // The counter drives the rotation of the starburst, which is drawn turning only in 3D, so
    // without acceleration these constant redraws are left out.
    if (savedState.page == TrophyPage && app.Is3DAccelerated() && app.active) {
        ++starburstCounter;
        MarkDirty();
    }
}

void FameScreen::KeyChar(char16_t character)
{
    if (IsCheatMode())
        DeveloperKey(character);
}

void FameScreen::DeveloperKey(char16_t character)
{
    if (character == u'r') {
        Rebuild();
    } else if (character == u't') {
        // A failed reload is reported, and the page is then rebuilt with what the manager holds.
        if (!trophyMgr.Init())
            app.ShowResourceError(trophyMgr.GetErrorText(), false);
        trophyMgr.CheckAwards(profile.Get(), -1);
        infoText = DualString();
        defaultInfoText = DualString();
        savedState.page = TrophyPage;
        Rebuild();
    } else if (savedState.page == TrophyPage && character >= u'1' && character <= u'8') {
        // The keys 1 to 8 flip bits 0 to 7, so a second press takes the forced award back.
        savedState.forcedSlots ^= 1u << (character - u'1');
        MarkDirty();
    } else if (savedState.page == TrophyPage && character == u'9') {
        savedState.forcedSlots = 0;
        // Cycles through 0 for the real awards, 1 for all shown as earned and 2 for none. The
        // forced slots are cleared first, as they would override mode 2.
        savedState.cheatDisplayMode = (savedState.cheatDisplayMode + 1) % 3;
        MarkDirty();
    }
}

// Paints from back to front. The statistics page has no branch here because its list is a child
// widget, separate from this method's drawing.
void FameScreen::Draw(Graphics& g)
{
    DrawImageIfLoaded(g, IMAGE_FAME_BACKGROUND, 0, 0);
    if (signsShown)
        DrawSigns(g);
    DrawTabs(g);
    if (savedState.page == TrophyPage)
        DrawTrophyPage(g);
    else if (savedState.page == CampaignPage || savedState.page == ChallengePage)
        DrawTable(g);
    DrawInfoText(g);
}

void FameScreen::DrawSigns(Graphics& g)
{
    for (size_t i = 0; i < signs.size(); ++i) {
        // The timer's lit state is the word's dark flicker.
        if (signs[i].lit)
            continue;
        int32_t signX = SignWords[i].x;
        int32_t signY = SignWords[i].y;
        if (LocalizeFlag) {
            // The attributes count from 1, so the first word reads x1 and y1; a missing one keeps
            // the position from the table.
            const std::string number = std::to_string(i + 1);
            signX = GetLocStringAttrInt(StringId::FameSign, "x" + number, signX);
            signY = GetLocStringAttrInt(StringId::FameSign, "y" + number, signY);
        }
        DrawImageIfLoaded(g, *SignWords[i].picture, signX, signY);
    }
}

void FameScreen::DrawTabs(Graphics& g)
{
    // The statistics page, id 4, has the fourth tab.
    const int32_t current = savedState.page == StatisticsPage ? 3 : savedState.page;
    Image* const fronts[4] = { IMAGE_FAME_TAB_FRONT1, IMAGE_FAME_TAB_FRONT2, IMAGE_FAME_TAB_FRONT3,
                               IMAGE_FAME_TAB_FRONT4 };
    for (int32_t i = 0; i < 4; ++i)
        DrawImageIfLoaded(g, i == current ? fronts[i] : IMAGE_FAME_TAB_BACK, TabXs[i], TabY);
}

void FameScreen::DrawTrophyPage(Graphics& g)
{
    if (previousArrow != nullptr && nextArrow != nullptr && FONT_LABEL != nullptr) {
        const int32_t pageCount = trophyMgr.GetPageCount();
        const DualString count(std::to_string(pageCount));
        const DualString caption =
            FormatLocString(StringId::FameTrophyPage, DualString(std::to_string(savedState.trophyPage + 1)), count);
        // Measured with a stand-in page number of the same digit count, so that the caption
        // stays put while the pages turn.
        const DualString standIn =
            FormatLocString(StringId::FameTrophyPage, savedState.trophyPage + 1 < 10 ? "2" : "12", count);
        g.SetFont(FONT_LABEL);
        g.SetColor(PageCaptionColour);
        const int32_t captionX =
            (previousArrow->x + previousArrow->width + nextArrow->x - FONT_LABEL->StringWidth(standIn)) / 2;
        g.DrawString(caption, captionX, previousArrow->y + previousArrow->height - 12);
    }
    for (int32_t slot = 0; slot < SlotCount && static_cast<size_t>(slot) < slotButtons.size(); ++slot)
        DrawTrophySlot(g, slot);
}

void FameScreen::DrawTrophySlot(Graphics& g, int32_t slot)
{
    TrophyInfo* trophy = pageTrophies[static_cast<size_t>(slot)].Get();
    if (trophy == nullptr)
        return;
    const ButtonWidget& button = *slotButtons[static_cast<size_t>(slot)];
    const int32_t slotX = button.x;
    const int32_t slotY = button.y;
    const int32_t slotWidth = button.width;
    const int32_t slotHeight = button.height;
    const bool earned = IsShownEarned(slot);
    if (earned)
        trophyMgr.EnsurePicture(*trophy);
    DrawImageIfLoaded(g, IMAGE_FAME_TROPHY_BORDER_COMPLETE, slotX, slotY);
    if (earned && IMAGE_FAME_TROPHY_STARBURST != nullptr) {
        Image* burst = IMAGE_FAME_TROPHY_STARBURST;
        // The clip is set on a copy, so it keeps the burst 12 pixels inside the slot while the
        // border and picture drawn through g remain unclipped.
        Graphics clipped(g);
        clipped.ClipRect(slotX + 12, slotY + 12, slotWidth - 24, slotHeight - 24);
        const int32_t burstX = slotX + slotWidth / 2 - burst->GetWidth() / 2;
        const int32_t burstY = slotY + slotHeight / 2 - burst->GetHeight() / 2;
        // Only the 3D renderer turns pictures smoothly enough for a slow spin.
        if (g.is3D)
            clipped.DrawImageRotated(burst, burstX, burstY, starburstCounter * 0.002);
        else
            clipped.DrawImage(burst, burstX, burstY);
    }
    // An earned trophy whose picture could not be had falls back to the silhouette below.
    Image* picture = earned ? static_cast<Image*>(trophy->picture.get()) : nullptr;
    if (picture != nullptr) {
        g.DrawImage(picture, slotX + (slotWidth - picture->GetWidth()) / 2, slotY - trophy->pictureHeight + 115);
    } else if (Image* cutout = TrophyCutout(trophy->shape)) {
        g.DrawImage(cutout, slotX + (slotWidth - cutout->GetWidth()) / 2, slotY - cutout->GetHeight() + 105);
    }
    if (earned || FONT_TINY == nullptr)
        return;
    g.SetFont(FONT_TINY);
    g.SetColor(DescriptionColour);
    const int32_t textWidth = slotWidth - 32;
    // A height below 56 starts the text 109 below the slot's top. From 56 on its bottom is held at
    // 158 instead, so 56 starts at 102 and 70 at 88.
    const int32_t textHeight = g.GetWordWrappedHeight(textWidth, trophy->description, 14);
    // A long description climbs up over the silhouette rather than out of the slot.
    const int32_t textY = textHeight >= 56 ? slotY - textHeight + 158 : slotY + 109;
    g.WriteWordWrapped(Rect(slotX + 16, textY, textWidth, textHeight), trophy->description, 14, 0);
}

void FameScreen::DrawTable(Graphics& g)
{
    g.SetColor(RuleColour);
    g.FillRect(75, RuleY, 650, 3);
    if (!table.title.Empty() && FONT_LABEL != nullptr) {
        g.SetFont(FONT_LABEL);
        g.SetColor(HeadColour);
        DrawStringCentered(g, table.title, TitleCentreX, table.titleY);
    }
    if (FONT_MEDIUM_PLUS != nullptr) {
        g.SetFont(FONT_MEDIUM_PLUS);
        g.SetColor(HeadColour);
        for (size_t c = 0; c < table.heads.size(); ++c)
            DrawStringCentered(g, table.heads[c], table.columns[c].centreX, HeadY);
    }
    Font* font = FONT_MEDIUM;
    if (font == nullptr)
        return;
    g.SetFont(font);
    Image* const medals[3] = { IMAGE_FAME_BRONZE, IMAGE_FAME_SILVER, IMAGE_FAME_GOLD };
    // The row count is held to the size of the cell, medal and mark arrays, which the loop indexes
    // directly.
    const int32_t rows = std::clamp(table.rowCount, 0, FameTable::RowCount);
    for (int32_t row = 0; row < rows; ++row) {
        const size_t at = static_cast<size_t>(row);
        const int32_t rowY = FirstRowY + table.firstRowOffset + row * table.rowStep;
        g.SetColor(RowColour);
        // Two digits stand further out, so that the brackets line up.
        const int32_t numberX = table.columns[0].leftX - 25 - (row == 9 ? 10 : 0);
        // The number is drawn even for a row without an entry, so a short list still shows its
        // places.
        g.DrawString(DualString(std::to_string(row + 1) + ")"), numberX, rowY);
        for (size_t c = 0; c < table.columns.size(); ++c) {
            // A copy, because characters the font lacks are replaced by question marks in it; the
            // width is measured after that so the alignment fits what is drawn.
            DualString cell = table.cells[at][c];
            if (cell.Empty())
                continue;
            font->ReplaceMissingChars(cell, '?');
            g.DrawString(cell, CellX(table.columns[c], font->StringWidth(cell)), rowY);
        }
        const int32_t medal = table.medals[at];
        // Both tests matter: the column is negative in a table without medals, and the medal is -1
        // for a row that has none.
        if (table.medalColumn >= 0 && medal >= 0 && medal <= 2 && medals[medal] != nullptr) {
            const int32_t centreX = table.columns[static_cast<size_t>(table.medalColumn)].rightX + 30;
            g.DrawImage(medals[medal], centreX - medals[medal]->GetWidth() / 2, rowY - 16);
        }
        if (table.marked[at])
            g.DrawString(GetLocString(StringId::FameExpertMark), table.columns[2].rightX + 10, rowY);
    }
}

void FameScreen::DrawInfoText(Graphics& g)
{
    if (infoText.Empty() || FONT_MEDIUM == nullptr)
        return;
    // Measured on a Graphics without a destination, which draws nothing.
    Graphics measure;
    // The first pass only finds the height this text needs; a result under 60 is treated as a
    // single line.
    const int32_t panelHeight = DrawTextPanel(measure, infoText, 15, 579, 680, 50, 0, 1);
    if (panelHeight < 60) {
        // The one line stands on a bar of the text panel's look, drawn only while there is a
        // line: the pages without one (the tables, the statistics) show no empty bar.
        if (IMAGE_LS_CHARBOX_SMALL != nullptr)
            g.DrawImageBox(Rect(InfoBarX, InfoBarY, InfoBarWidth, InfoBarHeight), IMAGE_LS_CHARBOX_SMALL);
        g.SetFont(FONT_MEDIUM);
        g.SetColor(InfoColour);
        DrawStringCentered(g, infoText, 350, 579);
        return;
    }
    // A taller panel grows upwards from a bottom edge at 608, so a height of 80 starts at 528.
    DrawTextPanel(g, infoText, 15, 608 - panelHeight, 680, panelHeight, 0, 1);
}

} // namespace Vorn
