#include "game/screens/ItemChooseDialog.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/board/LessonIds.h"
#include "game/items/core/Item.h"
#include "game/items/dishes/SamplerItem.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/ChooserIcons.h"
#include "game/screens/StoryScreen.h"
#include "game/screens/TutorialDialog.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t NextPageId = 10;
constexpr int32_t PreviousPageId = 11;
constexpr int32_t FirstRecipeLevel = 4;
// The cards stand 60 pixels in from each side.
constexpr int32_t CardLeft = 60;
constexpr int32_t DialogWidth = ItemChooseButton::CardWidth + 2 * CardLeft;
// The cards, one above another: a card holds its picture's slot (90 high, 9 from its top) with as
// much room below, and its frame shows 4 pixels round it, so that neighbours keep a gap of 2.
constexpr int32_t CardHeight = ItemChooseButton::CardHeight;
constexpr int32_t ButtonStep = 118;
// Embedded, the first card stands this far below the dialog's top, under the heading.
constexpr int32_t EmbeddedFirstRow = 40;
constexpr int32_t FramedFirstRow = 60;
// The box a card's frame is drawn in reaches this far round the card.
constexpr int32_t FrameReach = 10;
// The begin-level page's wall ends at y 490 in its floor strip, over the page's buttons: embedded,
// the cards and their frames end above it.
constexpr int32_t EmbeddedCardsEnd = 490;
constexpr int32_t EmbeddedCentreY = 300;
constexpr int32_t EmbeddedTopMin = 80;
// An offer's picture follows the upgrade its entry brings (its extra code), not the menu group
// the offers rotate through: 1 and 3 the chef robot, 2 the samples tray, 4 to 9 power-ups.
constexpr int32_t SamplerCode = 2;
constexpr int32_t SamplerDisplayValue = 4;
// The developer level override never goes past this.
constexpr int32_t MaxOverride = 200;

// A clipped picture shows within its box less this rim on every side; any other within the ring
// of the slot's frame, with a pixel to spare.
constexpr int32_t ClipRim = 6;
constexpr int32_t FrameRim = 3;

// An upgrade's picture keeps this far inside its box on every side, the slot's frame and some room
// within it; the tip meter upgrade's button stands this far below its robot.
constexpr int32_t UpgradeIconRim = 8;
constexpr int32_t UpgradeButtonGap = 5;
// The sleeping robot covers this much of the top of the tip meter it rests on, as in the kitchen.
constexpr int32_t MeterUnderRobot = 6;

// The current pick's caption stands this far in from the card's lower right corner.
constexpr int32_t CaptionInset = 14;

const Color NameRed(0x80, 0x00, 0x00);
const Color BodyGrey(0x49, 0x47, 0x44);

// The belt icon of a power-up entry (extra codes 4 to 9) and the name its card picture is drawn
// under; null for other entries.
Image* PowerUpIcon(int32_t code, const char*& kind)
{
    switch (code) {
    case 4:
        kind = "SPEED";
        return IMAGE_POWERUP_SPEED;
    case 5:
        kind = "ALLHAPPY";
        return IMAGE_POWERUP_ALLHAPPY;
    case 6:
        kind = "MONEY";
        return IMAGE_POWERUP_MONEY;
    case 7:
        kind = "COOKIE";
        return IMAGE_POWERUP_COOKIE;
    case 8:
        kind = "CLOSESLOT";
        return IMAGE_POWERUP_CLOSESLOT;
    case 9:
        kind = "HAPPYGAS";
        return IMAGE_POWERUP_HAPPYGAS;
    default:
        kind = "";
        return nullptr;
    }
}

int32_t SelectedLevel(const QuorvaneProfile* profile)
{
    if (profile == nullptr)
        return 0;
    return profile->currentLevel >= 0 ? profile->currentLevel : profile->GetLevel();
}

} // namespace

ItemChooseButton::ItemChooseButton(int buttonId, ButtonListener* buttonListener)
    : DialogButton(IMAGE_ITEM_BUTTON, buttonId, buttonListener)
{
    clip = false;
}

ItemChooseButton::~ItemChooseButton() = default;

void ItemChooseButton::SetEntry(const MenuItemInfo* newEntry)
{
    item = nullptr;
    entry = newEntry;
    MakeItem();
}

