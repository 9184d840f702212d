// The recipe book over the generated catalogue, cut down to a few recipes with names of the
// test's own, and the help dialog's pages and markup, without a window.
#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/screens/HelpDialog.h"
#include "game/screens/RecipeBookIndex.h"
#include "game/screens/TutorialDialog.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/HyperlinkWidget.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/app/HostedCampaign.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

// Collects what a dialog reports to its listener. A press is ignored and the release counts as the
// answer, so one click leaves one entry in the list.
class Answers final : public DialogListener {
public:
    void DialogButtonPress(int, int) override {}
    void DialogButtonDepress(int dialogId, int buttonId) override { answers.emplace_back(dialogId, buttonId); }

    // Pairs of dialog id and button id, in the order the releases arrived.
    std::vector<std::pair<int, int>> answers;
};

// The generated campaign with one player and a plain skin; the catalogue keeps recipes only for
// the entries a test names, under the names it gives them.
class Book : public testing::Test {
protected:
    // The generated data set, written once for the whole suite.
    static test::TempFolder& DataFolder()
    {
        // A function static is built on the first call and then shared, so the suite's set-up
        // writes into the same folder that each test's SetUp loads from.
        static test::TempFolder folder("recipebook-data");
        return folder;
    }

    static void SetUpTestSuite() { test::WriteCampaignData(DataFolder()); }

    // The order matters: the campaign is loaded before a player is chosen and before the catalogue
    // is copied, because the copy has to hold the loaded entries with their recipe flags still
    // untouched.
    void SetUp() override
    {
        test::LoadCampaign(app, DataFolder().path);
        // A fatal assertion inside a helper leaves only that helper. Without this check SetUp
        // would go on with a campaign that did not load.
        if (HasFatalFailure())
            return;
        SetCurrentDialogSkin(new DialogSkin());
        player = test::ChooseNewPlayer(app, "Ann");
        ASSERT_NE(player, nullptr);
        for (const MenuItemInfo& entry : GetItemCatalog().entries) {
            if (entry.hasRecipe)
                withRecipes.push_back(entry.index);
        }
        // The longest list of names in these tests has 13, so with 14 recipes KeepRecipes can give
        // every name an entry and still has one to strip.
        ASSERT_GE(withRecipes.size(), 14u) << "the generated catalogue has recipes enough to cut down";
        // A copy by value, which KeepRecipes puts back before each cut.
        generated = GetItemCatalog().entries;
    }

    // Undoes global state that outlives the fixture object. GoogleTest runs this even when SetUp
    // ended in a fatal failure.
    void TearDown() override
    {
        // The developer key test turns this on; left set, it would carry over into the next test
        // of the same process.
        CheatSwitch = false;
        ReleaseDialogSkin();
        SetItemCoordsTable(nullptr);
        FreeItemGlobals();
    }

    // Recipes stay for the first names.size() entries that have one, each given its name; returns
    // their catalogue indices in that order.
    std::vector<int32_t> KeepRecipes(const std::vector<std::string>& names)
    {
        // Starting again from the full catalogue lets one test call this repeatedly. After a cut
        // to 3 recipes, a request for 7 would otherwise find only 3 entries still flagged.
        GetItemCatalog().entries = generated;
        std::vector<int32_t> kept;
        for (MenuItemInfo& entry : GetItemCatalog().entries) {
            if (!entry.hasRecipe)
                continue;
            // The number kept so far is also the index of the next name. With three names the
            // first three recipe entries take names 0, 1 and 2, and the fourth goes to the other
            // branch.
            if (kept.size() < names.size()) {
                entry.title = DualString(names[kept.size()]);
                // The cereal's heading comes from its own string; the test's names stand alone.
                entry.stringId = 0;
                kept.push_back(entry.index);
            } else {
                // Only the flag is cleared. The entry stays in the catalogue, so a test can still
                // choose it as an item without a recipe.
                entry.hasRecipe = false;
            }
        }
        return kept;
    }

