#pragma once

#include "game/items/core/Element.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/core/MachineKinds.h"
#include "game/screens/RecipeBookIndex.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/widgets/SimpleDialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class ComplexItem;
class DialogButton;
class Font;
class Item;
class QuorvaneProfile;
struct MenuItemInfo;

// A line of text (y is its baseline) or a paragraph word-wrapped at its wrap width (y is its
// top), placed on a recipe page among the items and machines.
class Element_Text : public Element {
public:
    // colour: packed 0xAARRGGBB, a top byte of 0 opaque.
    Element_Text(const DualString& text, Font* font, int32_t x, int32_t y, int32_t colour);

    void Draw(Graphics& g) override;
    void GetPos(FPoint& pos) const override;
    // A paragraph without a wrap width has an empty rectangle at (0, 0).
    void GetRect(Rect& rect) const override;
    void MoveTo(float newX, float newY) override;

    Font* font = nullptr;
    DualString text;
    int32_t x = 0;
    int32_t y = 0;
    int32_t colour = 0;
    int32_t wrapWidth = 0;
    bool paragraph = false;
};

// The recipe dialog (id 16): for one menu entry a few paragraphs and rows of real items, dishes
// and machines joined by "+" and "=", drawn as they are drawn in play and animated (steam,
// bubbles). Buttons 1000 (and 1001 with two buttons) report to the dialog listener.
//
// As the recipe book it leafs through one ring of pages: index page 1 (book position -2), index
// page 2 (-1) and the recipe of every catalogue entry that has one, in alphabetical order (0 to
// n - 1), with arrows (1 forward, 2 back), an index button (3) back to the index page that lists
// the recipe, and a close button (4) that answers as button 1000 does.
class TutorialDialog : public SimpleDialog {
public:
    static constexpr int32_t DialogId = 16;
    static constexpr int32_t RightArrowId = 1;
    static constexpr int32_t LeftArrowId = 2;
    static constexpr int32_t IndexButtonId = 3;
    static constexpr int32_t CloseButtonId = 4;
    static constexpr int32_t FirstIndexPage = -2;
    static constexpr int32_t SecondIndexPage = -1;

    struct Row {
        std::vector<RefPtr<Element>> elements;
        int32_t width = 0;
        int32_t height = 0;
        int32_t spacing = 0;
    };

    explicit TutorialDialog(bool twoButtons);
    ~TutorialDialog() override;

    void ShowRecipe(const MenuItemInfo& entry);
    // 1 the next catalogue entry with a recipe page, -1 the previous one, 0 the current entry.
    void StepItem(int32_t delta);

    void NewRow();
    void AddElement(Element& element);
    // colour -1: the page's brown; font null: FONT_SMALL.
    void AddText(const DualString& text, bool isParagraph, int32_t colour = -1, Font* font = nullptr);
    void AddSymbol(const DualString& text, int32_t colour);
    // Up to five types combined in order; the list ends at ItemTypeNone.
    void AddItem(int32_t type1, int32_t type2 = ItemTypeNone, int32_t type3 = ItemTypeNone,
                 int32_t type4 = ItemTypeNone, int32_t type5 = ItemTypeNone);
    void AddStation(MachineKind kind);
    void LayoutRow(Row& row);
    void LayoutPage();

    // What the entry's page shows; true when the page was filled.
    bool AddRecipeContent(const MenuItemInfo& entry);
    bool AddCerealRecipe(const MenuItemInfo& entry);
    bool AddCondimentRecipe(const MenuItemInfo& entry);
    bool AddHotChocolateRecipe(const MenuItemInfo& entry);
    bool AddShakeRecipe(const MenuItemInfo& entry);
    bool AddVegetableRecipe(const MenuItemInfo& entry);
    bool AddPastaRecipe(const MenuItemInfo& entry);
    bool AddPizzaRecipe(const MenuItemInfo& entry);
    bool AddFloatRecipe(const MenuItemInfo& entry);
    bool AddMachineRecipe(const MenuItemInfo& entry);
    bool AddPizzaBaseRecipe(const MenuItemInfo& entry);
    bool AddJamRecipe(const MenuItemInfo& entry);
    bool AddSamplerRecipe(const MenuItemInfo& entry);
    bool AddDishRecipe(const MenuItemInfo& entry);
    bool AddDishRow(Item* dish);

    // The book for the player, opened on the newest chosen item that has a recipe (the first
    // entry without one), or on index page 1 once the first campaign is completed; false without
    // a player.
    bool ShowRecipeBook(QuorvaneProfile* profile);
    bool BuildRecipeList(QuorvaneProfile* profile);
    // The catalogue entry delta pages along the ring, which becomes the position; null for an
    // index page (the position moves there) and for an entry the catalogue lacks (it stays).
    const MenuItemInfo* GetBookEntry(int32_t delta);
    // True when a recipe page was shown, false for an index page.
    bool ShowBookPage(int32_t delta);
    // Ignored outside the list.
    void SelectRecipe(int32_t listIndex);

    void Update() override;
    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyChar(char16_t character) override;
    void ButtonDepress(int id) override;

    const std::vector<Row>& GetRows() const { return rows; }
    // Where the row's elements are drawn from, in the dialog's coordinates: rows stand centred,
    // one below the other with their spacing.
    Point GetRowOrigin(size_t index) const;
    int32_t GetPageHeight() const { return pageHeight; }

    const std::vector<RecipeEntry>& GetRecipeList() const { return recipeList; }
    int32_t GetBookPosition() const { return bookPosition; }
    RecipeIndex& GetIndexPage(int32_t page) { return page == 2 ? *indexPage2 : *indexPage1; }

    int32_t currentIndex = 0;
    bool bookMode = false;
    std::unique_ptr<DialogButton> closeButton;
    std::unique_ptr<DialogButton> indexButton;
    std::unique_ptr<DialogButton> rightArrow;
    std::unique_ptr<DialogButton> leftArrow;

private:
    void ClearRows();
    // A paragraph of the string id (when not -1).
    void AddParagraph(int32_t stringId);
    void AddPlus();
    void AddEquals();

    void PlaceBookWidgets();

    int32_t pageHeight = 0;
    std::vector<Row> rows;
    std::unique_ptr<RecipeIndex> indexPage1;
    std::unique_ptr<RecipeIndex> indexPage2;
    int32_t bookPosition = 0;
    std::vector<RecipeEntry> recipeList;
    bool sized = false;
};

} // namespace Vorn