void ItemChooseButton::MakeItem()
{
    if (entry == nullptr) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    if (entry->prototype.Get() != nullptr) {
        item = entry->prototype->Clone();
    } else if (entry->mainType == ItemTypeNone) {
        if (entry->extraCode == SamplerCode) {
            auto* tray = new SamplerItem(nullptr);
            tray->AddSamples(SamplerDisplayValue);
            item = tray;
        }
    } else {
        item = CreateItem(entry->mainType);
    }
    if (item.Get() == nullptr)
        return;
    item->CreateEffect();
    PlaceItem();
}

void ItemChooseButton::LoadCardIcon(MyApp& app)
{
    cardIcon.Release();
    const char* kind = "";
    Image* beltIcon = entry != nullptr ? PowerUpIcon(entry->extraCode, kind) : nullptr;
    if (beltIcon == nullptr)
        return;
    SharedImageRef card = LoadSharedPicture(app, ChooserIconFolder() + ChooserIconFile(kind));
    MemoryImage* picture = card.GetImage();
    if (picture == nullptr || !picture->HasImageData())
        return;
    picture->rows = beltIcon->GetRows();
    picture->columns = beltIcon->GetColumns();
    cardIcon = card;
}

void ItemChooseButton::PlaceItem()
{
    if (item.Get() == nullptr || entry == nullptr)
        return;
    Rect rect;
    item->GetRect(rect);
    item->SetRectPosition(itemBox.x + (itemBox.width - rect.width) / 2 + entry->pictureOffsetX,
                          itemBox.y + (itemBox.height - rect.height) / 2 + entry->pictureOffsetY + 1);
    // A picture that reaches past the part of the box that shows it (all of it, or the box less
    // its rim for a clipped picture), because it draws beyond its own rectangle or is larger than
    // the box, is centred on the box by what it draws, and a large plate is shown smaller, rather
    // than cut at the card's frame.
    itemScale = 1.0f;
    const Rect shown = ShownArea();
    if (shown.width <= 0 || shown.height <= 0)
        return;
    CalcBoundsImageEx bounds;
    // Measuring is no play: what the item's effects draw at random leaves the game's random
    // sequence as it was.
    const TwisterRandom randomBefore = GlobalRand;
    item->DrawAll(bounds.GetGraphics());
    GlobalRand = randomBefore;
    const Rect drawn = bounds.GetBoundsRect();
    if (drawn.width <= 0 || drawn.height <= 0)
        return;
    if (drawn.x >= shown.x && drawn.y >= shown.y && drawn.x + drawn.width <= shown.x + shown.width &&
        drawn.y + drawn.height <= shown.y + shown.height)
        return;
    if (drawn.width > shown.width || drawn.height > shown.height) {
        itemScale = std::min(static_cast<float>(shown.width) / static_cast<float>(drawn.width),
                             static_cast<float>(shown.height) / static_cast<float>(drawn.height));
    }
    item->GetRect(rect);
    item->SetRectPosition(rect.x + itemBox.x + itemBox.width / 2 - (drawn.x + drawn.width / 2),
                          rect.y + itemBox.y + itemBox.height / 2 - (drawn.y + drawn.height / 2));
}

Rect ItemChooseButton::ShownArea() const
{
    const int32_t rim = entry != nullptr && entry->clipPicture ? ClipRim : FrameRim;
    return Rect(itemBox.x + rim, itemBox.y + rim, itemBox.width - 2 * rim, itemBox.height - 2 * rim);
}

void ItemChooseButton::DrawItem(Graphics& g)
{
    if (item.Get() == nullptr)
        return;
    g.PushState();
    // The picture keeps to its box: what an item's steam or sparkle would reach beyond it is cut.
    const Rect shown = ShownArea();
    g.ClipRect(shown.x, shown.y, shown.width, shown.height);
    const bool scaled = itemScale < 1.0f;
    if (scaled) {
        g.PushScale(itemScale, itemScale, static_cast<float>(itemBox.x) + static_cast<float>(itemBox.width) / 2.0f,
                    static_cast<float>(itemBox.y) + static_cast<float>(itemBox.height) / 2.0f);
    }
    item->DrawAll(g);
    if (scaled)
        g.PopTransform();
    g.PopState();
}

