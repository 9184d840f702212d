/*
 * Draws items and dishes onto small in-memory canvases and checks single pixels against positions
 * worked out by hand. A Scene registers pictures and a placement table as globals, an item is made
 * and given its state, it draws onto a black canvas, and the pixels are read back with small tint
 * errors snapped away. The derived scenes supply a donut, a set of power-up icons and a burger
 * with differently coloured parts. Because the registration is global, a scene has to stay alive
 * while its items are drawn. The last test draws generated pictures and compares a hash of the
 * whole canvas.
 */
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/SaladItem.h"
#include "game/items/dishes/SandwichItem.h"
#include "game/items/dishes/SoupItem.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceTable.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/WindowShot.h"
#include "tests/game/items/core/MadeItems.h"
#include "tools/datagen/Catalog.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::Hex;
using test::NewFilled;
using test::NewImage;

constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t Green = 0xFF00FF00u;
constexpr uint32_t Red = 0xFFFF0000u;

// Pictures and placement values for one test: every picture shown and the coordinates table are
// withdrawn at the end of the scope.
class Scene {
public:
    // The table is one global pointer: when two scenes are alive, the one constructed later
    // supplies the values.
    Scene() { SetItemCoordsTable(&table); }
    ~Scene()
    {
        // The globals hold raw pointers, so they are cleared here, before the members that own the
        // pictures are destroyed.
        for (const ResourceId id : shown)
            ClearResourceGlobal(id);
        SetItemCoordsTable(nullptr);
        FreeGreyImageCache();
    }
    // A copy would clear the same globals a second time, while the first scene may still be in
    // use.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The type shows the picture with its anchor at (ox, oy).
    ItemCoords& ShowType(int32_t type, std::unique_ptr<MemoryImage> picture, int32_t ox, int32_t oy)
    {
        Show(GetItemTypeImageId(type), std::move(picture));
        ItemCoords& coords = *table.Edit(type);
        coords.ox = ox;
        coords.oy = oy;
        return coords;
    }
    MemoryImage* Show(ResourceId id, std::unique_ptr<MemoryImage> picture)
    {
        // Taken before the move below leaves picture empty; the scene keeps ownership, and the
        // returned pointer lets a caller set the cel columns.
        MemoryImage* raw = picture.get();
        SetResourceGlobal(id, raw);
        pictures.push_back(std::move(picture));
        shown.push_back(id);
        return raw;
    }

    ItemCoordsTable table;

private:
    std::vector<std::unique_ptr<MemoryImage>> pictures;
    std::vector<ResourceId> shown;
};

// The pixel with channels within 16 of full or none snapped to them: tinted blits such as the
// glows land a step or two short of their tint.
uint32_t Snap(uint32_t pixel)
{
    // Alpha passes unchanged. 0xFF00F208 becomes 0xFF00FF00, while a channel such as 0x40 is kept,
    // so expected colours need channels of 0, 0xFF or 0x10 to 0xEF to be matched.
    uint32_t snapped = pixel & 0xFF000000u;
    for (const int shift : {16, 8, 0}) {
        uint32_t channel = (pixel >> shift) & 0xFFu;
        channel = channel >= 0xF0u ? 0xFFu : channel <= 0x0Fu ? 0u : channel;
        snapped |= channel << shift;
    }
    return snapped;
}

uint32_t PixelAt(MemoryImage& image, int32_t x, int32_t y)
{
    return Snap(GetImagePixel(image, x, y));
}

std::unique_ptr<MemoryImage> Canvas(int32_t width, int32_t height)
{
    return NewFilled(width, height, Black);
}

using test::MakeItem;

// A 4 x 4 grey donut at (10, 10) with its anchor in its middle: the picture covers 8 to 11, its
// glow (margin 4, three spreading passes) 5 to 14.
struct DonutScene : Scene {
    // At brightness 255 a lit picture is added to itself in full, so the grey 0x40 reads 0x80; the
    // tests of lit items rely on that doubling.
    DonutScene() { ShowType(ItemType::Donut, NewFilled(4, 4, 0xFF404040u), 2, 2).brightness = 255; }
};

TEST(ItemDrawing, AnItemShowsItsPictureAtTheAnchor)
{
    DonutScene scene;
    // 10.9 is cut to 10, not rounded: the picture starts at 10 - 2 = 8, and pixel 12 stays black.
    RefPtr<Item> item = MakeItem(ItemType::Donut, 10.9f, 10.9f);
    auto canvas = Canvas(20, 20);
    Graphics g(canvas.get());
    item->Draw(g);
    EXPECT_EQ(Hex(PixelAt(*canvas, 8, 8)), Hex(0xFF404040u));
    EXPECT_EQ(Hex(PixelAt(*canvas, 11, 11)), Hex(0xFF404040u));
    EXPECT_EQ(Hex(PixelAt(*canvas, 12, 12)), Hex(Black));
    EXPECT_EQ(Hex(PixelAt(*canvas, 7, 7)), Hex(Black));
    EXPECT_EQ(item->glowImage, nullptr);
}

