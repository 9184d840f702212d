// What the condiment machines splash onto a dish as their stream runs, and the fryers' oil: its
// bubbles inside the cage and the shimmer while it fries. Drawn with small pictures whose pixels
// tell which picture and which cel was drawn.
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/StationPresets.h"

#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PictureScope.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/DinnerItem.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

namespace Vorn {

namespace {

constexpr int32_t CanvasWidth = 800;
constexpr int32_t CanvasHeight = 600;

// cels cels of w x h in one row; every pixel of cel k is opaque with red `tag` and blue 20 x (k + 1).
std::unique_ptr<MemoryImage> TaggedCels(int32_t w, int32_t h, int32_t cels, uint32_t tag)
{
    auto picture = std::make_unique<MemoryImage>();
    picture->Create(w * cels, h);
    for (int32_t cel = 0; cel < cels; ++cel) {
        // The blue level carries the cel number: cel 0 has 20, cel 7 has 160. With more than 12
        // cels it would pass 255 and spill into the green bits.
        const uint32_t colour = 0xFF000000u | (tag << 16) | static_cast<uint32_t>(20 * (cel + 1));
        for (int32_t row = 0; row < h; ++row) {
            for (int32_t column = 0; column < w; ++column)
                picture->GetBits()[row * w * cels + cel * w + column] = colour;
        }
    }
    // The pixels were written straight through GetBits(), so the picture has to be told of the
    // change before it is drawn.
    picture->BitsChanged();
    // Only the columns are set here. A strip with its cels one below the other is made as one tall
    // cel, and the caller sets rows.
    picture->columns = cels;
    return picture;
}

// The machine's front over opaque black.
std::unique_ptr<MemoryImage> DrawFront(FillingStation& machine)
{
    auto canvas = std::make_unique<MemoryImage>();
    canvas->Create(CanvasWidth, CanvasHeight);
    Graphics g(canvas.get());
    g.SetColor(Color(0x000000));
    g.FillRect(0, 0, CanvasWidth, CanvasHeight);
    machine.Draw(g);
    return canvas;
}

// What the canvas shows of the pictures tagged with the red level.
struct Seen {
    // The bounds start inside out, left at 800 and right at -1, so the first matching pixel sets
    // all four. If nothing matches, cels stays empty and the bounds mean nothing.
    std::set<int32_t> cels;
    int32_t left = CanvasWidth;
    int32_t right = -1;
    int32_t top = CanvasHeight;
    int32_t bottom = -1;
    // The strongest blue among them.
    int32_t strongest = 0;
};

Seen Tagged(MemoryImage& canvas, uint32_t tag)
{
    Seen seen;
    for (int32_t py = 0; py < CanvasHeight; ++py) {
        for (int32_t px = 0; px < CanvasWidth; ++px) {
            const uint32_t pixel = canvas.GetBits()[py * CanvasWidth + px];
            // Blue 0 is passed over because the black ground has red 0 and would otherwise match a
            // tag of 0.
            const auto blue = static_cast<int32_t>(pixel & 0xFFu);
            // Blending may round a channel by a step or two.
            if (std::abs(static_cast<int32_t>((pixel >> 16) & 0xFFu) - static_cast<int32_t>(tag)) > 2 || blue == 0)
                continue;
            // Rounds to the nearest cel, so a slightly blended blue still counts: 98 gives (98 +
            // 10) / 20 - 1 = 4, the same as the exact 100.
            seen.cels.insert((blue + 10) / 20 - 1);
            seen.left = std::min(seen.left, px);
            seen.right = std::max(seen.right, px);
            seen.top = std::min(seen.top, py);
            seen.bottom = std::max(seen.bottom, py);
            seen.strongest = std::max(seen.strongest, blue);
        }
    }
    return seen;
}

// The tags lie at least 0x30 apart, far more than the tolerance of 2 in Tagged, so pixels of
// different pictures are not confused.
constexpr uint32_t SplashTag = 0x60;
constexpr uint32_t StreamTag = 0x90;
constexpr uint32_t ItemTag = 0x30;
constexpr uint32_t BubbleTag = 0xC0;
// Red 0 is what the oil's pure blue pixels have, so this tag finds the oil. The transparent cage
// leaves no pixels of its own.
constexpr uint32_t CageTag = 0x00;

} // namespace

TEST(CondimentPour, TheSplashGrowsCelByCelWhileTheStreamRunsAndIsGoneWhenItStops)
{
    test::ItemWorldScope items;
    const std::unique_ptr<MemoryImage> splash = TaggedCels(40, 28, 8, SplashTag);
    // The splash picture is lent before the machine is made, because the machine picks its pour
    // picture at creation.
    const test::PictureScope scope(IMAGE_SPLOOGE_KETCHUP_ID, splash.get());
    RefPtr<FillingStation> ketchup = CreateCondimentMachine(MachineKind::Ketchup);
    ketchup->SetPosition(300, 200);
    ketchup->SetFillTime(200);
    RefPtr<Item> fries(CreateItem(ItemType::SmallFries));
    fries->SetPosition(300.0f, 200.0f);
    ASSERT_TRUE(ketchup->AcceptDrop(*fries, false, nullptr));
    ASSERT_TRUE(ketchup->IsFilling());
    struct Row {
        int32_t elapsed;
        // -1 for no splash.
        int32_t cel;
    };
    // The stream runs until 20 ticks before the end; the splash from tick 16, 8 cels over 165 ticks.
    static const Row rows[] = { { 0, -1 }, { 15, -1 }, { 16, 0 }, { 98, 4 }, { 179, 7 }, { 180, -1 }, { 199, -1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.elapsed);
        // The fill's clock is set directly, as the splash follows from it alone. The rows fit a
        // count from tick 15: at 98 it is 83 x 8 / 165 = 4 in whole numbers, at 97 it would still
        // be 3, and at 179 it is 164 x 8 / 165 = 7.
        ketchup->elapsed = row.elapsed;
        const std::unique_ptr<MemoryImage> canvas = DrawFront(*ketchup);
        const Seen seen = Tagged(*canvas, SplashTag);
        if (row.cel < 0) {
            EXPECT_TRUE(seen.cels.empty());
            continue;
        }
        // Comparing the whole set also proves that no second cel is drawn along with the right
        // one.
        EXPECT_EQ(seen.cels, std::set<int32_t> { row.cel });
        // Without a stream picture it lands on the machine's point, 40 pixels wide about it.
        EXPECT_EQ(seen.left, 280);
        // The 40 pixels are centred on x 300: they start at 300 - 20 = 280 and the last one is 280
        // + 39 = 319.
        EXPECT_EQ(seen.right, 319);
    }
}

TEST(CondimentPour, TheSauceAndFudgeStreamsEndWhereTheyRunIntoTheItem)
{
    test::ItemWorldScope items;
    // The streams' strip: 61 cels of 10 x 100, each opaque.
    const std::unique_ptr<MemoryImage> stream = TaggedCels(10, 100 * 61, 1, StreamTag);
    const std::unique_ptr<MemoryImage> food = TaggedCels(40, 30, 1, ItemTag);
    struct Row {
        const char* name;
        RefPtr<FillingStation> machine;
        int32_t itemType;
        // Where the stream's picture starts.
        int32_t streamTop;
    };
    // The machines keep a bare pointer to the stream picture. As a local declared after it, this
    // table releases them before the picture goes.
    const Row rows[] = {
        { "ketchup onto fries", CreateCondimentMachine(MachineKind::Ketchup), ItemType::SmallFries, 265 },
        { "fudge onto a sundae", CreateToppingMachine(), ItemType::SmallVanillaSundae, 261 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const test::PictureScope foodScope(GetItemTypeImageId(row.itemType), food.get());
        row.machine->streamPicture->image = stream.get();
        // Splits the 6100 pixel high strip into 61 cels of 100. Without it the whole strip would
        // count as one cel.
        stream->rows = 61;
        row.machine->SetFillTime(200);
        RefPtr<Item> item(CreateItem(row.itemType));
        item->SetPosition(static_cast<float>(row.machine->x), static_cast<float>(row.machine->y));
        ASSERT_TRUE(row.machine->AcceptDrop(*item, false, nullptr));
        // Stops halfway through the 200-tick fill, while the stream is running.
        for (int32_t tick = 0; tick < 100; ++tick)
            row.machine->Update();
        ASSERT_TRUE(row.machine->IsFilling());
        Rect held;
        // The held item is asked for at the machine, since the drop can turn a plain item such as
        // fries into a dish.
        row.machine->GetHeldItem()->GetHitRect(held);
        // With the item's top at most 89 below the stream's top, the cut falls at 96 or less,
        // before the cel's own last row at 99. The bottom found below is therefore the cut and not
        // just the end of the picture.
        ASSERT_LT(held.y, row.streamTop + 90) << "the item stands under the stream's reach";
        const std::unique_ptr<MemoryImage> canvas = DrawFront(*row.machine);
        const Seen poured = Tagged(*canvas, StreamTag);
        EXPECT_EQ(poured.top, row.streamTop) << "from the nozzle";
        // Rows held.y to held.y + 7 are the 8 pixels of overlap.
        EXPECT_EQ(poured.bottom, held.y + 7) << "8 pixels into the item's top and no further";
    }
}

TEST(CondimentPour, OnlyKetchupMustardAndRanchSplash)
{
    test::ItemWorldScope items;
    const std::unique_ptr<MemoryImage> splash = TaggedCels(40, 28, 8, SplashTag);
    struct Row {
        MachineKind type;
        ResourceId picture;
        bool splashes;
    };
    static const Row rows[] = {
        { MachineKind::Ketchup, IMAGE_SPLOOGE_KETCHUP_ID, true },
        { MachineKind::Mustard, IMAGE_SPLOOGE_MUSTARD_ID, true },
        { MachineKind::Ranch, IMAGE_SPLOOGE_RANCH_ID, true },
        { MachineKind::Syrup, IMAGE_SPLOOGE_SYRUP_ID, false },
        { MachineKind::WhipCream, IMAGE_SPLOOGE_WHIP_ID, false },
        { MachineKind::Gravy, IMAGE_SPLOOGE_SYRUP_ID, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(MachineKindNumber(row.type));
        // The picture is lent in the rows without a splash too, so a missing pour picture there is
        // the machine's choice and not a lack of the picture.
        const test::PictureScope scope(row.picture, splash.get());
        RefPtr<FillingStation> machine = CreateCondimentMachine(row.type);
        EXPECT_EQ(machine->pourPicture != nullptr, row.splashes);
        if (row.splashes) {
            EXPECT_EQ(machine->pourPicture, splash.get());
        }
    }
}

TEST(CondimentPour, TheNewCondimentShowsAsFarAsItHasBeenPoured)
{
    test::ItemWorldScope items;
    struct Row {
        const char* name;
        MachineKind machine;
        int32_t elapsed;
        // The strength the dish's new condiment is drawn at.
        int32_t shown;
    };
    // Gravy pours from tick 20 to the end of a 200-tick fill; ketchup over the last 20 ticks.
    static const Row rows[] = {
        { "gravy before its start", MachineKind::Gravy, 20, 0 },
        { "gravy just started", MachineKind::Gravy, 21, 1 },
        { "gravy half poured", MachineKind::Gravy, 110, 127 },
        { "gravy almost done", MachineKind::Gravy, 199, 253 },
        { "ketchup before the last 20", MachineKind::Ketchup, 180, 0 },
        { "ketchup half way", MachineKind::Ketchup, 190, 127 },
    };
    // The strengths are 255 times the share poured, rounded down. Gravy has 180 ticks: at 110 it
    // is 90 x 255 / 180 = 127, at 199 it is 179 x 255 / 180 = 253, so full strength is not reached
    // before the fill ends. Ketchup has 20: at 190 it is 10 x 255 / 20 = 127.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<FillingStation> machine = CreateCondimentMachine(row.machine);
        machine->SetFillTime(200);
        RefPtr<Item> dish;
        // Gravy is poured over a dinner plate that already holds food, while the fries start as a
        // plain item and become a dish only by the drop.
        if (row.machine == MachineKind::Gravy) {
            RefPtr<ComplexItem> plate(new DinnerItem());
            plate->AddItem(*RefPtr<Item>(CreateItem(ItemType::SteakGrilled)), false);
            dish = plate.Get();
        } else {
            dish = CreateItem(ItemType::SmallFries);
        }
        dish->SetPosition(static_cast<float>(machine->x), static_cast<float>(machine->y));
        ASSERT_TRUE(machine->AcceptDrop(*dish, false, nullptr));
        ASSERT_TRUE(machine->IsFilling());
        // Guards the unchecked cast below, which is valid only for a complex item.
        ASSERT_TRUE(machine->GetHeldItem()->IsComplex()) << "the condiment went onto a dish at the drop";
        auto& held = static_cast<ComplexItem&>(*machine->GetHeldItem());
        // The strength is stored on the dish and nothing is drawn in this test, so the ticks have
        // to be run one by one instead of setting the clock.
        for (int32_t tick = 0; tick < row.elapsed; ++tick)
            machine->Update();
        EXPECT_EQ(held.tintAlpha, row.shown);
    }
}

TEST(FryerOil, BubblesShowInsideTheCageAndTheOilShimmersOnlyWhileFrying)
{
    const std::unique_ptr<MemoryImage> bubbles = TaggedCels(8, 8, 2, BubbleTag);
    // The oil's pixels are blue 200: at strength 150 over black they are about 118.
    auto oil = std::make_unique<MemoryImage>();
    oil->Create(60, 18);
    for (int32_t i = 0; i < 60 * 18; ++i)
        oil->GetBits()[i] = 0xFF0000C8u;
    oil->BitsChanged();
    // The cage itself is drawn transparent, so that only its bounds matter.
    auto cage = std::make_unique<MemoryImage>();
    // At (100, 0) the cage spans x 100-499 and y 0-299, around the oil. At (600, 500) it has left
    // the oil and the bubble spots, which must then stay hidden even though the fryer is running.
    cage->Create(400, 300);
    cage->BitsChanged();
    const test::PictureScope bubbleScope(IMAGE_SIMPLEBUBBLES_ID, bubbles.get());
    const test::PictureScope oilScope(IMAGE_SIDE_OIL_ID, oil.get());
    const test::PictureScope cageScope(IMAGE_CAGE_FRIES_ID, cage.get());

    struct Row {
        const char* name;
        bool frying;
        // The cage's corner, moved away from the oil in the last row.
        int32_t cageX;
        int32_t cageY;
        // Bubbles depend on the cage's place alone and show in an idle fryer as well; the oil's
        // shimmer needs the cage over it and a running fill.
        bool bubblesShow;
        bool oilShows;
    };
    static const Row rows[] = {
        { "idle", false, 100, 0, true, false },
        { "frying", true, 100, 0, true, true },
        { "frying, the cage elsewhere", true, 600, 500, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<FillingStation> fryer = CreateSidesMachine(MachineKind::Fries);
        // front() on an empty list is undefined, so the test has to stop here if the machine has
        // no front picture.
        ASSERT_FALSE(fryer->frontPictures.empty());
        fryer->frontPictures.front()->x = row.cageX;
        fryer->frontPictures.front()->y = row.cageY;
        if (row.frying) {
            RefPtr<Item> box(CreateItem(ItemType::SmallSideCont));
            box->SetPosition(static_cast<float>(fryer->x), static_cast<float>(fryer->y));
            ASSERT_TRUE(fryer->AcceptDrop(*box, false, nullptr));
            ASSERT_TRUE(fryer->IsFilling());
        }
        // No tick is run after the drop, so the shimmer has to show from the very start of the
        // fill.
        const std::unique_ptr<MemoryImage> canvas = DrawFront(*fryer);
        const Seen bubbleSeen = Tagged(*canvas, BubbleTag);
        EXPECT_EQ(!bubbleSeen.cels.empty(), row.bubblesShow);
        if (row.bubblesShow) {
            EXPECT_EQ(bubbleSeen.cels, (std::set<int32_t> { 0, 1 })) << "small and large bubbles";
        }
        const Seen oilSeen = Tagged(*canvas, CageTag);
        EXPECT_EQ(oilSeen.strongest > 0, row.oilShows);
        if (row.oilShows) {
            // 200 x 150 / 255 is about 118; the margin of 3 allows for rounding in the blend.
            EXPECT_NEAR(oilSeen.strongest, 118, 3);
        }
    }
}

} // namespace Vorn