void ItemChooseButton::Resize(int newX, int newY, int newWidth, int newHeight)
{
    DialogButton::Resize(newX, newY, newWidth, newHeight);
    Rect box(14, 9, 0, 0);
    if (componentImage != nullptr)
        box = Rect(14, 9, componentImage->GetWidth(), componentImage->GetCelHeight());
    // The button picture is the backdrop of the item, not the whole button.
    imageRect = box;
    if (box.x != itemBox.x || box.y != itemBox.y || box.width != itemBox.width || box.height != itemBox.height) {
        itemBox = box;
        PlaceItem();
    }
}

void ItemChooseButton::StartFade(bool fadeIn)
{
    fadingIn = fadeIn;
    fadeLength = 20;
    fadeCounter = 1;
    if (fadeIn)
        SetVisible(true);
}

void ItemChooseButton::Update()
{
    DialogButton::Update();
    if (fadeCounter > 0) {
        ++fadeCounter;
        if (fadeCounter >= fadeLength) {
            fadeCounter = 0;
            if (!fadingIn)
                SetVisible(false);
        }
        MarkDirty();
    }
    const VornAppBase* application = App();
    if (application != nullptr && application->active && item.Get() != nullptr) {
        item->Update();
        MarkDirty();
    }
}

void ItemChooseButton::Draw(Graphics& g)
{
    int32_t alpha = 255;
    if (fadeCounter > 0) {
        const int32_t step = fadeCounter * 255 / fadeLength;
        alpha = fadingIn ? step : 255 - step;
    }
    if (alpha <= 0)
        return;
    const bool colourise = alpha < 255;
    const bool wasColourised = g.GetColorizeImages();
    if (colourise) {
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 255, 255, alpha));
    }
    const bool wasOver = isOver;
    if (highlight != 0)
        isOver = highlight > 0;
    else if (currentPick)
        isOver = true;
    Image* frame = isOver && IMAGE_CHECKERBOX1_OVER != nullptr ? IMAGE_CHECKERBOX1_OVER : IMAGE_CHECKERBOX1;
    if (frame != nullptr)
        // The checker box is a 60-pixel picture: split lines 37 and 64 would lie past its edge, so
        // it is split in thirds, the corners whole.
        g.DrawImageBox(Rect(-10, -10, width + 20, height + 20), frame);
    DialogButton::Draw(g);
    isOver = wasOver;

    const int32_t shift = isDown && isOver ? 2 : 0;
    g.Translate(shift, shift);
    DrawItem(g);
    if (entry != nullptr && entry->extraCode != 0)
        DrawUpgradeIcon(g);
    DrawTexts(g, alpha);
    g.Translate(-shift, -shift);
    if (colourise) {
        g.SetColorizeImages(wasColourised);
        g.SetColor(Color(255, 255, 255));
    }
}