TEST(ItemDrawing, LitItemsGlowAndBrighten)
{
    struct Row {
        const char* name;
        bool highlighted;
        bool flashOn;
        bool isPart;
        uint32_t glow;
        uint32_t picture;
    };
    static const Row rows[] = {
        {"hovered glows green", true, false, false, Green, 0xFF808080u},
        {"flashing glows red", false, true, false, Red, 0xFF808080u},
        {"a dish part is only brightened", true, false, true, Black, 0xFF808080u},
        {"unlit", false, false, false, Black, 0xFF404040u},
    };
    DonutScene scene;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new item for every row, because an item keeps its glow picture from one draw to the
        // next.
        RefPtr<Item> item = MakeItem(ItemType::Donut, 10.0f, 10.0f);
        item->highlighted = row.highlighted;
        item->flashOn = row.flashOn;
        item->isPart = row.isPart;
        // A power-up makes the glow from the item drawn into a picture, the icons left out here.
        if (!row.isPart)
            item->AddPowerup(0, 500);
        item->showPowerups = false;
        auto canvas = Canvas(20, 24);
        Graphics g(canvas.get());
        item->Draw(g);
        // Three passes beyond the picture's 8 to 11 reach 5 to 14, so 5 is the outermost glow
        // pixel, while 4 lies inside the margin but stays untouched.
        EXPECT_EQ(Hex(PixelAt(*canvas, 5, 5)), Hex(row.glow));
        EXPECT_EQ(Hex(PixelAt(*canvas, 14, 7)), Hex(row.glow));
        EXPECT_EQ(Hex(PixelAt(*canvas, 4, 4)), Hex(Black));
        EXPECT_EQ(Hex(PixelAt(*canvas, 9, 9)), Hex(row.picture));
    }
}

TEST(ItemDrawing, AFlashGlowsRedInItsLitPhasesOnly)
{
    DonutScene scene;
    RefPtr<Item> item = MakeItem(ItemType::Donut, 10.0f, 10.0f);
    item->StartFlash();
    for (int32_t update = 1; update <= 60; ++update) {
        item->Update();
        // A new canvas each time, so the red of an earlier update cannot linger into a dark phase.
        auto canvas = Canvas(20, 20);
        Graphics g(canvas.get());
        item->Draw(g);
        // Phases last 20 updates: lit for 1 to 20, dark for 21 to 40, lit again for 41 to 60.
        const bool lit = update <= 20 || update >= 41;
        EXPECT_EQ(Hex(PixelAt(*canvas, 6, 6)), Hex(lit ? Red : Black)) << "after update " << update;
    }
}

TEST(ItemDrawing, TheGlowPictureIsKeptUntilTheLookChanges)
{
    DonutScene scene;
    RefPtr<Item> item = MakeItem(ItemType::Donut, 10.0f, 10.0f);
    ASSERT_TRUE(item->PrepareGlow());
    // The item owns this picture and drops it in AddPowerup below, after which the pointer is no
    // longer used.
    Image* glow = item->glowImage.get();
    ASSERT_NE(glow, nullptr);
    // The 4-pixel picture plus a margin of 4 on both sides.
    EXPECT_EQ(glow->GetWidth(), 12);
    ASSERT_TRUE(item->PrepareGlow());
    EXPECT_EQ(item->glowImage.get(), glow);
    item->AddPowerup(1, 100);
    EXPECT_EQ(item->glowImage, nullptr);
    // With power-ups the glow is drawn around the picture and the icon row under it.
    ASSERT_TRUE(item->PrepareGlow());
    // Picture 4, icon room 30, and the margin of 4 above and below.
    EXPECT_EQ(item->glowImage->GetHeight(), 4 + 30 + 8);
    item->SetDisplayType(ItemType::Coffee);
    EXPECT_EQ(item->glowImage, nullptr);
}

TEST(ItemDrawing, InFlightItemsGlowWithoutBrightening)
{
    DonutScene scene;
    RefPtr<Item> item = MakeItem(ItemType::Donut, 10.0f, 10.0f);
    item->highlighted = true;
    item->flashOn = true;
    auto canvas = Canvas(20, 20);
    Graphics g(canvas.get());
    item->DrawWithGlow(g);
    // With both flags set the red flash wins over the green hover.
    EXPECT_EQ(Hex(PixelAt(*canvas, 6, 6)), Hex(Red));
    EXPECT_EQ(Hex(PixelAt(*canvas, 9, 9)), Hex(0xFF404040u));
    EXPECT_TRUE(item->flashOn);
    // DrawWithGlow clears the hover flag but leaves the flash as it was.
    EXPECT_FALSE(item->highlighted);
}

