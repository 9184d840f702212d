// Placed pictures of the screens on the generated data set, without a window: each screen is built
// as the game shows it and drawn, with its child widgets, into a destination that keeps no pixels
// but records every picture drawn and where. Where a picture shows is what its pixels cover there,
// not its whole rectangle: a frame may keep clear rows round its edge so that its neighbour may
// stand close. Pictures that the screen's design sets side by side (the trophy frames and the page
// buttons, the medals down a high-score column, the item chooser's cards) must not overlap; a
// card shows its food whole inside its slot and a Challenge card's name keeps clear of the card's
// frame.
#include "game/app/AppBoardHost.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/items/core/Item.h"
#include "game/levels/LevelDef.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/screens/BeginLevelScreen.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/EndLevelScreen.h"
#include "game/screens/FameScreen.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ModeScreen.h"
#include "game/screens/TrophyDialog.h"
#include "game/screens/MySimpleOptionsDialog.h"
#include "game/screens/TutorialDialog.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "tests/game/screens/GameDataSetup.h"
#include "tests/game/screens/PlacedPictures.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ShippedFonts.h"
#include "tests/support/ShotPins.h"
#include "tests/support/TestFolders.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"

#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using namespace test;

class ScreenOverlapTest : public ::testing::Test {
protected:
    // The data set loads once for the suite, into a player folder of its own; each test resets
    // the screen's saved state, the score lists and the trophies, and its players go with it.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<test::TempFolder>("vorn-screen-overlap");
        folders = std::make_unique<test::UserDataFolderScope>(folder->path);
        // The screens' groups hold system fonts, which the desktop platform makes.
        const auto useDesktopFonts = [](MyApp& game, std::string& error) {
            if (!test::UseShippedFonts()) {
                error = "the shipped fonts are missing";
                return false;
            }
            game.platform = std::make_unique<PlatformWin>(&game);
            return true;
        };
        data = std::make_unique<test::SharedGameData>(test::GameDataFolder(),
            std::initializer_list<const char*> { "Init", "LoadingThread", "Mode", "Fame" }, useDesktopFonts);
    }
    static void TearDownTestSuite()
    {
        data.reset();
        folders.reset();
        folder.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(data->loaded) << data->error;
        FameScreen::savedState = FameScreenState();
        app->GetHighScoreMgr().ClearLists();
        ASSERT_TRUE(app->GetTrophyMgr().Init()) << app->GetTrophyMgr().GetErrorText().ToNarrowString();
    }
    void TearDown() override
    {
        FameScreen::savedState = FameScreenState();
        app->ProcessDelayedDeletes();
        app->GetProfileMgr().Clear();
    }

    // A new player who has reached the level, chosen as the current one.
    QuorvaneProfile* PlayerAt(int32_t reached)
    {
        MyProfileMgr& players = app->GetProfileMgr();
        const DualString name("Player" + std::to_string(++playerCount));
        if (players.AddProfile(name, true) == nullptr)
            return nullptr;
        players.SelectProfile(name);
        QuorvaneProfile* player = app->GetCurrentProfile();
        player->SetLevelReached(reached);
        return player;
    }

    // The current player's level started and ended won with the money earned against a goal of
    // 300; the results page takes the board over. Null when the level does not start.
    Board* WonLevel(int32_t orderMoney, int32_t tipMoney)
    {
        auto* board = new Board(app->GetBoardHost());
        if (!board->StartLevel()) {
            delete board;
            return nullptr;
        }
        board->orderMoney = orderMoney;
        board->tipMoney = tipMoney;
        board->money = orderMoney + tipMoney;
        board->earningGoal = 300;
        board->running = false;
        board->won = true;
        return board;
    }

    // A won level of the first restaurant whose served customers left with these hearts.
    Board* WonLevelServed(const std::vector<int32_t>& hearts)
    {
        Board* board = WonLevel(400, 100);
        if (board == nullptr)
            return nullptr;
        board->EditQueue().clear();
        board->EditFinished().clear();
        board->heartsSum = 0;
        for (const int32_t h : hearts) {
            RefPtr<Customer> customer(new Customer());
            customer->hearts = h;
            board->EditFinished().push_back(customer);
            board->heartsSum += h;
        }
        board->expected = static_cast<int32_t>(hearts.size());
        return board;
    }

    static inline std::unique_ptr<test::TempFolder> folder;
    static inline std::unique_ptr<test::UserDataFolderScope> folders;
    static inline std::unique_ptr<test::SharedGameData> data;
    // Names stay new across the suite's tests, whose players share one folder.
    static inline int playerCount = 0;
    MyApp* const app = data->app.get();
};

TEST_F(ScreenOverlapTest, TrophyFramesAndThePageButtonsStandApart)
{
    ASSERT_NE(PlayerAt(0), nullptr);
    const std::map<Image*, std::string> names = {
        { IMAGE_FAME_TROPHY_BORDER_COMPLETE, "trophy frame" },
        { IMAGE_DIALOG_BUTTON_LEFT, "previous page button" },
        { IMAGE_DIALOG_BUTTON_RIGHT, "next page button" },
    };
    FameScreen::savedState.page = FameScreen::TrophyPage;
    FameScreen screen(*app);
    screen.Rebuild();
    const std::vector<Placed> placed =
        OfPictures(DrawnPictures(screen), { IMAGE_FAME_TROPHY_BORDER_COMPLETE, IMAGE_DIALOG_BUTTON_LEFT,
                                            IMAGE_DIALOG_BUTTON_RIGHT });
    EXPECT_EQ(placed.size(), 10u) << "eight frames and two page buttons";
    const std::vector<std::string> overlaps = Overlaps(placed, names);
    EXPECT_TRUE(overlaps.empty()) << Lines(overlaps);
}