void ItemChooseButton::DrawUpgradeIcon(Graphics& g)
{
    if (entry == nullptr)
        return;
    const int32_t code = entry->extraCode;
    const char* kind = "";
    Image* icon = code == 1 || code == 3 ? IMAGE_CHEFBOT_DORMANT : PowerUpIcon(code, kind);
    if (icon == nullptr)
        return;
    // A power-up's card picture stands at its own size, centred in the box, turning as the belt
    // icon turns.
    if (MemoryImage* card = cardIcon.GetImage(); card != nullptr && code >= 4) {
        const Rect cel = card->GetCelRect((updateCount / 4) % std::max(card->GetAnimCelCount(), 1));
        g.DrawImage(card, itemBox.x + (itemBox.width - cel.width) / 2, itemBox.y + (itemBox.height - cel.height) / 2, cel);
        return;
    }
    const int32_t cel = code >= 4 ? (updateCount / 4) % std::max(icon->GetAnimCelCount(), 1) : 0;
    const Rect celRect = icon->GetCelRect(cel);
    // Under the robot: for the tip meter upgrade the button that wakes it; for the tip meter the
    // meter it sleeps on in the kitchen, most of the way full, its rim under the robot.
    Image* under = nullptr;
    Rect underCel(0, 0, 0, 0);
    int32_t underGap = 0;
    if (code == 3 && IMAGE_CHEFBOT_20_BUTTON != nullptr) {
        under = IMAGE_CHEFBOT_20_BUTTON;
        underCel = under->GetCelRect((updateCount / 50) % 2);
        underGap = UpgradeButtonGap;
    } else if (code == 1 && IMAGE_CHEFBOT_METER != nullptr) {
        under = IMAGE_CHEFBOT_METER;
        underCel = under->GetCelRect(under->GetAnimCelCount() * 3 / 4);
        underGap = -MeterUnderRobot;
    }
    const int32_t pictureWidth = std::max(celRect.width, underCel.width);
    const int32_t pictureHeight = celRect.height + underGap + underCel.height;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return;
    // The picture fills the box less its rim as a dish does, smaller or larger. Scaled, it is
    // filtered: a small picture (the robot, a belt icon without its card picture) grown in whole
    // pixel steps would stand blocky beside the dishes' smooth pictures.
    const float scale = std::min(static_cast<float>(itemBox.width - 2 * UpgradeIconRim) / static_cast<float>(pictureWidth),
                                 static_cast<float>(itemBox.height - 2 * UpgradeIconRim) / static_cast<float>(pictureHeight));
    const int32_t left = itemBox.x + (itemBox.width - pictureWidth) / 2;
    const int32_t top = itemBox.y + (itemBox.height - pictureHeight) / 2;
    const bool scaled = scale != 1.0f;
    if (scaled) {
        g.PushState();
        g.SetLinearBlend(true);
        g.PushScale(scale, scale, static_cast<float>(itemBox.x) + static_cast<float>(itemBox.width) / 2.0f,
                    static_cast<float>(top) + static_cast<float>(pictureHeight) / 2.0f);
    }
    // The button blinks on the button's own clock, as the power-up icons turn: the application's
    // count holds however long the start-up took. The robot sits over the meter's rim.
    if (under != nullptr)
        g.DrawImage(under, left + (pictureWidth - underCel.width) / 2, top + celRect.height + underGap, underCel);
    g.DrawImage(icon, left + (pictureWidth - celRect.width) / 2, top, celRect);
    if (scaled)
        g.PopState();
}

void ItemChooseButton::DrawTexts(Graphics& g, int32_t alpha)
{
    if (entry == nullptr || FONT_MEDIUM == nullptr || FONT_SMALL == nullptr)
        return;
    const int32_t textWidth = width - TextLeft - TextRightRoom;
    g.SetFont(FONT_MEDIUM);
    g.SetColor(Color(NameRed.red, NameRed.green, NameRed.blue, alpha));
    const int32_t nameHeight = g.WriteWordWrapped(Rect(TextLeft, TextTop, textWidth, 0), entry->title);
    g.SetFont(FONT_SMALL);
    g.SetColor(Color(BodyGrey.red, BodyGrey.green, BodyGrey.blue, alpha));
    g.WriteWordWrapped(Rect(TextLeft, TextTop + nameHeight + NameGap, textWidth, 0), entry->description);
    if (currentPick && highlight == 0) {
        g.SetFont(FONT_MEDIUM);
        g.SetColor(Color(NameRed.red, NameRed.green, NameRed.blue, alpha));
        DrawStringRightAligned(g, GetLocString(StringId::ChooseCurrent), width - CaptionInset,
                               height - CaptionInset);
    }
}

ItemChooseDialog::ItemChooseDialog(MyApp& application)
    : SimpleDialog(DialogId, true, GetLocString(StringId::ChooseTitle), DualString(),
                   GetLocString(StringId::ButtonCancel), 3)
    , app(application)
    , nextPageButton(MakeSkinButton(NextPageId, this, GetLocString(StringId::ButtonMore)))
    , previousPageButton(MakeSkinButton(PreviousPageId, this, GetLocString(StringId::ButtonBackPage)))
    , profile(application.GetCurrentProfile())
{
    Resize(x, y, DialogWidth, height);
    for (int id = 0; id < 3; ++id) {
        itemButtons[static_cast<size_t>(id)] = std::make_unique<ItemChooseButton>(id, this);
        itemButtons[static_cast<size_t>(id)]->SetVisible(false);
        AddWidget(itemButtons[static_cast<size_t>(id)].get());
    }
    AddWidget(nextPageButton.get());
    AddWidget(previousPageButton.get());
    FillForLevel();
}

ItemChooseDialog::~ItemChooseDialog()
{
    for (auto& button : itemButtons)
        RemoveWidget(button.get());
    RemoveWidget(nextPageButton.get());
    RemoveWidget(previousPageButton.get());
}