TEST(ItemDrawing, NoItemDrawsNothingNotEvenItsPowerups)
{
    Scene scene;
    // The icon has a picture here, so a blank canvas cannot come from a missing one.
    scene.Show(IMAGE_POWERUP_COOKIE_ID, NewFilled(4, 4, 0xFFFFFFFFu));
    RefPtr<Item> item = MakeItem(153, 10.0f, 10.0f);
    item->AddPowerup(0, 500);
    item->highlighted = true;
    auto canvas = Canvas(20, 20);
    Graphics g(canvas.get());
    item->Draw(g);
    EXPECT_TRUE(test::HasPixels(*canvas, std::vector<uint32_t>(400, Black)));
}

// Six icons of distinct colours, each a 2 x 2 picture of one cel.
struct IconScene : Scene {
    IconScene()
    {
        // The six icon ids follow one another, slot 0 first, so a slot number added to the first
        // id finds its picture. The icon point set below lies 20 under the item, at y 30 for an
        // item at y 10.
        for (int32_t slot = 0; slot < 6; ++slot)
            Show(static_cast<ResourceId>(IMAGE_POWERUP_COOKIE_ID + slot), NewFilled(2, 2, IconColour(slot)));
        ItemCoords& coords = ShowType(ItemType::Donut, NewFilled(2, 2, 0xFF404040u), 1, 1);
        coords.puX = 0;
        coords.puY = 20;
    }
    // Red rises by 0x20 per slot over full blue: slot 0 gives 0xFF2000FF and slot 5 gives
    // 0xFFC000FF. None of these channels falls where Snap would change it.
    static uint32_t IconColour(int32_t slot) { return 0xFF0000FFu | (0x20u * static_cast<uint32_t>(slot + 1)) << 16; }
};

// The colours drawn along the icon row of an item at (50, 10): one entry per 8 pixels from x 18.
std::vector<uint32_t> IconRow(Item& item)
{
    auto canvas = Canvas(100, 40);
    Graphics g(canvas.get());
    item.Draw(g);
    std::vector<uint32_t> row;
    // Icons stand 16 apart and a row of n starts at 50 - 8n, so steps of 8 from 18 meet the left
    // edge of the icons whether there are one, two or three: 42, 34 or 26.
    for (int32_t x = 18; x < 82; x += 8)
        row.push_back(PixelAt(*canvas, x, 30));
    return row;
}

TEST(ItemDrawing, PowerupIconsStandInACentredRow)
{
    IconScene scene;
    RefPtr<Item> item = MakeItem(ItemType::Donut, 50.0f, 10.0f);
    // Level 500 is above the last 300 ticks, so these icons do not blink.
    item->AddPowerup(0, 500);
    item->AddPowerup(2, 500);
    // Two icons from 16 pixels left of the icon point: x 34 and 50.
    const uint32_t c0 = IconScene::IconColour(0);
    const uint32_t c2 = IconScene::IconColour(2);
    const uint32_t c5 = IconScene::IconColour(5);
    EXPECT_EQ(IconRow(*item), (std::vector<uint32_t> {Black, Black, c0, Black, c2, Black, Black, Black}));
    // A third re-centres the row: 26, 42, 58.
    item->AddPowerup(5, 500);
    EXPECT_EQ(IconRow(*item), (std::vector<uint32_t> {Black, c0, Black, c2, Black, c5, Black, Black}));

    // In its last 300 ticks an icon blinks in 20-tick phases and keeps its room while hidden.
    item->powerupLevels[2] = 250; // 250 / 20 = 12: shown
    EXPECT_EQ(IconRow(*item), (std::vector<uint32_t> {Black, c0, Black, c2, Black, c5, Black, Black}));
    item->powerupLevels[2] = 239; // 11: hidden
    EXPECT_EQ(IconRow(*item), (std::vector<uint32_t> {Black, c0, Black, Black, Black, c5, Black, Black}));

    // The whole row blinks while powerupBlink runs.
    item->powerupBlink = 10;
    EXPECT_EQ(IconRow(*item), std::vector<uint32_t>(8, Black));
    item->powerupBlink = 25;
    // The row is visible again at 25, but slot 2 stays hidden through its own level of 239.
    EXPECT_EQ(IconRow(*item), (std::vector<uint32_t> {Black, c0, Black, Black, Black, c5, Black, Black}));

    item->showPowerups = false;
    EXPECT_EQ(IconRow(*item), std::vector<uint32_t>(8, Black));
}

