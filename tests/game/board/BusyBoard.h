#pragma once

// A board in busy service drawn with the data set's pictures: the first restaurant's room under
// its two scrolling cloud strips, four seated customers each with a four-entry order bubble and a
// patience meter, and the HUD with a quarter of the goal earned. For benchmarks and for the
// comparison of drawing paths.
#include "game/board/Board.h"
#include "game/board/Customer.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameState.h"
#include "game/levels/CoordParser.h"
#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/GamePictures.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::test {

inline const char* const BusyLevel =
    "<DefVals LayoutFileBreakfast=\"b.xml\" LayoutFileLunch=\"l.xml\" LayoutFileDinner=\"d.xml\" "
    "CustomerFile=\"c.xml\" CustomerId=\"Root\" Seed=\"5\"/>\n"
    "<Level id=\"Busy\" Stage=\"1\" CustomerSlots=\"4\" SpecialDraw=\"1\" RoomImage=\"r1_lunch_room.png\" "
    "CloudImage1=\"r1_lunch_sky1.png\" CloudImage2=\"r1_lunch_sky2.png\"/>\n";

inline std::vector<std::string> BusyBoardPictureNames(const std::vector<int32_t>& order)
{
    std::vector<std::string> names = { "IMAGE_SPEECHBUBBLE_PERFECT", "IMAGE_SPEECHBUBBLE_BAD", "IMAGE_PATIENCE_WIDGET",
                                       "IMAGE_PATIENCE_BAR", "IMAGE_PATIENCE_BAR_BASE", "IMAGE_PATIENCE_BAR_NOTCHES",
                                       "IMAGE_PATIENCE_STAR", "IMAGE_CHECKMARK", "IMAGE_INTERFACE_NORMAL_LEFT",
                                       "IMAGE_INTERFACE_NORMAL_RIGHT", "IMAGE_INTERFACE_PROGRESS_BAR",
                                       "IMAGE_TRAFFIC_CONE" };
    // A new customer is one of the first three kinds.
    for (int32_t kind = 0; kind < 3; ++kind)
        names.emplace_back(GetResourceNameById(GetCustomerKindImageId(kind)));
    for (const int32_t type : order)
        names.emplace_back(GetResourceNameById(GetItemTypeImageId(type)));
    return names;
}

// The room and cloud pictures in the slots the level names, so that the level start keeps them.
inline void InstallBusyDinerPictures(const std::string& dataFolder)
{
    const char* const names[DinerPictureCount] = { "r1_lunch_room.png", "r1_lunch_sky1.png", "r1_lunch_sky2.png" };
    for (int32_t slot = 0; slot < DinerPictureCount; ++slot) {
        std::unique_ptr<MemoryImage> picture = LoadDataPicture(dataFolder + "images/diners/" + names[slot]);
        if (picture != nullptr)
            picture->requestedPath = std::string("images/diners/") + names[slot];
        DinerPictures[static_cast<size_t>(slot)] = std::move(picture);
    }
}

class BusyBoard {
public:
    // dataFolder ends with "/". Ready() tells whether the data set had everything.
    explicit BusyBoard(const std::string& dataFolder)
        : order { ItemType::Bacon, ItemType::Lettuce, ItemType::Tomato, ItemType::Cheese }
        , pictures(dataFolder, BusyBoardPictureNames(order))
    {
        complete = pictures.Count() == BusyBoardPictureNames(order).size() &&
                   coords.LoadFile(dataFolder + "levels/Coords.xml", false);
        if (!complete)
            return;
        InstallBusyDinerPictures(dataFolder);
        SetItemCoordsTable(&coords.GetTable());
        Board& board = world.Start(0);
        board.shownMoney = 250;
        board.earningGoal = 1000;
        for (CustomerSlot& slot : board.EditSlots()) {
            RefPtr<Customer> customer(new Customer());
            for (const int32_t type : order)
                customer->AddOrderItem(*RefPtr<Item>(CreateItem(type)), false);
            customer->SetPatience(5000, 800);
            customer->SetPosition(slot.x, slot.y);
            customer->walkStep = 0;
            customer->AttachToBoard(board);
            customer->wait = 1400;
            slot.customer = customer;
        }
    }
    ~BusyBoard()
    {
        if (world.board != nullptr) {
            for (CustomerSlot& slot : world.board->EditSlots())
                slot.customer = nullptr;
        }
        SetItemCoordsTable(&world.items.table);
        FreeDinerImages();
    }
    BusyBoard(const BusyBoard&) = delete;
    BusyBoard& operator=(const BusyBoard&) = delete;

    bool Ready() const { return complete && world.board != nullptr; }
    Board& GetBoard() { return *world.board; }

private:
    std::vector<int32_t> order;
    GamePictures pictures;
    CoordParser coords;
    BoardWorld world { BusyLevel, BaconCustomers };
    bool complete = false;
};

} // namespace Vorn::test
