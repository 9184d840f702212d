// The main menu's two cached pictures (the diner with its board, and the board that drops in
// during the opening) and its trophy shelf, on the generated campaign without a window, with
// small flat pictures standing in for the menu's own.
#include "game/screens/MainMenu.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/app/HostedCampaign.h"
#include "tests/support/TestFolders.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

void Flat(MemoryImage& picture, int32_t w, int32_t h, const Color& colour)
{
    picture.Create(w, h);
    Graphics g(&picture);
    g.SetColor(colour);
    g.FillRect(0, 0, w, h);
    picture.CommitBits();
}

uint32_t PixelAt(MemoryImage& picture, int32_t x, int32_t y)
{
    return picture.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(picture.GetBitsWidth()) + static_cast<size_t>(x)];
}

// The colour within one step a channel: a picture blended onto clear pixels keeps its colour to
// the rounding of its blend.
testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    for (const int shift : { 0, 8, 16 }) {
        const int a = static_cast<int>((actual >> shift) & 0xFFu);
        const int e = static_cast<int>((expected >> shift) & 0xFFu);
        if (a < e - 1 || a > e + 1)
            return testing::AssertionFailure() << "channel " << shift / 8 << " is " << a << ", not " << e;
    }
    return testing::AssertionSuccess();
}

constexpr uint32_t Red = 0xFFC00000u;
constexpr uint32_t Blue = 0xFF0000C0u;
constexpr uint32_t Green = 0xFF00A000u;
constexpr uint32_t BoardColour = 0xFFE0D0B0u;

class MenuPictures : public testing::Test {
protected:
    // The generated data set, written once for the whole suite.
    static test::TempFolder& DataFolder()
    {
        static test::TempFolder folder("menu-pictures-data");
        return folder;
    }

    static void SetUpTestSuite() { test::WriteCampaignData(DataFolder()); }

    void SetUp() override
    {
        test::LoadCampaign(app, DataFolder().path);
        if (HasFatalFailure())
            return;
        ASSERT_NE(test::ChooseNewPlayer(app, "Ann"), nullptr);
        app.SetCheatsEnabled(true);
        // A background in stripes, so that a misplaced copy shows.
        background.Create(800, 600);
        {
            Graphics paint(&background);
            for (int32_t y = 0; y < 600; y += 50) {
                paint.SetColor(Color((y * 7) & 0xFF, 200 - y / 4, 90));
                paint.FillRect(0, y, 800, 50);
            }
        }
        background.CommitBits();
        Flat(board, 340, 400, Color(0xE0, 0xD0, 0xB0));
        Flat(welcome, 140, 40, Color(0xC0, 0, 0));
        Flat(lock, 24, 28, Color(0, 0, 0xC0));
        IMAGE_MM_BACKGROUND = &background;
        IMAGE_MM_MENU = &board;
        IMAGE_MM_WELCOME = &welcome;
        IMAGE_MM_LOCK = &lock;
    }

    void TearDown() override
    {
        IMAGE_MM_BACKGROUND = nullptr;
        IMAGE_MM_MENU = nullptr;
        IMAGE_MM_WELCOME = nullptr;
        IMAGE_MM_LOCK = nullptr;
        SetItemCoordsTable(nullptr);
    }