// With level mode 2, slot 1 is drawn with the picture of slot 2, while slot 3 keeps its own. Two
// icons start at x 34 and 50, entries 2 and 4 of the row.
TEST(ItemDrawing, RelaxPlayShowsMoneyIconsInPlaceOfFour)
{
    class RelaxBoard : public BoardQueries {
    public:
        bool IsPaused() override { return false; }
        bool IsWaitingFlagSet() override { return false; }
        int32_t GetLevelMode() override { return 2; }
        BoardLesson* GetTutorial() override { return nullptr; }
        bool IsTutorialActive() override { return false; }
    };
    class RelaxApp : public GameAppQueries {
    public:
        BoardQueries* GetCurrentBoard() override { return &board; }
        bool CheatsEnabled() override { return false; }
        bool IsTransitionRunning() override { return false; }
        RelaxBoard board;
    };
    IconScene scene;
    RelaxApp app;
    SetGameAppQueries(&app);
    RefPtr<Item> item = MakeItem(ItemType::Donut, 50.0f, 10.0f);
    item->AddPowerup(1, 500);
    item->AddPowerup(3, 500);
    const std::vector<uint32_t> row = IconRow(*item);
    // Unregistered before app goes out of scope, since the global would otherwise be left pointing
    // at a destroyed local object.
    SetGameAppQueries(nullptr);
    EXPECT_EQ(row, (std::vector<uint32_t> {Black, Black, IconScene::IconColour(2), Black, IconScene::IconColour(3),
                                           Black, Black, Black}));
}

TEST(ItemDrawing, AnimatedIconsPickTheirCelByLevel)
{
    Scene scene;
    // Two columns: cel (L / 20) mod 2. Three rows: cel (L / 4) mod 3.
    scene.Show(IMAGE_POWERUP_COOKIE_ID, NewImage(4, 2, {0xFF000011u, 0xFF000011u, 0xFF000022u, 0xFF000022u,
                                                        0xFF000011u, 0xFF000011u, 0xFF000022u, 0xFF000022u}))
        ->columns = 2;
    auto rows = NewImage(2, 6, {0xFF000033u, 0xFF000033u, 0xFF000033u, 0xFF000033u, 0xFF000044u, 0xFF000044u,
                                0xFF000044u, 0xFF000044u, 0xFF000055u, 0xFF000055u, 0xFF000055u, 0xFF000055u});
    rows->rows = 3;
    scene.Show(IMAGE_POWERUP_ALLHAPPY_ID, std::move(rows));
    scene.ShowType(ItemType::Donut, NewFilled(2, 2, 0xFF404040u), 1, 1).puY = 20;
    struct Row {
        int32_t slot;
        int32_t level;
        uint32_t colour;
    };
    // Worked through: 420 / 20 = 21 is odd and gives the second column; 400 / 4 = 100 leaves 1 and
    // gives the second row, 408 / 4 = 102 leaves 0 and gives the first. The levels stay above 300
    // so that no icon is in its blinking phase.
    static const Row cases[] = {
        {0, 400, 0xFF000011u}, {0, 420, 0xFF000022u}, {0, 440, 0xFF000011u},
        {1, 400, 0xFF000044u}, {1, 404, 0xFF000055u}, {1, 408, 0xFF000033u}, {1, 412, 0xFF000044u},
    };
    for (const Row& row : cases) {
        RefPtr<Item> item = MakeItem(ItemType::Donut, 50.0f, 10.0f);
        item->AddPowerup(row.slot, row.level);
        auto canvas = Canvas(100, 40);
        Graphics g(canvas.get());
        item->Draw(g);
        EXPECT_EQ(Hex(PixelAt(*canvas, 42, 30)), Hex(row.colour)) << row.slot << " at " << row.level;
    }
}

TEST(ItemDrawing, SteamRisesAboveHotDrinksOneCelEverySixTicks)
{
    Scene scene;
    scene.ShowType(ItemType::Coffee, NewFilled(4, 6, 0xFF404040u), 2, 6);
    auto steam = NewImage(4, 9, std::vector<uint32_t>(36, 0));
    for (int32_t cel = 0; cel < 3; ++cel)
        for (int32_t i = 0; i < 12; ++i)
            steam->GetBits()[cel * 12 + i] = 0xFF0000A0u + static_cast<uint32_t>(cel);
    steam->BitsChanged();
    steam->rows = 3;
    scene.Show(IMAGE_FOOD_STEAM_ID, std::move(steam));
    RefPtr<Item> item = MakeItem(ItemType::Coffee, 20.0f, 30.0f);
    item->CreateEffect();
    EXPECT_TRUE(item->steam);
    struct Row {
        int32_t age;
        uint32_t colour;
    };
    // The 4 x 3 cel is centred on x 20 and ends 12 pixels below the picture's top (y 24): y 33 to 35.
    for (const Row& row : {Row {0, 0xFF0000A0u}, Row {5, 0xFF0000A0u}, Row {6, 0xFF0000A1u}, Row {12, 0xFF0000A2u},
                           Row {18, 0xFF0000A0u}}) {
        // Age is set directly instead of running updates; age / 6 picks the cel and wraps after
        // three, so 18 shows the first again.
        item->age = row.age;
        auto canvas = Canvas(40, 40);
        Graphics g(canvas.get());
        item->DrawEffect(g);
        EXPECT_EQ(Hex(PixelAt(*canvas, 18, 33)), Hex(row.colour)) << row.age;
        EXPECT_EQ(Hex(PixelAt(*canvas, 21, 35)), Hex(row.colour)) << row.age;
        EXPECT_EQ(Hex(PixelAt(*canvas, 18, 32)), Hex(Black)) << row.age;
        EXPECT_EQ(Hex(PixelAt(*canvas, 22, 33)), Hex(Black)) << row.age;
    }
}