TEST_F(ScreenOverlapTest, TheMedalsDownAChallengeTableAndTheRestaurantButtonsStandApart)
{
    ASSERT_NE(PlayerAt(0), nullptr);
    const int32_t level = app->GetMainLevelParser().GetStageFirstLevel(12);
    const LevelDef* restaurant = app->GetMainLevelParser().GetLevelDef(level);
    ASSERT_NE(restaurant, nullptr);
    HighScoreList& list = app->GetHighScoreMgr().modeLists[0];
    for (int32_t row = 0; row < FameTable::RowCount; ++row) {
        RefPtr<HighScoreInfo> entry(new HighScoreInfo());
        entry->name = DualString("Cook");
        entry->score = row % 3 == 0 ? restaurant->medalGold : row % 3 == 1 ? restaurant->medalSilver : restaurant->medalBronze;
        entry->level = 3;
        entry->served = 40;
        list.entries.push_back(entry);
    }
    const std::map<Image*, std::string> names = {
        { IMAGE_FAME_GOLD, "gold medal" }, { IMAGE_FAME_SILVER, "silver medal" }, { IMAGE_FAME_BRONZE, "bronze medal" }
    };
    FameScreen::savedState.page = FameScreen::ChallengePage;
    FameScreen screen(*app);
    screen.Rebuild();
    const std::vector<Placed> drawn = DrawnPictures(screen);
    const std::vector<Placed> placed = OfPictures(drawn, { IMAGE_FAME_GOLD, IMAGE_FAME_SILVER, IMAGE_FAME_BRONZE });
    EXPECT_EQ(placed.size(), 10u) << "a medal in each row";
    const std::vector<std::string> overlaps = Overlaps(placed, names);
    EXPECT_TRUE(overlaps.empty()) << Lines(overlaps);

    // The restaurants' buttons below the table, two rows of four.
    const std::vector<Placed> buttons = OfPictures(drawn, { IMAGE_DIALOG_BUTTON });
    EXPECT_EQ(buttons.size(), 8u);
    const std::vector<std::string> touching = Overlaps(buttons, { { IMAGE_DIALOG_BUTTON, "restaurant button" } });
    EXPECT_TRUE(touching.empty()) << Lines(touching);
}

// The pixels a dish of the chooser keeps clear inside its slot's frame.
constexpr int32_t FoodRoom = 3;
// A card's height in the chooser.
constexpr int32_t CardHeight = 108;

TEST_F(ScreenOverlapTest, TheItemChoosersCardsStandApartAndTheirFoodStaysInItsSlot)
{
    QuorvaneProfile* player = PlayerAt(0);
    ASSERT_NE(player, nullptr);
    const std::map<Image*, std::string> names = { { IMAGE_CHECKERBOX1, "card" }, { IMAGE_CHECKERBOX1_OVER, "lit card" } };
    int32_t levelsWithCards = 0;
    // Every level of the story that offers a choice, with the cards the game shows before it.
    for (int32_t level = 0; level < 120; ++level) {
        player->SetLevelReached(level);
        player->currentLevel = level;
        ItemChooseDialog chooser(*app);
        if (!chooser.HasItems())
            continue;
        ++levelsWithCards;
        SCOPED_TRACE("level index " + std::to_string(level));
        chooser.SetFramed(false);
        chooser.Resize(0, 80, chooser.width, chooser.GetPreferredHeight(chooser.width));
        const std::vector<Placed> drawn = DrawnPictures(chooser);
        const std::vector<std::string> overlaps = Overlaps(OfPictures(drawn, { IMAGE_CHECKERBOX1, IMAGE_CHECKERBOX1_OVER }), names);
        EXPECT_TRUE(overlaps.empty()) << Lines(overlaps);
        for (const auto& button : chooser.itemButtons) {
            if (!button->visible || button->item.Get() == nullptr || button->entry == nullptr)
                continue;
            // What the food covers as the card shows it, against the slot picture it stands on,
            // and against the whole picture at the card's scale: the card shows all of it, with
            // nothing cut at the slot's sides (a pixel's rounding aside). Both drawings make the
            // same random steam.
            const TwisterRandom randomBefore = GlobalRand;
            const Rect food = CoveredBy([&](Graphics& g) { button->DrawItem(g); });
            GlobalRand = randomBefore;
            const Rect whole = CoveredBy([&](Graphics& g) { button->item->DrawAll(g); });
            GlobalRand = randomBefore;
            // The slot picture's frame is a ring 2 pixels wide: the food stays inside it with room to
            // spare, so that nothing of it seems to reach over the frame; one the chooser had to
            // shrink fills the slot to its rim by the chooser's rule.
            const Rect& slot = button->itemBox;
            const int32_t room = button->itemScale < 1.0f ? 2 : 2 + FoodRoom;
            const Rect insideFrame(slot.x + room, slot.y + room, slot.width - 2 * room, slot.height - 2 * room);
            EXPECT_TRUE(Inside(food, insideFrame))
                << button->entry->name << " covers " << Describe(food) << ", its slot less its frame and room is "
                << Describe(insideFrame);
            EXPECT_GE(food.width + 2, static_cast<int32_t>(static_cast<float>(whole.width) * button->itemScale))
                << button->entry->name << " is cut at its slot's sides: it shows " << Describe(food) << " of "
                << Describe(whole) << " at the scale " << button->itemScale;
            EXPECT_GE(food.height + 2, static_cast<int32_t>(static_cast<float>(whole.height) * button->itemScale))
                << button->entry->name << " is cut at its slot's top or bottom: it shows " << Describe(food)
                << " of " << Describe(whole) << " at the scale " << button->itemScale;
        }
    }
    EXPECT_GT(levelsWithCards, 10);
}

