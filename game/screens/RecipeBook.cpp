// The recipe dialog as the recipe book: the sorted list of recipes, the ring of pages, the book's
// buttons and their places.
#include "game/screens/TutorialDialog.h"

#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"

#include "VornAppFramework/widgets/DialogButton.h"

#include <algorithm>
#include <set>

namespace Vorn {

namespace {

constexpr int32_t IndexPageTop = 105;
// The index pages end this far above the arrows.
constexpr int32_t IndexPageGap = 5;

// The sort in BuildRecipeList and the index links both use this name, so the Menu356 entry is
// ordered under the heading it is shown with and not under its catalogue title.
DualString EntryName(const MenuItemInfo& entry)
{
    return entry.stringId == StringId::Menu356 ? GetLocString(StringId::RecipeCerealHeading) : entry.title;
}

// An index without a catalogue entry and an entry without a recipe both give null, so callers need
// a single test to skip them.
const MenuItemInfo* RecipeEntryAt(int32_t catalogueIndex)
{
    const MenuItemInfo* entry = GetItemCatalog().GetItemInfo(catalogueIndex);
    return entry != nullptr && entry->hasRecipe ? entry : nullptr;
}

} // namespace

// BuildRecipeList must succeed before the index pages are filled, because their links are
// positions in its sorted list. With a null profile the method returns false, but the header text,
// bookMode and bookPosition have already changed by then.
bool TutorialDialog::ShowRecipeBook(QuorvaneProfile* profile)
{
    headerText = GetLocString(StringId::RecipeBookTitle);
    bookMode = true;
    bookPosition = 0;
    if (!BuildRecipeList(profile))
        return false;
    const auto count = static_cast<int32_t>(recipeList.size());
    // An odd half is rounded up to an even split: 10 recipes give 5, raised to 6, so page one gets
    // 0 to 5 and page two 6 to 9. With 9 recipes the half is 4 and stays, leaving five for page
    // two.
    int32_t split = count / 2;
    if (split % 2 != 0)
        ++split;
    std::set<int32_t> chosen;
    for (const uint8_t choice : profile->itemChoices.saved)
        chosen.insert(choice);
    indexPage1->SetEntries(recipeList, 1, 0, split, chosen);
    indexPage2->SetEntries(recipeList, 2, split, count, chosen);
    for (RecipeIndex* page : { indexPage1.get(), indexPage2.get() }) {
        page->SetVisible(false);
        AddWidget(page);
    }
    if (yesButton != nullptr)
        yesButton->SetVisible(false);
    for (DialogButton* button : { leftArrow.get(), rightArrow.get(), indexButton.get(), closeButton.get() })
        button->SetVisible(true);
    // Once the first campaign is completed the book opens on the index instead of the recipe that
    // BuildRecipeList picked.
    if (profile->campaigns[0].completed) {
        bookPosition = FirstIndexPage;
        ShowBookPage(0);
    }
    // A book that opens on an index page has laid out no recipe yet, and the book's size comes
    // with the first layout.
    if (!sized)
        LayoutPage();
    Resize(x, y, width, height);
    return true;
}

// Fills recipeList and opens it at the last saved choice that has a recipe. A null profile returns
// false and leaves the old list untouched.
bool TutorialDialog::BuildRecipeList(QuorvaneProfile* profile)
{
    if (profile == nullptr)
        return false;
    recipeList.clear();
    // No catalogue index is -1, so when no saved choice has a recipe the search below finds
    // nothing and the book starts at position 0.
    int32_t startItem = -1;
    const std::vector<uint8_t>& choices = profile->itemChoices.saved;
    for (auto choice = choices.rbegin(); choice != choices.rend(); ++choice) {
        if (RecipeEntryAt(*choice) != nullptr) {
            startItem = *choice;
            break;
        }
    }
    const ItemCatalog& catalog = GetItemCatalog();
    for (int32_t index = 0; index < catalog.GetEntryCount(); ++index) {
        if (const MenuItemInfo* entry = RecipeEntryAt(index))
            recipeList.push_back(RecipeEntry { EntryName(*entry), index });
    }
    std::sort(recipeList.begin(), recipeList.end(),
              [](const RecipeEntry& a, const RecipeEntry& b) { return a.name.CompareNoCase(b.name) < 0; });
    // The start position can be looked up only after the sort, since bookPosition counts in sorted
    // order while startItem is a catalogue index.
    bookPosition = 0;
    for (size_t i = 0; i < recipeList.size(); ++i) {
        if (recipeList[i].catalogueIndex == startItem) {
            bookPosition = static_cast<int32_t>(i);
            break;
        }
    }
    ShowBookPage(0);
    return true;
}

// Positions form a ring: the negative ones are index pages, 0 to count - 1 are recipes. With 10
// recipes, a step right from 9 gives 10 and wraps to FirstIndexPage, and a step left from there
// wraps to 9. Null means an index page, an empty list or a failed lookup.
const MenuItemInfo* TutorialDialog::GetBookEntry(int32_t delta)
{
    if (recipeList.empty())
        return nullptr;
    const auto count = static_cast<int32_t>(recipeList.size());
    int32_t position = bookPosition + delta;
    if (position >= count)
        position = FirstIndexPage;
    else if (position < FirstIndexPage)
        position = count - 1;
    if (position < 0) {
        bookPosition = position;
        return nullptr;
    }
    const MenuItemInfo* entry = GetItemCatalog().GetItemInfo(recipeList[static_cast<size_t>(position)].catalogueIndex);
    // A failed lookup leaves bookPosition where it was, so the book does not move onto a recipe it
    // cannot show.
    if (entry != nullptr)
        bookPosition = position;
    return entry;
}

// Moves by delta, where 0 shows the current position again. The result is true for a recipe and
// false for an index page. Both index pages are hidden first, so at most one is visible
// afterwards.
bool TutorialDialog::ShowBookPage(int32_t delta)
{
    const MenuItemInfo* entry = GetBookEntry(delta);
    indexPage1->SetVisible(false);
    indexPage2->SetVisible(false);
    if (entry != nullptr) {
        ShowRecipe(*entry);
        return true;
    }
    (bookPosition == SecondIndexPage ? indexPage2 : indexPage1)->SetVisible(true);
    ClearRows();
    MarkDirty();
    return false;
}

// The ids of the index links arrive here as list positions. The range check also keeps the
// negative index page positions from being selected this way.
void TutorialDialog::SelectRecipe(int32_t listIndex)
{
    if (listIndex < 0 || listIndex >= static_cast<int32_t>(recipeList.size()))
        return;
    bookPosition = listIndex;
    ShowBookPage(0);
}

void TutorialDialog::ButtonDepress(int id)
{
    switch (id) {
    case RightArrowId:
        ShowBookPage(1);
        return;
    case LeftArrowId:
        ShowBookPage(-1);
        return;
    case IndexButtonId:
        // On an index page bookPosition is negative, so the index button does nothing there.
        if (bookPosition < 0 || bookPosition >= static_cast<int32_t>(recipeList.size()))
            return;
        // The index opens on the page that lists the current recipe: with 10 recipes split at 6,
        // position 7 leads to the second page.
        bookPosition = indexPage2->HasLink(bookPosition) ? SecondIndexPage : FirstIndexPage;
        ShowBookPage(0);
        return;
    case CloseButtonId:
        // Closing is passed on as a press of button 1000, the one the book hides.
        SimpleDialog::ButtonDepress(1000);
        return;
    default:
        SimpleDialog::ButtonDepress(id);
        return;
    }
}

// Positions are relative to the dialog, hence the subtraction of its own y below. Order matters:
// the right arrow and the index height are derived from the left arrow's new place, and the index
// button from the close button's.
void TutorialDialog::PlaceBookWidgets()
{
    if (yesButton == nullptr)
        return;
    // Button 1000 keeps its place at the bottom while hidden; the book's buttons line up on it.
    const int32_t footerY = yesButton->y - y;
    const int32_t footerBottom = footerY + yesButton->height;
    const int32_t left = frameInsets.left + innerInsets.left;
    const int32_t right = frameInsets.right + innerInsets.right;
    // The arrows meet at the middle: in a dialog 400 wide with arrows 40 wide, the left one starts
    // at 160 and the right one at 200.
    leftArrow->Resize(width / 2 - leftArrow->width, footerBottom - 2 - leftArrow->height, leftArrow->width,
                      leftArrow->height);
    rightArrow->Resize(leftArrow->x + leftArrow->width, leftArrow->y + leftArrow->height - rightArrow->height,
                       rightArrow->width, rightArrow->height);
    closeButton->Resize(width - right - closeButton->width, footerY, closeButton->width, closeButton->height);
    indexButton->Resize(left, closeButton->y, closeButton->width, closeButton->height);
    // With the arrows at y 450 the pages are 450 - 105 - 5 = 340 high.
    const int32_t indexHeight = leftArrow->y - IndexPageTop - IndexPageGap;
    for (RecipeIndex* page : { indexPage1.get(), indexPage2.get() })
        page->Resize(left, IndexPageTop, width - left - right, indexHeight);
}

} // namespace Vorn