void ItemChooseDialog::SetFramed(bool on)
{
    framed = on;
    dragAllowed = on;
    // Embedded, the page around it keeps its own buttons working.
    modal = on;
    if (yesButton != nullptr)
        yesButton->SetVisible(on);
    Resize(x, y, width, GetPreferredHeight(width));
}

bool ItemChooseDialog::FillForLevel()
{
    int32_t level = SelectedLevel(profile);
    if (levelOverride >= 0) {
        int32_t stage = 0;
        int32_t subLevel = 0;
        app.GetLevelParser().GetStageAndSubLevel(levelOverride, stage, subLevel);
        headerText = DualString(FormatString("Choose Item (Level %d-%d)", stage, subLevel));
        MarkDirty();
        level = levelOverride;
    }
    entries.clear();
    if (profile != nullptr)
        GetItemCatalog().GetChoosableItems(profile->itemChoices, entries, level + 1);
    nextPageButton->SetVisible(false);
    previousPageButton->SetVisible(false);
    ShowPage();
    app.ResetUpdateTimer(false);
    if (!entries.empty() && manager != nullptr)
        Reposition();
    return !entries.empty();
}

void ItemChooseDialog::ShowPage()
{
    if (listMode)
        headerText = DualString(FormatString("History (Page %d)", page + 1));
    for (size_t i = 0; i < itemButtons.size(); ++i) {
        const size_t index = static_cast<size_t>(page) * 3 + i;
        itemButtons[i]->SetEntry(index < entries.size() ? &entries[index] : nullptr);
        itemButtons[i]->LoadCardIcon(app);
    }
    MarkCurrentPick();
}

// A level played again offers its cards with the pick of the last play already stored, and a new
// pick replaces it: unmarked, the player cannot tell which card their menu holds now, and may
// replace it unawares. The stored pick's card is lit and captioned ("Your current pick").
void ItemChooseDialog::MarkCurrentPick()
{
    int32_t current = -1;
    // The developer lists and level override show other levels' entries: nothing is marked.
    if (profile != nullptr && !listMode && levelOverride < 0) {
        const std::vector<uint8_t>& choices = profile->itemChoices.Active();
        const int32_t level = SelectedLevel(profile);
        if (level >= 0 && static_cast<size_t>(level) < choices.size())
            current = choices[static_cast<size_t>(level)];
    }
    for (auto& button : itemButtons) {
        const bool marked = button->entry != nullptr && button->entry->index == current;
        if (marked != button->currentPick) {
            button->currentPick = marked;
            button->MarkDirty();
        }
    }
}

int ItemChooseDialog::GetPreferredHeight(int /*forWidth*/)
{
    return std::min(static_cast<int32_t>(entries.size()), 3) * ButtonStep + (framed ? 120 : 40);
}

void ItemChooseDialog::Reposition()
{
    const int32_t h = GetPreferredHeight(width);
    const int32_t w = width;
    int32_t top = 20;
    if (!framed) {
        top = std::max(EmbeddedCentreY - h / 2, EmbeddedTopMin);
        if (top + h > 600)
            top = 600 - h;
        // Centred, three cards would reach into the floor strip: the column rises as far as it
        // needs, never above the heading's place under the page's description.
        const int32_t rows = std::min(static_cast<int32_t>(entries.size()), 3);
        if (rows > 0) {
            const int32_t cardsEnd = EmbeddedFirstRow + (rows - 1) * ButtonStep + CardHeight + FrameReach;
            top = std::max(std::min(top, EmbeddedCardsEnd - cardsEnd), EmbeddedTopMin);
        }
    }
    Resize((app.width - w) / 2, top, w, h);
}

void ItemChooseDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    SimpleDialog::Resize(newX, newY, newWidth, newHeight);
    int32_t buttonY = framed ? FramedFirstRow : EmbeddedFirstRow;
    for (auto& button : itemButtons) {
        if (button == nullptr)
            continue;
        button->Resize(CardLeft, keepButtonRows ? button->y : buttonY, width - 2 * CardLeft, CardHeight);
        buttonY += ButtonStep;
    }
    if (nextPageButton == nullptr || previousPageButton == nullptr)
        return;
    nextPageButton->Resize(width - 150, height - 70, 120, nextPageButton->height);
    previousPageButton->Resize(30, nextPageButton->y, nextPageButton->width, nextPageButton->height);
    if (yesButton != nullptr) {
        const int32_t labelWidth = yesButton->GetLabelWidth();
        const int32_t buttonWidth = labelWidth < 115 ? 165 : std::min(labelWidth + 50, 1000);
        yesButton->Resize((width - buttonWidth) / 2, yesButton->y, buttonWidth, yesButton->height);
    }
}

