// The customers as the data generator draws them and the game animates them: every kind in each
// state, drawn through the customer's own drawing at game size, shown in a real window and
// written for people to look at. Needs an X server (DISPLAY); skipped without one.
#include "game/board/Customer.h"

#include "tests/support/BuildPaths.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/WindowShot.h"
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Catalog.h"

#include "game/items/drawing/CustomerKinds.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t CellWidth = 210;
constexpr int32_t CellHeight = 170;
// The seat lies so far into a cell that the kind's whole cel shows, 5 pixels from the cell's
// left; the cell's bottom is the screen's bottom edge, 140 pixels below the seat as on the board.
constexpr int32_t SeatX = 165;
constexpr int32_t SeatY = 30;
constexpr int32_t CounterHeight = 40;

enum class Pose { Walk, Sit, Order, Angry, Happy, Sad };
constexpr Pose Poses[] = {Pose::Walk, Pose::Sit, Pose::Order, Pose::Angry, Pose::Happy, Pose::Sad};

// The customer pictures (kinds 0 to 21 and the dog), drawn by the generator's recipes and shown
// under their ids while the scope lives.
class CustomerPictures {
public:
    CustomerPictures()
    {
        for (int32_t id = IMAGE_CUSTOMER_ALIEN_ID; id <= IMAGE_CUSTOMER_DOGBAG_DOG_ID; ++id) {
            datagen::ImageRecipe recipe;
            if (!datagen::FindImageRecipe(ResourceNames[id], recipe))
                continue;
            const datagen::Canvas canvas = datagen::DrawRecipe(recipe);
            auto picture = test::NewImage(recipe.width, recipe.height, canvas.ToArgb());
            picture->rows = recipe.rows;
            picture->columns = recipe.cols;
            SetResourceGlobal(static_cast<ResourceId>(id), picture.get());
            pictures.push_back(std::move(picture));
            ids.push_back(static_cast<ResourceId>(id));
        }
    }
    ~CustomerPictures()
    {
        for (const ResourceId id : ids)
            ClearResourceGlobal(id);
    }
    CustomerPictures(const CustomerPictures&) = delete;
    CustomerPictures& operator=(const CustomerPictures&) = delete;

    size_t Count() const { return pictures.size(); }

private:
    std::vector<std::unique_ptr<MemoryImage>> pictures;
    std::vector<ResourceId> ids;
};

RefPtr<Customer> Posed(int32_t kind, Pose pose, int32_t x, int32_t y)
{
    RefPtr<Customer> customer(new Customer());
    customer->kind = CustomerKindFromNumber(kind);
    customer->t3 = 2400;
    customer->impatienceThreshold = 1000;
    customer->secondOrderPause = 500;
    customer->walkStep = 0;
    customer->ticksOnBoard = 216;
    customer->SetPosition(x, y);
    customer->BuildAnimations();
    switch (pose) {
    case Pose::Walk:
        customer->walkStep = 15;
        customer->ticksOnBoard = 15;
        break;
    case Pose::Sit:
        break;
    case Pose::Order:
        // The pause before a second order: the OldChap reads the menu.
        customer->secondOrderDelay = 480;
        break;
    case Pose::Angry:
        customer->impatientTicks = 130;
        customer->wait = 3000;
        break;
    case Pose::Happy:
        // The second frame of the happy list: the first is the rest pose for most kinds.
        customer->reactionTicks = 12;
        break;
    case Pose::Sad:
        customer->done = true;
        customer->wait = 3000;
        customer->reactionTicks = 20;
        break;
    }
    return customer;
}

// One row of cells per kind, one column per pose, each cell a strip of counter and floor.
std::unique_ptr<MemoryImage> Page(const std::vector<int32_t>& kinds)
{
    const int32_t width = CellWidth * static_cast<int32_t>(std::size(Poses));
    const int32_t height = CellHeight * static_cast<int32_t>(kinds.size());
    auto page = test::NewFilled(width, height, 0xFFEDE3CCu);
    Graphics g(page.get());
    for (size_t row = 0; row < kinds.size(); ++row) {
        for (size_t column = 0; column < std::size(Poses); ++column) {
            const auto left = static_cast<int32_t>(column) * CellWidth;
            const auto top = static_cast<int32_t>(row) * CellHeight;
            g.SetClipRect(left, top, CellWidth, CellHeight);
            g.SetColor(Color(0xC8383A, 255));
            g.FillRect(left, top, CellWidth, CounterHeight);
            g.SetColor(Color(0x8E1F24, 255));
            g.FillRect(left, top + CounterHeight - 4, CellWidth, 4);
            g.SetColor(Color(0x3C3C46, 255));
            g.FillRect(left + CellWidth - 1, top, 1, CellHeight);
            g.FillRect(left, top + CellHeight - 1, CellWidth, 1);
            const int32_t dx = GetCustomerDrawOffset(kinds[row]).x;
            const RefPtr<Customer> customer = Posed(kinds[row], Poses[column], left + SeatX - dx, top + SeatY);
            customer->Draw(g);
        }
    }
    return page;
}

TEST(CustomerSheetWindow, EveryKindInEveryPoseIsWrittenForPeopleToSee)
{
    const CustomerPictures pictures;
    ASSERT_EQ(pictures.Count(), 23u);
    struct Sheet {
        std::vector<int32_t> kinds;
        uint64_t hash;
    };
    const Sheet sheets[] = {
        {{0, 1, 2, 3, 4, 5}, 3148936654343935195u},
        {{6, 7, 8, 9, 10, 11}, 6403200941465103279u},
        {{12, 13, 14, 15, 16, 17}, 8148211225285948945u},
        {{18, 19, 20, 21}, 4925241033073537989u},
    };
    for (size_t i = 0; i < std::size(sheets); ++i) {
        SCOPED_TRACE(i);
        auto page = Page(sheets[i].kinds);
        // The look is pinned, so that a change to the pictures or their placement is looked at.
        EXPECT_EQ(test::HashPixels(*page), sheets[i].hash);
        VORN_WRITE_WINDOW_SHOT(*page, "Customers", test::BuildRoot() + "/customers-" + std::to_string(i + 1) + ".png");
    }
}

} // namespace

} // namespace Vorn