    // The heading of the recipe page, empty on an index page.
    static std::string Heading(const TutorialDialog& book)
    {
        // An index page leaves no rows, which reads as an empty heading. A first element of
        // another type gives a marker text instead, so it cannot pass for an index page.
        if (book.GetRows().empty() || book.GetRows().front().elements.empty())
            return "";
        const auto* text = dynamic_cast<const Element_Text*>(book.GetRows().front().elements.front().Get());
        return text != nullptr ? text->text.ToNarrowString() : "(not a text)";
    }

    // 0 on a recipe page, else the visible index page; 3 when both show.
    static int32_t VisibleIndexPage(TutorialDialog& book)
    {
        // Each page adds its own bit, 1 for the first and 2 for the second, so both showing at
        // once gives 3 and fails any comparison with 0, 1 or 2.
        return (book.GetIndexPage(1).visible ? 1 : 0) + (book.GetIndexPage(2).visible ? 2 : 0);
    }

    // Members are built in the order declared and destroyed in reverse. The folder must precede
    // the scope that takes its path, the store must precede the scope that installs it, and the
    // app comes after both scopes so that it lives entirely within them.
    test::TempFolder folder { "recipebook-user" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    test::UserDataFolderScope folders { folder.path };
    MyApp app;
    QuorvaneProfile* player = nullptr;
    std::vector<int32_t> withRecipes;
    std::vector<MenuItemInfo> generated;
};

// The tip shown with the first recipe page promises no page to the dishes that have none: burgers,
// fries, lasagna and sausage links join the menu without one.
TEST_F(Book, TheKitchenTipPromisesRecipePagesOnlyAsTheMenuHasThem)
{
    // Taken from the untouched copy of the catalogue; hidden entries are left out. The titles also
    // serve as the explanation when an expectation below fails.
    std::vector<std::string> without;
    for (const MenuItemInfo& entry : generated) {
        const std::string title = entry.title.ToNarrowString();
        for (const char* dish : {"Burger", "Fries", "Lasagna", "Sausage Links"}) {
            if (title.find(dish) != std::string::npos && !entry.hasRecipe && !entry.hidden)
                without.push_back(title);
        }
    }
    // Without at least one such dish the check on the tip's wording would have no ground to stand
    // on.
    ASSERT_FALSE(without.empty()) << "the menu has dishes without a recipe page";
    std::string tip = GetLocString(StringId::RecipeTipText).ToNarrowString();
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char may hold for bytes outside ASCII.
    std::transform(tip.begin(), tip.end(), tip.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* promise : {"every dish", "each dish", "all dishes", "every item", "each item"})
        EXPECT_EQ(tip.find(promise), std::string::npos) << tip << " (without a page: " << testing::PrintToString(without) << ")";
}

TEST_F(Book, TheArrowsWalkOneRingOfBothIndexPagesAndTheRecipesInAlphabeticalOrder)
{
    // The names are given out of alphabetical order, so a book that merely followed the catalogue
    // would open on the cherry pie and fail.
    KeepRecipes({ "cherry Pie", "Apple Cake", "banana Split" });
    TutorialDialog book(false);
    ASSERT_TRUE(book.ShowRecipeBook(player));
    EXPECT_EQ(book.width, 650);
    EXPECT_EQ(book.height, 520);
    EXPECT_EQ(Heading(book), "Apple Cake") << "no choices yet: the alphabetically first recipe";
    EXPECT_EQ(VisibleIndexPage(book), 0);

    // What must hold after the button is released: recipes have positions from 0 up, the first
    // index page is -2 and the second is -1.
    struct Step {
        int button;
        int32_t position;
        int32_t indexPage;
        const char* heading;
    };
    // The steps build on each other, each starting where the one before ended. To the right the
    // ring runs 0, 1, 2, -2, -1 and back to 0.
    const Step steps[] = {
        { TutorialDialog::RightArrowId, 1, 0, "banana Split" },
        { TutorialDialog::RightArrowId, 2, 0, "cherry Pie" },
        { TutorialDialog::RightArrowId, -2, 1, "" },
        { TutorialDialog::LeftArrowId, 2, 0, "cherry Pie" },
        { TutorialDialog::RightArrowId, -2, 1, "" },
        // Button 3 on an index page does nothing.
        { TutorialDialog::IndexButtonId, -2, 1, "" },
        { TutorialDialog::RightArrowId, -1, 2, "" },
        { TutorialDialog::RightArrowId, 0, 0, "Apple Cake" },
        { TutorialDialog::LeftArrowId, -1, 2, "" },
        { TutorialDialog::LeftArrowId, -2, 1, "" },
    };
    for (const Step& step : steps) {
        book.ButtonDepress(step.button);
        SCOPED_TRACE(testing::Message() << "button " << step.button << " to " << step.position);
        EXPECT_EQ(book.GetBookPosition(), step.position);
        EXPECT_EQ(VisibleIndexPage(book), step.indexPage);
        EXPECT_EQ(Heading(book), step.heading);
    }
}

TEST_F(Book, IndexPagesSplitTheListAtAnEvenCountAndNumberTheirLinksByListPosition)
{
    // The half is a whole-number division: 7 gives 3, which is odd, so the first page takes 4; 10
    // gives 5 and takes 6; 13 gives 6 and stays at 6.
    struct Case {
        size_t count;
        size_t firstPage;
    };
    // Half the list, one more when that is odd.
    const Case cases[] = { { 3, 2 }, { 7, 4 }, { 10, 6 }, { 11, 6 }, { 12, 6 }, { 13, 6 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::string> names;
        // The letters run from A to at most M, so the names are already in alphabetical order and
        // a name's index equals its position in the book.
        for (size_t i = 0; i < c.count; ++i)
            names.push_back("Dish " + std::string(1, static_cast<char>('A' + i)));
        KeepRecipes(names);
        TutorialDialog book(false);
        ASSERT_TRUE(book.ShowRecipeBook(player));
        const auto& first = book.GetIndexPage(1).GetLinks();
        const auto& second = book.GetIndexPage(2).GetLinks();
        ASSERT_EQ(first.size(), c.firstPage);
        ASSERT_EQ(second.size(), c.count - c.firstPage);
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(first[i]->id, static_cast<int>(i));
        // The ids go on counting from the first page. With 7 dishes the first page holds 0 to 3
        // and the second 4 to 6.
        for (size_t i = 0; i < second.size(); ++i) {
            EXPECT_EQ(second[i]->id, static_cast<int>(c.firstPage + i));
            EXPECT_EQ(second[i]->label.ToNarrowString(), names[c.firstPage + i]);
        }
    }
}

TEST_F(Book, SevenLinksStandFourLeftAndThreeRightAlignedTwentyPixelsFromTheEdge)
{
    // Thirteen names put six on the first page and seven, G to M, on the second. The long name is
    // the sixth, so it falls on the first page and must not widen the right column measured here.
    KeepRecipes({ "A", "B", "C", "D", "E", "Ffffffffffffff", "G", "H", "I", "J", "K", "L", "M" });
    TutorialDialog book(false);
    ASSERT_TRUE(book.ShowRecipeBook(player));
    RecipeIndex& page = book.GetIndexPage(2);
    const auto& links = page.GetLinks();
    ASSERT_EQ(links.size(), 7u);
    // Links are stacked without gaps: each starts where the previous one's height ends, and both
    // columns begin at 40.
    int32_t leftY = 40;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(links[i]->x, 20);
        EXPECT_EQ(links[i]->y, leftY);
        leftY += links[i]->height;
    }
    // The right column shares one left edge, set by its widest link, so that link ends 20 pixels
    // before the page's edge and narrower ones end earlier.
    int32_t widestRight = 0;
    for (size_t i = 4; i < 7; ++i)
        widestRight = std::max(widestRight, links[i]->width);
    int32_t rightY = 40;
    for (size_t i = 4; i < 7; ++i) {
        EXPECT_EQ(links[i]->x, page.width - widestRight - 20);
        EXPECT_EQ(links[i]->y, rightY);
        rightY += links[i]->height;
    }
}

TEST_F(Book, TheNewestChoiceWithARecipeOpensTheBookAndChosenItemsAreTicked)
{
    // The names are already alphabetical, so the index into this list is also the recipe's
    // position in the book.
    const std::vector<int32_t> kept = KeepRecipes({ "Apple", "Banana", "Cherry", "Date" });
    const MenuItemInfo* noRecipe = nullptr;
    for (const MenuItemInfo& entry : GetItemCatalog().entries) {
        if (!entry.hasRecipe)
            noRecipe = &entry;
    }
    ASSERT_NE(noRecipe, nullptr);
    // Level 0 chose Cherry, level 1 Banana, level 2 an item without a recipe.
    player->itemChoices.saved = { static_cast<uint8_t>(kept[2]), static_cast<uint8_t>(kept[1]),
                                  static_cast<uint8_t>(noRecipe->index) };
    TutorialDialog book(false);
    ASSERT_TRUE(book.ShowRecipeBook(player));
    // The newest choice, at level 2, has no recipe and is passed over, so level 1 decides: Banana,
    // at position 1.
    EXPECT_EQ(Heading(book), "Banana");
    EXPECT_EQ(book.GetBookPosition(), 1);
    // Four recipes split two and two. Banana is ticked on the first page and Cherry on the second,
    // while the item without a recipe ticks nothing.
    EXPECT_EQ(book.GetIndexPage(1).GetCheckFlags(), (std::vector<uint8_t> { 0, 1 }));
    EXPECT_EQ(book.GetIndexPage(2).GetCheckFlags(), (std::vector<uint8_t> { 1, 0 }));

    // A link opens its recipe; button 3 leads back to the index page that lists it.
    book.GetIndexPage(2).ButtonDepress(3);
    EXPECT_EQ(Heading(book), "Date");
    book.ButtonDepress(TutorialDialog::IndexButtonId);
    // Date is at position 3, beyond the first page's two links, so the way back leads to the
    // second index page.
    EXPECT_EQ(book.GetBookPosition(), -1);
    EXPECT_EQ(VisibleIndexPage(book), 2);
    book.GetIndexPage(1).ButtonDepress(0);
    book.ButtonDepress(TutorialDialog::IndexButtonId);
    EXPECT_EQ(VisibleIndexPage(book), 1);
}

TEST_F(Book, ACompletedFirstCampaignOpensOnTheFirstIndexPage)
{
    KeepRecipes({ "Apple", "Banana", "Cherry" });
    // Set before the book is shown, since the opening page is chosen then. With no saved choices
    // and this flag unset, the book would open on its first recipe.
    player->campaigns[0].completed = true;
    TutorialDialog book(false);
    ASSERT_TRUE(book.ShowRecipeBook(player));
    EXPECT_EQ(book.GetBookPosition(), -2);
    EXPECT_EQ(VisibleIndexPage(book), 1);
    EXPECT_TRUE(book.GetRows().empty());
    EXPECT_EQ(book.width, 650) << "the book has its size before any recipe is laid out";
    EXPECT_EQ(book.height, 520);
}

TEST_F(Book, AnEmptyBookShowsOnlyTheFirstIndexPageOnceAnArrowIsPressed)
{
    KeepRecipes({});
    TutorialDialog book(false);
    ASSERT_TRUE(book.ShowRecipeBook(player));
    EXPECT_EQ(VisibleIndexPage(book), 0);
    // With no recipes the ring shrinks to the first index page: either arrow must land there, and
    // the second page must never show.
    for (const int button : { TutorialDialog::RightArrowId, TutorialDialog::LeftArrowId, TutorialDialog::RightArrowId }) {
        book.ButtonDepress(button);
        EXPECT_EQ(VisibleIndexPage(book), 1);
        EXPECT_TRUE(book.GetIndexPage(1).GetLinks().empty());
        EXPECT_TRUE(book.GetRows().empty());
    }
}

TEST_F(Book, CloseAnswersAsTheFooterButtonAndWithoutAPlayerThereIsNoBook)
{
    KeepRecipes({ "Apple" });
    TutorialDialog book(false);
    Answers listener;
    book.dialogListener = &listener;
    // The refused call must leave the dialog usable, as the same object is shown with a real
    // player next.
    EXPECT_FALSE(book.ShowRecipeBook(nullptr));
    ASSERT_TRUE(book.ShowRecipeBook(player));
    EXPECT_FALSE(book.yesButton->visible);
    book.ButtonDepress(TutorialDialog::CloseButtonId);
    EXPECT_EQ(listener.answers, (std::vector<std::pair<int, int>> { { 16, 1000 } }));
}

TEST_F(Book, TheBooksButtonsLineUpOnTheHiddenFooterButton)
{
    KeepRecipes({ "Apple" });
    TutorialDialog book(false);
    ASSERT_TRUE(book.ShowRecipeBook(player));
    // Moving the book away from the origin makes a mix-up between screen coordinates and
    // coordinates relative to the book show up in the checks below.
    book.Resize(75, 40, book.width, book.height);
    const DialogButton& footer = *book.yesButton;
    // The footer button is placed in the same coordinates as the book itself, while the book's own
    // buttons are relative to it, hence the subtraction.
    const int32_t footerY = footer.y - book.y;
    // 325 is half the book's width of 650: the left arrow ends at the middle and the right arrow
    // begins there.
    EXPECT_EQ(book.leftArrow->x + book.leftArrow->width, 325);
    EXPECT_EQ(book.leftArrow->y + book.leftArrow->height, footerY + footer.height - 2);
    EXPECT_EQ(book.rightArrow->x, 325);
    EXPECT_EQ(book.closeButton->y, footerY);
    EXPECT_EQ(book.indexButton->y, footerY);
    EXPECT_EQ(book.indexButton->width, book.closeButton->width);
    EXPECT_GE(book.closeButton->width, 120);
    EXPECT_EQ(book.GetIndexPage(1).y, 105);
    // Starting at 105 with this height, the page ends 5 pixels above the top of the arrows.
    EXPECT_EQ(book.GetIndexPage(1).height, book.leftArrow->y - 110);
}

// The help.

TEST(HelpMarkup, PlacedNumbersAreAbsoluteOrRelativeToThePreviousBlock)
{
    struct Row {
        const char* text;
        int32_t expected;
    };
    // Default 10, base 100 (the previous x or y), second base 20 (the previous block's height).
    const Row rows[] = {
        { "", 10 },
        { "12", 12 },
        { "-7", -7 },
        { "+5", 105 },
        { "+-5", 95 },
        { "+b5", 125 },
        { "+b", 120 },
        { "+", 100 },
        { "abc", 0 },
        { "42px", 42 },
        { "99999999999", INT32_MAX },
        { "-99999999999", INT32_MIN },
    };
    // With these arguments "+b5" is 100 + 20 + 5 = 125 and "+-5" is 100 - 5 = 95. Empty text
    // yields the default, but text without a number yields 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ReadHelpRelativeInt(row.text, 10, 100, 20), row.expected);
    }
    EXPECT_EQ(ReadHelpRelativeInt("+b99999999999", 0, INT32_MAX, INT32_MAX), INT32_MAX) << "held, never wrapped";
}