TEST(ItemDrawing, SodasGetOneBubbleFieldInsideTheirPicture)
{
    Scene scene;
    scene.ShowType(ItemType::SmallCola, NewFilled(30, 50, 0xFF404040u), 15, 40);
    // At position (0, 0) the picture spans x -15 to 14 and y -40 to 9, and the field checked
    // below, x 1 to 14 and y -15 to 8, lies within it.
    RefPtr<Item> cola = MakeItem(ItemType::SmallCola, 0.0f, 0.0f);
    cola->CreateEffect();
    ASSERT_TRUE(cola->effect);
    BubbleSystem* bubbles = cola->effect.Get();
    EXPECT_EQ(bubbles->xMin, 1);
    EXPECT_EQ(bubbles->topY, -15);
    EXPECT_EQ(bubbles->width, 14);
    EXPECT_EQ(bubbles->height, 24);
    EXPECT_EQ(bubbles->smallWanted, 7);
    EXPECT_EQ(bubbles->bigWanted, 2);
    EXPECT_EQ(bubbles->bubbles.size(), 9u);
    cola->CreateEffect();
    // A second call keeps the existing field, so the bubbles already in it are not lost.
    EXPECT_EQ(cola->effect.Get(), bubbles);
    EXPECT_FALSE(cola->steam);
}

TEST(ItemDrawing, ContainersSitAtTheirMaskOffset)
{
    Scene scene;
    ItemCoords& coords = scene.ShowType(ItemType::SmallCola, NewFilled(2, 2, 0xFF404040u), 2, 2);
    coords.maskDx = 3;
    coords.maskDy = -2;
    scene.Show(GetContainerImageId(ItemType::SmallCola), NewFilled(1, 1, 0xFF0000B0u));
    scene.Show(GetContainerFrontImageId(ItemType::SmallCola), NewFilled(1, 1, 0xFF0000C0u));
    RefPtr<Item> cola = MakeItem(ItemType::SmallCola, 10.0f, 10.0f);
    auto canvas = Canvas(20, 20);
    Graphics g(canvas.get());
    EXPECT_TRUE(cola->DrawContainerBack(g));
    // The anchor is subtracted and the mask offset added: x is 10 - 2 + 3 = 11 and y is 10 - 2 - 2
    // = 6.
    EXPECT_EQ(Hex(PixelAt(*canvas, 11, 6)), Hex(0xFF0000B0u));
    cola->DrawFront(g);
    EXPECT_EQ(Hex(PixelAt(*canvas, 11, 6)), Hex(0xFF0000C0u));

    RefPtr<Item> donut = MakeItem(ItemType::Donut, 10.0f, 10.0f);
    EXPECT_FALSE(donut->DrawContainerBack(g));
}

TEST(ItemDrawing, DebugDrawShadesTheBoundsAndMarksTheirCentre)
{
    DonutScene scene;
    // The 4 x 4 picture covers 28 to 31, centre 30; widened to 40 pixels the bounds run from 30 -
    // 20 = 10 to 49.
    RefPtr<Item> item = MakeItem(ItemType::Donut, 30.0f, 30.0f);
    auto canvas = Canvas(60, 60);
    Graphics g(canvas.get());
    item->DebugDraw(g);
    // Bounds: the 40-pixel minimum centred on the picture, 10 to 49; centre dot 29 to 31.
    const uint32_t shaded = PixelAt(*canvas, 10, 10);
    // Masks out green: alpha, red and blue are those of the background and only green was raised.
    // How strongly is left open.
    EXPECT_EQ(shaded & 0xFFFF00FFu, Black);
    EXPECT_GT((shaded >> 8) & 0xFF, 0u);
    EXPECT_EQ(Hex(PixelAt(*canvas, 9, 10)), Hex(Black));
    EXPECT_EQ(PixelAt(*canvas, 49, 49), shaded);
    EXPECT_EQ(PixelAt(*canvas, 50, 49), Black);
    EXPECT_EQ(Hex(PixelAt(*canvas, 29, 29)), Hex(Black));
    EXPECT_EQ(Hex(PixelAt(*canvas, 31, 31)), Hex(Black));
    EXPECT_EQ(PixelAt(*canvas, 32, 31), shaded);
}