// Every upgrade and power-up of the catalogue on a card of its own: its icon (the tip meter
// upgrade's robot with its button too) shows whole inside its slot with the room a dish keeps, and
// at a dish's size, its longer side at least half the slot's.
TEST_F(ScreenOverlapTest, AnUpgradesIconStaysInItsSlotAtTheSizeOfADish)
{
    ASSERT_NE(PlayerAt(0), nullptr);
    std::set<int32_t> codes;
    // The icons side by side on a white sheet in the build folder, for people to look at.
    constexpr int32_t SheetCell = 100;
    MemoryImage sheet;
    ResizeMemoryImage(sheet, 8 * SheetCell, SheetCell);
    Graphics sheetGraphics(&sheet);
    sheetGraphics.SetColor(Color(255, 255, 255));
    sheetGraphics.FillRect(0, 0, sheet.GetWidth(), sheet.GetHeight());
    const ItemCatalog& catalog = GetItemCatalog();
    for (int32_t index = 0; index < catalog.GetEntryCount(); ++index) {
        const MenuItemInfo* entry = catalog.GetItemInfo(index);
        if (entry == nullptr || entry->extraCode == 0 || entry->mainType != ItemTypeNone)
            continue;
        SCOPED_TRACE(entry->name + " (extra code " + std::to_string(entry->extraCode) + ")");
        ItemChooseButton card(0, nullptr);
        card.SetEntry(entry);
        card.LoadCardIcon(*app);
        card.Resize(0, 0, 560, CardHeight);
        const Rect& slot = card.itemBox;
        const Rect icon = CoveredBy([&](Graphics& g) { card.DrawUpgradeIcon(g); });
        // The sample tray is shown as the item it is, which the chooser's test of the dishes covers.
        if (card.item.Get() != nullptr) {
            EXPECT_EQ(icon.width, 0) << "an icon over the item";
            continue;
        }
        if (codes.insert(entry->extraCode).second && codes.size() <= 8) {
            const int32_t cellX = static_cast<int32_t>(codes.size() - 1) * SheetCell;
            sheetGraphics.Translate(cellX + 5 - slot.x, 5 - slot.y);
            card.DrawUpgradeIcon(sheetGraphics);
            sheetGraphics.Translate(-(cellX + 5 - slot.x), -(5 - slot.y));
        }
        const int32_t room = 2 + FoodRoom;
        const Rect insideFrame(slot.x + room, slot.y + room, slot.width - 2 * room, slot.height - 2 * room);
        EXPECT_TRUE(Inside(icon, insideFrame))
            << "the icon covers " << Describe(icon) << ", its slot less its frame and room is " << Describe(insideFrame);
        EXPECT_GE(2 * std::max(icon.width, icon.height), slot.width)
            << "the icon covers " << Describe(icon) << " of a slot " << slot.width << " wide";
        // Each of its pictures (a new card shows their first cels) shows whole, at the one scale
        // of the icon across and down: one cut at the slot's rim shows less one way than the other.
        PlacementRecorder recorder;
        Graphics g(&recorder);
        card.DrawUpgradeIcon(g);
        float iconScale = 0.0f;
        for (const Placed& picture : recorder.placed) {
            Rect whole;
            ASSERT_TRUE(OpaquePart(picture.picture, picture.picture->GetCelRect(0), whole));
            const float across = static_cast<float>(picture.shown.width) / static_cast<float>(whole.width);
            if (iconScale == 0.0f)
                iconScale = across;
            EXPECT_NEAR(static_cast<float>(picture.shown.width), static_cast<float>(whole.width) * iconScale, 2.0f)
                << "a picture of the icon shows " << Describe(picture.shown) << " of " << Describe(whole);
            EXPECT_NEAR(static_cast<float>(picture.shown.height), static_cast<float>(whole.height) * iconScale, 2.0f)
                << "a picture of the icon shows " << Describe(picture.shown) << " of " << Describe(whole);
        }
        // A power-up shows a picture drawn at the card's size, not its belt icon of 16 pixels grown.
        if (entry->extraCode >= 4 && entry->extraCode <= 9) {
            EXPECT_NEAR(iconScale, 1.0f, 0.05f) << "the power-up's picture is grown by " << iconScale;
        }
        // A small picture (the robot's) grown to the card is drawn smooth: the edges between its
        // pixels blend into shades of their own, where a blocky enlargement repeats the picture's
        // few colours over the plain card.
        if (iconScale > 1.5f && recorder.placed.size() == 1) {
            auto* picture = dynamic_cast<MemoryImage*>(recorder.placed[0].picture);
            ASSERT_NE(picture, nullptr);
            const Rect cel = picture->GetCelRect(0);
            std::set<uint32_t> pictureShades;
            for (int32_t y = cel.y; y < cel.y + cel.height; ++y) {
                for (int32_t x = cel.x; x < cel.x + cel.width; ++x)
                    pictureShades.insert(picture->GetBits()[static_cast<size_t>(y * picture->GetBitsWidth() + x)]);
            }
            MemoryImage canvas;
            canvas.Create(card.width, card.height);
            Graphics paint(&canvas);
            paint.SetColor(Color(255, 255, 255));
            paint.FillRect(0, 0, card.width, card.height);
            card.DrawUpgradeIcon(paint);
            std::set<uint32_t> drawnShades;
            for (int32_t y = slot.y; y < slot.y + slot.height; ++y) {
                for (int32_t x = slot.x; x < slot.x + slot.width; ++x)
                    drawnShades.insert(canvas.GetBits()[static_cast<size_t>(y * canvas.GetBitsWidth() + x)]);
            }
            EXPECT_GT(drawnShades.size(), 2 * pictureShades.size())
                << "grown " << iconScale << " times, the icon shows " << drawnShades.size() << " shades of its "
                << pictureShades.size();
        }
    }
    // The tip meter, its upgrade and the six power-ups.
    EXPECT_EQ(codes, (std::set<int32_t> { 1, 3, 4, 5, 6, 7, 8, 9 }));
    const std::string shots = test::ShotFolder("chooser");
    std::filesystem::create_directories(shots);
    ImageLib::Image written(sheet.GetBits(), sheet.GetBitsWidth(), sheet.GetBitsHeight(), false);
    ASSERT_TRUE(ImageLib::WritePNG(shots + "upgrade-icons.png", written));
    EXPECT_EQ(test::PictureHash(shots + "upgrade-icons.png"), 0x96961efb652bfaeaull) << std::hex;
}