void ItemChooseDialog::Draw(Graphics& g)
{
    Font* font = FONT_MEDIUM;
    if (font == nullptr)
        return;
    g.SetFont(font);
    if (!framed) {
        g.SetColor(Color(0xDC, 0xDC, 0xDB));
        const DualString text = GetLocString(StringId::ChooseText);
        g.DrawString(text, (width - font->StringWidth(text)) / 2, font->GetAscent() + 4);
        return;
    }
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, width, height);
    g.SetColor(Color(0xFF, 0x00, 0xFF));
    g.DrawString(headerText, (width - font->StringWidth(headerText)) / 2, itemButtons[0]->y - 40);
}

bool ItemChooseDialog::IsPointVisible(int pointX, int pointY)
{
    if (framed)
        return true;
    for (auto& button : itemButtons) {
        if (button->visible && button->Contains(pointX, pointY))
            return true;
    }
    return false;
}

void ItemChooseDialog::MouseDown(int mouseX, int mouseY, int button, int clickCount)
{
    if (framed)
        SimpleDialog::MouseDown(mouseX, mouseY, button, clickCount);
}

int32_t ItemChooseDialog::ItemButtonCount() const
{
    return std::min(static_cast<int32_t>(entries.size()), 3);
}

void ItemChooseDialog::ButtonDepress(int id)
{
    if (pickCounter > 0)
        return;
    if (id == NextPageId) {
        ++page;
        if (page * 3 >= static_cast<int32_t>(entries.size()))
            page = 0;
        ShowPage();
        return;
    }
    if (id == PreviousPageId) {
        --page;
        if (page < 0)
            page = std::max(static_cast<int32_t>(entries.size()) - 1, 0) / 3;
        ShowPage();
        return;
    }
    if (id > 2) {
        if (dialogListener != nullptr)
            dialogListener->DialogButtonDepress(DialogId, id);
        return;
    }
    if (id < 0)
        return;
    const MenuItemInfo* entry = itemButtons[static_cast<size_t>(id)]->entry;
    if (entry == nullptr)
        return;
    chosenIndex = entry->index;
    chosenButton = id;
    if (IsCheatMode()) {
        if (manager != nullptr && manager->keyDown[static_cast<size_t>(host::VK_CONTROL)]) {
            OpenRecipe(entry, true);
            return;
        }
        if (listMode && choosePerLevel && profile != nullptr)
            profile->SetLevelItemChoice(entry->index, SelectedLevel(profile));
        if (levelOverride >= 0) {
            // Assign level by level until a level offers entries again.
            if (profile != nullptr)
                profile->SetLevelItemChoice(entry->index, levelOverride);
            while (levelOverride < MaxOverride) {
                ++levelOverride;
                StepToMealPeriod();
                if ((levelOverride <= SelectedLevel(profile) || !stopAtSelectedLevel) && FillForLevel())
                    return;
            }
            if (dialogListener != nullptr)
                dialogListener->DialogButtonDepress(DialogId, id);
            return;
        }
        if (listMode) {
            if (dialogListener != nullptr)
                dialogListener->DialogButtonDepress(DialogId, id);
            return;
        }
    }
    if (SelectedLevel(profile) >= FirstRecipeLevel && entry->hasRecipe && OpenRecipe(entry, false))
        return;
    CommitChoice();
}

void ItemChooseDialog::CommitChoice()
{
    if (profile != nullptr)
        profile->SetLevelItemChoice(chosenIndex, SelectedLevel(profile));
    MarkCurrentPick();
    if (dialogListener != nullptr)
        dialogListener->DialogButtonDepress(DialogId, chosenButton);
}

bool ItemChooseDialog::OpenRecipe(const MenuItemInfo* entry, bool viaShortcut)
{
    if (entry == nullptr)
        return false;
    recipeViaShortcut = viaShortcut;
    auto* recipe = new TutorialDialog(!randomPickActive);
    recipe->ShowRecipe(*entry);
    recipe->dialogListener = this;
    app.AddDialog(TutorialDialog::DialogId, recipe);
    app.widgetManager->SetFocus(recipe);
    if (!viaShortcut) {
        FadeButtons(false);
        recipe->StartZoomIn();
        app.PlaySample(SOUND_RIGHTCLICK_COMPLETE);
    }
    return true;
}