TEST(HelpMarkup, IndentListsReadDecimalAndHexadecimalNumbers)
{
    struct Row {
        const char* text;
        bool read;
        std::vector<int32_t> values;
    };
    // Only empty text counts as not read. A trailing comma adds a 0, an unknown separator ends the
    // list, and a number too large for 32 bits is held at the limit.
    const Row rows[] = {
        { "", false, {} },
        { "5", true, { 5 } },
        { "1,2,3", true, { 1, 2, 3 } },
        { " 0x10, -3,0X1f", true, { 16, -3, 31 } },
        { "-0x20", true, { -32 } },
        { "5,", true, { 5, 0 } },
        { "x", true, { 0 } },
        { "7;8", true, { 7 } },
        { "0xFFFFFFFFFF", true, { INT32_MAX } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::vector<int32_t> values;
        EXPECT_EQ(ReadHelpIntList(row.text, values), row.read);
        EXPECT_EQ(values, row.values);
    }
}

TEST_F(Book, TheHelpsTenPicturePagesWrapBothWays)
{
    HelpDialog help;
    EXPECT_EQ(help.GetPageCount(), 10);
    EXPECT_EQ(help.GetPage(), 0);
    help.ButtonDepress(HelpDialog::LeftArrowId);
    EXPECT_EQ(help.GetPage(), 9) << "back from the first page shows the last";
    help.ButtonDepress(HelpDialog::RightArrowId);
    EXPECT_EQ(help.GetPage(), 0) << "forward from the last page shows the first";
    for (int i = 0; i < 8; ++i)
        help.ButtonDepress(HelpDialog::RightArrowId);
    EXPECT_EQ(help.GetPage(), 8);

    // No manifest is loaded here, so the page's picture cannot be: the middle of the page area
    // shows the dialog's own background, as the row above the page does.
    MemoryImage canvas;
    canvas.Create(help.width, help.height);
    Graphics g(&canvas);
    help.Draw(g);
    const uint32_t* bits = canvas.GetBits();
    // Pixels are addressed as row times width plus column, so this compares rows 250 and 100 at
    // column 300.
    EXPECT_EQ(bits[static_cast<size_t>(250 * help.width + 300)], bits[static_cast<size_t>(100 * help.width + 300)]);

    // The text pages: one per section of the generated markup; the ninth picture page becomes
    // the last of the seven text pages.
    help.textMode = true;
    help.BuildPages();
    EXPECT_EQ(help.GetPageCount(), 7);
    // Page 8 does not exist among seven, so rebuilding pulls the current page back to the last
    // one, 6.
    EXPECT_EQ(help.GetPage(), 6);
    EXPECT_EQ(help.GetPageSections(), (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6 }));
}