    test::TempFolder folder { "vorn-menu-pictures" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    test::UserDataFolderScope folders { folder.path };
    MyApp app;
    MemoryImage background;
    MemoryImage board;
    MemoryImage welcome;
    MemoryImage lock;
};

// The menu drawn on an opaque black screen.
std::vector<uint32_t> DrawnMenu(MainMenu& menu)
{
    MemoryImage screen;
    Flat(screen, 800, 600, Color(0, 0, 0));
    Graphics g(&screen);
    menu.Draw(g);
    const uint32_t* bits = screen.GetBits();
    return std::vector<uint32_t>(bits, bits + 800 * 600);
}

TEST_F(MenuPictures, WithoutA3DDisplayTheDinerAndItsBoardAreOnePictureThatLooksTheSame)
{
    // Without the player's greeting and locks nothing is drawn over the background and the board.
    IMAGE_MM_WELCOME = nullptr;
    IMAGE_MM_LOCK = nullptr;
    MemoryImage direct;
    Flat(direct, 800, 600, Color(0, 0, 0));
    {
        Graphics g(&direct);
        g.DrawImage(&background, 0, 0);
        g.DrawImage(&board, 237, 148);
    }
    const uint32_t* bits = direct.GetBits();
    const std::vector<uint32_t> expected(bits, bits + 800 * 600);

    MainMenu menu(app);
    ASSERT_NE(menu.cachedBackground, nullptr) << "made with the menu";
    // Once made, the menu draws the picture, not the two it was made from.
    IMAGE_MM_BACKGROUND = nullptr;
    IMAGE_MM_MENU = nullptr;
    const std::vector<uint32_t> drawn = DrawnMenu(menu);
    EXPECT_TRUE(drawn == expected);
    EXPECT_TRUE(Near(drawn[800 * 160 + 250], BoardColour));
    EXPECT_TRUE(Near(drawn[800 * 10 + 10], 0xFF00C85Au)) << "the first stripe, (0, 200, 90)";
}

TEST_F(MenuPictures, TheOpeningsBoardCarriesTheGreetingAndTheLocksOfThePlayer)
{
    MainMenu menu(app);
    ASSERT_TRUE(menu.modesLocked);
    ASSERT_TRUE(menu.secondCampaignLocked);
    ASSERT_EQ(menu.cachedBoard, nullptr) << "made when an opening starts";
    menu.StartOpening();
    ASSERT_NE(menu.cachedBoard, nullptr);
    MemoryImage& cached = *menu.cachedBoard;
    ASSERT_EQ(cached.GetWidth(), 340);
    ASSERT_EQ(cached.GetHeight(), 400);
    for (const auto& button : menu.buttons)
        EXPECT_FALSE(button->visible) << "the buttons show when the opening ends";

    // Screen points of the menu, less the board's corner (237, 148).
    struct Spot {
        const char* what;
        int32_t x;
        int32_t y;
        uint32_t colour;
    };
    const SimpleLabelButton& challenge = *menu.buttons[1];
    const SimpleLabelButton& expert = *menu.buttons[3];
    const Spot spots[] = {
        { "the greeting of a new player", 330 + 70, 177 + 20, Red },
        { "the lock before Challenge", challenge.x - 12, challenge.y + 9 + 14, Blue },
        { "the lock before the second campaign", expert.x - 12, expert.y + 9 + 14, Blue },
        { "the board itself", 237 + 20, 148 + 380, BoardColour },
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        EXPECT_TRUE(Near(PixelAt(cached, spot.x - 237, spot.y - 148), spot.colour));
    }

    // At rest after its drop the board stands at (237, 148) with all it carries.
    menu.openingCounter = 55;
    const std::vector<uint32_t> drawn = DrawnMenu(menu);
    EXPECT_TRUE(Near(drawn[800 * (177 + 20) + 330 + 70], Red));

    // Once the opening is over, the developer key for the opening makes the board afresh.
    menu.openingCounter = 60;
    menu.Update();
    ASSERT_EQ(menu.openingCounter, 0);
    ASSERT_TRUE(menu.buttons[0]->visible);
    Flat(welcome, 140, 40, Color(0, 0xA0, 0));
    menu.KeyChar(u'd');
    ASSERT_NE(menu.cachedBoard, nullptr);
    EXPECT_TRUE(Near(PixelAt(*menu.cachedBoard, 330 + 70 - 237, 177 + 20 - 148), Green));
}

// After loading, the application starts the opening and then refreshes the player, as it does for
// a returning player: the board that drops in carries the name, so the name's own button waits
// for the opening's end instead of standing over the empty spot and then beside the falling board.
TEST_F(MenuPictures, TheNameButtonWaitsForTheOpeningOfAReturningPlayer)
{
    MainMenu menu(app);
    ASSERT_TRUE(menu.buttons[MainMenu::NameButtonId]->visible) << "shown with a player";
    menu.StartOpening();
    menu.RefreshPlayer();
    EXPECT_FALSE(menu.buttons[MainMenu::NameButtonId]->visible);
    menu.openingCounter = 60;
    menu.Update();
    ASSERT_EQ(menu.openingCounter, 0);
    EXPECT_TRUE(menu.buttons[MainMenu::NameButtonId]->visible);
    // With no opening running the refresh shows the name at once.
    menu.buttons[MainMenu::NameButtonId]->SetVisible(false);
    menu.RefreshPlayer();
    EXPECT_TRUE(menu.buttons[MainMenu::NameButtonId]->visible);
}

TEST_F(MenuPictures, TheNamesHoverColourFadesInAndOutOverFiveUpdates)
{
    MainMenu menu(app);
    SimpleLabelButton& name = *menu.buttons[MainMenu::NameButtonId];
    struct Hover {
        const char* name;
        bool over;
        std::vector<double> alphas;
    };
    const Hover hovers[] = {
        { "the pointer enters", true, { 0.2, 0.4, 0.6, 0.8, 1.0, 1.0 } },
        { "the pointer leaves", false, { 0.8, 0.6, 0.4, 0.2, 0.0, 0.0 } },
    };
    for (const Hover& hover : hovers) {
        SCOPED_TRACE(hover.name);
        name.SetIsOver(hover.over);
        if (hover.over)
            name.MouseEnter();
        else
            name.MouseLeave();
        for (const double alpha : hover.alphas) {
            name.Update();
            EXPECT_NEAR(name.overAlpha, alpha, 1e-9);
        }
    }
}

TEST_F(MenuPictures, EveryTrophyEarnedPutsTheThirdFlagOnTheShelf)
{
    TrophyMgr& trophies = app.GetTrophyMgr();
    ASSERT_TRUE(trophies.Init()) << trophies.GetErrorText().ToNarrowString();
    ASSERT_FALSE(trophies.GetTrophies().empty());
    struct Row {
        const char* what;
        bool allTrophies;
        bool storyDone;
        int32_t shelf;
    };
    const Row rows[] = {
        { "a new player", false, false, 0 },
        { "the story done", false, true, 1 },
        { "every trophy", true, false, 3 },
        { "every trophy and the story", true, true, 3 },
    };
    QuorvaneProfile* player = app.GetCurrentProfile();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        player->campaigns[0].completed = row.storyDone;
        MainMenu menu(app);
        for (const auto& trophy : trophies.GetTrophies())
            trophy->earned = row.allTrophies;
        menu.RefreshPlayer();
        EXPECT_EQ(menu.shelfLevel, row.shelf);
    }
}

} // namespace
} // namespace Vorn