// The first row of the page's floor strip: the lower half of its background is plain wall down to
// the strip, whose rows differ from the wall at the middle of the page.
int32_t FloorStripTop(const std::vector<Placed>& pageDrawn)
{
    for (const Placed& picture : pageDrawn) {
        const bool lowerHalf = picture.picture == IMAGE_LS_BACKGROUND1B || picture.picture == IMAGE_LS_BACKGROUND2B ||
                               picture.picture == IMAGE_LS_BACKGROUND3B;
        auto* memory = dynamic_cast<MemoryImage*>(picture.picture);
        if (!lowerHalf || memory == nullptr)
            continue;
        const uint32_t* bits = memory->GetBits();
        const auto pitch = static_cast<size_t>(memory->GetBitsWidth());
        const size_t column = pitch / 2;
        for (int32_t row = 1; row < memory->GetHeight(); ++row) {
            if (bits[static_cast<size_t>(row) * pitch + column] != bits[column])
                return picture.shown.y + row;
        }
    }
    return -1;
}

// Every entry of the catalogue on a card, marked as the level's current pick: its name and
// description stay on the card, inside the ring of its frame, and the caption of the current pick
// in the card's lower right corner keeps clear of them.
TEST_F(ScreenOverlapTest, ACardsTextsStayOnItAndClearOfTheCurrentPicksCaption)
{
    ASSERT_NE(PlayerAt(0), nullptr);
    // The texts start right of the picture's slot; the frame's ring lies outside the card.
    constexpr int32_t TextsLeft = 130;
    ItemChooseDialog chooser(*app);
    chooser.SetFramed(false);
    const int32_t cardWidth = chooser.itemButtons[0]->width;
    const int32_t cardHeight = chooser.itemButtons[0]->height;
    int32_t cards = 0;
    for (const MenuItemInfo& entry : GetItemCatalog().entries) {
        // The catalogue's unnamed first entry is never offered.
        if (entry.title.Empty())
            continue;
        SCOPED_TRACE(entry.name);
        ItemChooseButton card(0, nullptr);
        card.SetEntry(&entry);
        card.Resize(0, 0, cardWidth, cardHeight);
        const auto drawn = [&card] {
            PlacementRecorder recorder;
            Graphics g(&recorder);
            const TwisterRandom randomBefore = GlobalRand;
            card.Draw(g);
            GlobalRand = randomBefore;
            return recorder.placed;
        };
        const std::vector<Placed> plain = drawn();
        card.currentPick = true;
        const std::vector<Placed> marked = drawn();
        // The caption is what the marked card draws last beyond the plain one.
        ASSERT_GT(marked.size(), plain.size());
        std::vector<Rect> texts;
        for (const Placed& picture : plain) {
            if (picture.shown.x >= TextsLeft)
                texts.push_back(picture.shown);
        }
        ASSERT_FALSE(texts.empty());
        Rect caption = marked[plain.size()].shown;
        for (size_t i = plain.size() + 1; i < marked.size(); ++i)
            caption = Union(caption, marked[i].shown);
        const Rect inside(0, 0, cardWidth, cardHeight);
        EXPECT_TRUE(Inside(caption, inside)) << "the caption covers " << Describe(caption);
        for (const Rect& text : texts) {
            EXPECT_TRUE(Inside(text, inside)) << "a letter at " << Describe(text) << " off the card";
            EXPECT_FALSE(Intersects(text, caption))
                << "a letter at " << Describe(text) << " under the caption at " << Describe(caption);
        }
        ++cards;
    }
    EXPECT_GT(cards, 20);
}

// Before the story's levels that offer a choice, the chooser's cards, their frames too (10 pixels
// round each card), end at least 10 pixels above the page's button row, and what shows of their
// frames ends above the floor strip under the page's wall, whatever the number of cards.
TEST_F(ScreenOverlapTest, TheChoosersCardsEndWellAboveThePagesButtons)
{
    constexpr int32_t FrameReach = 10;
    constexpr int32_t LeastRoom = 10;
    int32_t pagesOfThree = 0;
    for (int32_t level = 1; level < 15; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        QuorvaneProfile* player = PlayerAt(level);
        ASSERT_NE(player, nullptr);
        player->currentLevel = level;
        BeginLevelScreen page(*app);
        page.Resize(0, 0, 800, 600);
        app->widgetManager->AddWidget(&page);
        for (int32_t tick = 0; tick < 2 * BeginLevelScreen::SlideTicks; ++tick)
            page.Update();
        auto* chooser = dynamic_cast<ItemChooseDialog*>(app->GetDialog(BeginLevelScreen::ChooserDialogId));
        if (page.IsChooserShown() && chooser != nullptr) {
            const int32_t floorTop = FloorStripTop(DrawnPictures(page));
            ASSERT_GT(floorTop, 0) << "the page draws the lower half of its wall";
            const auto offered = static_cast<int32_t>(chooser->entries.size());
            pagesOfThree += offered == 3 ? 1 : 0;
            // The offers as they come, then fewer of them placed afresh: no level of the story
            // offers a single card, but the chooser places one as it places more.
            for (int32_t cards = offered; cards >= 1; --cards) {
                SCOPED_TRACE(std::to_string(cards) + " cards");
                if (cards < offered) {
                    chooser->entries.resize(static_cast<size_t>(cards));
                    chooser->ShowPage();
                    chooser->Reposition();
                }
                for (const auto& card : chooser->itemButtons) {
                    if (!card->visible || card->entry == nullptr)
                        continue;
                    const int32_t frameBottom = chooser->y + card->y + card->height + FrameReach;
                    EXPECT_LE(frameBottom + LeastRoom, page.leftButton->y)
                        << "a card ends at " << frameBottom << ", the buttons start at " << page.leftButton->y;
                }
                const std::vector<Placed> frames =
                    OfPictures(DrawnPictures(*chooser), { IMAGE_CHECKERBOX1, IMAGE_CHECKERBOX1_OVER });
                EXPECT_EQ(frames.size(), static_cast<size_t>(cards));
                for (const Placed& frame : frames) {
                    EXPECT_LE(frame.shown.y + frame.shown.height, floorTop)
                        << "a card's frame shows at " << Describe(frame.shown) << ", the floor strip starts at "
                        << floorTop;
                }
            }
        }
        app->widgetManager->RemoveWidget(&page);
    }
    EXPECT_GT(pagesOfThree, 0) << "some level offers three cards";
}