TEST(ItemDrawing, PriceAndPatienceComeFromTheCoordinates)
{
    Scene scene;
    ItemCoords& donut = *scene.table.Edit(ItemType::Donut);
    donut.price = 30;
    donut.angerDecMult = 0.5f;
    ItemCoords& coffee = *scene.table.Edit(ItemType::Coffee);
    coffee.price = 0;
    RefPtr<Item> item = MakeItem(ItemType::Donut, 100.0f, 200.0f);
    EXPECT_EQ(item->GetPrice(), 30);
    EXPECT_EQ(item->GetAngerDecMult(), 0.5f);
    // A multiplier of 0 set on the item is used as it is; zero does not mean unset.
    item->angerDecMult = 0.0f;
    EXPECT_EQ(item->GetAngerDecMult(), 0.0f);
    // A display type without a price uses the type's. (The hot point: ItemTest.)
    item->SetDisplayType(ItemType::Coffee);
    EXPECT_EQ(item->GetPrice(), 30);
    RefPtr<Item> drink = MakeItem(ItemType::Coffee, 10.0f, 10.0f);
    EXPECT_EQ(drink->GetPrice(), 0);
    EXPECT_EQ(drink->GetAngerDecMult(), 1.0f);
}

// A burger of bun, patty, cheese and top bun: each part a 6 x 2 picture of its own colour,
// stacked 2 pixels apart and not brightened when lit.
struct BurgerScene : Scene {
    BurgerScene()
    {
        // Listed from the bottom up, because the index becomes the layer. The melted cheese needs
        // a picture of its own: in this burger the cheese is displayed as CheeseMelt and drawn in
        // 0xFF000070.
        const int32_t parts[] = {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese, ItemType::CheeseMelt,
                                 ItemType::TopBun};
        const uint32_t colours[] = {0xFF600000u, 0xFF006000u, 0xFF000060u, 0xFF000070u, 0xFF606000u};
        for (int32_t i = 0; i < 5; ++i) {
            ItemCoords& coords = ShowType(parts[i], NewFilled(6, 2, colours[i]), 3, 1);
            // Each part raises the next by 2, its full picture height, so the parts touch without
            // overlapping.
            coords.height = 2;
            coords.layer = i;
            coords.brightness = 0;
        }
    }
};

RefPtr<ComplexItem> MakeBurger(float x, float y)
{
    RefPtr<ComplexItem> burger(new SandwichItem());
    // The parts go in between BeginUpdate and EndUpdate, as one change to the dish, and the
    // position is set once it is complete.
    burger->BeginUpdate();
    for (const int32_t part : {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese, ItemType::TopBun})
        burger->AddNewItem(part, false);
    burger->EndUpdate(false);
    burger->SetPosition(x, y);
    return burger;
}

// The colours down one column of a burger at (20, 20), rows 12 to 20: the parts stand at x 17 to
// 22, the top bun on rows 13 and 14, the melted cheese on 15 and 16, the patty on 17 and 18 and the
// bottom bun on 19 and 20.
std::vector<uint32_t> BurgerColumn(ComplexItem& burger, int32_t column = 20)
{
    // Column 20 runs through the parts; column 15 lies 2 left of them and can show only glow.
    // Entry 0 is y 12, so entry n is y 12 + n.
    auto canvas = Canvas(40, 40);
    Graphics g(canvas.get());
    burger.Draw(g);
    std::vector<uint32_t> colours;
    for (int32_t y = 12; y <= 20; ++y)
        colours.push_back(PixelAt(*canvas, column, y));
    return colours;
}

TEST(ItemDrawing, ADishDrawsItsPartsAtItsPosition)
{
    BurgerScene scene;
    RefPtr<ComplexItem> burger = MakeBurger(20.0f, 20.0f);
    EXPECT_EQ(BurgerColumn(*burger), (std::vector<uint32_t> {Black, 0xFF606000u, 0xFF606000u, 0xFF000070u, 0xFF000070u,
                                                             0xFF006000u, 0xFF006000u, 0xFF600000u, 0xFF600000u}));
    // Hovered: every part brightened (brightness 0 here adds nothing) over a green glow.
    burger->highlighted = true;
    const std::vector<uint32_t> hovered = BurgerColumn(*burger);
    // y 12 is just above the top bun's first row, 13, so only glow can show there.
    EXPECT_EQ(hovered[0], Green);
    EXPECT_EQ(hovered[1], 0xFF606000u);
    EXPECT_EQ(Hex(BurgerColumn(*burger, 15)[4]), Hex(Green));
}