TEST_F(Book, TheHelpsTextModeIsADeveloperKey)
{
    HelpDialog help;
    help.KeyChar(u'n');
    EXPECT_FALSE(help.textMode) << "not without the cheat mode";
    // Both the app's setting and the global switch are turned on before the key is tried again.
    app.SetCheatsEnabled(true);
    CheatSwitch = true;
    help.KeyChar(u'N');
    EXPECT_TRUE(help.textMode);
    // The key rebuilds the pages itself; BuildPages is not called here, yet the count changes with
    // the mode.
    EXPECT_EQ(help.GetPageCount(), 7);
    help.KeyChar(u'n');
    EXPECT_FALSE(help.textMode);
    EXPECT_EQ(help.GetPageCount(), 10);
}

TEST_F(Book, HelpMarkupWithoutSectionsHasNoPagesAndTheArrowsDoNothing)
{
    // A string table whose help entries start no section.
    std::string table;
    // The bound is inclusive, so the last markup entry is replaced as well and no section can
    // begin there.
    for (int32_t id = 0; id <= HelpDialog::LastMarkupEntry; ++id)
        table += "<String id=\"TEXT_" + std::to_string(id) + "\">text</String>\n";
    const std::string path = folder.Write("plain-strings.xml", table);
    ASSERT_TRUE(ReadLocStrings(path));
    HelpDialog help;
    help.textMode = true;
    help.BuildPages();
    EXPECT_EQ(help.GetPageCount(), 0);
    EXPECT_TRUE(help.GetPageSections().empty());
    // With a count of zero there is nothing to wrap around, so the page must stay at 0 in both
    // directions.
    help.ButtonDepress(HelpDialog::RightArrowId);
    help.ButtonDepress(HelpDialog::LeftArrowId);
    EXPECT_EQ(help.GetPage(), 0);
    EXPECT_EQ(help.GetPageCount(), 0);
    // Drawing the empty dialog and a page past the list draws no page and ends.
    MemoryImage canvas;
    canvas.Create(help.width, help.height);
    Graphics g(&canvas);
    help.Draw(g);
    help.DrawPage(g, 0);
}

TEST_F(Book, EveryTextPageOfTheGeneratedMarkupDraws)
{
    HelpDialog help;
    help.textMode = true;
    help.BuildPages();
    MemoryImage canvas;
    canvas.Create(help.width, help.height);
    Graphics g(&canvas);
    // Runs one page past each end of the list, -1 and the count itself, to show that drawing copes
    // with both. Each pass also turns one page and draws the whole dialog.
    for (int32_t page = -1; page <= help.GetPageCount(); ++page) {
        SCOPED_TRACE(page);
        help.DrawPage(g, page);
        help.ButtonDepress(HelpDialog::RightArrowId);
        help.Draw(g);
    }
    // Seven pages plus the two outside the list make nine passes, and nine turns from page 0 end
    // on 9 - 7 = 2.
    EXPECT_EQ(help.GetPage(), 2) << "nine turns around seven pages";
}

} // namespace
} // namespace Vorn