TEST_F(ScreenOverlapTest, ChallengeCardsStandApartAndTheirNamesKeepClearOfTheirFrames)
{
    ASSERT_NE(PlayerAt(120), nullptr);
    ModeScreen screen(*app, true);
    const std::vector<Placed> drawn = DrawnPictures(screen);
    std::vector<Placed> cards = OfPictures(drawn, { IMAGE_LS_BOX });
    ASSERT_EQ(cards.size(), 8u);
    const std::vector<std::string> overlaps = Overlaps(cards, { { IMAGE_LS_BOX, "restaurant card" } });
    EXPECT_TRUE(overlaps.empty()) << Lines(overlaps);
    // The card's frame is a 2 pixel line round its edge: the name keeps 6 pixels inside the card.
    constexpr int32_t Clear = 6;
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE("restaurant " + std::to_string(i));
        const Rect card = cards[i].shown;
        const Rect inside(card.x + Clear, card.y + Clear, card.width - 2 * Clear, card.height - 2 * Clear);
        Rect name(0, 0, 0, 0);
        bool named = false;
        // The name is the first text drawn after its card.
        const auto at = std::find_if(drawn.begin(), drawn.end(), [&](const Placed& p) {
            return p.picture == cards[i].picture && p.shown.x == card.x && p.shown.y == card.y;
        });
        for (auto glyph = at + 1; glyph != drawn.end() && glyph->picture != IMAGE_LS_BOX; ++glyph) {
            // Below the name the card writes its best score or its goal.
            if (glyph->shown.y > card.y + 40)
                break;
            name = named ? Union(name, glyph->shown) : glyph->shown;
            named = true;
        }
        ASSERT_TRUE(named);
        EXPECT_TRUE(Inside(name, inside)) << "the name covers " << Describe(name) << ", the card's inside is "
                                          << Describe(inside);
    }
}

TEST_F(ScreenOverlapTest, TheOptionsBoxesStayInTheirRowsWhenFullScreenAnd3DAreTicked)
{
    // The menu's options as the game opens them; then the player ticks full screen with 3D on,
    // which brings up the wide-screen box.
    MySimpleOptionsDialog dialog(5, -1);
    dialog.Resize(400 - dialog.width / 2, (600 - dialog.height) / 2, dialog.width, dialog.height);
    ASSERT_FALSE(dialog.stretchCheckbox->visible) << "windowed without 3D there is nothing to stretch";
    dialog.threeDCheckbox->checked = true;
    dialog.fullScreenCheckbox->checked = true;
    dialog.CheckboxChecked(1, true);
    ASSERT_TRUE(dialog.stretchCheckbox->visible);
    const Rect body(12, 100, dialog.width - 24, dialog.height - 112);
    std::vector<Widget*> shown;
    for (Widget* child : dialog.widgets) {
        if (child != nullptr && child->visible && child->width > 0 && child->height > 0)
            shown.push_back(child);
    }
    const SimpleCheckbox& box = *dialog.stretchCheckbox;
    const Rect boxRect(box.x, box.y, box.width, box.height);
    EXPECT_TRUE(Inside(boxRect, body)) << "the box at " << Describe(boxRect) << ", the body below the header "
                                       << Describe(body);
    for (Widget* other : shown) {
        if (other == dialog.stretchCheckbox.get())
            continue;
        EXPECT_FALSE(Intersects(boxRect, Rect(other->x, other->y, other->width, other->height)))
            << "the box at " << Describe(boxRect) << " covers a widget at "
            << Describe(Rect(other->x, other->y, other->width, other->height));
    }
}

TEST_F(ScreenOverlapTest, ARecipePagesPicturesAndParagraphsKeepToTheirOwnRows)
{
    ASSERT_NE(PlayerAt(0), nullptr);
    int32_t pages = 0;
    for (const MenuItemInfo& entry : GetItemCatalog().entries) {
        if (!entry.hasRecipe)
            continue;
        ++pages;
        SCOPED_TRACE(entry.name);
        TutorialDialog page(false);
        page.ShowRecipe(entry);
        // What each row's pictures and words cover where the page draws them.
        std::vector<std::vector<Placed>> rows;
        for (size_t index = 0; index < page.GetRows().size(); ++index) {
            PlacementRecorder recorder;
            Graphics g(&recorder);
            const Point origin = page.GetRowOrigin(index);
            g.Translate(origin.x, origin.y);
            for (const RefPtr<Element>& element : page.GetRows()[index].elements)
                element->DrawScaled(g);
            rows.push_back(recorder.placed);
        }
        for (size_t a = 0; a < rows.size(); ++a) {
            for (size_t b = a + 1; b < rows.size(); ++b) {
                for (const Placed& upper : rows[a]) {
                    for (const Placed& lower : rows[b]) {
                        EXPECT_FALSE(Intersects(upper.shown, lower.shown))
                            << "row " << a << " draws " << Describe(upper.shown) << " over row " << b << "'s "
                            << Describe(lower.shown);
                    }
                }
            }
        }
    }
    EXPECT_GT(pages, 10);
}

