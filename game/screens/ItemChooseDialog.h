#pragma once

#include "game/items/menu/MenuCatalog.h"

#include "VornAppFramework/graphics/SharedImage.h"
#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogListener.h"
#include "VornAppFramework/widgets/SimpleDialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class Item;
class MyApp;
class QuorvaneProfile;

// One offered menu entry: the button picture framed by a checker box, the item (or the upgrade's
// icon), its name and its description. It can be lit or dimmed and fades in and out.
class ItemChooseButton : public DialogButton {
public:
    // A card's size in the dialog, and where its texts stand: the name from (TextLeft, TextTop)
    // in lines TextRightRoom short of the card's right edge, the description NameGap below it.
    static constexpr int32_t CardWidth = 485;
    static constexpr int32_t CardHeight = 108;
    static constexpr int32_t TextLeft = 140;
    static constexpr int32_t TextTop = 12;
    static constexpr int32_t TextRightRoom = 20;
    static constexpr int32_t NameGap = 6;

    ItemChooseButton(int id, ButtonListener* listener);
    ~ItemChooseButton() override;

    // Null hides the button.
    void SetEntry(const MenuItemInfo* newEntry);
    // A power-up entry's card picture from the data folder (cardIcon); none for other entries.
    void LoadCardIcon(MyApp& app);
    void Update() override;
    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void StartFade(bool fadeIn);
    // The item as the button shows it, in the button's coordinates, inside its box: a picture
    // larger than the box is drawn smaller.
    void DrawItem(Graphics& g);
    // The part of the item box the picture shows in.
    Rect ShownArea() const;
    // An upgrade's or power-up's icon (the entry's extra code), in the button's coordinates, whole
    // inside its box at about a dish's size; nothing for other entries.
    void DrawUpgradeIcon(Graphics& g);

    Rect itemBox;
    // 1, or less for an item that would not fit its box.
    float itemScale = 1.0f;
    int32_t fadeCounter = 0;
    bool fadingIn = false;
    int32_t fadeLength = 20;
    // 1 lit, -1 dimmed, 0 normal.
    int32_t highlight = 0;
    // The entry is the level's choice already: the card shows lit and says so while it is
    // neither lit nor dimmed by a random pick.
    bool currentPick = false;
    const MenuItemInfo* entry = nullptr;
    RefPtr<Item> item;
    // A power-up's picture at card size, its cels laid out as the belt icon's; null without one,
    // when the belt icon is drawn grown instead.
    SharedImageRef cardIcon;

private:
    void MakeItem();
    void PlaceItem();
    void DrawTexts(Graphics& g, int32_t alpha);
};

// The chooser of the menu item added before a level (id 6): up to three offers for the profile's
// selected level. Choosing stores the entry as that level's choice and tells the listener
// (6, button 0..2); from level index 4 on the entry's recipe is shown first. Embedded in the
// begin-level screen it has no frame and may pick at random with a slot-machine effect.
class ItemChooseDialog : public SimpleDialog, public DialogListener {
public:
    static constexpr int32_t DialogId = 6;
    static constexpr int32_t TipDialogId = 20;
    // The random pick's timeline, in updates after it starts (the counter starts at 1).
    static constexpr int32_t PickStepPeriod = 15;
    static constexpr int32_t PickSettle = 105;
    static constexpr int32_t PickHoldStart = 130;
    static constexpr int32_t PickHoldJump = 2130;
    static constexpr int32_t PickPress = 2280;

    explicit ItemChooseDialog(MyApp& application);
    ~ItemChooseDialog() override;

    bool HasItems() const { return !entries.empty(); }
    void SetFramed(bool on);
    void StartRandomPick();
    bool FillForLevel();
    void ShowPage();
    void Reposition();
    void CommitChoice();
    bool OpenRecipe(const MenuItemInfo* entry, bool viaShortcut);
    void FadeButtons(bool show);
    // Marks the card of the entry stored as the selected level's choice, if one is offered. A
    // mark beyond the chooser's own looks, kept for the player who replays a level: the dish the
    // level holds now shows nowhere else before it starts.
    void MarkCurrentPick();
    // Developer lists (cheat mode): the choices made so far, and every listed catalogue entry
    // with the page of the entry whose index is key.
    void ShowHistory();
    void ShowLevelItems(int32_t key);
    void KeyChar(char16_t character) override;

    void Update() override;
    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    bool IsPointVisible(int pointX, int pointY) override;
    int GetPreferredHeight(int forWidth) override;
    void ButtonDepress(int id) override;
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    MyApp& app;
    std::array<std::unique_ptr<ItemChooseButton>, 3> itemButtons;
    std::vector<MenuItemInfo> entries;
    bool recipeViaShortcut = false;
    bool randomPickActive = false;
    bool framed = true;
    bool keepButtonRows = false;
    std::unique_ptr<DialogButton> nextPageButton;
    int32_t page = 0;
    int32_t chosenButton = -1;
    int32_t chosenIndex = -1;
    std::unique_ptr<DialogButton> previousPageButton;
    QuorvaneProfile* profile = nullptr;
    int32_t pickCounter = 0;
    int32_t pickTarget = 0;
    bool slideOutAfterConfirming = false;
    // Developer state: stop the per-level assignment at the selected level, the level chosen
    // for instead of the selected one (-1 none), the paged lists, the meal period the override
    // steps to (-1 none), writing the listed entry as the selected level's choice, and the
    // all-items list limited to the running level's meal period.
    bool stopAtSelectedLevel = true;
    int32_t levelOverride = -1;
    bool listMode = false;
    int32_t mealTarget = -1;
    bool choosePerLevel = false;
    bool mealFilter = false;

private:
    void StepToMealPeriod();
    void ShowList();
    void RandomPickStep();
    void FinishRandomPick();
    int32_t ItemButtonCount() const;
};

} // namespace Vorn
