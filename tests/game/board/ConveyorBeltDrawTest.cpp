// The belt's items in a frame: each frame sorts them by height, so that lower items stand in front,
// and a running level draws them without allocating.
#include "game/board/stations/ConveyorBelt.h"

#include "game/board/stations/ChefTron.h"

#include "tests/game/board/BeltFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PictureScope.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GraphicsTestSupport.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/base/Rect.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vorn {

TEST(ConveyorBeltDraw, LowerItemsStandInFrontAndAFrameAllocatesNothing)
{
    const test::BeltSpacingScope spacing(30);
    const test::ItemWorldScope world;
    constexpr uint32_t Red = 0xFFFF0000u;
    constexpr uint32_t Blue = 0xFF0000FFu;
    const auto redPicture = test::SolidImage(40, 40, Red);
    const auto bluePicture = test::SolidImage(40, 40, Blue);
    const test::PictureScope redScope(GetItemTypeImageId(ItemType::Bacon), redPicture.get());
    const test::PictureScope blueScope(GetItemTypeImageId(ItemType::Lettuce), bluePicture.get());
    // A belt running down and right: the farther an item rides, the lower it stands.
    const RefPtr<ConveyorBelt> belt(new ConveyorBelt());
    for (int32_t i = 0; i < 200; ++i)
        belt->path.points.push_back({ 100.0f + static_cast<float>(i), 100.0f + static_cast<float>(i) / 2.0f });
    belt->AddItemAtStart(*RefPtr<Item>(CreateItem(ItemType::Bacon)));
    for (int32_t tick = 0; tick < 30; ++tick)
        belt->MoveItems();
    belt->AddItemAtStart(*RefPtr<Item>(CreateItem(ItemType::Lettuce)));
    for (int32_t tick = 0; tick < 30; ++tick)
        belt->MoveItems();
    // Both queue at the end, 30 points (30 pixels across, 15 down) apart: their pictures overlap.
    const Item& bacon = *belt->GetItems().back();
    const Item& lettuce = *belt->GetItems().front();
    ASSERT_EQ(bacon.type, ItemType::Bacon);
    ASSERT_GT(bacon.y, lettuce.y);

    const auto screen = test::NewFilled(400, 300, 0xFF000000u);
    Graphics g(screen.get());
    belt->DrawItems(g);
    const int32_t overlapX = static_cast<int32_t>(bacon.x) + 5;
    const int32_t overlapY = static_cast<int32_t>(bacon.y) + 5;
    EXPECT_EQ(GetImagePixel(*screen, overlapX, overlapY), Red) << "the farther, lower bacon stands in front";

    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    test::StartCountingAllocations();
    belt->DrawItems(g);
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
}

// On a full line the robot waits with its item for room: the item stands back on the arm, its
// picture clear of the belt's first item, so that every item shows whole.
TEST(ConveyorBeltDraw, TheRobotsWaitingItemStandsClearOfTheBeltsFirstItem)
{
    const test::BeltSpacingScope spacing(50);
    const test::ItemWorldScope world;
    const auto redPicture = test::SolidImage(40, 40, 0xFFFF0000u);
    const auto bluePicture = test::SolidImage(40, 40, 0xFF0000FFu);
    const test::PictureScope redScope(GetItemTypeImageId(ItemType::Bacon), redPicture.get());
    const test::PictureScope blueScope(GetItemTypeImageId(ItemType::Cheese), bluePicture.get());
    // A straight belt whose first 60 points become the robot's arm.
    const RefPtr<ConveyorBelt> belt = test::StraightBelt(510);
    belt->path.segmentStarts = { 0, 60 };
    const RefPtr<ChefTron> robot(new ChefTron(nullptr));
    robot->AttachBelt(*belt);
    // Closed up, the line leaves one place, at the start.
    while (belt->PlacesLeft(*RefPtr<Item>(CreateItem(ItemType::Bacon)), 2) > 1) {
        belt->AddItemAtStart(*RefPtr<Item>(CreateItem(ItemType::Bacon)));
        for (int32_t tick = 0; tick < 60; ++tick)
            belt->MoveItems();
    }
    const RefPtr<Item> cheese(CreateItem(ItemType::Cheese));
    robot->QueueItem(*cheese);
    robot->Update();
    // A drop takes that place while the robot's item is on its way.
    belt->AddItemAtStart(*RefPtr<Item>(CreateItem(ItemType::Bacon)));
    for (int32_t tick = 0; tick < 20; ++tick)
        robot->Update();
    ASSERT_EQ(robot->GetCarried(), cheese.Get()) << "the robot waits with its item";
    Rect waiting;
    Rect first;
    cheese->GetHitRect(waiting);
    belt->GetItems().front()->GetHitRect(first);
    EXPECT_LE(waiting.x + waiting.width, first.x) << "the waiting item covers the belt's first one";
    EXPECT_GE(waiting.x, static_cast<int32_t>(test::BeltLineX) - 20) << "it stays on the arm";
}

} // namespace Vorn