// The main menu's buttons read down the menu board's light middle (y 240 to 540): each label clear
// of the next, the last one clear of the board's lower edge.
TEST_F(ScreenOverlapTest, TheMainMenusButtonsStandApartInsideTheBoardsLightMiddle)
{
    ASSERT_NE(PlayerAt(0), nullptr);
    MainMenu menu(*app);
    constexpr int32_t MiddleTop = 240;
    constexpr int32_t MiddleBottom = 540;
    // Text closer to an edge than this reads as touching it.
    constexpr int32_t Clearance = 8;
    int32_t previousBottom = MiddleTop;
    for (int id = 0; id < MainMenu::NameButtonId; ++id) {
        SimpleLabelButton& button = *menu.buttons[static_cast<size_t>(id)];
        SCOPED_TRACE(button.label.ToNarrowString());
        const Rect label = CoveredBy([&button](Graphics& g) {
            g.Translate(button.x, button.y);
            button.Draw(g);
        });
        ASSERT_GT(label.height, 0) << "the label is drawn";
        EXPECT_GT(label.y, previousBottom) << "clear of the label above";
        previousBottom = label.y + label.height;
    }
    EXPECT_LE(previousBottom, MiddleBottom - Clearance) << "the last label is clear of the board's edge";
}

// A new player's locks stand before the locked buttons inside the board's light middle, clear of
// its frame: where the row through a lock leaves the light of the board's middle, the lock keeps
// its distance.
TEST_F(ScreenOverlapTest, TheLocksOfANewPlayerKeepClearOfTheBoardsFrame)
{
    ASSERT_NE(PlayerAt(0), nullptr);
    MainMenu menu(*app);
    ASSERT_TRUE(menu.modesLocked && menu.secondCampaignLocked);
    auto* board = dynamic_cast<MemoryImage*>(IMAGE_MM_MENU);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(IMAGE_MM_LOCK, nullptr);
    // Where the board stands on the screen.
    constexpr int32_t BoardX = 237;
    constexpr int32_t BoardY = 148;
    constexpr int32_t Clearance = 4;
    const auto lightness = [board](int32_t bx, int32_t by) {
        const uint32_t pixel = board->GetBits()[static_cast<size_t>(by) * static_cast<size_t>(board->GetWidth()) + static_cast<size_t>(bx)];
        return static_cast<int32_t>(((pixel >> 16) & 0xFFu) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu));
    };
    int32_t locks = 0;
    for (const Placed& placed : DrawnPictures(menu)) {
        if (placed.picture != IMAGE_MM_LOCK)
            continue;
        ++locks;
        SCOPED_TRACE("the lock at " + Describe(placed.shown));
        const int32_t row = placed.shown.y + placed.shown.height / 2 - BoardY;
        ASSERT_TRUE(row >= 0 && row < board->GetHeight());
        // From the board's middle outwards to where its light ends.
        const int32_t middle = board->GetWidth() / 2;
        const int32_t light = lightness(middle, row);
        int32_t edge = middle;
        while (edge > 0 && std::abs(lightness(edge - 1, row) - light) < 60)
            --edge;
        EXPECT_GE(placed.shown.x, BoardX + edge + Clearance) << "the light middle starts at " << BoardX + edge;
    }
    EXPECT_EQ(locks, 3) << "Challenge, Relax and the second campaign";
}

// The customer introduction's texts (name, descriptions, labels) stand right of the portrait's
// frame with a gap, whichever customer it shows.
TEST_F(ScreenOverlapTest, TheCustomerIntroductionsTextsKeepClearOfThePortraitsFrame)
{
    constexpr int32_t Clearance = 8;
    for (const int32_t kind : { 0, 9, 13, 18, 20 }) {
        SCOPED_TRACE(kind);
        CustomerIntroDialog panel(kind);
        PlacementRecorder recorder;
        Graphics g(&recorder);
        panel.DrawPanel(g, 0, 0, 595, 225);
        const std::vector<Placed> frames = OfPictures(recorder.placed, { IMAGE_DIALOG_INNER_WINDOW });
        ASSERT_EQ(frames.size(), 1u);
        const int32_t frameRight = frames[0].shown.x + frames[0].shown.width;
        int32_t texts = 0;
        for (const Placed& picture : recorder.placed) {
            if (picture.picture == IMAGE_CHECKERBOX1 || picture.picture == IMAGE_DIALOG_INNER_WINDOW ||
                picture.shown.x + picture.shown.width <= frameRight)
                continue;
            ++texts;
            EXPECT_GE(picture.shown.x, frameRight + Clearance)
                << Describe(picture.shown) << " is drawn against the frame ending at x " << frameRight;
            // As wide as the level pages show it, no line runs off the panel's right side.
            EXPECT_LE(picture.shown.x + picture.shown.width, 595 - CustomerIntroDialog::TextRightMargin)
                << Describe(picture.shown) << " runs off the panel's text column";
        }
        EXPECT_GT(texts, 0) << "the texts are drawn";
    }
    // The dog walker's panel, whose closing line is the longest, for people to look at.
    CustomerIntroDialog dogWalker(20);
    MemoryImage shot;
    ResizeMemoryImage(shot, 595, 225);
    Graphics g(&shot);
    g.SetColor(Color(0x30, 0x50, 0x60));
    g.FillRect(0, 0, 595, 225);
    dogWalker.DrawPanel(g, 0, 0, 595, 225);
    const std::string shots = test::ShotFolder("chooser");
    std::filesystem::create_directories(shots);
    ImageLib::Image written(shot.GetBits(), shot.GetBitsWidth(), shot.GetBitsHeight(), false);
    ASSERT_TRUE(ImageLib::WritePNG(shots + "intro-dog-walker.png", written));
    EXPECT_EQ(test::PictureHash(shots + "intro-dog-walker.png"), 0xe2795fba1b35b9b0ull) << std::hex;
}