void ItemChooseDialog::FadeButtons(bool show)
{
    for (auto& button : itemButtons) {
        if (button->entry != nullptr)
            button->StartFade(show);
    }
}

void ItemChooseDialog::DialogButtonPress(int /*dialogId*/, int /*buttonId*/) {}

void ItemChooseDialog::DialogButtonDepress(int answeredId, int buttonId)
{
    bool kill = true;
    bool tip = false;
    const bool ours = answeredId == TutorialDialog::DialogId || answeredId == TipDialogId;
    if (ours && !recipeViaShortcut) {
        if (answeredId == TipDialogId && profile != nullptr)
            profile->SetTutorialBits(LessonBit::RecipeTip);
        Dialog* dialog = app.GetDialog(answeredId);
        if (buttonId == 1000) {
            if (answeredId == TutorialDialog::DialogId)
                tip = profile != nullptr && !profile->HasTutorialBits(LessonBit::RecipeTip);
            auto* simple = dynamic_cast<SimpleDialog*>(dialog);
            if (slideOutAfterConfirming && simple != nullptr && !tip) {
                simple->SlideOut(-1);
                simple->ComputeSlideSteps(19);
                kill = false;
            }
        } else {
            if (auto* simple = dynamic_cast<SimpleDialog*>(dialog)) {
                simple->ZoomOut();
                kill = false;
            }
            FadeButtons(true);
        }
    }
    if (answeredId == TutorialDialog::DialogId && tip) {
        Dialog* recipe = app.GetDialog(TutorialDialog::DialogId);
        Dialog* tipDialog = app.DoDialog(TipDialogId, true, GetLocString(StringId::RecipeTipTitle),
                                         GetLocString(StringId::RecipeTipText), GetLocString(StringId::ButtonOk), 3);
        if (recipe != nullptr)
            tipDialog->Resize(recipe->x + (recipe->width - tipDialog->width) / 2,
                              recipe->y + (recipe->height - tipDialog->height) / 2, tipDialog->width,
                              tipDialog->height);
        tipDialog->dialogListener = this;
        if (kill)
            app.KillDialog(TutorialDialog::DialogId);
        return;
    }
    const bool confirmed = (answeredId == TutorialDialog::DialogId && buttonId == 1000) || answeredId == TipDialogId;
    if (confirmed && !recipeViaShortcut)
        CommitChoice();
    if (kill)
        app.KillDialogAfterTransition(answeredId);
    if (!app.IsTransitionActive() && manager != nullptr)
        manager->SetFocus(this);
}

void ItemChooseDialog::StepToMealPeriod()
{
    if (mealTarget < 0)
        return;
    while (levelOverride < MaxOverride && (levelOverride - mealTarget + 3) % 3 != 0) {
        ++levelOverride;
        while (levelOverride < MaxOverride && !FillForLevel())
            ++levelOverride;
    }
}

void ItemChooseDialog::ShowList()
{
    page = 0;
    if (framed) {
        const bool paged = entries.size() > 3;
        nextPageButton->SetVisible(paged);
        previousPageButton->SetVisible(paged);
    }
    listMode = true;
    Reposition();
    ShowPage();
}

void ItemChooseDialog::ShowHistory()
{
    int32_t count = 0;
    if (profile != nullptr) {
        count = (profile->currentLevel >= 0 ? profile->currentLevel : profile->GetLevel()) + 1;
        if (profile->itemChoices.useScratch)
            count = 10000;
        count = std::min(count, static_cast<int32_t>(profile->itemChoices.Active().size()));
    }
    entries.clear();
    for (int32_t i = 0; i < count; ++i) {
        if (const MenuItemInfo* entry = GetItemCatalog().GetItemInfo(profile->itemChoices.Active()[static_cast<size_t>(i)]))
            entries.push_back(*entry);
    }
    ShowList();
}