TEST(ItemDrawing, ADishPointsOutItsWrongIngredientInRed)
{
    BurgerScene scene;
    RefPtr<ComplexItem> burger = MakeBurger(20.0f, 20.0f);
    RefPtr<Item> patty(CreateItem(ItemType::BeefPatty));
    // The first part that is not a patty: the bottom bun, whose glow reaches 4 pixels around it.
    ASSERT_TRUE(burger->MarkWrongIngredient(*patty));
    ASSERT_EQ(burger->highlightType, ItemType::BottomBun);
    burger->Update(); // 99: shown
    // Red begins at entry 4, y 16: three pixels above the bottom bun's first row, 19.
    EXPECT_EQ(BurgerColumn(*burger, 15), (std::vector<uint32_t> {Black, Black, Black, Black, Red, Red, Red, Red, Red}));
    EXPECT_EQ(BurgerColumn(*burger)[8], 0xFF600000u);
    for (int32_t tick = 0; tick < 20; ++tick)
        burger->Update(); // 79: hidden
    EXPECT_EQ(BurgerColumn(*burger, 15), std::vector<uint32_t>(9, Black));
    // The pointed-out part is a part again after the draw.
    for (const RefPtr<Item>& child : burger->children) {
        // A part does not glow by itself, so these flags change while it is pointed out and have
        // to be put back; left changed, the part would go on glowing in later draws.
        EXPECT_TRUE(child->isPart);
        EXPECT_FALSE(child->flashOn);
    }
}

TEST(ItemDrawing, MarkedPartsShowOnlyThroughTheirTint)
{
    BurgerScene scene;
    RefPtr<ComplexItem> burger = MakeBurger(20.0f, 20.0f);
    Item* cheese = burger->children[2].Get();
    ASSERT_EQ(cheese->type, ItemType::Cheese);
    burger->MarkPart(*cheese);
    // y 15, the upper cheese row: the marked part is left out and the background shows.
    EXPECT_EQ(BurgerColumn(*burger)[3], Black);
    burger->SetTintAlpha(255);
    EXPECT_EQ(BurgerColumn(*burger)[3], 0xFF000070u);
    EXPECT_EQ(BurgerColumn(*burger)[1], 0xFF606000u);
}

TEST(ItemDrawing, ADishDrawsItsPowerupsUnlessItsClassDoes)
{
    // Two scenes are alive, each with its own table. The burger's is current, as it was
    // constructed last, so the donut's icon point is copied into entry 257, which the burger uses.
    IconScene icons;
    BurgerScene scene;
    RefPtr<ComplexItem> burger = MakeBurger(50.0f, 10.0f);
    burger->AddPowerup(0, 500);
    // Without a further offset the icons stand at 10 + 20 = 30, the row IconRow reads.
    burger->powerupOffsetY = 0;
    *scene.table.Edit(257) = *icons.table.Edit(ItemType::Donut);
    SetItemCoordsTable(&scene.table);
    // One icon stands 8 pixels left of the icon point: x 42.
    EXPECT_EQ(IconRow(*burger)[3], IconScene::IconColour(0));
    burger->drawsPowerups = false;
    EXPECT_EQ(IconRow(*burger)[3], Black);
}

TEST(ItemDrawing, SaladsAndSoupsDrawTheirOwnPowerupIcons)
{
    struct Row {
        const char* name;
        RefPtr<ComplexItem> dish;
        int32_t iconY; // the icon point below the position, soups already standing 10 lower
    };
    const Row rows[] = {
        {"salad", RefPtr<ComplexItem>(new SaladItem()), 20},
        {"soup", RefPtr<ComplexItem>(new SoupItem()), 10},
    };
    IconScene icons;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ItemCoords& coords = *icons.table.Edit(row.dish->type);
        // Both sums reach y 30: 10 + 20 for the salad, 10 + 10 + 10 for the soup.
        coords.puY = row.iconY;
        row.dish->SetPosition(50.0f, 10.0f);
        row.dish->AddPowerup(0, 500);
        // One icon 8 pixels left of the icon point: x 42.
        EXPECT_EQ(IconRow(*row.dish), (std::vector<uint32_t> {Black, Black, Black, IconScene::IconColour(0), Black,
                                                              Black, Black, Black}));
    }
}

TEST(ItemDrawing, ADishPriceAddsItsParts)
{
    BurgerScene scene;
    scene.table.Edit(257)->price = 100;
    scene.table.Edit(ItemType::BeefPatty)->price = 20;
    scene.table.Edit(ItemType::Cheese)->price = 5;
    RefPtr<ComplexItem> burger = MakeBurger(0.0f, 0.0f);
    // 100 for the dish, 20 for the patty and 5 for the cheese; the buns were given no price. The
    // cheese counts with its own 5 although it is shown as CheeseMelt, whose entry was given none.
    EXPECT_EQ(burger->GetPrice(), 125);
}