TEST_F(ScreenOverlapTest, TheBadgeStampedOnTheResultsCustomersPanelCoversNoRowAndNoStar)
{
    QuorvaneProfile* player = PlayerAt(0);
    ASSERT_NE(player, nullptr);
    app->active = true;
    app->GetBoardHost().dataFolder = test::GameDataFolder();
    struct Row {
        const char* name;
        std::vector<int32_t> hearts;
    };
    // A perfect level of few customers (the narrowest panel) and an expert one with a customer in
    // the one-star row, which the badge's corner reaches.
    const Row rows[] = {
        { "perfect, three customers", { 5, 5, 5 } },
        { "expert, one customer at one star", { 5, 5, 5, 5, 5, 5, 4, 4, 1 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        player->currentLevel = 0;
        Board* board = WonLevelServed(row.hearts);
        ASSERT_NE(board, nullptr);
        EndLevelScreen page(*app, board);
        ASSERT_TRUE(page.GetOutcome().perfect || page.GetOutcome().expert);
        page.SkipAll();
        ASSERT_EQ(page.GetState(), EndLevelScreen::Final);
        Image* badge = page.GetOutcome().perfect ? IMAGE_LS_BADGE_PERFECT : IMAGE_LS_BADGE_EXPERT;
        std::vector<Placed> badges;
        std::vector<Placed> others;
        for (const Placed& picture : OfPictures(DrawnPictures(page), { badge, IMAGE_LS_SERVICE_SLOT, IMAGE_LS_STAR_BIG }))
            (picture.picture == badge ? badges : others).push_back(picture);
        ASSERT_EQ(badges.size(), 1u);
        EXPECT_EQ(others.size(), 6u + static_cast<size_t>(page.GetTally().average)) << "six rows and the service stars";
        for (const Placed& other : others) {
            EXPECT_FALSE(Intersects(badges[0].shown, other.shown))
                << "the badge " << Describe(badges[0].shown) << " covers "
                << (other.picture == IMAGE_LS_STAR_BIG ? "a service star " : "a row's box ") << Describe(other.shown);
        }
    }
}

// The game's buttons are taller than the row the customers panel was first laid out for: the
// panel ends above the button row, whatever the buttons read.
TEST_F(ScreenOverlapTest, TheResultsCustomersPanelEndsAboveTheButtons)
{
    QuorvaneProfile* player = PlayerAt(14);
    ASSERT_NE(player, nullptr);
    app->active = true;
    app->GetBoardHost().dataFolder = test::GameDataFolder();
    // A level's results, and the fifteenth level's, which shows only its story button.
    for (const int32_t level : { 0, 14 }) {
        SCOPED_TRACE("level index " + std::to_string(level));
        player->currentLevel = level;
        Board* board = WonLevel(400, 100);
        ASSERT_NE(board, nullptr);
        EndLevelScreen page(*app, board);
        page.SkipAll();
        ASSERT_EQ(page.GetState(), EndLevelScreen::Final);
        std::vector<Placed> panel;
        std::vector<Placed> buttons;
        for (const Placed& picture :
             OfPictures(DrawnPictures(page), { IMAGE_LS_BOX_CHECKERS, IMAGE_DIALOG_BUTTON, IMAGE_DIALOG_BUTTON_BIG })) {
            if (picture.picture != IMAGE_LS_BOX_CHECKERS)
                buttons.push_back(picture);
            else if (picture.shown.y >= page.GetCustomersPanelRect().y)
                panel.push_back(picture);
        }
        ASSERT_FALSE(panel.empty());
        ASSERT_FALSE(buttons.empty());
        for (const Placed& button : buttons) {
            for (const Placed& piece : panel) {
                EXPECT_LE(piece.shown.y + piece.shown.height, button.shown.y)
                    << "the panel's piece " << Describe(piece.shown) << " reaches the button " << Describe(button.shown);
            }
        }
    }
}

// The trophy dialog the results page opens over itself ends well above the page's row of buttons:
// with the four trophies the page's developer switch queues, and with each trophy of the game
// alone, placed as the page places the four, so that the longest description shows too.
TEST_F(ScreenOverlapTest, TheTrophyDialogEndsWellAboveTheResultsButtons)
{
    constexpr int32_t LeastRoom = 10;
    QuorvaneProfile* player = PlayerAt(1);
    ASSERT_NE(player, nullptr);
    app->active = true;
    app->GetBoardHost().dataFolder = test::GameDataFolder();
    player->currentLevel = 0;
    Board* board = WonLevel(400, 100);
    ASSERT_NE(board, nullptr);
    TrophyTestSwitch = true;
    EndLevelScreen page(*app, board);
    page.SkipAll();
    ASSERT_TRUE(page.AreTrophiesWaiting());
    int32_t buttonsTop = page.height;
    for (const Placed& button : OfPictures(DrawnPictures(page), { IMAGE_DIALOG_BUTTON, IMAGE_DIALOG_BUTTON_BIG }))
        buttonsTop = std::min(buttonsTop, button.shown.y);
    ASSERT_LT(buttonsTop, page.height) << "the page shows its buttons";

    page.ButtonDepress(EndLevelScreen::PanelButtonId);
    auto* opened = dynamic_cast<TrophyDialog*>(app->GetDialog(TrophyDialog::DialogId));
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->GetTrophyList().size(), 4u);
    EXPECT_LE(opened->y + opened->height + LeastRoom, buttonsTop)
        << "the dialog of four trophies ends at " << opened->y + opened->height << ", the buttons start at "
        << buttonsTop;
    ASSERT_EQ(opened->y, (page.height - opened->height) / 2) << "the page centres the dialog";
    for (int32_t index = 0; index < TrophyMgr::TrophyCount; ++index) {
        SCOPED_TRACE("trophy " + std::to_string(index));
        TrophyDialog alone(false, 0, app->GetTrophyMgr(), -1, index);
        ASSERT_TRUE(alone.ShowsTrophySection());
        const int32_t bottom = (page.height - alone.height) / 2 + alone.height;
        EXPECT_LE(bottom + LeastRoom, buttonsTop) << "the dialog ends at " << bottom << ", the buttons start at "
                                                  << buttonsTop;
    }
    app->KillDialog(TrophyDialog::DialogId);
    app->ProcessDelayedDeletes();
}

// Each row's portraits stand inside its box, the last as far from the box's right edge as the
// first from its left (a player saw the eleventh figure of a row touch the box's edge).
TEST_F(ScreenOverlapTest, TheResultsPortraitsKeepClearOfTheirRowsEdges)
{
    QuorvaneProfile* player = PlayerAt(0);
    ASSERT_NE(player, nullptr);
    app->active = true;
    app->GetBoardHost().dataFolder = test::GameDataFolder();
    const std::vector<std::vector<int32_t>> levels = { { 5, 5, 4 }, { 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3 } };
    for (const std::vector<int32_t>& hearts : levels) {
        SCOPED_TRACE(std::to_string(hearts.size()) + " customers");
        player->currentLevel = 0;
        Board* board = WonLevelServed(hearts);
        ASSERT_NE(board, nullptr);
        EndLevelScreen page(*app, board);
        page.SkipAll();
        ASSERT_EQ(page.GetState(), EndLevelScreen::Final);
        std::vector<Placed> boxes;
        std::vector<Placed> faces;
        for (const Placed& picture : OfPictures(DrawnPictures(page), { IMAGE_LS_SERVICE_SLOT, IMAGE_CUSTOMERS_MICRO }))
            (picture.picture == IMAGE_LS_SERVICE_SLOT ? boxes : faces).push_back(picture);
        // A row's portraits come as one picture, their union.
        ASSERT_FALSE(faces.empty());
        for (const Placed& face : faces) {
            const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const Placed& b) { return Intersects(b.shown, face.shown); });
            ASSERT_NE(box, boxes.end()) << "a portrait outside every row " << Describe(face.shown);
            EXPECT_GE(face.shown.x - box->shown.x, 6) << Describe(face.shown) << " in " << Describe(box->shown);
            EXPECT_GE(box->shown.x + box->shown.width - (face.shown.x + face.shown.width), 6)
                << Describe(face.shown) << " in " << Describe(box->shown);
        }
    }
}

