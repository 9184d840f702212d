// The kitchen's pours with the game's own pictures (the generated data set): a fryer frying, the
// ketchup machine splashing onto fries, the gravy machine pouring over a dinner plate and the fudge
// running into a sundae, drawn over the lunch room at their layout spots. The frames go to the
// build folder for people to look at.
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/StationPresets.h"

#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/GamePictures.h"
#include "tests/support/BuildPaths.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/DinnerItem.h"
#include "game/levels/CoordParser.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::GameDataFolder;
std::string PourShotFolder() { return test::ShotFolder("board"); }

struct PourScene {
    PourScene()
    {
        coordsRead = coords.LoadFile(GameDataFolder() + "levels/Coords.xml", false);
        if (coordsRead)
            SetItemCoordsTable(&coords.GetTable());
        room = test::LoadDataPicture(GameDataFolder() + "images/diners/r1_lunch_room.png");
        fryer = CreateSidesMachine(MachineKind::Fries);
        ketchup = CreateCondimentMachine(MachineKind::Ketchup);
        gravy = CreateCondimentMachine(MachineKind::Gravy);
        fudge = CreateToppingMachine();
        // The gravy machine shares the ketchup machine's spot in the layouts: here it stands apart.
        gravy->SetPosition(300, 420);
        gravy->UpdateMoveDeltas();
        for (FillingStation* machine : { fryer.Get(), ketchup.Get(), gravy.Get(), fudge.Get() })
            machine->SetFillTime(200);
    }
    ~PourScene() { SetItemCoordsTable(&items.table); }

    bool Ready() const { return coordsRead && room != nullptr && pictures.Count() > 0; }

    // Puts a new item of the type (or the dish) into the machine and runs its fill to the tick.
    void Fill(FillingStation& machine, const RefPtr<Item>& item, int32_t elapsed)
    {
        item->SetPosition(static_cast<float>(machine.x), static_cast<float>(machine.y));
        ASSERT_TRUE(machine.AcceptDrop(*item, false, nullptr));
        for (int32_t tick = 0; tick < elapsed; ++tick)
            machine.Update();
    }

    MemoryImage& Shot(const std::string& name)
    {
        frame.Create(800, 600);
        Graphics g(&frame);
        g.DrawImage(room.get(), 0, 0);
        for (FillingStation* machine : { fryer.Get(), ketchup.Get(), gravy.Get(), fudge.Get() }) {
            machine->DrawBackground(g);
            machine->Draw(g);
        }
        EXPECT_TRUE(test::WriteShot(frame, PourShotFolder(), name));
        return frame;
    }

    test::ItemWorldScope items;
    CoordParser coords;
    bool coordsRead = false;
    test::GamePictures pictures { GameDataFolder(), test::ManifestPictureNames(GameDataFolder()) };
    std::unique_ptr<MemoryImage> room;
    RefPtr<FillingStation> fryer;
    RefPtr<FillingStation> ketchup;
    RefPtr<FillingStation> gravy;
    RefPtr<FillingStation> fudge;
    MemoryImage frame;
};

// How many pixels of the rectangle differ between the two frames.
int32_t Differing(MemoryImage& a, MemoryImage& b, const Rect& area)
{
    int32_t count = 0;
    for (int32_t py = area.y; py < area.y + area.height; ++py) {
        for (int32_t px = area.x; px < area.x + area.width; ++px)
            count += a.GetBits()[py * 800 + px] != b.GetBits()[py * 800 + px] ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(KitchenPourShot, TheFryerShimmersAndTheSaucesAndFudgePourOntoTheirDishes)
{
    PourScene scene;
    ASSERT_TRUE(scene.Ready()) << "the data set lacks pictures under " << GameDataFolder();
    MemoryImage idle;
    idle.Create(800, 600);
    {
        MemoryImage& shot = scene.Shot("kitchen-pour-idle");
        std::copy(shot.GetBits(), shot.GetBits() + 800 * 600, idle.GetBits());
    }

    RefPtr<ComplexItem> plate(new DinnerItem());
    plate->AddItem(*RefPtr<Item>(CreateItem(ItemType::SteakGrilled)), false);
    plate->AddItem(*RefPtr<Item>(CreateItem(ItemType::PotatoMashed)), false);
    scene.Fill(*scene.fryer, RefPtr<Item>(CreateItem(ItemType::LargeSideCont)), 100);
    scene.Fill(*scene.ketchup, RefPtr<Item>(CreateItem(ItemType::LargeFries)), 100);
    scene.Fill(*scene.gravy, RefPtr<Item>(plate.Get()), 110);
    scene.Fill(*scene.fudge, RefPtr<Item>(CreateItem(ItemType::SmallVanillaSundae)), 100);
    MemoryImage& pouring = scene.Shot("kitchen-pour-middle");

    Rect cage(-1, -1, -1, -1);
    scene.fryer->frontPictures.front()->GetBounds(cage);
    EXPECT_GT(Differing(idle, pouring, cage), 0) << "the oil shimmers in the cage while it fries";
    const auto& dish = static_cast<ComplexItem&>(*scene.gravy->GetHeldItem());
    EXPECT_EQ(dish.tintAlpha, 127) << "the gravy is half poured";

    for (const MachineKind type : { MachineKind::Fries, MachineKind::OnionRings, MachineKind::CurlyFries }) {
        SCOPED_TRACE(MachineKindNumber(type));
        RefPtr<FillingStation> fryer = CreateSidesMachine(type);
        Rect basket(-1, -1, -1, -1);
        fryer->frontPictures.front()->GetBounds(basket);
        for (const BubbleSpot& spot : fryer->bubbleSpots) {
            EXPECT_GE(spot.x - 2.0f, static_cast<float>(basket.x)) << "every bubble shows in the basket";
            EXPECT_LE(spot.x + 10.0f, static_cast<float>(basket.x + basket.width));
            EXPECT_GE(spot.y - 2.0f, static_cast<float>(basket.y));
            EXPECT_LE(spot.y + 10.0f, static_cast<float>(basket.y + basket.height));
        }
    }

    // The ketchup's last ticks: the splash is gone with the stream and the ketchup fades in.
    for (int32_t tick = 0; tick < 90; ++tick)
        scene.ketchup->Update();
    scene.Shot("kitchen-pour-ketchup-end");
}

} // namespace Vorn