// The tray: the game's own pictures, drawn by the data generator's recipes, in every state an
// item can be drawn in, written for people to look at.
std::unique_ptr<MemoryImage> RecipePicture(const std::string& name, int32_t rows = 1)
{
    datagen::ImageRecipe recipe;
    // A name without a recipe gives null, which the callers below check with a fatal assertion
    // before use.
    if (!datagen::FindImageRecipe(name, recipe))
        return nullptr;
    datagen::Canvas canvas(recipe.width, recipe.height);
    for (int32_t cel = 0; cel < recipe.CelCount(); ++cel) {
        // Cels run left to right, then down: with 2 columns, cel 3 stands in column 1 of row 1,
        // counted from 0. The view moves there, so recipe.draw can draw each cel as if it were
        // alone.
        canvas.SetView(cel % recipe.cols * recipe.CelWidth(), cel / recipe.cols * recipe.CelHeight(), recipe.CelWidth(),
                       recipe.CelHeight());
        recipe.draw(canvas, cel);
    }
    canvas.ResetView();
    auto picture = NewImage(recipe.width, recipe.height, canvas.ToArgb());
    picture->rows = rows > 1 ? rows : recipe.rows;
    picture->columns = recipe.cols;
    return picture;
}

TEST(ItemDrawing, ATrayOfItemsInEachStateIsWrittenForPeopleToSee)
{
    // Bubble fields take their places from the runtime's generator.
    std::srand(1);
    Scene scene;
    const int32_t types[] = {ItemType::Donut,     ItemType::Coffee,    ItemType::SmallCola, 100,
                             ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese,    ItemType::CheeseMelt,
                             ItemType::TopBun};
    for (const int32_t type : types) {
        auto picture = RecipePicture(ResourceNames[GetItemTypeImageId(type)]);
        ASSERT_NE(picture, nullptr) << type;
        const int32_t w = picture->GetWidth();
        const int32_t h = picture->GetHeight();
        // Anchored at the middle of the bottom edge, so items stand on their y.
        ItemCoords& coords = scene.ShowType(type, std::move(picture), w / 2, h);
        coords.brightness = 64;
        coords.puY = 6;
        coords.height = h / 3;
        // type refers to the array element itself, so the subtraction gives its index; with a copy
        // in the loop it would not. The burger's parts get layers 4 to 8 from the bottom up.
        coords.layer = static_cast<int32_t>(&type - types);
    }
    for (const ResourceId id : {GetContainerImageId(ItemType::SmallCola), GetContainerFrontImageId(ItemType::SmallCola),
                                GetContainerFrontImageId(100), IMAGE_FOOD_STEAM_ID}) {
        auto picture = RecipePicture(ResourceNames[id]);
        ASSERT_NE(picture, nullptr) << ResourceNames[id];
        scene.Show(id, std::move(picture));
    }
    for (int32_t slot = 0; slot < 6; ++slot) {
        auto icon = RecipePicture(ResourceNames[IMAGE_POWERUP_COOKIE_ID + slot]);
        ASSERT_NE(icon, nullptr);
        scene.Show(static_cast<ResourceId>(IMAGE_POWERUP_COOKIE_ID + slot), std::move(icon));
    }

    // Rows: plain, hovered, flashing, grey, with power-ups. Columns: the item kinds.
    MemoryImage tray(nullptr);
    tray.SetBits(std::vector<uint32_t>(640 * 560, 0xFFD8C8A8u), 640, 560);
    Graphics g(&tray);
    for (int32_t row = 0; row < 5; ++row) {
        // The five rows stand at y 90, 195, 300, 405 and 510, inside the height of 560.
        const float y = 90.0f + 105.0f * static_cast<float>(row);
        std::vector<RefPtr<Item>> items = {MakeItem(ItemType::Donut, 70.0f, y), MakeItem(ItemType::Coffee, 180.0f, y),
                                           MakeItem(ItemType::SmallCola, 290.0f, y), MakeItem(100, 400.0f, y)};
        items.push_back(MakeBurger(530.0f, y));
        for (RefPtr<Item>& item : items) {
            item->CreateEffect();
            // Steam changes its cel every six ticks, so each row shows it one cel further on.
            item->age = 6 * row;
            item->highlighted = row == 1;
            item->flashOn = row == 2;
            if (row == 4) {
                item->AddPowerup(0, 900);
                item->AddPowerup(2, 900);
                item->AddPowerup(5, 900);
            }
            // A global switch, so it is set for this one draw and cleared after it; left on, it
            // would turn the pictures of later items grey.
            GreyItemPictures = row == 3;
            // Back, item, front: the drink has to come after the back of its container and before
            // the front that covers it.
            item->DrawContainerBack(g);
            item->Draw(g);
            item->DrawFront(g);
            GreyItemPictures = false;
        }
    }
    // The look is pinned by a hash of the pixels, so that a change to it is noticed and looked at.
    EXPECT_EQ(test::HashPixels(tray), 18102950010344003726u);
    EXPECT_NE(GetImagePixel(tray, 70, 85), 0xFFD8C8A8u);
    VORN_WRITE_WINDOW_SHOT(tray, "Tray", test::BuildRoot() + "/item-tray.png");
}

} // namespace
} // namespace Vorn