void ItemChooseDialog::ShowLevelItems(int32_t key)
{
    entries.clear();
    const bool filter = mealFilter && app.GetScreen(ScreenKind::MainMenu) == nullptr;
    const int32_t period = SelectedLevel(profile) % 3;
    int32_t keyPage = 0;
    for (int32_t index = 1; index < 1000; ++index) {
        const MenuItemInfo* entry = GetItemCatalog().GetItemInfo(index);
        if (entry == nullptr)
            break;
        if (entry->hidden || (filter && !ItemCatalog::CategoryInMealPeriod(entry->category, period)))
            continue;
        if (entry->index == key)
            keyPage = static_cast<int32_t>(entries.size()) / 3;
        entries.push_back(*entry);
    }
    ShowList();
    page = keyPage;
    ShowPage();
}

void ItemChooseDialog::KeyChar(char16_t character)
{
    if (!IsCheatMode())
        return;
    switch (character) {
    case u'0':
    case u'1':
    case u'2':
    case u'3':
        mealTarget = character - u'0' - 1;
        StepToMealPeriod();
        break;
    case u'C':
        choosePerLevel = true;
        mealFilter = true;
        ShowLevelItems(-1);
        break;
    case u'a':
        choosePerLevel = true;
        mealFilter = false;
        ShowLevelItems(-1);
        break;
    case u'd':
        if (dialogListener != nullptr)
            dialogListener->DialogButtonDepress(DialogId, 0);
        break;
    case u'h':
        ShowHistory();
        break;
    case u'i':
        levelOverride = -1;
        listMode = false;
        FillForLevel();
        break;
    case u'c':
        FillForLevel();
        break;
    case u'm':
        ButtonDepress(PreviousPageId);
        break;
    case u'n':
        ButtonDepress(NextPageId);
        break;
    case u'q':
        app.KillDialog(DialogId);
        break;
    case u'r':
        stopAtSelectedLevel = app.GetScreen(ScreenKind::MainMenu) == nullptr;
        listMode = false;
        levelOverride = 1;
        while (!FillForLevel() && levelOverride < 20)
            ++levelOverride;
        StepToMealPeriod();
        break;
    default:
        break;
    }
}

void ItemChooseDialog::StartRandomPick()
{
    if (randomPickActive)
        return;
    app.PlaySample(SOUND_SLOTSTART);
    if (entries.empty())
        return;
    randomPickActive = true;
    pickCounter = 1;
    // The pick's lights alone say which card it stands on.
    for (auto& button : itemButtons)
        button->currentPick = false;
    keepButtonRows = true;
    pickTarget = Rand() % ItemButtonCount();
}

void ItemChooseDialog::RandomPickStep()
{
    const int32_t count = ItemButtonCount();
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < count; ++i) {
        if (itemButtons[static_cast<size_t>(i)]->highlight <= 0)
            candidates.push_back(i);
    }
    const int32_t chosen =
        candidates.empty() ? 0 : candidates[static_cast<size_t>(Rand()) % candidates.size()];
    for (int32_t i = 0; i < 3; ++i)
        itemButtons[static_cast<size_t>(i)]->highlight = i == chosen ? 1 : -1;
    pickTarget = chosen;
    PlaySamplePitched(SOUND_SLOTBEEP, 2.0 * chosen);
    MarkDirty();
}

void ItemChooseDialog::FinishRandomPick()
{
    for (int32_t i = 0; i < 3; ++i) {
        ItemChooseButton& button = *itemButtons[static_cast<size_t>(i)];
        if (i == pickTarget) {
            button.highlight = 1;
        } else if (button.entry != nullptr) {
            button.highlight = -1;
            button.StartFade(false);
        }
    }
    MarkDirty();
}

void ItemChooseDialog::Update()
{
    SimpleDialog::Update();
    if (TextsChangedFlag) {
        for (MenuItemInfo& entry : entries) {
            if (const MenuItemInfo* current = GetItemCatalog().GetItemInfo(entry.index))
                entry = *current;
        }
        ShowPage();
        Reposition();
    }
    if (pickCounter <= 0)
        return;
    const int32_t counter = ++pickCounter;
    if (counter < PickSettle) {
        if (counter % PickStepPeriod == 0) {
            RandomPickStep();
            if (entries.size() == 1)
                pickCounter = PickSettle - 1;
        }
    } else if (counter == PickSettle) {
        FinishRandomPick();
    } else if (counter == PickHoldStart) {
        pickCounter = PickHoldJump;
    } else if (counter >= PickPress) {
        pickCounter = 0;
        ButtonDepress(pickTarget);
    }
}

} // namespace Vorn