// The header's goal and best boxes: each red label stands on a light tag just above its value, as
// wide as the wider of the two and centred on them, so that the tag reads as the pair's box and
// not as an empty bar beside a value left below it.
TEST_F(ScreenOverlapTest, TheResultsHeaderTagsEachLabelOverItsOwnValue)
{
    QuorvaneProfile* player = PlayerAt(1);
    ASSERT_NE(player, nullptr);
    app->active = true;
    app->GetBoardHost().dataFolder = test::GameDataFolder();
    player->SetLevelResult(0, 3.0f, 1234);
    player->currentLevel = 0;
    Board* board = WonLevel(400, 0);
    ASSERT_NE(board, nullptr);
    EndLevelScreen page(*app, board);
    page.SkipAll();
    std::vector<Placed> tags;
    for (const Placed& picture : OfPictures(DrawnPictures(page), { IMAGE_LS_CHARBOX_SMALL })) {
        if (picture.shown.y < 60)
            tags.push_back(picture);
    }
    ASSERT_EQ(tags.size(), 2u) << "the goal's tag and the best result's";
    std::sort(tags.begin(), tags.end(), [](const Placed& a, const Placed& b) { return a.shown.x < b.shown.x; });
    Font* font = FONT_MEDIUM;
    ASSERT_NE(font, nullptr);
    ASSERT_NE(IMAGE_LS_STAR_SMALL, nullptr);
    struct Box {
        const char* name;
        int32_t labelWidth;
        int32_t valueWidth;
        int32_t centreX;
    };
    // The value lines as the boxes write them: the goal, and the best score with its three stars.
    const Box boxes[] = {
        { "goal", font->StringWidth(GetLocString(StringId::GoalLevel)), font->StringWidth(DualString("$300")),
          (page.titleLeft - 15) / 2 + 15 },
        { "best", font->StringWidth(GetLocString(StringId::BestLevel)),
          font->StringWidth(DualString("$1,234")) + 4 + 3 * IMAGE_LS_STAR_SMALL->GetWidth(),
          page.titleRight + (page.width - page.titleRight - 15) / 2 },
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(boxes[i].name);
        const Rect& tag = tags[i].shown;
        const int32_t wider = std::max(boxes[i].labelWidth, boxes[i].valueWidth);
        EXPECT_LE(std::abs(tag.x + tag.width / 2 - boxes[i].centreX), 2) << "the tag " << Describe(tag);
        EXPECT_GE(tag.width, wider) << "the tag " << Describe(tag);
        EXPECT_LE(tag.width, wider + 40) << "the tag " << Describe(tag) << " reaches far beyond its words";
    }
}

} // namespace
} // namespace Vorn
